// Room records: a room's size, speed, colours, eight legacy background
// slots, eight views, placed instances, legacy tiles and creation code. The
// same record serves as a room resource (read from its ROOM entry) and as
// the running room (a copy made with Assign when the room starts), which
// owns the live instances in two lists: active, kept in ascending depth,
// and deactivated.
//
// What must stay true: the active list stays in ascending sort depth from
// its first member, equal depths in arrival order; an instance is in at most
// one of the two lists; every count and offset of a ROOM entry is checked
// against the data file before it is followed, and a bad entry leaves the
// room with its defaults; the placed-instance and tile tables are shared by
// copies unless the copy owns its tables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Base/DataImage.h"
#include "base/Hash/HashTable.h"
#include "base/Hash/OpenHashMap.h"
#include "engine/ScriptObjects/CInstance.h"

class CInstance;
class IBuffer;
class IObjectDefinition;
struct CCode;
struct CRoomLayer;
struct CLayerElement;
struct CLayerInstanceElement;

// The room's layer model (kept by Layer_Main): the layer list in ascending
// depth and the id maps, made on first use.
struct RoomLayerList {
    CRoomLayer* first = nullptr;
    CRoomLayer* last = nullptr;
    int32_t count = 0;
};
using LayerIdMap = OpenHashMap<int32_t, CRoomLayer*, OpenHashTraitsInt>;
using ElementIdMap = OpenHashMap<int32_t, CLayerElement*, OpenHashTraitsInt>;
using InstanceElementMap = OpenHashMap<int32_t, CLayerInstanceElement*, OpenHashTraitsInt>;

struct RoomBackground {
    bool visible = false;
    bool foreground = false;
    int32_t index = -1;
    float x = 0.0f;
    float y = 0.0f;
    bool htiled = true;
    bool vtiled = true;
    float hspeed = 0.0f;
    float vspeed = 0.0f;
    float xscale = 1.0f;
    float yscale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
};

struct RoomView {
    bool visible = false;
    float x = 0.0f;
    float y = 0.0f;
    float width = 640.0f;
    float height = 480.0f;
    int32_t port_x = 0;
    int32_t port_y = 0;
    int32_t port_width = 640;
    int32_t port_height = 480;
    float angle = 0.0f;
    int32_t hborder = 32;
    int32_t vborder = 32;
    int32_t hspeed = -1;
    int32_t vspeed = -1;
    int32_t object = -1;
    int32_t surface = -1;
    int32_t camera = -1;
};

struct RoomTile {
    float x = 0.0f;
    float y = 0.0f;
    int32_t background = -1;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    float depth = 0.0f;
    int32_t id = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    bool visible = true;
};

// A placed-instance entry (48 bytes in the data file). The two code fields
// hold code-table positions once loaded; -1 means no code.
struct RoomInstanceEntry {
    int32_t x = 0;
    int32_t y = 0;
    int32_t object = -1;
    int32_t id = 0;
    int32_t creationCode = -1;
    float xscale = 1.0f;
    float yscale = 1.0f;
    float imageSpeed = 1.0f;
    int32_t imageIndex = 0;
    uint32_t colour = 0xFFFFFFFF;
    float angle = 0.0f;
    int32_t preCreateCode = -1;
};

// A tile entry (48 bytes in the data file).
struct RoomTileEntry {
    int32_t x = 0;
    int32_t y = 0;
    int32_t background = -1;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t id = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    uint32_t colour = 0xFFFFFFFF;
};

using RoomInstanceTable = std::vector<RoomInstanceEntry>;
using RoomTileTable = std::vector<RoomTileEntry>;

// What the room entry gave the record, kept for copies (the synthetic entry
// of an added room has only its speed).
struct RoomEntryInfo {
    int32_t speed = 30;
    uint32_t layerListOffset = 0;
    int32_t roomFormat = 0;
};

// The code a placed instance runs when its room starts (code-table
// entries, null for none).
struct PlacedInstanceCode {
    int32_t id;
    CCode* creation;
    CCode* preCreate;
};

// The active list is the instances' depth list (ascending sort depth);
// the inactive list has the same links in arrival order.
using RoomInstanceList = InstanceDepthList;

