// The runner's instance world and target world (see Room_World.h).
#include "engine/Room/Room_World.h"

#include "engine/Code/Code_Variable.h"

#include <vector>

#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Link.h"
#include "engine/Collision/Collision.h"
#include "engine/Debug/Debug_GameData.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Graphics/Graphics_Support.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Physics/PhysicsWorld_Class.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Deferred.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/IO/LoadGame.h"
#include "engine/Javascript/JS_Runtime.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/ScriptObjects/InstanceServices.h"
#include "engine/Variable/Variable_Table.h"

namespace {

// Instance box changes reach the collision tree through CCollisionServices.
class CRunnerWorld final : public IInstanceWorld, public IInstanceTargets, public CCollisionServices {
public:
    bool Version2Runtime() override { return g_GameData.version2Runtime; }
    IPath* GetPath(int32_t index) override { return Path_Get(index); }
    ISprite* GetSprite(int32_t index) override { return Sprite_Get(index); }
    IPhysicsWorld* RoomPhysicsWorld() override { return Physics_CurrentWorld(); }
    InstanceDepthList* RoomInstanceList() override {
        CRoomData* room = Run_Room();
        return room != nullptr ? &room->instances : nullptr;
    }

    IObjectDefinition* FindObject(int32_t objectIndex) override { return Object_Find(objectIndex); }
    uint64_t PassCounter() override { return Event_PassCounter(); }
    int32_t InstanceVariableCount() override {
        // Without a code table, the data file's variable chunk (bytecode).
        const CompiledCodeInfo* info = CompiledCode_Info();
        return info != nullptr ? info->instanceVariableCount : VarName_GameInstanceCount();
    }
    void InstanceCleanup(CInstance* instance) override { Runner_RemoveFromDeferred(instance); }
    void RemoveFromCollision(CInstance* instance) override { Collision_RemoveInstance(instance); }
    // Each instance gets pairs of its own, so a property read or written by
    // name reaches the built-in variable with the instance as its self.
    void DefineBuiltinAccessors(CInstance* instance) override {
        for (int32_t i = 0; i < g_BuiltinVarCount; ++i) {
            const BuiltinVariable& v = g_BuiltinVars[i];
            if (v.name == nullptr || BuiltinVar_IsGlobalName(v.name)) continue;
            instance->AddObject(v.name, JS_MakeCppAccessorPair(v.getter, v.setter), JS_PROP_ENUMERABLE);
        }
    }

    // The running room's layers, for the instance's `layer` variable.
    bool FindLayer(int32_t id, bool* madeForDepth) override {
        const CRoomLayer* layer = Layer_FindById(Run_Room(), id);
        *madeForDepth = layer != nullptr && layer->dynamic;
        return layer != nullptr;
    }
    void LayerRemoveInstance(CInstance* instance) override { Layer_RemoveInstance(Run_Room(), instance); }
    void LayerAddInstance(int32_t id, CInstance* instance) override {
        CRoomData* room = Run_Room();
        Layer_AddInstanceToLayer(room, Layer_FindById(room, id), instance);
    }

    InstanceSpan RoomInstances() override {
        m_room.clear();
        if (CRoomData* room = Run_Room())
            for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
                m_room.push_back(at);
        return Span(m_room);
    }
    CInstance* FindInstance(int32_t id) override { return Instance_FindById(id); }
    const char* ObjectName(int32_t objectIndex) override {
        return Object_Exists(objectIndex) ? Object_GetName(objectIndex) : nullptr;
    }
    InstanceSpan ObjectInstances(int32_t objectIndex) override {
        m_object.clear();
        if (CObjectDef* def = Object_Find(objectIndex))
            for (ObjectInstanceNode* node = def->instances_all.head; node != nullptr; node = node->next)
                m_object.push_back(node->instance);
        return Span(m_object);
    }
    InstanceSpan DeferredQueue(int32_t which) override {
        return (which & 1) == 0 ? Deferred_ObjectChanges() : Deferred_Activations();
    }
    bool ObjectIsOrDescends(int32_t object, int32_t ancestor) override {
        if (object == ancestor) return Object_Exists(object);
        CObjectDef* def = Object_Find(object);
        return def != nullptr && def->HasAncestor(ancestor);
    }

private:
    static InstanceSpan Span(const std::vector<CInstance*>& v) {
        return InstanceSpan{v.data(), static_cast<int32_t>(v.size())};
    }
    std::vector<CInstance*> m_room;
    std::vector<CInstance*> m_object;
};

CRunnerWorld g_runnerWorld;

// The collector's roots that the room holds: with the collector on, an
// instance is reachable because the running room lists it, active or not.
// The instances that stand as self for layer and camera scripts, and for
// the debugger's watches, are in no list; their owners free them (at the
// end of the room, and of the game).
class CRoomRoots final : public IGCRootSource {
public:
    bool HasCurrentRoom() override { return Run_Room() != nullptr; }
    void VisitRoomRoots(IGCRootVisitor& visitor) override {
        if (CRoomData* room = Run_Room()) {
            for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
                visitor.Visit(at);
            for (CInstance* at = room->deactivated.first; at != nullptr; at = at->depthNext)
                visitor.Visit(at);
        }
        if (CInstance* self = Layer_ScriptInstance(false)) visitor.Visit(self);
        if (CInstance* self = CameraManager::ScriptInstance()) visitor.Visit(self);
        if (CInstance* self = Debug_WatchInstance(false)) visitor.Visit(self);
    }
    void VisitDataStructureRoots(IGCRootVisitor& visitor) override { DS_VisitObjectRoots(visitor); }
};

CRoomRoots g_roots;

} // namespace

void RoomWorld_Install() {
    Instance_SetWorld(&g_runnerWorld);
    Target_SetWorld(&g_runnerWorld);
    Instance_SetServices(&g_runnerWorld);
    GC_SetRootSource(&g_roots);
}

void RoomWorld_Uninstall() {
    if (Instance_World() == &g_runnerWorld) Instance_SetWorld(nullptr);
    if (Target_World() == &g_runnerWorld) Target_SetWorld(nullptr);
    Instance_SetServices(nullptr);
    GC_SetRootSource(nullptr);
}
