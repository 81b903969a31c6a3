// JSON trees as values, the UTF-16 view of texts with its slices and
// search, the replacement expansion, and JSON.parse and JSON.stringify with
// their messages, offsets and the library's layout.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Function_File.h"
#include "engine/Function/Function_Json.h"
#include "engine/Javascript/JS_Text.h"
#include "engine/Support/Support_DS_Map.h"
#include "tests/engine/Javascript/JsLibraryTestSupport.h"

namespace {

class JsJson : public JsLibrary {
protected:
    static ScriptValue Parse(const char* text) { return Invoke(G("JSON"), "parse", {Str(text)}); }
    static std::string Stringify(const ScriptValue& v) { return Text(Invoke(G("JSON"), "stringify", {v})); }
    // Units of the UTF-16 view, as hex.
    static std::string Units(const char* text) {
        C_UTF16String s(text);
        std::string out;
        char buffer[8];
        for (int32_t i = 0; i < s.count; ++i) {
            std::snprintf(buffer, sizeof buffer, "%s%04X", i > 0 ? " " : "", s.units[i]);
            out += buffer;
        }
        return out;
    }
};

TEST_F(JsJson, TreesBecomeArraysAndObjectsInMemberOrder) {
    const ScriptValue empty = Parse("[]");
    ASSERT_TRUE(JS_IsArrayObject(empty.obj));
    EXPECT_EQ(Text(Get(empty.obj, "length")), "0");

    const ScriptValue o = Parse("{\"b\": 1, \"a\": {\"c\": [true, null]}, \"n\": null}");
    ASSERT_EQ(o.Kind(), VALUE_OBJECT);
    EXPECT_STREQ(o.obj->className, "Object");
    // Every member is enumerable. Members are listed in the order of the
    // object's name table, which follows the ids the names were given
    // when first seen, so the test compares them as a set.
    std::string keys = Text(Invoke(G("Object"), "keys", {o}));
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, ",,abn");
    EXPECT_EQ(Get(o.obj, "n").Kind(), VALUE_UNDEFINED);
    RawCell own;
    JS_GetOwnProperty(o.obj, &own, "n");
    EXPECT_FALSE(JS_IsUnset(&own));
    EXPECT_EQ(own.flags & 7u, 7u);
    const ScriptValue c = Get(Get(o.obj, "a").obj, "c");
    ASSERT_TRUE(JS_IsArrayObject(c.obj));
    EXPECT_EQ(Text(Get(c.obj, "length")), "2");
    EXPECT_EQ(Cells(c), "1,undefined");
    // Elements are writable and configurable, not enumerable.
    EXPECT_EQ(JS_ElementStoreOf(c.obj)->slotArray[0].flags & 7u, 6u);
}

TEST_F(JsJson, TextsHaveTheirUTF16Units) {
    EXPECT_EQ(Units("\xF0\x9F\x98\x80"), "D83D DE00"); // U+1F600
    EXPECT_EQ(Units("\xD0\x96"), "0416");               // a Cyrillic letter
    EXPECT_EQ(Units("a\xE2\x82\xAC"), "0061 20AC");
    EXPECT_EQ(Units(""), "");
    // A sequence cut by the terminator reads no further.
    EXPECT_EQ(C_UTF16String("\xF0\x9F").count, 1);
    // Bytes that cannot lead go by bit 5: 0xA0 and 0xF8 take two more bytes
    // (one unit for three bytes), 0x80 one more.
    EXPECT_EQ(Units("\xA0" "ab"), "0862");
    EXPECT_EQ(Units("\xF8\x81\x82"), "8042");
    EXPECT_EQ(Units("\x80" "ab"), "0021 0062");
}

