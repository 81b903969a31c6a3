// The background-drawing built-ins and the background texture queries.
// Backgrounds, colours and flags convert as int32, everything else as
// float32. Arguments are read first to last, never two inside one call's
// argument list: there the compiler would choose the order, and of two bad
// arguments that order decides which is told.
#include "engine/Graphics/Function_Background.h"

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Graphics/Background_Class.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Room_Class.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"

#include <cstdint>

namespace {

// Equal to 0xFFFFFF, that is 255 in each of the three colour bytes. The top byte stays zero, so
// opacity has to travel separately as the alpha argument.
constexpr uint32_t kBackgroundWhite = 16777215;

float BackgroundF(const ScriptValue* a, int i) {
    return Arg_GetFloat(a, i);
}
// The value is read as a signed int32 and then reinterpreted modulo 2^32, not clamped, so a script
// colour of -1 arrives as 0xFFFFFFFF.
uint32_t BackgroundC(const ScriptValue* a, int i) {
    return static_cast<uint32_t>(Arg_GetInt32(a, i));
}

// What a draw built-in's first argument names: a background, or in a
// version-2 game a sprite whose frame 0 stands in for it. Both null (after
// the report) when it names nothing.
struct BackgroundDrawTarget {
    // At most one of the two pointers is set. The draw functions test sprite first and use
    // background in the else branch without another null test, so they depend on having checked
    // the bool conversion beforehand.
    CBackground* background = nullptr;
    CSprite* sprite = nullptr;
    explicit operator bool() const { return background != nullptr || sprite != nullptr; }
};

// The runtime version alone picks the table to search, and the other one is never tried: in a
// version-2 game index 5 means sprite 5, even if a tile set 5 exists too.
BackgroundDrawTarget BackgroundDrawArg(const ScriptValue* a) {
    const int32_t index = Arg_GetInt32(a, 0);
    BackgroundDrawTarget t;
    if (g_GameData.version2Runtime) {
        t.sprite = Sprite_Get(index);
    } else {
        t.background = Background_Get(index);
    }
    // Callers return on an empty target before reading anything else, so a call with both an
    // unknown index and a bad coordinate tells only of the index.
    if (!t) Error_Report("Trying to draw non-existing background.", false);
    return t;
}

// The room region draw_background_tiled covers.
void BackgroundRoomSize(float* w, float* h) {
    // When Run_Room gives null, both sizes become 0, so the tiling calls get an empty region
    // rather than leftover values.
    const CRoomData* room = Run_Room();
    *w = room != nullptr ? static_cast<float>(room->width) : 0.0f;
    *h = room != nullptr ? static_cast<float>(room->height) : 0.0f;
}

KK_BUILTIN(F_DrawBackground) {
    BuiltinArgs<3> a(argc, args);
    BackgroundDrawTarget t = BackgroundDrawArg(a);
    if (!t) return;
    // Declarators separated by commas are evaluated left to right, so x is converted before y.
    // Moving both reads into the DrawSimple call would lose that order.
    const float x = BackgroundF(a, 1), y = BackgroundF(a, 2);
    if (t.sprite != nullptr) {
        t.sprite->DrawSimple(0, x, y);
    } else {
        t.background->DrawSimple(x, y);
    }
}

KK_BUILTIN(F_DrawBackgroundExt) {
    BuiltinArgs<8> a(argc, args);
    BackgroundDrawTarget t = BackgroundDrawArg(a);
    if (!t) return;
    // The five geometry values come first, then colour at 6 and alpha at 7, the last index of an
    // eight-argument call.
    const float x = BackgroundF(a, 1), y = BackgroundF(a, 2), xs = BackgroundF(a, 3), ys = BackgroundF(a, 4);
    const float angle = BackgroundF(a, 5);
    const uint32_t colour = BackgroundC(a, 6);
    const float alpha = BackgroundF(a, 7);
    if (t.sprite != nullptr) {
        t.sprite->DrawExt(0.0f, x, y, xs, ys, angle, colour, alpha);
    } else {
        t.background->DrawExt(x, y, xs, ys, angle, colour, alpha);
    }
}

// The _ext forms read their colour and alpha after the arguments before
// them; the plain forms draw in white with the draw alpha.
void BackgroundStretched(const ScriptValue* a, bool ext) {
    BackgroundDrawTarget t = BackgroundDrawArg(a);
    if (!t) return;
    const float x = BackgroundF(a, 1), y = BackgroundF(a, 2), w = BackgroundF(a, 3), h = BackgroundF(a, 4);
    // Only the chosen side of a conditional is evaluated. The plain form has five arguments,
    // indexes 0 to 4, so it never reaches for index 5 or 6.
    const uint32_t colour = ext ? BackgroundC(a, 5) : kBackgroundWhite;
    const float alpha = ext ? BackgroundF(a, 6) : Draw_GetAlpha();
    if (t.sprite != nullptr) {
        t.sprite->DrawStretched(0, x, y, w, h, colour, alpha);
    } else {
        t.background->DrawStretched(x, y, w, h, colour, alpha);
    }
}

KK_BUILTIN(F_DrawBackgroundStretched) {
    BuiltinArgs<5> a(argc, args);
    BackgroundStretched(a, false);
}

KK_BUILTIN(F_DrawBackgroundStretchedExt) {
    BuiltinArgs<7> a(argc, args);
    BackgroundStretched(a, true);
}

// Arguments 1 to 4 select the rectangle inside the image and 5 and 6 say where it goes. The
// extended form puts two scales next, which moves colour to 9 and alpha to 10, against 5 and 6 in
// BackgroundStretched.
void BackgroundPart(const ScriptValue* a, bool ext) {
    BackgroundDrawTarget t = BackgroundDrawArg(a);
    if (!t) return;
    const float left = BackgroundF(a, 1), top = BackgroundF(a, 2), w = BackgroundF(a, 3), h = BackgroundF(a, 4);
    const float x = BackgroundF(a, 5), y = BackgroundF(a, 6);
    // A plain call ends at index 6, so a scale of 1 stands in for indexes 7 and 8 and keeps the
    // part at its own size.
    const float xscale = ext ? BackgroundF(a, 7) : 1.0f;
    const float yscale = ext ? BackgroundF(a, 8) : 1.0f;
    const uint32_t colour = ext ? BackgroundC(a, 9) : kBackgroundWhite;
    const float alpha = ext ? BackgroundF(a, 10) : Draw_GetAlpha();
    if (t.sprite != nullptr) {
        t.sprite->DrawPart(0, left, top, w, h, x, y, xscale, yscale, colour, alpha);
    } else {
        t.background->DrawPart(left, top, w, h, x, y, xscale, yscale, colour, alpha);
    }
}

KK_BUILTIN(F_DrawBackgroundPart) {
    BuiltinArgs<7> a(argc, args);
    BackgroundPart(a, false);
}

KK_BUILTIN(F_DrawBackgroundPartExt) {
    BuiltinArgs<11> a(argc, args);
    BackgroundPart(a, true);
}

KK_BUILTIN(F_DrawBackgroundGeneral) {
    BuiltinArgs<15> a(argc, args);
    BackgroundDrawTarget t = BackgroundDrawArg(a);
    if (!t) return;
    float f[9];
    // Argument i + 1 lands in f[i], so f[0] is argument 1 and f[8] is argument 9. The rising loop
    // keeps the first-to-last reading order.
    for (int i = 0; i < 9; ++i)
        f[i] = BackgroundF(a, 1 + i);
    // Four separate colours, read in order from 10 to 13, before alpha at 14, the last of the
    // fifteen arguments.
    const uint32_t c1 = BackgroundC(a, 10), c2 = BackgroundC(a, 11), c3 = BackgroundC(a, 12),
                   c4 = BackgroundC(a, 13);
    const float alpha = BackgroundF(a, 14);
    if (t.sprite != nullptr) {
        t.sprite->DrawGeneral(0, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], c1, c2, c3, c4, alpha);
    } else {
        t.background->DrawGeneral(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], c1, c2, c3, c4, alpha);
    }
}

