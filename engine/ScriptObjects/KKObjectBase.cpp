// Script object records: construction, variable cells by slot id and by
// name, the property definers, copying and teardown, and the cell pool with
// its free lists. The collector's side of an object's end (Free and the
// table) lives in GarbageCollector.cpp.
//
// What must stay true: a cell taken for a map is either fresh from a pool
// page or came off the VariableCellFreeList, and it goes back to a free list
// (never to the pool, never to the heap) when its object ends.
#include "engine/ScriptObjects/KKObjectBase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

// Null until KKObject_SetVariableNames runs; the look-ups by name then answer null or false
// instead of failing.
IVariableNames* g_variableNames = nullptr;
bool g_poolResetDone = false;
ScriptValue* g_cellFreeList = nullptr;
KKObjectBase* g_plainFreeList = nullptr;

// Overwrites without releasing, so a cell that still holds a string, array or owned pointer must
// go through ReleaseCell instead.
void MakeUndefined(ScriptValue* cell) {
    cell->i64 = 0;
    cell->flags = 0;
    cell->kind = VALUE_UNDEFINED;
}

// Drops what a cell holds (string, array or owned pointer) and leaves it
// undefined with flags 0.
void ReleaseCell(ScriptValue* cell) {
    if (cell->NeedsRelease()) ScriptValue_Free(cell);
    MakeUndefined(cell);
}

// The link overwrites the payload, so the cell must be released first. Pushing goes to the front,
// so the first cell pushed stays the tail: pushing A then B gives head B, B linked to A, tail A.
// Knowing the tail lets a whole chain be spliced without walking it.
void PushOnChain(ScriptValue* cell, ScriptValue** head, ScriptValue** tail) {
    cell->ptr = *head;
    *head = cell;
    if (*tail == nullptr) *tail = cell;
}

} // namespace

// The table is borrowed, not owned: it is never deleted here and must outlive its use by the
// look-ups.
void KKObject_SetVariableNames(IVariableNames* names) {
    g_variableNames = names;
}

// --- cell pool -----------------------------------------------------------------

VariableCellBucket& VariableCellPool() {
    static VariableCellBucket pool;
    return pool;
}

ScriptValue*& VariableCellFreeList() {
    return g_cellFreeList;
}

// Walks the whole list, so the cost grows with the number of free cells.
int32_t VariableCellFreeList_Count() {
    int32_t n = 0;
    for (ScriptValue* c = g_cellFreeList; c != nullptr; c = static_cast<ScriptValue*>(c->ptr))
        ++n;
    return n;
}

KKObjectBase*& PlainObjectFreeList() {
    return g_plainFreeList;
}

int32_t PlainObjectFreeList_Count() {
    int32_t n = 0;
    for (KKObjectBase* o = g_plainFreeList; o != nullptr; o = o->nextFree)
        ++n;
    return n;
}

// The cell comes back uninitialised: a recycled one still has its old list link in the payload.
// Callers must set payload, flags and kind before anything reads it. The result is never null,
// because a failed page allocation aborts.
ScriptValue* VariableCell_Take() {
    if (g_cellFreeList != nullptr) {
        ScriptValue* cell = g_cellFreeList;
        g_cellFreeList = static_cast<ScriptValue*>(cell->ptr);
        return cell;
    }
    void* cell = VariableCellPool().Alloc();
    if (cell == nullptr) {
        std::fprintf(stderr, "Out of memory allocating a variable cell page\n");
        std::abort();
    }
    return static_cast<ScriptValue*>(cell);
}

// The tail must be the last cell of the chain, since its link is overwritten to join the old list.
// An empty chain has a null head, and its tail is then not touched.
void VariableCellFreeList_Splice(ScriptValue* head, ScriptValue* tail) {
    if (head == nullptr) return;
    tail->ptr = g_cellFreeList;
    g_cellFreeList = head;
}

void PlainObjectFreeList_Push(KKObjectBase* object) {
    object->nextFree = g_plainFreeList;
    object->secondLink = 0;
    g_plainFreeList = object;
}

void PlainObjectFreeList_Splice(KKObjectBase* head, KKObjectBase* tail) {
    if (head == nullptr) return;
    tail->nextFree = g_plainFreeList;
    g_plainFreeList = head;
}

// --- construction ------------------------------------------------------------------

