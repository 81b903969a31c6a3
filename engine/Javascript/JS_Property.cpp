// The property model: look-ups through the per-object hooks up the prototype
// chain, assignment, the default define and delete hooks, descriptors, and
// the accessor pairs behind accessor properties.
//
// A name becomes a slot id through VarName_GlobalId at most once per
// operation: the operation carries the name with the ids it has found
// (PropertyName), and the default hooks work on those ids; hooks of other
// classes get the name's text. Cells are found by integer look-up. A deleted
// property leaves an unset cell in its map, which every look-up treats as
// absent.
#include <cstring>

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

const char* CellText(const ScriptValue* cell) {
    return ScriptValue_GetText(cell);
}
const char* CellText(const RawCell* cell) {
    return cell->Text();
}

// Cells are "the same" for the define hook's no-change test: NaN never is,
// booleans, arrays and pointers never are. Either may be a value or a
// look-up's raw copy.
template <typename A, typename B> bool SameValue(const A* a, const B* b) {
    const uint32_t ka = a->kind & KIND_MASK, kb = b->kind & KIND_MASK;
    if (ka != kb || ka > VALUE_NULL) return false;
    switch (ka) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64: {
        double x = 0, y = 0;
        std::memcpy(&x, &a->i64, sizeof x);
        std::memcpy(&y, &b->i64, sizeof y);
        return x == y;
    }
    case VALUE_STRING: {
        const char* x = CellText(a);
        const char* y = CellText(b);
        return x != nullptr && y != nullptr ? std::strcmp(x, y) == 0 : x == y;
    }
    case VALUE_UNDEFINED:
    case VALUE_NULL:
        return true;
    case VALUE_OBJECT:
        return a->obj == b->obj;
    default:
        return false;
    }
}

// The object's cell for a slot id: its slot array, else its hash; null when
// it has none.
[[gnu::always_inline]] inline ScriptValue* FindCell(KKObjectBase* object, int32_t id) {
    if (object->slotArray != nullptr && static_cast<uint32_t>(id) < static_cast<uint32_t>(object->slotCount))
        return &object->slotArray[id];
    if (object->variableMap == nullptr) return nullptr;
    IntCellMap::Entry* e = object->variableMap->FindEntry(id);
    return e != nullptr ? e->value : nullptr;
}

bool IsData(const RawCell* cell) {
    return !JS_IsUnset(cell) && !JS_IsAccessorProperty(cell);
}

template <typename Cell> bool AbsentOrUndefined(const Cell* cell) {
    return JS_IsUnset(cell) || cell->Kind() == VALUE_UNDEFINED;
}

[[gnu::noinline]] int32_t FindCellId(JSPropertyCell& cell, KKObjectBase* object, int space) {
    cell.ids[space] = VarName_GlobalId(object, cell.name);
    // Registering the name may have moved the stamp on.
    cell.stamps[space] = VarName_Stamp();
    return cell.ids[space];
}

// The slot id a cell's name stands for on the object.
[[gnu::always_inline]] inline int32_t CellId(JSPropertyCell& cell, KKObjectBase* object) {
    const int space = VarName_UsesGlobalNames(object) ? 1 : 0;
    if (cell.stamps[space] != VarName_Stamp()) [[unlikely]]
        return FindCellId(cell, object, space);
    return cell.ids[space];
}

// A property name with its slot ids, each found at most once: one for the
// objects that number names in the instance hash, one for the global object
// when it numbers them in the global name list. The ids live in the
// caller's cell, or in the operation's own one.
class PropertyName {
public:
    explicit PropertyName(const char* text) : m_own{text}, m_cell(&m_own) {}
    explicit PropertyName(JSPropertyCell& cell) : m_own{nullptr}, m_cell(&cell) {}
    PropertyName(const PropertyName&) = delete;
    PropertyName& operator=(const PropertyName&) = delete;

    const char* Text() const { return m_cell->name; }
    int32_t Id(KKObjectBase* object) {
        if (object == m_lastObject) return m_lastId;
        m_lastObject = object;
        m_lastId = CellId(*m_cell, object);
        return m_lastId;
    }

private:
    JSPropertyCell m_own;
    JSPropertyCell* m_cell;
    // The object last asked about, within the one operation.
    KKObjectBase* m_lastObject = nullptr;
    int32_t m_lastId = -1;
};

int32_t IdOf(PropertyName& name, KKObjectBase* object) {
    return name.Id(object);
}
[[gnu::always_inline]] inline int32_t IdOf(JSPropertyCell& cell, KKObjectBase* object) {
    return CellId(cell, object);
}

