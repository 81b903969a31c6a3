// Variable access by variable id: on one instance, on every instance a
// target names, on the global object; the checked read that turns a miss
// into the runtime's messages; the global flag table.
//
// Must stay true: ids 0..9999 go to the built-in variable table (only ids
// below its count are dispatched), ids from 100000 to slot id - 100000;
// reads leave out unset when they miss; writing a read-only built-in
// variable is ignored (false, no message).
#pragma once

#include <cstdint>

#include "engine/Code/ScriptValue.h"

class CInstance;
class KKObjectBase;

// Target codes.
constexpr int32_t kTargetSelf = -1;
constexpr int32_t kTargetOther = -2;
constexpr int32_t kTargetAll = -3;
constexpr int32_t kTargetNoOne = -4;
constexpr int32_t kInstanceIdBase = 100000;

struct InstanceSpan {
    CInstance* const* items;
    int32_t count;
};

// What the rooms and objects give the target look-ups; the room subsystem
// implements it and tests install fakes.
class IInstanceTargets {
public:
    virtual ~IInstanceTargets() = default;
    // The current room's instance list, in list order (empty without a room).
    virtual InstanceSpan RoomInstances() = 0;
    // The instance of that id, or null.
    virtual CInstance* FindInstance(int32_t id) = 0;
    // Object name, or null when there is no such object.
    virtual const char* ObjectName(int32_t objectIndex) = 0;
    // The object's instance list: its own and its descendants' instances in
    // the order they were added.
    virtual InstanceSpan ObjectInstances(int32_t objectIndex) = 0;
    // The room's two deferred instance queues (0 and 1).
    virtual InstanceSpan DeferredQueue(int32_t which) = 0;
    // True when object is ancestor or one of its descendants.
    virtual bool ObjectIsOrDescends(int32_t object, int32_t ancestor) = 0;
};
void Target_SetWorld(IInstanceTargets* world);
IInstanceTargets* Target_World();

// Neither destroyed nor deactivated.
bool Instance_Counts(const CInstance* instance);

bool Instance_GetVariable(CInstance* instance, int32_t id, int32_t arrayIndex, ScriptValue* out);
bool Instance_SetVariable(CInstance* instance, int32_t id, int32_t arrayIndex, const ScriptValue* value);

bool Target_GetVariable(int32_t target, int32_t id, int32_t arrayIndex, ScriptValue* out);
bool Target_GetVariableSlot(int32_t target, int32_t slot, int32_t arrayIndex, ScriptValue* out);
bool Target_SetVariable(int32_t target, int32_t id, int32_t arrayIndex, const ScriptValue* value);
bool Target_SetVariableSlot(int32_t target, int32_t slot, int32_t arrayIndex, const ScriptValue* value);
const char* Target_ObjectName(int32_t target);
bool Target_NotFound();

// Reads through Target_GetVariable and raises the runtime error that
// explains a miss. current is the instance named in the message for -1.
void VM_GetVariableChecked(int32_t target, int32_t id, int32_t arrayIndex, ScriptValue* out,
                           CInstance* current = nullptr);

bool Global_GetVariable(int32_t id, int32_t arrayIndex, ScriptValue* out);
void Global_SetVariable(int32_t id, int32_t arrayIndex, const ScriptValue* value);

// The bytecode interpreter's scope chain: from its current scope object
// along each object's prototype link.
void ScopeChain_SetHead(KKObjectBase* scope);
KKObjectBase* ScopeChain_Head();
// How accessor pairs (object kind 2) found in a cell are called; the object
// runtime installs them. Without them the pair itself is the value.
using ScopeChain_AccessorGet = void (*)(KKObjectBase* scope, KKObjectBase* pair, ScriptValue* out);
using ScopeChain_AccessorSet = void (*)(KKObjectBase* scope, KKObjectBase* pair, const ScriptValue* value);
void ScopeChain_SetAccessorHooks(ScopeChain_AccessorGet get, ScopeChain_AccessorSet set);
bool ScopeChain_GetVariable(int32_t id, int32_t arrayIndex, ScriptValue* out);
void ScopeChain_WriteVariable(int32_t id, int32_t arrayIndex, const ScriptValue* value);
bool ScopeChain_DeleteVariable(int32_t id, int32_t arrayIndex);

uint8_t GlobalFlags_Get(int32_t id);
void GlobalFlags_Create();
void GlobalFlags_Free();
// The table itself (the saved game stores and restores it), or null.
uint8_t* GlobalFlags_Table();
// The table's size in bytes (0 without a table); a resize to 0 or less frees
// it, any other size makes a zero-filled table of that size.
int32_t GlobalFlags_Count();
void GlobalFlags_Resize(int32_t count);
constexpr int32_t kGlobalFlagCount = 10000;
