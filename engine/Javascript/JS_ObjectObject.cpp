// Object.prototype, the end of every prototype chain, with its six methods;
// the Object constructor with its thirteen functions; and the makers of the
// native function objects and accessor pairs through which built-in
// variables and native getters and setters appear as accessor properties.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Function/Function_Args.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace jsobject {

// The argument's object, or null (with the TypeError thrown) for any other
// value. A null object value is refused as well: there is no object to read
// or change.
KKObjectBase* RequireObject(const ScriptValue& value) {
    if (value.Kind() == VALUE_OBJECT && value.obj != nullptr) return value.obj;
    JS_ThrowTypeError("NoMessage");
    return nullptr;
}

// The names a for-in walk of the object's own properties yields with mask.
std::vector<std::string> OwnNames(KKObjectBase* o, uint32_t mask) {
    std::vector<std::string> names;
    JS_ForInIterator it;
    JS_ForInIteratorInit(&it, o, mask);
    ScriptValue name;
    while (JS_ForInIteratorNext(&it, &name)) {
        const char* t = ScriptValue_GetText(&name);
        names.emplace_back(t != nullptr ? t : "");
    }
    return names;
}

// --- Object.prototype ----------------------------------------------------------------

void ProtoToString(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    const char* className = self != nullptr && self->className != nullptr ? self->className : "";
    const std::string text = std::string("[object ") + className + "]";
    ScriptValue_SetString(result, text.c_str());
}

void ProtoToLocaleString(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    RawCell f;
    if (self != nullptr) JS_FindProperty(self, &f, "toString");
    const bool callable = JS_IsCallable(&f);
    KKObjectBase* function = f.obj;
    if (!callable) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    JS_Call(self, result, function, 0, nullptr);
}

void ProtoValueOf(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    ScriptValue_SetObject(result, self);
}

void ProtoHasOwnProperty(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    ScriptValue holder;
    RawCell cell;
    const char* name = nullptr;
    JS_ToText(&a[0], &holder, &name);
    JS_GetOwnProperty(self, &cell, name);
    ScriptValue_SetBool(result, !cell.IsUnset());
}

void ProtoIsPrototypeOf(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    bool found = false;
    if (a[0].kind == VALUE_OBJECT && a[0].obj != nullptr)
        for (KKObjectBase* o = a[0].obj->prototype; o != nullptr && !found; o = o->prototype)
            found = o == self;
    ScriptValue_SetBool(result, found);
}

void ProtoPropertyIsEnumerable(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    ScriptValue holder;
    RawCell cell;
    const char* name = nullptr;
    JS_ToText(&a[0], &holder, &name);
    JS_GetOwnProperty(self, &cell, name);
    const bool enumerable =
        !cell.IsUnset() && cell.Kind() != VALUE_UNDEFINED && (cell.flags & JS_PROP_ENUMERABLE) != 0;
    ScriptValue_SetReal(result, enumerable ? 1 : 0);
}

// --- Object ----------------------------------------------------------------------------

void Called(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    if (a[0].Kind() != VALUE_UNDEFINED && a[0].Kind() != VALUE_NULL) {
        if (JS_ToObjectForCall(result, self, other, argc, &a[0]) == JS_NOT_POSSIBLE) JS_ThrowTypeError("NoMessage");
        return;
    }
    JS_NewPlainObject(result);
}

void Constructed(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    switch (a[0].Kind()) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
        if (F_JS_ToObject(result, &a[0]) != JS_DONE) JS_ThrowTypeError("Could not convert argument to new Object");
        return;
    case VALUE_OBJECT:
        ScriptValue_SetObject(result, a[0].obj);
        return;
    default:
        break;
    }
    JS_NewPlainObject(result);
}

void GetPrototypeOf(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    KKObjectBase* o = RequireObject(a[0]);
    if (o == nullptr) return;
    ScriptValue_SetObject(result, o->prototype);
}

