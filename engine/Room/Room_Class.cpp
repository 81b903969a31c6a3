// Room records: defaults, the ROOM entry reader, the copy a running room is
// made from, the room's instance lists and the room resources.
//
// What must stay true: see Room_Class.h. The reader parses a whole entry
// into local records before it changes the room or adds code entries, so a
// refused entry leaves nothing half-done.
#include "engine/Room/Room_Class.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Access.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_Error.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Events.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Run/Run_Deferred.h"
#include "engine/Runner/Runner_EventNames.h"
#include "engine/Variable/Variable_BuiltIn.h"

namespace {

RoomHooks g_roomHooks;
CRoomData* g_runRoom = nullptr;
HashTable<CInstance>* g_idTable = nullptr;
int32_t g_lastInstanceId = 100000;
int32_t g_lastTileId = 10000000;
int32_t g_destroyedCount = 0;
// Never destroyed: a process that ends without freeing its rooms (a
// head-less run ends at the first room's creation code) still holds them.
std::vector<CRoomData*>& g_resources = *new std::vector<CRoomData*>();

constexpr uint32_t kEntrySize = 48;

bool FailRoom(std::string* error, const char* what, uint64_t offset) {
    if (error != nullptr) {
        char text[160];
        std::snprintf(text, sizeof text, "%s at offset %llu does not fit the data file", what,
                      static_cast<unsigned long long>(offset));
        *error = text;
    }
    return false;
}

// Float to int32 towards zero; values with no int32 form become 0 rather
// than undefined behaviour.
int32_t TruncToInt(float f) {
    if (!(f > -2147483648.0f && f < 2147483648.0f)) return 0;
    return static_cast<int32_t>(f);
}

float RoomAlphaOf(uint32_t colour) {
    return static_cast<float>(colour >> 24) / 255.0f;
}

void LinkAfter(RoomInstanceList& list, CInstance* after, CInstance* instance) {
    instance->depthPrevious = after;
    instance->depthNext = after != nullptr ? after->depthNext : list.first;
    (instance->depthNext != nullptr ? instance->depthNext->depthPrevious : list.last) = instance;
    (after != nullptr ? after->depthNext : list.first) = instance;
    ++list.count;
}

void Unlink(RoomInstanceList& list, CInstance* instance) {
    (instance->depthPrevious != nullptr ? instance->depthPrevious->depthNext : list.first) =
        instance->depthNext;
    (instance->depthNext != nullptr ? instance->depthNext->depthPrevious : list.last) =
        instance->depthPrevious;
    instance->depthNext = nullptr;
    instance->depthPrevious = nullptr;
    --list.count;
}

// Whether the instance is a member of the list: its chain of predecessors
// ends at the list's first member.
bool Holds(const RoomInstanceList& list, const CInstance* instance) {
    if (list.first == nullptr) return false;
    const CInstance* at = instance;
    while (at->depthPrevious != nullptr)
        at = at->depthPrevious;
    return at == list.first;
}

} // namespace

RoomHooks& Room_Hooks() {
    return g_roomHooks;
}

CRoomData* Run_Room() {
    return g_runRoom;
}

// instance_count and instance_id: the running room's instance list as it
// stands, in list order: an instance destroyed or deactivated during the
// step is in it until the list is worked off.
int32_t IGameVariables::InstanceCount() {
    int32_t count = 0;
    if (g_runRoom != nullptr)
        for (const CInstance* at = g_runRoom->instances.first; at != nullptr; at = at->depthNext)
            ++count;
    return count;
}

int32_t IGameVariables::InstanceIdAt(int32_t index) {
    if (g_runRoom != nullptr && index >= 0)
        for (const CInstance* at = g_runRoom->instances.first; at != nullptr; at = at->depthNext)
            if (index-- == 0) return at->id;
    return -4;
}
void Run_SetRoom(CRoomData* room) {
    g_runRoom = room;
}

HashTable<CInstance>& Instance_IdTable() {
    // 512 buckets: the walks over the table (the layers binding a room's
    // instances, the deletion at shutdown) go bucket by bucket, so the
    // count decides their order.
    if (g_idTable == nullptr) g_idTable = new HashTable<CInstance>(511);
    return *g_idTable;
}
int32_t Instance_NextId() {
    return ++g_lastInstanceId;
}
int32_t Instance_LastId() {
    return g_lastInstanceId;
}
void Instance_SetLastId(int32_t id) {
    g_lastInstanceId = id;
}
int32_t Tile_NextId() {
    return ++g_lastTileId;
}
int32_t Tile_LastId() {
    return g_lastTileId;
}
void Tile_SetLastId(int32_t id) {
    g_lastTileId = id;
}
int32_t& Instance_DestroyedCount() {
    return g_destroyedCount;
}

