// Arrays: exact growth, the combined index, the owner rule with copy on
// write, the index-error state and the error messages of indexed reads.
#include "engine/Code/ScriptValue.h"
#include "engine/Code/ValueTestSupport.h"
#include "engine/Function/Function_MathInternal.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t Index2(int32_t row, int32_t column) {
    return row * ARRAY_INDEX_ROW_STRIDE + column;
}

ScriptValue ArrayOf(std::initializer_list<double> xs) {
    ScriptValue v;
    int32_t i = 0;
    for (double x : xs)
        ScriptValue_SetReal(ScriptArray_ElementForWrite(&v, i++), x);
    return v;
}

double At(ScriptValue& v, int32_t index) {
    return v.arr->rows[index / 32000].elements[index % 32000].real;
}

void ExpectIndexError(int32_t row, int32_t column, int32_t rowCount, int32_t rowSize) {
    const ArrayIndexError& e = Array_IndexError();
    EXPECT_TRUE(e.set);
    EXPECT_EQ(e.row, row);
    EXPECT_EQ(e.column, column);
    EXPECT_EQ(e.rowCount, rowCount);
    EXPECT_EQ(e.rowSize, rowSize);
}

class ScriptArrayTest : public ::testing::Test {
protected:
    void SetUp() override { Array_IndexError() = ArrayIndexError{false, 0, 0, 0, 0}; }
};

} // namespace

TEST_F(ScriptArrayTest, GrowthIsExactAndZeroFilled) {
    ScriptValue v;
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&v, 5), 7);
    ASSERT_EQ(v.Kind(), VALUE_ARRAY);
    EXPECT_EQ(v.arr->refCount, 1);
    EXPECT_EQ(v.arr->owner, &v);
    ASSERT_EQ(v.arr->rowCount, 1);
    ASSERT_EQ(v.arr->rows[0].count, 6);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v.arr->rows[0].elements[i].kind, uint32_t{VALUE_REAL});
        EXPECT_EQ(v.arr->rows[0].elements[i].i64, 0);
        EXPECT_EQ(v.arr->rows[0].elements[i].flags, 0u);
    }
    EXPECT_EQ(At(v, 5), 7);

    ScriptValue two;
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&two, Index2(2, 1)), 3);
    ASSERT_EQ(two.arr->rowCount, 3);
    EXPECT_EQ(two.arr->rows[0].count, 0);
    EXPECT_EQ(two.arr->rows[0].elements, nullptr);
    EXPECT_EQ(two.arr->rows[1].count, 0);
    EXPECT_EQ(two.arr->rows[2].count, 2);
    EXPECT_EQ(two[Index2(2, 1)]->real, 3);
}

TEST_F(ScriptArrayTest, CopyMakesTheSourceTheOwnerWhenThereIsNone) {
    ScriptValue a = ArrayOf({1, 2, 3});
    a.arr->owner = nullptr;
    ScriptValue b(a);
    EXPECT_EQ(a.arr, b.arr);
    EXPECT_EQ(a.arr->refCount, 2);
    EXPECT_EQ(a.arr->owner, &a);
    ScriptValue c;
    c = b; // already owned: the owner stays
    EXPECT_EQ(a.arr->owner, &a);
    EXPECT_EQ(a.arr->refCount, 3);
}

TEST_F(ScriptArrayTest, NonOwnerGetsItsOwnCopyAtItsFirstWrite) {
    ScriptValue a = ArrayOf({1, 2, 3});
    ScriptValue b;
    b = a;
    ScriptArray* shared = a.arr;
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&b, 0), 99);
    ASSERT_NE(b.arr, shared);
    EXPECT_EQ(b.arr->refCount, 1);
    EXPECT_EQ(b.arr->owner, &b);
    EXPECT_EQ(shared->refCount, 1);
    EXPECT_EQ(At(a, 0), 1);
    EXPECT_EQ(At(b, 0), 99);
    EXPECT_EQ(At(b, 2), 3);
}

