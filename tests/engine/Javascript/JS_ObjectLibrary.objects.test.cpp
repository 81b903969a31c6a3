// Object, Function, Boolean and the global object of the prototype library:
// the edge cases of their Parts, the bound-function call, the bx object, and
// the prototype chains and survival of everything the library makes.
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Constant.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Script/Script_Class.h"
#include "engine/Variable/Variable_Table.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "support/ObjectsTestSupport.h"
#include "tests/engine/Javascript/JsLibraryTestSupport.h"

namespace {

// Drives Object, Function, Boolean and the global functions the way a script would: a test looks a
// function up, calls it through the fixture's helpers, and compares the result's kind, text or raw
// cells, reading a refusal back through Thrown(). Native routines defined here stand at the far
// end of some calls and leave what they were given in globals, which the tests read straight after
// the call, so the order of calls and checks matters. The last fixture rebuilds the library with
// the collector loaded, and its test walks the object graph before and uses the library after a
// collection.
class JsObjectLibrary : public JsLibrary {};

// Reads the function from the constructor held in JS_Protos() at every call, so it follows a
// rebuilt library and does not depend on the global name "Object".
ScriptValue ObjectFn(const char* name) {
    ScriptValue v;
    JS_GetProperty(JS_Protos().objectConstructor, &v, name);
    return v;
}

TEST_F(JsObjectLibrary, KeysAndOwnNamesCountByEnumerability) {
    KKObjectBase* o = NewObject();
    // The last argument is the attribute mask. 7 sets enumerable, writable and configurable; 6
    // leaves out the enumerable bit, which is 1, so "hidden" is an own name but not a key.
    Define(o, "a", Real(1), 7);
    Define(o, "b", Real(2), 7);
    Define(o, "hidden", Real(3), 6);
    const ScriptValue keys = CallWith(ObjectFn("keys"), nullptr, {ObjectValue(o)});
    const ScriptValue names = CallWith(ObjectFn("getOwnPropertyNames"), nullptr, {ObjectValue(o)});
    EXPECT_EQ(Cells(keys), "a,b");
    EXPECT_EQ(Cells(names), "a,b,hidden");
    EXPECT_EQ(Text(Get(names.obj, "length")), "3");
    // The elements are enumerable strings.
    EXPECT_EQ(Text(CallWith(ObjectFn("keys"), nullptr, {names})), "0,1,2");
    // A number is not wrapped into an object first: keys refuses it with a TypeError.
    CallWith(ObjectFn("keys"), nullptr, {Real(5)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

TEST_F(JsObjectLibrary, CreateTakesAnObjectOrNull) {
    const ScriptValue bare = CallWith(ObjectFn("create"), nullptr, {Null()});
    ASSERT_EQ(bare.Kind(), VALUE_OBJECT);
    // Null as the argument gives an object with no prototype at all, not one that falls back to
    // Object.prototype.
    EXPECT_EQ(bare.obj->prototype, nullptr);
    KKObjectBase* parent = NewObject();
    ScriptValue descriptor = ObjectValue(NewObject());
    Define(descriptor.obj, "value", Real(4), 7);
    ScriptValue properties = ObjectValue(NewObject());
    // The second argument maps names to descriptors, so this builds the equivalent of {x: {value:
    // 4}}, and x must come out as 4 rather than as the descriptor object.
    Define(properties.obj, "x", descriptor, 7);
    const ScriptValue child = CallWith(ObjectFn("create"), nullptr, {ObjectValue(parent), properties});
    EXPECT_EQ(child.obj->prototype, parent);
    EXPECT_EQ(Text(Get(child.obj, "x")), "4");
    RawCell cell;
    JS_GetOwnProperty(child.obj, &cell, "x");
    EXPECT_EQ(cell.flags & 7u, 0u) << "defined as defineProperty does: absent attributes are false";
    CallWith(ObjectFn("create"), nullptr, {Real(5)});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    // A null object value is an object: no prototype, and no refusal.
    const ScriptValue fromNullObject = CallWith(ObjectFn("create"), nullptr, {Object(nullptr)});
    // The empty text also shows that the refusal of the number 5 just above is no longer pending.
    EXPECT_EQ(Thrown(), "");
    ASSERT_EQ(fromNullObject.Kind(), VALUE_OBJECT);
    EXPECT_EQ(fromNullObject.obj->prototype, nullptr);
}

TEST_F(JsObjectLibrary, PrototypeMethodsAnswerWithTheirKinds) {
    KKObjectBase* o = NewObject();
    Define(o, "e", Real(1), 7);
    Define(o, "n", Real(1), 6);
    const ScriptValue self = ObjectValue(o);
    const ScriptValue yes = Invoke(self, "propertyIsEnumerable", {Str("e")});
    const ScriptValue no = Invoke(self, "propertyIsEnumerable", {Str("n")});
    // The two questions answer in different kinds: propertyIsEnumerable gives a real 1 or 0,
    // hasOwnProperty and isPrototypeOf give a bool. Both keep the number in the same field, so
    // checking the number alone would not tell them apart, while a script would see "1" against
    // "true".
    EXPECT_EQ(yes.Kind(), VALUE_REAL);
    EXPECT_EQ(yes.real, 1);
    EXPECT_EQ(no.Kind(), VALUE_REAL);
    EXPECT_EQ(no.real, 0);
    const ScriptValue has = Invoke(self, "hasOwnProperty", {Str("n")});
    EXPECT_EQ(has.Kind(), VALUE_BOOL);
    EXPECT_EQ(has.real, 1);
    // toString is found through the prototype, so it is not the object's own.
    EXPECT_EQ(Invoke(self, "hasOwnProperty", {Str("toString")}).real, 0);
    const ScriptValue isProto = Invoke(ObjectValue(JS_Protos().objectPrototype), "isPrototypeOf", {self});
    EXPECT_EQ(isProto.Kind(), VALUE_BOOL);
    EXPECT_EQ(isProto.real, 1);
    // A number has no prototype chain to search, so the answer is 0.
    EXPECT_EQ(Invoke(self, "isPrototypeOf", {Real(1)}).real, 0);
    EXPECT_EQ(Text(Invoke(self, "toString")), "[object Object]");
    EXPECT_EQ(Text(Invoke(Arr({}), "toLocaleString")), "");
    EXPECT_EQ(Invoke(self, "valueOf").obj, o);
}

TEST_F(JsObjectLibrary, FreezeSealAndTheirTests) {
    // freeze clears configurable and the (meaningless) writable bit of an accessor.
    KKObjectBase* o = NewObject();
    ScriptValue accessor = ObjectValue(JS_MakeNativeAccessorPair(JS_EmptyFunction, JS_EmptyFunction));
    // Defined with all three bits although an accessor has no use for writable, so that the check
    // below can see freeze clear it: 7 goes in and only the enumerable bit is left.
    Define(o, "acc", accessor, 7);
    Define(o, "text", Str("kept"), 7);
    CallWith(ObjectFn("freeze"), nullptr, {ObjectValue(o)});
    RawCell cell;
    JS_GetOwnProperty(o, &cell, "acc");
    EXPECT_TRUE(JS_IsAccessorProperty(&cell));
    EXPECT_EQ(cell.flags & 7u, static_cast<uint32_t>(JS_PROP_ENUMERABLE));
    EXPECT_EQ(Text(Get(o, "text")), "kept");
    EXPECT_FALSE(o->IsExtensible());
    EXPECT_EQ(CallWith(ObjectFn("isFrozen"), nullptr, {ObjectValue(o)}).real, 1);

    // isSealed looks at enumerable properties only.
    KKObjectBase* s = NewObject();
    // Writable and configurable but not enumerable. Looked at, this property would make both
    // isSealed and isFrozen answer 0.
    Define(s, "hidden", Real(1), JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
    EXPECT_EQ(CallWith(ObjectFn("isSealed"), nullptr, {ObjectValue(s)}).real, 0) << "still extensible";
    CallWith(ObjectFn("preventExtensions"), nullptr, {ObjectValue(s)});
    EXPECT_EQ(CallWith(ObjectFn("isExtensible"), nullptr, {ObjectValue(s)}).real, 0);
    EXPECT_EQ(CallWith(ObjectFn("isSealed"), nullptr, {ObjectValue(s)}).real, 1);
    // isFrozen passes over the hidden property in the same way: it is still writable, yet the
    // object counts as frozen once it cannot be extended.
    EXPECT_EQ(CallWith(ObjectFn("isFrozen"), nullptr, {ObjectValue(s)}).real, 1);

    KKObjectBase* t = NewObject();
    // Enumerable this time, so the two tests do take the property into account: seal drops
    // configurable but keeps writable, which satisfies isSealed and fails isFrozen.
    Define(t, "w", Real(1), 7);
    CallWith(ObjectFn("seal"), nullptr, {ObjectValue(t)});
    EXPECT_EQ(CallWith(ObjectFn("isSealed"), nullptr, {ObjectValue(t)}).real, 1);
    EXPECT_EQ(CallWith(ObjectFn("isFrozen"), nullptr, {ObjectValue(t)}).real, 0) << "sealed data stays writable";
}

// A value made from what a look-up found is a copy that claims no array:
// the look-up's copy is gone when the call is over, and an array left owned
// by it would make every holder copy at its first write. An inherited
// array, a descriptor's value and a frozen object's array are each owned by
// nobody afterwards, so the value that next shares one writes in place.
TEST_F(JsObjectLibrary, ValuesMadeFromALookUpLeaveNoDeadOwner) {
    // Looks at the array in the cell itself. Reading it with Get would make one more value that
    // shares the array, and the owner seen could then be the doing of this check. Gives null when
    // the cell is absent or holds no array.
    const auto arrayOf = [](KKObjectBase* o, const char* name) -> ScriptArray* {
        const ScriptValue* cell = JS_FindCell(o, VarName_SlotId(o, name));
        return cell != nullptr && cell->Kind() == VALUE_ARRAY ? cell->arr : nullptr;
    };
    // An object whose "a" is an array that its cell alone holds, unowned.
    const auto holding = [&] {
        ScriptValue array;
        ScriptValue_SetReal(ScriptArray_ElementForWrite(&array, 0), 1);
        KKObjectBase* o = NewObject();
        Define(o, "a", array, 7);
        // Gives up the local value's share, so that the cell is the only holder left when the
        // object is handed to the test.
        ScriptValue_Free(&array);
        EXPECT_EQ(arrayOf(o, "a")->owner, nullptr);
        return o;
    };

    KKObjectBase* child = NewObject();
    // The child has no "a" of its own, so the read below has to find the array on the prototype.
    JS_SetPrototypeOf(child, holding());
    ScriptValue read = Get(child, "a");
    ASSERT_EQ(read.Kind(), VALUE_ARRAY);
    EXPECT_EQ(read.arr->owner, nullptr) << "an inherited read";
    ScriptValue shared = read;
    // Both values share one array whose element 0 is 1. The write of 9 through one must show
    // through the other; had the write copied the array first, the other would still read 1.
    ScriptValue_SetIndexed(&read, Ref(Real(9)), 0);
    EXPECT_EQ(ScriptArray_ElementForRead(&shared, 0)->real, 9);

    const ScriptValue descriptor =
        CallWith(ObjectFn("getOwnPropertyDescriptor"), nullptr, {ObjectValue(holding()), Str("a")});
    ASSERT_EQ(descriptor.Kind(), VALUE_OBJECT);
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(arrayOf(descriptor.obj, "value"), nullptr);
    EXPECT_EQ(arrayOf(descriptor.obj, "value")->owner, nullptr) << "a descriptor's value";

    KKObjectBase* frozen = holding();
    CallWith(ObjectFn("freeze"), nullptr, {ObjectValue(frozen)});
    ASSERT_NE(arrayOf(frozen, "a"), nullptr);
    EXPECT_EQ(arrayOf(frozen, "a")->owner, nullptr) << "a frozen object's array";
    EXPECT_EQ(Thrown(), "");
}

TEST_F(JsObjectLibrary, DefinePropertyAndDescriptors) {
    KKObjectBase* o = NewObject();
    ScriptValue descriptor = ObjectValue(NewObject());
    Define(descriptor.obj, "value", Str("v"), 7);
    Define(descriptor.obj, "enumerable", Bool(true), 7);
    // defineProperty answers with the object it was given, not with the property or the
    // descriptor.
    EXPECT_EQ(CallWith(ObjectFn("defineProperty"), nullptr, {ObjectValue(o), Str("p"), descriptor}).obj, o);
    const ScriptValue back = CallWith(ObjectFn("getOwnPropertyDescriptor"), nullptr, {ObjectValue(o), Str("p")});
    EXPECT_EQ(Text(Get(back.obj, "value")), "v");
    EXPECT_EQ(Text(Get(back.obj, "enumerable")), "true");
    // The descriptor named only value and enumerable, so writable and configurable were stored as
    // false. The missing configurable is what makes the second define below fail.
    EXPECT_EQ(Text(Get(back.obj, "writable")), "false");
    // A second define of the non-configurable property is refused.
    Define(descriptor.obj, "value", Str("w"), 7);
    CallWith(ObjectFn("defineProperty"), nullptr, {ObjectValue(o), Str("p"), descriptor});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    // The refused define must leave the old value in place, not just throw.
    EXPECT_EQ(Text(Get(o, "p")), "v");
    EXPECT_EQ(CallWith(ObjectFn("getPrototypeOf"), nullptr, {ObjectValue(o)}).obj, JS_Protos().objectPrototype);
}

// Only raises an exception and leaves the result untouched, so whoever reads the property has to
// notice the pending error.
void ThrowingGetter(ScriptValue*, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    JS_ThrowRangeError("from the getter");
}

// An attributes object whose "value" getter throws and that also has a
// "get" is no descriptor: both define functions refuse it with their
// TypeError, not with the getter's exception, and define nothing.
TEST_F(JsObjectLibrary, AnInvalidDescriptorIsRefusedEvenWhenItsGetterThrew) {
    KKObjectBase* pair = JS_NewAccessorPair();
    // Index 0 of an accessor pair is the getter and index 1 the setter, which stays unset here.
    JS_SetAccessorFunction(pair, 0, JS_NewNativeFunction(ThrowingGetter, 0));
    ScriptValue throwingValue;
    ScriptValue_SetObject(&throwingValue, pair);
    ScriptValue descriptor = ObjectValue(NewObject());
    // Reading "value" from this descriptor runs ThrowingGetter and raises a RangeError. The "get"
    // added next makes the descriptor invalid whatever that getter does, and this is the error
    // that has to win.
    Define(descriptor.obj, "value", throwingValue, 7);
    Define(descriptor.obj, "get", ObjectValue(JS_NewNativeFunction(JS_EmptyFunction, 0)), 7);
    KKObjectBase* o = NewObject();
    CallWith(ObjectFn("defineProperty"), nullptr, {ObjectValue(o), Str("p"), descriptor});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage") << "defineProperty";
    // defineProperties takes descriptors one level deeper, so the same descriptor is now reached
    // as {p: descriptor}.
    ScriptValue properties = ObjectValue(NewObject());
    Define(properties.obj, "p", descriptor, 7);
    CallWith(ObjectFn("defineProperties"), nullptr, {ObjectValue(o), properties});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage") << "defineProperties";
    RawCell cell;
    JS_GetOwnProperty(o, &cell, "p");
    // Checked once after both calls: an unset cell means that neither of them created p.
    EXPECT_TRUE(cell.IsUnset());
}

TEST_F(JsObjectLibrary, ObjectConstructorAndItsAttributes) {
    KKObjectBase* p = JS_Protos().objectPrototype;
    const ScriptValue object = G("Object");
    EXPECT_EQ(object.obj, JS_Protos().objectConstructor);
    EXPECT_EQ(Get(p, "constructor").obj, object.obj);
    // A successful write shows the property is writable, and the deletion that follows, answering
    // 1, shows it is configurable. The constructor itself stays reachable through the local value.
    EXPECT_TRUE(JS_PutProperty(p, Ref(Real(1)), "constructor", false)) << "W C";
    ScriptValue deleted;
    JS_DeleteProperty(p, &deleted, "constructor", false);
    EXPECT_EQ(deleted.real, 1);
    // A write to a read-only property is reported by the false return, and the length stays 1.
    EXPECT_FALSE(JS_PutProperty(object.obj, Ref(Real(9)), "length", false));
    EXPECT_EQ(Text(Get(object.obj, "length")), "1");
    // Called and constructed.
    const ScriptValue wrapped = CallWith(object, nullptr, {Real(5)});
    // Calling Object with a primitive wraps it in an object of the matching class; without
    // arguments it gives a plain object.
    EXPECT_TRUE(JS_ClassIs(wrapped.obj, "Number"));
    EXPECT_TRUE(JS_ClassIs(CallWith(object, nullptr, {}).obj, "Object"));
    ScriptValue made;
    CScriptRef* f = static_cast<CScriptRef*>(object.obj);
    ScriptValue args[1] = {ObjectValue(p)};
    // Calls the construct routine directly with the function as its own self. The result must be
    // the very object passed in, not a copy or a new one.
    f->construct(&made, f, f, 1, args);
    EXPECT_EQ(made.obj, p) << "an object argument is the result";
    args[0] = Object(nullptr);
    f->construct(&made, f, f, 1, args);
    EXPECT_EQ(made.Kind(), VALUE_OBJECT);
    EXPECT_EQ(made.obj, nullptr) << "a null object value as well";
}

TEST_F(JsObjectLibrary, BooleanObjects) {
    const ScriptValue boolean = G("Boolean");
    // Called as a function, Boolean gives a plain bool, false when there is no argument. Only
    // construction makes an object.
    const ScriptValue none = CallWith(boolean, nullptr, {});
    EXPECT_EQ(none.Kind(), VALUE_BOOL);
    EXPECT_EQ(none.real, 0);
    ScriptValue made;
    CScriptRef* ctor = static_cast<CScriptRef*>(boolean.obj);
    // Any string that is not empty converts to true, so the text "x" gives an object that holds
    // true.
    ScriptValue args[1] = {Str("x")};
    ctor->construct(&made, ctor, ctor, 1, args);
    EXPECT_EQ(Text(Invoke(made, "toString")), "true");
    EXPECT_EQ(Invoke(made, "valueOf").Kind(), VALUE_BOOL);
    JS_ForInIterator it;
    // The object keeps its bool in a cell named [[PrimitiveValue]]. Enumerating the object must
    // not show that name to a script.
    JS_ForInIteratorInit(&it, made.obj, 0);
    ScriptValue name;
    while (JS_ForInIteratorNext(&it, &name))
        EXPECT_NE(Text(name), "[[PrimitiveValue]]");
    const ScriptValue proto = ObjectValue(JS_Protos().booleanPrototype);
    EXPECT_EQ(Text(Invoke(proto, "toString")), "false");
    // Boolean.prototype holds a false of its own. Unsetting the cell in place, past the property
    // rules, leaves an object with no bool in it, which toString answers with a fixed text instead
    // of an error.
    JS_Protos().booleanPrototype->FindVariableByName("[[PrimitiveValue]]")->kind = VALUE_UNSET;
    EXPECT_EQ(Text(Invoke(proto, "toString")), "unknown-bool");
    Invoke(ObjectValue(NewObject()), "valueOf");
    // Looked up on a plain object, valueOf would be Object.prototype's. Boolean's version has to
    // be fetched from its prototype and called with a foreign self to reach the refusal.
    CallWith(Get(JS_Protos().booleanPrototype, "valueOf"), NewObject());
    EXPECT_EQ(Thrown(), "TypeError: Boolean.valueOf : object is not a Boolean");
}

// --- Function.prototype ------------------------------------------------------------------

std::vector<std::string> g_seen;

// Turns an argument into text for g_seen. A conversion that fails yields a marker text, so it
// shows up as a mismatch in the comparison.
std::string TextOf(const ScriptValue& v) {
    ScriptValue s;
    if (F_JS_ToString(&s, &v) != JS_DONE) return "<no text>";
    return ScriptValue_GetText(&s);
}
// The self of the latest Recorder call. It keeps its value until the next call, which lets a test
// prove that nothing was called in between.
KKObjectBase* g_seenSelf = nullptr;

// Target for bind, call and apply. It keeps the arguments as text, clears the previous record
// first so that g_seen describes one call only, and returns the argument count, so the caller can
// check that the result came through too.
void Recorder(ScriptValue* result, KKObjectBase* self, KKObjectBase*, int argc, ScriptValue* args) {
    g_seenSelf = self;
    g_seen.clear();
    for (int i = 0; i < argc; ++i)
        g_seen.push_back(TextOf(args[i]));
    ScriptValue_SetReal(result, argc);
}

// A bound function is a bare function object: no prototype, class name,
// property hooks or instance test, so a property look-up finds nothing on
// it; its own cells hold what bind gave it, and a call runs the target.
TEST_F(JsObjectLibrary, BindMakesABareFunctionThatRunsTheTarget) {
    CScriptRef* target = JS_NewNativeFunction(Recorder, 3);
    KKObjectBase* bound = NewObject();
    // Fetched once from Function.prototype, because a bound function has no prototype through
    // which Invoke could find bind.
    const ScriptValue bind = Get(JS_Protos().functionPrototype, "bind");
    // Reads a function's own cell directly, since an ordinary look-up finds nothing on a bound
    // function. An absent cell gives a default value.
    const auto cell = [](const ScriptValue& f, const char* name) {
        const ScriptValue* c = f.obj->FindVariableByName(name);
        return c != nullptr ? *c : ScriptValue();
    };
    // "length" is the target's plus one less the count bind was called with.
    EXPECT_EQ(Text(cell(Invoke(ObjectValue(target), "bind", {ObjectValue(bound)}), "length")), "3");
    const ScriptValue one = Invoke(ObjectValue(target), "bind", {ObjectValue(bound), Str("a")});
    // The target's length is 3 and bind got two arguments, the self and "a": 3 + 1 - 2 = 2.
    EXPECT_EQ(Text(cell(one, "length")), "2");
    const ScriptValue five =
        Invoke(ObjectValue(target), "bind", {ObjectValue(bound), Real(1), Real(2), Real(3), Real(4), Real(5)});
    // Six arguments would give 3 + 1 - 6 = -2, and the length stops at 0.
    EXPECT_EQ(Text(cell(five, "length")), "0");
    // The stored arguments leave out the bound self, so one is left.
    EXPECT_EQ(Text(Get(cell(one, "[[BoundArgs]]").obj, "length")), "1");

    EXPECT_EQ(one.obj->prototype, nullptr);
    EXPECT_EQ(one.obj->className, nullptr);
    EXPECT_EQ(Get(one.obj, "length").Kind(), VALUE_UNSET) << "no look-up hook on the chain";
    CallHook("@@instanceof@@", {one, ObjectValue(NewObject())});
    EXPECT_EQ(Thrown(), "TypeError: Trying to find instances of something which isn't a function (1)");
    CallWith(Get(JS_Protos().functionPrototype, "toString"), one.obj);
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    // Its "caller" and "arguments" cells hold the refusing accessors.
    for (const char* name : {"caller", "arguments"}) {
        ScriptValue out, accessor = cell(one, name);
        // The accessor is taken from the cell and its getter run by hand, as no look-up would
        // reach it.
        JS_CallGetter(one.obj, &out, &accessor);
        EXPECT_EQ(Thrown(), "TypeError: NoMessage") << name;
    }

    // Called with two more arguments: the bound self, the bound one first.
    const ScriptValue r = CallWith(one, NewObject(), {Str("b"), Str("c")});
    // One bound argument and two from the call. The new object passed as self is ignored in favour
    // of the bound one.
    EXPECT_EQ(r.real, 3);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(g_seenSelf, bound);
    // A bound function bound again keeps its first self and arguments.
    const ScriptValue twice = CallWith(bind, one.obj, {ObjectValue(NewObject()), Str("x")});
    CallWith(twice, nullptr, {Str("y")});
    EXPECT_EQ(g_seen, (std::vector<std::string>{"a", "x", "y"}));
    EXPECT_EQ(g_seenSelf, bound);

    Invoke(ObjectValue(target), "bind", {});
    EXPECT_EQ(g_seenSelf, bound) << "bind calls nothing";
    CallWith(bind, NewObject(), {});
    EXPECT_EQ(Thrown(), "TypeError: Using Function.prototype.bind on a non-callable object");
}

TEST_F(JsObjectLibrary, ApplyAndCallChooseTheirThis) {
    CScriptRef* f = JS_NewNativeFunction(Recorder, 0);
    const ScriptValue fv = ObjectValue(f);
    // A null or undefined self becomes the global object, and a missing or null argument list
    // means no arguments.
    Invoke(fv, "apply", {Null()});
    EXPECT_EQ(g_seenSelf, Global());
    EXPECT_TRUE(g_seen.empty());
    Invoke(fv, "apply", {Undefined(), Null()});
    EXPECT_EQ(g_seenSelf, Global());
    KKObjectBase* o = NewObject();
    Invoke(fv, "apply", {ObjectValue(o), Arr({Str("p"), Hole(), Str("q")})});
    EXPECT_EQ(g_seenSelf, o);
    // A hole in the array is passed as undefined and keeps its place, so "q" is still the third
    // argument.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"p", "undefined", "q"}));
    Invoke(fv, "apply", {ObjectValue(o), Real(5)});
    EXPECT_EQ(Thrown(), "TypeError: Second argument to Function.prototype.apply is not an object");
    // A primitive self reaches the routine as a wrapper object: 7 arrives as a Number object
    // holding 7.
    Invoke(fv, "call", {Real(7)});
    ASSERT_NE(g_seenSelf, nullptr);
    EXPECT_TRUE(JS_ClassIs(g_seenSelf, "Number"));
    EXPECT_EQ(Text(Get(g_seenSelf, "[[PrimitiveValue]]")), "7");
    Invoke(fv, "call", {ObjectValue(o), Str("x")});
    EXPECT_EQ(g_seen, (std::vector<std::string>{"x"}));
    CallWith(Get(JS_Protos().functionPrototype, "call"), NewObject(), {});
    EXPECT_EQ(Thrown(), "TypeError: Using Function.prototype.call on a non-callable object");
}

TEST_F(JsObjectLibrary, FunctionToString) {
    CScript script("foo");
    CCode code(0, 0);
    code.name = "foo";
    CScriptRef* f = JS_NewNativeFunction(nullptr, 0);
    // With a script and code attached, toString prints the code's name. Both are locals of this
    // test, and clearing the pointers further down also keeps the function from outliving what it
    // points to.
    f->script = &script;
    f->code = &code;
    EXPECT_EQ(Text(Invoke(ObjectValue(f), "toString")), "function foo() {}");
    f->script = nullptr;
    f->code = nullptr;
    // Searching backwards from position 0 tests for a prefix. What follows "function " is left
    // open for a function without a script.
    EXPECT_EQ(Text(Invoke(ObjectValue(f), "toString")).rfind("function ", 0), 0u);
    // Function.prototype itself is refused by its own toString.
    Invoke(ObjectValue(JS_Protos().functionPrototype), "toString");
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    EXPECT_TRUE(JS_IsMethodObject(f));
    EXPECT_FALSE(JS_IsMethodObject(NewObject()));
    EXPECT_STREQ(ScriptValue_KindName(Ref(ObjectValue(f))), "method");
    EXPECT_STREQ(ScriptValue_KindName(Ref(ObjectValue(NewObject()))), "object");
}

// --- the global object and bx ---------------------------------------------------------------

TEST_F(JsObjectLibrary, ParseIntAndParseFloat) {
    struct Case {
        const char* text;
        double radix; // NaN: no radix argument
        const char* expected;
    };
    // Marks a case without a radix. NaN is unequal to itself, so the loop has to test for it with
    // isnan.
    const double none = std::nan("");
    // Parsing stops at the first character that is no digit in the radix: "0x1F" in radix 10 gives
    // 0 and "1e3" gives 1. Results wrap to 32 bits, so 2^32 becomes 0 and 2^31 becomes
    // -2147483648. Leading spaces are skipped but a vertical tab is not, a leading zero does not
    // mean octal, and a radix of 1 or 37 lies outside 2 to 36 and gives NaN.
    const Case ints[] = {
        {"  -0x1F", none, "-31"}, {"0x1F", 10, "0"},     {"z", 36, "35"},          {"08", none, "8"},
        {"1e3", none, "1"},       {"4294967296", none, "0"}, {"2147483648", none, "-2147483648"},
        {"\v1", none, "NaN"},     {"12", 1, "NaN"},      {"12", 37, "NaN"},        {"", none, "NaN"},
        {"-", none, "NaN"},       {"+7", none, "7"},     {"0x10", 16, "16"},
        // The radix goes through ToInt32: 2^31 stays out of range, 2^32 + 2 is 2.
        {"12", 2147483648.0, "NaN"}, {"12", 4294967298.0, "1"},
    };
    for (const Case& c : ints) {
        std::vector<ScriptValue> args{Str(c.text)};
        // Leaves the argument out altogether, so the default radix is tested through the argument
        // count.
        if (!std::isnan(c.radix)) args.push_back(Real(c.radix));
        EXPECT_EQ(Text(CallWith(G("parseInt"), nullptr, args)), c.expected) << c.text;
    }
    // Text too large for a double, such as 1e999, is expected as NaN, while the word Infinity is
    // accepted. Trailing characters that do not belong to the number are dropped.
    const Case floats[] = {
        {"1e999", none, "NaN"}, {"Infinity", none, "Infinity"}, {"  .5x", none, "0.5"},
        {"-2.5e1z", none, "-25"}, {"x", none, "NaN"},
    };
    for (const Case& c : floats)
        EXPECT_EQ(Text(CallWith(G("parseFloat"), nullptr, {Str(c.text)})), c.expected) << c.text;
    EXPECT_TRUE(IsNaNValue(CallWith(G("parseInt"), nullptr, {})));
    EXPECT_TRUE(IsNaNValue(CallWith(G("parseFloat"), nullptr, {})));
    EXPECT_EQ(Thrown(), "") << "no arguments give NaN without an error";
    EXPECT_EQ(CallWith(G("isNaN"), nullptr, {}).real, 1);
    EXPECT_EQ(CallWith(G("isNaN"), nullptr, {Str("12")}).real, 0);
    EXPECT_EQ(CallWith(G("isFinite"), nullptr, {Real(HUGE_VAL)}).real, 0);
    EXPECT_EQ(CallWith(G("isFinite"), nullptr, {Real(1)}).real, 1);
    // The name exists as a function and can be called; the call itself raises the error.
    CallWith(G("encodeURI"), nullptr, {Str("a")});
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
}

TEST_F(JsObjectLibrary, GlobalValues) {
    EXPECT_EQ(G("global").obj, Global());
    EXPECT_EQ(G("undefined").Kind(), VALUE_UNDEFINED);
    EXPECT_TRUE(IsNaNValue(G("NaN")));
    EXPECT_EQ(G("Infinity").real, HUGE_VAL);
    // NaN is a read-only property of the global object, so the write returns false.
    EXPECT_FALSE(JS_PutProperty(Global(), Ref(Real(1)), "NaN", false));
}

// Storage behind the built-in variable "score": ProbeGet reads it and ProbeSet writes it.
int g_probeScore = 0;
// The array index the last accessor call was given.
int32_t g_probeIndex = -1;
// Doubles its first argument. The -1 without arguments lets a test recognise a call made with
// none, as a getter call is.
void ProbeBuiltin(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_SetReal(&result, argc > 0 ? args[0].real * 2 : -1);
}
bool ProbeGet(CInstance*, int32_t index, ScriptValue* out) {
    g_probeIndex = index;
    ScriptValue_SetReal(out, g_probeScore);
    return true;
}
bool ProbeSet(CInstance*, int32_t index, const ScriptValue* value) {
    g_probeIndex = index;
    g_probeScore = static_cast<int>(value->real);
    return true;
}

TEST_F(JsObjectLibrary, BxHoldsBuiltinsConstantsAndGlobalVariablesReadOnly) {
    // The function, the constants and the variable are registered before JS_InitPrototypes builds
    // the library anew, and bx is fetched only after that, so it is the object filled from these
    // entries.
    ASSERT_TRUE(Builtin_Register("probe_double", ProbeBuiltin, 1));
    ConstantTable_Add("c_probe", 42);
    ConstantTable_Add("global", 1);
    ASSERT_TRUE(BuiltinVar_IsGlobalName("score"));
    BuiltinVar_Register("score", ProbeGet, ProbeSet);
    JS_InitPrototypes();
    KKObjectBase* bx = JS_Protos().bxObject;
    ASSERT_NE(bx, nullptr);
    EXPECT_EQ(G("bx").obj, bx);
    const ScriptValue f = Get(bx, "probe_double");
    EXPECT_EQ(CallWith(f, nullptr, {Real(4)}).real, 8);
    // The length is the argument count given at registration.
    EXPECT_EQ(Text(Get(f.obj, "length")), "1");
    // The built-in's routine is the function's own wherever a native routine
    // serves: as a getter (called without arguments) and in its printed form.
    KKObjectBase* pair = JS_NewAccessorPair();
    JS_SetAccessorFunction(pair, 0, f.obj);
    KKObjectBase* o = NewObject();
    Define(o, "doubled", ObjectValue(pair), 7);
    EXPECT_EQ(Text(Get(o, "doubled")), "-1");
    char printed[64];
    // The address differs from run to run, so the expected text is formatted here from the
    // routine's own pointer.
    std::snprintf(printed, sizeof printed, "function %p() {}", reinterpret_cast<void*>(ProbeBuiltin));
    EXPECT_EQ(Text(Invoke(f, "toString")), printed);
    EXPECT_EQ(Text(Get(bx, "c_probe")), "42");
    RawCell cell;
    JS_GetOwnProperty(bx, &cell, "global");
    EXPECT_TRUE(JS_IsUnset(&cell)) << "the constant named global is left out";
    // Set after bx was built. Reading 7 shows that the property calls ProbeGet at each read and
    // holds no copied value.
    g_probeScore = 7;
    EXPECT_EQ(Text(Get(bx, "score")), "7");
    EXPECT_FALSE(JS_PutProperty(bx, Ref(Real(1)), "c_probe", false)) << "not writable";
    EXPECT_EQ(Text(Get(bx, "c_probe")), "42");
    EXPECT_FALSE(JS_PutProperty(bx, Ref(Real(1)), "probe_double", false));
    ScriptValue deleted;
    JS_DeleteProperty(bx, &deleted, "c_probe", false);
    // 0 means the deletion was refused: the constant is neither writable nor configurable.
    EXPECT_EQ(deleted.real, 0);
    // The scope chain goes on from the global object to bx and ends there;
    // the prototype of both is Object.prototype, so bx's names are no
    // properties of the global object.
    KKObjectBase* objectPrototype = JS_Protos().objectPrototype;
    EXPECT_EQ(Global()->outerScope, bx);
    EXPECT_EQ(bx->outerScope, nullptr);
    EXPECT_EQ(Global()->prototype, objectPrototype);
    EXPECT_EQ(bx->prototype, objectPrototype);
    EXPECT_EQ(Invoke(G("Object"), "getPrototypeOf", {ObjectValue(Global())}).obj, objectPrototype);
    EXPECT_EQ(Invoke(ObjectValue(bx), "isPrototypeOf", {ObjectValue(Global())}).real, 0);
    const ScriptValue fromGlobal = Get(Global(), "c_probe");
    EXPECT_TRUE(JS_IsUnset(&fromGlobal));
    EXPECT_EQ(Text(Invoke(ObjectValue(Global()), "toString")), "[object Object]");
}

TEST_F(JsObjectLibrary, CppAccessorPairs) {
    KKObjectBase* getterOnly = JS_MakeCppAccessorPair(ProbeGet, nullptr);
    EXPECT_EQ(getterOnly->slotArray[0].Kind(), VALUE_ACCESSOR);
    EXPECT_TRUE(JS_IsUnset(&getterOnly->slotArray[1])) << "no setter routine, no setter";
    KKObjectBase* pair = JS_MakeCppAccessorPair(ProbeGet, ProbeSet);
    auto* setter = static_cast<CScriptRef*>(pair->slotArray[1].obj);
    // A getter takes no argument and a setter one. The cells are read directly because these
    // functions have no look-up of their own.
    EXPECT_EQ(Text(*pair->slotArray[0].obj->FindVariableByName("length")), "0");
    EXPECT_EQ(Text(*setter->FindVariableByName("length")), "1");
    // The accessor functions are bare function objects.
    EXPECT_EQ(setter->prototype, nullptr);
    EXPECT_EQ(setter->className, nullptr);
    // Read and written through a property of any object, as element 0 of
    // the built-in variable.
    KKObjectBase* o = NewObject();
    Define(o, "score", ObjectValue(pair), 7);
    // Reset to -1 before each access, so that a 0 afterwards must come from that access and cannot
    // be left over from an earlier one.
    g_probeIndex = -1;
    EXPECT_TRUE(JS_PutProperty(o, Ref(Real(5)), "score", false));
    EXPECT_EQ(g_probeScore, 5);
    EXPECT_EQ(g_probeIndex, 0);
    g_probeIndex = -1;
    EXPECT_EQ(Text(Get(o, "score")), "5");
    EXPECT_EQ(g_probeIndex, 0);
    ScriptValue made;
    // Constructing with the bare setter still gives an ordinary object on Object.prototype,
    // although the setter has no prototype itself.
    setter->construct(&made, setter, setter, 0, nullptr);
    EXPECT_TRUE(JS_ClassIs(made.obj, "Object"));
    EXPECT_EQ(made.obj->prototype, JS_Protos().objectPrototype);
}

// --- chains and survival ----------------------------------------------------------------------

// Every object reachable from the library's roots through properties,
// hidden cells and accessor pairs.
void Collect(KKObjectBase* o, std::set<KKObjectBase*>& seen) {
    if (o == nullptr || !seen.insert(o).second) return;
    // A pair keeps its functions in two slots rather than in named cells, so only those slots are
    // followed, and an unset one is passed over.
    if (o->objectKind == OBJECT_KIND_ACCESSOR_PAIR) {
        for (int i = 0; i < 2; ++i)
            if (o->slotArray[i].Kind() == VALUE_ACCESSOR) Collect(o->slotArray[i].obj, seen);
        return;
    }
    // An ElementStore is recorded but not entered, so objects that are only array elements are not
    // collected.
    if (o->className != nullptr && std::string(o->className) == "ElementStore") return;
    if (o->variableMap != nullptr) {
        IntCellMap::LiveCursor cursor;
        int32_t key = 0;
        while (IntCellMap::Entry* e = o->variableMap->NextLive(cursor, &key))
            if (e->value->Kind() == VALUE_OBJECT) Collect(e->value->obj, seen);
    }
    Collect(o->prototype, seen);
}

// Runs the library on a freshly reset runtime with the collector loaded, for tests that need real
// collections.
class JsLibraryCollected : public JsLibrary {
protected:
    // The order matters: the base fixture comes first, then the reset, the name hooks and the
    // collector. JS_InitPrototypes comes last, so that the library under test is the one built in
    // this runtime and not the one from before the reset.
    void SetUp() override {
        JsLibrary::SetUp();
        ObjectsTest_ResetRuntime();
        VarName_InstallForObjects();
        GC_SetThreadedFreeing(false);
        GC_Load(true, 32, 32);
        JS_InitPrototypes();
    }
};

TEST_F(JsLibraryCollected, EveryChainEndsAtObjectPrototypeAndACollectionKeepsTheLibrary) {
    KKObjectBase* objectPrototype = JS_Protos().objectPrototype;
    // Objects the library makes when it runs, besides those it holds.
    std::vector<ScriptValue> made = {
        Arr({Real(1)}), Invoke(Arr({Real(1)}), "map", {G("Number")}), Invoke(G("Object"), "keys", {G("Math")}),
        Invoke(G("Function"), "bind", {Null()}), CallWith(G("Object"), nullptr, {Real(1)}),
    };
    std::set<KKObjectBase*> all;
    Collect(Global(), all);
    for (const ScriptValue& v : made)
        Collect(v.obj, all);
    // Guards the loop below: a walk that ended early would leave few objects to check, and the
    // test would pass without having looked at the library.
    EXPECT_GT(all.size(), 150u);
    for (KKObjectBase* o : all) {
        if (o->objectKind == OBJECT_KIND_ACCESSOR_PAIR || JS_ClassIs(o, "ElementStore")) continue;
        // Bound functions and the functions behind built-in variable
        // accessors are bare function objects, with no chain at all.
        if (o->objectKind == OBJECT_KIND_METHOD && o->className == nullptr) {
            EXPECT_EQ(o->prototype, nullptr);
            continue;
        }
        KKObjectBase* end = o;
        int steps = 0;
        // Sixteen steps are the limit, so a cycle among prototypes ends in a failed comparison
        // instead of an endless loop. Object.prototype itself takes no step and compares equal at
        // once.
        while (end->prototype != nullptr && steps++ < 16)
            end = end->prototype;
        EXPECT_EQ(end, objectPrototype) << (o->className != nullptr ? o->className : "?");
    }
    EXPECT_EQ(objectPrototype->prototype, nullptr);
    EXPECT_EQ(JS_Protos().functionPrototype->prototype, objectPrototype);

    // Two collections in a row, so the library has to survive more than a first pass. The
    // collected set is not read after this point, as its pointers may refer to objects that
    // nothing keeps.
    GC_Collect(0, 0, true);
    GC_Collect(0, 0, true);
    const JS_Prototypes& p = JS_Protos();
    // A tableIndex other than -1 is taken as the sign that the object is still in the collector's
    // table.
    for (KKObjectBase* o : {p.functionPrototype, p.objectPrototype, p.arrayPrototype, p.booleanPrototype,
                            p.numberPrototype, p.errorPrototype, p.typeErrorPrototype, p.mathObject, p.bxObject,
                            p.objectConstructor})
        EXPECT_NE(o->tableIndex, -1);
    // And the library still works.
    const ScriptValue sorted = Invoke(Arr({Real(3), Real(1), Real(2)}), "sort");
    EXPECT_EQ(Text(Invoke(sorted, "join", {Str("-")})), "1-2-3");
    EXPECT_EQ(Text(Invoke(Real(2.5), "toFixed", {Real(1)})), "2.5");
}

} // namespace