// --- record -------------------------------------------------------------------------

CRoomData::CRoomData() {
    ResetFields();
}

CRoomData::~CRoomData() {
    CRoomData* previous = g_runRoom;
    g_runRoom = this;
    if (g_GameData.version2Runtime) {
        for (CInstance* at = instances.first; at != nullptr;) {
            CInstance* next = at->depthNext;
            if ((at->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_PERSISTENT)) == 0)
                Event_Perform(at, at, EVENT_TYPE_CLEANUP, 0);
            at = next;
        }
    }
    if (Room_Hooks().physicsRoomGone != nullptr) Room_Hooks().physicsRoomGone(this);
    Clear();
    g_runRoom = previous == this ? nullptr : previous;
}

void CRoomData::ResetFields() {
    last_tile_index = -1;
    caption.clear();
    has_caption = false;
    speed = 30;
    width = 640;
    height = 480;
    persistent = false;
    colour = 0xC0C0C0;
    show_colour = true;
    for (RoomBackground& b : backgrounds)
        b = RoomBackground{};
    views_enabled = false;
    clear_view_background = false;
    clear_display = false;
    for (RoomView& v : views)
        v = RoomView{};
    creation_code_name.clear();
    has_creation_code_name = false;
    creation_code.reset();
    physics_world_enabled = false;
    has_physics_world = false;
    gravity_x = gravity_y = 0;
    pixels_to_metres = 0.0f;
    room_format = 0;
}

void CRoomData::Clear() {
    ResetFields();
    DestroyAllInstances();
    DestroyDeactivatedInstances();
    tiles.clear();
    tile_count = 0;
    created_ids.clear();
    created_code.clear();
    if (g_roomHooks.layersClear != nullptr) g_roomHooks.layersClear(this);
    if (g_roomHooks.collisionDropTree != nullptr) g_roomHooks.collisionDropTree();
    if (g_roomHooks.collisionRebuildTree != nullptr && g_runRoom != nullptr)
        g_roomHooks.collisionRebuildTree(g_runRoom);
}

void CRoomData::InitEmpty() {
    entry = std::make_shared<RoomEntryInfo>();
    entry->speed = 30;
    instance_table = std::make_shared<RoomInstanceTable>();
    tile_table = std::make_shared<RoomTileTable>();
}

void CRoomData::SetName(const char* text) {
    name = text != nullptr ? text : "";
}

// --- ROOM entry ---------------------------------------------------------------------

bool CRoomData::LoadFromData(uint32_t entryOffset, const DataImage& image, int32_t formatVersion,
                             std::string* error) {
    Clear();
    if (ReadEntry(entryOffset, image, formatVersion, error)) return true;
    Clear();
    entry.reset();
    instance_table.reset();
    tile_table.reset();
    name.clear();
    return false;
}

