// The collision tests' room, objects, handlers and sprites.
#include "support/CollisionTestSupport.h"

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Link.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_World.h"
#include "engine/ScriptObjects/GarbageCollector.h"

// Records collision events by giving each tested object pair a handler whose compiled code is one
// shared recorder. That recorder is a plain function with no fixture at hand, so the calls and the
// optional callback are static and SetUp must clear them for each test. A test adds sprites, then
// objects, then handlers, and spawns instances into the current room.
std::vector<CollisionCall> CollisionTest::calls;
void (*CollisionTest::onCollision)(CInstance*, CInstance*) = nullptr;

namespace {

void RecordCollision(CInstance* self, CInstance* other) {
    // Recorded before the callback runs, so the ids are kept whatever the callback does to the
    // instances.
    CollisionTest::calls.push_back(CollisionCall{self->id, other->id});
    if (CollisionTest::onCollision != nullptr) CollisionTest::onCollision(self, other);
}

const CompiledFunction kRecorder{"vsl_Object_test_Collision", reinterpret_cast<void*>(&RecordCollision)};

} // namespace

BoxSprite::BoxSprite(int32_t w, int32_t h, int32_t frames) {
    // The box edges are inclusive: a width of 16 gives a right edge of 15.
    geometry.bboxRight = w - 1;
    geometry.bboxBottom = h - 1;
    geometry.width = w;
    geometry.height = h;
    geometry.frameCount = frames;
}

ISprite* CollisionTestServices::GetSprite(int32_t index) {
    auto it = sprites.find(index);
    return it == sprites.end() ? nullptr : it->second.get();
}

IPath* CollisionTestServices::GetPath(int32_t index) {
    return Path_Get(index);
}

void CollisionTest::SetUp() {
    ObjectsTest_ResetRuntime();
    KKObject_SetVariableNames(&names);
    RoomWorld_Install();
    Instance_SetServices(&services);
    GC_Load(false, 8, 4);
    Objects_Init();
    calls.clear();
    onCollision = nullptr;
    room = new CRoomData();
    room->InitEmpty();
    // The room must be current before the tree is rebuilt for it.
    Run_SetRoom(room);
    Collision_SetTreeEnabled(true);
    Collision_InstallRoomHooks();
    Collision_RebuildTree(true);
}

void CollisionTest::TearDown() {
    // The room stops being the current one before it is cleared and deleted.
    Run_SetRoom(nullptr);
    room->Clear();
    delete room;
    Collision_ResetTree();
    Collision_SetTreeEnabled(false);
    Objects_Free();
    RoomWorld_Uninstall();
    ObjectsTest_ResetRuntime();
    Instance_SetServices(nullptr);
    Room_Hooks() = RoomHooks{};
}

int32_t CollisionTest::AddSprite(int32_t w, int32_t h, int32_t frames) {
    // The map's size serves as the next index, giving 0, 1, 2; this holds as long as no sprite is
    // erased.
    int32_t index = static_cast<int32_t>(services.sprites.size());
    services.sprites[index] = std::make_unique<BoxSprite>(w, h, frames);
    return index;
}

CObjectDef* CollisionTest::AddObject(int32_t sprite, uint32_t extraFlags) {
    CObjectDef* def = Object_Find(Object_Add());
    def->sprite_index = sprite;
    def->flags |= extraFlags;
    return def;
}

void CollisionTest::AddCollisionHandler(CObjectDef* self, CObjectDef* other) {
    auto* handler = new CObjectEvent(self->index);
    handler->code = new CCode(-1, 0);
    handler->code->compiled = &kRecorder;
    Objects_AdoptEvent(handler);
    // The key joins event type 4 with the other object's index, so each opponent has its own
    // entry.
    self->AddEventIfMissing(Event_Key(4, other->index), handler);
    self->flags |= OBJECT_HAS_COLLISION_EVENTS;
    // Both objects are flagged, though only self receives a handler.
    other->flags |= OBJECT_HAS_COLLISION_EVENTS;
}

CInstance* CollisionTest::Spawn(CObjectDef* object, float x, float y) {
    return Instance_CreateDepth(object->index, x, y, 0.0f);
}
