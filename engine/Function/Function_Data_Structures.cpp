// The data-structure family as a whole: the table of kinds that the
// registry-wide operations walk, the two built-ins that span the kinds,
// the registration of every kind's built-ins, and the end of a game run.
//
// What must stay true: the kinds are walked in one order everywhere (maps,
// lists, stacks, queues, grids, priority queues), and
// a kind joins by one row in kDsKinds and one entry in DS_RegisterBuiltins.
#include "engine/Function/Function_Data_Structures.h"

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_DS_Builtins.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Game.h"
#include "engine/Networking/Network_Runner.h"
#include "engine/Support/Support_DS_Grid.h"
#include "engine/Support/Support_DS_List.h"
#include "engine/Support/Support_DS_Map.h"
#include "engine/Support/Support_DS_Priority.h"
#include "engine/Support/Support_DS_Queue.h"
#include "engine/Support/Support_DS_Stack.h"

namespace {

// What the registry-wide operations need of one kind.
struct DsKindOps {
    DsKind kind;
    bool (*exists)(int32_t index);
    int32_t (*countLive)();
    // The one operation that Ops takes from its caller, because maps and lists are freed
    // differently from the other kinds.
    void (*freeAll)();
    void (*gcMark)(uint32_t* bitmap, int32_t bits);
    void (*gcCollect)(GCObjectList* list);
    void (*visitObjects)(IGCRootVisitor& visitor);
};

// The walks every kind shares, over its table.
template <typename T, DsTable<T>& (*Table)()> struct DsKindOf {
    // Negative indices are covered as well: Get compares as unsigned, so -1 becomes 4294967295,
    // which is not below count.
    static bool Exists(int32_t index) { return Table().Get(index) != nullptr; }
    static int32_t CountLive() { return Table().CountLive(); }
    // Empty slots stay in the table below count, so the null test is needed before f gets its
    // reference.
    template <typename F> static void ForEach(F&& f) {
        DsTable<T>& table = Table();
        for (int32_t i = 0; i < table.count; ++i)
            if (table.items[i] != nullptr) f(*table.items[i]);
    }
    static void GCMark(uint32_t* bitmap, int32_t bits) {
        ForEach([=](const T& s) { s.GCMark(bitmap, bits); });
    }
    static void GCCollect(GCObjectList* list) {
        ForEach([=](const T& s) { s.GCCollect(list); });
    }
    static void VisitObjects(IGCRootVisitor& visitor) {
        ForEach([&](const T& s) { s.VisitObjects(visitor); });
    }
    // Table is a template argument, so each walk is a plain static function whose address fits a
    // DsKindOps field, with no table pointer to carry along.
    static constexpr DsKindOps Ops(DsKind kind, void (*freeAll)()) {
        return {kind, Exists, CountLive, freeAll, GCMark, GCCollect, VisitObjects};
    }
};

// The kinds without nested structures are destroyed directly.
template <typename T, DsTable<T>& (*Table)()> void DeleteEach() {
    // Take empties the slot before the delete, so the index no longer finds the structure while
    // its destructor runs. An empty slot yields null, and deleting null does nothing. T must be a
    // complete type here for its destructor to run, hence the Support headers above.
    DsTable<T>& table = Table();
    for (int32_t i = 0; i < table.count; ++i)
        delete table.Take(i);
}

// Maps and lists are destroyed through their destroy built-ins, so a map's
// nested structures go with it.
void DestroyEach(BuiltinCallback destroy, int32_t count) {
    // count is passed by value, so the range is fixed before the first destroy. Destroying one
    // structure may take nested ones with it, so a later index can already be empty when the loop
    // reaches it.
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue arg;
        ScriptValue_SetReal(&arg, i);
        ScriptValue result;
        destroy(result, nullptr, nullptr, 1, &arg);
    }
}

void FreeAllMaps() {
    DestroyEach(F_ds_map_destroy, DS_Maps().count);
}

void FreeAllLists() {
    DestroyEach(F_ds_list_destroy, DS_Lists().count);
}

using MapKind = DsKindOf<CDS_Map, DS_Maps>;
using ListKind = DsKindOf<CDS_List, DS_Lists>;
using StackKind = DsKindOf<CDS_Stack, DS_Stacks>;
using QueueKind = DsKindOf<CDS_Queue, DS_Queues>;
using GridKind = DsKindOf<CDS_Grid, DS_Grids>;
using PriorityKind = DsKindOf<CDS_Priority, DS_Priorities>;

// Row order is the order of the free and collector walks. Maps come before lists, so a list nested
// in a map goes with its map before FreeAllLists runs.
const DsKindOps kDsKinds[] = {
    MapKind::Ops(DS_KIND_MAP, FreeAllMaps),
    ListKind::Ops(DS_KIND_LIST, FreeAllLists),
    StackKind::Ops(DS_KIND_STACK, DeleteEach<CDS_Stack, DS_Stacks>),
    QueueKind::Ops(DS_KIND_QUEUE, DeleteEach<CDS_Queue, DS_Queues>),
    GridKind::Ops(DS_KIND_GRID, DeleteEach<CDS_Grid, DS_Grids>),
    PriorityKind::Ops(DS_KIND_PRIORITY, DeleteEach<CDS_Priority, DS_Priorities>),
};