bool CRoomData::ReadEntry(uint32_t entryOffset, const DataImage& image, int32_t formatVersion,
                          std::string* error) {
    const uint64_t at = entryOffset;
    uint32_t nameOffset = 0, captionOffset = 0, persistentWord = 0, showColour = 0, flags = 0;
    uint32_t backgroundList = 0, viewList = 0, instanceList = 0, tileList = 0;
    int32_t w = 0, h = 0, roomSpeed = 0, roomColour = 0, codeId = -1;
    const char* nameText = nullptr;
    const char* captionText = nullptr;
    if (!image.U32(at, &nameOffset) || !image.U32(at + 4, &captionOffset) || !image.I32(at + 8, &w) ||
        !image.I32(at + 12, &h) || !image.I32(at + 16, &roomSpeed) || !image.U32(at + 20, &persistentWord) ||
        !image.I32(at + 24, &roomColour) || !image.U32(at + 28, &showColour) ||
        !image.I32(at + 32, &codeId) || !image.U32(at + 36, &flags) || !image.U32(at + 40, &backgroundList) ||
        !image.U32(at + 44, &viewList) || !image.U32(at + 48, &instanceList) ||
        !image.U32(at + 52, &tileList))
        return FailRoom(error, "room entry", at);
    if (!image.Text(nameOffset, &nameText)) return FailRoom(error, "room name", nameOffset);
    if (!image.Text(captionOffset, &captionText)) return FailRoom(error, "room caption", captionOffset);
    const int32_t format = static_cast<int16_t>(flags >> 16);

    uint32_t physicsWord = 0;
    float gravityX = 0.0f, gravityY = 0.0f, scale = 0.0f;
    if (formatVersion >= 6) {
        if (!image.U32(at + 56, &physicsWord) || !image.F32(at + 76, &gravityX) ||
            !image.F32(at + 80, &gravityY) || !image.F32(at + 84, &scale))
            return FailRoom(error, "room physics fields", at + 56);
    }
    uint32_t layerList = 0;
    if (format > 1) {
        uint32_t layerCount = 0;
        if (!image.U32(at + 88, &layerList) || !image.List(layerList, &layerCount))
            return FailRoom(error, "room layer list", at + 88);
        if (g_roomHooks.layersCheck != nullptr && !g_roomHooks.layersCheck(layerList, image, error)) return false;
    }

    // Backgrounds and views: at most one entry per slot.
    RoomBackground newBackgrounds[8];
    uint32_t count = 0;
    if (!image.List(backgroundList, &count) || count > 8)
        return FailRoom(error, "room background list", backgroundList);
    bool stretch[8] = {};
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t e = 0;
        image.U32(backgroundList + 4ull + i * 4ull, &e);
        int32_t f[10];
        if (!image.Has(e, 40)) return FailRoom(error, "room background", e);
        for (int k = 0; k < 10; ++k)
            image.I32(e + k * 4ull, &f[k]);
        RoomBackground& b = newBackgrounds[i];
        b.visible = f[0] != 0;
        b.foreground = f[1] != 0;
        b.index = f[2];
        b.x = static_cast<float>(f[3]);
        b.y = static_cast<float>(f[4]);
        b.htiled = f[5] != 0;
        b.vtiled = f[6] != 0;
        b.hspeed = static_cast<float>(f[7]);
        b.vspeed = static_cast<float>(f[8]);
        stretch[i] = f[9] != 0;
    }
    RoomView newViews[8];
    if (!image.List(viewList, &count) || count > 8) return FailRoom(error, "room view list", viewList);
    const uint32_t viewCount = count;
    for (uint32_t i = 0; i < viewCount; ++i) {
        uint32_t e = 0;
        image.U32(viewList + 4ull + i * 4ull, &e);
        int32_t f[14];
        if (!image.Has(e, 56)) return FailRoom(error, "room view", e);
        for (int k = 0; k < 14; ++k)
            image.I32(e + k * 4ull, &f[k]);
        RoomView& v = newViews[i];
        v.visible = f[0] != 0;
        v.x = static_cast<float>(f[1]);
        v.y = static_cast<float>(f[2]);
        v.width = static_cast<float>(f[3]);
        v.height = static_cast<float>(f[4]);
        v.port_x = f[5];
        v.port_y = f[6];
        v.port_width = f[7];
        v.port_height = f[8];
        v.hborder = f[9];
        v.vborder = f[10];
        v.hspeed = f[11];
        v.vspeed = f[12];
        v.object = f[13];
        v.angle = 0.0f;
    }

    auto placed = std::make_shared<RoomInstanceTable>();
    if (!image.List(instanceList, &count)) return FailRoom(error, "room instance list", instanceList);
    placed->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t e = 0;
        image.U32(instanceList + 4ull + i * 4ull, &e);
        if (!image.Has(e, kEntrySize)) return FailRoom(error, "room placed instance", e);
        RoomInstanceEntry r;
        image.I32(e, &r.x);
        image.I32(e + 4ull, &r.y);
        image.I32(e + 8ull, &r.object);
        image.I32(e + 12ull, &r.id);
        image.I32(e + 16ull, &r.creationCode);
        image.F32(e + 20ull, &r.xscale);
        image.F32(e + 24ull, &r.yscale);
        image.F32(e + 28ull, &r.imageSpeed);
        image.I32(e + 32ull, &r.imageIndex);
        image.U32(e + 36ull, &r.colour);
        image.F32(e + 40ull, &r.angle);
        image.I32(e + 44ull, &r.preCreateCode);
        placed->push_back(r);
    }
    auto tileEntries = std::make_shared<RoomTileTable>();
    if (!image.List(tileList, &count)) return FailRoom(error, "room tile list", tileList);
    tileEntries->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t e = 0;
        image.U32(tileList + 4ull + i * 4ull, &e);
        if (!image.Has(e, kEntrySize)) return FailRoom(error, "room tile", e);
        RoomTileEntry t;
        int32_t* ints[] = {&t.x, &t.y, &t.background, &t.left, &t.top, &t.width, &t.height, &t.depth, &t.id};
        for (int k = 0; k < 9; ++k)
            image.I32(e + k * 4ull, ints[k]);
        image.F32(e + 36ull, &t.xscale);
        image.F32(e + 40ull, &t.yscale);
        image.U32(e + 44ull, &t.colour);
        tileEntries->push_back(t);
    }

    // Everything fits: fill the room.
    entry = std::make_shared<RoomEntryInfo>();
    entry->speed = roomSpeed;
    entry->layerListOffset = layerList;
    entry->roomFormat = format;
    name = nameText != nullptr ? nameText : "";
    has_caption = captionText != nullptr;
    caption = captionText != nullptr ? captionText : "";
    width = w;
    height = h;
    speed = roomSpeed;
    persistent = persistentWord != 0;
    show_colour = showColour != 0;
    colour = roomColour;
    creation_code_name.clear();
    has_creation_code_name = true;
    creation_code = codeId != -1 ? std::shared_ptr<CCode>(new CCode(codeId, 0)) : nullptr;
    views_enabled = (flags & 1) != 0;
    clear_view_background = (flags & 2) != 0;
    clear_display = (flags & 4) == 0;
    room_format = format;
    physics_world_enabled = false;
    if (formatVersion >= 6) {
        has_physics_world = physicsWord != 0;
        gravity_x = TruncToInt(gravityX);
        gravity_y = TruncToInt(gravityY);
        pixels_to_metres = scale;
    }
    for (int i = 0; i < 8; ++i) {
        backgrounds[i] = newBackgrounds[i];
        int32_t bw = 0, bh = 0;
        if (stretch[i] && g_roomHooks.backgroundSize != nullptr &&
            g_roomHooks.backgroundSize(backgrounds[i].index, &bw, &bh)) {
            if (bw > 0) backgrounds[i].xscale = static_cast<float>(width) / static_cast<float>(bw);
            if (bh > 0) backgrounds[i].yscale = static_cast<float>(height) / static_cast<float>(bh);
        }
    }
    for (uint32_t i = 0; i < 8; ++i) {
        views[i] = newViews[i];
        if (i < viewCount && g_GameData.version2Runtime && g_roomHooks.cameraFromView != nullptr)
            views[i].camera = g_roomHooks.cameraFromView(views[i]);
    }
    for (RoomInstanceEntry& r : *placed) {
        r.creationCode = CodeTable_Add(r.creationCode, 0);
        r.preCreateCode = CodeTable_Add(r.preCreateCode, 0);
    }
    instance_table = placed->empty() ? nullptr : placed;
    tile_table = tileEntries;
    tile_count = static_cast<int32_t>(tileEntries->size());
    if (format > 1 && g_roomHooks.layersLoad != nullptr) g_roomHooks.layersLoad(this, layerList, image);
    return true;
}

