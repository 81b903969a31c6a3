// The object runtime in a loaded game: compiled code on a fixture data file
// builds an array literal through "@@NewVSLArray@@" resolved by name at load,
// and the library is made by the header's reader on the collector's global
// object when the game has the object model.
#include <string>
#include <vector>

#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Option/Option_Main.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "engine/Sound/Audio_Runner.h"
#include "engine/Sound/Audio_Sound.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/ObjectsTestSupport.h"
#include "tests/engine/IO/DataFileTestSupport.h"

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
        ObjectsTest_ResetRuntime(); // no names connected: the load connects them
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

    // A game without the object model gets no prototype library; one with
    // it gets the library from the header's reader, on the collector's
    // global object.
    static int made = 0;
    made = 0;
    GameData_Runtime().initPrototypes = [] {
        ++made;
        JS_InitPrototypes();
    };
    ASSERT_TRUE(Load(d)) << GameData_Error();
    EXPECT_EQ(made, 0);
    d.header.infoFlags |= 1u << 15;
    ASSERT_TRUE(Load(d)) << GameData_Error();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(JS_GlobalObject(), g_global);
    EXPECT_EQ(g_global, GC_GlobalObject());
    ASSERT_NE(JS_Protos().typeErrorPrototype, nullptr);
    ScriptValue ctor;
    JS_GetProperty(GC_GlobalObject(), &ctor, "TypeError");
    EXPECT_TRUE(JS_IsCallable(&ctor));
}

} // namespace

