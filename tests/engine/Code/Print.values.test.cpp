// Printed form of values: numbers, strings, arrays (with the cycle guard),
// objects through their toString, the append buffer's growth and the text
// builder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Print.h"
#include "support/ConversionTestSupport.h"

using namespace valuetest;

namespace {

// The text is copied into a std::string before the block goes back to CString_Free, so a caller
// holds nothing to release. FakeToString calls this too, so it can run inside another print.
std::string Printed(const ScriptValue& v) {
    char* text = ScriptValue_PrintToBlock(&v, 4);
    std::string s = text;
    CString_Free(text);
    return s;
}

// An array record built by hand, so that shapes the runtime's own writers
// would not make (an array inside itself) can be printed. Array values that
// refer to such records are cleared before they are destroyed.
class HandArray {
public:
    // The row entries point into the element vectors and the record points at the row vector, so
    // neither may be resized after this. A copied HandArray would still point at the source's
    // rows.
    explicit HandArray(std::vector<std::vector<ScriptValue>> rows) : m_elements(std::move(rows)) {
        for (auto& r : m_elements)
            m_rows.push_back({static_cast<int32_t>(r.size()), 0, r.data()});
        m_record.refCount = 1;
        m_record.rows = m_rows.data();
        m_record.owner = nullptr;
        m_record.printStamp = 0;
        m_record.rowCount = static_cast<int32_t>(m_rows.size());
    }
    // This body runs before the element vectors are destroyed. Slots written by Put took no
    // reference, so they must be undefined by then, or their destruction would release a record or
    // object that was never counted.
    ~HandArray() {
        for (auto& r : m_elements) {
            for (auto& v : r) {
                if (v.Kind() == VALUE_ARRAY || v.Kind() == VALUE_OBJECT) Forget(&v);
            }
        }
    }
    ScriptArray* Record() { return &m_record; }
    // Writes an array or object reference into an element without the copy
    // rules (no reference count, owner or write barrier).
    void Put(size_t row, size_t column, uint32_t kind, void* p) {
        // The old content is overwritten without being released, so a slot should hold something
        // that needs no release. The tests fill such slots with Undefined() first.
        ScriptValue& slot = m_elements[row][column];
        slot.ptr = p;
        slot.kind = kind;
    }

    // The value takes no count on the record, so each one has to go through Forget before it
    // leaves scope. A null record is allowed and gives an array value with no record behind it.
    static ScriptValue ValueOf(ScriptArray* record) {
        ScriptValue v;
        v.arr = record;
        v.kind = VALUE_ARRAY;
        return v;
    }
    // Writes the fields directly instead of assigning, so nothing is released for the pointer the
    // value held.
    static void Forget(ScriptValue* v) {
        v->i64 = 0;
        v->kind = VALUE_UNDEFINED;
    }

private:
    std::vector<std::vector<ScriptValue>> m_elements;
    std::vector<ScriptArrayRow> m_rows;
    ScriptArray m_record;
};

std::vector<ScriptValue> Reals(std::initializer_list<double> xs) {
    std::vector<ScriptValue> v;
    for (double x : xs)
        v.push_back(Real(x));
    return v;
}

} // namespace

