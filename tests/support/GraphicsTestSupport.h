// Calls graphics built-ins by their registered names, as compiled code
// would reach them through the table, after the graphics registrars and
// the camera built-ins have entered the table once.
#pragma once

#include <string>
#include <vector>

#include "engine/Code/ScriptValue.h"

class CInstance;

namespace graphicstest {

struct Outcome {
    ScriptValue result;
    std::string error; // the first runtime error or report, "" when none
};

// Enters the graphics, 3-D and camera families unless the table has them.
void EnsureRegistered();
Outcome CallCatching(const char* name, const std::vector<ScriptValue>& args, CInstance* self = nullptr);
// Fails the test when anything was reported.
ScriptValue Call(const char* name, const std::vector<ScriptValue>& args, CInstance* self = nullptr);
// The same; the result must be a real.
double CallReal(const char* name, const std::vector<ScriptValue>& args, CInstance* self = nullptr);

} // namespace graphicstest
