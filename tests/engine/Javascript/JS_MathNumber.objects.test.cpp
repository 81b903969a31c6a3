// Math and Number of the prototype library: results of their Parts' edge
// cases, the attributes of Math's constants, Math.random's draw from the
// runner's generator, and the receiver checks of Number's methods.
#include <cmath>
#include <cstdio>

#include "engine/Base/Common.h"
#include "engine/Function/Function_MathInternal.h"
#include "tests/engine/Javascript/JsLibraryTestSupport.h"

namespace {

// Looks up Math and Number members on the loaded library, calls them as a script would, and
// compares the answers with fixed tables. Math results pass through the fixture's helpers, which
// turn a value into text so that NaN, the infinities and negative zero can sit in a table beside
// ordinary numbers. Number's methods are called on a primitive value, on a constructed Number and
// on the prototype itself. Refused calls are judged by the text of the exception they leave, and
// the random test reseeds the runner's generator so that its draws can be compared.
class JsMathNumber : public JsLibrary {
protected:
    static ScriptValue Math(const char* method, std::vector<ScriptValue> args) {
        return Invoke(G("Math"), method, std::move(args));
    }
    static std::string MathText(const char* method, std::vector<ScriptValue> args) {
        const ScriptValue r = Math(method, std::move(args));
        if (r.Kind() == VALUE_REAL && r.real == 0 && std::signbit(r.real)) return "-0";
        return Text(r);
    }
};

TEST_F(JsMathNumber, MathResults) {
    const double inf = HUGE_VAL;
    const double nan = std::nan("");
    struct Case {
        const char* method;
        std::vector<ScriptValue> args;
        const char* expected;
    };
    // Several pow rows differ from the C library, where pow(1, infinity) is 1 and pow(-2, 2^40) is
    // infinity; here both give NaN. The round rows send ties to the even neighbour, 2.5 to 2 and
    // 3.5 to 4, and give 0 for NaN and for 3e9, which lies past the signed 32-bit limit of
    // 2147483647. A missing argument counts as NaN, as in pow(2) and atan2(1).
    const Case cases[] = {
        {"abs", {}, "NaN"},
        {"abs", {Real(-3)}, "3"},
        {"abs", {Str("-2")}, "2"},
        {"sqrt", {Real(-1)}, "NaN"},
        {"max", {}, "-Infinity"},
        {"min", {}, "Infinity"},
        {"max", {Real(1), Real(nan), Real(3)}, "NaN"},
        {"min", {Real(2), Real(1), Real(1)}, "1"},
        {"max", {Real(-0.0), Real(0)}, "-0"},
        {"pow", {Real(nan), Real(0)}, "1"},
        {"pow", {Real(1), Real(inf)}, "NaN"},
        {"pow", {Real(-8), Real(1.0 / 3)}, "NaN"},
        {"pow", {Real(-inf), Real(3)}, "-Infinity"},
        {"pow", {Real(-inf), Real(2)}, "Infinity"},
        {"pow", {Real(-0.0), Real(-3)}, "-Infinity"},
        {"pow", {Real(-0.0), Real(3)}, "-0"},
        {"pow", {Real(0.5), Real(-inf)}, "Infinity"},
        {"pow", {Real(-2), Real(1099511627776.0)}, "NaN"},
        {"pow", {Real(2)}, "NaN"},
        {"pow", {Real(2), Real(10)}, "1024"},
        {"round", {Real(2.5)}, "2"},
        {"round", {Real(3.5)}, "4"},
        {"round", {Real(-2.5)}, "-2"},
        {"round", {Real(0.5)}, "0"},
        {"round", {Real(3e9)}, "0"},
        {"round", {Real(nan)}, "0"},
        {"round", {Real(-0.4)}, "0"}, // an integer: no negative zero
        {"round", {Real(-0.0)}, "0"},
        {"atan2", {Real(1)}, "NaN"},
        {"floor", {Real(-1.5)}, "-2"},
        {"ceil", {Real(1.2)}, "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathText(c.method, c.args), c.expected) << c.method << " #" << c.args.size();
    // Compared as doubles against the C library, since pi/2 would need a long literal as text.
    EXPECT_EQ(Math("atan2", {Real(1), Real(0)}).real, std::atan2(1.0, 0.0));
    EXPECT_EQ(Get(G("Math").obj, "PI").real, 3.141592653589793);
}

TEST_F(JsMathNumber, MathConstantsAreFixedAndHidden) {
    KKObjectBase* math = G("Math").obj;
    // The refused write shows in the return value; the read after it proves that the stored
    // constant did not change.
    EXPECT_FALSE(JS_PutProperty(math, Ref(Real(3)), "PI", false));
    EXPECT_EQ(Get(math, "PI").real, 3.141592653589793);
    ScriptValue deleted;
    JS_DeleteProperty(math, &deleted, "PI", false);
    // The delete answers through its result value, where 0 is false: the property stays.
    EXPECT_EQ(deleted.real, 0);
    JS_ForInIterator it;
    JS_ForInIteratorInit(&it, math, JS_PROP_ENUMERABLE);
    // With prototypes walked as well, an enumerable property that Math merely inherits would also
    // fail the check below.
    it.walkPrototypes = true;
    ScriptValue name;
    EXPECT_FALSE(JS_ForInIteratorNext(&it, &name)) << "for-in over Math lists nothing";
    // A method's length is 0 whatever it takes: abs reads one argument and max any number of them.
    EXPECT_EQ(Text(Get(Get(math, "abs").obj, "length")), "0");
    EXPECT_EQ(Text(Get(Get(math, "max").obj, "length")), "0");
    EXPECT_TRUE(JS_ClassIs(math, "Math"));
}

TEST_F(JsMathNumber, RandomDrawsFromTheRunnersGenerator) {
    // A fixed seed makes the 200 draws the same on each run, so the check on the largest one
    // cannot fail by chance.
    Random_SetSeed(1234);
    double largest = 0;
    for (int i = 0; i < 200; ++i) {
        const double r = Math("random", {}).real;
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 32767);
        largest = std::max(largest, r);
    }
    // A generator limited to [0, 1) would pass both range checks in the loop; only this line tells
    // the two ranges apart.
    EXPECT_GT(largest, 1) << "[0, 32767), not [0, 1)";
    // One draw moves the next value of random() as one random call would.
    auto random10 = [] {
        ScriptValue result;
        ScriptValue arg = Real(10);
        F_random(result, nullptr, nullptr, 1, &arg);
        return result.real;
    };
    // From the same seed, one Math.random call and one random(10) call must leave the generator at
    // the same point, so the draw that follows is equal in both runs.
    Random_SetSeed(99);
    Math("random", {});
    const double afterMath = random10();
    Random_SetSeed(99);
    random10();
    const double afterRandom = random10();
    Random_SetSeed(99);
    const double first = random10();
    EXPECT_EQ(afterMath, afterRandom);
    // If the first and second draws were equal, the match above would prove nothing about how far
    // the generator had moved.
    EXPECT_NE(afterMath, first);
}

TEST_F(JsMathNumber, NumberTexts) {
    struct Case {
        double value;
        const char* method;
        std::vector<ScriptValue> args;
        const char* expected;
    };
    // A radix counts only when it is the sole argument: (16, 0) gives decimal "255". The value
    // -0.5 keeps its minus sign although its whole part is 0. From a magnitude of 1e21, toFixed
    // falls back to the plain number text. In toPrecision the digits before the point use up the
    // count, so 123 with 5 gets two decimals, and a minus sign takes a place too: 5 with 3 gives
    // "5.00" but -5 gives "-5.0".
    const Case cases[] = {
        {255, "toString", {Real(16)}, "ff"},
        {255, "toString", {Real(10)}, "255"},
        {255, "toString", {}, "255"},
        {255, "toString", {Real(16), Real(0)}, "255"},
        {-5, "toString", {Real(2)}, "-101"},
        {0.5, "toString", {Real(2)}, "0.1"},
        {-0.5, "toString", {Real(2)}, "-0.1"},
        {-1.5, "toString", {Real(2)}, "-1.1"},
        {0, "toString", {Real(2)}, "0"},
        {1e21, "toFixed", {Real(2)}, "1e+21"},
        {-1e21, "toFixed", {}, "-1e+21"},
        {2.5, "toFixed", {}, "2"},
        {10, "toExponential", {}, "1.00000e+01"},
        {10, "toExponential", {Real(0)}, "1e+01"},
        {5, "toPrecision", {}, "5"},
        {5, "toPrecision", {Real(3)}, "5.00"},
        {123, "toPrecision", {Real(5)}, "123.00"},
        {-5, "toPrecision", {Real(3)}, "-5.0"},
        {0.5, "toPrecision", {Real(3)}, "0.5"},
        {5, "toPrecision", {Real(1)}, "5"},
        {std::nan(""), "toFixed", {Real(2)}, "NaN"},
        // Only NaN has its own text; infinities are formatted as the C
        // library writes them (toFixed's magnitude rule gives "Infinity").
        {HUGE_VAL, "toExponential", {}, "inf"},
        {-HUGE_VAL, "toPrecision", {Real(3)}, "-inf"},
        {HUGE_VAL, "toPrecision", {Real(5)}, "inf"},
        {HUGE_VAL, "toFixed", {}, "Infinity"},
        {12.5, "toLocaleString", {}, "12.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(Invoke(Real(c.value), c.method, c.args)), c.expected) << c.value << " " << c.method;
    // 1.005 with two digits is what the C formatting gives for that double.
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.*f", 2, 1.005);
    EXPECT_EQ(Text(Invoke(Real(1.005), "toFixed", {Real(2)})), expected);
    // The double nearest to 1.005 lies slightly below it, so two digits give 1.00 and not 1.01.
    // The literal keeps this check from resting on snprintf alone.
    EXPECT_EQ(Text(Invoke(Real(1.005), "toFixed", {Real(2)})), "1.00");
}

TEST_F(JsMathNumber, NumberRefusals) {
    struct Case {
        const char* method;
        double argument;
        const char* thrown;
    };
    // Each argument lies one step outside what is accepted, such as 1 and 37 around the radix
    // range 2 to 36. The whole message is compared, so a change of wording fails here too.
    const Case cases[] = {
        {"toString", 1, "RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
        {"toString", 37, "RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive."},
        {"toFixed", 21, "RangeError: Number.prototype.toFixed fraction digits should be >= 1 and <= 20"},
        {"toFixed", -1, "RangeError: Number.prototype.toFixed fraction digits should be >= 1 and <= 20"},
        {"toExponential", 21, "RangeError: Number.prototype.toExponential fraction digits should be >= 1 and <= 20"},
        {"toPrecision", 0, "RangeError: Number.prototype.toPrecision fraction digits should be > 1 and <= 20"},
        {"toPrecision", 21, "RangeError: Number.prototype.toPrecision fraction digits should be > 1 and <= 20"},
    };
    for (const Case& c : cases) {
        // The result is dropped because a refusal is visible only in the exception that Thrown
        // reads.
        Invoke(Real(255), c.method, {Real(c.argument)});
        EXPECT_EQ(Thrown(), c.thrown) << c.method << " " << c.argument;
    }
    // Receivers without a number.
    KKObjectBase* plain = NewObject();
    KKObjectBase* proto = JS_Protos().numberPrototype;
    for (const char* method : {"toFixed", "toExponential", "toPrecision", "valueOf", "toLocaleString"}) {
        // The method is fetched from Number's prototype and given the plain object as receiver,
        // since a lookup on that object would not find Number's own version.
        CallWith(Get(proto, method), plain, {Real(2)});
        EXPECT_EQ(Thrown(), "TypeError: NoMessage") << method;
    }
    // toString is kept out of the loop because it refuses a wrong receiver with a message of its
    // own.
    CallWith(Get(proto, "toString"), plain, {});
    EXPECT_EQ(Thrown(), "TypeError: Cannot use Number.prototype.toString on an object which is not of type Number.");
}

TEST_F(JsMathNumber, NumberConstructorAndPrototype) {
    const ScriptValue number = G("Number");
    // Called as a function, Number gives a primitive real and not an object; with no argument that
    // is positive zero, hence the sign bit check.
    const ScriptValue none = CallWith(number, nullptr, {});
    EXPECT_EQ(none.Kind(), VALUE_REAL);
    EXPECT_EQ(none.real, 0);
    EXPECT_FALSE(std::signbit(none.real));
    EXPECT_EQ(CallWith(number, nullptr, {Str("12")}).real, 12);
    ScriptValue made;
    // The constructor is called directly here and yields an object of class Number, whose held
    // value is read back through valueOf.
    JS_NumberConstruct(&made, nullptr, nullptr, 0, nullptr);
    EXPECT_TRUE(JS_ClassIs(made.obj, "Number"));
    EXPECT_EQ(made.obj->prototype, JS_Protos().numberPrototype);
    EXPECT_EQ(Text(Invoke(made, "valueOf")), "0");
    ScriptValue seven = Str("7");
    // The string argument is converted when the object is made, so valueOf gives the real 7.
    JS_NumberConstruct(&made, nullptr, nullptr, 1, &seven);
    EXPECT_EQ(Invoke(made, "valueOf").real, 7);
    // The prototype is itself a valid receiver holding 0, unlike the plain object that
    // NumberRefusals passes.
    const ScriptValue proto = ObjectValue(JS_Protos().numberPrototype);
    EXPECT_EQ(Invoke(proto, "valueOf").real, 0);
    EXPECT_EQ(Text(Invoke(proto, "toString")), "0");
    EXPECT_EQ(Get(JS_Protos().numberPrototype, "constructor").obj, number.obj);
    EXPECT_EQ(Get(number.obj, "MAX_VALUE").real, 1.7976931348623157e308);
    // This is the smallest denormal double, not the smallest normal one.
    EXPECT_EQ(Get(number.obj, "MIN_VALUE").real, 4.9406564584124654e-324);
    // NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(IsNaNValue(Get(number.obj, "NaN")));
    EXPECT_EQ(Get(number.obj, "NEGATIVE_INFINITY").real, -HUGE_VAL);
    EXPECT_FALSE(JS_PutProperty(number.obj, Ref(Real(1)), "MAX_VALUE", false));
}

} // namespace
