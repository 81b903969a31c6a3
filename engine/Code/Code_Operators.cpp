// Arithmetic operators of script values: the in-place operators of
// ScriptValue and the two-operand forms built on them.
//
// What must stay true:
//  - the left operand decides the family (real/bool, string, int32, int64,
//    anything else) and the right operand's kind is read once, before the
//    left is touched, so `v op= v` sees the old value on both sides;
//  - "kind unchanged" keeps a bool a bool (true + 1 is a bool holding 2);
//  - integer results wrap around: they are computed in unsigned types, and
//    division and remainder never trap (see DivideInt / RemainderInt);
//  - an operator that refuses its operands raises the error and leaves the
//    left value as it was; a string left value that becomes a number drops
//    its string reference;
//  - only string results allocate.
#include "engine/Code/Code_Operators.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Print.h"

namespace {

uint32_t KindOf(const ScriptValue* value) {
    return value->kind & KIND_MASK;
}

// The right operand as a double: a real as it stands, anything else through
// the conversion (which raises its own errors).
double RealOf(const ScriptValue* value) {
    return KindOf(value) == VALUE_REAL ? value->real : ScriptValue_ToReal(value);
}

const char* TextOf(const ScriptValue* value) {
    return (value->str != nullptr && value->str->text != nullptr) ? value->str->text : nullptr;
}

// A value that may hold a string becomes a real; the flags (property
// attributes of the cell) stay.
void BecomeReal(ScriptValue* value, double x) {
    if (value->NeedsRelease()) ScriptValue_Release(value);
    value->real = x;
    value->kind = VALUE_REAL;
}

void BecomeInt64(ScriptValue* value, int64_t n) {
    value->i64 = n;
    value->kind = VALUE_INT64;
}

// Wrap-around arithmetic without undefined behaviour: the sums, differences
// and products are taken modulo 2^32 or 2^64 in unsigned types.
int32_t Add32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Sub32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t Mul32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int64_t Add64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t Sub64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t Mul64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

// Truncating quotient and remainder for a divisor that is not 0. The most
// negative number divided by -1 wraps around to itself (its remainder is 0)
// instead of trapping as the hardware division would.
template <typename T> T DivideInt(T a, T b) {
    using U = std::make_unsigned_t<T>;
    if (b == -1) return static_cast<T>(U(0) - static_cast<U>(a));
    return a / b;
}
template <typename T> T RemainderInt(T a, T b) {
    if (b == -1) return 0;
    return a % b;
}

// A real truncated toward zero to 32 bits by the conversions' rule: through
// 64 bits, keeping the low 32.
int32_t OperandToInt32(double x) {
    return static_cast<int32_t>(static_cast<uint64_t>(Real_TruncToInt64(x)));
}

void RaiseAddToString() {
    VM_Error("unable to add a number to string");
}
void RaiseModByZero() {
    VM_Error("unable to mod by 0");
}

// Integer remainder by zero has no value of its own: it is refused with the
// same error as a real remainder by zero and gives 0 when errors are captured.
template <typename T> T RemainderOrRaise(T a, T b) {
    if (b == 0) {
        RaiseModByZero();
        return 0;
    }
    return RemainderInt(a, b);
}

double FmodOrRaise(double a, double divisor) {
    if (divisor == 0.0) RaiseModByZero();
    return std::fmod(a, divisor);
}

ScriptValue RealValue(double x) {
    ScriptValue value;
    value.real = x;
    value.kind = VALUE_REAL;
    return value;
}

// Frees a text builder however the scope is left (VM_Error may unwind).
struct TextBuilderScope {
    TextBuilder builder;
    ~TextBuilderScope() { builder.Free(); }
    const char* Text() const { return builder.text != nullptr ? builder.text : ""; }
};

// A fresh string record with room for a text of the given length, or null
// when the text would not fit a record (its length is 32-bit): that is
// refused with an error instead of overflowing the size. A record whose
// block could not be had keeps no text, which every reader takes as empty.
ScriptString* NewStringRecord(size_t length) {
    if (length > static_cast<size_t>(INT32_MAX) - 1) {
        VM_Error("unable to make a string of %zu bytes", length);
        return nullptr;
    }
    auto* record = new ScriptString(static_cast<int32_t>(length));
    if (record->text == nullptr) record->length = 0;
    return record;
}

void BecomeString(ScriptValue* value, ScriptString* record) {
    if (value->NeedsRelease()) ScriptValue_Release(value);
    value->str = record;
    value->kind = VALUE_STRING;
}

// Joins two texts into a fresh string; no text on both sides gives a record
// without text, as VM_StringConcat does. The left value keeps its old record
// when the join is refused.
void JoinStrings(ScriptValue* left, const ScriptValue* right) {
    const char* a = TextOf(left);
    const char* b = TextOf(right);
    if (a == nullptr && b == nullptr) {
        BecomeString(left, new ScriptString(static_cast<const char*>(nullptr)));
        return;
    }
    size_t lengthA = a != nullptr ? std::strlen(a) : 0;
    size_t lengthB = b != nullptr ? std::strlen(b) : 0;
    ScriptString* record = NewStringRecord(lengthA + lengthB);
    if (record == nullptr) return;
    if (record->text != nullptr) {
        if (lengthA != 0) std::memcpy(record->text, a, lengthA);
        if (lengthB != 0) std::memcpy(record->text + lengthA, b, lengthB);
        record->text[lengthA + lengthB] = '\0';
    }
    BecomeString(left, record);
}

// The text repeated count times, in one block sized from the start.
void RepeatString(ScriptValue* left, const ScriptValue* right) {
    int32_t count = ScriptValue_ToInt32(left);
    const char* piece = TextOf(right);
    size_t pieceLength = piece != nullptr ? std::strlen(piece) : 0;
    size_t total = count > 0 ? static_cast<size_t>(count) * pieceLength : 0;
    ScriptString* record = NewStringRecord(total);
    if (record == nullptr) return;
    if (record->text != nullptr) {
        char* out = record->text;
        for (int32_t i = 0; i < count && pieceLength != 0; ++i, out += pieceLength)
            std::memcpy(out, piece, pieceLength);
        record->text[total] = '\0';
    }
    BecomeString(left, record);
}

} // namespace

