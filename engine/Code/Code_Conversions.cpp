// Conversions of script values to C values, kind names and text parsing.
//
// What must stay true:
//  - real-to-integer conversions truncate toward zero; a real that no 64-bit
//    integer can hold (NaN, beyond the range) becomes INT64_MIN, as the x86
//    conversion instruction gives, instead of undefined behaviour;
//  - every failure text is raised through VM_Error exactly as written here and
//    the fallback result follows it (VM_Error returns in capture mode);
//  - parsing uses a private "C" locale; the process locale is never touched.
#include "engine/Code/Code_Conversions.h"

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/Code/Code_Error.h"

namespace {

// Turns tagged script values into C numbers, bools and pointers, and reads numbers from text. Each
// ScriptValue_To function branches on the kind; strings go to a shared set of parsers that use one
// private locale, and a kind that cannot be converted raises an error and then returns a zero
// fallback. Instruction operands are decoded separately into raw cells. Conversions_ToNumber
// follows different rules: it asks the installed object hooks first for objects and strings, and
// its own fallback accepts a string only when the whole text is a number.
ObjectConversionHooks g_objectHooks = {};

// Call only for string values, since it reads the str member without checking the kind. Null means
// there is no text at all; the ScriptValue_To functions turn that into zero without an error,
// unlike an empty text, which fails to parse.
const char* ValueText(const ScriptValue* value) {
    const ScriptString* str = value->str;
    return (str != nullptr) ? str->text : nullptr;
}

// Keeps the low 32 bits and reads them as signed, so large values wrap instead of saturating:
// 4294967297 gives 1 and 3000000000 gives -1294967296.
int32_t Low32Signed(int64_t n) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n)));
}

void* IntToPtr(int64_t n) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(n));
}

// Leaves the loop when either text ends; the last comparison is true only if both ended at the
// same place.
bool EqualsNoCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
        char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
        if (ca != cb) return false;
    }
    return *a == *b;
}

} // namespace

locale_t Conversions_CLocale() {
    // Created once at first use and kept for the life of the process. It makes the decimal
    // separator a point whatever language the system is set to.
    static const locale_t kLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return kLocale;
}

int64_t Real_TruncToInt64(double x) {
    // Written as a negated range test so that NaN, which fails every comparison, lands here too.
    // The upper bound is exclusive because 2 to the 63rd is a valid double but one more than the
    // largest int64.
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) {
        return std::numeric_limits<int64_t>::min();
    }
    // Drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int64_t>(x);
}

int32_t Real_TruncToInt32Clamped(double x) {
    // Catches NaN as well as values that are too low: NaN gives 0, and -3000000000.0 gives the
    // lowest int32. This differs from ScriptValue_ToInt32, which wraps.
    if (!(x >= -2147483648.0)) return x != x ? 0 : std::numeric_limits<int32_t>::min();
    if (x > 2147483647.0) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(x);
}

// --- kind names ----------------------------------------------------------------

const char* ValueKind_Name(uint32_t kind) {
    // Indexed by the kind number, so the order must match the VALUE_ constants: 0 is "number" and
    // 14 is "iterator".
    static const char* const kNames[] = {"number",    "string",   "array", "ptr",  "vec3",
                                         "undefined", "object",   "int32", "vec4", "vec44",
                                         "int64",     "accessor", "null",  "bool", "iterator"};
    // Drops the flag bits above the kind before indexing.
    kind &= KIND_MASK;
    if (kind < sizeof(kNames) / sizeof(kNames[0])) return kNames[kind];
    return "unknown";
}

const char* ScriptValue_KindName(const ScriptValue* value) {
    // Methods are stored as objects, and only the object runtime can tell them apart. Without that
    // hook, or with a null object, the name falls through to the table.
    if (value->Kind() == VALUE_OBJECT && value->obj != nullptr && g_objectHooks.isMethod != nullptr &&
        g_objectHooks.isMethod(value->obj)) {
        return "method";
    }
    return ValueKind_Name(value->kind);
}

// --- text parsing --------------------------------------------------------------

bool String_ParseReal(const char* text, double* out) {
    if (text == nullptr) text = "";
    char* end = nullptr;
    *out = strtod_l(text, &end, Conversions_CLocale());
    // Succeeds when at least one character was used, so trailing text is ignored: "12abc" gives
    // 12, while "" and "abc" fail. The output is written in either case and is 0 on failure.
    return end != text;
}

