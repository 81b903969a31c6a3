// The texture_ built-ins. Texture indices and page-entry handles arrive as
// integers and are looked up in the texture table; nothing here turns a
// number into an address.
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Lets scripts query textures and change how they are sampled, blended, preloaded and scaled. Most
// functions convert their arguments and forward them to the texture table or the GPU state calls,
// keeping no state here. Two do more: texture_get_uvs works out coordinates from a page entry, and
// texture_global_scale checks its value first. The table at the end binds script names to these
// functions.
KK_BUILTIN(F_TextureExists) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Texture_Exists(Arg_GetTextureValue(a, 0)) ? 1.0 : 0.0);
}
KK_BUILTIN(F_TextureGetWidth) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Texture_GetWidthUV(Arg_GetTextureValue(a, 0)));
}
KK_BUILTIN(F_TextureGetHeight) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetReal(&result, Texture_GetHeightUV(Arg_GetTextureValue(a, 0)));
}

KK_BUILTIN(F_TextureGetUVs) {
    BuiltinArgs<1> a(argc, args);
    const int64_t value = Arg_GetTextureValue(a, 0);
    const double none[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    // Plain table values, and -1, get the whole-texture answer. With a table length of 20, values
    // 5 and 20 stop here, while 21 goes on to be looked up as a page-entry handle.
    if (value == -1 || value <= Texture_TableLength()) {
        Result_SetRealArray(result, none, 8);
        return;
    }
    // A number above the table that names no page entry (or one whose page
    // is gone) is refused: it is no address to read an entry from.
    const TPageEntry* e = TPE_FromHandle(value);
    // The texture is null whenever the entry is, so the single test below covers both, and the
    // entry can be used freely after it.
    const GRTexture* t = e ? Texture_GetTexture(e->texture) : nullptr;
    if (!t || t->width <= 0 || t->height <= 0) {
        char text[120];
        std::snprintf(text, sizeof text, "texture_get_uvs: %" PRId64 " is not a texture", value);
        Error_Show(text, false);
        // The script still receives eight numbers after the error, so code that indexes the array
        // keeps working.
        Result_SetRealArray(result, none, 8);
        return;
    }
    const double W = t->width, H = t->height;
    // Doubles again, so a zero untrimmed size yields an infinity or NaN rather than an integer
    // division by zero.
    const double untrimmedW = e->untrimmedWidth, untrimmedH = e->untrimmedHeight;
    const double uvs[8] = {e->x / W,
                           e->y / H,
                           (e->x + e->targetWidth) / W,
                           (e->y + e->targetHeight) / H,
                           static_cast<double>(e->xOffset),
                           static_cast<double>(e->yOffset),
                           e->width / untrimmedW,
                           e->height / untrimmedH};
    Result_SetRealArray(result, uvs, 8);
}

KK_BUILTIN(F_TextureGlobalScale) {
    BuiltinArgs<1> a(argc, args);
    // A power of two has one bit set, so scale & (scale - 1) is 0 for 8 (8 & 7) but 4 for 6 (6 &
    // 5). The sign test is needed as well, because 0 would pass the bit test.
    const int32_t scale = Arg_GetInt32(a, 0);
    // A runtime error: the game ends with it. Where it goes on after one
    // (errors captured, a chained game ended) the value is stored anyway.
    if (scale <= 0 || (scale & (scale - 1)) != 0)
        VM_Error("%s",
                 "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
    ReadPNG_SetGlobalScale(scale);
}
KK_BUILTIN(F_TexturePreload) {
    BuiltinArgs<1> a(argc, args);
    Texture_Acquire(Arg_GetTextureValue(a, 0));
}
KK_BUILTIN(F_TextureSetPriority) {
    BuiltinArgs<2> a(argc, args);
    // Converted into a local so that a bad texture value is reported before a bad priority.
    const int64_t texture = Arg_GetTextureValue(a, 0);
    Texture_SetPriority(texture, Arg_GetInt32(a, 1));
}
KK_BUILTIN(F_TextureSetBlending) {
    BuiltinArgs<1> a(argc, args);
    GPU_TextureSetBlending(Arg_GetBool(a, 0));
}
KK_BUILTIN(F_TextureSetInterpolation) {
    BuiltinArgs<1> a(argc, args);
    GPU_SetTexFilter(Arg_GetBool(a, 0));
}
KK_BUILTIN(F_TextureSetInterpolationExt) {
    BuiltinArgs<2> a(argc, args);
    // The stage is converted before the flag for the same reason.
    const int32_t stage = Arg_GetInt32(a, 0);
    GPU_SetTexFilterStage(stage, Arg_GetBool(a, 1));
}
KK_BUILTIN(F_TextureSetRepeat) {
    BuiltinArgs<1> a(argc, args);
    GPU_SetTexRepeat(Arg_GetBool(a, 0));
}
KK_BUILTIN(F_TextureSetRepeatExt) {
    BuiltinArgs<2> a(argc, args);
    const int32_t stage = Arg_GetInt32(a, 0);
    GPU_SetTexRepeatStage(stage, Arg_GetBool(a, 1));
}

// Each count equals the BuiltinArgs size in the matching function.
const GraphicsBuiltin kTextureBuiltins[] = {
    {"texture_exists", F_TextureExists, 1},
    {"texture_set_interpolation", F_TextureSetInterpolation, 1},
    {"texture_set_interpolation_ext", F_TextureSetInterpolationExt, 2},
    {"texture_set_blending", F_TextureSetBlending, 1},
    {"texture_set_repeat", F_TextureSetRepeat, 1},
    {"texture_set_repeat_ext", F_TextureSetRepeatExt, 2},
    {"texture_preload", F_TexturePreload, 1},
    {"texture_set_priority", F_TextureSetPriority, 2},
    {"texture_global_scale", F_TextureGlobalScale, 1},
    {"texture_get_width", F_TextureGetWidth, 1},
    {"texture_get_height", F_TextureGetHeight, 1},
    {"texture_get_uvs", F_TextureGetUVs, 1},
};

} // namespace

GraphicsBuiltinList Graphics_TextureBuiltins() {
    return kTextureBuiltins;
}
