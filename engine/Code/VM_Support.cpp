// The with-list, slot sizes and breakpoint table. Main thread only.
#include "engine/Code/VM_Support.h"

namespace {

// The sentinel's links point at itself from static initialisation on, so the list is empty and
// usable before any call. The link offset stays 0 until WithList_SetLinkOffset runs.
WithList g_withList = {{&g_withList.sentinel, &g_withList.sentinel, nullptr}, 0};
BreakpointTable g_breakpoints;

void Unlink(WithListLink* link) {
    link->previous->next = link->next;
    link->next->previous = link->previous;
}

} // namespace

WithList& WithList_Get() {
    return g_withList;
}
void WithList_SetLinkOffset(int32_t offset) {
    g_withList.linkOffset = offset;
}

void WithList_ResetLink(WithListLink* link) {
    link->next = link;
    link->previous = link;
    link->owner = nullptr;
}

// LinkOf and InstanceOf add and subtract the same offset, so it must not change while instances
// are linked, or WithList_Drain would answer wrong addresses.
WithListLink* WithList_LinkOf(void* instance) {
    return reinterpret_cast<WithListLink*>(static_cast<char*>(instance) + g_withList.linkOffset);
}

static void* InstanceOf(WithListLink* link) {
    return reinterpret_cast<char*>(link) - g_withList.linkOffset;
}

bool WithList_AppendNew(void* instance) {
    WithList& list = g_withList;
    WithListLink* link = WithList_LinkOf(instance);
    const bool wasIn = link->owner == &list;
    // An instance already in the list moves to the end instead of appearing twice: with A, B, C
    // linked, appending A gives B, C, A and answers true.
    if (wasIn) Unlink(link);
    WithList_ResetLink(link);
    WithListLink* last = list.sentinel.previous;
    link->previous = last;
    link->next = &list.sentinel;
    last->next = link;
    list.sentinel.previous = link;
    link->owner = &list;
    return wasIn;
}

void WithList_Append(void* instance) {
    WithList_AppendNew(instance);
}

void** WithList_Drain(void** array) {
    WithListLink* sentinel = &g_withList.sentinel;
    void* preceding = nullptr;
    WithListLink* link = sentinel->next;
    while (link != sentinel) {
        // The successor is read first because WithList_ResetLink points the link at itself. For A,
        // B, C the array receives null, A, B; C itself is not written, and the array needs one
        // slot per element.
        WithListLink* next = link->next;
        *array++ = preceding;
        preceding = InstanceOf(link);
        WithList_ResetLink(link);
        link = next;
    }
    sentinel->next = sentinel;
    sentinel->previous = sentinel;
    return array;
}

int VM_SlotSize(int dataType) {
    switch (dataType) {
    case 0:
    case 3:
        return 8;
    case 5:
        return 16;
    case 1:
    case 2:
    case 4:
        return 4;
    case 6:
        // A string slot holds a pointer, which keeps all its bits.
        return static_cast<int>(sizeof(const char*));
    default:
        return 0;
    }
}

BreakpointTable& BreakpointTable_Get() {
    return g_breakpoints;
}

void BreakpointTable_Clear() {
    for (BreakpointRecord& r : g_breakpoints.records)
        r = BreakpointRecord{0, -1, {}};
}

void BreakpointTable_Reset() {
    BreakpointTable_Clear();
    g_breakpoints.count = 0;
}

// All records are searched, whatever the count says. Free records carry address -1, so a lookup of
// -1 answers the first free one.
BreakpointRecord* BreakpointTable_Find(int32_t address) {
    for (BreakpointRecord& r : g_breakpoints.records) {
        if (r.address == address) return &r;
    }
    return nullptr;
}

void Runner_ShutdownHook() {}