class CRoomData;

// Services of the areas a room works with that live elsewhere (layers,
// cameras, the collision tree, physics). Unset hooks are skipped.
struct RoomHooks {
    void (*layerAddInstance)(CRoomData* room, CInstance* instance) = nullptr;
    // A placed instance of a room copy: onto the layer whose data lists it,
    // taking that layer's depth; an instance no layer lists stays off every
    // layer until the room binds its instances at its start.
    void (*layerPlaceListed)(CRoomData* room, CInstance* instance) = nullptr;
    void (*layerRemoveInstance)(CRoomData* room, CInstance* instance) = nullptr;
    void (*layerSyncActivation)(CRoomData* room, CInstance* instance, bool active) = nullptr;
    void (*layerUpdateDepth)(CRoomData* room, CInstance* instance) = nullptr;
    // Checks the layer list before anything of the room changes (false with
    // the reason); layersLoad then trusts it.
    bool (*layersCheck)(uint32_t listOffset, const DataImage& image, std::string* error) = nullptr;
    void (*layersLoad)(CRoomData* room, uint32_t listOffset, const DataImage& image) = nullptr;
    void (*layersCopy)(CRoomData* destination, const CRoomData* source) = nullptr;
    void (*layersClear)(CRoomData* room) = nullptr;
    bool (*backgroundSize)(int32_t background, int32_t* width, int32_t* height) = nullptr;
    int32_t (*cameraFromView)(const RoomView& view) = nullptr;
    int32_t (*cameraClone)(int32_t camera) = nullptr;
    // Before the rooms of a data file are read (the runtime version known),
    // and after they have been.
    void (*camerasReset)(bool version2Runtime) = nullptr;
    void (*camerasRoomsRead)() = nullptr;
    void (*collisionInsert)(CInstance* instance) = nullptr;
    bool (*collisionTreeInUse)() = nullptr;
    void (*collisionDropTree)() = nullptr;
    void (*collisionRebuildTree)(CRoomData* room) = nullptr;
    // A room starts: no query on all instances has taken in its instances.
    void (*collisionRoomStarts)() = nullptr;
    // Whether the room has a physics world: one its entry asks for, or one
    // that physics_world_create made.
    bool (*physicsHasWorld)(const CRoomData* room) = nullptr;
    // The room is being destroyed (current while it runs): its physics world goes.
    void (*physicsRoomGone)(CRoomData* room) = nullptr;
    // A new instance of the room gets its body when its object uses physics.
    void (*physicsCreateBody)(CRoomData* room, CInstance* instance) = nullptr;
};
RoomHooks& Room_Hooks();

class CRoomData {
public:
    CRoomData();
    ~CRoomData();
    CRoomData(const CRoomData&) = delete;
    CRoomData& operator=(const CRoomData&) = delete;

    void Clear();
    void InitEmpty();
    void SetName(const char* text);
    // Reads the ROOM entry at entryOffset. False, with the reason in error
    // and the room left at its defaults, when a count or offset does not fit
    // the image.
    bool LoadFromData(uint32_t entryOffset, const DataImage& image, int32_t formatVersion,
                      std::string* error);
    void Assign(const CRoomData* source, bool clear, bool makeInstances);

    CInstance* CreateInstance(float x, float y, int32_t object);
    CInstance* CreateInstanceAtDepth(float x, float y, float depth, int32_t object);
    void AddInstance(CInstance* instance);
    // Into the active list and the id hash, with its object's inherited
    // collision mark, but on no layer and outside the collision tree.
    void LinkInstance(CInstance* instance);
    void RemoveInstance(CInstance* instance);
    void UnlinkInstance(CInstance* instance);
    void RemoveDestroyedInstances();
    // Deletes, without events, the room's instances bound to the object
    // definition, from both lists: for a room that is not running (a
    // stored persistent room), whose lists nothing walks while it waits.
    void DeleteInstancesOf(const IObjectDefinition* def);
    void DestroyAllInstances();
    void DestroyDeactivatedInstances();
    void SyncActivation();
    void PerformCleanUpForPersistent();
    void ScrollBackgrounds();
    // Inserts into the active list after the last member whose sort depth
    // is not above the instance's depth.
    void InsertByDepth(CInstance* instance);
    void AppendDeactivated(CInstance* instance);

