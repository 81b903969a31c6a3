// The comparison of script values: every rule of the kind-pair table with the
// exact result (-1, 0 or 1), the tolerance, NaN and infinities, strings, texts
// that do not read as numbers (with and without the error), and the pairs
// that have no order.
#include <climits>
#include <cmath>
#include <limits>

#include "engine/Code/Code_Compare.h"
#include "support/ValueTestKit.h"

using namespace optest;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kEps = 0.00001;

struct CompareCase {
    Operand left;
    Operand right;
    int32_t expected;
    double epsilon = kEps;
    bool raise = false;
    const char* error = "";
};

void RunTable(const std::vector<CompareCase>& cases) {
    for (size_t i = 0; i < cases.size(); ++i) {
        const CompareCase& c = cases[i];
        SCOPED_TRACE("row " + std::to_string(i));
        ScriptValue left, right;
        Fill(&left, c.left);
        Fill(&right, c.right);
        EXPECT_EQ(RaisedMessage([&] { ScriptValue_Compare(&left, &right, c.epsilon, c.raise); }), c.error);
        int32_t result = 99;
        bool raised =
            RaisedInCapture([&] { result = ScriptValue_Compare(&left, &right, c.epsilon, c.raise); });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(raised, c.error[0] != '\0');
        EXPECT_TRUE(Matches(left, c.left)) << "left changed: " << Describe(left);
        EXPECT_TRUE(Matches(right, c.right)) << "right changed: " << Describe(right);
    }
}

TEST(ValueCompare, RealsAndBoolsWithinEpsilon) {
    RunTable({
        {Real(0.1 + 0.2), Real(0.3), 0},
        {Real(0.1 + 0.2), Real(0.3), 1, 0.0},
        {Real(0.3), Real(0.1 + 0.2), -1, 0.0},
        {Real(2), Real(1), 1},
        {Real(1), Real(2), -1},
        {Real(1), Real(1 + 0.000005), 0},
        // Inclusive: a difference of exactly the epsilon is still equal.
        {Real(0.5), Real(0.25), 0, 0.25},
        {Real(0.5), Real(0.25), 1, 0.2499},
        {Real(kNaN), Real(kNaN), 1},
        {Real(1), Real(kNaN), 1},
        {Real(kNaN), Real(1), 1},
        {Real(kInf), Real(kInf), 0},
        {Real(-kInf), Real(-kInf), 0},
        {Real(kInf), Real(-kInf), 1},
        {Real(-kInf), Real(kInf), -1},
        {Real(kInf), Real(kNaN), 1},
        {Bool(1), Real(1), 0},
        {Real(0), Bool(1), -1},
        {Bool(1), Bool(0), 1},
        // The whole kind word is not looked at: marker bits above the kind are ignored.
        {KindWord(0x01000000, 1), Real(1), 0},
    });
}

TEST(ValueCompare, IntegersAndMixedNumbers) {
    RunTable({
        // int32 against real: single precision.
        {I32((1 << 24) + 1), Real(1 << 24), 0},
        {Real(1 << 24), I32((1 << 24) + 1), 0},
        {I32(1), Real(1.00000001), 0, 0.0},
        {I32(1), Real(2), -1},
        {Real(2), I32(1), 1},
        {I32(1), Real(1.000001), 0},
        {I32(0), Real(kInf), -1},
        {Real(kInf), I32(0), 1},
        {I32(0), Real(kNaN), 1},
        // Integer pairs by value; the epsilon plays no part.
        {I32(INT32_MIN), I32(1), -1},
        {I32(5), I32(5), 0},
        {I32(1), I32(2), -1, 10.0},
        {I32(-1), I64(-1), 0},
        {I32(-1), I64(0xFFFFFFFF), -1},
        {I64(int64_t(1) << 40), I32(1), 1},
        {I64(INT64_MIN), I64(INT64_MAX), -1},
        {I64(7), I64(7), 0},
        // Reals and bools against int64: the double truncated toward zero.
        {Real(2.9), I64(2), 0},
        {Real(-2.9), I64(-2), 0},
        {Bool(1), I64(1), 0},
        {Real(3), I64(4), -1},
        {I64(2), Real(2.9), 0},
        {I64(3), Bool(1), 1},
        {I64(-3), Real(-2.5), -1},
        // A double beyond the 64-bit range truncates to the most negative value.
        {Real(1e30), I64(0), -1},
        // bool against int32: the double truncated toward zero.
        {Bool(1), I32(1), 0},
        {Bool(1), I32(2), -1},
        {I32(0), Bool(1), -1},
        {I32(2), Bool(1), 1},
    });
}

TEST(ValueCompare, Strings) {
    RunTable({
        {Str("abc"), Str("abd"), -1},
        {Str("abc"), Str("ab"), 1},
        {Str("abc"), Str("abc"), 0},
        {Str(""), Str("a"), -1},
        // Bytes compare unsigned: a UTF-8 letter sorts after ASCII.
        {Str("\xC3\xA9"), Str("z"), 1},
        {StrNoRecord(), Str(""), 0},
        {StrNoText(), Str(""), 0},
        {Str(""), StrNoRecord(), 0},
        {StrNoRecord(), StrNoText(), 0},
        {StrNoRecord(), Str("a"), 1},
        {Str("a"), StrNoText(), 1},
    });
}