void F_ds_set_precision(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    // The sign is dropped by DS_SetPrecision: -0.01 sets 0.01.
    DS_SetPrecision(Arg_GetReal(args, 0));
}

void F_ds_exists(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    DsMutexGuard guard(DsMutex());
    ScriptValue_SetReal(&result, 1.0);
    const int32_t index = Arg_GetInt32(args, 0);
    const int32_t kind = Arg_GetInt32(args, 1);
    // For example, index 2 with kind 5 asks the grid table about slot 2; kind 7 matches no row and
    // falls through to 0.
    for (const DsKindOps& ops : kDsKinds) {
        if (ops.kind == kind) {
            ScriptValue_SetReal(&result, ops.exists(index) ? 1.0 : 0.0);
            return;
        }
    }
    ScriptValue_SetReal(&result, 0.0);
}

const DsBuiltinEntry kShared[] = {
    {"ds_set_precision", F_ds_set_precision, 1},
    {"ds_exists", F_ds_exists, 2},
};

void RegisterTable(const DsBuiltinEntry* entries, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        Builtin_Register(entries[i].name, entries[i].callback, entries[i].argumentCount);
}

// The *_list collision queries fill script lists through these.
bool ListExistsForQuery(int32_t index) {
    // DsList_Get reports the missing-structure error, so a query given a bad list index raises it
    // at this check.
    return DsList_Get(index) != nullptr;
}

void AddRealForQuery(int32_t index, double value) {
    // Goes straight to the table, so a list that is not there is skipped without a report, unlike
    // in the check above.
    if (CDS_List* list = DS_Lists().Get(index)) {
        ScriptValue v;
        ScriptValue_SetReal(&v, value);
        list->Add(v);
    }
}

} // namespace

int32_t DS_IndexArg(int argc, ScriptValue* args, int32_t i) {
    // An absent argument becomes -1, which no table holds, so a look-up with it finds nothing.
    // With argc 1, asking for argument 1 gives -1 and args[1] is not read.
    if (argc <= i) return -1;
    return Arg_GetInt32(args, i);
}

void DS_RegisterBuiltins() {
    RegisterTable(kShared, static_cast<int32_t>(sizeof kShared / sizeof kShared[0]));
    // Each function returns its static table and writes the row count through the pointer. This
    // order is the registration order and is separate from the order of kDsKinds.
    const DsBuiltinEntry* (*const kinds[])(int32_t*) = {
        DS_StackBuiltins, DS_QueueBuiltins,      DS_ListBuiltins,     DS_MapBuiltins,      DS_MapSecureBuiltins,
        DS_PriorityBuiltins, DS_GridBuiltins, DS_GridRegionBuiltins, DS_GridTailBuiltins,
    };
    for (auto kindTable : kinds) {
        int32_t count = 0;
        const DsBuiltinEntry* entries = kindTable(&count);
        RegisterTable(entries, count);
    }
    DsGrid_SetChecking(true);
    DS_InstallGridHooks();
    // Must stay a reference: the two assignments have to land in the shared hooks record, not in a
    // local copy.
    GameListHooks& hooks = Game_ListHooks();
    hooks.exists = ListExistsForQuery;
    hooks.addReal = AddRealForQuery;
}

void DS_FreeAll() {
    // Held across all kinds. The lock is re-entrant, so DS_DestroyMarked, which takes it again for
    // a nested structure, only raises the depth.
    DsMutexGuard guard(DsMutex());
    for (const DsKindOps& ops : kDsKinds)
        ops.freeAll();
}

// Counts filled slots, not table size: after five creates and two destroys it gives 3 while the
// table's count stays 5. The scan covers every slot ever used.
int32_t DS_CountLists() {
    return DS_Lists().CountLive();
}

int32_t DS_CountMaps() {
    return DS_Maps().CountLive();
}

int32_t DS_CountStacks() {
    return DS_Stacks().CountLive();
}

int32_t DS_CountQueues() {
    return DS_Queues().CountLive();
}

int32_t DS_CountGrids() {
    return DS_Grids().CountLive();
}

int32_t DS_CountPriorities() {
    return DS_Priorities().CountLive();
}

void DS_VisitObjectRoots(IGCRootVisitor& visitor) {
    // Keeps the map table and the maps' contents from changing under the walk when another thread
    // is building a map.
    DsMutexGuard guard(DsMutex());
    for (const DsKindOps& ops : kDsKinds)
        ops.visitObjects(visitor);
}

// All kinds mark into the same bitmap, one after another, under a single hold of the lock.
void DS_GCMarkAll(uint32_t* bitmap, int32_t bits) {
    DsMutexGuard guard(DsMutex());
    for (const DsKindOps& ops : kDsKinds)
        ops.gcMark(bitmap, bits);
}

// The one list is handed to every live structure in turn, in kDsKinds order.
void DS_GCCollectAll(GCObjectList* list) {
    DsMutexGuard guard(DsMutex());
    for (const DsKindOps& ops : kDsKinds)
        ops.gcCollect(list);
}

// Tables keep their capacity and count, and g_DsLastSerial is not reset here, so a serial kept
// from the ended run does not match a new structure that lands in the same slot.
void DataStructures_End() {
    DS_FreeAll();
}
