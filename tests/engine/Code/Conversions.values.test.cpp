// Value conversions, kind names and text parsing: results, and the exact
// runtime-error texts with the results given when errors are captured.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "support/ConversionTestSupport.h"

using namespace valuetest;

namespace {

// One row of a conversion table. Every result is held as a double, so a single row type serves all
// five conversions. The integer rows stay below 2^53 in magnitude, where a double is still exact;
// a larger integer added here could be rounded and compare equal to a wrong neighbour.
struct ConversionCase {
    const char* label;
    ScriptValue value;
    double expected;     // the result as a double (bools as 0/1, pointers as integers)
    const char* message; // "" when no error
};

// Runs one row and checks the error text together with the result. The start value -12345 appears
// in no row, so a conversion that raised its error without returning would leave it in place and
// fail. Error rows thus prove that the conversion still hands back its 0.
template <typename Convert> void CheckConversion(const ConversionCase& c, Convert convert) {
    SCOPED_TRACE(c.label);
    double result = -12345.0;
    EXPECT_EQ(ErrorMessageOf([&] { result = convert(&c.value); }), c.message);
    EXPECT_EQ(result, c.expected);
}

// Wider than 32 bits, so a conversion that cuts it shows. Its low half 0x56789ABC has the top bit
// clear and stays positive as an int32. Only the bits are used; nothing lives at this address.
void* const kAddress = reinterpret_cast<void*>(static_cast<uintptr_t>(0x123456789ABCull));

} // namespace

TEST(ValueConversion, ToRealByKind) {
    // A string without a record gives 0 quietly, while an empty string is an error. Array,
    // undefined and unset have texts of their own; the other refused kinds are reported by kind
    // number, such as 6 for an object.
    const ConversionCase cases[] = {
        {"real", Real(2.75), 2.75, ""},
        {"bool", Bool(true), 1.0, ""},
        {"string", Str(" 12.5xyz"), 12.5, ""},
        {"bad string", Str("abc"), 0.0, "unable to convert string \"abc\" to number"},
        {"empty string", Str(""), 0.0, "unable to convert string \"\" to number"},
        {"missing record", NullStr(), 0.0, ""},
        {"array", OfKind(VALUE_ARRAY), 0.0, "REAL argument is array"},
        {"pointer", Ptr(kAddress), static_cast<double>(0x123456789ABCll), ""},
        {"object", Object(nullptr), 0.0, "REAL argument incorrect type 6"},
        {"undefined", Undefined(), 0.0, "REAL argument is undefined"},
        {"int32", Int32(-7), -7.0, ""},
        {"int64", Int64(1ll << 40), 1099511627776.0, ""},
        {"unset", Unset(), 0.0, "REAL argument is unset"},
        {"vec3", OfKind(VALUE_VEC3), 0.0, "REAL argument incorrect type 4"},
        {"null", OfKind(VALUE_NULL), 0.0, "REAL argument incorrect type 12"},
    };
    for (const auto& c : cases)
        CheckConversion(c, [](const ScriptValue* v) { return ScriptValue_ToReal(v); });
}

TEST(ValueConversion, ToInt32ByKind) {
    // Numbers wrap while text saturates: the real 4294967297 is 2^32 + 1 and keeps its low 32
    // bits, giving 1, but the text "99999999999" stops at 2147483647. The int64 0x1FFFFFFFF has 32
    // low one bits, which read as -1.
    const ConversionCase cases[] = {
        {"real truncates toward zero", Real(-2.9), -2.0, ""},
        {"real positive", Real(2.9), 2.0, ""},
        {"real keeps low 32 bits", Real(4294967297.0), 1.0, ""},
        {"bool", Bool(true), 1.0, ""},
        {"digits then letters", Str("12abc"), 12.0, ""},
        {"saturates", Str("99999999999"), 2147483647.0, ""},
        {"letters", Str("abc"), 0.0, "unable to convert string \"abc\" to integer"},
        {"missing record", NullStr(), 0.0, ""},
        {"array", OfKind(VALUE_ARRAY), 0.0, "I32 argument is array"},
        {"pointer low bits", Ptr(kAddress), static_cast<double>(0x56789ABC), ""},
        {"object", Object(nullptr), 0.0, "I32 argument incorrect type 6"},
        {"undefined", Undefined(), 0.0, "I32 argument is undefined"},
        {"int32", Int32(-7), -7.0, ""},
        {"int64 low bits", Int64(0x1FFFFFFFFll), -1.0, ""},
        {"unset", Unset(), 0.0, "I32 argument is unset"},
        {"iterator", OfKind(VALUE_ITERATOR), 0.0, "I32 argument incorrect type 14"},
    };
    for (const auto& c : cases)
        CheckConversion(c, [](const ScriptValue* v) { return ScriptValue_ToInt32(v); });
}

