// The object runtime in a loaded game: compiled code on a fixture data file
// builds an array literal through "@@NewVSLArray@@" resolved by name at load,
// and the library is made by the header's reader on the collector's global
// object.
#include "Files/Javascript/JS_Runtime.h"
#include "Platform/ScriptObjects/GarbageCollector.h"
#include "support/ObjectsTestSupport.h"
#include "tests/Files/IO/DataFileTestSupport.h"

namespace {

ScriptValue g_literal;
// The global object this test's load made (the collector keeps a stale one
// from earlier tests until a load makes a new one).
KKObjectBase* g_global = nullptr;

// Shaped as compiled game code makes an array literal [1, "two", 3].
void vsl_Object_oMaker_Create_0(CInstance* self, CInstance* other) {
    BuiltinCell& cell = *CompiledCode_Installed()->builtins[0];
    ScriptValue a, b, c;
    ScriptValue_SetReal(&a, 1);
    ScriptValue_SetString(&b, "two");
    ScriptValue_SetReal(&c, 3);
    ScriptValue* args[] = {&a, &b, &c};
    Builtin_CallByIndex(self, other, g_literal, 3, cell.index, args);
}

class JsLoadedGame : public DataFileTest {
protected:
    void SetUp() override {
        DataFileTest::SetUp();
        ObjectsTest_ResetRuntime();
        VarName_InstallForObjects();
        g_global = nullptr;
        GameData_Runtime().globalObject = [] { return g_global; };
        GameData_Runtime().createGlobalObject = [](bool on, int32_t globals, int32_t instances) {
            GC_Load(on, globals, instances);
            g_global = GC_GlobalObject();
        };
        GameData_Runtime().initPrototypes = JS_InitPrototypes;
        GameData_SetBuiltinRegistration([] { JS_RegisterHooks(); });
    }
    void TearDown() override {
        ScriptValue_Free(&g_literal);
        JS_ResetExceptions();
        JS_Protos() = JS_Prototypes{};
        ObjectsTest_ResetRuntime();
        g_global = nullptr;
        DataFileTest::TearDown();
    }
};

TEST_F(JsLoadedGame, ArrayLiteralThroughTheHookResolvedAtLoad) {
    kkfixture::Description d;
    d.code = {"vsl_Object_oMaker_Create_0"};
    d.builtinCalls = {"@@NewVSLArray@@"};
    TestCompiledCode compiled;
    LinkCompiled(compiled, d);
    compiled.functions[0].function = reinterpret_cast<void*>(vsl_Object_oMaker_Create_0);
    ASSERT_TRUE(Load(d)) << GameData_Error();
    ASSERT_EQ(compiled.calls[0].index, Builtin_FindByName("@@NewVSLArray@@"));
    ASSERT_GE(compiled.calls[0].index, 0);

    const CompiledFunction* fn = CompiledCode_Function(0);
    ASSERT_NE(fn, nullptr);
    reinterpret_cast<CompiledEventFunction>(fn->function)(nullptr, nullptr);
    ASSERT_EQ(g_literal.Kind(), VALUE_ARRAY);
    ASSERT_EQ(g_literal.arr->rowCount, 1);
    const ScriptArrayRow& row = g_literal.arr->rows[0];
    ASSERT_EQ(row.count, 3);
    EXPECT_EQ(row.elements[0].real, 1);
    EXPECT_STREQ(ScriptValue_GetText(&row.elements[1]), "two");
    EXPECT_EQ(row.elements[2].real, 3);

    // The header's reader made the library on the collector's global object.
    EXPECT_EQ(JS_GlobalObject(), g_global);
    EXPECT_EQ(g_global, GC_GlobalObject());
    ASSERT_NE(JS_Protos().typeErrorPrototype, nullptr);
    ScriptValue ctor;
    JS_GetProperty(GC_GlobalObject(), &ctor, "TypeError");
    EXPECT_TRUE(JS_IsCallable(&ctor));
}

} // namespace
