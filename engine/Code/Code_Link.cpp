// Resolution of the compiled code's link table at load.
//
// Must stay true: both steps walk the lists in their stored order (so ids
// follow it) and stop at the null terminator; nothing here reports an
// unknown name, the -1 stays for the caller to act on.
#include "engine/Code/Code_Link.h"

#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Variable/Variable_Table.h"

#include "base/Hash/OpenHashMap.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const CompiledCodeTables* g_tables = nullptr;
CompiledCodeInfo* g_info = nullptr;
const char* const* g_objectNames = nullptr;
int32_t g_objectNameCount = 0;

} // namespace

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

// For a walk that reads or writes the cells themselves but not their names'
// texts: asking for a name this far ahead would wait for its cell to
// arrive first.
constexpr int32_t kCellsAhead = 16;

template <typename Cell> inline void FetchCellsAhead(Cell* const* cells, int32_t i, int32_t count) {
    if (i + kCellsAhead < count) __builtin_prefetch(cells[i + kCellsAhead], 1);
}

template <typename Cell> int32_t CountCells(Cell* const* cells) {
    int32_t count = 0;
    if (cells == nullptr) return 0;
    while (cells[count] != nullptr)
        ++count;
    return count;
}

using NameSet = OpenHashMap<const char*, int32_t, OpenHashTraitsVarName>;

constexpr int32_t kNotLookedUp = -2;

// What the names of a link table come to before any load: each variable
// cell's name with its length and hash, and for every cell of either list
// the first cell of the same name (itself when it is the first). A load
// then hashes no name and resolves each distinct name once; a later cell
// of a name takes what the first one got, which is what resolving it again
// would give (neither resolution changes what a name resolves to). The
// distinct variable names are also packed one after another in cell order
// (`packed`, cell i's name at `offsets[i]`), so a load copies them into a
// name store at once instead of gathering them from wherever the game's
// files put them.
struct NamePlan {
    VarCell* const* cells = nullptr;
    BuiltinCell* const* calls = nullptr;
    std::vector<const char*> names;
    std::vector<uint32_t> lengths;
    std::vector<int32_t> hashes;
    std::vector<int32_t> first;
    std::vector<char> packed;
    std::vector<size_t> offsets;
    // The cells that are the first of their names, in order.
    std::vector<int32_t> distinct;
    std::vector<const char*> callNames;
    std::vector<int32_t> callHashes;
    std::vector<int32_t> callFirst;
    // For each call cell that is the first of its name, the entry the
    // built-in table's name index files the name under, taken at index
    // version `callIndexedVersion` (0: not yet). The index is the same
    // between game starts unless a built-in of another name is registered,
    // so a load asks it only when it changed.
    std::vector<int32_t> callIndexed;
    uint64_t callIndexedVersion = 0;

    void Make(VarCell* const* variableCells, BuiltinCell* const* callCells) {
        cells = variableCells;
        calls = callCells;
        callIndexedVersion = 0;
        const int32_t count = CountCells(cells);
        names.resize(static_cast<size_t>(count));
        lengths.resize(static_cast<size_t>(count));
        hashes.resize(static_cast<size_t>(count));
        first.resize(static_cast<size_t>(count));
        offsets.resize(static_cast<size_t>(count));
        packed.clear();
        distinct.clear();
        NameSet* seen = NameSet::Create(NameSet::CapacityFor(count, 16));
        for (int32_t i = 0; i < count; ++i) {
            FetchAhead(cells, i, count);
            const char* name = cells[i]->name;
            const auto at = static_cast<size_t>(i);
            names[at] = name;
            lengths[at] = static_cast<uint32_t>(std::strlen(name));
            hashes[at] = VarName_HashOf(name);
            first[at] = i;
            if (NameSet::Entry* e = seen->FindEntryHashed(name, hashes[at])) {
                first[at] = e->value;
                offsets[at] = offsets[static_cast<size_t>(e->value)];
                continue;
            }
            seen->InsertHashed(name, i, hashes[at]);
            distinct.push_back(i);
            offsets[at] = packed.size();
            packed.insert(packed.end(), name, name + lengths[at] + 1);
        }
        NameSet::Destroy(seen);
        const int32_t callCount = CountCells(calls);
        callNames.resize(static_cast<size_t>(callCount));
        callHashes.resize(static_cast<size_t>(callCount));
        callFirst.resize(static_cast<size_t>(callCount));
        seen = NameSet::Create(NameSet::CapacityFor(callCount, 16));
        for (int32_t i = 0; i < callCount; ++i) {
            FetchAhead(calls, i, callCount);
            const char* name = calls[i]->name;
            const auto at = static_cast<size_t>(i);
            callNames[at] = name;
            callFirst[at] = i;
            callHashes[at] = 0;
            // Null and empty names resolve to -1 on their own.
            if (name == nullptr || name[0] == '\0') continue;
            callHashes[at] = VarName_HashOf(name);
            if (NameSet::Entry* e = seen->FindEntryHashed(name, callHashes[at]))
                callFirst[at] = e->value;
            else
                seen->InsertHashed(name, i, callHashes[at]);
        }
        NameSet::Destroy(seen);
    }

