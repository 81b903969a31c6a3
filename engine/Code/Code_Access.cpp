// Variable access by variable id on instances, targets and the global
// object, and the checked read with its three messages.
//
// Must stay true: a built-in id outside the table is never dispatched;
// user slots are addressed without a check against the slot count (the
// compiled code's slots are below it by construction) except that an
// object with no slots has no user variables; writes of an object's
// variables happen with that object on the collector's context stack.
#include "engine/Code/Code_Access.h"

#include <cstring>

#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_Variable.h"
#include "engine/Variable/Variable_Table.h"
#include "base/MemoryManager.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"

ScriptValue* ScriptValue_MakeMethodObject(ScriptValue* value);

namespace {

IInstanceTargets* g_world = nullptr;
KKObjectBase* g_scopeHead = nullptr;
ScopeChain_AccessorGet g_accessorGet = nullptr;
ScopeChain_AccessorSet g_accessorSet = nullptr;
bool g_notFound = false;
uint8_t* g_globalFlags = nullptr;
int32_t g_globalFlagCount = 0;

constexpr uint32_t kNewGlobalFlags = JS_PROP_ENUMERABLE | JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE;

InstanceSpan Empty() {
    return InstanceSpan{nullptr, 0};
}
InstanceSpan Room() {
    return g_world != nullptr ? g_world->RoomInstances() : Empty();
}
InstanceSpan ObjectList(int32_t object) {
    return g_world != nullptr ? g_world->ObjectInstances(object) : Empty();
}
InstanceSpan Queue(int32_t which) {
    return g_world != nullptr ? g_world->DeferredQueue(which) : Empty();
}
CInstance* ById(int32_t id) {
    return g_world != nullptr ? g_world->FindInstance(id) : nullptr;
}
bool IsOrDescends(const CInstance* instance, int32_t object) {
    return g_world != nullptr && g_world->ObjectIsOrDescends(instance->objectIndex, object);
}

bool IsBuiltinId(int32_t id) {
    return id < kUserVarBase;
}

// A built-in id the global object and the scope chain can dispatch: one of
// the table's global section, whose accessors take no instance. Those of
// the instance section (x, alarm, depth, ...) act on the instance they are
// given, and there is none here: such a variable reads unset and takes no
// value, as variable_global_get and variable_global_set treat its name.
bool IsGlobalBuiltin(int32_t id) {
    return id >= BuiltinVar_FirstGlobalId && id >= 0 && id < g_BuiltinVarCount;
}

// Whether a built-in variable can be read or set on this self: the global
// built-ins on any, an instance's own only on an instance. Code run on the
// global object (room code, layer and camera scripts, when the header asks
// for it) has no instance fields behind its self: an instance built-in
// there reads as unset and takes no value, where its accessor would reach
// past the end of the object.
bool HasInstanceFields(const CInstance* instance, int32_t id) {
    return instance == nullptr || instance->objectKind == OBJECT_KIND_INSTANCE || IsGlobalBuiltin(id);
}

void PresetUnset(ScriptValue* out) {
    ScriptValue_Release(out);
    ScriptValue_InitUnset(out);
}

// An object with no slots has no user variables: a read by slot number
// finds nothing there (out stays unset).
void ReadSlot(CInstance* instance, int32_t slot, int32_t arrayIndex, ScriptValue* out) {
    PresetUnset(out);
    if (instance->slotCount == 0) return;
    ScriptValue_GetIndexed(out, instance->GetSlot(slot), arrayIndex);
}

void WriteSlot(KKObjectBase* object, int32_t slot, int32_t arrayIndex, const ScriptValue* value) {
    GC_PushContext(object);
    ScriptValue_SetIndexed(object->GetSlot(slot), value, arrayIndex);
    GC_PopContext();
}

// A write by slot number into an object with no slots does nothing.
void WriteSlotIfAny(KKObjectBase* object, int32_t slot, int32_t arrayIndex, const ScriptValue* value) {
    if (object->slotCount != 0) WriteSlot(object, slot, arrayIndex, value);
}

// An instance named by its id counts unless it is destroyed: a deactivated
// one is still reached.
bool Living(const CInstance* instance) {
    return instance != nullptr && (instance->instanceFlags & INSTANCE_DESTROYED) == 0;
}

// The first instance that counts for the target, reading as the target
// look-ups do; null when none.
CInstance* FirstCounting(int32_t target) {
    if (target == kTargetAll) {
        InstanceSpan room = Room();
        for (int32_t i = 0; i < room.count; ++i)
            if (Instance_Counts(room.items[i])) return room.items[i];
        return nullptr;
    }
    if (target >= kInstanceIdBase) {
        CInstance* instance = ById(target);
        return Living(instance) ? instance : nullptr;
    }
    if (target < 0) return nullptr;
    InstanceSpan list = ObjectList(target);
    for (int32_t i = 0; i < list.count; ++i)
        if (Instance_Counts(list.items[i])) return list.items[i];
    for (int32_t q = 0; q < 2; ++q) {
        InstanceSpan queue = Queue(q);
        for (int32_t i = 0; i < queue.count; ++i)
            if (Instance_Counts(queue.items[i]) && IsOrDescends(queue.items[i], target))
                return queue.items[i];
    }
    return nullptr;
}

// An unset variable named like a built-in function reads as a method value
// that calls it.
bool MethodForBuiltinName(const char* name, ScriptValue* out) {
    int32_t callable = -1;
    BuiltinFunction* entry = nullptr;
    if (!Builtin_ResolveName(name, &callable) || !Builtin_GetEntry(callable, &entry, nullptr, nullptr))
        return false;
    if (ScriptValue_MakeMethodObject(out) == nullptr) return false;
    // The two routine shapes differ only in how the result and the instances
    // are typed; they are passed the same way.
    static_cast<CScriptRef*>(out->obj)->nativeCall =
        reinterpret_cast<NativeCallRoutine>(reinterpret_cast<void (*)()>(entry->callback));
    return true;
}

bool IsAccessorPair(const ScriptValue* value) {
    return value->Kind() == VALUE_OBJECT && value->obj != nullptr &&
           value->obj->objectKind == OBJECT_KIND_ACCESSOR_PAIR;
}

// The first object of the chain whose cell of the slot is set, with that
// cell; null when none.
KKObjectBase* FirstHolding(int32_t slot, ScriptValue** cellOut) {
    for (KKObjectBase* object = g_scopeHead; object != nullptr; object = object->outerScope) {
        if (object->slotCount == 0) continue;
        ScriptValue* cell = object->FindSlot(slot);
        if (cell != nullptr && cell->Kind() != VALUE_UNSET) {
            *cellOut = cell;
            return object;
        }
    }
    return nullptr;
}

} // namespace