void ScriptValue_ReportBadOperands(const char* symbol, const ScriptValue* left, const ScriptValue* right) {
    TextBuilderScope leftText;
    TextBuilderScope rightText;
    leftText.builder.AppendValue(left);
    rightText.builder.AppendValue(right);
    VM_Error("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", symbol, leftText.Text(),
             static_cast<int>(KindOf(left)), rightText.Text(), static_cast<int>(KindOf(right)));
}

// --- in-place operators -------------------------------------------------------

ScriptValue& ScriptValue::operator+=(const ScriptValue& rhs) {
    const uint32_t rightKind = KindOf(&rhs);
    switch (KindOf(this)) {
    case VALUE_REAL:
    case VALUE_BOOL:
        real += RealOf(&rhs);
        break;
    case VALUE_STRING:
        if (rightKind == VALUE_STRING)
            JoinStrings(this, &rhs);
        else
            RaiseAddToString();
        break;
    case VALUE_INT32:
        if (rightKind == VALUE_REAL)
            BecomeReal(this, static_cast<double>(i32) + rhs.real);
        else
            i32 = Add32(i32, ScriptValue_ToInt32(&rhs));
        break;
    case VALUE_INT64:
        if (rightKind == VALUE_REAL)
            BecomeReal(this, static_cast<double>(i64) + rhs.real);
        else
            i64 = Add64(i64, ScriptValue_ToInt64(&rhs));
        break;
    default:
        ScriptValue_ReportBadOperands("+=", this, &rhs);
        break;
    }
    return *this;
}

ScriptValue& ScriptValue::operator-=(const ScriptValue& rhs) {
    const uint32_t rightKind = KindOf(&rhs);
    switch (KindOf(this)) {
    case VALUE_REAL:
    case VALUE_BOOL:
        real -= RealOf(&rhs);
        break;
    case VALUE_STRING: {
        double a = ScriptValue_ToReal(this);
        double b = RealOf(&rhs);
        BecomeReal(this, a - b);
        break;
    }
    case VALUE_INT32:
        if (rightKind == VALUE_REAL)
            BecomeReal(this, static_cast<double>(i32) - rhs.real);
        else
            i32 = Sub32(i32, ScriptValue_ToInt32(&rhs));
        break;
    case VALUE_INT64:
        if (rightKind == VALUE_REAL)
            BecomeReal(this, static_cast<double>(i64) - rhs.real);
        else
            i64 = Sub64(i64, ScriptValue_ToInt64(&rhs));
        break;
    default:
        ScriptValue_ReportBadOperands("-=", this, &rhs);
        break;
    }
    return *this;
}

