// The particle and effect built-ins: each converts its arguments (indices,
// counts and colours as integers, positions and amounts as reals, flags as
// booleans), calls one operation and, for the few that answer, sets a real.
// An index that names no type, system or emitter does nothing; argument
// counts are not tested, the missing ones reading as undefined.
#include "engine/Particle/Function_Particle.h"

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Particle/Particle_Effects.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Particle/Particle_Type.h"
#include "engine/Room/Layer_Main.h"

namespace {
// The callbacks from here on finish converting their arguments before they call the operation, so
// the operation sees plain numbers and flags and never a script value. The answer here is the new
// type's index, stored as a real.
KK_BUILTIN(F_PartTypeCreate) {
    ScriptValue_SetReal(&result, ParticleType_Create());
}

KK_BUILTIN(F_PartTypeDestroy) {
    BuiltinArgs<1> a(argc, args);
    ParticleType_Destroy(Arg_GetInt32(a, 0));
}

// Answers with the real 1 or 0, not with a boolean value.
KK_BUILTIN(F_PartTypeExists) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, ParticleType_Exists(Arg_GetInt32(a, 0)) ? 1.0 : 0.0);
}

KK_BUILTIN(F_PartTypeClear) {
    BuiltinArgs<1> a(argc, args);
    ParticleType_Clear(Arg_GetInt32(a, 0));
}

// Arg_GetInt32s takes the first argument's position, then how many to read, so 0 and 2 here fill v
// from arguments 0 and 1.
KK_BUILTIN(F_PartTypeShape) {
    BuiltinArgs<2> a(argc, args);
    int32_t v[2];
    Arg_GetInt32s(a, 0, 2, v);
    ParticleType_SetShape(v[0], v[1]);
}

// The three flags matter together when the frame is chosen for drawing: without animate the frame
// stays at the particle's own offset, and stretch counts only when animate is set. With stretch,
// age 5 of life 20 and 8 frames gives 5 * 8 / 20 = 2, plus the offset.
KK_BUILTIN(F_PartTypeSprite) {
    BuiltinArgs<5> a(argc, args);
    int32_t v[2];
    Arg_GetInt32s(a, 0, 2, v);
    const bool animate = Arg_GetBool(a, 2);
    const bool stretch = Arg_GetBool(a, 3);
    const bool random = Arg_GetBool(a, 4);
    ParticleType_SetSprite(v[0], v[1], animate, stretch, random);
}

// The type index is read apart from the rest because it is an integer while arguments 1 to 4 are
// reals; the float block therefore starts at position 1.
KK_BUILTIN(F_PartTypeSize) {
    BuiltinArgs<5> a(argc, args);
    const int32_t type = Arg_GetInt32(a, 0);
    float f[4];
    Arg_GetFloats(a, 1, 4, f);
    ParticleType_SetSize(type, f[0], f[1], f[2], f[3]);
}

// These factors multiply the particle's size at drawing, so a scale of 2 on a size of 1.5 draws at
// 3 times the image on that axis.
KK_BUILTIN(F_PartTypeScale) {
    BuiltinArgs<3> a(argc, args);
    const int32_t type = Arg_GetInt32(a, 0);
    float f[2];
    Arg_GetFloats(a, 1, 2, f);
    ParticleType_SetScale(type, f[0], f[1]);
}

// All three arguments are whole numbers, so the type index can share one block with the two life
// bounds.
KK_BUILTIN(F_PartTypeLife) {
    BuiltinArgs<3> a(argc, args);
    int32_t v[3];
    Arg_GetInt32s(a, 0, 3, v);
    ParticleType_SetLife(v[0], v[1], v[2]);
}

KK_BUILTIN(F_PartTypeStep) {
    BuiltinArgs<3> a(argc, args);
    int32_t v[3];
    Arg_GetInt32s(a, 0, 3, v);
    ParticleType_SetStep(v[0], v[1], v[2]);
}

