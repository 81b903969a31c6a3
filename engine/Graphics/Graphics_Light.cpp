// Lights: the front table, the light built-ins and the shader uniforms.
#include "engine/Graphics/Graphics_Light.h"

#include <cmath>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/StateManagerM.h"

namespace {

// The member initialisers are the start state: opaque white ambient, lighting off, and eight
// lights that are off with zeroed vectors. Light_ResetFront relies on them, since it assigns a
// freshly built LightFront.
struct LightFront {
    LightEntry lights[8];
    uint32_t ambient = 0xFFFFFFFFu;
    bool lighting = false;
};

// The table is built on the first call, so its use does not depend on the order in which static
// objects are initialised. Callers share this one instance by reference.
LightFront& LightTable() {
    static LightFront front;
    return front;
}

// A byte as a colour float, by the multiplication the front table uses.
constexpr float kLightByteScale = 1.0f / 255.0f;

// The lowest byte goes to out[0] and the top byte is ignored. For example, 0xFF0080FF gives about
// {1.0, 0.502, 0.0, 1.0}.
void LightColourEntry(uint32_t colour, float out[4]) {
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>((colour >> (8 * i)) & 0xFFu) * kLightByteScale;
    out[3] = 1.0f;
}

// The index when it names a light; else the out-of-range report and -1.
int LightIndexArg(const ScriptValue* args) {
    const int32_t index = Arg_GetInt32(args, 0);
    // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295, which is
    // above 7.
    if (static_cast<uint32_t>(index) > 7u) {
        Error_Report("Light index out of range - must be between 0 and 7 (inclusive)", false);
        return -1;
    }
    return index;
}

KK_BUILTIN(F_LightDefineAmbient) {
    BuiltinArgs<1> a(argc, args);
    const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(a, 0));
    // The ambient value keeps all 32 bits as passed. No alpha is forced in here, unlike the light
    // colours below.
    LightTable().ambient = colour;
    Light_SetAmbient(colour);
}

KK_BUILTIN(F_LightDefineDirection) {
    BuiltinArgs<5> a(argc, args);
    const int index = LightIndexArg(a);
    if (index < 0) return;
    float dx = Arg_GetFloat(a, 1), dy = Arg_GetFloat(a, 2), dz = Arg_GetFloat(a, 3);
    // A zero vector gives non-finite entries, as it always has; no report.
    const float l = 1.0f / std::sqrt(dx * dx + dy * dy + dz * dz);
    // The back end receives this unit vector, while the front table holds its negation. Input (3,
    // 0, 4) has l = 0.2, giving (0.6, 0, 0.8) here and (-0.6, 0, -0.8, 1) in the table.
    dx *= l, dy *= l, dz *= l;
    const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(a, 4)) | 0xFF000000u;
    LightEntry& e = LightTable().lights[index];
    e.direction[0] = -dx, e.direction[1] = -dy, e.direction[2] = -dz, e.direction[3] = 1.0f;
    // Clearing the other kind's vector matters when a slot is redefined, because kind itself is
    // not among the uniforms and a stale position would still be uploaded.
    e.posRange[0] = e.posRange[1] = e.posRange[2] = e.posRange[3] = 0.0f;
    LightColourEntry(colour, e.colour);
    e.kind = 0;
    Light_DefineDirection(index, dx, dy, dz, colour);
}

KK_BUILTIN(F_LightDefinePoint) {
    BuiltinArgs<6> a(argc, args);
    const int index = LightIndexArg(a);
    if (index < 0) return;
    const float x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2), z = Arg_GetFloat(a, 3),
                range = Arg_GetFloat(a, 4);
    const uint32_t colour = static_cast<uint32_t>(Arg_GetInt32(a, 5)) | 0xFF000000u;
    LightEntry& e = LightTable().lights[index];
    // The fourth component is zeroed too; a directional light stores 1 there.
    e.direction[0] = e.direction[1] = e.direction[2] = e.direction[3] = 0.0f;
    e.posRange[0] = x, e.posRange[1] = y, e.posRange[2] = z, e.posRange[3] = range;
    LightColourEntry(colour, e.colour);
    e.kind = 1;
    Light_DefinePoint(index, x, y, z, range, colour);
}

KK_BUILTIN(F_LightEnable) {
    BuiltinArgs<2> a(argc, args);
    const int index = LightIndexArg(a);
    if (index < 0) return;
    const bool on = Arg_GetBool(a, 1);
    // Kept as a float because Light_ApplyShaderUniforms multiplies the colour by it. The uniforms
    // change only when that function next runs.
    LightTable().lights[index].enabled = on ? 1.0f : 0.0f;
    Light_Enable(index, on);
}

