// A mini compiled game: hand-written functions shaped like the compiled
// game's, its link table, and the load-time resolution that ties them to
// the runner's tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Game.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Variable/Variable_Table.h"
#include "support/CallsTestSupport.h"

namespace {

using namespace vsl;

// --- the link table -------------------------------------------------------------------
VarCell v_alpha{"alpha", 0};
VarCell hp{"hp", 1};
VarCell v_order{"order", 2};
VarCell v_points{"points", 3};
VarCell bv_x{"x", -1};
VarCell v_image_alpha{"image_alpha", -1};
VarCell* g_variables[] = {&v_alpha, &hp, &v_order, &v_points, &bv_x, &v_image_alpha, nullptr};

BuiltinCell f_kk_max{"kk_max", -1};
BuiltinCell f_debug_get_callstack{"debug_get_callstack", -1};
BuiltinCell f_choose{"choose", -1};
BuiltinCell f_missing{"not_registered", -1};
BuiltinCell* g_calls[] = {&f_kk_max, &f_debug_get_callstack, &f_choose, &f_missing, nullptr};

std::vector<std::string> g_stack;

std::vector<std::string> Lines(const ScriptValue& array) {
    std::vector<std::string> lines;
    const ScriptArrayRow& row = array.arr->rows[0];
    for (int32_t i = 0; i < row.count; ++i)
        lines.push_back(row.elements[i].Kind() == VALUE_STRING ? row.elements[i].str->text
                                                               : std::to_string(row.elements[i].real));
    return lines;
}

// --- game code ------------------------------------------------------------------------
ScriptValue& vsl_Script_add_points(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                   ScriptValue** args) {
    CScriptFrame frame("vsl_Script_add_points");
    frame.Line(1);
    SetGlobal(v_points, GetGlobal(v_points) + Arg(argc, args, 0));
    frame.Line(2);
    g_stack = Lines(Call(self, other, f_debug_get_callstack));
    result = GetGlobal(v_points);
    return result;
}

void vsl_Object_oEnemy_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_oEnemy_Step_0");
    frame.Line(1);
    Set(self, hp, Get(self, hp) - 1);
    frame.Line(2);
    if (Less(Get(self, hp), Real(0))) {
        frame.Line(3);
        Set(self, bv_x, Call(self, other, f_kk_max, Get(self, bv_x), Real(100)));
    }
    frame.Line(5);
    CallScript(vsl_Script_add_points, self, other, Real(10));
    frame.Line(6);
    for (CWith with(self, other, 0); with.Next();) {
        frame.Line(7);
        SetGlobal(v_order, GetGlobal(v_order) * 10 + Get(self, v_alpha));
    }
}

// A script that took a built-in's name.
ScriptValue& vsl_Script_choose(CInstance*, CInstance*, ScriptValue& result, int argc, ScriptValue** args) {
    CScriptFrame frame("vsl_Script_choose");
    result = Arg(argc, args, argc - 1);
    return result;
}

const CompiledFunction g_functions[] = {
    {"vsl_Script_add_points", reinterpret_cast<void*>(vsl_Script_add_points)},
    {"vsl_Object_oEnemy_Step_0", reinterpret_cast<void*>(vsl_Object_oEnemy_Step_0)},
    {"vsl_Script_choose", reinterpret_cast<void*>(vsl_Script_choose)},
};

const CompiledCodeTables g_tables{g_variables, g_calls, g_functions, 3, 4, &g_CallStackHead};

// --- the runner side ----------------------------------------------------------------
void KK_Max(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    const double a = Arg_GetReal(args, 0), b = Arg_GetReal(args, 1);
    ScriptValue_SetReal(&result, a > b ? a : b);
}
void Choose(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_SetReal(&result, -1);
}

// Scripts of the game: index i is script i, bound to code entry kScriptCode[i].
const char* const kScriptNames[] = {"add_points", "unused", "choose"};
const int32_t kScriptCode[] = {0, -1, 2};

