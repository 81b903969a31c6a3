// The sprite-drawing built-ins and the direct entries compiled game code
// calls with native arguments (draw_sprite_ext is the game's most frequent
// drawing call).
//
// What must stay true: a built-in given an unknown sprite reports the
// non-fatal "Trying to draw non-existing sprite." and draws nothing; a
// direct entry given one raises the fatal "Unable to render sprite %d".
// A subimg below 0 means the calling instance's image_index.
#pragma once

#include <cstdint>

#include "engine/Graphics/Function_Graphics.h"

class CInstance;

void draw_self_direct(CInstance* self);
void draw_sprite_direct(CInstance* self, int32_t sprite, int32_t subimg, float x, float y);
void draw_sprite_ext_direct(CInstance* self, int32_t sprite, int32_t subimg, float x, float y, float xscale,
                            float yscale, float angle, int32_t colour, float alpha);
void draw_sprite_part_direct(CInstance* self, int32_t sprite, int32_t subimg, float left, float top, float width,
                             float height, float x, float y);

// Sprite and frame arguments 0 and 1 of a sprite built-in: false (after the
// non-fatal report) for an unknown sprite.
bool Builtin_GetSpriteFrameArgs(CInstance* self, const ScriptValue* args, int32_t* sprite, int32_t* frame);

// Registration groups.
GraphicsBuiltinList Graphics_SpriteUVBuiltins();      // sprite_get_uvs
GraphicsBuiltinList Graphics_SpriteTextureBuiltins(); // sprite_get_texture
GraphicsBuiltinList Graphics_SpriteDrawBuiltins();    // collision_shape .. draw_shape_string
GraphicsBuiltinList Graphics_SpriteDrawExtBuiltins(); // draw_sprite_ext .. draw_sprite_tiled_ext
