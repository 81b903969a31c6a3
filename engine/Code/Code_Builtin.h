// The shape of a built-in function: every native routine that game code can
// call by name fills a result value from (self, other, argument count,
// argument values). The registry that names and indexes them is
// engine/Code/Code_Function.
#pragma once

#include "engine/Code/ScriptValue.h"

class CInstance;

using BuiltinCallback = void (*)(ScriptValue& result, CInstance* self, CInstance* other, int argc,
                                 ScriptValue* args);
