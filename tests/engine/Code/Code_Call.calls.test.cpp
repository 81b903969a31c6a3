// Built-in calls by index, calls that miss the table, debug_get_callstack,
// the stack guard and code entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Game.h"
#include "engine/Function/Function_Args.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Javascript/JS_Runtime.h"
#include "base/ProcessExit.h"
#include "support/CallsTestSupport.h"

namespace {

using namespace vsl;

std::vector<std::string> g_seen;
int32_t g_refsSeen = 0;

void Sum(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    g_seen.push_back(Builtin_CurrentName());
    // The result was made undefined before the call.
    EXPECT_EQ(result.Kind(), VALUE_UNDEFINED);
    double total = 0;
    for (int i = 0; i < argc; ++i)
        total += Arg_GetReal(args, i);
    ScriptValue_SetReal(&result, total);
}

void Inspect(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    g_refsSeen = args[0].str->refCount;
    ScriptValue_SetReal(&result, 1);
}

// Calls "sum" with a string argument from inside its own callback.
void Outer(ScriptValue& result, CInstance* self, CInstance* other, int, ScriptValue*) {
    g_seen.push_back(Builtin_CurrentName());
    ScriptValue bad = Text("not a number");
    ScriptValue* argv[] = {&bad};
    ScriptValue inner;
    Builtin_CallByIndex(self, other, inner, 1, 0, argv);
    g_seen.push_back(Builtin_CurrentName());
    ScriptValue_SetReal(&result, 2);
}

class Calls : public CallsTest {
protected:
    void SetUp() override {
        CallsTest::SetUp();
        g_seen.clear();
        Builtin_Register("sum", Sum, -1);
        Builtin_Register("inspect", Inspect, 1);
        Builtin_Register("outer", Outer, 0);
        Builtin_Register("debug_get_callstack", F_DebugGetCallstack, 0);
    }
};

TEST_F(Calls, CallByIndexPassesValuesAndFillsTheResult) {
    ScriptValue a = Real(1.5), b = Real(2);
    ScriptValue* argv[] = {&a, &b};
    ScriptValue result = Text("old result");
    Builtin_CallByIndex(nullptr, nullptr, result, 2, 0, argv);
    EXPECT_EQ(result.real, 3.5);
    EXPECT_EQ(g_seen, std::vector<std::string>{"sum"});
    EXPECT_EQ(Builtin_GetCurrent(), nullptr);

    // A text is lent to the call as a copy of its own, which the built-in
    // may let go of: it holds one reference more for the call, and the
    // caller's count is as it was afterwards.
    ScriptValue s = Text("shared");
    const int32_t refs = s.str->refCount;
    ScriptValue* one[] = {&s};
    Builtin_CallByIndex(nullptr, nullptr, result, 1, 1, one);
    EXPECT_EQ(g_refsSeen, refs + 1);
    EXPECT_EQ(s.str->refCount, refs);

    // More arguments than fit the block on the stack.
    std::vector<ScriptValue> many(40, Real(1));
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : many)
        pointers.push_back(&v);
    Builtin_CallByIndex(nullptr, nullptr, result, 40, 0, pointers.data());
    EXPECT_EQ(result.real, 40.0);
}

TEST_F(Calls, ANestedCallRestoresTheCurrentBuiltin) {
    ScriptValue result;
    const std::string message =
        CallsTest_ErrorOf([&] { Builtin_CallByIndex(nullptr, nullptr, result, 0, 2, nullptr); });
    // The argument error names the inner built-in; the outer one is current
    // again afterwards.
    EXPECT_EQ(message.rfind("sum argument 1", 0), 0u) << message;
    EXPECT_EQ(g_seen, (std::vector<std::string>{"outer", "sum", "outer"}));
}

CInstance* g_selfSeen = nullptr;
CInstance* g_otherSeen = nullptr;
void Where(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    g_selfSeen = self;
    g_otherSeen = other;
    ScriptValue_SetReal(&result, argc > 0 ? args[argc - 1].real : -1);
}

// Through the table and through a cell alike: self and other in their
// places, the arguments in order, a fresh result, the current built-in
// restored when the built-in's error unwinds the call.
TEST_F(Calls, ACellCallHandsTheBuiltinSelfOtherAndItsArguments) {
    const int32_t where = Builtin_Count();
    Builtin_Register("where", Where, -1);
    auto* self = reinterpret_cast<CInstance*>(0x1000);
    auto* other = reinterpret_cast<CInstance*>(0x2000);
    BuiltinCell cell{"where", where};
    EXPECT_EQ(Call(self, other, cell, Real(1), Real(2), Real(3)).real, 3);
    EXPECT_EQ(g_selfSeen, self);
    EXPECT_EQ(g_otherSeen, other);
    EXPECT_EQ(Call(other, self, cell).real, -1);
    EXPECT_EQ(g_selfSeen, other);
    ScriptValue result;
    ScriptValue a = Real(7);
    ScriptValue* argv[] = {&a};
    Builtin_CallByIndex(self, other, result, 1, where, argv);
    EXPECT_EQ(result.real, 7);
    EXPECT_EQ(g_otherSeen, other);
    BuiltinCell outer{"outer", 2};
    CallsTest_ErrorOf([&] { Call(nullptr, nullptr, outer); });
    EXPECT_EQ(Builtin_GetCurrent(), nullptr);
}

