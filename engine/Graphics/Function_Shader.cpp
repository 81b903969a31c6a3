// The shader built-ins and the texture-stage built-ins that go with them.
// Uniform setters first bring a pending shader change
// into effect so that values reach the shader that drawing will use. They
// read their arguments first to last: the handle before the values.
#include "engine/Graphics/Function_Shader.h"

#include <vector>

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_MatrixM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"

namespace {

// The flush comes first so that vertices already gathered are drawn under the shader and uniform
// values they were built with. It runs on every call, because the caller is about to change a
// uniform even when no shader change is pending.
void ShaderBuiltinApplyPending() {
    VertexBuilder_Flush();
    if (Shader_Changed()) Shader_ApplyPending();
}

// The shader of an index argument, or null after "Illegal shader handle".
ShaderRecord* ShaderBuiltinRecord(const ScriptValue* args) {
    // Only argument 0 is read here. Callers read the name in argument 1 after this returns a
    // record, so a bad handle is reported before a bad name.
    ShaderRecord* r = Shader_Get(Arg_GetInt32(args, 0));
    if (r == nullptr) Error_Report("Illegal shader handle", false);
    return r;
}

// The first row of an array argument, or null after the matching error.
const ScriptArrayRow* ShaderBuiltinRow(const ScriptValue& value) {
    // The kind is tested before arr is touched, since arr has a meaning only for array values.
    if (value.Kind() != VALUE_ARRAY || value.arr == nullptr) {
        Error_Report("Illegal argument type", false);
        return nullptr;
    }
    // rowCount is tested before rows[0] is read, so an array without rows never has its first row
    // looked at. The pointer returned leads into the script's own array, and callers copy the
    // elements out at once instead of keeping it.
    if (value.arr->rowCount < 1 || value.arr->rows[0].count <= 0) {
        Error_Report("Illegal array count", false);
        return nullptr;
    }
    return &value.arr->rows[0];
}

KK_BUILTIN(F_ShaderSet) {
    (void)result, (void)self, (void)other, (void)argc;
    Shader_Set(Arg_GetInt32(args, 0));
}

KK_BUILTIN(F_ShaderGetName) {
    (void)self, (void)other, (void)argc;
    // The index is kept because the error text repeats it. An unknown index leaves the result
    // unset here, unlike the lookups below, which store -1 first.
    const int32_t index = Arg_GetInt32(args, 0);
    ShaderRecord* r = Shader_Get(index);
    if (r == nullptr) {
        VM_Error("Illegal shader index %d", index);
        return;
    }
    ScriptValue_SetString(&result, r->name.c_str());
}

KK_BUILTIN(F_ShaderReset) {
    (void)result, (void)self, (void)other, (void)argc, (void)args;
    Shader_Reset();
}

KK_BUILTIN(F_ShaderCurrent) {
    (void)self, (void)other, (void)argc, (void)args;
    const ShaderRecord* r = Shader_Pending();
    // The pending record is asked for, so a change that has not been applied yet already shows.
    // The index counts only if the table still gives this very record for it; otherwise, or with
    // no pending record, the answer is -1.
    ScriptValue_SetReal(&result, r != nullptr && Shader_Get(r->index) == r ? r->index : -1);
}

KK_BUILTIN(F_ShaderGetUniform) {
    (void)self, (void)other, (void)argc;
    // The -1 is stored before the lookup so that an illegal handle leaves it as the answer.
    ScriptValue_SetReal(&result, -1.0);
    ShaderRecord* r = ShaderBuiltinRecord(args);
    if (r != nullptr) ScriptValue_SetReal(&result, Shader_FindUniform(r, Arg_GetString(args, 1)));
}

KK_BUILTIN(F_ShaderGetSamplerIndex) {
    (void)self, (void)other, (void)argc;
    ScriptValue_SetReal(&result, -1.0);
    ShaderRecord* r = ShaderBuiltinRecord(args);
    if (r != nullptr) ScriptValue_SetReal(&result, Shader_GetSamplerIndex(r, Arg_GetString(args, 1)));
}

KK_BUILTIN(F_ShaderSetUniformF) {
    (void)result, (void)self, (void)other;
    // This built-in is registered with -1 and works out its own count from argc. Without this test
    // a call with no arguments would read a missing handle and get a count of -1.
    if (argc < 1) return;
    const int32_t handle = Arg_GetInt32(args, 0);
    ShaderBuiltinApplyPending();
    // At most four values are used: argc 3 gives n = 2, and argc 7 would give 6 but is cut to 4.
    // With the handle alone n is 0 and the setter is still called.
    const int n = argc - 1 > 4 ? 4 : argc - 1;
    // All four entries go to the setter whatever n is, so those beyond n must hold a defined zero.
    float v[4] = {0, 0, 0, 0};
    Arg_GetFloats(args, 1, n, v);
    Shader_SetUniformF(handle, n, v[0], v[1], v[2], v[3]);
}

KK_BUILTIN(F_ShaderSetUniformI) {
    (void)result, (void)self, (void)other;
    if (argc < 1) return;
    // Follows the same steps as the float form; only the conversion of the values and the final
    // setter differ.
    const int32_t handle = Arg_GetInt32(args, 0);
    ShaderBuiltinApplyPending();
    const int n = argc - 1 > 4 ? 4 : argc - 1;
    int32_t v[4] = {0, 0, 0, 0};
    Arg_GetInt32s(args, 1, n, v);
    Shader_SetUniformI(handle, n, v[0], v[1], v[2], v[3]);
}

// The numbers of an array argument, converted; false after its error
// (the pending shader is applied once the argument's kind is right).
template <typename T, typename Convert>
bool ShaderBuiltinArrayArg(ScriptValue* args, std::vector<T>& out, Convert convert) {
    // A wrong kind is refused before the pending shader is applied. A null or empty array is found
    // only by ShaderBuiltinRow, after the apply, so that failure still leaves the shader change in
    // effect.
    if (args[1].Kind() != VALUE_ARRAY) {
        Error_Report("Illegal argument type", false);
        return false;
    }
    ShaderBuiltinApplyPending();
    const ScriptArrayRow* row = ShaderBuiltinRow(args[1]);
    if (row == nullptr) return false;
    // The row has at least one element at this point, so the vector is never empty when the caller
    // passes its data on.
    out.resize(static_cast<size_t>(row->count));
    // The row's elements are read with the same base-and-index converters that read an argument
    // list, which is why Arg_GetFloat and Arg_GetInt32 can be passed in as convert.
    for (int32_t i = 0; i < row->count; ++i)
        out[static_cast<size_t>(i)] = convert(row->elements, i);
    return true;
}

KK_BUILTIN(F_ShaderSetUniformFArray) {
    (void)result, (void)self, (void)other, (void)argc;
    // The handle is read ahead of the helper so that a bad handle is told before a bad array.
    const int32_t handle = Arg_GetInt32(args, 0);
    std::vector<float> v;
    if (ShaderBuiltinArrayArg(args, v, Arg_GetFloat))
        Shader_SetUniformFloats(handle, static_cast<int>(v.size()), v.data());
}

KK_BUILTIN(F_ShaderSetUniformIArray) {
    (void)result, (void)self, (void)other, (void)argc;
    const int32_t handle = Arg_GetInt32(args, 0);
    std::vector<int32_t> v;
    if (ShaderBuiltinArrayArg(args, v, Arg_GetInt32))
        Shader_SetUniformInts(handle, static_cast<int>(v.size()), v.data());
}

KK_BUILTIN(F_ShaderSetUniformMatrix) {
    (void)result, (void)self, (void)other, (void)argc;
    // No value argument exists here: the matrix sent is the current world matrix, copied into a
    // local and passed as an array of one.
    ShaderBuiltinApplyPending();
    Matrix world;
    Matrix_Get(MATRIX_WORLD, world);
    Shader_SetUniformMatrices(Arg_GetInt32(args, 0), 1, &world);
}

KK_BUILTIN(F_ShaderSetUniformMatrixArray) {
    (void)result, (void)self, (void)other, (void)argc;
    const int32_t handle = Arg_GetInt32(args, 0);
    if (args[1].Kind() != VALUE_ARRAY) {
        Error_Report("Illegal argument type", false);
        return;
    }
    ShaderBuiltinApplyPending();
    const ScriptArrayRow* row = ShaderBuiltinRow(args[1]);
    if (row == nullptr) return;
    // One whole matrix needs 16 numbers. Above that a remainder is dropped: 40 elements give k =
    // 2, and elements 32 to 39 are not read.
    if (row->count < 16) {
        Error_Report("Illegal array count", false);
        return;
    }
    const int32_t k = row->count / 16;
    std::vector<Matrix> m(static_cast<size_t>(k));
    // Elements fill the matrices in stored order, without transposing: element 17 lands in matrix
    // 1 at m[1].
    for (int32_t i = 0; i < 16 * k; ++i)
        m[static_cast<size_t>(i / 16)].m[i % 16] = Arg_GetFloat(row->elements, i);
    Shader_SetUniformMatrices(handle, k, m.data());
}

KK_BUILTIN(F_ShaderIsCompiled) {
    (void)self, (void)other, (void)argc;
    ScriptValue_SetReal(&result, 0.0);
    ShaderRecord* r = ShaderBuiltinRecord(args);
    if (r != nullptr) ScriptValue_SetReal(&result, r->hasError ? 0.0 : 1.0);
}

KK_BUILTIN(F_ShadersAreSupported) {
    (void)self, (void)other, (void)argc, (void)args;
    ScriptValue_SetReal(&result, 1.0);
}

// A texture argument: a texture-table index, -1 or any other index below
// the table's length (no texture), or a page-entry handle standing for its
// page's texture. `named` is false when a page entry names no texture.
GRTexture* ShaderBuiltinTexture(int64_t t, bool& named) {
    // The order of the tests decides the meaning of t. With a table length of 10, an unused 7 or
    // -1 stops at the second test as "no texture", and only numbers from 10 up are tried as
    // page-entry handles.
    named = true;
    if (Texture_Exists(t)) return Texture_GetTexture(t);
    if (t < Texture_TableLength()) return nullptr;
    const TPageEntry* entry = TPE_FromHandle(t);
    if (entry != nullptr && Texture_Exists(entry->texture)) return Texture_GetTexture(entry->texture);
    named = false;
    return nullptr;
}

KK_BUILTIN(F_TextureSetStage) {
    (void)result, (void)self, (void)other, (void)argc;
    // Vertices gathered so far must be drawn with the textures bound until now, so the flush
    // precedes the binding. It happens even if the call is then refused.
    VertexBuilder_Flush();
    const int32_t stage = Arg_GetInt32(args, 0);
    bool named = false;
    GRTexture* texture = ShaderBuiltinTexture(Arg_GetTextureValue(args, 1), named);
    // Stages 0 to 7 are accepted. A null texture with named true goes through to the binding call,
    // while a page entry without a texture leaves the stage as it was.
    if (!named || stage < 0 || stage > 7) return;
    GR_D3D_SetTexture(stage, texture);
}

template <bool Width> KK_BUILTIN(F_TextureGetTexelSize) {
    (void)self, (void)other, (void)argc;
    bool named = false;
    const GRTexture* texture = ShaderBuiltinTexture(Arg_GetTextureValue(args, 0), named);
    const int size = texture == nullptr ? 0 : (Width ? texture->width : texture->height);
    // A 256-wide texture gives 0.00390625. A missing texture counts as size 0 and answers 1.0,
    // which also avoids dividing by zero.
    ScriptValue_SetReal(&result, size > 0 ? 1.0 / size : 1.0);
}

// One registration row. An argc of -1 marks the built-ins that take their count from the call.
struct ShaderBuiltinEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t argc;
};

