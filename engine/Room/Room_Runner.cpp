// Room start, room end, the running-room table and the carried persistent
// instances (see Room_Runner.h).
//
// What must stay true: a carried copy is never in an object's instance
// lists or the id hash, so nothing but room start reaches it; a stored
// room's instances stay in its own lists but leave the id hash and their
// objects' lists until the room runs again.
#include "engine/Room/Room_Runner.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/IO/IO_Window.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Deferred.h"
#include "engine/Runner/Frame.h"
#include "engine/ScriptObjects/CInstance.h"
#include "engine/ScriptObjects/GarbageCollector.h"
#include "engine/Runner/RunnerProcess.h"

namespace {

constexpr int32_t kEventCreate = 0;
constexpr int32_t kRoomEventOther = 7;
constexpr int32_t kEventPreCreate = 14;
constexpr int32_t kOtherGameStart = 2;
constexpr int32_t kOtherGameEnd = 3;
constexpr int32_t kOtherRoomStart = 4;
constexpr int32_t kOtherRoomEnd = 5;
constexpr uint32_t kInfoGlobalRoomCode = 0x8000;

// Indexed by room index, and owns the rooms it holds. A null slot means the room starts afresh; a
// filled one makes Room_Start resume the stored room.
std::vector<CRoomData*> g_running;
// Room_End leaves it standing and uses it to find the slot of the room being left; only
// RunningRooms_Clear puts it back to -1.
int32_t g_roomIndex = -1;
RoomLifeHooks g_life;

// Lives from Room_End to the next Room_Start. There is no destructor, so whoever drops an entry
// must delete the copy and free the name.
struct CarriedInstance {
    CInstance* copy;
    char* layerName; // owned, null for a dynamic layer or none
};
std::vector<CarriedInstance> g_carry;

// Allocated with malloc, so it is released with std::free. A copy is needed because the room that
// is left may be deleted before the next one looks the name up.
char* CopyRoomText(const char* text) {
    if (text == nullptr) return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy != nullptr) std::memcpy(copy, text, n);
    return copy;
}

// Empties the list without deleting copies or names, so an earlier carry must already have been
// taken over or freed.
void ResetCarry() {
    g_carry.clear();
    g_carry.reserve(10);
}

// Searches the active list alone; a deactivated instance with the same id is not found.
CInstance* ActiveInstanceWithId(CRoomData* room, int32_t id) {
    for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext)
        if (at->id == id) return at;
    return nullptr;
}

// Moves each waiting copy into the room, either onto the placed instance of the same id or into a
// newly linked one, and leaves the carry list empty. The layers must be bound before this runs, as
// the copies are put on them here.
void TakeOverCarried(CRoomData* room) {
    const RoomHooks& hooks = Room_Hooks();
    for (CarriedInstance& carried : g_carry) {
        CInstance* c = carried.copy;
        // The clean-up events of the room just left may have deleted the
        // copy's object: it comes into no room.
        if (Object_Find(c->objectIndex) != c->objectDef) {
            delete c;
            std::free(carried.layerName);
            carried.copy = nullptr;
            carried.layerName = nullptr;
            continue;
        }
        // Stays -1 when the copy came without a layer name, that is from a dynamic layer or from
        // none.
        int32_t layer = -1;
        if (carried.layerName != nullptr && g_life.layerFindOrCreate != nullptr)
            layer = g_life.layerFindOrCreate(room, carried.layerName, c->depth);
        // A room may place the very instance that is being carried. Reusing that one keeps the id
        // unique: if 100005 is both placed here and carried, the placed one takes over the carried
        // state and no second one is made.
        CInstance* target = ActiveInstanceWithId(room, c->id);
        if (target != nullptr) {
            if (g_GameData.version2Runtime) target->depth = c->depth;
            // Must come before layerId is overwritten below, while the target still names the
            // layer it was placed on.
            if (hooks.layerRemoveInstance != nullptr) hooks.layerRemoveInstance(room, target);
            // Its tree entry goes with the box it gives up for the carried one.
            Instance_Services()->CollisionRemoveInstance(target);
            target->CopyFrom(c, true);
        } else {
            target = new CInstance(c->x, c->y, c->id, c->objectIndex, true);
            if (g_GameData.version2Runtime) target->depth = c->depth;
            target->CopyFrom(c, true);
            room->LinkInstance(target);
        }
        // The flag was copied along and speaks of a layer in the room just left. It is cleared,
        // and the new layer id set, before the instance is added to this room's layer.
        target->instanceFlags &= ~INSTANCE_ON_LAYER;
        target->layerId = layer;
        if (g_life.layerAddInstance != nullptr) g_life.layerAddInstance(room, target);
        // Tells RunPlacedInstanceCode to run no creation events for this id. It is set after
        // CopyFrom, which brings the old room's flags.
        target->instanceFlags |= INSTANCE_CARRIED;
        // The copied flags tell of the last room's tree. Clearing the mark
        // alone would leave an entry the instance no longer knows of, which
        // outlives it; it enters this room's tree afresh instead.
        target->instanceFlags &= ~INSTANCE_IN_COLLISION_TREE;
        if (hooks.collisionInsert != nullptr) hooks.collisionInsert(target);
        // The copy brought no body: one made here for a placed instance of
        // its id goes, and the object's own is made in this room's world.
        target->RebuildPhysics();
        delete c;
        std::free(carried.layerName);
        carried.copy = nullptr;
        carried.layerName = nullptr;
    }
    g_carry.clear();
    g_carry.shrink_to_fit();
}

