// Test helpers for value code (see ConversionTestSupport.h).
#include <cstdio>

#include "support/ConversionTestSupport.h"

#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"

namespace valuetest {

// Builds values by writing payload and kind directly, and runs code with the error path redirected
// so that a raised error becomes text. ErrorMessageOf cuts the message out of the report that
// ErrorReportOf collects. The built-in scope names the current built-in while it lives.
ScriptValue Real(double x) {
    ScriptValue v;
    v.real = x;
    v.kind = VALUE_REAL;
    return v;
}

ScriptValue Bool(bool b) {
    ScriptValue v;
    v.real = b ? 1.0 : 0.0;
    v.kind = VALUE_BOOL;
    return v;
}

ScriptValue Str(const char* text) {
    ScriptValue v;
    ScriptValue_MakeString(&v, text);
    return v;
}

ScriptValue NullStr() {
    ScriptValue v;
    v.str = nullptr;
    v.kind = VALUE_STRING;
    return v;
}

ScriptValue Int32(int32_t n) {
    ScriptValue v;
    // Clears the whole payload first, since the 32-bit write covers only half of it.
    v.i64 = 0;
    v.i32 = n;
    v.kind = VALUE_INT32;
    return v;
}

ScriptValue Int64(int64_t n) {
    ScriptValue v;
    v.i64 = n;
    v.kind = VALUE_INT64;
    return v;
}

ScriptValue Ptr(void* p) {
    ScriptValue v;
    v.ptr = p;
    v.kind = VALUE_PTR;
    return v;
}

ScriptValue Undefined() {
    return ScriptValue();
}

ScriptValue Unset() {
    ScriptValue v;
    ScriptValue_InitUnset(&v);
    return v;
}

ScriptValue OfKind(uint32_t kind) {
    ScriptValue v;
    v.i64 = 0;
    v.kind = kind;
    return v;
}

ScriptValue Object(void* p) {
    ScriptValue v;
    v.ptr = p;
    v.kind = VALUE_OBJECT;
    return v;
}

std::string ErrorReportOf(const std::function<void()>& f) {
    // Switches and hooks are global, so they are copied here and put back after f has run.
    ErrorSwitches savedSwitches = Error_Switches();
    ErrorHooks savedHooks = Error_Hooks();
    Error_Reset();
    Error_Switches().headless = true;
    Error_Switches().gameEndOnError = true;
    Error_Hooks().gameEnd = [] {};
    static DummyConsole s_silent;
    Error_Hooks().console = &s_silent;
    f();
    // Taken before the reset below clears the error state.
    std::string report = Error_Shown() ? Error_Last() : "";
    Error_Reset();
    Error_Switches() = savedSwitches;
    Error_Hooks() = savedHooks;
    return report;
}

std::string ErrorMessageOf(const std::function<void()>& f) {
    const std::string report = ErrorReportOf(f);
    // The message follows the header's two empty lines and ends its line.
    size_t at = report.find("\n\n\n");
    if (at == std::string::npos) return "";
    // Steps over the three newlines: from "head\n\n\nBad index\nmore" the result is "Bad index".
    // Without a closing newline the rest of the report is taken.
    at += 3;
    return report.substr(at, report.find('\n', at) - at);
}

CurrentBuiltinScope::CurrentBuiltinScope(const char* name) : m_entry{}, m_previous(Builtin_GetCurrent()) {
    // Names longer than 63 characters are cut to fit, with the ending zero kept.
    snprintf(m_entry.name, sizeof m_entry.name, "%s", name);
    Builtin_SetCurrent(&m_entry);
}

CurrentBuiltinScope::~CurrentBuiltinScope() {
    // The entry lives inside this object, so the pointer must be replaced before it goes; nested
    // scopes unwind in reverse order.
    Builtin_SetCurrent(m_previous);
}

} // namespace valuetest