    // The call names' indexed entries as the built-in table's name index
    // files them now.
    void IndexCalls() {
        const uint64_t version = Builtin_NameIndexVersion();
        if (callIndexedVersion == version) return;
        const auto callCount = static_cast<int32_t>(callNames.size());
        callIndexed.assign(static_cast<size_t>(callCount), -1);
        for (int32_t i = 0; i < callCount; ++i) {
            const auto at = static_cast<size_t>(i);
            if (i + kAhead < callCount && callNames[at + kAhead] != nullptr)
                __builtin_prefetch(callNames[at + kAhead]);
            if (callFirst[at] == i && callHashes[at] != 0)
                callIndexed[at] = Builtin_IndexedEntry(callNames[at], callHashes[at]);
        }
        callIndexedVersion = version;
    }

    // Whether the lists still hold the cells and names the plan was made
    // from (a list rebuilt in place, or a cell renamed, needs a new plan).
    bool Fits(VarCell* const* variableCells, BuiltinCell* const* callCells) const {
        if (variableCells != cells || callCells != calls) return false;
        const auto count = static_cast<int32_t>(names.size());
        for (int32_t i = 0; i < count; ++i) {
            if (cells[i] == nullptr) return false;
            FetchCellsAhead(cells, i, count);
            if (cells[i]->name != names[static_cast<size_t>(i)]) return false;
        }
        if (cells != nullptr && cells[count] != nullptr) return false;
        return CallsFit();
    }

    // Fits for the call list alone.
    bool CallsFit() const {
        const auto callCount = static_cast<int32_t>(callNames.size());
        for (int32_t i = 0; i < callCount; ++i) {
            if (calls[i] == nullptr) return false;
            FetchCellsAhead(calls, i, callCount);
            if (calls[i]->name != callNames[static_cast<size_t>(i)]) return false;
        }
        return calls == nullptr || calls[callCount] == nullptr;
    }
};

// The plan of the installed tables, made at their first load and kept
// until other tables are installed; lists that are not the installed ones
// get a plan of their own for the one step.
NamePlan g_installedPlan;
bool g_installedPlanMade = false;
// Set by the variable step that checked the installed plan against the
// lists, for the name resolution of the same load (the cells' names do not
// change between the two).
bool g_installedPlanChecked = false;
// Set by a resolution that used the installed plan, for the checks of the
// same load that follow it.
bool g_installedPlanResolved = false;
std::vector<uint32_t> g_functionNameLengths;

// Whether the code is that of the installed tables (whose plan is kept).
bool IsInstalled(const CompiledCodeInfo* info) {
    return g_tables != nullptr && info->variables == g_tables->variables && info->builtins == g_tables->builtins;
}

// `checked`: what the variable step found stands for this step too.
NamePlan& PlanFor(const CompiledCodeInfo* info, NamePlan& own, bool checked) {
    if (IsInstalled(info)) {
        if (!g_installedPlanMade || !(checked || g_installedPlan.Fits(info->variables, info->builtins))) {
            g_installedPlan.Make(info->variables, info->builtins);
            g_installedPlanMade = true;
        }
        return g_installedPlan;
    }
    own.Make(info->variables, info->builtins);
    return own;
}

