// Calls into the maths family's table for the built-in tests.
#include "support/BuiltinTestSupport.h"

#include <gtest/gtest.h>

#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Math.h"

namespace builtintest {

namespace {

// The family enters the process-wide table once, as start-up would.
int32_t IndexOf(const char* name) {
    // One name stands for the whole family: once it is found, registration is not repeated.
    if (Builtin_FindByName("angle_difference") < 0) MathFamily_Register();
    return Builtin_FindByName(name);
}

} // namespace

// An unknown name fails the test without throwing and returns a default outcome whose error is
// empty, so the caller carries on.
Outcome CallCatching(const char* name, const std::vector<ScriptValue>& args) {
    Outcome outcome;
    int32_t index = IndexOf(name);
    if (index < 0) {
        ADD_FAILURE() << "no built-in named " << name;
        return outcome;
    }
    // The caller keeps its values; the call lends them to the built-in.
    std::vector<ScriptValue> held(args);
    // These point into held, which must not grow or shrink until the call is over.
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : held)
        pointers.push_back(&v);
    // The result is written straight into outcome, while a runtime error's message becomes
    // outcome.error, which Call expects to be empty.
    outcome.error = valuetest::ErrorMessageOf([&] {
        Builtin_CallByIndex(nullptr, nullptr, outcome.result, static_cast<int>(held.size()), index,
                            pointers.data());
    });
    return outcome;
}

ScriptValue Call(const char* name, const std::vector<ScriptValue>& args) {
    Outcome outcome = CallCatching(name, args);
    EXPECT_EQ(outcome.error, "") << name;
    return outcome.result;
}

// The kind check is non-fatal: after a mismatch the real field is still returned.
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

// A value that is no string and an empty string both give "", which is why CallText checks the
// kind first.
std::string TextOf(const ScriptValue& value) {
    if (value.Kind() != VALUE_STRING || value.str == nullptr || value.str->text == nullptr) return "";
    return value.str->text;
}

// Elements take indices from 0 in list order: {5, 7} stores 5 at 0 and 7 at 1. An empty list sets
// none.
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