// Reads decimal digits only and stops at anything else: "3.9" gives 3 and "0x10" gives 0, although
// String_ParseReal reads the latter as 16. Values beyond 64 bits saturate.
bool String_ParseInt64(const char* text, int64_t* out) {
    if (text == nullptr) text = "";
    char* end = nullptr;
    *out = strtoll_l(text, &end, 10, Conversions_CLocale());
    return end != text;
}

// Parses in 64 bits and then clamps, so "3000000000" becomes 2147483647. An int64 value of the
// same size wraps in ScriptValue_ToInt32 instead.
bool String_ParseInt32(const char* text, int32_t* out) {
    int64_t n = 0;
    bool ok = String_ParseInt64(text, &n);
    // A 32-bit conversion saturates where the value leaves its range.
    if (n > INT32_MAX) n = INT32_MAX;
    if (n < INT32_MIN) n = INT32_MIN;
    *out = static_cast<int32_t>(n);
    return ok;
}

// Leaves the output untouched on failure, which is why String_ParseBool presets it to false.
bool ParseBoolText(const char* text, bool* out) {
    if (text == nullptr) return false;
    double x = 0.0;
    // Numbers are tried before words, and only the start of the text has to be numeric: "2abc" is
    // true, while "0.5" and "-1" are false.
    if (String_ParseReal(text, &x)) {
        *out = x > 0.5;
        return true;
    }
    // The words must fill the whole text. Leading blanks are skipped for a number but not here, so
    // " true" fails.
    if (EqualsNoCase(text, "true")) {
        *out = true;
        return true;
    }
    if (EqualsNoCase(text, "false")) {
        *out = false;
        return true;
    }
    return false;
}

bool String_ParseBool(const char* text, bool* out) {
    *out = false;
    return ParseBoolText(text, out);
}

// The failure flag is only ever set, never cleared, so the caller has to initialise it. With raise
// false the flag is the only sign that false does not come from the text.
bool VM_StringToBool(const char* text, bool raise, bool* failed) {
    bool b = false;
    if (String_ParseBool(text, &b)) return b;
    *failed = true;
    if (raise) VM_Error("unable to convert string \"%s\" to bool", text != nullptr ? text : "");
    return false;
}

// Treats null like empty text, so it counts as a failure here, whereas ScriptValue_ToReal gives 0
// for a string value without text.
double VM_StringToReal(const char* text, bool raise, bool* failed) {
    double x = 0.0;
    if (String_ParseReal(text, &x)) return x;
    *failed = true;
    if (raise) VM_Error("unable to convert string \"%s\" to float", text != nullptr ? text : "");
    return 0.0;
}

int64_t VM_StringToInt64(const char* text, bool raise, bool* failed) {
    int64_t n = 0;
    if (String_ParseInt64(text, &n)) return n;
    *failed = true;
    if (raise) VM_Error("unable to convert string \"%s\" to int64", text != nullptr ? text : "");
    return 0;
}

// Has no quiet mode: bad, empty or missing text raises an error. The output is written only on
// success.
bool VM_StringOperandToReal(const ScriptString* str, double* out) {
    const char* text = (str != nullptr && str->text != nullptr) ? str->text : "";
    double x = 0.0;
    if (!String_ParseReal(text, &x)) {
        VM_Error("unable to convert string \"%s\" to float", text);
        return false;
    }
    *out = x;
    return true;
}

