// The group tables of the two graphics registrars and the routines the
// graphics built-ins share. A group whose area has not arrived yet keeps a
// null list: its names are simply not registered until it fills the slot.
#include "engine/Graphics/Function_Graphics.h"

#include <utility>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Function_Background.h"
#include "engine/Graphics/Function_Sprite.h"
#include "engine/Graphics/Function_Tile.h"
#include "engine/Graphics/Graphics_3D_Model.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Legacy3D.h"
#include "engine/Graphics/Graphics_ScreenSave.h"
#include "engine/Graphics/Graphics_Shapes.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_GPUStateM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformBuiltins.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/IO/LoadGame.h"

namespace {

// Turns two tables of groups into registered built-ins and holds helpers that other graphics
// built-ins call. A registrar walks its table, RegisterGroup skips groups meant for the other
// runtime version, and the entries of the remaining lists go one by one to Builtin_Register. The
// version flag comes from g_GameData, so that must be filled in before either registrar runs. The
// 3-D and GPU registrar also resets the draw colour, alpha and matrix stack for a version-2 game.
// The helpers build array results on top of MakeOneRowArray, convert texture arguments and edit
// 4-byte pixels in place.
GraphicsBuiltinList TransformAlways() {
    return kTransformBuiltinsAlways;
}
GraphicsBuiltinList TransformFrustum() {
    return kTransformBuiltinsFrustum;
}
GraphicsBuiltinList TransformLegacy() {
    return kTransformBuiltinsLegacy;
}
GraphicsBuiltinList TransformVersion2() {
    return kTransformBuiltinsVersion2;
}

// Short names keep the table rows readable. A kV1 group and a kV2 group are never both registered
// in one run.
constexpr GraphicsRuntime kAny = GraphicsRuntime::Any;
constexpr GraphicsRuntime kV1 = GraphicsRuntime::Version1Only;
constexpr GraphicsRuntime kV2 = GraphicsRuntime::Version2Only;

// Every group here applies to both runtime versions. Registration does not read the text column. A
// group inserted in the middle shifts the index of each built-in registered after it, so the
// position of a new row matters.
const GraphicsGroup kGraphicsGroups[] = {
    {"display_get_width .. display_mouse_set", kAny, Display_Builtins},
    {"draw_enable_drawevent", kAny, Graphics_DrawEventBuiltins},
    {"display options, window properties, window and view mouse", kAny, Display_OptionAndWindowBuiltins},
    {"screen_save, screen_save_part", kAny, Graphics_ScreenSaveBuiltins},
    {"draw_getpixel, draw_getpixel_ext", kAny, Graphics_PixelReadBuiltins},
    {"colour and draw-state names", kAny, Graphics_ColourBuiltins},
    {"shapes, circle precision, primitive builder", kAny, Graphics_ShapeBuiltins},
    {"sprite_get_uvs", kAny, Graphics_SpriteUVBuiltins},
    {"background_get_uvs", kAny, Graphics_BackgroundUVBuiltins},
    {"font_get_uvs", kAny, Graphics_FontUVBuiltins},
    {"sprite_get_texture", kAny, Graphics_SpriteTextureBuiltins},
    {"background_get_texture", kAny, Graphics_BackgroundTextureBuiltins},
    {"font_get_texture", kAny, Graphics_FontTextureBuiltins},
    {"texture_exists .. texture_get_uvs", kAny, Graphics_TextureBuiltins},
    {"draw_get_font .. draw_text_ext_transformed_colour", kAny, Graphics_TextBuiltins},
    {"collision_shape, draw_self, draw_sprite, draw_shape, draw_shape_string", kAny, Graphics_SpriteDrawBuiltins},
    {"draw_sprite_ext .. draw_sprite_tiled_ext", kAny, Graphics_SpriteDrawExtBuiltins},
    {"draw_background .. draw_background_tiled_ext", kAny, Graphics_BackgroundDrawBuiltins},
    {"shader_enable_corner_id", kAny, Graphics_CornerIdBuiltins},
    {"tile_get_x .. tile_layer_depth", kAny, Graphics_TileBuiltins},
    {"surface_create .. surface_copy_part", kAny, Graphics_SurfaceBuiltins},
    {"skeleton_animation_set .. skeleton_find_slot", kAny, Graphics_SkeletonBuiltins},
    {"draw_enable_swf_aa, draw_set_swf_aa_level, draw_get_swf_aa_level", kAny, Graphics_VectorAABuiltins},
};

// The version-2 block starts by making the draw colour white (see
// GPU_RegisterBuiltins), so a version-2 game draws in white from the start.
const GraphicsGroup kGPUGroups[] = {
    {"d3d_start .. d3d_set_lighting: drawing state, primitives and shapes", kV1, Legacy3D_Builtins},
    {"d3d projection and world transforms", kV1, TransformLegacy},
    {"d3d_model_*", kV1, Model3D_Builtins},
    {"d3d_light_*, d3d_set_lighting", kV1, Light_LegacyBuiltins},
    {"Tavi_EnableAlphaBlend, draw_enable_alphablend", kV1, GPU_AlphaBlendBuiltins},
    {"matrix_get, matrix_set", kAny, TransformAlways},
    {"matrix_build_identity .. matrix_transform_vertex", kAny, Matrix_BuildBuiltins},
    {"frustum_build, frustum_test_sphere", kAny, TransformFrustum},
    {"draw_texture_flush, draw_flush", kAny, GPU_FlushBuiltins},
    {"matrix_stack_*", kV2, TransformVersion2},
    {"gpu_*", kV2, GPU_StateBuiltins},
    {"draw_light_*, draw_set_lighting, draw_get_lighting", kV2, Light_Version2Builtins},
};

// Outside Any, this compares two booleans. For a Version1Only group the left side is false, so it
// applies when version2 is false (false == false) and is skipped when version2 is true.
bool Applies(GraphicsRuntime when, bool version2) {
    return when == GraphicsRuntime::Any || (when == GraphicsRuntime::Version2Only) == version2;
}

void RegisterGroup(const GraphicsGroup& group, bool version2) {
    // The null test has to come first, since the loop below calls through the pointer.
    if (group.list == nullptr || !Applies(group.when, version2)) return;
    for (const GraphicsBuiltin& entry : group.list())
        Builtin_Register(entry.name, entry.callback, entry.argc);
}

void MakeOneRowArray(ScriptValue& result) {
    // The old value is released before kind and arr are overwritten, because afterwards nothing
    // here would still refer to it. The value is already marked as an array when
    // ScriptArray_Create receives it.
    ScriptValue_Free(&result);
    result.kind = VALUE_ARRAY;
    result.flags = 0;
    result.arr = ScriptArray_Create(&result);
}

} // namespace

