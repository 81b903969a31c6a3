// The tagged value of the script runtime and the records behind it.
//
// A ScriptValue is exactly 16 bytes: an 8-byte payload, a 32-bit flags word
// and a 32-bit kind word whose low 24 bits hold the ValueKind. Strings,
// arrays and iterators are reference-counted records shared between values;
// a value of kind 1 to 4 or 14 "needs release" and drops its reference when
// released. A
// released value is undefined (flags 0, kind 5, payload 0). Pointers keep all
// 64 bits in the payload.
//
// Invariants:
//  - a copy of a value never owns what its pointer points to: flag bit 3
//    (VALUE_FLAG_OWNED) is cleared in every copy, so one value at most
//    deletes an owned object;
//  - a string record's text is never changed once the record is shared;
//  - an array has at most one owner value, the one that may write in place
//    while others share it; everyone else copies at the first write;
//  - every reference-count decrement (and the freeing that follows) happens
//    under the reference-count lock, because the collector thread releases
//    values too. Increments are atomic.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "base/Hash/StringHash.h"

class KKObjectBase;
struct ScriptString;
struct ScriptArray;

// What a pointer value (kind 3) with flag bit 3 may own: releasing that value
// deletes the object through this virtual destructor. The payload holds the
// address of this base.
class IValueOwned {
public:
    virtual ~IValueOwned() = default;
};

// What an iterator value (kind 14) holds: a record that every copy of the
// value shares and the release of the last copy deletes (a null payload
// holds none). The payload holds the address of this base.
class IValueShared {
public:
    virtual ~IValueShared() = default;
    int32_t refCount = 1;
};

enum ValueKind : uint32_t {
    VALUE_REAL = 0,
    VALUE_STRING = 1,
    VALUE_ARRAY = 2,
    VALUE_PTR = 3,
    VALUE_VEC3 = 4,
    VALUE_UNDEFINED = 5,
    VALUE_OBJECT = 6,
    VALUE_INT32 = 7,
    VALUE_VEC4 = 8,
    VALUE_VEC44 = 9,
    VALUE_INT64 = 10,
    VALUE_ACCESSOR = 11,
    VALUE_NULL = 12,
    VALUE_BOOL = 13,
    VALUE_ITERATOR = 14,
    VALUE_UNSET = 0xFFFFFF,
};

constexpr uint32_t KIND_MASK = 0xFFFFFF;
// The kinds whose values hold a record to release, as bits by kind. The
// unset value's kind reads as bit 31, which is clear; no other kind is
// past 31 (one that was would at worst be taken to the release, which
// leaves a kind it does not know as it is).
constexpr uint32_t VALUE_HELD_KINDS = 1u << VALUE_STRING | 1u << VALUE_ARRAY | 1u << VALUE_PTR | 1u << VALUE_VEC3 |
                                      1u << VALUE_ITERATOR;
// Flag bit 3: the value owns the object behind its pointer (kind 3 only).
constexpr uint32_t VALUE_FLAG_OWNED = 8;
// The low three flag bits are property attributes of the object runtime.
constexpr uint32_t JS_PROP_ENUMERABLE = 1;
constexpr uint32_t JS_PROP_CONFIGURABLE = 2;
constexpr uint32_t JS_PROP_WRITABLE = 4;

// Combined array index: row = i / 32000, column = i % 32000 (truncating).
constexpr int32_t ARRAY_INDEX_ROW_STRIDE = 32000;
// The special index meaning "no index: the whole value".
constexpr int32_t ARRAY_INDEX_NONE = INT32_MIN;

struct ScriptValue {
    union {
        double real;
        int32_t i32;
        int64_t i64;
        void* ptr;
        ScriptString* str;
        ScriptArray* arr;
        KKObjectBase* obj;
    };
    uint32_t flags;
    uint32_t kind;

