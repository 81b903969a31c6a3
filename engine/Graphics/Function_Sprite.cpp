// The sprite-drawing built-ins, their direct entries and the sprite texture
// queries. Numbers convert as float32, indices and colours as int32, first
// to last into locals: converted inside one call's argument list they would
// be read in the compiler's order, and a bad argument late in the list be
// reported before an earlier one.
#include "engine/Graphics/Function_Sprite.h"

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/SkeletonAnimation_Class.h"
#include "engine/Room/Room_Class.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/ScriptObjects/CInstance.h"

#include <cmath>
#include <cstdio>

namespace {

// Serves sprite drawing to scripts through built-ins and to native callers through the direct
// entries, and answers two sprite texture queries. Most drawing built-ins resolve sprite and frame
// with Builtin_GetSpriteFrameArgs, convert the remaining arguments, then call a CSprite draw
// method; the direct entries reach the same methods with native values. An unknown sprite ends a
// call before its remaining arguments are converted. The tables near the end bind script names to
// functions, and the accessors at the bottom hand those tables out for registration.
constexpr uint32_t kSpriteWhite = 16777215;

// image_index of the caller, made a whole frame number (floor for the
// built-ins, toward zero for the direct entries).
int32_t SpriteImageIndex(CInstance* self, bool floorIt) {
    // A caller that is not an instance has no image_index to read, so frame 0 stands in for it.
    if (!Instance_IsInstance(self)) return 0;
    const double index = self->GetImageIndex();
    // The two roundings differ just below zero: -0.5 floors to -1 but truncates to 0, while 2.7
    // gives 2 either way.
    const double whole = floorIt ? std::floor(index) : std::trunc(index);
    // Written as a negated range test so that NaN fails it too, since comparisons with NaN are
    // false. The bounds lie inside the int32 range, and converting a double beyond that range is
    // undefined behaviour in C++.
    if (!(whole > -2.0e9 && whole < 2.0e9)) return 0;
    return static_cast<int32_t>(whole);
}

// The sprite of a direct entry; an unknown index cannot go on.
CSprite* DirectSprite(int32_t sprite) {
    CSprite* s = Sprite_Get(sprite);
    // Where VM_Error returns, the null pointer goes back to the direct entry, which must test it
    // before drawing.
    if (s == nullptr) VM_Error("Unable to render sprite %d\n", sprite);
    return s;
}

float SpriteF(const ScriptValue* a, int i) {
    return Arg_GetFloat(a, i);
}
// Reads a signed int32 and keeps its bit pattern as unsigned, so -1 becomes 0xFFFFFFFF. No bits
// are masked off here.
uint32_t SpriteC(const ScriptValue* a, int i) {
    return static_cast<uint32_t>(Arg_GetInt32(a, i));
}

// The "not supported" check of the part, general and four-point draws.
bool SpriteKindSupported(const CSprite* s, const char* builtin) {
    // Bitmap sprites pass without a report. For the others the text is built from the built-in's
    // script name, so callers must pass the name that scripts use.
    if (s->kind == SPRITE_BITMAP) return true;
    char text[160];
    std::snprintf(text, sizeof text, "%s: not supported for %s", builtin,
                  s->kind == SPRITE_VECTOR ? "vector sprites" : "skeleton based sprites");
    // The report does not stop this function; the false result is what makes the calling built-in
    // return without drawing.
    Error_Report(text, false);
    return false;
}

KK_BUILTIN(F_DrawSelf) {
    (void)args, (void)argc;
    // A caller that is not an instance draws nothing and gets no report, unlike a missing sprite.
    if (!Instance_IsInstance(self)) return;
    if (!Sprite_Exists(self->spriteIndex)) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return;
    }
    // The direct entry makes the same two checks again, because native callers can reach it
    // without passing through here.
    draw_self_direct(self);
}

KK_BUILTIN(F_DrawSprite) {
    // The number given to BuiltinArgs matches the argument count in this function's table entry;
    // change both together.
    BuiltinArgs<4> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    const float x = SpriteF(a, 2), y = SpriteF(a, 3);
    // The lookup is dereferenced without a null test, relying on the helper having confirmed that
    // the sprite exists.
    Sprite_Get(sprite)->DrawSimple(frame, x, y);
}