// The ways a call lays a built-in's arguments: by index from pointers,
// through a call cell from values, and a view of more arguments than the
// caller gave (a built-in of our own that keeps its first argument).
enum class Laid { ByIndex, ThroughCell, PaddedView };

ScriptValue g_keptFromView;

void KeepThroughView(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    BuiltinArgs<3> a(argc, args);
    g_keptFromView = a[0];
}

ScriptValue CallLaid(Laid laid, const char* name, std::vector<ScriptValue*> args) {
    const BuiltinCell cell{name, Builtin_FindByName(name)};
    EXPECT_GE(cell.index, 0) << name;
    ScriptValue result;
    if (laid == Laid::ByIndex) Builtin_CallByIndex(nullptr, nullptr, result, static_cast<int>(args.size()), cell.index, args.data());
    else if (args.size() == 1) CallInto(result, nullptr, nullptr, cell, *args[0]);
    else CallInto(result, nullptr, nullptr, cell, *args[0], *args[1]);
    return result;
}

// A one-element array held by nobody but the value handed back, and owned
// by nobody.
ScriptValue ArrayNobodyOwns(double x) {
    ScriptValue made;
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&made, 0), x);
    ScriptValue held = made;
    ScriptValue_Free(&made);
    EXPECT_EQ(held.arr->owner, nullptr);
    return held;
}

double FirstOf(ScriptValue& v) {
    const ScriptValue* e = ScriptArray_ElementForRead(&v, 0);
    return e != nullptr ? e->real : -1;
}

struct Probe : IValueOwned {
    explicit Probe(bool* gone) : gone(gone) {}
    ~Probe() override { *gone = true; }
    bool* gone;
};

// A built-in that lets go of its argument lets go of the block's own copy:
// the caller's text keeps its record and its reference, and the object the
// caller's pointer owns lives on.
TEST_F(Calls, ABuiltinThatLetsGoOfItsArgumentLeavesTheCallersValueWhole) {
    JS_RegisterHooks();
    for (Laid laid : {Laid::ByIndex, Laid::ThroughCell}) {
        SCOPED_TRACE(laid == Laid::ByIndex ? "by index" : "through a cell");
        ScriptValue text = Text("the caller's text");
        CallLaid(laid, "@@delete@@", {&text});
        ASSERT_EQ(text.Kind(), VALUE_STRING);
        EXPECT_EQ(text.str->refCount, 1);
        EXPECT_STREQ(text.str->text, "the caller's text");
        bool gone = false;
        ScriptValue owner;
        ScriptValue_SetOwnedPtr(&owner, new Probe(&gone));
        CallLaid(laid, "@@delete@@", {&owner});
        EXPECT_FALSE(gone);
        ScriptValue_Free(&owner);
        EXPECT_TRUE(gone);
    }
}

// A built-in that keeps an array nobody owns keeps a copy that does not
// make the block's cell its owner, which is gone once the call returns:
// the array stays owned by nobody, so the value that next shares it
// becomes its owner and writes into it in place for every holder, the
// built-in's copy among them.
TEST_F(Calls, ABuiltinThatKeepsAnArrayLeavesItOwnedByNobody) {
    DS_RegisterBuiltins();
    Builtin_Register("keep_through_view", KeepThroughView, 3);
    for (Laid laid : {Laid::ByIndex, Laid::ThroughCell, Laid::PaddedView}) {
        SCOPED_TRACE(laid == Laid::ByIndex ? "by index" : laid == Laid::ThroughCell ? "through a cell" : "padded view");
        ScriptValue a = ArrayNobodyOwns(1);
        ScriptValue list = CallLaid(Laid::ByIndex, "ds_list_create", {});
        if (laid == Laid::PaddedView) CallLaid(Laid::ThroughCell, "keep_through_view", {&a});
        else CallLaid(laid, "ds_list_add", {&list, &a});
        EXPECT_EQ(a.arr->owner, nullptr);
        ScriptValue b = a;
        ScriptValue nine = Real(9);
        ScriptValue_SetIndexed(&a, &nine, 0);
        EXPECT_EQ(a.arr, b.arr);
        EXPECT_EQ(FirstOf(b), 9);
        ScriptValue zero = Real(0);
        ScriptValue kept = laid == Laid::PaddedView ? g_keptFromView : CallLaid(laid, "ds_list_find_value", {&list, &zero});
        EXPECT_EQ(FirstOf(kept), 9);
        ScriptValue_Free(&g_keptFromView);
    }
    DS_FreeAll();
}

