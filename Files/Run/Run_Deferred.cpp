// The deferred-change lists and their application (see Run_Deferred.h).
// Lists start with room for 32 entries and double.
#include "Files/Run/Run_Deferred.h"

#include <algorithm>

#include "Files/IO/LoadGame.h"
#include "Files/Room/Room_Class.h"
#include "Platform/ScriptObjects/CInstance.h"

namespace {

// Holds requested instance and particle changes until Runner_ApplyDeferred carries them out in a
// fixed order: activations, object changes, depth changes, then particle depths. The add calls
// fill four shared lists in request order, and applying empties them even when no room or handler
// is there to act. The instance lists hold bare pointers, so an instance must pass through
// Runner_RemoveFromDeferred before it is freed.
std::vector<CInstance*> g_activations;
std::vector<CInstance*> g_objectChanges;
std::vector<CInstance*> g_depthChanges;
std::vector<int32_t> g_particleDepths;
void (*g_particleHandler)(int32_t) = nullptr;

template <typename T> void Push(std::vector<T>& list, T item) {
    if (list.capacity() == 0) list.reserve(32);
    list.push_back(item);
}

// The search is linear and keeps the first request's place, so a repeated request does not move an
// instance back.
template <typename T> void PushOnce(std::vector<T>& list, T item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) Push(list, item);
}

// Takes out every match, which matters for activations, as those may hold an instance twice.
void RemoveKeepingOrder(std::vector<CInstance*>& list, CInstance* instance) {
    std::erase(list, instance);
}

void ApplyObjectChanges(CRoomData* room) {
    for (CInstance* instance : g_objectChanges) {
        // Clearing the old object marks the move as done, so a later pass does not remove the
        // instance from it again.
        if (instance->previousObjectDef != nullptr) {
            instance->previousObjectDef->RemoveInstance(instance);
            instance->previousObjectDef = nullptr;
        }
        if (instance->objectDef != nullptr) instance->objectDef->AddInstance(instance);
        // Relinking puts the instance where its depth now belongs; a deactivated one is not put
        // into the room's list here.
        if (room != nullptr && (instance->instanceFlags & INSTANCE_DEACTIVATED) == 0) {
            room->UnlinkInstance(instance);
            room->InsertByDepth(instance);
        }
    }
    g_objectChanges.clear();
}

void ApplyDepthChanges(CRoomData* room) {
    if (room == nullptr) {
        g_depthChanges.clear();
        return;
    }
    if (g_GameData.version2Runtime) {
        for (CInstance* instance : g_depthChanges)
            if (Room_Hooks().layerUpdateDepth != nullptr) Room_Hooks().layerUpdateDepth(room, instance);
    } else {
        // All moved instances are unlinked before the first is inserted, so no insertion is placed
        // against a neighbour whose own position is out of date.
        std::vector<CInstance*> moved;
        for (CInstance* instance : g_depthChanges) {
            if ((instance->instanceFlags & INSTANCE_DEACTIVATED) != 0) continue;
            room->UnlinkInstance(instance);
            moved.push_back(instance);
        }
        for (CInstance* instance : moved)
            room->InsertByDepth(instance);
    }
    g_depthChanges.clear();
}

} // namespace

void Deferred_AddActivation(CInstance* instance) {
    Push(g_activations, instance);
}
void Deferred_AddObjectChange(CInstance* instance) {
    PushOnce(g_objectChanges, instance);
}
void Deferred_AddDepthChange(CInstance* instance) {
    PushOnce(g_depthChanges, instance);
}
void Deferred_AddParticleDepthChange(int32_t particleSystem) {
    Push(g_particleDepths, particleSystem);
}
const std::vector<CInstance*>& Deferred_Activations() {
    return g_activations;
}
const std::vector<CInstance*>& Deferred_ObjectChanges() {
    return g_objectChanges;
}
const std::vector<CInstance*>& Deferred_DepthChanges() {
    return g_depthChanges;
}
void Deferred_SetParticleDepthHandler(void (*handler)(int32_t)) {
    g_particleHandler = handler;
}

void Runner_ApplyDeferred() {
    CRoomData* room = Run_Room();
    if (!g_activations.empty()) {
        // One call covers all pending activations; the list only tells that there are some.
        if (room != nullptr) room->SyncActivation();
        g_activations.clear();
    }
    ApplyObjectChanges(room);
    ApplyDepthChanges(room);
    for (int32_t system : g_particleDepths)
        if (g_particleHandler != nullptr) g_particleHandler(system);
    g_particleDepths.clear();
}

void Runner_RemoveFromDeferred(CInstance* instance) {
    if (!g_activations.empty()) RemoveKeepingOrder(g_activations, instance);
    // A freed instance must not stay linked in the room, whichever list
    // the pending requests had left it in.
    if (Run_Room() != nullptr) Run_Room()->UnlinkInstance(instance);
    if (!g_depthChanges.empty()) RemoveKeepingOrder(g_depthChanges, instance);
    if (!g_objectChanges.empty()) RemoveKeepingOrder(g_objectChanges, instance);
}

void Deferred_ClearActivations() {
    g_activations.clear();
}

// Activations and particle depths stay pending; activations have their own clearing call.
void Runner_ClearDeferred() {
    g_objectChanges.clear();
    g_depthChanges.clear();
}
