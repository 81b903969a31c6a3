// What an instance's motion, image, path and collision code needs from the
// subsystems around it: sprites and their masks, paths, the collision tree
// and its options, the room's physics world and the runner's change lists.
// Those subsystems implement the interfaces here; until one is installed every
// query answers "nothing there" (no sprite, no path, options off), so the
// instance code never needs a null check of its own.
//
// What must stay true: nothing here owns an instance; a service only queues
// or looks up, and every answer for an unknown index is "none".
#pragma once

#include <cstdint>
#include <vector>

class CInstance;
class ISkeletonInstance;
struct InstanceDepthList;

// An instance's axis-aligned bounding box; right and bottom are inclusive.
struct InstanceBox {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

constexpr int32_t SPRITE_KIND_SKELETON = 2;

// The fields of a sprite that bounding boxes and collisions read.
struct SpriteGeometry {
    int32_t bboxLeft = 0;
    int32_t bboxTop = 0;
    int32_t bboxRight = 0;
    int32_t bboxBottom = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t frameCount = 0;
    int32_t kind = 0;
    bool precise = false;    // collide by pixel masks
    bool rotatedBox = false; // collide by the rotated box
};

// Where an instance's image stands, as the precise tests are given it.
struct ImagePlacement {
    float frame;
    InstanceBox box;
    float x;
    float y;
    float xScale;
    float yScale;
    float angle;
};

// A sprite (CSprite implements it). The precise tests answer for the mask of
// the placed frame; the shapes are in room coordinates.
class ISprite {
public:
    virtual ~ISprite() = default;
    virtual const SpriteGeometry& Geometry() const = 0;
    // A fresh skeleton state for a skeleton sprite, else null.
    virtual ISkeletonInstance* NewSkeletonInstance() { return nullptr; }
    // Whether the state was made from the skeleton the sprite has now (a
    // sprite without skeletons of its own takes every state for its own).
    virtual bool OwnsSkeletonState(const ISkeletonInstance*) const { return true; }
    virtual bool PrecisePoint(const ImagePlacement&, int32_t, int32_t) { return false; }
    virtual bool PreciseRectangle(const ImagePlacement&, int32_t, int32_t, int32_t, int32_t) { return false; }
    virtual bool PreciseLine(const ImagePlacement&, double, double, double, double) { return false; }
    virtual bool PreciseEllipse(const ImagePlacement&, int32_t, int32_t, int32_t, int32_t) { return false; }
    // Mask against mask (CSprite::CollisionSprite).
    virtual bool CollisionSprite(const ImagePlacement&, ISprite*, const ImagePlacement&) { return false; }
};

// A path resource (CPathData implements it).
class IPath {
public:
    virtual ~IPath() = default;
    virtual float Length() const = 0;
    // The point at a position 0..1 along the path by length, and the point's
    // speed (100 = the path speed itself).
    virtual void GetPosition(float position, float* x, float* y, float* pointSpeed) const = 0;
};

// The physics fixture an instance's body is built from (CPhysicsFixtureDef).
struct PhysicsFixtureDef {
    // A circle, a polygon of the points, or neither (a shape kind the
    // object does not name: a template without shape).
    bool circle = false;
    bool polygon = false;
    float radius = 0.0f;
    std::vector<float> points; // polygon points (x, y), in metres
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

// A room's physics world (CRoomPhysicsWorld implements it).
class IPhysicsWorld {
public:
    virtual ~IPhysicsWorld() = default;
    // Metres per pixel.
    virtual float Scale() const = 0;
    // Makes the instance's body and its physics record (instance->physics).
    virtual void CreateBody(const PhysicsFixtureDef& def, CInstance* instance, float offsetX,
                            float offsetY) = 0;
    // Destroys the body, deletes the record and clears instance->physics.
    virtual void DestroyBody(CInstance* instance) = 0;
    // The contact being reported in the current collision event.
    virtual int32_t GetContactPointCount(CInstance*) { return 0; }
    virtual bool GetContactPoint(CInstance*, int32_t, float*, float*) { return false; }
    virtual bool GetContactNormal(CInstance*, int32_t, float*, float*) { return false; }
};

// The runner, its rooms and the collision tree as instances see them.
class IInstanceServices {
public:
    virtual ~IInstanceServices() = default;
    // Sprite_Exists and Sprite_Get in one: null for an unknown index.
    virtual ISprite* GetSprite(int32_t) { return nullptr; }
    // Path_Get: null for an unknown index.
    virtual IPath* GetPath(int32_t) { return nullptr; }

    // The game's collision-tree option and its rounding option.
    virtual bool CollisionTreeOption() { return false; }
    virtual bool CollisionRoundingOption() { return false; }
    // The runner-wide byte telling that every object takes part in collisions.
    virtual bool CollisionHoldsAll() { return false; }
    virtual void CollisionMarkDirty(CInstance*) {}
    virtual void CollisionRemoveInstance(CInstance*) {}
    virtual void CollisionUpdateBox(CInstance*, const InstanceBox&) {}

    // The two markers that the active instance lists changed.
    virtual void MarkActiveListsChanged() {}
    // True for game data of the version-2 runtime.
    virtual bool Version2Runtime() { return false; }
    // The current room's depth-ordered instance list, or null without a room.
    virtual InstanceDepthList* RoomInstanceList() { return nullptr; }
    // The current room's physics world, or null.
    virtual IPhysicsWorld* RoomPhysicsWorld() { return nullptr; }

    // Layers of the current room. FindLayer answers whether the layer
    // exists and whether the runner made it by itself for a depth.
    virtual bool FindLayer(int32_t, bool* madeForDepth) {
        *madeForDepth = false;
        return false;
    }
    // Takes the instance off its layer (clearing its layer id and flag when
    // that layer is gone).
    virtual void LayerRemoveInstance(CInstance*) {}
    // Puts the instance on the layer as an instance element.
    virtual void LayerAddInstance(int32_t, CInstance*) {}
};

// Installs the services (null restores the empty defaults).
void Instance_SetServices(IInstanceServices* services);
IInstanceServices* Instance_Services();

// The current skeleton owner: the instance whose skeleton is being drawn or
// tested, null outside. Posing a skeleton hands this instance its animation
// events; the sprite drawing and the collision tests name it around their
// work and put back the one before.
CInstance* Instance_SkeletonOwner();
void Instance_SetSkeletonOwner(CInstance* owner);

// Skeleton records in use. Posing a skeleton runs its owner's events, and a
// handler that changes the owner's sprite (or copies onto it, or ends it)
// frees the owner's record while the pose, and the draw or test around it,
// still reads it. Each of those holds the records for its duration; a record
// freed meanwhile waits and goes when the outermost hold ends.
void Instance_FreeSkeleton(ISkeletonInstance* skeleton);
class CSkeletonHold {
public:
    CSkeletonHold();
    ~CSkeletonHold();
    CSkeletonHold(const CSkeletonHold&) = delete;
    CSkeletonHold& operator=(const CSkeletonHold&) = delete;
};
