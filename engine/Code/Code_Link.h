// The link between the data file and the compiled game code: the game's
// table of compiled functions in code-entry order, the names of the
// variables it reads and writes, the names of the built-ins it calls, and
// the call-stack head it pushes onto. The runner resolves every name once,
// at load; afterwards game code addresses variables by id and built-ins by
// index and never looks a name up.
//
// Must stay true: a code id binds to the function at that position of the
// table, never by name; the k-th user variable record (built-in variables
// not counted) gets id 100000 + k; a built-in call cell whose name is a
// script gets 100000 + the script's index, so the script takes the call
// over; unknown names get -1 without an error.
#pragma once

#include <cstdint>

#include "engine/Code/Code_CallStack.h"
#include "engine/Code/ScriptValue.h"

class CInstance;

// Object events, room and instance creation code, global and game-end code.
using CompiledEventFunction = void (*)(CInstance* self, CInstance* other);
// Scripts take their arguments as an array of value pointers and fill the
// result.
using CompiledScriptFunction = ScriptValue& (*)(CInstance* self, CInstance* other, ScriptValue& result,
                                                int argc, ScriptValue** args);

// One entry of the compiled function table: its name ("vsl_Script_...",
// "vsl_Object_<object>_<event>_<n>", "vsl_RoomCC_<room>_<n>_Create") and
// its function, of one of the two shapes above.
struct CompiledFunction {
    const char* name;
    void* function;
};

// A variable the compiled code names: id is -1 until resolved.
struct VarCell {
    const char* name;
    int32_t id;
};

// A built-in the compiled code calls: index is filled at load.
struct BuiltinCell {
    const char* name;
    int32_t index;
};

// What the game logic hands the runner.
struct CompiledCodeTables {
    // User variable names in the order the game numbers them (ids 0, 1, ...),
    // then the built-in variables it reads (id -1); null-terminated.
    VarCell** variables;
    // Null-terminated.
    BuiltinCell** builtins;
    const CompiledFunction* functions;
    int32_t functionCount;
    // The number of user variable records at the front of the list.
    int32_t userVariableCount;
    CallStackRecord** callStackHead;
};

struct CompiledCodeInfo {
    int32_t globalVariableCount;
    int32_t instanceVariableCount;
    int32_t compiledFunctionCount;
    VarCell** variables;
    BuiltinCell** builtins;
    const CompiledFunction* functions;
    CallStackRecord** callStackHead;
};

// The game logic registers its tables (once, before the data file loads);
// installing forgets what was worked out from the tables installed before.
void CompiledCode_Install(const CompiledCodeTables* tables);
const CompiledCodeTables* CompiledCode_Installed();
// Fills the record from the installed tables; false when none is installed.
bool CompiledCodeInfo_Get(CompiledCodeInfo* info);
// The record the runner keeps for the loaded game (null before loading).
CompiledCodeInfo* CompiledCode_Info();
void CompiledCode_SetInfo(CompiledCodeInfo* info);

// The variable step of the data file's second pass, before its chunks are
// read: sizes the name tables from the counts, enters the first
// (instance count) names as instance variables at their positions and the
// first (global count) names as global names, and gives built-in variable
// records their built-in ids.
void CompiledCode_BindVariables(CompiledCodeInfo* info);
// The counts the variable step sizes the tables to: the link table's where
// it gives them, else those the tables hold already (the data file's
// variable chunk read in the first pass).
void CompiledCode_VariableCounts(const CompiledCodeInfo* info, int32_t* globals, int32_t* instances);
// After the chunks are read: every variable record gets
// VarName_FindOrAddGlobal of its name, every built-in cell
// Builtin_ResolveName of its name.
// The names of the installed tables are measured and hashed once, at their
// first load, and each distinct name is resolved once per step: the cells'
// names must not change while the tables stay installed (install them again
// after changing one).
void CompiledCode_ResolveNames(CompiledCodeInfo* info);
// Drops what a variable step kept for the resolution after it (a new load
// begins).
void CompiledCode_ForgetNameHashes();
// After a resolution of the installed tables' lists (until the next load
// begins): the name of variable cell i packed with the others (so a walk
// of them reads one block) and its strlen, for i below the cell count;
// false for a list that is not the installed one.
struct PackedCellNames {
    const char* packed = nullptr;
    const size_t* offsets = nullptr;
    const uint32_t* lengths = nullptr;
    int32_t count = 0;
};
bool CompiledCode_PackedVariableNames(const CompiledCodeInfo* info, PackedCellNames* out);

// The strlen of each function name of the record's table when that is the
// installed table (measured once per install), else null: a load compares
// the data file's code names with them without measuring either.
const uint32_t* CompiledCode_FunctionNameLengths(const CompiledCodeInfo* info);

// The table entry for a code id, or null outside 0..count - 1.
const CompiledFunction* CompiledCode_Function(int32_t codeId);

// The object names that the game code's object indices stand for, in index
// order (null: the game names no objects). The load checks them against the
// data file's objects.
void CompiledCode_SetObjectNames(const char* const* names, int32_t count);
const char* const* CompiledCode_ObjectNames(int32_t* count);