TEST_F(ScriptArrayTest, OwnerWritesInPlaceAndSharersSeeIt) {
    ScriptValue a = ArrayOf({1, 2, 3});
    ScriptValue b(a);
    ScriptValue_SetIndexed(&a, AddressOf(RealValue(50)), 1);
    EXPECT_EQ(a.arr, b.arr);
    EXPECT_EQ(At(b, 1), 50);
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&a, 3), 4);
    EXPECT_EQ(b.arr->rows[0].count, 4);
}

TEST_F(ScriptArrayTest, ReleasingTheOwnerLeavesSharersCopyingOnWrite) {
    ScriptValue a = ArrayOf({1, 2});
    ScriptValue b(a);
    ScriptValue c(a);
    ScriptArray* shared = a.arr;
    ScriptValue_Free(&a);
    EXPECT_EQ(shared->owner, nullptr);
    // Two unowned holders: the writer copies.
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&b, 0), 5);
    EXPECT_NE(b.arr, shared);
    EXPECT_EQ(At(c, 0), 1);
    // The last holder writes in place.
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&c, 0), 6);
    EXPECT_EQ(c.arr, shared);
    EXPECT_EQ(At(c, 0), 6);
}

TEST_F(ScriptArrayTest, CopyOnWriteCopiesElementsByTheCopyRules) {
    ScriptValue a;
    ScriptValue inner = ArrayOf({8});
    inner.arr->owner = nullptr;
    ScriptValue_SetIndexed(&a, &inner, 0);
    ScriptValue_Free(&inner);
    ScriptValue_SetString(ScriptArray_ElementForWrite(&a, 1), "text");
    ScriptArray* innerArray = a[0]->arr;
    ScriptString* text = a[1]->str;

    ScriptValue b(a);
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&b, 2), 1);
    ASSERT_NE(b.arr, a.arr);
    EXPECT_EQ(b[0]->arr, innerArray);
    EXPECT_EQ(innerArray->refCount, 2);
    EXPECT_EQ(innerArray->owner, a[0]) << "the old element owns an unowned inner array";
    EXPECT_EQ(b[1]->str, text);
    EXPECT_EQ(text->refCount, 2);
    ScriptValue_Free(&a);
    EXPECT_EQ(innerArray->owner, nullptr);
    EXPECT_EQ(text->refCount, 1);
    EXPECT_EQ(b[0]->arr->rows[0].elements[0].real, 8);
}

TEST_F(ScriptArrayTest, VariableReadOutOfRangeSetsTheIndexErrorState) {
    ScriptValue a = ArrayOf({1, 2, 3});
    ScriptValue out = StringValue("replaced");
    EXPECT_FALSE(ScriptValue_GetIndexed(&out, &a, 10));
    EXPECT_EQ(out.kind, uint32_t{VALUE_REAL});
    EXPECT_EQ(out.real, 0);
    ExpectIndexError(0, 10, 1, 3);

    struct Case {
        int32_t index, row, column, rowSize;
    } cases[] = {
        {Index2(4, 0), 4, 0, -1}, // a row that does not exist
        {-1, 0, -1, 3},           // truncating division: row 0, column -1
        {Index2(-1, 0), -1, 0, -1},
        {ARRAY_INDEX_NONE + 1, -67108, -27647, -1},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ScriptValue_GetIndexed(&out, &a, c.index)) << c.index;
        ExpectIndexError(c.row, c.column, 1, c.rowSize);
    }

    EXPECT_TRUE(ScriptValue_GetIndexed(&out, &a, 2));
    EXPECT_EQ(out.real, 3);
    EXPECT_TRUE(ScriptValue_GetIndexed(&out, &a, ARRAY_INDEX_NONE));
    EXPECT_EQ(out.arr, a.arr);
    EXPECT_EQ(a.arr->refCount, 2);
    // Reading a cell into itself keeps it whole.
    EXPECT_TRUE(ScriptValue_GetIndexed(&a, &a, ARRAY_INDEX_NONE));
    EXPECT_EQ(a.arr->refCount, 2);
}