// Gives each cell still without an id (-1) its name's built-in variable,
// looked up once per name, at its first cell. `checking`: the plan may not
// fit the list; false (with the cells before the first that differs bound)
// when it does not.
bool BindBuiltinVariables(const NamePlan& plan, VarCell* const* cells, bool checking,
                          std::vector<int32_t>& builtins) {
    const auto count = static_cast<int32_t>(plan.names.size());
    builtins.assign(static_cast<size_t>(count), kNotLookedUp);
    for (int32_t i = 0; i < count; ++i) {
        const auto at = static_cast<size_t>(i);
        if (checking && (cells[i] == nullptr || cells[i]->name != plan.names[at])) return false;
        FetchCellsAhead(cells, i, count);
        if (cells[i]->id != -1) continue;
        int32_t& id = builtins[static_cast<size_t>(plan.first[at])];
        if (id == kNotLookedUp) id = BuiltinVar_FindHashed(plan.names[at], plan.hashes[at]);
        cells[i]->id = id;
    }
    return !checking || cells == nullptr || cells[count] == nullptr;
}

} // namespace

void CompiledCode_Install(const CompiledCodeTables* tables) {
    g_tables = tables;
    g_installedPlan = NamePlan();
    g_installedPlanMade = false;
    g_installedPlanChecked = false;
    g_installedPlanResolved = false;
    g_functionNameLengths.clear();
}

const uint32_t* CompiledCode_FunctionNameLengths(const CompiledCodeInfo* info) {
    if (g_tables == nullptr || info == nullptr || info->functions != g_tables->functions ||
        info->compiledFunctionCount > g_tables->functionCount || g_tables->functionCount <= 0)
        return nullptr;
    if (g_functionNameLengths.empty()) {
        g_functionNameLengths.resize(static_cast<size_t>(g_tables->functionCount));
        for (int32_t i = 0; i < g_tables->functionCount; ++i) {
            const char* name = g_tables->functions[i].name;
            g_functionNameLengths[static_cast<size_t>(i)] =
                name != nullptr ? static_cast<uint32_t>(std::strlen(name)) : 0;
        }
    }
    return g_functionNameLengths.data();
}

void CompiledCode_VariableCounts(const CompiledCodeInfo* info, int32_t* globals, int32_t* instances) {
    *globals = info->globalVariableCount > 0 ? info->globalVariableCount : VarName_GameGlobalCount();
    *instances = info->instanceVariableCount > 0 ? info->instanceVariableCount : VarName_GameInstanceCount();
}

void CompiledCode_BindVariables(CompiledCodeInfo* info) {
    int32_t globals = 0, instances = 0;
    CompiledCode_VariableCounts(info, &globals, &instances);
    VarName_Reset(globals, instances, 0);
    VarCell* const* cells = info->variables;
    std::vector<int32_t> builtins;
    // The installed plan is checked against the variable list in the same
    // walk that gives the cells their built-in variables: the cells before
    // the first that differs from the plan take what the plan gives them,
    // which is what a new plan would give them too.
    NamePlan own;
    NamePlan* plan = nullptr;
    bool bound = false;
    if (IsInstalled(info) && g_installedPlanMade && g_installedPlan.cells == cells &&
        g_installedPlan.calls == info->builtins && g_installedPlan.CallsFit()) {
        plan = &g_installedPlan;
        bound = BindBuiltinVariables(*plan, cells, true, builtins);
        if (!bound) plan->Make(info->variables, info->builtins);
    } else {
        plan = &PlanFor(info, own, false);
    }
    if (!bound) BindBuiltinVariables(*plan, cells, false, builtins);
    g_installedPlanChecked = plan == &g_installedPlan;
    const auto count = static_cast<int32_t>(plan->names.size());
    // The user records come first, name i taking slot i of both lists; a
    // shorter list than the counts ends at its terminator rather than
    // reading past it. The built-in variables' records after them take no
    // instance slot: their positions lie past the instance names, where
    // the slots given to new property names at run time would come to
    // share them.
    const int32_t users = std::min(count, std::max(globals, instances));
    if (users > 0) {
        const char* stored = VarName_StorePackedNames(plan->packed.data(), plan->packed.size(), true);
        VarName_RegisterUserSlots(stored, plan->offsets.data(), plan->hashes.data(), users, instances, globals);
    }
}

