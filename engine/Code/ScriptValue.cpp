// Copying, assigning and releasing script values, the small setters, the
// reference-count lock and the collector's copy hook.
//
// What must stay true: a copy takes its reference (string, array) before
// anything is released, so no assignment can free what it is about to
// copy; a copy never carries the owned-pointer flag; and every decrement of
// a reference count happens under the reference-count lock, which is
// recursive because freeing an array releases its elements.
#include "engine/Code/ScriptValue.h"
#include "engine/Code/ScriptValueInternal.h"

#include "base/Mutex.h"

#include <atomic>
#include <new>

// --- reference-count lock -----------------------------------------------------

// Deliberately never destroyed: values are still released while static
// objects are torn down at exit. It shares the memory manager's label but
// not its lock, so the collector thread never waits on allocations.
static Mutex& RefCount_Mutex() {
    static Mutex* lock = new Mutex("MemoryManagerMutex");
    return *lock;
}

void RefCount_Lock() {
    RefCount_Mutex().Lock();
}
void RefCount_Unlock() {
    RefCount_Mutex().Unlock();
}

// --- collector hook -------------------------------------------------------------

static std::atomic<void (*)(KKObjectBase*)> g_writeBarrierOnCopy{nullptr};

void GC_SetWriteBarrierOnCopy(void (*barrier)(KKObjectBase* obj)) {
    g_writeBarrierOnCopy.store(barrier, std::memory_order_release);
}

void GC_WriteBarrierOnCopy(KKObjectBase* obj) {
    void (*barrier)(KKObjectBase*) = g_writeBarrierOnCopy.load(std::memory_order_acquire);
    if (barrier != nullptr) barrier(obj);
}

// --- copy and release --------------------------------------------------------------

namespace {

// The copy rules over a cell's 16 bytes, into dest (which holds nothing):
// references taken, the owned flag cleared, objects through the write
// barrier. An unowned array is claimed by `claimant` when one is given.
void CopyCounted(ScriptValue* dest, int64_t bits, uint32_t flags, uint32_t kind, const ScriptValue* claimant) {
    dest->i64 = bits;
    dest->kind = kind;
    // The copy does not take the owned-pointer flag: two values that both
    // claimed the object would each delete it when released.
    dest->flags = flags & ~VALUE_FLAG_OWNED;
    switch (kind & KIND_MASK) {
    case VALUE_REAL:
    case VALUE_PTR:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
        break;
    case VALUE_ITERATOR:
        if (dest->ptr != nullptr) RefCount_Increment(static_cast<IValueShared*>(dest->ptr)->refCount);
        break;
    case VALUE_STRING:
        if (dest->str != nullptr) dest->str->AddRef();
        break;
    case VALUE_ARRAY:
        if (dest->arr != nullptr) {
            RefCount_Increment(dest->arr->refCount);
            if (claimant != nullptr) ScriptArray_ClaimOwner(dest->arr, claimant);
        }
        break;
    case VALUE_OBJECT:
        if (dest->obj != nullptr) GC_WriteBarrierOnCopy(dest->obj);
        break;
    default:
        // vec3, vec4, vec44, accessor, undefined, null and unset carry no
        // payload that this runtime copies.
        dest->i64 = 0;
        break;
    }
}

} // namespace

void ScriptValue_CopyInto(ScriptValue* dest, const ScriptValue* source) {
    CopyCounted(dest, source->i64, source->flags, source->kind, source);
}

bool ScriptValue_ReleaseFreeing(ScriptValue* value) {
    switch (value->kind & KIND_MASK) {
    case VALUE_STRING:
        if (value->str != nullptr) {
            value->str->Release();
            value->str = nullptr;
        }
        return false;
    case VALUE_ARRAY:
        if (value->arr != nullptr && ScriptArray_DropReference(value->arr, value)) {
            value->arr = nullptr;
            return true;
        }
        return false;
    case VALUE_PTR:
        if ((value->flags & VALUE_FLAG_OWNED) != 0 && value->ptr != nullptr) {
            delete static_cast<IValueOwned*>(value->ptr);
            // A second release of the same record must not delete again.
            value->ptr = nullptr;
        }
        return false;
    case VALUE_ITERATOR:
        if (value->ptr != nullptr) {
            auto* record = static_cast<IValueShared*>(value->ptr);
            value->ptr = nullptr;
            if (!RefCount_DecrementAboveOne(record->refCount)) {
                RefCount_Lock();
                if (RefCount_Decrement(record->refCount) == 0) delete record;
                RefCount_Unlock();
            }
        }
        return false;
    default:
        return false;
    }
}

ScriptValue::ScriptValue(const ScriptValue& other) {
    ScriptValue_CopyInto(this, &other);
}

// Kinds whose copy is the payload's bits (a text's taking its reference):
// real, text, pointer, int32, int64 and bool.
constexpr uint32_t kBitwiseKinds = 1u << VALUE_REAL | 1u << VALUE_STRING | 1u << VALUE_PTR | 1u << VALUE_INT32 |
                                   1u << VALUE_INT64 | 1u << VALUE_BOOL;

