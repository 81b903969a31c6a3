// The code table and the link table of the game (see code_table.h).
//
// Every entry's function is declared weak: an entry whose function exists
// somewhere in the game library binds to it, any other stays null. The game
// library is linked whole, so no function is left out of the link.
#include "game/system/code_table.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/Code/ScriptValue.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"

class CInstance;

// In a unity batch a game file may define an entry before these lines; the
// late weak attribute is then ignored, which is right: the entry exists.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wignored-attributes"
#endif
#define KK_SCRIPT(name)                                                                                      \
    ScriptValue& name(CInstance*, CInstance*, ScriptValue&, int, ScriptValue**) __attribute__((weak));
#define KK_EVENT(name) extern "C" void name(CInstance*, CInstance*) __attribute__((weak));
#define KK_ROOM_CODE(name) KK_EVENT(name)
#include "game/system/code_names_scripts.inc"
#include "game/system/code_names_objects.inc"
#include "game/system/code_names_rooms.inc"
#undef KK_SCRIPT
#undef KK_EVENT
#undef KK_ROOM_CODE
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace game {

namespace {

#define KK_SCRIPT(name) {#name, reinterpret_cast<void*>(&name)},
#define KK_EVENT(name) {#name, reinterpret_cast<void*>(&name)},
#define KK_ROOM_CODE(name) KK_EVENT(name)
const CompiledFunction kCodeTable[] = {
#include "game/system/code_names_scripts.inc"
#include "game/system/code_names_objects.inc"
#include "game/system/code_names_rooms.inc"
};
#undef KK_SCRIPT
#undef KK_EVENT
#undef KK_ROOM_CODE
static_assert(sizeof kCodeTable / sizeof kCodeTable[0] == kCodeEntryCount, "the code table lost an entry");

#define KK_OBJECT(name) #name,
const char* const kObjectNames[] = {
#include "game/system/object_names.inc"
};
#undef KK_OBJECT
static_assert(sizeof kObjectNames / sizeof kObjectNames[0] == kGameObjectCount,
              "the object list lost a name");

struct LinkTable {
    std::vector<VarCell*> variables;
    std::vector<BuiltinCell*> builtins;
    CompiledCodeTables tables{};
};

LinkTable& Installed() {
    static LinkTable table;
    return table;
}

CallStackRecord* g_callStackHead = nullptr;

bool ByName(const VarCell* a, const VarCell* b) {
    return std::strcmp(a->name, b->name) < 0;
}

} // namespace

const CompiledFunction* CodeTable() {
    return kCodeTable;
}

int32_t CodeTableSize() {
    return kCodeEntryCount;
}

const char* const* ObjectNames() {
    return kObjectNames;
}

void InstallCodeTables() {
    LinkTable& link = Installed();
    link.variables.clear();
    link.builtins.clear();
    const CellRegistry& cells = Cells();
    // One record per user variable name first, sorted, so ids follow the
    // names; then the built-in variables; then the other cells of names
    // already listed, which resolve to the same ids.
    std::vector<VarCell*> users = cells.variables;
    std::stable_sort(users.begin(), users.end(), ByName);
    std::vector<VarCell*> repeats;
    for (VarCell* cell : users) {
        if (!link.variables.empty() && std::strcmp(link.variables.back()->name, cell->name) == 0) {
            repeats.push_back(cell);
        } else {
            link.variables.push_back(cell);
        }
    }
    const int32_t userCount = static_cast<int32_t>(link.variables.size());
    link.variables.insert(link.variables.end(), cells.builtinVariables.begin(), cells.builtinVariables.end());
    link.variables.insert(link.variables.end(), repeats.begin(), repeats.end());
    link.variables.push_back(nullptr);
    link.builtins = cells.builtins;
    link.builtins.push_back(nullptr);
    link.tables = CompiledCodeTables{
        link.variables.data(), link.builtins.data(), kCodeTable, kCodeEntryCount, userCount,
        &g_callStackHead};
    CompiledCode_Install(&link.tables);
    CompiledCode_SetObjectNames(kObjectNames, kGameObjectCount);
}

LinkTableExport ExportLinkTable() {
    LinkTableExport out;
    for (const CompiledFunction& f : kCodeTable) {
        out.code.push_back(f.name);
        out.written.push_back(f.function != nullptr);
    }
    const CellRegistry& cells = Cells();
    std::set<std::string> users, builtinVariables, builtins;
    for (const VarCell* cell : cells.variables)
        users.insert(cell->name);
    for (const VarCell* cell : cells.builtinVariables)
        builtinVariables.insert(cell->name);
    for (const BuiltinCell* cell : cells.builtins)
        builtins.insert(cell->name);
    out.variables.assign(users.begin(), users.end());
    out.builtinVariables.assign(builtinVariables.begin(), builtinVariables.end());
    out.builtins.assign(builtins.begin(), builtins.end());
    return out;
}

} // namespace game
