// Argument fetchers of the built-in functions and the current built-in.
//
// What must stay true:
//  - every message names the current built-in, the argument counted from 1
//    and the argument's kind name, with the exact texts of the runtime;
//  - after a message (errors captured) the documented fallback is returned.
#pragma once

#include <cstdint>

#include "Files/Code/ScriptValue.h"

// The table entry of the running built-in; its first field is the built-in's
// name text itself (64 bytes, Code_Function.h). The call path sets it for the
// duration of each call and restores the previous one afterwards. Null when
// none runs.
void Builtin_SetCurrent(const void* entry);
const void* Builtin_GetCurrent();
// The running built-in's name, or "" when none runs.
const char* Builtin_CurrentName();

bool Arg_GetBool(const ScriptValue* args, int32_t index);
double Arg_GetReal(const ScriptValue* args, int32_t index);
// The same for an argument that is not in an array of arguments (the direct
// calls of compiled code hand over pointers): `index` only names it.
double Arg_GetRealAt(const ScriptValue* arg, int32_t index);
float Arg_GetFloat(const ScriptValue* args, int32_t index);
int32_t Arg_GetInt32(const ScriptValue* args, int32_t index);
uint32_t Arg_GetUInt32(const ScriptValue* args, int32_t index);
int64_t Arg_GetInt64(const ScriptValue* args, int32_t index);
// Pointers keep all 64 bits. Fallback after an error: (void*)-1.
void* Arg_GetPtr(const ScriptValue* args, int32_t index);
// A string argument gives its own text (valid as long as the argument);
// anything else is printed into the per-frame scratch area.
const char* Arg_GetString(const ScriptValue* args, int32_t index);