TEST(ValueConversion, ToInt64ByKind) {
    // The array text begins with INT64 while the other kinds begin with I64. The texts are
    // compared exactly, so the two spellings must stay apart.
    const ConversionCase cases[] = {
        {"real", Real(-1e12 - 0.5), -1e12, ""},
        {"string", Str("-9000000000"), -9e9, ""},
        {"bad string", Str("x1"), 0.0, "unable to convert string \"x1\" to int64"},
        {"array", OfKind(VALUE_ARRAY), 0.0, "INT64 argument is array"},
        {"pointer keeps 64 bits", Ptr(kAddress), static_cast<double>(0x123456789ABCll), ""},
        {"object", Object(nullptr), 0.0, "I64 argument incorrect type 6"},
        {"undefined", Undefined(), 0.0, "I64 argument is undefined"},
        {"int32 sign-extended", Int32(-5), -5.0, ""},
        {"int64", Int64(-(1ll << 50)), -1125899906842624.0, ""},
        {"unset", Unset(), 0.0, "I64 argument is unset"},
        {"vec4", OfKind(VALUE_VEC4), 0.0, "I64 argument incorrect type 8"},
    };
    for (const auto& c : cases)
        CheckConversion(c, [](const ScriptValue* v) { return static_cast<double>(ScriptValue_ToInt64(v)); });
}

TEST(ValueConversion, ToBoolByKind) {
    // A real is true only above 0.5, so 0.5 itself is false, and numeric text follows the same
    // threshold. Integers are true only above 0, which makes -3 false. Undefined is false without
    // an error, although the numeric conversions refuse it, and a pointer is refused even when it
    // is not null.
    const ConversionCase cases[] = {
        {"0.5 is false", Real(0.5), 0.0, ""},
        {"0.50001 is true", Real(0.50001), 1.0, ""},
        {"bool", Bool(true), 1.0, ""},
        {"TRUE", Str("TRUE"), 1.0, ""},
        {"False", Str("False"), 0.0, ""},
        {"0.7", Str("0.7"), 1.0, ""},
        {"0.2", Str("0.2"), 0.0, ""},
        {"word", Str("maybe"), 0.0, "unable to convert string \"maybe\" to bool"},
        {"missing record", NullStr(), 0.0, ""},
        {"array", OfKind(VALUE_ARRAY), 0.0, "bool argument is array"},
        {"pointer", Ptr(kAddress), 0.0, "bool argument is ptr"},
        {"object", Object(nullptr), 0.0, "bool argument incorrect type 6"},
        {"undefined is false quietly", Undefined(), 0.0, ""},
        {"int32 positive", Int32(3), 1.0, ""},
        {"int32 negative", Int32(-3), 0.0, ""},
        {"int64 positive", Int64(1), 1.0, ""},
        {"unset", Unset(), 0.0, "bool argument is unset"},
        {"accessor", OfKind(VALUE_ACCESSOR), 0.0, "bool argument incorrect type 11"},
    };
    for (const auto& c : cases)
        CheckConversion(c, [](const ScriptValue* v) { return ScriptValue_ToBool(v) ? 1.0 : 0.0; });
}

