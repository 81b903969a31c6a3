// The sprite-drawing built-ins, their direct entries and the sprite texture
// queries. Numbers convert as float32, indices and colours as int32.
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

constexpr uint32_t kSpriteWhite = 16777215;

// image_index of the caller, made a whole frame number (floor for the
// built-ins, toward zero for the direct entries).
int32_t SpriteImageIndex(CInstance* self, bool floorIt) {
    if (self == nullptr) return 0;
    const double index = self->GetImageIndex();
    const double whole = floorIt ? std::floor(index) : std::trunc(index);
    if (!(whole > -2.0e9 && whole < 2.0e9)) return 0;
    return static_cast<int32_t>(whole);
}

// The sprite of a direct entry; an unknown index cannot go on.
CSprite* DirectSprite(int32_t sprite) {
    CSprite* s = Sprite_Get(sprite);
    if (s == nullptr) VM_Error("Unable to render sprite %d\n", sprite);
    return s;
}

float SpriteF(const ScriptValue* a, int i) {
    return Arg_GetFloat(a, i);
}
uint32_t SpriteC(const ScriptValue* a, int i) {
    return static_cast<uint32_t>(Arg_GetInt32(a, i));
}

// The "not supported" check of the part, general and four-point draws.
bool SpriteKindSupported(const CSprite* s, const char* builtin) {
    if (s->kind == SPRITE_BITMAP) return true;
    char text[160];
    std::snprintf(text, sizeof text, "%s: not supported for %s", builtin,
                  s->kind == SPRITE_VECTOR ? "vector sprites" : "skeleton based sprites");
    Error_Report(text, false);
    return false;
}

KK_BUILTIN(F_DrawSelf) {
    (void)args, (void)argc;
    if (self == nullptr) return;
    if (!Sprite_Exists(self->spriteIndex)) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return;
    }
    draw_self_direct(self);
}

KK_BUILTIN(F_DrawSprite) {
    BuiltinArgs<4> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    Sprite_Get(sprite)->DrawSimple(frame, SpriteF(a, 2), SpriteF(a, 3));
}

KK_BUILTIN(F_DrawSpriteExt) {
    BuiltinArgs<9> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    Sprite_Get(sprite)->DrawExt(static_cast<float>(frame), SpriteF(a, 2), SpriteF(a, 3), SpriteF(a, 4),
                                SpriteF(a, 5), SpriteF(a, 6), SpriteC(a, 7), SpriteF(a, 8));
}

KK_BUILTIN(F_DrawSpriteStretched) {
    BuiltinArgs<6> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    Sprite_Get(sprite)->DrawStretched(frame, SpriteF(a, 2), SpriteF(a, 3), SpriteF(a, 4), SpriteF(a, 5),
                                      kSpriteWhite, Draw_GetAlpha());
}

KK_BUILTIN(F_DrawSpriteStretchedExt) {
    BuiltinArgs<8> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    Sprite_Get(sprite)->DrawStretched(frame, SpriteF(a, 2), SpriteF(a, 3), SpriteF(a, 4), SpriteF(a, 5),
                                      SpriteC(a, 6), SpriteF(a, 7));
}

KK_BUILTIN(F_DrawSpritePart) {
    BuiltinArgs<8> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    CSprite* s = Sprite_Get(sprite);
    if (!SpriteKindSupported(s, "draw_sprite_part")) return;
    s->DrawPart(frame, SpriteF(a, 2), SpriteF(a, 3), SpriteF(a, 4), SpriteF(a, 5), SpriteF(a, 6), SpriteF(a, 7),
                1.0f, 1.0f, kSpriteWhite, Draw_GetAlpha());
}

KK_BUILTIN(F_DrawSpritePartExt) {
    BuiltinArgs<12> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    CSprite* s = Sprite_Get(sprite);
    if (!SpriteKindSupported(s, "draw_sprite_part_ext")) return;
    s->DrawPart(frame, SpriteF(a, 2), SpriteF(a, 3), SpriteF(a, 4), SpriteF(a, 5), SpriteF(a, 6), SpriteF(a, 7),
                SpriteF(a, 8), SpriteF(a, 9), SpriteC(a, 10), SpriteF(a, 11));
}