KK_BUILTIN(F_PartTypeDeath) {
    BuiltinArgs<3> a(argc, args);
    int32_t v[3];
    Arg_GetInt32s(a, 0, 3, v);
    ParticleType_SetDeath(v[0], v[1], v[2]);
}

KK_BUILTIN(F_PartTypeSpeed) {
    BuiltinArgs<5> a(argc, args);
    const int32_t type = Arg_GetInt32(a, 0);
    float f[4];
    Arg_GetFloats(a, 1, 4, f);
    ParticleType_SetSpeed(type, f[0], f[1], f[2], f[3]);
}

KK_BUILTIN(F_PartTypeDirection) {
    BuiltinArgs<5> a(argc, args);
    const int32_t type = Arg_GetInt32(a, 0);
    float f[4];
    Arg_GetFloats(a, 1, 4, f);
    ParticleType_SetDirection(type, f[0], f[1], f[2], f[3]);
}

// The relative flag comes after the four reals, at position 5. When it is set, drawing adds the
// particle's direction to its angle: orientation 30 with direction 90 draws at 120, before any
// wiggle.
KK_BUILTIN(F_PartTypeOrientation) {
    BuiltinArgs<6> a(argc, args);
    const int32_t type = Arg_GetInt32(a, 0);
    float f[4];
    Arg_GetFloats(a, 1, 4, f);
    const bool relative = Arg_GetBool(a, 5);
    ParticleType_SetOrientation(type, f[0], f[1], f[2], f[3], relative);
}

KK_BUILTIN(F_PartTypeGravity) {
    BuiltinArgs<3> a(argc, args);
    const int32_t type = Arg_GetInt32(a, 0);
    float f[2];
    Arg_GetFloats(a, 1, 2, f);
    ParticleType_SetGravity(type, f[0], f[1]);
}

KK_BUILTIN(F_PartTypeColourMix) {
    BuiltinArgs<3> a(argc, args);
    int32_t v[3];
    Arg_GetInt32s(a, 0, 3, v);
    ParticleType_SetColourMix(v[0], v[1], v[2]);
}

