// The object runtime's conversions (ToPrimitive, ToNumber, ToString,
// ToObject, ToBoolean and the integer forms) over the runtime's own value
// kinds. Each writes an out value and answers a status: 0 converted, 1 not
// possible, 2 an exception is pending (a valueOf or toString threw).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/Code/Code_Error.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_NumberText.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/Base/Console.h"

namespace {

// Each conversion switches on the kind of the value and writes its answer to an out value. Objects
// take a detour: F_JS_ToPrimitive hands them to JS_Object_DefaultValue, which calls their own
// script methods, and the conversion then runs again on the primitive that comes back. The integer
// forms build on F_JS_ToNumber, while F_JS_ToObject goes the other way and wraps a primitive.
// Since script code can run inside a conversion, a status other than JS_DONE has to be passed on
// before the out value is used.
double AsDouble(const ScriptValue* v) {
    switch (v->Kind()) {
    case VALUE_INT32:
        return v->i32;
    case VALUE_INT64:
        return static_cast<double>(v->i64);
    default:
        return v->real;
    }
}

// One code point of UTF-8 (continuation bytes not validated); the cursor
// moves past it. Stops at the NUL.
uint32_t NextCodePoint(const char** cursor) {
    const auto* s = reinterpret_cast<const unsigned char*>(*cursor);
    uint32_t c = s[0];
    int extra = 0;
    // The mask strips the length bits of the lead byte and extra counts the bytes to follow. For
    // E2 80 A8, 0xE2 & 15 is 2, the next byte makes 0x80 and the last one 0x2028.
    if (c < 0x80) extra = 0;
    else if (c >= 0xF0 && c <= 0xF7) c &= 7, extra = 3;
    else if (c >= 0xE0 && c <= 0xEF) c &= 15, extra = 2;
    else c &= 31, extra = 1;
    // The first byte is consumed without a test for NUL, so a caller must check for the terminator
    // first, as SkipWhiteSpace does.
    int used = 1;
    // A sequence cut short by the end of the text stops at the NUL, which keeps the cursor from
    // passing it.
    for (int i = 0; i < extra && s[used] != '\0'; ++i, ++used)
        c = (c << 6) | (s[used] & 0x3F);
    *cursor += used;
    return c;
}

const char* SkipWhiteSpace(const char* s) {
    while (*s != '\0') {
        // Decoding moves a copy of the pointer, so the first character that is not white space
        // stays unconsumed.
        const char* next = s;
        if (!NumberText_IsWhiteSpace(NextCodePoint(&next))) break;
        s = next;
    }
    return s;
}

bool HasHint(uint32_t hint, uint32_t kind) {
    return hint == kind;
}

} // namespace