ScriptValue& ScriptValue::Assign(const ScriptValue& other) {
    if (this == &other) return *this;
    const uint32_t from = other.kind & KIND_MASK;
    if (from < 32 && ((kBitwiseKinds >> from) & 1) != 0) {
        // The source is read, and its text's reference taken, before what
        // this held is dropped, which may free the source's holder.
        const int64_t bits = other.i64;
        const uint32_t sourceFlags = other.flags & ~VALUE_FLAG_OWNED;
        const uint32_t sourceKind = other.kind;
        if (from == VALUE_STRING && other.str != nullptr) other.str->AddRef();
        if (NeedsRelease()) ScriptValue_Release(this);
        i64 = bits;
        flags = sourceFlags;
        kind = sourceKind;
        return *this;
    }
    // Take the source's reference first: the source may live inside what
    // this value is about to release (an element of its own array, or the
    // same array or string held only by the two of them).
    ScriptValue taken;
    ScriptValue_CopyInto(&taken, &other);
    if (NeedsRelease()) {
        bool freedArray = ScriptValue_ReleaseFreeing(this);
        // Releasing this value may have cleared the owner it held; the
        // source takes it over, unless the release freed an array, in which
        // case the source may have been one of its elements and is gone.
        if (!freedArray && taken.Kind() == VALUE_ARRAY && taken.arr != nullptr)
            ScriptArray_ClaimOwner(taken.arr, &other);
    }
    ScriptValue_MoveInto(this, &taken);
    return *this;
}

void ScriptValue::ReleaseHeld() {
    ScriptValue_ReleaseFreeing(this);
}

void ScriptValue_InitUnset(ScriptValue* value) {
    value->i64 = 0;
    value->flags = 0;
    value->kind = VALUE_UNSET;
}

void ScriptValue_Free(ScriptValue* value) {
    if (value->NeedsRelease()) ScriptValue_ReleaseFreeing(value);
    ScriptValue_MakeUndefinedRaw(value);
}

void ScriptValue_CopyFromRaw(ScriptValue* dest, const RawCell& raw) {
    // The references are taken before dest lets go of what it held, which
    // may be what holds the cell the raw copy was read from. An array gets
    // a reference and no claim: its owner is a value that holds it, which
    // the raw copy is not.
    ScriptValue taken;
    CopyCounted(&taken, raw.i64, raw.flags, raw.kind, nullptr);
    if (dest->NeedsRelease()) ScriptValue_ReleaseFreeing(dest);
    ScriptValue_MoveInto(dest, &taken);
}

bool ScriptValue_CountRawCells(ScriptValue* cells, int32_t n) {
    bool held = false;
    for (int32_t i = 0; i < n; ++i) {
        ScriptValue* cell = &cells[i];
        if (!cell->NeedsRelease()) continue;
        CopyCounted(cell, cell->i64, cell->flags, cell->kind, nullptr);
        held = true;
    }
    return held;
}

void ScriptValue_FreeCells(ScriptValue* cells, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        ScriptValue_Free(&cells[i]);
}

const char* RawCell::Text() const {
    return Kind() == VALUE_STRING && str != nullptr ? str->text : nullptr;
}

void ScriptValue_Relocate(ScriptValue* to, const ScriptValue* from) {
    to->i64 = from->i64;
    to->flags = from->flags;
    to->kind = from->kind;
    ScriptValue_MoveOwner(to, from, to);
}

void ScriptValue_OwnerMoved(ScriptValue* to, uintptr_t from) {
    // Only the address is compared: the old place may already be gone.
    ScriptValue_MoveOwner(to, reinterpret_cast<const void*>(from), to);
}

void ScriptValue_MoveOwner(const ScriptValue* holder, const void* from, const void* to) {
    if ((holder->kind & KIND_MASK) == VALUE_ARRAY && holder->arr != nullptr)
        ScriptArray_MoveOwner(holder->arr, from, to);
}

// --- strings in values ------------------------------------------------------------------

void ScriptValue_MakeString(ScriptValue* value, const char* text) {
    value->str = new (std::nothrow) ScriptString(text);
    value->kind = VALUE_STRING;
}

static void SetStringHolding(ScriptValue* value, ScriptString* record) {
    ScriptValue_Free(value);
    value->str = record;
    value->kind = VALUE_STRING;
}

void ScriptValue_SetString(ScriptValue* value, const char* text) {
    // The copy is made before the release, so text may be the value's own.
    SetStringHolding(value, new (std::nothrow) ScriptString(text));
}

void ScriptValue_SetStringRecord(ScriptValue* value, const ScriptString* stored) {
    const char* text = stored != nullptr ? stored->text : nullptr;
    SetStringHolding(value, new (std::nothrow) ScriptString(text));
}

// --- small setters ------------------------------------------------------------------------

void ScriptValue_SetReal(ScriptValue* value, double x) {
    ScriptValue_Free(value);
    value->real = x;
    value->kind = VALUE_REAL;
}

void ScriptValue_SetBool(ScriptValue* value, bool b) {
    ScriptValue_Free(value);
    value->real = b ? 1.0 : 0.0;
    value->kind = VALUE_BOOL;
}

void ScriptValue_SetInt32(ScriptValue* value, int32_t n) {
    ScriptValue_Free(value);
    value->i32 = n;
    value->kind = VALUE_INT32;
}

void ScriptValue_SetInt64(ScriptValue* value, int64_t n) {
    ScriptValue_Free(value);
    value->i64 = n;
    value->kind = VALUE_INT64;
}

void ScriptValue_SetUndefined(ScriptValue* value) {
    ScriptValue_Free(value);
}

void ScriptValue_SetPtr(ScriptValue* value, void* p) {
    ScriptValue_Free(value);
    value->ptr = p;
    value->kind = VALUE_PTR;
}

void ScriptValue_SetObject(ScriptValue* value, KKObjectBase* obj) {
    ScriptValue_Free(value);
    value->obj = obj;
    value->kind = VALUE_OBJECT;
}

void ScriptValue_SetOwnedPtr(ScriptValue* value, IValueOwned* obj) {
    // Setting a value to the object it already owns must not delete it.
    if (value->Kind() == VALUE_PTR && (value->flags & VALUE_FLAG_OWNED) != 0 && value->ptr == obj) return;
    ScriptValue_Free(value);
    value->ptr = obj;
    value->flags = VALUE_FLAG_OWNED;
    value->kind = VALUE_PTR;
}
