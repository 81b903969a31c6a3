// Resolution of the compiled code's link table at load.
//
// Must stay true: both steps walk the lists in their stored order (so ids
// follow it) and stop at the null terminator; nothing here reports an
// unknown name, the -1 stays for the caller to act on.
#include "Files/Code/Code_Link.h"

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Variable.h"
#include "Files/Variable/Variable_Table.h"

#include <algorithm>
#include <vector>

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

namespace {

// The cells lie wherever the game's files put them, and the list orders
// them by name: a walk asks for a cell and its name this far ahead.
constexpr int32_t kAhead = 8;

template <typename Cell> inline void FetchAhead(Cell* const* cells, int32_t i, int32_t count) {
    if (i + 2 * kAhead < count) __builtin_prefetch(cells[i + 2 * kAhead]);
    if (i + kAhead < count) __builtin_prefetch(cells[i + kAhead]->name);
}

template <typename Cell> int32_t CountCells(Cell* const* cells) {
    int32_t count = 0;
    while (cells[count] != nullptr)
        ++count;
    return count;
}

// The hash of each variable cell's name, made by the variable step for the
// name resolution of the same load (the cells' names do not change
// between the two); any other list, or a second resolution, hashes anew.
struct CellHashes {
    VarCell* const* cells = nullptr;
    std::vector<int32_t> hashes;
};
CellHashes g_cellHashes;

// Cells of one name often follow each other (the list is in name order)
// and share its text: what was found for the one before serves.
void HashCells(VarCell* const* cells, int32_t count, std::vector<int32_t>& hashes) {
    hashes.resize(static_cast<size_t>(count));
    const char* previous = nullptr;
    int32_t previousHash = 0;
    for (int32_t i = 0; i < count; ++i) {
        FetchAhead(cells, i, count);
        const char* name = cells[i]->name;
        if (name != previous || previous == nullptr) {
            previous = name;
            previousHash = VarName_HashOf(name);
        }
        hashes[static_cast<size_t>(i)] = previousHash;
    }
}

} // namespace

void CompiledCode_BindVariables(CompiledCodeInfo* info) {
    const int32_t globals = info->globalVariableCount > 0 ? info->globalVariableCount : 0;
    const int32_t instances = info->instanceVariableCount > 0 ? info->instanceVariableCount : 0;
    VarName_Reset(globals, instances, 0);
    VarCell* const* cells = info->variables;
    const int32_t count = CountCells(cells);
    std::vector<int32_t>& hashes = g_cellHashes.hashes;
    HashCells(cells, count, hashes);
    g_cellHashes.cells = cells;
    // The user records come first, name i taking slot i of both lists; a
    // shorter list than the counts ends at its terminator rather than
    // reading past it.
    const int32_t users = std::min(count, std::max(globals, instances));
    for (int32_t i = 0; i < users; ++i) {
        FetchAhead(cells, i, users);
        VarName_RegisterUserSlot(cells[i]->name, hashes[static_cast<size_t>(i)], i, i < instances, i < globals);
    }
    for (int32_t i = 0; i < count; ++i) {
        FetchAhead(cells, i, count);
        if (cells[i]->id == -1) cells[i]->id = BuiltinVar_FindHashed(cells[i]->name, hashes[static_cast<size_t>(i)]);
    }
}

void CompiledCode_ForgetNameHashes() {
    g_cellHashes = CellHashes();
}

void CompiledCode_ResolveNames(CompiledCodeInfo* info) {
    VarCell* const* cells = info->variables;
    const int32_t count = CountCells(cells);
    std::vector<int32_t> hashes;
    if (g_cellHashes.cells == cells && g_cellHashes.hashes.size() == static_cast<size_t>(count))
        hashes.swap(g_cellHashes.hashes);
    else
        HashCells(cells, count, hashes);
    g_cellHashes = CellHashes();
    VarName_ReserveList(count);
    const char* previous = nullptr;
    int32_t previousId = -1;
    for (int32_t i = 0; i < count; ++i) {
        FetchAhead(cells, i, count);
        VarCell* cell = cells[i];
        if (cell->name != previous || previous == nullptr) {
            previous = cell->name;
            previousId = VarName_FindOrAddGlobalHashed(cell->name, hashes[static_cast<size_t>(i)]);
        }
        cell->id = previousId;
    }
    BuiltinCell* const* calls = info->builtins;
    const int32_t callCount = CountCells(calls);
    for (int32_t i = 0; i < callCount; ++i) {
        FetchAhead(calls, i, callCount);
        Builtin_ResolveName(calls[i]->name, &calls[i]->index);
    }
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
