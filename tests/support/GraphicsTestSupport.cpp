// Calls into the graphics built-in families for the graphics tests.
#include "support/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include "Files/Code/Code_Function.h"
#include "Files/Graphics/Function_Graphics.h"
#include "Files/Graphics/Graphics_Support.h"
#include "support/ConversionTestSupport.h"

namespace graphicstest {

void EnsureRegistered() {
    if (Builtin_FindByName("draw_set_colour") < 0) Graphics_RegisterBuiltins();
    if (Builtin_FindByName("matrix_get") < 0) GPU_RegisterBuiltins();
    if (Builtin_FindByName("camera_create") < 0) Camera_InitBuiltins();
}

Outcome CallCatching(const char* name, const std::vector<ScriptValue>& args, CInstance* self) {
    EnsureRegistered();
    Outcome outcome;
    const int32_t index = Builtin_FindByName(name);
    if (index < 0) {
        ADD_FAILURE() << "no built-in named " << name;
        return outcome;
    }
    std::vector<ScriptValue> held(args);
    std::vector<ScriptValue*> pointers;
    for (ScriptValue& v : held)
        pointers.push_back(&v);
    const std::string report = valuetest::ErrorReportOf([&] {
        Builtin_CallByIndex(self, self, outcome.result, static_cast<int>(held.size()), index, pointers.data());
    });
    // A runtime error's report frames its message; a plain shown message
    // (a wrong argument count) is the whole text.
    const size_t at = report.find("\n\n\n");
    outcome.error = at == std::string::npos ? report : report.substr(at + 3, report.find('\n', at + 3) - at - 3);
    return outcome;
}

ScriptValue Call(const char* name, const std::vector<ScriptValue>& args, CInstance* self) {
    Outcome outcome = CallCatching(name, args, self);
    EXPECT_EQ(outcome.error, "") << name;
    return outcome.result;
}

double CallReal(const char* name, const std::vector<ScriptValue>& args, CInstance* self) {
    Outcome outcome = CallCatching(name, args, self);
    EXPECT_EQ(outcome.error, "") << name;
    EXPECT_EQ(outcome.result.Kind(), VALUE_REAL) << name;
    return outcome.result.Kind() == VALUE_REAL ? outcome.result.real : -12345.0;
}

} // namespace graphicstest
