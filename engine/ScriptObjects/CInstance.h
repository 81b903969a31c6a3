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

#include "base/Hash/HashTable.h"
#include "engine/ScriptObjects/InstanceServices.h"
#include "engine/ScriptObjects/KKObjectBase.h"

class CInstance;
class IBuffer;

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

// Object definition flags.
constexpr uint32_t OBJECT_DEF_SOLID = 0x1;
constexpr uint32_t OBJECT_DEF_VISIBLE = 0x2;
constexpr uint32_t OBJECT_DEF_PERSISTENT = 0x4;
// Either bit marks an object that takes part in collisions.
constexpr uint32_t OBJECT_DEF_COLLISION_MASK = 0x28;

// Physics shape kinds of an object definition.
constexpr int32_t PHYSICS_SHAPE_CIRCLE = 0;
constexpr int32_t PHYSICS_SHAPE_BOX = 1;
constexpr int32_t PHYSICS_SHAPE_POLYGON = 2;

// The physics settings of an object definition.
struct ObjectPhysicsSettings {
    int32_t shape = PHYSICS_SHAPE_BOX;
    int32_t pointCount = 0;
    const float* points = nullptr; // (x, y) pairs in pixels
    float density = 0.0f;
    float restitution = 0.0f;
    int32_t collisionGroup = 0;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float friction = 0.0f;
    bool sensor = false;
    bool kinematic = false;
    bool awake = false;
};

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
    // The definition's own flags (OBJECT_DEF_...); by default derived from
    // the instance flags it gives.
    virtual uint32_t DefinitionFlags() const {
        uint32_t f = InstanceFlags();
        return ((f & INSTANCE_SOLID) != 0 ? OBJECT_DEF_SOLID : 0) |
               ((f & INSTANCE_VISIBLE) != 0 ? OBJECT_DEF_VISIBLE : 0) |
               ((f & INSTANCE_PERSISTENT) != 0 ? OBJECT_DEF_PERSISTENT : 0);
    }
    virtual const char* Name() const { return ""; }
    // Null unless the object uses physics.
    virtual const ObjectPhysicsSettings* Physics() const { return nullptr; }
};

// Records owned by other subsystems that an instance deletes when it ends.
// CInstancePhysics: the instance's body, in the engine's units (metres,
// radians, seconds).
class IInstancePhysics {
public:
    virtual ~IInstancePhysics() = default;
    virtual void Destroy() = 0;
    virtual float Angle() const { return 0.0f; }
    virtual float AngularVelocity() const { return 0.0f; }
    virtual float AngularDamping() const { return 0.0f; }
    virtual float LinearDamping() const { return 0.0f; }
    virtual float Mass() const { return 0.0f; }
    // Inertia about the centre of mass, and that centre in body coordinates.
    virtual float Inertia() const { return 0.0f; }
    virtual void LocalCenter(float* x, float* y) const { *x = *y = 0.0f; }
    virtual void WorldCenter(float* x, float* y) const { *x = *y = 0.0f; }
    // 0 static, 1 kinematic, 2 dynamic.
    virtual int32_t BodyType() const { return 0; }
    virtual bool Awake() const { return false; }
    virtual bool Bullet() const { return false; }
    virtual bool FixedRotation() const { return false; }
    virtual bool Active() const { return false; }
    virtual void Position(float* x, float* y) const { *x = *y = 0.0f; }
    virtual void PreviousPosition(float* x, float* y) const { *x = *y = 0.0f; }
    virtual void LinearVelocity(float* x, float* y) const { *x = *y = 0.0f; }
    virtual void SetActive(bool) {}
    virtual void SetFixedRotation(bool) {}
    virtual void SetBullet(bool) {}
    virtual void SetAngularDamping(float) {}
    virtual void SetLinearDamping(float) {}
    virtual void SetRotation(float) {}        // degrees
    virtual void SetAngularVelocity(float) {} // degrees per second
    virtual void SetPosition(float, float) {}
    virtual void SetLinearVelocity(float, float) {}
};

