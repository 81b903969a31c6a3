// What ties the data file to the compiled game code (`CompiledCodeInfo`)
// and the few runtime services the loader calls while binding: the
// variable-name tables, the built-in variable and callable-name look-ups,
// and running a compiled code entry. The game logic hands over its tables
// through CompiledCodeInfo_SetProvider; tests hand over their own.
//
// What must stay true: entry i of the compiled function table is code id i
// (no names are compared); the variable list and the built-in call list
// end with a null pointer; the loader never writes outside the records the
// lists point to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Code/ScriptValue.h"

class CInstance;
class KKObjectBase;

struct CompiledVariable {
    const char* name;
    int32_t id;
};

struct CompiledBuiltinCall {
    const char* name;
    int32_t index;
};

using CompiledEventFunction = void (*)(CInstance* self, CInstance* other);
using CompiledScriptFunction = ScriptValue& (*)(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                                ScriptValue** args);

// One entry of the compiled function table. Script entries carry the script
// form, every other entry the event form.
struct CompiledFunction {
    const char* name;
    CompiledEventFunction event;
    CompiledScriptFunction script;
};

struct CompiledCodeInfo {
    int32_t globalVariableCount = 0;
    int32_t instanceVariableCount = 0;
    int32_t functionCount = 0;
    CompiledVariable** variables = nullptr;       // null-terminated
    CompiledBuiltinCall** builtinCalls = nullptr; // null-terminated
    const CompiledFunction* functions = nullptr;
    void* callStackHead = nullptr;
};

// Fills `info` from the compiled game code; false when no game code is
// linked (the loader then binds nothing).
using CompiledCodeProvider = bool (*)(CompiledCodeInfo* info);
void CompiledCodeInfo_SetProvider(CompiledCodeProvider provider);
bool CompiledCodeInfo_Get(CompiledCodeInfo* info);

// The compiled function of a code id, or null outside the table.
const CompiledFunction* CompiledCode_Entry(int32_t codeId);
// The table the current load bound (set by RunnerLoadGame).
const CompiledCodeInfo* CompiledCode_Current();
void CompiledCode_SetCurrent(const CompiledCodeInfo* info);

// Runtime services the binding calls. Every hook has a working default
// (below); the script runtime replaces them with its own tables.
struct GameDataRuntime {
    void (*varNameReset)(int32_t globals, int32_t instances, int32_t locals);
    // Scope -5 global, -1 instance, -6 look-up; answers the slot id.
    int32_t (*varNameRegister)(const char* name, int32_t scope, int32_t index);
    int32_t (*varNameFindOrAddGlobal)(const char* name);
    // Appends a global name in the first free slot (the pass-2 variable step).
    void (*varNameAddGlobal)(const char* name);
    // One code unit's local names, in order.
    void (*varNameAddCodeLocals)(const char* unit, const std::vector<const char*>& locals);
    int32_t (*builtinVarFind)(const char* name);
    // Scripts, then extension functions, then built-ins; -1 when unknown.
    int32_t (*builtinResolveName)(const char* name);
    // The global-variables object: null before the second pass made it.
    KKObjectBase* (*globalObject)();
    // Makes it (max(globals, instances) slots); with the collector on it is
    // a root and the collector thread starts.
    void (*createGlobalObject)(bool collectorOn, int32_t globals, int32_t instances);
};

GameDataRuntime& GameData_Runtime();
// Puts every hook back to its default.
void GameData_ResetRuntime();

// The default name tables, for tests and the debugger.
const std::vector<std::string>& VarNames_Globals();
const std::vector<std::string>& VarNames_Instances();
int32_t VarNames_LocalUnitCount();
// Built-in variable and function names the default look-ups know (id =
// position); the built-in tables replace the look-ups with their own.
void VarNames_SetBuiltinVariables(const std::vector<std::string>& names);
void VarNames_SetBuiltinFunctions(const std::vector<std::string>& names);
