// The effect generators. Each one reconfigures its own type for the chosen
// size (fields it does not name keep their creation values) and creates
// its particles with the caller's colour. Lives are counted in steps and
// speeds in units per step, so both are scaled by the speed factor e.
#include "engine/Particle/Particle_Effects.h"

#include "engine/Base/Common.h"
#include "engine/IO/LoadGame.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Particle/Particle_Type.h"
#include "engine/Room/Room_Class.h"
#include "engine/Runner/Frame.h"
#include "engine/Runner/Timing.h"

#include <cmath>

namespace {

// The generator's types: per group one type for each size (small, medium,
// large), the explosion with an outer and an inner set.
enum EffectTypeSlot : int {
    // Each constant but the last is the first slot of its group, and the call's size is added to
    // it: medium smoke is 15 + 1 = 16. Sizes have types of their own because living particles look
    // their type up at each update, so setting up a large explosion on a shared type would change
    // a small one still in flight.
    kEffectExplosionOuter = 0,
    kEffectExplosionInner = 3,
    kEffectRing = 6,
    kEffectEllipse = 9,
    kEffectFirework = 12,
    kEffectSmoke = 15,
    kEffectSmokeUp = 18,
    kEffectStar = 21,
    kEffectSpark = 24,
    kEffectFlare = 27,
    kEffectCloud = 30,
    // Rain and snow have one slot each, since their sizes differ in particle count alone. Adding a
    // size here would run into the next slot.
    kEffectRain = 33,
    kEffectSnow = 34,
    kEffectTypeCount = 35,
};

// The zeros in types look like valid type indices, so they mean nothing until typesMade is set.
// The two systems use -1 for "not made".
struct EffectState {
    int32_t below = -1, above = -1;
    int32_t types[kEffectTypeCount] = {};
    bool typesMade = false;
};
EffectState g_effects;

// What every generator is handed.
struct EffectCall {
    int32_t system;
    float x, y;
    // Indexes the three-entry tables below without a check, so it must already be 0, 1 or 2;
    // Effect_Create maps it.
    int size; // 0 small, 1 medium, 2 large
    int32_t colour;
    float e;
    // For the groups of three slots; rain and snow read their slot directly.
    int32_t Type(int slot) const { return g_effects.types[slot + size]; }
};

// The factor is above 0 and at most 1, so dividing lengthens a life: 15 steps at e = 0.5 become
// 30, which at 60 steps a second last as long as 15 did at 30.
int32_t EffectLife(float steps, float e) {
    return static_cast<int32_t>(std::lround(steps / e));
}

void EffectSetLife(int32_t type, float lo, float hi, float e) {
    ParticleType_SetLife(type, EffectLife(lo, e), EffectLife(hi, e));
}

void EffectEmit(const EffectCall& c, int32_t type, int32_t n) {
    ParticleSystem_CreateParticlesColour(c.system, c.x, c.y, type, c.colour, n);
}

// Without a room both room measures are 0, which gives rain and snow a life of 0: their particles
// die at the next update.
float EffectRoomWidth() {
    const CRoomData* room = Run_Room();
    return room != nullptr ? static_cast<float>(room->width) : 0.0f;
}

float EffectRoomHeight() {
    const CRoomData* room = Run_Room();
    return room != nullptr ? static_cast<float>(room->height) : 0.0f;
}

// Twenty outer puffs fly apart in random directions and slow down, while one inner puff stays
// where it was made and grows twice as fast. The inner one takes the longest outer life, so it
// lasts at least as long as the rest.
void EffectExplosion(const EffectCall& c) {
    static constexpr float kSize[3] = {0.1f, 0.3f, 0.4f}, kGrow[3] = {0.05f, 0.1f, 0.2f};
    static constexpr float kInnerGrow[3] = {0.1f, 0.2f, 0.4f};
    static constexpr float kSpeed[3] = {2.0f, 4.0f, 7.0f}, kSlow[3] = {-0.1f, -0.18f, -0.2f};
    static constexpr float kLifeMin[3] = {10.0f, 12.0f, 15.0f}, kLifeMax[3] = {15.0f, 17.0f, 20.0f};
    const int i = c.size;
    const int32_t outer = c.Type(kEffectExplosionOuter), inner = c.Type(kEffectExplosionInner);
    ParticleType_SetShape(outer, 10);
    ParticleType_SetSize(outer, kSize[i], kSize[i], kGrow[i] * c.e, 0.0f);
    ParticleType_SetOrientation(outer, 0.0f, 360.0f, 0.0f, 0.0f, false);
    ParticleType_SetDirection(outer, 0.0f, 360.0f, 0.0f, 0.0f);
    ParticleType_SetSpeed(outer, kSpeed[i] * c.e, kSpeed[i] * c.e, kSlow[i] * c.e, 0.0f);
    ParticleType_SetAlpha2(outer, 0.6f, 0.0f);
    EffectSetLife(outer, kLifeMin[i], kLifeMax[i], c.e);
    ParticleType_SetShape(inner, 10);
    ParticleType_SetSize(inner, kSize[i], kSize[i], kInnerGrow[i] * c.e, 0.0f);
    ParticleType_SetOrientation(inner, 0.0f, 360.0f, 0.0f, 0.0f, false);
    ParticleType_SetAlpha2(inner, 0.8f, 0.0f);
    EffectSetLife(inner, kLifeMax[i], kLifeMax[i], c.e);
    EffectEmit(c, outer, 20);
    // Colour 0 is black: the centre ignores the caller's colour, which is why EffectEmit is not
    // used here.
    ParticleSystem_CreateParticlesColour(c.system, c.x, c.y, inner, 0, 1);
}

void EffectRingOrEllipse(const EffectCall& c, bool ellipse) {
    static constexpr float kRingGrow[3] = {0.15f, 0.25f, 0.4f}, kEllipseGrow[3] = {0.2f, 0.35f, 0.6f};
    static constexpr float kLifeMin[3] = {10.0f, 13.0f, 18.0f}, kLifeMax[3] = {12.0f, 15.0f, 20.0f};
    const int i = c.size;
    const int32_t t = c.Type(ellipse ? kEffectEllipse : kEffectRing);
    ParticleType_SetShape(t, 6);
    ParticleType_SetAlpha2(t, 1.0f, 0.0f);
    // Starts at nothing and grows by a fixed amount each step while the alpha fades to 0. A small
    // ring with a life of 12 gets 11 growth steps at e = 1 and ends at size 1.65.
    ParticleType_SetSize(t, 0.0f, 0.0f, (ellipse ? kEllipseGrow[i] : kRingGrow[i]) * c.e, 0.0f);
    if (ellipse) ParticleType_SetScale(t, 1.0f, 0.5f);
    EffectSetLife(t, kLifeMin[i], kLifeMax[i], c.e);
    EffectEmit(c, t, 1);
}

void EffectFirework(const EffectCall& c) {
    static constexpr float kSpeedMax[3] = {3.0f, 6.0f, 8.0f}, kGravity[3] = {0.1f, 0.15f, 0.17f};
    static constexpr float kLifeMin[3] = {15.0f, 20.0f, 30.0f}, kLifeMax[3] = {25.0f, 30.0f, 40.0f};
    static constexpr int32_t kCount[3] = {75, 150, 250};
    const int i = c.size;
    const int32_t t = c.Type(kEffectFirework);
    ParticleType_SetShape(t, 8);
    ParticleType_SetSize(t, 0.1f, 0.2f, 0.0f, 0.0f);
    ParticleType_SetDirection(t, 0.0f, 360.0f, 0.0f, 0.0f);
    ParticleType_SetAlpha2(t, 1.0f, 0.4f);
    // The wide speed range fills the burst instead of leaving a hollow circle: slow sparks stay
    // near the middle.
    ParticleType_SetSpeed(t, 0.5f * c.e, kSpeedMax[i] * c.e, 0.0f, 0.0f);
    EffectSetLife(t, kLifeMin[i], kLifeMax[i], c.e);
    // Direction 270 is down the screen, because ParticleMove subtracts the sine from y.
    ParticleType_SetGravity(t, kGravity[i] * c.e, 270.0f);
    EffectEmit(c, t, kCount[i]);
}

void EffectSmoke(const EffectCall& c, bool up) {
    static constexpr float kSizeMin[3] = {0.2f, 0.4f, 0.4f}, kSizeMax[3] = {0.4f, 0.7f, 1.0f};
    static constexpr float kLife[3] = {25.0f, 30.0f, 50.0f};
    static constexpr int32_t kCount[3] = {6, 11, 16}, kRadius[3] = {5, 15, 30};
    static constexpr float kUpMin[3] = {3.0f, 5.0f, 6.0f}, kUpMax[3] = {4.0f, 6.0f, 7.0f};
    const int i = c.size;
    const int32_t t = c.Type(up ? kEffectSmokeUp : kEffectSmoke);
    ParticleType_SetShape(t, 10);
    // The shrinkage may outrun the life: a small puff born at 0.2 would reach 0 after 20 of its 25
    // steps. ParticleUpdateLook then holds the size at 0.
    ParticleType_SetSize(t, kSizeMin[i], kSizeMax[i], -0.01f * c.e, 0.0f);
    ParticleType_SetAlpha2(t, 0.4f, 0.0f);
    EffectSetLife(t, kLife[i], kLife[i], c.e);
    // Plain smoke is given no speed or direction here; rising smoke goes straight up, at 90
    // degrees.
    if (up) {
        ParticleType_SetDirection(t, 90.0f, 90.0f, 0.0f, 0.0f);
        ParticleType_SetSpeed(t, kUpMin[i] * c.e, kUpMax[i] * c.e, 0.0f, 0.0f);
    }
    const int32_t r = kRadius[i];
    for (int32_t k = 0; k < kCount[i]; ++k) {
        // The draw for y comes before the one for x, and each particle's own draws follow.
        // Reordering them changes the picture a given random sequence produces.
        const auto dy = static_cast<float>(Random_Below(2 * r));
        const auto dx = static_cast<float>(Random_Below(2 * r));
        ParticleSystem_CreateParticlesColour(c.system, c.x - static_cast<float>(r) + dx,
                                             c.y - static_cast<float>(r) + dy, t, c.colour, 1);
    }
}

void EffectGlint(const EffectCall& c, int slot, int32_t shape) {
    static constexpr float kSize[3] = {0.4f, 0.75f, 1.2f}, kShrink[3] = {-0.02f, -0.03f, -0.04f};
    static constexpr float kLife[3] = {20.0f, 25.0f, 30.0f};
    const int i = c.size;
    const int32_t t = c.Type(slot);
    ParticleType_SetShape(t, shape);
    ParticleType_SetOrientation(t, 0.0f, 360.0f, 0.0f, 0.0f, false);
    ParticleType_SetSize(t, kSize[i], kSize[i], kShrink[i] * c.e, 0.0f);
    EffectSetLife(t, kLife[i], kLife[i], c.e);
    EffectEmit(c, t, 1);
}

void EffectCloud(const EffectCall& c) {
    static constexpr float kSize[3] = {2.0f, 4.0f, 8.0f};
    const int32_t t = c.Type(kEffectCloud);
    ParticleType_SetShape(t, 10);
    ParticleType_SetScale(t, 1.0f, 0.5f);
    // Fades in to 0.3 at half the life, then out again, so the cloud neither pops up nor vanishes
    // abruptly.
    ParticleType_SetAlpha3(t, 0.0f, 0.3f, 0.0f);
    EffectSetLife(t, 100.0f, 100.0f, c.e);
    ParticleType_SetSize(t, kSize[c.size], kSize[c.size], 0.0f, 0.0f);
    EffectEmit(c, t, 1);
}

// Rain and snow fall across the whole room: the effect's position is not
// used.
void EffectRain(const EffectCall& c) {
    static constexpr int32_t kCount[3] = {2, 5, 9};
    const int32_t t = g_effects.types[kEffectRain];
    ParticleType_SetShape(t, 3);
    ParticleType_SetSize(t, 0.2f, 0.3f, 0.0f, 0.0f);
    ParticleType_SetOrientation(t, 0.0f, 0.0f, 0.0f, 0.0f, true);
    ParticleType_SetSpeed(t, 7.0f * c.e, 7.0f * c.e, 0.0f, 0.0f);
    ParticleType_SetDirection(t, 260.0f, 260.0f, 0.0f, 0.0f);
    ParticleType_SetAlpha1(t, 0.4f);
    // At 7 units a step, a fifth of the height in steps makes a path of 1.4 room heights, enough
    // to cross from above the top edge. The factor cancels out, as speed is multiplied by it and
    // life divided.
    const int32_t life = EffectLife(EffectRoomHeight() * 0.2f, c.e);
    ParticleType_SetLife(t, life, life);
    for (int32_t k = 0; k < kCount[c.size]; ++k) {
        const float y = static_cast<float>(Random_Real(20.0)) - 30.0f;
        // Drops fall at 260 degrees and so drift left; starting up to 1.2 widths across keeps the
        // right side of the room supplied.
        const float x = static_cast<float>(Random_Real(1.0)) * 1.2f * EffectRoomWidth();
        ParticleSystem_CreateParticlesColour(c.system, x, y, t, c.colour, 1);
    }
}

void EffectSnow(const EffectCall& c) {
    static constexpr int32_t kCount[3] = {1, 3, 7};
    const int32_t t = g_effects.types[kEffectSnow];
    ParticleType_SetShape(t, 13);
    ParticleType_SetSize(t, 0.1f, 0.25f, 0.0f, 0.0f);
    ParticleType_SetAlpha1(t, 0.6f);
    ParticleType_SetOrientation(t, 0.0f, 360.0f, 0.0f, 0.0f, false);
    ParticleType_SetSpeed(t, 2.5f * c.e, 3.0f * c.e, 0.0f, 0.0f);
    ParticleType_SetDirection(t, 240.0f, 300.0f, 0.0f, 20.0f);
    // Slower than rain, so the life is longer: even at 2.5 units a step and 30 degrees off
    // vertical, a flake falls about 1.08 room heights, before its wiggle.
    const int32_t life = EffectLife(EffectRoomHeight() * 0.5f, c.e);
    ParticleType_SetLife(t, life, life);
    for (int32_t k = 0; k < kCount[c.size]; ++k) {
        const float y = static_cast<float>(Random_Real(20.0)) - 30.0f;
        // Flakes drift either way, so the start range overhangs both sides: for a width of 1000 it
        // runs from -60 to 1140.
        const float x = static_cast<float>(Random_Real(1.0)) * 1.2f * EffectRoomWidth() - 60.0f;
        ParticleSystem_CreateParticlesColour(c.system, x, y, t, c.colour, 1);
    }
}

// The system is persistent, so the end of a room does not destroy it. Setting the depth also
// queues the move to a layer at that depth, which ParticleSystem_ReattachAtDepth carries out.
int32_t EffectMakeSystem(float depth2, float depth1) {
    const int32_t s = ParticleSystem_Create(-1, true);
    ParticleSystem_SetDepth(s, g_GameData.version2Runtime ? depth2 : depth1);
    return s;
}

} // namespace