void GetOwnPropertyDescriptor(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<2> a(argc, args);
    KKObjectBase* o = RequireObject(a[0]);
    if (o == nullptr) return;
    ScriptValue holder;
    RawCell cell;
    const char* name = nullptr;
    const int status = JS_ToText(&a[1], &holder, &name);
    if (status == JS_EXCEPTION) return;
    if (status == JS_NOT_POSSIBLE) {
        JS_ThrowTypeError("Could not convert property name to a string");
        return;
    }
    JS_GetOwnProperty(o, &cell, name);
    JS_FromPropertyDescriptor(result, &cell);
}

void NamesArray(ScriptValue* result, const ScriptValue& argument, uint32_t mask) {
    KKObjectBase* o = RequireObject(argument);
    if (o == nullptr) return;
    const std::vector<std::string> names = OwnNames(o, mask);
    ScriptValue made;
    KKObjectBase* array = JS_NewArrayObject(&made, static_cast<uint32_t>(names.size()));
    KKObjectBase* store = JS_ElementStoreOf(array);
    GC_PushContext(store);
    for (size_t i = 0; i < names.size(); ++i) {
        ScriptValue s;
        ScriptValue_SetString(&s, names[i].c_str());
        JS_ElementStorePut(store, static_cast<uint32_t>(i), &s);
        if (ScriptValue* cell = JS_ElementStoreCell(store, static_cast<uint32_t>(i)))
            cell->flags = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
    }
    GC_PopContext();
    *result = made;
}

void GetOwnPropertyNames(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    NamesArray(result, a[0], 0);
}

void Keys(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    NamesArray(result, a[0], JS_PROP_ENUMERABLE);
}

// Defines the own enumerable properties of properties on o, as
// defineProperties does: every descriptor is read first, then applied.
bool DefineAll(KKObjectBase* o, const ScriptValue& properties) {
    ScriptValue p;
    if (JS_ToObjectForDefine(&p, &properties) != JS_DONE || p.Kind() != VALUE_OBJECT || p.obj == nullptr) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    std::vector<std::pair<std::string, ScriptValue>> list;
    for (const std::string& name : OwnNames(p.obj, JS_PROP_ENUMERABLE)) {
        ScriptValue v;
        JS_GetProperty(p.obj, &v, name.c_str());
        if (JS_IsUnset(&v)) continue;
        ScriptValue d;
        // An attributes value that is no descriptor is refused with the
        // TypeError, even when one of its getters threw on the way.
        if (JS_ToPropertyDescriptor(&d, &v) != JS_DONE) {
            JS_ThrowTypeError("NoMessage");
            return false;
        }
        list.emplace_back(name, d);
    }
    ObjectDefineOwnPropertyHook define = JS_FindDefineHook(o);
    for (auto& [name, d] : list) {
        if (define(o, name.c_str(), &d, true) == JS_DEFINE_THROW) {
            JS_ThrowTypeError("NoMessage");
            return false;
        }
    }
    return true;
}

void Create(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<2> a(argc, args);
    KKObjectBase* prototype = nullptr;
    if (a[0].Kind() == VALUE_OBJECT) prototype = a[0].obj;
    else if (a[0].Kind() != VALUE_NULL) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    ScriptValue made;
    KKObjectBase* o = JS_NewPlainObject(&made);
    JS_SetPrototypeOf(o, prototype);
    if (argc >= 2 && !DefineAll(o, a[1])) return;
    *result = made;
}

void DefineProperty(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<3> a(argc, args);
    KKObjectBase* o = RequireObject(a[0]);
    if (o == nullptr) return;
    ScriptValue holder, d;
    const char* name = nullptr;
    // A name whose conversion threw ends the call: going on would define a
    // property under a name nobody gave. A name that cannot become a text,
    // and an attributes value that is no descriptor (even when one of its
    // getters threw on the way), are refused with the TypeError.
    const int named = JS_ToText(&a[1], &holder, &name);
    if (named == JS_EXCEPTION) return;
    if (named != JS_DONE || JS_ToPropertyDescriptor(&d, &a[2]) != JS_DONE) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    if (JS_FindDefineHook(o)(o, name, &d, true) == JS_DEFINE_THROW) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    ScriptValue_SetObject(result, o);
}

