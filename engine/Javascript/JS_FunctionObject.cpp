// Function.prototype (toString, apply, call, bind), the Function constructor
// and the test that tells function objects from other objects.
//
// A bound function is a bare function object (no prototype, class name,
// hooks or instance test of its own) holding copies of its target's
// properties, the bound self, the bound arguments as an Array in
// "[[BoundArgs]]" and its target in a hidden cell; JS_Call runs the target
// with the bound self and the bound arguments in front of its own.
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Function/Function_Args.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace jsfunction {

CScriptRef* AsFunction(KKObjectBase* object) {
    return JS_IsMethodObject(object) ? static_cast<CScriptRef*>(object) : nullptr;
}

// The this object of apply, call and bind from their argument 0.
KKObjectBase* ChooseThis(int argc, const ScriptValue* args) {
    KKObjectBase* global = JS_GlobalObject();
    if (argc < 1) return global;
    const ScriptValue& a = args[0];
    if (a.Kind() == VALUE_OBJECT) return a.obj != nullptr ? a.obj : global;
    if (JS_IsPrimitive(&a)) {
        ScriptValue wrapped;
        if (F_JS_ToObject(&wrapped, &a) == JS_DONE && wrapped.Kind() == VALUE_OBJECT && wrapped.obj != nullptr)
            return wrapped.obj;
    }
    return global;
}

void ToString(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    CScriptRef* f = AsFunction(self);
    if (f == nullptr || !JS_ClassIs(self, "Function")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    char text[1024];
    if (f->code != nullptr) {
        std::snprintf(text, sizeof text, "function %s() {}", f->code->name != nullptr ? f->code->name : "");
    } else {
        // A function of the bx object has the built-in's routine as its own.
        void* routine = f->nativeCall != nullptr ? reinterpret_cast<void*>(f->nativeCall)
                                                 : reinterpret_cast<void*>(f->builtinCall);
        std::snprintf(text, sizeof text, "function %p() {}", routine);
    }
    ScriptValue_SetString(result, text);
}

void Apply(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    if (AsFunction(self) == nullptr) {
        JS_ThrowTypeError("Using Function.prototype.apply on a non-callable object");
        return;
    }
    KKObjectBase* thisObject = ChooseThis(argc, args);
    const BuiltinArgs<2> a(argc, args);
    const ScriptValue& list = a[1];
    if (list.Kind() == VALUE_UNDEFINED || list.Kind() == VALUE_NULL) {
        JS_Call(thisObject, result, self, 0, nullptr);
        return;
    }
    if (list.Kind() != VALUE_OBJECT || list.obj == nullptr) {
        JS_ThrowTypeError("Second argument to Function.prototype.apply is not an object");
        return;
    }
    ScriptValue length, number;
    JS_GetProperty(list.obj, &length, "length");
    if (JS_IsUnset(&length)) ScriptValue_SetUndefined(&length);
    F_JS_ToNumber(&number, &length);
    const double d = number.Kind() == VALUE_REAL ? number.real : 0;
    const int n = d > 0 && d < 2147483647.0 ? static_cast<int>(d) : 0;
    std::vector<ScriptValue> values(static_cast<size_t>(n));
    char name[16];
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "%d", i);
        JS_GetProperty(list.obj, &values[static_cast<size_t>(i)], name);
        if (JS_IsUnset(&values[static_cast<size_t>(i)])) ScriptValue_SetUndefined(&values[static_cast<size_t>(i)]);
    }
    JS_Call(thisObject, result, self, n, values.data());
}

void Call(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    if (AsFunction(self) == nullptr) {
        JS_ThrowTypeError("Using Function.prototype.call on a non-callable object");
        return;
    }
    KKObjectBase* thisObject = ChooseThis(argc, args);
    JS_Call(thisObject, result, self, argc > 1 ? argc - 1 : 0, argc > 1 ? args + 1 : nullptr);
}

