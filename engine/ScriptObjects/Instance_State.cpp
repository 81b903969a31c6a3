// How an instance is bound to its object definition, changes object, sits
// in the room's depth-ordered list, is copied into another record, is written
// to and read from a saved game, and gets its physics body.
//
// What must stay true: the save record's layout is fixed (see SaveState);
// loading reads the whole record before it changes anything, so a damaged
// record leaves the instance as it was; the depth list keeps ascending sort
// depth with later insertions after earlier ones of equal depth.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_SaveValue.h"
#include "base/List/PointerList.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// Ties an instance to its object definition and moves its state between instances and saved games.
// SetObjectIndex binds at once, while ChangeObject applies the new defaults immediately but leaves
// the object and depth lists to a later UpdateObjectLists call. SaveState and ReadSaved must agree
// field by field, and LoadState copies from a scratch record once that has been read in full. The
// physics body depends on definition, sprite and scale, so it is built after those are set.
// Looking up a definition gives null when there is no world, and the binding code treats that like
// an unknown object.
IObjectDefinition* FindDefinition(int32_t index) {
    IInstanceWorld* world = Instance_World();
    return world != nullptr ? world->FindObject(index) : nullptr;
}

// Path positions from a copied or saved record bypass the clamping setters, so they pass through
// here to stay within 0 to 1.
float ClampStateUnit(float value) {
    if (value < 0.0f) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}

