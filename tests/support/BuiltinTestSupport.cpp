// Calls into the maths family's table for the built-in tests.
#include "support/BuiltinTestSupport.h"

#include <gtest/gtest.h>

#include "Files/Code/Code_Args.h"
#include "Files/Function/Function_Math.h"

namespace builtintest {

namespace {

const MathFamilyEntry* Find(const char* name) {
    int32_t count = 0;
    const MathFamilyEntry* entries = MathFamily_Entries(&count);
    for (int32_t i = 0; i < count; ++i) {
        if (std::strcmp(entries[i].name, name) == 0) return &entries[i];
    }
    return nullptr;
}

} // namespace

Outcome CallCatching(const char* name, const std::vector<ScriptValue>& args) {
    Outcome outcome;
    const MathFamilyEntry* entry = Find(name);
    if (entry == nullptr) {
        ADD_FAILURE() << "no built-in named " << name;
        return outcome;
    }
    // The callee sees the caller's values without references of its own.
    std::vector<ScriptValue> passed(args);
    const void* previous = Builtin_GetCurrent();
    Builtin_SetCurrent(entry);
    outcome.error = valuetest::ErrorMessageOf([&] {
        entry->callback(outcome.result, nullptr, nullptr, static_cast<int>(passed.size()), passed.data());
    });
    Builtin_SetCurrent(previous);
    return outcome;
}

ScriptValue Call(const char* name, const std::vector<ScriptValue>& args) {
    Outcome outcome = CallCatching(name, args);
    EXPECT_EQ(outcome.error, "") << name;
    return outcome.result;
}

double CallReal(const char* name, const std::vector<ScriptValue>& args) {
    ScriptValue result = Call(name, args);
    EXPECT_EQ(result.kind, VALUE_REAL) << name;
    return result.real;
}

std::string CallText(const char* name, const std::vector<ScriptValue>& args) {
    ScriptValue result = Call(name, args);
    EXPECT_EQ(result.kind, VALUE_STRING) << name;
    return TextOf(result);
}

std::string TextOf(const ScriptValue& value) {
    if (value.Kind() != VALUE_STRING || value.str == nullptr || value.str->text == nullptr) return "";
    return value.str->text;
}

ScriptValue RealArray(std::initializer_list<double> elements) {
    ScriptValue array;
    array.kind = VALUE_ARRAY;
    array.flags = 0;
    array.arr = ScriptArray_Create(&array);
    int32_t i = 0;
    for (double x : elements) {
        ScriptValue v;
        ScriptValue_SetReal(&v, x);
        ScriptArray_SetElement(&array, &v, i++);
    }
    return array;
}

} // namespace builtintest