// CSkeletonInstance: the skeleton animation state of an instance.
class ISkeletonInstance {
public:
    virtual ~ISkeletonInstance() = default;
    virtual void Free() = 0;
    virtual float AnimationTime() const { return 0.0f; }
    virtual void SetAnimationTime(float) {}
    // The length of the current animation in frames, not rounded (its
    // duration at the frame rate).
    virtual float GetAnimationFrames(ISprite*) { return 0.0f; }
    virtual bool GetBoundingBox(InstanceBox*, float, float, float, float, float, float) { return false; }
    // A new state copied from this one.
    virtual ISkeletonInstance* Copy() const { return nullptr; }
    virtual bool PrecisePoint(const ImagePlacement&, int32_t, int32_t) { return false; }
    virtual bool PreciseRectangle(const ImagePlacement&, int32_t, int32_t, int32_t, int32_t) { return false; }
    virtual bool PreciseLine(const ImagePlacement&, double, double, double, double) { return false; }
    virtual bool PreciseEllipse(const ImagePlacement&, int32_t, int32_t, int32_t, int32_t) { return false; }
    virtual bool CollisionSkeleton(const ImagePlacement&, ISkeletonInstance*, const ImagePlacement&) {
        return false;
    }
    virtual bool CollisionSprite(const ImagePlacement&, ISprite*, const ImagePlacement&) { return false; }
};

class IPathTimelineState {
public:
    virtual ~IPathTimelineState() = default;
};

// The path-and-timeline record, made on the first path or timeline write.
struct PathTimelineRecord final : IPathTimelineState {
    int32_t pathIndex = -1;
    float pathPosition = 0.0f;
    float pathPositionPrevious = 0.0f;
    float pathSpeed = 0.0f;
    float pathScale = 0.0f;
    float pathOrientation = 0.0f;
    int32_t pathEndAction = 0;
    float pathStartX = 0.0f;
    float pathStartY = 0.0f;
    int32_t timelineIndex = -1;
    float timelineWord = 0.0f;
    float timelinePosition = 0.0f;
    float timelineSpeed = 1.0f;
};

// Four corners (top-left, top-right, bottom-right, bottom-left).
struct InstanceQuad {
    double x[4];
    double y[4];
};
struct QuadAxes {
    float x[2];
    float y[2];
};
QuadAxes Quad_Axes(const InstanceQuad& quad);
// Separating-axis tests: shapes that only touch are apart.
bool Quad_OverlapsQuad(const InstanceQuad& a, const InstanceQuad& b);
bool Quad_OverlapsSegment(const InstanceQuad& quad, double x1, double y1, double x2, double y2);
bool Quad_ContainsPoint(const InstanceQuad& quad, double x, double y);
bool Quad_OverlapsEllipse(const InstanceQuad& quad, double cx, double cy, double halfWidth,
                          double halfHeight);
bool Rect_PointInEllipse(int32_t l, int32_t t, int32_t r, int32_t b, double x, double y);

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

// A node of one of the collision tree's intrusive work lists (circular,
// with a sentinel); an instance is in a list exactly when next is set.
struct CollisionListLink {
    CollisionListLink* next = nullptr;
    CollisionListLink* previous = nullptr;
    CInstance* owner = nullptr;
};

