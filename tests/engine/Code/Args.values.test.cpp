// Argument fetchers of built-ins: accepted kinds, conversions, and the exact
// messages (naming the running built-in) with the results given when errors
// are captured.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Javascript/JS_Runtime.h"
#include "support/ConversionTestSupport.h"

using namespace valuetest;

namespace {

// One row of a fetcher table. The expected result is kept as a double so that one row type serves
// the bool, int32, uint32, int64 and pointer fetchers, with each test's lambda widening its result
// to match.
struct FetchCase {
    const char* label;
    ScriptValue value;
    double expected;
    // A borrowed pointer: messages built by Bad must stay in named strings that outlive the table,
    // which is why the tests declare them ahead of their rows.
    const char* message; // "" when no error
};

// Fetches argument 1 of a two-argument call made by "my_builtin".
template <typename Fetch> void CheckFetch(const FetchCase& c, Fetch fetch) {
    SCOPED_TRACE(c.label);
    // Makes the name current while the fetcher runs, since the fetchers take only the arguments
    // and an index and get the name for their messages from here.
    CurrentBuiltinScope builtin("my_builtin");
    ScriptValue args[2];
    // Copies the raw bytes instead of assigning, so a string or object in the row gains no second
    // owner. That is also why the slot has to be blanked by hand before args goes out of scope.
    std::memcpy(static_cast<void*>(&args[1]), &c.value, sizeof(ScriptValue));
    // A start value that no row expects, so a fetch that reports an error without handing back a
    // result fails the comparison below.
    double result = -12345.0;
    EXPECT_EQ(ErrorMessageOf([&] { result = fetch(args); }), c.message);
    // NaN compares unequal to itself, so rows expecting it need their own check.
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(result));
    } else {
        EXPECT_EQ(result, c.expected);
    }
    // The arguments only borrowed the case's value.
    args[1].i64 = 0;
    // With the kind undefined, the end of args has nothing to release; left as a string, it would
    // let go of text the row still holds.
    args[1].kind = VALUE_UNDEFINED;
}

// The text says argument 2 because CheckFetch fetches index 1: indexes count from zero, messages
// from one.
std::string Bad(const char* kind, const char* expecting) {
    return std::string("my_builtin argument 2 incorrect type (") + kind + ") expecting a " + expecting;
}

} // namespace

// A real is true only above one half: 0.5 gives false and 0.6 true. A negative int64 is false, and
// undefined is quietly false, while null, strings, arrays, objects and pointers are type errors
// that give false.
TEST(ArgFetchers, GetBool) {
    const std::string k = "Number (KKGB)";
    const std::string badString = Bad("string", k.c_str()), badPtr = Bad("ptr", k.c_str()),
                      badObject = Bad("object", k.c_str()), badArray = Bad("array", k.c_str()),
                      badNull = Bad("null", k.c_str());
    int object = 0;
    const FetchCase cases[] = {
        {"real 0.5", Real(0.5), 0, ""},
        {"real 0.6", Real(0.6), 1, ""},
        {"bool with small double",
         [] {
             // Puts 0.25 in the payload of a bool. It still reads as true, although 0.5 as a real
             // reads as false, so the one-half threshold does not apply to bools.
             ScriptValue b = Bool(false);
             b.real = 0.25;
             return b;
         }(),
         1, ""},
        {"bool false", Bool(false), 0, ""},
        {"int32", Int32(1), 1, ""},
        {"int32 zero", Int32(0), 0, ""},
        {"int64 negative", Int64(-1), 0, ""},
        {"undefined", Undefined(), 0, ""},
        {"string", Str("1"), 0, badString.c_str()},
        {"object", Object(&object), 0, badObject.c_str()},
        {"pointer", Ptr(&object), 0, badPtr.c_str()},
        {"array", OfKind(VALUE_ARRAY), 0, badArray.c_str()},
        {"null", OfKind(VALUE_NULL), 0, badNull.c_str()},
    };
    for (const auto& c : cases)
        CheckFetch(c, [](const ScriptValue* a) { return Arg_GetBool(a, 1) ? 1.0 : 0.0; });
}

