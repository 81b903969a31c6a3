// Script arrays: reference-counted, copy-on-write tables of up to two
// dimensions addressed by one combined index (row * 32000 + column).
//
// What must stay true: an array has at most one owner value, which writes
// in place while others share the array; every other writer first gets its
// own copy (count 1, owned by the writer). Growth is exact and zero-fills,
// so a new element is the real 0. A value being written is copied before
// any block moves, because it may live inside the very array that grows. A
// row whose block moves takes its elements' ownership of inner arrays to
// their new places.
//
// A row knows without looking at its cells where its owners may be: no cell
// before its ownersFrom owns an array. A cell becomes an owner only through
// its own address (a copy from it, a write through it, an array made or
// copied for it), and the addresses of a row's cells leave this file only
// through ScriptArrayRow_HandOut, which lowers the mark; the claims made here
// for a cell (the element read, the old elements of a copy) lower it too
// (ScriptArrayRow_Watch).
// A move of the block takes the owners along from the mark on and sets it to
// the first cell that owns an array afterwards: every address handed out
// before names the freed block, so no cell before that can become an owner
// until one is handed out again. A row filled one element at a time moves
// on every write, and so looks at one cell, the one last handed out, or at
// none.
#include "engine/Code/ScriptValue.h"
#include "engine/Code/ScriptValueInternal.h"

#include "engine/Code/Code_Error.h"
#include "base/MemoryManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kArrayTag = "Files/Code/Code_Main";

struct SplitIndex {
    int32_t row;
    int32_t column;
};

SplitIndex Split(int32_t index) {
    return {index / ARRAY_INDEX_ROW_STRIDE, index % ARRAY_INDEX_ROW_STRIDE};
}

void* GrowZeroed(void* block, size_t oldSize, size_t newSize, int line) {
    if (block == nullptr) return MemoryManager::Allocate(newSize, kArrayTag, line, true);
    char* grown = static_cast<char*>(MemoryManager::Resize(block, newSize, kArrayTag, line));
    std::memset(grown + oldSize, 0, newSize - oldSize);
    return grown;
}

// The old place of cell i of a block that moved from the address `from`.
const void* OldPlace(uintptr_t from, int32_t i) {
    return reinterpret_cast<const void*>(from + sizeof(ScriptValue) * static_cast<size_t>(i));
}

// The cells first .. count - 1 of a block that moved from the address `from`
// to `cells`: an array that a cell owned at its old place is owned by its
// new one. The old place is only compared, never read (its block is freed).
// Answers the first of them that owns an array afterwards, or
// kRowOwnsNoArray.
int32_t TakeOwnersAlong(ScriptValue* cells, int32_t first, int32_t count, uintptr_t from) {
    int32_t firstOwner = kRowOwnsNoArray;
    for (int32_t i = first; i < count; ++i) {
        ScriptValue* cell = &cells[i];
        if (cell->Kind() != VALUE_ARRAY || cell->arr == nullptr) continue;
        ScriptArray_MoveOwner(cell->arr, OldPlace(from, i), cell);
        if (firstOwner == kRowOwnsNoArray && ScriptArray_IsOwner(cell->arr, cell)) firstOwner = i;
    }
    return firstOwner;
}

#ifndef NDEBUG
// The mark's promise, checked where the test build moves a row: no cell
// before it owned an array at its old place. A cell that did is an owner
// made through an address the mark never heard of, which the move would
// leave owned by the freed block.
void CheckNoOwnerBefore(const ScriptArrayRow& row, uintptr_t from) {
    const int32_t end = row.ownersFrom < row.count ? row.ownersFrom : row.count;
    for (int32_t i = 0; i < end; ++i) {
        const ScriptValue& cell = row.elements[i];
        if (cell.Kind() == VALUE_ARRAY && cell.arr != nullptr &&
            ScriptArray_IsOwner(cell.arr, static_cast<const ScriptValue*>(OldPlace(from, i)))) {
            std::fprintf(stderr, "array row moved with an owner at column %d before its mark %d\n", i,
                         row.ownersFrom);
            std::abort();
        }
    }
}
#endif

// Grows a row's element block to newSize bytes; a block that moves takes
// its elements' ownership of inner arrays along, from the row's mark on.
void GrowRow(ScriptArrayRow& row, size_t newSize, int line) {
    const auto from = reinterpret_cast<uintptr_t>(row.elements);
    const size_t oldSize = sizeof(ScriptValue) * static_cast<size_t>(row.count);
    row.elements = static_cast<ScriptValue*>(GrowZeroed(row.elements, oldSize, newSize, line));
    if (from == 0 || reinterpret_cast<uintptr_t>(row.elements) == from) return;
#ifndef NDEBUG
    CheckNoOwnerBefore(row, from);
#endif
    row.ownersFrom = TakeOwnersAlong(row.elements, row.ownersFrom, row.count, from);
}

bool InRange(const ScriptArray* array, SplitIndex at) {
    return array != nullptr && at.row >= 0 && at.row < array->rowCount && at.column >= 0 &&
           at.column < array->rows[at.row].count;
}

