// Path manager over the shared resource list.
#include "Files/Path/Path_Main.h"

#include "Files/IO/ResourceList.h"

namespace {
// Keeps the paths in one list owned by this file, filled by Paths_LoadChunk and emptied by
// Paths_Free, with each call here passing straight through to that list.
CResourceList<CPathEntry> g_Paths("__newpath%d");
}

bool Paths_LoadChunk(const CChunk& chunk) {
    return g_Paths.LoadChunk(chunk, 4, [](CPathEntry& path, const CChunk&, uint32_t entry) {
        // Keeps just the entry's place in the image, so the offset is useful only while that image
        // is loaded.
        path.entryOffset = entry;
        return true;
    });
}
void Paths_Free() {
    g_Paths.Free();
}
CPathEntry* Path_Get(int32_t index) {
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
bool Path_Delete(int32_t index) {
    return g_Paths.Delete(index);
}
