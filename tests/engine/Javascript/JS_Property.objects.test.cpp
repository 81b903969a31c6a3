// The property model: look-ups and assignment through the hooks and the
// prototype chain, the define rules, deletes, descriptors, Array objects
// with their element store, Arguments objects and for-in.
#include <algorithm>
#include <string>
#include <vector>

#include "base/MemoryManager.h"
#include "engine/Code/Code_Variable.h"
#include "tests/engine/Javascript/JsTestSupport.h"

namespace {

using namespace valuetest;

// Exercises the property functions directly from C++: a test builds objects, applies puts,
// defines, deletes or enumerations, and reads the outcome back through Get, the raw own cell or
// the element store. Attributes travel in the low three bits of a cell's flags: 1 is enumerable
// and 6 is configurable with writable, so 7 is all three. A refused put or delete answers false,
// and with its last argument true it also leaves a TypeError pending. The native setter and the
// store-failure callback report through globals, so a count has to be set to zero just before the
// call it measures.
class JsProperty : public JsTest {
protected:
    // Collects what the iterator yields, in its order. The mask picks names by attribute:
    // JS_PROP_ENUMERABLE leaves out a cell with flags 6, while 0 lists it too. walkPrototypes has
    // to be set between the init call and the first step.
    std::vector<std::string> Names(KKObjectBase* o, uint32_t mask, bool prototypes) {
        JS_ForInIterator it;
        JS_ForInIteratorInit(&it, o, mask);
        it.walkPrototypes = prototypes;
        std::vector<std::string> names;
        ScriptValue name;
        while (JS_ForInIteratorNext(&it, &name))
            names.push_back(Text(name));
        return names;
    }
    // Own names come in map storage order: compare them as sets.
    std::vector<std::string> Sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }
    KKObjectBase* WithPrototype(KKObjectBase* prototype) {
        KKObjectBase* o = NewObject();
        JS_SetPrototypeOf(o, prototype);
        return o;
    }
    // Starts from an array of length 0 and puts each element at the next index, so the store grows
    // as it goes; an empty list leaves a store without cells.
    KKObjectBase* Array(std::initializer_list<double> elements) {
        ScriptValue v;
        KKObjectBase* a = JS_NewArrayObject(&v, 0);
        uint32_t i = 0;
        for (double e : elements)
            JS_ElementStorePut(JS_ElementStoreOf(a), i++, Ref(Real(e)));
        return a;
    }
    // Gives a temporary an address for calls that take a pointer. The temporary lives only to the
    // end of the full expression, so use the result inside the call and never keep it in a
    // variable.
    static const ScriptValue* Ref(const ScriptValue& v) { return &v; }
};

// Shared by the tests that count setter calls; it is never reset on its own, so set it to 0 right
// before the put under test.
int g_setterCalls = 0;
// Ignores the value it is given: a put that reaches it changes nothing but the count.
void CountingSetter(ScriptValue*, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    ++g_setterCalls;
}
// Serves as a getter with a recognisable answer, and elsewhere simply as something callable.
void FortyTwo(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    ScriptValue_SetReal(result, 42);
}

// Builds a cell holding an accessor pair, with the getter in place 0 and the setter in place 1. A
// null routine leaves its place unfilled, which is how the tests get accessors without a getter or
// without a setter. The attributes go into the cell's own flags, where the define functions read
// what is asked for.
ScriptValue Accessor(JS_NativeRoutine getter, JS_NativeRoutine setter, uint32_t attributes) {
    KKObjectBase* pair = JS_NewAccessorPair();
    if (getter != nullptr) JS_SetAccessorFunction(pair, 0, JS_NewNativeFunction(getter, 0));
    if (setter != nullptr) JS_SetAccessorFunction(pair, 1, JS_NewNativeFunction(setter, 1));
    ScriptValue v;
    ScriptValue_SetObject(&v, pair);
    v.flags = attributes;
    return v;
}

