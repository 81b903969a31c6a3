// Helpers of the buffer tests: values, byte views and built-in calls that
// capture the runtime error they raise.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Core.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Function.h"
#include "support/ConversionTestSupport.h"

namespace buffertest {

inline ScriptValue R(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}

inline ScriptValue S(const char* text) {
    ScriptValue v;
    ScriptValue_SetString(&v, text);
    return v;
}

inline std::string Text(const ScriptValue& v) {
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
}

inline std::vector<uint8_t> Bytes(const Buffer_Standard& b, int32_t from, int32_t n) {
    return std::vector<uint8_t>(b.Data() + from, b.Data() + from + n);
}

inline void Put(Buffer_Standard& b, const std::vector<uint8_t>& bytes, int32_t at = 0) {
    std::memcpy(b.Data() + at, bytes.data(), bytes.size());
}

struct Outcome {
    ScriptValue result;
    std::string error;
};

inline Outcome CallCatching(const char* name, std::vector<ScriptValue> args) {
    if (Builtin_FindByName("buffer_create") < 0) Buffer_RegisterBuiltins();
    Outcome outcome;
    const int32_t index = Builtin_FindByName(name);
    if (index < 0) {
        ADD_FAILURE() << "no built-in named " << name;
        return outcome;
    }
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : args)
        pointers.push_back(&v);
    outcome.error = valuetest::ErrorMessageOf([&] {
        Builtin_CallByIndex(nullptr, nullptr, outcome.result, static_cast<int>(args.size()), index, pointers.data());
    });
    return outcome;
}

inline ScriptValue Call(const char* name, std::vector<ScriptValue> args) {
    Outcome outcome = CallCatching(name, std::move(args));
    EXPECT_EQ(outcome.error, "") << name;
    return outcome.result;
}

inline double Real(const char* name, std::vector<ScriptValue> args) {
    ScriptValue result = Call(name, std::move(args));
    EXPECT_EQ(result.Kind(), VALUE_REAL) << name;
    return result.real;
}

} // namespace buffertest
