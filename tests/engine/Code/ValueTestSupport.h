// Helpers for the value tests: running code that raises a runtime error and
// reading back the message, and small constructors for values.
#pragma once

#include "support/ConversionTestSupport.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/ScriptValue.h"

#include <functional>
#include <string>

// Runs fn with runtime errors routed to a game end instead of the process
// exit, and answers the report text ("" when no error was raised).
inline std::string RaisedError(const std::function<void()>& fn) {
    return valuetest::ErrorReportOf(fn);
}

inline ScriptValue RealValue(double x) {
    ScriptValue v;
    ScriptValue_SetReal(&v, x);
    return v;
}

inline ScriptValue StringValue(const char* text) {
    ScriptValue v;
    ScriptValue_SetString(&v, text);
    return v;
}

// The address of a temporary, valid until the end of the full expression.
inline const ScriptValue* AddressOf(const ScriptValue&& v) {
    return &v;
}
