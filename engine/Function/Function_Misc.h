// The miscellaneous built-ins of their own: alarms of self, the game speed,
// printing on the runner console, debug commands and reflection over
// variables by name.
#pragma once

#include "engine/Function/Function_Args.h"

// What compiled game code calls directly: the text of the value on the
// release console, long texts in pieces of 1,023 bytes.
void ShowDebugMessageDirect(const ScriptValue& value);

// The misc family registers these in its order.
void MiscFunctions_RegisterOwn();
void MiscFunctions_RegisterSpeedAndAlarms();
void MiscFunctions_RegisterVariables();
void MiscFunctions_RegisterSpeed();
