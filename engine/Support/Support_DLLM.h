// Calls into native libraries from game code: a function is defined once
// (its library loaded from the save area or the game folder, or else by the
// name as given through the system's loader, its entry point found,
// its signature kept under a small id) and then called with script values
// converted to doubles and text pointers.
//
// What must stay true: a name found in the save area or the game folder is
// loaded from there before the system's search path is asked; "-ext" turns
// every call into 0 without calling the library.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Code/ScriptValue.h"

constexpr int32_t kDllMaxArguments = 16;

// Call kinds are accepted for compatibility; this system has one calling
// convention and calls both the same way.
int32_t DLL_Define(const char* library, const char* name, int32_t callKind, int32_t argumentCount,
                   const int32_t* argumentTypes, bool resultIsText);
void DLL_Call(int32_t id, int32_t argc, const ScriptValue* args, ScriptValue& result);
void DLL_Free(const char* library);
// "-ext".
void DLL_SetCallsDisabled(bool disabled);
// Defined functions and how many libraries were loaded (tests).
int32_t DLL_FunctionCount();
int32_t DLL_LoadCount();
// Forgets every definition and closes the libraries (process end, tests).
void DLL_Reset();

void DLL_RegisterBuiltins();
