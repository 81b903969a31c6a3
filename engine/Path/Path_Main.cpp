// Path manager over the shared resource list.
#include "engine/Path/Path_Main.h"

#include "engine/Code/Code_Error.h"
#include "engine/IO/ResourceList.h"

namespace {
CResourceList<CPathData> g_Paths("__newpath%d");
}

bool Paths_LoadChunk(const CChunk& chunk) {
    // The callback's result is the result for that entry: a path whose points can not be read
    // hands back what GameData_Fail returns, after the entry's offset is put into the message.
    return g_Paths.LoadChunk(chunk, kPathEntryHeaderBytes, [](CPathData& path, const CChunk& c, uint32_t entry) {
        if (path.LoadFromChunk(c.image, entry)) return true;
        return GameData_Fail(c, "the points of the path at %u lie outside the file", entry);
    });
}
void Paths_Free() {
    g_Paths.Free();
}
CPathData* Path_Get(int32_t index) {
    return g_Paths.Get(index);
}
bool Path_Exists(int32_t index) {
    return g_Paths.Exists(index);
}
const char* Path_GetName(int32_t index) {
    return g_Paths.GetName(index);
}
int32_t Path_FindByName(const char* name) {
    return g_Paths.FindByName(name);
}
int32_t Path_Count() {
    return g_Paths.Count();
}
int32_t Paths_CountExisting() {
    return g_Paths.CountExisting();
}
int32_t Path_Add() {
    return g_Paths.Add();
}
int32_t Path_Duplicate(int32_t index) {
    // Checked before Add, so a missing source leaves no empty new path behind.
    if (!g_Paths.Exists(index)) return -1;
    const int32_t copy = g_Paths.Add();
    // Both paths are looked up by index after Add, so no pointer is held across the call that
    // extends the list.
    g_Paths.Get(copy)->Assign(*g_Paths.Get(index));
    return copy;
}
bool Path_Assign(int32_t target, int32_t source) {
    // The target only has to lie within the list, while the source must exist; a missing path
    // assigned to itself therefore fails here, without the report below.
    if (target < 0 || target >= g_Paths.Count() || !g_Paths.Exists(source)) return false;
    if (target == source) {
        Error_Report("ERROR: Can not assign a path to itself!", false);
        return false;
    }
    g_Paths.Revive(target)->Assign(*g_Paths.Get(source));
    return true;
}
bool Path_Delete(int32_t index) {
    return g_Paths.Delete(index);
}
