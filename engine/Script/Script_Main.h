// The script manager: one `CScript` (Script_Class.h) per entry of the SCPT
// chunk, each bound
// at preparation to the compiled function of its code id, and the way
// scripts are run by index.
//
// What must stay true: a script's name points into the data image (never
// freed); Script_Find answers the highest index of a name, so a later script
// shadows an earlier one; Script_Run consumes its arguments.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Code/ScriptValue.h"
#include "engine/IO/GameData_Image.h"

#include "engine/Script/Script_Class.h"

class CInstance;

bool Scripts_LoadChunk(const CChunk& chunk);
void Scripts_Free();
CScript* Script_Get(int32_t index);
bool Script_Exists(int32_t index);
const char* Script_GetName(int32_t index); // "<undefined>" when invalid
int32_t Script_Find(const char* name);
int32_t Script_Count();
// The highest-indexed script whose code entry is that of the script with
// this name (scripts may share one entry); null when there is none. The
// variable-name table asks it for the locals of a shared entry.
const char* Script_FindCodeOwner(const char* name);
int32_t Scripts_CountExisting();
// Runs a script's compiled function with the arguments, which are released
// afterwards. False for an invalid or unbound index.
bool Script_Run(int32_t index, CInstance* self, CInstance* other, int argc, ScriptValue& result,
                ScriptValue* args);
// Current-arguments pointer and count while a script started by Script_Run
// runs (the runtime's argument built-ins read them).
ScriptValue* Script_CurrentArguments();
int Script_CurrentArgumentCount();
// Sets both (the interpreter, per run and per interpreted call).
void Script_SetCurrentArguments(ScriptValue* args, int argc);