// Runs the creation sequence of the instances a fresh room placed, in the order of created_ids. It
// relies on TakeOverCarried having marked the carried ones first.
void RunPlacedInstanceCode(CRoomData* room) {
    // Both lists are copied, so the walk stays sound if the code it runs changes the room's own
    // lists. They match by position.
    const std::vector<int32_t> ids = room->created_ids;
    const std::vector<PlacedInstanceCode> code = room->created_code;
    for (size_t i = 0; i < ids.size(); ++i) {
        // Looked up afresh each turn, because the code of an earlier instance may have removed a
        // later one.
        CInstance* in = Instance_IdTable().Find(ids[i]);
        if (in == nullptr) continue;
        // A carried instance was created in an earlier room, so its creation is not repeated. The
        // mark is used up here.
        if ((in->instanceFlags & INSTANCE_CARRIED) != 0) {
            in->instanceFlags &= ~INSTANCE_CARRIED;
            continue;
        }
        if ((in->instanceFlags & INSTANCE_DESTROYED) != 0) continue;
        // A code list shorter than the id list counts as no code for the remaining instances.
        CCode* preCreate = i < code.size() ? code[i].preCreate : nullptr;
        CCode* creation = i < code.size() ? code[i].creation : nullptr;
        Instance_NotifyCreated(in);
        // The order matters: Pre-Create event, the instance's pre-create code, Create event, then
        // its creation code. If Create sets a speed of 4 and the creation code sets 6, the
        // instance ends up with 6.
        Event_PerformAsObject(in, in, in->objectIndex, kEventPreCreate, 0);
        if (preCreate != nullptr) {
            ScriptValue result;
            CodeUnit_Run(in, in, preCreate, &result, nullptr);
            ScriptValue_Release(&result);
        }
        Event_PerformAsObject(in, in, in->objectIndex, kEventCreate, 0);
        if (creation != nullptr) {
            ScriptValue result;
            CodeUnit_Run(in, in, creation, &result, nullptr);
            ScriptValue_Release(&result);
        }
        in->instanceFlags |= kInstanceCreated;
    }
    room->created_ids.clear();
    room->created_code.clear();
}

void RunRoomCreationCode(CRoomData* room) {
    // The data file's room entries give the code entry only; its name is
    // the entry's own, so the code alone decides.
    if (room->creation_code == nullptr) return;
    // The code runs outside any object's event, so the current event is replaced for the run and
    // put back afterwards.
    const CurrentEvent saved = CurrentEvent_Get();
    CurrentEvent_SetEvent(-2, -1, -1);
    CInstance* self = nullptr;
    CInstance* temporary = nullptr;
    // With the flag set, the code runs on the global object; without it, or when there is no
    // global object, a temporary instance stands in as self.
    if ((g_GameData.infoFlags & kInfoGlobalRoomCode) != 0) self = GC_GlobalAsSelf();
    if (self == nullptr) {
        temporary = new CInstance(0.0f, 0.0f, 0, 0, false);
        self = temporary;
    }
    ScriptValue result;
    CodeUnit_Run(self, self, room->creation_code.get(), &result, nullptr);
    ScriptValue_Release(&result);
    // Null when the global object was self, and deleting null does nothing.
    delete temporary;
    CurrentEvent_Set(saved);
    Runner_AfterRoomCreationCode();
}