double JS_NaN() {
    const uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double x = 0;
    // memcpy carries the exact bit pattern into the double without breaking the aliasing rules;
    // JS_DateNaN yields the same bits.
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// The whole text has to be one number: white space on both sides is skipped and anything else left
// over gives NaN. " 12 " is 12, "12px" is NaN, and a null, empty or blank text is 0.
double JS_TextToNumber(const char* text) {
    if (text == nullptr || *text == '\0') return 0;
    const char* s = SkipWhiteSpace(text);
    if (*s == '\0') return 0;
    double result = 0;
    const char* rest = s;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        const char* d = s + 2;
        // A prefix with no digit after it is not a number; without this test the loop would read
        // nothing and "0x" would give 0.
        if (NumberText_DigitValue(static_cast<unsigned char>(*d), 16) < 0) return JS_NaN();
        uint32_t acc = 0; // wraps as the 32-bit accumulator does
        for (int v; (v = NumberText_DigitValue(static_cast<unsigned char>(*d), 16)) >= 0; ++d)
            acc = acc * 16u + static_cast<uint32_t>(v);
        // The accumulator is read as signed, so "0xFFFFFFFF" gives -1.
        result = static_cast<int32_t>(acc);
        rest = d;
    } else if (std::strncmp(s, "+Infinity", 9) == 0 || std::strncmp(s, "-Infinity", 9) == 0) {
        result = s[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        rest = s + 9;
    } else if (std::strncmp(s, "Infinity", 8) == 0) {
        // The strtod branch is entered only on a digit, a dot or a sign, so without this branch an
        // unsigned Infinity would end as NaN.
        result = std::numeric_limits<double>::infinity();
        rest = s + 8;
    } else if ((*s >= '0' && *s <= '9') || *s == '.' || *s == '+' || *s == '-') {
        // Whatever strtod reads counts, its infinity, NaN and hexadecimal
        // forms included.
        char* end = nullptr;
        result = std::strtod(s, &end);
        // strtod leaves end at s when it finds no number, as for a lone "+" or ".".
        if (end == s) return JS_NaN();
        rest = end;
    } else {
        return JS_NaN();
    }
    return *SkipWhiteSpace(rest) == '\0' ? result : JS_NaN();
}

int F_JS_ToPrimitive(ScriptValue* out, const ScriptValue* value, uint32_t hint) {
    // An unset value is kept off the copying path even if JS_IsPrimitive accepts it.
    if (JS_IsPrimitive(value) && !JS_IsUnset(value)) {
        *out = *value;
        return JS_DONE;
    }
    if (value->Kind() == VALUE_OBJECT) {
        if (value->obj == nullptr) {
            // A null object value has no object to ask for valueOf or
            // toString (its chain would be read through a null pointer): it
            // converts as null does.
            ScriptValue_Free(out);
            out->kind = VALUE_NULL;
            return JS_DONE;
        }
        return JS_Object_DefaultValue(value->obj, out, hint);
    }
    VM_Error("unhandled type for F_JS_ToPrimitive (%d)", static_cast<int>(value->Kind()));
    return JS_NOT_POSSIBLE;
}

// Calls up to two methods of the object and takes the first primitive result. A property that is
// not callable, or a result that is an object, only moves on to the next name; when both names
// fail the answer is JS_NOT_POSSIBLE.
int JS_Object_DefaultValue(KKObjectBase* object, ScriptValue* out, uint32_t hint) {
    bool stringFirst = HasHint(hint, JS_HINT_STRING);
    // With a hint that is none of these four kinds the class decides: a Date tries toString first,
    // other objects valueOf.
    if (hint != VALUE_REAL && hint != VALUE_STRING && hint != VALUE_INT32 && hint != VALUE_INT64)
        stringFirst = JS_ClassIs(object, "Date");
    const char* order[2] = {stringFirst ? "toString" : "valueOf", stringFirst ? "valueOf" : "toString"};
    for (const char* name : order) {
        ScriptValue f;
        JS_GetProperty(object, &f, name);
        if (!JS_IsCallable(&f)) {
            ScriptValue_Free(&f);
            continue;
        }
        ScriptValue r;
        const int status = JS_Call(object, &r, f.obj, 0, nullptr);
        // f is released only after the call, which still needs f.obj.
        ScriptValue_Free(&f);
        // The second method must not run while an exception from the first is pending.
        if (status == JS_EXCEPTION) return JS_EXCEPTION;
        if (JS_IsPrimitive(&r)) {
            *out = r;
            return JS_DONE;
        }
    }
    return JS_NOT_POSSIBLE;
}

int F_JS_ToNumber(ScriptValue* out, const ScriptValue* value) {
    switch (value->Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
    case VALUE_INT32:
    case VALUE_INT64:
        // A boolean keeps its value in real, which the default case of AsDouble reads.
        ScriptValue_SetReal(out, AsDouble(value));
        return JS_DONE;
    case VALUE_NULL:
        ScriptValue_SetReal(out, 0);
        return JS_DONE;
    case VALUE_UNDEFINED:
        ScriptValue_SetReal(out, JS_NaN());
        return JS_DONE;
    case VALUE_STRING:
        ScriptValue_SetReal(out, JS_TextToNumber(ScriptValue_GetText(value)));
        return JS_DONE;
    case VALUE_OBJECT: {
        ScriptValue primitive;
        const int status = F_JS_ToPrimitive(&primitive, value, JS_HINT_NUMBER);
        if (status != JS_DONE) return status;
        ScriptValue number;
        // The recursion goes one level deep, because a successful F_JS_ToPrimitive leaves no
        // object here.
        const int inner = F_JS_ToNumber(&number, &primitive);
        if (inner == JS_NOT_POSSIBLE) return JS_NOT_POSSIBLE;
        if (number.Kind() == VALUE_REAL) ScriptValue_SetReal(out, number.real);
        return JS_DONE;
    }
    default:
        // Other kinds leave out untouched yet answer JS_DONE; F_JS_ToInteger and ToFiniteNumber
        // then read the 0 they stored beforehand.
        return JS_DONE;
    }
}

int F_JS_ToString(ScriptValue* out, const ScriptValue* value) {
    // out is cleared before value is read, so the two must not be the same ScriptValue. When an
    // object fails to convert, out stays unset.
    ScriptValue_Free(out);
    JS_SetUnset(out);
    switch (value->Kind()) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64: {
        const double x = AsDouble(value);
        char buffer[kNumberTextBufferSize];
        // NaN, the infinities and zero get fixed texts and never reach the formatter. Negative
        // zero compares equal to 0 and so prints as "0".
        if (std::isnan(x)) JS_SetText(out, "NaN");
        else if (std::isinf(x)) JS_SetText(out, x > 0 ? "Infinity" : "-Infinity");
        else if (x == 0) JS_SetText(out, "0");
        else JS_SetText(out, NumberText_Format(buffer, x, 0, sizeof buffer) != nullptr ? buffer : "NaN");
        return JS_DONE;
    }
    case VALUE_STRING:
        *out = *value;
        return JS_DONE;
    case VALUE_UNDEFINED:
        JS_SetText(out, "undefined");
        return JS_DONE;
    case VALUE_NULL:
        JS_SetText(out, "null");
        return JS_DONE;
    case VALUE_BOOL:
        JS_SetText(out, value->real != 0.0 ? "true" : "false");
        return JS_DONE;
    case VALUE_OBJECT: {
        ScriptValue primitive;
        const int status = F_JS_ToPrimitive(&primitive, value, JS_HINT_STRING);
        if (status != JS_DONE) return status;
        return F_JS_ToString(out, &primitive) == JS_NOT_POSSIBLE ? JS_NOT_POSSIBLE : JS_DONE;
    }
    default:
        JS_SetText(out, "[[unknown]]");
        return JS_DONE;
    }
}

