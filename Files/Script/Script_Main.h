// The script manager: one `CScript` per entry of the SCPT chunk, each bound
// at preparation to the compiled function of its code id, and the way
// scripts are run by index.
//
// What must stay true: a script's name points into the data image (never
// freed); Script_Find answers the highest index of a name, so a later script
// shadows an earlier one; Script_Run consumes its arguments.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Code/ScriptValue.h"
#include "Files/IO/GameData_Image.h"

class CInstance;
struct CompiledFunction;

struct CScript {
    const char* name = nullptr; // into the data image; null for offset 0
    int32_t codeId = -1;
    const CompiledFunction* compiled = nullptr; // set by Link
    // Binds the script to the compiled function of its code id; always
    // succeeds (an id outside the table binds nothing).
    bool Link();
};

bool Scripts_LoadChunk(const CChunk& chunk);
void Scripts_Free();
CScript* Script_Get(int32_t index);
bool Script_Exists(int32_t index);
const char* Script_GetName(int32_t index); // "<undefined>" when invalid
int32_t Script_Find(const char* name);
int32_t Script_Count();
int32_t Scripts_CountExisting();
// Runs a script's compiled function with the arguments, which are released
// afterwards. False for an invalid or unbound index.
bool Script_Run(int32_t index, CInstance* self, CInstance* other, int argc, ScriptValue& result,
                ScriptValue* args);
// Current-arguments pointer and count while a script started by Script_Run
// runs (the runtime's argument built-ins read them).
ScriptValue* Script_CurrentArguments();
int Script_CurrentArgumentCount();
