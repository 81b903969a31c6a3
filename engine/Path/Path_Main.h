// The path manager: one CPathData per index of the PATH chunk, paths made
// at run time, and their copies.
//
// What must stay true: see ResourceList.h; paths added at run time are
// named "__newpath<index>"; an instance names its path by index only, so a
// deleted path leaves an empty slot that reads as missing.
#pragma once

#include <cstdint>

#include "engine/IO/GameData_Image.h"
#include "engine/Path/Path_Class.h"

bool Paths_LoadChunk(const CChunk& chunk);
void Paths_Free();
CPathData* Path_Get(int32_t index);
bool Path_Exists(int32_t index);
const char* Path_GetName(int32_t index);
int32_t Path_FindByName(const char* name);
int32_t Path_Count();
int32_t Paths_CountExisting();
int32_t Path_Add();
// -1 for a missing source.
int32_t Path_Duplicate(int32_t index);
// The target (revived when its slot is empty) becomes a copy of the source;
// a path assigned to itself is reported and refused.
bool Path_Assign(int32_t target, int32_t source);
bool Path_Delete(int32_t index);

// path_start and path_end, registered with the game family.
void Path_RegisterBuiltins();
