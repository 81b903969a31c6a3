// Calls into the graphics built-in families for the graphics tests.
#include "support/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Function_Graphics.h"
#include "engine/Graphics/Graphics_Support.h"
#include "support/ConversionTestSupport.h"

namespace graphicstest {

void EnsureRegistered() {
    if (Builtin_FindByName("draw_set_colour") < 0) Graphics_RegisterBuiltins();
    if (Builtin_FindByName("matrix_get") < 0) GPU_RegisterBuiltins();
    if (Builtin_FindByName("camera_create") < 0) Camera_InitBuiltins();
    // The version-2 names, which the registration leaves out when a test
    // before this one left a version-1 runtime.
    for (const GraphicsGroup& group : GPU_Groups()) {
        if (group.when != GraphicsRuntime::Version2Only || group.list == nullptr) continue;
        const GraphicsBuiltinList list = group.list();
        if (list.empty() || Builtin_FindByName(list.front().name) >= 0) continue;
        for (const GraphicsBuiltin& entry : list)
            Builtin_Register(entry.name, entry.callback, entry.argc);
    }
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
