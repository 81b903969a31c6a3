// Array built-ins: creation, writes into the shared record, growth, the
// out-of-range errors with their four numbers, pre and post forms, copies
// (also within one array) and comparison under the math epsilon.
#include <gtest/gtest.h>

#include "engine/Code/Code_Compare.h"
#include "support/BuiltinTestSupport.h"

using namespace builtintest;
using valuetest::Real;
using valuetest::Str;

namespace {

// Runs the array built-ins by name through the support helpers, then looks straight into the array
// record behind the value, so both the answer and the stored cells are checked. Length and Reals
// see row 0 only, while At reaches a cell in any row. A copied value points at the same record,
// which several tests use to watch a write through another variable. The tests share no arrays,
// but the math epsilon is global, so the last test puts it back.
int32_t Length(const ScriptValue& a) {
    return (a.arr != nullptr && a.arr->rowCount > 0) ? a.arr->rows[0].count : 0;
}

// Nothing is bounds-checked here: the record, row and column must exist. Tests that depend on a
// new size therefore assert Length before calling this.
const ScriptValue& At(const ScriptValue& a, int32_t row, int32_t column) {
    return a.arr->rows[row].elements[column];
}

// Takes the real field whatever the cell's kind, so a test that cares about the kind must check it
// separately. A null record gives an empty vector.
std::vector<double> Reals(const ScriptValue& a) {
    std::vector<double> out;
    for (int32_t i = 0; i < Length(a); ++i)
        out.push_back(At(a, 0, i).real);
    return out;
}

} // namespace

TEST(ArrayBuiltins, Create) {
    ScriptValue a = Call("array_create", {Real(3)});
    ASSERT_EQ(a.kind, VALUE_ARRAY);
    EXPECT_EQ(Reals(a), (std::vector<double>{0, 0, 0}));
    // Reals ignores the kind, so this loop is what shows the default cells are real zeros and not
    // undefined values.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(At(a, 0, i).kind, VALUE_REAL);

    ScriptValue s = Str("shared");
    ScriptValue b = Call("array_create", {Real(2), s});
    ASSERT_EQ(Length(b), 2);
    // The pointers are compared, not the text: both cells must hold the very string that was
    // passed as the fill value.
    EXPECT_EQ(At(b, 0, 0).str, s.str);
    EXPECT_EQ(At(b, 0, 1).str, s.str);

    // A zero or negative size is no error; it gives an array of length 0.
    for (double size : {0.0, -1.0}) {
        ScriptValue e = Call("array_create", {Real(size)});
        EXPECT_EQ(e.kind, VALUE_ARRAY);
        EXPECT_EQ(CallReal("array_length_1d", {e}), 0.0);
    }
}

TEST(ArrayBuiltins, WritesGoIntoTheSharedRecord) {
    ScriptValue a = RealArray({1, 2, 3});
    ScriptValue b = a; // the variable shares the record
    Call("array_set", {a, Real(0), Real(5)});
    EXPECT_EQ(At(b, 0, 0).real, 5.0);

    // Writing past the end grows the row to index + 1, here 10 + 1 = 11. Cells 3 to 9 were never
    // written and must read as real zeros; cell 5 stands for them.
    Call("array_set", {a, Real(10), Real(7)});
    ASSERT_EQ(Length(a), 11);
    EXPECT_EQ(At(a, 0, 10).real, 7.0);
    EXPECT_EQ(At(a, 0, 5).kind, VALUE_REAL);
    EXPECT_EQ(At(a, 0, 5).real, 0.0);
}