// The counted copy of a value, and of a look-up's raw copy (which leaves an
// array's owner as it is).
inline void CopyCounted(ScriptValue* dest, const ScriptValue* source) {
    *dest = *source;
}
inline void CopyCounted(ScriptValue* dest, const RawCell* source) {
    ScriptValue_CopyFromRaw(dest, *source);
}

// dest = source (the value copy), in place when no reference moves.
template <typename Cell> [[gnu::always_inline]] inline void AssignValue(ScriptValue* dest, const Cell* source) {
    switch (source->kind & KIND_MASK) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
        if (!dest->NeedsRelease()) {
            dest->i64 = source->i64;
            dest->flags = source->flags & ~VALUE_FLAG_OWNED;
            dest->kind = source->kind;
            return;
        }
        break;
    default:
        break;
    }
    CopyCounted(dest, source);
}

// The cell to write for a name: released, ready for a copy.
ScriptValue* CellForWrite(KKObjectBase* object, PropertyName& name) {
    ScriptValue* cell = object->GetSlot(name.Id(object));
    ScriptValue_Free(cell);
    return cell;
}

// Copies cell into target (which holds nothing): counted for values, bit
// for bit for accessor cells, whose function the value copy would drop (it
// holds no reference to take).
void StoreCell(KKObjectBase* object, ScriptValue* target, const ScriptValue* cell, uint32_t attributes) {
    GC_PushContext(object);
    if (cell->Kind() == VALUE_ACCESSOR) {
        target->obj = cell->obj;
        target->kind = cell->kind;
    } else {
        *target = *cell;
    }
    GC_PopContext();
    target->flags = attributes;
}