// Seven integers in one block: the type index, then six colour numbers handed on in script order.
// The HSV form below has the same shape and differs only in the operation called.
KK_BUILTIN(F_PartTypeColourRGB) {
    BuiltinArgs<7> a(argc, args);
    int32_t v[7];
    Arg_GetInt32s(a, 0, 7, v);
    ParticleType_SetColourRGB(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

KK_BUILTIN(F_PartTypeColourHSV) {
    BuiltinArgs<7> a(argc, args);
    int32_t v[7];
    Arg_GetInt32s(a, 0, 7, v);
    ParticleType_SetColourHSV(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

KK_BUILTIN(F_PartTypeColour1) {
    BuiltinArgs<2> a(argc, args);
    int32_t v[2];
    Arg_GetInt32s(a, 0, 2, v);
    ParticleType_SetColour1(v[0], v[1]);
}

KK_BUILTIN(F_PartTypeColour2) {
    BuiltinArgs<3> a(argc, args);
    int32_t v[3];
    Arg_GetInt32s(a, 0, 3, v);
    ParticleType_SetColour2(v[0], v[1], v[2]);
}

// Serves four script names, the ones with the 3 and the plain ones in both spellings, so a change
// here reaches all of them.
KK_BUILTIN(F_PartTypeColour3) {
    BuiltinArgs<4> a(argc, args);
    int32_t v[4];
    Arg_GetInt32s(a, 0, 4, v);
    ParticleType_SetColour3(v[0], v[1], v[2], v[3]);
}

KK_BUILTIN(F_PartTypeAlpha1) {
    BuiltinArgs<2> a(argc, args);
    const int32_t type = Arg_GetInt32(a, 0);
    const float alpha = Arg_GetFloat(a, 1);
    ParticleType_SetAlpha1(type, alpha);
}

KK_BUILTIN(F_PartTypeAlpha2) {
    BuiltinArgs<3> a(argc, args);
    const int32_t type = Arg_GetInt32(a, 0);
    float f[2];
    Arg_GetFloats(a, 1, 2, f);
    ParticleType_SetAlpha2(type, f[0], f[1]);
}

// Also registered as part_type_alpha, so the name without a number expects three alphas after the
// type.
KK_BUILTIN(F_PartTypeAlpha3) {
    BuiltinArgs<4> a(argc, args);
    const int32_t type = Arg_GetInt32(a, 0);
    float f[3];
    Arg_GetFloats(a, 1, 3, f);
    ParticleType_SetAlpha3(type, f[0], f[1], f[2]);
}

// The flag picks between two blend modes only. Drawing switches modes when neighbouring particles
// differ in it, so mixing additive and normal types in one system costs extra switches.
KK_BUILTIN(F_PartTypeBlend) {
    BuiltinArgs<2> a(argc, args);
    const int32_t type = Arg_GetInt32(a, 0);
    const bool additive = Arg_GetBool(a, 1);
    ParticleType_SetBlend(type, additive);
}

// Passes -1 where the layer form passes a layer id, and asks for persistence, which the layer form
// leaves off by default.
KK_BUILTIN(F_PartSystemCreate) {
    ScriptValue_SetReal(&result, ParticleSystem_Create(-1, true));
}

// The optional second argument: a system made for one layer goes with its
// room unless it is asked to persist.
KK_BUILTIN(F_PartSystemCreateLayer) {
    BuiltinArgs<2> a(argc, args);
    // The layer is looked up in the target room, which need not be the room being played.
    CRoomLayer* layer = Layer_FromArgument(Layer_GetTargetRoom(), a, 0);
    // The count is tested first so that a call with one argument means "not persistent" without
    // converting a value that was not given.
    const bool persistent = argc >= 2 && Arg_GetBool(a, 1);
    // If no layer is found, nothing is created and the script gets -1.
    ScriptValue_SetReal(&result, layer != nullptr ? ParticleSystem_Create(layer->id, persistent) : -1);
}

KK_BUILTIN(F_PartSystemDestroy) {
    BuiltinArgs<1> a(argc, args);
    ParticleSystem_Destroy(Arg_GetInt32(a, 0));
}

KK_BUILTIN(F_PartSystemExists) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, ParticleSystem_Exists(Arg_GetInt32(a, 0)) ? 1.0 : 0.0);
}

KK_BUILTIN(F_PartSystemClear) {
    BuiltinArgs<1> a(argc, args);
    ParticleSystem_Clear(Arg_GetInt32(a, 0));
}

// True draws from the front of the particle list and false from the back: with three particles the
// order is 0, 1, 2 or 2, 1, 0.
KK_BUILTIN(F_PartSystemDrawOrder) {
    BuiltinArgs<2> a(argc, args);
    const int32_t system = Arg_GetInt32(a, 0);
    const bool oldestFirst = Arg_GetBool(a, 1);
    ParticleSystem_SetDrawOrder(system, oldestFirst);
}

// The depth is kept in single precision, and the drawing pass matches depths to within 0.01, so
// systems closer together than that are drawn in the same pass.
KK_BUILTIN(F_PartSystemDepth) {
    BuiltinArgs<2> a(argc, args);
    const int32_t system = Arg_GetInt32(a, 0);
    const float depth = Arg_GetFloat(a, 1);
    ParticleSystem_SetDepth(system, depth);
}

// Drawing adds the system's position to each particle's own, so moving the system shifts particles
// that already exist: one at x 10 in a system at x 100 appears at 110.
KK_BUILTIN(F_PartSystemPosition) {
    BuiltinArgs<3> a(argc, args);
    const int32_t system = Arg_GetInt32(a, 0);
    float f[2];
    Arg_GetFloats(a, 1, 2, f);
    ParticleSystem_SetPosition(system, f[0], f[1]);
}

KK_BUILTIN(F_PartSystemAutomaticUpdate) {
    BuiltinArgs<2> a(argc, args);
    const int32_t system = Arg_GetInt32(a, 0);
    const bool on = Arg_GetBool(a, 1);
    ParticleSystem_SetAutomaticUpdate(system, on);
}

// Switching this off takes the system out of the depth search and the depth passes;
// part_system_drawit still draws it.
KK_BUILTIN(F_PartSystemAutomaticDraw) {
    BuiltinArgs<2> a(argc, args);
    const int32_t system = Arg_GetInt32(a, 0);
    const bool on = Arg_GetBool(a, 1);
    ParticleSystem_SetAutomaticDraw(system, on);
}

KK_BUILTIN(F_PartSystemUpdate) {
    BuiltinArgs<1> a(argc, args);
    ParticleSystem_Update(Arg_GetInt32(a, 0));
}

// Draws at once, whatever the automatic-draw flag says, and leaves the normal blend mode set
// afterwards if the system exists.
KK_BUILTIN(F_PartSystemDrawit) {
    BuiltinArgs<1> a(argc, args);
    ParticleSystem_Draw(Arg_GetInt32(a, 0));
}

KK_BUILTIN(F_PartSystemGetLayer) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, ParticleSystem_GetLayer(Arg_GetInt32(a, 0)));
}

