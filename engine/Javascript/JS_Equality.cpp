// Strict equality (===), loose equality (==) and the relational comparison
// behind <, >, <= and >= of the object runtime. Of the runtime's own kinds,
// int32 and int64 count as numbers for ===, and are never equal under ==;
// arrays, pointers, vectors, accessors, iterators and unset values are never
// equal to anything. Texts are ordered by code point.
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/Code/Code_Error.h"
#include "engine/Javascript/JS_Internal.h"
#include "engine/Javascript/JS_Runtime.h"

namespace {

// Bool is left out here on purpose: JS_TypesDiffer adds it to the numeric class itself.
bool IsNumeric(uint32_t k) {
    return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64;
}

// Takes numeric kinds and bool only. A bool keeps its value in the real field, so it goes through
// the default branch together with VALUE_REAL.
double ToReal(const ScriptValue* v) {
    switch (v->Kind()) {
    case VALUE_INT32:
        return v->i32;
    case VALUE_INT64:
        return static_cast<double>(v->i64);
    default:
        return v->real;
    }
}

// A null text counts as the empty text, so strcmp gets two valid pointers.
bool SameText(const ScriptValue* x, const ScriptValue* y) {
    const char* a = ScriptValue_GetText(x);
    const char* b = ScriptValue_GetText(y);
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
}

// Writes the number alone and leaves the kind as it was, so whoever hands a result to
// JS_AbstractEquality has to have given it a kind already.
void SetResult(ScriptValue* result, bool equal) {
    result->real = equal ? 1.0 : 0.0;
}

// Reads one UTF-8 sequence and moves the pointer past it. The lead byte gives its low bits and the
// count of following bytes, each of which adds six bits: E2 82 AC starts as 2, becomes 130, then
// 8364 (U+20AC). The caller must not be at the terminator, since the first byte is skipped
// unconditionally.
uint32_t Decode(const unsigned char** s) {
    uint32_t c = **s;
    int extra = 0;
    if (c < 0x80) extra = 0;
    else if (c >= 0xF0 && c <= 0xF7) c &= 7, extra = 3;
    else if (c >= 0xE0 && c <= 0xEF) c &= 15, extra = 2;
    else c &= 31, extra = 1;
    ++*s;
    // The terminator test stops a sequence that is cut short, so the pointer cannot run past the
    // end of the text.
    for (int i = 0; i < extra && **s != '\0'; ++i, ++*s)
        c = (c << 6) | (**s & 0x3F);
    return c;
}

// Converts one side with F_JS_ToNumber; on failure throws with the message.
int NumberOf(ScriptValue* out, const ScriptValue* v, const char* failure) {
    const int status = F_JS_ToNumber(out, v);
    // The throw only records the exception and returns here, so the status must still reach the
    // caller, which has to stop on it.
    if (status == JS_NOT_POSSIBLE) JS_ThrowTypeError(failure);
    return status;
}

constexpr const char* kRightNumber = "Failed to convert right-hand-side of == to a number.";
constexpr const char* kLeftNumber = "Failed to convert left-hand-side of == to a number.";

} // namespace

bool JS_TypesDiffer(uint32_t kx, uint32_t ky) {
    // Bits outside KIND_MASK play no part in the comparison of kinds.
    kx &= KIND_MASK;
    ky &= KIND_MASK;
    if (kx == ky) return false;
    const auto numericClass = [](uint32_t k) { return IsNumeric(k) || k == VALUE_BOOL; };
    return !(numericClass(kx) && numericClass(ky));
}

bool JS_StrictEquality(const ScriptValue* x, const ScriptValue* y) {
    // Past this test the kinds are either the same or both in the numeric class with bool, so
    // switching on the kind of x alone is enough.
    if (JS_TypesDiffer(x->kind, y->kind)) return false;
    switch (x->Kind()) {
    case VALUE_UNDEFINED:
    case VALUE_NULL:
        return true;
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: {
        const double a = ToReal(x), b = ToReal(y);
        return !std::isnan(a) && !std::isnan(b) && a == b;
    }
    case VALUE_STRING:
        return SameText(x, y);
    case VALUE_OBJECT:
        // Objects are equal by identity; their contents are not looked at.
        return x->obj == y->obj;
    default:
        return false;
    }
}