ScriptValue& ScriptValue::operator*=(const ScriptValue& rhs) {
    const uint32_t rightKind = KindOf(&rhs);
    // Repetition looks at the whole kind word: a number with marker bits above
    // the kind is not repeated.
    if ((kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL) &&
        rightKind == VALUE_STRING) {
        RepeatString(this, &rhs);
        return *this;
    }
    switch (KindOf(this)) {
    case VALUE_REAL:
    case VALUE_BOOL:
        real *= RealOf(&rhs);
        break;
    case VALUE_INT32:
        if (rightKind == VALUE_INT64)
            BecomeInt64(this, Mul64(i32, rhs.i64));
        else if (rightKind == VALUE_INT32)
            i32 = Mul32(i32, rhs.i32);
        else
            BecomeReal(this, static_cast<double>(i32) * RealOf(&rhs));
        break;
    case VALUE_INT64:
        if (rightKind == VALUE_INT64)
            i64 = Mul64(i64, rhs.i64);
        else if (rightKind == VALUE_INT32)
            i64 = Mul64(i64, rhs.i32);
        else
            BecomeReal(this, static_cast<double>(i64) * RealOf(&rhs));
        break;
    default:
        ScriptValue_ReportBadOperands("*=", this, &rhs);
        break;
    }
    return *this;
}

// Integer division by zero follows the real rule (an infinity or NaN, kind
// real), so it never traps and gives what the same numbers as reals give.
ScriptValue& ScriptValue::operator/=(const ScriptValue& rhs) {
    const uint32_t rightKind = KindOf(&rhs);
    switch (KindOf(this)) {
    case VALUE_REAL:
    case VALUE_BOOL:
        if (rightKind == VALUE_PTR)
            ScriptValue_ReportBadOperands("/=", this, &rhs);
        else
            real /= RealOf(&rhs);
        break;
    case VALUE_STRING: {
        double a = ScriptValue_ToReal(this);
        double b = RealOf(&rhs);
        BecomeReal(this, a / b);
        break;
    }
    case VALUE_INT32:
        if (rightKind == VALUE_INT64) {
            if (rhs.i64 == 0)
                BecomeReal(this, static_cast<double>(i32) / 0.0);
            else
                BecomeInt64(this, DivideInt<int64_t>(i32, rhs.i64));
        } else if (rightKind == VALUE_INT32) {
            if (rhs.i32 == 0)
                BecomeReal(this, static_cast<double>(i32) / 0.0);
            else
                i32 = DivideInt(i32, rhs.i32);
        } else {
            BecomeReal(this, static_cast<double>(i32) / RealOf(&rhs));
        }
        break;
    case VALUE_INT64:
        if (rightKind == VALUE_PTR) {
            ScriptValue_ReportBadOperands("/=", this, &rhs);
        } else if (rightKind == VALUE_INT64 || rightKind == VALUE_INT32) {
            int64_t divisor = rightKind == VALUE_INT64 ? rhs.i64 : rhs.i32;
            if (divisor == 0)
                BecomeReal(this, static_cast<double>(i64) / 0.0);
            else
                i64 = DivideInt(i64, divisor);
        } else {
            BecomeReal(this, static_cast<double>(i64) / RealOf(&rhs));
        }
        break;
    default:
        ScriptValue_ReportBadOperands("/=", this, &rhs);
        break;
    }
    return *this;
}

ScriptValue& ScriptValue::operator%=(const ScriptValue& rhs) {
    const uint32_t rightKind = KindOf(&rhs);
    switch (KindOf(this)) {
    case VALUE_REAL:
    case VALUE_BOOL:
        if (rightKind == VALUE_PTR)
            ScriptValue_ReportBadOperands("%=", this, &rhs);
        else
            real = FmodOrRaise(real, RealOf(&rhs));
        break;
    case VALUE_STRING: {
        double divisor = RealOf(&rhs);
        if (divisor == 0.0) RaiseModByZero();
        BecomeReal(this, std::fmod(ScriptValue_ToReal(this), divisor));
        break;
    }
    case VALUE_INT32:
        if (rightKind == VALUE_PTR)
            ScriptValue_ReportBadOperands("%=", this, &rhs);
        else if (rightKind == VALUE_INT64)
            BecomeInt64(this, RemainderOrRaise<int64_t>(i32, rhs.i64));
        else if (rightKind == VALUE_INT32)
            i32 = RemainderOrRaise(i32, rhs.i32);
        else
            BecomeReal(this, FmodOrRaise(static_cast<double>(i32), RealOf(&rhs)));
        break;
    case VALUE_INT64:
        if (rightKind == VALUE_PTR)
            ScriptValue_ReportBadOperands("%=", this, &rhs);
        else if (rightKind == VALUE_INT64)
            i64 = RemainderOrRaise(i64, rhs.i64);
        else if (rightKind == VALUE_INT32)
            i64 = RemainderOrRaise<int64_t>(i64, rhs.i32);
        else
            BecomeReal(this, FmodOrRaise(static_cast<double>(i64), RealOf(&rhs)));
        break;
    default:
        ScriptValue_ReportBadOperands("%=", this, &rhs);
        break;
    }
    return *this;
}