// The first character of a string decides its path. A digit sends it to the number conversion,
// where "4x" becomes NaN with no message; a minus sign or a leading space is refused as a type
// error, giving 0, even though "-42" looks like a number.
TEST(ArgFetchers, GetRealAndFloat) {
    const std::string badMinus = Bad("string", "Number (KKGR)"), badPtr = Bad("ptr", "Number (KKGR)"),
                      badUndef = Bad("undefined", "Number (KKGR)"), badSpace = Bad("string", "Number (KKGR)"),
                      badUnset = Bad("unknown", "Number (KKGR)");
    const FetchCase cases[] = {
        {"real", Real(2.25), 2.25, ""},
        {"bool", Bool(true), 1, ""},
        {"digits", Str("42"), 42, ""},
        {"digits with spaces after", Str("42 "), 42, ""},
        {"digits then letters", Str("4x"), std::nan(""), ""},
        {"hex", Str("0x10"), 16, ""},
        {"minus sign", Str("-42"), 0, badMinus.c_str()},
        {"leading space", Str(" 42"), 0, badSpace.c_str()},
        {"int32", Int32(-3), -3, ""},
        {"int64", Int64(1ll << 53), 9007199254740992.0, ""},
        {"pointer", Ptr(nullptr), 0, badPtr.c_str()},
        {"undefined", Undefined(), 0, badUndef.c_str()},
        {"unset", Unset(), 0, badUnset.c_str()},
    };
    for (const auto& c : cases)
        CheckFetch(c, [](const ScriptValue* a) { return Arg_GetReal(a, 1); });

    const std::string floatBad = Bad("string", "Number (KKGF)");
    // The first row expects 0.1f widened back to double, which differs from the double 0.1; a
    // fetcher that skipped the rounding to float would fail here.
    const FetchCase floats[] = {
        {"real rounds to float", Real(0.1), static_cast<double>(0.1f), ""},
        {"digits", Str("3.5"), 3.5, ""},
        {"letters", Str("x"), 0, floatBad.c_str()},
    };
    for (const auto& c : floats)
        CheckFetch(c, [](const ScriptValue* a) { return static_cast<double>(Arg_GetFloat(a, 1)); });
}

TEST(ArgFetchers, GetInt32) {
    const std::string badMinus = Bad("string", "Number (KKGI32)"),
                      badUndef = Bad("undefined", "Number (KKGI32)");
    // Reals drop their fraction toward zero and then keep the low 32 bits, with no clamping:
    // 4294967298 is 2^32 + 2 and gives 2, 2147483648 wraps to the smallest int32, and -2147483649
    // wraps to the largest. A NaN real quietly gives 0, but a digit-led string that converts to
    // NaN gives 0 with a message quoting the string.
    const FetchCase cases[] = {
        {"real truncated", Real(-2.9), -2, ""},
        {"real through 64 bits", Real(4294967298.0), 2, ""},
        {"largest int32 real", Real(2147483647.9), 2147483647, ""},
        {"one past the largest", Real(2147483648.0), -2147483648.0, ""},
        {"smallest int32 real", Real(-2147483648.9), -2147483648.0, ""},
        {"one past the smallest", Real(-2147483649.0), 2147483647, ""},
        {"NaN real", Real(std::nan("")), 0, ""},
        {"bool", Bool(true), 1, ""},
        {"int32", Int32(-8), -8, ""},
        {"int64 low bits", Int64(0x100000005ll), 5, ""},
        {"digits", Str("17.9"), 17, ""},
        {"digits then letters", Str("12ab"), 0,
         "my_builtin argument 2 unable to convert to integer from provided string (12ab), result is nan"},
        {"minus sign", Str("-1"), 0, badMinus.c_str()},
        {"undefined", Undefined(), 0, badUndef.c_str()},
    };
    for (const auto& c : cases)
        CheckFetch(c, [](const ScriptValue* a) { return Arg_GetInt32(a, 1); });
}

