// With-iteration over targets, and the target counts of instance_exists and
// instance_number.
//
// Must stay true: see Code_With.h. The with-list is process-wide; an object
// block is collected completely before it runs, so nested blocks are safe.
#include "engine/Code/Code_With.h"

#include <cstddef>

#include "engine/Code/Code_Access.h"
#include "engine/Code/VM_Support.h"
#include "base/MemoryManager.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

constexpr const char* kWithTag = "Files/Code/Code_With";

CInstance** NewList(int32_t slots) {
    return static_cast<CInstance**>(MM_ALLOC(sizeof(CInstance*) * static_cast<size_t>(slots), kWithTag));
}

// The with-list finds an instance's link by its offset in the record.
void EnsureLinkOffset(CInstance* instance) {
    const auto offset = static_cast<int32_t>(reinterpret_cast<char*>(&instance->withLink) -
                                             reinterpret_cast<char*>(static_cast<void*>(instance)));
    WithList_SetLinkOffset(offset);
}

// Runs the block once with the list {null}.
int32_t Single(WithIterator* it, CInstance** self, CInstance** other, CInstance* newSelf) {
    it->list = NewList(1);
    it->list[0] = nullptr;
    it->cursor = it->list + 1;
    *other = it->savedSelf;
    *self = newSelf;
    return 1;
}

void AppendCounting(InstanceSpan span, int32_t ownObject) {
    for (int32_t i = 0; i < span.count; ++i) {
        CInstance* instance = span.items[i];
        if (!Instance_Counts(instance)) continue;
        if (ownObject >= 0 && instance->objectIndex != ownObject) continue;
        EnsureLinkOffset(instance);
        WithList_Append(instance);
    }
}

} // namespace

void WithList_Clear() {
    WithList& list = WithList_Get();
    WithListLink* link = list.sentinel.next;
    while (link != &list.sentinel) {
        WithListLink* next = link->next;
        WithList_ResetLink(link);
        link = next;
    }
    list.sentinel.next = &list.sentinel;
    list.sentinel.previous = &list.sentinel;
}

int32_t VM_WithBegin(WithIterator* it, CInstance** self, CInstance** other, int32_t target) {
    it->savedSelf = *self;
    it->savedOther = *other;
    it->list = nullptr;
    it->cursor = nullptr;
    switch (target) {
    case -1:
    case -6:
        return Single(it, self, other, *self);
    case -2:
        return Single(it, self, other, it->savedOther);
    case -4:
    case -5:
    case -7:
        return -1;
    default:
        break;
    }
    if (target == kTargetAll) {
        IInstanceTargets* world = Target_World();
        InstanceSpan room = world != nullptr ? world->RoomInstances() : InstanceSpan{nullptr, 0};
        int32_t n = 0;
        CInstance* last = nullptr;
        for (int32_t i = 0; i < room.count; ++i)
            if (Instance_Counts(room.items[i])) {
                ++n;
                last = room.items[i];
            }
        if (n == 0) return 0;
        it->list = NewList(n);
        CInstance** at = it->list;
        *at++ = nullptr;
        for (int32_t i = 0; i < room.count; ++i)
            if (Instance_Counts(room.items[i]) && room.items[i] != last) *at++ = room.items[i];
        it->cursor = at;
        *self = last;
        *other = it->savedSelf;
        return n;
    }
    if (target >= kInstanceIdBase) {
        IInstanceTargets* world = Target_World();
        CInstance* instance = world != nullptr ? world->FindInstance(target) : nullptr;
        if (!Instance_Counts(instance)) return 0;
        return Single(it, self, other, instance);
    }
    if (target >= 0) return VM_WithCollectObject(it, self, other, target);
    return 0;
}

int32_t VM_WithCollectObject(WithIterator* it, CInstance** self, CInstance** other, int32_t objectIndex) {
    IInstanceTargets* world = Target_World();
    if (world == nullptr || world->ObjectName(objectIndex) == nullptr) return 0;
    WithList_Clear();
    AppendCounting(world->ObjectInstances(objectIndex), -1);
    // Queued instances match only by their own object.
    AppendCounting(world->DeferredQueue(0), objectIndex);
    AppendCounting(world->DeferredQueue(1), objectIndex);
    WithList& list = WithList_Get();
    int32_t n = 0;
    for (WithListLink* link = list.sentinel.next; link != &list.sentinel; link = link->next)
        ++n;
    if (n == 0) return 0;
    auto* last = static_cast<CInstance*>(
        static_cast<void*>(reinterpret_cast<char*>(list.sentinel.previous) - list.linkOffset));
    it->list = NewList(n);
    *other = it->savedSelf;
    it->cursor = reinterpret_cast<CInstance**>(WithList_Drain(reinterpret_cast<void**>(it->list)));
    *self = last;
    WithList_Clear();
    return n;
}

bool VM_WithNext(WithIterator* it, CInstance** self) {
    if (it->list == nullptr || it->cursor <= it->list) return false;
    --it->cursor;
    if (*it->cursor == nullptr) return false;
    *self = *it->cursor;
    return true;
}

void VM_WithEnd(WithIterator* it, CInstance** self, CInstance** other) {
    MemoryManager::Release(it->list);
    it->list = nullptr;
    it->cursor = nullptr;
    *self = it->savedSelf;
    *other = it->savedOther;
}

bool instance_exists_direct(CInstance* self, CInstance* other, int32_t target) {
    return instance_number_direct(self, other, target) > 0;
}

int32_t instance_number_direct(CInstance* self, CInstance* other, int32_t target) {
    // A self or other that is no instance (the global object of global code,
    // the struct of a struct method) does not exist as one, and has no
    // instance fields to read.
    auto counts = [](CInstance* one) { return Instance_IsInstance(one) && Instance_Counts(one) ? 1 : 0; };
    if (target == kTargetSelf) return counts(self);
    if (target == kTargetOther) return counts(other);
    IInstanceTargets* world = Target_World();
    if (world == nullptr) return 0;
    auto count = [](InstanceSpan span, int32_t own) {
        int32_t n = 0;
        for (int32_t i = 0; i < span.count; ++i)
            if (Instance_Counts(span.items[i]) && (own < 0 || span.items[i]->objectIndex == own)) ++n;
        return n;
    };
    if (target == kTargetAll) return count(world->RoomInstances(), -1);
    if (target >= kInstanceIdBase) return Instance_Counts(world->FindInstance(target)) ? 1 : 0;
    // An object's count takes in the deferred queues' instances of that very
    // object too, as the instance count of the rooms does.
    if (target >= 0) return count(world->ObjectInstances(target), -1) + count(world->DeferredQueue(0), target) +
                            count(world->DeferredQueue(1), target);
    return 0;
}