TEST(PrintedForm, Scalars) {
    const double inf = std::numeric_limits<double>::infinity();
    int object = 0;
    // Whole numbers that fit a 64-bit integer print without decimals and other finite ones with
    // two: -9223372036854775808 still fits, while 1e19 does not and gains ".00". 1.005 gives
    // "1.00" because the nearest double lies slightly below it.
    const struct {
        ScriptValue value;
        const char* text;
    } cases[] = {
        {Real(3.0), "3"},
        {Real(2.5), "2.50"},
        {Real(-0.5), "-0.50"},
        {Real(-0.0), "0"},
        {Real(1.005), "1.00"},
        {Real(1e15), "1000000000000000"},
        {Real(-9223372036854775808.0), "-9223372036854775808"},
        {Real(1e19), "10000000000000000000.00"},
        {Real(std::nan("")), "NaN"},
        {Real(inf), "inf"},
        {Real(-inf), "-inf"},
        {Bool(true), "1"},
        {Bool(false), "0"},
        {Str("héllo"), "héllo"},
        {Str(""), ""},
        {NullStr(), ""},
        {Undefined(), "undefined"},
        {Int32(-42), "-42"},
        {Int64(-(1ll << 62)), "-4611686018427387904"},
        {Ptr(reinterpret_cast<void*>(static_cast<uintptr_t>(0x12345678ABCull))), "0x12345678abc"},
        {Object(nullptr), "null"},
        {Object(&object), ""}, // no object runtime yet: no toString to call
        {OfKind(VALUE_VEC3), ""},
        {OfKind(VALUE_NULL), ""},
        {OfKind(VALUE_ITERATOR), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Printed(c.value), c.text) << c.text;
}

TEST(PrintedForm, BoolPrintsByItsDouble) {
    ScriptValue odd = Bool(false);
    // 0.25 tells a test for non-zero apart from a conversion to an integer, which would give 0.
    odd.real = 0.25;
    EXPECT_EQ(Printed(odd), "1");
}

TEST(PrintedForm, UnsetRaises) {
    char* start = CString_Alloc(8);
    char* cursor = start;
    size_t capacity = 8;
    *cursor = '\0';
    ScriptValue v = Unset();
    EXPECT_EQ(ErrorMessageOf([&] { ScriptValue_AppendText(&cursor, &start, &capacity, &v); }),
              "STRING argument is unset");
    // The raise happens before anything is written, and the block still belongs to the caller, who
    // frees it.
    EXPECT_STREQ(start, "");
    CString_Free(start);
}

// The outer pair is "{ " and " }", and each row adds "{ ", its elements joined by commas, and " },
// ". The last row keeps its separator, which is why two spaces come before the final brace. With
// no rows, only "{  }" is left.
TEST(PrintedForm, Arrays) {
    HandArray oneRow({Reals({1, 2, 3})});
    HandArray twoRows({Reals({1, 2}), Reals({3})});
    HandArray empty(std::vector<std::vector<ScriptValue>>{});
    // One row with no elements, unlike the record above, which has no rows at all.
    HandArray emptyRow(std::vector<std::vector<ScriptValue>>(1));
    HandArray mixed({{Str("a"), Real(0.5), Undefined(), Bool(true)}});
    const struct {
        ScriptArray* record;
        const char* text;
    } cases[] = {
        {oneRow.Record(), "{ { 1,2,3 },  }"},
        {twoRows.Record(), "{ { 1,2 }, { 3 },  }"},
        {empty.Record(), "{  }"},
        {emptyRow.Record(), "{ {  },  }"},
        {mixed.Record(), "{ { a,0.50,undefined,1 },  }"},
        {nullptr, "{  }"},
    };
    for (const auto& c : cases) {
        ScriptValue v = HandArray::ValueOf(c.record);
        EXPECT_EQ(Printed(v), c.text);
        HandArray::Forget(&v);
    }
}

TEST(PrintedForm, NestedArraysAndCycles) {
    HandArray inner({Reals({7})});
    // outer = { { inner, inner, outer } }: the sibling prints in full, the
    // enclosing one as an empty pair.
    HandArray outer({{Undefined(), Undefined(), Undefined()}});
    outer.Put(0, 0, VALUE_ARRAY, inner.Record());
    outer.Put(0, 1, VALUE_ARRAY, inner.Record());
    outer.Put(0, 2, VALUE_ARRAY, outer.Record());
    ScriptValue v = HandArray::ValueOf(outer.Record());
    // Reads as the outer "{ { ", then "{ { 7 },  }" twice, then "{  }" for the record still being
    // printed, then " },  }". The guard stops only a record that is open, not one already
    // finished.
    EXPECT_EQ(Printed(v), "{ { { { 7 },  },{ { 7 },  },{  } },  }");
    // Printing leaves no stamp behind: printing again gives the same text.
    EXPECT_EQ(outer.Record()->printStamp, 0);
    EXPECT_EQ(Printed(v), "{ { { { 7 },  },{ { 7 },  },{  } },  }");
    EXPECT_EQ(Print_Depth(), 0);
    HandArray::Forget(&v);
}

TEST(PrintedForm, StaleStampFromAnEarlierPrintIsIgnored) {
    HandArray a({Reals({1})});
    // If the next print took this stamp for its own, the array would count as already open and
    // come out as "{  }".
    a.Record()->printStamp = Print_Counter(); // as if a print had been abandoned
    ScriptValue v = HandArray::ValueOf(a.Record());
    EXPECT_EQ(Printed(v), "{ { 1 },  }");
    HandArray::Forget(&v);
}

namespace {

// Stands behind a KKObjectBase pointer without being one. Only the hooks installed by the fixture
// may look inside it, after casting back with AsFake.
struct FakeObject {
    uint32_t stamp = 0;
    const char* text = nullptr; // toString result; null: not callable
    bool printSelf = false;     // toString prints the object itself
    int calls = 0;
};

FakeObject* AsFake(KKObjectBase* obj) {
    return reinterpret_cast<FakeObject*>(obj);
}

bool FakeToString(KKObjectBase* obj, ScriptValue* result) {
    FakeObject* fake = AsFake(obj);
    // Counted before either branch, so refused and nested calls show up in the tests as well.
    ++fake->calls;
    if (fake->printSelf) {
        // This nested print has its own block but meets the same object stamp, so it ends without
        // calling toString again and the result is "<>".
        ScriptValue self = Object(fake);
        std::string inner = Printed(self);
        ScriptValue_SetString(result, ("<" + inner + ">").c_str());
        return true;
    }
    if (fake->text == nullptr) return false;
    ScriptValue_SetString(result, fake->text);
    return true;
}

class PrintedObjects : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectConversionHooks hooks = {};
        hooks.printStamp = [](KKObjectBase* obj) { return &AsFake(obj)->stamp; };
        hooks.callToString = FakeToString;
        Conversions_SetObjectHooks(hooks);
    }
    // The hooks are global. Left installed, they would treat the plain int behind the object value
    // in the Scalars test as a FakeObject.
    void TearDown() override { Conversions_SetObjectHooks(ObjectConversionHooks{}); }
};

} // namespace