// Runs before each effect and may be repeated freely: it makes just what is absent, including a
// system destroyed since the last effect.
void Effect_Init() {
    if (!ParticleSystem_Exists(g_effects.below)) g_effects.below = EffectMakeSystem(50.0f, 100000.0f);
    if (!ParticleSystem_Exists(g_effects.above)) g_effects.above = EffectMakeSystem(-15000.0f, -100000.0f);
    // A type destroyed on its own (part_type_destroy) is made again here, in
    // whatever slot is free: the generator never writes into a slot it no
    // longer owns.
    for (int32_t& t : g_effects.types)
        if (!g_effects.typesMade || t < 0) t = ParticleType_Create();
    g_effects.typesMade = true;
}

// Returns 30 over the game speed, or over the real frame rate when the game falls clearly behind.
// Speed 60 at 60 frames gives 0.5; speed 60 at 40 frames has a ratio of 1.5 and gives 30 / 40 =
// 0.75. The result stays above 0 and at most 1, so dividing a life by it is sound.
float Effect_SpeedFactor() {
    double s = 0.0;
    if (g_GameData.version2Runtime) {
        s = g_GameClock.GetSpeed();
    } else if (const CRoomData* room = Run_Room()) {
        s = room->speed;
    }
    const double f = g_Frame.realFrameRate;
    // Also covers having no room, where the speed is still 0, and keeps a zero frame rate out of
    // the division below.
    if (s <= 30.0 || f <= 30.0) return 1.0f;
    return static_cast<float>(s / f < 1.2 ? 30.0 / s : 30.0 / f);
}