// --- copies ---------------------------------------------------------------------------

void CRoomData::Assign(const CRoomData* source, bool clear, bool makeInstances) {
    if (clear) Clear();
    if (source == nullptr) return;
    caption = source->caption;
    has_caption = source->has_caption;
    width = source->width;
    height = source->height;
    speed = source->speed;
    persistent = source->persistent;
    colour = source->colour;
    show_colour = source->show_colour;
    creation_code_name = source->creation_code_name;
    has_creation_code_name = source->has_creation_code_name;
    creation_code = source->creation_code;
    physics_world_enabled = source->physics_world_enabled;
    has_physics_world = source->has_physics_world;
    gravity_x = source->gravity_x;
    gravity_y = source->gravity_y;
    pixels_to_metres = source->pixels_to_metres;
    room_format = source->room_format;
    for (int i = 0; i < 8; ++i)
        backgrounds[i] = source->backgrounds[i];
    views_enabled = source->views_enabled;
    clear_view_background = source->clear_view_background;
    clear_display = source->clear_display;
    for (int i = 0; i < 8; ++i) {
        views[i] = source->views[i];
        if (g_GameData.version2Runtime)
            views[i].camera = (g_roomHooks.cameraClone != nullptr && source->views[i].camera >= 0)
                                  ? g_roomHooks.cameraClone(source->views[i].camera)
                                  : -1;
    }
    if (g_roomHooks.layersCopy != nullptr) g_roomHooks.layersCopy(this, source);

    if (owns_tables) {
        instance_table =
            source->instance_table ? std::make_shared<RoomInstanceTable>(*source->instance_table) : nullptr;
        tile_table =
            std::make_shared<RoomTileTable>(source->tile_table ? *source->tile_table : RoomTileTable{});
        entry = std::make_shared<RoomEntryInfo>();
        if (source->entry) entry->speed = source->entry->speed;
    } else {
        entry = source->entry;
        instance_table = source->instance_table;
        tile_table = source->tile_table;
    }

    if (makeInstances && source->entry) {
        MakePlacedInstances();
    } else if (!owns_tables) {
        tiles = source->tiles;
        tile_count = source->tile_count;
    }

    for (CInstance* at = source->instances.first; at != nullptr; at = at->depthNext) {
        CInstance* copy = NewInstance(at->x, at->y, at->id, at->objectIndex);
        copy->CopyFrom(at, true);
        LinkAfter(instances, instances.last, copy);
        Instance_IdTable().Insert(copy->id, copy);
    }
    for (CInstance* at = source->deactivated.first; at != nullptr; at = at->depthNext) {
        CInstance* copy = new CInstance(at->x, at->y, at->id, at->objectIndex, false);
        copy->CopyFrom(at, false);
        AppendDeactivated(copy);
        Instance_IdTable().Insert(copy->id, copy);
    }
}

