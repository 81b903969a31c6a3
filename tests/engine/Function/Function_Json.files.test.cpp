// JSON text to and from maps: the number printing, nested maps and lists,
// the lenient wrapping of text that is not an object, and bad text (broken,
// nested past the parser's limit, out-of-range numbers, invalid UTF-8)
// giving -1 or a clear value and never a crash.
#include <gtest/gtest.h>

#include <cstdlib>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Function/Function_File.h"
#include "engine/Function/Function_Json.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/Javascript/JS_Runtime.h"
#include "support/BuiltinTestSupport.h"
#include "support/CallsTestSupport.h"
#include "support/ConversionTestSupport.h"

using builtintest::CallReal;
using builtintest::CallText;
using valuetest::Real;
using valuetest::Str;

namespace {

// Both families go into the built-in table only when a lookup by one of their names comes back
// negative, so a table filled by an earlier test is left as it is. TearDown frees the maps and
// lists, which the tests themselves mostly leave behind.
class Json : public ::testing::Test {
protected:
    void SetUp() override {
        if (Builtin_FindByName("json_encode") < 0) FileFamily_Register();
        if (Builtin_FindByName("ds_map_create") < 0) DS_RegisterBuiltins();
    }
    void TearDown() override { DS_FreeAll(); }
};

// Gives null both when the id has no map and when the key is absent, so a failed decode (-1) can
// be passed straight in. The key is a temporary string, freed once the search is over; the pointer
// handed back is into the map's own entry and holds only while that entry does.
const ScriptValue* Member(int32_t map, const char* key) {
    CDS_Map* m = DsMap_Get(map);
    if (m == nullptr) return nullptr;
    ScriptValue k;
    ScriptValue_SetString(&k, key);
    DsMapEntry* e = m->Find(k);
    ScriptValue_Free(&k);
    return e != nullptr ? &e->value : nullptr;
}

// A null pointer or a value of another kind becomes a marker text, so a missing member shows up as
// a failed comparison instead of a crash.
std::string TextOf(const ScriptValue* v) {
    return v != nullptr && v->Kind() == VALUE_STRING && v->str != nullptr ? v->str->text : "<not a string>";
}

// The result is the id of the new map, or -1 for refused text. The text passes through c_str(), so
// it would end at an embedded zero byte.
int32_t Decode(const std::string& text) {
    return static_cast<int32_t>(CallReal("json_decode", {Str(text.c_str())}));
}

} // namespace

TEST_F(Json, EncodeWritesRealsWithSixDecimalsAndInt64sAsTheirLow32Bits) {
    const int32_t map = DsMap_CreateEmpty();
    DsMap_AddReal(map, "r", 1);
    DsMap_AddString(map, "s", "abc");
    // 2^32 has nothing set in its low 32 bits, which is why the member is expected as 0 below.
    DsMap_AddInt64(map, "big", int64_t{1} << 32);
    const std::string text = CallText("json_encode", {Real(map)});
    EXPECT_NE(text.find("\"r\": 1.000000"), std::string::npos) << text;
    EXPECT_NE(text.find("\"s\": \"abc\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"big\": 0"), std::string::npos) << text;
    // Neither number is the id of the map made above; encoding an id without a map gives empty
    // text, not "null" or "{ }".
    for (double bad : {-1.0, 1000.0})
        EXPECT_EQ(CallText("json_encode", {Real(bad)}), "");
}

