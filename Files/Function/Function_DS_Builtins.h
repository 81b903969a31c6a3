// Inside the data-structure family: each kind's registration table and the
// callbacks that the native entry points call as built-ins.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Builtin.h"

struct DsBuiltinEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t argumentCount; // -1: any number
};

// The kinds' tables in their registration order.
const DsBuiltinEntry* DS_ListBuiltins(int32_t* count);
const DsBuiltinEntry* DS_MapBuiltins(int32_t* count);

// Reads argument i as a structure index; the missing-structure error (and
// -1) when there is no such argument.
int32_t DS_IndexArg(int argc, ScriptValue* args, int32_t i);

void F_ds_list_destroy(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_ds_list_mark_as_map(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_ds_map_add(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_ds_map_add_list(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_ds_map_clear(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_ds_map_destroy(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
