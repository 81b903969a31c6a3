// The arithmetic operators of script values: one table of kind pairs per
// operator (result kind and payload, or the error text and what the left
// value holds when errors are captured), the plain-number additions, the
// two-operand forms, integer wrap-around and the division cases that must
// never trap.
#include <climits>
#include <cmath>
#include <limits>

#include "engine/Code/Code_Operators.h"
#include "support/ValueTestKit.h"

using namespace optest;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
// NaN is unequal to itself, so rows that expect it rely on Matches treating NaN specially and not
// using a plain ==.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

enum class Op { Add, Sub, Mul, Div, Mod };

// One table row. It stays an aggregate so that rows can be brace lists; a row with three entries
// takes the empty default for error, which RunTable reads as "this pair raises nothing".
struct OperatorCase {
    Operand left;
    Operand right;
    Operand expected; // the left value afterwards (with errors captured, for error rows)
    const char* error = "";
};

// Picks the compound operator from a run-time value, so that one RunTable serves all five. The
// left value is changed in place.
void Apply(Op op, ScriptValue* left, const ScriptValue* right) {
    switch (op) {
    case Op::Add:
        *left += *right;
        break;
    case Op::Sub:
        *left -= *right;
        break;
    case Op::Mul:
        *left *= *right;
        break;
    case Op::Div:
        *left /= *right;
        break;
    case Op::Mod:
        *left %= *right;
        break;
    }
}

// Each row runs twice: once with the process exit captured to read the
// error's text, once with errors captured to read the resulting value.
void RunTable(Op op, const std::vector<OperatorCase>& cases) {
    for (size_t i = 0; i < cases.size(); ++i) {
        const OperatorCase& c = cases[i];
        SCOPED_TRACE("row " + std::to_string(i));
        ScriptValue left;
        ScriptValue right;
        Fill(&left, c.left);
        Fill(&right, c.right);
        EXPECT_EQ(RaisedMessage([&] { Apply(op, &left, &right); }), c.error);

        // The first run may have changed left, so it is refilled: without this, Real(7.5) +=
        // Real(2) would end at 11.5 and not 9.5. right is not refilled, so the check on it at the
        // end of the row covers both runs.
        Fill(&left, c.left);
        bool raised = RaisedInCapture([&] { Apply(op, &left, &right); });
        EXPECT_EQ(raised, c.error[0] != '\0');
        // Error rows are compared too: what a failed operator leaves in the left value is part of
        // the expected behaviour.
        EXPECT_TRUE(Matches(left, c.expected)) << Describe(left);
        EXPECT_TRUE(Matches(right, c.right)) << "right operand changed: " << Describe(right);
    }
}

