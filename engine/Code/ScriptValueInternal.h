// Seams shared by the value, string and array files of the script runtime.
// Nothing outside engine/Code/ScriptValue.cpp, ScriptString.cpp and
// ScriptArray.cpp includes this.
//
// What must stay true: reference counts are only ever changed through the
// atomic helpers here and in ScriptValue.h (increments without the
// reference-count lock, decrements under it, but for a string's drop that
// leaves a reference, which nothing waits on), and an array's owner is only
// claimed or dropped by compare-and-swap, so the collector thread's
// releases never race the main thread's copies.
#pragma once

#include "engine/Code/ScriptValue.h"

#include <atomic>

// Call with the reference-count lock held. Returns the count after the drop.
inline int32_t RefCount_Decrement(int32_t& count) {
    return std::atomic_ref<int32_t>(count).fetch_sub(1, std::memory_order_acq_rel) - 1;
}
inline int32_t RefCount_Read(int32_t& count) {
    return std::atomic_ref<int32_t>(count).load(std::memory_order_acquire);
}

// The owner rule: a holder becomes the owner only when the array has none.
inline void ScriptArray_ClaimOwner(ScriptArray* array, const ScriptValue* holder) {
    ScriptValue* none = nullptr;
    std::atomic_ref<ScriptValue*>(array->owner)
        .compare_exchange_strong(none, const_cast<ScriptValue*>(holder), std::memory_order_relaxed);
}
inline bool ScriptArray_IsOwner(ScriptArray* array, const ScriptValue* holder) {
    return std::atomic_ref<ScriptValue*>(array->owner).load(std::memory_order_relaxed) == holder;
}
// Releasing the owner clears the owner; releasing anyone else leaves it.
inline void ScriptArray_DropOwner(ScriptArray* array, const ScriptValue* holder) {
    ScriptValue* expected = const_cast<ScriptValue*>(holder);
    std::atomic_ref<ScriptValue*>(array->owner)
        .compare_exchange_strong(expected, nullptr, std::memory_order_relaxed);
}

// An owner that moved: the array that the place from owned is owned by the
// place to (from is only compared, so it may name freed storage).
inline void ScriptArray_MoveOwner(ScriptArray* array, const void* from, const void* to) {
    auto* expected = static_cast<ScriptValue*>(const_cast<void*>(from));
    std::atomic_ref<ScriptValue*>(array->owner)
        .compare_exchange_strong(expected, static_cast<ScriptValue*>(const_cast<void*>(to)),
                                 std::memory_order_relaxed);
}

// Drops the reference that holder has on the array (clearing the owner when
// holder is it) and frees the array with all its elements when that was the
// last reference. Returns true when the array was freed.
bool ScriptArray_DropReference(ScriptArray* array, const ScriptValue* holder);

// Copies source's bits into dest (which holds nothing) with the copy rules:
// references taken, owned flag cleared, source made owner of an unowned
// array, write barrier for objects.
void ScriptValue_CopyInto(ScriptValue* dest, const ScriptValue* source);

// Hands over what temp holds to dest (which holds nothing) and leaves temp
// undefined, so no reference moves.
inline void ScriptValue_MoveInto(ScriptValue* dest, ScriptValue* temp) {
    dest->i64 = temp->i64;
    dest->flags = temp->flags;
    dest->kind = temp->kind;
    temp->i64 = 0;
    temp->flags = 0;
    temp->kind = VALUE_UNDEFINED;
}

inline void ScriptValue_MakeUndefinedRaw(ScriptValue* value) {
    value->i64 = 0;
    value->flags = 0;
    value->kind = VALUE_UNDEFINED;
}
