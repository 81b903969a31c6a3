// Calling a family's built-ins by name from tests: value makers, and calls
// that capture the runtime error they raise. `Ensure` registers the family
// when the built-in table does not hold it yet.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "support/ConversionTestSupport.h"

namespace namedcall {

// Makes script values and passes them to built-ins found by name, in three layers of strictness.
// CallCatching hands back the result and the error text, Call also expects that there was no
// error, and Real expects a real result on top of that.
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

// A value that is not a text also gives "", so check the kind where that difference matters.
inline std::string Text(const ScriptValue& v) {
    return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
}

struct Outcome {
    ScriptValue result;
    std::string error;
};

template <void (*Ensure)()>
struct Caller {
    static Outcome CallCatching(const char* name, std::vector<ScriptValue> args) {
        // Runs before every look-up, so `Ensure` must bear being called repeatedly.
        Ensure();
        Outcome outcome;
        const int32_t index = Builtin_FindByName(name);
        if (index < 0) {
            ADD_FAILURE() << "no built-in named " << name;
            // The failure is already recorded and `error` stays empty, so Call does not report the
            // same problem twice.
            return outcome;
        }
        std::vector<ScriptValue*> pointers;
        for (ScriptValue& v : args)
            pointers.push_back(&v);
        outcome.error = valuetest::ErrorMessageOf([&] {
            Builtin_CallByIndex(nullptr, nullptr, outcome.result, static_cast<int>(args.size()), index,
                                pointers.data());
        });
        return outcome;
    }

    static ScriptValue Call(const char* name, std::vector<ScriptValue> args) {
        Outcome outcome = CallCatching(name, std::move(args));
        EXPECT_EQ(outcome.error, "") << name;
        return outcome.result;
    }

    static double Real(const char* name, std::vector<ScriptValue> args) {
        ScriptValue result = Call(name, std::move(args));
        // Does not stop the test: on another kind the `real` field is still returned, and its
        // number means nothing then.
        EXPECT_EQ(result.Kind(), VALUE_REAL) << name;
        return result.real;
    }
};

} // namespace namedcall