// Runs the define hook with the object pushed as the collector's context
// popped on every way out.
struct ContextScope {
    explicit ContextScope(KKObjectBase* object) { GC_PushContext(object); }
    ~ContextScope() { GC_PopContext(); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
};

// The slot array is read as well as the variable map: the define hook
// stores a property of an object with a slot array there, and a look-up of
// the map alone would never find it again.
void DefaultGetOwn(KKObjectBase* object, RawCell* outCell, PropertyName& name) {
    outCell->SetUnset();
    if (object->variableMap == nullptr && object->slotArray == nullptr) return;
    if (const ScriptValue* cell = JS_FindCell(object, name.Id(object))) *outCell = RawCell(*cell);
}

// The own-property hook of the object's chain, by id when it is the
// default one.
void GetOwn(KKObjectBase* object, RawCell* outCell, PropertyName& name) {
    outCell->SetUnset();
    if (object == nullptr) return;
    ObjectGetOwnPropertyHook hook = JS_FindGetOwnHook(object);
    if (hook == JS_DefaultGetOwnProperty) {
        DefaultGetOwn(object, outCell, name);
    } else if (hook != nullptr) {
        hook(object, outCell, name.Text());
    }
}

void Find(KKObjectBase* object, RawCell* outCell, PropertyName& name) {
    outCell->SetUnset();
    for (KKObjectBase* o = object; o != nullptr; o = o->prototype) {
        GetOwn(o, outCell, name);
        if (!JS_IsUnset(outCell)) return;
    }
}

// With the object's own property (unset when it has none) already looked up.
bool CanPutGiven(KKObjectBase* object, const RawCell& own, PropertyName& name) {
    if (AbsentOrUndefined(&own)) {
        if (object->prototype != nullptr) {
            RawCell inherited;
            Find(object, &inherited, name);
            const bool data = IsData(&inherited) && inherited.Kind() != VALUE_UNDEFINED;
            const bool writable = (inherited.flags & JS_PROP_WRITABLE) != 0;
            if (data) return writable;
        }
        return object->IsExtensible();
    }
    if (JS_IsAccessorProperty(&own)) return !AbsentOrUndefined(&own.obj->slotArray[1]);
    return (own.flags & JS_PROP_WRITABLE) != 0;
}

bool CanPut(KKObjectBase* object, PropertyName& name) {
    RawCell own;
    GetOwn(object, &own, name);
    return CanPutGiven(object, own, name);
}

// The default define with the object's own property (a raw copy, unset
// when absent) already looked up.
int DefaultDefineGiven(KKObjectBase* object, PropertyName& name, ScriptValue* d, bool throwFlag,
                       const RawCell& current) {
    ContextScope context(object);
    const int refused = throwFlag ? JS_DEFINE_THROW : JS_DEFINE_REFUSED;
    const uint32_t a = current.flags & 7u;
    const uint32_t dFlags = d->flags;
    if (AbsentOrUndefined(&current)) {
        if (!object->IsExtensible()) return refused;
        StoreCell(object, CellForWrite(object, name), d, dFlags);
        return JS_DEFINE_DONE;
    }
    const bool currentAccessor = JS_IsAccessorProperty(&current);
    const bool same = SameValue(d, &current);
    if (JS_IsUnset(d) || (same && (dFlags & 7u) == a)) return JS_DEFINE_DONE;
    const bool configurable = (a & JS_PROP_CONFIGURABLE) != 0;
    if (!configurable &&
        ((dFlags & JS_PROP_CONFIGURABLE) != 0 || ((dFlags & JS_PROP_ENUMERABLE) != 0 && (a & JS_PROP_ENUMERABLE) == 0)))
        return refused;
    uint32_t attributes = dFlags;
    const bool newAccessor = JS_IsAccessorProperty(d);
    if (!currentAccessor && !newAccessor) {
        if (!configurable && (a & JS_PROP_WRITABLE) == 0 && ((dFlags & JS_PROP_WRITABLE) != 0 || !same))
            return refused;
    } else if (currentAccessor && newAccessor) {
        // Redefining an accessor with another one is a runtime error; when
        // the run goes on, the new accessor is stored.
        VM_Error("these are both accessors i guess??");
    } else {
        if (!configurable) return refused;
        attributes = dFlags & (a | ~3u);
    }
    // A name no table has seen (a current property a class hook answered)
    // is added as a new property, which a non-extensible object does not
    // take.
    if (!object->IsExtensible() && VarName_SlotId(object, name.Text()) < 0) return JS_DEFINE_DONE;
    StoreCell(object, CellForWrite(object, name), d, attributes);
    return JS_DEFINE_DONE;
}

int DefaultDefine(KKObjectBase* object, PropertyName& name, ScriptValue* d, bool throwFlag) {
    RawCell current;
    GetOwn(object, &current, name);
    return DefaultDefineGiven(object, name, d, throwFlag, current);
}

// The define hook of the object's chain, by id when it is the default one;
// own is the object's own property when the caller has looked it up.
int PutThroughPrototypes(KKObjectBase* object, PropertyName& name, ScriptValue* cell, bool throwFlag,
                         const RawCell* own = nullptr) {
    ObjectDefineOwnPropertyHook hook = JS_FindDefineHook(object);
    if (hook == JS_DefaultDefineOwnProperty)
        return own != nullptr ? DefaultDefineGiven(object, name, cell, throwFlag, *own)
                              : DefaultDefine(object, name, cell, throwFlag);
    return hook(object, name.Text(), cell, throwFlag);
}

// The object's own data property when it keeps its properties the default
// way: a cell that is set, holds a value (not undefined) and is no accessor.
// Null for everything the general rules must decide.
template <typename Name>
[[gnu::always_inline]] inline ScriptValue* OwnDataCell(KKObjectBase* object, Name& name) {
    if (object->getOwnProperty != JS_DefaultGetOwnProperty) return nullptr;
    if (object->variableMap == nullptr && object->slotArray == nullptr) return nullptr;
    ScriptValue* cell = FindCell(object, IdOf(name, object));
    if (cell == nullptr || AbsentOrUndefined(cell) || JS_IsAccessorProperty(cell)) return nullptr;
    return cell;
}

void GetProperty(KKObjectBase* object, ScriptValue* outValue, PropertyName& name) {
    if (const ScriptValue* own = OwnDataCell(object, name)) {
        AssignValue(outValue, own);
        return;
    }
    RawCell cell;
    Find(object, &cell, name);
    if (JS_IsAccessorProperty(&cell)) {
        const ScriptValue* getter = &cell.obj->slotArray[0];
        ScriptValue_Free(outValue);
        if (!AbsentOrUndefined(getter)) JS_CallGetter(object, outValue, &cell);
        return;
    }
    if (JS_IsUnset(&cell)) {
        ScriptValue_Free(outValue);
        JS_SetUnset(outValue);
        return;
    }
    AssignValue(outValue, &cell);
}

// A writable data property of a plain object with the default define: the
// general rules come down to storing the value under the property's
// attributes, unless it is the same value already. False when the general
// rules must decide.
template <typename Name> bool PutOwnData(KKObjectBase* object, const ScriptValue* value, Name& name) {
    if (object->objectClass != OBJECT_CLASS_OTHER || object->defineOwnProperty != JS_DefaultDefineOwnProperty)
        return false;
    ScriptValue* own = OwnDataCell(object, name);
    if (own == nullptr || (own->flags & JS_PROP_WRITABLE) == 0) return false;
    const uint32_t attributes = own->flags & 7u;
    ScriptValue d;
    AssignValue(&d, value);
    d.flags = attributes;
    if (!SameValue(&d, own)) {
        ScriptValue_Free(own);
        StoreCell(object, own, &d, attributes);
    }
    return true;
}

// The object's own property is looked up once and serves the put test, the
// choice of path and the default define.
bool PutProperty(KKObjectBase* object, const ScriptValue* value, PropertyName& name, bool strict) {
    if (PutOwnData(object, value, name)) return true;
    RawCell own;
    GetOwn(object, &own, name);
    if (!CanPutGiven(object, own, name)) {
        if (strict) JS_ThrowTypeError("NoMessage");
        return false;
    }
    ScriptValue cell;
    if (JS_IsUnset(&own) || JS_IsAccessorProperty(&own)) {
        RawCell found;
        Find(object, &found, name);
        if (JS_IsAccessorProperty(&found)) {
            JS_CallSetter(object, value, &found);
            return true;
        }
        AssignValue(&cell, value);
        cell.flags = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
    } else {
        AssignValue(&cell, value);
        cell.flags = own.flags & 7u;
        if (object->objectClass == OBJECT_CLASS_ARRAY) return JS_ArrayDefineByName(object, &cell, name.Text());
        if (object->objectClass == OBJECT_CLASS_ARGUMENTS) return JS_ArgumentsPutByName(object, &cell, name.Text());
    }
    return PutThroughPrototypes(object, name, &cell, strict, &own) != JS_DEFINE_REFUSED;
}

} // namespace