// Rows are registered from top to bottom, so moving one changes the registration order.
const ShaderBuiltinEntry kShaderBuiltins[] = {
    {"shader_set", F_ShaderSet, 1},
    {"shader_get_name", F_ShaderGetName, 1},
    {"shader_reset", F_ShaderReset, 1},
    {"shader_current", F_ShaderCurrent, 0},
    {"shader_get_uniform", F_ShaderGetUniform, 2},
    {"shader_get_sampler_index", F_ShaderGetSamplerIndex, 2},
    {"shader_set_uniform_i", F_ShaderSetUniformI, -1},
    {"shader_set_uniform_i_array", F_ShaderSetUniformIArray, 2},
    {"shader_set_uniform_f", F_ShaderSetUniformF, -1},
    {"shader_set_uniform_f_array", F_ShaderSetUniformFArray, 2},
    {"shader_set_uniform_matrix", F_ShaderSetUniformMatrix, 1},
    {"shader_set_uniform_matrix_array", F_ShaderSetUniformMatrixArray, 2},
    {"shader_is_compiled", F_ShaderIsCompiled, 1},
    {"shaders_are_supported", F_ShadersAreSupported, 0},
    {"texture_set_stage", F_TextureSetStage, 2},
    {"texture_get_texel_width", F_TextureGetTexelSize<true>, 1},
    {"texture_get_texel_height", F_TextureGetTexelSize<false>, 1},
};

} // namespace

void Shader_RegisterBuiltins() {
    for (const ShaderBuiltinEntry& row : kShaderBuiltins)
        Builtin_Register(row.name, row.callback, row.argc);
}
