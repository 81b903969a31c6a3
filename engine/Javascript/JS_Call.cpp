// Calls between the object runtime and functions: function objects are
// CScriptRef records that either wrap a script (run by the interpreter, or
// by its compiled function when the entry has no bytecode) or carry a native
// routine. Also getters and setters of accessor properties, construction,
// instance tests, script function objects made by "@@script_ref@@", and the
// hooks the collector and the scope chain take from the object runtime.
#include <cstring>
#include <vector>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Debug/Profiler.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_RunRecords.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Script/Script_Class.h"
#include "engine/Script/Script_Main.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

JS_ExecuteCodeRoutine g_executeCode = nullptr;
int32_t g_localsSize = 0;
int32_t g_lengthSlot = -1;

constexpr int32_t kCodeUsesArguments = 1;
constexpr int32_t kCodeKeepsLocals = 2;

// An object flag of locals objects: a function object made during the call
// holds them as its captured scope, so the call that made them leaves them
// to the collector.
constexpr uint32_t kLocalsCaptured = 4;
static_assert((kLocalsCaptured & (OBJECT_FLAG_EXTENSIBLE | OBJECT_FLAG_DISPOSED)) == 0);

CScriptRef* AsFunction(KKObjectBase* object) {
    return object != nullptr && object->objectKind == OBJECT_KIND_METHOD ? static_cast<CScriptRef*>(object) : nullptr;
}

CInstance* AsInstance(KKObjectBase* object) {
    // Compiled code takes instance pointers; the object is passed through
    // untouched (compiled functions reach its variables by slot id).
    return reinterpret_cast<CInstance*>(object);
}

double DeclaredLength(KKObjectBase* function) {
    if (g_lengthSlot < 0) g_lengthSlot = VarName_GlobalId(function, "length");
    const ScriptValue* cell = JS_FindCell(function, g_lengthSlot);
    return cell != nullptr && cell->Kind() == VALUE_REAL ? cell->real : 0;
}

// Runs a script function's code: the interpreter for bytecode, else the
// entry's compiled function through the code dispatcher.
void RunScriptCode(CScriptRef* f, KKObjectBase* self, ScriptValue* result, KKObjectBase* locals, int argc,
                   ScriptValue* args, KKObjectBase* arguments) {
    CCode* code = f->code;
    if (code == nullptr) return;
    if (code->bytecode != nullptr) {
        if (g_executeCode != nullptr) g_executeCode(code, self, self, result, locals, argc, args, arguments);
        return;
    }
    if (code->compiled == nullptr || code->compiled->function == nullptr) return;
    ScriptValue* pointers[kMaxCallArguments];
    const int n = argc < kMaxCallArguments ? argc : kMaxCallArguments;
    for (int i = 0; i < n; ++i)
        pointers[i] = &args[i];
    Code_Dispatch(AsInstance(self), AsInstance(self), code, result, pointers);
}

void FreeLocals(KKObjectBase* locals) {
    GC_ForgetObject(locals);
    KKObjectBase::Free(locals, false);
}

// One call of a script function: locals, padding, arguments object, run.
void CallScript(CScriptRef* f, KKObjectBase* self, ScriptValue* result, int argc, ScriptValue* args, bool pad,
                bool pushSelf, int32_t keepFlags) {
    KKObjectBase* locals = VM_CreateLocals(g_localsSize);
    if (f->capturedScope.Kind() == VALUE_OBJECT && f->capturedScope.obj != nullptr)
        locals->SetOuterScope(f->capturedScope.obj);
    ScriptValue* padded = nullptr;
    if (pad) {
        const double d = DeclaredLength(f);
        // A declared count beyond what one call carries (the interpreter's
        // limit) is not padded: the data file's count alone decides no
        // allocation.
        if (d > argc && argc < static_cast<int>(d) && d <= kMaxCallArguments) {
            const int n = static_cast<int>(d);
            padded = new ScriptValue[static_cast<size_t>(n)];
            for (int i = 0; i < argc; ++i)
                padded[i] = args[i];
            args = padded;
            argc = n;
        }
    }
    ScriptValue argumentsValue;
    KKObjectBase* arguments = nullptr;
    if (f->code != nullptr && (f->code->flags & kCodeUsesArguments) != 0) {
        JS_CreateArguments(&argumentsValue, f, argc, args, false);
        arguments = argumentsValue.obj;
    }
    // The call is a marker of its code entry in the profiler's tree, as a
    // call made by the interpreter is.
    const bool profiling = Profiler::IsActive() && f->code != nullptr;
    if (profiling) Profiler::Push(Profiler::kCodeEntry, f->code->index);
    if (pushSelf) GC_PushContext(self);
    RunScriptCode(f, self, result, locals, argc, args, arguments);
    if (pushSelf) GC_PopContext();
    if (profiling) Profiler::Pop();
    delete[] padded;
    // Locals a function made during the call captured stay for that
    // function, whatever the code entry's flags say.
    if ((locals->flags & kLocalsCaptured) == 0 && (f->code == nullptr || (f->code->flags & keepFlags) == 0))
        FreeLocals(locals);
}

} // namespace

