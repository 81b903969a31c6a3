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
// The slots that hold a sprite (the debugger's resource report).
int32_t Sprites_CountExisting();
// Every sprite's own textures made again (the graphics start): the frames
// a sprite holds as bitmaps get a texture each; a data-file sprite draws
// from its texture pages and has none.
void Sprites_InitTextures();
// A new sprite from RGBA pixels (red in bits 0-7) cut into `frames` frames
// side by side; answers its index.
int32_t Sprite_AddFromPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t frames,
                             int32_t xorigin, int32_t yorigin);
void Sprite_FreeAll();

// Run-time sprites (Sprite_Add.cpp). Every new sprite is named
// "__newsprite<index>".
// An empty sprite appended to the table.
int32_t Sprite_CreateEmpty();
// From an image file (the save area first, then the game folder) cut into
// frames, or from an http/https URL: the index at once, the sprite empty
// until the download arrives ("Image Loaded" event). -1, with the slot
// taken back, for a file that is not there or does not decode.
int32_t Sprite_Add(const char* name, int32_t frames, bool precise, bool transparent, bool smooth, bool preload,
                   int32_t xorigin, int32_t yorigin);
// The same into an existing slot (revived when empty); a URL answers false
// at once and fills the slot when it arrives.
bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xorigin, int32_t yorigin);
// The alpha variants: local files only (a URL is no file of either place),
// and the image keeps its own alpha whether or not its background is
// removed. Sprite_Add and Sprite_Replace keep it only when they remove no
// background; with `transparent` they make the pixels opaque first.
int32_t Sprite_AddAlpha(const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                        bool preload, int32_t xorigin, int32_t yorigin);
bool Sprite_ReplaceAlpha(int32_t index, const char* name, int32_t frames, bool precise, bool transparent,
                         bool smooth, bool preload, int32_t xorigin, int32_t yorigin);
bool Sprite_Delete(int32_t index);
// A new sprite that copies the given one; -1 for none.
int32_t Sprite_Duplicate(int32_t index);
// A deep copy of the source into the destination slot.
bool Sprite_Assign(int32_t destination, int32_t source);
// Every instance of the current room (active or not) that shows the sprite
// gets its box recomputed.
void Sprite_RefreshInstances(int32_t index);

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