// Real and Bool on the left keep their kind, even when a Bool's payload becomes 2. I32 and I64
// keep theirs for integer right values and turn into Real for a Real one, so I32 += I64 stays 32
// bits wide. A numeric text on the right is read as a number, but a string on the left refuses a
// number.
TEST(ValueOperators, AddInPlace) {
    // A pointer on the right counts as its address: 7.5 + 0x40 is 7.5 + 64 = 71.5. Integer sums
    // wrap, a string without a record or text adds nothing, and refused pairs leave the left value
    // as it was. Messages print the real 2 as "2" but 2.5 as "2.50".
    RunTable(
        Op::Add,
        {
            {Real(7.5), Real(2), Real(9.5)},
            {Real(7.5), Bool(1), Real(8.5)},
            {Real(1.5), Str("2"), Real(3.5)},
            {Real(7.5), I32(7), Real(14.5)},
            {Real(7.5), I64(10), Real(17.5)},
            {Real(7.5), Ptr(0x40), Real(71.5)},
            {Real(7.5), Undefined(), Real(7.5), "REAL argument is undefined"},
            {Bool(1), Real(1), Bool(2)},
            {Bool(1), I32(1), Bool(2)},
            {Str("2"), Real(1.5), Str("2"), "unable to add a number to string"},
            {Str("2"), Undefined(), Str("2"), "unable to add a number to string"},
            {Str("ab"), Str("cd"), Str("abcd")},
            {Str("ab"), StrNoText(), Str("ab")},
            {StrNoRecord(), Str("cd"), Str("cd")},
            {StrNoText(), StrNoRecord(), StrNoText()},
            {I32(7), Real(0.5), Real(7.5)},
            {I32(7), I32(3), I32(10)},
            {I32(7), I64(10), I32(17)},
            {I32(7), Str("5"), I32(12)},
            {I32(7), Bool(1), I32(8)},
            {I32(INT32_MAX), I32(1), I32(INT32_MIN)},
            {I64(10), Real(0.5), Real(10.5)},
            {I64(10), I32(-3), I64(7)},
            {I64(10), I64(int64_t(1) << 40), I64((int64_t(1) << 40) + 10)},
            {I64(10), Str("5"), I64(15)},
            {I64(INT64_MAX), I32(1), I64(INT64_MIN)},
            {Ptr(0x40), Real(2), Ptr(0x40), "invalid type for += lhs=0x40 (type=3), rhs=2 (type=0)"},
            {Array(), Real(2), Array(), "invalid type for += lhs={ { 1 },  } (type=2), rhs=2 (type=0)"},
            {NullObject(), Real(2), NullObject(), "invalid type for += lhs=null (type=6), rhs=2 (type=0)"},
            {Null(), Real(2), Null(), "invalid type for += lhs= (type=12), rhs=2 (type=0)"},
            {Vec3(), Real(2.5), Vec3(), "invalid type for += lhs= (type=4), rhs=2.50 (type=0)"},
            {Undefined(), Real(2), Undefined(), "unable to add undefined to a string"},
        });
}

// Unlike addition, subtraction turns a string on the left into a number: "5" - "1.5" becomes
// Real(3.5). A Bool can end up with a fraction, 1 - 0.5 giving Bool(0.5).
TEST(ValueOperators, SubtractInPlace) {
    // A text that isn't a number has two outcomes once the error is captured. On the right,
    // Real(7.5) - "abc" leaves 7.5; on the left, "x" - 1 ends as Real(-1), the same as 0 - 1.
    RunTable(Op::Sub,
             {
                 {Real(7.5), Real(2), Real(5.5)},
                 {Bool(1), Real(0.5), Bool(0.5)},
                 {Real(7.5), Str("2"), Real(5.5)},
                 {Real(7.5), Str("abc"), Real(7.5), "unable to convert string \"abc\" to number"},
                 {Str("5"), I32(2), Real(3)},
                 {Str("5"), Str("1.5"), Real(3.5)},
                 {Str("x"), Real(1), Real(-1), "unable to convert string \"x\" to number"},
                 {I32(7), Real(0.5), Real(6.5)},
                 {I32(7), I32(10), I32(-3)},
                 {I32(7), I64(2), I32(5)},
                 {I32(7), Bool(1), I32(6)},
                 {I32(INT32_MIN), I32(1), I32(INT32_MAX)},
                 {I64(10), Real(0.5), Real(9.5)},
                 {I64(10), I32(3), I64(7)},
                 {I64(10), I64(-5), I64(15)},
                 {I64(INT64_MIN), I64(1), I64(INT64_MAX)},
                 {Ptr(0x40), Real(2), Ptr(0x40), "invalid type for -= lhs=0x40 (type=3), rhs=2 (type=0)"},
                 {Array(), I32(2), Array(), "invalid type for -= lhs={ { 1 },  } (type=2), rhs=2 (type=7)"},
                 {Null(), Real(2), Null(), "invalid type for -= lhs= (type=12), rhs=2 (type=0)"},
                 {Undefined(), Real(2), Undefined(), "unable to add undefined to a string"},
             });
}