void CompiledCode_ForgetNameHashes() {
    g_installedPlanChecked = false;
    g_installedPlanResolved = false;
}

bool CompiledCode_PackedVariableNames(const CompiledCodeInfo* info, PackedCellNames* out) {
    if (!g_installedPlanResolved || info == nullptr || g_installedPlan.cells != info->variables ||
        g_installedPlan.calls != info->builtins)
        return false;
    out->packed = g_installedPlan.packed.data();
    out->offsets = g_installedPlan.offsets.data();
    out->lengths = g_installedPlan.lengths.data();
    out->count = static_cast<int32_t>(g_installedPlan.names.size());
    return true;
}

void CompiledCode_ResolveNames(CompiledCodeInfo* info) {
    NamePlan own;
    NamePlan& plan = PlanFor(info, own, g_installedPlanChecked);
    g_installedPlanChecked = false;
    g_installedPlanResolved = &plan == &g_installedPlan;
    VarCell* const* cells = info->variables;
    const auto count = static_cast<int32_t>(plan.names.size());
    VarName_ReserveList(count);
    // Into an empty list each distinct name that is no built-in variable
    // goes at the end without a look-up: it cannot be there yet.
    const bool emptyList = VarNameList_Count() == 0;
    const char* stored = emptyList && count > 0
                             ? VarName_StorePackedNames(plan.packed.data(), plan.packed.size(), false)
                             : nullptr;
    std::vector<int32_t> ids(static_cast<size_t>(count));
    if (emptyList) {
        // The built-in variables first, for every distinct name at once;
        // the other names then go at the end of the list in cell order.
        BuiltinVar_FindManyHashed(plan.names.data(), plan.hashes.data(), plan.distinct.data(),
                                  static_cast<int32_t>(plan.distinct.size()), ids.data());
        std::vector<const char*> appended;
        std::vector<int32_t> appendedHashes;
        appended.reserve(plan.distinct.size());
        appendedHashes.reserve(plan.distinct.size());
        const int32_t nextId = kUserVarBase + VarNameList_Count();
        for (int32_t i = 0; i < count; ++i) {
            const auto at = static_cast<size_t>(i);
            const int32_t first = plan.first[at];
            if (first != i) {
                ids[at] = ids[static_cast<size_t>(first)];
            } else if (ids[at] < 0) {
                ids[at] = nextId + static_cast<int32_t>(appended.size());
                appended.push_back(stored + plan.offsets[at]);
                appendedHashes.push_back(plan.hashes[at]);
            }
        }
        VarName_AppendGlobals(appended.data(), appendedHashes.data(), static_cast<int32_t>(appended.size()));
    } else {
        for (int32_t i = 0; i < count; ++i) {
            const auto at = static_cast<size_t>(i);
            const int32_t first = plan.first[at];
            ids[at] = first != i ? ids[static_cast<size_t>(first)]
                                 : VarName_FindOrAddGlobalHashed(plan.names[at], plan.lengths[at], plan.hashes[at]);
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        FetchCellsAhead(cells, i, count);
        cells[i]->id = ids[static_cast<size_t>(i)];
    }
    BuiltinCell* const* calls = info->builtins;
    const auto callCount = static_cast<int32_t>(plan.callNames.size());
    std::vector<int32_t> indices(static_cast<size_t>(callCount));
    plan.IndexCalls();
    for (int32_t i = 0; i < callCount; ++i) {
        const auto at = static_cast<size_t>(i);
        if (i + kAhead < callCount && plan.callNames[at + kAhead] != nullptr)
            __builtin_prefetch(plan.callNames[at + kAhead]);
        const int32_t first = plan.callFirst[at];
        if (first != i) {
            indices[at] = indices[static_cast<size_t>(first)];
        } else if (plan.callHashes[at] == 0) {
            Builtin_ResolveName(plan.callNames[at], &indices[at]);
        } else {
            Builtin_ResolveNameIndexed(plan.callNames[at], plan.callIndexed[at], &indices[at]);
        }
    }
    for (int32_t i = 0; i < callCount; ++i) {
        FetchCellsAhead(calls, i, callCount);
        calls[i]->index = indices[static_cast<size_t>(i)];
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