TEST_F(JsJson, SlicesJoinPairsAndKeepAHighSurrogateThatEndsTheRange) {
    struct Case {
        const char* text;
        int32_t first, count;
        const char* expected;
    };
    const Case cases[] = {
        {"\xF0\x9F\x98\x80", 0, 2, "\xF0\x9F\x98\x80"},
        {"\xF0\x9F\x98\x80", 0, 1, "\xED\xA0\xBD"}, // the high surrogate alone, three bytes
        {"\xF0\x9F\x98\x80", 1, 1, "\xED\xB8\x80"}, // a lone low surrogate
        {"\xDF\xBF", 0, 1, "\xDF\xBF"},             // U+07FF: two bytes
        {"\xEF\xBF\xBF", 0, 1, "\xEF\xBF\xBF"},     // U+FFFF: three bytes
        {"abc", 1, 5, "bc"},
    };
    for (const Case& c : cases) {
        C_UTF16String s(c.text);
        ScriptValue out;
        JS_UTF16SliceToString(&s, &out, c.first, c.count);
        EXPECT_EQ(Text(out), c.expected) << c.text << " " << c.first;
    }
    // A high surrogate followed by something other than a low one is dropped.
    C_UTF16String s("ab");
    s.units[0] = 0xD800;
    ScriptValue out;
    JS_UTF16SliceToString(&s, &out, 0, 2);
    EXPECT_EQ(Text(out), "b");
}

TEST_F(JsJson, AMillionUnitSliceIsBuiltOnTheHeap) {
    const std::string text(1000000, 'x');
    C_UTF16String s(text.c_str());
    ScriptValue out;
    JS_UTF16SliceToString(&s, &out, 0, s.count);
    ASSERT_EQ(out.Kind(), VALUE_STRING);
    EXPECT_EQ(out.str->length, 1000000);
}

TEST_F(JsJson, UnitSearchAndUnitAccess) {
    C_UTF16String hay("abcd");
    C_UTF16String empty("");
    C_UTF16String cd("cd");
    EXPECT_EQ(JS_UTF16IndexOf(&hay, &empty, 10), 4);
    EXPECT_EQ(JS_UTF16IndexOf(&hay, &cd, 0), 2);
    EXPECT_EQ(JS_UTF16IndexOf(&hay, &cd, 3), -1);
    EXPECT_EQ(JS_UTF16UnitAt("a\xF0\x9F\x98\x80", 1), 0xD83D);
    EXPECT_EQ(JS_UTF16UnitAt("a\xF0\x9F\x98\x80", 2), 0xDE00);
    EXPECT_EQ(JS_UTF16UnitAt("a\xF0\x9F\x98\x80", 3), 0);
}

