// Inside the data-structure family: each kind's registration table and the
// callbacks that the native entry points call as built-ins.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Builtin.h"
#include "engine/Function/Function_DS_Registry.h"

struct DsBuiltinEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t argumentCount; // -1: any number
};

// The kinds' tables in their registration order.
const DsBuiltinEntry* DS_StackBuiltins(int32_t* count);
const DsBuiltinEntry* DS_QueueBuiltins(int32_t* count);
const DsBuiltinEntry* DS_ListBuiltins(int32_t* count);
const DsBuiltinEntry* DS_MapBuiltins(int32_t* count);
// The machine-bound map files, registered after the other map built-ins.
const DsBuiltinEntry* DS_MapSecureBuiltins(int32_t* count);
const DsBuiltinEntry* DS_PriorityBuiltins(int32_t* count);
const DsBuiltinEntry* DS_GridBuiltins(int32_t* count);
// The grid's built-ins come in three runs to keep the registration order:
// the whole-grid and cell ones, those over rectangles, disks and grid
// regions (with ds_grid_get among them), then shuffle, write, read, sort.
const DsBuiltinEntry* DS_GridRegionBuiltins(int32_t* count);
const DsBuiltinEntry* DS_GridTailBuiltins(int32_t* count);
void F_ds_grid_get_checked(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
// Lets the motion-planning grids copy themselves into a grid.
void DS_InstallGridHooks();

// Reads argument i as a structure index; the missing-structure error (and
// -1) when there is no such argument.
int32_t DS_IndexArg(int argc, ScriptValue* args, int32_t i);

// The structure that argument i names in a kind's table; the
// missing-structure error (and null) when there is none.
template <typename T>
[[gnu::always_inline]] inline T* DS_StructureArg(DsTable<T>& table, int argc, ScriptValue* args, int32_t i) {
    T* structure = argc > i ? table.Get(Arg_GetInt32(args, i)) : nullptr;
    if (structure == nullptr) [[unlikely]]
        DS_ReportMissing();
    return structure;
}

// The destroy built-in of the kinds whose second destroy is an error:
// stacks, queues, grids and priority queues.
template <typename T> void DS_DestroyArg(DsTable<T>& table, int argc, ScriptValue* args) {
    T* structure = argc > 0 ? table.Take(Arg_GetInt32(args, 0)) : nullptr;
    if (structure == nullptr) {
        DS_ReportMissing();
        return;
    }
    delete structure;
}

// A kind's table as the registry hands it to its registration.
template <size_t N> const DsBuiltinEntry* DS_Entries(const DsBuiltinEntry (&entries)[N], int32_t* count) {
    *count = static_cast<int32_t>(N);
    return entries;
}

void F_ds_list_destroy(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_ds_list_mark_as_map(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_ds_map_add(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_ds_map_add_list(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_ds_map_clear(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_ds_map_destroy(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