// Decodes one operand and returns the address just after it, so the caller can continue from
// there. Operands are copied out bytewise because the code buffer need not be aligned for their
// types.
const uint8_t* VM_ReadOperand(RawCell* out, int32_t type, const uint8_t* data) {
    switch (type) {
    case 0: {
        double x;
        std::memcpy(&x, data, sizeof x);
        out->real = x;
        out->kind = VALUE_REAL;
        return data + sizeof x;
    }
    case 1: {
        float f;
        std::memcpy(&f, data, sizeof f);
        out->real = static_cast<double>(f);
        out->kind = VALUE_REAL;
        return data + sizeof f;
    }
    // Integer operands become reals, as the cell's kind says. In the 64-bit case below, whole
    // numbers beyond 2 to the 53rd are rounded to the nearest double.
    case 2: {
        int32_t n;
        std::memcpy(&n, data, sizeof n);
        out->real = static_cast<double>(n);
        out->kind = VALUE_REAL;
        return data + sizeof n;
    }
    case 3: {
        int64_t n;
        std::memcpy(&n, data, sizeof n);
        out->real = static_cast<double>(n);
        out->kind = VALUE_REAL;
        return data + sizeof n;
    }
    // Stored as a four-byte integer but kept in the real member, which is where the conversions
    // below read a bool.
    case 4: {
        int32_t n;
        std::memcpy(&n, data, sizeof n);
        out->real = static_cast<double>(n);
        out->kind = VALUE_BOOL;
        return data + sizeof n;
    }
    case 5:
        // A bitwise copy: the operand's references belong to the code buffer.
        std::memcpy(static_cast<void*>(out), data, sizeof(RawCell));
        return data + sizeof(RawCell);
    case 6: {
        // Only the pointer is copied and no reference is taken, so the cell borrows the string.
        ScriptString* str;
        std::memcpy(&str, data, sizeof str);
        out->str = str;
        out->kind = VALUE_STRING;
        return data + sizeof str;
    }
    // This operand has no data, so the position does not move.
    case 9:
        out->i64 = 0;
        out->kind = VALUE_UNDEFINED;
        return data;
    default:
        return data;
    }
}

// --- value conversions ---------------------------------------------------------

double ScriptValue_ToReal(const ScriptValue* value) {
    // Kinds without a case of their own, objects and null among them, reach the default and raise
    // an error naming the kind number.
    switch (value->Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
        return value->real;
    case VALUE_STRING: {
        const char* text = ValueText(value);
        // A missing text gives 0 quietly; an empty one goes on to the parser and raises the error.
        if (text == nullptr) return 0.0;
        double x = 0.0;
        if (!String_ParseReal(text, &x)) {
            VM_Error("unable to convert string \"%s\" to number", text);
            return 0.0;
        }
        return x;
    }
    case VALUE_ARRAY:
        VM_Error("REAL argument is array");
        return 0.0;
    case VALUE_PTR:
        return static_cast<double>(reinterpret_cast<intptr_t>(value->ptr));
    case VALUE_UNDEFINED:
        VM_Error("REAL argument is undefined");
        return 0.0;
    case VALUE_INT32:
        return static_cast<double>(value->i32);
    case VALUE_INT64:
        return static_cast<double>(value->i64);
    case VALUE_UNSET:
        VM_Error("REAL argument is unset");
        return 0.0;
    default:
        VM_Error("REAL argument incorrect type %d", static_cast<int>(value->Kind()));
        return 0.0;
    }
}

int64_t ScriptValue_ToInt64(const ScriptValue* value) {
    switch (value->Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
        // NaN and values outside the 64-bit range come back as the lowest int64, without an error.
        return Real_TruncToInt64(value->real);
    case VALUE_STRING: {
        const char* text = ValueText(value);
        if (text == nullptr) return 0;
        int64_t n = 0;
        if (!String_ParseInt64(text, &n)) {
            VM_Error("unable to convert string \"%s\" to int64", text);
            return 0;
        }
        return n;
    }
    case VALUE_ARRAY:
        VM_Error("INT64 argument is array");
        return 0;
    case VALUE_PTR:
        return static_cast<int64_t>(reinterpret_cast<intptr_t>(value->ptr));
    case VALUE_UNDEFINED:
        VM_Error("I64 argument is undefined");
        return 0;
    case VALUE_INT32:
        return value->i32;
    case VALUE_INT64:
        return value->i64;
    case VALUE_UNSET:
        VM_Error("I64 argument is unset");
        return 0;
    default:
        VM_Error("I64 argument incorrect type %d", static_cast<int>(value->Kind()));
        return 0;
    }
}

int32_t ScriptValue_ToInt32(const ScriptValue* value) {
    switch (value->Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
        // Goes through 64 bits and then keeps the low half, so 4294967297.0 gives 1. NaN and
        // values out of range give 0, because the low half of the lowest int64 is zero.
        return Low32Signed(Real_TruncToInt64(value->real));
    case VALUE_STRING: {
        const char* text = ValueText(value);
        if (text == nullptr) return 0;
        int32_t n = 0;
        if (!String_ParseInt32(text, &n)) {
            VM_Error("unable to convert string \"%s\" to integer", text);
            return 0;
        }
        return n;
    }
    case VALUE_ARRAY:
        VM_Error("I32 argument is array");
        return 0;
    case VALUE_PTR:
        return Low32Signed(static_cast<int64_t>(reinterpret_cast<intptr_t>(value->ptr)));
    case VALUE_UNDEFINED:
        VM_Error("I32 argument is undefined");
        return 0;
    case VALUE_INT32:
        return value->i32;
    case VALUE_INT64:
        return Low32Signed(value->i64);
    case VALUE_UNSET:
        VM_Error("I32 argument is unset");
        return 0;
    default:
        VM_Error("I32 argument incorrect type %d", static_cast<int>(value->Kind()));
        return 0;
    }
}