TEST(ArgFetchers, GetUInt32AndInt64) {
    const std::string badU = Bad("ptr", "Number (KKGU32)"), bad64 = Bad("array", "Number");
    // Negative numbers wrap instead of failing: -1.5 truncates to -1, whose 32 bits read as
    // 4294967295. The row at 4000000000.7 lies above the int32 range and must come through whole.
    const FetchCase unsignedCases[] = {
        {"negative real", Real(-1.5), 4294967295.0, ""}, {"large real", Real(4000000000.7), 4000000000.0, ""},
        {"int32", Int32(-2), 4294967294.0, ""},          {"digits", Str("7"), 7, ""},
        {"pointer", Ptr(nullptr), 0, badU.c_str()},
    };
    for (const auto& c : unsignedCases)
        CheckFetch(c, [](const ScriptValue* a) { return static_cast<double>(Arg_GetUInt32(a, 1)); });
    // The wide values are ones a double holds exactly, such as 2^60, so comparing them as doubles
    // loses nothing. The type error of this fetcher ends in plain "Number", with no code in
    // brackets.
    const FetchCase wideCases[] = {
        {"real", Real(-5e12 - 0.5), -5e12, ""},
        {"int32 sign-extended", Int32(-2), -2, ""},
        {"int64", Int64(1ll << 60), 1152921504606846976.0, ""},
        {"digits", Str("123"), 123, ""},
        {"array", OfKind(VALUE_ARRAY), 0, bad64.c_str()},
    };
    for (const auto& c : wideCases)
        CheckFetch(c, [](const ScriptValue* a) { return static_cast<double>(Arg_GetInt64(a, 1)); });
}

// A refused kind gives -1 here, not 0 as in the number fetchers. Bools and strings are refused
// too, even a string of digits.
TEST(ArgFetchers, GetPtr) {
    const std::string badBool = Bad("bool", "Number or Pointer"), badStr = Bad("string", "Number or Pointer"),
                      badUndef = Bad("undefined", "Number or Pointer");
    int object = 0;
    // The address takes the same route through intptr_t and double as the fetched pointer does in
    // the lambda, so the two agree even if the double has to round.
    const double address = static_cast<double>(reinterpret_cast<intptr_t>(&object));
    const FetchCase cases[] = {
        {"real", Real(64.9), 64, ""},
        {"int32", Int32(-1), -1, ""},
        {"int64 keeps 64 bits", Int64(0x123456789ll), static_cast<double>(0x123456789ll), ""},
        {"pointer", Ptr(&object), address, ""},
        {"bool", Bool(true), -1, badBool.c_str()},
        {"string", Str("12"), -1, badStr.c_str()},
        {"undefined", Undefined(), -1, badUndef.c_str()},
    };
    for (const auto& c : cases)
        CheckFetch(c, [](const ScriptValue* a) {
            return static_cast<double>(reinterpret_cast<intptr_t>(Arg_GetPtr(a, 1)));
        });
}

TEST(ArgFetchers, GetString) {
    CurrentBuiltinScope builtin("string_length");
    // Whole reals print without decimals and others with two, so 7 gives "7" and 2.5 gives "2.50".
    // A null object prints as "null", while a null string gives empty text.
    const struct {
        ScriptValue value;
        const char* text;
    } cases[] = {
        {Real(7), "7"},
        {Real(2.5), "2.50"},
        {Bool(true), "1"},
        {Int32(-12), "-12"},
        {Int64(1ll << 40), "1099511627776"},
        {Object(nullptr), "null"},
        {NullStr(), ""},
    };
    for (const auto& c : cases) {
        const char* text = Arg_GetString(&c.value, 0);
        EXPECT_STREQ(text, c.text);
    }
    ScriptValue s = Str("own text");
    // Compares addresses, not characters: a string argument hands back its own text without a
    // copy, so the result is good only as long as that string is.
    EXPECT_EQ(Arg_GetString(&s, 0), s.str->text);

    // Printed numbers come from the per-frame scratch area and live until it
    // is reset.
    ScriptValue seven = Real(7);
    TempStrings_Reset();
    const char* first = Arg_GetString(&seven, 0);
    char* next = TempStrings_Alloc(1);
    // Printing 7 takes two bytes, the digit and its terminator, so the next allocation starts
    // exactly two bytes further on, with no padding between.
    EXPECT_EQ(next, first + 2);
    TempStrings_Reset();

    ScriptValue undefined = Undefined();
    EXPECT_EQ(ErrorMessageOf([&] { Arg_GetString(&undefined, 0); }),
              "string_length argument 1 incorrect type (undefined) expecting a String (KKGS)");
    ScriptValue pointer = Ptr(nullptr);
    // Starts as null so that the last check tells an empty string from nothing returned: after the
    // error the caller still gets text it can read.
    const char* fallback = nullptr;
    EXPECT_EQ(ErrorMessageOf([&] { fallback = Arg_GetString(&pointer, 0); }),
              "string_length argument 1 incorrect type (ptr) expecting a String (KKGS)");
    EXPECT_STREQ(fallback, "");
}

