// Game object instances: a KKObjectBase with the built-in instance state
// (position, image, motion, alarms, bounding box) as C++ fields. Everything
// an instance gets from later subsystems (its object definition, the room's
// collision tree, physics, skeletons, path records and the runner's clean-up
// hook) is reached through the small interfaces below, which those
// subsystems implement; tests install fakes.
//
// What must stay true: an instance is registered in the collector's table
// from construction until its destructor, which takes it out of the table,
// the remembered sets, the collision tree and its object's instance lists.
#pragma once

#include <cstdint>

#include "Platform/Hash/HashTable.h"
#include "Platform/ScriptObjects/KKObjectBase.h"

class CInstance;

// InstanceFlags
constexpr uint32_t INSTANCE_DESTROYED = 0x1;
constexpr uint32_t INSTANCE_DEACTIVATED = 0x2;
constexpr uint32_t INSTANCE_BBOX_STALE = 0x8;
constexpr uint32_t INSTANCE_VISIBLE = 0x10;
constexpr uint32_t INSTANCE_SOLID = 0x20;
constexpr uint32_t INSTANCE_PERSISTENT = 0x40;
constexpr uint32_t INSTANCE_PRECISE_MASK = 0x200;
constexpr uint32_t INSTANCE_ON_LAYER = 0x400;
constexpr uint32_t INSTANCE_TIMELINE_RUNNING = 0x800;
constexpr uint32_t INSTANCE_TIMELINE_LOOPS = 0x1000;
constexpr uint32_t INSTANCE_SIMPLE_DRAW = 0x4000;
constexpr uint32_t INSTANCE_IN_COLLISION_TREE = 0x8000;

// The object definition of an instance (CObjectDef implements it).
class IObjectDefinition {
public:
    virtual ~IObjectDefinition() = default;
    virtual int32_t SpriteIndex() const = 0;
    virtual int32_t MaskIndex() const = 0;
    virtual float Depth() const = 0;
    // The instance flags an object gives its instances (visible, solid,
    // persistent).
    virtual uint32_t InstanceFlags() const = 0;
    virtual void AddInstance(CInstance* instance) = 0;
    virtual void RemoveInstance(CInstance* instance) = 0;
};

// Records owned by other subsystems that an instance deletes when it ends.
class IInstancePhysics {
public:
    virtual ~IInstancePhysics() = default;
    virtual void Destroy() = 0;
};
class ISkeletonInstance {
public:
    virtual ~ISkeletonInstance() = default;
    virtual void Free() = 0;
};
class IPathTimelineState {
public:
    virtual ~IPathTimelineState() = default;
};

// What the runner, the rooms and the collision tree give every instance.
class IInstanceWorld {
public:
    virtual ~IInstanceWorld() = default;
    virtual IObjectDefinition* FindObject(int32_t objectIndex) = 0;
    virtual uint64_t PassCounter() = 0;
    virtual int32_t InstanceVariableCount() = 0;
    // The runner's per-instance clean-up hook.
    virtual void InstanceCleanup(CInstance* instance) = 0;
    virtual void RemoveFromCollision(CInstance* instance) = 0;
    // With the collector on: one accessor property per built-in variable
    // that is not a global name.
    virtual void DefineBuiltinAccessors(CInstance* instance) = 0;
};
void Instance_SetWorld(IInstanceWorld* world);
IInstanceWorld* Instance_World();

struct InstanceListHead {
    void* first;
    void* last;
    int32_t count;
};
struct InstanceWithLink {
    InstanceWithLink* next;
    InstanceWithLink* previous;
    void* ownerList;
};

class CInstance : public KKObjectBase {
public:
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool addToLists);
    ~CInstance() override;

    // Binds the instance to an object (-1 means object 0) and, when asked,
    // adds it to that object's instance lists.
    void SetObjectIndex(int32_t index, bool addToLists);

    uint64_t creationPass = 0;
    IObjectDefinition* objectDef = nullptr;
    IInstancePhysics* physics = nullptr;
    ISkeletonInstance* skeleton = nullptr;
    uint32_t instanceFlags = 0;
    int32_t id = 0;
    int32_t objectIndex = 0;
    int32_t spriteIndex = -1;
    float imageIndex = 0.0f;
    float imageSpeed = 1.0f;
    float xScale = 1.0f;
    float yScale = 1.0f;
    float angle = 0.0f;
    float alpha = 1.0f;
    uint32_t blend = 0xFFFFFF;
    float x = 0.0f;
    float y = 0.0f;
    float xStart = 0.0f;
    float yStart = 0.0f;
    float xPrevious = 0.0f;
    float yPrevious = 0.0f;
    float direction = 0.0f;
    float speed = 0.0f;
    float friction = 0.0f;
    float gravityDirection = 270.0f;
    float gravity = 0.0f;
    float hSpeed = 0.0f;
    float vSpeed = 0.0f;
    int32_t bboxLeft = 0;
    int32_t bboxTop = 0;
    int32_t bboxRight = 0;
    int32_t bboxBottom = 0;
    int32_t alarms[12];
    IPathTimelineState* pathTimeline = nullptr;
    void* reserved[2] = {nullptr, nullptr};
    IObjectDefinition* previousObjectDef = nullptr;
    int32_t layerId = -1;
    int32_t maskIndex = -1;
    int16_t field16 = 2;
    CInstance* depthNext = nullptr;
    CInstance* depthPrevious = nullptr;
    InstanceListHead listHeads[2];
    InstanceWithLink withLink;
    float depth = 0.0f;
    float sortDepth = 0.0f;
    float lastFrameCount = -1.0f;
    int32_t collisionPass = -1;
};

// True for the built-in variables that are not per instance.
bool BuiltinVar_IsGlobalName(const char* name);
int32_t BuiltinVar_GlobalNameCount();

// At shutdown: every instance of the instance-id table (owned by the room
// code) is taken out by its id and deleted, then the table is cleared.
void InstanceIdTable_DeleteAll(HashTable<CInstance>& table);
