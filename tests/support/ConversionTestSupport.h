// Test helpers for value code: values of every kind, and running code under
// the runtime-error path to see the message it raises or the result it gives
// when errors are captured.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Code/ScriptValue.h"

namespace valuetest {

ScriptValue Real(double x);
ScriptValue Bool(bool b);
ScriptValue Str(const char* text);
// A string value whose record is missing.
ScriptValue NullStr();
ScriptValue Int32(int32_t n);
ScriptValue Int64(int64_t n);
ScriptValue Ptr(void* p);
ScriptValue Undefined();
ScriptValue Unset();
// A value of the given kind code with a zero payload (vectors, null, ...).
ScriptValue OfKind(uint32_t kind);
// An object value holding the pointer (no object behind it).
ScriptValue Object(void* p);

// Runs f with runtime errors ending a (chained) game instead of the process,
// so that VM_Error returns and the code goes on to its fallback result;
// returns the message of the first runtime error raised, or "" when none was.
std::string ErrorMessageOf(const std::function<void()>& f);
// Runs f with runtime errors routed to a game end instead of the process
// exit; the whole report text, "" when no error was raised.
std::string ErrorReportOf(const std::function<void()>& f);

// Sets the current built-in to an entry with this name for its lifetime.
class CurrentBuiltinScope {
public:
    explicit CurrentBuiltinScope(const char* name);
    ~CurrentBuiltinScope();
    CurrentBuiltinScope(const CurrentBuiltinScope&) = delete;
    CurrentBuiltinScope& operator=(const CurrentBuiltinScope&) = delete;

private:
    // Shaped like a built-in table entry: the name text comes first.
    struct Entry {
        char name[64];
    } m_entry;
    const void* m_previous;
};

} // namespace valuetest
