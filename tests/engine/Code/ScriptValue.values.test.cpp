// Copying, assigning and releasing values: reference counts, the owned
// flag, kinds without payload, the collector's copy hook, and releases from
// several threads at once.
#include "engine/Code/ScriptValue.h"
#include "engine/Code/ValueTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

// Counts its destructions in an int of the test, which must outlive the object so that the count
// can be read once the object is gone.
struct CountedObject : IValueOwned {
    explicit CountedObject(int* deletions) : deletions(deletions) {}
    ~CountedObject() override { ++*deletions; }
    int* deletions;
};

struct CountedShared : IValueShared {
    explicit CountedShared(int* deletions) : deletions(deletions) {}
    ~CountedShared() override { ++*deletions; }
    int* deletions;
};

// Element i holds the number i. An array records its owner as an address, and tests below compare
// that with the variable receiving this result, which holds when v is built directly in that
// variable.
ScriptValue ArrayValue(int elements) {
    ScriptValue v;
    for (int i = 0; i < elements; ++i)
        ScriptValue_SetReal(ScriptArray_ElementForWrite(&v, i), i);
    return v;
}

} // namespace

TEST(ScriptValueCopy, SelfAssignmentKeepsEveryCount) {
    ScriptValue s = StringValue("abc");
    ScriptValue a = ArrayValue(2);
    ScriptValue& sRef = s;
    ScriptValue& aRef = a;
    // Each side holds the only reference, so an assignment that released the target first would
    // free the very record it is about to copy.
    s = sRef;
    a = aRef;
    EXPECT_EQ(s.str->refCount, 1);
    EXPECT_STREQ(s.str->text, "abc");
    EXPECT_EQ(a.arr->refCount, 1);
    EXPECT_EQ(a.arr->owner, &a);
}

