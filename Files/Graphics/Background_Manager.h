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
// Appends an empty background under a generated name; answers its index.
int32_t Background_AddEmpty();
bool Background_Delete(int32_t index);
void Background_FreeAll();

// BGND: every entry into a background of the table.
bool BGND_Load(const CChunk& chunk);
// Registers the BGND reader with the data-file loader.
void Backgrounds_RegisterChunkReader();
// Makes the background table the source of the tilemaps' tile sets.
void Backgrounds_LendTilesetsToLayers();