// Reals are written with six decimals and read back as that text says; a
// real whose six-decimal text would be too long to be written whole takes
// its shortest exact form instead and comes back as the same double. A NaN
// is "nan" whatever its sign, and an infinity takes the form the decoder
// reads back.
TEST_F(Json, RealsAreWrittenWithSixDecimalsUnlessThatTextIsTooLong) {
    struct Case {
        double x;
        const char* text; // the member's text as written
    };
    // The switch of form depends on length, not precision. 1e20 needs 21 digits, a point and six
    // decimals, 28 characters, and is still written out; 1e200 would need 208 and becomes 1e+200.
    // Small values simply lose their digits: 1e-10 is written as 0.000000 and comes back as zero.
    const Case cases[] = {
        {1.0, "1.000000"},
        {-2.5, "-2.500000"},
        {0.1, "0.100000"},
        {0.0, "0.000000"},
        {-0.0, "-0.000000"},
        {123456.75, "123456.750000"},
        {1e20, "100000000000000000000.000000"},
        {1.0 / 3.0, "0.333333"},
        {1e-10, "0.000000"},
        {5e-324, "0.000000"},
        {1e200, "1e+200"},
        {-3.5e150, "-3.5e+150"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {-1.797e308, "-1.797e+308"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int32_t map = DsMap_CreateEmpty();
        DsMap_AddReal(map, "a", c.x);
        const std::string text = CallText("json_encode", {Real(map)});
        // The whole text is compared, so the spaces inside the braces and after the colon are part
        // of what is fixed here.
        EXPECT_EQ(text, std::string("{ \"a\": ") + c.text + " }");
        const ScriptValue* back = Member(Decode(text), "a");
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->Kind(), VALUE_REAL);
        // The value is measured against the written text, not against c.x, because 1/3 rightly
        // comes back as 0.333333. Comparing bits tells -0.0 from 0.0 and lets a NaN match, which
        // == would refuse.
        EXPECT_EQ(builtintest::Bits(back->real), builtintest::Bits(std::strtod(c.text, nullptr)));
    }
}

TEST_F(Json, NestedMapsAndListsSurviveARoundTrip) {
    const int32_t map = DsMap_CreateEmpty();
    const int32_t list = DsList_Create();
    DsList_AddInt64(list, 7);
    const int32_t inner = DsMap_CreateEmpty();
    DsMap_AddString(inner, "name", "x");
    DsList_AddMap(list, inner);
    DsMap_AddList(map, "items", list);
    const std::string text = CallText("json_encode", {Real(map)});
    // The 7 was added as an int64 and so has no decimals; a real 7 would read 7.000000.
    EXPECT_NE(text.find("\"items\": [ 7, { \"name\": \"x\" } ]"), std::string::npos) << text;

    const int32_t back = Decode(text);
    ASSERT_GE(back, 0);
    const ScriptValue* items = Member(back, "items");
    ASSERT_NE(items, nullptr);
    // A nested list is held as its id in the real field, told from a plain number by a mark bit in
    // kind. The mark is therefore checked before the number is used as an id; nested maps work the
    // same way with their own mark.
    ASSERT_TRUE(items->kind & DS_MARK_LIST);
    CDS_List* l = DS_Lists().Get(static_cast<int32_t>(items->real));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->Size(), 2);
    EXPECT_EQ(l->GetValue(0)->real, 7);
    ASSERT_TRUE(l->GetValue(1)->kind & DS_MARK_MAP);
    EXPECT_EQ(TextOf(Member(static_cast<int32_t>(l->GetValue(1)->real), "name")), "x");
}

TEST_F(Json, DecodeWrapsWhatIsNotAnObjectAndSkipsNullMembers) {
    // The text opens with the three bytes of a UTF-8 byte order mark and has spaces at both ends;
    // neither stops it from being read as an object. true arrives as the real 1.
    const int32_t object = Decode("\xEF\xBB\xBF { \"a\": true, \"n\": null, \"s\": \"t\" } ");
    ASSERT_GE(object, 0);
    EXPECT_EQ(Member(object, "a")->real, 1);
    EXPECT_EQ(Member(object, "n"), nullptr);
    EXPECT_EQ(TextOf(Member(object, "s")), "t");

    // An array has no key of its own, so it is put under "default" in a new map. Its null keeps
    // its place as an undefined element, where a null object member is dropped: leaving it out of
    // a list would shift the elements after it.
    const int32_t array = Decode("[1, null]");
    ASSERT_GE(array, 0);
    ASSERT_TRUE(Member(array, "default")->kind & DS_MARK_LIST);
    CDS_List* l = DS_Lists().Get(static_cast<int32_t>(Member(array, "default")->real));
    EXPECT_EQ(l->GetValue(1)->Kind(), VALUE_UNDEFINED);

    EXPECT_EQ(TextOf(Member(Decode("hello"), "default")), "hello");
    // A number argument is turned into text before decoding, so the member is the string "5.00"
    // and not the real 5.
    const int32_t number = static_cast<int32_t>(CallReal("json_decode", {Real(5)}));
    EXPECT_EQ(TextOf(Member(number, "default")), "5.00");
}

