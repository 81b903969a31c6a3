// The property model: look-ups through the per-object hooks up the prototype
// chain, assignment, the default define and delete hooks, descriptors, and
// the accessor pairs behind accessor properties.
//
// Names become slot ids through VarName_GlobalId once; cells are found by
// integer look-up. A deleted property leaves an unset cell in its map, which
// every look-up treats as absent.
#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Runtime.h"
#include "Platform/ScriptObjects/GarbageCollector.h"

namespace {

// Cells are "the same" for the define hook's no-change test: NaN never is,
// booleans, arrays and pointers never are.
bool SameValue(const ScriptValue* a, const ScriptValue* b) {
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
        const char* x = ScriptValue_GetText(a);
        const char* y = ScriptValue_GetText(b);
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

bool IsData(const ScriptValue* cell) {
    return !JS_IsUnset(cell) && !JS_IsAccessorProperty(cell);
}

bool AbsentOrUndefined(const ScriptValue* cell) {
    return JS_IsUnset(cell) || cell->Kind() == VALUE_UNDEFINED;
}

// The cell to write for a name: released, ready for a copy.
ScriptValue* CellForWrite(KKObjectBase* object, const char* name) {
    ScriptValue* cell = object->GetSlot(VarName_GlobalId(object, name));
    ScriptValue_Free(cell);
    return cell;
}

// Copies cell into target: counted for values, raw for accessor cells.
void StoreCell(KKObjectBase* object, ScriptValue* target, const ScriptValue* cell, uint32_t attributes) {
    GC_PushContext(object);
    if (cell->Kind() == VALUE_ACCESSOR) JS_RawCopy(target, cell);
    else *target = *cell;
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

} // namespace

// --- small helpers ------------------------------------------------------------

bool JS_IsUnset(const ScriptValue* cell) {
    return (cell->kind & KIND_MASK) == VALUE_UNSET;
}

bool JS_IsAccessorProperty(const ScriptValue* cell) {
    return cell->Kind() == VALUE_OBJECT && cell->obj != nullptr &&
           cell->obj->objectKind == OBJECT_KIND_ACCESSOR_PAIR;
}

void JS_RawCopy(ScriptValue* dest, const ScriptValue* source) {
    dest->i64 = source->i64;
    dest->flags = source->flags;
    dest->kind = source->kind;
}

void JS_SetUnset(ScriptValue* cell) {
    cell->i64 = 0;
    cell->flags = 0;
    cell->kind = VALUE_UNSET;
}

ScriptValue* JS_FindCell(KKObjectBase* object, int32_t id) {
    if (object->slotArray != nullptr && static_cast<uint32_t>(id) < static_cast<uint32_t>(object->slotCount))
        return &object->slotArray[id];
    if (object->variableMap == nullptr) return nullptr;
    IntCellMap::Entry* e = object->variableMap->FindEntry(id);
    return e != nullptr ? e->value : nullptr;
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

void JS_GetOwnProperty(KKObjectBase* object, ScriptValue* outCell, const char* name) {
    JS_SetUnset(outCell);
    if (object == nullptr) return;
    if (ObjectGetOwnPropertyHook hook = JS_FindGetOwnHook(object)) hook(object, outCell, name);
}

void JS_FindProperty(KKObjectBase* object, ScriptValue* outCell, const char* name) {
    JS_SetUnset(outCell);
    for (KKObjectBase* o = object; o != nullptr; o = o->prototype) {
        JS_GetOwnProperty(o, outCell, name);
        if (!JS_IsUnset(outCell)) return;
    }
}

void JS_GetProperty(KKObjectBase* object, ScriptValue* outValue, const char* name) {
    ScriptValue cell;
    JS_FindProperty(object, &cell, name);
    if (JS_IsAccessorProperty(&cell)) {
        const ScriptValue* getter = &cell.obj->slotArray[0];
        ScriptValue_Free(outValue);
        if (!AbsentOrUndefined(getter)) JS_CallGetter(object, outValue, &cell);
        JS_SetUnset(&cell);
        return;
    }
    if (JS_IsUnset(&cell)) {
        ScriptValue_Free(outValue);
        JS_SetUnset(outValue);
        return;
    }
    *outValue = cell;
    JS_SetUnset(&cell); // the look-up's copy held no reference
}

void JS_DefaultGetOwnProperty(KKObjectBase* object, ScriptValue* outCell, const char* name) {
    JS_SetUnset(outCell);
    if (object->variableMap == nullptr && object->slotArray == nullptr) return;
    if (const ScriptValue* cell = JS_FindCell(object, VarName_GlobalId(object, name))) JS_RawCopy(outCell, cell);
}

// --- writing ---------------------------------------------------------------------------

bool JS_CanPut(KKObjectBase* object, const char* name) {
    ScriptValue own;
    JS_GetOwnProperty(object, &own, name);
    if (AbsentOrUndefined(&own)) {
        if (object->prototype != nullptr) {
            ScriptValue inherited;
            JS_FindProperty(object, &inherited, name);
            const bool data = IsData(&inherited) && inherited.Kind() != VALUE_UNDEFINED;
            const bool writable = (inherited.flags & JS_PROP_WRITABLE) != 0;
            JS_SetUnset(&inherited);
            if (data) return writable;
        }
        return object->IsExtensible();
    }
    if (JS_IsAccessorProperty(&own)) {
        const bool has = !AbsentOrUndefined(&own.obj->slotArray[1]);
        JS_SetUnset(&own);
        return has;
    }
    const bool writable = (own.flags & JS_PROP_WRITABLE) != 0;
    JS_SetUnset(&own);
    return writable;
}

bool JS_PutProperty(KKObjectBase* object, const ScriptValue* value, const char* name, bool strict) {
    if (!JS_CanPut(object, name)) {
        if (strict) JS_ThrowTypeError("NoMessage");
        return false;
    }
    ScriptValue own;
    JS_GetOwnProperty(object, &own, name);
    ScriptValue cell;
    if (JS_IsUnset(&own) || JS_IsAccessorProperty(&own)) {
        ScriptValue found;
        JS_FindProperty(object, &found, name);
        if (JS_IsAccessorProperty(&found)) {
            JS_CallSetter(object, value, &found);
            JS_SetUnset(&found);
            JS_SetUnset(&own);
            return true;
        }
        JS_SetUnset(&found);
        cell = *value;
        cell.flags = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
    } else {
        cell = *value;
        cell.flags = own.flags & 7u;
        JS_SetUnset(&own);
        if (JS_ClassIs(object, "Array")) return JS_ArrayDefineByName(object, &cell, name);
        if (JS_ClassIs(object, "Arguments")) return JS_ArgumentsPutByName(object, &cell, name);
    }
    JS_SetUnset(&own);
    return JS_PutThroughPrototypes(object, name, &cell, strict) != JS_DEFINE_REFUSED;
}

int JS_PutThroughPrototypes(KKObjectBase* object, const char* name, ScriptValue* cell, bool throwFlag) {
    return JS_FindDefineHook(object)(object, name, cell, throwFlag);
}

int JS_DefaultDefineOwnProperty(KKObjectBase* object, const char* name, ScriptValue* d, bool throwFlag) {
    ContextScope context(object);
    const int refused = throwFlag ? JS_DEFINE_THROW : JS_DEFINE_REFUSED;
    ScriptValue current;
    JS_GetOwnProperty(object, &current, name);
    const uint32_t a = current.flags & 7u;
    const uint32_t dFlags = d->flags;
    if (AbsentOrUndefined(&current)) {
        JS_SetUnset(&current);
        if (!object->IsExtensible()) return refused;
        StoreCell(object, CellForWrite(object, name), d, dFlags);
        return JS_DEFINE_DONE;
    }
    const bool currentAccessor = JS_IsAccessorProperty(&current);
    const bool same = SameValue(d, &current);
    JS_SetUnset(&current);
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
        // Another accessor replaces this one under the configurable rule.
        if (!configurable) return refused;
    } else {
        if (!configurable) return refused;
        attributes = dFlags & (a | ~3u);
    }
    StoreCell(object, CellForWrite(object, name), d, attributes);
    return JS_DEFINE_DONE;
}

// --- deleting ------------------------------------------------------------------------------

void JS_DeleteProperty(KKObjectBase* object, ScriptValue* out, const char* name, bool strict) {
    JS_FindDeleteHook(object)(object, out, name, strict);
}

void JS_DefaultDeleteProperty(KKObjectBase* object, ScriptValue* out, const char* name, bool strict) {
    ScriptValue_SetBool(out, false);
    if ((JS_ClassIs(object, "Array") || JS_ClassIs(object, "Arguments")) && JS_IsIndexName(name, false)) {
        KKObjectBase* store = JS_ElementStoreOf(object);
        const int32_t i = JS_IndexOfName(name);
        if (store != nullptr && i >= 0 && i < store->slotCount) {
            ScriptValue* cell = &store->slotArray[i];
            ScriptValue_Free(cell);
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

void JS_FromPropertyDescriptor(ScriptValue* out, const ScriptValue* c) {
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
        ScriptValue v = *c;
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
    auto present = [&](const char* name) {
        ScriptValue_Free(&field);
        JS_FindProperty(o, &field, name);
        const bool has = !JS_IsUnset(&field);
        JS_SetUnset(&field);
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
