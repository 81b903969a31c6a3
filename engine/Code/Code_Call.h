// Calls from compiled game code into the runtime: built-in calls by index
// (the hottest path between game and runner), script calls, the native
// stack guard, code entries bound to compiled functions, the code table,
// and the objects made for calls (structs, method values, locals).
//
// Must stay true: a built-in sees its arguments as one block it must not
// release and is the current built-in while it runs (restored afterwards,
// also after nested calls); no record of the call stack outlives its frame.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Link.h"

class KKObjectBase;
struct VMBuffer;

// Largest argument count a call passes on the stack in one block.
constexpr int kMaxCallArguments = 256;

// How a call cell's index of 100000 + i (a script that took over a
// built-in's name) reaches the script: the resource loader installs it.
// Answers false when there is no such script.
using Builtin_ScriptCaller = bool (*)(int32_t scriptIndex, CInstance* self, CInstance* other,
                                      ScriptValue& result, int argc, ScriptValue** args);
void Builtin_SetScriptCaller(Builtin_ScriptCaller caller);

// Builtin_CallByIndex is declared with the registry (Code_Function.h).

// The "-trace" switch: while it is set every script call prints
// "script call = <name>" on the release console. Callers test the switch
// first, so a call costs one load and branch while it is off.
extern bool g_TraceScriptCalls;
void Script_TraceCall(const char* name);
// The same for a compiled script called by its function: the name is the
// compiled function table's, without its "vsl_Script_" prefix.
void Script_TraceCompiledCall(const void* function);

// The debug_get_callstack built-in.
void F_DebugGetCallstack(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// The native stack guard of script calls: when less than the margin is left
// below the current frame, raises "Stack overflow detected - %s" with the
// name and ends the process with exit code 1.
void Stack_Guard(const char* name);
// Bytes kept free below the deepest script frame.
void Stack_SetGuardMargin(size_t bytes);
// Bytes of native stack left below the caller's frame.
size_t Stack_Remaining();

// --- code entries ---------------------------------------------------------------
enum CodeKind : int32_t {
    CODE_KIND_RUN = 1,
    CODE_KIND_RUN_ALT = 2,
    CODE_KIND_CONSTANT = 3,
};

struct CCode {
    CCode(int32_t index, int32_t flag);
    ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;

    CCode* link = nullptr;
    // The newer neighbour in the code list, so leaving it costs no walk.
    CCode* previousLink = nullptr;
    int32_t kind = CODE_KIND_RUN;
    int32_t one = 1;
    const char* sourceText = "";
    ScriptValue constant;
    // The entry's bytecode and line table (null when it has none; owned by
    // the loader's store of bytecode entries), and where execution starts.
    VMBuffer* bytecode = nullptr;
    VMBuffer* lineTable = nullptr;
    const char* source = nullptr;
    int32_t entryOffset = 0;
    int32_t bytecodeLength = 0;
    void* localNames = nullptr;
    const char* name = nullptr;
    int32_t index = -1;
    const CompiledFunction* compiled = nullptr;
    int32_t localsCount = 0;
    int32_t argumentsCount = 0;
    int32_t flags = 0;
};

// The list of all code entries (newest first) and their number.
CCode* Code_List();
int32_t Code_ListCount();
// The data file's number of code entries (the compiled function count).
void Code_SetEntryCount(int32_t count);
int32_t Code_EntryCount();
// The "-oldexec" switch: no code runs.
void Code_SetExecutionOff(bool off);

int32_t CodeTable_Add(int32_t index, int32_t flag);
CCode* CodeTable_Get(int32_t position);
int32_t CodeTable_Count();
void CodeTable_Clear();

bool Code_Dispatch(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, ScriptValue** args);
bool CodeUnit_Run(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, ScriptValue** args);
bool Code_RunOrError(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, ScriptValue** args);

// --- objects for calls ------------------------------------------------------------
void ScriptValue_MakeStruct(ScriptValue* value);
// The new CScriptRef held by value, or null when it could not be made.
ScriptValue* ScriptValue_MakeMethodObject(ScriptValue* value);
KKObjectBase* VM_CreateLocals(int32_t slotCount);