KK_BUILTIN(F_DrawSpriteExt) {
    BuiltinArgs<9> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    // Declarators in one declaration are initialised left to right, each finished before the next
    // begins, so this statement keeps the argument order while a call's argument list would not.
    const float x = SpriteF(a, 2), y = SpriteF(a, 3), xscale = SpriteF(a, 4), yscale = SpriteF(a, 5),
                angle = SpriteF(a, 6);
    // The colour sits between angle and alpha in the script's order, so it is read between them
    // rather than grouped with the floats.
    const uint32_t colour = SpriteC(a, 7);
    const float alpha = SpriteF(a, 8);
    // DrawExt takes its frame as a float. The helper has already made it a whole number, whereas
    // draw_self_direct passes the instance's own image index without rounding.
    Sprite_Get(sprite)->DrawExt(static_cast<float>(frame), x, y, xscale, yscale, angle, colour, alpha);
}

KK_BUILTIN(F_DrawSpriteStretched) {
    BuiltinArgs<6> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    const float x = SpriteF(a, 2), y = SpriteF(a, 3), w = SpriteF(a, 4), h = SpriteF(a, 5);
    // This form has no colour or alpha arguments, so it uses white and the draw alpha in force at
    // the time of the call.
    Sprite_Get(sprite)->DrawStretched(frame, x, y, w, h, kSpriteWhite, Draw_GetAlpha());
}

KK_BUILTIN(F_DrawSpriteStretchedExt) {
    BuiltinArgs<8> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    const float x = SpriteF(a, 2), y = SpriteF(a, 3), w = SpriteF(a, 4), h = SpriteF(a, 5);
    // Same path as the plain stretched draw, with arguments 6 and 7 replacing white and the
    // current draw alpha.
    const uint32_t colour = SpriteC(a, 6);
    const float alpha = SpriteF(a, 7);
    Sprite_Get(sprite)->DrawStretched(frame, x, y, w, h, colour, alpha);
}

KK_BUILTIN(F_DrawSpritePart) {
    BuiltinArgs<8> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    CSprite* s = Sprite_Get(sprite);
    // The kind is tested before arguments 2 to 7 are converted, so an unsupported sprite is
    // reported ahead of any bad value among them.
    if (!SpriteKindSupported(s, "draw_sprite_part")) return;
    const float left = SpriteF(a, 2), top = SpriteF(a, 3), w = SpriteF(a, 4), h = SpriteF(a, 5), x = SpriteF(a, 6),
                y = SpriteF(a, 7);
    // The plain form is the extended draw with both scales at 1, white, and the current draw
    // alpha.
    s->DrawPart(frame, left, top, w, h, x, y, 1.0f, 1.0f, kSpriteWhite, Draw_GetAlpha());
}

KK_BUILTIN(F_DrawSpritePartExt) {
    BuiltinArgs<12> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    CSprite* s = Sprite_Get(sprite);
    if (!SpriteKindSupported(s, "draw_sprite_part_ext")) return;
    // The scales come after the destination position: 2 to 5 are the source rectangle, 6 and 7 the
    // position, 8 and 9 the scales, then colour and alpha.
    const float left = SpriteF(a, 2), top = SpriteF(a, 3), w = SpriteF(a, 4), h = SpriteF(a, 5), x = SpriteF(a, 6),
                y = SpriteF(a, 7), xscale = SpriteF(a, 8), yscale = SpriteF(a, 9);
    const uint32_t colour = SpriteC(a, 10);
    const float alpha = SpriteF(a, 11);
    s->DrawPart(frame, left, top, w, h, x, y, xscale, yscale, colour, alpha);
}

KK_BUILTIN(F_DrawSpriteGeneral) {
    BuiltinArgs<16> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    CSprite* s = Sprite_Get(sprite);
    if (!SpriteKindSupported(s, "draw_sprite_general")) return;
    const float left = SpriteF(a, 2), top = SpriteF(a, 3), w = SpriteF(a, 4), h = SpriteF(a, 5), x = SpriteF(a, 6),
                y = SpriteF(a, 7), xscale = SpriteF(a, 8), yscale = SpriteF(a, 9), angle = SpriteF(a, 10);
    // Four separate colours go to DrawGeneral in the order the script gives them; swapping any two
    // would change which one lands in which parameter.
    const uint32_t c1 = SpriteC(a, 11), c2 = SpriteC(a, 12), c3 = SpriteC(a, 13), c4 = SpriteC(a, 14);
    const float alpha = SpriteF(a, 15);
    s->DrawGeneral(frame, left, top, w, h, x, y, xscale, yscale, angle, c1, c2, c3, c4, alpha);
}