void JS_NewPrimitiveWrapper(ScriptValue* out, const char* className, KKObjectBase* prototype,
                            const ScriptValue* value) {
    ScriptValue wrapper;
    KKObjectBase* o = JS_NewPlainObject(&wrapper);
    JS_SetPrototypeOf(o, prototype);
    o->className = className;
    // Date objects keep their time under this same name, where ToISOString looks it up.
    o->AddValue("[[PrimitiveValue]]", value, 0);
    JS_SetBackLink(o, "Object", JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE);
    *out = wrapper;
}

void JS_NewBooleanObject(ScriptValue* out, bool b) {
    ScriptValue v;
    ScriptValue_SetBool(&v, b);
    JS_NewPrimitiveWrapper(out, "Boolean", JS_Protos().booleanPrototype, &v);
}

int F_JS_ToObject(ScriptValue* out, const ScriptValue* value) {
    switch (value->Kind()) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64: {
        // The copy gives the constructor an argument array of one element while value stays const.
        ScriptValue argument = *value;
        JS_NumberConstruct(out, nullptr, nullptr, 1, &argument);
        return JS_DONE;
    }
    case VALUE_STRING:
        JS_NewStringObject(out, value);
        return JS_DONE;
    case VALUE_BOOL:
        JS_NewBooleanObject(out, value->real != 0.0);
        return JS_DONE;
    case VALUE_UNDEFINED:
    case VALUE_NULL:
        // Undefined and null are refused without a VM_Error, and out keeps what it held.
        return JS_NOT_POSSIBLE;
    case VALUE_OBJECT:
        *out = *value;
        return JS_DONE;
    default:
        VM_Error("unhandled type (%d) for F_JS_ToObject", static_cast<int>(value->Kind()));
        return JS_NOT_POSSIBLE;
    }
}

// The argument count is ignored, so value must point at a readable value even when a call passes
// no arguments.
int JS_ToObjectForCall(ScriptValue* out, KKObjectBase*, KKObjectBase*, int, const ScriptValue* value) {
    switch (value->Kind()) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_STRING:
    case VALUE_BOOL:
    case VALUE_OBJECT:
        return F_JS_ToObject(out, value);
    case VALUE_UNDEFINED:
    case VALUE_NULL:
        return JS_NOT_POSSIBLE;
    default:
        VM_Error("Calling ToObject on an unhandled type %d", static_cast<int>(value->Kind()));
        return JS_DONE;
    }
}

// Stricter than F_JS_ToObject: only an object is accepted, and a number or string is refused with
// a console line instead of being wrapped.
int JS_ToObjectForDefine(ScriptValue* out, const ScriptValue* value) {
    switch (value->Kind()) {
    case VALUE_OBJECT:
        // An object holds no reference: its bits are its copy.
        ScriptValue_Free(out);
        out->obj = value->obj;
        out->flags = value->flags;
        out->kind = value->kind;
        return JS_DONE;
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
        g_DebugConsole->Output("%s", "should be converting this to a Boolean or Number but they don't exist yet");
        return JS_NOT_POSSIBLE;
    case VALUE_STRING:
        g_DebugConsole->Output("%s", "should be converting this to a String but they don't exist yet");
        return JS_NOT_POSSIBLE;
    case VALUE_UNDEFINED:
    case VALUE_NULL:
        return JS_NOT_POSSIBLE;
    default:
        VM_Error("unhandled type for F_JS_ToObject");
        return JS_NOT_POSSIBLE;
    }
}

