// Resolution of the compiled code's link table at load.
//
// Must stay true: both steps walk the lists in their stored order (so ids
// follow it) and stop at the null terminator; nothing here reports an
// unknown name, the -1 stays for the caller to act on.
#include "Files/Code/Code_Link.h"

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Variable/Variable_Table.h"

namespace {

const CompiledCodeTables* g_tables = nullptr;
CompiledCodeInfo* g_info = nullptr;
const char* const* g_objectNames = nullptr;
int32_t g_objectNameCount = 0;

} // namespace

void CompiledCode_Install(const CompiledCodeTables* tables) {
    g_tables = tables;
}

const CompiledCodeTables* CompiledCode_Installed() {
    return g_tables;
}

bool CompiledCodeInfo_Get(CompiledCodeInfo* info) {
    if (g_tables == nullptr) return false;
    info->globalVariableCount = g_tables->userVariableCount;
    info->instanceVariableCount = g_tables->userVariableCount;
    info->compiledFunctionCount = g_tables->functionCount;
    info->variables = g_tables->variables;
    info->builtins = g_tables->builtins;
    info->functions = g_tables->functions;
    info->callStackHead = g_tables->callStackHead;
    return true;
}

CompiledCodeInfo* CompiledCode_Info() {
    return g_info;
}

void CompiledCode_SetInfo(CompiledCodeInfo* info) {
    g_info = info;
}

void CompiledCode_BindVariables(CompiledCodeInfo* info) {
    const int32_t globals = info->globalVariableCount > 0 ? info->globalVariableCount : 0;
    const int32_t instances = info->instanceVariableCount > 0 ? info->instanceVariableCount : 0;
    VarName_Reset(globals, instances, 0);
    // The user records come first; a shorter list than the counts ends at
    // its terminator rather than reading past it.
    int32_t i = 0;
    for (; i < instances && info->variables[i] != nullptr; ++i)
        VarName_Register(info->variables[i]->name, -1, i);
    for (i = 0; i < globals && info->variables[i] != nullptr; ++i)
        VarName_Register(info->variables[i]->name, -5, i);
    for (VarCell** cell = info->variables; *cell != nullptr; ++cell)
        if ((*cell)->id == -1) (*cell)->id = BuiltinVar_Find((*cell)->name);
}

void CompiledCode_ResolveNames(CompiledCodeInfo* info) {
    int32_t cells = 0;
    for (VarCell** cell = info->variables; *cell != nullptr; ++cell)
        ++cells;
    VarName_ReserveList(cells);
    for (VarCell** cell = info->variables; *cell != nullptr; ++cell)
        (*cell)->id = VarName_FindOrAddGlobal((*cell)->name);
    for (BuiltinCell** cell = info->builtins; *cell != nullptr; ++cell)
        Builtin_ResolveName((*cell)->name, &(*cell)->index);
}

const CompiledFunction* CompiledCode_Function(int32_t codeId) {
    if (g_info == nullptr || codeId < 0 || codeId >= g_info->compiledFunctionCount) return nullptr;
    return &g_info->functions[codeId];
}

void CompiledCode_SetObjectNames(const char* const* names, int32_t count) {
    g_objectNames = names;
    g_objectNameCount = names != nullptr && count > 0 ? count : 0;
}

const char* const* CompiledCode_ObjectNames(int32_t* count) {
    *count = g_objectNameCount;
    return g_objectNames;
}
