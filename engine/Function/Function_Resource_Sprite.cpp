// The sprite members of the resource family: queries, sprites made at run
// time (files, URLs, the screen, surfaces, copies), changes to a sprite,
// GPU residency of its textures and saving its frames as PNG files.
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/SkeletonAnimation_Class.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Run/GameStep.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"

namespace {

void SprFnReal(ScriptValue& result, double x) { ScriptValue_SetReal(&result, x); }

// Flag arguments count when above 0.
bool SprFnFlag(const ScriptValue* a, int i) { return Arg_GetInt32(a, i) > 0; }

// The lookup gives null for an index without a sprite, which is why the callers test before use.
// Some callers read argument 0 again later, when they need the number and not the sprite.
CSprite* SprFnSprite(const ScriptValue* a) { return Sprite_Get(Arg_GetInt32(a, 0)); }

// Arguments are read one statement each, first to last: inside one call's
// argument list the compiler would choose the order, and with two bad
// arguments that order decides which error is told.
struct SprFnRect {
    int32_t x, y, w, h;
};
// Fills the rectangle from four arguments in a row. With first = 1 they are 1 to 4, so the
// caller's next argument is number 5.
SprFnRect SprFnReadRect(const ScriptValue* a, int first) {
    SprFnRect r{};
    r.x = Arg_GetInt32(a, first);
    r.y = Arg_GetInt32(a, first + 1);
    r.w = Arg_GetInt32(a, first + 2);
    r.h = Arg_GetInt32(a, first + 3);
    return r;
}
// A bounding box {left, top, right, bottom} from argument `first` on.
std::array<int32_t, 4> SprFnReadBox(const ScriptValue* a, int first) {
    std::array<int32_t, 4> box{};
    for (int i = 0; i < 4; ++i)
        box[static_cast<size_t>(i)] = Arg_GetInt32(a, first + i);
    return box;
}

// A getter: the field of the sprite, or -1 without one.
template <typename Field> void SprFnGet(ScriptValue& result, int argc, ScriptValue* args, Field field) {
    BuiltinArgs<1> a(argc, args);
    const CSprite* s = SprFnSprite(a);
    SprFnReal(result, s ? static_cast<double>(field(*s)) : -1.0);
}

// Expr is evaluated with s as the sprite, so the name s must be used in it. Each use makes one
// complete built-in.
#define KK_SPR_GETTER(fname, expr)                                                                              \
    KK_BUILTIN(fname) { SprFnGet(result, argc, args, [](const CSprite& s) { return (expr); }); }

KK_BUILTIN(F_SpriteExists) {
    BuiltinArgs<1> a(argc, args);
    SprFnReal(result, Sprite_Exists(Arg_GetInt32(a, 0)) ? 1 : 0);
}
KK_BUILTIN(F_SpriteGetName) {
    BuiltinArgs<1> a(argc, args);
    ScriptValue_SetString(&result, Sprite_GetName(Arg_GetInt32(a, 0)));
}
KK_SPR_GETTER(F_SpriteGetNumber, s.frameCount)
KK_SPR_GETTER(F_SpriteGetWidth, s.width)
KK_SPR_GETTER(F_SpriteGetHeight, s.height)
KK_SPR_GETTER(F_SpriteGetTransparent, s.transparent ? 1 : 0)
KK_SPR_GETTER(F_SpriteGetSmooth, s.smooth ? 1 : 0)
KK_SPR_GETTER(F_SpriteGetPreload, s.preload ? 1 : 0)
KK_SPR_GETTER(F_SpriteGetXOffset, s.xorigin)
KK_SPR_GETTER(F_SpriteGetYOffset, s.yorigin)
KK_SPR_GETTER(F_SpriteGetBBoxMode, s.bboxMode)
KK_SPR_GETTER(F_SpriteGetBBoxLeft, s.bboxLeft)
KK_SPR_GETTER(F_SpriteGetBBoxRight, s.bboxRight)
KK_SPR_GETTER(F_SpriteGetBBoxTop, s.bboxTop)
KK_SPR_GETTER(F_SpriteGetBBoxBottom, s.bboxBottom)
KK_SPR_GETTER(F_SpriteGetPrecise, s.precise ? 1 : 0)

// The speed members: a missing sprite gives -1 and a console line.
CSprite* SprFnSpeedSprite(ScriptValue& result, const ScriptValue* a) {
    CSprite* s = SprFnSprite(a);
    if (s == nullptr) {
        SprFnReal(result, -1);
        g_ReleaseConsole->Output("Sprite id %d not found\n", Arg_GetInt32(a, 0));
    }
    return s;
}
KK_BUILTIN(F_SpriteGetSpeed) {
    BuiltinArgs<1> a(argc, args);
    if (CSprite* s = SprFnSpeedSprite(result, a)) SprFnReal(result, s->playbackSpeed);
}
KK_BUILTIN(F_SpriteGetSpeedType) {
    BuiltinArgs<1> a(argc, args);
    if (CSprite* s = SprFnSpeedSprite(result, a)) SprFnReal(result, s->playbackSpeedType);
}
KK_BUILTIN(F_SpriteSetSpeed) {
    BuiltinArgs<3> a(argc, args);
    // The setter gives no result of its own; the -1 for a missing sprite goes into this throwaway
    // value, while the console line is still printed.
    ScriptValue ignored;
    if (CSprite* s = SprFnSpeedSprite(ignored, a)) {
        s->playbackSpeed = Arg_GetFloat(a, 1);
        s->playbackSpeedType = Arg_GetInt32(a, 2);
    }
    (void)result;
}

// Reads no arguments and serves several names with different argument counts, for which 0 is the
// fixed answer.
KK_BUILTIN(F_SpriteFixedZero) { SprFnReal(result, 0); }

KK_BUILTIN(F_SpriteSetOffset) {
    BuiltinArgs<3> a(argc, args);
    (void)result;
    CSprite* s = SprFnSprite(a);
    if (s == nullptr) return;
    s->xorigin = Arg_GetInt32(a, 1);
    s->yorigin = Arg_GetInt32(a, 2);
    // The radius that culls the sprite's drawing is measured from the
    // origin: left as it was, a sprite moved far from its old origin would
    // be culled while on screen (or drawn while off it).
    s->ComputeBoundingRadius();
    // In these setters the refresh comes after the sprite's own fields are final; run earlier, it
    // would work from the old values.
    Sprite_RefreshInstances(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_SpriteSetBBoxMode) {
    BuiltinArgs<2> a(argc, args);
    (void)result;
    CSprite* s = SprFnSprite(a);
    if (s == nullptr) return;
    s->SetBBoxMode(Arg_GetInt32(a, 1));
    Sprite_RefreshInstances(Arg_GetInt32(a, 0));
}
KK_BUILTIN(F_SpriteSetBBox) {
    BuiltinArgs<5> a(argc, args);
    (void)result;
    CSprite* s = SprFnSprite(a);
    if (s == nullptr) return;
    const std::array<int32_t, 4> box = SprFnReadBox(a, 1);
    s->SetBBox(box[0], box[1], box[2], box[3]);
    Sprite_RefreshInstances(Arg_GetInt32(a, 0));
}
// Only switching on is refused for a vector sprite without masks. Switching off goes through for
// every kind, as does a vector sprite that has at least one packed mask.
KK_BUILTIN(F_SpriteSetPrecise) {
    BuiltinArgs<2> a(argc, args);
    (void)result;
    CSprite* s = SprFnSprite(a);
    if (s == nullptr) return;
    const bool on = SprFnFlag(a, 1);
    if (on && s->kind == SPRITE_VECTOR && s->PackedMaskCount() == 0) {
        Error_Report("sprite_set_precise: can't set precise collision on vector sprite with no collision masks "
                     "generated",
                     false);
        return;
    }
    s->SetPrecise(on);
    Sprite_RefreshInstances(Arg_GetInt32(a, 0));
}
// Arguments are: 1 separate masks, 2 box mode, 3 to 6 the box as left, top, right, bottom, 7 the
// mask kind, 8 the tolerance. A missing sprite or one without frames is passed over silently; a
// vector sprite brings an error.
KK_BUILTIN(F_SpriteCollisionMask) {
    BuiltinArgs<9> a(argc, args);
    (void)result;
    CSprite* s = SprFnSprite(a);
    if (s == nullptr || s->frameCount < 1) return;
    if (s->kind == SPRITE_VECTOR) {
        Error_Report("sprite_collision_mask: not supported for vector sprites", false);
        return;
    }
    // Set before the mask is built and whatever the arguments say: a call that gets this far
    // leaves the sprite marked precise.
    s->precise = true;
    const bool separate = SprFnFlag(a, 1);
    const int32_t mode = Arg_GetInt32(a, 2);
    const std::array<int32_t, 4> box = SprFnReadBox(a, 3);
    const int32_t kind = Arg_GetInt32(a, 7);
    const uint32_t tolerance = static_cast<uint32_t>(Arg_GetInt32(a, 8));
    // The tolerance moves into the top byte, where a 32-bit pixel has its alpha: 1 becomes
    // 0x01000000 and 255 becomes 0xFF000000. Only the low eight bits survive, so 256 acts like 0.
    // The cast to unsigned keeps the shift well defined for negative input.
    s->SetCollisionMask(separate, mode, box, kind, tolerance << 24);
    Sprite_RefreshInstances(Arg_GetInt32(a, 0));
}
// Argument 0 is changed and argument 1 is only read. With two vector sprites the error names the
// sprite to change, as that test comes first.
KK_BUILTIN(F_SpriteSetAlphaFromSprite) {
    BuiltinArgs<2> a(argc, args);
    (void)result;
    CSprite* to = SprFnSprite(a);
    const CSprite* from = Sprite_Get(Arg_GetInt32(a, 1));
    if (to == nullptr || from == nullptr) return;
    if (to->kind == SPRITE_VECTOR) {
        Error_Report("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector "
                     "sprite",
                     false);
        return;
    }
    if (from->kind == SPRITE_VECTOR) {
        Error_Report("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive "
                     "transparency from is a vector sprite",
                     false);
        return;
    }
    to->SetAlphaFromSprite(*from);
}

// --- making sprites ------------------------------------------------------------------------------

// The flags and origin of sprite_add, sprite_replace and the grabs, from
// argument `first` on: remove background and smooth in the current layout, precise,
// transparent, smooth and preload in the legacy one; then the origin.
struct SprFnLoadFlags {
    bool precise = false, transparent = false, smooth = false, preload = false;
    int32_t xorigin = 0, yorigin = 0;
};
// The running index handles both layouts. With first = 2 the current layout reads flags at 2 and 3
// and the origin at 4 and 5; the legacy one reads flags at 2 to 5 and the origin at 6 and 7. In
// the current layout precise and preload stay false, and the caller decides what to use in their
// place.
SprFnLoadFlags SprFnReadLoadFlags(const ScriptValue* a, bool current, int first) {
    SprFnLoadFlags f;
    int at = first;
    if (!current) f.precise = SprFnFlag(a, at++);
    f.transparent = SprFnFlag(a, at++);
    f.smooth = SprFnFlag(a, at++);
    if (!current) f.preload = SprFnFlag(a, at++);
    f.xorigin = Arg_GetInt32(a, at++);
    f.yorigin = Arg_GetInt32(a, at);
    return f;
}

// Exactly six arguments mean the current layout; all other counts are read as the legacy one,
// which reaches up to argument 7. In the current layout the sprite is added with precise and
// preload false.
KK_BUILTIN(F_SpriteAdd) {
    BuiltinArgs<8> a(argc, args);
    TextArg name(a, 0);
    const int32_t frames = Arg_GetInt32(a, 1);
    const SprFnLoadFlags f = SprFnReadLoadFlags(a, argc == 6, 2);
    SprFnReal(result, Sprite_Add(name, frames, f.precise, f.transparent, f.smooth, f.preload, f.xorigin, f.yorigin));
}
KK_BUILTIN(F_SpriteReplace) {
    BuiltinArgs<9> a(argc, args);
    // -1 is set first and remains for a missing sprite or an argument count other than 7 or 9.
    // After that the answer is 1 for success and 0 for a failed replace.
    SprFnReal(result, -1);
    const int32_t index = Arg_GetInt32(a, 0);
    if (!Sprite_Exists(index) || (argc != 7 && argc != 9)) return;
    TextArg name(a, 1);
    const int32_t frames = Arg_GetInt32(a, 2);
    SprFnLoadFlags f = SprFnReadLoadFlags(a, argc == 7, 3);
    // The seven-argument form has no precise and preload arguments, and here both are taken as
    // true, unlike in F_SpriteAdd.
    if (argc == 7) f.precise = f.preload = true;
    const bool ok =
        Sprite_Replace(index, name, frames, f.precise, f.transparent, f.smooth, f.preload, f.xorigin, f.yorigin);
    SprFnReal(result, ok ? 1 : 0);
}

// A grabbed rectangle as a bitmap (invalid when nothing came back).
CBitmap32 SprFnScreenBitmap(int32_t x, int32_t y, int32_t w, int32_t h) {
    CBitmap32 bitmap;
    std::unique_ptr<GRScreenGrab> grab = GR_GrabScreenBitmap(x, y, w, h);
    if (!grab || grab->width <= 0 || grab->height <= 0) return bitmap;
    // The bitmap takes the size of the grab, not the size asked for, because the pixels copied
    // next belong to the grab's own width and height.
    bitmap = CBitmap32::CreateFilled(grab->width, grab->height, 0);
    bitmap.Pixels() = grab->pixels;
    return bitmap;
}
CBitmap32 SprFnSurfaceBitmap(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h) {
    CBitmap32 bitmap;
    const std::vector<uint8_t> pixels = Surface_ReadPixels(surface, x, y, w, h);
    // The copy below trusts the byte count, so it must be exactly four bytes for each pixel: a 16
    // by 8 area needs 512. The sign tests stand before the product, since a negative size cast to
    // size_t would turn into a huge number.
    if (pixels.empty() || w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return bitmap;
    bitmap = CBitmap32::CreateFilled(w, h, 0);
    std::memcpy(bitmap.Pixels().data(), pixels.data(), pixels.size());
    return bitmap;
}

// Eight arguments are the current form: rectangle, remove, smooth, origin. Other counts are read
// as the legacy form with two more flags.
KK_BUILTIN(F_SpriteCreateFromScreen) {
    BuiltinArgs<10> a(argc, args);
    // The sprite is made and its index returned before the grab is tried. If the grab fails, the
    // script still holds the index of an empty sprite, not -1.
    const int32_t index = Sprite_CreateEmpty();
    SprFnReal(result, index);
    const SprFnRect r = SprFnReadRect(a, 0);
    const CBitmap32 bitmap = SprFnScreenBitmap(r.x, r.y, r.w, r.h);
    if (!bitmap.IsValid()) return;
    CSprite* s = Sprite_Get(index);
    if (argc == 8) {
        const SprFnLoadFlags f = SprFnReadLoadFlags(a, true, 4);
        // The current form passes precise and preload as true, and its last argument is the
        // opposite of the remove flag; the legacy form below passes its own flags and false.
        s->CreateFromBitmap(bitmap, true, f.transparent, f.smooth, true, f.xorigin, f.yorigin, !f.transparent);
    } else {
        const SprFnLoadFlags f = SprFnReadLoadFlags(a, false, 4);
        s->CreateFromBitmap(bitmap, f.precise, f.transparent, f.smooth, f.preload, f.xorigin, f.yorigin, false);
    }
}
// Works like the screen version with the surface id in front, so the rectangle starts at argument
// 1 and the flags at 5. The fixed values handed to CreateFromBitmap are not the same as there:
// preload is false in the current form, and the last argument is true in the legacy one. Keep
// these apart if the two are ever merged.
KK_BUILTIN(F_SpriteCreateFromSurface) {
    BuiltinArgs<11> a(argc, args);
    const int32_t index = Sprite_CreateEmpty();
    SprFnReal(result, index);
    const int32_t surface = Arg_GetInt32(a, 0);
    const SprFnRect r = SprFnReadRect(a, 1);
    const CBitmap32 bitmap = SprFnSurfaceBitmap(surface, r.x, r.y, r.w, r.h);
    if (!bitmap.IsValid()) return;
    CSprite* s = Sprite_Get(index);
    if (argc == 9) {
        const SprFnLoadFlags f = SprFnReadLoadFlags(a, true, 5);
        s->CreateFromBitmap(bitmap, true, f.transparent, f.smooth, false, f.xorigin, f.yorigin, !f.transparent);
    } else {
        const SprFnLoadFlags f = SprFnReadLoadFlags(a, false, 5);
        s->CreateFromBitmap(bitmap, f.precise, f.transparent, f.smooth, f.preload, f.xorigin, f.yorigin, true);
    }
}
// Adds one frame to an existing sprite and leaves its origin alone. A grab that gives nothing adds
// no frame and reports nothing.
KK_BUILTIN(F_SpriteAddFromScreen) {
    BuiltinArgs<7> a(argc, args);
    (void)result;
    CSprite* s = SprFnSprite(a);
    if (s == nullptr) return;
    if (s->kind == SPRITE_VECTOR) {
        Error_Report("sprite_add_from_screen: not supported with vector sprites", false);
        return;
    }
    const SprFnRect r = SprFnReadRect(a, 1);
    const CBitmap32 bitmap = SprFnScreenBitmap(r.x, r.y, r.w, r.h);
    // The flags are read after the grab but before its outcome is tested, so the arguments are
    // read even when no frame can be added.
    const bool remove = SprFnFlag(a, 5);
    const bool smooth = SprFnFlag(a, 6);
    if (bitmap.IsValid()) s->AddFrameFromBitmap(bitmap, remove, smooth, !remove);
}
KK_BUILTIN(F_SpriteAddFromSurface) {
    BuiltinArgs<8> a(argc, args);
    (void)result;
    CSprite* s = SprFnSprite(a);
    if (s == nullptr) return;
    if (s->kind == SPRITE_VECTOR) {
        Error_Report("sprite_add_from_surface: not supported with vector sprites", false);
        return;
    }
    // The sprite must hold its own bitmaps before a surface frame can join them. The test runs
    // before the surface is read, so a refused call costs no read-back.
    if (!s->HasOwnBitmaps()) {
        Error_Report("sprite_add_from_surface() requires the destination sprite to have been duplicated", false);
        return;
    }
    const int32_t surface = Arg_GetInt32(a, 1);
    const SprFnRect r = SprFnReadRect(a, 2);
    const CBitmap32 bitmap = SprFnSurfaceBitmap(surface, r.x, r.y, r.w, r.h);
    const bool remove = SprFnFlag(a, 6);
    const bool smooth = SprFnFlag(a, 7);
    if (bitmap.IsValid()) s->AddFrameFromBitmap(bitmap, remove, smooth, !remove);
}
KK_BUILTIN(F_SpriteUnsupported) {
    SprFnReal(result, -1);
    g_ReleaseConsole->Output("unsupported function");
}
KK_BUILTIN(F_SpriteDelete) {
    BuiltinArgs<1> a(argc, args);
    const int32_t index = Arg_GetInt32(a, 0);
    // Three answers: 1 for deleted, 0 for a delete that failed, -1 for an index that has no
    // sprite.
    SprFnReal(result, Sprite_Exists(index) ? (Sprite_Delete(index) ? 1 : 0) : -1);
}
KK_BUILTIN(F_SpriteDuplicate) {
    BuiltinArgs<1> a(argc, args);
    const CSprite* s = SprFnSprite(a);
    // Stays the answer for a missing, vector or skeleton sprite; only the last line replaces it,
    // with what Sprite_Duplicate returns.
    SprFnReal(result, -1);
    if (s == nullptr) return;
    if (s->kind == SPRITE_VECTOR) {
        Error_Report("sprite_duplicate: not supported for vector sprites", false);
        return;
    }
    if (s->kind == SPRITE_SKELETON) {
        Error_Report("sprite_duplicate: not supported for skeleton based sprites", false);
        return;
    }
    SprFnReal(result, Sprite_Duplicate(Arg_GetInt32(a, 0)));
}

// sprite_assign and sprite_merge refuse in the same order, each with its
// own name in the texts.
bool SprFnPairAllowed(const char* verb, const char* missing, const CSprite* to, const CSprite* from) {
    // Must come before the table below, because building the table reads the kind of both sprites
    // for all four rows at once.
    if (to == nullptr || from == nullptr) {
        Error_Report(missing, false);
        return false;
    }
    char text[160];
    const struct {
        bool refused;
        const char* what;
    } checks[] = {
        {to->kind == SPRITE_VECTOR, "not supported for vector sprites - destination sprite is a vector sprite"},
        {from->kind == SPRITE_VECTOR, "not supported for vector sprites - source sprite is a vector sprite"},
        {to->kind == SPRITE_SKELETON,
         "not supported for skeleton based sprites - destination sprite is a skeleton sprite"},
        {from->kind == SPRITE_SKELETON, "not supported for skeleton based sprites - source sprite is a skeleton sprite"},
    };
    // Reports the first refusal and stops, so a script sees one error however many rows apply.
    // With a vector destination and a skeleton source it is told about the vector. The longest
    // text with its prefix stays below 100 characters, well within the buffer.
    for (const auto& c : checks) {
        if (!c.refused) continue;
        std::snprintf(text, sizeof text, "%s: %s", verb, c.what);
        Error_Report(text, false);
        return false;
    }
    return true;
}
KK_BUILTIN(F_SpriteAssign) {
    BuiltinArgs<2> a(argc, args);
    (void)result;
    const int32_t to = Arg_GetInt32(a, 0), from = Arg_GetInt32(a, 1);
    if (!SprFnPairAllowed("sprite_assign", "Cannot assign to or from non-existing sprite", Sprite_Get(to),
                          Sprite_Get(from)))
        return;
    // Reached only with two sprites that exist and are of an allowed kind, so this error means
    // that the copy itself failed.
    if (!Sprite_Assign(to, from)) Error_Report("Error assigning a sprite.", false);
}
KK_BUILTIN(F_SpriteMerge) {
    BuiltinArgs<2> a(argc, args);
    (void)result;
    CSprite* to = SprFnSprite(a);
    const CSprite* from = Sprite_Get(Arg_GetInt32(a, 1));
    if (!SprFnPairAllowed("sprite_merge", "Cannot merge to or from non-existing sprite", to, from)) return;
    // Changes the destination in place; the source is only read.
    to->Merge(*from);
}

// --- saving ---------------------------------------------------------------------------------------

KK_BUILTIN(F_SpriteSave) {
    BuiltinArgs<3> a(argc, args);
    (void)result;
    const CSprite* s = SprFnSprite(a);
    if (s == nullptr) return;
    if (s->kind == SPRITE_VECTOR) {
        Error_Report("sprite_save: not supported for vector sprites", false);
        return;
    }
    const int32_t frame = Arg_GetInt32(a, 1);
    TextArg name(a, 2);
    // The frame number is passed on unchecked. What guards the call is the test on the returned
    // pointer and bitmap, which ends in a console line and writes no file.
    std::unique_ptr<CBitmap32> bitmap = s->GetFrameBitmap(frame);
    if (!bitmap || !bitmap->IsValid()) {
        g_ReleaseConsole->Output("sprite_save() failed - no bitmap data available\n");
        return;
    }
    write_png_file(name, reinterpret_cast<const uint8_t*>(bitmap->GetData().data()), bitmap->GetWidth(),
                   bitmap->GetHeight());
}
// Writes the frames side by side, left to right, into one PNG. The picture is built in memory
// first and the file is written at the end, so a missing frame leaves no half-made file.
KK_BUILTIN(F_SpriteSaveStrip) {
    BuiltinArgs<2> a(argc, args);
    (void)result;
    const CSprite* s = SprFnSprite(a);
    // An undefined file name is caught here, before it is turned into text, and ends the call
    // without a message.
    if (s == nullptr || a[1].Kind() == VALUE_UNDEFINED) return;
    if (s->kind == SPRITE_VECTOR) {
        Error_Report("sprite_save_strip: not supported for vector sprites", false);
        return;
    }
    if (s->frameCount <= 0) return;
    TextArg name(a, 1);
    const int32_t w = s->width, h = s->height;
    // Worked out in 64 bits so that the test below sees the true product: 70000 frames of width
    // 40000 make 2800000000, which is above INT32_MAX and would have wrapped in 32 bits.
    const int64_t stripWidth = static_cast<int64_t>(s->frameCount) * w;
    // Only a width that no int32 holds is refused: the strip is no larger
    // than the frames the sprite already holds.
    if (w <= 0 || h <= 0 || stripWidth > INT32_MAX) return;
    CBitmap32 strip = CBitmap32::CreateFilled(static_cast<int32_t>(stripWidth), h, 0);
    // Opaque black shows only where a frame is smaller than the sprite; copied pixels replace it
    // together with their alpha, so nothing is blended.
    for (uint32_t& p : strip.Pixels())
        p = 0xFF000000u;
    for (int32_t i = 0; i < s->frameCount; ++i) {
        std::unique_ptr<CBitmap32> frame = s->GetFrameBitmap(i);
        if (!frame || !frame->IsValid()) {
            g_ReleaseConsole->Output("sprite_save_strip() failed - Missing bitmap data\n");
            return;
        }
        // Clipping to the sprite's size keeps a wider frame from running into its neighbour's
        // place, and a taller one from writing past the end of the strip.
        const int32_t fw = std::min(frame->GetWidth(), w), fh = std::min(frame->GetHeight(), h);
        // Copies row by row because strip and frame have different row lengths. With 4 frames of
        // width 32 the strip is 128 wide, so row 5 of frame 2 starts at 5 * 128 + 2 * 32 = 704,
        // while in the frame it starts at 5 times the frame's own width. Offsets count pixels and
        // the length counts bytes, hence the factor 4.
        for (int32_t y = 0; y < fh; ++y)
            std::memcpy(&strip.Pixels()[static_cast<size_t>(y) * static_cast<size_t>(stripWidth) +
                                        static_cast<size_t>(i) * static_cast<size_t>(w)],
                        &frame->GetData()[static_cast<size_t>(y) * static_cast<size_t>(frame->GetWidth())],
                        static_cast<size_t>(fw) * 4);
    }
    write_png_file(name, reinterpret_cast<const uint8_t*>(strip.GetData().data()), strip.GetWidth(),
                   strip.GetHeight());
}

// --- residency ------------------------------------------------------------------------------------

// The texture-table entry of a frame's texture reference (an id, or a page
// entry whose texture is taken).
GRTexture* SprFnFrameTexture(CSprite& s, int32_t frame) {
    const int64_t ref = s.GetFrameTexture(frame);
    if (ref < 0) return nullptr;
    int64_t id = ref;
    if (ref >= kTPageHandleBase) {
        const TPageEntry* e = TPE_FromHandle(ref);
        if (e == nullptr) return nullptr;
        id = e->texture;
    }
    return Texture_GetTexture(id);
}

void SprFnResidencyOf(GRTexture* t, bool flush) {
    if (flush) Texture_Flush(t);
    else Texture_Prefetch(t);
}

// Goes frame by frame without remembering textures it has seen, so frames that share a page ask
// for the same texture again.
void SprFnResidency(CSprite& s, bool flush) {
    for (int32_t i = 0; i < s.frameCount; ++i)
        if (GRTexture* t = SprFnFrameTexture(s, i)) SprFnResidencyOf(t, flush);
}

// A skeleton sprite's textures are its atlas pages'; `verb` names the
// built-in in its console lines.
void SprFnSkeletonResidency(const CSprite& s, int32_t index, bool flush, const char* verb) {
    const CSkeletonSprite* skeleton = s.Skeleton();
    if (skeleton == nullptr) {
        g_ReleaseConsole->Output("%s: spine sprite does not have skeleton (sprite id %d)\n", verb, index);
        return;
    }
    for (int32_t page = 0; page < skeleton->GetAtlasPageCount(); ++page) {
        const int32_t id = skeleton->GetAtlasPageTexture(page);
        // A page without a valid texture is reported and skipped; the pages after it are still
        // handled.
        if (id == -1) {
            g_ReleaseConsole->Output("%s: spine sprite atlas texture not valid (sprite id %d)\n", verb, index);
            continue;
        }
        if (GRTexture* t = Texture_GetTexture(id)) SprFnResidencyOf(t, flush);
    }
}

// Answers 0 for an ordinary sprite, and also for a missing one after a console line. Vector and
// skeleton sprites leave the -1 set at the start, the skeleton even though its atlas pages have
// been handled.
void SprFnPrefetchOne(ScriptValue& result, int argc, ScriptValue* args, bool flush) {
    BuiltinArgs<1> a(argc, args);
    const char* verb = flush ? "sprite_flush" : "sprite_prefetch";
    SprFnReal(result, -1);
    const int32_t index = Arg_GetInt32(a, 0);
    CSprite* s = Sprite_Get(index);
    if (s == nullptr) {
        g_ReleaseConsole->Output("%s: Sprite id %d not found\n", verb, index);
        SprFnReal(result, 0);
        return;
    }
    // Done before the textures are flushed, so that vertices still waiting in the builder are not
    // left behind. Prefetching needs no such step.
    if (flush) VertexBuilder_Flush();
    if (s->kind == SPRITE_VECTOR) {
        g_ReleaseConsole->Output("%s: not supported for vector sprites (sprite id %d)\n", verb, index);
        return;
    }
    if (s->kind == SPRITE_SKELETON) {
        SprFnSkeletonResidency(*s, index, flush, verb);
        return;
    }
    SprFnResidency(*s, flush);
    SprFnReal(result, 0);
}
KK_BUILTIN(F_SpritePrefetch) { SprFnPrefetchOne(result, argc, args, false); }
KK_BUILTIN(F_SpriteFlush) { SprFnPrefetchOne(result, argc, args, true); }

void SprFnPrefetchMulti(ScriptValue& result, int argc, ScriptValue* args, bool flush) {
    BuiltinArgs<1> a(argc, args);
    const char* verb = flush ? "sprite_flush_multi" : "sprite_prefetch_multi";
    SprFnReal(result, -1);
    const ScriptValue& list = a[0];
    if (list.Kind() != VALUE_ARRAY || list.arr == nullptr) {
        g_ReleaseConsole->Output("%s: parameter should be array of sprite indices\n", verb);
        return;
    }
    // The list must be a single row; an array with more rows is refused as a whole, before a
    // sprite is touched.
    if (list.arr->rowCount != 1 || list.arr->rows == nullptr) {
        g_ReleaseConsole->Output("%s: array parameter invalid\n", verb);
        return;
    }
    if (flush) VertexBuilder_Flush();
    const ScriptArrayRow& row = list.arr->rows[0];
    // Wrong types and missing sprites are reported and skipped, but a vector or skeleton sprite
    // ends the call with -1, and the entries after it are not reached. For the entries 3, "a", 5
    // with ordinary sprites, 3 and 5 are handled, entry 1 is reported and the answer is 0. What
    // was done before an early end stays done.
    for (int32_t i = 0; i < row.count; ++i) {
        const ScriptValue& entry = row.elements[i];
        if (entry.Kind() != VALUE_REAL) {
            g_ReleaseConsole->Output("%s: array entry %d has wrong type\n", verb, i);
            continue;
        }
        // As the runtime takes any number for an integer, so that one that
        // no int32 holds is no undefined conversion.
        const int32_t index = ScriptValue_ToInt32(&entry);
        CSprite* s = Sprite_Get(index);
        if (s == nullptr) {
            g_ReleaseConsole->Output("%s: Sprite id %d not found\n", verb, index);
            continue;
        }
        if (s->kind == SPRITE_VECTOR) {
            g_ReleaseConsole->Output("%s: not supported for vector sprites (sprite id %d)\n", verb, index);
            return;
        }
        if (s->kind == SPRITE_SKELETON) {
            SprFnSkeletonResidency(*s, index, flush, verb);
            return;
        }
        SprFnResidency(*s, flush);
    }
    SprFnReal(result, 0);
}
KK_BUILTIN(F_SpritePrefetchMulti) { SprFnPrefetchMulti(result, argc, args, false); }
KK_BUILTIN(F_SpriteFlushMulti) { SprFnPrefetchMulti(result, argc, args, true); }

// The game step animates an instance at its sprite's playback speed.
bool SprFnPlaybackSpeed(int32_t sprite, float* speed, int32_t* kind) {
    const CSprite* s = Sprite_Get(sprite);
    if (s == nullptr) return false;
    *speed = s->playbackSpeed;
    *kind = s->playbackSpeedType;
    return true;
}

} // namespace

void ResourceFunctions_RegisterSprites() {
    Builtin_Register("sprite_name", F_SpriteGetName, 1);
    Builtin_Register("sprite_exists", F_SpriteExists, 1);
    Builtin_Register("sprite_get_name", F_SpriteGetName, 1);
    Builtin_Register("sprite_get_number", F_SpriteGetNumber, 1);
    Builtin_Register("sprite_get_width", F_SpriteGetWidth, 1);
    Builtin_Register("sprite_get_height", F_SpriteGetHeight, 1);
    Builtin_Register("sprite_get_transparent", F_SpriteGetTransparent, 1);
    Builtin_Register("sprite_get_smooth", F_SpriteGetSmooth, 1);
    Builtin_Register("sprite_get_preload", F_SpriteGetPreload, 1);
    Builtin_Register("sprite_get_xoffset", F_SpriteGetXOffset, 1);
    Builtin_Register("sprite_get_yoffset", F_SpriteGetYOffset, 1);
    Builtin_Register("sprite_get_bbox_mode", F_SpriteGetBBoxMode, 1);
    Builtin_Register("sprite_get_bbox_left", F_SpriteGetBBoxLeft, 1);
    Builtin_Register("sprite_get_bbox_right", F_SpriteGetBBoxRight, 1);
    Builtin_Register("sprite_get_bbox_top", F_SpriteGetBBoxTop, 1);
    Builtin_Register("sprite_get_bbox_bottom", F_SpriteGetBBoxBottom, 1);
    Builtin_Register("sprite_get_precise", F_SpriteGetPrecise, 1);
    Builtin_Register("sprite_collision_mask", F_SpriteCollisionMask, 9);
    Builtin_Register("sprite_set_cache_size", F_SpriteFixedZero, 2);
    Builtin_Register("sprite_set_cache_size_ext", F_SpriteFixedZero, 3);
    // The font family's cache-size member has always sat here.
    ResourceFunctions_RegisterFontCacheSize();
    Builtin_Register("sprite_get_tpe", F_SpriteFixedZero, 2);
    Builtin_Register("sprite_set_offset", F_SpriteSetOffset, 3);
    Builtin_Register("sprite_set_bbox_mode", F_SpriteSetBBoxMode, 2);
    Builtin_Register("sprite_set_bbox", F_SpriteSetBBox, 5);
    Builtin_Register("sprite_set_precise", F_SpriteSetPrecise, 2);
    Builtin_Register("sprite_set_alpha_from_sprite", F_SpriteSetAlphaFromSprite, 2);
    // Here and for sprite_replace and the two create calls, the count given is that of the current
    // layout; the handlers choose the layout by comparing argc with this same number, so the two
    // must change together.
    Builtin_Register("sprite_add", F_SpriteAdd, 6);
    Builtin_Register("sprite_create_from_screen", F_SpriteCreateFromScreen, 8);
    Builtin_Register("sprite_add_from_screen", F_SpriteAddFromScreen, 7);
    Builtin_Register("sprite_create_from_surface", F_SpriteCreateFromSurface, 9);
    Builtin_Register("sprite_add_from_surface", F_SpriteAddFromSurface, 8);
    Builtin_Register("sprite_replace", F_SpriteReplace, 7);
    // Kept as a known name whose handler answers -1 and prints a console line, so a call to it
    // does not fail as an unknown function.
    Builtin_Register("sprite_add_sprite", F_SpriteUnsupported, 1);
    Builtin_Register("sprite_replace_sprite", F_SpriteUnsupported, 2);
    Builtin_Register("sprite_save_strip", F_SpriteSaveStrip, 2);
    Builtin_Register("sprite_delete", F_SpriteDelete, 1);
    Builtin_Register("sprite_duplicate", F_SpriteDuplicate, 1);
    Builtin_Register("sprite_assign", F_SpriteAssign, 2);
    Builtin_Register("sprite_merge", F_SpriteMerge, 2);
    Builtin_Register("sprite_save", F_SpriteSave, 3);
    Builtin_Register("sprite_prefetch", F_SpritePrefetch, 1);
    Builtin_Register("sprite_prefetch_multi", F_SpritePrefetchMulti, 1);
    Builtin_Register("sprite_flush", F_SpriteFlush, 1);
    Builtin_Register("sprite_flush_multi", F_SpriteFlushMulti, 1);
    // Set for both runtime versions, outside the test below: the game step can ask for a sprite's
    // speed even where scripts have no built-ins to read or change it.
    GameStep_Hooks().spriteSpeed = SprFnPlaybackSpeed;
    if (g_GameHeader.version2Runtime) {
        Builtin_Register("sprite_set_speed", F_SpriteSetSpeed, 3);
        Builtin_Register("sprite_get_speed_type", F_SpriteGetSpeedType, 1);
        Builtin_Register("sprite_get_speed", F_SpriteGetSpeed, 1);
    }
}