TEST(ValueConversion, ToPtrByKind) {
    // Only its address matters: an object converts to the address of its record, which is never
    // read here.
    int object = 0;
    // Text is read as hexadecimal without a prefix, so "ff" gives 255. Text that is not
    // hexadecimal gives null with no error, unlike in the other conversions.
    const ConversionCase cases[] = {
        {"real truncated", Real(255.9), 255.0, ""},
        {"hex string", Str("ff"), 255.0, ""},
        {"64-bit hex string", Str("123456789abc"), static_cast<double>(0x123456789ABCll), ""},
        {"not hex, no error", Str("zz"), 0.0, ""},
        {"array", OfKind(VALUE_ARRAY), 0.0, "PTR argument is array"},
        {"pointer", Ptr(kAddress), static_cast<double>(0x123456789ABCll), ""},
        {"object address", Object(&object), static_cast<double>(reinterpret_cast<intptr_t>(&object)), ""},
        {"undefined", Undefined(), 0.0, "PTR argument is undefined"},
        {"int32", Int32(42), 42.0, ""},
        {"int64 keeps 64 bits", Int64(0x100000001ll), 4294967297.0, ""},
        {"unset", Unset(), 0.0, "PTR argument is unset"},
        {"vec44", OfKind(VALUE_VEC44), 0.0, "PTR argument incorrect type 9"},
    };
    for (const auto& c : cases)
        CheckConversion(c, [](const ScriptValue* v) {
            // The expected object address goes through the same intptr_t and double casts, so any
            // rounding of a high address is equal on both sides.
            return static_cast<double>(reinterpret_cast<intptr_t>(ScriptValue_ToPtr(v)));
        });
}

TEST(ValueConversion, CapturedErrorsOnlySetTheFlag) {
    ScriptValue array = OfKind(VALUE_ARRAY), text = Str("12");
    // In capture mode a failed conversion returns its usual 0 and sets a flag the caller has to
    // ask for. The flag is cleared first so that the check after the good conversion does not see
    // an earlier error.
    Error_SetCaptureMode(true);
    Error_ClearOccurred();
    EXPECT_EQ(ScriptValue_ToReal(&text), 12.0);
    EXPECT_FALSE(Error_Occurred());
    EXPECT_EQ(ScriptValue_ToReal(&array), 0.0);
    EXPECT_TRUE(Error_Occurred());
    // Flag and mode are shared by the whole process, so both are put back for the tests that
    // follow.
    Error_ClearOccurred();
    Error_SetCaptureMode(false);
}

TEST(ValueConversion, RealsBeyondIntegerRangeAreDefined) {
    // In C++ a cast of NaN or an out-of-range real to an integer is undefined, so the routine has
    // to settle these cases itself: they give INT64_MIN. The third value is exactly -2^63, which
    // is in range and gives the same number legitimately.
    EXPECT_EQ(Real_TruncToInt64(std::nan("")), INT64_MIN);
    EXPECT_EQ(Real_TruncToInt64(1e300), INT64_MIN);
    EXPECT_EQ(Real_TruncToInt64(-9223372036854775808.0), INT64_MIN);
    EXPECT_EQ(Real_TruncToInt64(-0.99), 0);
    ScriptValue inf = Real(std::numeric_limits<double>::infinity());
    // Consistent with going through 64 bits: infinity becomes INT64_MIN, whose low 32 bits are all
    // zero.
    EXPECT_EQ(ScriptValue_ToInt32(&inf), 0);
    EXPECT_EQ(ScriptValue_ToInt64(&inf), INT64_MIN);
}

