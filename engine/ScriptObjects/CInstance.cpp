// Instance construction, object binding and teardown. The instance state's
// meaning (motion, image, collision) belongs to the code that reads it; this
// file sets the defaults and makes sure an ending instance leaves every
// structure that points at it.
#include "engine/ScriptObjects/CInstance.h"

#include "engine/ScriptObjects/GarbageCollector.h"

namespace {

IInstanceWorld* g_instanceWorld = nullptr;

int32_t InstanceVariableCount() {
    return g_instanceWorld != nullptr ? g_instanceWorld->InstanceVariableCount() : 0;
}

void LinkToSelf(InstanceListHead& head) {
    head.first = &head;
    head.last = &head;
    head.count = 0;
}

} // namespace

void Instance_SetWorld(IInstanceWorld* world) {
    g_instanceWorld = world;
}
IInstanceWorld* Instance_World() {
    return g_instanceWorld;
}

CInstance::CInstance(float px, float py, int32_t instanceId, int32_t index, bool addToLists)
    : KKObjectBase(InstanceVariableCount(), VALUE_UNSET) {
    for (int32_t& a : alarms)
        a = -1;
    LinkToSelf(listHeads[0]);
    LinkToSelf(listHeads[1]);
    withLink.next = &withLink;
    withLink.previous = &withLink;
    withLink.ownerList = nullptr;
    creationPass = g_instanceWorld != nullptr ? g_instanceWorld->PassCounter() : 0;
    id = instanceId;

    SetObjectIndex(index, addToLists);
    x = px;
    y = py;
    xStart = xPrevious = px;
    yStart = yPrevious = py;

    GC_RegisterNewObject(this);
    if (GC_IsOn() && g_instanceWorld != nullptr) g_instanceWorld->DefineBuiltinAccessors(this);
    objectKind = OBJECT_KIND_INSTANCE;
}

CInstance::~CInstance() {
    if (g_instanceWorld != nullptr) g_instanceWorld->InstanceCleanup(this);
    if (physics != nullptr) {
        physics->Destroy();
        delete physics;
        physics = nullptr;
    }
    delete pathTimeline;
    pathTimeline = nullptr;
    if (g_instanceWorld != nullptr) g_instanceWorld->RemoveFromCollision(this);
    if (objectDef != nullptr) objectDef->RemoveInstance(this);
    Instance_FreeSkeleton(skeleton);
    skeleton = nullptr;
    // A deleted instance must not stay behind as a root in a remembered set.
    GC_ForgetObject(this);
    if (tableIndex >= 0) {
        GC_Table().Remove(tableIndex);
        tableIndex = -1;
    }
    if (g_instanceWorld != nullptr) g_instanceWorld->RemoveFromCollision(this);
}

void InstanceIdTable_DeleteAll(HashTable<CInstance>& table) {
    for (int32_t b = 0; b <= table.mask; ++b) {
        while (table.buckets[b].head != nullptr) {
            // The node's own key is the instance's id; going by the node
            // keeps the walk moving even over an inconsistent entry.
            CInstance* instance = table.buckets[b].head->value;
            table.Delete(table.buckets[b].head->key);
            delete instance;
        }
    }
    table.Clear(HashTable<CInstance>::CLEAR_DELETE);
}