TEST_F(Calls, AnIndexOutsideTheTableIsARuntimeError) {
    ScriptValue result = Real(4);
    EXPECT_EQ(CallsTest_ErrorOf([&] { Builtin_CallByIndex(nullptr, nullptr, result, 0, -1, nullptr); }),
              "Unable to call built-in function index -1 (the table has 4)");
    EXPECT_EQ(
        CallsTest_ErrorOf([&] { Builtin_CallNamed(nullptr, nullptr, result, 0, 4, "fancy_fn", nullptr); }),
        "Unable to call function fancy_fn: it is not a built-in function (index 4 of 4)");
    // No script caller: a script index is not callable either.
    EXPECT_NE(CallsTest_ErrorOf([&] { Builtin_CallByIndex(nullptr, nullptr, result, 0, 100002, nullptr); }),
              "");
    EXPECT_EQ(result.Kind(), VALUE_UNDEFINED);
}

bool g_scriptRan = false;
bool CallScript(int32_t index, CInstance*, CInstance*, ScriptValue& result, int argc, ScriptValue** args) {
    if (index != 2) return false;
    g_scriptRan = true;
    ScriptValue_SetReal(&result, argc * 100 + args[0]->real);
    return true;
}

TEST_F(Calls, AScriptThatTookABuiltinsNameIsCalled) {
    Builtin_SetScriptCaller(CallScript);
    ScriptValue a = Real(7);
    ScriptValue* argv[] = {&a};
    ScriptValue result;
    Builtin_CallByIndex(nullptr, nullptr, result, 1, kCallableScriptBase + 2, argv);
    EXPECT_TRUE(g_scriptRan);
    EXPECT_EQ(result.real, 107.0);
}

std::vector<std::string> Callstack() {
    ScriptValue result;
    Builtin_CallByIndex(nullptr, nullptr, result, 0, 3, nullptr);
    std::vector<std::string> lines;
    EXPECT_EQ(result.Kind(), VALUE_ARRAY);
    EXPECT_EQ(result.arr->rowCount, 1);
    const ScriptArrayRow& row = result.arr->rows[0];
    for (int32_t i = 0; i < row.count; ++i)
        lines.push_back(row.elements[i].Kind() == VALUE_STRING ? row.elements[i].str->text
                                                               : std::to_string(row.elements[i].real));
    return lines;
}

TEST_F(Calls, DebugGetCallstackListsTheInnermostFirst) {
    EXPECT_EQ(Callstack(), std::vector<std::string>{"0.000000"});
    CFrame outer("vsl_Object_oPlayer_Step_0");
    outer.Line(4);
    {
        CFrame inner("vsl_Script_hurt");
        inner.Line(11);
        EXPECT_EQ(Callstack(), (std::vector<std::string>{"vsl_Script_hurt:12", "vsl_Object_oPlayer_Step_0:5",
                                                         "0.000000"}));
        CallStackRecord builtin;
        CallStack_Push(&builtin, "instance_create", -1);
        EXPECT_EQ(Callstack().front(), "instance_create");
        CallStack_Restore(&builtin);
    }
    EXPECT_EQ(CallStack_Head(), &outer.Record());
}

TEST_F(Calls, ADeepCallStackStaysOneRow) {
    std::vector<CallStackRecord> records(32001);
    for (CallStackRecord& r : records)
        CallStack_Push(&r, "vsl_Script_deep", 0);
    ScriptValue result;
    Builtin_CallByIndex(nullptr, nullptr, result, 0, 3, nullptr);
    CallStack_Restore(&records.front());
    ASSERT_EQ(result.Kind(), VALUE_ARRAY);
    EXPECT_EQ(result.arr->rowCount, 1);
    EXPECT_EQ(result.arr->rows[0].count, 32002);
    EXPECT_STREQ(result.arr->rows[0].elements[32000].str->text, "vsl_Script_deep:1");
    EXPECT_EQ(CallStack_Head(), nullptr);
}

TEST_F(Calls, TheStackGuardEndsTheProcess) {
    EXPECT_GT(Stack_Remaining(), 0u);
    Stack_SetGuardMargin(Stack_Remaining() * 2);
    Process_BeginCapture();
    int code = 0;
    const std::string message = CallsTest_ErrorOf([&] {
        try {
            CScriptFrame frame("vsl_Script_recurse");
        } catch (const ProcessExitRequest& request) {
            code = request.code;
        }
    });
    Process_EndCapture();
    Stack_SetGuardMargin(256 * 1024);
    EXPECT_EQ(message, "Stack overflow detected - vsl_Script_recurse");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(CallStack_Head(), nullptr);
}

