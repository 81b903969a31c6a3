// Script exceptions without native unwinding: a throw stores one pending
// value and asks the dispatcher for the innermost try record of the running
// interpreter frames; that frame's program counter moves to the handler and
// the interpreter picks the value up after its current instruction. With no
// handler the exception becomes a runtime error.
#include <cstring>
#include <string>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_Error.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_RunRecords.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

JS_PendingException g_pending;
VMFrame* g_currentFrame = nullptr;
VM_PopCallRoutine g_popCall = nullptr;

void Redirect(VMFrame* frame, int32_t offset) {
    frame->pc = offset;
    const int32_t word = offset / 4;
    frame->nextIndex = frame->indexOf != nullptr ? frame->indexOf[word] : word;
    g_pending.redirected = frame;
}

void ReportUncaught() {
    ScriptValue text;
    if (F_JS_ToString(&text, &g_pending.value) != JS_DONE) return;
    const char* t = ScriptValue_GetText(&text);
    if (t == nullptr) return;
    std::string stack = "NO CALLSTACK";
    if (g_pending.value.Kind() == VALUE_OBJECT && g_pending.value.obj != nullptr) {
        RawCell cell;
        JS_FindProperty(g_pending.value.obj, &cell, "callstack");
        if (const char* s = cell.Text()) stack = s;
    }
    const std::string message = t;
    VM_Error("Unable to find a handler for exception %s\n%s\n", message.c_str(), stack.c_str());
}

} // namespace

VMFrame*& VM_CurrentFrame() {
    return g_currentFrame;
}

void VM_SetPopCall(VM_PopCallRoutine routine) {
    g_popCall = routine;
}

VM_PopCallRoutine VM_PopCall() {
    return g_popCall;
}

JS_PendingException& JS_Pending() {
    return g_pending;
}

// The pending flag stays set through a catch or finally body (it is that
// body's exception until "@@finish_catch@@"), so what a throw just did is
// told by the other fields: a frame has still to take the value, or no frame
// had a handler for it.
bool JS_ExceptionInFlight() {
    return g_pending.unwinding || (g_pending.pending && g_pending.redirected == nullptr);
}

void JS_ResetExceptions() {
    ScriptValue_Free(&g_pending.value);
    g_pending.pending = false;
    g_pending.unwinding = false;
    g_pending.redirected = nullptr;
    g_pending.stackPosition = nullptr;
}

void JS_ThrowValue(const ScriptValue* value) {
    ScriptValue copy = *value; // the source may be the pending value itself
    ScriptValue_Free(&g_pending.value);
    g_pending.value = copy;
    if (copy.Kind() == VALUE_OBJECT && copy.obj != nullptr) GC_WriteBarrierFromContext(copy.obj);
    g_pending.pending = true;
    JS_DispatchException();
}

void JS_Throw(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue undefined;
    JS_ThrowValue(argc > 0 ? &args[0] : &undefined);
}

void JS_DispatchException() {
    for (VMFrame* f = g_currentFrame; f != nullptr; f = f->caller) {
        VMCallRecord* c = f->base;
        uint8_t* position = reinterpret_cast<uint8_t*>(c);
        while (f->depth > 0 && c != nullptr && c->tryList == nullptr && g_popCall != nullptr) {
            position = g_popCall(f);
            c = f->base;
        }
        g_pending.stackPosition = position;
        g_pending.unwinding = true;
        if (c == nullptr || c->tryList == nullptr) continue;
        const TryRecord* r = c->tryList;
        if (r->catchOffset != -1) {
            Redirect(f, r->catchOffset);
            return;
        }
        if (r->finallyOffset != -1) {
            Redirect(f, r->finallyOffset);
            return;
        }
    }
    g_pending.unwinding = false;
    g_pending.redirected = nullptr;
    ReportUncaught();
}

// --- try hooks ------------------------------------------------------------------------------

// A call that gives fewer than its two offsets opens no try: what lies past
// the arguments it gave is no value of the call's.
void JS_TryHook(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    VMFrame* f = g_currentFrame;
    if (f == nullptr || f->base == nullptr || argc < 2) return;
    auto* r = new TryRecord{f->base->tryList, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)};
    f->base->tryList = r;
}

void JS_TryUnhook(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    VMFrame* f = g_currentFrame;
    if (f == nullptr || f->base == nullptr || f->base->tryList == nullptr) return;
    TryRecord* r = f->base->tryList;
    f->base->tryList = r->next;
    delete r;
}

void JS_FinishCatch(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {
    g_pending.pending = false;
    g_pending.redirected = nullptr;
}

void JS_FinishFinally(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    if (!g_pending.pending) return;
    JS_DispatchException();
    result = g_pending.value;
}

// --- error objects ----------------------------------------------------------------------------

void JS_NewError(const char* name, KKObjectBase* prototype, ScriptValue* result, KKObjectBase*, KKObjectBase*,
                 int argc, ScriptValue* args) {
    const char* text = argc > 0 ? Arg_GetString(args, 0) : "";
    const std::string message = text != nullptr ? text : "";
    ScriptValue value;
    KKObjectBase* e = JS_NewPlainObject(&value);
    JS_SetPrototypeOf(e, prototype);
    e->className = "Error";
    e->AddString("message", message.c_str(), 0);
    e->AddString("name", name, 0);
    e->AddString("callstack", "", 0);
    JS_SetBackLink(e, "Object", JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
    *result = value;
}

// The text of the script call stack, innermost first, one line a function.
std::string JS_CallStackText() {
    std::string text;
    for (const CallStackRecord* r = CallStack_Head(); r != nullptr; r = r->previous) {
        if (!text.empty()) text += "\n";
        text += r->name != nullptr ? r->name : "";
        if (r->line >= 0) text += " (line " + std::to_string(r->line) + ")";
    }
    return text;
}

namespace {

void ThrowKind(const char* kind, KKObjectBase* prototype, const char* message) {
    ScriptValue text, error;
    ScriptValue_SetString(&text, message);
    JS_NewError(kind, prototype, &error, nullptr, nullptr, 1, &text);
    if (error.Kind() == VALUE_OBJECT && error.obj != nullptr) {
        const std::string stack = JS_CallStackText();
        error.obj->AddString("callstack", stack.c_str(), 0);
    }
    JS_ThrowValue(&error);
}

} // namespace

void JS_ThrowRangeError(const char* message) {
    ThrowKind("RangeError", JS_Protos().rangeErrorPrototype, message);
}
void JS_ThrowReferenceError(const char* message) {
    ThrowKind("ReferenceError", JS_Protos().referenceErrorPrototype, message);
}
void JS_ThrowSyntaxError(const char* message) {
    ThrowKind("SyntaxError", JS_Protos().syntaxErrorPrototype, message);
}
void JS_ThrowTypeError(const char* message) {
    ThrowKind("TypeError", JS_Protos().typeErrorPrototype, message);
}