    ScriptValue() : i64(0), flags(0), kind(VALUE_UNDEFINED) {}
    ScriptValue(const ScriptValue& other);
    // A real over a real, the common case, is copied here; every other
    // assignment is Assign's.
    ScriptValue& operator=(const ScriptValue& other) {
        if (((kind | other.kind) & KIND_MASK) != VALUE_REAL) return Assign(other);
        i64 = other.i64;
        flags = other.flags & ~VALUE_FLAG_OWNED;
        kind = other.kind;
        return *this;
    }
    // Reals, numbers and other plain kinds hold nothing: their release is
    // the one test here, and only strings, arrays, pointers, vectors and
    // iterators leave the line.
    ~ScriptValue() {
        if (NeedsRelease()) [[unlikely]]
            ReleaseHeld();
    }

    ValueKind Kind() const { return static_cast<ValueKind>(kind & KIND_MASK); }
    // One bit test and no branch of its own: a map walk's fetch ahead asks
    // it of every key, a text as likely as a real in a mixed map, and a
    // branch there would miss every other key.
    bool NeedsRelease() const { return ((VALUE_HELD_KINDS >> (kind & 31)) & 1) != 0; }

    // Arithmetic operators (value operand and plain-number operand).
    ScriptValue& operator+=(const ScriptValue& rhs);
    ScriptValue& operator-=(const ScriptValue& rhs);
    ScriptValue& operator*=(const ScriptValue& rhs);
    ScriptValue& operator/=(const ScriptValue& rhs);
    ScriptValue& operator%=(const ScriptValue& rhs);
    ScriptValue& operator+=(int n);
    ScriptValue& operator+=(double x);

    // Element cell to read at a combined index, or null.
    ScriptValue* operator[](int32_t index);

private:
    ScriptValue& Assign(const ScriptValue& other);
    void ReleaseHeld();
};
static_assert(sizeof(ScriptValue) == 16, "ScriptValue must stay 16 bytes");

// A raw copy of a cell: its 16 bytes as they stand, the owned flag
// included, with no reference taken. The cell it was read from still holds
// what it names, so the copy releases nothing when it goes and is never
// released by its reader. A value made from it is a counted copy
// (ScriptValue_CopyFromRaw) that takes its own references and leaves an
// array's owner as it is: the raw copy is not a value that could own the
// array, and claiming it would leave a dead owner behind. A new one is
// unset, as a look-up that finds nothing leaves it.
struct RawCell {
    union {
        double real;
        int32_t i32;
        int64_t i64;
        void* ptr;
        ScriptString* str;
        ScriptArray* arr;
        KKObjectBase* obj;
    };
    uint32_t flags;
    uint32_t kind;

    RawCell() : i64(0), flags(0), kind(VALUE_UNSET) {}
    explicit RawCell(const ScriptValue& cell) : i64(cell.i64), flags(cell.flags), kind(cell.kind) {}

    ValueKind Kind() const { return static_cast<ValueKind>(kind & KIND_MASK); }
    bool IsUnset() const { return (kind & KIND_MASK) == VALUE_UNSET; }
    void SetUnset() {
        i64 = 0;
        flags = 0;
        kind = VALUE_UNSET;
    }
    // The text of a string cell; null for any other kind or a null record.
    const char* Text() const;
};
static_assert(sizeof(RawCell) == 16, "a raw copy is a cell's 16 bytes");
static_assert(std::is_trivially_destructible_v<RawCell>, "a raw copy releases nothing");

// The reference-count changes that need no lock: a reference taken, and
// a drop that leaves at least one reference (false, with the count
// untouched, when the count is 1 or less, so the drop that may free goes
// under the reference-count lock).
inline void RefCount_Increment(int32_t& count) {
    std::atomic_ref<int32_t>(count).fetch_add(1, std::memory_order_relaxed);
}
inline bool RefCount_DecrementAboveOne(int32_t& count) {
    std::atomic_ref<int32_t> ref(count);
    int32_t seen = ref.load(std::memory_order_relaxed);
    while (seen > 1)
        if (ref.compare_exchange_weak(seen, seen - 1, std::memory_order_acq_rel, std::memory_order_relaxed)) return true;
    return false;
}

struct ScriptString {
    char* text;
    int32_t refCount;
    int32_t length;

