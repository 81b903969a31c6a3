// Particle systems: live particles in creation order and the emitters that
// stream or burst new ones, their per-step update (age and spawn, motion,
// look, streams), their drawing, and their place in rooms (an element of a
// room layer in the version-2 runtime; interleaved with the instances by
// depth otherwise).
//
// What must stay true: particles stay in creation order (removal compacts
// in place); the order of random draws is fixed, so the same seed gives the
// same particles; every operation ignores an index that names no system or
// emitter; a system's drawing always ends with the normal blend mode. Main
// thread only.
#pragma once

#include <cstdint>
#include <vector>

class CRoomData;

struct Particle {
    bool alive;
    int32_t type;
    int32_t age;
    int32_t life;
    float x, y;
    float xPrevious, yPrevious;
    float speed;
    float direction;
    float orientation;
    int32_t colour;
    float alpha;
    float size;
    int32_t subimageOffset;
    int32_t seed; // 0..99999, the phase of the particle's wiggles
};

enum ParticleDistribution : int32_t { PS_DISTR_LINEAR = 0, PS_DISTR_GAUSSIAN = 1, PS_DISTR_INVGAUSSIAN = 2 };
enum ParticleEmitterShape : int32_t {
    PS_SHAPE_RECTANGLE = 0,
    PS_SHAPE_ELLIPSE = 1,
    PS_SHAPE_DIAMOND = 2,
    PS_SHAPE_LINE = 3
};

struct ParticleEmitter {
    bool inUse = true;
    int32_t streamNumber = 0; // per step; negative: one with chance 1/|n|
    float xMin = 0.0f, xMax = 0.0f, yMin = 0.0f, yMax = 0.0f;
    int32_t distribution = PS_DISTR_LINEAR;
    int32_t shape = PS_SHAPE_RECTANGLE;
    int32_t streamType = 0;
};

struct ParticleSystem {
    std::vector<Particle> particles; // capacity grows by 100 (or by a burst's size)
    std::vector<ParticleEmitter> emitters;
    bool oldestFirst = true;
    float depth = 0.0f;
    float x = 0.0f, y = 0.0f;
    bool automaticUpdate = true;
    bool automaticDraw = true;
    int32_t layerElement = -1;
    bool destroyAtRoomEnd = false;
};

// The triangle wave of the wiggles: -1 at h = 0, +1 at h = 2, back towards
// -1 as h nears 4.
inline float Particle_Wave(float h) {
    return (h > 2.0f ? 4.0f - h : h) - 1.0f;
}

// --- systems -------------------------------------------------------------------------------
// A new system; in the version-2 runtime with a layer element on the layer
// of that id (or, for -1, at depth 0 in the current room). -1 when the
// layer or its room is missing.
int32_t ParticleSystem_Create(int32_t layerId, bool persistent);
bool ParticleSystem_Exists(int32_t index);
ParticleSystem* ParticleSystem_Get(int32_t index);
void ParticleSystem_Destroy(int32_t index);
void ParticleSystem_DestroyAll();
void ParticleSystem_Clear(int32_t index);
int32_t ParticleSystem_Count();
int32_t ParticleSystem_TableLength();

void ParticleSystem_SetDrawOrder(int32_t index, bool oldestFirst);
void ParticleSystem_SetDepth(int32_t index, float depth);
void ParticleSystem_SetPosition(int32_t index, float x, float y);
void ParticleSystem_SetAutomaticUpdate(int32_t index, bool on);
void ParticleSystem_SetAutomaticDraw(int32_t index, bool on);
// The deferred-change phase's handler of a pending depth change.
void ParticleSystem_ReattachAtDepth(int32_t index);
void ParticleSystem_SetLayer(int32_t index, int32_t layerId);
int32_t ParticleSystem_GetLayer(int32_t index);

void ParticleSystem_CreateParticles(int32_t index, float x, float y, int32_t type, int32_t n);
void ParticleSystem_CreateParticlesColour(int32_t index, float x, float y, int32_t type, int32_t colour,
                                          int32_t n);
void ParticleSystem_ClearParticles(int32_t index);
int32_t ParticleSystem_CountParticles(int32_t index);

// --- emitters ------------------------------------------------------------------------------
int32_t ParticleEmitter_Create(int32_t system);
void ParticleEmitter_Destroy(int32_t system, int32_t emitter);
void ParticleEmitter_DestroyAll(int32_t system);
bool ParticleEmitter_Exists(int32_t system, int32_t emitter);
void ParticleEmitter_Clear(int32_t system, int32_t emitter);
void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xMin, float xMax, float yMin,
                               float yMax, int32_t shape, int32_t distribution);
void ParticleEmitter_SetStream(int32_t system, int32_t emitter, int32_t type, int32_t number);
void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number);
// Emitters in use over every system.
int32_t ParticleEmitter_CountInUse();

// --- the step ------------------------------------------------------------------------------
void ParticleSystem_Update(int32_t index);
// The end-of-step update of every system whose automatic update is on, in
// table order (the game step's particle hook).
void ParticleSystems_UpdateAll();

// --- drawing (the room renderer's entry points) ----------------------------------------------
// Draws the system's particles at the current draw depth, whatever its
// automatic-draw flag.
void ParticleSystem_Draw(int32_t index);
// A layer's particle-system element: draws the system when its automatic
// draw is on.
void ParticleSystem_DrawIfAutomatic(int32_t index);
// Version-1 rooms: the largest depth of the automatically drawn systems,
// the largest one below d (both -1e9 when none), and the drawing of every
// such system within 0.01 of d.
float ParticleSystem_MaxDepth();
float ParticleSystem_NextDepthBelow(float depth);
void ParticleSystem_DrawAtDepth(float depth);

// --- rooms and the process -----------------------------------------------------------------
// Room end and start in the version-2 runtime: systems leave the ending
// room's layers (the ones made for that room only are destroyed) and join
// the next room's layer of the same name, or their depth.
void ParticleSystems_OnRoomEnd(CRoomData* room);
void ParticleSystems_OnRoomStart(CRoomData* room);
// A load builds the rooms again without the systems' elements, and ends no
// room: around it the systems leave the current room as at its end (none
// made for the room goes) and take their places in the loaded one as at a
// room start (version-2 runtime).
void ParticleSystems_BeforeLoad();
void ParticleSystems_AfterLoad();
// Every type and system destroyed (the runner's pre-initialisation).
void Particles_Reset();
// Exit: systems, types and the built-in shape textures.
void Particles_Shutdown();
// The hooks through which the game step, room start and end and the
// deferred-change phase reach the particles.
void Particles_InstallHooks();