TEST_F(JsProperty, UndefinedCountsAsAbsentForCanPut) {
    KKObjectBase* o = NewObject();
    Define(o, "u", Undefined(), JS_PROP_WRITABLE);
    Define(o, "w", Real(1), JS_PROP_WRITABLE);
    Define(o, "r", Real(1), 0);
    // Cleared only once the three properties are in place, because from here on a name that counts
    // as absent cannot be added. That is what separates "u" from "w": both are writable, but "u"
    // holds undefined and so falls under this flag.
    o->flags &= ~OBJECT_FLAG_EXTENSIBLE;
    EXPECT_FALSE(JS_CanPut(o, "u")) << "writable but undefined: the extensible flag decides";
    EXPECT_TRUE(JS_CanPut(o, "w"));
    EXPECT_FALSE(JS_CanPut(o, "r"));
    EXPECT_FALSE(JS_CanPut(o, "z"));
    EXPECT_FALSE(JS_PutProperty(o, Ref(Real(1)), "z", false));
    EXPECT_FALSE(JS_Pending().pending);
    EXPECT_FALSE(JS_PutProperty(o, Ref(Real(1)), "z", true));
    EXPECT_EQ(PendingText(), "TypeError: NoMessage");

    // An absent own property: a read-only data property up the chain refuses.
    KKObjectBase* prototype = NewObject();
    Define(prototype, "x", Real(1), 0);
    KKObjectBase* child = WithPrototype(prototype);
    EXPECT_FALSE(JS_CanPut(child, "x"));
    EXPECT_TRUE(JS_PutProperty(child, Ref(Real(5)), "y", false));
    EXPECT_EQ(Get(child, "y").real, 5);
    // A property that assignment creates gets all three attributes, unlike one made by a define,
    // which has just those asked for.
    EXPECT_EQ(Get(child, "y").flags & 7u, 7u);
}

TEST_F(JsProperty, SetterlessInheritedAccessorDoesNotRefuse) {
    KKObjectBase* prototype = NewObject();
    Define(prototype, "a", Accessor(FortyTwo, nullptr, 6), 6);
    KKObjectBase* o = WithPrototype(prototype);
    EXPECT_TRUE(JS_CanPut(o, "a"));
    EXPECT_TRUE(JS_PutProperty(o, Ref(Real(1)), "a", false));
    EXPECT_EQ(Get(o, "a").real, 42) << "the missing setter did nothing, the getter still answers";
    // The own cell is read because Get climbs the prototype chain and would answer 42 either way.
    // An unset cell shows that the put went to the inherited accessor and did not create a
    // shadowing "a" on the object.
    RawCell own;
    JS_GetOwnProperty(o, &own, "a");
    EXPECT_TRUE(JS_IsUnset(&own));

    g_setterCalls = 0;
    Define(prototype, "b", Accessor(nullptr, CountingSetter, 6), 6);
    EXPECT_TRUE(JS_PutProperty(o, Ref(Real(1)), "b", false));
    EXPECT_EQ(g_setterCalls, 1);
    EXPECT_EQ(Get(o, "b").Kind(), VALUE_UNDEFINED) << "no getter reads undefined";
}

