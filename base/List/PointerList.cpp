// The growable pointer list and the runner's deferred change lists.
#include "base/List/PointerList.h"

#include "base/MemoryManager.h"

int32_t PointerList::AddUnique(void* pointer) {
    for (int32_t i = 0; i < count; ++i) {
        if (items[i] == pointer) return i;
    }
    if (count == capacity) {
        int32_t grown = capacity > 0 ? capacity * 2 : 32;
        size_t bytes = sizeof(void*) * static_cast<size_t>(grown);
        items = static_cast<void**>(items == nullptr
                                        ? MemoryManager::Allocate(bytes, "Platform/List", __LINE__, true)
                                        : MemoryManager::Resize(items, bytes, "Platform/List", __LINE__));
        capacity = grown;
    }
    items[count] = pointer;
    return count++;
}

void PointerList::Clear() {
    count = 0;
}

void PointerList::Free() {
    if (items != nullptr) MemoryManager::Release(items);
    items = nullptr;
    capacity = 0;
    count = 0;
}

PointerList& DepthChangeList() {
    static PointerList list;
    return list;
}

PointerList& ObjectChangeList() {
    static PointerList list;
    return list;
}