void EventFunction(CInstance* self, CInstance*) {
    self->x += 1;
}

TEST_F(Calls, CodeEntriesBindByPositionAndConstantsNeedNoCode) {
    static const CompiledFunction functions[] = {
        {"vsl_Script_a", nullptr}, {"vsl_Object_oA_Step_0", reinterpret_cast<void*>(EventFunction)}};
    CompiledCodeInfo info{2, 2, 2, nullptr, nullptr, functions, nullptr};
    CompiledCode_SetInfo(&info);
    Code_SetEntryCount(2);
    const int32_t first = CodeTable_Add(1, 0);
    const int32_t none = CodeTable_Add(-1, 0);
    EXPECT_EQ(CodeTable_Get(none), nullptr);
    EXPECT_EQ(CodeTable_Get(CodeTable_Count()), nullptr);
    EXPECT_EQ(CodeTable_Get(-1), nullptr);
    CCode* code = CodeTable_Get(first);
    ASSERT_NE(code, nullptr);
    EXPECT_STREQ(code->name, "vsl_Object_oA_Step_0");
    EXPECT_EQ(code->kind, CODE_KIND_RUN);

    CInstance* self = world.Spawn(0);
    Code_Dispatch(self, self, code, nullptr, nullptr);
    EXPECT_EQ(self->x, 1.0f);

    code->kind = CODE_KIND_CONSTANT;
    ScriptValue_SetReal(&code->constant, 42);
    ScriptValue result = Text("before");
    Code_Dispatch(self, self, code, &result, nullptr);
    EXPECT_EQ(result.real, 42.0);
    EXPECT_EQ(self->x, 1.0f);
    CodeTable_Add(0, 1);
    EXPECT_EQ(CodeTable_Get(2)->kind, CODE_KIND_RUN_ALT);
    EXPECT_GE(CodeTable_Count(), 3);
}

// The table's records share blocks: past the first block each entry keeps
// its own record, and clearing the table takes every record off the code
// list again.
TEST_F(Calls, CodeTableRecordsAcrossBlocksAndClearing) {
    CodeTable_Clear();
    const int32_t listed = Code_ListCount();
    for (int32_t i = 0; i < 700; ++i)
        ASSERT_EQ(CodeTable_Add(i % 3 == 2 ? -1 : i, 0), i);
    EXPECT_EQ(Code_ListCount(), listed + 467);
    for (int32_t i = 0; i < 700; ++i) {
        const CCode* code = CodeTable_Get(i);
        if (i % 3 == 2) {
            EXPECT_EQ(code, nullptr) << i;
        } else {
            ASSERT_NE(code, nullptr) << i;
            EXPECT_EQ(code->index, i);
        }
    }
    CodeTable_Clear();
    EXPECT_EQ(CodeTable_Count(), 0);
    EXPECT_EQ(Code_ListCount(), listed);
    EXPECT_EQ(CodeTable_Add(7, 0), 0);
    EXPECT_EQ(CodeTable_Get(0)->index, 7);
    CodeTable_Clear();
}

} // namespace

void EchoLast(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    result = args[argc - 1];
}

// A result that is also the call's argument and holds the last reference to
// a text or an array is let go only after the call's own copy has taken its
// reference: the built-in reads it whole and hands it back, with the block
// on the stack and with a block of more arguments than that holds.
TEST_F(Calls, AResultThatIsAlsoAnArgumentIsLetGoAfterTheCallsCopy) {
    Builtin_Register("echo_last", EchoLast, -1);
    const int32_t echo = Builtin_FindByName("echo_last");
    for (int argc : {1, 40}) {
        SCOPED_TRACE(argc);
        ScriptValue text;
        ScriptValue_SetString(&text, "the only holder");
        ScriptValue array;
        ScriptValue_SetReal(ScriptArray_ElementForWrite(&array, 0), 5);
        for (ScriptValue* held : {&text, &array}) {
            std::vector<ScriptValue> padding(static_cast<size_t>(argc - 1), Real(0));
            std::vector<ScriptValue*> argv;
            for (ScriptValue& v : padding)
                argv.push_back(&v);
            argv.push_back(held);
            Builtin_CallByIndex(nullptr, nullptr, *held, argc, echo, argv.data());
        }
        ASSERT_EQ(text.Kind(), VALUE_STRING);
        EXPECT_STREQ(text.str->text, "the only holder");
        EXPECT_EQ(text.str->refCount, 1);
        ASSERT_EQ(array.Kind(), VALUE_ARRAY);
        EXPECT_EQ(FirstOf(array), 5);
        EXPECT_EQ(array.arr->refCount, 1);
    }
}