// An unknown layer leaves the system where it was. The answer is -1 in either case, so a script
// cannot tell from it whether the move took place.
KK_BUILTIN(F_PartSystemLayer) {
    BuiltinArgs<2> a(argc, args);
    const int32_t system = Arg_GetInt32(a, 0);
    if (CRoomLayer* layer = Layer_FromArgument(Layer_GetTargetRoom(), a, 1))
        ParticleSystem_SetLayer(system, layer->id);
    ScriptValue_SetReal(&result, -1);
}

// The arguments change kind twice, so they are read in three parts: system at 0, position at 1 and
// 2, two integers at 3 and 4. Positions pass through float, where whole numbers above 16777216 are
// no longer all exact.
KK_BUILTIN(F_PartParticlesCreate) {
    BuiltinArgs<5> a(argc, args);
    const int32_t system = Arg_GetInt32(a, 0);
    float f[2];
    Arg_GetFloats(a, 1, 2, f);
    int32_t v[2];
    Arg_GetInt32s(a, 3, 2, v);
    ParticleSystem_CreateParticles(system, f[0], f[1], v[0], v[1]);
}

// Same layout as the call above with one more integer, the colour, at position 5.
KK_BUILTIN(F_PartParticlesCreateColour) {
    BuiltinArgs<6> a(argc, args);
    const int32_t system = Arg_GetInt32(a, 0);
    float f[2];
    Arg_GetFloats(a, 1, 2, f);
    int32_t v[3];
    Arg_GetInt32s(a, 3, 3, v);
    ParticleSystem_CreateParticlesColour(system, f[0], f[1], v[0], v[1], v[2]);
}

KK_BUILTIN(F_PartParticlesClear) {
    BuiltinArgs<1> a(argc, args);
    ParticleSystem_ClearParticles(Arg_GetInt32(a, 0));
}

KK_BUILTIN(F_PartParticlesCount) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, ParticleSystem_CountParticles(Arg_GetInt32(a, 0)));
}

// Takes the system the emitter is to belong to; the answer is the number the other emitter calls
// need alongside that system.
KK_BUILTIN(F_PartEmitterCreate) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, ParticleEmitter_Create(Arg_GetInt32(a, 0)));
}

// An emitter is named by a pair of integers, handed on in script order. The calls below that act
// on one emitter begin with the same pair.
KK_BUILTIN(F_PartEmitterDestroy) {
    BuiltinArgs<2> a(argc, args);
    int32_t v[2];
    Arg_GetInt32s(a, 0, 2, v);
    ParticleEmitter_Destroy(v[0], v[1]);
}