// Every active instance goes back into its object's lists, the id hash and
// the collision tree.
void ResumeStoredRoom(CRoomData* room) {
    const RoomHooks& hooks = Room_Hooks();
    for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext) {
        if (at->objectDef != nullptr) at->objectDef->AddInstance(at);
        Instance_IdTable().Insert(at->id, at);
        // The mark is stale, as StoreRoom dropped the tree. It is cleared first so that the
        // insertion starts from a clean state.
        at->instanceFlags &= ~INSTANCE_IN_COLLISION_TREE;
        if (hooks.collisionInsert != nullptr) hooks.collisionInsert(at);
    }
    // Deactivated instances are not entered in the tree; they only lose the stale mark, so that
    // none claims an entry it does not have.
    for (CInstance* at = room->deactivated.first; at != nullptr; at = at->depthNext)
        at->instanceFlags &= ~INSTANCE_IN_COLLISION_TREE;
    if (hooks.collisionRebuildTree != nullptr) hooks.collisionRebuildTree(room);
}

// Copies each live persistent instance into the carry list and removes the original from the room.
// Deactivated ones stay behind with the room.
void CarryPersistentInstances(CRoomData* room) {
    ResetCarry();
    for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext) {
        const uint32_t f = at->instanceFlags;
        if ((f & INSTANCE_PERSISTENT) == 0 || (f & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) != 0)
            continue;
        auto* copy = new CInstance(at->x, at->y, at->id, at->objectIndex, false);
        copy->CopyFrom(at, false);
        copy->depth = at->depth;
        // A layer id means something only within its own room, so the name is kept for finding or
        // creating the matching layer in the next.
        const char* layerName =
            g_life.layerNameOf != nullptr ? g_life.layerNameOf(room, at->layerId) : nullptr;
        // Grows in steps of five: the eleventh instance raises the first reservation of 10 to 15.
        if (g_carry.size() == g_carry.capacity()) g_carry.reserve(g_carry.size() + 5);
        g_carry.push_back(CarriedInstance{copy, CopyRoomText(layerName)});
        // Only marked here, since the walk still needs its links; the removal follows after the
        // loop. The flag is set directly, so the destroyed count is raised by hand.
        at->instanceFlags |= INSTANCE_DESTROYED;
        Instance_DestroyedCount() += 1;
    }
    room->RemoveDestroyedInstances();
}

// Takes a persistent room out of play without deleting it; ResumeStoredRoom is the counterpart and
// must undo whatever is undone here.
void StoreRoom(CRoomData* room) {
    const RoomHooks& hooks = Room_Hooks();
    for (CInstance* at = room->instances.first; at != nullptr; at = at->depthNext) {
        if ((at->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_PERSISTENT)) != 0)
            continue;
        if (at->objectDef != nullptr) at->objectDef->RemoveInstance(at);
        // Kept across the hook, so that the stored instance still names its layer when the room
        // resumes.
        const int32_t layer = at->layerId;
        if (hooks.layerRemoveInstance != nullptr) hooks.layerRemoveInstance(room, at);
        at->layerId = layer;
        Instance_IdTable().Delete(at->id);
    }
    if (g_life.layersDetachRoomElements != nullptr) g_life.layersDetachRoomElements(room);
    if (hooks.collisionDropTree != nullptr) hooks.collisionDropTree();
}

} // namespace

RoomLifeHooks& Room_LifeHooks() {
    return g_life;
}

int Room_Current() {
    return g_roomIndex;
}

void Room_SetCurrent(int index) {
    g_roomIndex = index;
}

// A speed of zero or less is corrected in the room itself, not just in the answer: -5 becomes 1
// and stays 1. Without a running room the answer is 0.
int Room_CurrentSpeed() {
    CRoomData* room = Run_Room();
    if (room == nullptr) return 0;
    if (room->speed <= 0) room->speed = 1;
    return room->speed;
}

