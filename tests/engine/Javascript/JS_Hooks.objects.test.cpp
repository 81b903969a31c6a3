// The hook built-ins and their registration, the error kinds and the throw
// routines, calls of function objects, and the exception dispatch over
// interpreter frames (made by hand here: the interpreter is not there yet).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"
#include "engine/Code/VM_Buffer.h"
#include "engine/Debug/Profiler.h"
#include "engine/Javascript/JS_RunRecords.h"
#include "engine/Script/Script_Class.h"
#include "tests/engine/Javascript/JsTestSupport.h"
#include "tests/support/CaptureConsole.h"

namespace {

using namespace valuetest;

// The pointer is to the argument itself, so one made from a temporary, as in Ref(Real(1)), is
// valid only until the end of the full statement. Use it inside the call and never store it.
const ScriptValue* Ref(const ScriptValue& v) {
    return &v;
}

class JsHooks : public JsTest {};

TEST_F(JsHooks, RegisteredInOrderWithTheirCounts) {
    const char* const kNames[] = {
        "$PRINT", "$FAIL", "$ERROR", "ERROR", "testFailed", "@@typeof@@", "@@new@@", "@@delete@@",
        "@@try_hook@@", "@@try_unhook@@", "@@throw@@", "@@finish_catch@@", "@@finish_finally@@",
        "@@script_ref@@", "@@instanceof@@", "@@This@@", "@@Null@@", "@@Other@@", "@@GlobalScope@@",
        "@@NewVSLArray@@", "@@NewArray@@", "@@NewObject@@", "@@NewProperty@@", "@@ForInIterator@@",
        "@@ForInIteratorGetNext@@", "@@ForInIteratorDelete@@",
    };
    // Indexes are compared relative to "$PRINT", so built-ins registered ahead of the hooks do not
    // disturb the test.
    const int32_t first = Builtin_FindByName("$PRINT");
    ASSERT_GE(first, 0);
    for (int32_t i = 0; i < 26; ++i)
        EXPECT_EQ(Builtin_FindByName(kNames[i]), first + i) << kNames[i];
    // The last hook is also the last built-in: anything registered after it would make the count
    // larger than first + 26.
    EXPECT_EQ(Builtin_Count(), first + 26);
    auto count = [](const char* name) { return Builtin_Entry(Builtin_FindByName(name))->argumentCount; };
    // A registered count of 0 does not keep arguments out: the literal tests below pass this hook
    // two values.
    EXPECT_EQ(count("@@NewVSLArray@@"), 0);
    EXPECT_EQ(count("@@try_hook@@"), 2);
    EXPECT_EQ(count("@@instanceof@@"), 2);
    EXPECT_EQ(count("@@throw@@"), 1);
}

TEST_F(JsHooks, TypeOf) {
    KKObjectBase* f = JS_NewNativeFunction(JS_EmptyFunction, 0);
    // All three numeric kinds answer "number", and unset reads like undefined. A null object
    // pointer and the null value both give "object", and only a callable object gives "function".
    // A bare array value, which is not an object, falls through to "[[unknown]]".
    const struct {
        ScriptValue value;
        const char* name;
    } kCases[] = {
        {Real(1), "number"},        {Int64(1), "number"},          {Int32(1), "number"},
        {Str("s"), "string"},       {Undefined(), "undefined"},    {Unset(), "undefined"},
        {Bool(true), "boolean"},    {Object(nullptr), "object"},   {OfKind(VALUE_NULL), "object"},
        {ObjectValue(f), "function"}, {ObjectValue(NewObject()), "object"}, {OfKind(VALUE_ARRAY), "[[unknown]]"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Text(CallHook("@@typeof@@", {c.value})), c.name) << c.name;
}

TEST_F(JsHooks, LiteralsAndValues) {
    // The values become the elements of one row. Without values the array has no row at all,
    // rather than one empty row, so rows[0] must not be read then.
    ScriptValue array = CallHook("@@NewVSLArray@@", {Real(1), Str("two")});
    ASSERT_EQ(array.Kind(), VALUE_ARRAY);
    ASSERT_EQ(array.arr->rowCount, 1);
    EXPECT_EQ(array.arr->rows[0].count, 2);
    EXPECT_EQ(Text(array.arr->rows[0].elements[1]), "two");
    ScriptValue empty = CallHook("@@NewVSLArray@@", {});
    ASSERT_EQ(empty.Kind(), VALUE_ARRAY);
    EXPECT_EQ(empty.arr->rowCount, 0);

    ScriptValue none = CallHook("@@NewArray@@", {});
    KKObjectBase* store = JS_ElementStoreOf(none.obj);
    // An array literal gets room for eight elements even when it has none, while twenty values get
    // exactly twenty slots. Capacity and count therefore have to be told apart.
    EXPECT_EQ(store->slotCapacity, 8);
    EXPECT_EQ(store->slotCount, 0);
    std::vector<ScriptValue> twenty(20, Real(3));
    const int32_t index = Builtin_FindByName("@@NewArray@@");
    std::vector<ScriptValue*> pointers;
    // The call by index takes pointers to its arguments. They point into twenty, which must not
    // grow or shrink until the call is done.
    for (ScriptValue& v : twenty)
        pointers.push_back(&v);
    ScriptValue big;
    Builtin_CallByIndex(nullptr, nullptr, big, 20, index, pointers.data());
    store = JS_ElementStoreOf(big.obj);
    EXPECT_EQ(store->slotCapacity, 20);
    EXPECT_EQ(store->slotCount, 20);
    // Elements of a literal carry all three attribute bits, so they are enumerable. The elements
    // of an array made by JSON.parse carry 6, without the enumerable bit.
    EXPECT_EQ(store->slotArray[19].flags, 7u);

    // Arguments are read as name and value pairs. The second "a" replaces the first, leaving 2,
    // and the last name, "b", has no value beside it and reads as unset.
    ScriptValue object = CallHook("@@NewObject@@", {Str("a"), Real(1), Str("a"), Real(2), Str("b")});
    EXPECT_EQ(Get(object.obj, "a").real, 2);
    EXPECT_TRUE(JS_IsUnset(Ref(Get(object.obj, "b"))));

    // A literal's accessor without a setter passes an undefined (or unset)
    // one: its pair has an empty setter cell, so an assignment calls nothing
    // and is not refused, even in strict mode.
    KKObjectBase* getter = JS_NewNativeFunction(JS_EmptyFunction, 0);
    for (const ScriptValue& noSetter : {Undefined(), Unset()}) {
        // The hook takes the setter first and the getter second, but the pair stores them the
        // other way round: getter in slot 0, setter in slot 1.
        const ScriptValue pair = CallHook("@@NewProperty@@", {noSetter, ObjectValue(getter)});
        ASSERT_TRUE(JS_IsAccessorProperty(&pair));
        EXPECT_EQ(pair.obj->slotArray[0].obj, getter);
        EXPECT_EQ(pair.obj->slotArray[1].Kind(), VALUE_ACCESSOR);
        EXPECT_EQ(pair.obj->slotArray[1].obj, nullptr);
        KKObjectBase* withGetter = NewObject();
        Define(withGetter, "p", pair, 6);
        EXPECT_TRUE(JS_PutProperty(withGetter, Ref(Real(1)), "p", true));
        EXPECT_EQ(PendingText(), "");
    }

    EXPECT_EQ(CallHook("@@Null@@", {}).Kind(), VALUE_NULL);
    EXPECT_EQ(CallHook("@@GlobalScope@@", {}).obj, JS_GlobalObject());
    EXPECT_NE(JS_GlobalObject(), nullptr);
}

TEST_F(JsHooks, ConstructionAndInstanceTests) {
    // The refusals are met one step further each time: no argument, a value that is no object, an
    // object that is no function, and a function that has no construct routine.
    CallHook("@@new@@", {});
    EXPECT_EQ(PendingText(), "ReferenceError: Trying to find a constructor which does not exist");
    CallHook("@@new@@", {Real(1)});
    EXPECT_EQ(PendingText(), "TypeError: Trying to construct something which isn't an object");
    CallHook("@@new@@", {ObjectValue(NewObject())});
    EXPECT_EQ(PendingText(), "TypeError: Trying to construct something that isn't a function");
    CallHook("@@new@@", {ObjectValue(JS_NewNativeFunction(JS_EmptyFunction, 0))});
    EXPECT_EQ(PendingText(), "TypeError: Trying to construct something that does not have a constructor");

    ScriptValue typeErrorCtor = Get(JS_GlobalObject(), "TypeError");
    ScriptValue made = CallHook("@@new@@", {typeErrorCtor, Str("bad")});
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    EXPECT_EQ(Text(made), "TypeError: bad");
    // The hook takes the right-hand side of instanceof first: the constructor, then the value
    // asked about.
    EXPECT_EQ(Text(CallHook("@@instanceof@@", {typeErrorCtor, made})), "true");
    // Error matches through the prototype chain, because the TypeError prototype has the Error
    // prototype as its parent. RangeError's prototype is a sibling on that chain, so it answers
    // false.
    EXPECT_EQ(Text(CallHook("@@instanceof@@", {Get(JS_GlobalObject(), "Error"), made})), "true");
    EXPECT_EQ(Text(CallHook("@@instanceof@@", {Get(JS_GlobalObject(), "RangeError"), made})), "false");
    CallHook("@@instanceof@@", {ObjectValue(NewObject()), made});
    EXPECT_EQ(PendingText(), "TypeError: Trying to find instances of something which isn't a function (2)");
    // A native function made this way has no prototype object, and that alone leads to this
    // message: made is an object.
    CallHook("@@instanceof@@", {ObjectValue(JS_NewNativeFunction(JS_EmptyFunction, 0)), made});
    EXPECT_EQ(PendingText(), "TypeError: Left-hand side of instanceof is not an object");
    JS_ResetExceptions();
    // The function's own prototype object is asked for first, also for a
    // null object on the left.
    CallHook("@@instanceof@@", {ObjectValue(JS_NewNativeFunction(JS_EmptyFunction, 0)), Object(nullptr)});
    EXPECT_EQ(PendingText(), "TypeError: Left-hand side of instanceof is not an object");
    JS_ResetExceptions();
    // With a prototype object present, a null object on the left is simply not an instance and
    // nothing is thrown.
    EXPECT_EQ(Text(CallHook("@@instanceof@@", {typeErrorCtor, Object(nullptr)})), "false");
    CallHook("@@instanceof@@", {Unset(), made});
    EXPECT_EQ(PendingText(), "ReferenceError: rhs of instanceof does not exist");
}

TEST_F(JsHooks, ForInHooks) {
    // A single member keeps the result independent of the order in which names are listed.
    ScriptValue object = CallHook("@@NewObject@@", {Str("k"), Real(1)});
    ScriptValue it = CallHook("@@ForInIterator@@", {object});
    ASSERT_EQ(it.Kind(), VALUE_ITERATOR);
    EXPECT_EQ(Text(CallHook("@@ForInIteratorGetNext@@", {it})), "k");
    // Undefined is the end mark of the iteration: after the only key, "k", the next request
    // returns it. The iterator itself stays allocated until the delete hook is called.
    EXPECT_EQ(CallHook("@@ForInIteratorGetNext@@", {it}).Kind(), VALUE_UNDEFINED);
    CallHook("@@ForInIteratorDelete@@", {it});
    // Looping over null is no error. The hook returns undefined in place of an iterator, so
    // callers cannot count on getting one.
    EXPECT_EQ(CallHook("@@ForInIterator@@", {OfKind(VALUE_NULL)}).Kind(), VALUE_UNDEFINED);
    Error_SetCaptureMode(false);
    // A value that is not an iterator ends in an engine error, read here with ErrorMessageOf, and
    // not in a script exception that a try could catch.
    EXPECT_EQ(ErrorMessageOf([&] { CallHook("@@ForInIteratorGetNext@@", {Real(1)}); }),
              "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
}

TEST_F(JsHooks, HarnessNames) {
    kktest::CaptureConsole console;
    tagIConsole* saved = g_DebugConsole;
    g_DebugConsole = &console;
    // The percent signs show that the text is printed as it is and not taken as a format: "%s" has
    // to come out unchanged.
    CallHook("$PRINT", {Str("100% %s done")});
    // The console is a local, so the global pointer has to be put back before the test returns.
    g_DebugConsole = saved;
    EXPECT_EQ(console.text, "100% %s done");
    Error_SetCaptureMode(false);
    for (const char* name : {"$FAIL", "$ERROR", "ERROR", "testFailed"})
        EXPECT_EQ(ErrorMessageOf([&] { CallHook(name, {Str("50% %d off")}); }), "50% %d off") << name;
}

class JsErrors : public JsTest {};

TEST_F(JsErrors, PrototypesAndConstructors) {
    JS_Prototypes& p = JS_Protos();
    KKObjectBase* kinds[] = {p.evalErrorPrototype, p.rangeErrorPrototype, p.referenceErrorPrototype,
                             p.syntaxErrorPrototype, p.typeErrorPrototype, p.uriErrorPrototype};
    EXPECT_EQ(p.errorPrototype->prototype, p.objectPrototype);
    for (KKObjectBase* k : kinds) {
        EXPECT_EQ(k->prototype, p.errorPrototype);
        EXPECT_STREQ(k->className, "[[Error]]");
        // Only the object itself is searched here. An ordinary property read would also find the
        // toString of the Error prototype and prove nothing.
        RawCell own;
        JS_GetOwnProperty(k, &own, "toString");
        EXPECT_TRUE(JS_IsCallable(&own)) << "each prototype has its own toString";
    }
    EXPECT_EQ(Text(Get(p.rangeErrorPrototype, "name")), "RangeError");
    EXPECT_EQ(Text(Get(p.rangeErrorPrototype, "message")), "");
    ScriptValue ctor = Get(JS_GlobalObject(), "RangeError");
    // Constructor and prototype refer to each other: the prototype through its "constructor"
    // property, the constructor through its hidden prototype slot. Both links must name the same
    // pair.
    EXPECT_EQ(Get(p.rangeErrorPrototype, "constructor").obj, ctor.obj);
    EXPECT_EQ(JS_HiddenObject(ctor.obj, HIDDEN_SLOT_PROTOTYPE), p.rangeErrorPrototype);
    EXPECT_EQ(p.functionPrototype->prototype, p.objectPrototype);
    EXPECT_EQ(ctor.obj->prototype, p.functionPrototype);
}

TEST_F(JsErrors, ToStringCases) {
    ScriptValue e;
    ScriptValue message = Str("x");
    JS_NewError("RangeError", JS_Protos().rangeErrorPrototype, &e, nullptr, nullptr, 1, &message);
    ScriptValue text;
    JS_ErrorToString(&text, e.obj, e.obj, 0, nullptr);
    EXPECT_EQ(Text(text), "RangeError: x");
    // Any object of class "Error" prints from its name and message.
    const struct {
        ScriptValue name, message;
        const char* text;
    } kCases[] = {
        {Str(""), Str("x"), "x"},
        {Str("N"), Str(""), "N"},
        {Undefined(), Str("m"), "undefined: m"},
        {Str("A"), Real(2), "A: 2"},
    };
    for (const auto& c : kCases) {
        KKObjectBase* o = NewObject();
        o->className = "Error";
        Define(o, "name", c.name, 7);
        Define(o, "message", c.message, 7);
        JS_ErrorToString(&text, o, o, 0, nullptr);
        EXPECT_EQ(Text(text), c.text);
    }

    ScriptValue bare;
    // Made without arguments, an error still has a message and a callstack, both empty texts. The
    // message has none of the three attribute bits, so it is not writable, enumerable or
    // configurable.
    JS_NewError("Error", JS_Protos().errorPrototype, &bare, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(Text(Get(bare.obj, "message")), "");
    EXPECT_EQ(Text(Get(bare.obj, "callstack")), "");
    EXPECT_EQ(Get(bare.obj, "message").flags & 7u, 0u);

    // The Error prototype itself is refused: nothing is printed and a TypeError is left pending.
    JS_ErrorToString(&text, JS_Protos().errorPrototype, nullptr, 0, nullptr);
    EXPECT_EQ(PendingText(), "TypeError: NoMessage");
}

TEST_F(JsErrors, ThrowRoutinesCarryTheCallStack) {
    CallStackRecord record;
    // The record lives on this function's stack, so it has to be popped before the test ends. It
    // is popped before the callstack is read, which shows that the text was taken at the moment of
    // the throw.
    CallStack_Push(&record, "vsl_Script_thrower", 4);
    JS_ThrowSyntaxError("bad token");
    CallStack_Pop(&record);
    EXPECT_EQ(PendingText(), "SyntaxError: bad token");
    EXPECT_EQ(Text(Get(JS_Pending().value.obj, "callstack")), "vsl_Script_thrower (line 4)");
    EXPECT_EQ(JS_Pending().value.obj->prototype, JS_Protos().syntaxErrorPrototype);
}

TEST_F(JsErrors, UncaughtReport) {
    Error_SetCaptureMode(false);
    // No interpreter frame is current, so the dispatch has nowhere to send the exception and
    // reports it instead.
    const std::string report = ErrorReportOf([] {
        ScriptValue thrown = Str("boom");
        JS_ThrowValue(&thrown);
    });
    EXPECT_NE(report.find("Unable to find a handler for exception boom\nNO CALLSTACK\n"), std::string::npos) << report;
    // The exception stays pending after the report, but unwinding is not set, as no frame was
    // redirected to a handler.
    EXPECT_TRUE(JS_Pending().pending);
    EXPECT_FALSE(JS_Pending().unwinding);
    const std::string errorReport = ErrorReportOf([] { JS_ThrowTypeError("no"); });
    EXPECT_NE(errorReport.find("Unable to find a handler for exception TypeError: no\n"), std::string::npos);
}

// Frames made by hand, as the interpreter lays them out.
struct FakeRun {
    // Record 0 is the caller and record 1 the callee. The frame starts in the callee with a depth
    // of 1, meaning one call can be popped.
    VMCallRecord records[2] = {};
    VMFrame frame = {};
    // Maps code positions to instruction indexes, one entry for each four bytes. A handler at byte
    // 8 is entry 2, which gives 102; the offset of 100 keeps an index from being mistaken for a
    // position.
    int32_t indexOf[16] = {};
    FakeRun() {
        for (int32_t i = 0; i < 16; ++i)
            indexOf[i] = 100 + i;
        // The frame points into the object that holds it, so a FakeRun must not be copied or moved
        // after construction.
        frame.indexOf = indexOf;
        frame.base = &records[1];
        frame.depth = 1;
    }
};
// The pop routine is a plain function without a context argument, so it finds the records through
// this pointer.
FakeRun* g_run = nullptr;
std::vector<std::string> g_pops;

// Leaves the callee: the depth drops and the caller's record becomes the current one. The returned
// address is the new stack position, which the dispatch keeps in JS_Pending().stackPosition.
uint8_t* PopCall(VMFrame* frame) {
    g_pops.push_back("pop");
    --frame->depth;
    frame->base = &g_run->records[0];
    return reinterpret_cast<uint8_t*>(&g_run->records[0]);
}

class JsDispatch : public JsTest {
protected:
    // The frames are locals of the tests, so these globals would point at dead memory and a throw
    // in a later test would be dispatched into it. They are cleared before the base class tears
    // down the rest.
    void TearDown() override {
        VM_CurrentFrame() = nullptr;
        VM_SetPopCall(nullptr);
        g_run = nullptr;
        JsTest::TearDown();
    }
};

TEST_F(JsDispatch, ACalleeWithoutTryIsPoppedAndTheCallerCatches) {
    FakeRun run;
    g_run = &run;
    g_pops.clear();
    VM_CurrentFrame() = &run.frame;
    VM_SetPopCall(PopCall);
    VMFrame* saved = VM_CurrentFrame();
    // The caller's try: catch at byte 8, finally at 20.
    run.frame.base = &run.records[0];
    ScriptValue result;
    // The record is hooked to whichever call is current, so base is set to the caller first and
    // moved back to the callee afterwards. That leaves the callee with no try of its own.
    CallHook("@@try_hook@@", {Real(8), Real(20)});
    ASSERT_NE(run.records[0].tryList, nullptr);
    run.frame.base = &run.records[1];

    // The callee has no try list, so it is popped once. The caller's record then supplies its
    // catch: pc becomes 8 and nextIndex becomes indexOf[8 / 4], which is 102.
    JS_ThrowValue(Ref(Str("e")));
    EXPECT_EQ(g_pops, std::vector<std::string>{"pop"});
    EXPECT_EQ(run.frame.pc, 8);
    EXPECT_EQ(run.frame.nextIndex, 102);
    EXPECT_EQ(JS_Pending().redirected, saved);
    EXPECT_TRUE(JS_Pending().unwinding);
    EXPECT_EQ(JS_Pending().stackPosition, reinterpret_cast<uint8_t*>(&run.records[0]));
    // Ending the catch marks the exception as handled. The finally hook that follows relies on
    // this to tell a handled exception from one it must throw again.
    CallHook("@@finish_catch@@", {});
    EXPECT_FALSE(JS_Pending().pending);
    ScriptValue finished = CallHook("@@finish_finally@@", {});
    EXPECT_EQ(finished.Kind(), VALUE_UNDEFINED) << "nothing pending: nothing re-thrown";
    // The pop left the caller as the current call, so this removes the caller's record.
    CallHook("@@try_unhook@@", {});
    EXPECT_EQ(run.records[0].tryList, nullptr);
}

TEST_F(JsDispatch, AFinallyOnlyRecordGoesToTheFinally) {
    FakeRun run;
    g_run = &run;
    run.frame.depth = 0;
    VM_CurrentFrame() = &run.frame;
    // A catch position of -1 means there is no catch, so the exception goes straight to the
    // finally at byte 12. With depth 0 there is no call to pop.
    CallHook("@@try_hook@@", {Real(-1), Real(12)});
    JS_ThrowValue(Ref(Str("e")));
    EXPECT_EQ(run.frame.pc, 12);
    // The finally ends with the exception still pending: it is thrown again.
    run.frame.pc = 0;
    // The try record is still hooked at this point, so the exception thrown again lands in the
    // same finally. The record goes away only with the unhook below.
    ScriptValue again = CallHook("@@finish_finally@@", {});
    EXPECT_EQ(Text(again), "e");
    EXPECT_EQ(run.frame.pc, 12);
    CallHook("@@try_unhook@@", {});
}

// --- calls ---------------------------------------------------------------------------

std::vector<KKObjectBase*> g_selves;
void RecordSelf(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue*) {
    g_selves.push_back(self);
    ScriptValue_SetReal(result, argc);
}
// Compiled functions take the self as an instance pointer. It is the same address as the script
// object, so it is cast back for comparison.
void CompiledBody(CInstance* self, CInstance*) {
    g_selves.push_back(reinterpret_cast<KKObjectBase*>(self));
}

class JsCalls : public JsTest {};

TEST_F(JsCalls, NativeAndBoundSelf) {
    g_selves.clear();
    CScriptRef* f = JS_NewNativeFunction(RecordSelf, 2);
    KKObjectBase* a = NewObject();
    KKObjectBase* bound = NewObject();
    ScriptValue result;
    ScriptValue args[1] = {Real(1)};
    EXPECT_EQ(JS_Call(a, &result, f, 1, args), JS_DONE);
    EXPECT_EQ(result.real, 1) << "natives get the count as passed";
    // Once set, the bound self wins over the one passed to the call: both calls pass a, yet the
    // second records bound.
    ScriptValue_SetObject(&f->boundSelf, bound);
    JS_Call(a, &result, f, 0, nullptr);
    EXPECT_EQ(g_selves, (std::vector<KKObjectBase*>{a, bound}));
    // A number cannot be called, and the call reports this by returning 1.
    EXPECT_EQ(ScriptValue_CallMethod(a, &result, Ref(Real(1)), 0, nullptr), 1);
}

// A script function whose code entry has no bytecode runs its compiled
// function; one with neither runs nothing.
TEST_F(JsCalls, ScriptFunctionWithoutBytecodeRunsItsCompiledFunction) {
    g_selves.clear();
    CScript script("s");
    CompiledFunction compiled{"vsl_Script_s", reinterpret_cast<void*>(CompiledBody)};
    CCode code(0, 0);
    code.compiled = &compiled;
    CScriptRef* f = JS_NewNativeFunction(nullptr, 0);
    // Without a native routine the call falls through to the script's code entry, which has a
    // compiled function but no bytecode.
    f->nativeCall = nullptr;
    f->script = &script;
    f->code = &code;
    f->construct = JS_DefaultConstruct;
    // Gives f a prototype object, which native functions lack when made. The constructed object
    // takes it as its prototype, and JS_HasInstance needs it to answer 1.
    JS_SetBackLink(f, "FunctionPrototype", 6);
    KKObjectBase* self = NewObject();
    ScriptValue result;
    EXPECT_EQ(JS_Call(self, &result, f, 0, nullptr), JS_DONE);
    ASSERT_EQ(g_selves.size(), 1u);
    EXPECT_EQ(g_selves[0], self);

    // new: the fresh object is the result and is what the code ran on.
    ScriptValue made;
    JS_DefaultConstruct(&made, f, nullptr, 0, nullptr);
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    EXPECT_EQ(g_selves.back(), made.obj);
    EXPECT_EQ(made.obj->prototype, JS_HiddenObject(f, HIDDEN_SLOT_PROTOTYPE));
    EXPECT_EQ(JS_HasInstance(f, &made), 1);

    // With neither bytecode nor a compiled function the call is a quiet no-op. The count stays at
    // 2, one from the plain call and one from the construction.
    code.compiled = nullptr;
    JS_Call(self, &result, f, 0, nullptr);
    EXPECT_EQ(g_selves.size(), 2u);
    // f is not freed here, while script and code are locals, so its pointers to them are cleared
    // before they go out of scope.
    f->script = nullptr;
    f->code = nullptr;
}

// With the profiler on, each call of a script function (as a function and
// as a getter) is one marker of its code entry; a native call is none.
TEST_F(JsCalls, ScriptFunctionCallsAreProfilerMarkersOfTheirCodeEntry) {
    g_selves.clear();
    CScript script("s");
    CompiledFunction compiled{"vsl_Script_s", reinterpret_cast<void*>(CompiledBody)};
    CCode code(0, 0);
    code.compiled = &compiled;
    code.index = 5;
    CScriptRef* f = JS_NewNativeFunction(nullptr, 0);
    f->script = &script;
    f->code = &code;
    KKObjectBase* pair = JS_NewAccessorPair();
    // Slot 0 of the pair is the getter, the one JS_CallGetter runs.
    JS_SetAccessorFunction(pair, 0, f);
    ScriptValue accessor = ObjectValue(pair);

    Profiler::Start(nullptr, 0);
    Profiler::SetEnabled(true);
    Profiler::BeginFrame();
    ASSERT_TRUE(Profiler::IsActive());
    KKObjectBase* self = NewObject();
    ScriptValue result;
    JS_Call(self, &result, f, 0, nullptr);
    JS_CallGetter(self, &result, &accessor);
    JS_Call(self, &result, JS_NewNativeFunction(RecordSelf, 0), 0, nullptr);
    // Every marker opened by a call has been closed again by the time the call returns.
    EXPECT_EQ(Profiler::MarkerDepth(), 0);
    Profiler::EndFrame();
    ASSERT_EQ(Profiler::NodeCount(), 2);
    // The key combines bit 28 with the index of the code entry, here 0x10000005. The plain call
    // and the getter call share this one node, giving 2 calls, and the native call adds no node.
    EXPECT_EQ(Profiler::GetNode(1).key, (1u << 28) | 5u);
    EXPECT_EQ(Profiler::GetNode(1).calls, 2);
    Profiler::SetEnabled(false);
    Profiler::Shutdown();
    // All three calls did run, the native one included, so its missing marker is not a missing
    // call.
    EXPECT_EQ(g_selves.size(), 3u);
    f->script = nullptr;
    f->code = nullptr;
}

int g_ranWithCount = -1;
double g_argumentsLength = -1;
// Takes the place of the bytecode executor and only notes what it was given. A length of -1 stands
// for a call without an arguments object.
bool RecordRun(CCode*, KKObjectBase*, KKObjectBase*, ScriptValue*, KKObjectBase*, int argc, ScriptValue*,
               KKObjectBase* arguments) {
    g_ranWithCount = argc;
    ScriptValue length;
    if (arguments != nullptr) JS_GetProperty(arguments, &length, "length");
    g_argumentsLength = arguments != nullptr ? length.real : -1;
    return true;
}

// A script function declaring more parameters than the call passes runs with
// its declared count, up to the most one call carries, and its arguments
// object reports that count.
TEST_F(JsCalls, ScriptFunctionsRunWithTheirDeclaredArgumentCount) {
    CScript script("s");
    // Left empty: its presence alone sends the call to the executor, and RecordRun does not read
    // it.
    VMBuffer bytecode;
    CCode code(0, 0);
    code.bytecode = &bytecode;
    code.flags = 1; // the code uses its arguments object
    JS_SetExecuteCode(RecordRun);
    // Each call passes one argument. Declaring 3 raises the count to 3, and declaring 0 does not
    // lower it below the 1 passed. One parameter over the limit is not clamped to the limit: the
    // function runs with the passed count, 1.
    const struct {
        int32_t declared;
        int ranWith;
    } kCases[] = {{3, 3}, {kMaxCallArguments, kMaxCallArguments}, {kMaxCallArguments + 1, 1}, {0, 1}};
    for (const auto& c : kCases) {
        CScriptRef* f = JS_NewNativeFunction(nullptr, c.declared);
        f->script = &script;
        f->code = &code;
        ScriptValue result;
        ScriptValue args[1] = {Real(1)};
        JS_Call(NewObject(), &result, f, 1, args);
        EXPECT_EQ(g_ranWithCount, c.ranWith) << c.declared;
        EXPECT_EQ(g_argumentsLength, c.ranWith) << c.declared;
        f->script = nullptr;
        f->code = nullptr;
    }
    // The executor is global, so it is reset here to keep later script calls from ending up in
    // RecordRun.
    JS_SetExecuteCode(nullptr);
}

TEST_F(JsCalls, HasInstanceWithoutPrototypeObject) {
    CScriptRef* f = JS_NewNativeFunction(JS_EmptyFunction, 0);
    ScriptValue o = ObjectValue(NewObject());
    // 2 is a third answer besides yes and no: the function has no prototype object to look for,
    // the case in which the instanceof hook throws. A left side that is no object is decided
    // earlier and gives 0, although this function has no prototype object either.
    EXPECT_EQ(JS_HasInstance(f, &o), 2);
    EXPECT_EQ(JS_HasInstance(f, Ref(Real(1))), 0);
}

} // namespace