TEST(ArrayBuiltins, SizesAndReads) {
    ScriptValue a = RealArray({1, 2, 3});
    // The array has one row, so writing to row 2 makes the height 3. Row 1 comes into being empty,
    // row 2 gets columns 0 and 1, and row 0 keeps its three cells.
    Call("array_set_2D", {a, Real(2), Real(1), Real(9)});
    EXPECT_EQ(CallReal("array_length_1d", {a}), 3.0);
    EXPECT_EQ(CallReal("array_height_2d", {a}), 3.0);
    // With a second argument the height query answers 0 instead of 3.
    EXPECT_EQ(CallReal("array_height_2d", {a, Real(0)}), 0.0);
    EXPECT_EQ(CallReal("array_length_2d", {a, Real(2)}), 2.0);
    // An existing but empty row and the rows outside 0 to 2 give the same 0, without an error.
    EXPECT_EQ(CallReal("array_length_2d", {a, Real(1)}), 0.0);
    EXPECT_EQ(CallReal("array_length_2d", {a, Real(-1)}), 0.0);
    EXPECT_EQ(CallReal("array_length_2d", {a, Real(3)}), 0.0);
    // The length query answers 0 for a value that is not an array, where array_get raises an
    // error.
    EXPECT_EQ(CallReal("array_length_1d", {Real(4)}), 0.0);
    EXPECT_EQ(CallReal("array_get", {a, Real(1)}), 2.0);
    EXPECT_EQ(CallReal("array_get_2D", {a, Real(2), Real(1)}), 9.0);
    // A 2-D index is the combined index row x 32000 + column.
    EXPECT_EQ(CallReal("array_get", {a, Real(64001)}), 9.0);
}

TEST(ArrayBuiltins, PreAndPostForms) {
    ScriptValue a = RealArray({1});
    // The post form returns the value that was there before, 1, and stores 9; the pre form returns
    // the value it has just stored.
    EXPECT_EQ(CallReal("array_set_post", {a, Real(0), Real(9)}), 1.0);
    EXPECT_EQ(At(a, 0, 0).real, 9.0);
    EXPECT_EQ(CallReal("array_set_pre", {a, Real(0), Real(4)}), 4.0);
    EXPECT_EQ(At(a, 0, 0).real, 4.0);
    // Row 1 does not exist yet: the pre form creates it, which gives the post form on the next
    // line an old value, 6, to return.
    EXPECT_EQ(CallReal("array_set_2D_pre", {a, Real(1), Real(0), Real(6)}), 6.0);
    EXPECT_EQ(CallReal("array_set_2D_post", {a, Real(1), Real(0), Real(8)}), 6.0);
    EXPECT_EQ(At(a, 1, 0).real, 8.0);
    EXPECT_EQ(Call("array_set", {a, Real(0), Real(1)}).kind, VALUE_UNDEFINED);
}