void JS_SetExecuteCode(JS_ExecuteCodeRoutine routine) {
    g_executeCode = routine;
}

void JS_SetLocalsSize(int32_t slots) {
    g_localsSize = slots;
    g_lengthSlot = -1;
}

namespace {

// A bound function runs its target with the bound self and the bound
// arguments in front of the call's own; the target may be bound itself.
int CallBound(CScriptRef* f, CScriptRef* target, KKObjectBase* self, ScriptValue* result, int argc,
              ScriptValue* args) {
    const ScriptValue* boundArgs = f->FindVariableByName("[[BoundArgs]]");
    KKObjectBase* store = boundArgs != nullptr && boundArgs->Kind() == VALUE_OBJECT && boundArgs->obj != nullptr
                              ? JS_ElementStoreOf(boundArgs->obj)
                              : nullptr;
    const int bound = store != nullptr ? store->slotCount : 0;
    if (bound == 0) return JS_Call(self, result, target, argc, args);
    std::vector<ScriptValue> all(static_cast<size_t>(bound + (argc > 0 ? argc : 0)));
    for (int i = 0; i < bound; ++i)
        if (!JS_IsUnset(&store->slotArray[i])) all[static_cast<size_t>(i)] = store->slotArray[i];
    for (int i = 0; i < argc; ++i)
        all[static_cast<size_t>(bound + i)] = args[i];
    GC_PushContext(boundArgs->obj);
    const int status = JS_Call(self, result, target, static_cast<int>(all.size()), all.data());
    GC_PopContext();
    return status;
}

} // namespace

int JS_Call(KKObjectBase* self, ScriptValue* result, KKObjectBase* function, int argc, ScriptValue* args) {
    CScriptRef* f = AsFunction(function);
    if (f == nullptr) return JS_Pending().unwinding ? JS_EXCEPTION : JS_DONE;
    if (f->boundSelf.Kind() == VALUE_OBJECT && f->boundSelf.obj != nullptr) self = f->boundSelf.obj;
    if (CScriptRef* target = AsFunction(JS_HiddenObject(f, kHiddenSlotBoundTarget)))
        return CallBound(f, target, self, result, argc, args);
    if (f->script != nullptr) {
        CallScript(f, self, result, argc, args, true, false, kCodeUsesArguments | kCodeKeepsLocals);
    } else if (f->nativeCall != nullptr) {
        GC_PushContext(self);
        f->nativeCall(result, self, self, argc, args);
        GC_PopContext();
    } else if (f->builtinCall != nullptr) {
        GC_PushContext(self);
        f->builtinCall(*result, AsInstance(self), AsInstance(self), argc, args);
        GC_PopContext();
    }
    return JS_Pending().unwinding ? JS_EXCEPTION : JS_DONE;
}

int ScriptValue_CallMethod(KKObjectBase* self, ScriptValue* result, const ScriptValue* value, int argc,
                           ScriptValue* args) {
    if (value->Kind() != VALUE_OBJECT || AsFunction(value->obj) == nullptr) return 1;
    return JS_Call(self, result, value->obj, argc, args);
}