KKObjectBase::KKObjectBase(int32_t n, uint32_t k) : slotCount(n), slotCapacity(n), defaultKind(k) {
    // Only the first record ever constructed resets the pool. A later reset would pull the pages
    // from under cells that maps and the free list still point to.
    if (!g_poolResetDone) {
        g_poolResetDone = true;
        VariableCellPool().Reset();
    }
    markStamp = GC_CollectionNumber();
    birthStamp = GC_CollectionNumber();
}

// A recycled record skips the constructor, so a field that must start fresh has to be set in the
// branch below as well as in the class.
KKObjectBase* KKObjectBase::Allocate(int32_t n, uint32_t k, bool makeSlots) {
    KKObjectBase* object = g_plainFreeList;
    if (object != nullptr) {
        g_plainFreeList = object->nextFree;
        object->nextFree = nullptr;
        object->secondLink = 0;
        object->slotCount = n;
        object->slotCapacity = n;
        object->defaultKind = k;
        object->objectKind = OBJECT_KIND_PLAIN;
        object->objectClass = OBJECT_CLASS_OTHER;
        object->elementLength = 0;
        // A recycled record must not carry its previous life's state into the
        // new object: a cleared extensible bit, a "dispose ran" mark or the
        // hooks of another class would change how the new object behaves.
        object->flags = OBJECT_FLAG_EXTENSIBLE;
        object->getOwnProperty = nullptr;
        object->deleteProperty = nullptr;
        object->defineOwnProperty = nullptr;
        object->printStamp = 0;
    } else {
        object = new KKObjectBase(n, k);
    }
    if (makeSlots && object->slotArray == nullptr) {
        // Zero slots still get one cell, so slotArray is non-null. With slotCount 0, GetSlot(0)
        // fails its bounds test and goes to the variable map, so that spare cell is not handed
        // out.
        size_t cells = n > 0 ? static_cast<size_t>(n) : 1;
        object->slotArray = static_cast<ScriptValue*>(
            MemoryManager::Allocate(cells * sizeof(ScriptValue), "Platform/ScriptObjects", __LINE__, true));
        if (k != VALUE_UNDEFINED) {
            for (int32_t i = 0; i < n; ++i)
                object->slotArray[i].kind = k;
        }
    }
    // Registration comes last, when the slots and fields are already filled in.
    GC_RegisterNewObject(object);
    return object;
}

// The base constructor does not register the object; Allocate does that for plain objects, so a
// method reference has to do it itself.
CScriptRef::CScriptRef(int32_t n, uint32_t k) : KKObjectBase(n, k) {
    objectKind = OBJECT_KIND_METHOD;
    capturedScope.kind = VALUE_UNSET;
    boundSelf.kind = VALUE_UNSET;
    GC_RegisterNewObject(this);
}

// --- variables ---------------------------------------------------------------------

IntCellMap* KKObjectBase::EnsureMap() {
    if (variableMap == nullptr) {
        variableMap = IntCellMap::Create(8);
        mapWord = 0;
    }
    return variableMap;
}

ScriptValue* KKObjectBase::GetOrCreateVariable(int32_t slotId) {
    return GetOrCreateVariableDirect(slotId);
}

// The map stores pointers to cells, not the cells, so a returned pointer stays good when the map
// grows, until the object releases its variables.
ScriptValue* KKObjectBase::GetOrCreateVariableDirect(int32_t slotId) {
    IntCellMap* map = EnsureMap();
    if (IntCellMap::Entry* e = map->FindEntry(slotId)) return e->value;
    ScriptValue* cell = VariableCell_Take();
    // Clears the free-list link a recycled cell still carries. The kind is the object's
    // defaultKind, so with VALUE_UNSET a cell made by a mere look-up does not count as a variable
    // in HasVariable.
    cell->i64 = 0;
    cell->flags = 0;
    cell->kind = defaultKind;
    map->Insert(slotId, cell);
    return cell;
}

// May create the empty map, but never a cell.
ScriptValue* KKObjectBase::FindVariable(int32_t slotId) {
    IntCellMap::Entry* e = EnsureMap()->FindEntry(slotId);
    return e != nullptr ? e->value : nullptr;
}

// Does not register unknown names, but a known name goes through GetSlot, which makes a missing
// cell. Null therefore means the name has no id, not that this object lacks the variable.
ScriptValue* KKObjectBase::FindVariableByName(const char* name) {
    int32_t id = g_variableNames != nullptr ? g_variableNames->SlotId(name) : -1;
    if (id < 0) return nullptr;
    return GetSlot(id);
}

