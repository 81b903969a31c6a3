// Conversions of the object runtime: text to number, number to text, the
// integer forms, and the default-value order of objects with script-visible
// valueOf and toString.
#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/Javascript/JsTestSupport.h"

namespace {

using namespace valuetest;

// The address of a temporary, valid for the full expression.
const ScriptValue* Ref(const ScriptValue& v) {
    // The pointer dies with the statement that made it, so Ref belongs nested inside the call that
    // reads it; kept in a variable it would dangle.
    return &v;
}

// Converts through the out parameter and hands back its real field. A failed status is only
// recorded by EXPECT_EQ, so the caller still receives whatever the field holds and goes on.
double ToNumber(const ScriptValue& v) {
    ScriptValue out;
    EXPECT_EQ(F_JS_ToNumber(&out, &v), JS_DONE);
    return out.real;
}

TEST(JsTextToNumber, Table) {
    // "0xFFFFFFFF" gives -1 because the 32 bits come out signed. The UTF-8 spaces U+3000 and
    // U+2028 are skipped like ASCII blanks, while U+0085 is not and makes the text NaN. The
    // literals "\xC2\x85" "1" and "\xE2\x80\xA8" "3" are split because a hex escape would
    // otherwise swallow the digit that follows.
    const struct {
        const char* text;
        double value;
    } kCases[] = {
        {" 12 ", 12},          {"12abc", NAN},       {"", 0},         {"   ", 0},
        {"0x1F", 31},          {"0X1f", 31},         {"0xFFFFFFFF", -1}, {"0xG", NAN},
        {"-Infinity", -INFINITY}, {"+Infinity", INFINITY}, {"Infinity", INFINITY}, {"Infinityx", NAN},
        {"1e3", 1000},         {".5", 0.5},          {"-.5e1", -5},   {"\t\n 7\xE3\x80\x80", 7},
        {"inf", NAN},          {"nan", NAN},         {"1 2", NAN},
        // After a sign or a digit strtod reads, its own forms included.
        {"-0x10", -16},        {"+inf", INFINITY},   {"-infinity", -INFINITY}, {"0x", NAN},
        {"\xC2\x85" "1", NAN}, {"\xE2\x80\xA8" "3", 3},
    };
    for (const auto& c : kCases) {
        const double got = JS_TextToNumber(c.text);
        // NaN is unequal to itself, so an expected NaN needs isnan; EXPECT_EQ would fail even on
        // the right answer.
        if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(got)) << c.text << " gave " << got;
        else EXPECT_EQ(got, c.value) << c.text;
    }
}

class JsConversions : public JsTest {};

TEST_F(JsConversions, ToNumberOfKinds) {
    EXPECT_EQ(ToNumber(Bool(true)), 1);
    EXPECT_EQ(ToNumber(Int32(-7)), -7);
    // 2 to the 40th does not fit in 32 bits, so this passes only if the whole 64-bit integer
    // reaches the double.
    EXPECT_EQ(ToNumber(Int64(1LL << 40)), 1099511627776.0);
    EXPECT_EQ(ToNumber(OfKind(VALUE_NULL)), 0);
    EXPECT_TRUE(std::isnan(ToNumber(Undefined())));
    EXPECT_EQ(ToNumber(Str(" 12 ")), 12);
}

TEST_F(JsConversions, ToStringOfKinds) {
    // The sign of negative zero is lost in text, as the language standard asks.
    EXPECT_EQ(Text(Real(-0.0)), "0");
    EXPECT_EQ(Text(Int32(7)), "7");
    EXPECT_EQ(Text(Real(NAN)), "NaN");
    EXPECT_EQ(Text(Real(-INFINITY)), "-Infinity");
    // Numbers from 1e21 upwards switch to exponent form, so this is the smallest power of ten
    // written that way.
    EXPECT_EQ(Text(Real(1e21)), "1e+21");
    EXPECT_EQ(Text(OfKind(VALUE_ARRAY)), "[[unknown]]");
    EXPECT_EQ(Text(Undefined()), "undefined");
    EXPECT_EQ(Text(OfKind(VALUE_NULL)), "null");
    EXPECT_EQ(Text(Bool(false)), "false");
}