TEST(ScriptValueCopy, PayloadKindsCopyAllEightBytes) {
    // The address needs more than 32 bits, so a copy that went through a 32-bit field would lose
    // its upper part.
    void* far = reinterpret_cast<void*>(uintptr_t{0x7ffe12345678abcdull});
    // The INT32 case has a zero upper half: copying only the number -1 and widening it would give
    // eight bytes of ones instead.
    struct Case {
        uint32_t kind;
        int64_t bits;
    } cases[] = {
        {VALUE_REAL, 0x400921fb54442d18},
        {VALUE_INT64, INT64_MIN + 3},
        {VALUE_BOOL, 0x3ff0000000000000},
        {VALUE_PTR, reinterpret_cast<int64_t>(far)},
        {VALUE_INT32, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        ScriptValue v;
        // The fields are written directly because the setters clear the flags, and the flags are
        // part of what must travel.
        v.i64 = c.bits;
        v.kind = c.kind;
        v.flags = JS_PROP_WRITABLE;
        ScriptValue copy(v);
        EXPECT_EQ(copy.i64, c.bits) << "kind " << c.kind;
        EXPECT_EQ(copy.kind, c.kind);
        EXPECT_EQ(copy.flags, JS_PROP_WRITABLE);
        // Assigned over a real, and over a text whose record it then
        // shares no more.
        ScriptValue assigned = RealValue(9);
        assigned = v;
        ScriptValue text = StringValue("held");
        ScriptValue overText = text;
        overText = v;
        for (const ScriptValue* to : {&assigned, &overText}) {
            EXPECT_EQ(to->i64, c.bits) << "kind " << c.kind;
            EXPECT_EQ(to->kind, c.kind);
            EXPECT_EQ(to->flags, JS_PROP_WRITABLE);
        }
        EXPECT_EQ(text.str->refCount, 1) << "kind " << c.kind;
    }
}

TEST(ScriptValueCopy, KindsWithoutPayloadCopyOnlyKindWordAndFlags) {
    for (uint32_t kind : {uint32_t{VALUE_VEC3}, uint32_t{VALUE_VEC4}, uint32_t{VALUE_VEC44},
                          uint32_t{VALUE_ACCESSOR}, uint32_t{VALUE_UNDEFINED}, uint32_t{VALUE_NULL}}) {
        ScriptValue v;
        // A payload that must not travel: the copy is expected to show 0, not 0x1234.
        v.i64 = 0x1234;
        v.kind = kind | 0x5A000000; // the high byte of the kind word travels too
        v.flags = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE;
        ScriptValue copy(v);
        EXPECT_EQ(copy.kind, kind | 0x5A000000);
        EXPECT_EQ(copy.flags, v.flags);
        EXPECT_EQ(copy.i64, 0) << "kind " << kind;
        // Nothing is released for these; make v plain so its destructor agrees.
        v.i64 = 0;
        v.kind = VALUE_UNDEFINED;
        copy.kind = VALUE_UNDEFINED;
    }
}

TEST(ScriptValueCopy, CopyNeverOwnsThePointedObject) {
    int deletions = 0;
    {
        ScriptValue owner;
        ScriptValue_SetOwnedPtr(&owner, new CountedObject(&deletions));
        ASSERT_EQ(owner.flags & VALUE_FLAG_OWNED, VALUE_FLAG_OWNED);

        ScriptValue constructed(owner);
        ScriptValue assigned = StringValue("old");
        assigned = owner;
        ScriptValue holder;
        // Storing into an element follows the same copy rule, so the element gets the pointer
        // without the owned flag.
        ScriptValue_SetIndexed(&holder, &owner, 3);
        EXPECT_EQ(constructed.flags & VALUE_FLAG_OWNED, 0u);
        EXPECT_EQ(assigned.flags & VALUE_FLAG_OWNED, 0u);
        EXPECT_EQ(holder[3]->flags & VALUE_FLAG_OWNED, 0u);
        EXPECT_EQ(constructed.ptr, owner.ptr);

        // Three holders of the pointer go here and the object stays; only the end of the block,
        // which destroys owner, deletes it.
        ScriptValue_Free(&constructed);
        ScriptValue_Free(&assigned);
        ScriptValue_Free(&holder);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(ScriptValueCopy, OwnedPointerIsDeletedOnceEvenWhenReleasedTwice) {
    int deletions = 0;
    ScriptValue v;
    ScriptValue_SetOwnedPtr(&v, new CountedObject(&deletions));
    ScriptValue_Release(&v);
    // The first release has already deleted the object, so this one must find nothing left to
    // delete.
    ScriptValue_Release(&v);
    EXPECT_EQ(deletions, 1);
    ScriptValue_Free(&v);
    EXPECT_EQ(v.Kind(), VALUE_UNDEFINED);
}

// An iterator value's record is shared by its copies (made, assigned over
// a text, stored in an array) and goes with the last one, once.
TEST(ScriptValueCopy, AnIteratorRecordGoesWithTheLastValueHoldingIt) {
    int deletions = 0;
    ScriptValue first;
    // The pointer is stored untyped and read back below as IValueShared, so it is converted to
    // that type before it is stored; otherwise the address could differ from the one read back.
    first.ptr = static_cast<IValueShared*>(new CountedShared(&deletions));
    first.kind = VALUE_ITERATOR;
    {
        ScriptValue constructed(first);
        ScriptValue assigned = StringValue("old");
        assigned = first;
        ScriptValue holder;
        ScriptValue_SetIndexed(&holder, &first, 3);
        EXPECT_EQ(constructed.ptr, first.ptr);
        EXPECT_EQ(assigned.ptr, first.ptr);
        // The record starts at 1 for first, and the two variables and the array element add 3.
        EXPECT_EQ(static_cast<IValueShared*>(first.ptr)->refCount, 4);
        ScriptValue_Release(&first);
        // The repeated release takes nothing off: the count goes 4, 3, then 2 once holder is
        // freed. The end of the block drops the last two references, and with them the record.
        ScriptValue_Release(&first);
        ScriptValue_Free(&holder);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(ScriptValueCopy, ObjectCopiesPassTheWriteBarrierHook) {
    // The hook is a plain function without captures, so the list it fills has to be static, and it
    // is cleared in case the test runs more than once in a process.
    static std::vector<KKObjectBase*> seen;
    seen.clear();
    // A made-up address: the test works only as long as copying and releasing an object value
    // leave the object itself unread.
    auto* obj = reinterpret_cast<KKObjectBase*>(uintptr_t{0x10000});
    ScriptValue v;
    ScriptValue_SetObject(&v, obj);
    { ScriptValue quiet(v); } // no barrier installed: nothing is called

    GC_SetWriteBarrierOnCopy([](KKObjectBase* o) { seen.push_back(o); });
    ScriptValue copy(v);
    ScriptValue assigned;
    assigned = v;
    ScriptValue nullObject;
    ScriptValue_SetObject(&nullObject, nullptr);
    ScriptValue copyOfNull(nullObject);
    // The hook is global, so it is taken out again before later tests copy objects. The list then
    // holds two entries, one for the construction and one for the assignment; the null object adds
    // none.
    GC_SetWriteBarrierOnCopy(nullptr);

    EXPECT_EQ(seen, (std::vector<KKObjectBase*>{obj, obj}));
}

TEST(ScriptValueString, SharedRecordSurvivesAnyOneRelease) {
    ScriptValue a = StringValue("shared");
    ScriptString* record = a.str;
    ScriptValue b(a);
    ScriptValue c;
    c = a;
    EXPECT_EQ(record->refCount, 3);
    EXPECT_EQ(b.str, record); // copying never copies the text
    ScriptValue_Free(&a);
    ScriptValue_Free(&c);
    EXPECT_EQ(record->refCount, 1);
    EXPECT_STREQ(b.str->text, "shared");
    EXPECT_EQ(b.str->length, 6);
    // Freeing resets the kind, flags and payload, so a freed value can be freed or destroyed again
    // without touching the record.
    EXPECT_EQ(a.kind, VALUE_UNDEFINED);
    EXPECT_EQ(a.flags, 0u);
    EXPECT_EQ(a.i64, 0);
}

TEST(ScriptValueString, NullTextGivesRecordWithNullTextAndZeroLength) {
    ScriptValue v;
    ScriptValue_MakeString(&v, nullptr);
    ASSERT_NE(v.str, nullptr);
    EXPECT_EQ(v.kind, uint32_t{VALUE_STRING});
    // A null text stays null and does not become an empty one, so code that reads the text of a
    // record has to allow for null.
    EXPECT_EQ(v.str->text, nullptr);
    EXPECT_EQ(v.str->length, 0);
    EXPECT_EQ(v.str->refCount, 1);
}

TEST(ScriptValueString, SetStringFromItsOwnTextAndFromStoredRecord) {
    ScriptValue v = StringValue("self");
    v.flags = JS_PROP_WRITABLE;
    // The source text lies in the record that this call replaces, so the new text must be made
    // before the old record is let go.
    ScriptValue_SetString(&v, v.str->text);
    EXPECT_STREQ(v.str->text, "self");
    EXPECT_EQ(v.flags, 0u);

    ScriptString* stored = new ScriptString("caption");
    // The text is copied into a record of the value's own; the stored one keeps its count of 1 and
    // remains the test's to release.
    ScriptValue_SetStringRecord(&v, stored);
    EXPECT_NE(v.str, stored);
    EXPECT_STREQ(v.str->text, "caption");
    EXPECT_EQ(v.str->length, 7);
    EXPECT_EQ(stored->refCount, 1);
    // A record held by the value itself may be the stored one.
    ScriptValue_SetStringRecord(&v, v.str);
    EXPECT_STREQ(v.str->text, "caption");
    stored->ReleaseAndDelete(true);
}

TEST(ScriptValueSetters, ReleaseOldContentAndSetKind) {
    ScriptValue v = StringValue("gone");
    ScriptValue keeper(v);
    // Two values share the text, and overwriting one takes its reference off: the count goes from
    // 2 to 1.
    ScriptValue_SetInt32(&v, -5);
    EXPECT_EQ(keeper.str->refCount, 1);
    EXPECT_EQ(v.kind, uint32_t{VALUE_INT32});
    EXPECT_EQ(v.i32, -5);
    ScriptValue_SetInt64(&v, INT64_MAX);
    EXPECT_EQ(v.i64, INT64_MAX);
    ScriptValue_SetBool(&v, true);
    EXPECT_EQ(v.kind, uint32_t{VALUE_BOOL});
    // A boolean is kept as a real number, 1.0 for true, not as an integer.
    EXPECT_EQ(v.real, 1.0);
    ScriptValue_SetPtr(&v, &keeper);
    EXPECT_EQ(v.ptr, &keeper);
    EXPECT_EQ(v.flags, 0u);
    ScriptValue_SetUndefined(&v);
    EXPECT_EQ(v.kind, uint32_t{VALUE_UNDEFINED});
    ScriptValue_InitUnset(&v);
    EXPECT_EQ(v.kind, uint32_t{VALUE_UNSET});
    EXPECT_EQ(v.i64, 0);
    EXPECT_FALSE(v.NeedsRelease());
}

// The count ends at 2 as it began, but the owner changes sides: afterwards a write through b
// happens in place, while one through a makes a copy.
TEST(ScriptValueAssign, ArrayHeldOnlyByTheTwoSidesStaysAlive) {
    ScriptValue a = ArrayValue(3);
    ScriptValue b(a); // a owns the array now
    ScriptArray* array = a.arr;
    ASSERT_EQ(array->owner, &a);
    a = b;
    EXPECT_EQ(a.arr, array);
    EXPECT_EQ(array->refCount, 2);
    // a gave up ownership in the release; the source took it over.
    EXPECT_EQ(array->owner, &b);
    EXPECT_EQ(a[2]->real, 2.0);
}

TEST(ScriptValueAssign, FromAnElementOfTheArrayItReleases) {
    // The variable holds the last reference to the outer array; the source
    // is one of that array's own elements.
    ScriptValue a;
    ScriptValue inner = ArrayValue(2);
    ScriptValue_SetIndexed(&a, &inner, 0);
    // This leaves the element as the only holder of the inner array, so the inner array's life
    // hangs on the outer one.
    ScriptValue_Free(&inner);
    ScriptValue_SetString(ScriptArray_ElementForWrite(&a, 1), "last holder");
    ScriptArray* innerArray = a[0]->arr;
    ASSERT_EQ(innerArray->refCount, 1);

    // Letting the outer array go destroys the element being read. The inner array must therefore
    // be secured before the release; it ends with one reference, held by a instead of the element.
    a = *a[0];
    ASSERT_EQ(a.arr, innerArray);
    EXPECT_EQ(innerArray->refCount, 1);
    EXPECT_EQ(a[1]->real, 1.0);
    // Its old owner was an element that is gone; no dangling owner remains.
    EXPECT_TRUE(innerArray->owner == nullptr || innerArray->owner == &a);

    ScriptValue b;
    ScriptValue_SetString(ScriptArray_ElementForWrite(&b, 0), "only here");
    // The same with a text: the element that held its only reference goes with the array, and b
    // takes the reference over.
    b = *b[0];
    ASSERT_EQ(b.Kind(), VALUE_STRING);
    EXPECT_STREQ(b.str->text, "only here");
    EXPECT_EQ(b.str->refCount, 1);
}

// Values of dead objects are released on the collector's thread while the
// main thread keeps copying: no count may be lost, nothing freed twice.
TEST(ScriptValueThreads, ConcurrentReleasesOfSharedStringsAndArrays) {
    constexpr int kThreads = 6;
    constexpr int kCopies = 2000;
    ScriptValue text = StringValue("shared between threads");
    ScriptValue array = ArrayValue(4);
    ScriptValue_SetString(ScriptArray_ElementForWrite(&array, 4), "element");

    std::vector<std::vector<ScriptValue>> held(kThreads);
    for (auto& copies : held) {
        // Room for all copies is set aside first, so the vector never has to move values it
        // already holds while it is being filled.
        copies.reserve(2 * kCopies);
        for (int i = 0; i < kCopies; ++i) {
            copies.emplace_back(text);
            copies.emplace_back(array);
        }
    }
    std::vector<std::thread> threads;
    for (auto& copies : held)
        threads.emplace_back([&copies] {
            // Each thread frees values from its own list only. What the threads share is the two
            // records and their counts, so those counts must change atomically.
            for (ScriptValue& v : copies)
                ScriptValue_Free(&v);
        });
    // These copies raise and lower the same counts while the threads are still releasing.
    for (int i = 0; i < kCopies; ++i) {
        ScriptValue t(text);
        ScriptValue a(array);
    }
    for (std::thread& t : threads)
        t.join();

    // Each count stood at 1 + 6 * 2000 = 12001 before the threads began, so a single lost update
    // would leave something other than 1.
    EXPECT_EQ(text.str->refCount, 1);
    EXPECT_EQ(array.arr->refCount, 1);
    EXPECT_STREQ(array[4]->str->text, "element");

    // Last references of distinct records going on several threads at once.
    std::vector<ScriptValue> lasts(kThreads * 200);
    for (size_t i = 0; i < lasts.size(); ++i) {
        ScriptValue_SetString(ScriptArray_ElementForWrite(&lasts[i], 1), "x");
        // The local value goes at the end of each pass, which leaves the element as the last
        // holder; freeing the outer array then also frees the inner array and the text.
        ScriptValue inner = ArrayValue(2);
        ScriptValue_SetIndexed(&lasts[i], &inner, 2);
    }
    // The finished threads must leave the list, since joining a thread a second time throws.
    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&lasts, t] {
            // Thread t takes t, t + 6, t + 12 and so on, so each value is freed by exactly one
            // thread while its neighbours are freed by others.
            for (size_t i = t; i < lasts.size(); i += kThreads)
                ScriptValue_Free(&lasts[i]);
        });
    for (std::thread& t : threads)
        t.join();
    for (const ScriptValue& v : lasts)
        EXPECT_EQ(v.kind, uint32_t{VALUE_UNDEFINED});
}
