// The table of named constants: the built-in constants of the script
// language, registered at start-up, and the constants the game's options
// declare. Compiled code carries constant values inline; the table answers
// name queries (asset_get_index's fallback, key names of the options file).
//
// What must stay true: later entries hide earlier ones of the same name;
// ConstantTable_Find ignores ASCII letter case, the asset-or-constant
// resolution compares exactly; values are stored by the copy rules of
// values. Main thread only.
#pragma once

#include <cstdint>

#include "engine/Code/ScriptValue.h"

void ConstantTable_AddValue(const char* name, const ScriptValue* value);
void ConstantTable_Add(const char* name, double value);
// The most recent constant of that name in any letter case, or null.
ScriptValue* ConstantTable_Find(const char* name);
// An asset index of that name, else a constant of exactly that name; the
// output is the real -1 when neither exists.
bool ConstantTable_ResolveAssetOrConstant(const char* name, ScriptValue* out);
bool ConstantTable_IsValidName(const char* name);
// Defines one game constant (value 0) under the trimmed name; an invalid
// name is shown in a message box and refused.
bool ConstantTable_DefineByName(const char* definition);
// Defines the constants the options chunk lists; false at the first failure.
bool Code_Constant_Prepare(int32_t count, const char* const* names, const char* const* valueTexts);
void ConstantTable_Clear();
// The built-in constants, then the platform-service registrar's.
// The built-in constants; the calling conventions of external calls
// (dll_cdecl, dll_stdcall) only while external calls may be defined.
void ConstantTable_RegisterBuiltins(bool externalCalls = true);
// dll_cdecl and dll_stdcall; the runner adds them with the external-call
// built-ins, once the game header has said whether those are registered.
void ConstantTable_RegisterCallConventions();

int32_t ConstantTable_Count();
const char* ConstantTable_NameAt(int32_t index);
const ScriptValue* ConstantTable_ValueAt(int32_t index);

// Services of other subsystems the table calls; each is optional.
struct ConstantTableHooks {
    // Asset look-ups by name in the order they are asked: sprite, legacy
    // sound, object, audio sound, background, path, font, time line, script,
    // room, shader. Each gives an index >= 0 or -1.
    int32_t (*findAsset[11])(const char* name) = {};
    // Shows the message box of a refused constant name.
    void (*messageBox)(const char* text) = nullptr;
    // Adds the platform-service constants (operating system, device, ...).
    void (*registerPlatformConstants)() = nullptr;
};
ConstantTableHooks& ConstantTable_Hooks();