TEST(ValueOperators, MultiplyInPlace) {
    // The refused repetition would need 3 * 1e9 = 3000000000 bytes, above INT32_MAX (2147483647).
    // With marker bits set, 2 * "4" gives 8 and the bits stay in the kind word. Products wrap in
    // the width of the result: 0x10000 * 0x10000 is 2^32, whose low 32 bits are 0.
    RunTable(Op::Mul,
             {
                 {Real(3), Str("ab"), Str("ababab")},
                 {Real(2.9), Str("ab"), Str("abab")},
                 {I32(2), Str("ab"), Str("abab")},
                 {I64(2), Str("xy"), Str("xyxy")},
                 {Bool(1), Str("ab"), Str("ab")},
                 {Real(0), Str("ab"), Str("")},
                 {Real(-1), Str("ab"), Str("")},
                 {Real(3), StrNoRecord(), Str("")},
                 // A text longer than a string record can hold is refused, not overflowed.
                 {Real(1e9), Str("abc"), Real(1e9), "unable to make a string of 3000000000 bytes"},
                 // Marker bits above the kind: not repeated, the text is read as a number.
                 {KindWord(0x01000000, 2), Str("ab"), KindWord(0x01000000, 0),
                  "unable to convert string \"ab\" to number"},
                 {KindWord(0x01000000, 2), Str("4"), KindWord(0x01000000, 8)},
                 {Str("ab"), Real(3), Str("ab"), "invalid type for *= lhs=ab (type=1), rhs=3 (type=0)"},
                 {Real(2.5), Real(4), Real(10)},
                 {Bool(1), Real(3), Bool(3)},
                 {Real(2.5), I32(2), Real(5)},
                 {I32(3), I64(5), I64(15)},
                 {I32(-3), I64(int64_t(1) << 40), I64(-(int64_t(3) << 40))},
                 {I32(3), I32(4), I32(12)},
                 {I32(0x10000), I32(0x10000), I32(0)},
                 {I32(3), Real(0.5), Real(1.5)},
                 {I32(3), Bool(1), Real(3)},
                 {I64(5), I64(6), I64(30)},
                 {I64(5), I32(-2), I64(-10)},
                 {I64(int64_t(1) << 32), I64(int64_t(1) << 32), I64(0)},
                 {I64(5), Real(0.5), Real(2.5)},
                 {Ptr(0x40), Real(2), Ptr(0x40), "invalid type for *= lhs=0x40 (type=3), rhs=2 (type=0)"},
                 {Array(), Real(2), Array(), "invalid type for *= lhs={ { 1 },  } (type=2), rhs=2 (type=0)"},
             });
}