// The plain-number additions compare the whole kind word: a kind word with
// marker bits above the kind counts as a kind they do not handle.
ScriptValue& ScriptValue::operator+=(int n) {
    switch (kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
        real += n;
        break;
    case VALUE_INT32:
        i32 = Add32(i32, n);
        break;
    case VALUE_INT64:
        i64 = Add64(i64, n);
        break;
    case VALUE_STRING:
        RaiseAddToString();
        break;
    default: {
        ScriptValue right = RealValue(n);
        ScriptValue_ReportBadOperands("+=", this, &right);
        break;
    }
    }
    return *this;
}

ScriptValue& ScriptValue::operator+=(double x) {
    switch (kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
        real += x;
        break;
    case VALUE_INT32:
        // The sum is cut back to a whole number but handed on as a real.
        BecomeReal(this, static_cast<double>(OperandToInt32(static_cast<double>(i32) + x)));
        break;
    case VALUE_INT64:
        BecomeReal(this, static_cast<double>(i64) + x);
        break;
    case VALUE_STRING:
        RaiseAddToString();
        break;
    default: {
        ScriptValue right = RealValue(x);
        ScriptValue_ReportBadOperands("+=", this, &right);
        break;
    }
    }
    return *this;
}

// --- two-operand forms ----------------------------------------------------------
// The result is built in place of the caller's result value: the copy of the
// left operand is the result.

ScriptValue operator+(const ScriptValue& left, const ScriptValue& right) {
    ScriptValue result(left);
    result += right;
    return result;
}
ScriptValue operator+(const ScriptValue& left, int right) {
    ScriptValue result(left);
    result += right;
    return result;
}
ScriptValue operator+(const ScriptValue& left, double right) {
    ScriptValue result(left);
    result += right;
    return result;
}
ScriptValue operator+(int left, const ScriptValue& right) {
    ScriptValue result = RealValue(left);
    result += right;
    return result;
}
ScriptValue operator+(double left, const ScriptValue& right) {
    ScriptValue result = RealValue(left);
    result += right;
    return result;
}

ScriptValue operator-(const ScriptValue& left, const ScriptValue& right) {
    ScriptValue result(left);
    result -= right;
    return result;
}
ScriptValue operator-(const ScriptValue& left, int right) {
    return left - static_cast<double>(right);
}
ScriptValue operator-(const ScriptValue& left, double right) {
    ScriptValue result(left);
    result -= RealValue(right);
    return result;
}
ScriptValue operator-(int left, const ScriptValue& right) {
    return static_cast<double>(left) - right;
}
ScriptValue operator-(double left, const ScriptValue& right) {
    ScriptValue result = RealValue(left);
    result -= right;
    return result;
}

ScriptValue operator*(const ScriptValue& left, const ScriptValue& right) {
    ScriptValue result(left);
    result *= right;
    return result;
}
ScriptValue operator*(const ScriptValue& left, int right) {
    return left * static_cast<double>(right);
}
ScriptValue operator*(const ScriptValue& left, double right) {
    ScriptValue result(left);
    result *= RealValue(right);
    return result;
}
ScriptValue operator*(int left, const ScriptValue& right) {
    return static_cast<double>(left) * right;
}
ScriptValue operator*(double left, const ScriptValue& right) {
    ScriptValue result = RealValue(left);
    result *= right;
    return result;
}

ScriptValue operator/(const ScriptValue& left, const ScriptValue& right) {
    ScriptValue result(left);
    result /= right;
    return result;
}
ScriptValue operator/(const ScriptValue& left, double right) {
    ScriptValue result(left);
    result /= RealValue(right);
    return result;
}
ScriptValue operator/(double left, const ScriptValue& right) {
    ScriptValue result = RealValue(left);
    result /= right;
    return result;
}

ScriptValue operator%(const ScriptValue& left, const ScriptValue& right) {
    ScriptValue result(left);
    result %= right;
    return result;
}