// The pointer belongs to the room resource, so it must not be freed or kept beyond the resource's
// life.
const char* Room_GetName(int index) {
    CRoomData* room = Room_Resource(index);
    return room != nullptr ? room->name.c_str() : "<undefined>";
}

// Null stands both for an index outside the table and for a room that is not held.
CRoomData* RunningRooms_Get(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_running.size())) return nullptr;
    return g_running[static_cast<size_t>(index)];
}

int32_t RunningRooms_Count() {
    return static_cast<int32_t>(g_running.size());
}

// The table takes over the room and the caller gets the old one, which may be null. A negative
// index stores nothing and hands the given room back, so the caller still owns it.
CRoomData* RunningRooms_Swap(int32_t index, CRoomData* room) {
    if (index < 0) return room;
    if (index >= static_cast<int32_t>(g_running.size())) g_running.resize(static_cast<size_t>(index) + 1, nullptr);
    CRoomData* old = g_running[static_cast<size_t>(index)];
    g_running[static_cast<size_t>(index)] = room;
    return old;
}

// Cuts from the end and hands the removed rooms to the caller, highest index first. With rooms in
// slots 1 and 4 of five and n = 2, room 4 is returned and room 1 stays; a negative n counts as 0.
std::vector<CRoomData*> RunningRooms_Truncate(int32_t n) {
    std::vector<CRoomData*> cut;
    while (static_cast<int32_t>(g_running.size()) > std::max(n, 0)) {
        if (g_running.back() != nullptr) cut.push_back(g_running.back());
        g_running.pop_back();
    }
    return cut;
}

// Makes the room at the index the running one. A fresh room goes through placed-instance code,
// Game Start if asked, room creation code and Room Start; a resumed room skips both kinds of
// creation code.
void Room_Start(int index, bool gameStart) {
    // Cleared before any event runs, so that a room change requested during the start is still
    // pending on return.
    g_PendingRoom = ROOM_NONE;
    if (gameStart) IO_Clear();
    if (g_life.particlesClearEffects != nullptr) g_life.particlesClearEffects();
    // A negative index names no slot of the table (it would be read before
    // its start): no room starts.
    if (index < 0) return;
    if (Room_Hooks().collisionRoomStarts != nullptr) Room_Hooks().collisionRoomStarts();
    if (index >= static_cast<int32_t>(g_running.size()))
        g_running.resize(static_cast<size_t>(index) + 1, nullptr);

    g_roomIndex = index;
    CRoomData* room = g_running[static_cast<size_t>(index)];
    const bool fresh = room == nullptr;
    if (!fresh) {
        // The room is made the running one before its instances are put back, just as a fresh room
        // is before Assign fills it.
        Run_SetRoom(room);
        ResumeStoredRoom(room);
    } else {
        room = new CRoomData;
        g_running[static_cast<size_t>(index)] = room;
        Run_SetRoom(room);
        const CRoomData* resource = Room_Resource(index);
        if (resource != nullptr) {
            room->name = resource->name;
            room->Assign(resource, false, true);
        } else {
            // A room index without a resource runs as an empty default room.
            room->InitEmpty();
        }
    }
    const RoomHooks& hooks = Room_Hooks();
    const bool treeInUse = hooks.collisionTreeInUse != nullptr && hooks.collisionTreeInUse();
    if (!treeInUse && hooks.collisionRebuildTree != nullptr) hooks.collisionRebuildTree(room);
    if (g_GameData.version2Runtime && g_life.camerasPrepareRoom != nullptr) g_life.camerasPrepareRoom(room);
    if (g_life.layersBindRoom != nullptr) g_life.layersBindRoom(room);
    if (g_life.particlesAttach != nullptr) g_life.particlesAttach(room);
    Room_SetWindowFromViews();

    // Comes before the placed-instance code, which depends on the carried marks, and after the
    // layers are bound.
    TakeOverCarried(room);
    if (fresh) RunPlacedInstanceCode(room);
    room->RemoveDestroyedInstances();
    if (gameStart) {
        Event_PerformAll(kRoomEventOther, kOtherGameStart);
        room->RemoveDestroyedInstances();
    }
    if (fresh) RunRoomCreationCode(room);
    Event_PerformAll(kRoomEventOther, kOtherRoomStart);
    // Read again rather than through the local pointer, as the events may have changed which room
    // is running.
    if (Run_Room() != nullptr) Run_Room()->RemoveDestroyedInstances();
}