class CInstance : public KKObjectBase {
public:
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool addToLists);
    ~CInstance() override;

    // Binds the instance to an object (-1 means object 0) and, when asked,
    // adds it to that object's instance lists.
    void SetObjectIndex(int32_t index, bool addToLists);
    void ChangeObject(int32_t index);
    void UpdateObjectLists();
    void CopyFrom(CInstance* source, bool joinLists);
    void SaveState(IBuffer* buffer);
    // Answers false (and changes nothing) when the record is damaged.
    bool LoadState(IBuffer* buffer, bool joinLists);
    // Reads one saved record as LoadState would, changing nothing: false for
    // a damaged or cut-off record. The record's id and object come back.
    static bool CheckSavedState(IBuffer* buffer, int32_t* id, int32_t* objectIndex);
    void CreatePhysicsFixture();
    void RebuildPhysics();

    // Motion.
    void UpdateHVSpeed();
    void UpdateDirectionSpeed();
    void SetDirection(float value);
    void SetSpeed(float value);
    void SetHSpeed(float value);
    void SetVSpeed(float value);
    void AddMotion(float dir, float spd);
    void ApplyFrictionGravity();
    void SetPosition(float px, float py);
    void SetDeactivated(bool on);
    // Stale box and a collision-tree update.
    void MarkBoxDirty();

    // Image.
    void SetImageXScale(float value);
    void SetImageYScale(float value);
    void SetImageAngle(float value);
    void UpdateSimpleDraw();
    void SetSpriteIndex(int32_t index);
    void SetMaskIndex(int32_t index);
    ISkeletonInstance* GetSkeleton();
    double GetImageNumber();
    double GetImageIndex();
    int32_t GetAlarm(int32_t index) const;
    void SetAlarm(int32_t index, int32_t value);

    // Path and timeline.
    PathTimelineRecord* PathRecord();
    void SetPathIndex(int32_t value);
    void SetPathSpeed(float value);
    void SetPathScale(float value);
    void SetPathOrientation(float value);
    void SetPathEndAction(int32_t value);
    void SetPathStartX(float value);
    void SetPathStartY(float value);
    void SetPathPosition(float value);
    void SetPathPositionPrevious(float value);
    void SetTimelineIndex(int32_t value);
    void StartPath(int32_t path, float pathSpeedValue, float scale, float orientation, bool relative,
                   int32_t endAction);
    bool AdvancePath();

    // Bounding box and collisions. MaskSprite is the sprite the box is made
    // from (the mask when mask_index is set, else the sprite); whether the
    // instance has a box at all is asked of HasSpriteOrMask, which is true
    // when either index names a sprite that exists.
    ISprite* MaskSprite();
    bool HasSpriteOrMask();
    void ComputeBoundingBox(bool updateTree);
    bool CollisionPoint(float px, float py, bool precise);
    bool CollisionRectangle(float x1, float y1, float x2, float y2, bool precise);
    bool CollisionLine(float x1, float y1, float x2, float y2, bool precise);
    bool CollisionEllipse(float x1, float y1, float x2, float y2, bool precise);
    bool CollisionInstance(CInstance* other, bool precise);
    static bool CollisionSkeleton(CInstance* self, CInstance* other, bool precise);
    static InstanceQuad GetQuad(CInstance* instance);
    bool QuadOverlapsInstance(CInstance* other);
    bool QuadOverlapsRectangle(float x1, float y1, float x2, float y2);
    bool QuadOverlapsLine(float x1, float y1, float x2, float y2);
    bool QuadContainsPoint(float px, float py);
    bool QuadOverlapsEllipse(float x1, float y1, float x2, float y2);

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
    PathTimelineRecord* pathTimeline = nullptr;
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
    // The collision tree's dirty and event lists.
    CollisionListLink collisionDirtyLink;
    CollisionListLink collisionEventLink;
};

// The room's depth-ordered instance list: ascending sort depth, later
// insertions after earlier ones of equal depth.
struct InstanceDepthList {
    CInstance* first = nullptr;
    CInstance* last = nullptr;
    int32_t count = 0;

    void Insert(CInstance* instance);
    void Remove(CInstance* instance);
};

// Whether a built-in's self is an instance. Code run on the global object
// (the global initialisation, a script's top level, the room, layer and
// camera code of games that run them there) hands that object on as its
// self, and a method of a struct its struct: neither may be read as an
// instance's fields, so a built-in that acts on its self as an instance
// takes one that is not as none.
inline bool Instance_IsInstance(const CInstance* self) {
    return self != nullptr && reinterpret_cast<const KKObjectBase*>(self)->objectKind == OBJECT_KIND_INSTANCE;
}

// True for the built-in variables that are not per instance.
bool BuiltinVar_IsGlobalName(const char* name);
int32_t BuiltinVar_GlobalNameCount();

// At shutdown: every instance of the instance-id table (owned by the room
// code) is taken out by its id and deleted, then the table is cleared.
void InstanceIdTable_DeleteAll(HashTable<CInstance>& table);