KKObjectBase* RefusalPair() {
    return JS_MakeNativeAccessorPair(JS_BoundFunctionRefusal, JS_BoundFunctionRefusal);
}

void Bind(ScriptValue* result, KKObjectBase* self, KKObjectBase* other, int argc, ScriptValue* args) {
    CScriptRef* target = AsFunction(self);
    if (target == nullptr) {
        JS_ThrowTypeError("Using Function.prototype.bind on a non-callable object");
        return;
    }
    ScriptValue made;
    ScriptValue_MakeMethodObject(&made);
    auto* f = static_cast<CScriptRef*>(made.obj);
    GC_PushContext(f);
    f->CopyVariables(target);
    JS_BindObject(f, "caller", RefusalPair(), 0);
    JS_BindObject(f, "arguments", RefusalPair(), 0);
    ScriptValue* length = f->FindVariableByName("length");
    const int32_t declared = length != nullptr ? ScriptValue_ToInt32(length) : 0;
    const int64_t remaining = static_cast<int64_t>(declared) + 1 - argc;
    ScriptValue number;
    ScriptValue_SetReal(&number, remaining > 0 ? static_cast<double>(remaining) : 0.0);
    JS_BindValue(f, "length", &number, 0);
    KKObjectBase* thisObject = ChooseThis(argc, args);
    ScriptValue_SetObject(&f->boundSelf, thisObject);
    GC_WriteBarrier(f, thisObject);
    ScriptValue boundArgs;
    const int rest = argc > 1 ? argc - 1 : 0;
    if (rest == 1) {
        // The Array constructor reads one number as a length: f.bind(o, 5)
        // would bind five undefined values and lose the 5. The one argument
        // is the Array's element instead.
        JS_NewArrayObject(&boundArgs, 1);
        JS_ElementStorePut(JS_ElementStoreOf(boundArgs.obj), 0, &args[1]);
    } else {
        JS_ArrayConstruct(&boundArgs, self, other, rest, rest > 0 ? args + 1 : nullptr);
    }
    JS_BindValue(f, "[[BoundArgs]]", &boundArgs, 0);
    JS_SetHiddenObject(f, kHiddenSlotBoundTarget, target, 0);
    GC_PopContext();
    *result = made;
}

void FunctionPrototypeCall(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    ScriptValue_SetUndefined(result);
}

} // namespace jsfunction

bool JS_IsMethodObject(const KKObjectBase* object) {
    return object != nullptr && object->objectKind == OBJECT_KIND_METHOD;
}

void JS_InitFunctionPrototype() {
    ScriptValue value;
    ScriptValue_MakeMethodObject(&value);
    auto* f = static_cast<CScriptRef*>(value.obj);
    f->flags |= OBJECT_FLAG_EXTENSIBLE;
    f->className = "Function";
    JS_SetDefaultHooks(f);
    JS_Prototypes& protos = JS_Protos();
    protos.functionPrototype = f;
    f->className = "[[Function]]";
    JS_BindMethod(f, "toString", jsfunction::ToString, 0, kJSMethodFlags);
    JS_BindMethod(f, "apply", jsfunction::Apply, 1, kJSMethodFlags);
    JS_BindMethod(f, "call", jsfunction::Call, 1, kJSMethodFlags);
    JS_BindMethod(f, "bind", jsfunction::Bind, 1, kJSMethodFlags);
    f->nativeCall = jsfunction::FunctionPrototypeCall;
    f->AddInt("length", 0, 0);
    CScriptRef* constructor = JS_NewNativeFunction(JS_EmptyFunction, 0, JS_EmptyFunction);
    JS_BindObject(f, "constructor", constructor, 0);
    JS_SetHiddenObject(constructor, HIDDEN_SLOT_PROTOTYPE, f, kJSMethodFlags);
    // The global object is taken up by the next initialiser; bind on the
    // collector's one when it is there already.
    if (protos.global == nullptr) protos.global = GC_GlobalObject();
    JS_BindObject(protos.global, "Function", constructor, 0);
}