// Sizes the window to the room, or with views enabled to the reach of the visible ports from the
// origin. Ports of 640x480 at (0, 0) and 320x480 at (640, 0) give 960x480. No visible view gives
// 8x8, and the display size caps the result.
void Room_SetWindowFromViews() {
    CRoomData* room = Run_Room();
    if (room == nullptr || g_life.resizeWindow == nullptr) return;
    int32_t w = room->width, h = room->height;
    if (room->views_enabled) {
        w = 8, h = 8;
        for (const RoomView& v : room->views) {
            if (!v.visible) continue;
            w = std::max(w, v.port_x + v.port_width);
            h = std::max(h, v.port_y + v.port_height);
        }
    }
    if (g_life.displaySize != nullptr) {
        int32_t dw = 0, dh = 0;
        g_life.displaySize(&dw, &dh);
        w = std::min(w, dw);
        h = std::min(h, dh);
    }
    // Without the hook these stay -1, which matches no ordinary size, so the resize goes through.
    int32_t rw = -1, rh = -1;
    if (g_life.requestedWindowSize != nullptr) g_life.requestedWindowSize(&rw, &rh);
    if (w != rw || h != rh) g_life.resizeWindow(w, h);
}

void Room_End(bool gameEnding) {
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    if (g_GameData.version2Runtime && g_life.camerasEndRoom != nullptr) g_life.camerasEndRoom(room);

    room->RemoveDestroyedInstances();
    // Set aside while the end events run and restored after them, so a room change requested by
    // those events does not replace the one already pending.
    const int32_t pending = g_PendingRoom;
    g_PendingRoom = ROOM_NONE;
    Event_PerformAll(kRoomEventOther, kOtherRoomEnd);
    room->RemoveDestroyedInstances();
    if (gameEnding) {
        room->PerformCleanUpForPersistent();
        Event_PerformAll(kRoomEventOther, kOtherGameEnd);
        room->RemoveDestroyedInstances();
    }
    g_PendingRoom = pending;

    if (g_life.particlesDetach != nullptr) g_life.particlesDetach(room);
    if (g_life.releaseVirtualKeys != nullptr) g_life.releaseVirtualKeys();
    // Must come after the end events, so persistent instances still receive them, and before the
    // room is stored or deleted.
    CarryPersistentInstances(room);

    // A persistent room keeps its table slot, which is what makes the next Room_Start resume it.
    if (room->persistent) {
        StoreRoom(room);
        Run_SetRoom(nullptr);
    } else {
        if (g_life.layersDetachRoomElements != nullptr) g_life.layersDetachRoomElements(room);
        // Cleared only if the slot really holds this room. A pointer left there would make the
        // next start resume a deleted room.
        if (g_roomIndex >= 0 && g_roomIndex < static_cast<int32_t>(g_running.size()) &&
            g_running[static_cast<size_t>(g_roomIndex)] == room)
            g_running[static_cast<size_t>(g_roomIndex)] = nullptr;
        delete room;
        Run_SetRoom(nullptr);
    }
    Deferred_ClearActivations();
}

int32_t PersistentCarry_Count() {
    return static_cast<int32_t>(g_carry.size());
}

// For copies that no room start will take over, as when the table is cleared between two rooms.
void Runner_FreeCarriedInstances() {
    for (CarriedInstance& carried : g_carry) {
        // With the collector on, an instance it does not track is its to free.
        if (!(GC_IsOn() && carried.copy->tableIndex == -1)) delete carried.copy;
        std::free(carried.layerName);
    }
    g_carry.clear();
    g_carry.shrink_to_fit();
}

// Gives one empty slot per room, so each room starts afresh next time. The current index is -1
// afterwards.
void RunningRooms_Reset() {
    RunningRooms_Clear();
    g_running.assign(static_cast<size_t>(std::max(Rooms_Count(), 0)), nullptr);
}

void RunningRooms_Clear() {
    Runner_FreeCarriedInstances();
    for (CRoomData*& room : g_running) {
        if (room == nullptr) continue;
        // The running-room pointer is dropped before the room is deleted, so it does not dangle.
        if (room == Run_Room()) Run_SetRoom(nullptr);
        delete room;
        room = nullptr;
    }
    g_running.clear();
    g_roomIndex = -1;
}

