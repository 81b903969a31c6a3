// The path manager. A path's points and settings are read from its entry
// by the path records themselves; the manager keeps each entry's place in
// the image for them and answers look-ups by index and name.
//
// What must stay true: see ResourceList.h; paths added at run time are
// named "__newpath<index>".
#pragma once

#include <cstdint>

#include "Files/IO/GameData_Image.h"

struct CPathEntry {
    uint32_t entryOffset = 0; // 0 for a path made at run time
};

bool Paths_LoadChunk(const CChunk& chunk);
void Paths_Free();
CPathEntry* Path_Get(int32_t index);
bool Path_Exists(int32_t index);
const char* Path_GetName(int32_t index);
int32_t Path_FindByName(const char* name);
int32_t Path_Count();
int32_t Paths_CountExisting();
int32_t Path_Add();
bool Path_Delete(int32_t index);
