// The growable pointer list of the platform layer, and the runner's two
// deferred change lists of instances built on it.
//
// What must stay true: AddUnique never holds a pointer twice; the item array
// comes from the memory manager and doubles when full.
#pragma once

#include <cstdint>

class CInstance;

struct PointerList {
    void** items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;

    // The index of the pointer, appended when not yet held.
    int32_t AddUnique(void* pointer);
    void Clear();
    // Frees the item array.
    void Free();
};

// Instances to re-sort by depth (or move to their depth's layer), worked off
// and emptied by the main loop.
PointerList& DepthChangeList();
// Instances whose object changed and whose object lists need updating.
PointerList& ObjectChangeList();