KK_BUILTIN(F_DrawSpritePos) {
    BuiltinArgs<11> a(argc, args);
    // This built-in does its own lookup instead of using the shared helper: the sprite is
    // converted first, and the frame only after both sprite checks have passed.
    const int32_t sprite = Arg_GetInt32(a, 0);
    CSprite* s = Sprite_Get(sprite);
    if (s == nullptr) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return;
    }
    if (!SpriteKindSupported(s, "draw_sprite_pos")) return;
    const int32_t frame = Arg_GetInt32(a, 1);
    float corners[8];
    // Eight coordinates are read in order from arguments 2 to 9: i = 0 reads argument 2 and i = 7
    // reads argument 9, which leaves argument 10 for alpha.
    for (int i = 0; i < 8; ++i)
        corners[i] = SpriteF(a, 2 + i);
    const float alpha = SpriteF(a, 10);
    s->DrawPos(frame, corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], corners[6], corners[7],
               0xFFFFFFFFu, alpha);
}

// With `ext` the scale, colour and alpha are read after the position;
// otherwise they are 1, white and the draw alpha.
void SpriteTiled(CInstance* self, const ScriptValue* a, bool ext) {
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    const float x = SpriteF(a, 2), y = SpriteF(a, 3);
    float xscale = 1.0f, yscale = 1.0f, alpha = Draw_GetAlpha();
    uint32_t colour = kSpriteWhite;
    // Arguments 4 to 7 belong to the eight-argument form alone. The plain caller supplies four, so
    // reading them without this test would go past its arguments.
    if (ext) {
        xscale = SpriteF(a, 4);
        yscale = SpriteF(a, 5);
        colour = SpriteC(a, 6);
        alpha = SpriteF(a, 7);
    }
    // With no running room the width and height passed on are 0; a 640 by 480 room passes 640 and
    // 480.
    const CRoomData* room = Run_Room();
    const float w = room != nullptr ? static_cast<float>(room->width) : 0.0f;
    const float h = room != nullptr ? static_cast<float>(room->height) : 0.0f;
    Sprite_Get(sprite)->DrawTiled(frame, x, y, xscale, yscale, true, true, 0.0f, 0.0f, w, h, colour, alpha);
}

KK_BUILTIN(F_DrawSpriteTiled) {
    BuiltinArgs<4> a(argc, args);
    SpriteTiled(self, a, false);
}

KK_BUILTIN(F_DrawSpriteTiledExt) {
    BuiltinArgs<8> a(argc, args);
    SpriteTiled(self, a, true);
}

