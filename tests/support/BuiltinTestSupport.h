// Test helpers for the maths family: call a built-in of the family by its
// registered name, as the built-in call path would (the current built-in set
// to its table entry), and read what it gave and what it reported.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Code/ScriptValue.h"
#include "support/ConversionTestSupport.h"

namespace builtintest {

struct Outcome {
    ScriptValue result;
    std::string error; // the first runtime error or report, "" when none
};

// Calls the family's built-in of that name (it must exist) with the
// arguments; errors end a chained game instead of the process.
Outcome CallCatching(const char* name, const std::vector<ScriptValue>& args);
// The same, failing the test when anything was reported.
ScriptValue Call(const char* name, const std::vector<ScriptValue>& args);
double CallReal(const char* name, const std::vector<ScriptValue>& args);
std::string CallText(const char* name, const std::vector<ScriptValue>& args);

inline uint64_t Bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// The text of a string value ("" for none).
std::string TextOf(const ScriptValue& value);

// A one-row array of reals owned by the returned value.
ScriptValue RealArray(std::initializer_list<double> elements);

} // namespace builtintest