// Unlike FindVariableByName, this registers a new name, so with a name table set it can define
// variables not seen before.
ScriptValue* KKObjectBase::GetVariableByName(const char* name) {
    int32_t id = g_variableNames != nullptr ? g_variableNames->GlobalId(name) : -1;
    if (id < 0) return nullptr;
    return GetSlot(id);
}

bool KKObjectBase::HasVariable(const char* name) {
    if (variableMap == nullptr || g_variableNames == nullptr) return false;
    int32_t id = g_variableNames->SlotId(name);
    if (id < 0) return false;
    IntCellMap::Entry* e = variableMap->FindEntry(id);
    // A cell alone proves nothing, as look-ups can leave unset ones behind; its kind decides.
    return e != nullptr && (e->value->kind & KIND_MASK) != VALUE_UNSET;
}

// The text belongs to the string's record, so the pointer must not be freed or kept beyond the
// value.
const char* ScriptValue_GetText(const ScriptValue* value) {
    if (value->Kind() != VALUE_STRING || value->str == nullptr) return nullptr;
    return value->str->text;
}

// --- property definers -------------------------------------------------------------

ScriptValue* KKObjectBase::DefineCell(const char* name) {
    // Refuses existing properties too, not just new ones. Otherwise the old content is released
    // here, which lets the definers overwrite the payload directly.
    if (!IsExtensible()) return nullptr;
    ScriptValue* cell = GetVariableByName(name);
    if (cell != nullptr && cell->NeedsRelease()) ReleaseCell(cell);
    return cell;
}

void KKObjectBase::AddString(const char* name, const char* text, uint32_t attributes) {
    ScriptValue* cell = DefineCell(name);
    if (cell == nullptr) return;
    MakeUndefined(cell);
    ScriptValue_MakeString(cell, text);
    // Attributes go in last, because MakeUndefined has set flags to 0.
    cell->flags = attributes;
}

// Returns the attributes whether or not the property was defined, so the result does not report
// success.
uint32_t KKObjectBase::AddValue(const char* name, const ScriptValue* value, uint32_t attributes) {
    ScriptValue* cell = DefineCell(name);
    if (cell == nullptr) return attributes;
    MakeUndefined(cell);
    GC_PushContext(this);
    *cell = *value;
    GC_PopContext();
    // Replaces any flags the assignment brought along from the source value.
    cell->flags = attributes;
    return attributes;
}

// Stored as a real; a double holds every 32-bit integer exactly, 2147483647 included.
void KKObjectBase::AddInt(const char* name, int32_t n, uint32_t attributes) {
    AddReal(name, static_cast<double>(n), attributes);
}

void KKObjectBase::AddReal(const char* name, double x, uint32_t attributes) {
    ScriptValue* cell = DefineCell(name);
    if (cell == nullptr) return;
    cell->real = x;
    cell->kind = VALUE_REAL;
    cell->flags = attributes;
}

void KKObjectBase::AddObject(const char* name, KKObjectBase* object, uint32_t attributes) {
    ScriptValue* cell = DefineCell(name);
    if (cell == nullptr) return;
    cell->obj = object;
    cell->kind = VALUE_OBJECT;
    cell->flags = attributes;
    // The object now refers to another collected object, and the collector has to be told of the
    // new link.
    GC_WriteBarrier(this, object);
}

void KKObjectBase::AddPointer(const char* name, void* pointer, uint32_t attributes) {
    ScriptValue* cell = DefineCell(name);
    if (cell == nullptr) return;
    cell->ptr = pointer;
    cell->kind = VALUE_PTR;
    cell->flags = attributes;
}

void KKObjectBase::AddBool(const char* name, bool b, uint32_t attributes) {
    ScriptValue* cell = DefineCell(name);
    if (cell == nullptr) return;
    // The payload is a real 1.0 or 0.0; only the kind tells it from a number.
    cell->real = b ? 1.0 : 0.0;
    cell->kind = VALUE_BOOL;
    cell->flags = attributes;
}

// --- copying and teardown -------------------------------------------------------------

void KKObjectBase::SetOuterScope(KKObjectBase* scope) {
    outerScope = scope;
    if (scope != nullptr) GC_WriteBarrier(this, scope);
}