// Vector shapes: only vector sprites have items to draw or test.
KK_BUILTIN(F_DrawShape) {
    BuiltinArgs<12> a(argc, args);
    // The sprite's kind is not tested here; an existing sprite of any kind is handed to
    // CSprite::DrawShape.
    CSprite* s = Sprite_Get(Arg_GetInt32(a, 0));
    if (s == nullptr) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return;
    }
    const int32_t id = Arg_GetInt32(a, 1), depth = Arg_GetInt32(a, 2), clipDepth = Arg_GetInt32(a, 3);
    const float x = Arg_GetFloat(a, 4), y = Arg_GetFloat(a, 5), xscale = Arg_GetFloat(a, 6),
                yscale = Arg_GetFloat(a, 7), angle = Arg_GetFloat(a, 8);
    const uint32_t colour1 = SpriteC(a, 9), colour2 = SpriteC(a, 10);
    const float alpha = Arg_GetFloat(a, 11);
    s->DrawShape(id, depth, clipDepth, x, y, xscale, yscale, angle, colour1, colour2, alpha);
}
// Its worker draws nothing, but the arguments are read as for a draw, so a
// value of the wrong kind is reported as it would be there.
KK_BUILTIN(F_DrawShapeString) {
    BuiltinArgs<11> a(argc, args);
    // An unknown sprite ends the call at once, so the later arguments are converted only for a
    // sprite that exists.
    if (!Sprite_Exists(Arg_GetInt32(a, 0))) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return;
    }
    Arg_GetInt32(a, 1);
    Arg_GetString(a, 2);
    for (int32_t i : {3, 4, 5, 6, 7, 10})
        Arg_GetReal(a, i);
    Arg_GetInt32(a, 8);
    Arg_GetInt32(a, 9);
}
KK_BUILTIN(F_CollisionShape) {
    BuiltinArgs<9> a(argc, args);
    // Set before the lookup so that the early return for an unknown sprite still answers false.
    ScriptValue_SetBool(&result, false);
    const CSprite* s = Sprite_Get(Arg_GetInt32(a, 0));
    if (s == nullptr) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return;
    }
    const int32_t id = Arg_GetInt32(a, 1);
    float v[7];
    // The seven floats come from arguments 2 to 8, converted in order before the call that uses
    // them.
    for (int i = 0; i < 7; ++i)
        v[i] = Arg_GetFloat(a, 2 + i);
    ScriptValue_SetBool(&result, s->CollisionShape(id, v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
}

// sprite_get_uvs and sprite_get_texture share their sprite and frame rules.
CSprite* SpriteForTexture(CInstance* self, const ScriptValue* a, int32_t* frame) {
    // On failure the frame is left unwritten, so callers set it beforehand and must test the
    // returned pointer first.
    CSprite* s = Sprite_Get(Arg_GetInt32(a, 0));
    if (s == nullptr) {
        Error_Report("Trying to get texture from non-existing sprite.", false);
        return nullptr;
    }
    *frame = Arg_GetInt32(a, 1);
    if (*frame < 0) *frame = SpriteImageIndex(self, true);
    return s;
}

KK_BUILTIN(F_SpriteGetUVs) {
    BuiltinArgs<2> a(argc, args);
    int32_t frame = 0;
    CSprite* s = SpriteForTexture(self, a, &frame);
    // An unknown sprite leaves the result as it was on entry; only the report tells the script.
    if (s == nullptr) return;
    if (s->kind != SPRITE_BITMAP) {
        Error_Report("sprite_get_uvs: not supported for vector sprites", false);
        return;
    }
    // A sprite without page entries gives a null entry, which leads to the default answer below
    // instead of an error.
    const TPageEntry* e = s->HasPageEntries() ? s->FrameEntry(frame) : nullptr;
    const TextureEntry* t = e != nullptr ? Texture_GetEntry(e->texture) : nullptr;
    // The positive size test is also what keeps the divisions by the texture's width and height
    // below from dividing by zero.
    if (e == nullptr || t == nullptr || t->width <= 0 || t->height <= 0) {
        // The fallback describes a whole, untrimmed texture: corners 0, 0 and 1, 1, no offset, and
        // full width and height ratios.
        Result_SetRealArray(result, {0, 0, 1, 1, 0, 0, 1, 1});
        return;
    }
    // The untrimmed size is divided by as the entry gives it, 0 included, as
    // the background and texture forms do.
    const double tw = t->width, th = t->height;
    // Held as doubles so the divisions are floating point: integer division would drop the
    // fractions.
    const double uw = e->untrimmedWidth, uh = e->untrimmedHeight;
    // For an entry at 64, 32 with a 32 by 32 target on a 256 by 128 texture, the first four values
    // are 0.25, 0.25, 0.375 and 0.5. A width of 32 out of an untrimmed 40 gives a ratio of 0.8.
    Result_SetRealArray(result, {e->x / tw, e->y / th, (e->x + e->targetWidth) / tw, (e->y + e->targetHeight) / th,
                                 static_cast<double>(e->xOffset), static_cast<double>(e->yOffset), e->width / uw,
                                 e->height / uh});
}

KK_BUILTIN(F_SpriteGetTexture) {
    BuiltinArgs<2> a(argc, args);
    int32_t frame = 0;
    CSprite* s = SpriteForTexture(self, a, &frame);
    if (s == nullptr) return;
    if (s->kind != SPRITE_BITMAP) {
        Error_Report(s->kind == SPRITE_VECTOR ? "sprite_get_texture: not supported for vector sprites"
                                              : "sprite_get_texture: not supported for skeleton based sprites",
                     false);
        // An unsupported kind answers -1, while an unknown sprite returned above without setting a
        // result.
        ScriptValue_SetReal(&result, -1.0);
        return;
    }
    // Texture values are handles (a texture index or a page-entry handle),
    // never addresses; game code hands them back to the texture built-ins.
    ScriptValue_SetPtr(&result, reinterpret_cast<void*>(static_cast<intptr_t>(s->GetFrameTexture(frame))));
}

// Each row holds the script name, the function and its argument count. The tables have static
// storage, so they last as long as the program.
const GraphicsBuiltin kSpriteUVBuiltins[] = {{"sprite_get_uvs", F_SpriteGetUVs, 2}};
const GraphicsBuiltin kSpriteTextureBuiltins[] = {{"sprite_get_texture", F_SpriteGetTexture, 2}};
const GraphicsBuiltin kSpriteDrawBuiltins[] = {
    {"collision_shape", F_CollisionShape, 9}, {"draw_self", F_DrawSelf, 0},
    {"draw_sprite", F_DrawSprite, 4},         {"draw_shape", F_DrawShape, 12},
    {"draw_shape_string", F_DrawShapeString, 11},
};
// The counts must cover the highest argument index each function reads: draw_sprite_general reads
// up to index 15 and so takes 16.
const GraphicsBuiltin kSpriteDrawExtBuiltins[] = {
    {"draw_sprite_ext", F_DrawSpriteExt, 9},
    {"draw_sprite_stretched", F_DrawSpriteStretched, 6},
    {"draw_sprite_stretched_ext", F_DrawSpriteStretchedExt, 8},
    {"draw_sprite_part", F_DrawSpritePart, 8},
    {"draw_sprite_part_ext", F_DrawSpritePartExt, 12},
    {"draw_sprite_general", F_DrawSpriteGeneral, 16},
    {"draw_sprite_pos", F_DrawSpritePos, 11},
    {"draw_sprite_tiled", F_DrawSpriteTiled, 4},
    {"draw_sprite_tiled_ext", F_DrawSpriteTiledExt, 8},
};

} // namespace