TEST_F(JsProperty, DefineRules) {
    KKObjectBase* o = NewObject();
    Define(o, "fixed", Real(1), JS_PROP_ENUMERABLE);
    // A descriptor is passed as an ordinary cell: the value, with the wanted attributes in its
    // flags. "fixed" is neither configurable nor writable, so a different value is refused, and
    // the last argument only chooses between JS_DEFINE_THROW and JS_DEFINE_REFUSED.
    ScriptValue d = Real(2);
    d.flags = JS_PROP_ENUMERABLE;
    EXPECT_EQ(JS_DefaultDefineOwnProperty(o, "fixed", &d, true), JS_DEFINE_THROW);
    EXPECT_EQ(JS_DefaultDefineOwnProperty(o, "fixed", &d, false), JS_DEFINE_REFUSED);
    d = Real(1);
    d.flags = JS_PROP_ENUMERABLE;
    EXPECT_EQ(JS_DefaultDefineOwnProperty(o, "fixed", &d, false), JS_DEFINE_DONE) << "same value, same flags";
    d.flags = 0;
    EXPECT_EQ(JS_DefaultDefineOwnProperty(o, "fixed", &d, false), JS_DEFINE_DONE) << "clearing enumerable is allowed";
    // Asks for a bit the property lacks. Unlike giving up enumerable just above, gaining
    // configurable is refused even though the value is the same.
    d.flags = JS_PROP_CONFIGURABLE;
    EXPECT_EQ(JS_DefaultDefineOwnProperty(o, "fixed", &d, false), JS_DEFINE_REFUSED);

    // A configurable data property becomes an accessor keeping only the
    // enumerable and configurable bits it had.
    Define(o, "v", Real(1), JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
    ScriptValue accessor = Accessor(FortyTwo, nullptr, JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE);
    EXPECT_EQ(JS_DefaultDefineOwnProperty(o, "v", &accessor, false), JS_DEFINE_DONE);
    RawCell own;
    JS_GetOwnProperty(o, &own, "v");
    EXPECT_TRUE(JS_IsAccessorProperty(&own));
    // "v" was configurable and writable and the accessor asked for enumerable and configurable.
    // Writable is dropped, and enumerable is not gained because the data property did not have it,
    // which leaves configurable alone.
    EXPECT_EQ(own.flags & 7u, static_cast<uint32_t>(JS_PROP_CONFIGURABLE));

    // Another accessor over an accessor is a runtime error; the run goes on
    // with the new accessor stored, also over a fixed one (unless the new
    // one asks for more than the fixed one has).
    ScriptValue second = Accessor(nullptr, CountingSetter, JS_PROP_CONFIGURABLE);
    // Starts at a value no define is expected to return, so the check below also shows that the
    // call ran on to its return after raising the error.
    int done = -1;
    std::string error = ErrorMessageOf([&] { done = JS_DefaultDefineOwnProperty(o, "v", &second, false); });
    EXPECT_EQ(error, "these are both accessors i guess??");
    EXPECT_EQ(done, JS_DEFINE_DONE);
    g_setterCalls = 0;
    JS_PutProperty(o, Ref(Real(3)), "v", false);
    EXPECT_EQ(g_setterCalls, 1);
    // Flags of 0 take away configurable, so this replacement makes "v" a fixed property for the
    // steps that follow.
    ScriptValue third = Accessor(FortyTwo, nullptr, 0);
    error = ErrorMessageOf([&] { done = JS_DefaultDefineOwnProperty(o, "v", &third, false); });
    EXPECT_EQ(error, "these are both accessors i guess??");
    EXPECT_EQ(done, JS_DEFINE_DONE);
    // The third accessor had no setter and this one has. A count of 1 after the next put can
    // therefore only come from this pair having replaced the fixed one.
    ScriptValue fourth = Accessor(FortyTwo, CountingSetter, 0);
    error = ErrorMessageOf([&] { done = JS_DefaultDefineOwnProperty(o, "v", &fourth, true); });
    EXPECT_EQ(error, "these are both accessors i guess??");
    EXPECT_EQ(done, JS_DEFINE_DONE);
    g_setterCalls = 0;
    JS_PutProperty(o, Ref(Real(3)), "v", false);
    EXPECT_EQ(g_setterCalls, 1) << "the fixed accessor was replaced";
    // "v" now has no attributes, so asking for enumerable is more than it has, and the define is
    // refused before anything is replaced.
    ScriptValue louder = Accessor(FortyTwo, nullptr, JS_PROP_ENUMERABLE);
    EXPECT_EQ(JS_DefaultDefineOwnProperty(o, "v", &louder, true), JS_DEFINE_THROW);
    Error_SetCaptureMode(true);

    // Booleans are never the same value: defining one twice is a change,
    // refused on a fixed read-only property.
    Define(o, "flag", Bool(true), 0);
    ScriptValue again = Bool(true);
    EXPECT_EQ(JS_DefaultDefineOwnProperty(o, "flag", &again, false), JS_DEFINE_REFUSED);
}

// A property cell reads and writes as the name does, finds the name's slot
// once, and finds it again once the name tables are made anew.
TEST_F(JsProperty, PropertyCellsActAsTheirNames) {
    KKObjectBase* o = NewObject();
    Define(o, "hp", Real(3), JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
    Define(o, "fixed", Real(1), JS_PROP_ENUMERABLE);
    Define(o, "gone", Undefined(), JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
    JSPropertyCell hp{"hp"}, fixed{"fixed"}, fresh{"fresh"}, gone{"gone"}, accessor{"a"};
    ScriptValue text;
    ScriptValue_SetString(&text, "text");
    ScriptValue out;
    JS_GetPropertyCell(o, &out, hp);
    EXPECT_EQ(out.real, 3);
    // The first read fills the cell: ids[0] takes the slot id the name has, and stamps[0] becomes
    // nonzero to mark which name tables that id belongs to.
    EXPECT_EQ(hp.ids[0], VarName_SlotId(o, "hp"));
    EXPECT_NE(hp.stamps[0], 0u);

    // Written data keeps its attributes; the same value is no change.
    EXPECT_TRUE(JS_PutPropertyCell(o, Ref(Real(4)), hp, false));
    EXPECT_EQ(Get(o, "hp").real, 4);
    EXPECT_EQ(Get(o, "hp").flags & 7u, 7u);
    EXPECT_TRUE(JS_PutPropertyCell(o, &text, hp, false));
    EXPECT_EQ(Text(Get(o, "hp")), "text");
    EXPECT_TRUE(JS_PutPropertyCell(o, &text, hp, false));
    EXPECT_EQ(Text(Get(o, "hp")), "text");
    // Writable alone, so the two puts below would show up in the flags if either route recreated
    // the property with all three attributes. Writing first through the cell and then by name also
    // shows that both reach the same property.
    Define(o, "quiet", Real(1), JS_PROP_WRITABLE);
    JSPropertyCell quiet{"quiet"};
    EXPECT_TRUE(JS_PutPropertyCell(o, Ref(Real(2)), quiet, false));
    EXPECT_TRUE(JS_PutProperty(o, Ref(Real(3)), "quiet", false));
    EXPECT_EQ(Get(o, "quiet").real, 3);
    EXPECT_EQ(Get(o, "quiet").flags & 7u, static_cast<uint32_t>(JS_PROP_WRITABLE));

    // Read-only, absent and undefined properties take the general rules.
    EXPECT_FALSE(JS_PutPropertyCell(o, Ref(Real(2)), fixed, false));
    EXPECT_EQ(Get(o, "fixed").real, 1);
    EXPECT_FALSE(JS_PutPropertyCell(o, Ref(Real(2)), fixed, true));
    EXPECT_EQ(PendingText(), "TypeError: NoMessage");
    // Clears the TypeError from the throwing put so that it does not carry over into the calls
    // below.
    JS_ResetExceptions();
    EXPECT_TRUE(JS_PutPropertyCell(o, Ref(Real(5)), fresh, false));
    EXPECT_EQ(Get(o, "fresh").real, 5);
    EXPECT_EQ(Get(o, "fresh").flags & 7u, 7u);
    JS_GetPropertyCell(o, &out, gone);
    EXPECT_EQ(out.Kind(), VALUE_UNDEFINED);
    // Undefined counts as absent here too, but this object is still extensible, so the put is
    // accepted.
    EXPECT_TRUE(JS_PutPropertyCell(o, Ref(Real(6)), gone, false));
    EXPECT_EQ(Get(o, "gone").real, 6);

    // An accessor up the chain answers through its getter and setter.
    KKObjectBase* prototype = NewObject();
    Define(prototype, "a", Accessor(FortyTwo, CountingSetter, 6), 6);
    // The cell is used on an object that does not hold the name itself, so both the read and the
    // put have to go up to the prototype.
    KKObjectBase* child = WithPrototype(prototype);
    JS_GetPropertyCell(child, &out, accessor);
    EXPECT_EQ(out.real, 42);
    g_setterCalls = 0;
    EXPECT_TRUE(JS_PutPropertyCell(child, Ref(Real(1)), accessor, false));
    EXPECT_EQ(g_setterCalls, 1);

    // New name tables: the cell's slot is found again, not reused.
    const uint32_t before = hp.stamps[0];
    VarName_Register("another", -1, 900);
    JS_GetPropertyCell(o, &out, hp);
    EXPECT_EQ(Text(out), "text");
    EXPECT_NE(hp.stamps[0], before);
}

TEST_F(JsProperty, DeleteRules) {
    KKObjectBase* o = NewObject();
    Define(o, "gone", Str("x"), JS_PROP_CONFIGURABLE);
    Define(o, "kept", Real(1), 0);
    // Receives the answer as a Boolean cell, whose real is 1 for deleted and 0 for refused.
    ScriptValue out;
    JS_DeleteProperty(o, &out, "gone", true);
    EXPECT_EQ(out.Kind(), VALUE_BOOL);
    EXPECT_EQ(out.real, 1);
    EXPECT_TRUE(JS_IsUnset(Ref(Get(o, "gone"))));
    // Deleting a name the object never had succeeds; only a property without the configurable bit
    // is refused.
    JS_DeleteProperty(o, &out, "never", false);
    EXPECT_EQ(out.real, 1);
    JS_DeleteProperty(o, &out, "kept", false);
    EXPECT_EQ(out.real, 0);
    EXPECT_FALSE(JS_Pending().pending);
    JS_DeleteProperty(o, &out, "kept", true);
    EXPECT_EQ(PendingText(), "TypeError: Trying to delete a non-configurable variable in a strict mode script.");
}

TEST_F(JsProperty, ElementStorePutAtFiveOfAnEmptyStore) {
    KKObjectBase* a = Array({});
    KKObjectBase* store = JS_ElementStoreOf(a);
    ASSERT_NE(store, nullptr);
    // The length becomes the index plus one, here 6. Cells 0 to 4 are filled with undefined and no
    // attributes, while the cell written gets 6, configurable and writable but not enumerable.
    JS_ElementStorePut(store, 5, Ref(Real(9)));
    EXPECT_EQ(store->slotCount, 6);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(store->slotArray[i].Kind(), VALUE_UNDEFINED) << i;
        EXPECT_EQ(store->slotArray[i].flags, 0u) << i;
    }
    EXPECT_EQ(store->slotArray[5].real, 9);
    EXPECT_EQ(store->slotArray[5].flags, 6u);
    EXPECT_EQ(Get(a, "length").real, 6);
    // Neither the filled cells (flags 0) nor the written one (flags 6) is enumerable, so for-in
    // finds nothing, on the prototypes either. The list below is compared unsorted on purpose:
    // "length" comes first, then the indices in ascending order.
    EXPECT_TRUE(Names(a, JS_PROP_ENUMERABLE, true).empty());
    EXPECT_EQ(Names(a, 0, false), (std::vector<std::string>{"length", "0", "1", "2", "3", "4", "5"}));
}

std::string g_storeFailure;
// Matches the memory manager's out-of-memory callback and keeps the last message, so an empty
// string means that no allocation failed since the last clear.
void NoteStoreFailure(const char* message, bool) {
    g_storeFailure = message;
}

// An element store takes an index up to 2^31 - 2, where its 32-bit length
// ends, asking the memory manager for its cells; a store past that, or one
// whose cells cannot be had, stores nothing and says so.
TEST_F(JsProperty, ElementStoresHoldWhatTheirLengthCountsAndRefuseTheRest) {
    KKObjectBase* a = Array({1});
    KKObjectBase* store = JS_ElementStoreOf(a);
    MemoryManager::SetOutOfMemoryCallback(NoteStoreFailure);
    // Makes requests from 1 GiB up fail without using that much memory; the 0 passed further down
    // turns this off again.
    MemoryManager::FailAllocationsFrom(size_t{1} << 30);
    // Seven hex digits: index 134217727 needs 134217728 cells, and at 16 bytes each that is the
    // 2147483648 bytes in the message. The index itself is allowed; only the memory is refused.
    EXPECT_FALSE(JS_ElementStorePut(store, 0x7FFFFFF, Ref(Real(2))));
    EXPECT_EQ(g_storeFailure, "Memory allocation failed: Attempting to allocate 2147483648 bytes\n");
    g_storeFailure.clear();
    // Eight hex digits: index 2147483647 would need a length of 2147483648, one more than a signed
    // 32-bit count can hold, so it is refused before any memory is requested.
    EXPECT_FALSE(JS_ElementStorePut(store, 0x7FFFFFFF, Ref(Real(2))));
    EXPECT_EQ(g_storeFailure, "") << "past the length's count nothing is asked for";
    // Both settings belong to the memory manager, not to this test, so they have to be undone
    // here. The checks above are EXPECT and not ASSERT, so a failing one does not skip this.
    MemoryManager::FailAllocationsFrom(0);
    MemoryManager::SetOutOfMemoryCallback(nullptr);
    EXPECT_EQ(Get(a, "length").real, 1);
    EXPECT_EQ(store->slotArray[0].real, 1);
    ScriptValue cell = Real(2);
    // The same limit reached by name through the array's own define hook, where the refusal takes
    // the usual form of a define result.
    EXPECT_EQ(JS_FindDefineHook(a)(a, "2147483647", &cell, true), JS_DEFINE_THROW);
    EXPECT_EQ(JS_FindDefineHook(a)(a, "2147483647", &cell, false), JS_DEFINE_REFUSED);
    EXPECT_TRUE(JS_ElementStorePut(store, 1, Ref(Real(2))));
    EXPECT_EQ(Get(a, "length").real, 2);
}

TEST_F(JsProperty, ArrayIndicesLengthAndDeletes) {
    KKObjectBase* a = Array({10, 20});
    EXPECT_EQ(Get(a, "1").real, 20);
    EXPECT_EQ(Get(a, "01").real, 20) << "leading zeros name the same index";
    EXPECT_EQ(Get(a, "7").Kind(), VALUE_UNDEFINED);
    ScriptValue out;
    // Index 3 is past the length of 2 and the delete answers false, whereas deleting a missing
    // name from a plain object answers true.
    JS_DeleteProperty(a, &out, "3", false);
    EXPECT_EQ(out.real, 0) << "beyond the length";
    EXPECT_EQ(Get(a, "length").real, 2);
    // Deleting inside the length empties the element but does not shorten the array: index 1 reads
    // undefined and the length stays 2.
    JS_DeleteProperty(a, &out, "1", false);
    EXPECT_EQ(out.real, 1);
    EXPECT_EQ(Get(a, "length").real, 2);
    EXPECT_EQ(Get(a, "1").Kind(), VALUE_UNDEFINED);

    // Assigning an index through the property path lands in the store.
    EXPECT_TRUE(JS_PutProperty(a, Ref(Real(30)), "2", false));
    EXPECT_EQ(Get(a, "length").real, 3);
    // Setting the length larger makes undefined elements, smaller cuts.
    EXPECT_TRUE(JS_PutProperty(a, Ref(Real(5)), "length", false));
    EXPECT_EQ(Get(a, "length").real, 5);
    EXPECT_EQ(Get(a, "4").Kind(), VALUE_UNDEFINED);
    JS_PutProperty(a, Ref(Real(1)), "length", false);
    EXPECT_EQ(Get(a, "length").real, 1);
    EXPECT_EQ(Get(a, "2").Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(a->prototype, JS_Protos().arrayPrototype);
    EXPECT_EQ(JS_HiddenObject(a, HIDDEN_SLOT_PROTOTYPE)->prototype, JS_Protos().objectPrototype);
}

TEST_F(JsProperty, ElementAccessByValue) {
    KKObjectBase* a = Array({1, 2, 3});
    const ScriptValue array = ObjectValue(a);
    ScriptValue out;
    // A fractional index is cut towards zero: 2.9 reads element 2, which holds 3.
    ASSERT_TRUE(JS_GetElement(&array, Ref(Real(2.9)), &out));
    EXPECT_EQ(out.real, 3);
    // A negative index still counts as handled, so the call returns true and the answer is
    // undefined.
    ASSERT_TRUE(JS_GetElement(&array, Ref(Real(-1)), &out));
    EXPECT_EQ(out.Kind(), VALUE_UNDEFINED);
    EXPECT_TRUE(JS_PutElement(&array, Ref(Real(4)), Ref(Str("x"))));
    EXPECT_EQ(Get(a, "length").real, 5);
    // False does not mean that the put failed: "tag" is stored as a named property, as the next
    // check shows. The result tells whether the key was taken as an element index.
    EXPECT_FALSE(JS_PutElement(&array, Ref(Str("tag")), Ref(Real(1))));
    EXPECT_EQ(Get(a, "tag").real, 1);
    EXPECT_FALSE(JS_GetElement(Ref(Real(1)), Ref(Real(0)), &out));
}

TEST_F(JsProperty, ForInNamesAndInternalNames) {
    KKObjectBase* o = NewObject();
    Define(o, "[[", Real(1), 7);
    Define(o, "[[Hidden]]", Real(2), 7);
    Define(o, "quiet", Real(3), 6);
    Define(o, "loud", Real(4), 7);
    EXPECT_EQ(Sorted(Names(o, JS_PROP_ENUMERABLE, false)), (std::vector<std::string>{"[[", "loud"}));
    // Mask 0 adds "quiet", which is not enumerable, but still not "[[Hidden]]", although that has
    // all three attributes. The bare "[[" is listed like any other name.
    EXPECT_EQ(Sorted(Names(o, 0, false)), (std::vector<std::string>{"[[", "loud", "quiet"}));
}

// A prototype's name is left out only when the object finds another value
// for it: a name the object holds with the prototype's own value is listed
// again for the prototype, shadowed or not enumerable.
TEST_F(JsProperty, ForInSkipsAPrototypesNameOnlyWhenTheObjectSeesAnotherValue) {
    KKObjectBase* prototype = NewObject();
    Define(prototype, "same", Real(1), 7);
    Define(prototype, "inherited", Real(2), 7);
    Define(prototype, "sameButQuiet", Real(3), 7);
    Define(prototype, "other", Real(4), 7);
    KKObjectBase* o = WithPrototype(prototype);
    Define(o, "same", Real(1), 7);
    Define(o, "sameButQuiet", Real(3), 6);
    Define(o, "other", Real(5), 7);
    // "same" is 1 on both objects and comes twice. "sameButQuiet" is skipped on the object for its
    // flags but listed for the prototype, since both hold 3. "other" is 5 against the prototype's
    // 4, so it comes once, and "inherited" comes from the prototype alone.
    EXPECT_EQ(Sorted(Names(o, JS_PROP_ENUMERABLE, true)),
              (std::vector<std::string>{"inherited", "other", "same", "same", "sameButQuiet"}));
}

TEST_F(JsProperty, Descriptors) {
    ScriptValue cell = Real(5);
    cell.flags = JS_PROP_WRITABLE | JS_PROP_ENUMERABLE;
    ScriptValue d;
    const RawCell raw(cell);
    JS_FromPropertyDescriptor(&d, &raw);
    ASSERT_EQ(d.Kind(), VALUE_OBJECT);
    EXPECT_EQ(Get(d.obj, "value").real, 5);
    EXPECT_EQ(Text(Get(d.obj, "writable")), "true");
    EXPECT_EQ(Text(Get(d.obj, "configurable")), "false");

    ScriptValue back;
    // Returns 0 when the object was a usable descriptor and 1 when it was refused, so do not read
    // it as a truth value. The exact flags below show that a false "configurable" comes back as a
    // bit left clear.
    ASSERT_EQ(JS_ToPropertyDescriptor(&back, &d), 0);
    EXPECT_EQ(back.real, 5);
    EXPECT_EQ(back.flags, JS_PROP_WRITABLE | JS_PROP_ENUMERABLE);

    // Only "enumerable": the value is undefined.
    KKObjectBase* only = NewObject();
    Define(only, "enumerable", Bool(false), 7);
    ASSERT_EQ(JS_ToPropertyDescriptor(&back, Ref(ObjectValue(only))), 0);
    EXPECT_EQ(back.Kind(), VALUE_UNDEFINED);
    KKObjectBase* target = NewObject();
    Define(target, "p", Real(1), 7);
    // A descriptor without a "value" does not keep the old one: applying it overwrites the 1 in
    // "p" with undefined.
    EXPECT_EQ(JS_DefaultDefineOwnProperty(target, "p", &back, false), JS_DEFINE_DONE);
    EXPECT_EQ(Get(target, "p").Kind(), VALUE_UNDEFINED);

    // "get" with "value" is no descriptor; a non-callable getter neither.
    KKObjectBase* bad = NewObject();
    Define(bad, "value", Real(1), 7);
    // The getter is a real function, so it is the presence of "value" next to it that makes this
    // descriptor fail.
    Define(bad, "get", ObjectValue(JS_NewNativeFunction(FortyTwo, 0)), 7);
    EXPECT_EQ(JS_ToPropertyDescriptor(&back, Ref(ObjectValue(bad))), 1);
    KKObjectBase* getter = NewObject();
    Define(getter, "get", Real(3), 7);
    EXPECT_EQ(JS_ToPropertyDescriptor(&back, Ref(ObjectValue(getter))), 1);
    EXPECT_EQ(JS_ToPropertyDescriptor(&back, Ref(Real(1))), 1);
}

TEST_F(JsProperty, ArgumentsObjects) {
    ScriptValue f = ObjectValue(JS_NewNativeFunction(FortyTwo, 3));
    ScriptValue args[1] = {Str("first")};
    ScriptValue a;
    // One argument is passed for a function made with 3: "length" reports the one passed, and
    // index 2 reads undefined.
    JS_CreateArguments(&a, f.obj, 1, args, false);
    ASSERT_EQ(a.Kind(), VALUE_OBJECT);
    EXPECT_STREQ(a.obj->className, "Arguments");
    EXPECT_EQ(Get(a.obj, "length").real, 1);
    EXPECT_EQ(Text(Get(a.obj, "0")), "first");
    EXPECT_EQ(Get(a.obj, "2").Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Get(a.obj, "callee").obj, f.obj);
    EXPECT_TRUE(JS_PutProperty(a.obj, Ref(Real(8)), "0", false));
    EXPECT_EQ(Get(a.obj, "0").real, 8);
    ScriptValue out;
    JS_DeleteProperty(a.obj, &out, "0", false);
    EXPECT_EQ(out.real, 1);
    EXPECT_EQ(Get(a.obj, "0").Kind(), VALUE_UNDEFINED);
}

// Redefining an element of a non-extensible Arguments object whose index
// name no table has seen adds no named property beside the element.
TEST_F(JsProperty, RedefiningAnElementOfANonExtensibleArgumentsObjectAddsNoProperty) {
    std::vector<ScriptValue> args(40, Real(1));
    ScriptValue a;
    JS_CreateArguments(&a, JS_NewNativeFunction(FortyTwo, 0), 40, args.data(), false);
    // A negative id means that no name table knows "39", the condition this test depends on. It is
    // an ASSERT because with a known name the rest would no longer check this case.
    ASSERT_LT(VarName_SlotId(a.obj, "39"), 0);
    a.obj->flags &= ~OBJECT_FLAG_EXTENSIBLE;
    ScriptValue d = Real(5);
    d.flags = 7;
    // Goes through the object's own define hook, not the default define, because the hook is what
    // knows about the elements.
    EXPECT_EQ(JS_FindDefineHook(a.obj)(a.obj, "39", &d, false), JS_DEFINE_DONE);
    const std::vector<std::string> names = Names(a.obj, 0, false);
    // A named property added beside the element would put "39" in the list a second time, so the
    // count has to be exactly 1.
    EXPECT_EQ(std::count(names.begin(), names.end(), "39"), 1);
    EXPECT_EQ(Get(a.obj, "39").real, 1);
}

} // namespace