std::span<const GraphicsGroup> Graphics_Groups() {
    return kGraphicsGroups;
}
std::span<const GraphicsGroup> GPU_Groups() {
    return kGPUGroups;
}

void Graphics_RegisterBuiltins() {
    const bool version2 = g_GameData.version2Runtime;
    for (const GraphicsGroup& group : kGraphicsGroups)
        RegisterGroup(group, version2);
}

void GPU_RegisterBuiltins() {
    const bool version2 = g_GameData.version2Runtime;
    bool whiteSet = false;
    for (const GraphicsGroup& group : kGPUGroups) {
        // Runs once, just before the first version-2 group, which is matrix_stack_* in the present
        // table; later groups find whiteSet true. In a version-1 run the colour and alpha are left
        // as they are.
        if (version2 && group.when == GraphicsRuntime::Version2Only && !whiteSet) {
            Draw_SetColour(0xFFFFFF);
            Draw_SetAlpha(1.0f);
            whiteSet = true;
        }
        RegisterGroup(group, version2);
    }
    // Slot 0 becomes the identity; the level goes back to 0 with it, so a
    // game of a restarted runner does not start on the matrices the game
    // before it left pushed.
    if (version2) MatrixStack_Clear();
}

void Result_SetRealArray(ScriptValue& result, std::initializer_list<double> values) {
    // The list's storage lives until the caller's full expression ends, so passing its pointer on
    // is enough.
    Result_SetRealArray(result, values.begin(), static_cast<int32_t>(values.size()));
}

void Result_SetRealArray(ScriptValue& result, const double* values, int32_t count) {
    // With a count of 0 the loop below does not run: the result is still an array, and values is
    // not read.
    MakeOneRowArray(result);
    // The last element first: the row is sized once.
    for (int32_t i = count - 1; i >= 0; --i) {
        ScriptValue v;
        ScriptValue_SetReal(&v, values[i]);
        ScriptArray_SetElement(&result, &v, i);
    }
}

void Result_SetArray(ScriptValue& result, int32_t count, const double* reals, const char* const* texts) {
    MakeOneRowArray(result);
    // Runs from the end for the same reason as in Result_SetRealArray: a count of 3 writes
    // elements 2, 1, 0.
    for (int32_t i = count - 1; i >= 0; --i) {
        ScriptValue v;
        // The choice is made per element, so one array can mix kinds: texts {"a", null} with reals
        // {5, 7} gives "a" and 7. A null texts pointer makes every element a number.
        if (texts != nullptr && texts[i] != nullptr) {
            ScriptValue_SetString(&v, texts[i]);
        } else {
            // A null reals pointer is allowed too; elements without a text then become 0.
            ScriptValue_SetReal(&v, reals != nullptr ? reals[i] : 0.0);
        }
        ScriptArray_SetElement(&result, &v, i);
    }
}

int64_t Arg_GetTextureValue(const ScriptValue* args, int32_t index) {
    // Going through the signed intptr_t keeps -1, the value for no texture, at -1 even where
    // pointers have 32 bits. An unsigned step would widen it to 4294967295 there.
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(Arg_GetPtr(args, index)));
}

void Pixels_SwapRedBlue(uint8_t* pixels, int32_t width, int32_t height) {
    // A null buffer or an empty or negative size leaves without touching memory. Otherwise the
    // buffer must hold width * height * 4 bytes with no padding between rows.
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    // Both factors are widened before the multiplication: 50000 by 50000 is 2500000000, which an
    // int32_t product could not hold.
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Pixel 1 occupies bytes 4 to 7, so bytes 4 and 6 change places. A second call restores the
    // buffer.
    for (size_t i = 0; i < n; ++i)
        std::swap(pixels[i * 4], pixels[i * 4 + 2]);
}

void Pixels_SetOpaque(uint8_t* pixels, int32_t width, int32_t height) {
    // The same buffer layout and the same early exit as in Pixels_SwapRedBlue.
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Only the fourth byte of a pixel is written, index 11 for pixel 2; the three colour bytes
    // keep their values.
    for (size_t i = 0; i < n; ++i)
        pixels[i * 4 + 3] = 255;
}
