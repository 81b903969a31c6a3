// Time line manager over the shared resource list.
#include "Files/TimeLine/TimeLine_Main.h"

#include "Files/IO/ResourceList.h"

namespace {
// Keeps the time lines in one resource list private to this file. Each function hands its call
// straight to that list, so index tests, naming and adding or deleting entries follow the list's
// rules.
CResourceList<CTimeLineEntry> g_TimeLines("__newtimeline%d");
}

bool TimeLines_LoadChunk(const CChunk& chunk) {
    // The callback records only the entry's offset and returns true, so loading does not parse a
    // time line's contents.
    return g_TimeLines.LoadChunk(chunk, 4, [](CTimeLineEntry& line, const CChunk&, uint32_t entry) {
        line.entryOffset = entry;
        return true;
    });
}
void TimeLines_Free() {
    g_TimeLines.Free();
}
CTimeLineEntry* TimeLine_Get(int32_t index) {
    return g_TimeLines.Get(index);
}
bool TimeLine_Exists(int32_t index) {
    return g_TimeLines.Exists(index);
}
const char* TimeLine_GetName(int32_t index) {
    return g_TimeLines.GetName(index);
}
int32_t TimeLine_FindByName(const char* name) {
    return g_TimeLines.FindByName(name);
}
int32_t TimeLine_Count() {
    return g_TimeLines.Count();
}
int32_t TimeLines_CountExisting() {
    return g_TimeLines.CountExisting();
}
int32_t TimeLine_Add() {
    return g_TimeLines.Add();
}
bool TimeLine_Delete(int32_t index) {
    return g_TimeLines.Delete(index);
}