CInstance* CRoomData::NewInstance(float x, float y, int32_t id, int32_t object) {
    return new CInstance(x, y, id, object, true);
}

void CRoomData::MakePlacedInstances() {
    tile_count = tile_table ? static_cast<int32_t>(tile_table->size()) : 0;
    if (instance_table) {
        for (const RoomInstanceEntry& e : *instance_table) {
            if (e.object < 0) continue;
            CInstance* instance =
                NewInstance(static_cast<float>(e.x), static_cast<float>(e.y), e.id, e.object);
            instance->SetImageXScale(e.xscale);
            instance->SetImageYScale(e.yscale);
            instance->imageSpeed = e.imageSpeed;
            instance->imageIndex = static_cast<float>(e.imageIndex);
            instance->blend = e.colour & 0xFFFFFFu;
            instance->alpha = RoomAlphaOf(e.colour);
            instance->UpdateSimpleDraw();
            instance->SetImageAngle(e.angle);
            const CurrentEvent& now = CurrentEvent_Get();
            CurrentEvent_SetEvent(now.contextCode, now.subtype, instance->objectIndex);
            if (g_roomHooks.physicsCreateBody != nullptr) g_roomHooks.physicsCreateBody(this, instance);
            // The layer comes first: the instance is sorted in at the depth
            // its layer gives it.
            if (g_roomHooks.layerPlaceListed != nullptr) g_roomHooks.layerPlaceListed(this, instance);
            InsertByDepth(instance);
            Instance_IdTable().Insert(instance->id, instance);
            if (g_roomHooks.collisionInsert != nullptr) g_roomHooks.collisionInsert(instance);
            created_ids.push_back(instance->id);
            created_code.push_back(PlacedInstanceCode{instance->id, CodeTable_Get(e.creationCode),
                                                      CodeTable_Get(e.preCreateCode)});
        }
    }
    tiles.clear();
    if (tile_table) {
        for (const RoomTileEntry& e : *tile_table) {
            RoomTile t;
            t.x = static_cast<float>(e.x);
            t.y = static_cast<float>(e.y);
            t.depth = static_cast<float>(e.depth);
            t.background = e.background;
            t.left = e.left;
            t.top = e.top;
            t.width = e.width;
            t.height = e.height;
            t.id = e.id;
            t.xscale = e.xscale;
            t.yscale = e.yscale;
            t.blend = static_cast<int32_t>(e.colour & 0xFFFFFFu);
            t.alpha = RoomAlphaOf(e.colour);
            t.visible = true;
            tiles.push_back(t);
        }
    }
}

// --- instance lists ---------------------------------------------------------------------

void CRoomData::InsertByDepth(CInstance* instance) {
    instances.Insert(instance);
}

void CRoomData::AppendDeactivated(CInstance* instance) {
    LinkAfter(deactivated, deactivated.last, instance);
}