bool ScriptValue_ToBool(const ScriptValue* value) {
    switch (value->Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
        // The threshold is 0.5 and not zero: 0.5, 0.4 and every negative number are false. The
        // integer kinds below use > 0, so -1 is false there too.
        return value->real > 0.5;
    case VALUE_STRING: {
        const char* text = ValueText(value);
        if (text == nullptr) return false;
        bool b = false;
        if (!String_ParseBool(text, &b)) {
            VM_Error("unable to convert string \"%s\" to bool", text);
            return false;
        }
        return b;
    }
    case VALUE_ARRAY:
        VM_Error("bool argument is array");
        return false;
    case VALUE_PTR:
        VM_Error("bool argument is ptr");
        return false;
    // Undefined counts as false without an error, although the numeric conversions refuse it.
    case VALUE_UNDEFINED:
        return false;
    case VALUE_INT32:
        return value->i32 > 0;
    case VALUE_INT64:
        return value->i64 > 0;
    case VALUE_UNSET:
        VM_Error("bool argument is unset");
        return false;
    default:
        VM_Error("bool argument incorrect type %d", static_cast<int>(value->Kind()));
        return false;
    }
}

void* ScriptValue_ToPtr(const ScriptValue* value) {
    switch (value->Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
        return IntToPtr(Real_TruncToInt64(value->real));
    // Text is read as base 16 with or without a 0x prefix, so "1F" and "0x1F" both give address
    // 31.
    case VALUE_STRING: {
        const char* text = ValueText(value);
        if (text == nullptr) return nullptr;
        // Read as far as it goes; a text that is not hexadecimal gives 0.
        return IntToPtr(static_cast<int64_t>(strtoull_l(text, nullptr, 16, Conversions_CLocale())));
    }
    case VALUE_ARRAY:
        VM_Error("PTR argument is array");
        return nullptr;
    case VALUE_PTR:
        return value->ptr;
    // Unlike the numeric conversions, this one accepts an object and hands out its address. The
    // pointer carries no reference of its own.
    case VALUE_OBJECT:
        return value->obj;
    case VALUE_UNDEFINED:
        VM_Error("PTR argument is undefined");
        return nullptr;
    case VALUE_INT32:
        return IntToPtr(value->i32);
    case VALUE_INT64:
        return IntToPtr(value->i64);
    case VALUE_UNSET:
        VM_Error("PTR argument is unset");
        return nullptr;
    default:
        VM_Error("PTR argument incorrect type %d", static_cast<int>(value->Kind()));
        return nullptr;
    }
}

// --- object runtime hooks ------------------------------------------------------

void Conversions_SetObjectHooks(const ObjectConversionHooks& hooks) {
    // Replaces the whole set, so hooks left null in the argument are switched off even if they
    // were installed before.
    g_objectHooks = hooks;
}

const ObjectConversionHooks& Conversions_ObjectHooks() {
    return g_objectHooks;
}