// --- small helpers ------------------------------------------------------------

bool JS_IsUnset(const ScriptValue* cell) {
    return (cell->kind & KIND_MASK) == VALUE_UNSET;
}

bool JS_IsUnset(const RawCell* cell) {
    return cell->IsUnset();
}

bool JS_IsAccessorProperty(const ScriptValue* cell) {
    return cell->Kind() == VALUE_OBJECT && cell->obj != nullptr &&
           cell->obj->objectKind == OBJECT_KIND_ACCESSOR_PAIR;
}

bool JS_IsAccessorProperty(const RawCell* cell) {
    return cell->Kind() == VALUE_OBJECT && cell->obj != nullptr &&
           cell->obj->objectKind == OBJECT_KIND_ACCESSOR_PAIR;
}

void JS_SetUnset(ScriptValue* cell) {
    cell->i64 = 0;
    cell->flags = 0;
    cell->kind = VALUE_UNSET;
}

ScriptValue* JS_FindCell(KKObjectBase* object, int32_t id) {
    return FindCell(object, id);
}

KKObjectBase* JS_HiddenObject(KKObjectBase* object, HiddenSlot slot) {
    if (object == nullptr || object->variableMap == nullptr) return nullptr;
    IntCellMap::Entry* e = object->variableMap->FindEntry(slot);
    if (e == nullptr || e->value->Kind() != VALUE_OBJECT) return nullptr;
    return e->value->obj;
}

void JS_SetHiddenObject(KKObjectBase* owner, HiddenSlot slot, KKObjectBase* object, uint32_t attributes) {
    ScriptValue* cell = owner->HiddenCell(slot);
    ScriptValue_Free(cell);
    cell->obj = object;
    cell->kind = VALUE_OBJECT;
    cell->flags = attributes;
    if (object != nullptr) GC_WriteBarrier(owner, object);
}

void JS_SetPrototypeOf(KKObjectBase* object, KKObjectBase* prototype) {
    object->prototype = prototype;
    if (prototype != nullptr) GC_WriteBarrier(object, prototype);
}

bool JS_ClassIs(const KKObjectBase* object, const char* className) {
    return object != nullptr && object->className != nullptr && std::strcmp(object->className, className) == 0;
}

// --- hook look-up ----------------------------------------------------------------

ObjectGetOwnPropertyHook JS_FindGetOwnHook(KKObjectBase* object) {
    for (KKObjectBase* o = object; o != nullptr; o = o->prototype)
        if (o->getOwnProperty != nullptr) return o->getOwnProperty;
    return nullptr;
}