TEST(ValueConversion, KindNames) {
    // The last row sets a bit far above the kind number and must still be named int32, so the name
    // depends on the low bits only. Number 15 and the unset kind fall through to "unknown".
    const struct {
        uint32_t kind;
        const char* name;
    } cases[] = {{VALUE_REAL, "number"},   {VALUE_STRING, "string"}, {VALUE_ARRAY, "array"},
                 {VALUE_PTR, "ptr"},       {VALUE_VEC3, "vec3"},     {VALUE_UNDEFINED, "undefined"},
                 {VALUE_OBJECT, "object"}, {VALUE_INT32, "int32"},   {VALUE_VEC4, "vec4"},
                 {VALUE_VEC44, "vec44"},   {VALUE_INT64, "int64"},   {VALUE_ACCESSOR, "accessor"},
                 {VALUE_NULL, "null"},     {VALUE_BOOL, "bool"},     {VALUE_ITERATOR, "iterator"},
                 {15, "unknown"},          {VALUE_UNSET, "unknown"}, {0x01000000u | VALUE_INT32, "int32"}};
    for (const auto& c : cases) {
        ScriptValue v = OfKind(c.kind);
        EXPECT_STREQ(ScriptValue_KindName(&v), c.name) << c.kind;
    }
}

TEST(ValueConversion, MethodObjectsAreNamedMethod) {
    int method = 0, plain = 0;
    // The hook is a lambda without captures, so it reaches the address through a static. The
    // address is assigned in a separate statement because a static initializer runs only once and
    // would keep a dead stack address if the test were repeated in one process.
    static const void* s_method;
    s_method = &method;
    ObjectConversionHooks hooks = {};
    hooks.isMethod = [](const KKObjectBase* obj) { return static_cast<const void*>(obj) == s_method; };
    Conversions_SetObjectHooks(hooks);
    // Both objects are really plain ints, so the hook may compare addresses but must not read
    // through them.
    ScriptValue a = Object(&method), b = Object(&plain);
    EXPECT_STREQ(ScriptValue_KindName(&a), "method");
    EXPECT_STREQ(ScriptValue_KindName(&b), "object");
    // The hooks are global; empty ones are installed again so that later tests do not meet this
    // test's answer.
    Conversions_SetObjectHooks(ObjectConversionHooks{});
}

TEST(TextParsing, ParseRoutines) {
    // Both parsers take the longest valid prefix, but differ in what counts: "1e3" is 1000 as a
    // real and 1 as an integer, and "0x1A" is 26 as a real while the integer stops at the x with 0
    // and still succeeds. 2^63 saturates to INT64_MAX.
    const struct {
        const char* text;
        bool realOk;
        double real;
        bool intOk;
        int64_t i64;
    } cases[] = {
        {"42", true, 42.0, true, 42},
        {"  -3.75abc", true, -3.75, true, -3},
        {"1e3", true, 1000.0, true, 1},
        {"", false, 0.0, false, 0},
        {"abc", false, 0.0, false, 0},
        {"0x1A", true, 26.0, true, 0},
        {"inf", true, std::numeric_limits<double>::infinity(), false, 0},
        {"9223372036854775808", true, 9223372036854775808.0, true, INT64_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects -1, so the failing rows show that a failed parse writes 0 to its output.
        double x = -1;
        int64_t n = -1;
        EXPECT_EQ(String_ParseReal(c.text, &x), c.realOk);
        EXPECT_EQ(x, c.real);
        EXPECT_EQ(String_ParseInt64(c.text, &n), c.intOk);
        EXPECT_EQ(n, c.i64);
    }
    double x = 1;
    EXPECT_FALSE(String_ParseReal(nullptr, &x));
    int32_t i = 0;
    EXPECT_TRUE(String_ParseInt32("-99999999999", &i));
    EXPECT_EQ(i, INT32_MIN);
}

TEST(TextParsing, ParseBool) {
    // Words match in any letter case but must match whole: "true " with a trailing space is
    // refused.
    const struct {
        const char* text;
        bool ok;
        bool value;
    } cases[] = {{"1", true, true},     {"0.5", true, false},    {"0.51", true, true},
                 {"true", true, true},  {"TrUe", true, true},    {"FALSE", true, false},
                 {"yes", false, false}, {"true ", false, false}, {"", false, false}};
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so the parser has to write it, also on
        // failure, where it writes false.
        bool b = !c.value;
        EXPECT_EQ(String_ParseBool(c.text, &b), c.ok) << c.text;
        EXPECT_EQ(b, c.value) << c.text;
    }
    // ParseBoolText differs from String_ParseBool here: on failure it leaves the output as it was.
    bool kept = true;
    EXPECT_FALSE(ParseBoolText("nope", &kept));
    EXPECT_TRUE(kept);
}

