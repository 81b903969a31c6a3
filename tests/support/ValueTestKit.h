// Small kit shared by the operator and comparison tests: values described by
// a plain record (so tables of cases stay readable), and the two ways of
// running an operation that raises a runtime error: reported (to read its
// message) or captured (to read the result it falls back to).
//
// Must stay true: every helper leaves the error path as it found it (flags
// reset, process-exit capture off), so one case cannot leak into the next.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/Code/Code_Error.h"
#include "engine/Code/ScriptValue.h"
#include "support/ConversionTestSupport.h"

namespace optest {

// A value to build: the kind picks which field counts.
struct Operand {
    uint32_t kind;
    double real = 0.0;
    int64_t integer = 0;
    const char* text = nullptr; // string kind: null means a record without text
    bool noRecord = false;      // string kind: no record at all
};

inline Operand Real(double x) {
    return {VALUE_REAL, x};
}
inline Operand Bool(double x) {
    return {VALUE_BOOL, x};
}
inline Operand I32(int32_t n) {
    return {VALUE_INT32, 0.0, n};
}
inline Operand I64(int64_t n) {
    return {VALUE_INT64, 0.0, n};
}
inline Operand Str(const char* text) {
    return {VALUE_STRING, 0.0, 0, text};
}
inline Operand StrNoText() {
    return {VALUE_STRING, 0.0, 0, nullptr};
}
inline Operand StrNoRecord() {
    return {VALUE_STRING, 0.0, 0, nullptr, true};
}
inline Operand Ptr(uintptr_t address) {
    return {VALUE_PTR, 0.0, static_cast<int64_t>(address)};
}
// A one-row array holding the real `integer`.
inline Operand Array(int64_t element = 1) {
    return {VALUE_ARRAY, 0.0, element};
}
inline Operand Undefined() {
    return {VALUE_UNDEFINED};
}
inline Operand NullObject() {
    return {VALUE_OBJECT};
}
inline Operand Null() {
    return {VALUE_NULL};
}
inline Operand Vec3() {
    return {VALUE_VEC3};
}
inline Operand KindWord(uint32_t word, double x) {
    return {word, x};
}

// Builds the operand into a value that holds nothing.
inline void Fill(ScriptValue* value, const Operand& op) {
    ScriptValue_Free(value);
    switch (op.kind & KIND_MASK) {
    case VALUE_STRING:
        if (op.noRecord) {
            value->str = nullptr;
            value->kind = VALUE_STRING;
        } else {
            ScriptValue_MakeString(value, op.text);
        }
        return;
    case VALUE_ARRAY: {
        ScriptValue* cell = ScriptArray_ElementForWrite(value, 0);
        cell->real = static_cast<double>(op.integer);
        cell->kind = VALUE_REAL;
        return;
    }
    case VALUE_PTR:
        value->ptr = reinterpret_cast<void*>(static_cast<uintptr_t>(op.integer));
        break;
    case VALUE_OBJECT:
        value->obj = nullptr;
        break;
    case VALUE_INT32:
        value->i32 = static_cast<int32_t>(op.integer);
        break;
    case VALUE_INT64:
        value->i64 = op.integer;
        break;
    default:
        value->real = op.real;
        break;
    }
    value->kind = op.kind;
}

inline std::string Describe(const ScriptValue& v) {
    char buffer[96];
    switch (v.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
        std::snprintf(buffer, sizeof buffer, "kind %u real %.17g", v.kind, v.real);
        return buffer;
    case VALUE_INT32:
        std::snprintf(buffer, sizeof buffer, "kind %u int32 %d", v.kind, v.i32);
        return buffer;
    case VALUE_INT64:
        std::snprintf(buffer, sizeof buffer, "kind %u int64 %lld", v.kind, static_cast<long long>(v.i64));
        return buffer;
    case VALUE_STRING:
        if (v.str == nullptr) return "string without record";
        if (v.str->text == nullptr) return "string without text";
        return std::string("string \"") + v.str->text + "\"";
    default:
        std::snprintf(buffer, sizeof buffer, "kind %u", v.kind);
        return buffer;
    }
}

// Whether the value is what the operand describes (kind word and payload; a
// NaN real matches a NaN real).
inline bool Matches(const ScriptValue& v, const Operand& op) {
    if (v.kind != op.kind) return false;
    switch (op.kind & KIND_MASK) {
    case VALUE_REAL:
    case VALUE_BOOL:
        if (std::isnan(op.real)) return std::isnan(v.real);
        return std::memcmp(&v.real, &op.real, sizeof(double)) == 0 || v.real == op.real;
    case VALUE_INT32:
        return v.i32 == static_cast<int32_t>(op.integer);
    case VALUE_INT64:
        return v.i64 == op.integer;
    case VALUE_STRING:
        if (op.noRecord) return v.str == nullptr;
        if (v.str == nullptr) return false;
        if (op.text == nullptr) return v.str->text == nullptr;
        return v.str->text != nullptr && std::strcmp(v.str->text, op.text) == 0;
    default:
        return true;
    }
}

// Runs fn with runtime errors reported but not ending the process; answers
// the message of the first one it raised, or "" when it raised none.
inline std::string RaisedMessage(const std::function<void()>& fn) {
    return valuetest::ErrorMessageOf(fn);
}

// Runs fn with errors captured (they only set a flag); answers whether one
// was raised.
inline bool RaisedInCapture(const std::function<void()>& fn) {
    Error_Reset();
    Error_SetCaptureMode(true);
    Error_ClearOccurred();
    fn();
    bool raised = Error_Occurred();
    Error_SetCaptureMode(false);
    Error_Reset();
    return raised;
}

} // namespace optest
