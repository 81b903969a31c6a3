// Calling registered built-ins by name from tests, with self set, and
// reading the non-fatal reports they make.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/ScriptValue.h"
#include "support/ConversionTestSupport.h"

class CInstance;

// Reports are captured (never a dialog, never the process's end); each
// call starts with no report.
class BuiltinCaller {
public:
    BuiltinCaller() {
        Error_Reset();
        Error_Switches().headless = true;
        Error_Hooks().console = &m_silent;
    }
    ~BuiltinCaller() {
        Error_Reset();
        Error_Hooks() = ErrorHooks{};
        Error_Switches() = ErrorSwitches{};
    }

    ScriptValue Call(const char* name, std::vector<ScriptValue> args, CInstance* self = nullptr) {
        Error_Reset();
        const int32_t index = Builtin_FindByName(name);
        EXPECT_GE(index, 0) << name << " is not registered";
        ScriptValue result;
        if (index < 0) return result;
        std::vector<ScriptValue*> pointers;
        for (ScriptValue& v : args)
            pointers.push_back(&v);
        Builtin_CallByIndex(self, nullptr, result, static_cast<int>(args.size()), index, pointers.data());
        return result;
    }
    double Real(const char* name, std::initializer_list<double> values, CInstance* self = nullptr) {
        const ScriptValue r = Call(name, Reals(values), self);
        EXPECT_EQ(r.Kind(), VALUE_REAL) << name;
        return r.real;
    }
    void Run(const char* name, std::initializer_list<double> values, CInstance* self = nullptr) {
        Call(name, Reals(values), self);
    }
    static std::string Text(const ScriptValue& value) {
        if (value.Kind() != VALUE_STRING || value.str == nullptr || value.str->text == nullptr) return "";
        return value.str->text;
    }
    // The last report's text ("" when the call reported nothing).
    static std::string Report() { return Error_Shown() ? Error_Last() : ""; }
    static bool Reported(const char* text) { return Report().find(text) != std::string::npos; }

    static std::vector<ScriptValue> Reals(std::initializer_list<double> values) {
        return Reals(std::vector<double>(values));
    }
    static std::vector<ScriptValue> Reals(const std::vector<double>& values) {
        std::vector<ScriptValue> args(values.size());
        size_t i = 0;
        for (double v : values)
            ScriptValue_SetReal(&args[i++], v);
        return args;
    }

private:
    DummyConsole m_silent;
};

// The place (from 1) of the argument that the first report of the built-in
// names, 0 when it reports nothing; a runtime error ends nothing here.
inline int FirstReportedArgument(const char* name, std::vector<ScriptValue> args, CInstance* self) {
    const int32_t index = Builtin_FindByName(name);
    EXPECT_GE(index, 0) << name << " is not registered";
    if (index < 0) return 0;
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : args)
        pointers.push_back(&v);
    const std::string message = valuetest::ErrorMessageOf([&] {
        ScriptValue result;
        Builtin_CallByIndex(self, nullptr, result, static_cast<int>(args.size()), index, pointers.data());
    });
    const size_t at = message.find(" argument ");
    return at == std::string::npos ? 0 : std::atoi(message.c_str() + at + 10);
}

// The built-in reads its arguments first to last: with every argument from
// place k on given as a text that no number is read from, its first report
// names the argument at k, for each k. `valid` is an argument list it reads
// without a report; the places in `keep` always keep theirs (an argument
// that is read before the others on purpose, or one that is taken as text).
inline void ExpectArgumentsReadInOrder(const char* name, const std::vector<ScriptValue>& valid,
                                       CInstance* self, const std::vector<int>& keep = {}) {
    const auto kept = [&](int i) { return std::find(keep.begin(), keep.end(), i) != keep.end(); };
    for (int k = 0; k < static_cast<int>(valid.size()); ++k) {
        if (kept(k)) continue;
        std::vector<ScriptValue> args = valid;
        for (int i = k; i < static_cast<int>(args.size()); ++i)
            if (!kept(i)) ScriptValue_SetString(&args[i], "x");
        EXPECT_EQ(FirstReportedArgument(name, args, self), k + 1)
            << name << " with arguments " << k + 1 << " on bad";
    }
}