namespace {

// pair is the accessor property's AccessorPair, null when the cell holds
// none.
void CallAccessor(KKObjectBase* self, ScriptValue* result, KKObjectBase* pair, int which,
                  const ScriptValue* value) {
    if (pair == nullptr) return;
    const ScriptValue* cell = &pair->slotArray[which];
    if (JS_IsUnset(cell)) {
        // A missing setter calls nothing and leaves the caller's accessor
        // cell as it is: that cell may be the property itself, which
        // clearing would turn into undefined on its object or a prototype.
        if (which == 0) ScriptValue_SetUndefined(result);
        return;
    }
    CScriptRef* g = AsFunction(cell->obj);
    if (g == nullptr) return;
    ScriptValue argument;
    if (value != nullptr) argument = *value;
    const int argc = value != nullptr ? 1 : 0;
    if (g->script != nullptr) {
        CallScript(g, self, result, argc, &argument, false, true, kCodeKeepsLocals);
        return;
    }
    if (g->nativeCall != nullptr) {
        GC_PushContext(self);
        g->nativeCall(result, self, self, argc, &argument);
        GC_PopContext();
        return;
    }
    // A function of the bx object: its native routine is the built-in's.
    if (g->builtinCall != nullptr) {
        GC_PushContext(self);
        g->builtinCall(*result, AsInstance(self), AsInstance(self), argc, &argument);
        GC_PopContext();
        return;
    }
    ScriptValue* wrapped = g->FindVariableByName("[[Call_Cpp_Builtin]]");
    if (wrapped != nullptr && wrapped->Kind() == VALUE_PTR && wrapped->ptr != nullptr) {
        GC_PushContext(self);
        if (which == 0) {
            ScriptValue out;
            ScriptValue_InitUnset(&out);
            reinterpret_cast<JS_CppGetter>(wrapped->ptr)(AsInstance(self), 0, &out);
            if (JS_IsUnset(&out)) ScriptValue_SetUndefined(&out);
            ScriptValue_Free(result);
            *result = out;
        } else {
            reinterpret_cast<JS_CppSetter>(wrapped->ptr)(AsInstance(self), 0, &argument);
        }
        GC_PopContext();
    }
}

} // namespace

void JS_CallGetter(KKObjectBase* self, ScriptValue* result, const ScriptValue* accessorCell) {
    CallAccessor(self, result, JS_IsAccessorProperty(accessorCell) ? accessorCell->obj : nullptr, 0, nullptr);
}

void JS_CallGetter(KKObjectBase* self, ScriptValue* result, const RawCell* accessorCell) {
    CallAccessor(self, result, JS_IsAccessorProperty(accessorCell) ? accessorCell->obj : nullptr, 0, nullptr);
}

void JS_CallSetter(KKObjectBase* self, const ScriptValue* value, const ScriptValue* accessorCell) {
    ScriptValue discarded;
    CallAccessor(self, &discarded, JS_IsAccessorProperty(accessorCell) ? accessorCell->obj : nullptr, 1, value);
}

void JS_CallSetter(KKObjectBase* self, const ScriptValue* value, const RawCell* accessorCell) {
    ScriptValue discarded;
    CallAccessor(self, &discarded, JS_IsAccessorProperty(accessorCell) ? accessorCell->obj : nullptr, 1, value);
}

void JS_DefaultConstruct(ScriptValue* result, KKObjectBase* function, KKObjectBase*, int argc, ScriptValue* args) {
    ScriptValue made;
    KKObjectBase* o = JS_NewPlainObject(&made);
    if (CScriptRef* f = AsFunction(function)) {
        JS_SetPrototypeOf(o, JS_HiddenObject(f, HIDDEN_SLOT_PROTOTYPE));
        if (f->script != nullptr) {
            ScriptValue ignored;
            JS_Call(o, &ignored, f, argc, args);
        }
    }
    *result = made;
}

int JS_HasInstance(KKObjectBase* function, const ScriptValue* value) {
    if (value->Kind() != VALUE_OBJECT) return 0;
    KKObjectBase* prototype = JS_HiddenObject(function, HIDDEN_SLOT_PROTOTYPE);
    if (prototype == nullptr) return 2;
    // A null object value has no chain to walk: it is no instance.
    if (value->obj == nullptr) return 0;
    for (KKObjectBase* o = value->obj->prototype; o != nullptr; o = o->prototype)
        if (o == prototype) return 1;
    return 0;
}

