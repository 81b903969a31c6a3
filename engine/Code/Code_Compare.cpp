// Comparison of script values: one rule per pair of kinds, chosen through a
// 16 x 16 table indexed by left kind * 16 + right kind.
//
// What must stay true:
//  - every rule answers -1, 0 or 1 and changes neither operand;
//  - kinds are taken from the low 24 bits of the kind word; a kind above 13
//    uses the last row / column, where every pair falls to the default rule
//    (-1 when the left is a real, else 1);
//  - numbers meet with a tolerance (the epsilon the caller passes), except
//    a real against a string, which must match exactly;
//  - a text that does not read as a number makes the pair unequal (1).
#include "engine/Code/Code_Compare.h"

#include <cmath>
#include <cstring>

#include "engine/Code/Code_Conversions.h"

namespace {

double s_mathEpsilon = 0.00001;

using CompareRule = int32_t (*)(const ScriptValue* left, const ScriptValue* right, double epsilon,
                                bool raise);

constexpr int KIND_ROWS = 16;
constexpr uint32_t LAST_TABLE_KIND = 13;

// Real-to-integer truncation follows the conversions' one rule: toward zero
// through 64 bits (NaN and values out of range give INT64_MIN), and a 32-bit
// result keeps the low 32 bits.
int64_t TruncToInt64(double x) {
    return Real_TruncToInt64(x);
}
int32_t TruncToInt32(double x) {
    return static_cast<int32_t>(static_cast<uint64_t>(Real_TruncToInt64(x)));
}

template <typename T> int32_t ByValue(T left, T right) {
    return left < right ? -1 : (left > right ? 1 : 0);
}

int64_t AsInt64(const ScriptValue* value) {
    return (value->kind & KIND_MASK) == VALUE_INT32 ? static_cast<int64_t>(value->i32) : value->i64;
}

// The empty text stands in for a missing record or text.
const char* TextOrEmpty(const ScriptValue* value) {
    return (value->str != nullptr && value->str->text != nullptr) ? value->str->text : "";
}

// --- rules ------------------------------------------------------------------------

int32_t CompareDefault(const ScriptValue* left, const ScriptValue*, double, bool) {
    return (left->kind & KIND_MASK) == VALUE_REAL ? -1 : 1;
}

int32_t CompareReals(const ScriptValue* left, const ScriptValue* right, double epsilon, bool) {
    return Real_Compare(left->real, right->real, epsilon);
}

// int32 against real: both sides in single precision, and no infinity rule.
int32_t CompareSingles(float left, float right, double epsilon) {
    float d = left - right;
    if (std::fabs(d) <= epsilon) return 0;
    return d < 0.0f ? -1 : 1;
}
int32_t CompareInt32Real(const ScriptValue* left, const ScriptValue* right, double epsilon, bool) {
    return CompareSingles(static_cast<float>(left->i32), static_cast<float>(right->real), epsilon);
}
int32_t CompareRealInt32(const ScriptValue* left, const ScriptValue* right, double epsilon, bool) {
    return CompareSingles(static_cast<float>(left->real), static_cast<float>(right->i32), epsilon);
}

int32_t CompareInt32s(const ScriptValue* left, const ScriptValue* right, double, bool) {
    return ByValue(left->i32, right->i32);
}
int32_t CompareInt64s(const ScriptValue* left, const ScriptValue* right, double, bool) {
    return ByValue(AsInt64(left), AsInt64(right));
}
int32_t CompareRealInt64(const ScriptValue* left, const ScriptValue* right, double, bool) {
    return ByValue(TruncToInt64(left->real), right->i64);
}
int32_t CompareInt64Real(const ScriptValue* left, const ScriptValue* right, double, bool) {
    return ByValue(left->i64, TruncToInt64(right->real));
}
int32_t CompareBoolInt32(const ScriptValue* left, const ScriptValue* right, double, bool) {
    return ByValue(TruncToInt32(left->real), right->i32);
}
int32_t CompareInt32Bool(const ScriptValue* left, const ScriptValue* right, double, bool) {
    return ByValue(left->i32, TruncToInt32(right->real));
}

int32_t CompareStrings(const ScriptValue* left, const ScriptValue* right, double, bool) {
    const char* a = left->str != nullptr ? left->str->text : nullptr;
    const char* b = right->str != nullptr ? right->str->text : nullptr;
    if (a == nullptr || b == nullptr) {
        const char* other = a != nullptr ? a : b;
        return (other == nullptr || other[0] == '\0') ? 0 : 1;
    }
    int c = std::strcmp(a, b); // compares as unsigned bytes
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The rules that read a string as a number: the number comes from the
// string side, which may be either operand. A text that does not convert
// makes the pair unequal.
int32_t CompareBoolString(const ScriptValue* left, const ScriptValue* right, double, bool raise) {
    bool failed = false;
    bool b = VM_StringToBool(TextOrEmpty(right), raise, &failed);
    if (failed) return 1;
    return ByValue(TruncToInt32(left->real), b ? 1 : 0);
}
int32_t CompareStringBool(const ScriptValue* left, const ScriptValue* right, double, bool raise) {
    bool failed = false;
    bool b = VM_StringToBool(TextOrEmpty(left), raise, &failed);
    if (failed) return 1;
    return ByValue(b ? 1 : 0, TruncToInt32(right->real));
}
// Only the low 32 bits of the text's number meet an int32.
int32_t CompareInt32String(const ScriptValue* left, const ScriptValue* right, double, bool raise) {
    bool failed = false;
    int64_t n = VM_StringToInt64(TextOrEmpty(right), raise, &failed);
    if (failed) return 1;
    return ByValue(left->i32, static_cast<int32_t>(n));
}
int32_t CompareStringInt32(const ScriptValue* left, const ScriptValue* right, double, bool raise) {
    bool failed = false;
    int64_t n = VM_StringToInt64(TextOrEmpty(left), raise, &failed);
    if (failed) return 1;
    return ByValue(static_cast<int32_t>(n), right->i32);
}
int32_t CompareInt64String(const ScriptValue* left, const ScriptValue* right, double, bool raise) {
    bool failed = false;
    int64_t n = VM_StringToInt64(TextOrEmpty(right), raise, &failed);
    if (failed) return 1;
    return ByValue(left->i64, n);
}
int32_t CompareStringInt64(const ScriptValue* left, const ScriptValue* right, double, bool raise) {
    bool failed = false;
    int64_t n = VM_StringToInt64(TextOrEmpty(left), raise, &failed);
    if (failed) return 1;
    return ByValue(n, right->i64);
}
// A real against a string must match exactly: the epsilon is not used
// (a tolerance of 0 keeps the infinity rule).
int32_t ExactOrder(double left, double right) {
    return Real_Compare(left, right, 0.0);
}
int32_t CompareRealString(const ScriptValue* left, const ScriptValue* right, double, bool raise) {
    bool failed = false;
    double x = VM_StringToReal(TextOrEmpty(right), raise, &failed);
    if (failed) return 1;
    return ExactOrder(left->real, x);
}
int32_t CompareStringReal(const ScriptValue* left, const ScriptValue* right, double, bool raise) {
    bool failed = false;
    double x = VM_StringToReal(TextOrEmpty(left), raise, &failed);
    if (failed) return 1;
    return ExactOrder(x, right->real);
}

// Pointers order the other way round: a lower left address gives 1.
int32_t ComparePointers(const ScriptValue* left, const ScriptValue* right, double, bool) {
    auto a = reinterpret_cast<uintptr_t>(left->ptr);
    auto b = reinterpret_cast<uintptr_t>(right->ptr);
    if (a == b) return 0;
    return a < b ? 1 : -1;
}

// Arrays are equal only as the same record; contents are never compared.
int32_t CompareArrays(const ScriptValue* left, const ScriptValue* right, double, bool) {
    return (left->arr != nullptr && left->arr == right->arr) ? 0 : 1;
}

int32_t CompareUndefined(const ScriptValue*, const ScriptValue*, double, bool) {
    return 0;
}

// --- the pair table -------------------------------------------------------------------

struct CompareTable {
    CompareRule rules[KIND_ROWS * KIND_ROWS];

    constexpr void Set(uint32_t left, uint32_t right, CompareRule rule) {
        rules[left * KIND_ROWS + right] = rule;
    }
};

constexpr CompareTable BuildCompareTable() {
    CompareTable table{};
    for (CompareRule& rule : table.rules)
        rule = CompareDefault;
    const uint32_t realOrBool[] = {VALUE_REAL, VALUE_BOOL};
    for (uint32_t left : realOrBool) {
        for (uint32_t right : realOrBool)
            table.Set(left, right, CompareReals);
        table.Set(left, VALUE_INT64, CompareRealInt64);
        table.Set(VALUE_INT64, left, CompareInt64Real);
    }
    table.Set(VALUE_INT32, VALUE_REAL, CompareInt32Real);
    table.Set(VALUE_REAL, VALUE_INT32, CompareRealInt32);
    table.Set(VALUE_INT32, VALUE_INT32, CompareInt32s);
    table.Set(VALUE_INT32, VALUE_INT64, CompareInt64s);
    table.Set(VALUE_INT64, VALUE_INT32, CompareInt64s);
    table.Set(VALUE_INT64, VALUE_INT64, CompareInt64s);
    table.Set(VALUE_BOOL, VALUE_INT32, CompareBoolInt32);
    table.Set(VALUE_INT32, VALUE_BOOL, CompareInt32Bool);
    table.Set(VALUE_STRING, VALUE_STRING, CompareStrings);
    table.Set(VALUE_BOOL, VALUE_STRING, CompareBoolString);
    table.Set(VALUE_STRING, VALUE_BOOL, CompareStringBool);
    table.Set(VALUE_INT32, VALUE_STRING, CompareInt32String);
    table.Set(VALUE_STRING, VALUE_INT32, CompareStringInt32);
    table.Set(VALUE_INT64, VALUE_STRING, CompareInt64String);
    table.Set(VALUE_STRING, VALUE_INT64, CompareStringInt64);
    table.Set(VALUE_REAL, VALUE_STRING, CompareRealString);
    table.Set(VALUE_STRING, VALUE_REAL, CompareStringReal);
    table.Set(VALUE_PTR, VALUE_PTR, ComparePointers);
    table.Set(VALUE_ARRAY, VALUE_ARRAY, CompareArrays);
    table.Set(VALUE_UNDEFINED, VALUE_UNDEFINED, CompareUndefined);
    return table;
}

constexpr CompareTable s_compareTable = BuildCompareTable();

uint32_t TableKind(const ScriptValue* value) {
    uint32_t kind = value->kind & KIND_MASK;
    return kind <= LAST_TABLE_KIND ? kind : KIND_ROWS - 1;
}

} // namespace

int32_t ScriptValue_Compare(const ScriptValue* left, const ScriptValue* right, double epsilon,
                            bool raiseOnBadText) {
    CompareRule rule = s_compareTable.rules[TableKind(left) * KIND_ROWS + TableKind(right)];
    return rule(left, right, epsilon, raiseOnBadText);
}

double Math_GetEpsilon() {
    return s_mathEpsilon;
}
void Math_SetEpsilon(double epsilon) {
    s_mathEpsilon = epsilon;
}