KK_BUILTIN(F_LightSetLighting) {
    BuiltinArgs<1> a(argc, args);
    const bool on = Arg_GetBool(a, 0);
    LightTable().lighting = on;
    GPU_SetLighting(on);
}

KK_BUILTIN(F_LightGetLighting) {
    ScriptValue_SetReal(&result, LightTable().lighting ? 1.0 : 0.0);
}

KK_BUILTIN(F_LightGetAmbient) {
    ScriptValue_SetReal(&result, LightTable().ambient);
}

KK_BUILTIN(F_LightGet) {
    // The count is checked before args is read. Both error paths return without writing result.
    if (argc != 1) {
        Error_Report("draw_light_get() - wrong number of arguments - should take light index", false);
        return;
    }
    const int32_t index = Arg_GetInt32(args, 0);
    if (static_cast<uint32_t>(index) > 7u) {
        Error_Report("draw_light_get() - light index out of range", false);
        return;
    }
    const LightEntry& e = LightTable().lights[index];
    // A directional light therefore reads back normalised and negated, not as the script passed
    // it.
    const float* v = e.kind == 1 ? e.posRange : e.direction;
    uint32_t colour = 0;
    // Packs the floats in the byte order LightColourEntry unpacked them. The stored colour is not
    // scaled by enabled, so a light that is switched off still reports its colour; a never-defined
    // light reports 0.
    for (int i = 0; i < 4; ++i)
        colour |= (static_cast<uint32_t>(static_cast<int32_t>(e.colour[i] * 255.0f)) & 0xFFu) << (8 * i);
    Result_SetRealArray(result, {e.enabled, static_cast<double>(e.kind), v[0], v[1], v[2], v[3],
                                 static_cast<double>(colour)});
}

const GraphicsBuiltin kLightLegacyBuiltins[] = {
    {"d3d_light_define_ambient", F_LightDefineAmbient, 1},
    {"d3d_light_define_direction", F_LightDefineDirection, 5},
    {"d3d_light_define_point", F_LightDefinePoint, 6},
    {"d3d_light_enable", F_LightEnable, 2},
    {"d3d_set_lighting", F_LightSetLighting, 1},
};

// The same handlers serve both name sets, so a change to one affects both. The three getters are
// listed only here.
const GraphicsBuiltin kLightVersion2Builtins[] = {
    {"draw_light_define_ambient", F_LightDefineAmbient, 1},
    {"draw_light_define_direction", F_LightDefineDirection, 5},
    {"draw_light_define_point", F_LightDefinePoint, 6},
    {"draw_light_enable", F_LightEnable, 2},
    {"draw_set_lighting", F_LightSetLighting, 1},
    {"draw_light_get_ambient", F_LightGetAmbient, 0},
    {"draw_light_get", F_LightGet, 1},
    {"draw_get_lighting", F_LightGetLighting, 0},
};

} // namespace

// The index wraps instead of being rejected: 9 reads light 1 and -1 reads light 7. The reference
// points into the live table, so later definitions show through it.
const LightEntry& Light_Get(int index) {
    return LightTable().lights[static_cast<uint32_t>(index) & 7u];
}
uint32_t Light_GetAmbient() {
    return LightTable().ambient;
}
bool Light_GetLighting() {
    return LightTable().lighting;
}
// Only the front table is reset; no back-end call is made here.
void Light_ResetFront() {
    LightTable() = LightFront();
}

void Light_ApplyShaderUniforms(const ShaderRecord& r) {
    const LightFront& f = LightTable();
    float ambient[4];
    for (int i = 0; i < 4; ++i)
        ambient[i] = static_cast<float>((f.ambient >> (8 * i)) & 0xFFu) * kLightByteScale;
    // Each array packs eight lights of four floats, with component i of light l at l * 4 + i;
    // light 2's y is element 9.
    float direction[32], posRange[32], colour[32];
    for (int l = 0; l < 8; ++l)
        for (int i = 0; i < 4; ++i) {
            direction[l * 4 + i] = f.lights[l].direction[i];
            posRange[l * 4 + i] = f.lights[l].posRange[i];
            // A disabled light is uploaded with a zero colour, while its direction and position
            // still go out unchanged.
            colour[l * 4 + i] = f.lights[l].colour[i] * f.lights[l].enabled;
        }
    Shader_SetUniformFloats(r.uAmbient, 4, ambient);
    Shader_SetUniformFloats(r.uLightDirection, 32, direction);
    Shader_SetUniformFloats(r.uLightColour, 32, colour);
    Shader_SetUniformFloats(r.uLightPosRange, 32, posRange);
}

GraphicsBuiltinList Light_LegacyBuiltins() {
    return kLightLegacyBuiltins;
}
GraphicsBuiltinList Light_Version2Builtins() {
    return kLightVersion2Builtins;
}