    explicit ScriptString(int32_t n);        // text block of n + 1 bytes, contents left to the caller
    explicit ScriptString(const char* text); // a copy of the text
    // Taking a reference, and dropping one that is not the last, change
    // the count atomically without the reference-count lock; the drop that
    // may free takes it (ReleaseLast).
    void AddRef() { RefCount_Increment(refCount); }
    void Release() { ReleaseAndDelete(true); }
    void ReleaseAndDelete(bool /*deleteFlag*/) {
        if (!RefCount_DecrementAboveOne(refCount)) ReleaseLast();
    }

private:
    void ReleaseLast();
};

struct ScriptArrayRow {
    int32_t count;
    // No cell before this column owns an array, so when the row's block
    // moves only the cells from here on can have an owner to take along.
    // Every row starts at 0, the whole row, as row tables are zero-filled;
    // the array code lowers it wherever a cell of the row may become an
    // owner and sets it anew at each move (ScriptArray.cpp).
    // kRowOwnsNoArray: no cell does.
    int32_t ownersFrom;
    ScriptValue* elements;
};
static_assert(sizeof(ScriptArrayRow) == 16, "the watch of owners lives in the row record's padding");
constexpr int32_t kRowOwnsNoArray = INT32_MAX;

// The cell at a column of the row may become the owner of an array: the
// row looks at it when its block next moves.
inline void ScriptArrayRow_Watch(ScriptArrayRow& row, int32_t column) {
    if (column < row.ownersFrom) row.ownersFrom = column;
}
// The cell at a column of the row, handed to a caller that may copy from it
// or write through it, either of which can make it the owner of an array.
inline ScriptValue* ScriptArrayRow_HandOut(ScriptArrayRow& row, int32_t column) {
    ScriptArrayRow_Watch(row, column);
    return &row.elements[column];
}

struct ScriptArray {
    int32_t refCount;
    ScriptArrayRow* rows;
    ScriptValue* owner;
    int32_t printStamp;
    int32_t rowCount;
};

// Index-error state, set by indexed reads and writes that miss.
struct ArrayIndexError {
    bool set;
    int32_t row;
    int32_t column;
    int32_t rowCount;
    int32_t rowSize; // -1 when the row does not exist
};
ArrayIndexError& Array_IndexError();

// --- values ---------------------------------------------------------------
void ScriptValue_InitUnset(ScriptValue* value);
// Drops what the payload holds and leaves kind and flags: the caller makes
// the value undefined or overwrites it next (an array that survives keeps
// its pointer here, so releasing twice would drop two references). A text,
// the common case, is dropped here; anything else by
// ScriptValue_ReleaseFreeing, which also reports whether an array record
// went with it.
bool ScriptValue_ReleaseFreeing(ScriptValue* value);
inline void ScriptValue_Release(ScriptValue* value) {
    if ((value->kind & KIND_MASK) != VALUE_STRING) {
        ScriptValue_ReleaseFreeing(value);
        return;
    }
    if (value->str != nullptr) value->str->Release();
    value->str = nullptr;
}
// Release when needed, then make the value undefined.
void ScriptValue_Free(ScriptValue* value);
// dest = a counted copy of what the raw copy names (references taken, the
// owned flag cleared, objects through the write barrier; an array's owner
// is left as it is). What dest held is released after the references are
// taken.
void ScriptValue_CopyFromRaw(ScriptValue* dest, const RawCell& raw);
// Cells that hold raw copies of values (their 16 bytes, no reference taken)
// become counted copies in place: each that holds a record takes its own
// reference, an owned pointer loses the owned flag, and no array is
// claimed. Cells of plain kinds are their values already and stay as they
// are. Answers whether any cell holds a record, which ScriptValue_FreeCells
// then lets go of again.
bool ScriptValue_CountRawCells(ScriptValue* cells, int32_t n);
// Releases every cell of a run when needed and makes it undefined.
void ScriptValue_FreeCells(ScriptValue* cells, int32_t n);
// Moves what from holds to to (which holds nothing) without taking or
// dropping a reference; an array that from owned is owned by to afterwards.
// from is left as it was: the caller overwrites it or forgets it.
void ScriptValue_Relocate(ScriptValue* to, const ScriptValue* from);
// The value at to was moved there as raw bytes from the address from
// (which is compared, never read: it may be freed storage): an array that
// the value owned at its old place is owned by it at the new one.
void ScriptValue_OwnerMoved(ScriptValue* to, uintptr_t from);
// The same for a value that passes through places other than the one that
// holds it: the array that holder holds, when the place `from` owns it, is
// owned by the place `to` afterwards. The two places are only compared and
// stored, never read, so `from` may name memory that is gone and `to` a
// place the value passes through on its way.
void ScriptValue_MoveOwner(const ScriptValue* holder, const void* from, const void* to);
void ScriptValue_MakeString(ScriptValue* value, const char* text);
void ScriptValue_SetString(ScriptValue* value, const char* text);
void ScriptValue_SetStringRecord(ScriptValue* value, const ScriptString* stored);