std::string FormatState(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatState(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args while measuring the length, so the second pass needs its
    // own copy.
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

void SetFlag(uint32_t& flags, uint32_t bit, bool on) {
    if (on) {
        flags |= bit;
    } else {
        flags &= ~bit;
    }
}

} // namespace

// --- object binding -------------------------------------------------------------

namespace {

// The defaults an object definition gives (shared by binding and change).
void ApplyDefinition(CInstance* instance, IObjectDefinition* def, bool takeDepth) {
    IInstanceServices* services = Instance_Services();
    instance->maskIndex = def->MaskIndex();
    if (takeDepth) instance->depth = def->Depth();
    uint32_t f = def->DefinitionFlags();
    if ((f & OBJECT_DEF_SOLID) != 0) {
        instance->instanceFlags |= INSTANCE_SOLID | INSTANCE_BBOX_STALE;
        services->CollisionMarkDirty(instance);
    } else {
        instance->instanceFlags &= ~INSTANCE_SOLID;
        // An object that is not solid leaves the collision tree, unless the services keep
        // everything in it or the definition carries the collision-mask flag.
        if (!services->CollisionHoldsAll() && (f & OBJECT_DEF_COLLISION_MASK) == 0) {
            services->CollisionRemoveInstance(instance);
        }
    }
    SetFlag(instance->instanceFlags, INSTANCE_VISIBLE, (f & OBJECT_DEF_VISIBLE) != 0);
    SetFlag(instance->instanceFlags, INSTANCE_PERSISTENT, (f & OBJECT_DEF_PERSISTENT) != 0);
    instance->SetSpriteIndex(def->SpriteIndex());
}

void DropPhysics(CInstance* instance) {
    if (instance->physics == nullptr) return;
    if (IPhysicsWorld* world = Instance_Services()->RoomPhysicsWorld()) world->DestroyBody(instance);
    // Checked again because DestroyBody is given the instance and may have cleared the pointer;
    // the block also covers a room with no physics world.
    if (instance->physics != nullptr) {
        instance->physics->Destroy();
        delete instance->physics;
        instance->physics = nullptr;
    }
}

} // namespace

void CInstance::SetObjectIndex(int32_t index, bool joinLists) {
    // Has to come before objectDef is overwritten, or the old definition would go on listing this
    // instance.
    if (objectDef != nullptr) objectDef->RemoveInstance(this);
    if (index == -1) index = 0;
    objectIndex = index;
    objectDef = FindDefinition(index);
    // An unknown index is still stored in objectIndex, but no defaults are applied and the
    // remaining fields stay as they were.
    if (objectDef == nullptr) return;
    if (joinLists) objectDef->AddInstance(this);
    ApplyDefinition(this, objectDef, true);
    MarkBoxDirty();
}

void CInstance::ChangeObject(int32_t index) {
    IInstanceServices* services = Instance_Services();
    ObjectChangeList().AddUnique(this);
    // Keeps the definition whose list still holds the instance. Changing from A to B and then to C
    // before the lists are updated leaves A here, so UpdateObjectLists removes the instance from A
    // and adds it to C.
    if (previousObjectDef == nullptr) previousObjectDef = objectDef;
    objectIndex = index;
    objectDef = FindDefinition(index);
    if (objectDef == nullptr) return;
    // The classic runtime takes the new object's depth, so the instance is
    // queued to be re-sorted by it; the version-2 runtime keeps the depth
    // (and the layer it places the instance on).
    const bool takeDepth = !services->Version2Runtime();
    ApplyDefinition(this, objectDef, takeDepth);
    if (takeDepth) DepthChangeList().AddUnique(this);
    // CreatePhysicsFixture reads the new definition and sprite, so the bodies are swapped after
    // ApplyDefinition has set them.
    DropPhysics(this);
    if (objectDef->Physics() != nullptr) CreatePhysicsFixture();
    MarkBoxDirty();
}

void CInstance::UpdateObjectLists() {
    if (previousObjectDef != nullptr) {
        previousObjectDef->RemoveInstance(this);
        previousObjectDef = nullptr;
    }
    if (objectDef != nullptr) objectDef->AddInstance(this);
    // A deactivated instance still moves between object lists, but its place in the depth list is
    // not touched.
    if ((instanceFlags & INSTANCE_DEACTIVATED) != 0) return;
    if (InstanceDepthList* list = Instance_Services()->RoomInstanceList()) {
        // Removing and inserting again re-sorts by the current depth. Remove ignores an instance
        // that is not linked, so this also adds a new one.
        list->Remove(this);
        list->Insert(this);
    }
}

// --- depth list -------------------------------------------------------------------

void InstanceDepthList::Insert(CInstance* instance) {
    // The instance must not be linked already, or its old neighbours would keep pointing at it and
    // it would be counted twice.
    ++count;
    // A snapshot used for ordering: depth can change later without upsetting the list, and takes
    // effect on the next insertion.
    instance->sortDepth = instance->depth;
    if (first == nullptr) {
        first = last = instance;
        instance->depthNext = instance->depthPrevious = nullptr;
        return;
    }
    // Searching back from the tail stops at the first entry that is not deeper, which keeps equals
    // in insertion order: 10 put into 0, 10, 20 lands between 10 and 20.
    CInstance* at = last;
    while (at != nullptr && at->sortDepth > instance->depth)
        at = at->depthPrevious;
    if (at == nullptr) {
        instance->depthPrevious = nullptr;
        instance->depthNext = first;
        first->depthPrevious = instance;
        first = instance;
        return;
    }
    instance->depthPrevious = at;
    instance->depthNext = at->depthNext;
    if (at->depthNext != nullptr) {
        at->depthNext->depthPrevious = instance;
    } else {
        last = instance;
    }
    at->depthNext = instance;
}

// A lone entry has two null links just like an unlinked one, so the comparison with first tells
// them apart. Clearing the links at the end makes a second Remove do nothing.
void InstanceDepthList::Remove(CInstance* instance) {
    // An instance that is not linked here is left alone.
    if (instance->depthPrevious == nullptr && first != instance) return;
    if (instance->depthPrevious != nullptr) {
        instance->depthPrevious->depthNext = instance->depthNext;
    } else {
        first = instance->depthNext;
    }
    if (instance->depthNext != nullptr) {
        instance->depthNext->depthPrevious = instance->depthPrevious;
    } else {
        last = instance->depthPrevious;
    }
    instance->depthNext = instance->depthPrevious = nullptr;
    --count;
}

// --- copy --------------------------------------------------------------------------

void CInstance::CopyFrom(CInstance* source, bool joinLists) {
    if (objectDef != nullptr) objectDef->RemoveInstance(this);
    lastFrameCount = -1.0f;
    id = source->id;
    // The fields are copied directly and not through the setters, which would recompute and round
    // values that already belong together.
    spriteIndex = source->spriteIndex;
    imageIndex = source->imageIndex;
    imageSpeed = source->imageSpeed;
    xScale = source->xScale;
    yScale = source->yScale;
    angle = source->angle;
    alpha = source->alpha;
    blend = source->blend;
    maskIndex = source->maskIndex;
    depth = source->depth;
    x = source->x;
    y = source->y;
    xStart = source->xStart;
    yStart = source->yStart;
    xPrevious = source->xPrevious;
    yPrevious = source->yPrevious;
    direction = source->direction;
    speed = source->speed;
    friction = source->friction;
    gravityDirection = source->gravityDirection;
    gravity = source->gravity;
    hSpeed = source->hSpeed;
    vSpeed = source->vSpeed;
    // MarkBoxDirty matters here for the collision update it queues; the flag itself is overwritten
    // when instanceFlags is copied whole further down.
    if ((source->instanceFlags & INSTANCE_BBOX_STALE) != 0) {
        MarkBoxDirty();
    } else {
        instanceFlags &= ~INSTANCE_BBOX_STALE;
    }
    bboxLeft = source->bboxLeft;
    bboxTop = source->bboxTop;
    bboxRight = source->bboxRight;
    bboxBottom = source->bboxBottom;
    objectIndex = source->objectIndex;
    objectDef = source->objectDef;
    if (joinLists && objectDef != nullptr) objectDef->AddInstance(this);
    for (int i = 0; i < 12; ++i)
        alarms[i] = source->alarms[i];
    if (source->variableMap != nullptr) CopyVariables(source);
    instanceFlags = source->instanceFlags;
    if (const PathTimelineRecord* from = source->pathTimeline) {
        // The record is copied by value, so the two instances do not share one. A source without a
        // record leaves the target's as it is.
        PathTimelineRecord* to = PathRecord();
        *to = *from;
        to->pathPosition = ClampStateUnit(from->pathPosition);
        to->pathPositionPrevious = ClampStateUnit(from->pathPositionPrevious);
    }
    reserved[0] = source->reserved[0];
    reserved[1] = source->reserved[1];
    // A source without skeleton state leaves the target's own; a state that
    // is not its sprite's is dropped where it is used (GetSkeleton).
    if (source->skeleton != nullptr) {
        // The target's old state is released before the pointer is replaced, and Copy supplies a
        // separate state for the target to hold.
        Instance_FreeSkeleton(skeleton);
        skeleton = source->skeleton->Copy();
    }
    layerId = source->layerId;
}

// --- save state --------------------------------------------------------------------

// The save record, in order:
//   id s32; flags u32; object index s32; sprite index s32; image index, image
//   speed, x scale, y scale, angle, alpha f32; blend u32; mask index s32;
//   depth f32; x, y, start x, start y, previous x, previous y, direction,
//   speed, friction, gravity direction, gravity, hspeed, vspeed f32; box
//   left, right, top, bottom s32; persistent s32; alarms 0..11 s32; record
//   present s32, then when present: path index s32, position, previous
//   position, speed, scale, orientation f32, end action s32, start x, start
//   y f32, timeline index s32, timeline word, position, speed f32; layer id
//   s32; for instances with slots: n s32 and n value records.
void CInstance::SaveState(IBuffer* buffer) {
    // Done before anything is written, so that the flags and the box edges in the record are taken
    // after the box has been brought up to date.
    if ((instanceFlags & INSTANCE_BBOX_STALE) != 0) ComputeBoundingBox(true);
    SaveBuffer_WriteS32(buffer, id);
    SaveBuffer_WriteU32(buffer, instanceFlags);
    SaveBuffer_WriteS32(buffer, objectIndex);
    SaveBuffer_WriteS32(buffer, spriteIndex);
    for (float f : {imageIndex, imageSpeed, xScale, yScale, angle, alpha})
        SaveBuffer_WriteF32(buffer, f);
    SaveBuffer_WriteU32(buffer, blend);
    SaveBuffer_WriteS32(buffer, maskIndex);
    SaveBuffer_WriteF32(buffer, depth);
    for (float f : {x, y, xStart, yStart, xPrevious, yPrevious, direction, speed, friction, gravityDirection,
                    gravity, hSpeed, vSpeed}) {
        SaveBuffer_WriteF32(buffer, f);
    }
    for (int32_t n : {bboxLeft, bboxRight, bboxTop, bboxBottom})
        SaveBuffer_WriteS32(buffer, n);
    SaveBuffer_WriteS32(buffer, (instanceFlags & INSTANCE_PERSISTENT) != 0 ? 1 : 0);
    for (int32_t alarm : alarms)
        SaveBuffer_WriteS32(buffer, alarm);
    if (const PathTimelineRecord* rec = pathTimeline) {
        SaveBuffer_WriteS32(buffer, 1);
        SaveBuffer_WriteS32(buffer, rec->pathIndex);
        // Same order as the path array in ReadSaved; a change to one has to be made in the other.
        for (float f : {rec->pathPosition, rec->pathPositionPrevious, rec->pathSpeed, rec->pathScale,
                        rec->pathOrientation}) {
            SaveBuffer_WriteF32(buffer, f);
        }
        SaveBuffer_WriteS32(buffer, rec->pathEndAction);
        SaveBuffer_WriteF32(buffer, rec->pathStartX);
        SaveBuffer_WriteF32(buffer, rec->pathStartY);
        SaveBuffer_WriteS32(buffer, rec->timelineIndex);
        for (float f : {rec->timelineWord, rec->timelinePosition, rec->timelineSpeed})
            SaveBuffer_WriteF32(buffer, f);
    } else {
        SaveBuffer_WriteS32(buffer, 0);
    }
    SaveBuffer_WriteS32(buffer, layerId);
    // Nothing in the record says whether this part follows, so the reader has to know: LoadState
    // goes by its own slotCount, CheckSavedState by the game's variable count.
    if (slotCount > 0) {
        SaveBuffer_WriteS32(buffer, slotCount);
        for (int32_t i = 0; i < slotCount; ++i)
            ScriptValue_WriteToBuffer(GetSlot(i), buffer);
    }
}

namespace {

// Scratch copy of one record. Both users fill it completely before acting on it, so a record that
// ends too soon changes nothing outside this copy.
struct SavedInstance {
    int32_t id = 0;
    uint32_t flags = 0;
    int32_t objectIndex = 0;
    int32_t spriteIndex = 0;
    float image[6] = {};
    uint32_t blend = 0;
    int32_t maskIndex = 0;
    float depth = 0.0f;
    float motion[13] = {};
    int32_t box[4] = {};
    int32_t persistent = 0;
    int32_t alarms[12] = {};
    bool hasRecord = false;
    PathTimelineRecord record;
    int32_t layerId = 0;
    std::vector<ScriptValue> variables;
};

bool ReadFloats(IBuffer* buffer, float* out, int n) {
    for (int i = 0; i < n; ++i) {
        if (!SaveBuffer_ReadF32(buffer, &out[i])) return false;
    }
    return true;
}

bool ReadInts(IBuffer* buffer, int32_t* out, int n) {
    for (int i = 0; i < n; ++i) {
        if (!SaveBuffer_ReadS32(buffer, &out[i])) return false;
    }
    return true;
}

// Returns false at the first read that fails and leaves s partly filled, so the caller has to
// discard it. The chain of conditions runs left to right, which makes its order the record's
// layout.
bool ReadSaved(IBuffer* buffer, bool withSlots, SavedInstance* s) {
    if (!SaveBuffer_ReadS32(buffer, &s->id) || !SaveBuffer_ReadU32(buffer, &s->flags) ||
        !SaveBuffer_ReadS32(buffer, &s->objectIndex) || !SaveBuffer_ReadS32(buffer, &s->spriteIndex) ||
        !ReadFloats(buffer, s->image, 6) || !SaveBuffer_ReadU32(buffer, &s->blend) ||
        !SaveBuffer_ReadS32(buffer, &s->maskIndex) || !SaveBuffer_ReadF32(buffer, &s->depth) ||
        !ReadFloats(buffer, s->motion, 13) || !ReadInts(buffer, s->box, 4) ||
        !SaveBuffer_ReadS32(buffer, &s->persistent) || !ReadInts(buffer, s->alarms, 12)) {
        return false;
    }
    int32_t present = 0;
    if (!SaveBuffer_ReadS32(buffer, &present)) return false;
    s->hasRecord = present != 0;
    if (s->hasRecord) {
        PathTimelineRecord& r = s->record;
        float path[5] = {};
        float start[2] = {};
        float timeline[3] = {};
        if (!SaveBuffer_ReadS32(buffer, &r.pathIndex) || !ReadFloats(buffer, path, 5) ||
            !SaveBuffer_ReadS32(buffer, &r.pathEndAction) || !ReadFloats(buffer, start, 2) ||
            !SaveBuffer_ReadS32(buffer, &r.timelineIndex) || !ReadFloats(buffer, timeline, 3)) {
            return false;
        }
        r.pathPosition = ClampStateUnit(path[0]);
        r.pathPositionPrevious = ClampStateUnit(path[1]);
        r.pathSpeed = path[2];
        r.pathScale = path[3];
        r.pathOrientation = path[4];
        r.pathStartX = start[0];
        r.pathStartY = start[1];
        r.timelineWord = timeline[0];
        r.timelinePosition = timeline[1];
        r.timelineSpeed = timeline[2];
    }
    if (!SaveBuffer_ReadS32(buffer, &s->layerId)) return false;
    if (!withSlots) return true;
    int32_t n = 0;
    // Every value record takes at least its 4-byte kind word.
    if (!SaveBuffer_ReadS32(buffer, &n) || n < 0 || n > SaveBuffer_BytesLeft(buffer) / 4) return false;
    // The count has been checked against the bytes left, so a damaged one cannot ask for a huge
    // allocation: with 40 bytes left, at most 10 values pass.
    s->variables.resize(static_cast<size_t>(n));
    for (ScriptValue& v : s->variables) {
        if (!ScriptValue_ReadFromBuffer(&v, buffer)) return false;
    }
    return true;
}

} // namespace

// Runs the same parse as LoadState without touching an instance, and sets the two outputs when the
// whole record has been read.
bool CInstance::CheckSavedState(IBuffer* buffer, int32_t* id, int32_t* objectIndex) {
    SavedInstance s;
    // A new instance has slots exactly when the game has instance variables.
    IInstanceWorld* world = Instance_World();
    if (!ReadSaved(buffer, world != nullptr && world->InstanceVariableCount() > 0, &s)) return false;
    *id = s.id;
    *objectIndex = s.objectIndex;
    return true;
}

bool CInstance::LoadState(IBuffer* buffer, bool joinLists) {
    SavedInstance s;
    if (!ReadSaved(buffer, slotCount > 0, &s)) return false;

    id = s.id;
    // The on-layer bit describes the live instance and not the saved one, so its value from before
    // the load is kept.
    instanceFlags = (s.flags & ~INSTANCE_ON_LAYER) | (instanceFlags & INSTANCE_ON_LAYER);
    if ((s.flags & INSTANCE_DEACTIVATED) != 0) joinLists = false;
    // Comes before the fields below because it applies the definition's mask, depth and sprite,
    // which the saved values then replace; run later, it would overwrite them.
    SetObjectIndex(s.objectIndex, joinLists);
    // Writing spriteIndex directly skips the reset in SetSpriteIndex, so it is done here;
    // otherwise GetImageIndex could rescale the loaded index by an old frame count.
    lastFrameCount = -1.0f;
    spriteIndex = s.spriteIndex;
    imageIndex = s.image[0];
    imageSpeed = s.image[1];
    xScale = s.image[2];
    yScale = s.image[3];
    angle = s.image[4];
    alpha = s.image[5];
    blend = s.blend;
    maskIndex = s.maskIndex;
    depth = s.depth;
    // Must list the fields in the order SaveState writes them, since they are matched by position
    // alone.
    float* motion[13] = {&x,     &y,        &xStart,           &yStart,  &xPrevious, &yPrevious, &direction,
                         &speed, &friction, &gravityDirection, &gravity, &hSpeed,    &vSpeed};
    for (int i = 0; i < 13; ++i)
        *motion[i] = s.motion[i];
    bboxLeft = s.box[0];
    bboxRight = s.box[1];
    bboxTop = s.box[2];
    bboxBottom = s.box[3];
    SetFlag(instanceFlags, INSTANCE_PERSISTENT, s.persistent != 0);
    for (int i = 0; i < 12; ++i)
        alarms[i] = s.alarms[i];
    if (s.hasRecord) *PathRecord() = s.record;
    layerId = s.layerId;
    if (slotCount > 0) {
        int32_t n = static_cast<int32_t>(s.variables.size());
        IInstanceWorld* world = Instance_World();
        int32_t expected = world != nullptr ? world->InstanceVariableCount() : slotCount;
        if (n != expected)
            g_ReleaseConsole->Output("WARNING! game_load variable mismatch - unpredictable results!\n");
        // Each value is read into its cell, which keeps its property
        // attributes; a loaded value never owns what its pointer names.
        for (int32_t i = 0; i < n; ++i) {
            ScriptValue* cell = GetSlot(i);
            const uint32_t attributes = cell->flags & ~VALUE_FLAG_OWNED;
            *cell = s.variables[static_cast<size_t>(i)];
            cell->flags = attributes;
        }
    }
    return true;
}

// --- physics -------------------------------------------------------------------------

void CInstance::CreatePhysicsFixture() {
    // Without physics settings, a sprite and a room physics world, no body is made and no error is
    // shown.
    const ObjectPhysicsSettings* settings = objectDef != nullptr ? objectDef->Physics() : nullptr;
    if (settings == nullptr) return;
    IInstanceServices* services = Instance_Services();
    if (services->GetSprite(spriteIndex) == nullptr) return;
    IPhysicsWorld* world = services->RoomPhysicsWorld();
    if (world == nullptr) return;

    PhysicsFixtureDef def;
    float s = world->Scale();
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int32_t n = settings->points != nullptr ? settings->pointCount : 0;
    if (settings->shape == PHYSICS_SHAPE_CIRCLE) {
        if (n < 2) {
            Error_Show(FormatState("Corrupt shape data for %s\n", objectDef->Name()).c_str(), false);
            // The radius is the second point's x: without one, no body.
            return;
        }
        float scale = xScale;
        // A circle has one radius, so scales that differ by 0.0001 or more are reported and
        // replaced by 1: xScale 2 with yScale 1 gives an unscaled circle.
        if (std::fabs(xScale - yScale) >= 0.0001f) {
            Error_Show(
                FormatState("Image scale for physics object using circle collision should not vary across axes: "
                       "%s\n",
                       objectDef->Name())
                    .c_str(),
                false);
            scale = 1.0f;
        }
        def.circle = true;
        // The first pair of values is the centre and the third value the radius. Radius 8 with
        // world scale 0.1 and image scale 2 gives 1.6; the offsets are not multiplied by the world
        // scale.
        def.radius = settings->points[2] * s * scale;
        offsetX = -settings->points[0] * scale;
        offsetY = -settings->points[1] * scale;
    } else if (settings->shape == PHYSICS_SHAPE_BOX || settings->shape == PHYSICS_SHAPE_POLYGON) {
        def.polygon = true;
        // Mirroring one axis reverses the winding of the points, so they are read backwards to
        // restore it: with 4 points, xScale -1 and yScale 1 the order is 3, 2, 1, 0. Flipping both
        // axes is a half turn and keeps the order.
        bool reverse = xScale * yScale < 0.0f;
        def.points.reserve(static_cast<size_t>(n) * 2);
        for (int32_t i = 0; i < n; ++i) {
            int32_t k = reverse ? n - 1 - i : i;
            def.points.push_back(settings->points[2 * k] * s * xScale);
            def.points.push_back(settings->points[2 * k + 1] * s * yScale);
        }
    }
    def.density = settings->density;
    def.restitution = settings->restitution;
    def.collisionGroup = settings->collisionGroup;
    def.linearDamping = settings->linearDamping;
    def.angularDamping = settings->angularDamping;
    def.friction = settings->friction;
    def.sensor = settings->sensor;
    def.kinematic = settings->kinematic;
    def.awake = settings->awake;
    world->CreateBody(def, this, offsetX, offsetY);
}

// The old body is dropped even when the current object has no physics, and dropping before
// creating keeps the instance from having two.
void CInstance::RebuildPhysics() {
    DropPhysics(this);
    if (objectDef != nullptr && objectDef->Physics() != nullptr) CreatePhysicsFixture();
}
