// The built-in variable table: every built-in variable (x, alarm, room,
// argument0, ...) is a getter and an optional setter entered once at
// start-up; its id is its position in the table.
//
// Must stay true: ids are the registration order and never change while the
// process runs; a registered entry always has a getter; only the can-set
// byte decides whether a write reaches the setter; callers dispatch only
// ids in 0..count - 1.
#pragma once

#include <cstdint>

#include "engine/Code/ScriptValue.h"

class CInstance;

// Getters write the kind and payload of out (preset to unset by the caller)
// and answer true. Setters answer whether the value was taken.
using BuiltinVarGetter = bool (*)(CInstance* instance, int32_t arrayIndex, ScriptValue* out);
using BuiltinVarSetter = bool (*)(CInstance* instance, int32_t arrayIndex, const ScriptValue* value);

struct BuiltinVariable {
    char* name;
    BuiltinVarGetter getter;
    BuiltinVarSetter setter;
    uint8_t canSet;
};

constexpr int32_t kBuiltinVarCapacity = 500;

extern BuiltinVariable g_BuiltinVars[kBuiltinVarCapacity];
extern int32_t g_BuiltinVarCount;
// The count when the global section started; ids from it up ignore the
// instance they are given.
extern int32_t BuiltinVar_FirstGlobalId;

void BuiltinVar_Init();
void BuiltinVar_Register(const char* name, BuiltinVarGetter getter, BuiltinVarSetter setter);
// The id of the name, or -1.
int32_t BuiltinVar_Find(const char* name);
// The same with the name's hash as the name maps compute it (String_Hash
// without its sign bit, 0 taken as 1), for callers that hash it once.
int32_t BuiltinVar_FindHashed(const char* name, int32_t hash);
// BuiltinVar_FindHashed for many names at once: for each k below count,
// ids[p] with p = positions[k] takes the id of names[p] (hash hashes[p]).
void BuiltinVar_FindManyHashed(const char* const* names, const int32_t* hashes, const int32_t* positions,
                               int32_t count, int32_t* ids);
// The name of the id, or "<unknown built-in variable>".
const char* BuiltinVar_GetName(int32_t id);
void BuiltinVar_RegisterInstanceVariables();
void BuiltinVar_RegisterGlobalVariables();
void BuiltinVar_RegisterPlatformVariables();
// Frees the names, zeroes the table and its count, frees the global flags.
void BuiltinVar_Clear();