KK_BUILTIN(F_PartEmitterDestroyAll) {
    BuiltinArgs<1> a(argc, args);
    ParticleEmitter_DestroyAll(Arg_GetInt32(a, 0));
}

KK_BUILTIN(F_PartEmitterExists) {
    BuiltinArgs<2> a(argc, args);
    int32_t v[2];
    Arg_GetInt32s(a, 0, 2, v);
    ScriptValue_SetReal(&result, ParticleEmitter_Exists(v[0], v[1]) ? 1.0 : 0.0);
}

KK_BUILTIN(F_PartEmitterClear) {
    BuiltinArgs<2> a(argc, args);
    int32_t v[2];
    Arg_GetInt32s(a, 0, 2, v);
    ParticleEmitter_Clear(v[0], v[1]);
}

// The longest argument list here: the pair at 0 and 1, four reals at 2 to 5, then two integers at
// 6 and 7. The reals must stay in script order, since the operation takes them by position.
KK_BUILTIN(F_PartEmitterRegion) {
    BuiltinArgs<8> a(argc, args);
    int32_t v[2];
    Arg_GetInt32s(a, 0, 2, v);
    float f[4];
    Arg_GetFloats(a, 2, 4, f);
    int32_t kind[2];
    Arg_GetInt32s(a, 6, 2, kind);
    ParticleEmitter_SetRegion(v[0], v[1], f[0], f[1], f[2], f[3], kind[0], kind[1]);
}

KK_BUILTIN(F_PartEmitterBurst) {
    BuiltinArgs<4> a(argc, args);
    int32_t v[4];
    Arg_GetInt32s(a, 0, 4, v);
    ParticleEmitter_Burst(v[0], v[1], v[2], v[3]);
}

// Reads exactly what the burst call reads; only the operation differs.
KK_BUILTIN(F_PartEmitterStream) {
    BuiltinArgs<4> a(argc, args);
    int32_t v[4];
    Arg_GetInt32s(a, 0, 4, v);
    ParticleEmitter_SetStream(v[0], v[1], v[2], v[3]);
}

// Shared body of the two effect calls. It reads positions 0 to 4, so the caller must hand over at
// least five values, which BuiltinArgs<5> provides in both.
void EffectFromArgs(const ScriptValue* a, bool below) {
    const int32_t kind = Arg_GetInt32(a, 0);
    float f[2];
    Arg_GetFloats(a, 1, 2, f);
    int32_t v[2];
    Arg_GetInt32s(a, 3, 2, v);
    Effect_Create(below, kind, f[0], f[1], v[0], v[1]);
}

KK_BUILTIN(F_EffectCreateAbove) {
    BuiltinArgs<5> a(argc, args);
    EffectFromArgs(a, false);
}

KK_BUILTIN(F_EffectCreateBelow) {
    BuiltinArgs<5> a(argc, args);
    EffectFromArgs(a, true);
}

KK_BUILTIN(F_EffectClear) {
    Effect_Clear();
}

// One row per script name. The argument count repeats the N of the callback's BuiltinArgs<N>, or 0
// for a callback that reads none, and nothing checks that the two agree, so change them together.
struct ParticleBuiltin {
    const char* name;
    BuiltinCallback callback;
    int32_t argc;
};