// The script gives no area to fill: it is taken from the current room. A 640 by 480 room gives the
// region 0, 0, 640, 480, whatever x and y are.
void BackgroundTiled(const ScriptValue* a, bool ext) {
    BackgroundDrawTarget t = BackgroundDrawArg(a);
    if (!t) return;
    const float x = BackgroundF(a, 1), y = BackgroundF(a, 2);
    const float xscale = ext ? BackgroundF(a, 3) : 1.0f;
    const float yscale = ext ? BackgroundF(a, 4) : 1.0f;
    const uint32_t colour = ext ? BackgroundC(a, 5) : kBackgroundWhite;
    const float alpha = ext ? BackgroundF(a, 6) : Draw_GetAlpha();
    float w = 0.0f, h = 0.0f;
    BackgroundRoomSize(&w, &h);
    if (t.sprite != nullptr) {
        t.sprite->DrawTiled(0, x, y, xscale, yscale, true, true, 0.0f, 0.0f, w, h, colour, alpha);
    } else {
        t.background->DrawTiled(x, y, xscale, yscale, true, true, 0.0f, 0.0f, w, h, colour, alpha);
    }
}

KK_BUILTIN(F_DrawBackgroundTiled) {
    BuiltinArgs<3> a(argc, args);
    BackgroundTiled(a, false);
}