TEST_F(Json, BadTextGivesMinusOneAndCreatesNothing) {
    // Taken before the first bad text, so that a map built on the way to a failure and then left
    // behind would show in the count.
    const int32_t before = DS_CountMaps();
    EXPECT_EQ(Decode("say \"hi"), -1);
    EXPECT_EQ(Decode("{ \"a\": }"), -1);
    // Brackets that all match are well-formed JSON, so it is the depth alone that gets this text
    // refused.
    EXPECT_EQ(Decode(std::string(100000, '[') + std::string(100000, ']')), -1);
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "{\"a\":";
    // A 1 in the innermost object and one closing brace for each level make this text well formed
    // too, 100000 objects deep.
    deep += "1" + std::string(100000, '}');
    EXPECT_EQ(Decode(deep), -1);
    // Has to come before the last decode, which succeeds and adds a map.
    EXPECT_EQ(DS_CountMaps(), before);
    // Text without quotes that fails as JSON is taken as one string member.
    const std::string braces = std::string(100000, '{') + std::string(100000, '}');
    EXPECT_EQ(TextOf(Member(Decode(braces), "default")), braces);
}

TEST_F(Json, OutOfRangeNumbersAndInvalidUtf8AreClearValues) {
    const int32_t map = Decode("{ \"big\": 1e999, \"neg\": -1e999, \"int\": 123456789012345678901234567890 }");
    ASSERT_GE(map, 0);
    EXPECT_TRUE(std::isinf(Member(map, "big")->real));
    EXPECT_TRUE(std::isinf(Member(map, "neg")->real));
    // The literal is about 1.2e29, beyond any 64-bit integer. The bound of 9e18 accepts the
    // nearest double as well as a value held at the int64 maximum, about 9.22e18.
    EXPECT_GT(Member(map, "int")->real, 9e18);
    // Strings are bytes to the runtime: invalid UTF-8 is kept as it came.
    const int32_t bytes = Decode("{ \"s\": \"a\xFF\xC3\" }");
    // Refusing the text is also accepted; only when a map comes back must the bytes be unchanged.
    // FF occurs nowhere in valid UTF-8, and C3 starts a two-byte sequence that the closing quote
    // cuts short.
    if (bytes >= 0) {
        EXPECT_EQ(TextOf(Member(bytes, "s")), "a\xFF\xC3");
    }
}

TEST_F(Json, AMapHoldingItselfIsWrittenWithoutEndlessRecursion) {
    const int32_t map = DsMap_CreateEmpty();
    ScriptValue self;
    ScriptValue_SetReal(&self, map);
    // With the mark the real is read as a nested map, and since it is the map's own id, following
    // it leads back to the same map.
    self.kind |= DS_MARK_MAP;
    ScriptValue key;
    ScriptValue_SetString(&key, "me");
    DsMap_Get(map)->Add(key, self);
    const std::string text = CallText("json_encode", {Real(map)});
    // The writer stops going down at some depth and puts null where the next level would have
    // been.
    EXPECT_NE(text.find("null"), std::string::npos);
    // Unmark before freeing so the map is not destroyed from inside itself.
    DsMap_Get(map)->Find(key)->value.kind &= ~DS_MARK_MAP;
    ScriptValue_Free(&key);
}