void Target_SetWorld(IInstanceTargets* world) {
    g_world = world;
}

IInstanceTargets* Target_World() {
    return g_world;
}

bool Instance_Counts(const CInstance* instance) {
    return instance != nullptr &&
           (instance->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0;
}

bool Instance_GetVariable(CInstance* instance, int32_t id, int32_t arrayIndex, ScriptValue* out) {
    PresetUnset(out);
    if (IsBuiltinId(id)) {
        if (id < 0 || id >= g_BuiltinVarCount || !HasInstanceFields(instance, id)) return false;
        return g_BuiltinVars[id].getter(instance, arrayIndex, out);
    }
    if (instance->slotCount == 0) return false;
    ScriptValue* cell = instance->FindSlot(id - kUserVarBase);
    if (cell == nullptr) return false;
    return ScriptValue_GetIndexed(out, cell, arrayIndex);
}

bool Instance_SetVariable(CInstance* instance, int32_t id, int32_t arrayIndex, const ScriptValue* value) {
    if (IsBuiltinId(id)) {
        if (id < 0 || id >= g_BuiltinVarCount || !g_BuiltinVars[id].canSet || !HasInstanceFields(instance, id))
            return false;
        return g_BuiltinVars[id].setter(instance, arrayIndex, value);
    }
    if (instance->slotCount == 0) return true;
    WriteSlot(instance, id - kUserVarBase, arrayIndex, value);
    return true;
}

bool Target_GetVariable(int32_t target, int32_t id, int32_t arrayIndex, ScriptValue* out) {
    g_notFound = false;
    CInstance* instance = FirstCounting(target);
    if (instance == nullptr) {
        PresetUnset(out);
        // Self and other name no instances here (their callers pass the
        // instances themselves): their read fails as a failed get, without
        // saying that no instance was found.
        g_notFound = target != kTargetSelf && target != kTargetOther;
        return false;
    }
    return Instance_GetVariable(instance, id, arrayIndex, out);
}

bool Target_GetVariableSlot(int32_t target, int32_t slot, int32_t arrayIndex, ScriptValue* out) {
    CInstance* instance = nullptr;
    if (target >= 0 && target < kInstanceIdBase) {
        // Only instances of the object itself count in the deferred queues.
        InstanceSpan list = ObjectList(target);
        for (int32_t i = 0; i < list.count && instance == nullptr; ++i)
            if (Instance_Counts(list.items[i])) instance = list.items[i];
        for (int32_t q = 0; q < 2 && instance == nullptr; ++q) {
            InstanceSpan queue = Queue(q);
            for (int32_t i = 0; i < queue.count && instance == nullptr; ++i)
                if (Instance_Counts(queue.items[i]) && queue.items[i]->objectIndex == target)
                    instance = queue.items[i];
        }
    } else {
        instance = FirstCounting(target);
    }
    if (instance == nullptr) return false;
    ReadSlot(instance, slot, arrayIndex, out);
    return true;
}

bool Target_SetVariable(int32_t target, int32_t id, int32_t arrayIndex, const ScriptValue* value) {
    bool result = false;
    bool wrote = false;
    auto write = [&](CInstance* instance) {
        result = Instance_SetVariable(instance, id, arrayIndex, value);
        wrote = true;
    };
    if (target == kTargetAll) {
        InstanceSpan room = Room();
        for (int32_t i = 0; i < room.count; ++i)
            if (Instance_Counts(room.items[i])) write(room.items[i]);
    } else if (target >= kInstanceIdBase) {
        CInstance* instance = ById(target);
        if (Living(instance)) write(instance);
    } else if (target >= 0) {
        InstanceSpan list = ObjectList(target);
        for (int32_t i = 0; i < list.count; ++i)
            if (Instance_Counts(list.items[i])) write(list.items[i]);
        for (int32_t q = 0; q < 2; ++q) {
            InstanceSpan queue = Queue(q);
            for (int32_t i = 0; i < queue.count; ++i)
                if (Instance_Counts(queue.items[i]) && IsOrDescends(queue.items[i], target))
                    write(queue.items[i]);
        }
    } else {
        return false;
    }
    if (!wrote) {
        if (target == kTargetAll || target >= kInstanceIdBase) {
            VM_Error("Unable to find any instance for object index '%d'", target);
        } else {
            const char* name = g_world != nullptr ? g_world->ObjectName(target) : nullptr;
            VM_Error("Unable to find any instance for object index '%d' name '%s'", target,
                     name != nullptr ? name : "(null)");
        }
    }
    return result;
}

bool Target_SetVariableSlot(int32_t target, int32_t slot, int32_t arrayIndex, const ScriptValue* value) {
    if (target == kTargetAll) {
        InstanceSpan room = Room();
        for (int32_t i = 0; i < room.count; ++i)
            if (Instance_Counts(room.items[i])) WriteSlotIfAny(room.items[i], slot, arrayIndex, value);
    } else if (target >= kInstanceIdBase) {
        CInstance* instance = ById(target);
        if (Living(instance)) WriteSlotIfAny(instance, slot, arrayIndex, value);
    } else if (target >= 0) {
        InstanceSpan list = ObjectList(target);
        for (int32_t i = 0; i < list.count; ++i)
            if (Instance_Counts(list.items[i])) WriteSlotIfAny(list.items[i], slot, arrayIndex, value);
        InstanceSpan queue = Queue(0);
        for (int32_t i = 0; i < queue.count; ++i)
            if (Instance_Counts(queue.items[i]) && queue.items[i]->objectIndex == target)
                WriteSlotIfAny(queue.items[i], slot, arrayIndex, value);
    } else {
        return false;
    }
    return true;
}

const char* Target_ObjectName(int32_t target) {
    const char* name = nullptr;
    if (target == kTargetAll) {
        CInstance* first = FirstCounting(kTargetAll);
        if (first == nullptr)
            g_notFound = true;
        else if (g_world != nullptr)
            name = g_world->ObjectName(first->objectIndex);
    } else if (target >= kInstanceIdBase) {
        CInstance* instance = ById(target);
        if (Living(instance) && g_world != nullptr) name = g_world->ObjectName(instance->objectIndex);
    } else if (target >= 0) {
        // An object index names its object, or no object at all.
        name = g_world != nullptr ? g_world->ObjectName(target) : nullptr;
        if (name == nullptr) name = "<undefined>";
    }
    return name != nullptr ? name : "<unknown_object>";
}

bool Target_NotFound() {
    return g_notFound;
}

void VM_GetVariableChecked(int32_t target, int32_t id, int32_t arrayIndex, ScriptValue* out,
                           CInstance* current) {
    if (Target_GetVariable(target, id, arrayIndex, out)) return;
    const ArrayIndexError& index = Array_IndexError();
    if (index.set) {
        VM_Error("Variable Index [%d,%d] out of range [%d,%d] - %d.%d(%d,%d)", index.row, index.column,
                 index.rowCount, index.rowSize, target, id, id, arrayIndex);
    } else if (g_notFound) {
        VM_Error("Unable to find any instance for object index '%d' name '%s'", target,
                 Target_ObjectName(target));
    } else {
        const int32_t named = (target == kTargetSelf && current != nullptr) ? current->id : target;
        VM_Error("Variable Get %d (%d, %d)", named, id, arrayIndex);
    }
}

bool Global_GetVariable(int32_t id, int32_t arrayIndex, ScriptValue* out) {
    PresetUnset(out);
    if (IsBuiltinId(id)) {
        if (!IsGlobalBuiltin(id)) return false;
        return g_BuiltinVars[id].getter(nullptr, arrayIndex, out);
    }
    KKObjectBase* global = GC_GlobalObject();
    if (global == nullptr || global->slotCount == 0) return false;
    const bool found = ScriptValue_GetIndexed(out, global->GetSlot(id - kUserVarBase), arrayIndex);
    if (out->Kind() == VALUE_UNSET && MethodForBuiltinName(VarName_NameOf(nullptr, -5, id), out)) return true;
    return found;
}

void Global_SetVariable(int32_t id, int32_t arrayIndex, const ScriptValue* value) {
    KKObjectBase* global = GC_GlobalObject();
    if (IsBuiltinId(id)) {
        if (IsGlobalBuiltin(id) && g_BuiltinVars[id].canSet) g_BuiltinVars[id].setter(nullptr, arrayIndex, value);
        return;
    }
    if (global == nullptr) return;
    GC_PushContext(global);
    ScriptValue* cell = global->GetSlot(id - kUserVarBase);
    const bool wasUnset = cell->Kind() == VALUE_UNSET;
    const uint32_t attributes = wasUnset ? kNewGlobalFlags : (cell->flags & kNewGlobalFlags);
    ScriptValue_SetIndexed(cell, value, arrayIndex);
    cell->flags = (cell->flags & ~kNewGlobalFlags) | attributes;
    GC_PopContext();
}

uint8_t GlobalFlags_Get(int32_t id) {
    const int32_t slot = id - kUserVarBase;
    if (g_globalFlags == nullptr || slot < 0 || slot >= g_globalFlagCount) return 0;
    return g_globalFlags[slot];
}

void GlobalFlags_Create() {
    GlobalFlags_Free();
    g_globalFlags = static_cast<uint8_t*>(MM_ALLOC(kGlobalFlagCount, "Files/Code/Code_Variable"));
    g_globalFlagCount = kGlobalFlagCount;
}

void GlobalFlags_Resize(int32_t count) {
    GlobalFlags_Free();
    if (count <= 0) return;
    g_globalFlags = static_cast<uint8_t*>(MM_ALLOC(static_cast<size_t>(count), "Files/Code/Code_Variable"));
    g_globalFlagCount = count;
}

int32_t GlobalFlags_Count() {
    return g_globalFlags != nullptr ? g_globalFlagCount : 0;
}

void GlobalFlags_Free() {
    MemoryManager::Release(g_globalFlags);
    g_globalFlags = nullptr;
    g_globalFlagCount = 0;
}

uint8_t* GlobalFlags_Table() {
    return g_globalFlags;
}

void ScopeChain_SetHead(KKObjectBase* scope) {
    g_scopeHead = scope;
}

KKObjectBase* ScopeChain_Head() {
    return g_scopeHead;
}

void ScopeChain_SetAccessorHooks(ScopeChain_AccessorGet get, ScopeChain_AccessorSet set) {
    g_accessorGet = get;
    g_accessorSet = set;
}

bool ScopeChain_GetVariable(int32_t id, int32_t arrayIndex, ScriptValue* out) {
    PresetUnset(out);
    if (IsBuiltinId(id)) {
        if (!IsGlobalBuiltin(id)) return false;
        return g_BuiltinVars[id].getter(nullptr, arrayIndex, out);
    }
    const int32_t slot = id - kUserVarBase;
    for (KKObjectBase* object = g_scopeHead; object != nullptr && out->Kind() == VALUE_UNSET;
         object = object->outerScope) {
        if (object->slotCount != 0) ScriptValue_GetIndexed(out, object->GetSlot(slot), arrayIndex);
    }
    if (IsAccessorPair(out) && g_accessorGet != nullptr) {
        ScriptValue pair = *out;
        PresetUnset(out);
        g_accessorGet(g_scopeHead, pair.obj, out);
    }
    if (out->Kind() == VALUE_UNSET) return MethodForBuiltinName(VarName_NameOf(nullptr, -1, id), out);
    return true;
}

void ScopeChain_WriteVariable(int32_t id, int32_t arrayIndex, const ScriptValue* value) {
    if (IsBuiltinId(id)) {
        if (IsGlobalBuiltin(id) && g_BuiltinVars[id].canSet) g_BuiltinVars[id].setter(nullptr, arrayIndex, value);
        return;
    }
    const int32_t slot = id - kUserVarBase;
    ScriptValue* cell = nullptr;
    KKObjectBase* object = FirstHolding(slot, &cell);
    if (object == nullptr) {
        object = g_scopeHead;
        if (object == nullptr) return;
        cell = object->GetSlot(slot);
    }
    if (IsAccessorPair(cell) && g_accessorSet != nullptr) {
        g_accessorSet(g_scopeHead, cell->obj, value);
        return;
    }
    GC_PushContext(object);
    const bool wasUnset = cell->Kind() == VALUE_UNSET;
    const uint32_t attributes = wasUnset ? kNewGlobalFlags : (cell->flags & kNewGlobalFlags);
    ScriptValue_SetIndexed(cell, value, arrayIndex);
    cell->flags = (cell->flags & ~kNewGlobalFlags) | attributes;
    GC_PopContext();
}

bool ScopeChain_DeleteVariable(int32_t id, int32_t /*arrayIndex*/) {
    if (IsBuiltinId(id)) return false;
    ScriptValue* cell = nullptr;
    if (FirstHolding(id - kUserVarBase, &cell) == nullptr) return true;
    if ((cell->flags & JS_PROP_CONFIGURABLE) == 0) return false;
    ScriptValue_Release(cell);
    cell->i64 = 0;
    cell->flags = 0;
    cell->kind = VALUE_UNSET;
    return true;
}
