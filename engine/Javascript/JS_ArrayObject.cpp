// Plain, Array and Arguments objects: their construction, the element store
// behind Arrays and Arguments, index access by name and by value, and the
// for-in iterator.
//
// The element store is an object used only as a vector of cells: its slot
// array holds the cells of the first positions (slot count of them, what the
// collector and every generic walk reads; slot capacity the cells
// allocated), and its element length is the array's length. The positions
// past the cells, up to the length, are holes that take no memory, so an
// Array of 4294967295 holes costs what an empty one does; cells from the slot
// count on are unset, and an unset cell is a hole wherever it is. Readers go
// through JS_ElementStoreLength and JS_ElementStoreCell.
//
// A length is any 32-bit count, to 4294967295; cells, and so elements, stay
// below 2^31 - 1, where the store's signed counts end. A write at a position
// from there on is refused, and so is a length set that would make elements
// there (the new positions of a longer length are undefined elements, not
// holes); a length alone, of holes, is never refused.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "base/MemoryManager.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

constexpr uint32_t kElementAttributes = JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;

// The most cells an element store holds (2^31 - 1): its length and its
// capacity are 32-bit counts, which an index from 2^31 - 1 on would wrap
// into a negative length. A store that cannot be made (past that, or
// without the memory for its cells) stores nothing and says so.
constexpr uint32_t kMaxElementCells = 0x7FFFFFFF;

KKObjectBase* NewElementStore(int32_t capacity) {
    KKObjectBase* store = KKObjectBase::Allocate(capacity, VALUE_UNSET, true);
    store->slotCount = 0;
    store->slotCapacity = capacity;
    store->className = "ElementStore";
    return store;
}

// The room a store's length set and growth count from: its cells, or its
// length where holes run past them (an Array of n holes has room for n
// elements, as if its cells were there).
uint32_t RoomOf(const KKObjectBase* store) {
    return std::max(static_cast<uint32_t>(store->slotCapacity), store->elementLength);
}

// Grows the slot array to n cells; new cells are unset. Cells that move
// with the block take their ownership of script arrays along. False, with
// the store as it was, when the memory manager cannot give the cells.
bool GrowStore(KKObjectBase* store, int32_t n) {
    const int32_t old = store->slotCapacity;
    if (n <= old) return true;
    ScriptValue* cells = ScriptValue_ResizeCells(store->slotArray, old, static_cast<size_t>(n) * sizeof(ScriptValue),
                                                 "Files/Javascript/JS_ArrayObject", __LINE__);
    if (cells == nullptr) return false;
    store->slotArray = cells;
    for (int32_t i = old; i < n; ++i)
        JS_SetUnset(&store->slotArray[i]);
    store->slotCapacity = n;
    return true;
}

// Grows the cells to take the position: by half the room at a time, but
// only as far as the length for a hole inside it (the room stays what it
// was), and never past what cells can hold.
bool GrowFor(KKObjectBase* store, uint32_t index) {
    const uint32_t room = RoomOf(store);
    int64_t grown = index < room ? std::min<int64_t>(int64_t{store->slotCapacity} * 3 / 2, room)
                                 : int64_t{room} * 3 / 2;
    grown = std::min<int64_t>(grown, kMaxElementCells);
    return GrowStore(store, grown > index ? static_cast<int32_t>(grown) : static_cast<int32_t>(index) + 1);
}

void WriteNumber(ScriptValue* out, double x) {
    ScriptValue_SetReal(out, x);
}

} // namespace

// --- names --------------------------------------------------------------------------

bool JS_IsIndexName(const char* name, bool allowEmpty) {
    if (name == nullptr) return false;
    if (*name == '\0') return allowEmpty;
    for (const char* c = name; *c != '\0'; ++c)
        if (*c < '0' || *c > '9') return false;
    return true;
}

int32_t JS_IndexOfName(const char* name) {
    const long long n = std::strtoll(name, nullptr, 10);
    return n > 2147483647LL ? 2147483647 : static_cast<int32_t>(n);
}

void JS_SetText(ScriptValue* value, const char* text) {
    ScriptValue_SetString(value, text);
}

// --- plain objects ----------------------------------------------------------------------

KKObjectBase* JS_NewPlainObject(ScriptValue* out) {
    ScriptValue_MakeStruct(out);
    KKObjectBase* object = out->obj;
    JS_SetPrototypeOf(object, JS_Protos().objectPrototype);
    object->flags |= OBJECT_FLAG_EXTENSIBLE;
    object->className = "Object";
    object->getOwnProperty = JS_DefaultGetOwnProperty;
    object->deleteProperty = JS_DefaultDeleteProperty;
    object->defineOwnProperty = JS_DefaultDefineOwnProperty;
    return object;
}