TEST_F(ScriptArrayTest, NegativeWritesWriteNothing) {
    ScriptValue a = ArrayOf({1, 2, 3});
    ScriptValue_SetIndexed(&a, AddressOf(RealValue(9)), -2);
    EXPECT_EQ(a.arr->rows[0].count, 3);
    ExpectIndexError(0, -2, 1, 3);
    ScriptArray_SetElement(&a, AddressOf(RealValue(9)), Index2(-3, 0));
    ExpectIndexError(-3, 0, 1, -1);
    EXPECT_EQ(ScriptArray_ElementForWrite(&a, -1), nullptr);
    EXPECT_EQ(a.arr->rowCount, 1);
    EXPECT_EQ(a.arr->rows[0].count, 3);

    // Even a negative write turns a non-array into an array first.
    ScriptValue s = StringValue("x");
    EXPECT_EQ(ScriptArray_ElementForWrite(&s, -1), nullptr);
    EXPECT_EQ(s.Kind(), VALUE_ARRAY);
    EXPECT_EQ(s.arr->rowCount, 0);
}

TEST_F(ScriptArrayTest, IndexedWriteIntoAStringMakesAnArrayAndReleasesTheString) {
    ScriptValue keeper = StringValue("text");
    ScriptValue cell(keeper);
    cell.flags = JS_PROP_WRITABLE;
    ASSERT_EQ(keeper.str->refCount, 2);
    ScriptValue_SetIndexed(&cell, AddressOf(RealValue(4)), 1);
    EXPECT_EQ(keeper.str->refCount, 1);
    ASSERT_EQ(cell.Kind(), VALUE_ARRAY);
    EXPECT_EQ(cell.flags, 0u);
    EXPECT_EQ(cell.arr->owner, &cell);
    EXPECT_EQ(cell.arr->rows[0].count, 2);
    EXPECT_EQ(At(cell, 1), 4);

    ScriptValue whole;
    ScriptValue_SetIndexed(&whole, &keeper, ARRAY_INDEX_NONE);
    EXPECT_EQ(whole.str, keeper.str);
}

// A cell whose array has no record gets one at its first write: an element
// write clears the cell's flags as for a cell that held no array, an
// indexed variable write leaves them.
TEST_F(ScriptArrayTest, AFirstWriteIntoAnArrayWithoutRecord) {
    const uint32_t attributes = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;
    ScriptValue element;
    element.kind = VALUE_ARRAY;
    element.arr = nullptr;
    element.flags = attributes;
    ScriptValue_SetReal(ScriptArray_ElementForWrite(&element, 0), 2);
    EXPECT_EQ(element.flags, 0u);
    ASSERT_EQ(element.Kind(), VALUE_ARRAY);
    EXPECT_EQ(element.arr->owner, &element);
    EXPECT_EQ(At(element, 0), 2);

    ScriptValue indexed;
    indexed.kind = VALUE_ARRAY;
    indexed.arr = nullptr;
    indexed.flags = attributes;
    ScriptValue_SetIndexed(&indexed, AddressOf(RealValue(3)), 0);
    EXPECT_EQ(indexed.flags, attributes);
    ASSERT_EQ(indexed.Kind(), VALUE_ARRAY);
    EXPECT_EQ(At(indexed, 0), 3);
}

TEST_F(ScriptArrayTest, WritingAnElementOfTheSameArrayPastItsEnd) {
    // The value written lives in the block that the write reallocates.
    ScriptValue a;
    ScriptValue_SetString(ScriptArray_ElementForWrite(&a, 0), "first");
    ScriptValue_SetIndexed(&a, a[0], 500);
    ScriptArray_SetElement(&a, a[0], 900);
    EXPECT_STREQ(a[500]->str->text, "first");
    EXPECT_STREQ(a[900]->str->text, "first");
    EXPECT_EQ(a[0]->str->refCount, 3);
    // Overwriting an element with itself keeps its reference.
    ScriptValue_SetIndexed(&a, a[0], 0);
    EXPECT_EQ(a[0]->str->refCount, 3);
}