KK_BUILTIN(F_DrawSpriteGeneral) {
    BuiltinArgs<16> a(argc, args);
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    CSprite* s = Sprite_Get(sprite);
    if (!SpriteKindSupported(s, "draw_sprite_general")) return;
    s->DrawGeneral(frame, SpriteF(a, 2), SpriteF(a, 3), SpriteF(a, 4), SpriteF(a, 5), SpriteF(a, 6), SpriteF(a, 7),
                   SpriteF(a, 8), SpriteF(a, 9), SpriteF(a, 10), SpriteC(a, 11), SpriteC(a, 12), SpriteC(a, 13),
                   SpriteC(a, 14), SpriteF(a, 15));
}

KK_BUILTIN(F_DrawSpritePos) {
    BuiltinArgs<11> a(argc, args);
    const int32_t sprite = Arg_GetInt32(a, 0);
    CSprite* s = Sprite_Get(sprite);
    if (s == nullptr) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return;
    }
    if (!SpriteKindSupported(s, "draw_sprite_pos")) return;
    s->DrawPos(Arg_GetInt32(a, 1), SpriteF(a, 2), SpriteF(a, 3), SpriteF(a, 4), SpriteF(a, 5), SpriteF(a, 6),
               SpriteF(a, 7), SpriteF(a, 8), SpriteF(a, 9), 0xFFFFFFFFu, SpriteF(a, 10));
}

void SpriteTiled(CInstance* self, const ScriptValue* a, float xscale, float yscale, uint32_t colour, float alpha) {
    int32_t sprite, frame;
    if (!Builtin_GetSpriteFrameArgs(self, a, &sprite, &frame)) return;
    const CRoomData* room = Run_Room();
    const float w = room != nullptr ? static_cast<float>(room->width) : 0.0f;
    const float h = room != nullptr ? static_cast<float>(room->height) : 0.0f;
    Sprite_Get(sprite)->DrawTiled(frame, SpriteF(a, 2), SpriteF(a, 3), xscale, yscale, true, true, 0.0f, 0.0f, w, h,
                                  colour, alpha);
}

KK_BUILTIN(F_DrawSpriteTiled) {
    BuiltinArgs<4> a(argc, args);
    SpriteTiled(self, a, 1.0f, 1.0f, kSpriteWhite, Draw_GetAlpha());
}

KK_BUILTIN(F_DrawSpriteTiledExt) {
    BuiltinArgs<8> a(argc, args);
    SpriteTiled(self, a, SpriteF(a, 4), SpriteF(a, 5), SpriteC(a, 6), SpriteF(a, 7));
}

// Vector shapes: only vector sprites have items to draw or test.
KK_BUILTIN(F_DrawShape) {
    BuiltinArgs<12> a(argc, args);
    CSprite* s = Sprite_Get(Arg_GetInt32(a, 0));
    if (s == nullptr) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return;
    }
    // One statement each, so that the arguments are read first to last.
    const int32_t item = Arg_GetInt32(a, 1), depth = Arg_GetInt32(a, 2), clipDepth = Arg_GetInt32(a, 3);
    float f[5];
    for (int i = 0; i < 5; ++i)
        f[i] = Arg_GetFloat(a, 4 + i);
    const auto c1 = static_cast<uint32_t>(Arg_GetInt32(a, 9)), c2 = static_cast<uint32_t>(Arg_GetInt32(a, 10));
    s->DrawShape(item, depth, clipDepth, f[0], f[1], f[2], f[3], f[4], c1, c2, Arg_GetFloat(a, 11));
}
// Its worker draws nothing, but the arguments are read as for a draw, so a
// value of the wrong kind is reported as it would be there.
KK_BUILTIN(F_DrawShapeString) {
    BuiltinArgs<11> a(argc, args);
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
    ScriptValue_SetBool(&result, false);
    const CSprite* s = Sprite_Get(Arg_GetInt32(a, 0));
    if (s == nullptr) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return;
    }
    const int32_t item = Arg_GetInt32(a, 1);
    float f[7];
    for (int i = 0; i < 7; ++i)
        f[i] = Arg_GetFloat(a, 2 + i);
    ScriptValue_SetBool(&result, s->CollisionShape(item, f[0], f[1], f[2], f[3], f[4], f[5], f[6]));
}

