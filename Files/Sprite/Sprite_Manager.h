// The sprite table: the data file's sprites (SPRT) by index and name, the
// sprites the game adds at run time, and the small views of a sprite that
// other areas read (sprite fonts, collision masks).
//
// What must stay true: an index that names no sprite answers null / false;
// the table is emptied at every second pass over the data file, before
// SPRT is read again, so no sprite outlives the file image it points into.
#pragma once

#include <cstdint>

class CSprite;
struct CChunk;
struct TPageEntry;

bool Sprite_Exists(int32_t index);
CSprite* Sprite_Get(int32_t index);
int32_t Sprite_Count();
const char* Sprite_GetName(int32_t index);
int32_t Sprite_Find(const char* name);
// A new sprite from RGBA pixels (red in bits 0-7) cut into `frames` frames
// side by side; answers its index.
int32_t Sprite_AddFromPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t frames,
                             int32_t xorigin, int32_t yorigin);
void Sprite_FreeAll();

// One frame of a sprite as the sprite-font builder needs it: the page
// entry it draws (null for a sprite without a page-entry list, which then
// draws its texture index), the frame's image bounds inside the frame, and
// the sprite's frame size, origin and frame count.
struct SpriteFrameInfo {
    TPageEntry* entry = nullptr;
    int32_t texture = -1;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width = 0, height = 0;
    int32_t xorigin = 0, yorigin = 0;
    int32_t frameCount = 0;
};
// False for an unknown sprite, a sprite without frames or one that is not
// a bitmap sprite; the frame index wraps.
bool Sprite_GetFrameInfo(int32_t sprite, int32_t frame, SpriteFrameInfo* out);

// Makes the sprite table the source of sprite fonts' frames.
void Sprites_LendFramesToFonts();

// SPRT: every entry into a sprite of the table.
bool SPRT_Load(const CChunk& chunk);
// Registers the SPRT reader with the data-file loader.
void Sprites_RegisterChunkReader();