TEST(TextParsing, InterpreterParsesReportWhenAsked) {
    bool failed = false;
    EXPECT_EQ(VM_StringToReal("2.5", true, &failed), 2.5);
    EXPECT_FALSE(failed);
    // With reporting off, bad text raises nothing and only the failed flag tells it from a real 0.
    EXPECT_EQ(VM_StringToReal("x", false, &failed), 0.0);
    EXPECT_TRUE(failed);

    // The interpreter's text says "float" where ScriptValue_ToReal says "number" for the same
    // failure.
    EXPECT_EQ(ErrorMessageOf([] {
                  bool f = false;
                  VM_StringToReal("x", true, &f);
              }),
              "unable to convert string \"x\" to float");
    EXPECT_EQ(ErrorMessageOf([] {
                  bool f = false;
                  VM_StringToInt64("y", true, &f);
              }),
              "unable to convert string \"y\" to int64");
    EXPECT_EQ(ErrorMessageOf([] {
                  bool f = false;
                  VM_StringToBool("z", true, &f);
              }),
              "unable to convert string \"z\" to bool");
    // Null text is refused like any bad text and shown as an empty string in the message.
    EXPECT_EQ(ErrorMessageOf([] {
                  bool f = false;
                  VM_StringToBool(nullptr, true, &f);
              }),
              "unable to convert string \"\" to bool");

    // Reset because the "x" parse above left it true; the check after the two good parses needs a
    // clean start.
    failed = false;
    EXPECT_EQ(VM_StringToInt64("12q", true, &failed), 12);
    EXPECT_TRUE(VM_StringToBool("True", true, &failed));
    EXPECT_FALSE(failed);

    ScriptString* good = new ScriptString("7.25");
    double out = 0;
    EXPECT_TRUE(VM_StringOperandToReal(good, &out));
    EXPECT_EQ(out, 7.25);
    good->Release();
    EXPECT_EQ(ErrorMessageOf([] {
                  double d = 0;
                  VM_StringOperandToReal(nullptr, &d);
              }),
              "unable to convert string \"\" to float");
}

