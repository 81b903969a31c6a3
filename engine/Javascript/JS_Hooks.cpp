// The hook built-ins: reserved names that begin and end with two "@" signs,
// through which compiled and interpreted code builds array and object
// literals, constructs, tests types and instances, enumerates and throws;
// and the five test-harness names. They are ordinary built-ins, registered
// last in the platform-service family, and reached by index.
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"

// Hook bodies that live with their areas.
void JS_TryHook(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
// These bodies have the same signature as the local ones, so kHooks can list both kinds side by
// side.
void JS_TryUnhook(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_FinishCatch(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_FinishFinally(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_ScriptRef(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

namespace {

// NewArray and NewObject put these flags on the cells they fill, so members of a literal can be
// listed by for-in, rewritten and removed. Library methods bound with kJSMethodFlags lack the
// enumerable bit.
constexpr uint32_t kAllAttributes = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;

// Unset is kept apart from undefined: New and InstanceOf answer an unset operand with a
// ReferenceError, while undefined falls through to their TypeErrors. The mask drops bits of the
// kind field that do not belong to the type.
bool IsUnsetValue(const ScriptValue& v) {
    return (v.kind & KIND_MASK) == VALUE_UNSET;
}

// The text is passed as an argument of "%s", so a percent sign in it is printed and not read as a
// format directive. A missing argument or a null text prints as the empty string.
void Print(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const char* text = argc > 0 ? Arg_GetString(args, 0) : "";
    g_DebugConsole->Output("%s", text != nullptr ? text : "");
}

// Shared by four rows of kHooks. As in Print, the text is an argument and not the format, and it
// falls back to the empty string.
void Fail(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const char* text = argc > 0 ? Arg_GetString(args, 0) : "";
    VM_Error("%s", text != nullptr ? text : "");
}

// Looks only at the kind of the first argument and converts nothing. Without an argument the
// initial "undefined" stands.
void TypeOf(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const char* name = "undefined";
    if (argc > 0) {
        const ScriptValue& v = args[0];
        switch (v.kind & KIND_MASK) {
        case VALUE_REAL:
        case VALUE_INT32:
        case VALUE_INT64:
            name = "number";
            break;
        case VALUE_STRING:
            name = "string";
            break;
        // An unset value answers "undefined" without an error, so typeof may be applied to a name
        // that does not exist, where New and InstanceOf throw.
        case VALUE_UNDEFINED:
        case VALUE_UNSET:
            name = "undefined";
            break;
        case VALUE_BOOL:
            name = "boolean";
            break;
        case VALUE_OBJECT:
            // Functions are objects too and differ only in objectKind. The null test comes first
            // because the kind is read through the pointer.
            name = v.obj != nullptr && v.obj->objectKind == OBJECT_KIND_METHOD ? "function" : "object";
            break;
        case VALUE_NULL:
            name = "object";
            break;
        // Value kinds without a JavaScript type end here, such as the VALUE_ARRAY made by
        // NewVSLArray or the VALUE_ITERATOR made by ForInIterator.
        default:
            name = "[[unknown]]";
            break;
        }
    }
    ScriptValue_SetString(&result, name);
}

// The first argument is the constructor and the rest are its own arguments: new F(1, 2) arrives
// with argc 3, and the construct routine gets argc 2 and args + 1. That routine writes the new
// object straight into result.
void New(ScriptValue& result, CInstance*, CInstance* other, int argc, ScriptValue* args) {
    if (argc >= 1 && args[0].Kind() == VALUE_OBJECT) {
        KKObjectBase* c = args[0].obj;
        if (c != nullptr && c->objectKind == OBJECT_KIND_METHOD) {
            auto* f = static_cast<CScriptRef*>(c);
            // Being a function is not enough: construct is a separate routine that may be null,
            // and calling through it unchecked would crash.
            if (f->construct == nullptr) {
                JS_ThrowTypeError("Trying to construct something that does not have a constructor");
                return;
            }
            // The function is the collector's context while its construct routine runs. The error
            // returns above come before the push, so they need no pop; a return added between push
            // and pop would leave the context stack unbalanced.
            GC_PushContext(f);
            f->construct(&result, f, other, argc - 1, args + 1);
            GC_PopContext();
            return;
        }
        JS_ThrowTypeError("Trying to construct something that isn't a function");
        return;
    }
    // The unset test must come before the general TypeError below, or a missing constructor would
    // be reported as a value of the wrong type.
    if (argc < 1 || IsUnsetValue(args[0])) {
        JS_ThrowReferenceError("Trying to find a constructor which does not exist");
        return;
    }
    JS_ThrowTypeError("Trying to construct something which isn't an object");
}

void Delete(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc > 0) ScriptValue_Free(&args[0]);
    ScriptValue_SetUndefined(&result);
}

// The operands arrive right side first: for a instanceof F, args[0] is F and args[1] is a. An
// argument that was not passed is read as an unset value and so takes the ReferenceError path.
void InstanceOf(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue unset;
    JS_SetUnset(&unset);
    const ScriptValue& r = argc > 0 ? args[0] : unset;
    const ScriptValue& l = argc > 1 ? args[1] : unset;
    // The left side is tested first, so when both are missing the error names the left one.
    if (IsUnsetValue(l)) {
        JS_ThrowReferenceError("lhs of instanceof does not exist");
        return;
    }
    if (IsUnsetValue(r)) {
        JS_ThrowReferenceError("rhs of instanceof does not exist");
        return;
    }
    // The answer is false before the remaining tests, so the return for a null object pointer
    // below already leaves a proper boolean.
    ScriptValue_SetBool(&result, false);
    if (r.Kind() != VALUE_OBJECT) {
        JS_ThrowTypeError("Trying to look for instances of something which isn't an object");
        return;
    }
    if (r.obj == nullptr) return;
    if (r.obj->objectKind != OBJECT_KIND_METHOD) {
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (2)");
        return;
    }
    // The cast is valid only because objectKind was checked just above; other objects have no
    // hasInstance field to read.
    auto* f = static_cast<CScriptRef*>(r.obj);
    if (f->hasInstance == nullptr) {
        JS_ThrowTypeError("Trying to find instances of something which isn't a function (1)");
        return;
    }
    // The stored routine answers only true or false; the status 2 (no
    // prototype object) comes from the full test.
    const int h = f->hasInstance == JS_HasInstanceRoutine ? JS_HasInstance(f, &l)
                                                          : (f->hasInstance(f, const_cast<ScriptValue*>(&l)) ? 1 : 0);
    if (h == 2) {
        JS_ThrowTypeError("Left-hand side of instanceof is not an object");
        return;
    }
    ScriptValue_SetBool(&result, h == 1);
}

void This(ScriptValue& result, CInstance* self, CInstance*, int, ScriptValue*) {
    ScriptValue_SetObject(&result, self);
}

void Other(ScriptValue& result, CInstance*, CInstance* other, int, ScriptValue*) {
    ScriptValue_SetObject(&result, other);
}

void GlobalScope(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_SetObject(&result, JS_GlobalObject());
}

// The old content is released before the payload and kind are overwritten; the other way round,
// its kind would be lost and a held reference could not be given back.
void Null(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_Free(&result);
    result.i64 = 0;
    result.kind = VALUE_NULL;
}

// Makes a plain array value (VALUE_ARRAY), not an object of class "Array" as NewArray does. No
// script object owns it, hence the null collector context while the elements are stored.
void NewVSLArray(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_Free(&result);
    result.kind = VALUE_ARRAY;
    result.flags = 0;
    result.arr = ScriptArray_Create(&result);
    GC_PushContext(nullptr);
    for (int i = 0; i < argc; ++i)
        ScriptArray_SetElement(&result, &args[i], i);
    GC_PopContext();
}

void NewArray(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // The size asked for is at least 8: a literal of three elements asks for 8, one of twelve asks
    // for 12.
    KKObjectBase* array = JS_NewArrayObject(&result, static_cast<uint32_t>(argc > 8 ? argc : 8));
    KKObjectBase* store = JS_ElementStoreOf(array);
    // Elements live in the separate store object, not in the array object itself, so the store is
    // the context under which they are written.
    GC_PushContext(store);
    for (int i = 0; i < argc; ++i) {
        JS_ElementStorePut(store, static_cast<uint32_t>(i), &args[i]);
        // The attributes sit in the cell's flags, so the cell is fetched again after the put. The
        // lookup may answer null, and then there is nothing to mark.
        if (ScriptValue* cell = JS_ElementStoreCell(store, static_cast<uint32_t>(i))) cell->flags = kAllAttributes;
    }
    GC_PopContext();
}

// Arguments alternate between name and value: {a: 1, b: 2} arrives as "a", 1, "b", 2, and k takes
// the values 0 and 2. With argc 3 only k = 0 runs, since 2 + 1 is not below 3.
void NewObject(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    KKObjectBase* object = JS_NewPlainObject(&result);
    GC_PushContext(object);
    // A trailing name without a value defines nothing.
    for (int k = 0; k + 1 < argc; k += 2) {
        const char* name = ScriptValue_GetText(&args[k]);
        // A name without text is skipped together with its value, and the pairs after it keep
        // their places.
        if (name == nullptr) continue;
        // The id is looked up for this object, because the global object may number its names
        // apart from others. A repeated name reaches the same cell, so {a: 1, a: 2} ends with 2;
        // the first value is freed before it is replaced.
        ScriptValue* cell = object->GetSlot(VarName_GlobalId(object, name));
        ScriptValue_Free(cell);
        *cell = args[k + 1];
        // Set after the copy, so the attributes hold whatever flags the copied value brought
        // along.
        cell->flags = kAllAttributes;
    }
    GC_PopContext();
}

void NewProperty(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    KKObjectBase* pair = JS_NewAccessorPair();
    // Each half the literal passed becomes an accessor cell: a missing
    // getter or setter (undefined, or an unset value) is a cell with no
    // function, which a read or an assignment then passes through without a
    // call. Only a value that is not an object is held as no function.
    for (int which = 0; which < 2; ++which) {
        const int from = which == 0 ? 1 : 0; // getter = argument 1, setter = argument 0
        // A half that was not passed at all is left as JS_NewAccessorPair made it, unlike one
        // passed as undefined, which is set with a null function. With argc 1 only the setter is
        // set.
        if (from >= argc) continue;
        JS_SetAccessorFunction(pair, which, args[from].Kind() == VALUE_OBJECT ? args[from].obj : nullptr);
    }
    ScriptValue_SetObject(&result, pair);
}

void ForInIterator(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_SetUndefined(&result);
    if (argc < 1) return;
    const uint32_t kind = args[0].kind & KIND_MASK;
    // Looping over undefined, null or an unset value is no error: the answer stays undefined and
    // no iterator is made. ForInIteratorDelete accepts that undefined, but ForInIteratorGetNext
    // raises an error on it, so calling code must test before it asks for a name.
    if (kind == VALUE_UNDEFINED || kind == VALUE_NULL || kind == VALUE_UNSET) return;
    ScriptValue object;
    if (F_JS_ToObject(&object, &args[0]) != JS_DONE || object.Kind() != VALUE_OBJECT) {
        JS_ThrowTypeError("Cannot convert argument of for-in loop to an object");
        return;
    }
    auto* it = new JS_ForInIterator;
    // Only enumerable names are listed, but with walkPrototypes set those inherited through the
    // prototype chain are included.
    JS_ForInIteratorInit(it, object.obj, JS_PROP_ENUMERABLE);
    it->walkPrototypes = true;
    // The untyped pointer holds the IValueShared base address. ForInIteratorGetNext casts back
    // through the same base; skipping that step on either side could give a wrong address.
    result.ptr = static_cast<IValueShared*>(it);
    result.flags = 0;
    result.kind = VALUE_ITERATOR;
}

// True means args[0] holds an iterator. False comes silently for a permitted undefined and
// otherwise after VM_Error, so callers must not touch args[0] as an iterator on false.
bool CheckIterator(int argc, ScriptValue* args, bool allowUndefined) {
    if (argc >= 1 && args[0].Kind() == VALUE_ITERATOR) return true;
    if (allowUndefined && argc >= 1 && args[0].Kind() == VALUE_UNDEFINED) return false;
    VM_Error("For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
    return false;
}

// Undefined in result marks the end of the names; a null record ends the loop the same way.
void ForInIteratorGetNext(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (!CheckIterator(argc, args, false)) return;
    auto* it = static_cast<JS_ForInIterator*>(static_cast<IValueShared*>(args[0].ptr));
    ScriptValue name;
    if (it != nullptr && JS_ForInIteratorNext(it, &name)) result = name;
    else ScriptValue_SetUndefined(&result);
}

// The iterator record belongs to the values that hold it and goes with the
// last of them (in a run, the argument released right after this call), so
// a loop that ends without this call frees it too and none is freed twice.
void ForInIteratorDelete(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Only checks that the stack is in step. Undefined is allowed because a loop over null or
    // undefined never got an iterator.
    CheckIterator(argc, args, true);
}

void ThrowHook(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    JS_Throw(result, self, other, argc, args);
}

// The count is what gets registered, not a limit the bodies rely on: NewArray is listed with 0 yet
// takes a whole literal. Bodies that read arguments therefore check argc themselves.
struct HookEntry {
    const char* name;
    BuiltinCallback routine;
    int32_t argumentCount;
};

// Rows are registered from top to bottom. As built-ins are reached by index, moving or inserting a
// row can change which routine an index means.
const HookEntry kHooks[] = {
    {"$PRINT", Print, 1},
    {"$FAIL", Fail, 1},
    {"$ERROR", Fail, 1},
    {"ERROR", Fail, 1},
    {"testFailed", Fail, 1},
    {"@@typeof@@", TypeOf, 1},
    {"@@new@@", New, 1},
    {"@@delete@@", Delete, 1},
    {"@@try_hook@@", JS_TryHook, 2},
    {"@@try_unhook@@", JS_TryUnhook, 0},
    {"@@throw@@", ThrowHook, 1},
    {"@@finish_catch@@", JS_FinishCatch, 0},
    {"@@finish_finally@@", JS_FinishFinally, 0},
    {"@@script_ref@@", JS_ScriptRef, 0},
    {"@@instanceof@@", InstanceOf, 2},
    {"@@This@@", This, 0},
    {"@@Null@@", Null, 0},
    {"@@Other@@", Other, 0},
    {"@@GlobalScope@@", GlobalScope, 0},
    {"@@NewVSLArray@@", NewVSLArray, 0},
    {"@@NewArray@@", NewArray, 0},
    {"@@NewObject@@", NewObject, 0},
    {"@@NewProperty@@", NewProperty, 0},
    {"@@ForInIterator@@", ForInIterator, 0},
    {"@@ForInIteratorGetNext@@", ForInIteratorGetNext, 0},
    {"@@ForInIteratorDelete@@", ForInIteratorDelete, 0},
};

} // namespace

void JS_RegisterHooks() {
    for (const HookEntry& h : kHooks)
        Builtin_Register(h.name, h.routine, h.argumentCount);
}