TEST_F(JsConversions, IntegerForms) {
    // The fraction goes first, towards zero, and the rest is taken modulo 4294967296: -1.5 becomes
    // -1, which is 4294967295 unsigned. 4294967301 leaves 5, and 1e300 is a multiple of the
    // modulus and leaves 0. NaN and infinity have no integer form and give 0.
    const struct {
        double in;
        double int32;
        double uint32;
    } kCases[] = {
        {4294967295.0, -1, 4294967295.0}, {2147483648.0, 2147483648.0, 2147483648.0},
        {-1.5, -1, 4294967295.0},         {NAN, 0, 0},
        {-1, -1, 4294967295.0},           {INFINITY, 0, 0},
        {4294967296.0 + 5, 5, 5},         {1e300, 0, 0},
    };
    for (const auto& c : kCases) {
        ScriptValue out;
        // The ASSERT ends the test before a stale out could be compared. Both forms deliver their
        // integer in the real field, so the signed one is read from there too.
        ASSERT_EQ(F_JS_ToInt32(&out, Ref(Real(c.in))), JS_DONE);
        EXPECT_EQ(out.real, c.int32) << c.in;
        ASSERT_EQ(F_JS_ToUint32(&out, Ref(Real(c.in))), JS_DONE);
        EXPECT_EQ(out.real, c.uint32) << c.in;
    }
    // This one returns its value directly instead of a status. It cuts towards zero, so -2.7 gives
    // -2 and not -3, and text that is no number gives 0.
    EXPECT_EQ(F_JS_ToInteger(Ref(Real(-2.7))), -2);
    EXPECT_EQ(F_JS_ToInteger(Ref(Str("x"))), 0);
}

TEST_F(JsConversions, ToBooleanAndToObject) {
    EXPECT_FALSE(JS_ToBoolean(Ref(Real(NAN))));
    EXPECT_FALSE(JS_ToBoolean(Ref(Str(""))));
    // Text is true when it has any characters; its numeric value of 0 plays no part.
    EXPECT_TRUE(JS_ToBoolean(Ref(Str("0"))));
    EXPECT_TRUE(JS_ToBoolean(Ref(Int64(3))));
    ScriptValue out;
    EXPECT_EQ(F_JS_ToObject(&out, Ref(Undefined())), JS_NOT_POSSIBLE);
    // ASSERT rather than EXPECT, because the next lines dereference out.obj, which is meaningless
    // if the conversion failed.
    ASSERT_EQ(F_JS_ToObject(&out, Ref(Bool(true))), JS_DONE);
    EXPECT_STREQ(out.obj->className, "Boolean");
    EXPECT_EQ(out.obj->prototype, JS_Protos().booleanPrototype);
    // The wrapped value sits in a property named "[[PrimitiveValue]]", so an ordinary Get can read
    // it back.
    EXPECT_TRUE(JS_ToBoolean(Ref(Get(out.obj, "[[PrimitiveValue]]"))));
    // A number of any kind becomes a Number object holding a real.
    ASSERT_EQ(F_JS_ToObject(&out, Ref(Int32(7))), JS_DONE);
    EXPECT_STREQ(out.obj->className, "Number");
    EXPECT_EQ(out.obj->prototype, JS_Protos().numberPrototype);
    const ScriptValue held = Get(out.obj, "[[PrimitiveValue]]");
    EXPECT_EQ(held.Kind(), VALUE_REAL);
    EXPECT_EQ(held.real, 7);
}

// Callable is a function object; kinds of the script language that the
// object runtime does not know are a runtime error (and not callable).
// Calling such a value as a method is simply not possible.
TEST_F(JsConversions, IsCallableRefusesKindsTheObjectRuntimeDoesNotKnow) {
    EXPECT_TRUE(JS_IsCallable(Ref(ObjectValue(JS_NewNativeFunction(JS_EmptyFunction, 0)))));
    for (const ScriptValue& v : {Real(1), Str("f"), Undefined(), Int32(1), Int64(1), OfKind(VALUE_NULL), Bool(true),
                                 Unset(), ObjectValue(NewObject()), Object(nullptr)}) {
        // Starts as true so that a false can only have come from the call. The list includes a
        // plain object and an object value with a null pointer, and both must answer quietly.
        bool callable = true;
        EXPECT_EQ(ErrorMessageOf([&] { callable = JS_IsCallable(&v); }), "") << v.Kind();
        EXPECT_FALSE(callable) << v.Kind();
    }
    for (uint32_t kind : {VALUE_ARRAY, VALUE_PTR, VALUE_VEC3, VALUE_VEC4, VALUE_VEC44, VALUE_ACCESSOR, VALUE_ITERATOR}) {
        const ScriptValue v = OfKind(kind);
        bool callable = true;
        // JS_IsCallable reports the error and still returns: had the error cut the lambda short,
        // callable would have stayed true and the check below would fail.
        EXPECT_EQ(ErrorMessageOf([&] { callable = JS_IsCallable(&v); }),
                  "unhandled type for JS_IsCallable " + std::to_string(kind));
        EXPECT_FALSE(callable);
        ScriptValue r;
        int status = 0;
        // The same value used as a method gives status 1 and no message, so the call path must not
        // let the error of JS_IsCallable through.
        EXPECT_EQ(ErrorMessageOf([&] { status = ScriptValue_CallMethod(nullptr, &r, &v, 0, nullptr); }), "") << kind;
        EXPECT_EQ(status, 1);
    }
    Error_SetCaptureMode(true);
}