// Replaces the object's map variables rather than merging them, but a source without a map leaves
// them as they are. Only the map is copied, hidden cells included; slot arrays are not.
void KKObjectBase::CopyVariables(KKObjectBase* source) {
    if (source->variableMap == nullptr) return;
    // The cells of a map the object already has are released, not lost.
    if (variableMap != nullptr) ReleaseMapCells(false, nullptr, nullptr);
    variableMap = IntCellMap::Create(8);
    mapWord = 0;
    GC_PushContext(this);
    IntCellMap::LiveCursor cursor;
    int32_t key = 0;
    while (IntCellMap::Entry* e = source->variableMap->NextLive(cursor, &key)) {
        ScriptValue* cell = VariableCell_Take();
        // The assignment must not take a leftover free-list link for an old value.
        MakeUndefined(cell);
        *cell = *e->value;
        // The attributes come along; ownership of a pointer does not, or
        // the two cells would each delete the one object.
        cell->flags = e->value->flags & ~VALUE_FLAG_OWNED;
        cell->kind = e->value->kind;
        variableMap->Insert(key, cell);
    }
    GC_PopContext();
}

// Needs a non-null variableMap; callers check. With chainHead given, the cells join the caller's
// chain, which may already hold others, and the shared free list is left alone. Otherwise they
// collect on a local chain that is spliced at the end.
void KKObjectBase::ReleaseMapCells(bool keepSmallMap, ScriptValue** chainHead, ScriptValue** chainTail) {
    ScriptValue* localHead = nullptr;
    ScriptValue* localTail = nullptr;
    const bool toChain = chainHead != nullptr;
    ScriptValue** head = toChain ? chainHead : &localHead;
    ScriptValue** tail = toChain ? chainTail : &localTail;
    int32_t key = 0;
    if (keepSmallMap) {
        int32_t cursor = 0;
        // TakeNext empties the entries as it goes, so a kept map holds no pointers to recycled
        // cells.
        while (IntCellMap::Entry* e = variableMap->TakeNext(cursor, &key)) {
            ReleaseCell(e->value);
            PushOnChain(e->value, head, tail);
        }
        // A map still at its starting capacity of 8 stays with the record for its next life; one
        // that grew is destroyed.
        if (variableMap->capacity > 8) {
            IntCellMap::Destroy(variableMap);
            variableMap = nullptr;
        }
    } else {
        IntCellMap::LiveCursor cursor;
        // NextLive leaves the entries in place, pointing at cells already chained, so the map must
        // be destroyed before anything looks in it.
        while (IntCellMap::Entry* e = variableMap->NextLive(cursor, &key)) {
            ReleaseCell(e->value);
            PushOnChain(e->value, head, tail);
        }
        IntCellMap::Destroy(variableMap);
        variableMap = nullptr;
    }
    if (!toChain) VariableCellFreeList_Splice(localHead, localTail);
}

// Strips a record for reuse. Hooks and flags stay as they were; Allocate resets them.
void KKObjectBase::FreeVariables(bool keepSmallMap, ScriptValue** chainHead, ScriptValue** chainTail) {
    if (slotArray != nullptr) {
        // Must run before slotCount is zeroed, or the cells' strings and arrays would not be
        // released. Slot cells share one block, so they never join a free chain.
        for (int32_t i = 0; i < slotCount; ++i)
            ReleaseCell(&slotArray[i]);
        MemoryManager::Release(slotArray);
        slotArray = nullptr;
    }
    slotCount = 0;
    slotCapacity = 0;
    elementLength = 0;
    if (variableMap != nullptr) ReleaseMapCells(keepSmallMap, chainHead, chainTail);
    std::free(ownedBlockA);
    std::free(ownedBlockB);
    ownedBlockA = nullptr;
    ownedBlockB = nullptr;
    // Both links are only dropped: the object does not own what they point to.
    prototype = nullptr;
    outerScope = nullptr;
}

// Passes no chain, so map cells go straight onto the shared free list, which has no lock;
// destruction therefore belongs on the main thread. After FreeVariables, at most a kept small map
// is left to release.
KKObjectBase::~KKObjectBase() {
    if (variableMap != nullptr) ReleaseMapCells(false, nullptr, nullptr);
    if (slotArray != nullptr) {
        for (int32_t i = 0; i < slotCount; ++i)
            ReleaseCell(&slotArray[i]);
        MemoryManager::Release(slotArray);
        slotArray = nullptr;
    }
    prototype = nullptr;
    outerScope = nullptr;
    slotCount = 0;
    std::free(ownedBlockA);
    std::free(ownedBlockB);
}