// Both outputs are written even when the answer is false, so callers must go by the return value
// and not by the numbers.
bool Builtin_GetSpriteFrameArgs(CInstance* self, const ScriptValue* args, int32_t* sprite, int32_t* frame) {
    *frame = Arg_GetInt32(args, 1);
    // Only a negative frame is replaced, by the floored image index; a frame of 0 or more passes
    // through without being checked against the sprite's frame count.
    if (*frame < 0) *frame = SpriteImageIndex(self, true);
    *sprite = Arg_GetInt32(args, 0);
    if (!Sprite_Exists(*sprite)) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return false;
    }
    return true;
}

void draw_self_direct(CInstance* self) {
    if (!Instance_IsInstance(self)) return;
    CSprite* s = Sprite_Get(self->spriteIndex);
    if (s == nullptr) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return;
    }
    // A skeleton sprite poses and draws self's own skeleton.
    CInstance* const outer = Skeleton_GetOwner();
    // The owner is shared state, so it has to be set before DrawExt runs. Putting the previous
    // owner back afterwards, instead of clearing it, lets a draw nested inside another leave the
    // outer one's owner in place.
    Skeleton_SetOwner(self);
    s->DrawExt(self->imageIndex, self->x, self->y, self->xScale, self->yScale, self->angle, self->blend,
               self->alpha);
    Skeleton_SetOwner(outer);
}

void draw_sprite_direct(CInstance* self, int32_t sprite, int32_t subimg, float x, float y) {
    CSprite* s = DirectSprite(sprite);
    if (s == nullptr) return;
    // The direct entries truncate, so an image index of -0.5 selects frame 0 here, where the
    // built-ins would pass -1.
    s->DrawSimple(subimg < 0 ? SpriteImageIndex(self, false) : subimg, x, y);
}

void draw_sprite_ext_direct(CInstance* self, int32_t sprite, int32_t subimg, float x, float y, float xscale,
                            float yscale, float angle, int32_t colour, float alpha) {
    CSprite* s = DirectSprite(sprite);
    if (s == nullptr) return;
    const int32_t frame = subimg < 0 ? SpriteImageIndex(self, false) : subimg;
    // The cast comes first so the mask works on unsigned bits, and the mask keeps the low 24:
    // 0xFF123456 becomes 0x123456.
    s->DrawExt(static_cast<float>(frame), x, y, xscale, yscale, angle, static_cast<uint32_t>(colour) & 0xFFFFFFu,
               alpha);
}

void draw_sprite_part_direct(CInstance* self, int32_t sprite, int32_t subimg, float left, float top, float width,
                             float height, float x, float y) {
    CSprite* s = DirectSprite(sprite);
    if (s == nullptr) return;
    s->DrawPart(subimg < 0 ? SpriteImageIndex(self, false) : subimg, left, top, width, height, x, y, 1.0f, 1.0f,
                kSpriteWhite, Draw_GetAlpha());
}

// The tables are private to this source file, so these four accessors are how registration code
// elsewhere reaches them.
GraphicsBuiltinList Graphics_SpriteUVBuiltins() {
    return kSpriteUVBuiltins;
}
GraphicsBuiltinList Graphics_SpriteTextureBuiltins() {
    return kSpriteTextureBuiltins;
}
GraphicsBuiltinList Graphics_SpriteDrawBuiltins() {
    return kSpriteDrawBuiltins;
}
GraphicsBuiltinList Graphics_SpriteDrawExtBuiltins() {
    return kSpriteDrawExtBuiltins;
}