void DefineProperties(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<2> a(argc, args);
    KKObjectBase* o = RequireObject(a[0]);
    if (o == nullptr || !DefineAll(o, a[1])) return;
    ScriptValue_SetObject(result, o);
}

void PreventExtensions(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    KKObjectBase* o = RequireObject(a[0]);
    if (o == nullptr) return;
    o->flags &= ~OBJECT_FLAG_EXTENSIBLE;
    ScriptValue_SetObject(result, o);
}

void IsExtensible(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    KKObjectBase* o = RequireObject(a[0]);
    if (o == nullptr) return;
    ScriptValue_SetBool(result, o->IsExtensible());
}

// seal clears the configurable bit of every own property, freeze the
// writable bit as well; both through the default define.
void Restrict(ScriptValue* result, const ScriptValue& argument, uint32_t cleared) {
    KKObjectBase* o = RequireObject(argument);
    if (o == nullptr) return;
    for (const std::string& name : OwnNames(o, 0)) {
        RawCell raw;
        JS_GetOwnProperty(o, &raw, name.c_str());
        // A name whose look-up shows no cell (an object without a look-up
        // hook, such as a bound function) is left alone: defining that
        // unset cell would erase the property.
        if (raw.IsUnset()) continue;
        // A counted copy: the define releases the cell it replaces. An
        // accessor cell's function is kept as it stands (the value copy
        // drops it; it holds no reference).
        ScriptValue d;
        if (raw.Kind() == VALUE_ACCESSOR) {
            d.obj = raw.obj;
            d.kind = raw.kind;
        } else {
            ScriptValue_CopyFromRaw(&d, raw);
        }
        d.flags = raw.flags & ~cleared;
        const int done = JS_DefaultDefineOwnProperty(o, name.c_str(), &d, true);
        if (done == JS_DEFINE_THROW) {
            JS_ThrowTypeError("NoMessage");
            return;
        }
    }
    o->flags &= ~OBJECT_FLAG_EXTENSIBLE;
    ScriptValue_SetObject(result, o);
}

void Seal(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    Restrict(result, a[0], JS_PROP_CONFIGURABLE);
}

void Freeze(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    Restrict(result, a[0], JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
}

// isSealed and isFrozen look at the enumerable own properties only.
void Test(ScriptValue* result, const ScriptValue& argument, bool frozen) {
    KKObjectBase* o = RequireObject(argument);
    if (o == nullptr) return;
    bool answer = !o->IsExtensible();
    for (const std::string& name : OwnNames(o, JS_PROP_ENUMERABLE)) {
        RawCell cell;
        JS_GetOwnProperty(o, &cell, name.c_str());
        if (!cell.IsUnset()) {
            if ((cell.flags & JS_PROP_CONFIGURABLE) != 0) answer = false;
            if (frozen && !JS_IsAccessorProperty(&cell) && (cell.flags & JS_PROP_WRITABLE) != 0) answer = false;
        }
    }
    ScriptValue_SetBool(result, answer);
}

void IsSealed(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    Test(result, a[0], false);
}

void IsFrozen(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    const BuiltinArgs<1> a(argc, args);
    Test(result, a[0], true);
}

} // namespace jsobject

