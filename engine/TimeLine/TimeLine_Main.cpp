// Time line manager over the shared resource list.
#include "engine/TimeLine/TimeLine_Main.h"

#include "engine/IO/ResourceList.h"
#include "engine/Runner/Runner_EventNames.h"
#include "engine/TimeLine/TimeLine_Class.h"

#include <string>

namespace {
// The list holds names and entry offsets; the moments live in the records of TimeLine_Class under
// the same index. Adding, deleting and freeing must therefore deal with both.
CResourceList<CTimeLineEntry> g_TimeLines("__newtimeline%d");

const char* NameForReports(int index) {
    return g_TimeLines.GetName(index);
}
} // namespace

bool TimeLines_LoadChunk(const CChunk& chunk) {
    // This first pass only notes where each entry lies.
    const bool listed = g_TimeLines.LoadChunk(chunk, 4, [](CTimeLineEntry& line, const CChunk&, uint32_t entry) {
        line.entryOffset = entry;
        return true;
    });
    // The old records go even when listing failed, since they belong to the former list.
    TimeLine_FreeRecords();
    if (!listed) return false;
    Names_SetTimeLineLookup(NameForReports);
    // The moments are read once the list stands, so a broken entry leaves
    // no time line behind.
    const DataImage image{chunk.image.data, chunk.image.size};
    for (int32_t i = 0; i < g_TimeLines.Count(); ++i) {
        const CTimeLineEntry* entry = g_TimeLines.Get(i);
        // An empty place in the list gets no record, and the later indices stay as they are.
        if (entry == nullptr) continue;
        auto* record = new CTimeLine();
        std::string error;
        if (!record->LoadFromData(entry->entryOffset, image, &error)) {
            delete record;
            // One broken entry drops the list and the time lines already read, so the load
            // succeeds whole or not at all.
            TimeLines_Free();
            return GameData_Fail(chunk, "time line %d: %s", static_cast<int>(i), error.c_str());
        }
        TimeLine_SetRecord(i, record);
    }
    return true;
}
void TimeLines_Free() {
    g_TimeLines.Free();
    TimeLine_FreeRecords();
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
    const int32_t index = g_TimeLines.Add();
    Names_SetTimeLineLookup(NameForReports);
    // The new time line gets an empty record at once, so that moments can be added to it.
    TimeLine_SetRecord(index, new CTimeLine());
    return index;
}
bool TimeLine_Delete(int32_t index) {
    // The record is deleted only after the list accepts the index; its slot is emptied, not
    // removed, so other indices keep their meaning.
    if (!g_TimeLines.Delete(index)) return false;
    TimeLine_SetRecord(index, nullptr);
    return true;
}