TEST(ValueCompare, StringsAgainstNumbers) {
    RunTable({
        {Real(10), Str("10"), 0},
        {Str("10"), Real(10), 0},
        {Real(1), Str("2"), -1},
        {Str("2"), Real(1), 1},
        // Exact: the epsilon does not apply between a real and a text.
        {Real(0.1 + 0.2), Str("0.3"), 1},
        {Str("0.3"), Real(0.1 + 0.2), -1},
        {Real(kInf), Str("inf"), 0},
        {Real(kNaN), Str("1"), 1},
        {Str("abc"), Real(10), 1},
        {Real(10), Str("abc"), 1},
        {Str("abc"), Real(10), 1, kEps, true, "unable to convert string \"abc\" to float"},
        {Real(10), Str("abc"), 1, kEps, true, "unable to convert string \"abc\" to float"},
        {StrNoRecord(), Real(0), 1},
        {StrNoRecord(), Real(0), 1, kEps, true, "unable to convert string \"\" to float"},

        {I32(10), Str("10"), 0},
        {Str("9"), I32(10), -1},
        // Only the low 32 bits of the text's number meet an int32.
        {Str("4294967297"), I32(1), 0},
        {I32(10), Str("abc"), 1},
        {I32(10), Str("abc"), 1, kEps, true, "unable to convert string \"abc\" to int64"},
        {I64(int64_t(1) << 40), Str("1099511627776"), 0},
        {Str("5"), I64(6), -1},
        {Str("x5"), I64(6), 1, kEps, true, "unable to convert string \"x5\" to int64"},

        {Bool(1), Str("true"), 0},
        {Bool(0), Str("TRUE"), -1},
        {Str("0.7"), Bool(1), 0},
        {Str("false"), Bool(1), -1},
        {Str("maybe"), Bool(1), 1},
        {Bool(1), Str("maybe"), 1, kEps, true, "unable to convert string \"maybe\" to bool"},
    });
}

TEST(ValueCompare, PairsWithoutOrder) {
    RunTable({
        {Ptr(0x10), Ptr(0x10), 0},
        {Ptr(0x10), Ptr(0x20), 1},
        {Ptr(0x20), Ptr(0x10), -1},
        {Ptr(uintptr_t(1) << 32), Ptr(1), -1},
        {Ptr(uintptr_t(1) << 32), Ptr((uintptr_t(1) << 32) | 1), 1},
        {Array(1), Array(1), 1},
        {Undefined(), Undefined(), 0},
        {NullObject(), NullObject(), 1},
        {Null(), Null(), 1},
        {Vec3(), Vec3(), 1},
        {Real(1), Undefined(), -1},
        {Undefined(), Real(1), 1},
        {Real(0), Ptr(0), -1},
        {I32(0), Ptr(0), 1},
        {Str("a"), Undefined(), 1},
        {Real(1), Array(1), -1},
        {Array(1), Real(1), 1},
        {Bool(1), Undefined(), 1},
        // Kinds past the table (iterator, unset) fall to the last row.
        {KindWord(VALUE_ITERATOR, 0), Real(0), 1},
        {Real(0), KindWord(VALUE_UNSET, 0), -1},
        {KindWord(VALUE_UNSET, 0), KindWord(VALUE_UNSET, 0), 1},
    });
}

TEST(ValueCompare, ArraysAreEqualOnlyAsTheSameRecord) {
    ScriptValue a, copy, other, none1, none2;
    Fill(&a, Array(1));
    copy = a;
    Fill(&other, Array(1));
    ASSERT_EQ(a.arr, copy.arr);
    EXPECT_EQ(ScriptValue_Compare(&a, &copy, kEps, true), 0);
    EXPECT_EQ(ScriptValue_Compare(&a, &other, kEps, true), 1);
    EXPECT_EQ(ScriptValue_Compare(&a, &a, kEps, true), 0);
    none1.kind = none2.kind = VALUE_ARRAY;
    none1.arr = none2.arr = nullptr;
    EXPECT_EQ(ScriptValue_Compare(&none1, &none2, kEps, true), 1);
    none1.kind = none2.kind = VALUE_UNDEFINED;
}

TEST(ValueCompare, MathEpsilonStartsAtOneHundredThousandth) {
    EXPECT_EQ(Math_GetEpsilon(), 0.00001);
    ScriptValue a, b;
    Fill(&a, Real(1));
    Fill(&b, Real(1.000009));
    EXPECT_EQ(ScriptValue_Compare(&a, &b, Math_GetEpsilon(), true), 0);
    Math_SetEpsilon(1e-9);
    EXPECT_EQ(ScriptValue_Compare(&a, &b, Math_GetEpsilon(), true), -1);
    Math_SetEpsilon(0.00001);
}

} // namespace