// valueOf and toString record their calls in order and answer what the test
// sets.
std::vector<std::string> g_calls;
// Shared between the native functions below and the tests, since a native function has no other
// way to learn which answer the running test wants.
ScriptValue g_valueOfResult, g_toStringResult;

void ValueOf(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    g_calls.push_back("valueOf");
    *result = g_valueOfResult;
}
void ToString(ScriptValue* result, KKObjectBase*, KKObjectBase*, int, ScriptValue*) {
    g_calls.push_back("toString");
    *result = g_toStringResult;
}

class JsDefaultValue : public JsTest {
protected:
    // Builds an object whose two conversions are visible in g_calls. It also clears the record and
    // puts back the default answers 2 and "text", so a test must set its own answers after this
    // call, never before.
    KKObjectBase* WithConversions(const char* className) {
        KKObjectBase* o = NewObject();
        o->className = className;
        Define(o, "valueOf", ObjectValue(JS_NewNativeFunction(ValueOf, 0)), 6);
        Define(o, "toString", ObjectValue(JS_NewNativeFunction(ToString, 0)), 6);
        g_calls.clear();
        g_valueOfResult = Real(2);
        g_toStringResult = Str("text");
        return o;
    }
};

// The objects differ only in className, so the class name alone decides the order without a hint:
// "Date" asks toString first, others valueOf. A number hint overrides that, and even a Date then
// starts with valueOf. The second method runs only when the first gives an object.
TEST_F(JsDefaultValue, OrderByHintAndClass) {
    ScriptValue out;
    ASSERT_EQ(JS_Object_DefaultValue(WithConversions("Date"), &out, JS_HINT_NONE), JS_DONE);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"toString"}));
    EXPECT_EQ(Text(out), "text");
    ASSERT_EQ(JS_Object_DefaultValue(WithConversions("Object"), &out, JS_HINT_NONE), JS_DONE);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"valueOf"}));
    EXPECT_EQ(out.real, 2);
    ASSERT_EQ(JS_Object_DefaultValue(WithConversions("Date"), &out, VALUE_INT32), JS_DONE);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"valueOf"}));
    KKObjectBase* o = WithConversions("Object");
    // An object is no primitive, so this answer forces the fallback to toString.
    g_valueOfResult = ObjectValue(NewObject());
    ASSERT_EQ(JS_Object_DefaultValue(o, &out, JS_HINT_NUMBER), JS_DONE);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"valueOf", "toString"}));
}

TEST_F(JsDefaultValue, BothGivingObjectsFailsWithoutException) {
    KKObjectBase* o = WithConversions("Object");
    g_valueOfResult = ObjectValue(NewObject());
    g_toStringResult = ObjectValue(NewObject());
    ScriptValue out;
    // The failure is a bare status with nothing pending; raising a TypeError is left to callers.
    // F_JS_ToNumber below passes the same status on.
    EXPECT_EQ(JS_Object_DefaultValue(o, &out, JS_HINT_NUMBER), JS_NOT_POSSIBLE);
    EXPECT_FALSE(JS_Pending().pending);
    ScriptValue number;
    EXPECT_EQ(F_JS_ToNumber(&number, Ref(ObjectValue(o))), JS_NOT_POSSIBLE);
    // The globals outlive the fixture, so the object values made here are dropped before the test
    // ends.
    g_valueOfResult = ScriptValue();
    g_toStringResult = ScriptValue();
}

} // namespace
