// Array.prototype, the Array constructor and the cell quicksort: their edge
// cases and the mends (a this that is not an Array, reduce of
// an empty array, a sort of a long run of equal elements on a small stack,
// a comparison that resizes the array it sorts).
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/MemoryManager.h"
#include "tests/engine/Javascript/JsLibraryTestSupport.h"

namespace {

class JsArrayLibrary : public JsLibrary {
protected:
    static ScriptValue NewArray(std::vector<ScriptValue> args) {
        ScriptValue r;
        JS_ArrayConstruct(&r, nullptr, nullptr, static_cast<int>(args.size()), args.data());
        return r;
    }
    static ScriptValue Fn(NativeCallRoutine routine) { return ObjectValue(JS_NewNativeFunction(routine, 0)); }
};

std::vector<std::string> g_calls;

std::string TextOf(const ScriptValue& v) {
    if (JS_IsUnset(&v)) return "_";
    ScriptValue s;
    if (F_JS_ToString(&s, &v) != JS_DONE) return "<no text>";
    return ScriptValue_GetText(&s);
}

// Logs "element@index" and answers the element doubled.
void Doubler(ScriptValue* result, KKObjectBase*, KKObjectBase*, int argc, ScriptValue* args) {
    g_calls.push_back(TextOf(args[0]) + "@" + TextOf(args[1]));
    ScriptValue_SetReal(result, argc > 0 && args[0].Kind() == VALUE_REAL ? args[0].real * 2 : 0);
}
// True for elements above 1.
void AboveOne(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue* args) {
    g_calls.push_back(TextOf(args[0]));
    ScriptValue_SetBool(result, args[0].Kind() == VALUE_REAL && args[0].real > 1);
}
// Stores 9 over the element it is given, or with a length given deletes
// the array down to it, and keeps the element.
void Overwrite(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue* args) {
    ScriptValue nine;
    ScriptValue_SetReal(&nine, 9);
    JS_PutProperty(args[2].obj, &nine, TextOf(args[1]).c_str(), false);
    ScriptValue_SetBool(result, true);
}
void CutToNothing(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue* args) {
    ScriptValue zero;
    ScriptValue_SetReal(&zero, 0);
    JS_PutProperty(args[2].obj, &zero, "length", false);
    ScriptValue_SetBool(result, true);
}
void Sum(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue* args) {
    g_calls.push_back(TextOf(args[0]) + "+" + TextOf(args[1]));
    ScriptValue_SetReal(result, args[0].real + args[1].real);
}
// Throws as a comparison whose exception a script frame further up will
// catch: the exception is pending and unwinding.
int g_throwerCalls = 0;
void Thrower(ScriptValue*, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    ++g_throwerCalls;
    JS_ThrowRangeError("from the comparison");
    JS_Pending().unwinding = true;
}
void Half(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue* args) {
    ScriptValue_SetReal(result, args[0].real < args[1].real ? -0.5 : 0.5);
}
void Descending(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue* args) {
    ScriptValue_SetReal(result, args[1].real - args[0].real);
}

TEST_F(JsArrayLibrary, Constructor) {
    NewArray({Real(3.5)});
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    NewArray({Real(-1)});
    EXPECT_EQ(Thrown(), "RangeError: NoMessage");
    const ScriptValue three = NewArray({Real(3)});
    EXPECT_EQ(Text(Get(three.obj, "length")), "3");
    EXPECT_EQ(Cells(three), "_,_,_") << "no elements";
    const ScriptValue text = NewArray({Str("3")});
    EXPECT_EQ(Cells(text), "3");
    EXPECT_EQ(Get(text.obj, "0").Kind(), VALUE_STRING);
    EXPECT_EQ(Cells(NewArray({Real(1), Str("b")})), "1,b");
    EXPECT_EQ(Cells(NewArray({})), "");
    // Holes of an Array made with a length sort in as any holes do (as the
    // text "[[unknown]]", before "z"), and a delete makes one undefined.
    const ScriptValue five = NewArray({Real(5)});
    ASSERT_TRUE(JS_PutProperty(five.obj, Ref(Str("z")), "0", false));
    Invoke(five, "sort");
    EXPECT_EQ(Cells(five), "_,_,_,_,z");
    ScriptValue deleted;
    JS_DeleteProperty(five.obj, &deleted, "1", false);
    RawCell one;
    JS_GetOwnProperty(five.obj, &one, "1");
    EXPECT_EQ(one.Kind(), VALUE_UNDEFINED);
    const ScriptValue isArray = Get(G("Array").obj, "isArray");
    EXPECT_EQ(CallWith(isArray, nullptr, {three}).real, 1);
    EXPECT_EQ(CallWith(isArray, nullptr, {ObjectValue(NewObject())}).real, 0);
    EXPECT_EQ(CallWith(isArray, nullptr, {ObjectValue(JS_Protos().arrayPrototype)}).real, 0);
    EXPECT_EQ(CallWith(isArray, nullptr, {}).real, 0);
    // The order and lengths of the methods.
    const char* names[] = {"toString", "toLocaleString", "concat", "join", "pop", "push", "reverse",
                           "shift", "slice", "sort", "splice", "unshift", "indexOf", "lastIndexOf",
                           "every", "some", "forEach", "map", "filter", "reduce", "reduceRight"};
    std::string listed;
    for (const char* n : names)
        listed += std::string(n) + ":" + Text(Get(Get(JS_Protos().arrayPrototype, n).obj, "length")) + " ";
    EXPECT_EQ(listed, "toString:0 toLocaleString:0 concat:1 join:0 pop:0 push:1 reverse:0 shift:0 slice:2 sort:1 "
                      "splice:2 unshift:1 indexOf:1 lastIndexOf:1 every:1 some:1 forEach:1 map:1 filter:1 "
                      "reduce:1 reduceRight:1 ");
}

// While it lives, every block of a megabyte or more that is asked of the
// memory manager fails and is noted: the holes of a long Array must not
// ask for one.
std::string g_largeBlocks;
void NoteLargeBlock(const char* message, bool) {
    g_largeBlocks += message;
}
struct NoLargeBlocks {
    NoLargeBlocks() {
        g_largeBlocks.clear();
        MemoryManager::SetOutOfMemoryCallback(NoteLargeBlock);
        MemoryManager::FailAllocationsFrom(size_t{1} << 20);
    }
    ~NoLargeBlocks() {
        MemoryManager::FailAllocationsFrom(0);
        MemoryManager::SetOutOfMemoryCallback(nullptr);
    }
    NoLargeBlocks(const NoLargeBlocks&) = delete;
    NoLargeBlocks& operator=(const NoLargeBlocks&) = delete;
};

// new Array(v) is v holes for every length it takes: the length reads v,
// the holes take no memory, and an element written reads back (with the
// positions between the old length and it undefined, as for any write
// past the length).
TEST_F(JsArrayLibrary, ALengthOfHolesTakesNoMemory) {
    const NoLargeBlocks guard;
    for (const double v : {0.0, 3.0, 2147483647.0, 2147483648.0, 3000000000.0, 4294967295.0}) {
        SCOPED_TRACE(v);
        const int64_t before = MemoryManager::TotalHeadedBytes();
        const ScriptValue a = NewArray({Real(v)});
        EXPECT_EQ(Get(a.obj, "length").real, v);
        EXPECT_LT(MemoryManager::TotalHeadedBytes() - before, 4096);
        ScriptValue out;
        if (v > 0) {
            ASSERT_TRUE(JS_GetElement(&a, Ref(Real(v - 1)), &out));
            EXPECT_TRUE(JS_IsUnset(&out)) << "the last position is a hole";
        }
        for (const double beyond : {v, 1e300, std::nan("")}) {
            ASSERT_TRUE(JS_GetElement(&a, Ref(Real(beyond)), &out));
            EXPECT_EQ(out.Kind(), VALUE_UNDEFINED) << beyond << " is past the length";
        }
        EXPECT_TRUE(JS_PutProperty(a.obj, Ref(Str("e")), "5", false));
        ASSERT_TRUE(JS_GetElement(&a, Ref(Real(5)), &out));
        EXPECT_EQ(Text(out), "e");
        RawCell four;
        JS_GetOwnProperty(a.obj, &four, "4");
        EXPECT_EQ(JS_IsUnset(&four), v > 4) << "a hole below the length, undefined past it";
        EXPECT_EQ(Get(a.obj, "length").real, std::max(v, 6.0));
        EXPECT_LT(MemoryManager::TotalHeadedBytes() - before, 8192);
    }
    EXPECT_EQ(g_largeBlocks, "");
}

// The methods a long Array meets read no position past its cells and ask
// nothing for its holes. Each case starts from new Array(3000000000) with
// "b" and "a" at 0 and 1. The elements stay below 2^31 - 1: a push at the
// length is refused, and so is a length whose new positions would be
// elements there from a length below it; a length already past it moves
// on over holes.
TEST_F(JsArrayLibrary, LongArraysMeetTheirMethodsWithoutCellsForTheirHoles) {
    const NoLargeBlocks guard;
    auto length = [](const ScriptValue& a) { return Text(Get(a.obj, "length")); };
    auto setLength = [](const ScriptValue& a, double l) { JS_PutProperty(a.obj, Ref(Real(l)), "length", false); };
    struct Case {
        const char* method;
        std::function<std::string(const ScriptValue&)> run;
        const char* expected;
    };
    const Case cases[] = {
        {"push", [&](const ScriptValue& a) { return Text(Invoke(a, "push", {Str("x")})) + " " + length(a); },
         "3000000000 3000000000"},
        {"pop", [&](const ScriptValue& a) { return Text(Invoke(a, "pop")) + " " + length(a); },
         "undefined 2999999999"},
        {"slice",
         [&](const ScriptValue& a) {
             return Cells(Invoke(a, "slice", {Real(0), Real(3)})) + "|" + Cells(Invoke(a, "slice", {Real(-2)}));
         },
         "b,a|"},
        {"indexOf",
         [&](const ScriptValue& a) {
             return Text(Invoke(a, "indexOf", {Str("a")})) + " " + Text(Invoke(a, "indexOf", {Undefined()})) + " " +
                    Text(Invoke(a, "lastIndexOf", {Str("b")}));
         },
         "1 -1 0"},
        {"join", [&](const ScriptValue& a) { return Text(Invoke(a, "join", {Str("-")})); }, "b-a-"},
        {"shift",
         [&](const ScriptValue& a) {
             return Text(Invoke(a, "shift")) + " " + length(a) + " " + Text(Get(a.obj, "0")) + " " +
                    std::to_string(JS_HasProperty(a.obj, "1"));
         },
         "b 2999999999 a 1"},
        {"splice",
         [&](const ScriptValue& a) {
             const std::string cut = Cells(Invoke(a, "splice", {Real(0), Real(1)}));
             const std::string first = length(a) + " " + Text(Get(a.obj, "0"));
             Invoke(a, "splice", {Real(0), Real(0), Str("x"), Str("y")});
             return cut + " " + first + " " + length(a) + " " + Text(Get(a.obj, "0")) + Text(Get(a.obj, "1")) +
                    Text(Get(a.obj, "2"));
         },
         "b 2999999999 a 3000000001 xya"},
        {"reverse",
         [&](const ScriptValue& a) {
             // The far end lies past what elements reach: the moves there
             // are refused, and the elements stay where they were.
             Invoke(a, "reverse");
             return Text(Get(a.obj, "0")) + Text(Get(a.obj, "1")) + " " + length(a);
         },
         "ba 3000000000"},
        {"map, reduceRight",
         [&](const ScriptValue& a) {
             g_calls.clear();
             const ScriptValue m = Invoke(a, "map", {Fn(Doubler)});
             std::string seen = length(m) + " " + g_calls[0] + " " + g_calls[1];
             g_calls.clear();
             Invoke(a, "reduceRight", {Fn(Sum), Real(0)});
             return seen + " " + std::to_string(g_calls.size());
         },
         "3000000000 b@0 a@1 2"},
        {"sort",
         [&](const ScriptValue& a) {
             Invoke(a, "sort");
             return Text(Get(a.obj, "0")) + Text(Get(a.obj, "1")) + " " + length(a);
         },
         "ab 3000000000"},
        {"for-in",
         [&](const ScriptValue& a) {
             JS_ForInIterator it;
             JS_ForInIteratorInit(&it, a.obj, 0);
             std::string names;
             ScriptValue name;
             while (JS_ForInIteratorNext(&it, &name))
                 names += Text(name) + " ";
             return names;
         },
         "length 0 1 "},
        {"length",
         [&](const ScriptValue& a) {
             std::string seen;
             for (const double l : {4294967295.0, 2500000000.0, 1.0, 3000000000.0, 3.0}) {
                 setLength(a, l);
                 seen += length(a) + " ";
             }
             return seen + Text(Get(a.obj, "0")) + " " + std::to_string(JS_HasProperty(a.obj, "2"));
         },
         "4294967295 2500000000 1 1 3 b 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const int64_t before = MemoryManager::TotalHeadedBytes();
        const ScriptValue a = NewArray({Real(3000000000.0)});
        ASSERT_TRUE(JS_PutProperty(a.obj, Ref(Str("b")), "0", false));
        ASSERT_TRUE(JS_PutProperty(a.obj, Ref(Str("a")), "1", false));
        EXPECT_EQ(c.run(a), c.expected);
        EXPECT_LT(MemoryManager::TotalHeadedBytes() - before, 65536);
    }
    EXPECT_EQ(g_largeBlocks, "");
}

TEST_F(JsArrayLibrary, JoinAndConcat) {
    EXPECT_EQ(Text(Invoke(Arr({Real(1), Hole(), Real(2)}), "join")), "1,2");
    EXPECT_EQ(Text(Invoke(Arr({Real(1), Undefined(), Real(2)}), "join")), "1,,2");
    EXPECT_EQ(Text(Invoke(Arr({Real(1), Null(), Real(2)}), "join", {Str("-")})), "1--2");
    EXPECT_EQ(Text(Invoke(Arr({}), "join")), "");
    EXPECT_EQ(Text(Invoke(Arr({Real(1), Real(2)}), "join", {Undefined()})), "1undefined2");
    EXPECT_EQ(Text(Invoke(Arr({Real(1), Real(2)}), "toString")), "1,2");
    const ScriptValue c = Invoke(Arr({Real(1), Hole(), Real(3)}), "concat", {Real(4), Arr({Str("x")})});
    EXPECT_EQ(Cells(c), "1,3,4,x");
    EXPECT_EQ(Get(c.obj, "2").Kind(), VALUE_STRING) << "non-array items are appended as strings";
}

TEST_F(JsArrayLibrary, PopPushShiftUnshift) {
    const ScriptValue a = Arr({Str("x"), Str("y")});
    EXPECT_EQ(Invoke(a, "push", {Str("z")}).real, 3);
    const ScriptValue two = Invoke(a, "push", {Real(1), Real(2)});
    EXPECT_EQ(two.Kind(), VALUE_REAL);
    EXPECT_EQ(two.real, 5);
    EXPECT_EQ(Text(Invoke(a, "pop")), "2");
    EXPECT_EQ(Text(Invoke(a, "shift")), "x");
    EXPECT_EQ(Cells(a), "y,z,1");
    EXPECT_EQ(Invoke(a, "unshift", {Str("a"), Str("b")}).real, 5);
    EXPECT_EQ(Cells(a), "a,b,y,z,1");
    // The unshifted elements are ordinary ones: they can be assigned.
    EXPECT_TRUE(JS_PutProperty(a.obj, Ref(Str("A")), "0", false));
    EXPECT_EQ(Cells(a), "A,b,y,z,1");
    EXPECT_EQ(Invoke(a, "unshift").real, 5);

    // Empty: pop writes no "length", shift writes 0 (seen on a plain object).
    KKObjectBase* plain = NewObject();
    auto generic = [plain](const char* method, std::vector<ScriptValue> args = {}) {
        return CallWith(Get(JS_Protos().arrayPrototype, method), plain, std::move(args));
    };
    EXPECT_EQ(generic("pop").Kind(), VALUE_UNDEFINED);
    RawCell cell;
    JS_GetOwnProperty(plain, &cell, "length");
    EXPECT_TRUE(JS_IsUnset(&cell));
    generic("shift");
    EXPECT_EQ(Text(Get(plain, "length")), "0");
    // The generic push on a plain object.
    EXPECT_EQ(generic("push", {Str("p")}).real, 1);
    EXPECT_EQ(Text(Get(plain, "0")), "p");
    generic("unshift", {Real(1)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage") << "unshift needs an element store";
}

TEST_F(JsArrayLibrary, ReverseSliceSplice) {
    const ScriptValue r = Arr({Real(1), Hole(), Real(3), Real(4)});
    EXPECT_EQ(Invoke(r, "reverse").obj, r.obj);
    EXPECT_EQ(Cells(r), "4,3,undefined,1") << "a deleted element stays as undefined";
    const ScriptValue five = Arr({Real(0), Real(1), Real(2), Real(3), Real(4)});
    EXPECT_EQ(Cells(Invoke(five, "slice", {Real(-2)})), "3,4");
    EXPECT_EQ(Cells(Invoke(five, "slice", {Real(2), Real(1)})), "");
    EXPECT_EQ(Cells(Invoke(five, "slice", {Real(1), Real(-1)})), "1,2,3");
    EXPECT_EQ(Cells(Invoke(five, "slice")), "0,1,2,3,4");

    const ScriptValue s = Arr({Real(0), Real(1), Real(2), Real(3), Real(4)});
    EXPECT_EQ(Cells(Invoke(s, "splice", {Real(1), Real(2), Str("a"), Str("b"), Str("c")})), "1,2");
    EXPECT_EQ(Text(Invoke(s, "join")), "0,a,b,c,3,4");
    EXPECT_EQ(Cells(Invoke(s, "splice", {Real(-2), Real(1)})), "3");
    EXPECT_EQ(Text(Invoke(s, "join")), "0,a,b,c,4");
    // splice(start) alone removes everything from start; splice() nothing.
    EXPECT_EQ(Cells(Invoke(s, "splice", {Real(3)})), "c,4");
    EXPECT_EQ(Text(Invoke(s, "join")), "0,a,b");
    EXPECT_EQ(Cells(Invoke(s, "splice")), "");
    EXPECT_EQ(Text(Invoke(s, "join")), "0,a,b");
    EXPECT_EQ(Text(Get(s.obj, "length")), "3");
}

TEST_F(JsArrayLibrary, IndexNames) {
    const ScriptValue a = Arr({Str("zero"), Real(1), Real(2), Real(3), Real(4), Real(5), Real(6), Str("seven")});
    EXPECT_EQ(Text(Get(a.obj, "007")), "seven");
    RawCell cell;
    JS_GetOwnProperty(a.obj, &cell, "");
    EXPECT_STREQ(cell.Text(), "zero") << "the empty name reads element 0 through the get-own hook";
    ScriptValue deleted;
    JS_DeleteProperty(a.obj, &deleted, "9", false);
    EXPECT_EQ(deleted.real, 0);
    JS_DeleteProperty(a.obj, &deleted, "1", false);
    EXPECT_EQ(deleted.real, 1);
    EXPECT_EQ(Length(a), 8);
}

TEST_F(JsArrayLibrary, CallbacksSkipHoles) {
    const ScriptValue a = Arr({Real(1), Hole(), Real(3)});
    g_calls.clear();
    EXPECT_EQ(Invoke(a, "forEach", {Fn(Doubler)}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1@0", "3@2"}));
    const ScriptValue mapped = Invoke(a, "map", {Fn(Doubler)});
    EXPECT_EQ(Cells(mapped), "2,_,6") << "the hole stays a hole at its index";
    g_calls.clear();
    const ScriptValue kept = Invoke(Arr({Real(2), Real(1), Hole(), Real(5)}), "filter", {Fn(AboveOne)});
    EXPECT_EQ(Cells(kept), "2,5") << "the elements themselves, packed";
    EXPECT_EQ(g_calls, (std::vector<std::string>{"2", "1", "5"}));
    // filter keeps the cell as the callback left it, not the value it was
    // handed; a cell the callback cut away is kept as a hole.
    EXPECT_EQ(Cells(Invoke(Arr({Real(1), Str("two")}), "filter", {Fn(Overwrite)})), "9,9");
    EXPECT_EQ(Cells(Invoke(Arr({Str("a"), Str("b")}), "filter", {Fn(CutToNothing)})), "_");
    g_calls.clear();
    EXPECT_EQ(Invoke(Arr({}), "every", {Fn(AboveOne)}).real, 1);
    EXPECT_EQ(Invoke(Arr({}), "some", {Fn(AboveOne)}).real, 0);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(Invoke(Arr({Real(2), Real(1), Real(3)}), "every", {Fn(AboveOne)}).real, 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"2", "1"})) << "every stops at the first false";
    EXPECT_EQ(Invoke(Arr({Real(0), Real(2), Real(3)}), "some", {Fn(AboveOne)}).real, 1);
    Invoke(a, "map", {Real(1)});
    EXPECT_EQ(Thrown(), "TypeError: Could not call comparison function from Array.prototype.map");
    Invoke(a, "every");
    EXPECT_EQ(Thrown(), "TypeError: Could not call comparison function from Array.prototype.every");
}

TEST_F(JsArrayLibrary, ReduceCallCountsAndTheEmptyArray) {
    const ScriptValue a = Arr({Real(1), Real(2), Real(3)});
    g_calls.clear();
    EXPECT_EQ(Invoke(a, "reduce", {Fn(Sum)}).real, 6);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1+2", "3+3"}));
    g_calls.clear();
    EXPECT_EQ(Invoke(a, "reduce", {Fn(Sum), Real(0)}).real, 6);
    EXPECT_EQ(g_calls.size(), 3u);
    g_calls.clear();
    EXPECT_EQ(Invoke(a, "reduceRight", {Fn(Sum)}).real, 6);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"3+2", "5+1"}));
    EXPECT_EQ(Invoke(Arr({}), "reduce", {Fn(Sum), Real(7)}).real, 7);
    Invoke(Arr({}), "reduce", {Fn(Sum)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    Invoke(Arr({}), "reduceRight", {Fn(Sum)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    Invoke(a, "reduceRight", {});
    EXPECT_EQ(Thrown(), "TypeError: Could not call comparison function from Array.prototype.reduceRight");
}

TEST_F(JsArrayLibrary, Searches) {
    const ScriptValue a = Arr({Real(1), Hole(), Undefined(), Real(1)});
    EXPECT_EQ(Invoke(a, "indexOf", {Real(1)}).real, 0);
    EXPECT_EQ(Invoke(a, "indexOf", {Real(1), Real(-1)}).real, -1) << "no counting from the end";
    EXPECT_EQ(Invoke(a, "indexOf", {Real(1), Real(1)}).real, 3);
    EXPECT_EQ(Invoke(a, "indexOf", {Undefined()}).real, 2) << "never the hole";
    EXPECT_EQ(Invoke(a, "indexOf").real, 2);
    EXPECT_EQ(Invoke(a, "lastIndexOf", {Real(1)}).real, 3);
    EXPECT_EQ(Invoke(Arr({Real(5), Real(6), Real(7)}), "lastIndexOf", {Real(7), Real(99)}).real, 2);
    EXPECT_EQ(Invoke(a, "lastIndexOf", {Real(1), Real(2)}).real, 0);
    EXPECT_EQ(Invoke(a, "lastIndexOf", {Real(1), Real(-1)}).real, -1);
    EXPECT_EQ(Invoke(Arr({Str("s")}), "indexOf", {Str("s")}).real, 0);
}

TEST_F(JsArrayLibrary, Sort) {
    EXPECT_EQ(Cells(Invoke(Arr({Real(10), Real(9), Real(1)}), "sort")), "1,10,9") << "text order";
    EXPECT_EQ(Cells(Invoke(Arr({Undefined(), Str("b"), Undefined(), Str("a")}), "sort")),
              "a,b,undefined,undefined");
    EXPECT_EQ(Cells(Invoke(Arr({Real(1), Real(3), Real(2)}), "sort", {Fn(Descending)})), "3,2,1");
    // Results strictly between -1 and 1 count as equal: nothing moves but
    // the pivot swaps of the partitions.
    EXPECT_EQ(Cells(Invoke(Arr({Real(2), Real(1)}), "sort", {Fn(Half)})), "2,1");
    const ScriptValue a = Arr({Real(2), Real(1), Real(3)});
    g_throwerCalls = 0;
    EXPECT_EQ(Invoke(a, "sort", {Fn(Thrower)}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(g_throwerCalls, 1) << "the first exception ends the sort";
    EXPECT_EQ(Thrown(), "RangeError: from the comparison") << "the comparison's own exception, no TypeError";
    Invoke(a, "sort", {Real(1)});
    EXPECT_EQ(Thrown(), "TypeError: Could not call comparison function from Array.prototype.sort");
}

// Each element moves with its own flags word: the literal's elements are
// enumerable, a pushed one is not.
TEST_F(JsArrayLibrary, SortMovesEachElementWithItsFlags) {
    const ScriptValue a = CallHook("@@NewArray@@", {Real(3), Real(1)});
    Invoke(a, "push", {Real(2)});
    Invoke(a, "sort");
    EXPECT_EQ(Cells(a), "1,2,3");
    KKObjectBase* store = JS_ElementStoreOf(a.obj);
    EXPECT_EQ(store->slotArray[0].flags & 7u, 7u);
    EXPECT_EQ(store->slotArray[1].flags & 7u, 6u);
    EXPECT_EQ(store->slotArray[2].flags & 7u, 7u);
}

// The array being sorted, and what each comparison saw of it.
ScriptValue g_sorted;
std::vector<std::string> g_seen;
std::string StoreText(const ScriptValue& array) {
    KKObjectBase* store = JS_ElementStoreOf(array.obj);
    std::string s;
    for (int32_t i = 0; i < store->slotCount; ++i)
        s += (i > 0 ? "," : "") + TextOf(store->slotArray[i]);
    return s;
}
void Watching(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue* args) {
    g_seen.push_back(StoreText(g_sorted));
    ScriptValue_SetReal(result, args[0].real - args[1].real);
}
// On its first call, grows the array far past its cells (or cuts it to
// nothing) and answers "before".
bool g_growOnce = false;
void Resizing(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    if (!g_seen.empty()) ADD_FAILURE() << "the sort went on after the array was resized";
    g_seen.push_back(StoreText(g_sorted));
    ScriptValue v;
    ScriptValue_SetReal(&v, g_growOnce ? 7 : 0);
    JS_PutProperty(g_sorted.obj, &v, g_growOnce ? "40" : "length", false);
    ScriptValue_SetReal(result, -1);
}

// The sort works on the array's own cells: a comparison that reads the
// array sees the pivot already moved to the front by the first partition.
TEST_F(JsArrayLibrary, SortComparisonsSeeTheArrayInPlace) {
    g_sorted = Arr({Real(3), Real(1), Real(2)});
    g_seen.clear();
    EXPECT_EQ(Cells(Invoke(g_sorted, "sort", {Fn(Watching)})), "1,2,3");
    EXPECT_EQ(g_seen, (std::vector<std::string>{"1,3,2", "1,3,2", "1,3,2"}));
    g_sorted = ScriptValue();
}

TEST_F(JsArrayLibrary, SortEndsWhenAComparisonResizesTheArray) {
    for (bool grow : {true, false}) {
        g_sorted = Arr({Real(3), Real(1), Real(2), Real(5), Real(4)});
        g_seen.clear();
        g_growOnce = grow;
        const ScriptValue r = Invoke(g_sorted, "sort", {Fn(Resizing)});
        ASSERT_EQ(r.Kind(), VALUE_OBJECT) << grow;
        EXPECT_EQ(r.obj, g_sorted.obj);
        EXPECT_EQ(Thrown(), "");
        EXPECT_EQ(g_seen, (std::vector<std::string>{"2,1,3,5,4"}));
        EXPECT_EQ(Length(g_sorted), grow ? 41 : 0);
        if (grow) {
            EXPECT_EQ(Cells(g_sorted).substr(0, 10), "2,1,3,5,4,") << "as the comparison left it";
        }
    }
    g_sorted = ScriptValue();
}

void LocaleNumber(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    ScriptValue_SetReal(result, 1.5);
}

// Each element's toLocaleString result is read as a built-in's text
// argument: a number in the runner's printed form.
TEST_F(JsArrayLibrary, ToLocaleStringReadsEachResultAsATextArgument) {
    KKObjectBase* o = NewObject();
    Define(o, "toLocaleString", Fn(LocaleNumber), 6);
    EXPECT_EQ(Text(Invoke(Arr({ObjectValue(o), Undefined(), ObjectValue(o)}), "toLocaleString")), "1.50,,1.50");
}

// The partition steps of the Part, logged: a recursion that sorts the lower
// part first makes exactly these comparisons.
int64_t g_compares = 0;
std::vector<std::pair<double, double>> g_pairs;
int Logged(const ScriptValue*, const ScriptValue* a, const ScriptValue* b) {
    g_pairs.emplace_back(a->real, b->real);
    return a->real < b->real ? -1 : (a->real > b->real ? 1 : 0);
}
int Equal(const ScriptValue*, const ScriptValue*, const ScriptValue*) {
    ++g_compares;
    return 0;
}

void Reference(std::vector<double>& v, int lo, int hi, std::vector<std::pair<double, double>>& log) {
    if (lo >= hi) return;
    std::swap(v[lo], v[(lo + hi) / 2]);
    int last = lo;
    for (int i = lo + 1; i <= hi; ++i) {
        log.emplace_back(v[i], v[lo]);
        if (v[i] < v[lo]) std::swap(v[++last], v[i]);
    }
    std::swap(v[lo], v[last]);
    Reference(v, lo, last - 1, log);
    Reference(v, last + 1, hi, log);
}

TEST_F(JsArrayLibrary, QuickSortMakesThePartsComparisonsInOrder) {
    std::vector<double> values{5, 3, 8, 1, 9, 2, 7, 3, 6, 4, 0, 8};
    std::vector<ScriptValue> cells;
    for (double x : values)
        cells.push_back(Real(x));
    g_pairs.clear();
    ASSERT_EQ(JS_QuickSortCells(cells.data(), 0, static_cast<int32_t>(cells.size()) - 1, nullptr, Logged), 0);
    std::vector<std::pair<double, double>> expected;
    Reference(values, 0, static_cast<int>(values.size()) - 1, expected);
    EXPECT_EQ(g_pairs, expected);
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i].real, values[i]);
}

struct EqualRun {
    std::vector<ScriptValue>* cells;
    int rc;
};

void* SortOnSmallStack(void* p) {
    auto* run = static_cast<EqualRun*>(p);
    run->rc = JS_QuickSortCells(run->cells->data(), 0, static_cast<int32_t>(run->cells->size()) - 1, nullptr, Equal);
    return nullptr;
}

TEST_F(JsArrayLibrary, EqualRunSortsWithinASmallNativeStack) {
    // A run of equal elements all goes to the upper side, so a recursion
    // would nest once per element: 8,000 levels need far more than the
    // 128 KiB this thread has. (The work stays quadratic as the Part's
    // partition steps make it, which is why the run is not longer.)
    constexpr int64_t n = 8000;
    std::vector<ScriptValue> cells(static_cast<size_t>(n), Real(1));
    EqualRun run{&cells, -1};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 128 * 1024);
    pthread_t thread;
    g_compares = 0;
    ASSERT_EQ(pthread_create(&thread, &attr, SortOnSmallStack, &run), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(run.rc, 0);
    EXPECT_EQ(g_compares, n * (n - 1) / 2) << "the partition steps stay as they are";
}

// Orders the elements that hold a script array after all others.
void ArraysLast(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue* args) {
    ScriptValue_SetReal(result, (args[0].Kind() == VALUE_ARRAY ? 1 : 0) - (args[1].Kind() == VALUE_ARRAY ? 1 : 0));
}

// An element that owns a script array (a script read it out of the Array)
// keeps that ownership wherever a method or the store's growth takes it:
// once the Array lets the script array go it is owned by nobody, so the
// value that next shares it becomes its owner and writes into it in place
// for every holder.
TEST_F(JsArrayLibrary, AnElementsScriptArrayOwnershipGoesWhereTheElementMoves) {
    struct Case {
        const char* method;
        std::vector<ScriptValue> args;
        int32_t from; // where the script array lies before the method
        int32_t to;   // and after it
    };
    const std::vector<Case> cases = {
        {"unshift", {Real(7)}, 0, 1},
        {"sort", {Fn(ArraysLast)}, 0, 2},
        {"push", {Real(7)}, 0, 0}, // past the store's cells: the store grows
        {"shift", {}, 1, 0},
        {"reverse", {}, 0, 2},
        {"splice", {Real(0), Real(1)}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        std::vector<ScriptValue> items = {Real(0), Real(0), Real(0)};
        if (std::string(c.method) == "push") items.resize(1);
        {
            ScriptValue made;
            ScriptValue_SetReal(ScriptArray_ElementForWrite(&made, 0), 1);
            items[static_cast<size_t>(c.from)] = made;
        }
        const ScriptValue array = Arr(items);
        items.clear();
        ScriptValue a;
        ASSERT_TRUE(JS_GetElement(&array, Ref(Real(c.from)), &a));
        ASSERT_EQ(a.Kind(), VALUE_ARRAY);
        KKObjectBase* store = JS_ElementStoreOf(array.obj);
        ASSERT_EQ(a.arr->owner, &store->slotArray[c.from]) << "the element owns the script array";
        const ScriptValue* const before = store->slotArray;
        Invoke(array, c.method, c.args);
        ASSERT_EQ(store->slotArray[c.to].arr, a.arr);
        if (std::string(c.method) == "push") {
            ASSERT_NE(store->slotArray, before) << "the store's cells moved";
        }
        JS_PutProperty(array.obj, Ref(Real(0)), "length", false);
        ScriptValue b = a;
        ScriptValue_SetIndexed(&a, Ref(Real(9)), 0);
        EXPECT_EQ(a.arr, b.arr);
        EXPECT_EQ(ScriptArray_ElementForRead(&b, 0)->real, 9);
    }
}

TEST_F(JsArrayLibrary, CallbackSearchAndSortMethodsRefuseOtherThis) {
    KKObjectBase* plain = NewObject();
    Define(plain, "length", Real(1), 7);
    Define(plain, "0", Real(1), 7);
    for (const char* method : {"forEach", "map", "every", "reduce", "indexOf", "lastIndexOf", "sort"}) {
        CallWith(Get(JS_Protos().arrayPrototype, method), plain, {Fn(Doubler)});
        EXPECT_EQ(Thrown(), "TypeError: NoMessage") << method;
    }
    // The property-based methods work on any object.
    EXPECT_EQ(Text(CallWith(Get(JS_Protos().arrayPrototype, "join"), plain)), "1");
}

} // namespace