// sprite_get_uvs and sprite_get_texture share their sprite and frame rules.
CSprite* SpriteForTexture(CInstance* self, const ScriptValue* a, int32_t* frame) {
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
    if (s == nullptr) return;
    if (s->kind != SPRITE_BITMAP) {
        Error_Report("sprite_get_uvs: not supported for vector sprites", false);
        return;
    }
    const TPageEntry* e = s->HasPageEntries() ? s->FrameEntry(frame) : nullptr;
    const TextureEntry* t = e != nullptr ? Texture_GetEntry(e->texture) : nullptr;
    if (e == nullptr || t == nullptr || t->width <= 0 || t->height <= 0) {
        Result_SetRealArray(result, {0, 0, 1, 1, 0, 0, 1, 1});
        return;
    }
    const double tw = t->width, th = t->height;
    const double uw = e->untrimmedWidth != 0 ? e->untrimmedWidth : 1;
    const double uh = e->untrimmedHeight != 0 ? e->untrimmedHeight : 1;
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
        ScriptValue_SetReal(&result, -1.0);
        return;
    }
    // Texture values are handles (a texture index or a page-entry handle),
    // never addresses; game code hands them back to the texture built-ins.
    ScriptValue_SetPtr(&result, reinterpret_cast<void*>(static_cast<intptr_t>(s->GetFrameTexture(frame))));
}

const GraphicsBuiltin kSpriteUVBuiltins[] = {{"sprite_get_uvs", F_SpriteGetUVs, 2}};
const GraphicsBuiltin kSpriteTextureBuiltins[] = {{"sprite_get_texture", F_SpriteGetTexture, 2}};
const GraphicsBuiltin kSpriteDrawBuiltins[] = {
    {"collision_shape", F_CollisionShape, 9}, {"draw_self", F_DrawSelf, 0},
    {"draw_sprite", F_DrawSprite, 4},         {"draw_shape", F_DrawShape, 12},
    {"draw_shape_string", F_DrawShapeString, 11},
};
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

bool Builtin_GetSpriteFrameArgs(CInstance* self, const ScriptValue* args, int32_t* sprite, int32_t* frame) {
    *frame = Arg_GetInt32(args, 1);
    if (*frame < 0) *frame = SpriteImageIndex(self, true);
    *sprite = Arg_GetInt32(args, 0);
    if (!Sprite_Exists(*sprite)) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return false;
    }
    return true;
}

void draw_self_direct(CInstance* self) {
    if (self == nullptr) return;
    CSprite* s = Sprite_Get(self->spriteIndex);
    if (s == nullptr) {
        Error_Report("Trying to draw non-existing sprite.", false);
        return;
    }
    // A skeleton sprite poses and draws self's own skeleton.
    CInstance* const outer = Skeleton_GetOwner();
    Skeleton_SetOwner(self);
    s->DrawExt(self->imageIndex, self->x, self->y, self->xScale, self->yScale, self->angle, self->blend,
               self->alpha);
    Skeleton_SetOwner(outer);
}

void draw_sprite_direct(CInstance* self, int32_t sprite, int32_t subimg, float x, float y) {
    CSprite* s = DirectSprite(sprite);
    if (s == nullptr) return;
    s->DrawSimple(subimg < 0 ? SpriteImageIndex(self, false) : subimg, x, y);
}

void draw_sprite_ext_direct(CInstance* self, int32_t sprite, int32_t subimg, float x, float y, float xscale,
                            float yscale, float angle, int32_t colour, float alpha) {
    CSprite* s = DirectSprite(sprite);
    if (s == nullptr) return;
    const int32_t frame = subimg < 0 ? SpriteImageIndex(self, false) : subimg;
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
