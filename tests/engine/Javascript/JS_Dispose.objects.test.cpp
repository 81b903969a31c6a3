// The collector calls a struct's native "dispose" through the object
// runtime when the struct dies, and accessor cells of the scope chain read
// through the runtime's getter.
#include <algorithm>
#include <vector>

#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Variable.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/ObjectsTestSupport.h"
#include "tests/engine/Javascript/JsTestSupport.h"

namespace {

std::vector<KKObjectBase*> g_disposed;

void Dispose(ScriptValue*, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    g_disposed.push_back(self);
}

class JsDispose : public JsTest {
protected:
    void SetUp() override {
        JsTest::SetUp();
        // Again with the collector on.
        ObjectsTest_ResetRuntime();
        VarName_InstallForObjects();
        GC_SetThreadedFreeing(false);
        GC_Load(true, 32, 32);
        JS_InitPrototypes(); // also installs the collector's dispose hook
        g_disposed.clear();
    }
};

TEST_F(JsDispose, NativeDisposeIsCalledWhenTheStructIsCollected) {
    ScriptValue keptValue, droppedValue;
    KKObjectBase* dropped = JS_NewPlainObject(&droppedValue);
    Define(dropped, "dispose", ObjectValue(JS_NewNativeFunction(Dispose, 0)), 7);
    // A struct reached from the global object lives on.
    KKObjectBase* kept = JS_NewPlainObject(&keptValue);
    Define(kept, "dispose", ObjectValue(JS_NewNativeFunction(Dispose, 0)), 7);
    Define(JS_GlobalObject(), "keeper", keptValue, 7);
    // Inherited through the prototype chain counts too.
    ScriptValue childValue;
    KKObjectBase* child = JS_NewPlainObject(&childValue);
    JS_SetPrototypeOf(child, dropped);

    GC_Collect(0, 0, true);
    ASSERT_EQ(g_disposed.size(), 2u);
    EXPECT_NE(std::find(g_disposed.begin(), g_disposed.end(), dropped), g_disposed.end());
    EXPECT_NE(std::find(g_disposed.begin(), g_disposed.end(), child), g_disposed.end());
    EXPECT_EQ(std::find(g_disposed.begin(), g_disposed.end(), kept), g_disposed.end());
    EXPECT_NE(JS_Protos().typeErrorPrototype->tableIndex, -1) << "the library survives collections";
}

void Getter(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    ScriptValue_SetReal(result, self == JS_GlobalObject() ? 7 : -1);
}

TEST_F(JsDispose, ScopeChainAccessorCellsReadThroughTheGetter) {
    KKObjectBase* global = JS_GlobalObject();
    ScopeChain_SetHead(global);
    KKObjectBase* pair = JS_NewAccessorPair();
    JS_SetAccessorFunction(pair, 0, JS_NewNativeFunction(Getter, 0));
    const int32_t id = VarName_GlobalId(global, "computed");
    ScriptValue* cell = global->GetSlot(id);
    ScriptValue_SetObject(cell, pair);
    ScriptValue out;
    EXPECT_TRUE(ScopeChain_GetVariable(kUserVarBase + id, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.real, 7);
    ScopeChain_SetHead(nullptr);
}

} // namespace
