// ===, == and < of the object runtime, from the standard's tables and the
// runtime's own kinds (int32 and int64 count as numbers for === only).
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/Javascript/JsTestSupport.h"

namespace {

using namespace valuetest;

class JsEquality : public JsTest {
protected:
    // 1 equal, 0 not; -status for a failed comparison.
    static int Loose(const ScriptValue& x, const ScriptValue& y) {
        // Preset to a value that means neither equal nor unequal, so a comparison that reports
        // success without writing a result does not pass for 0 or 1.
        ScriptValue result = Real(-1);
        const int status = JS_AbstractEquality(&result, &x, &y);
        // The negated status keeps a failed comparison apart from both ordinary answers, so a
        // table expecting 0 cannot be satisfied by an error.
        if (status != JS_DONE) return -status;
        return static_cast<int>(result.real);
    }
    // "true", "false", "undefined", or the status.
    static std::string Less(const ScriptValue& x, const ScriptValue& y) {
        ScriptValue result;
        const int status = JS_AbstractRelational(&result, &x, &y, true);
        if (status != JS_DONE) return "status " + std::to_string(status);
        // Has to be tested before the real field is read: a comparison with NaN is neither true
        // nor false and is marked by the kind alone.
        if (result.Kind() == VALUE_UNDEFINED) return "undefined";
        return result.real != 0 ? "true" : "false";
    }
};

TEST_F(JsEquality, StrictTable) {
    KKObjectBase* o = NewObject();
    // Numbers compare by value across real, int32 and int64, and booleans join in as 1 and 0. Text
    // never equals a number here. Objects are equal only when they are the same object, and values
    // of the array kind are not equal even to their like.
    const struct {
        ScriptValue x, y;
        bool equal;
    } kCases[] = {
        {Real(NAN), Real(NAN), false},   {Real(0.0), Real(-0.0), true},    {Int32(5), Real(5), true},
        {Real(5), Int32(5), true},       {Int64(5), Int32(5), true},       {Bool(true), Real(1), true},
        {Real(0), Bool(false), true},    {Str("a"), Str("a"), true},       {Str("a"), Str("b"), false},
        {Undefined(), Undefined(), true}, {OfKind(VALUE_NULL), Undefined(), false},
        {ObjectValue(o), ObjectValue(o), true}, {ObjectValue(o), ObjectValue(NewObject()), false},
        {OfKind(VALUE_ARRAY), OfKind(VALUE_ARRAY), false}, {Str("1"), Real(1), false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(JS_StrictEquality(&c.x, &c.y), c.equal) << Text(c.x) << " === " << Text(c.y);
}

TEST_F(JsEquality, LooseTable) {
    // null and undefined equal each other but not 0 or false. Text and booleans turn into numbers
    // first, so " 1 " equals 1. Bool(true) against Int32(1) still gives 0, because the converted
    // side is a real and the int32 side is not accepted as a number.
    const struct {
        ScriptValue x, y;
        int equal;
    } kCases[] = {
        {Real(NAN), Real(NAN), 0},
        {Real(0.0), Real(-0.0), 1},
        {OfKind(VALUE_NULL), Undefined(), 1},
        {Undefined(), OfKind(VALUE_NULL), 1},
        {OfKind(VALUE_NULL), Real(0), 0},
        {Undefined(), Real(0), 0},
        {Str("1"), Real(1), 1},
        {Real(1), Str(" 1 "), 1},
        {Bool(true), Real(1), 1},
        {Undefined(), Bool(false), 0},
        {Str("abc"), Str("abc"), 1},
        // int32 and int64 are no numbers to ==: never equal, not even to
        // themselves.
        {Int32(5), Real(5), 0},
        {Real(5), Int32(5), 0},
        {Int32(5), Int32(5), 0},
        {Int64(7), Int64(7), 0},
        {Int64(7), Int32(7), 0},
        {Int32(5), Str("5"), 0},
        {Bool(true), Int32(1), 0},
        {OfKind(VALUE_ARRAY), OfKind(VALUE_ARRAY), 0},
        {Unset(), Unset(), 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Loose(c.x, c.y), c.equal) << Text(c.x) << " == " << Text(c.y);
}

std::vector<std::string> g_calls;
// Makes valueOf answer with an object too. toString below does so in either state, so while this
// is false valueOf is the only source of a primitive, and a comparison that asked toString first
// would show it in g_calls.
bool g_objectsFromBoth = false;

void ValueOf(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    g_calls.push_back("valueOf");
    if (g_objectsFromBoth) JS_NewPlainObject(result);
    else ScriptValue_SetReal(result, 2);
}
void ToString(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    g_calls.push_back("toString");
    JS_NewPlainObject(result);
}

TEST_F(JsEquality, ObjectsConvertThroughValueOf) {
    KKObjectBase* o = NewObject();
    Define(o, "valueOf", ObjectValue(JS_NewNativeFunction(ValueOf, 0)), 6);
    Define(o, "toString", ObjectValue(JS_NewNativeFunction(ToString, 0)), 6);
    g_calls.clear();
    g_objectsFromBoth = false;
    // The object converts to 2 through valueOf, on whichever side it stands. Against the text "2"
    // there is a further step, the text becoming a number, before 2 is compared with 2.
    EXPECT_EQ(Loose(ObjectValue(o), Real(2)), 1);
    EXPECT_EQ(Loose(Real(2), ObjectValue(o)), 1);
    EXPECT_EQ(Loose(Str("2"), ObjectValue(o)), 1);

    // Both conversions give objects: two attempts, each calling both.
    g_calls.clear();
    g_objectsFromBoth = true;
    // JS_AbstractEquality turns the failed conversion into a pending TypeError that names the
    // side, besides returning the status. Swapping the operands below must change the side named.
    EXPECT_EQ(Loose(ObjectValue(o), Real(2)), -JS_NOT_POSSIBLE);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"valueOf", "toString", "valueOf", "toString"}));
    EXPECT_EQ(PendingText(), "TypeError: Failed to convert left-hand-side of == to a primitive.");
    // Clears the pending error so that the next PendingText can only show the one raised by the
    // comparison after it.
    JS_ResetExceptions();
    EXPECT_EQ(Loose(Real(2), ObjectValue(o)), -JS_NOT_POSSIBLE);
    EXPECT_EQ(PendingText(), "TypeError: Failed to convert right-hand-side of == to a primitive.");
    JS_ResetExceptions();
    // The relational comparison fails with the same status but words its error in its own way,
    // naming the left argument.
    EXPECT_EQ(Less(ObjectValue(o), Real(2)), "status 1");
    EXPECT_EQ(PendingText(), "TypeError: Comparison failed to convert left argument to primitive value.");
}

TEST_F(JsEquality, RelationalTable) {
    // Two texts compare by characters, and a text that is the beginning of the other is the
    // smaller. As soon as one side is a number the other is converted: "10" < 9 compares 10 with 9
    // and is false, although as texts "10" would sort before "9". UTF-16 order would reverse the
    // U+10000 case, since its first surrogate is below U+FFFD.
    const struct {
        ScriptValue x, y;
        const char* result;
    } kCases[] = {
        {Real(NAN), Real(1), "undefined"},
        {Real(1), Real(NAN), "undefined"},
        {Real(INFINITY), Real(INFINITY), "false"},
        {Real(-INFINITY), Real(1), "true"},
        {Real(1), Real(INFINITY), "true"},
        {Real(-0.0), Real(0.0), "false"},
        {Str("ab"), Str("abc"), "true"},
        {Str("abc"), Str("ab"), "false"},
        {Str(""), Str("a"), "true"},
        {Str("a"), Str(""), "false"},
        {Str("b"), Str("a"), "false"},
        // Code point order: U+10000 sorts after U+FFFD.
        {Str("\xEF\xBF\xBD"), Str("\xF0\x90\x80\x80"), "true"},
        {Str("10"), Real(9), "false"},
        {Bool(false), Real(1), "true"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Less(c.x, c.y), c.result) << Text(c.x) << " < " << Text(c.y);
}

} // namespace