TEST(ArgFetchers, ObjectsGoThroughTheNumberConversion) {
    ObjectConversionHooks hooks = {};
    // Stands in for the object runtime and shows the return codes the fetchers act on: 0 for done,
    // 1 for no conversion, 2 for an exception already pending.
    hooks.toNumber = [](ScriptValue* out, const ScriptValue* value) {
        if (value->Kind() != VALUE_OBJECT) return 0;
        if (value->ptr == nullptr) return 1;              // cannot convert
        if (*static_cast<int*>(value->ptr) < 0) return 2; // an exception is pending
        ScriptValue_SetReal(out, *static_cast<int*>(value->ptr) + 0.5);
        return 0;
    };
    Conversions_SetObjectHooks(hooks);
    int five = 5, throwing = -1;
    // Code 1 makes the fetcher report its own error, while code 2 gives 0 without a message. The
    // converted object yields 5.5, which the int32 fetch cuts to 5 and the real fetch below
    // returns whole.
    const FetchCase cases[] = {
        {"converted", Object(&five), 5, ""},
        {"cannot convert", Object(nullptr), 0,
         "my_builtin argument 2 unable to convert to integer, result is nan"},
        {"exception pending", Object(&throwing), 0, ""},
    };
    for (const auto& c : cases)
        CheckFetch(c, [](const ScriptValue* a) { return Arg_GetInt32(a, 1); });
    ScriptValue obj = Object(&five);
    EXPECT_EQ(Arg_GetReal(&obj, 0), 5.5);
    // The hooks are shared by the whole process, so they are emptied again before another test
    // runs.
    Conversions_SetObjectHooks(ObjectConversionHooks{});
}

// A digit-led string is read by the number conversion that objects go
// through, the object runtime's (installed at start-up): the white space it
// skips after the digits (a soft hyphen, a zero-width space) leaves the
// number, where our own reading took the text for no number.
TEST(ArgFetchers, DigitLedStringsGoThroughTheObjectRuntimesConversion) {
    ObjectConversionHooks hooks = {};
    hooks.toNumber = F_JS_ToNumber;
    Conversions_SetObjectHooks(hooks);
    const FetchCase reals[] = {
        {"soft hyphen after the digits", Str("5\xC2\xAD"), 5, ""},
        {"zero-width space after the digits", Str("12\xE2\x80\x8B"), 12, ""},
        {"letters after the digits", Str("5x"), std::nan(""), ""},
    };
    for (const auto& c : reals)
        CheckFetch(c, [](const ScriptValue* a) { return Arg_GetReal(a, 1); });
    // Text that is no number shows the split between the fetchers: the real fetch above passes NaN
    // on in silence, but an int32 cannot hold NaN, so this one reports it and gives 0.
    const FetchCase int32s[] = {
        {"soft hyphen after the digits", Str("7\xC2\xAD"), 7, ""},
        {"letters after the digits", Str("7x"), 0,
         "my_builtin argument 2 unable to convert to integer from provided string (7x), result is nan"},
    };
    for (const auto& c : int32s)
        CheckFetch(c, [](const ScriptValue* a) { return Arg_GetInt32(a, 1); });
    Conversions_SetObjectHooks(ObjectConversionHooks{});
}

TEST(ArgFetchers, MessageNamesTheCurrentBuiltin) {
    ScriptValue arg = Undefined();
    {
        CurrentBuiltinScope outer("outer_fn");
        {
            CurrentBuiltinScope inner("inner_fn");
            EXPECT_EQ(ErrorMessageOf([&] { Arg_GetReal(&arg, 0); }),
                      "inner_fn argument 1 incorrect type (undefined) expecting a Number (KKGR)");
        }
        // Leaving the inner scope must bring back the outer name, as when one built-in calls
        // another and then fails itself.
        EXPECT_EQ(ErrorMessageOf([&] { Arg_GetReal(&arg, 0); }),
                  "outer_fn argument 1 incorrect type (undefined) expecting a Number (KKGR)");
    }
    EXPECT_EQ(Builtin_GetCurrent(), nullptr);
    // With no built-in running the pointer is null, but the name is still an empty string, so a
    // message can be put together without a null check.
    EXPECT_STREQ(Builtin_CurrentName(), "");
}