void JS_SetBackLink(KKObjectBase* owner, const char* className, uint32_t attributes) {
    KKObjectBase* link = KKObjectBase::Allocate(0, VALUE_UNSET, false);
    JS_SetPrototypeOf(link, JS_Protos().objectPrototype);
    link->className = className;
    link->AddObject("constructor", owner, JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
    JS_SetHiddenObject(owner, HIDDEN_SLOT_PROTOTYPE, link, attributes);
}

// --- Array objects ------------------------------------------------------------------------

KKObjectBase* JS_NewArrayObject(ScriptValue* out, uint32_t length) {
    KKObjectBase* array = JS_NewPlainObject(out);
    JS_SetPrototypeOf(array, JS_Protos().arrayPrototype);
    array->className = "Array";
    array->objectClass = OBJECT_CLASS_ARRAY;
    array->getOwnProperty = JS_ArrayGetOwnProperty;
    array->defineOwnProperty = JS_ArrayDefineOwnProperty;
    array->AddObject("length", JS_MakeNativeAccessorPair(JS_ArrayLengthGet, JS_ArrayLengthSet),
                     JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
    JS_SetBackLink(array, "Object", 0);
    // The cells asked for are a count of values the caller is about to
    // store; an Array of holes gets its length alone (the constructor).
    const int32_t capacity = length > kMaxElementCells ? static_cast<int32_t>(kMaxElementCells)
                                                       : static_cast<int32_t>(length);
    JS_SetHiddenObject(array, HIDDEN_SLOT_ELEMENT_STORE, NewElementStore(capacity), 0);
    return array;
}

KKObjectBase* JS_ElementStoreOf(KKObjectBase* object) {
    return JS_HiddenObject(object, HIDDEN_SLOT_ELEMENT_STORE);
}

uint32_t JS_ElementStoreLength(const KKObjectBase* store) {
    return store->elementLength;
}

ScriptValue* JS_ElementStoreCell(KKObjectBase* store, uint32_t index) {
    return index < static_cast<uint32_t>(store->slotCount) ? &store->slotArray[index] : nullptr;
}

void JS_ArrayLengthGet(ScriptValue* out, KKObjectBase* object, KKObjectBase*, int, ScriptValue*) {
    KKObjectBase* store = object->objectClass == OBJECT_CLASS_ARRAY ? JS_ElementStoreOf(object) : nullptr;
    WriteNumber(out, store != nullptr ? store->elementLength : 0);
}

void JS_ArrayLengthSet(ScriptValue*, KKObjectBase* object, KKObjectBase*, int argc, ScriptValue* args) {
    if (argc < 1) return;
    const uint32_t l = Arg_GetUInt32(args, 0);
    KKObjectBase* store = object->objectClass == OBJECT_CLASS_ARRAY ? JS_ElementStoreOf(object) : nullptr;
    if (store == nullptr) return;
    const uint32_t c = RoomOf(store);
    if (l < c) {
        for (int32_t i = static_cast<int32_t>(std::min<uint32_t>(l, kMaxElementCells)); i < store->slotCount; ++i) {
            ScriptValue_Free(&store->slotArray[i]);
            JS_SetUnset(&store->slotArray[i]);
        }
        store->slotCount = static_cast<int32_t>(std::min<uint32_t>(l, static_cast<uint32_t>(store->slotCount)));
        // the block itself never shrinks
        store->slotCapacity = static_cast<int32_t>(std::min<uint32_t>(l, static_cast<uint32_t>(store->slotCapacity)));
    } else if (l > c) {
        // The new positions are undefined elements, which take cells: a
        // length whose new elements would reach past what cells can hold,
        // or whose cells the memory manager cannot give, is refused whole
        // rather than made a length of holes where elements were asked for.
        // Where every new position lies past what cells reach (a long
        // Array's length moved on, as a splice or push does), none can be
        // an element: the length alone moves, over holes.
        if (c >= kMaxElementCells) {
            store->elementLength = l;
            return;
        }
        if (l > kMaxElementCells || !GrowStore(store, static_cast<int32_t>(l))) return;
        for (uint32_t i = c; i < l; ++i)
            ScriptValue_SetUndefined(&store->slotArray[i]);
        store->slotCount = static_cast<int32_t>(l);
    }
    store->elementLength = l;
}

bool JS_ElementStorePut(KKObjectBase* store, uint32_t index, const ScriptValue* value) {
    if (index >= kMaxElementCells) return false;
    const int32_t i = static_cast<int32_t>(index);
    GC_PushContext(store);
    if (i >= store->slotCapacity && !GrowFor(store, index)) {
        GC_PopContext();
        return false;
    }
    if (index >= store->elementLength) {
        // The positions from the length up (past the cells, so unset) become
        // undefined; holes inside the length stay holes.
        for (int32_t k = static_cast<int32_t>(store->elementLength); k < i; ++k)
            if (JS_IsUnset(&store->slotArray[k])) ScriptValue_SetUndefined(&store->slotArray[k]);
        store->elementLength = index + 1;
    }
    if (i >= store->slotCount) store->slotCount = i + 1;
    ScriptValue* cell = &store->slotArray[i];
    ScriptValue_Free(cell);
    *cell = *value;
    cell->flags = kElementAttributes;
    GC_PopContext();
    return true;
}

// --- element access --------------------------------------------------------------------------

bool JS_GetElement(const ScriptValue* objectValue, const ScriptValue* key, ScriptValue* out) {
    if (objectValue->Kind() != VALUE_OBJECT || objectValue->obj == nullptr) return false;
    KKObjectBase* object = objectValue->obj;
    if (object->objectClass != OBJECT_CLASS_ARRAY) {
        const char* name = ScriptValue_GetText(key);
        ScriptValue* cell = name != nullptr ? object->FindVariableByName(name) : nullptr;
        if (cell == nullptr || JS_IsUnset(cell)) return false;
        *out = *cell;
        return true;
    }
    if (key->Kind() == VALUE_UNDEFINED) {
        ScriptValue_SetUndefined(out);
        return true;
    }
    // A number past any length (NaN and the infinities too) reads as beyond.
    const double t = key->Kind() == VALUE_REAL ? std::trunc(key->real) : -1;
    const int64_t index = key->Kind() != VALUE_REAL ? static_cast<int64_t>(Arg_GetInt32(key, 0))
                          : t >= 0 && t < 4294967296.0 ? static_cast<int64_t>(t)
                                                       : -1;
    KKObjectBase* store = JS_ElementStoreOf(object);
    if (store == nullptr || index < 0 || index >= store->elementLength) {
        ScriptValue_SetUndefined(out);
        return true;
    }
    const ScriptValue* cell = JS_ElementStoreCell(store, static_cast<uint32_t>(index));
    if (cell == nullptr || JS_IsUnset(cell)) {
        ScriptValue_Free(out);
        JS_SetUnset(out);
    } else {
        *out = *cell;
    }
    return true;
}

bool JS_PutElement(const ScriptValue* objectValue, const ScriptValue* key, const ScriptValue* value) {
    if (objectValue->Kind() != VALUE_OBJECT || objectValue->obj == nullptr) return false;
    KKObjectBase* object = objectValue->obj;
    if (object->objectClass == OBJECT_CLASS_ARRAY && key->Kind() == VALUE_REAL && key->real >= 0 &&
        key->real == std::floor(key->real)) {
        KKObjectBase* store = JS_ElementStoreOf(object);
        if (store == nullptr) return false;
        return JS_ElementStorePut(store, key->real > 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(key->real),
                                  value);
    }
    const char* name = ScriptValue_GetText(key);
    if (name == nullptr) return false;
    ScriptValue* cell = object->GetSlot(VarName_GlobalId(object, name));
    GC_PushContext(object);
    ScriptValue_Free(cell);
    *cell = *value;
    cell->flags = 0;
    GC_PopContext();
    return false;
}

void JS_ArrayGetOwnProperty(KKObjectBase* array, RawCell* outCell, const char* name) {
    if (!JS_IsIndexName(name, true)) {
        JS_DefaultGetOwnProperty(array, outCell, name);
        return;
    }
    outCell->SetUnset();
    KKObjectBase* store = JS_ElementStoreOf(array);
    const auto i = static_cast<uint32_t>(JS_IndexOfName(name));
    if (store == nullptr || i >= store->elementLength) {
        outCell->kind = VALUE_UNDEFINED;
        return;
    }
    if (const ScriptValue* cell = JS_ElementStoreCell(store, i)) *outCell = RawCell(*cell);
}

int JS_ArrayDefineOwnProperty(KKObjectBase* array, const char* name, ScriptValue* cell, bool throwFlag) {
    if (!JS_IsIndexName(name, true)) return JS_DefaultDefineOwnProperty(array, name, cell, throwFlag);
    ScriptValue self, key;
    self.obj = array;
    self.kind = VALUE_OBJECT;
    ScriptValue_SetReal(&key, JS_IndexOfName(name));
    const bool stored = JS_PutElement(&self, &key, cell);
    self.kind = VALUE_UNDEFINED;
    if (stored) return JS_DEFINE_DONE;
    return throwFlag ? JS_DEFINE_THROW : JS_DEFINE_REFUSED;
}

bool JS_ArrayDefineByName(KKObjectBase* array, const ScriptValue* value, const char* name) {
    ScriptValue cell = *value;
    if (JS_IsIndexName(name, true)) {
        ScriptValue self, key;
        self.obj = array;
        self.kind = VALUE_OBJECT;
        ScriptValue_SetReal(&key, JS_IndexOfName(name));
        const bool done = JS_PutElement(&self, &key, &cell);
        self.kind = VALUE_UNDEFINED;
        return done;
    }
    return JS_PutThroughPrototypes(array, name, &cell, false) != JS_DEFINE_REFUSED;
}

// --- Arguments objects ---------------------------------------------------------------------------

void JS_ArgumentsGetOwnProperty(KKObjectBase* arguments, RawCell* outCell, const char* name) {
    KKObjectBase* store = JS_ElementStoreOf(arguments);
    if (JS_IsIndexName(name, true) && store != nullptr) {
        if (const ScriptValue* cell = JS_ElementStoreCell(store, static_cast<uint32_t>(JS_IndexOfName(name)))) {
            *outCell = RawCell(*cell);
            return;
        }
    }
    JS_DefaultGetOwnProperty(arguments, outCell, name);
}

bool JS_ArgumentsPutByName(KKObjectBase* arguments, const ScriptValue* value, const char* name) {
    KKObjectBase* store = JS_ElementStoreOf(arguments);
    if (JS_IsIndexName(name, true) && store != nullptr) {
        // An Arguments object's store has a cell for every position.
        if (ScriptValue* cell = JS_ElementStoreCell(store, static_cast<uint32_t>(JS_IndexOfName(name)))) {
            GC_PushContext(store);
            ScriptValue_Free(cell);
            *cell = *value;
            cell->flags = value->flags;
            GC_PopContext();
            return true;
        }
    }
    ScriptValue cell = *value;
    return JS_PutThroughPrototypes(arguments, name, &cell, false) != JS_DEFINE_REFUSED;
}

void JS_CreateArguments(ScriptValue* out, KKObjectBase* callee, int argc, const ScriptValue* args,
                        bool skipCallee) {
    KKObjectBase* a = JS_NewPlainObject(out);
    GC_PushContext(a);
    a->getOwnProperty = JS_ArgumentsGetOwnProperty;
    a->className = "Arguments";
    a->objectClass = OBJECT_CLASS_ARGUMENTS;
    a->AddInt("length", argc, JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
    int32_t m = argc;
    if (callee != nullptr) {
        RawCell length;
        JS_FindProperty(callee, &length, "length");
        if (length.Kind() == VALUE_REAL && length.real > m && length.real < 0x7FFFFFF)
            m = static_cast<int32_t>(length.real);
    }
    KKObjectBase* store = NewElementStore(m);
    for (int32_t i = 0; i < m; ++i)
        ScriptValue_SetUndefined(&store->slotArray[i]);
    store->slotCount = m;
    store->elementLength = static_cast<uint32_t>(m);
    JS_SetHiddenObject(a, HIDDEN_SLOT_ELEMENT_STORE, store, 0);
    GC_PushContext(store);
    for (int32_t i = argc - 1; i >= 0; --i) {
        ScriptValue* cell = &store->slotArray[i];
        ScriptValue_Free(cell);
        *cell = args[i];
        cell->flags = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
    }
    GC_PopContext();
    if (!skipCallee && callee != nullptr) {
        ScriptValue f;
        ScriptValue_SetObject(&f, callee);
        f.flags = JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
        JS_FindDefineHook(a)(a, "callee", &f, false);
    }
    GC_PopContext();
}

// --- for-in ------------------------------------------------------------------------------------------

JS_ForInIterator::~JS_ForInIterator() {
    delete prototypeIterator;
}

void JS_ForInIteratorInit(JS_ForInIterator* it, KKObjectBase* object, uint32_t mask) {
    it->object = object;
    it->state = 0;
    it->position = 0;
    it->mask = mask;
    it->walkPrototypes = false;
    it->showInternal = false;
    it->origin = nullptr;
    delete it->prototypeIterator;
    it->prototypeIterator = nullptr;
    // Only the variable map decides, never the slot count: an object keeps
    // its named properties, its hidden cells and so its element store in
    // that map with a slot count of 0, so a walk that ended on a count of 0
    // would list nothing of any plain object or Array.
    if (object == nullptr || object->variableMap == nullptr) it->state = 2;
}

bool JS_ForInIteratorStep(JS_ForInIterator* it, ScriptValue* outName, RawCell* outCell) {
    KKObjectBase* o = it->object;
    outCell->SetUnset();
    if (it->state == 0) {
        IntCellMap* map = o->variableMap;
        IntCellMap::LiveCursor cursor;
        int32_t key = 0;
        IntCellMap::Entry* e = nullptr;
        for (int32_t k = 0; k <= it->position; ++k) {
            e = map->NextLive(cursor, &key);
            if (e == nullptr) break;
        }
        ++it->position;
        // At or past the count: a map with no entries (a recycled object's
        // empty map) ends its part at once instead of stepping for ever.
        if (it->position >= map->count) {
            it->state = 1;
            it->position = 0;
        }
        // Hidden cells have no name.
        if (e == nullptr || key < 0) {
            JS_SetText(outName, "");
            return true;
        }
        JS_SetText(outName, VarName_NameOf(nullptr, -9, kUserVarBase + key));
        *outCell = RawCell(*e->value);
        return true;
    }
    // The elements are walked as far as the cells go: the holes past them,
    // to the length, would each be skipped.
    KKObjectBase* store = JS_ElementStoreOf(o);
    const ScriptValue* cell =
        it->state == 1 && store != nullptr ? JS_ElementStoreCell(store, static_cast<uint32_t>(it->position)) : nullptr;
    if (cell != nullptr) {
        char name[64];
        std::snprintf(name, sizeof name, "%d", it->position);
        JS_SetText(outName, name);
        *outCell = RawCell(*cell);
        if (++it->position >= store->slotCount) it->state = 2;
        return true;
    }
    it->state = 2;
    JS_SetText(outName, "");
    return true;
}

namespace {

// A prototype's name is listed when the object the walk started from finds
// the same cell for it as the prototype does (same kind, same payload): a
// nearer property that holds another value shadows it, one that holds the
// same number or object does not, so such a name is listed twice.
bool ShadowedBelow(const JS_ForInIterator* it, const char* name) {
    RawCell fromOrigin, fromHere;
    JS_FindProperty(it->origin, &fromOrigin, name);
    JS_FindProperty(it->object, &fromHere, name);
    return fromOrigin.kind != fromHere.kind || fromOrigin.i64 != fromHere.i64;
}

} // namespace

bool JS_ForInIteratorNext(JS_ForInIterator* it, ScriptValue* outName) {
    for (;;) {
        if (it->state == 2) {
            if (!it->walkPrototypes) return false;
            if (it->prototypeIterator == nullptr) {
                if (it->object == nullptr || it->object->prototype == nullptr) return false;
                auto* p = new JS_ForInIterator;
                JS_ForInIteratorInit(p, it->object->prototype, it->mask);
                p->walkPrototypes = true;
                p->origin = it->origin != nullptr ? it->origin : it->object;
                it->prototypeIterator = p;
            }
            if (JS_ForInIteratorNext(it->prototypeIterator, outName)) return true;
            delete it->prototypeIterator;
            it->prototypeIterator = nullptr;
            // Exhausted for good: the next call must not start the walk again
            // (it would hand out every prototype's names a second time).
            it->walkPrototypes = false;
            return false;
        }
        RawCell cell;
        JS_ForInIteratorStep(it, outName, &cell);
        const char* name = ScriptValue_GetText(outName);
        bool skip = JS_IsUnset(&cell) || name == nullptr;
        if (!skip && !it->showInternal && std::strlen(name) > 2 && name[0] == '[' && name[1] == '[') skip = true;
        if (!skip && it->mask == JS_PROP_ENUMERABLE && (cell.flags & JS_PROP_ENUMERABLE) == 0) skip = true;
        if (!skip && it->origin != nullptr && ShadowedBelow(it, name)) skip = true;
        if (!skip) return true;
        ScriptValue_SetUndefined(outName);
    }
}