// No script code runs here, since an object is true without being converted; that is why there is
// no status. Zero of either sign, NaN and empty text are false, while the text "0" is true because
// only its length matters.
bool JS_ToBoolean(const ScriptValue* value) {
    switch (value->Kind()) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64: {
        const double x = AsDouble(value);
        return x != 0 && !std::isnan(x);
    }
    case VALUE_UNDEFINED:
    case VALUE_NULL:
        return false;
    case VALUE_STRING: {
        const char* text = ScriptValue_GetText(value);
        return text != nullptr && *text != '\0';
    }
    case VALUE_BOOL:
        return value->real != 0.0;
    case VALUE_OBJECT:
        return true;
    default:
        VM_Error("unhandled type (%d) for JS_ToBoolean", static_cast<int>(value->Kind()));
        return false;
    }
}

double F_JS_ToInteger(const ScriptValue* value) {
    ScriptValue n;
    ScriptValue_SetReal(&n, 0);
    // The status is dropped: a failed conversion leaves the 0 stored above, and an exception
    // raised by it stays pending for the caller to notice.
    F_JS_ToNumber(&n, value);
    const double x = n.real;
    if (std::isnan(x)) return 0;
    // Infinities pass through, so the result needs a range check before a cast to an integer type.
    if (std::isinf(x) || x == 0) return x;
    // Rounds towards zero: -3.7 becomes -1 * floor(3.7) = -3, where floor alone would give -4.
    return (x < 0 ? -1 : 1) * std::floor(std::fabs(x));
}

namespace {

// Steps 1 and 2 of the integer conversions: the number, or a status.
int ToFiniteNumber(const ScriptValue* value, double* out) {
    ScriptValue n;
    ScriptValue_SetReal(&n, 0);
    const int status = F_JS_ToNumber(&n, value);
    // On failure *out is not written, and the callers return the status without reading it.
    if (status != JS_DONE) return status;
    *out = n.real;
    if (std::isnan(*out) || std::isinf(*out)) *out = 0;
    return JS_DONE;
}

uint32_t Low32(double x) {
    // Values beyond the 64-bit range keep only their low bits, which are 0.
    if (std::fabs(x) >= 9.2233720368547758e18) return 0;
    // Going through int64_t keeps negative input defined: -1 becomes 4294967295, its two's
    // complement low half.
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x)));
}

} // namespace

int F_JS_ToInt32(ScriptValue* out, const ScriptValue* value) {
    double x = 0;
    const int status = ToFiniteNumber(value, &x);
    if (status != JS_DONE) return status;
    const double k = (x < 0 ? -1 : 1) * std::floor(std::fabs(x));
    const uint32_t u = Low32(k);
    // Values from the upper half are folded to negative ones: -1 arrives as 4294967295, and
    // subtracting 2^32 gives -1 again. 4294967301 arrives as 5 and stays 5.
    ScriptValue_SetReal(out, u > 2147483648u ? static_cast<double>(u) - 4294967296.0 : static_cast<double>(u));
    return JS_DONE;
}

int F_JS_ToUint32(ScriptValue* out, const ScriptValue* value) {
    double x = 0;
    const int status = ToFiniteNumber(value, &x);
    if (status != JS_DONE) return status;
    // The low bits stay unsigned here, so -1 gives 4294967295.
    ScriptValue_SetReal(out, Low32(std::trunc(x)));
    return JS_DONE;
}

namespace {

// One body serves both ScriptValue and RawCell, which need only offer Kind() and obj. The null
// test must come before objectKind is read.
template <typename Cell> bool IsCallable(const Cell* value) {
    switch (value->Kind()) {
    case VALUE_OBJECT:
        return value->obj != nullptr && value->obj->objectKind == OBJECT_KIND_METHOD;
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL:
    case VALUE_UNSET:
        return false;
    default:
        // A kind of the script language the object runtime does not know.
        VM_Error("unhandled type for JS_IsCallable %d", static_cast<int>(value->Kind()));
        return false;
    }
}

} // namespace

bool JS_IsCallable(const ScriptValue* value) {
    return IsCallable(value);
}

bool JS_IsCallable(const RawCell* cell) {
    return IsCallable(cell);
}