CInstance* CRoomData::CreateInstance(float x, float y, int32_t object) {
    return CreateInstanceAtDepth(x, y, NAN, object);
}

CInstance* CRoomData::CreateInstanceAtDepth(float x, float y, float depth, int32_t object) {
    CInstance* instance = NewInstance(x, y, Instance_NextId(), object);
    if (!std::isnan(depth)) instance->depth = depth;
    if (g_roomHooks.physicsCreateBody != nullptr) g_roomHooks.physicsCreateBody(this, instance);
    AddInstance(instance);
    return instance;
}

void CRoomData::AddInstance(CInstance* instance) {
    LinkInstance(instance);
    if (g_roomHooks.layerAddInstance != nullptr) g_roomHooks.layerAddInstance(this, instance);
    if (g_roomHooks.collisionInsert != nullptr) g_roomHooks.collisionInsert(instance);
}

void CRoomData::LinkInstance(CInstance* instance) {
    InsertByDepth(instance);
    Instance_IdTable().Insert(instance->id, instance);
    if (auto* def = dynamic_cast<CObjectDef*>(instance->objectDef)) {
        for (CObjectDef* at = def->parent; at != nullptr; at = at->parent) {
            if ((at->flags & OBJECT_IN_COLLISION_TREE) != 0) {
                def->flags |= OBJECT_IN_COLLISION_TREE;
                break;
            }
            if (at == def) break;
        }
    }
}

void CRoomData::UnlinkInstance(CInstance* instance) {
    if (Holds(instances, instance)) {
        Unlink(instances, instance);
    } else if (Holds(deactivated, instance)) {
        Unlink(deactivated, instance);
    }
}

// The instance leaves the list that holds it, whatever its deactivated flag
// says: a flag set during the step leaves it in the active list until the
// lists are synced, and unlinking it from the other list would break both.
void CRoomData::RemoveInstance(CInstance* instance) {
    if (g_roomHooks.layerRemoveInstance != nullptr) g_roomHooks.layerRemoveInstance(this, instance);
    Instance_IdTable().Delete(instance->id);
    UnlinkInstance(instance);
    delete instance;
}

void CRoomData::DestroyList(RoomInstanceList& list) {
    while (CInstance* instance = list.first) {
        if (g_roomHooks.layerRemoveInstance != nullptr) g_roomHooks.layerRemoveInstance(this, instance);
        Instance_IdTable().Delete(instance->id);
        Unlink(list, instance);
        Runner_RemoveFromDeferred(instance);
        delete instance;
    }
}

void CRoomData::DestroyAllInstances() {
    DestroyList(instances);
}

void CRoomData::DestroyDeactivatedInstances() {
    DestroyList(deactivated);
}

void CRoomData::RemoveDestroyedInstances() {
    const int32_t n = g_destroyedCount;
    const bool dropTree = n > 250 && g_roomHooks.collisionTreeInUse != nullptr && g_roomHooks.collisionTreeInUse();
    if (dropTree && g_roomHooks.collisionDropTree != nullptr) g_roomHooks.collisionDropTree();
    if (n > 0) {
        for (CInstance* at = instances.first; at != nullptr;) {
            CInstance* next = at->depthNext;
            if ((at->instanceFlags & INSTANCE_DESTROYED) != 0) {
                Runner_RemoveFromDeferred(at);
                RemoveInstance(at);
            }
            at = next;
        }
    }
    if (dropTree && g_roomHooks.collisionRebuildTree != nullptr) g_roomHooks.collisionRebuildTree(this);
    g_destroyedCount = 0;
}

void CRoomData::DeleteInstancesOf(const IObjectDefinition* def) {
    for (RoomInstanceList* list : {&instances, &deactivated}) {
        for (CInstance* at = list->first; at != nullptr;) {
            CInstance* next = at->depthNext;
            if (at->objectDef == def) {
                if (g_roomHooks.layerRemoveInstance != nullptr) g_roomHooks.layerRemoveInstance(this, at);
                if (Instance_IdTable().Find(at->id) == at) Instance_IdTable().Delete(at->id);
                Unlink(*list, at);
                delete at;
            }
            at = next;
        }
    }
}

