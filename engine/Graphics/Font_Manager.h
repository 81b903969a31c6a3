// The font table: fonts of the data file's FONT chunk, fonts added at run
// time from font files ("__newfont<index>") and from sprites, their names,
// and the font members of the resource built-ins.
//
// What must stay true: an index is checked before use (a bad one gives
// null, never a read outside the table); the FONT reader fails the load
// with a message on a damaged entry and leaves no half-read font behind;
// deleting a font frees its glyph cache texture. Main thread only.
#pragma once

#include <cstdint>

#include "engine/Graphics/Function_Graphics.h"

class CFontBX;
struct CChunk;

CFontBX* Font_Get(int32_t index);
bool Font_Exists(int32_t index);
// "<undefined>" for an index that names no font.
const char* Font_GetName(int32_t index);
int32_t Font_Count();
// The slots that hold a font (a deleted font leaves its slot empty).
int32_t Fonts_CountExisting();

bool Fonts_LoadChunk(const CChunk& chunk);
void Fonts_DeleteAll();
// Shutdown: every font's texture first, then the fonts.
void Fonts_Shutdown();
void Fonts_RegisterChunkReaders();

int32_t Font_Add(const char* fileName, float size, bool bold, bool italic, int32_t first, int32_t last);
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation);
bool Font_ReplaceSprite(int32_t font, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceSpriteExt(int32_t font, int32_t sprite, const char* characters, bool proportional,
                           int32_t separation);
bool Font_Delete(int32_t index);

// The font members of the resource family ("Resource..").
// font_set_cache_size sits among the sprite members of the family.
void ResourceFunctions_RegisterFontCacheSize();
void ResourceFunctions_RegisterFonts();
// font_get_texture and font_get_uvs (graphics group "sprite_get_uvs .. font_get_texture").
GraphicsBuiltinList Graphics_FontUVBuiltins();
GraphicsBuiltinList Graphics_FontTextureBuiltins();