void JS_InitObjectPrototype() {
    JS_Prototypes& protos = JS_Protos();
    ScriptValue made;
    ScriptValue_MakeStruct(&made);
    KKObjectBase* p = made.obj;
    CScriptRef* object = JS_NewNativeFunction(jsobject::Called, 0);
    protos.objectConstructor = object;
    p->flags |= OBJECT_FLAG_EXTENSIBLE;
    p->prototype = nullptr;
    p->className = "[[Object]]";
    JS_BindObject(p, "constructor", object, kJSMethodFlags);
    JS_BindMethod(p, "toString", jsobject::ProtoToString, 0, kJSMethodFlags);
    JS_BindMethod(p, "toLocaleString", jsobject::ProtoToLocaleString, 0, kJSMethodFlags);
    JS_BindMethod(p, "valueOf", jsobject::ProtoValueOf, 0, kJSMethodFlags);
    JS_BindMethod(p, "hasOwnProperty", jsobject::ProtoHasOwnProperty, 0, kJSMethodFlags);
    JS_BindMethod(p, "isPrototypeOf", jsobject::ProtoIsPrototypeOf, 0, kJSMethodFlags);
    JS_BindMethod(p, "propertyIsEnumerable", jsobject::ProtoPropertyIsEnumerable, 0, kJSMethodFlags);
    JS_SetDefaultHooks(p);
    protos.objectPrototype = p;
    JS_SetPrototypeOf(protos.functionPrototype, p);
    // The global object and bx were made before this prototype existed.
    if (protos.bxObject != nullptr) JS_SetPrototypeOf(protos.bxObject, p);
    if (protos.global != nullptr) JS_SetPrototypeOf(protos.global, p);

    ScriptValue length;
    ScriptValue_SetReal(&length, 1);
    JS_BindValue(object, "length", &length, 0);
    struct Function {
        const char* name;
        NativeCallRoutine routine;
        int32_t length;
    };
    const Function functions[] = {
        {"getPrototypeOf", jsobject::GetPrototypeOf, 1},
        {"getOwnPropertyDescriptor", jsobject::GetOwnPropertyDescriptor, 2},
        {"getOwnPropertyNames", jsobject::GetOwnPropertyNames, 1},
        {"create", jsobject::Create, 2},
        {"defineProperty", jsobject::DefineProperty, 3},
        {"defineProperties", jsobject::DefineProperties, 2},
        {"seal", jsobject::Seal, 1},
        {"freeze", jsobject::Freeze, 1},
        {"preventExtensions", jsobject::PreventExtensions, 1},
        {"isSealed", jsobject::IsSealed, 1},
        {"isFrozen", jsobject::IsFrozen, 1},
        {"isExtensible", jsobject::IsExtensible, 1},
        {"keys", jsobject::Keys, 1},
    };
    for (const Function& f : functions)
        JS_BindMethod(object, f.name, f.routine, f.length, kJSMethodFlags);
    object->construct = jsobject::Constructed;
    JS_SetHiddenObject(object, HIDDEN_SLOT_PROTOTYPE, p, kJSMethodFlags);
    JS_BindObject(protos.global, "Object", object, 0);
}

// --- native accessors ------------------------------------------------------------------

CScriptRef* JS_MakeCppBuiltinFunction(void* accessor, int32_t length) {
    ScriptValue value;
    ScriptValue_MakeMethodObject(&value);
    auto* f = static_cast<CScriptRef*>(value.obj);
    // A bare function object: no prototype, class name or hooks of its own;
    // the getter and setter calls find its accessor by the cell's name.
    f->AddPointer("[[Call_Cpp_Builtin]]", accessor, 0);
    f->hasInstance = JS_HasInstanceRoutine;
    f->construct = JS_CppBuiltinConstruct;
    f->AddInt("length", length, 0);
    return f;
}

KKObjectBase* JS_MakeCppAccessorPair(JS_CppGetter getter, JS_CppSetter setter) {
    KKObjectBase* pair = JS_NewAccessorPair();
    GC_PushContext(pair);
    if (getter != nullptr) JS_SetAccessorFunction(pair, 0, JS_MakeCppBuiltinFunction(reinterpret_cast<void*>(getter), 0));
    if (setter != nullptr) JS_SetAccessorFunction(pair, 1, JS_MakeCppBuiltinFunction(reinterpret_cast<void*>(setter), 1));
    GC_PopContext();
    return pair;
}

KKObjectBase* JS_MakeNativeAccessorPair(NativeCallRoutine getter, NativeCallRoutine setter) {
    KKObjectBase* pair = JS_NewAccessorPair();
    GC_PushContext(pair);
    JS_SetAccessorFunction(pair, 0, JS_NewNativeFunction(getter, 0));
    JS_SetAccessorFunction(pair, 1, JS_NewNativeFunction(setter, 0));
    GC_PopContext();
    return pair;
}

void JS_CppBuiltinConstruct(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    JS_NewPlainObject(result);
}