KK_BUILTIN(F_DrawBackgroundTiledExt) {
    BuiltinArgs<7> a(argc, args);
    BackgroundTiled(a, true);
}

// Backgrounds in both runtimes: a tile set is a background record.
CBackground* BackgroundForTexture(const ScriptValue* a) {
    // Serves both texture queries, so they share one message. Callers must still test for null,
    // since the report does not stop them.
    CBackground* b = Background_Get(Arg_GetInt32(a, 0));
    if (b == nullptr) Error_Report("Trying to get texture from non-existing background.", false);
    return b;
}

KK_BUILTIN(F_BackgroundGetTexture) {
    BuiltinArgs<1> a(argc, args);
    CBackground* b = BackgroundForTexture(a);
    // The report has been made by now, and result is left as the caller passed it.
    if (b == nullptr) return;
    // A handle (texture index or page-entry handle), never an address.
    ScriptValue_SetPtr(&result, reinterpret_cast<void*>(static_cast<intptr_t>(b->GetTexture())));
}

KK_BUILTIN(F_BackgroundGetUVs) {
    BuiltinArgs<1> a(argc, args);
    CBackground* b = BackgroundForTexture(a);
    if (b == nullptr) return;
    // The pointer passed on below points into this local array, which ends with the function, so
    // it must not be kept beyond that call.
    const std::array<double, 8> uvs = b->GetUVs();
    Result_SetRealArray(result, uvs.data(), 8);
}

const GraphicsBuiltin kBackgroundUVBuiltins[] = {{"background_get_uvs", F_BackgroundGetUVs, 2}};
const GraphicsBuiltin kBackgroundTextureBuiltins[] = {{"background_get_texture", F_BackgroundGetTexture, 1}};
// The last column is the argument count, and it has to agree with the BuiltinArgs size in the
// function: draw_background_part_ext has 11 in both places and reads up to index 10.
const GraphicsBuiltin kBackgroundDrawBuiltins[] = {
    {"draw_background", F_DrawBackground, 3},
    {"draw_background_ext", F_DrawBackgroundExt, 8},
    {"draw_background_stretched", F_DrawBackgroundStretched, 5},
    {"draw_background_stretched_ext", F_DrawBackgroundStretchedExt, 7},
    {"draw_background_part", F_DrawBackgroundPart, 7},
    {"draw_background_part_ext", F_DrawBackgroundPartExt, 11},
    {"draw_background_general", F_DrawBackgroundGeneral, 15},
    {"draw_background_tiled", F_DrawBackgroundTiled, 3},
    {"draw_background_tiled_ext", F_DrawBackgroundTiledExt, 7},
};

} // namespace

// Forwards to the background query, as both kinds share one record type. An unknown tile set is
// therefore reported in the background's wording.
KK_BUILTIN(F_TilesetGetTexture) {
    F_BackgroundGetTexture(result, self, other, argc, args);
}

KK_BUILTIN(F_TilesetGetUVs) {
    F_BackgroundGetUVs(result, self, other, argc, args);
}

// No lookup or report of its own: whatever Background_GetName answers for the index becomes the
// result.
KK_BUILTIN(F_TilesetGetName) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetString(&result, Background_GetName(Arg_GetInt32(a, 0)));
}

// The table is a namespace-scope constant that lasts as long as the program, so a list that merely
// refers to it stays valid.
GraphicsBuiltinList Graphics_BackgroundUVBuiltins() {
    return kBackgroundUVBuiltins;
}
GraphicsBuiltinList Graphics_BackgroundTextureBuiltins() {
    return kBackgroundTextureBuiltins;
}
GraphicsBuiltinList Graphics_BackgroundDrawBuiltins() {
    return kBackgroundDrawBuiltins;
}
