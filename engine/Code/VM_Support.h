// Small services the bytecode interpreter and the debugger link rely on:
// the interpreter's with-list of instances, the size of its stack slots and
// the breakpoint table.
//
// Must stay true: an instance's with-list link points at itself (owner
// null) whenever it is in no list, and the empty list's sentinel points at
// itself both ways.
#pragma once

#include <cstdint>

struct WithList;

// The link every instance carries at the with-list's link offset.
struct WithListLink {
    WithListLink* next;
    WithListLink* previous;
    WithList* owner;
};

// A circular doubly linked list with a sentinel: sentinel.next is the
// first element, sentinel.previous the last.
struct WithList {
    WithListLink sentinel;
    int32_t linkOffset;
};

// The interpreter's list; instances are addressed through the link offset
// set once the instance layout is known.
WithList& WithList_Get();
void WithList_SetLinkOffset(int32_t offset);
// A link that belongs to no list.
void WithList_ResetLink(WithListLink* link);
WithListLink* WithList_LinkOf(void* instance);

void WithList_Append(void* instance);
// As WithList_Append; answers whether the instance was in the list before.
bool WithList_AppendNew(void* instance);
// Empties the list into the array: for each element in order, the instance
// before it in the walk (null for the first). Answers the slot past the
// last one written.
void** WithList_Drain(void** array);

// Bytes of an interpreter stack slot of the data type (0 double, 1 float,
// 2 int32, 3 int64, 4 bool, 5 variable, 6 string: a text pointer); 0 for
// an unknown type.
int VM_SlotSize(int dataType);

struct BreakpointRecord {
    int32_t word;    // 0 when free
    int32_t address; // the code address, -1 when free
    uint8_t data[8];
};
static_assert(sizeof(BreakpointRecord) == 16);

constexpr int kBreakpointCount = 255;

struct BreakpointTable {
    BreakpointRecord records[kBreakpointCount];
    int32_t count;
};

BreakpointTable& BreakpointTable_Get();
// Every record free and the count 0 (at start-up).
void BreakpointTable_Reset();
// Every record free; the count stays.
void BreakpointTable_Clear();
// The first record at the address, or null.
BreakpointRecord* BreakpointTable_Find(int32_t address);

// Called at runner shutdown; nothing of these services needs tearing down.
void Runner_ShutdownHook();
