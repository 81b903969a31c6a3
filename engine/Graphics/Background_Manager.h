// The background table: the data file's backgrounds and tile sets (BGND) by
// index and name, and the backgrounds the game adds at run time.
//
// What must stay true: an index that names no background answers null /
// false; the table is emptied at every second pass over the data file,
// before BGND is read again, so no background outlives the file image it
// points into.
#pragma once

#include <cstdint>

class CBackground;
struct CChunk;

bool Background_Exists(int32_t index);
CBackground* Background_Get(int32_t index);
int32_t Background_Count();
const char* Background_GetName(int32_t index);
int32_t Background_Find(const char* name);
// The slots that hold a background.
int32_t Backgrounds_CountExisting();
// Every background's own texture made again (the graphics start); one
// read from the data file draws from its texture page and has none.
void Backgrounds_InitTextures();
// Appends an empty background under a generated name; answers its index.
int32_t Background_AddEmpty();
bool Background_Delete(int32_t index);
void Background_FreeAll();

// From an image file (JPEG, GIF or PNG) looked up in the save area, then in
// the game folder: the new index, or -1 (no slot added) when neither has
// the file. A file that does not decode still gives a background, without
// a texture. An http:// or https:// name adds an empty slot at once and
// downloads into it; the Image Loaded event (60) tells when it has come.
int32_t Background_Add(const char* name, bool removeBack, bool smooth, bool preload);
// Loads the file into an existing slot (an empty one gets a record first);
// false for an index outside the table or a file neither place has. A URL
// downloads into the slot later and answers false now.
bool Background_Replace(int32_t index, const char* name, bool removeBack, bool smooth, bool preload);
// The alpha variants: local files only (a URL is no file of either place),
// and the image keeps its own alpha whether or not its background is
// removed; the two above keep it only when they remove no background.
int32_t Background_AddAlpha(const char* name, bool removeBack, bool smooth, bool preload);
bool Background_ReplaceAlpha(int32_t index, const char* name, bool removeBack, bool smooth, bool preload);
// A copy under a new index, or -1 for a missing background.
int32_t Background_Duplicate(int32_t index);
// The target (an empty slot gets a record first) becomes a copy of the
// source; false when either index is outside the table or the source is
// missing.
bool Background_Assign(int32_t target, int32_t source);

// BGND: every entry into a background of the table.
bool BGND_Load(const CChunk& chunk);
// Registers the BGND reader with the data-file loader.
void Backgrounds_RegisterChunkReader();
// Makes the background table the source of the tilemaps' tile sets.
void Backgrounds_LendTilesetsToLayers();