TEST(Bytecode, ReadOperand) {
    uint8_t data[32] = {};
    RawCell out;
    // A marker: operands of the simple types set kind and payload but must leave the flags alone.
    // Only type 5, which copies a whole value, replaces them.
    out.flags = 0x55;

    double d = -1.5;
    std::memcpy(data, &d, 8);
    // The return value is the position after the operand, so a wrong size would make the reader
    // misread everything that follows. A double takes 8 bytes.
    EXPECT_EQ(VM_ReadOperand(&out, 0, data), data + 8);
    EXPECT_EQ(out.Kind(), VALUE_REAL);
    EXPECT_EQ(out.real, -1.5);
    EXPECT_EQ(out.flags, 0x55u);

    float f = 0.1f;
    std::memcpy(data, &f, 4);
    EXPECT_EQ(VM_ReadOperand(&out, 1, data), data + 4);
    // The float is widened as it is: the result is the double nearest nothing but 0.1f itself,
    // which differs from 0.1.
    EXPECT_EQ(out.real, static_cast<double>(0.1f));

    int32_t i = -9;
    std::memcpy(data, &i, 4);
    EXPECT_EQ(VM_ReadOperand(&out, 2, data), data + 4);
    EXPECT_EQ(out.Kind(), VALUE_REAL);
    EXPECT_EQ(out.real, -9.0);

    // The same four bytes as before, now read as a bool. The number is kept as -9 and not reduced
    // to 0 or 1.
    EXPECT_EQ(VM_ReadOperand(&out, 4, data), data + 4);
    EXPECT_EQ(out.Kind(), VALUE_BOOL);
    EXPECT_EQ(out.real, -9.0);

    int64_t l = 1ll << 40;
    std::memcpy(data, &l, 8);
    EXPECT_EQ(VM_ReadOperand(&out, 3, data), data + 8);
    EXPECT_EQ(out.Kind(), VALUE_REAL);
    EXPECT_EQ(out.real, 1099511627776.0);

    ScriptValue whole;
    whole.i64 = 77;
    whole.flags = 3;
    whole.kind = VALUE_INT64;
    // Placed at an odd offset, so the reader may not assume alignment; 1 + 16 bytes ends at 17.
    // The copy is of raw bytes and involves no reference counting.
    std::memcpy(data + 1, static_cast<const void*>(&whole), 16);
    EXPECT_EQ(VM_ReadOperand(&out, 5, data + 1), data + 17);
    EXPECT_EQ(out.Kind(), VALUE_INT64);
    EXPECT_EQ(out.i64, 77);
    EXPECT_EQ(out.flags, 3u);

    // A made-up address with no record behind it. The cell may only carry the bits: counting a
    // reference here, or releasing it when the next read overwrites the cell, would touch invalid
    // memory.
    ScriptString* record = reinterpret_cast<ScriptString*>(static_cast<uintptr_t>(0xABCDEF012345ull));
    std::memcpy(data, &record, sizeof record);
    EXPECT_EQ(VM_ReadOperand(&out, 6, data), data + sizeof record);
    EXPECT_EQ(out.Kind(), VALUE_STRING);
    EXPECT_EQ(out.str, record);

    // Undefined has no operand bytes, so the position stays put, and the payload is cleared of the
    // old string address.
    EXPECT_EQ(VM_ReadOperand(&out, 9, data), data);
    EXPECT_EQ(out.Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(out.i64, 0);

    // Types the reader does not handle consume nothing and leave the cell untouched. Each pass
    // uses a fresh cell, so a stray write by one type cannot hide behind another.
    for (int32_t type : {7, 8, 10, 200}) {
        RawCell untouched(Int32(5));
        EXPECT_EQ(VM_ReadOperand(&untouched, type, data), data) << type;
        EXPECT_EQ(untouched.Kind(), VALUE_INT32);
        EXPECT_EQ(untouched.i32, 5);
    }
}

TEST(StandInToNumber, FollowsTheObjectRuntimeRule) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Stricter than String_ParseReal: after trimming white space the whole text must be a number,
    // so "12abc" and "inf" give NaN, while blank text gives 0. Hexadecimal is taken as a signed
    // 32-bit value, making 0xFFFFFFFF -1. The trimmed space includes U+00A0 and U+2028, written as
    // UTF-8 bytes; that literal is split because the 7 would otherwise be read as part of the hex
    // escape.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {" 12 ", 12.0},
        {"12abc", nan},
        {"", 0.0},
        {" \t\n", 0.0},
        {"0x1F", 31.0},
        {"0xFFFFFFFF", -1.0},
        {"0xG", nan},
        {"-Infinity", -inf},
        {"+Infinity", inf},
        {"Infinity", inf},
        {"Infinityx", nan},
        {"-2.5e1", -25.0},
        {".5", 0.5},
        {"inf", nan},
        {"+nan", nan},
        {"\xC2\xA0"
         "7\xE2\x80\xA8",
         7.0},
        {"1,5", nan},
    };
    for (const auto& c : cases) {
        double x = Conversions_StringToNumber(c.text);
        // NaN is unequal even to itself, so it needs its own check.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(x)) << c.text;
        } else {
            EXPECT_EQ(x, c.expected) << c.text;
        }
    }
    EXPECT_EQ(Conversions_StringToNumber(nullptr), 0.0);
}