// Loose equality knows the standard's types only: of the runtime's own
// kinds, int32 and int64 are no numbers here, so they are never loosely
// equal to anything, themselves included (=== treats them as numbers).
int JS_AbstractEquality(ScriptValue* result, const ScriptValue* x, const ScriptValue* y) {
    const uint32_t kx = x->kind & KIND_MASK, ky = y->kind & KIND_MASK;
    if (kx == ky) {
        switch (kx) {
        case VALUE_UNDEFINED:
        case VALUE_NULL:
            SetResult(result, true);
            break;
        case VALUE_REAL:
            SetResult(result, !std::isnan(x->real) && !std::isnan(y->real) && x->real == y->real);
            break;
        case VALUE_BOOL:
            SetResult(result, x->real == y->real);
            break;
        case VALUE_STRING:
            SetResult(result, SameText(x, y));
            break;
        case VALUE_OBJECT:
            SetResult(result, x->obj == y->obj);
            break;
        default:
            SetResult(result, false);
            break;
        }
        return JS_DONE;
    }
    const bool xNumberOrString = kx == VALUE_REAL || kx == VALUE_STRING;
    const bool yNumberOrString = ky == VALUE_REAL || ky == VALUE_STRING;
    if ((kx == VALUE_UNDEFINED && ky == VALUE_NULL) || (kx == VALUE_NULL && ky == VALUE_UNDEFINED)) {
        SetResult(result, true);
        return JS_DONE;
    }
    ScriptValue converted;
    // Each conversion replaces one operand and starts over, so mixed kinds are settled in steps.
    // For "1" == true, true becomes 1 here, the next round turns "1" into 1 below, and the third
    // compares two reals. Two bools never get here, having been compared above.
    if ((kx == VALUE_REAL && ky == VALUE_STRING) || ky == VALUE_BOOL) {
        const int status = NumberOf(&converted, y, kRightNumber);
        if (status != JS_DONE) return status;
        return JS_AbstractEquality(result, x, &converted);
    }
    if ((kx == VALUE_STRING && ky == VALUE_REAL) || kx == VALUE_BOOL) {
        const int status = NumberOf(&converted, x, kLeftNumber);
        if (status != JS_DONE) return status;
        return JS_AbstractEquality(result, &converted, y);
    }
    // A bool facing an object has already become a number above, so only reals and strings need
    // testing here.
    if (xNumberOrString && ky == VALUE_OBJECT) {
        const int status = F_JS_ToPrimitive(&converted, y, JS_HINT_NUMBER);
        if (status == JS_NOT_POSSIBLE) JS_ThrowTypeError("Failed to convert right-hand-side of == to a primitive.");
        // On any status other than JS_DONE the result has not been written and must not be read as
        // an answer.
        if (status != JS_DONE) return status;
        return JS_AbstractEquality(result, x, &converted);
    }
    if (yNumberOrString && kx == VALUE_OBJECT) {
        int status = F_JS_ToPrimitive(&converted, x, JS_HINT_NUMBER);
        if (status == JS_NOT_POSSIBLE) status = F_JS_ToPrimitive(&converted, x, JS_HINT_NUMBER);
        if (status == JS_NOT_POSSIBLE) JS_ThrowTypeError("Failed to convert left-hand-side of == to a primitive.");
        if (status != JS_DONE) return status;
        return JS_AbstractEquality(result, &converted, y);
    }
    // What remains is unequal without conversion, for instance null against 0 or an object against
    // undefined.
    SetResult(result, false);
    return JS_DONE;
}

// Gives 1 when x is less than y, 0 when it is not and undefined when either number is NaN.
// leftFirst changes only which operand is converted first, so a > b can be asked as b < a with
// leftFirst false and still convert a first.
int JS_AbstractRelational(ScriptValue* result, const ScriptValue* x, const ScriptValue* y, bool leftFirst) {
    // The result is cleared before the operands are read, so it must not be the same value as x or
    // y.
    ScriptValue_Free(result);
    result->kind = VALUE_REAL;
    result->real = 0;
    ScriptValue px, py;
    const ScriptValue* first = leftFirst ? x : y;
    const ScriptValue* second = leftFirst ? y : x;
    ScriptValue* firstOut = leftFirst ? &px : &py;
    ScriptValue* secondOut = leftFirst ? &py : &px;
    // Converting an object can run script code, which makes the order observable. The outputs stay
    // tied to their operands: px comes from x and py from y whichever goes first.
    for (int i = 0; i < 2; ++i) {
        const int status = F_JS_ToPrimitive(i == 0 ? firstOut : secondOut, i == 0 ? first : second, JS_HINT_NUMBER);
        if (status == JS_NOT_POSSIBLE) JS_ThrowTypeError("Comparison failed to convert left argument to primitive value.");
        if (status != JS_DONE) return status;
    }
    // Text order applies only when both sides are strings: "10" < "9" gives 1 because '1' sorts
    // before '9', while "10" < 9 compares numbers and gives 0.
    if (px.Kind() != VALUE_STRING || py.Kind() != VALUE_STRING) {
        ScriptValue nx, ny;
        // Starting from NaN makes a conversion that writes nothing end as undefined.
        ScriptValue_SetReal(&nx, JS_NaN());
        ScriptValue_SetReal(&ny, JS_NaN());
        F_JS_ToNumber(&nx, &px);
        F_JS_ToNumber(&ny, &py);
        const double a = nx.real, b = ny.real;
        const double inf = std::numeric_limits<double>::infinity();
        // Undefined is distinct from 0, so a caller that negates the answer for <= or >= has to
        // test for it first.
        if (std::isnan(a) || std::isnan(b)) ScriptValue_SetUndefined(result);
        else if (a == b) result->real = 0;
        else if (a == inf) result->real = 0;
        else if (b == inf) result->real = 1;
        else if (b == -inf) result->real = 0;
        else if (a == -inf) result->real = 1;
        else result->real = a < b ? 1 : 0;
        return JS_DONE;
    }
    const char* a = ScriptValue_GetText(&px);
    const char* b = ScriptValue_GetText(&py);
    a = a != nullptr ? a : "";
    b = b != nullptr ? b : "";
    const size_t la = std::strlen(a), lb = std::strlen(b);
    // y is a prefix of x or equal to it, so x is not less; the 0 stored at the start stands.
    if (lb <= la && std::strncmp(a, b, lb) == 0) return JS_DONE;
    // A proper prefix sorts first: "ab" < "abc" gives 1.
    if (la < lb && std::strncmp(a, b, la) == 0) {
        result->real = 1;
        return JS_DONE;
    }
    // Plain char may be signed, and Decode's range tests need bytes from 0x80 up to be positive.
    auto sa = reinterpret_cast<const unsigned char*>(a);
    auto sb = reinterpret_cast<const unsigned char*>(b);
    // Neither text is a prefix of the other by now, so they differ at some byte before either one
    // ends.
    while (*sa != '\0' && *sb != '\0') {
        const uint32_t ca = Decode(&sa), cb = Decode(&sb);
        if (ca != cb) {
            result->real = ca < cb ? 1 : 0;
            return JS_DONE;
        }
    }
    VM_Error("I don't think we should get here...");
    result->real = 1;
    return JS_DONE;
}
