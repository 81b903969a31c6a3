// Variable access by id: built-in and user variables on instances, target
// fan-out and its errors, the checked read's three messages, globals.
#include <gtest/gtest.h>

#include "engine/Code/Runtime_Runner.h"

#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/CallsTestSupport.h"

namespace {

constexpr int32_t kHp = kUserVarBase + 3;

ScriptValue Real(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}

double RealOf(int32_t target, int32_t id) {
    ScriptValue out;
    EXPECT_TRUE(Target_GetVariable(target, id, ARRAY_INDEX_NONE, &out));
    return out.real;
}

class Access : public CallsTest {
protected:
    void SetUp() override {
        CallsTest::SetUp();
        world.AddObject(0, "oParent");
        world.AddObject(1, "oChild", 0);
        world.AddObject(2, "oLonely");
    }
};

int32_t g_lastIndex = 0;
bool IndexGetter(CInstance*, int32_t index, ScriptValue* out) {
    g_lastIndex = index;
    out->real = 5.0;
    out->kind = VALUE_REAL;
    return true;
}

TEST_F(Access, BuiltinVariablesGoThroughTheTable) {
    CInstance* a = world.Spawn(0);
    ScriptValue out;
    ScriptValue x = Real(12.5);
    EXPECT_TRUE(Instance_SetVariable(a, BuiltinVar_Find("x"), ARRAY_INDEX_NONE, &x));
    EXPECT_TRUE(Instance_GetVariable(a, BuiltinVar_Find("x"), ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 12.5);

    // A read-only one: nothing written, no message, false.
    const int32_t id = BuiltinVar_Find("id");
    ScriptValue five = Real(5);
    EXPECT_EQ(CallsTest_ErrorOf([&] { EXPECT_FALSE(Instance_SetVariable(a, id, ARRAY_INDEX_NONE, &five)); }),
              "");
    EXPECT_TRUE(Instance_GetVariable(a, id, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, a->id);

    // The getter sees the array index; ids outside the table are not
    // dispatched.
    BuiltinVar_Register("indexed", IndexGetter, nullptr);
    EXPECT_TRUE(Instance_GetVariable(a, BuiltinVar_Find("indexed"), 7, &out));
    EXPECT_EQ(g_lastIndex, 7);
    EXPECT_FALSE(Instance_GetVariable(a, g_BuiltinVarCount, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.Kind(), VALUE_UNSET);
}

TEST_F(Access, UserVariablesOnAnInstance) {
    CInstance* a = world.Spawn(0);
    ScriptValue out;
    EXPECT_FALSE(Instance_GetVariable(a, kHp, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.Kind(), VALUE_UNSET);
    ScriptValue v = Real(40);
    EXPECT_TRUE(Instance_SetVariable(a, kHp, ARRAY_INDEX_NONE, &v));
    EXPECT_TRUE(Instance_GetVariable(a, kHp, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 40.0);
    // Element-wise: the cell becomes an array.
    EXPECT_TRUE(Instance_SetVariable(a, kHp, 2, &v));
    EXPECT_TRUE(Instance_GetVariable(a, kHp, 2, &out));
    EXPECT_EQ(out.real, 40.0);
}

// A whole array assigned from one instance variable to another shares its
// record: the variable that filled it owns it and writes in place, so the
// other sees those writes; the other gets its own copy at its first write.
TEST_F(Access, AWholeArrayAssignedSharesWithItsOwnerAndCopiesForTheOther) {
    constexpr int32_t kGrid = kUserVarBase + 4, kRest = kUserVarBase + 5;
    CInstance* a = world.Spawn(0);
    for (int32_t i = 0; i < 3; ++i) {
        ScriptValue v = Real(40.0 * i);
        ASSERT_TRUE(Instance_SetVariable(a, kGrid, i, &v));
    }
    {
        ScriptValue whole;
        ASSERT_TRUE(Instance_GetVariable(a, kGrid, ARRAY_INDEX_NONE, &whole));
        ASSERT_TRUE(Instance_SetVariable(a, kRest, ARRAY_INDEX_NONE, &whole));
    }
    const auto at = [&](int32_t id, int32_t i) {
        ScriptValue out;
        EXPECT_TRUE(Instance_GetVariable(a, id, i, &out));
        return out.real;
    };
    ScriptValue pulled = Real(97.2);
    ASSERT_TRUE(Instance_SetVariable(a, kGrid, 1, &pulled));
    EXPECT_EQ(at(kRest, 1), 97.2) << "the owner writes into the shared record";
    ScriptValue rest = Real(-1);
    ASSERT_TRUE(Instance_SetVariable(a, kRest, 2, &rest));
    EXPECT_EQ(at(kRest, 2), -1.0);
    EXPECT_EQ(at(kGrid, 2), 80.0) << "the other copied before its write";
    EXPECT_EQ(at(kRest, 1), 97.2);
    ScriptValue later = Real(5);
    ASSERT_TRUE(Instance_SetVariable(a, kGrid, 0, &later));
    EXPECT_EQ(at(kRest, 0), 0.0) << "apart once copied";
}

TEST_F(Access, FanOutWritesAndTheirErrors) {
    CInstance* parent = world.Spawn(0);
    CInstance* child = world.Spawn(1);
    CInstance* queued = world.Queue(1, 1);
    ScriptValue v = Real(9);
    // An object index reaches its descendants, and queued ones of them.
    EXPECT_TRUE(Target_SetVariable(0, kHp, ARRAY_INDEX_NONE, &v));
    for (CInstance* i : {parent, child, queued}) {
        ScriptValue out;
        EXPECT_TRUE(Instance_GetVariable(i, kHp, ARRAY_INDEX_NONE, &out));
        EXPECT_EQ(out.real, 9.0);
    }
    EXPECT_EQ(RealOf(1, kHp), 9.0);

    struct {
        int32_t target;
        const char* message;
    } cases[] = {
        {2, "Unable to find any instance for object index '2' name 'oLonely'"},
        {55, "Unable to find any instance for object index '55' name '(null)'"},
        {123456, "Unable to find any instance for object index '123456'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CallsTest_ErrorOf([&] { Target_SetVariable(c.target, kHp, ARRAY_INDEX_NONE, &v); }),
                  c.message);

    // All instances of a room where nothing counts.
    for (CInstance* i : world.room)
        i->instanceFlags |= INSTANCE_DEACTIVATED;
    EXPECT_EQ(CallsTest_ErrorOf([&] { Target_SetVariable(kTargetAll, kHp, ARRAY_INDEX_NONE, &v); }),
              "Unable to find any instance for object index '-3'");
    // Slot writes stay silent.
    EXPECT_EQ(CallsTest_ErrorOf([&] { EXPECT_TRUE(Target_SetVariableSlot(2, 3, ARRAY_INDEX_NONE, &v)); }),
              "");
}

TEST_F(Access, CheckedReadMessages) {
    CInstance* a = world.Spawn(0);
    CInstance* gone = world.Spawn(2);
    gone->instanceFlags |= INSTANCE_DESTROYED;
    ScriptValue out;
    // A destroyed instance named by its id.
    EXPECT_EQ(CallsTest_ErrorOf([&] { VM_GetVariableChecked(gone->id, kHp, ARRAY_INDEX_NONE, &out); }),
              "Unable to find any instance for object index '100001' name '<unknown_object>'");
    // An object without instances, and an index that names no object.
    EXPECT_EQ(CallsTest_ErrorOf([&] { VM_GetVariableChecked(2, kHp, ARRAY_INDEX_NONE, &out); }),
              "Unable to find any instance for object index '2' name 'oLonely'");
    EXPECT_EQ(CallsTest_ErrorOf([&] { VM_GetVariableChecked(7, kHp, ARRAY_INDEX_NONE, &out); }),
              "Unable to find any instance for object index '7' name '<undefined>'");
    // A variable the instance does not have.
    EXPECT_EQ(CallsTest_ErrorOf([&] { VM_GetVariableChecked(0, kHp, ARRAY_INDEX_NONE, &out); }),
              "Variable Get 0 (100003, -2147483648)");
    EXPECT_EQ(CallsTest_ErrorOf([&] { VM_GetVariableChecked(a->id, kHp, 5, &out, a); }),
              "Variable Get 100000 (100003, 5)");
    // Self and other name no instances here: their failed read is a failed
    // get, self named by the current instance's id; any other code names
    // no instance.
    EXPECT_EQ(CallsTest_ErrorOf([&] { VM_GetVariableChecked(-4, kHp, ARRAY_INDEX_NONE, &out, a); }),
              "Unable to find any instance for object index '-4' name '<unknown_object>'");
    EXPECT_EQ(CallsTest_ErrorOf([&] { VM_GetVariableChecked(-1, kHp, ARRAY_INDEX_NONE, &out, a); }),
              "Variable Get 100000 (100003, -2147483648)");
    EXPECT_EQ(CallsTest_ErrorOf([&] { VM_GetVariableChecked(-2, kHp, 3, &out, a); }),
              "Variable Get -2 (100003, 3)");
    // An index out of range takes precedence.
    ScriptValue v = Real(1);
    Instance_SetVariable(a, kHp, 1, &v);
    EXPECT_EQ(CallsTest_ErrorOf([&] { VM_GetVariableChecked(0, kHp, 32000 * 0 + 4, &out); }),
              "Variable Index [0,4] out of range [1,2] - 0.100003(100003,4)");
}

TEST_F(Access, GlobalsKeepTheirAttributes) {
    VarName_Reset(8, 8, 0);
    VarName_Register("points", -5, 3);
    ScriptValue v = Real(3);
    Global_SetVariable(kHp, ARRAY_INDEX_NONE, &v);
    KKObjectBase* global = GC_GlobalObject();
    EXPECT_EQ(global->GetSlot(3)->flags & 7u, 7u);
    global->GetSlot(3)->flags &= ~JS_PROP_WRITABLE;
    Global_SetVariable(kHp, ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(global->GetSlot(3)->flags & 7u, 3u);
    ScriptValue out;
    EXPECT_TRUE(Global_GetVariable(kHp, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 3.0);
    // An element out of range is not found, and reads as 0 with the index
    // error noted for the caller's message.
    Global_SetVariable(kHp, 2, &v);
    Array_IndexError().set = false;
    EXPECT_FALSE(Global_GetVariable(kHp, 5, &out));
    EXPECT_EQ(out.real, 0.0);
    EXPECT_TRUE(Array_IndexError().set);
    EXPECT_TRUE(Global_GetVariable(kHp, 2, &out));
    EXPECT_EQ(out.real, 3.0);
}

// The instance section's built-in variables act on an instance, and the
// global object and the scope chain give them none: read there they are
// unset, and a write is not taken. The global section reads and writes as
// everywhere.
TEST_F(Access, AnInstanceBuiltinOnTheGlobalObjectIsUnsetAndTakesNoWrite) {
    ScriptValue seven = Real(7);
    ScriptValue out;
    for (const char* name : {"x", "alarm", "depth", "layer", "delta_time"}) {
        const int32_t id = BuiltinVar_Find(name);
        ASSERT_GE(id, 0) << name;
        ASSERT_LT(id, BuiltinVar_FirstGlobalId) << name;
        EXPECT_EQ(CallsTest_ErrorOf([&] {
                      Global_SetVariable(id, ARRAY_INDEX_NONE, &seven);
                      EXPECT_FALSE(Global_GetVariable(id, ARRAY_INDEX_NONE, &out)) << name;
                      EXPECT_EQ(out.Kind(), VALUE_UNSET) << name;
                      ScopeChain_WriteVariable(id, 0, &seven);
                      EXPECT_FALSE(ScopeChain_GetVariable(id, 0, &out)) << name;
                      EXPECT_EQ(out.Kind(), VALUE_UNSET) << name;
                  }),
                  "")
            << name;
    }
    const int32_t score = BuiltinVar_Find("score");
    ASSERT_GE(score, BuiltinVar_FirstGlobalId);
    Global_SetVariable(score, ARRAY_INDEX_NONE, &seven);
    EXPECT_TRUE(Global_GetVariable(score, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 7.0);
    ScriptValue zero = Real(0);
    ScopeChain_WriteVariable(score, ARRAY_INDEX_NONE, &zero);
    EXPECT_TRUE(ScopeChain_GetVariable(score, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 0.0);
}

void SomeBuiltin(ScriptValue&, CInstance*, CInstance*, int, ScriptValue*) {}

TEST_F(Access, AnUnsetGlobalNamedLikeABuiltinIsAMethod) {
    Builtin_Register("other_fn", SomeBuiltin, 0);
    Builtin_Register("draw_it", SomeBuiltin, 0);
    VarName_Reset(8, 8, 0);
    VarName_Register("draw_it", -5, 5);
    ScriptValue out;
    EXPECT_TRUE(Global_GetVariable(kUserVarBase + 5, ARRAY_INDEX_NONE, &out));
    ASSERT_EQ(out.Kind(), VALUE_OBJECT);
    auto* method = static_cast<CScriptRef*>(out.obj);
    EXPECT_EQ(method->objectKind, OBJECT_KIND_METHOD);
    EXPECT_EQ(reinterpret_cast<void*>(method->nativeCall), reinterpret_cast<void*>(SomeBuiltin));
}

} // namespace

namespace {

TEST_F(Access, AnInstanceIdReachesADeactivatedInstance) {
    CInstance* a = world.Spawn(2);
    a->instanceFlags |= INSTANCE_DEACTIVATED;
    ScriptValue v = Real(4);
    EXPECT_EQ(CallsTest_ErrorOf([&] { Target_SetVariable(a->id, kHp, ARRAY_INDEX_NONE, &v); }), "");
    EXPECT_EQ(RealOf(a->id, kHp), 4.0);
    // By its object it does not count.
    ScriptValue out;
    EXPECT_FALSE(Target_GetVariable(2, kHp, ARRAY_INDEX_NONE, &out));
    EXPECT_TRUE(Target_NotFound());
}

// A game without instance variables makes instances with no slots: by slot
// number a write there leaves nothing behind, and a read finds the
// instance but no value.
struct NoSlotsWorld : RoomWorld {
    int32_t InstanceVariableCount() override { return 0; }
};

TEST_F(Access, SlotAccessOnAnInstanceWithoutSlots) {
    // The instance's object definition is this world's: it outlives the
    // instance, which goes with the fixture.
    static NoSlotsWorld bare;
    Instance_SetWorld(&bare);
    CInstance* a = world.Spawn(2);
    Instance_SetWorld(&world);
    ASSERT_EQ(a->slotCount, 0);
    ScriptValue v = Real(4);
    EXPECT_TRUE(Target_SetVariableSlot(2, 3, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(a->FindVariable(3), nullptr);
    ScriptValue out = Real(9);
    EXPECT_TRUE(Target_GetVariableSlot(2, 3, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.Kind(), VALUE_UNSET);
    EXPECT_FALSE(Instance_GetVariable(a, kHp, ARRAY_INDEX_NONE, &out));
}

TEST_F(Access, GlobalFlagsLiveFromPreparationToShutdown) {
    EXPECT_EQ(GlobalFlags_Get(kHp), 0);
    // The start-up's own step makes the table (a save stores its count) ...
    GlobalFlags_Clear();
    ASSERT_NE(GlobalFlags_Table(), nullptr);
    EXPECT_EQ(GlobalFlags_Count(), kGlobalFlagCount);
    GlobalFlags_Table()[3] = 1;
    EXPECT_EQ(GlobalFlags_Get(kHp), 1);
    EXPECT_EQ(GlobalFlags_Get(kUserVarBase + kGlobalFlagCount), 0);
    EXPECT_EQ(GlobalFlags_Get(5), 0);
    // ... and the next game's start clears it.
    GlobalFlags_Clear();
    EXPECT_EQ(GlobalFlags_Get(kHp), 0);
    EXPECT_EQ(GlobalFlags_Count(), kGlobalFlagCount);
    BuiltinVar_Clear();
    EXPECT_EQ(GlobalFlags_Table(), nullptr);
}

} // namespace

namespace {

KKObjectBase* g_getterScope = nullptr;
void PairGet(KKObjectBase* scope, KKObjectBase*, ScriptValue* out) {
    g_getterScope = scope;
    ScriptValue_SetReal(out, 77);
}
ScriptValue g_setterValue;
void PairSet(KKObjectBase*, KKObjectBase*, const ScriptValue* value) {
    g_setterValue = *value;
}

TEST_F(Access, ScopeChainReadsWritesAndDeletes) {
    KKObjectBase* outer = KKObjectBase::Allocate(8, VALUE_UNSET, false);
    KKObjectBase* head = KKObjectBase::Allocate(8, VALUE_UNSET, false);
    head->SetOuterScope(outer);
    // A prototype is no part of the chain: what only it holds is not found.
    KKObjectBase* aside = KKObjectBase::Allocate(8, VALUE_UNSET, false);
    head->prototype = aside;
    ScriptValue_SetReal(aside->GetSlot(7), 3);
    ScopeChain_SetHead(head);
    ScriptValue v = Real(5);
    ScriptValue out;
    EXPECT_FALSE(ScopeChain_GetVariable(kUserVarBase + 7, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.Kind(), VALUE_UNSET);

    // A new name lands on the head; one the next object holds is written there.
    ScopeChain_WriteVariable(kUserVarBase + 1, ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(head->GetSlot(1)->real, 5.0);
    EXPECT_EQ(head->GetSlot(1)->flags & 7u, 7u);
    ScriptValue_SetReal(outer->GetSlot(2), 1);
    outer->GetSlot(2)->flags = JS_PROP_WRITABLE;
    ScopeChain_WriteVariable(kUserVarBase + 2, ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(outer->GetSlot(2)->real, 5.0);
    EXPECT_TRUE(ScopeChain_GetVariable(kUserVarBase + 2, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 5.0);

    // Only configurable cells can be deleted.
    EXPECT_FALSE(ScopeChain_DeleteVariable(kUserVarBase + 2, ARRAY_INDEX_NONE));
    EXPECT_TRUE(ScopeChain_DeleteVariable(kUserVarBase + 1, ARRAY_INDEX_NONE));
    EXPECT_EQ(head->GetSlot(1)->Kind(), VALUE_UNSET);
    EXPECT_TRUE(ScopeChain_DeleteVariable(kUserVarBase + 6, ARRAY_INDEX_NONE));

    // Accessor pairs call their getter and setter.
    KKObjectBase* pair = KKObjectBase::Allocate(0, VALUE_UNSET, false);
    pair->objectKind = OBJECT_KIND_ACCESSOR_PAIR;
    ScriptValue_SetObject(outer->GetSlot(3), pair);
    ScopeChain_SetAccessorHooks(PairGet, PairSet);
    EXPECT_TRUE(ScopeChain_GetVariable(kUserVarBase + 3, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 77.0);
    EXPECT_EQ(g_getterScope, head);
    ScopeChain_WriteVariable(kUserVarBase + 3, ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(g_setterValue.real, 5.0);
    ScopeChain_SetAccessorHooks(nullptr, nullptr);
    ScopeChain_SetHead(nullptr);
}

} // namespace