TEST_F(PrintedObjects, ToStringResultIsAppended) {
    FakeObject named;
    named.text = "Point(1,2)";
    FakeObject silent;
    EXPECT_EQ(Printed(Object(&named)), "Point(1,2)");
    EXPECT_EQ(Printed(Object(&silent)), "");
    EXPECT_EQ(silent.calls, 1);
}

TEST_F(PrintedObjects, ObjectPrintingItselfPrintsNothingInside) {
    FakeObject self;
    self.printSelf = true;
    EXPECT_EQ(Printed(Object(&self)), "<>");
    // A single call shows that the inner print stopped at the stamp. The stamp must then return to
    // 0 so that later prints of the object are not cut short.
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(self.stamp, 0u);
}

TEST_F(PrintedObjects, SameObjectTwiceInAnArrayPrintsTwice) {
    FakeObject named;
    named.text = "o";
    HandArray a({{Undefined(), Undefined()}});
    a.Put(0, 0, VALUE_OBJECT, &named);
    a.Put(0, 1, VALUE_OBJECT, &named);
    ScriptValue v = HandArray::ValueOf(a.Record());
    // The stamp is cleared once the first element is done, so the second is not mistaken for a
    // cycle.
    EXPECT_EQ(Printed(v), "{ { o,o },  }");
    HandArray::Forget(&v);
}