TEST(ArrayBuiltins, Errors) {
    // Every case that passes this array shares its one record, so a stray write by any of them
    // shows in the checks after the loop.
    ScriptValue three = RealArray({1, 2, 3});
    ScriptValue noStorage;
    noStorage.kind = VALUE_ARRAY;
    noStorage.arr = nullptr;
    // Range messages give the row and column asked for, then the row count and that row's length,
    // with -1 when the row does not exist. Index 40000 is 1 x 32000 + 8000, so it reads [1,8000]
    // against [1,-1]. The whole text is compared, including the case of the built-in's name.
    struct {
        const char* name;
        std::vector<ScriptValue> args;
        const char* message;
    } cases[] = {
        {"array_set", {three, Real(-1), Real(0)}, "array_set :: variable Index [0,-1] out of range [1,3]"},
        {"array_set_post",
         {three, Real(5), Real(9)},
         "array_set_post :: variable Index [0,5] out of range [1,3]"},
        {"array_set_pre",
         {three, Real(-1), Real(9)},
         "array_set_pre :: variable Index [0,-1] out of range [1,3]"},
        {"array_get", {three, Real(3)}, "array_get :: Index [0,3] out of range [1,3]"},
        {"array_get", {three, Real(40000)}, "array_get :: Index [1,8000] out of range [1,-1]"},
        {"array_get_2D",
         {three, Real(0), Real(7)},
         "array_get_2d :: variable Index [0,7] out of range [1,3]"},
        {"array_set_2D",
         {three, Real(-1), Real(0), Real(1)},
         "array_set_2d :: variable Index [-1,0] out of range [1,-1]"},
        {"array_set_2D_post",
         {three, Real(4), Real(0), Real(1)},
         "array_set_2d_post :: variable Index [4,0] out of range [1,-1]"},
        {"array_get", {three, Real(0), Real(0)}, "array_get :: takes 2 arguments"},
        {"array_get", {Real(1), Real(0)}, "array_get :: argument 0 is not an array"},
        {"array_get", {noStorage, Real(0)}, "array_get :: takes 2 arguments"},
        {"array_get", {}, "array_get :: argument 0 is not an array"},
        {"array_get_2D", {three, Real(0)}, "array_get_2D :: takes 3 arguments"},
        {"array_set", {three, Real(0)}, "array_set :: takes 3 arguments"},
        {"array_set_2D_pre",
         {Str("x"), Real(0), Real(0), Real(0)},
         "array_set_2d :: argument 0 is not an array"},
        {"array_copy", {three, Real(0), three, Real(0)}, "array_copy :: takes 5 arguments"},
        {"array_copy",
         {three, Real(0), Real(1), Real(0), Real(1)},
         "array_copy :: argument 2 is not an array"},
        {"array_copy",
         {Real(1), Real(0), three, Real(0), Real(1)},
         "array_copy :: argument 0 is not an array"},
        {"array_equals", {three}, "array_equals :: takes 2 arguments"},
        {"array_equals", {three, Real(1)}, "array_equals :: argument 1 is not an array"},
        {"array_equals", {Real(1), three}, "array_equals :: argument 0 is not an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(CallCatching(c.name, c.args).error, c.message);
    }
    // Nothing was stored by the failed writes.
    EXPECT_EQ(Reals(three), (std::vector<double>{1, 2, 3}));
    // Reals covers row 0 only; this shows that the failed 2-D write to row 4 added no rows.
    EXPECT_EQ(three.arr->rowCount, 1);
}

TEST(ArrayBuiltins, Copy) {
    ScriptValue d = RealArray({7, 7, 7});
    ScriptValue s = RealArray({1, 2});
    // Three cells are asked for but the source has two, so the copy stops there and the last 7
    // stays.
    EXPECT_EQ(Call("array_copy", {d, Real(0), s, Real(0), Real(3)}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Reals(d), (std::vector<double>{1, 2, 7}));

    ScriptValue a = RealArray({1, 2, 3, 4});
    // The ranges overlap by two cells. Copying upwards in place would reread cells already
    // overwritten and give 1, 1, 1, 1.
    Call("array_copy", {a, Real(1), a, Real(0), Real(3)});
    EXPECT_EQ(Reals(a), (std::vector<double>{1, 1, 2, 3}));

    // Growing the destination within one array copies what was read.
    ScriptValue g = RealArray({1, 2});
    Call("array_copy", {g, Real(2), g, Real(0), Real(2)});
    EXPECT_EQ(Reals(g), (std::vector<double>{1, 2, 1, 2}));

    ScriptValue n = RealArray({5});
    Call("array_copy", {n, Real(-3), s, Real(0), Real(2)}); // negative places are skipped
    EXPECT_EQ(Reals(n), (std::vector<double>{5}));
    Call("array_copy", {n, Real(0), s, Real(0), Real(-1)});
    EXPECT_EQ(Reals(n), (std::vector<double>{5}));
}

TEST(ArrayBuiltins, EqualsUsesTheMathEpsilon) {
    // No ASSERT may come between this and the restore, since it would leave the test with the
    // changed epsilon still set.
    double saved = Math_GetEpsilon();
    ScriptValue a = RealArray({1, 2});
    ScriptValue b = RealArray({1, 2.000001});
    ScriptValue r = Call("array_equals", {a, b});
    EXPECT_EQ(r.kind, VALUE_BOOL);
    EXPECT_EQ(r.real, 1.0);
    // The second elements differ by 0.000001, which the starting epsilon accepts and 1e-9 does
    // not.
    Call("math_set_epsilon", {Real(1e-9)});
    EXPECT_EQ(Call("array_equals", {a, b}).real, 0.0);
    Math_SetEpsilon(saved);
    // The first two elements match, so the length alone makes these unequal.
    EXPECT_EQ(Call("array_equals", {a, RealArray({1, 2, 3})}).real, 0.0);
    // An array value with a null record must equal one created with size 0.
    ScriptValue empty;
    empty.kind = VALUE_ARRAY;
    empty.arr = nullptr;
    EXPECT_EQ(Call("array_equals", {empty, Call("array_create", {Real(0)})}).real, 1.0);
}