void SetIndexError(const ScriptArray* array, SplitIndex at) {
    ArrayIndexError& error = Array_IndexError();
    error.set = true;
    error.row = at.row;
    error.column = at.column;
    error.rowCount = array != nullptr ? array->rowCount : 0;
    bool rowExists = array != nullptr && at.row >= 0 && at.row < array->rowCount;
    error.rowSize = rowExists ? array->rows[at.row].count : -1;
}

// Grows the row table and the row so that the element exists. Indices are
// not negative.
ScriptValue* GrowToElement(ScriptArray* array, SplitIndex at) {
    if (at.row >= array->rowCount) {
        size_t oldSize = sizeof(ScriptArrayRow) * static_cast<size_t>(array->rowCount);
        size_t newSize = sizeof(ScriptArrayRow) * (static_cast<size_t>(at.row) + 1);
        array->rows = static_cast<ScriptArrayRow*>(GrowZeroed(array->rows, oldSize, newSize, __LINE__));
        array->rowCount = at.row + 1;
    }
    ScriptArrayRow& row = array->rows[at.row];
    if (at.column >= row.count) {
        GrowRow(row, sizeof(ScriptValue) * (static_cast<size_t>(at.column) + 1), __LINE__);
        row.count = at.column + 1;
    }
    return &row.elements[at.column];
}

// Called with the reference-count lock held.
void FreeArray(ScriptArray* array) {
    for (int32_t r = 0; r < array->rowCount; ++r) {
        ScriptArrayRow& row = array->rows[r];
        for (int32_t c = 0; c < row.count; ++c) {
            ScriptValue* element = &row.elements[c];
            if (element->NeedsRelease()) ScriptValue_ReleaseFreeing(element);
            ScriptValue_MakeUndefinedRaw(element);
        }
        if (row.elements != nullptr) MemoryManager::Release(row.elements);
    }
    if (array->rows != nullptr) MemoryManager::Release(array->rows);
    MemoryManager::Release(array);
}

// Makes sure the cell holds an array record that it may write in place:
// a non-array becomes an array, a missing record is made, and a shared
// record that the cell does not own is copied for it. An element write of
// compiled code clears the flags of a cell whose array had no record, as it
// does those of a cell that held no array; an indexed variable write keeps
// them.
ScriptArray* ArrayForWrite(ScriptValue* cell, bool clearFlagsOfEmpty) {
    if (cell->Kind() != VALUE_ARRAY) {
        ScriptValue_Free(cell);
        cell->kind = VALUE_ARRAY;
        cell->arr = nullptr;
    }
    if (cell->arr == nullptr) {
        if (clearFlagsOfEmpty) cell->flags = 0;
        cell->arr = ScriptArray_Create(cell);
    } else if (!ScriptArray_IsOwner(cell->arr, cell) && RefCount_Read(cell->arr->refCount) != 1) {
        cell->arr = ScriptArray_Copy(cell->arr, cell);
    }
    return cell->arr;
}

// Stores what temp holds into the element at the index (grown as needed).
void StoreElement(ScriptArray* array, SplitIndex at, ScriptValue* temp) {
    ScriptValue* element = GrowToElement(array, at);
    if (element->NeedsRelease()) ScriptValue_ReleaseFreeing(element);
    ScriptValue_MoveInto(element, temp);
}

} // namespace

ArrayIndexError& Array_IndexError() {
    static ArrayIndexError error{false, 0, 0, 0, -1};
    return error;
}

ScriptArray* ScriptArray_Create(ScriptValue* owner) {
    auto* array =
        static_cast<ScriptArray*>(MemoryManager::Allocate(sizeof(ScriptArray), kArrayTag, __LINE__, true));
    array->refCount = 1;
    array->rows = nullptr;
    array->owner = owner;
    array->printStamp = 0;
    array->rowCount = 0;
    return array;
}

bool ScriptArray_DropReference(ScriptArray* array, const ScriptValue* holder) {
    RefCount_Lock();
    ScriptArray_DropOwner(array, holder);
    bool freed = RefCount_Decrement(array->refCount) <= 0;
    if (freed) FreeArray(array);
    RefCount_Unlock();
    return freed;
}

ScriptArray* ScriptArray_Copy(ScriptArray* array, ScriptValue* writer) {
    if (array == nullptr) return nullptr;
    ScriptArray* copy = ScriptArray_Create(writer);
    if (array->rowCount > 0) {
        size_t tableSize = sizeof(ScriptArrayRow) * static_cast<size_t>(array->rowCount);
        copy->rows =
            static_cast<ScriptArrayRow*>(MemoryManager::Allocate(tableSize, kArrayTag, __LINE__, true));
        copy->rowCount = array->rowCount;
    }
    for (int32_t r = 0; r < array->rowCount; ++r) {
        ScriptArrayRow& from = array->rows[r];
        ScriptArrayRow& to = copy->rows[r];
        // The copies take no ownership: they claim for the old elements.
        to.ownersFrom = kRowOwnsNoArray;
        if (from.count <= 0) continue;
        size_t blockSize = sizeof(ScriptValue) * static_cast<size_t>(from.count);
        to.elements =
            static_cast<ScriptValue*>(MemoryManager::Allocate(blockSize, kArrayTag, __LINE__, true));
        to.count = from.count;
        // The old elements become owners of unowned inner arrays: they are
        // what the copies were taken from, and the old row, which others
        // still hold, watches them from the first.
        for (int32_t c = 0; c < from.count; ++c) {
            if (from.elements[c].Kind() == VALUE_ARRAY) ScriptArrayRow_Watch(from, c);
            ScriptValue_CopyInto(&to.elements[c], &from.elements[c]);
        }
    }
    ScriptArray_DropReference(array, writer);
    return copy;
}

