// RegExp objects: flags and their refusals, construction from another
// RegExp, exec with its groups, "index" in bytes and "lastIndex" stepping,
// test, toString, a PCRE run-time error ending the search, and the compiled
// pattern given back when the collector frees the object.
#include <string>
#include <vector>

#include "engine/Code/Code_Variable.h"
#include "engine/Javascript/JS_Text.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/ObjectsTestSupport.h"
#include "tests/engine/Javascript/JsLibraryTestSupport.h"

namespace {

class JsRegExp : public JsLibrary {
protected:
    static ScriptValue Make(std::vector<ScriptValue> args) { return CallWith(G("RegExp"), Global(), std::move(args)); }
    static ScriptValue Make(const char* pattern, const char* flags) { return Make({Str(pattern), Str(flags)}); }
    static ScriptValue Exec(const ScriptValue& r, const char* text) { return Invoke(r, "exec", {Str(text)}); }
    // The match array as "index:elements", or "null".
    static std::string Match(const ScriptValue& m) {
        if (m.Kind() == VALUE_NULL) return "null";
        if (m.Kind() != VALUE_OBJECT) return "<" + Text(m) + ">";
        std::string out = Text(Get(m.obj, "index")) + ":";
        KKObjectBase* store = JS_ElementStoreOf(m.obj);
        for (int32_t i = 0; i < store->slotCount; ++i) {
            if (i > 0) out += ",";
            const ScriptValue& cell = store->slotArray[i];
            out += cell.Kind() == VALUE_UNDEFINED ? "U" : "'" + Text(cell) + "'";
        }
        return out;
    }
    static std::string LastIndex(const ScriptValue& r) { return Text(Get(r.obj, "lastIndex")); }
};

TEST_F(JsRegExp, FlagsAreReadOnceEachAndPrintedInTheirOrder) {
    for (const char* bad : {"gg", "x", "gim ", "G"}) {
        Make("a", bad);
        EXPECT_EQ(Thrown(), "SyntaxError: malformed flags in RegExp") << bad;
    }
    const ScriptValue r = Make("a.b", "mig");
    EXPECT_EQ(Text(Invoke(r, "toString")), "/a.b/gim");
    EXPECT_EQ(Text(Get(r.obj, "source")), "a.b");
    EXPECT_EQ(Text(Get(r.obj, "global")), "true");
    EXPECT_EQ(Text(Get(r.obj, "ignoreCase")), "true");
    EXPECT_EQ(Text(Get(r.obj, "multiline")), "true");
    EXPECT_EQ(LastIndex(r), "0");
    EXPECT_EQ(Text(Invoke(Make("", ""), "toString")), "//");
}

TEST_F(JsRegExp, ConstructionFromAnotherRegExpAndItsRefusals) {
    const ScriptValue original = Make("x+", "gi");
    Invoke(original, "exec", {Str("axx")});
    EXPECT_EQ(LastIndex(original), "3");
    Make({original, Str("g")});
    EXPECT_EQ(Thrown(), "TypeError: flags is not undefined at RegExp construction");
    const ScriptValue copy = Make({original});
    EXPECT_EQ(Text(Invoke(copy, "toString")), "/x+/gi");
    EXPECT_EQ(LastIndex(copy), "0");
    // A pattern PCRE refuses throws PCRE's own text.
    Make("(", "");
    EXPECT_EQ(Thrown(), "SyntaxError: missing )");
    // Without arguments: the empty pattern, matching at 0.
    const ScriptValue empty = Make({});
    EXPECT_EQ(Match(Exec(empty, "xyz")), "0:''");
    // The methods refuse other receivers.
    CallWith(Get(JS_Protos().regExpPrototype, "exec"), NewObject(), {Str("a")});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

TEST_F(JsRegExp, ExecStepsAGlobalRegExpAndResetsLastIndexAfterTheLastMatch) {
    const ScriptValue r = Make("a", "g");
    EXPECT_EQ(Match(Exec(r, "aXa")), "0:'a'");
    EXPECT_EQ(LastIndex(r), "1");
    EXPECT_EQ(Match(Exec(r, "aXa")), "2:'a'");
    EXPECT_EQ(LastIndex(r), "3");
    EXPECT_EQ(Match(Exec(r, "aXa")), "null");
    EXPECT_EQ(LastIndex(r), "0");
    // A start beyond the text gives null at once.
    Define(r.obj, "lastIndex", Real(10), JS_PROP_WRITABLE);
    EXPECT_EQ(Match(Exec(r, "ab")), "null");
    EXPECT_EQ(LastIndex(r), "0");
}

TEST_F(JsRegExp, ExecGroupsAndTheEndOfTheLastGroupAsLastIndex) {
    struct Case {
        const char* pattern;
        const char* text;
        const char* match;
        const char* lastIndex;
    };
    const Case cases[] = {
        {"(a)b", "ab", "0:'ab','a'", "1"},
        {"(a)|(b)", "b", "0:'b','','b'", "1"},
        {"(a)|b", "b", "0:'b',U", "1"},
        {"b", "\xC3\xA9" "b", "2:'b'", "3"}, // "index" counts bytes
        {"B", "ab", "1:'b'", "2"},
        {"\\Gb", "ab", "1:'b'", "2"}, // tried again from each later offset
        {"^b", "ab", "null", "0"},
        // PCRE's own search gives up (or passes a start over) where a start
        // one byte later still matches.
        {"a(*COMMIT)b", "acab", "2:'ab'", "4"},
        {"(?:aa(*SKIP)x|ab)", "aab", "1:'ab'", "3"},
        {"(*ANYCRLF)(?m)^\\s", "a\r\n", "2:'\n'", "3"},
    };
    for (const Case& c : cases) {
        const ScriptValue r = Make(c.pattern, std::string(c.pattern) == "B" ? "i" : "");
        const ScriptValue m = Exec(r, c.text);
        EXPECT_EQ(Match(m), c.match) << c.pattern;
        EXPECT_EQ(LastIndex(r), c.lastIndex) << c.pattern;
        if (m.Kind() == VALUE_OBJECT) {
            EXPECT_EQ(Text(Get(m.obj, "input")), c.text);
        }
    }
    // Without g, "lastIndex" does not move the start, but exec writes it.
    const ScriptValue r = Make("a", "");
    Define(r.obj, "lastIndex", Real(5), JS_PROP_WRITABLE);
    EXPECT_EQ(Match(Exec(r, "xa")), "1:'a'");
    EXPECT_EQ(LastIndex(r), "2");
}

TEST_F(JsRegExp, TestAnswersWithoutWritingLastIndex) {
    const ScriptValue r = Make("b", "g");
    Define(r.obj, "lastIndex", Real(1), JS_PROP_WRITABLE);
    EXPECT_EQ(Text(Invoke(r, "test", {Str("abc")})), "true");
    EXPECT_EQ(LastIndex(r), "1");
    Define(r.obj, "lastIndex", Real(2), JS_PROP_WRITABLE);
    EXPECT_EQ(Text(Invoke(r, "test", {Str("abc")})), "false");
    EXPECT_EQ(LastIndex(r), "2");    EXPECT_EQ(Text(Invoke(Make("a(*COMMIT)b", ""), "test", {Str("acab")})), "true");
}

// PCRE gives up on a pattern that backtracks past its match limit; the
// search ends there as no match, with its console line.
// exec and test read "lastIndex" as a built-in reads an integer argument:
// a text of digits converts, undefined is a runtime error (and then 0).
TEST_F(JsRegExp, LastIndexIsReadAsAnIntegerArgument) {
    const ScriptValue r = Make("a", "g");
    JS_PutProperty(r.obj, Ref(Str("2")), "lastIndex", false);
    EXPECT_EQ(Match(Exec(r, "aaa")), "2:'a'");
    for (const char* method : {"exec", "test"}) {
        JS_PutProperty(r.obj, Ref(Undefined()), "lastIndex", false);
        ScriptValue found;
        const std::string error = ErrorMessageOf([&] { found = Invoke(r, method, {Str("xa")}); });
        // (No built-in runs here, so the message names none.)
        EXPECT_EQ(error, " argument 1 incorrect type (undefined) expecting a Number (KKGI32)") << method;
        EXPECT_TRUE(found.Kind() == VALUE_OBJECT || found.real == 1) << method << ": searched from 0";
    }
}

TEST_F(JsRegExp, APatternPastPCREsMatchLimitEndsAsNoMatch) {
    std::string text(40, 'a');
    text += '!';
    const ScriptValue r = Make("(a+)+$", "g");
    {
        kktest::DebugConsoleCapture console;
        EXPECT_EQ(Match(Exec(r, text.c_str())), "null");
        EXPECT_EQ(console.text, "unkown error\n");
    }
    EXPECT_EQ(LastIndex(r), "0");
    kktest::DebugConsoleCapture console;
    EXPECT_EQ(Text(Invoke(r, "test", {Str(text.c_str())})), "false");
    EXPECT_EQ(console.text, "unkown error\n");
}

class JsRegExpCollected : public JsRegExp {
protected:
    void SetUp() override {
        JsRegExp::SetUp();
        ObjectsTest_ResetRuntime();
        VarName_InstallForObjects();
        GC_SetThreadedFreeing(false);
        GC_Load(true, 32, 32);
        JS_InitPrototypes();
    }
};

TEST_F(JsRegExpCollected, TheCompiledPatternIsGivenBackWithTheObject) {
    // Made outside any call, so no older object's context keeps it.
    ScriptValue args[2] = {Str("(x|y)+z"), Str("i")};
    ScriptValue made;
    JS_RegExpConstruct(&made, nullptr, nullptr, 2, args);
    KKObjectBase* dropped = made.obj;
    ASSERT_NE(dropped->ownedBlockA, nullptr);
    const ScriptValue kept = Make("k", "");
    Define(JS_GlobalObject(), "keeper", kept, 7);
    GC_Collect(0, 0, true);
    EXPECT_EQ(dropped->tableIndex, -1);
    GC_WaitForThread(); // the variables of what was found dead are released
    EXPECT_EQ(dropped->ownedBlockA, nullptr);
    EXPECT_EQ(dropped->ownedBlockB, nullptr);
    EXPECT_NE(kept.obj->ownedBlockA, nullptr);
    EXPECT_EQ(Match(Exec(kept, "ak")), "1:'k'");
}

} // namespace