ObjectDefineOwnPropertyHook JS_FindDefineHook(KKObjectBase* object) {
    for (KKObjectBase* o = object; o != nullptr; o = o->prototype)
        if (o->defineOwnProperty != nullptr) return o->defineOwnProperty;
    return JS_DefaultDefineOwnProperty;
}

ObjectDeletePropertyHook JS_FindDeleteHook(KKObjectBase* object) {
    for (KKObjectBase* o = object; o != nullptr; o = o->prototype)
        if (o->deleteProperty != nullptr) return o->deleteProperty;
    return JS_DefaultDeleteProperty;
}

// --- reading -------------------------------------------------------------------------

void JS_GetOwnProperty(KKObjectBase* object, RawCell* outCell, const char* name) {
    PropertyName n(name);
    GetOwn(object, outCell, n);
}

void JS_FindProperty(KKObjectBase* object, RawCell* outCell, const char* name) {
    PropertyName n(name);
    Find(object, outCell, n);
}

bool JS_HasProperty(KKObjectBase* object, const char* name) {
    PropertyName n(name);
    RawCell cell;
    Find(object, &cell, n);
    return !cell.IsUnset();
}

void JS_GetProperty(KKObjectBase* object, ScriptValue* outValue, const char* name) {
    PropertyName n(name);
    GetProperty(object, outValue, n);
}

void JS_GetPropertyCell(KKObjectBase* object, ScriptValue* outValue, JSPropertyCell& cell) {
    if (const ScriptValue* own = OwnDataCell(object, cell)) {
        AssignValue(outValue, own);
        return;
    }
    PropertyName n(cell);
    GetProperty(object, outValue, n);
}

void JS_DefaultGetOwnProperty(KKObjectBase* object, RawCell* outCell, const char* name) {
    PropertyName n(name);
    DefaultGetOwn(object, outCell, n);
}

// --- writing ---------------------------------------------------------------------------

bool JS_CanPut(KKObjectBase* object, const char* name) {
    PropertyName n(name);
    return CanPut(object, n);
}

bool JS_PutProperty(KKObjectBase* object, const ScriptValue* value, const char* name, bool strict) {
    PropertyName n(name);
    return PutProperty(object, value, n, strict);
}

bool JS_PutPropertyCell(KKObjectBase* object, const ScriptValue* value, JSPropertyCell& cell, bool strict) {
    if (PutOwnData(object, value, cell)) return true;
    PropertyName n(cell);
    return PutProperty(object, value, n, strict);
}

int JS_PutThroughPrototypes(KKObjectBase* object, const char* name, ScriptValue* cell, bool throwFlag) {
    PropertyName n(name);
    return PutThroughPrototypes(object, n, cell, throwFlag);
}

int JS_DefaultDefineOwnProperty(KKObjectBase* object, const char* name, ScriptValue* d, bool throwFlag) {
    PropertyName n(name);
    return DefaultDefine(object, n, d, throwFlag);
}

// --- deleting ------------------------------------------------------------------------------

void JS_DeleteProperty(KKObjectBase* object, ScriptValue* out, const char* name, bool strict) {
    JS_FindDeleteHook(object)(object, out, name, strict);
}

void JS_DefaultDeleteProperty(KKObjectBase* object, ScriptValue* out, const char* name, bool strict) {
    ScriptValue_SetBool(out, false);
    if ((object->objectClass == OBJECT_CLASS_ARRAY || object->objectClass == OBJECT_CLASS_ARGUMENTS) &&
        JS_IsIndexName(name, false)) {
        KKObjectBase* store = JS_ElementStoreOf(object);
        const int32_t i = JS_IndexOfName(name);
        if (store != nullptr && i >= 0 && static_cast<uint32_t>(i) < JS_ElementStoreLength(store)) {
            // A hole past the cells (of an Array made with a long length)
            // has nothing to release and stays a hole: making it undefined
            // would take cells for every position below it, so a pop of a
            // long Array of holes would ask for them all.
            if (ScriptValue* cell = JS_ElementStoreCell(store, static_cast<uint32_t>(i))) ScriptValue_Free(cell);
            ScriptValue_SetBool(out, true);
        }
        return;
    }
    const int32_t id = VarName_SlotId(object, name);
    ScriptValue* cell = id >= 0 ? JS_FindCell(object, id) : nullptr;
    if (cell != nullptr && !JS_IsUnset(cell)) {
        if ((cell->flags & JS_PROP_CONFIGURABLE) == 0) {
            if (strict) JS_ThrowTypeError("Trying to delete a non-configurable variable in a strict mode script.");
            return;
        }
        ScriptValue_Free(cell);
        JS_SetUnset(cell);
    }
    ScriptValue_SetBool(out, true);
}