TEST_F(JsJson, ValuePairReleaseLeavesTwoUndefinedValues) {
    ScriptValue pair[2];
    ScriptValue_SetString(&pair[0], "name");
    ScriptValue_SetOwnedPtr(&pair[1], new C_UTF16String("abc"));
    ValuePair_Release(pair);
    EXPECT_EQ(pair[0].Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(pair[1].Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(pair[1].ptr, nullptr);
}

// Matches of "cat"-like sources made by hand: the expansion's "$" forms.
TEST_F(JsJson, ReplacementExpansionOfEveryDollarForm) {
    const ScriptValue source = Str("xaybz");
    auto match = [](int32_t start, int32_t end, std::vector<std::string> groups) {
        JS_MatchRecord m;
        m.groups.push_back({start, end, groups[0]});
        for (size_t i = 1; i < groups.size(); ++i)
            m.groups.push_back({start, end, groups[i]});
        return m;
    };
    // Matches of "a" and "b" with one group each (the letter itself).
    const std::vector<JS_MatchRecord> two = {match(1, 2, {"a", "a"}), match(3, 4, {"b", "b"})};
    struct Case {
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"[$&]", "x[a]y[b]z"},   {"$$", "x$y$z"},        {"$", "x$y$z"},
        {"$x", "x$xy$xz"},       {"$1$1", "xaaybbz"},    {"$5", "xyz"},
        {"$'", "xyyzz"},         {"$`", "xxyxayz"},        {"$0", "xaybz"},
    };
    for (const Case& c : cases) {
        std::string out;
        const ScriptValue r = Str(c.replacement);
        JS_ExpandReplacement(&out, false, &r, &source, 0, two);
        EXPECT_EQ(out, c.expected) << c.replacement;
    }
    // "$'" reaches the next match only; "$5" with three groups adds nothing.
    const std::vector<JS_MatchRecord> three = {match(1, 2, {"a", "1", "2", "3"})};
    std::string out;
    const ScriptValue r = Str("<$3$5>");
    JS_ExpandReplacement(&out, false, &r, &source, 0, three);
    EXPECT_EQ(out, "x<3>ybz");
}

TEST_F(JsJson, ParseErrorsHaveTheLibrarysMessagesAndOffsets) {
    struct Case {
        const char* text;
        const char* thrown;
    };
    const Case cases[] = {
        {"1 2", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 2 of input"},
        {"{\"a\": 1} x", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 9 of input"},
        {"[1,", "SyntaxError: JSON.parse - error parsing input data"},
        {"", "SyntaxError: JSON.parse - error parsing input data"},
        {"{\"a\" 1}", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 5 of input"},
    };
    for (const Case& c : cases) {
        Parse(c.text);
        EXPECT_EQ(Thrown(), c.thrown) << c.text;
    }
    // Without an argument the text is "undefined", refused at its first letter.
    Invoke(G("JSON"), "parse", {});
    EXPECT_EQ(Thrown(), "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 0 of input");
}

TEST_F(JsJson, ScalarsThatEndTheTextParse) {
    EXPECT_EQ(Parse("1").real, 1.0);
    EXPECT_EQ(Parse("1.5").real, 1.5);
    EXPECT_EQ(Parse(" true ").real, 1.0);
    EXPECT_EQ(Text(Parse("\"x\"")), "x");
    EXPECT_EQ(Parse("null").Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Thrown(), "");
}

// JSON.parse reads an integer as the library's 32-bit integer (beyond the
// range it clamps), while json_decode keeps it exact to 2^53; a double
// reads the same through both.
TEST_F(JsJson, JsonParseReadsIntegersIn32BitsAndJsonDecodeExactly) {
    if (Builtin_FindByName("json_decode") < 0) FileFamily_Register();
    if (Builtin_FindByName("ds_map_create") < 0) DS_RegisterBuiltins();
    struct Case {
        const char* number;
        double parsed;
        double decoded;
    };
    const Case cases[] = {
        {"4294967296", 2147483647.0, 4294967296.0},
        {"-2147483649", -2147483648.0, -2147483649.0},
        {"9007199254740992", 2147483647.0, 9007199254740992.0},
        {"-7", -7.0, -7.0},
        {"1e3", 1000.0, 1000.0},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("{\"v\": ") + c.number + "}";
        const ScriptValue parsed = Get(Parse(text.c_str()).obj, "v");
        EXPECT_EQ(parsed.Kind(), VALUE_REAL) << c.number;
        EXPECT_EQ(parsed.real, c.parsed) << c.number;
        const int32_t map = static_cast<int32_t>(CallHook("json_decode", {Str(text.c_str())}).real);
        CDS_Map* m = DsMap_Get(map);
        ASSERT_NE(m, nullptr) << c.number;
        ScriptValue key;
        ScriptValue_SetString(&key, "v");
        DsMapEntry* e = m->Find(key);
        ASSERT_NE(e, nullptr) << c.number;
        EXPECT_EQ(e->value.real, c.decoded) << c.number;
    }
    DS_FreeAll();
}

TEST_F(JsJson, StringifyPrintsInTheLibrarysLayout) {
    ScriptValue three;
    ScriptValue_SetInt32(&three, 3);
    ScriptValue yes;
    ScriptValue_SetBool(&yes, true);
    EXPECT_EQ(Stringify(Real(1.5)), "1.500000");
    EXPECT_EQ(Stringify(three), "3");
    EXPECT_EQ(Stringify(yes), "true");
    EXPECT_EQ(Stringify(ScriptValue()), "null");
    EXPECT_EQ(Stringify(Null()), "null");
    EXPECT_EQ(Stringify(Str("a\"b")), "\"a\\\"b\"");
    KKObjectBase* o = NewObject();
    Define(o, "x", Real(1), 7);
    Define(o, "y", Str("a"), 7);
    Define(o, "hidden", Real(2), 6);
    EXPECT_EQ(Stringify(ObjectValue(o)), "{ \"x\": 1.000000, \"y\": \"a\" }");
    EXPECT_EQ(Stringify(ObjectValue(NewObject())), "{ }");
    // A text that round-trips through both.
    const ScriptValue back = Parse(Stringify(ObjectValue(o)).c_str());
    EXPECT_EQ(Stringify(back), "{ \"x\": 1.000000, \"y\": \"a\" }");
}

TEST_F(JsJson, AnObjectHoldingItselfPrintsAsFarAsTheDepthLimit) {
    KKObjectBase* o = NewObject();
    Define(o, "self", ObjectValue(o), 7);
    const std::string text = Stringify(ObjectValue(o));
    EXPECT_NE(text.find("null"), std::string::npos);
}

} // namespace