// Integer quotients are cut toward zero, -7 / 2 giving -3, and I32 / I64 widens to I64. An integer
// zero divisor isn't an error: the result becomes a Real infinity with the sign of the left value,
// or NaN for 0 / 0.
TEST(ValueOperators, DivideInPlace) {
    // INT32_MIN / -1 would be 2^31, which I32 cannot hold, so the expected result wraps back to
    // INT32_MIN. A pointer divisor depends on the left kind: Real, Bool and I64 refuse it, while
    // I32(7) / 0x40 is 7 / 64 = Real(0.109375).
    RunTable(Op::Div,
             {
                 {Real(7), Ptr(0x40), Real(7), "invalid type for /= lhs=7 (type=0), rhs=0x40 (type=3)"},
                 {Bool(1), Ptr(0x40), Bool(1), "invalid type for /= lhs=1 (type=13), rhs=0x40 (type=3)"},
                 {Real(7), Real(2), Real(3.5)},
                 {Bool(1), Real(2), Bool(0.5)},
                 {Real(1), Real(0), Real(kInf)},
                 {Real(-1), Real(0), Real(-kInf)},
                 {Real(0), Real(0), Real(kNaN)},
                 {Str("7"), I32(2), Real(3.5)},
                 {I32(7), I32(2), I32(3)},
                 {I32(-7), I32(2), I32(-3)},
                 {I32(7), Real(2), Real(3.5)},
                 {I32(-6), I64(4), I64(-1)},
                 {I32(7), Ptr(0x40), Real(0.109375)},
                 {I64(7), Ptr(0x40), I64(7), "invalid type for /= lhs=7 (type=10), rhs=0x40 (type=3)"},
                 {I64(-7), I64(2), I64(-3)},
                 {I64(7), I32(-2), I64(-3)},
                 {I64(7), Real(2), Real(3.5)},
                 // The quotients that would trap in hardware.
                 {I32(INT32_MIN), I32(-1), I32(INT32_MIN)},
                 {I64(INT64_MIN), I64(-1), I64(INT64_MIN)},
                 {I64(INT64_MIN), I32(-1), I64(INT64_MIN)},
                 {I32(7), I32(0), Real(kInf)},
                 {I32(-7), I32(0), Real(-kInf)},
                 {I32(0), I32(0), Real(kNaN)},
                 {I32(7), I64(0), Real(kInf)},
                 {I64(-7), I64(0), Real(-kInf)},
                 {I64(7), I32(0), Real(kInf)},
                 {Array(), Real(2), Array(), "invalid type for /= lhs={ { 1 },  } (type=2), rhs=2 (type=0)"},
                 {Undefined(), Real(2), Undefined(), "unable to add undefined to a string"},
             });
}

// The remainder takes the sign of the left value: -7.5 % 2 is -1.5 and 7 % -4 is 3. In contrast to
// division, I32 refuses a pointer here and a zero divisor raises an error.
TEST(ValueOperators, RemainderInPlace) {
    // After a captured zero divisor the left value is NaN if a real took part (a numeric string
    // counts as one) and integer 0 otherwise, as I64 when either side is I64. INT32_MIN % -1 is 0,
    // but the plain C++ operator can't be used for it because the matching quotient overflows.
    RunTable(
        Op::Mod,
        {
            {Real(7.5), Ptr(0x40), Real(7.5), "invalid type for %= lhs=7.50 (type=0), rhs=0x40 (type=3)"},
            {Real(7.5), Real(2), Real(1.5)},
            {Real(-7.5), Real(2), Real(-1.5)},
            {Bool(1), Real(0.75), Bool(0.25)},
            {Real(7.5), Real(0), Real(kNaN), "unable to mod by 0"},
            {Str("7"), I32(4), Real(3)},
            {Str("7"), Real(0), Real(kNaN), "unable to mod by 0"},
            {I32(7), Ptr(0x40), I32(7), "invalid type for %= lhs=7 (type=7), rhs=0x40 (type=3)"},
            {I32(-7), I64(4), I64(-3)},
            {I32(7), I32(-4), I32(3)},
            {I32(7), Real(2.5), Real(2)},
            {I32(7), Real(0), Real(kNaN), "unable to mod by 0"},
            {I64(7), Ptr(0x40), I64(7), "invalid type for %= lhs=7 (type=10), rhs=0x40 (type=3)"},
            {I64(-7), I64(4), I64(-3)},
            {I64(7), I32(4), I64(3)},
            {I64(7), Real(2.5), Real(2)},
            // Remainders that would trap in hardware.
            {I32(INT32_MIN), I32(-1), I32(0)},
            {I64(INT64_MIN), I64(-1), I64(0)},
            {I64(INT64_MIN), I32(-1), I64(0)},
            {I32(7), I32(0), I32(0), "unable to mod by 0"},
            {I32(7), I64(0), I64(0), "unable to mod by 0"},
            {I64(7), I64(0), I64(0), "unable to mod by 0"},
            {I64(7), I32(0), I64(0), "unable to mod by 0"},
            {Null(), Real(2), Null(), "invalid type for %= lhs= (type=12), rhs=2 (type=0)"},
        });
}