// Small constructors used throughout the runtime (the old content is
// released first).
void ScriptValue_SetReal(ScriptValue* value, double x);
void ScriptValue_SetBool(ScriptValue* value, bool b);
void ScriptValue_SetInt32(ScriptValue* value, int32_t n);
void ScriptValue_SetInt64(ScriptValue* value, int64_t n);
void ScriptValue_SetUndefined(ScriptValue* value);
void ScriptValue_SetPtr(ScriptValue* value, void* p);
void ScriptValue_SetObject(ScriptValue* value, KKObjectBase* obj);
// The value becomes the one owner of obj (kind 3, flag bit 3).
void ScriptValue_SetOwnedPtr(ScriptValue* value, IValueOwned* obj);

// --- reference-count lock ---------------------------------------------------
void RefCount_Lock();
void RefCount_Unlock();

// --- texts ------------------------------------------------------------------
char* VM_StringCopy(const char* text);
char* VM_StringCopyLength(const char* text, int32_t* outLength);
char* VM_StringConcat(const char* a, const char* b);
char* CString_Alloc(size_t n);
char* CString_Resize(char* block, size_t n);
void CString_Free(void* block);
void VM_MemFree(void* block);
size_t CString_BoundedLength(const char* block, size_t n);
const char* CString_Empty();

// Scratch texts that live until the next TempStrings_Reset (start of frame).
// A later TempStrings_Alloc may move the area: use a text before asking for
// the next.
char* TempStrings_Alloc(size_t n);
void TempStrings_Reset();

bool Real_IsNaN(double x);
bool Real_IsInfinite(double x);

// --- arrays -----------------------------------------------------------------
ScriptArray* ScriptArray_Create(ScriptValue* owner);
ScriptArray* ScriptArray_Copy(ScriptArray* array, ScriptValue* writer);
// Resizes a memory-manager block whose first count cells hold values
// (MemoryManager::Resize: the contents kept). A block that moves takes its
// cells whole, and an array that one of them owned is owned by the cell's
// new place: left naming the freed block, it would be owned by nobody who
// holds it. What lies past the count cells is the caller's to fill.
ScriptValue* ScriptValue_ResizeCells(ScriptValue* block, int32_t count, size_t bytes, const char* file, int line);
ScriptValue* ScriptArray_ElementForRead(ScriptValue* value, int32_t index);
ScriptValue* ScriptArray_ElementForWrite(ScriptValue* value, int32_t index);
bool ScriptValue_GetIndexed(ScriptValue* out, ScriptValue* cell, int32_t index);
void ScriptValue_SetIndexed(ScriptValue* cell, const ScriptValue* value, int32_t index);
void ScriptArray_SetElement(ScriptValue* cell, const ScriptValue* value, int32_t index);

// Hook for object values: called with the copied object whenever a value
// holding an object is copied, so the collector's write barrier sees it.
// The collector installs its barrier with GC_SetWriteBarrierOnCopy; until
// then (or after installing null) copies call nothing.
void GC_WriteBarrierOnCopy(KKObjectBase* obj);
void GC_SetWriteBarrierOnCopy(void (*barrier)(KKObjectBase* obj));