void CRoomData::SyncActivation() {
    for (CInstance* at = deactivated.first; at != nullptr;) {
        CInstance* next = at->depthNext;
        if ((at->instanceFlags & INSTANCE_DEACTIVATED) == 0) {
            Unlink(deactivated, at);
            InsertByDepth(at);
            if (at->objectDef != nullptr) at->objectDef->AddInstance(at);
            if (g_roomHooks.layerSyncActivation != nullptr) g_roomHooks.layerSyncActivation(this, at, true);
        }
        at = next;
    }
    for (CInstance* at = instances.first; at != nullptr;) {
        CInstance* next = at->depthNext;
        if ((at->instanceFlags & INSTANCE_DEACTIVATED) != 0) {
            Unlink(instances, at);
            AppendDeactivated(at);
            if (at->objectDef != nullptr) at->objectDef->RemoveInstance(at);
            if (g_roomHooks.layerSyncActivation != nullptr) g_roomHooks.layerSyncActivation(this, at, false);
        }
        at = next;
    }
}

void CRoomData::PerformCleanUpForPersistent() {
    for (CInstance* at = instances.first; at != nullptr;) {
        CInstance* next = at->depthNext;
        if ((at->instanceFlags & INSTANCE_PERSISTENT) != 0) Event_Perform(at, at, EVENT_TYPE_CLEANUP, 0);
        at = next;
    }
}

void CRoomData::ScrollBackgrounds() {
    for (RoomBackground& b : backgrounds) {
        b.x += b.hspeed;
        b.y += b.vspeed;
    }
}

// --- placed-instance and tile entries -------------------------------------------------

int32_t CRoomData::AddInstanceEntry(float x, float y, int32_t object) {
    auto table = instance_table ? std::make_shared<RoomInstanceTable>(*instance_table)
                                : std::make_shared<RoomInstanceTable>();
    RoomInstanceEntry e;
    e.x = TruncToInt(x);
    e.y = TruncToInt(y);
    e.object = object;
    e.id = Instance_NextId();
    // No creation code: an empty code field, not code-table position 0,
    // which may name some other code entry.
    e.creationCode = -1;
    e.preCreateCode = -1;
    table->push_back(e);
    instance_table = table;
    return e.id;
}

int32_t CRoomData::AddTile(int32_t background, int32_t left, int32_t top, int32_t tileWidth,
                           int32_t tileHeight, float x, float y, float depth, float xscale, float yscale,
                           uint32_t tileColour) {
    auto table =
        tile_table ? std::make_shared<RoomTileTable>(*tile_table) : std::make_shared<RoomTileTable>();
    RoomTileEntry t;
    t.x = TruncToInt(x);
    t.y = TruncToInt(y);
    t.background = background;
    t.left = left;
    t.top = top;
    t.width = tileWidth;
    t.height = tileHeight;
    t.depth = TruncToInt(depth);
    t.id = Tile_NextId();
    t.xscale = xscale;
    t.yscale = yscale;
    t.colour = tileColour;
    table->push_back(t);
    tile_table = table;
    return t.id;
}

void CRoomData::ResetTileTable() {
    tile_table = std::make_shared<RoomTileTable>();
}

int32_t CRoomData::AddRuntimeTile(const RoomTile& tile) {
    if (tiles.size() == tiles.capacity()) tiles.reserve(tiles.capacity() + 10);
    tiles.push_back(tile);
    tiles.back().id = Tile_NextId();
    last_tile_index = static_cast<int32_t>(tiles.size()) - 1;
    return last_tile_index;
}

int32_t CRoomData::FindTileIndex(int32_t id) {
    if (last_tile_index >= 0 && last_tile_index < static_cast<int32_t>(tiles.size()) &&
        tiles[static_cast<size_t>(last_tile_index)].id == id)
        return last_tile_index;
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].id == id) {
            last_tile_index = static_cast<int32_t>(i);
            return last_tile_index;
        }
    }
    return -1;
}

namespace {

bool TileContains(const RoomTile& t, float x, float y) {
    const float x2 = t.x + static_cast<float>(t.width) * t.xscale;
    const float y2 = t.y + static_cast<float>(t.height) * t.yscale;
    const float left = std::min(t.x, x2), right = std::max(t.x, x2);
    const float top = std::min(t.y, y2), bottom = std::max(t.y, y2);
    return x >= left && x < right && y >= top && y < bottom;
}

} // namespace

int32_t CRoomData::FindTileAt(float depth, float x, float y) const {
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const RoomTile& t = tiles[i];
        if (t.depth != depth || !TileContains(t, x, y)) continue;
        const float cx = t.x + static_cast<float>(t.width) * t.xscale * 0.5f - x;
        const float cy = t.y + static_cast<float>(t.height) * t.yscale * 0.5f - y;
        const float d = cx * cx + cy * cy;
        if (best < 0 || d < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = d;
        }
    }
    return best;
}