int32_t FindScript(const char* name) {
    for (int32_t i = 2; i >= 0; --i)
        if (std::string(name) == kScriptNames[i]) return i;
    return -1;
}

bool CallScriptByIndex(int32_t index, CInstance* self, CInstance* other, ScriptValue& result, int argc,
                       ScriptValue** args) {
    const CompiledFunction* fn =
        index >= 0 && index < 3 ? CompiledCode_Function(kScriptCode[index]) : nullptr;
    if (fn == nullptr) return false;
    reinterpret_cast<CompiledScriptFunction>(fn->function)(self, other, result, argc, args);
    return true;
}

class CompiledGame : public CallsTest {
protected:
    void SetUp() override {
        CallsTest::SetUp();
        for (VarCell** v = g_variables + 4; *v != nullptr; ++v)
            (*v)->id = -1;
        Builtin_Register("debug_get_callstack", F_DebugGetCallstack, 0);
        Builtin_Register("choose", Choose, -1);
        Builtin_Register("kk_max", KK_Max, 2);
        Builtin_SetScriptFinder(FindScript);
        Builtin_SetScriptCaller(CallScriptByIndex);

        // What loading does: take the tables, bind the variables, then
        // resolve every name.
        CompiledCode_Install(&g_tables);
        ASSERT_TRUE(CompiledCodeInfo_Get(&info));
        CompiledCode_SetInfo(&info);
        Code_SetEntryCount(info.compiledFunctionCount);
        CompiledCode_BindVariables(&info);
        CompiledCode_ResolveNames(&info);
        world.AddObject(0, "oEnemy");
    }
    void TearDown() override {
        CompiledCode_Install(nullptr);
        CallsTest::TearDown();
    }
    CompiledCodeInfo info{};
};

TEST_F(CompiledGame, TheLinkTableIsResolvedAtLoad) {
    EXPECT_EQ(info.globalVariableCount, 4);
    EXPECT_EQ(info.compiledFunctionCount, 3);
    EXPECT_EQ(info.callStackHead, &g_CallStackHead);
    // The k-th user variable gets 100000 + k; built-in variables their ids.
    EXPECT_EQ(v_alpha.id, 100000);
    EXPECT_EQ(hp.id, 100001);
    EXPECT_EQ(v_order.id, 100002);
    EXPECT_EQ(v_points.id, 100003);
    EXPECT_EQ(bv_x.id, BuiltinVar_Find("x"));
    EXPECT_EQ(bv_x.id, 0);
    EXPECT_EQ(v_image_alpha.id, BuiltinVar_Find("image_alpha"));
    EXPECT_EQ(v_image_alpha.id, 36);
    EXPECT_EQ(VarName_FindInstance("order"), 2);
    EXPECT_EQ(VarName_FindGlobal("points"), 3);
    // Built-in calls: indices by name; a script named like a built-in
    // shadows it; unknown names stay -1.
    EXPECT_EQ(f_kk_max.index, 2);
    EXPECT_EQ(f_debug_get_callstack.index, 0);
    EXPECT_EQ(f_choose.index, 100002);
    EXPECT_EQ(f_missing.index, -1);
}

// A later load resolves the calls against the built-ins registered since,
// whether the next start registered fewer of the same or others.
TEST_F(CompiledGame, ALaterLoadFollowsTheBuiltInsRegisteredSince) {
    const auto load = [&] {
        CompiledCode_BindVariables(&info);
        CompiledCode_ResolveNames(&info);
    };
    Builtin_Clear();
    Builtin_Register("debug_get_callstack", F_DebugGetCallstack, 0);
    Builtin_Register("choose", Choose, -1);
    load();
    EXPECT_EQ(f_debug_get_callstack.index, 0);
    EXPECT_EQ(f_kk_max.index, -1);
    EXPECT_EQ(f_choose.index, 100002);

    Builtin_Clear();
    Builtin_Register("kk_max", KK_Max, 2);
    Builtin_Register("debug_get_callstack", F_DebugGetCallstack, 0);
    load();
    EXPECT_EQ(f_kk_max.index, 0);
    EXPECT_EQ(f_debug_get_callstack.index, 1);
    EXPECT_EQ(f_missing.index, -1);

    Builtin_Register("not_registered", KK_Max, 2);
    load();
    EXPECT_EQ(f_missing.index, 2);
    EXPECT_EQ(f_kk_max.index, 0);
}