bool JS_HasInstanceRoutine(KKObjectBase* function, ScriptValue* value) {
    return JS_HasInstance(function, value) == 1;
}

void JS_EmptyFunction(ScriptValue*, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {}

void JS_BoundFunctionRefusal(ScriptValue*, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    JS_ThrowTypeError("NoMessage");
}

// "@@script_ref@@": a function object for script 100000 + index.
void JS_ScriptRef(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 1) return;
    CScript* script = Script_Get(Arg_GetInt32(args, 0) - kUserVarBase);
    if (script == nullptr) return;
    ScriptValue_MakeMethodObject(&result);
    auto* f = static_cast<CScriptRef*>(result.obj);
    JS_SetPrototypeOf(f, JS_Protos().functionPrototype);
    f->flags |= OBJECT_FLAG_EXTENSIBLE;
    f->className = "Function";
    f->getOwnProperty = JS_DefaultGetOwnProperty;
    f->deleteProperty = JS_DefaultDeleteProperty;
    f->defineOwnProperty = JS_DefaultDefineOwnProperty;
    f->hasInstance = JS_HasInstanceRoutine;
    f->capturedScope.obj = nullptr;
    f->capturedScope.kind = VALUE_OBJECT;
    if (VMFrame* frame = VM_CurrentFrame()) {
        f->capturedScope.obj = frame->locals;
        if (frame->locals != nullptr) {
            GC_WriteBarrier(f, frame->locals);
            // Locals a native caller handed the frame are freed by that
            // caller after the run: the mark tells it they are held now.
            frame->locals->flags |= kLocalsCaptured;
        }
        // The locals now outlive the call: popping the frame keeps them.
        frame->localsGiven = 1;
    }
    f->script = script;
    f->code = script->GetCode();
    f->AddInt("length", f->code != nullptr ? f->code->argumentsCount : 0, 0);
    f->construct = JS_DefaultConstruct;
    JS_SetBackLink(f, "FunctionPrototype", JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
}

// --- what the collector and the scope chain take from the object runtime ----------------

namespace {

class CObjectRuntimeHooks final : public IGCObjectRuntime {
public:
    bool FindCallableDispose(KKObjectBase* object, ScriptValue* outMethod) override {
        RawCell cell;
        JS_FindProperty(object, &cell, "dispose");
        const bool callable = JS_IsCallable(&cell);
        if (callable) {
            outMethod->obj = cell.obj;
            outMethod->flags = 0;
            outMethod->kind = VALUE_OBJECT;
        }
        return callable;
    }
    void CallMethod(KKObjectBase* self, const ScriptValue& method) override {
        ScriptValue result;
        JS_Call(self, &result, method.obj, 0, nullptr);
    }
};
CObjectRuntimeHooks g_runtimeHooks;

void AccessorGet(KKObjectBase* scope, KKObjectBase* pair, ScriptValue* out) {
    RawCell cell;
    cell.obj = pair;
    cell.kind = VALUE_OBJECT;
    JS_CallGetter(scope, out, &cell);
}

void AccessorSet(KKObjectBase* scope, KKObjectBase* pair, const ScriptValue* value) {
    RawCell cell;
    cell.obj = pair;
    cell.kind = VALUE_OBJECT;
    JS_CallSetter(scope, value, &cell);
}

// script_execute handed a function object: it runs on the calling instance
// with the arguments after it.
void ScriptExecuteMethod(ScriptValue& result, CInstance* self, CInstance* other, const ScriptValue& method,
                         int argc, ScriptValue* args) {
    (void)other;
    ScriptValue_CallMethod(self, &result, &method, argc, args);
}

} // namespace

void JS_InstallRuntimeHooks() {
    GC_SetObjectRuntime(&g_runtimeHooks);
    ScopeChain_SetAccessorHooks(AccessorGet, AccessorSet);
    // Function objects are methods to the script language's conversions
    // (the kind name "method", callable by script_execute).
    ObjectConversionHooks hooks = Conversions_ObjectHooks();
    hooks.isMethod = JS_IsMethodObject;
    Conversions_SetObjectHooks(hooks);
    Resource_SetMethodCaller(ScriptExecuteMethod);
}