// The plain-number additions look at the whole kind word.
TEST(ValueOperators, AddPlainNumber) {
    struct Case {
        Operand left;
        bool isInt;
        double number;
        Operand expected;
        const char* error = "";
    };
    // On I32 the int overload stays I32 and wraps, while the double overload cuts the number
    // toward zero and yields a Real: 5 + 2.7 is Real(7). I64(10) + 0.5 keeps the fraction. The
    // marked kind word is refused although its message says type=0, because the message shows the
    // kind without the upper bits. An int on the right is reported as type=0 too.
    const Case cases[] = {
        {Real(1.5), true, 2, Real(3.5)},
        {Bool(1), true, 1, Bool(2)},
        {I32(INT32_MAX), true, 1, I32(INT32_MIN)},
        {I64(10), true, -3, I64(7)},
        {Str("a"), true, 1, Str("a"), "unable to add a number to string"},
        {Array(), true, 1, Array(), "invalid type for += lhs={ { 1 },  } (type=2), rhs=1 (type=0)"},
        {KindWord(0x01000000, 2), true, 1, KindWord(0x01000000, 2),
         "invalid type for += lhs=2 (type=0), rhs=1 (type=0)"},
        {Undefined(), true, 1, Undefined(), "unable to add undefined to a string"},
        {Real(1.5), false, 0.25, Real(1.75)},
        {Bool(1), false, 1, Bool(2)},
        {I32(5), false, 2.7, Real(7)},
        {I32(-5), false, -2.7, Real(-7)},
        {I64(10), false, 0.5, Real(10.5)},
        {Str("a"), false, 1, Str("a"), "unable to add a number to string"},
        {Null(), false, 1.5, Null(), "invalid type for += lhs= (type=12), rhs=1.50 (type=0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        ScriptValue left;
        auto apply = [&] {
            // Without the cast in the int branch, += would pick the double overload and the isInt
            // rows would test the wrong one.
            if (c.isInt)
                left += static_cast<int>(c.number);
            else
                left += c.number;
        };
        Fill(&left, c.left);
        EXPECT_EQ(RaisedMessage(apply), c.error);
        Fill(&left, c.left);
        EXPECT_EQ(RaisedInCapture(apply), c.error[0] != '\0');
        EXPECT_TRUE(Matches(left, c.expected)) << Describe(left);
    }
}

// The operands are filled once and shared by the rows, so a form that wrote to one would upset
// later rows as well as the checks after the loop.
TEST(ValueOperators, TwoOperandForms) {
    ScriptValue a, b;
    Fill(&a, Str("a"));
    Fill(&b, Str("b"));
    ScriptValue i5, i7, i2, s2, sab, l7, i4;
    Fill(&i5, I32(5));
    Fill(&i7, I32(7));
    Fill(&i2, I32(2));
    Fill(&i4, I32(4));
    Fill(&l7, I64(7));
    Fill(&s2, Str("2"));
    Fill(&sab, Str("ab"));
    ScriptValue r15;
    Fill(&r15, Real(1.5));

    struct Case {
        const char* name;
        std::function<ScriptValue()> form;
        Operand expected;
    };
    // Order matters with plain numbers: i5 + 2 uses the int addition and stays I32(7), but 2 + i5
    // starts from a real and gives Real(7). i5 + 2.7 loses its fraction as in the in-place form,
    // while i5 - 0.5 keeps it and gives Real(4.5).
    const Case cases[] = {
        {"value + value", [&] { return r15 + s2; }, Real(3.5)},
        {"string + string", [&] { return a + b; }, Str("ab")},
        {"value + int", [&] { return i5 + 2; }, I32(7)},
        {"value + double", [&] { return i5 + 2.7; }, Real(7)},
        {"int + value", [&] { return 2 + i5; }, Real(7)},
        {"double + value", [&] { return 0.5 + s2; }, Real(2.5)},
        {"value - value", [&] { return i7 - i2; }, I32(5)},
        {"value - int (right becomes a real)", [&] { return i5 - 2; }, Real(3)},
        {"value - double", [&] { return i5 - 0.5; }, Real(4.5)},
        {"int - value", [&] { return 10 - i5; }, Real(5)},
        {"double - value", [&] { return 0.5 - s2; }, Real(-1.5)},
        {"value * value", [&] { return i7 * i2; }, I32(14)},
        {"value * int (right becomes a real)", [&] { return i5 * 2; }, Real(10)},
        {"int * string repeats", [&] { return 3 * sab; }, Str("ababab")},
        {"double * string repeats", [&] { return 2.0 * sab; }, Str("abab")},
        {"value / value", [&] { return i7 / i2; }, I32(3)},
        {"value / double", [&] { return i7 / 2.0; }, Real(3.5)},
        {"double / value", [&] { return 7.0 / i2; }, Real(3.5)},
        {"value % value", [&] { return l7 % i4; }, I64(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptValue result = c.form();
        EXPECT_TRUE(Matches(result, c.expected)) << Describe(result);
    }
    // The operands are left as they were, and the string records unshared.
    EXPECT_TRUE(Matches(a, Str("a")));
    EXPECT_TRUE(Matches(i5, I32(5)));
    EXPECT_TRUE(Matches(sab, Str("ab")));
    // A count of 1 means that the joined and repeated results hold no reference to the operands'
    // records.
    EXPECT_EQ(a.str->refCount, 1);
    EXPECT_EQ(sab.str->refCount, 1);

    // Multiplying by a string doesn't commute: 3 * sab repeats the text, sab * 3 raises. The int 3
    // is reported as type=0 because it becomes a real first.
    EXPECT_EQ(RaisedMessage([&] {
                  ScriptValue r = sab * 3;
                  (void)r;
              }),
              "invalid type for *= lhs=ab (type=1), rhs=3 (type=0)");
}

TEST(ValueOperators, StringResultsManageTheirRecords) {
    ScriptValue v, shared;
    Fill(&v, Str("ab"));
    shared = v;
    ASSERT_EQ(v.str, shared.str);
    ASSERT_EQ(v.str->refCount, 2);

    // Joining makes a new record and drops one reference to the old one.
    ScriptValue c;
    Fill(&c, Str("c"));
    // The record is shared at this point, so editing "ab" in place would make shared read "abc"
    // too. Its count falls from 2 to 1 as v moves on.
    v += c;
    EXPECT_TRUE(Matches(v, Str("abc")));
    EXPECT_TRUE(Matches(shared, Str("ab")));
    EXPECT_EQ(shared.str->refCount, 1);
    EXPECT_EQ(v.str->refCount, 1);

    // Joining a value with itself reads both sides before the old record goes.
    v += v;
    // Releasing the left record first would destroy the right operand as well, since both are v
    // and the count is 1.
    EXPECT_TRUE(Matches(v, Str("abcabc")));

    // A string that becomes a number lets go of its record.
    ScriptValue five, number;
    Fill(&five, Str("5"));
    number = five;
    ASSERT_EQ(five.str->refCount, 2);
    ScriptValue one;
    Fill(&one, Real(1));
    // "5" is read as 5, and 5 - 1 makes Real(4). Overwriting the payload without a release would
    // leave five's record at 2.
    number -= one;
    EXPECT_TRUE(Matches(number, Real(4)));
    EXPECT_EQ(five.str->refCount, 1);

    // Repetition replaces a number with a fresh record.
    ScriptValue count;
    Fill(&count, Real(2));
    count *= shared;
    EXPECT_TRUE(Matches(count, Str("abab")));
    EXPECT_EQ(count.str->refCount, 1);
    EXPECT_EQ(count.str->length, 4);
}

} // namespace