// A later load of the same tables whose variable list was changed in place
// since (a cell swapped, the list cut short) binds what the list holds now.
TEST_F(CompiledGame, ALaterLoadFollowsAVariableListChangedInPlace) {
    VarCell v_y{"y", -1};
    struct Restore {
        VarCell* cell;
        ~Restore() { g_variables[5] = cell; }
    } restore{g_variables[5]};
    const auto load = [&] {
        CompiledCode_BindVariables(&info);
        CompiledCode_ResolveNames(&info);
    };
    g_variables[5] = &v_y;
    load();
    EXPECT_EQ(v_y.id, BuiltinVar_Find("y"));
    EXPECT_EQ(bv_x.id, BuiltinVar_Find("x"));
    EXPECT_EQ(v_points.id, 100003);

    g_variables[5] = nullptr;
    bv_x.id = -1;
    CompiledCode_BindVariables(&info);
    EXPECT_EQ(bv_x.id, BuiltinVar_Find("x"));
    CompiledCode_ResolveNames(&info);
    EXPECT_EQ(bv_x.id, BuiltinVar_Find("x"));

    g_variables[5] = restore.cell;
    load();
    EXPECT_EQ(v_image_alpha.id, BuiltinVar_Find("image_alpha"));
}

TEST_F(CompiledGame, AStepEventRuns) {
    CInstance* a = world.Spawn(0);
    CInstance* b = world.Spawn(0);
    CInstance* c = world.Spawn(0);
    for (auto [instance, alpha] : {std::pair{a, 1}, std::pair{b, 2}, std::pair{c, 3}}) {
        Set(instance, v_alpha, Real(alpha));
        Set(instance, hp, Real(1));
    }
    SetGlobal(v_points, Real(0));
    SetGlobal(v_order, Real(0));
    Set(a, bv_x, Real(20));

    const int32_t step = CodeTable_Add(1, 0);
    CCode* code = CodeTable_Get(step);
    ASSERT_NE(code, nullptr);
    EXPECT_STREQ(code->name, "vsl_Object_oEnemy_Step_0");

    Code_Dispatch(a, a, code, nullptr, nullptr);
    EXPECT_EQ(Get(a, hp).real, 0.0);
    EXPECT_EQ(a->x, 20.0f);
    EXPECT_EQ(GetGlobal(v_points).real, 10.0);
    EXPECT_EQ(g_stack, (std::vector<std::string>{"vsl_Script_add_points:3", "vsl_Object_oEnemy_Step_0:6",
                                                 "0.000000"}));
    // The with-block visited C, B, A.
    EXPECT_EQ(GetGlobal(v_order).real, 321.0);

    // Second step: hp drops below 0, the built-in raises x.
    Code_Dispatch(a, a, code, nullptr, nullptr);
    EXPECT_EQ(a->x, 100.0f);
    EXPECT_EQ(GetGlobal(v_points).real, 20.0);
    EXPECT_EQ(CallStack_Head(), nullptr);

    // Reading another object's variable, and writing all of its instances.
    EXPECT_EQ(GetOf(a, 0, v_alpha).real, 1.0);
    SetOf(0, hp, Real(5));
    EXPECT_EQ(Get(c, hp).real, 5.0);
}

TEST_F(CompiledGame, CallsThroughCells) {
    CInstance* a = world.Spawn(0);
    // The script that shadows "choose" takes the call.
    EXPECT_EQ(Call(a, a, f_choose, Real(1), Real(7)).real, 7.0);
    // An unresolved call is an error naming it, never a call into the table.
    EXPECT_EQ(CallsTest_ErrorOf([&] { Call(a, a, f_missing); }),
              "Unable to call function not_registered: it is not a built-in function (index -1 of 3)");
}

} // namespace