// Both messages give the array's row count as its size, a column missed
// in a row as well.
TEST_F(ScriptArrayTest, ArrayReadErrorsNameTheRequestAndTheRowCount) {
    ScriptValue a = ArrayOf({1, 2, 3});
    ScriptValue* got = &a;
    EXPECT_NE(RaisedError([&] {
                  got = a[Index2(1, 0)];
              }).find("first index out of bounds request 1 maximum size is 1"),
              std::string::npos);
    EXPECT_EQ(got, nullptr);
    EXPECT_NE(
        RaisedError([&] { got = a[7]; }).find("second index out of bounds request 0,7 maximum size is 1"),
        std::string::npos);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(RaisedError([&] { got = a[2]; }), "");
    EXPECT_EQ(got->real, 3);

    ScriptValue n = RealValue(1);
    EXPECT_NE(RaisedError([&] { got = n[0]; }).find("trying to index variable that is not an array"),
              std::string::npos);
    EXPECT_EQ(got, &n);

    ScriptValue out;
    EXPECT_NE(RaisedError([&] {
                  EXPECT_TRUE(ScriptValue_GetIndexed(&out, &n, 3));
              }).find("trying to index a variable which is not an array"),
              std::string::npos);
    EXPECT_EQ(out.real, 1);
}

TEST_F(ScriptArrayTest, ElementForReadNeverRaisesExceptForUnset) {
    ScriptValue a = ArrayOf({1, 2});
    ScriptValue n = RealValue(1);
    ScriptValue unset;
    ScriptValue_InitUnset(&unset);
    ScriptValue* got = &a;
    EXPECT_EQ(RaisedError([&] {
                  EXPECT_EQ(ScriptArray_ElementForRead(&a, 1)->real, 2);
                  EXPECT_EQ(ScriptArray_ElementForRead(&a, 2), nullptr);
                  EXPECT_EQ(ScriptArray_ElementForRead(&a, Index2(1, 0)), nullptr);
                  EXPECT_EQ(ScriptArray_ElementForRead(&n, 0), nullptr);
              }),
              "");
    EXPECT_NE(
        RaisedError([&] { got = ScriptArray_ElementForRead(&unset, 0); }).find("ARRAY argument is unset"),
        std::string::npos);
    EXPECT_EQ(got, nullptr);
    EXPECT_FALSE(Array_IndexError().set);
}

TEST_F(ScriptArrayTest, ReadingClaimsOwnershipOfAnUnownedArray) {
    ScriptValue a = ArrayOf({1});
    ScriptValue b(a);
    ScriptValue_Free(&a);
    ASSERT_EQ(b.arr->owner, nullptr);
    ScriptValue out;
    ScriptValue_GetIndexed(&out, &b, 0);
    EXPECT_EQ(b.arr->owner, &b);
    b.arr->owner = nullptr;
    (void)b[0];
    EXPECT_EQ(b.arr->owner, &b);
}

TEST_F(ScriptArrayTest, CopyOfNullArrayIsNull) {
    EXPECT_EQ(ScriptArray_Copy(nullptr, nullptr), nullptr);
}