    int32_t AddInstanceEntry(float x, float y, int32_t object);
    int32_t AddTile(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, float x,
                    float y, float depth, float xscale, float yscale, uint32_t colour);
    void ResetTileTable();
    int32_t AddRuntimeTile(const RoomTile& tile);
    int32_t FindTileIndex(int32_t id);
    int32_t FindTileAt(float depth, float x, float y) const;
    void DeleteTile(int32_t index);
    void DeleteTilesAt(float depth, float x, float y);
    void DeleteTilesAtDepth(float depth);
    void SetTilesDepth(float depth, float newDepth);
    void ShiftTiles(float depth, float dx, float dy);
    void ShowTiles(float depth);
    void HideTiles(float depth);
    void SortTiles();

    // The room's part of a saved game (Room_Save).
    void SaveState(IBuffer* buffer);

    int32_t last_tile_index = -1;
    std::string caption;
    bool has_caption = false;
    int32_t speed = 30;
    int32_t width = 640;
    int32_t height = 480;
    bool persistent = false;
    int32_t colour = 0xC0C0C0;
    bool show_colour = true;
    RoomBackground backgrounds[8];
    bool views_enabled = false;
    bool clear_view_background = false;
    bool clear_display = false;
    RoomView views[8];
    std::string creation_code_name;
    // Null (false) until the room is read from data or given a code name.
    bool has_creation_code_name = false;
    std::shared_ptr<CCode> creation_code;
    bool physics_world_enabled = false;
    // The entry asks for a physics world (the world itself belongs to the
    // physics area).
    bool has_physics_world = false;
    int32_t gravity_x = 0;
    int32_t gravity_y = 0;
    float pixels_to_metres = 0.0f;
    RoomInstanceList instances;
    RoomInstanceList deactivated;
    std::vector<int32_t> created_ids;
    std::vector<PlacedInstanceCode> created_code;
    std::shared_ptr<RoomEntryInfo> entry;
    std::vector<RoomTile> tiles;
    int32_t tile_count = 0;
    std::shared_ptr<RoomTileTable> tile_table;
    std::shared_ptr<RoomInstanceTable> instance_table;
    std::string name;
    bool owns_tables = false;
    int32_t room_format = 0;
    RoomLayerList layers;
    LayerIdMap* layer_map = nullptr;
    ElementIdMap* element_map = nullptr;
    CLayerElement* last_element = nullptr;
    InstanceElementMap* instance_element_map = nullptr;

private:
    void ResetFields();
    void DestroyList(RoomInstanceList& list);
    bool ReadEntry(uint32_t at, const DataImage& image, int32_t formatVersion, std::string* error);
    void MakePlacedInstances();
    CInstance* NewInstance(float x, float y, int32_t id, int32_t object);
};

// Process-wide room state: the running room, the instance-id hash and the
// id counters.
CRoomData* Run_Room();
void Run_SetRoom(CRoomData* room);
HashTable<CInstance>& Instance_IdTable();
int32_t Instance_NextId();
int32_t Instance_LastId();
void Instance_SetLastId(int32_t id);
int32_t Tile_NextId();
int32_t Tile_LastId();
void Tile_SetLastId(int32_t id);
// Instances marked destroyed since the room last removed them.
int32_t& Instance_DestroyedCount();

// The room resources read from the ROOM chunk, by room index.
bool Rooms_LoadChunk(uint32_t payloadOffset, uint32_t length, const DataImage& image, int32_t formatVersion,
                     std::string* error = nullptr);
void Rooms_Free();
int32_t Rooms_Count();
CRoomData* Room_Resource(int32_t index);
// Appends a room resource (taking ownership) and answers its index.
int32_t Rooms_Add(CRoomData* room);
// Puts a new record (taking ownership) in an existing slot, deleting the
// old one; false (and the record deleted) for an index outside the table.
bool Rooms_Replace(int32_t index, CRoomData* room);
// The first room of that exact name, -1 when none.
int32_t Room_FindByName(const char* name);