// --- accessor pairs and descriptors ------------------------------------------------------------

KKObjectBase* JS_NewAccessorPair() {
    KKObjectBase* pair = KKObjectBase::Allocate(2, VALUE_UNSET, true);
    pair->objectKind = OBJECT_KIND_ACCESSOR_PAIR;
    pair->className = "AccessorPair";
    return pair;
}

void JS_SetAccessorFunction(KKObjectBase* pair, int which, KKObjectBase* function) {
    ScriptValue* cell = &pair->slotArray[which];
    cell->obj = function;
    cell->flags = 0;
    cell->kind = VALUE_ACCESSOR;
    if (function != nullptr) GC_WriteBarrier(pair, function);
}

void JS_FromPropertyDescriptor(ScriptValue* out, const RawCell* c) {
    if (AbsentOrUndefined(c)) {
        ScriptValue_SetUndefined(out);
        return;
    }
    ScriptValue descriptor;
    KKObjectBase* n = JS_NewPlainObject(&descriptor);
    ObjectDefineOwnPropertyHook define = JS_FindDefineHook(n);
    auto field = [&](const char* name, ScriptValue v) {
        v.flags = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
        define(n, name, &v, false);
    };
    auto boolean = [](bool b) {
        ScriptValue v;
        ScriptValue_SetBool(&v, b);
        return v;
    };
    if (JS_IsAccessorProperty(c)) {
        for (int which = 0; which < 2; ++which) {
            const ScriptValue* f = &c->obj->slotArray[which];
            ScriptValue v;
            ScriptValue_SetObject(&v, f->Kind() == VALUE_ACCESSOR ? f->obj : nullptr);
            field(which == 0 ? "get" : "set", v);
        }
    } else {
        ScriptValue v;
        ScriptValue_CopyFromRaw(&v, *c);
        field("value", v);
        field("writable", boolean((c->flags & JS_PROP_WRITABLE) != 0));
    }
    field("enumerable", boolean((c->flags & JS_PROP_ENUMERABLE) != 0));
    field("configurable", boolean((c->flags & JS_PROP_CONFIGURABLE) != 0));
    *out = descriptor;
}

int JS_ToPropertyDescriptor(ScriptValue* out, const ScriptValue* v) {
    if (v->Kind() != VALUE_OBJECT || v->obj == nullptr) return 1;
    KKObjectBase* o = v->obj;
    ScriptValue_SetUndefined(out);
    out->flags = 0;
    uint32_t attributes = 0;
    bool data = false;
    ScriptValue field;
    // A present field is read as its value (through its getter when it is
    // an accessor): the raw cell would carry the descriptor's own accessor
    // record into the property being defined.
    auto present = [&](const char* name) {
        ScriptValue_Free(&field);
        const bool has = JS_HasProperty(o, name);
        if (has) JS_GetProperty(o, &field, name);
        return has;
    };
    if (present("value")) {
        *out = field;
        data = true;
    }
    const struct {
        const char* name;
        uint32_t bit;
    } kBits[] = {{"enumerable", JS_PROP_ENUMERABLE}, {"configurable", JS_PROP_CONFIGURABLE}, {"writable", JS_PROP_WRITABLE}};
    for (const auto& b : kBits) {
        if (!present(b.name)) continue;
        if (JS_ToBoolean(&field)) attributes |= b.bit;
        if (b.bit == JS_PROP_WRITABLE) data = true;
    }
    KKObjectBase* pair = nullptr;
    for (int which = 0; which < 2; ++which) {
        if (!present(which == 0 ? "get" : "set")) continue;
        const bool callable = JS_IsCallable(&field);
        if ((!callable && field.Kind() != VALUE_UNDEFINED) || data) {
            ScriptValue_Free(&field);
            return 1;
        }
        if (pair == nullptr) pair = JS_NewAccessorPair();
        JS_SetAccessorFunction(pair, which, callable ? field.obj : nullptr);
        ScriptValue_Free(&field);
    }
    ScriptValue_Free(&field);
    if (pair != nullptr) ScriptValue_SetObject(out, pair);
    out->flags = attributes;
    return 0;
}

bool JS_IsPrimitive(const ScriptValue* value) {
    switch (value->kind & KIND_MASK) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL:
    case VALUE_UNSET:
        return true;
    default:
        return false;
    }
}
