// The time line manager. A time line's moments are read from its entry by
// the time line records themselves; the manager keeps each entry's place
// in the image and answers look-ups by index and name.
//
// What must stay true: see ResourceList.h; a deleted time line's index
// reads as not existing afterwards (its slot stays empty, so later indices
// never move); time lines added at run time are named "__newtimeline<index>".
#pragma once

#include <cstdint>

#include "engine/IO/GameData_Image.h"

struct CTimeLineEntry {
    uint32_t entryOffset = 0;
};

bool TimeLines_LoadChunk(const CChunk& chunk);
void TimeLines_Free();
CTimeLineEntry* TimeLine_Get(int32_t index);
bool TimeLine_Exists(int32_t index);
const char* TimeLine_GetName(int32_t index);
int32_t TimeLine_FindByName(const char* name);
int32_t TimeLine_Count();
int32_t TimeLines_CountExisting();
int32_t TimeLine_Add();
bool TimeLine_Delete(int32_t index);
