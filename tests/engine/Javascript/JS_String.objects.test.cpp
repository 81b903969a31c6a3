// String objects and the methods of String.prototype: unit positions,
// fromCharCode, search in units and in bytes, replace with its "$" forms
// and replacers, split, match, case mapping and trim, and the mends for
// results of any length.
#include <string>
#include <vector>

#include "engine/Javascript/JS_Text.h"
#include "tests/engine/Javascript/JsLibraryTestSupport.h"

namespace {

class JsString : public JsLibrary {
protected:
    static ScriptValue Call(const char* text, const char* method, std::vector<ScriptValue> args = {}) {
        return Invoke(Str(text), method, std::move(args));
    }
    static std::string T(const char* text, const char* method, std::vector<ScriptValue> args = {}) {
        return Text(Call(text, method, std::move(args)));
    }
    static ScriptValue RegExp(const char* pattern, const char* flags) {
        return CallWith(G("RegExp"), Global(), {Str(pattern), Str(flags)});
    }
    static std::string FromCharCode(std::vector<ScriptValue> codes) {
        return Text(Invoke(G("String"), "fromCharCode", std::move(codes)));
    }
    // Elements joined by "|", or "null".
    static std::string Parts(const ScriptValue& array) {
        if (array.Kind() != VALUE_OBJECT) return Text(array);
        KKObjectBase* store = JS_ElementStoreOf(array.obj);
        std::string s = std::to_string(store->slotCount) + ":";
        for (int32_t i = 0; i < store->slotCount; ++i)
            s += (i > 0 ? "|" : "") + Text(store->slotArray[i]);
        return s;
    }
};

const char kGrin[] = "\xF0\x9F\x98\x80"; // U+1F600

TEST_F(JsString, ObjectsCountUnitsAndAnswerIndexNames) {
    const ScriptValue s = CallWith(G("String"), Global(), {Str(kGrin)});
    EXPECT_EQ(Text(s), kGrin); // String called: a text
    ScriptValue made;
    ScriptValue arg = Str("a\xC3\xA9");
    KKObjectBase* constructor = G("String").obj;
    static_cast<CScriptRef*>(constructor)->construct(&made, constructor, nullptr, 1, &arg);
    ASSERT_EQ(made.Kind(), VALUE_OBJECT);
    EXPECT_STREQ(made.obj->className, "String");
    EXPECT_EQ(Text(Get(made.obj, "length")), "2");
    EXPECT_EQ(Text(Get(made.obj, "1")), "\xC3\xA9");
    EXPECT_EQ(Get(made.obj, "2").Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Get(made.obj, "01").Kind(), VALUE_UNSET);
    RawCell own;
    JS_GetOwnProperty(made.obj, &own, "0");
    EXPECT_EQ(own.flags & 7u, 1u); // enumerable only
    EXPECT_EQ(Text(Invoke(made, "toString")), "a\xC3\xA9");
    EXPECT_EQ(Text(Invoke(G("Object"), "keys", {made})), "0,1");
    // Reading an index leaves its own cell as it was: still configurable.
    ScriptValue deleted;
    JS_DeleteProperty(made.obj, &deleted, "1", true);
    EXPECT_EQ(deleted.real, 1);
    EXPECT_EQ(Text(Get(made.obj, "1")), "\xC3\xA9") << "the index still reads its unit";
    // A primitive used as an object is a String object.
    EXPECT_EQ(Text(Get(ThisObject(Str(kGrin)), "length")), "2");
    // String.prototype is no String object.
    CallWith(Get(JS_Protos().stringPrototype, "toString"), JS_Protos().stringPrototype);
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

TEST_F(JsString, UnitPositions) {
    EXPECT_EQ(T("abc", "charAt", {Real(1)}), "b");
    EXPECT_EQ(T("abc", "charAt", {Real(3)}), "");
    EXPECT_EQ(T("abc", "charAt", {Real(-1)}), "");
    EXPECT_EQ(Call("abc", "charCodeAt", {Real(3)}).real, 0);
    EXPECT_EQ(Call("abc", "charCodeAt", {Real(0)}).real, 97);
    EXPECT_EQ(T(kGrin, "charAt", {Real(0)}), "\xED\xA0\xBD"); // the high surrogate, three bytes
    EXPECT_EQ(Call(kGrin, "charCodeAt", {Real(1)}).real, 0xDE00);
    EXPECT_EQ(T(kGrin, "substring", {Real(0), Real(2)}), kGrin);
    EXPECT_EQ(T(kGrin, "substring", {Real(2), Real(0)}), kGrin);
    EXPECT_EQ(T("abcdef", "slice", {Real(-2)}), "ef");
    EXPECT_EQ(T("abcdef", "slice", {Real(1), Real(-1)}), "bcde");
    EXPECT_EQ(T("abcdef", "slice", {Real(4), Real(2)}), "");
    EXPECT_EQ(T("abcdef", "substring", {Real(-3), Real(2)}), "ab");
    EXPECT_EQ(T("ab", "concat", {Str("c"), Real(1)}), "abc1");
}

TEST_F(JsString, FromCharCodeJoinsPairsAndStopsAtZero) {
    EXPECT_EQ(FromCharCode({Real(0xD83D), Real(0xDE00)}), kGrin);
    EXPECT_EQ(FromCharCode({Real(65), Real(0), Real(66)}), "A");
    EXPECT_EQ(FromCharCode({Real(0xE000)}), "\xEE\x80\x80");
    EXPECT_EQ(FromCharCode({Real(0xD83D)}), "\xED\xA0\xBD");     // a last high surrogate by itself
    EXPECT_EQ(FromCharCode({Real(0xD83D), Real(66)}), "B");      // held surrogate dropped
    EXPECT_EQ(FromCharCode({Real(65536 + 67), Real(-65536 + 68)}), "CD");
}

// A code object's valueOf notes the object and answers its "code"; a code
// of -1 throws instead, as for a script frame further up that will catch
// it (the exception is pending and unwinding).
std::vector<std::string> g_converted;

void CodeValueOf(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int, ScriptValue*) {
    ScriptValue code;
    JS_GetProperty(self, &code, "code");
    g_converted.push_back(std::to_string(static_cast<int>(code.real)));
    if (code.real < 0) {
        JS_ThrowTypeError("no code");
        JS_Pending().unwinding = true;
    } else {
        *result = code;
    }
}

// Every argument is converted, in order, even after a code 0 ended the text;
// an exception from one ends the call before the next.
TEST_F(JsString, FromCharCodeConvertsEveryArgumentBeforeCuttingAtZero) {
    auto codeObject = [this](double code) {
        KKObjectBase* o = NewObject();
        Define(o, "code", Real(code), 7);
        Define(o, "valueOf", ObjectValue(JS_NewNativeFunction(CodeValueOf, 0)), 6);
        return ObjectValue(o);
    };
    g_converted.clear();
    EXPECT_EQ(FromCharCode({codeObject(65), codeObject(0), codeObject(66), codeObject(0xD83D), codeObject(0xDE00)}),
              "A");
    EXPECT_EQ(g_converted, (std::vector<std::string>{"65", "0", "66", "55357", "56832"}));
    g_converted.clear();
    Invoke(G("String"), "fromCharCode", {Real(0), codeObject(-1), codeObject(67)});
    EXPECT_EQ(Thrown(), "TypeError: no code");
    EXPECT_EQ(g_converted, (std::vector<std::string>{"-1"}));
}

TEST_F(JsString, IndexOfAndLastIndexOfCountUnits) {
    struct Case {
        const char* text;
        const char* method;
        const char* search;
        double pos; // NaN: not passed
        double expected;
    };
    const double none = JS_NaN();
    const Case cases[] = {
        {"abc", "indexOf", "", 10, 3},          {"abca", "lastIndexOf", "a", -5, -1},
        {"xab", "lastIndexOf", "ab", none, 1},  {"abca", "indexOf", "a", 1, 3},
        {"abca", "lastIndexOf", "a", none, 3},  {"\xC3\xA9" "b", "indexOf", "b", none, 1},
        {"abc", "indexOf", "d", none, -1},      {"abc", "lastIndexOf", "", none, 3},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> args = {Str(c.search)};
        if (c.pos == c.pos) args.push_back(Real(c.pos));
        EXPECT_EQ(Call(c.text, c.method, args).real, c.expected) << c.text << " " << c.method << " " << c.search;
    }
    // A position of NaN reads as 0: only index 0 is tried.
    EXPECT_EQ(Call("aba", "lastIndexOf", {Str("a"), Real(JS_NaN())}).real, 0);
    EXPECT_EQ(Call("a", "localeCompare", {Str("B")}).real, 1);
    EXPECT_EQ(Call("B", "localeCompare", {Str("a")}).real, -1);
    EXPECT_EQ(Call("a", "localeCompare", {Str("a")}).real, 0);
}

void Replacer(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    std::string text = "<";
    for (int i = 0; i < argc; ++i) {
        ScriptValue t;
        F_JS_ToString(&t, &args[i]);
        text += std::string(i > 0 ? "," : "") + ScriptValue_GetText(&t);
    }
    ScriptValue_SetString(result, (text + ">").c_str());
}

TEST_F(JsString, ReplaceByTextExpandsDollarFormsOnTheFirstOccurrence) {
    struct Case {
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"$&$&", "caat"}, {"$$", "c$t"}, {"$x", "c$xt"}, {"$", "c$t"}, {"[$`|$']", "c[c|t]t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(T("cat", "replace", {Str("a"), Str(c.replacement)}), c.expected) << c.replacement;
    EXPECT_EQ(T("cat", "replace", {Str("x"), Str("y")}), "cat");
    EXPECT_EQ(T("aa", "replace", {Str("a"), Str("b")}), "ba");
    EXPECT_EQ(T("cat", "replace", {Str(""), Str("-")}), "-cat");
    const ScriptValue f = ObjectValue(JS_NewNativeFunction(Replacer, 3));
    EXPECT_EQ(T("cat", "replace", {Str("a"), f}), "c<a,1,cat>t");
}

TEST_F(JsString, ReplaceByRegExp) {
    EXPECT_EQ(T("a1b22c", "replace", {RegExp("[0-9]+", "g"), Str("#")}), "a#b#c");
    EXPECT_EQ(T("a1b22c", "replace", {RegExp("[0-9]+", ""), Str("#")}), "a#b22c");
    EXPECT_EQ(T("john smith", "replace", {RegExp("(\\w+) (\\w+)", ""), Str("$2, $1")}), "smith, john");
    EXPECT_EQ(T("ab", "replace", {RegExp("x*", "g"), Str("-")}), "-a-b-");
    EXPECT_EQ(T("abc", "replace", {RegExp("z", "g"), Str("-")}), "abc");
    const ScriptValue f = ObjectValue(JS_NewNativeFunction(Replacer, 3));
    EXPECT_EQ(T("xaby", "replace", {RegExp("(a)(b)", ""), f}), "x<ab,a,b,1,xaby>y");
    // A global replace with a group leaves "lastIndex" at the end of the
    // last group of the last match (then the failed search resets it).
    const ScriptValue r = RegExp("(a)b", "");
    Call("zab", "replace", {r, Str("-")});
    EXPECT_EQ(Text(Get(r.obj, "lastIndex")), "2");
}

void ThrowingReplacer(ScriptValue*, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    JS_ThrowRangeError("no");
}

// A replacer that throws still gives replace its text: a RegExp match gets
// the printed undefined result (a runtime error, nothing appended), a text
// match the converted one; the exception stays pending for the caller.
TEST_F(JsString, AThrowingReplacerStillGivesAText) {
    const ScriptValue f = ObjectValue(JS_NewNativeFunction(ThrowingReplacer, 0));
    const ScriptValue byRegExp = Call("cat", "replace", {RegExp("a", ""), f});
    EXPECT_EQ(Text(byRegExp), "ct");
    EXPECT_EQ(Thrown(), "RangeError: no");
    const ScriptValue byText = Call("cat", "replace", {Str("a"), f});
    EXPECT_EQ(Text(byText), "cundefinedt");
    EXPECT_EQ(Thrown(), "RangeError: no");
}

// The result is not bounded by a work buffer, nor the number of matches.
TEST_F(JsString, AGlobalReplaceProducesAMegabyte) {
    const std::string text(1000, 'a');
    const std::string piece(1000, 'b');
    const ScriptValue out = Call(text.c_str(), "replace", {RegExp("a", "g"), Str(piece.c_str())});
    ASSERT_EQ(out.Kind(), VALUE_STRING);
    EXPECT_EQ(out.str->length, 1000000);
    EXPECT_EQ(std::string(out.str->text).find('a'), std::string::npos);
    const std::string big(40000, 'x');
    const ScriptValue plain = Call("<a>", "replace", {Str("a"), Str(big.c_str())});
    EXPECT_EQ(plain.str->length, 40002);
}

TEST_F(JsString, SplitByTextAndByRegExp) {
    struct Case {
        const char* text;
        std::vector<ScriptValue> args;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a,b,,c", {Str(",")}, "4:a|b||c"},
        {"a,b,,c", {Str(","), Real(2)}, "2:a|b"},
        {"a,b", {}, "1:a,b"},
        {"a,b", {ScriptValue(), Real(0)}, "1:a,b"},
        {"a,b", {Str(","), Real(0)}, "0:"},
        {"", {Str(",")}, "1:"},
        {"", {Str("")}, "0:"},
        {"abc", {Str("")}, "3:a|b|c"},
        {"", {RegExp("x", "")}, "1:"},
        {"", {RegExp("", "")}, "0:"},
        {"a1b22c", {RegExp("[0-9]+", "")}, "3:a|b|c"},
        {"a1b", {RegExp("([0-9])", "")}, "3:a|1|b"},
        {"ab", {RegExp("x*", "")}, "2:a|b"},
        {"a1b2c", {RegExp("[0-9]", ""), Real(2)}, "2:a|b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parts(Call(c.text, "split", c.args)), c.expected) << c.text;
}

TEST_F(JsString, MatchAndSearch) {
    EXPECT_EQ(Parts(Call("ab", "match", {RegExp("x*", "g")})), "3:||");
    EXPECT_EQ(Parts(Call("a1b22", "match", {RegExp("[0-9]+", "g")})), "2:1|22");
    EXPECT_EQ(Text(Call("abc", "match", {RegExp("z", "g")})), "null");
    EXPECT_EQ(Parts(Call("xab", "match", {Str("(a)b")})), "2:ab|a");
    EXPECT_EQ(Call("\xC3\xA9" "b", "search", {Str("b")}).real, 2); // bytes
    EXPECT_EQ(Call("abc", "search", {RegExp("z", "")}).real, -1);
    EXPECT_EQ(Call("abc", "search", {}).real, 0);
}

// A search that finds nothing from one start goes on from the next byte:
// with (*COMMIT) PCRE's own search ends at the first start that reaches it.
TEST_F(JsString, EveryMethodSearchesOnPastAStartWherePCREGaveUp) {
    const ScriptValue r = RegExp("a(*COMMIT)b", "");
    const ScriptValue g = RegExp("a(*COMMIT)b", "g");
    EXPECT_EQ(Call("acab", "search", {r}).real, 2);
    EXPECT_EQ(Parts(Call("xacabx", "split", {r})), "2:xac|x");
    EXPECT_EQ(T("acab", "replace", {r, Str("-")}), "ac-");
    EXPECT_EQ(T("acabab", "replace", {g, Str("-")}), "ac--");
    EXPECT_EQ(Parts(Call("acabab", "match", {g})), "2:ab|ab");
}

// A pattern past PCRE's match limit ends each search as no match, with one
// console line; split counts it as no match at that offset and goes on at
// the next byte, with a line for every offset that hits the limit.
TEST_F(JsString, APatternPastPCREsMatchLimitEndsEachSearch) {
    // Appended, not concatenated: g++ 12 at -O2 misreads the concatenation
    // as a copy past the first string (a false array-bounds error).
    std::string text(40, 'a');
    text += '!';
    const ScriptValue r = RegExp("(a+)+$", "g");
    struct Case {
        const char* method;
        const char* result;
        const char* line;
    };
    const Case cases[] = {
        {"search", "-1", "unknown error\n"},
        {"replace", nullptr, "unkown error\n"},
        {"split", nullptr, "unkown error\n"},
        {"match", "null", "unkown error\n"},
    };
    for (const Case& c : cases) {
        kktest::DebugConsoleCapture console;
        std::vector<ScriptValue> args = {r};
        if (std::string(c.method) == "replace") args.push_back(Str("-"));
        const ScriptValue out = Call(text.c_str(), c.method, args);
        if (std::string(c.method) == "split") {
            EXPECT_EQ(Parts(out), "1:" + text);
            std::string lines;
            while (lines.size() < console.text.size())
                lines += c.line;
            EXPECT_EQ(console.text, lines);
            EXPECT_GT(console.text.size(), std::string(c.line).size()) << "more than one offset";
            continue;
        }
        EXPECT_EQ(Text(out), c.result != nullptr ? std::string(c.result) : text) << c.method;
        EXPECT_EQ(console.text, c.line) << c.method;
    }
}

TEST_F(JsString, CaseMappingAndTrim) {
    EXPECT_EQ(T("Abc \xC3\x89\xD0\x96", "toLowerCase"), "abc \xC3\xA9\xD0\xB6");
    EXPECT_EQ(T("abc \xC3\xA9\xD0\xB6", "toUpperCase"), "ABC \xC3\x89\xD0\x96");
    // Above U+FFFF too: each pair both ways, and a character with no case kept.
    struct Pair {
        const char* upper;
        const char* lower;
    };
    for (const Pair& p : {Pair{"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // Deseret U+10400 / U+10428
                          Pair{"\xF0\x9E\xA4\x80", "\xF0\x9E\xA4\xA2"},  // Adlam U+1E900 / U+1E922
                          Pair{"\xF0\x91\xA2\xA0", "\xF0\x91\xA3\x80"},  // Warang Citi U+118A0 / U+118C0
                          Pair{kGrin, kGrin}}) {
        EXPECT_EQ(T(p.lower, "toUpperCase"), p.upper) << p.lower;
        EXPECT_EQ(T(p.upper, "toLowerCase"), p.lower) << p.upper;
        EXPECT_EQ(T(p.upper, "toUpperCase"), p.upper) << p.upper;
    }
    EXPECT_EQ(T(" \t\n a b \xC2\xA0\xE2\x80\xA8", "trim"), "a b");
    EXPECT_EQ(T("\x0b" "a ", "trim"), "\x0b" "a");
    EXPECT_EQ(T("  ", "trim"), "");
    Call("a", "toLocaleUpperCase");
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
}

} // namespace
