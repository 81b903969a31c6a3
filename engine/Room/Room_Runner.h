// Room start, room end and persistent rooms: the running-room table (one
// slot per room index; a persistent room's slot keeps its record between
// visits), the instances carried from one room to the next, and the fixed
// order in which a starting room brings its instances to life.
//
// What must stay true: room start runs, for each placed instance in
// placement order, PreCreate, pre-create code, Create and creation code,
// then Game Start (first room only), the room's creation code (not for a
// stored room) and Room Start; a stored room gets no creation events; a
// persistent instance keeps its id from room to room; the carried copies
// live only from one room's end to the next room's start.
#pragma once

#include <cstdint>
#include <vector>

class CRoomData;
class CInstance;

// The first room of the room order, -1 when the game has none (kept with
// the order, Room_Main).
int Room_First();
// The running room, -1 when none.
int Room_Current();
// Set by room start (and tests) to the index of the room that runs.
void Room_SetCurrent(int index);
// The running room's speed; a speed of 0 or less is repaired to 1 in the
// room itself. 0 without a room.
int Room_CurrentSpeed();
const char* Room_GetName(int index);
void Room_Start(int index, bool gameStart);
void Room_End(bool gameEnding);
void Room_SetWindowFromViews();
// Sizes the running-room table to the room count with every slot empty.
void RunningRooms_Reset();
// Deletes every kept room and the carried copies and empties the table.
void RunningRooms_Clear();
// The running or stored record of a room index, null when neither.
CRoomData* RunningRooms_Get(int32_t index);
int32_t RunningRooms_Count();
// Puts a record in a slot (growing the table), answering the one it held.
CRoomData* RunningRooms_Swap(int32_t index, CRoomData* room);
// Shrinks the table to n slots, answering the records of the slots cut off.
std::vector<CRoomData*> RunningRooms_Truncate(int32_t n);
void Collision_ResetTree();

// The carried persistent instances, while a room change is between its end
// and its start.
int32_t PersistentCarry_Count();
void Runner_FreeCarriedInstances();

// Set on an instance that took over a carried copy during this room start.
constexpr uint32_t INSTANCE_CARRIED = 0x100;

// What room start and end ask of areas that live elsewhere (cameras,
// layers, particles, the window). Unset hooks are skipped.
struct RoomLifeHooks {
    void (*camerasPrepareRoom)(CRoomData* room) = nullptr;
    void (*camerasEndRoom)(CRoomData* room) = nullptr;
    void (*layersBindRoom)(CRoomData* room) = nullptr;
    void (*layersDetachRoomElements)(CRoomData* room) = nullptr;
    void (*particlesClearEffects)() = nullptr;
    void (*particlesAttach)(CRoomData* room) = nullptr;
    void (*particlesDetach)(CRoomData* room) = nullptr;
    // The name of a non-dynamic layer (copied), or null.
    const char* (*layerNameOf)(CRoomData* room, int32_t layerId) = nullptr;
    // The id of the room's layer of that name (case-insensitive), made at
    // the depth when there is none.
    int32_t (*layerFindOrCreate)(CRoomData* room, const char* name, float depth) = nullptr;
    // Puts the instance on its layer (or the layer of its depth) and sets
    // its depth to that layer's.
    void (*layerAddInstance)(CRoomData* room, CInstance* instance) = nullptr;
    void (*releaseVirtualKeys)() = nullptr;
    void (*resizeWindow)(int32_t width, int32_t height) = nullptr;
    // The display size and the size the game asked for.
    void (*displaySize)(int32_t* width, int32_t* height) = nullptr;
    void (*requestedWindowSize)(int32_t* width, int32_t* height) = nullptr;
};
RoomLifeHooks& Room_LifeHooks();
