// The deferred-change lists and their application (see Run_Deferred.h).
// Lists start with room for 32 entries and double.
#include "engine/Run/Run_Deferred.h"

#include <algorithm>
#include <vector>

#include "engine/Debug/Profiler.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Room_Class.h"
#include "base/List/PointerList.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

std::vector<CInstance*> g_activations;
std::vector<int32_t> g_particleDepths;
void (*g_particleHandler)(int32_t) = nullptr;

template <typename T> void Push(std::vector<T>& list, T item) {
    if (list.capacity() == 0) list.reserve(32);
    list.push_back(item);
}

InstanceSpan SpanOf(const PointerList& list) {
    return InstanceSpan{reinterpret_cast<CInstance* const*>(list.items), list.count};
}

// Removes every occurrence, keeping the order of the others.
void RemoveFrom(PointerList& list, CInstance* instance) {
    int32_t kept = 0;
    for (int32_t i = 0; i < list.count; ++i)
        if (list.items[i] != instance) list.items[kept++] = list.items[i];
    list.count = kept;
}

void ApplyObjectChanges() {
    PointerList& list = ObjectChangeList();
    // The instances' own step re-sorts through the room's depth list.
    for (int32_t i = 0; i < list.count; ++i)
        static_cast<CInstance*>(list.items[i])->UpdateObjectLists();
    list.Clear();
}

void ApplyDepthChanges(CRoomData* room) {
    PointerList& list = DepthChangeList();
    if (room != nullptr && g_GameData.version2Runtime) {
        for (int32_t i = 0; i < list.count; ++i)
            if (Room_Hooks().layerUpdateDepth != nullptr)
                Room_Hooks().layerUpdateDepth(room, static_cast<CInstance*>(list.items[i]));
    } else if (room != nullptr) {
        std::vector<CInstance*> moved;
        for (int32_t i = 0; i < list.count; ++i) {
            auto* instance = static_cast<CInstance*>(list.items[i]);
            if ((instance->instanceFlags & INSTANCE_DEACTIVATED) != 0) continue;
            room->UnlinkInstance(instance);
            moved.push_back(instance);
        }
        for (CInstance* instance : moved)
            room->InsertByDepth(instance);
    }
    list.Clear();
}

} // namespace

void Deferred_AddActivation(CInstance* instance) {
    Push(g_activations, instance);
}
void Deferred_AddObjectChange(CInstance* instance) {
    ObjectChangeList().AddUnique(instance);
}
void Deferred_AddDepthChange(CInstance* instance) {
    DepthChangeList().AddUnique(instance);
}
void Deferred_AddParticleDepthChange(int32_t particleSystem) {
    // A system moves once however often its depth changed in the step.
    if (std::find(g_particleDepths.begin(), g_particleDepths.end(), particleSystem) != g_particleDepths.end())
        return;
    Push(g_particleDepths, particleSystem);
}
void Deferred_RemoveParticleDepthChange(int32_t particleSystem) {
    std::erase(g_particleDepths, particleSystem);
}
InstanceSpan Deferred_Activations() {
    return InstanceSpan{g_activations.data(), static_cast<int32_t>(g_activations.size())};
}
InstanceSpan Deferred_ObjectChanges() {
    return SpanOf(ObjectChangeList());
}
InstanceSpan Deferred_DepthChanges() {
    return SpanOf(DepthChangeList());
}
void Deferred_SetParticleDepthHandler(void (*handler)(int32_t)) {
    g_particleHandler = handler;
}

void Runner_ApplyDeferred() {
    const bool profiled = Profiler::IsActive();
    if (profiled) Profiler::Push(Profiler::kRunner, Profiler::UpdateActiveLists);
    CRoomData* room = Run_Room();
    if (!g_activations.empty()) {
        if (room != nullptr) room->SyncActivation();
        g_activations.clear();
    }
    ApplyObjectChanges();
    ApplyDepthChanges(room);
    for (int32_t system : g_particleDepths)
        if (g_particleHandler != nullptr) g_particleHandler(system);
    g_particleDepths.clear();
    if (profiled) Profiler::Pop();
}

void Runner_RemoveFromDeferred(CInstance* instance) {
    if (!g_activations.empty()) std::erase(g_activations, instance);
    // A freed instance must not stay linked in the room, whichever list
    // the pending requests had left it in.
    if (Run_Room() != nullptr) Run_Room()->UnlinkInstance(instance);
    if (DepthChangeList().count > 0) RemoveFrom(DepthChangeList(), instance);
    if (ObjectChangeList().count > 0) RemoveFrom(ObjectChangeList(), instance);
}

void Deferred_ClearActivations() {
    g_activations.clear();
}

void Runner_ClearDeferred() {
    ObjectChangeList().Clear();
    DepthChangeList().Clear();
}