// The registration order.
const ParticleBuiltin kParticleBuiltins[] = {

    {"part_type_create", F_PartTypeCreate, 0},

    {"part_type_destroy", F_PartTypeDestroy, 1},

    {"part_type_exists", F_PartTypeExists, 1},

    {"part_type_clear", F_PartTypeClear, 1},

    {"part_type_shape", F_PartTypeShape, 2},

    {"part_type_sprite", F_PartTypeSprite, 5},

    {"part_type_size", F_PartTypeSize, 5},

    {"part_type_scale", F_PartTypeScale, 3},

    {"part_type_life", F_PartTypeLife, 3},

    {"part_type_step", F_PartTypeStep, 3},

    {"part_type_death", F_PartTypeDeath, 3},

    {"part_type_speed", F_PartTypeSpeed, 5},

    {"part_type_direction", F_PartTypeDirection, 5},

    {"part_type_orientation", F_PartTypeOrientation, 6},

    {"part_type_gravity", F_PartTypeGravity, 3},

    {"part_type_color_mix", F_PartTypeColourMix, 3},

    {"part_type_colour_mix", F_PartTypeColourMix, 3},

    {"part_type_color_rgb", F_PartTypeColourRGB, 7},

    {"part_type_colour_rgb", F_PartTypeColourRGB, 7},

    {"part_type_color_hsv", F_PartTypeColourHSV, 7},

    {"part_type_colour_hsv", F_PartTypeColourHSV, 7},

    {"part_type_color1", F_PartTypeColour1, 2},

    {"part_type_colour1", F_PartTypeColour1, 2},

    {"part_type_color2", F_PartTypeColour2, 3},

    {"part_type_colour2", F_PartTypeColour2, 3},

    {"part_type_color3", F_PartTypeColour3, 4},

    {"part_type_color", F_PartTypeColour3, 4},

    {"part_type_colour3", F_PartTypeColour3, 4},

    {"part_type_colour", F_PartTypeColour3, 4},

    {"part_type_alpha1", F_PartTypeAlpha1, 2},

    {"part_type_alpha2", F_PartTypeAlpha2, 3},

    {"part_type_alpha3", F_PartTypeAlpha3, 4},

    {"part_type_alpha", F_PartTypeAlpha3, 4},

    {"part_type_blend", F_PartTypeBlend, 2},

    {"part_system_create", F_PartSystemCreate, 0},

    {"part_system_create_layer", F_PartSystemCreateLayer, 2},

    {"part_system_destroy", F_PartSystemDestroy, 1},

    {"part_system_exists", F_PartSystemExists, 1},

    {"part_system_clear", F_PartSystemClear, 1},

    {"part_system_draw_order", F_PartSystemDrawOrder, 2},

    {"part_system_depth", F_PartSystemDepth, 2},

    {"part_system_position", F_PartSystemPosition, 3},

    {"part_system_automatic_update", F_PartSystemAutomaticUpdate, 2},

    {"part_system_automatic_draw", F_PartSystemAutomaticDraw, 2},

    {"part_system_update", F_PartSystemUpdate, 1},

    {"part_system_drawit", F_PartSystemDrawit, 1},

    {"part_system_get_layer", F_PartSystemGetLayer, 1},

    {"part_system_layer", F_PartSystemLayer, 2},

    {"part_particles_create", F_PartParticlesCreate, 5},

    {"part_particles_create_color", F_PartParticlesCreateColour, 6},

    {"part_particles_create_colour", F_PartParticlesCreateColour, 6},

    {"part_particles_clear", F_PartParticlesClear, 1},

    {"part_particles_count", F_PartParticlesCount, 1},

    {"part_emitter_create", F_PartEmitterCreate, 1},

    {"part_emitter_destroy", F_PartEmitterDestroy, 2},

    {"part_emitter_destroy_all", F_PartEmitterDestroyAll, 1},

    {"part_emitter_exists", F_PartEmitterExists, 2},

    {"part_emitter_clear", F_PartEmitterClear, 2},

    {"part_emitter_region", F_PartEmitterRegion, 8},

    {"part_emitter_burst", F_PartEmitterBurst, 4},

    {"part_emitter_stream", F_PartEmitterStream, 4},

    {"effect_create_above", F_EffectCreateAbove, 5},

    {"effect_create_below", F_EffectCreateBelow, 5},

    {"effect_clear", F_EffectClear, 0},

};

} // namespace

// Goes through the table from top to bottom, so a new built-in needs only a row there, plus a
// second row when its name contains "color" or "colour".
void Particle_RegisterBuiltins() {
    for (const ParticleBuiltin& b : kParticleBuiltins)
        Builtin_Register(b.name, b.callback, b.argc);
}