namespace {

// Decodes one UTF-8 character (trusting the lead byte) and says whether it is
// white space for number texts; *size receives its byte count.
bool IsNumberWhiteSpace(const unsigned char* p, int* size) {
    unsigned c = p[0];
    if (c < 0x80) {
        *size = 1;
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    uint32_t cp = 0;
    // Continuation bytes are tested for zero before use, so a character cut off by the end of the
    // text is never read past. The bytes C2 A0 give 2 * 64 + 32 = 160, the no-break space.
    if ((c & 0xE0) == 0xC0 && p[1] != 0) {
        *size = 2;
        cp = ((c & 0x1F) << 6) | (p[1] & 0x3F);
    } else if ((c & 0xF0) == 0xE0 && p[1] != 0 && p[2] != 0) {
        *size = 3;
        cp = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    } else {
        *size = 1;
        return false;
    }
    // The Unicode spaces and line separators, plus the byte order mark 0xFEFF. All of them fit in
    // three bytes, so longer sequences are rejected above without decoding.
    return cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
           cp == 0x202F || cp == 0x205F || cp == 0x3000 || cp == 0xFEFF;
}

const char* SkipNumberWhiteSpace(const char* p) {
    int size = 1;
    while (*p != '\0' && IsNumberWhiteSpace(reinterpret_cast<const unsigned char*>(p), &size))
        p += size;
    return p;
}

// Gives -1 for anything that is not a hexadecimal digit, the terminator included, so the digit
// loop stops at the end of the text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The conversion used when no hook takes the value. It returns 0 when done and 1 for an object,
// which it cannot convert, and it raises no errors itself.
int DefaultToNumber(ScriptValue* out, const ScriptValue* value) {
    switch (value->Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
        ScriptValue_SetReal(out, value->real);
        return 0;
    case VALUE_INT32:
        ScriptValue_SetReal(out, static_cast<double>(value->i32));
        return 0;
    case VALUE_INT64:
        ScriptValue_SetReal(out, static_cast<double>(value->i64));
        return 0;
    case VALUE_NULL:
        ScriptValue_SetReal(out, 0.0);
        return 0;
    // Undefined becomes NaN here instead of an error, while null becomes 0.
    case VALUE_UNDEFINED:
        ScriptValue_SetReal(out, std::numeric_limits<double>::quiet_NaN());
        return 0;
    case VALUE_STRING:
        ScriptValue_SetReal(out, Conversions_StringToNumber(ValueText(value)));
        return 0;
    case VALUE_OBJECT:
        // Objects convert only through the object runtime.
        return 1;
    default:
        return 0;
    }
}

} // namespace

// Unlike String_ParseReal, this needs the whole text to be a number apart from white space around
// it: " 12 " gives 12 and "12abc" gives NaN. Null, empty and blank texts count as 0.
double Conversions_StringToNumber(const char* text) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (text == nullptr) return 0.0;
    const char* p = SkipNumberWhiteSpace(text);
    if (*p == '\0') return 0.0;
    double result = 0.0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        // At least one digit must follow the prefix, so "0x" alone is NaN.
        if (HexDigit(*p) < 0) return nan;
        uint32_t acc = 0; // wraps like the 32-bit accumulator it stands for
        for (; HexDigit(*p) >= 0; ++p)
            acc = acc * 16u + static_cast<uint32_t>(HexDigit(*p));
        // The 32 bits are read as signed: "0xFFFFFFFF" gives -1, and "0x100000001" wraps to 1.
        result = static_cast<double>(static_cast<int32_t>(acc));
    } else if (std::strncmp(p, "+Infinity", 9) == 0) {
        result = std::numeric_limits<double>::infinity();
        p += 9;
    } else if (std::strncmp(p, "-Infinity", 9) == 0) {
        result = -std::numeric_limits<double>::infinity();
        p += 9;
    } else if (std::strncmp(p, "Infinity", 8) == 0) {
        result = std::numeric_limits<double>::infinity();
        p += 8;
    } else if ((*p >= '0' && *p <= '9') || *p == '.' || *p == '+' || *p == '-') {
        // Signs are followed by a digit or a point; the C parser's words
        // ("inf", "nan") are not numbers here.
        const char* q = (*p == '+' || *p == '-') ? p + 1 : p;
        // Looks past the sign before the C parser runs, so "-inf" gives NaN while "-.5" gives
        // -0.5.
        if (!((*q >= '0' && *q <= '9') || *q == '.')) return nan;
        char* end = nullptr;
        result = strtod_l(p, &end, Conversions_CLocale());
        p = end;
    }
    p = SkipNumberWhiteSpace(p);
    // Also catches texts that no branch accepted: for "abc", or a lone ".", the position has not
    // moved, so the remaining character makes the result NaN.
    return (*p == '\0') ? result : nan;
}

int Conversions_ToNumber(ScriptValue* out, const ScriptValue* value) {
    // Objects and the digit-led strings the fetchers hand over are the
    // object runtime's to convert: its reading of a text (the white space
    // it skips among others) is the one the game's arguments follow.
    const uint32_t kind = value->Kind();
    // The hook's result code is passed on unchanged. Without a hook, strings still convert by
    // Conversions_StringToNumber, but an object returns 1 and leaves the output as it was.
    if ((kind == VALUE_OBJECT || kind == VALUE_STRING) && g_objectHooks.toNumber != nullptr)
        return g_objectHooks.toNumber(out, value);
    return DefaultToNumber(out, value);
}
