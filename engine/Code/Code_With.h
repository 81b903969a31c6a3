// With-iteration: a block runs once for self or other, or once for each
// instance a target names, with self switched to that instance and other
// to the block's previous self.
//
// Must stay true: the instances are collected once, at the start (the block
// sees a snapshot: one destroyed during the block is still visited, one
// created is not); visits go from the last collected to the first; the
// list's first slot is null, so walking down needs no count; VM_WithEnd
// restores self and other however the block was left.
#pragma once

#include <cstdint>

class CInstance;

struct WithIterator {
    CInstance* savedSelf;
    CInstance* savedOther;
    CInstance** list;
    CInstance** cursor;
};

// Number of instances; the block runs only when it is above 0 (-1 for the
// target codes that take no block).
int32_t VM_WithBegin(WithIterator* it, CInstance** self, CInstance** other, int32_t target);
bool VM_WithNext(WithIterator* it, CInstance** self);
void VM_WithEnd(WithIterator* it, CInstance** self, CInstance** other);
int32_t VM_WithCollectObject(WithIterator* it, CInstance** self, CInstance** other, int32_t objectIndex);
void WithList_Clear();

// Direct entries of instance_exists and instance_number.
bool instance_exists_direct(CInstance* self, CInstance* other, int32_t target);
int32_t instance_number_direct(CInstance* self, CInstance* other, int32_t target);
