// Type tests (whole kind word, real results) and the conversions of the
// maths family.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Code/Code_Print.h"
#include "engine/Function/Function_Math.h"
#include "support/BuiltinTestSupport.h"

using namespace builtintest;
using valuetest::Real;
using valuetest::Str;

TEST(TypeBuiltins, KindTestsCompareTheWholeKindWord) {
    ScriptValue withHighBits = Real(1);
    // The low bits still say real, so a test that masked the kind before comparing would answer 1;
    // is_real must answer 0.
    withHighBits.kind |= 0x01000000;
    struct {
        const char* name;
        ScriptValue value;
        double expected;
    } cases[] = {
        {"is_real", Real(5), 1},
        {"is_real", valuetest::Int32(5), 0},
        {"is_real", withHighBits, 0},
        {"is_bool", valuetest::Bool(true), 1},
        {"is_bool", Real(1), 0},
        {"is_string", Str("x"), 1},
        {"is_array", RealArray({1}), 1},
        {"is_ptr", valuetest::Ptr(nullptr), 1},
        {"is_vec3", valuetest::OfKind(VALUE_VEC3), 1},
        {"is_vec4", valuetest::OfKind(VALUE_VEC4), 1},
        {"is_matrix", valuetest::OfKind(VALUE_VEC44), 1},
        {"is_matrix", valuetest::OfKind(VALUE_VEC4), 0},
        {"is_undefined", valuetest::Undefined(), 1},
        {"is_undefined", valuetest::Unset(), 0},
        {"is_int32", valuetest::Int32(1), 1},
        {"is_int64", valuetest::Int64(1), 1},
        {"is_int64", valuetest::Int32(1), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptValue r = Call(c.name, {c.value});
        // The answer is a real 1 or 0, not a bool, so is_bool of another test's result would be 0.
        EXPECT_EQ(r.kind, VALUE_REAL);
        EXPECT_EQ(r.real, c.expected);
    }
    EXPECT_EQ(Call("is_bool", {Call("bool", {Real(1)})}).real, 1.0);
}

// Unlike the kind tests, which answer 0 for a kind that does not match, these read their argument
// as a number, so a text ends in an error. Infinity of either sign counts, and 1e308 is still
// finite.
TEST(TypeBuiltins, NumericTests) {
    EXPECT_EQ(CallReal("is_nan", {Real(std::numeric_limits<double>::quiet_NaN())}), 1.0);
    EXPECT_EQ(CallReal("is_nan", {Real(1)}), 0.0);
    EXPECT_EQ(CallReal("is_infinity", {Real(-std::numeric_limits<double>::infinity())}), 1.0);
    EXPECT_EQ(CallReal("is_infinity", {Real(1e308)}), 0.0);
    EXPECT_EQ(CallCatching("is_nan", {Str("abc")}).error,
              "is_nan argument 1 incorrect type (string) expecting a Number (KKGR)");
}

// real reads the leading number of a text and ignores the rest, but an array is an error. int64
// cuts towards zero, so -7.9 gives -7 where rounding down would give -8. A bool keeps its value in
// the real field. Whole numbers print without decimals, others with two here.
TEST(TypeBuiltins, Conversions) {
    EXPECT_EQ(CallText("typeof", {Real(1)}), "number");
    EXPECT_EQ(CallText("typeof", {Str("s")}), "string");
    EXPECT_EQ(CallText("typeof", {valuetest::Int64(1)}), "int64");
    EXPECT_EQ(CallReal("real", {Str("12abc")}), 12.0);
    EXPECT_EQ(CallReal("real", {Real(-2.5)}), -2.5);
    EXPECT_EQ(CallCatching("real", {RealArray({1})}).error, "REAL argument is array");
    ScriptValue b = Call("bool", {Str("true")});
    EXPECT_EQ(b.kind, VALUE_BOOL);
    EXPECT_EQ(b.real, 1.0);
    ScriptValue i = Call("int64", {Real(-7.9)});
    EXPECT_EQ(i.kind, VALUE_INT64);
    EXPECT_EQ(i.i64, -7);
    ScriptValue p = Call("ptr", {Real(4096)});
    EXPECT_EQ(p.kind, VALUE_PTR);
    EXPECT_EQ(p.flags, 0u);
    // The address is only compared, never read through, so any number would serve.
    EXPECT_EQ(p.ptr, reinterpret_cast<void*>(4096));
    EXPECT_EQ(CallText("string", {Real(2.5)}), "2.50");
    EXPECT_EQ(CallText("string", {Real(3)}), "3");
    EXPECT_EQ(CallText("string", {valuetest::Undefined()}), "undefined");
}

// The caller owns the returned text and must release it with CString_Free.
TEST(TypeBuiltins, NewTextIsTheStringForm) {
    ScriptValue v = Real(2.5);
    char* text = ScriptValue_ToNewText(&v);
    EXPECT_STREQ(text, "2.50");
    CString_Free(text);
}