// An element that owns an inner array moves with its row when a write past
// the row's end reallocates it, and its ownership goes along: once the outer
// array lets the inner one go it is owned by nobody, so the value that next
// shares it becomes its owner and writes into it in place for every holder.
TEST_F(ScriptArrayTest, AnElementsInnerArrayOwnershipMovesWithItsGrowingRow) {
    struct Case {
        const char* name;
        int32_t at;    // where the inner array lies
        int32_t grown; // the write that grows its row
    } cases[] = {
        {"one row", 0, 40},
        {"second row", Index2(1, 2), Index2(1, 300)},
        {"its own element written past the end", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptValue outer;
        {
            ScriptValue inner = ArrayOf({1});
            ScriptValue_SetIndexed(&outer, &inner, c.at);
        }
        // A read makes the element the owner of the array nobody owned.
        ScriptValue a;
        ASSERT_TRUE(ScriptValue_GetIndexed(&a, &outer, c.at));
        ASSERT_EQ(a.arr->owner, outer[c.at]);
        ScriptValue* const before = outer[c.at];
        if (c.grown >= 0) ScriptValue_SetIndexed(&outer, AddressOf(RealValue(5)), c.grown);
        else ScriptValue_SetIndexed(&outer, outer[c.at], c.at + 500);
        ASSERT_NE(outer[c.at], before) << "the row moved";
        EXPECT_EQ(a.arr->owner, outer[c.at]);
        ScriptValue_Free(&outer);
        ScriptValue b = a;
        ScriptValue_SetIndexed(&a, AddressOf(RealValue(9)), 0);
        EXPECT_EQ(a.arr, b.arr);
        EXPECT_EQ(At(b, 0), 9);
    }
}

namespace {

// Cell k of a one-row array: its address, read without handing it out.
ScriptValue* CellOf(ScriptValue& array, int32_t k) {
    return &array.arr->rows[0].elements[k];
}

// Grows the row by a write far past its end, which moves its block, without
// handing any cell out.
void GrowPastItsEnd(ScriptValue& array) {
    const int32_t end = array.arr->rows[0].count;
    ScriptValue_SetIndexed(&array, AddressOf(RealValue(5)), end + 200);
}

// Stores into cell k an array that nobody owns afterwards, and answers it.
ScriptArray* StoreAnArrayNobodyOwns(ScriptValue& array, int32_t k) {
    ScriptValue inner = ArrayOf({1});
    ScriptValue_SetIndexed(&array, &inner, k);
    ScriptArray* record = inner.arr;
    ScriptValue_Free(&inner);
    EXPECT_EQ(record->owner, nullptr);
    return record;
}

} // namespace

// Every way a cell of a row becomes the owner of an array, after a move that
// found no owner in the row: the next move of the row's block takes the
// ownership to the cell's new place, however the row came to know of it.
// (In the test build a move that finds an owner the row did not know of
// stops the program.)
TEST_F(ScriptArrayTest, ARowKnowsEveryCellThatBecameAnOwnerWhenItsBlockMoves) {
    constexpr int32_t k = 5;
    struct Case {
        const char* name;
        // Makes cell k of `array` the owner of an array and answers it;
        // `held` keeps what must outlive the step.
        ScriptArray* (*own)(ScriptValue& array, ScriptValue& held);
    } cases[] = {
        {"an element read",
         [](ScriptValue& array, ScriptValue& held) {
             ScriptArray* inner = StoreAnArrayNobodyOwns(array, k);
             ScriptValue_GetIndexed(&held, &array, k);
             return inner;
         }},
        {"a copy from a cell handed out for reading",
         [](ScriptValue& array, ScriptValue& held) {
             ScriptArray* inner = StoreAnArrayNobodyOwns(array, k);
             held = *ScriptArray_ElementForRead(&array, k);
             return inner;
         }},
        {"a copy from a cell handed out by the element read of compiled code",
         [](ScriptValue& array, ScriptValue& held) {
             ScriptArray* inner = StoreAnArrayNobodyOwns(array, k);
             held = *array[k];
             return inner;
         }},
        {"array_get",
         [](ScriptValue& array, ScriptValue& held) {
             ScriptArray* inner = StoreAnArrayNobodyOwns(array, k);
             ScriptValue args[2];
             args[0] = array;
             ScriptValue_SetReal(&args[1], k);
             F_array_get(held, nullptr, nullptr, 2, args);
             return inner;
         }},
        {"an array made by a write through a cell handed out for writing",
         [](ScriptValue& array, ScriptValue&) {
             ScriptValue* cell = ScriptArray_ElementForWrite(&array, k);
             ScriptValue_SetReal(ScriptArray_ElementForWrite(cell, 0), 1);
             return cell->arr;
         }},
        {"a copy on write of a shared element through a cell handed out",
         [](ScriptValue& array, ScriptValue& held) {
             // held owns an array that cell k shares, so a write through
             // the cell gets it a copy of its own.
             held = ArrayOf({1});
             ScriptValue_SetIndexed(&array, &held, k);
             ScriptValue* cell = ScriptArray_ElementForWrite(&array, k);
             ScriptValue_SetReal(ScriptArray_ElementForWrite(cell, 0), 2);
             EXPECT_NE(cell->arr, held.arr);
             return cell->arr;
         }},
        {"a copy on write of the row's own array, whose old elements become owners",
         [](ScriptValue& array, ScriptValue& held) {
             ScriptArray* inner = StoreAnArrayNobodyOwns(array, k);
             // held shares the outer array and writes: it gets a copy, and
             // the old elements, still the array's, own what they hold.
             held = array;
             ScriptValue_SetIndexed(&held, AddressOf(RealValue(3)), 0);
             EXPECT_NE(held.arr, array.arr);
             return inner;
         }},
        {"an owner let go and another made after it",
         [](ScriptValue& array, ScriptValue& held) {
             StoreAnArrayNobodyOwns(array, k + 1);
             ScriptValue first;
             ScriptValue_GetIndexed(&first, &array, k + 1);
             GrowPastItsEnd(array);
             // The owning cell is overwritten, and its array goes with it.
             ScriptValue_SetIndexed(&array, AddressOf(RealValue(0)), k + 1);
             GrowPastItsEnd(array);
             ScriptArray* inner = StoreAnArrayNobodyOwns(array, k);
             ScriptValue_GetIndexed(&held, &array, k);
             return inner;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptValue array;
        for (int32_t i = 0; i < 8; ++i)
            ScriptValue_SetIndexed(&array, AddressOf(RealValue(i)), i);
        GrowPastItsEnd(array);
        ScriptValue held;
        ScriptArray* inner = c.own(array, held);
        ASSERT_EQ(inner->owner, CellOf(array, k));
        // Twice: the row keeps knowing of an owner it has moved.
        for (int move = 0; move < 2; ++move) {
            ScriptValue* const before = CellOf(array, k);
            GrowPastItsEnd(array);
            ASSERT_NE(CellOf(array, k), before) << "the row moved";
            EXPECT_EQ(inner->owner, CellOf(array, k));
        }
        ScriptValue_Free(&array);
        ScriptValue_Free(&held);
    }
}

// Arrays in arrays: an inner array's row moves with its element owning the
// innermost array, and the outer row moves with its element owning the
// inner one; each ownership lands on its cell's new place.
TEST_F(ScriptArrayTest, NestedRowsTakeTheirOwnersAlongEachOnItsOwn) {
    ScriptValue outer;
    for (int32_t i = 0; i < 4; ++i)
        ScriptValue_SetIndexed(&outer, AddressOf(RealValue(i)), i);
    GrowPastItsEnd(outer);
    ScriptValue* cell = ScriptArray_ElementForWrite(&outer, 2);
    ScriptValue_SetReal(ScriptArray_ElementForWrite(cell, 3), 1);
    ScriptArray* inner = cell->arr;
    ScriptArray* innermost = StoreAnArrayNobodyOwns(*cell, 1);
    ScriptValue held;
    ScriptValue_GetIndexed(&held, cell, 1);
    ASSERT_EQ(innermost->owner, &inner->rows[0].elements[1]);
    ScriptValue_SetIndexed(cell, AddressOf(RealValue(7)), 400);
    EXPECT_EQ(innermost->owner, &inner->rows[0].elements[1]);
    GrowPastItsEnd(outer);
    EXPECT_EQ(inner->owner, CellOf(outer, 2));
    EXPECT_EQ(innermost->owner, &inner->rows[0].elements[1]);
    // Letting the outer array go lets the inner ones go in turn.
    ScriptValue_Free(&outer);
    EXPECT_EQ(innermost->owner, nullptr);
    ScriptValue other = held;
    ScriptValue_SetIndexed(&held, AddressOf(RealValue(9)), 0);
    EXPECT_EQ(held.arr, other.arr);
    EXPECT_EQ(At(other, 0), 9);
}