namespace {

// With the object model on, the loader's second pass ends by naming every
// resource on the global "resource" object; a later kind's resource of the
// same name replaces an earlier one's index.
TEST_F(JsLoadedGame, ResourceObjectNamesEveryResourceInKindOrder) {
    kkfixture::Description d;
    d.header.infoFlags |= 1u << 15; // the object model
    d.objects = {{"oPlayer"}, {"shared"}};
    d.paths = {"pthWalk"};
    d.timeLines = {"shared", "tlIntro"}; // object "shared" is 1, the time line 0
    d.scripts = {{"scrFirst", -1}, {"scrSecond", -1}};
    ASSERT_TRUE(Load(d)) << GameData_Error();
    ScriptValue resource;
    JS_GetProperty(g_global, &resource, "resource");
    ASSERT_EQ(resource.Kind(), VALUE_OBJECT);
    KKObjectBase* r = resource.obj;
    EXPECT_EQ(r->prototype, JS_Protos().objectPrototype);
    struct Expected {
        const char* name;
        double index;
    };
    for (const Expected& e : {Expected{"oPlayer", 0}, Expected{"pthWalk", 0}, Expected{"tlIntro", 1},
                              Expected{"shared", 0}, Expected{"scrFirst", 0}, Expected{"scrSecond", 1}}) {
        RawCell cell;
        JS_GetOwnProperty(r, &cell, e.name);
        ASSERT_EQ(cell.Kind(), VALUE_REAL) << e.name;
        EXPECT_EQ(cell.real, e.index) << e.name;
        EXPECT_EQ(cell.flags & 7u, static_cast<uint32_t>(JS_PROP_ENUMERABLE)) << e.name;
    }
    ScriptValue one;
    ScriptValue_SetReal(&one, 9);
    EXPECT_FALSE(JS_PutProperty(r, &one, "oPlayer", false)) << "read-only";
    // Enumerable, so a for-in walk lists every name once.
    JS_ForInIterator it;
    JS_ForInIteratorInit(&it, r, JS_PROP_ENUMERABLE);
    int listed = 0;
    ScriptValue name;
    while (JS_ForInIteratorNext(&it, &name))
        ++listed;
    EXPECT_EQ(listed, 6);
}

// Under "-noaudio" no audio sound exists, so the "resource" object names none.
TEST_F(JsLoadedGame, ResourceObjectNamesNoAudioSoundUnderNoAudio) {
    Sound_RegisterChunkReaders();
    for (const bool noAudio : {false, true}) {
        kkfixture::Description d;
        d.header.infoFlags |= 1u << 15; // the object model
        d.options.flags |= 1u << 2;      // the audio engine
        kkfixture::Sound sound;
        sound.name = "sndA";
        d.sounds = {sound};
        g_CommandLine.noAudio = noAudio;
        const bool loaded = Load(d);
        g_CommandLine.noAudio = false;
        Audio_ResetAssets();
        g_Options.newAudio = false;
        ASSERT_TRUE(loaded) << GameData_Error();
        ScriptValue resource;
        RawCell cell;
        JS_GetProperty(g_global, &resource, "resource");
        ASSERT_EQ(resource.Kind(), VALUE_OBJECT);
        JS_GetOwnProperty(resource.obj, &cell, "sndA");
        EXPECT_EQ(cell.Kind(), noAudio ? VALUE_UNSET : VALUE_REAL) << "noaudio " << noAudio;
    }
}

// With the game's variables named, the library's names take slots of their
// own: its properties stay reachable by name and none of its cells on the
// global object lands on a game variable.
TEST_F(JsLoadedGame, LibraryMadeAfterTheVariablesChunk) {
    kkfixture::Description d;
    d.header.infoFlags |= 1u << 15; // the object model
    d.writeVariables = true;
    d.variables = {{"score", -5, 0}, {"lives", -5, 1}, {"speed", -1, 0}};
    ASSERT_TRUE(Load(d)) << GameData_Error();
    KKObjectBase* global = GC_GlobalObject();
    ScriptValue array, push;
    JS_GetProperty(global, &array, "Array");
    ASSERT_EQ(array.Kind(), VALUE_OBJECT);
    JS_GetProperty(JS_Protos().arrayPrototype, &push, "push");
    EXPECT_TRUE(JS_IsCallable(&push));
    for (int32_t slot = 0; slot < 2; ++slot) {
        const ScriptValue* cell = global->FindVariable(slot);
        EXPECT_TRUE(cell == nullptr || cell->Kind() != VALUE_OBJECT) << "game global " << slot;
    }
}

// The library answers by its own property names once a game is loaded
// the program's way: nothing but the load connects those names (the
// fixture starts with none), so a load that forgot it leaves Math.PI,
// "abc".length and every method undefined.
TEST_F(JsLoadedGame, TheLoadGivesTheLibraryItsPropertyNames) {
    kkfixture::Description d;
    d.header.infoFlags |= 1u << 15; // the object model
    ASSERT_TRUE(Load(d)) << GameData_Error();
    const auto text = [](const ScriptValue& v) {
        ScriptValue t;
        F_JS_ToString(&t, &v);
        const std::string out = ScriptValue_GetText(&t) != nullptr ? ScriptValue_GetText(&t) : "";
        ScriptValue_Free(&t);
        return out;
    };
    const auto get = [](const ScriptValue& on, const char* name) {
        ScriptValue self, out;
        if (F_JS_ToObject(&self, &on) == JS_DONE) JS_GetProperty(self.obj, &out, name);
        return out;
    };
    const auto invoke = [&](const ScriptValue& on, const char* name, std::vector<ScriptValue> args) {
        ScriptValue self, result;
        F_JS_ToObject(&self, &on);
        const ScriptValue method = get(on, name);
        if (self.Kind() != VALUE_OBJECT || !JS_IsCallable(&method)) return ScriptValue();
        ScriptValue_CallMethod(self.obj, &result, &method, static_cast<int>(args.size()), args.data());
        return result;
    };
    const auto typeOf = [&](const ScriptValue& v) {
        ScriptValue arg = v, result;
        ScriptValue* args[] = {&arg};
        Builtin_CallByIndex(nullptr, nullptr, result, 1, Builtin_FindByName("@@typeof@@"), args);
        return text(result);
    };
    ScriptValue global, abc, five;
    ScriptValue_SetObject(&global, JS_GlobalObject());
    ScriptValue_SetString(&abc, "abc");
    ScriptValue_SetReal(&five, 5);
    ScriptValue two;
    ScriptValue_SetReal(&two, 2);
    ScriptValue literal, one;
    KKObjectBase* object = JS_NewPlainObject(&literal);
    ScriptValue_SetReal(&one, 1);
    ASSERT_TRUE(JS_PutProperty(object, &one, "x", false));
    const bool found = JS_HasProperty(object, "x"); // what "x" in {x: 1} asks

    EXPECT_EQ(typeOf(get(get(global, "Math"), "PI")), "number");
    EXPECT_EQ(text(get(abc, "length")), "3");
    // The global functions are bound with a "length" of 0: defined, not undefined.
    EXPECT_EQ(typeOf(get(get(global, "parseInt"), "length")), "number");
    EXPECT_EQ(text(get(get(global, "parseInt"), "length")), "0");
    EXPECT_EQ(text(invoke(five, "toFixed", {two})), "5.00");
    EXPECT_EQ(text(invoke(abc, "toUpperCase", {})), "ABC");
    EXPECT_TRUE(found);
    EXPECT_FALSE(JS_Pending().pending);
    ScriptValue_Free(&abc);
}

// script_execute handed a method value instead of a script index calls the
// method with the rest of its arguments and answers its result.
TEST_F(JsLoadedGame, ScriptExecuteCallsAMethodValue) {
    GameData_SetBuiltinRegistration([] {
        JS_RegisterHooks();
        ResourceFunctions_Register();
    });
    kkfixture::Description d;
    d.header.infoFlags |= 1u << 15; // the object model
    ASSERT_TRUE(Load(d)) << GameData_Error();
    // A failed call would be a fatal report: it ends the game, not the test.
    const ErrorSwitches switches = Error_Switches();
    const ErrorHooks hooks = Error_Hooks();
    Error_Switches().headless = true;
    Error_Switches().gameEndOnError = true;
    Error_Hooks().gameEnd = [] {};
    ScriptValue math, max, three, seven, result;
    JS_GetProperty(GC_GlobalObject(), &math, "Math");
    ASSERT_EQ(math.Kind(), VALUE_OBJECT);
    JS_GetProperty(math.obj, &max, "max");
    ASSERT_TRUE(JS_IsCallable(&max));
    ScriptValue_SetReal(&three, 3);
    ScriptValue_SetReal(&seven, 7);
    ScriptValue* args[] = {&max, &three, &seven};
    Builtin_CallByIndex(nullptr, nullptr, result, 3, Builtin_FindByName("script_execute"), args);
    const std::string last = Error_Last() != nullptr ? Error_Last() : "";
    Error_Switches() = switches;
    Error_Hooks() = hooks;
    EXPECT_EQ(result.Kind(), VALUE_REAL) << last;
    EXPECT_EQ(result.real, 7.0) << last;
}

TEST_F(JsLoadedGame, NoResourceObjectWithoutTheObjectModel) {
    kkfixture::Description d;
    d.objects = {{"oPlayer"}};
    ASSERT_TRUE(Load(d)) << GameData_Error();
    ScriptValue resource;
    JS_GetProperty(GC_GlobalObject(), &resource, "resource");
    EXPECT_NE(resource.Kind(), VALUE_OBJECT);
    JS_SetUnset(&resource);
}

} // namespace