TEST(AppendBuffer, GrowsAndKeepsTerminator) {
    // Capacity 4 holding "ab": appending 9 more bytes needs 12 with the
    // terminator, more than twice the capacity.
    char* start = CString_Alloc(4);
    // Three bytes, to bring the terminator along.
    std::memcpy(start, "ab", 3);
    char* cursor = start + 2;
    size_t capacity = 4;
    ScriptValue v = Str("123456789");
    ScriptValue_AppendText(&cursor, &start, &capacity, &v);
    // 2 + 9 + 1 = 12 is above twice the old capacity, 8, so the exact need is used.
    EXPECT_EQ(capacity, 12u);
    EXPECT_STREQ(start, "ab123456789");
    EXPECT_EQ(cursor, start + 11);
    // Then doubling wins.
    ScriptValue one = Int32(5);
    ScriptValue_AppendText(&cursor, &start, &capacity, &one);
    // 11 + 1 + 1 = 13 no longer fits in 12, and doubling to 24 covers it.
    EXPECT_EQ(capacity, 24u);
    EXPECT_STREQ(start, "ab1234567895");
    CString_Free(start);

    // An empty buffer gets a block too.
    char* none = nullptr;
    char* at = nullptr;
    size_t zero = 0;
    ScriptValue empty = Str("");
    ScriptValue_AppendText(&at, &none, &zero, &empty);
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none, "");
    CString_Free(none);
}

TEST(AppendBuffer, LongRealIsSizedFromItsText) {
    std::string printed = Printed(Real(1e300));
    // 1e300 has 301 digits before the point, and ".00" makes 304.
    EXPECT_EQ(printed.size(), 304u);
    EXPECT_EQ(printed.substr(printed.size() - 3), ".00");
}

TEST(TextBuilder, ReserveGrowth) {
    TextBuilder b;
    b.Reserve(2);
    // The capacities checked here equal one and a half times the length plus the request: (0 + 2)
    // * 3 / 2 = 3, and later (1 + 5) * 3 / 2 = 9. A request that already fits leaves the block
    // alone.
    EXPECT_EQ(b.capacity, 3);
    b.Reserve(1);
    EXPECT_EQ(b.capacity, 3);
    b.AppendText("x");
    EXPECT_EQ(b.length, 1);
    b.Reserve(5);
    EXPECT_EQ(b.capacity, 9);
    EXPECT_STREQ(b.text, "x");
    b.Free();
    EXPECT_EQ(b.text, nullptr);
    EXPECT_EQ(b.capacity, 0);
}

TEST(TextBuilder, AppendValueAndPrintf) {
    TextBuilder b;
    ScriptValue n = Real(2.5), s = Str(" and "), i = Int64(9);
    b.AppendValue(&n);
    b.AppendValue(&s);
    b.AppendValue(&i);
    b.Printf("%s-%d", "x", 3);
    b.AppendText(nullptr);
    EXPECT_STREQ(b.text, "2.50 and 9x-3");
    // 4 for "2.50", 5 for " and ", 1 for "9" and 3 for "x-3"; the null text adds nothing.
    EXPECT_EQ(b.length, 13);
    std::string big(5000, 'q');
    b.Printf("%s", big.c_str());
    // One Printf call adds at most 4095 characters, so the rest of the 5000 is cut off without an
    // error.
    EXPECT_EQ(b.length, 13 + 4095);
    b.Free();
}

// Undefined prints as a word through ScriptValue_AppendText, but the builder raises instead and
// keeps the text it already had.
TEST(TextBuilder, UndefinedIsRefused) {
    TextBuilder b;
    ScriptValue undefined = Undefined();
    b.AppendText("a");
    EXPECT_EQ(ErrorMessageOf([&] { b.AppendValue(&undefined); }), "unable to add undefined to a string");
    EXPECT_STREQ(b.text, "a");
    b.Free();
}