ScriptValue* ScriptValue_ResizeCells(ScriptValue* block, int32_t count, size_t bytes, const char* file, int line) {
    const auto from = reinterpret_cast<uintptr_t>(block);
    auto* cells = static_cast<ScriptValue*>(MemoryManager::Resize(block, bytes, file, line));
    // A failed resize leaves the cells where they were.
    if (cells != nullptr && from != 0 && reinterpret_cast<uintptr_t>(cells) != from)
        TakeOwnersAlong(cells, 0, count, from);
    return cells;
}

ScriptValue* ScriptValue::operator[](int32_t index) {
    if (Kind() != VALUE_ARRAY || arr == nullptr) {
        VM_Error("trying to index variable that is not an array");
        return this;
    }
    ScriptArray_ClaimOwner(arr, this);
    SplitIndex at = Split(index);
    if (at.row < 0 || at.row >= arr->rowCount) {
        VM_Error("first index out of bounds request %d maximum size is %d", at.row, arr->rowCount);
        return nullptr;
    }
    ScriptArrayRow& row = arr->rows[at.row];
    if (at.column < 0 || at.column >= row.count) {
        VM_Error("second index out of bounds request %d,%d maximum size is %d", at.row, at.column, arr->rowCount);
        return nullptr;
    }
    return ScriptArrayRow_HandOut(row, at.column);
}

ScriptValue* ScriptArray_ElementForRead(ScriptValue* value, int32_t index) {
    if (value->kind == VALUE_UNSET) {
        VM_Error("ARRAY argument is unset");
        return nullptr;
    }
    if (value->Kind() != VALUE_ARRAY) return nullptr;
    SplitIndex at = Split(index);
    if (!InRange(value->arr, at)) return nullptr;
    return ScriptArrayRow_HandOut(value->arr->rows[at.row], at.column);
}

ScriptValue* ScriptArray_ElementForWrite(ScriptValue* value, int32_t index) {
    ScriptArray* array = ArrayForWrite(value, true);
    SplitIndex at = Split(index);
    if (at.row < 0 || at.column < 0) return nullptr;
    GrowToElement(array, at);
    return ScriptArrayRow_HandOut(array->rows[at.row], at.column);
}

bool ScriptValue_GetIndexed(ScriptValue* out, ScriptValue* cell, int32_t index) {
    if (index == ARRAY_INDEX_NONE) {
        if (cell->Kind() == VALUE_ARRAY && cell->arr != nullptr) ScriptArray_ClaimOwner(cell->arr, cell);
        *out = *cell;
        return true;
    }
    if (cell->Kind() != VALUE_ARRAY) {
        VM_Error("trying to index a variable which is not an array");
        *out = *cell;
        return true;
    }
    SplitIndex at = Split(index);
    if (!InRange(cell->arr, at)) {
        SetIndexError(cell->arr, at);
        ScriptValue_SetReal(out, 0.0);
        return false;
    }
    ScriptArray_ClaimOwner(cell->arr, cell);
    ScriptArrayRow& row = cell->arr->rows[at.row];
    const ScriptValue& element = row.elements[at.column];
    // The copy makes the element the owner of an array that has none.
    if (element.Kind() == VALUE_ARRAY) ScriptArrayRow_Watch(row, at.column);
    *out = element;
    return true;
}

void ScriptValue_SetIndexed(ScriptValue* cell, const ScriptValue* value, int32_t index) {
    if (index == ARRAY_INDEX_NONE) {
        *cell = *value;
        return;
    }
    SplitIndex at = Split(index);
    bool negative = at.row < 0 || at.column < 0;
    // The value may live inside what the cell releases, copies or grows.
    ScriptValue temp;
    if (!negative) ScriptValue_CopyInto(&temp, value);
    ScriptArray* array = ArrayForWrite(cell, false);
    if (negative) {
        SetIndexError(array, at);
        return;
    }
    StoreElement(array, at, &temp);
}

void ScriptArray_SetElement(ScriptValue* cell, const ScriptValue* value, int32_t index) {
    SplitIndex at = Split(index);
    if (at.row < 0 || at.column < 0) {
        SetIndexError(cell->Kind() == VALUE_ARRAY ? cell->arr : nullptr, at);
        return;
    }
    ScriptValue temp;
    ScriptValue_CopyInto(&temp, value);
    if (cell->Kind() != VALUE_ARRAY || cell->arr == nullptr) ArrayForWrite(cell, false);
    StoreElement(cell->arr, at, &temp);
}
