// Value slot storage shared by the list, stack, queue, priority-queue and
// grid classes: one memory-manager block of ScriptValue slots whose new part is
// zero (the real 0, which owns nothing), and the collector's view of a run
// of slots.
//
// What must stay true: a slot is either zero bytes or a value that owns what
// it holds; growing never moves a reference from one owner to two; a slot
// moved to another place as raw bytes takes the ownership of its array
// along, so no array is left owned by a place that no longer holds it.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/Code/ScriptValue.h"
#include "base/MemoryManager.h"
#include "engine/ScriptObjects/GarbageCollector.h"

constexpr const char* kDsSupportTag = "Files/Support/Support_Data_Structures";

// Grows the block to slots (never shrinks); the new slots are real 0. A
// block that has to move takes its slots along with the ownership of their
// arrays (ScriptValue_ResizeCells).
inline void DsSlots_Grow(ScriptValue*& block, int32_t* capacity, int32_t slots) {
    if (slots <= *capacity) return;
    block = ScriptValue_ResizeCells(block, *capacity, sizeof(ScriptValue) * static_cast<size_t>(slots), kDsSupportTag,
                                    __LINE__);
    std::memset(static_cast<void*>(block + *capacity), 0,
                sizeof(ScriptValue) * static_cast<size_t>(slots - *capacity));
    *capacity = slots;
}

// Moves n slots from from to to (the runs may overlap) as one block: no
// reference changes hands, and each array a moved slot owned is owned at
// its new place. The owners follow in the order the slots went, so no
// owner already moved is taken for one still at its old place.
inline void DsSlots_MoveBlock(ScriptValue* to, const ScriptValue* from, int64_t n) {
    if (n <= 0 || to == from) return;
    std::memmove(static_cast<void*>(to), from, sizeof(ScriptValue) * static_cast<size_t>(n));
    const uintptr_t old = reinterpret_cast<uintptr_t>(from);
    const bool upwards = to > from;
    for (int64_t k = 0; k < n; ++k) {
        const int64_t i = upwards ? n - 1 - k : k;
        if (to[i].Kind() == VALUE_ARRAY)
            ScriptValue_OwnerMoved(&to[i], old + static_cast<uintptr_t>(i) * sizeof(ScriptValue));
    }
}

// Swaps two slots as they stand: no reference changes hands, and an array
// stays owned by the value that owned it, at its new place.
inline void DsSlots_Swap(ScriptValue* a, ScriptValue* b) {
    ScriptValue kept;
    ScriptValue_Relocate(&kept, a);
    ScriptValue_Relocate(a, b);
    ScriptValue_Relocate(b, &kept);
    // The kept bytes were only passing through.
    std::memset(static_cast<void*>(&kept), 0, sizeof kept);
}

// A fresh zeroed block of n slots (null for none).
inline ScriptValue* DsSlots_New(int64_t n) {
    if (n <= 0) return nullptr;
    return static_cast<ScriptValue*>(
        MemoryManager::Allocate(sizeof(ScriptValue) * static_cast<size_t>(n), kDsSupportTag, __LINE__, true));
}

// Releases every slot of a run and makes it undefined.
inline void DsSlots_FreeValues(ScriptValue* block, int64_t n) {
    for (int64_t i = 0; i < n; ++i)
        ScriptValue_Free(&block[i]);
}

// Stores a raw slot over a slot whose contents have already been released
// or moved away: no reference changes hands.
inline void DsSlots_MoveRaw(ScriptValue* to, const ScriptValue* from) {
    std::memcpy(static_cast<void*>(to), from, sizeof(ScriptValue));
}

// Kinds whose value copy is the payload as it stands: no reference to take,
// no collector barrier to pass.
inline bool DsSlots_PlainKind(uint32_t kind) {
    switch (kind & KIND_MASK) {
    case VALUE_REAL:
    case VALUE_PTR:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
        return true;
    default:
        return false;
    }
}

// dest = source, the value copy (a copy never owns a pointer's object).
// When dest holds no reference and source is a plain value or a text it is
// done here, in place; every other pair goes through the value's own
// assignment.
inline void DsSlots_Assign(ScriptValue& dest, const ScriptValue& source) {
    if (!dest.NeedsRelease()) {
        // A text into a slot that holds nothing: the one reference taken
        // here, no temporary (a map walk hands out its keys this way).
        const bool text = (source.kind & KIND_MASK) == VALUE_STRING;
        if (text || DsSlots_PlainKind(source.kind)) {
            if (text && source.str != nullptr) source.str->AddRef();
            dest.i64 = source.i64;
            dest.flags = source.flags & ~VALUE_FLAG_OWNED;
            dest.kind = source.kind;
            return;
        }
    }
    dest = source;
}

inline void DsSlots_MakeZero(ScriptValue* slot) {
    std::memset(static_cast<void*>(slot), 0, sizeof(ScriptValue));
}

inline bool DsSlots_HoldsObject(const ScriptValue& v) {
    const uint32_t kind = v.kind & KIND_MASK;
    return (kind == VALUE_OBJECT || kind == VALUE_ACCESSOR) && v.obj != nullptr;
}

inline void DsSlots_GCMark(const ScriptValue* block, int64_t n, uint32_t* bitmap, int32_t bits) {
    for (int64_t i = 0; i < n; ++i)
        if (DsSlots_HoldsObject(block[i])) ScriptValue_MarkObject(&block[i], bitmap, bits);
}

inline void DsSlots_GCCollect(const ScriptValue* block, int64_t n, GCObjectList* list) {
    for (int64_t i = 0; i < n; ++i)
        if (DsSlots_HoldsObject(block[i])) ScriptValue_CollectObject(&block[i], list);
}

inline void DsSlots_Visit(const ScriptValue* block, int64_t n, IGCRootVisitor& visitor) {
    for (int64_t i = 0; i < n; ++i)
        if (DsSlots_HoldsObject(block[i])) visitor.Visit(block[i].obj);
}