void CRoomData::DeleteTile(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(tiles.size())) return;
    tiles.erase(tiles.begin() + index);
    if (tiles.empty()) std::vector<RoomTile>().swap(tiles);
    last_tile_index = -1;
}

void CRoomData::DeleteTilesAt(float depth, float x, float y) {
    std::erase_if(tiles, [&](const RoomTile& t) { return t.depth == depth && TileContains(t, x, y); });
    last_tile_index = -1;
}

void CRoomData::DeleteTilesAtDepth(float depth) {
    std::erase_if(tiles, [&](const RoomTile& t) { return t.depth == depth; });
    last_tile_index = -1;
}

void CRoomData::SetTilesDepth(float depth, float newDepth) {
    for (RoomTile& t : tiles)
        if (t.depth == depth) t.depth = newDepth;
}

void CRoomData::ShiftTiles(float depth, float dx, float dy) {
    for (RoomTile& t : tiles)
        if (t.depth == depth) {
            t.x += dx;
            t.y += dy;
        }
}

void CRoomData::ShowTiles(float depth) {
    for (RoomTile& t : tiles)
        if (t.depth == depth) t.visible = true;
}

void CRoomData::HideTiles(float depth) {
    for (RoomTile& t : tiles)
        if (t.depth == depth) t.visible = false;
}

void CRoomData::SortTiles() {
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](const RoomTile& a, const RoomTile& b) { return a.depth > b.depth; });
    last_tile_index = -1;
}

// --- room resources ---------------------------------------------------------------------

namespace {

const char* RoomNameForReports(int index) {
    CRoomData* room = Room_Resource(index);
    return room != nullptr ? room->name.c_str() : "<undefined>";
}

} // namespace

bool Rooms_LoadChunk(uint32_t payloadOffset, uint32_t length, const DataImage& image, int32_t formatVersion,
                     std::string* error) {
    uint32_t count = 0;
    std::string reason;
    bool ok = image.Has(payloadOffset, length) && length >= 4 && image.U32(payloadOffset, &count) &&
              static_cast<uint64_t>(count) * 4 <= length - 4;
    if (!ok) reason = "ROOM: the room count does not fit the chunk";
    std::vector<CRoomData*> loaded;
    for (uint32_t i = 0; ok && i < count; ++i) {
        uint32_t e = 0;
        image.U32(payloadOffset + 4ull + i * 4ull, &e);
        if (e == 0) {
            loaded.push_back(nullptr);
            continue;
        }
        auto* room = new CRoomData;
        std::string why;
        if (!room->LoadFromData(e, image, formatVersion, &why)) {
            reason = "ROOM entry " + std::to_string(i) + ": " + why;
            ok = false;
            delete room;
            break;
        }
        loaded.push_back(room);
    }
    if (!ok) {
        for (CRoomData* room : loaded)
            delete room;
        if (error != nullptr) *error = reason;
        g_StartupConsole->Output("%s\n", reason.c_str());
        return false;
    }
    Rooms_Free();
    g_resources = std::move(loaded);
    Names_SetRoomLookup(RoomNameForReports);
    return true;
}

void Rooms_Free() {
    for (CRoomData* room : g_resources)
        delete room;
    g_resources.clear();
}

int32_t Rooms_Count() {
    return static_cast<int32_t>(g_resources.size());
}

CRoomData* Room_Resource(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(g_resources.size())) return nullptr;
    return g_resources[static_cast<size_t>(index)];
}

int32_t Rooms_Add(CRoomData* room) {
    g_resources.push_back(room);
    Names_SetRoomLookup(RoomNameForReports);
    return static_cast<int32_t>(g_resources.size()) - 1;
}

bool Rooms_Replace(int32_t index, CRoomData* room) {
    if (index < 0 || index >= static_cast<int32_t>(g_resources.size())) {
        delete room;
        return false;
    }
    delete g_resources[static_cast<size_t>(index)];
    g_resources[static_cast<size_t>(index)] = room;
    return true;
}

int32_t Room_FindByName(const char* name) {
    if (name == nullptr) return -1;
    for (size_t i = 0; i < g_resources.size(); ++i)
        if (g_resources[i] != nullptr && g_resources[i]->name == name) return static_cast<int32_t>(i);
    return -1;
}
