// Helpers of the data-structure tests: the family registered as start-up
// registers it, calls by name that capture what they report, a console that
// keeps its lines, and a fixture that starts every case from freed tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Files/Base/Console.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_DS_Registry.h"
#include "Files/Function/Function_Data_Structures.h"
#include "support/ConversionTestSupport.h"

namespace dstest {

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

struct Outcome {
    ScriptValue result;
    std::string error;
};

inline Outcome CallCatching(const char* name, std::vector<ScriptValue> args) {
    if (Builtin_FindByName("ds_list_create") < 0) DS_RegisterBuiltins();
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
        Builtin_CallByIndex(nullptr, nullptr, outcome.result, static_cast<int>(args.size()), index,
                            pointers.data());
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
    EXPECT_EQ(result.kind, VALUE_REAL) << name;
    return result.real;
}

// Keeps every line written to it.
class CaptureConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
        char line[1024];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    std::string text;
};

// Routes the release and debug consoles to a capture for its lifetime.
class ConsoleScope {
public:
    ConsoleScope() : m_release(g_ReleaseConsole), m_debug(g_DebugConsole) {
        g_ReleaseConsole = &console;
        g_DebugConsole = &console;
    }
    ~ConsoleScope() {
        g_ReleaseConsole = m_release;
        g_DebugConsole = m_debug;
    }
    CaptureConsole console;

private:
    tagIConsole* m_release;
    tagIConsole* m_debug;
};

class DsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (Builtin_FindByName("ds_list_create") < 0) DS_RegisterBuiltins();
        DS_FreeAll();
        DS_SetPrecision(0.00000001);
    }
    void TearDown() override {
        DS_FreeAll();
        DS_SetPrecision(0.00000001);
    }
    static double NewList() { return Real("ds_list_create", {}); }
    static double NewMap(std::vector<ScriptValue> args = {}) { return Real("ds_map_create", std::move(args)); }
};

} // namespace dstest