namespace {

// Structs need the object runtime's tables (real variable names, the
// collector loaded); the JSON built-ins are registered on top.
class JsonStructs : public CallsTest {
protected:
    void SetUp() override {
        CallsTest::SetUp();
        FileFamily_Register();
        DS_RegisterBuiltins();
    }
    void TearDown() override {
        // Data structures go first, while the object runtime is still up, because maps filled by
        // EncodeIn can hold structs and arrays.
        DS_FreeAll();
        CallsTest::TearDown();
    }
    static ScriptValue Struct() {
        ScriptValue v;
        ScriptValue_MakeStruct(&v);
        return v;
    }
    static void Put(const ScriptValue& object, const char* name, ScriptValue value) {
        // A fatal assertion can stand only in a function returning void. When it fails it leaves
        // Put alone, and the calling test carries on.
        ASSERT_TRUE(JS_PutProperty(object.obj, &value, name, false)) << name;
        ScriptValue_Free(&value);
    }
    // The array grows from an empty value as elements are set at 0, 1 and so on.
    static ScriptValue Numbers(std::initializer_list<double> xs) {
        ScriptValue array;
        int32_t i = 0;
        for (double x : xs) {
            ScriptValue e = Real(x);
            ScriptArray_SetElement(&array, &e, i++);
        }
        return array;
    }
    // json_encode of a map holding the value under the key.
    static std::string EncodeIn(const char* name, const ScriptValue& value) {
        // The map is not freed here; it stays until DS_FreeAll in TearDown.
        const int32_t map = DsMap_CreateEmpty();
        ScriptValue key = Str(name);
        DsMap_Get(map)->Add(key, value);
        ScriptValue_Free(&key);
        return CallText("json_encode", {Real(map)});
    }
    // Gives -1 for a null pointer or a value without the map mark, which the callers' ASSERT_GE
    // checks then catch.
    static int32_t MapOf(const ScriptValue* v) {
        return v != nullptr && (v->kind & DS_MARK_MAP) != 0 ? static_cast<int32_t>(v->real) : -1;
    }
};

// {a: 1, b: "x", c: [1, 2]} with its variables checked in the decoded map.
void ExpectTheStructsValues(int32_t map) {
    ASSERT_GE(map, 0);
    ASSERT_NE(Member(map, "a"), nullptr);
    EXPECT_EQ(Member(map, "a")->real, 1);
    EXPECT_EQ(TextOf(Member(map, "b")), "x");
    const ScriptValue* c = Member(map, "c");
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->kind & DS_MARK_LIST);
    CDS_List* l = DS_Lists().Get(static_cast<int32_t>(c->real));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->Size(), 2);
    EXPECT_EQ(l->GetValue(0)->real, 1);
    EXPECT_EQ(l->GetValue(1)->real, 2);
}

TEST_F(JsonStructs, AStructIsWrittenAsAnObjectOfItsVariables) {
    ScriptValue s = Struct();
    Put(s, "a", Real(1));
    Put(s, "b", Str("x"));
    Put(s, "c", Numbers({1, 2}));
    const std::string inMap = EncodeIn("s", s);
    EXPECT_EQ(inMap.find("null"), std::string::npos) << inMap;
    const int32_t back = Decode(inMap);
    ASSERT_GE(back, 0) << inMap;
    ExpectTheStructsValues(MapOf(Member(back, "s")));

    // Held by another struct.
    ScriptValue outer = Struct();
    // The same struct that was encoded above is reused, now one level further down, and must
    // decode to the same three members.
    Put(outer, "inner", s);
    Put(outer, "n", Real(3));
    const std::string nested = EncodeIn("outer", outer);
    const int32_t again = Decode(nested);
    ASSERT_GE(again, 0) << nested;
    const int32_t o = MapOf(Member(again, "outer"));
    ASSERT_GE(o, 0) << nested;
    EXPECT_EQ(Member(o, "n")->real, 3);
    ExpectTheStructsValues(MapOf(Member(o, "inner")));
}

TEST_F(JsonStructs, AStructHoldingItselfIsBoundedAsAMapHoldingItselfIs) {
    ScriptValue s = Struct();
    Put(s, "me", s);
    // EncodeIn puts a map around the struct under the same key the struct uses for itself, so the
    // text has the shape of a map holding itself under "me". That is what lets the two texts be
    // compared whole.
    const std::string own = EncodeIn("me", s);

    const int32_t map = DsMap_CreateEmpty();
    ScriptValue self = Real(map);
    self.kind |= DS_MARK_MAP;
    ScriptValue key = Str("me");
    DsMap_Get(map)->Add(key, self);
    const std::string held = CallText("json_encode", {Real(map)});
    // The key is needed once more to find the entry, so it is freed only after the mark has been
    // cleared.
    DsMap_Get(map)->Find(key)->value.kind &= ~DS_MARK_MAP;
    ScriptValue_Free(&key);

    EXPECT_EQ(own, held) << "the same depth, ending in null";
    EXPECT_NE(own.find("null"), std::string::npos);
}

} // namespace