void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, int32_t colour) {
    // Comes before the check of the kind, so even an unknown kind leaves the systems and types
    // made.
    Effect_Init();
    if (kind < EF_EXPLOSION || kind > EF_SNOW) return;
    const EffectCall c{below ? g_effects.below : g_effects.above, x,      y,
                       size == 0 ? 0 : (size == 2 ? 2 : 1),       colour, Effect_SpeedFactor()};
    switch (kind) {
    case EF_EXPLOSION:
        EffectExplosion(c);
        break;
    case EF_RING:
        EffectRingOrEllipse(c, false);
        break;
    case EF_ELLIPSE:
        EffectRingOrEllipse(c, true);
        break;
    case EF_FIREWORK:
        EffectFirework(c);
        break;
    case EF_SMOKE:
        EffectSmoke(c, false);
        break;
    case EF_SMOKEUP:
        EffectSmoke(c, true);
        break;
    case EF_STAR:
        EffectGlint(c, kEffectStar, 4);
        break;
    case EF_SPARK:
        EffectGlint(c, kEffectSpark, 9);
        break;
    case EF_FLARE:
        EffectGlint(c, kEffectFlare, 8);
        break;
    case EF_CLOUD:
        EffectCloud(c);
        break;
    case EF_RAIN:
        EffectRain(c);
        break;
    case EF_SNOW:
        EffectSnow(c);
        break;
    default:
        break;
    }
}

// Empties the systems but keeps them and their types. An index of -1 finds no system and does
// nothing.
void Effect_Clear() {
    ParticleSystem_ClearParticles(g_effects.below);
    ParticleSystem_ClearParticles(g_effects.above);
}

int32_t Effect_BelowSystem() {
    return g_effects.below;
}

int32_t Effect_AboveSystem() {
    return g_effects.above;
}

// The old indices stay in the table but are no longer read: Effect_Init overwrites all of them
// without destroying anything, as the types are already gone.
void Effect_ForgetTypes() {
    g_effects.typesMade = false;
}

void Effect_ForgetSystem(int32_t index) {
    if (g_effects.below == index) g_effects.below = -1;
    if (g_effects.above == index) g_effects.above = -1;
}

// The -1 makes Effect_Init replace this one type while typesMade stays true and the others are
// kept.
void Effect_ForgetType(int32_t index) {
    for (int32_t& t : g_effects.types)
        if (t == index) t = -1;
}

// Destroys nothing, just drops the indices; Particles_Reset calls it after destroying all systems
// and types.
void Effect_Reset() {
    g_effects = EffectState{};
}
