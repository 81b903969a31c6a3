// Layers and layer elements: pools, ids, maps, the ROOM entry's layer list,
// copies, binding and the per-step update (see Layer_Main.h).
//
// What must stay true: see Layer_Main.h. Every operation takes a null room,
// layer or element as "nothing to do".
#include "engine/Room/Layer_Main.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Args.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <strings.h>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Run/GameStep.h"
#include "engine/Runner/Timing.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// A free list of records of one kind. An empty pool makes as many records as
// its growth number, which then doubles.
template <typename T> struct Pool {
    // Holds only records that are ready for use. A record handed out by Take belongs to its taker
    // until Give brings it back.
    std::vector<T*> free;
    int32_t growth = 0;

    // A run that ends where it stands (a head-less run after the first
    // room's creation code) still hands every free record back.
    ~Pool() { Clear(); }

    void Init(int32_t n) {
        growth = n;
        Grow();
    }
    // Init(32) makes 32 records at once, the next empty Take makes 64 and the one after that 128.
    // With a growth of 0 no record would be made, so Init has to run before the first Take; that
    // is what the poolsReady tests in this file ensure.
    void Grow() {
        for (int32_t i = 0; i < growth; ++i)
            free.push_back(new T());
        growth = growth > 0 ? growth * 2 : 1;
    }
    // The record comes with its fields at their defaults, so the caller sets only what differs
    // from them.
    T* Take() {
        if (free.empty()) Grow();
        T* t = free.back();
        free.pop_back();
        return t;
    }
    // The record must be exactly a T and no longer in any list or map: its fields are reset at
    // once, and the same address can come back from the next Take.
    void Give(T* t) {
        // Back to the defaults; owned parts (a background record, cells)
        // go with the old value.
        t->~T();
        new (t) T();
        free.push_back(t);
    }
    // Deletes the free records only; those still linked into rooms are not known here.
    void Clear() {
        for (T* t : free)
            delete t;
        free.clear();
    }
};

// State shared by all rooms, kept in one struct so that Layer_ResetProcessState can reset it by
// assigning a fresh one. Layer ids and element ids come from separate counters, so a layer and an
// element may carry the same number.
struct LayerState {
    bool poolsReady = false;
    Pool<CRoomLayer> layers;
    Pool<CLayerBackgroundElement> backgrounds;
    Pool<CLayerInstanceElement> instances;
    Pool<CLayerSpriteElement> sprites;
    Pool<CLayerTilemapElement> tilemaps;
    Pool<CLayerParticleElement> particles;
    Pool<CLayerTileElement> tiles;
    int32_t nextElementId = 0;
    // Highest layer id read from room data. Layer_Create starts above the larger of this and
    // lastGiven, so a layer made at run time does not take the id of a loaded one.
    int32_t highFromData = -1; // H1
    // Last id handed out by Layer_Create, or a higher one reported through Layer_NoteLoadedId.
    int32_t lastGiven = -1;    // H2
    int32_t targetRoom = -1;
    uint32_t globalTileMask = 0x7FFFFFFF;
    // Owned here: made on demand by Layer_ScriptInstance and deleted by
    // Layer_DestroyScriptInstance.
    CInstance* scriptInstance = nullptr;
    int32_t pendingLayer = -1; // instance_create_layer's layer, for the instance being made
};
LayerState g_layers;
// Kept outside LayerState, so the callbacks set here outlast Layer_ResetProcessState.
LayerResourceHooks g_layerResources;

// This and the next two functions make the room's map on first use and serve the inserting code.
// Lookups go through MapGet with the room's pointer instead, so asking for an id does not create a
// map.
LayerIdMap* LayerMap(CRoomData* room) {
    if (room->layer_map == nullptr) room->layer_map = LayerIdMap::Create(128);
    return room->layer_map;
}
ElementIdMap* ElementMap(CRoomData* room) {
    if (room->element_map == nullptr) room->element_map = ElementIdMap::Create(128);
    return room->element_map;
}
// Keyed by the instance's id, not the element's, so an instance's element is found without walking
// the layers. It also holds elements whose instance is not bound yet.
InstanceElementMap* InstanceMap(CRoomData* room) {
    if (room->instance_element_map == nullptr) room->instance_element_map = InstanceElementMap::Create(128);
    return room->instance_element_map;
}

// Null stands both for a missing map and for a missing key. V appears only as the return type and
// cannot be deduced, which is why callers write out both types.
template <typename M, typename V> V MapGet(M* map, int32_t key) {
    if (map == nullptr) return nullptr;
    auto* e = map->FindEntry(key);
    return e != nullptr ? e->value : nullptr;
}

// Each kind has a pool of its own, and the cast has to match it because Give destroys and rebuilds
// the record as exactly that type. The element must already be unlinked and out of the room's
// maps.
void GiveElement(CLayerElement* e) {
    switch (e->kind) {
    case LAYER_ELEMENT_BACKGROUND:
        g_layers.backgrounds.Give(static_cast<CLayerBackgroundElement*>(e));
        break;
    case LAYER_ELEMENT_INSTANCE:
        g_layers.instances.Give(static_cast<CLayerInstanceElement*>(e));
        break;
    case LAYER_ELEMENT_SPRITE:
        g_layers.sprites.Give(static_cast<CLayerSpriteElement*>(e));
        break;
    case LAYER_ELEMENT_TILEMAP:
        g_layers.tilemaps.Give(static_cast<CLayerTilemapElement*>(e));
        break;
    case LAYER_ELEMENT_PARTICLES:
        g_layers.particles.Give(static_cast<CLayerParticleElement*>(e));
        break;
    case LAYER_ELEMENT_TILE:
        g_layers.tiles.Give(static_cast<CLayerTileElement*>(e));
        break;
    default:
        delete e;
        break;
    }
}

// nameOwned tells the two sorts of name apart: a copy made with malloc is freed here, while a name
// taken from the data file is only forgotten.
void FreeLayerName(CRoomLayer* layer) {
    if (layer->nameOwned) std::free(const_cast<char*>(layer->name));
    layer->name = nullptr;
    layer->nameOwned = false;
}

// The name has to go first, because Give resets nameOwned and the pointer together with the other
// fields. The layer's elements must have been removed or moved before this.
void GiveLayer(CRoomLayer* layer) {
    FreeLayerName(layer);
    g_layers.layers.Give(layer);
}

// At either end of the list the layer's first or last pointer is changed in place of a
// neighbour's. Maps, last_element and e->layer are left alone, so a caller that drops the element
// has to deal with those itself.
void UnlinkElement(CRoomLayer* layer, CLayerElement* e) {
    (e->prev != nullptr ? e->prev->next : layer->elements.first) = e->next;
    (e->next != nullptr ? e->next->prev : layer->elements.last) = e->prev;
    e->next = e->prev = nullptr;
    --layer->elements.count;
}

// A null after means the head of the list, and passing elements.last appends. With the list A, B
// and after set to A the result is A, e, B. The element must be unlinked beforehand, since its old
// links are simply overwritten.
void LinkElementAfter(CRoomLayer* layer, CLayerElement* after, CLayerElement* e) {
    e->prev = after;
    e->next = after != nullptr ? after->next : layer->elements.first;
    (e->next != nullptr ? e->next->prev : layer->elements.last) = e;
    (after != nullptr ? after->next : layer->elements.first) = e;
    ++layer->elements.count;
}

bool IsDeactivatedInstanceElement(const CLayerElement* e) {
    if (e->kind != LAYER_ELEMENT_INSTANCE) return false;
    const CInstance* in = static_cast<const CLayerInstanceElement*>(e)->instance;
    return in != nullptr && (in->instanceFlags & INSTANCE_DEACTIVATED) != 0;
}

// Not the opposite of the test above: an element without a bound instance, or of another kind,
// fails both.
bool IsActiveBoundInstanceElement(const CLayerElement* e) {
    if (e->kind != LAYER_ELEMENT_INSTANCE) return false;
    const CInstance* in = static_cast<const CLayerInstanceElement*>(e)->instance;
    return in != nullptr && (in->instanceFlags & INSTANCE_DEACTIVATED) == 0;
}

// The id map is not touched, so Layer_SetDepth can take a layer out and link it elsewhere while
// lookups by id go on working.
void UnlinkLayer(CRoomData* room, CRoomLayer* layer) {
    (layer->prev != nullptr ? layer->prev->next : room->layers.first) = layer->next;
    (layer->next != nullptr ? layer->next->prev : room->layers.last) = layer->prev;
    layer->next = layer->prev = nullptr;
    --room->layers.count;
}

// Depth is not compared here. The room's list runs from low depth to high, and the caller keeps it
// so by its choice of after.
void LinkLayerAfter(CRoomData* room, CRoomLayer* after, CRoomLayer* layer) {
    layer->prev = after;
    layer->next = after != nullptr ? after->next : room->layers.first;
    (layer->next != nullptr ? layer->next->prev : room->layers.last) = layer;
    (after != nullptr ? after->next : room->layers.first) = layer;
    ++room->layers.count;
}

// The copy comes from malloc and is released with free in FreeLayerName. It is null for a null
// text or when memory runs out, so callers set nameOwned from the result rather than from the
// input.
char* CopyLayerText(const char* text) {
    if (text == nullptr) return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(n));
    if (copy != nullptr) std::memcpy(copy, text, n);
    return copy;
}

// Case does not count, and a missing name matches nothing, not even another missing name.
bool NamesEqual(const char* a, const char* b) {
    return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

// The top byte of the colour becomes a value from 0 to 1: 0x80FFFFFF gives 128 / 255, about 0.5,
// and 0xFF000000 gives 1.
float AlphaOf(uint32_t colour) {
    return static_cast<float>(colour >> 24) / 255.0f;
}

// Ties an element that names an instance by id to the live instance. When there is none the
// element stays unbound and runtime_ready is not set, so a later Layer_BindElement can try again.
void BindInstanceElement(CRoomData* room, CRoomLayer* layer, CLayerInstanceElement* e) {
    if (e->instance_id < 0) return;
    CInstance* in = Instance_IdTable().Find(e->instance_id);
    if (in == nullptr) return;
    if ((in->instanceFlags & INSTANCE_ON_LAYER) != 0 && in->layerId != -1) {
        // The instance already stands on a layer: its element there gives
        // way to this one.
        if (CRoomLayer* old = Layer_FindById(room, in->layerId)) {
            for (CLayerElement* at = old->elements.first; at != nullptr; at = at->next) {
                if (at == e || at->kind != LAYER_ELEMENT_INSTANCE) continue;
                if (static_cast<CLayerInstanceElement*>(at)->instance != in) continue;
                // The element leaves the map and the room's last_element before its record is
                // given back; otherwise Layer_FindElement could return a record that is already in
                // the pool.
                if (room->element_map != nullptr) room->element_map->Remove(at->id);
                if (room->last_element == at) room->last_element = nullptr;
                UnlinkElement(old, at);
                GiveElement(at);
                // The record has been reset and its links are gone, so the walk cannot go on from
                // it.
                break;
            }
        }
    }
    // The back pointer, the flag and the layer id are set together, because Layer_RemoveInstance
    // and Layer_UpdateInstanceDepth look up layerId as soon as they see the flag.
    e->instance = in;
    in->instanceFlags |= INSTANCE_ON_LAYER;
    in->layerId = layer->id;
    e->runtime_ready = true;
}

// Copies what describes an element, not what ties it to a room: id, name and links are left for
// Layer_CopyRoomLayers to set, and a bound instance is not carried over. Null means "do not copy",
// for a background without its record or a kind not listed here.
CLayerElement* CopyElement(const CLayerElement* s) {
    switch (s->kind) {
    case LAYER_ELEMENT_BACKGROUND: {
        auto* src = static_cast<const CLayerBackgroundElement*>(s);
        if (src->background == nullptr) return nullptr;
        auto* d = g_layers.backgrounds.Take();
        // The background record belongs to its element and goes with it, so the copy needs one of
        // its own.
        d->background = new LayerBackground(*src->background);
        return d;
    }
    case LAYER_ELEMENT_INSTANCE: {
        auto* d = g_layers.instances.Take();
        // Only the id is taken, so the copy stays unbound until a bind finds the live instance.
        d->instance_id = static_cast<const CLayerInstanceElement*>(s)->instance_id;
        return d;
    }
    case LAYER_ELEMENT_SPRITE: {
        auto* d = g_layers.sprites.Take();
        const auto* src = static_cast<const CLayerSpriteElement*>(s);
        d->sprite_index = src->sprite_index;
        d->image_index = src->image_index;
        d->image_speed = src->image_speed;
        d->speed_type = src->speed_type;
        d->xscale = src->xscale;
        d->yscale = src->yscale;
        d->angle = src->angle;
        d->blend = src->blend;
        d->alpha = src->alpha;
        d->x = src->x;
        d->y = src->y;
        return d;
    }
    case LAYER_ELEMENT_TILEMAP: {
        auto* d = g_layers.tilemaps.Take();
        const auto* src = static_cast<const CLayerTilemapElement*>(s);
        d->tileset = src->tileset;
        d->x = src->x;
        d->y = src->y;
        d->width = src->width;
        d->height = src->height;
        d->frame = src->frame;
        d->mask = src->mask;
        // The copy gets its own cells even when the source's lie in the data image. A cell takes
        // four bytes, so a 20 by 10 map needs 800. An empty map still asks for 4 bytes, because
        // malloc(0) may return null.
        if (src->tiles != nullptr) {
            const size_t bytes = static_cast<size_t>(src->width) * static_cast<size_t>(src->height) * 4;
            d->tiles = static_cast<uint8_t*>(std::malloc(bytes > 0 ? bytes : 4));
            if (bytes > 0) std::memcpy(d->tiles, src->tiles, bytes);
        }
        return d;
    }
    case LAYER_ELEMENT_PARTICLES: {
        auto* d = g_layers.particles.Take();
        // The value that names the particle system is copied, so both elements refer to the same
        // system.
        d->particle_system = static_cast<const CLayerParticleElement*>(s)->particle_system;
        return d;
    }
    case LAYER_ELEMENT_TILE: {
        auto* d = g_layers.tiles.Take();
        const auto* src = static_cast<const CLayerTileElement*>(s);
        d->visible = src->visible;
        d->sprite_index = src->sprite_index;
        d->x = src->x;
        d->y = src->y;
        d->width = src->width;
        d->height = src->height;
        d->xscale = src->xscale;
        d->yscale = src->yscale;
        d->extra = src->extra;
        d->blend = src->blend;
        d->alpha = src->alpha;
        d->left = src->left;
        d->top = src->top;
        return d;
    }
    default:
        return nullptr;
    }
}

// --- hooks into the room record, room start and end and the lifecycle -------------------

void HookAddInstance(CRoomData* room, CInstance* instance) {
    if (!g_GameData.version2Runtime) return;
    // Uses up the layer that HookDepthOfLayer noted just before the instance was made. A layer id
    // the instance already has wins, but the note is cleared either way, so the next instance does
    // not inherit it.
    if (g_layers.pendingLayer != -1) {
        if (instance->layerId == -1) instance->layerId = g_layers.pendingLayer;
        g_layers.pendingLayer = -1;
    }
    Layer_AddInstance(room, instance);
}
void HookPlaceListed(CRoomData* room, CInstance* instance) {
    if (!g_GameData.version2Runtime) return;
    // The element for a listed instance already exists, so its layer is found through the
    // instance's id. An instance that no layer lists is left as it is here; Layer_BindRoom can
    // still place it by depth.
    CRoomLayer* layer = Layer_FindById(room, Layer_GetInstanceLayerId(room, instance->id));
    if (layer != nullptr) Layer_AddInstanceToLayer(room, layer, instance);
}
// The new state passed in is not used: relinking reads the deactivated flag from the instance, so
// the flag must be changed before this hook runs.
void HookSyncActivation(CRoomData* room, CInstance* instance, bool) {
    Layer_RelinkInstance(room, instance);
}
bool HookCheck(uint32_t listOffset, const DataImage& image, std::string* error) {
    return Layer_CheckData(listOffset, image, error);
}
// A dynamic layer answers null, just like a missing one, so the caller gets the names of lasting
// layers only.
const char* HookLayerName(CRoomData* room, int32_t layerId) {
    CRoomLayer* layer = Layer_FindById(room, layerId);
    return layer != nullptr && !layer->dynamic ? layer->name : nullptr;
}
// The depth matters only when a layer has to be made; an existing layer of that name is taken even
// if it stands at another depth. Without a room the answer is -1.
int32_t HookFindOrCreate(CRoomData* room, const char* name, float depth) {
    CRoomLayer* layer = Layer_FindByName(room, name);
    if (layer == nullptr) layer = Layer_Create(room, Layer_TruncDepth(depth), name);
    return layer != nullptr ? layer->id : -1;
}
void HookLifeAddInstance(CRoomData* room, CInstance* instance) {
    Layer_AddInstance(room, instance);
}
// First step of making an instance on a layer: answers the depth to make it with and notes the
// layer for HookAddInstance. A missing layer leaves the note unchanged.
bool HookDepthOfLayer(int32_t layerId, float* depth) {
    CRoomLayer* layer = Layer_FindById(Run_Room(), layerId);
    if (layer == nullptr) return false;
    *depth = static_cast<float>(layer->depth);
    g_layers.pendingLayer = layerId;
    return true;
}
// Searches the running room, not the target room set by layer_set_target_room, as do the other two
// instance hooks here.
bool HookLayerByName(const char* name, int32_t* layerId) {
    CRoomLayer* layer = Layer_FindByName(Run_Room(), name);
    if (layer == nullptr) return false;
    *layerId = layer->id;
    return true;
}
// Last step of making an instance on a layer. The note is cleared even when no instance came of
// it, and one that HookAddInstance has already placed is left where it is.
void HookPlaceOnLayer(CInstance* instance, int32_t layerId) {
    g_layers.pendingLayer = -1;
    if (instance == nullptr || (instance->instanceFlags & INSTANCE_ON_LAYER) != 0) return;
    CRoomData* room = Run_Room();
    CRoomLayer* layer = Layer_FindById(room, layerId);
    if (layer != nullptr) Layer_AddInstanceToLayer(room, layer, instance);
}
void HookStep() {
    Layer_StepAll(Run_Room());
}

} // namespace

// Cuts toward zero: 100.7 gives 100 and -2.7 gives -2. The test is written as a negation so that
// NaN, which fails both comparisons, also ends at 0; converting it or a value outside the int32
// range would be undefined.
int32_t Layer_TruncDepth(float depth) {
    if (!(depth > -2147483648.0f && depth < 2147483648.0f)) return 0;
    return static_cast<int32_t>(depth);
}

// --- tilemap cells ---------------------------------------------------------------------

void CLayerTilemapElement::SetCell(int64_t index, uint32_t v) {
    // Cells loaded from the data file are shared with the image. The first write copies the whole
    // map, so the image stays unchanged, and later writes go straight to the copy.
    if (tilesInImage) {
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        auto* own = static_cast<uint8_t*>(std::malloc(bytes > 0 ? bytes : 4));
        if (bytes > 0) std::memcpy(own, tiles, bytes);
        tiles = own;
        tilesInImage = false;
    }
    // The index counts cells row by row, not bytes: in a map 20 cells wide, column 3 of row 2 is
    // 43. It is not tested here, so the caller keeps it below width times height.
    std::memcpy(tiles + index * 4, &v, 4);
}

// Cells in the data image only lose their pointer, while owned ones are freed. Width and height
// keep their values, so a caller that goes on using the map has to set them together with new
// cells.
void CLayerTilemapElement::FreeCells() {
    if (!tilesInImage) std::free(tiles);
    tiles = nullptr;
    tilesInImage = false;
}

// --- process state ---------------------------------------------------------------------

LayerResourceHooks& Layer_ResourceHooks() {
    return g_layerResources;
}

int32_t& Layer_TargetRoomIndex() {
    return g_layers.targetRoom;
}

uint32_t& Layer_GlobalTileMask() {
    return g_layers.globalTileMask;
}

// One instance serves all layer scripts. With make false this only looks and can answer null. The
// instance stays owned here, so callers must not delete it.
CInstance* Layer_ScriptInstance(bool make) {
    if (g_layers.scriptInstance == nullptr && make) g_layers.scriptInstance = new CInstance(0.0f, 0.0f, 0, -1, false);
    return g_layers.scriptInstance;
}

// Pointers obtained earlier from Layer_ScriptInstance are invalid after this; the next call with
// make true builds a new instance.
void Layer_DestroyScriptInstance() {
    delete g_layers.scriptInstance;
    g_layers.scriptInstance = nullptr;
}

int32_t Layer_LastGivenId() {
    return g_layers.lastGiven;
}

// Counts up from 0 across all rooms and kinds and does not go back when an element is removed.
// Copies made by Layer_CopyRoomLayers do not come through here, as they keep the ids of their
// source.
int32_t Layer_NextElementId() {
    return g_layers.nextElementId++;
}

// The record is in no room yet and has no id of its own; the caller fills it in and links it.
CRoomLayer* Layer_TakeRecord() {
    if (!g_layers.poolsReady) Layer_InitPools();
    return g_layers.layers.Take();
}

// Raises the counter but does not lower it. After id 40 has been noted, Layer_Create gives 41 or
// more.
void Layer_NoteLoadedId(int32_t id) {
    if (id > g_layers.lastGiven) g_layers.lastGiven = id;
}

void Layer_InitPools() {
    // The records are made once. A later call skips this block, so layers already in use and the
    // ids given so far are not affected.
    if (!g_layers.poolsReady) {
        g_layers.layers.Init(32);
        g_layers.backgrounds.Init(32);
        g_layers.instances.Init(256);
        g_layers.sprites.Init(64);
        g_layers.tilemaps.Init(32);
        g_layers.particles.Init(32);
        g_layers.tiles.Init(1024);
        g_layers.poolsReady = true;
    }
    // This part runs on each call, even when the pools are ready. Code that needs the script
    // instance therefore has to start the pools first, as Layer_CopyRoomLayers does.
    Layer_DestroyScriptInstance();
    g_layers.globalTileMask = 0x7FFFFFFF;
}

// The pools are cleared by hand because assigning a fresh state would only drop their lists of
// pointers. Records still linked into rooms are not freed here. Both id counters start over, so
// the next layer made gets id 0 unless data is loaded first.
void Layer_ResetProcessState() {
    g_layers.layers.Clear();
    g_layers.backgrounds.Clear();
    g_layers.instances.Clear();
    g_layers.sprites.Clear();
    g_layers.tilemaps.Clear();
    g_layers.particles.Clear();
    g_layers.tiles.Clear();
    Layer_DestroyScriptInstance();
    g_layers = LayerState();
}

CRoomData* Layer_GetTargetRoom() {
    if (g_layers.targetRoom != -1) {
        // A target index without a resource falls through to the running room. Callers test the
        // result, since there may be no room at all.
        if (CRoomData* room = Room_Resource(g_layers.targetRoom)) return room;
    }
    return Run_Room();
}

// --- ROOM entry --------------------------------------------------------------------------

namespace {

// Returns false in each case, so a failed check can end in a single return statement. A null error
// means that the caller wants the answer without the text.
bool CheckFail(std::string* error, const char* what, uint64_t offset) {
    if (error != nullptr) {
        char text[160];
        std::snprintf(text, sizeof text, "%s at offset %llu does not fit the data file", what,
                      static_cast<unsigned long long>(offset));
        *error = text;
    }
    return false;
}

} // namespace

// Walks a room's layer list without building anything and stops at the first part that does not
// fit. Layer_LoadFromData reads the same offsets and ignores the results, so a field added there
// must have its bytes covered here.
bool Layer_CheckData(uint32_t listOffset, const DataImage& image, std::string* error) {
    uint32_t count = 0;
    if (!image.List(listOffset, &count)) return CheckFail(error, "room layer list", listOffset);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t e = 0, nameOffset = 0;
        int32_t type = 0;
        const char* text = nullptr;
        // A list is a count followed by 4-byte offsets: entry 2 of a list at 1000 is read from
        // 1000 + 4 + 8 = 1012. The ull suffix makes the sum 64 bits wide, so an offset near the
        // 32-bit limit does not wrap.
        image.U32(listOffset + 4ull + i * 4ull, &e);
        // The common part takes 36 bytes, up to and including the visible word; 40 also covers the
        // first word of the part that depends on the type.
        if (!image.Has(e, 40) || !image.U32(e, &nameOffset) || !image.I32(e + 8ull, &type))
            return CheckFail(error, "room layer", e);
        if (!image.Text(nameOffset, &text)) return CheckFail(error, "room layer name", nameOffset);
        // The last background field starts at 72 and is four bytes long, hence 76.
        if (type == 1 && !image.Has(e, 76)) return CheckFail(error, "room background layer", e);
        // An instance layer has a count at 36 and its ids from 40 on. The size is multiplied in 64
        // bits, so a huge count fails the test instead of wrapping to a small number.
        if (type == 2) {
            uint32_t n = 0;
            image.U32(e + 36ull, &n);
            if (!image.Has(e + 40ull, static_cast<uint64_t>(n) * 4))
                return CheckFail(error, "room instance layer", e);
        }
        if (type == 3) {
            uint32_t tileList = 0, spriteList = 0, n = 0;
            // The word at 40 lies just past the 40 bytes tested above, so the result of the read
            // itself has to be looked at.
            if (!image.U32(e + 36ull, &tileList) || !image.U32(e + 40ull, &spriteList))
                return CheckFail(error, "room asset layer", e);
            if (!image.List(tileList, &n)) return CheckFail(error, "room asset tile list", tileList);
            for (uint32_t k = 0; k < n; ++k) {
                uint32_t item = 0;
                image.U32(tileList + 4ull + k * 4ull, &item);
                // The last tile field read by the loader is the colour at 44, which makes 48
                // bytes.
                if (!image.Has(item, 48)) return CheckFail(error, "room asset tile", item);
            }
            if (!image.List(spriteList, &n)) return CheckFail(error, "room asset sprite list", spriteList);
            for (uint32_t k = 0; k < n; ++k) {
                uint32_t item = 0, itemName = 0;
                image.U32(spriteList + 4ull + k * 4ull, &item);
                // A sprite item ends with the angle at 40, so it needs 44 bytes, and its name must
                // be readable as well.
                if (!image.Has(item, 44) || !image.U32(item, &itemName) || !image.Text(itemName, &text))
                    return CheckFail(error, "room asset sprite", item);
            }
        }
        if (type == 4) {
            int32_t w = 0, h = 0;
            // Negative sizes are refused before the multiplication, because as unsigned numbers
            // they would become huge. A 20 by 10 map needs 800 bytes after the 48 of its header.
            if (!image.Has(e, 48) || !image.I32(e + 40ull, &w) || !image.I32(e + 44ull, &h) || w < 0 ||
                h < 0 || !image.Has(e + 48ull, static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4))
                return CheckFail(error, "room tile layer", e);
        }
    }
    return true;
}

// Builds the layers from data that Layer_CheckData has accepted, which is why read results are
// ignored below. Elements are linked but not tied to live instances; Layer_BindRoom does that
// later.
void Layer_LoadFromData(CRoomData* room, uint32_t listOffset, const DataImage& image) {
    if (room == nullptr) return;
    if (!g_layers.poolsReady) Layer_InitPools();
    uint32_t count = 0;
    if (!image.List(listOffset, &count)) return;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t e = 0, nameOffset = 0, visibleWord = 0;
        image.U32(listOffset + 4ull + i * 4ull, &e);
        CRoomLayer* layer = g_layers.layers.Take();
        int32_t type = 0;
        const char* name = nullptr;
        image.U32(e, &nameOffset);
        image.Text(nameOffset, &name);
        image.I32(e + 4ull, &layer->id);
        image.I32(e + 8ull, &type);
        image.I32(e + 12ull, &layer->depth);
        image.F32(e + 16ull, &layer->x);
        image.F32(e + 20ull, &layer->y);
        image.F32(e + 24ull, &layer->hspeed);
        image.F32(e + 28ull, &layer->vspeed);
        image.U32(e + 32ull, &visibleWord);
        layer->visible = visibleWord != 0;
        // The name is not copied and nameOwned is not set, so FreeLayerName leaves the text alone.
        // The data image has to outlive the layer.
        layer->name = name;
        if (type == 1) {
            // Six words from 36 to 56 come first, and the colour follows at 60. Any nonzero word
            // counts as true for the flags.
            int32_t f[8] = {};
            for (int k = 0; k < 6; ++k)
                image.I32(e + 36ull + k * 4ull, &f[k]);
            uint32_t colour = 0;
            image.U32(e + 60ull, &colour);
            auto* b = new LayerBackground;
            b->visible = f[0] != 0;
            b->foreground = f[1] != 0;
            b->sprite_index = f[2];
            b->htiled = f[3] != 0;
            b->vtiled = f[4] != 0;
            b->stretch = f[5] != 0;
            // The low three bytes are the blend colour and the top byte is the alpha: 0x80FF0000
            // gives blend 0xFF0000 and alpha of about 0.5.
            b->blend = static_cast<int32_t>(colour & 0xFFFFFF);
            b->alpha = AlphaOf(colour);
            image.F32(e + 64ull, &b->image_index);
            image.F32(e + 68ull, &b->image_speed);
            image.I32(e + 72ull, &b->speed_type);
            auto* element = g_layers.backgrounds.Take();
            element->background = b;
            element->name = name;
            Layer_AddElement(room, layer, element, false);
        } else if (type == 2) {
            uint32_t n = 0;
            image.U32(e + 36ull, &n);
            for (uint32_t k = 0; k < n; ++k) {
                // Only the instance's id is stored, so the instance need not exist yet. Each
                // element goes to the head of the list, so ids 100, 101, 102 in the data end up as
                // 102, 101, 100.
                auto* element = g_layers.instances.Take();
                image.I32(e + 40ull + k * 4ull, &element->instance_id);
                element->id = Layer_NextElementId();
                Layer_LinkElement(room, layer, element, false);
            }
        } else if (type == 3) {
            uint32_t tileList = 0, spriteList = 0, n = 0;
            image.U32(e + 36ull, &tileList);
            image.U32(e + 40ull, &spriteList);
            image.List(tileList, &n);
            for (uint32_t k = 0; k < n; ++k) {
                uint32_t item = 0, colour = 0;
                image.U32(tileList + 4ull + k * 4ull, &item);
                // Seven whole numbers fill the bytes from 0 to 27. The words at 28 and 32 are not
                // read, and the scales follow at 36.
                int32_t f[7] = {};
                for (int j = 0; j < 7; ++j)
                    image.I32(item + j * 4ull, &f[j]);
                auto* t = g_layers.tiles.Take();
                // No field of the item is read for this, so each loaded tile starts out visible.
                t->visible = true;
                t->x = static_cast<float>(f[0]);
                t->y = static_cast<float>(f[1]);
                t->sprite_index = f[2];
                t->left = f[3];
                t->top = f[4];
                t->width = f[5];
                t->height = f[6];
                image.F32(item + 36ull, &t->xscale);
                image.F32(item + 40ull, &t->yscale);
                image.U32(item + 44ull, &colour);
                t->blend = colour & 0xFFFFFF;
                t->alpha = AlphaOf(colour);
                Layer_AddElement(room, layer, t, false);
            }
            image.List(spriteList, &n);
            for (uint32_t k = 0; k < n; ++k) {
                uint32_t item = 0, itemName = 0, colour = 0;
                int32_t px = 0, py = 0;
                image.U32(spriteList + 4ull + k * 4ull, &item);
                auto* s = g_layers.sprites.Take();
                image.U32(item, &itemName);
                image.Text(itemName, &s->name);
                image.I32(item + 4ull, &s->sprite_index);
                image.I32(item + 8ull, &px);
                image.I32(item + 12ull, &py);
                image.F32(item + 16ull, &s->xscale);
                image.F32(item + 20ull, &s->yscale);
                image.U32(item + 24ull, &colour);
                image.F32(item + 28ull, &s->image_speed);
                image.I32(item + 32ull, &s->speed_type);
                image.F32(item + 36ull, &s->image_index);
                image.F32(item + 40ull, &s->angle);
                // The data holds sprite positions as whole numbers, while the element keeps floats
                // so that it can later be moved by fractions.
                s->x = static_cast<float>(px);
                s->y = static_cast<float>(py);
                s->blend = colour & 0xFFFFFF;
                s->alpha = AlphaOf(colour);
                s->id = Layer_NextElementId();
                Layer_LinkElement(room, layer, s, false);
            }
        } else if (type == 4) {
            auto* t = g_layers.tilemaps.Take();
            image.I32(e + 36ull, &t->tileset);
            image.I32(e + 40ull, &t->width);
            image.I32(e + 44ull, &t->height);
            // The cells are used where they lie in the image. tilesInImage makes SetCell copy them
            // before the first write and keeps FreeCells from freeing them, so the const that is
            // cast away here still holds in practice.
            t->tiles = const_cast<uint8_t*>(image.bytes + e + 48);
            t->tilesInImage = true;
            t->name = name;
            Layer_AddElement(room, layer, t, false);
        }
        // The layer joins the room after its fields and elements are read, since sorting needs the
        // depth and the map needs the id. A type outside 1 to 4 gives a layer without elements.
        Layer_InsertSorted(room, layer);
        if (layer->id > g_layers.highFromData) g_layers.highFromData = layer->id;
    }
}

// Replaces the destination's layers with copies of the source's; a null source just empties it.
// The two must be different rooms, because the destination is cleared first. Layer and element ids
// stay the same, so an id from one room names the matching part of the other.
void Layer_CopyRoomLayers(CRoomData* destination, const CRoomData* source) {
    if (destination == nullptr) return;
    Layer_DestroyAll(destination);
    if (source == nullptr) return;
    if (!g_layers.poolsReady) Layer_InitPools();
    for (const CRoomLayer* s = source->layers.first; s != nullptr; s = s->next) {
        CRoomLayer* layer = g_layers.layers.Take();
        layer->id = s->id;
        layer->depth = s->depth;
        layer->x = s->x;
        layer->y = s->y;
        layer->hspeed = s->hspeed;
        layer->vspeed = s->vspeed;
        layer->visible = s->visible;
        layer->script_begin = s->script_begin;
        layer->script_end = s->script_end;
        layer->shader = s->shader;
        // Scripts arrive here with the copy, without a call to layer_script_begin or
        // layer_script_end, so the shared instance has to be made now.
        if (s->script_begin != -1 || s->script_end != -1) Layer_ScriptInstance(true);
        // An owned name needs a second copy, or both layers would free the same memory. A name
        // that lies in the data image can be shared.
        if (s->nameOwned) {
            layer->name = CopyLayerText(s->name);
            layer->nameOwned = layer->name != nullptr;
        } else {
            layer->name = s->name;
        }
        for (const CLayerElement* se = s->elements.first; se != nullptr; se = se->next) {
            CLayerElement* copy = CopyElement(se);
            if (copy == nullptr) continue;
            copy->id = se->id;
            // A name that was the source layer's own copy follows the new
            // layer's copy.
            copy->name = se->name == s->name ? layer->name : se->name;
            // None of the copies is bound yet, so each goes to the head and the list comes out
            // reversed: elements 1, 2, 3 become 3, 2, 1. Loading reverses the list as well, so a
            // copy of a freshly loaded room is back in the order of the data.
            Layer_LinkElement(destination, layer, copy, false);
        }
        // The source's list is already sorted, so appending keeps the order and saves the search
        // in Layer_InsertSorted.
        LinkLayerAfter(destination, destination->layers.last, layer);
        LayerMap(destination)->Insert(layer->id, layer);
    }
}

// --- layers ------------------------------------------------------------------------------

CRoomLayer* Layer_Create(CRoomData* room, int32_t depth, const char* name) {
    if (!g_layers.poolsReady) Layer_InitPools();
    CRoomLayer* layer = g_layers.layers.Take();
    // The new id is one above the highest known. With data ids up to 12 and none given yet, the
    // first layer made gets 13 and the next 14.
    const int32_t high = g_layers.highFromData > g_layers.lastGiven ? g_layers.highFromData : g_layers.lastGiven;
    layer->id = high + 1;
    g_layers.lastGiven = layer->id;
    layer->depth = depth;
    if (name != nullptr) Layer_SetName(layer, name);
    // The id is spent even without a room, and Layer_LastGivenId still answers it. The record goes
    // back to the pool together with its name.
    if (room == nullptr) {
        GiveLayer(layer);
        return nullptr;
    }
    Layer_InsertSorted(room, layer);
    return layer;
}

// Dynamic layers hold instances and elements that were given only a depth. They have no name, and
// removing the last instance from one destroys it.
CRoomLayer* Layer_CreateDynamic(CRoomData* room, int32_t depth) {
    CRoomLayer* layer = Layer_Create(room, depth, nullptr);
    if (layer != nullptr) layer->dynamic = true;
    return layer;
}

// Searches from the tail for the last layer that is not deeper, so a new layer goes behind others
// of its own depth. Adding depth 10 to 0, 10, 20 puts it between the old 10 and 20.
void Layer_InsertSorted(CRoomData* room, CRoomLayer* layer) {
    if (room == nullptr || layer == nullptr) return;
    CRoomLayer* after = room->layers.last;
    while (after != nullptr && after->depth > layer->depth)
        after = after->prev;
    LinkLayerAfter(room, after, layer);
    LayerMap(room)->Insert(layer->id, layer);
}

CRoomLayer* Layer_FindById(CRoomData* room, int32_t id) {
    if (room == nullptr) return nullptr;
    return MapGet<LayerIdMap, CRoomLayer*>(room->layer_map, id);
}

// The search is linear from the lowest depth up and the first match wins. Layers without a name
// are passed over.
CRoomLayer* Layer_FindByName(CRoomData* room, const char* name) {
    if (room == nullptr || name == nullptr) return nullptr;
    for (CRoomLayer* at = room->layers.first; at != nullptr; at = at->next)
        if (NamesEqual(at->name, name)) return at;
    return nullptr;
}

// The list is sorted, so the walk stops at the first deeper layer. With dynamicOnly set, a lasting
// layer at the same depth is passed over and the search goes on behind it.
CRoomLayer* Layer_FindAtDepth(CRoomData* room, int32_t depth, bool dynamicOnly) {
    if (room == nullptr) return nullptr;
    for (CRoomLayer* at = room->layers.first; at != nullptr && at->depth <= depth; at = at->next)
        if (at->depth == depth && (!dynamicOnly || at->dynamic)) return at;
    return nullptr;
}

// The old name is freed before the new text is copied, so name must not point into the layer's
// current name.
void Layer_SetName(CRoomLayer* layer, const char* name) {
    if (layer == nullptr) return;
    FreeLayerName(layer);
    layer->name = CopyLayerText(name);
    layer->nameOwned = layer->name != nullptr;
}

// Gives a layer a new depth and keeps the list sorted. Lowering puts it before the layers already
// at that depth, raising puts it behind them. With mergeAllowed a rising dynamic layer may be
// absorbed by another one and its record given back, so the caller must not use the pointer
// afterwards.
int32_t Layer_SetDepth(CRoomData* room, CRoomLayer* layer, int32_t depth, bool mergeAllowed) {
    if (room == nullptr || layer == nullptr) return depth;
    if (layer->depth == depth) return depth;
    const int32_t old = layer->depth;
    layer->depth = depth;
    if (depth < old) {
        // Looks for the last layer in front that stays below the new depth. With 0, 10, 20, 30,
        // lowering 30 to 10 passes 20 and 10, stops at 0 and gives 0, the moved layer, 10, 20.
        CRoomLayer* at = layer->prev;
        while (at != nullptr && at->depth >= depth)
            at = at->prev;
        // The neighbours still fit, so the new depth is enough and the links stay.
        if (at == layer->prev) return depth;
        UnlinkLayer(room, layer);
        LinkLayerAfter(room, at, layer);
        return depth;
    }
    for (CRoomLayer* at = layer->next; at != nullptr; at = at->next) {
        if (at->depth == depth && mergeAllowed && at->dynamic && layer->dynamic) {
            // The same element records move to the other layer's tail, so their ids and map
            // entries stay valid. Each instance needs the new layer id, because the old one is
            // about to leave the map.
            while (CLayerElement* e = layer->elements.first) {
                UnlinkElement(layer, e);
                LinkElementAfter(at, at->elements.last, e);
                e->layer = at;
                if (e->kind == LAYER_ELEMENT_INSTANCE) {
                    if (CInstance* in = static_cast<CLayerInstanceElement*>(e)->instance)
                        in->layerId = at->id;
                }
            }
            // Appending has put elements behind the deactivated instances of the target, so those
            // are gathered at the tail again.
            Layer_MoveDeactivatedToTail(at);
            UnlinkLayer(room, layer);
            if (room->layer_map != nullptr) room->layer_map->Remove(layer->id);
            GiveLayer(layer);
            return depth;
        }
        // This is the first layer deeper than the new depth. With 0, 10, 20, 30, raising 0 to 20
        // stops at 30 and links the layer right behind 20. If it is the direct neighbour, nothing
        // has to move.
        if (at->depth > depth) {
            if (at == layer->next) return depth;
            UnlinkLayer(room, layer);
            LinkLayerAfter(room, at->prev, layer);
            return depth;
        }
    }
    // No deeper layer was met, so the place is the tail, unless the layer is there already.
    if (room->layers.last != layer) {
        UnlinkLayer(room, layer);
        LinkLayerAfter(room, room->layers.last, layer);
    }
    return depth;
}

// A particle system whose element goes with the layer stays: it keeps the
// element's id, which no element takes again (ids are never given twice),
// answers -1 for its layer and draws nothing in this room, as a cleared
// system does, and the next room start gives it an element at its depth.
void Layer_Destroy(CRoomData* room, int32_t layerId) {
    CRoomLayer* layer = Layer_FindById(room, layerId);
    // Removing an instance can run its Destroy event, and that event may ask for the same layer to
    // be destroyed. The flag turns such an inner call into nothing, and the loop below finishes
    // the work.
    if (layer == nullptr || layer->destroying) return;
    layer->destroying = true;
    // The head is read anew each round, because an event run by the removal can change the list.
    while (CLayerElement* e = layer->elements.first)
        Layer_RemoveElementFromLayer(room, layer, e, true);
    UnlinkLayer(room, layer);
    if (room->layer_map != nullptr) room->layer_map->Remove(layer->id);
    GiveLayer(layer);
}

// Empties the room without destroying instances; a bound one only loses its layer. Layers are not
// taken out of the id map one by one, since all three maps are destroyed at the end, after the
// element removals have used them.
void Layer_DestroyAll(CRoomData* room) {
    if (room == nullptr) return;
    while (CRoomLayer* layer = room->layers.first) {
        while (CLayerElement* e = layer->elements.first)
            Layer_RemoveElementFromLayer(room, layer, e, false);
        UnlinkLayer(room, layer);
        GiveLayer(layer);
    }
    LayerIdMap::Destroy(room->layer_map);
    ElementIdMap::Destroy(room->element_map);
    InstanceElementMap::Destroy(room->instance_element_map);
    room->layer_map = nullptr;
    room->element_map = nullptr;
    room->instance_element_map = nullptr;
    room->last_element = nullptr;
}

// --- elements ----------------------------------------------------------------------------

void Layer_LinkElement(CRoomData* room, CRoomLayer* layer, CLayerElement* element, bool append) {
    if (room == nullptr || layer == nullptr || element == nullptr) return;
    element->layer = layer;
    if (append) {
        LinkElementAfter(layer, layer->elements.last, element);
    } else if (element->kind == LAYER_ELEMENT_INSTANCE) {
        LinkElementAfter(layer, nullptr, element);
    } else {
        CLayerElement* after = nullptr;
        // Stops at the first element that is not an active bound instance. In a list of two active
        // instances and a sprite, a new sprite lands right after the second instance.
        for (CLayerElement* at = layer->elements.first; at != nullptr && IsActiveBoundInstanceElement(at);
             at = at->next)
            after = at;
        LinkElementAfter(layer, after, element);
    }
    ElementMap(room)->Insert(element->id, element);
    if (element->kind == LAYER_ELEMENT_INSTANCE) {
        auto* ie = static_cast<CLayerInstanceElement*>(element);
        InstanceMap(room)->Insert(ie->instance_id, ie);
    }
}

// Gives the element a fresh id, links it and answers the id. Loading passes bind as false, because
// the live instances are tied in later by Layer_BindRoom.
int32_t Layer_AddElement(CRoomData* room, CRoomLayer* layer, CLayerElement* element, bool bind) {
    if (room == nullptr || layer == nullptr || element == nullptr) return -1;
    element->id = Layer_NextElementId();
    Layer_LinkElement(room, layer, element, false);
    if (bind) Layer_BindElement(room, layer, element);
    return element->id;
}

// With dynamic set, a dynamic layer at exactly this depth is used or made. Otherwise the first
// layer at the depth is taken, and there must be one. On -1 the element has not been linked, so it
// still belongs to the caller.
int32_t Layer_AddElementAtDepth(CRoomData* room, int32_t depth, CLayerElement* element, bool bind,
                                bool dynamic) {
    if (room == nullptr || element == nullptr) return -1;
    CRoomLayer* layer = Layer_FindAtDepth(room, depth, dynamic);
    if (layer == nullptr && dynamic) layer = Layer_CreateDynamic(room, depth);
    if (layer == nullptr) return -1;
    return Layer_AddElement(room, layer, element, bind);
}

// An element that is already bound is left alone, so this can be called repeatedly. Kinds other
// than instances have nothing to look up and are only marked ready.
void Layer_BindElement(CRoomData* room, CRoomLayer* layer, CLayerElement* element) {
    if (room == nullptr || layer == nullptr || element == nullptr || element->runtime_ready) return;
    if (element->kind == LAYER_ELEMENT_INSTANCE) {
        BindInstanceElement(room, layer, static_cast<CLayerInstanceElement*>(element));
    } else {
        element->runtime_ready = true;
    }
}

void Layer_UnbindElement(CLayerElement* element) {
    if (element == nullptr) return;
    if (element->kind == LAYER_ELEMENT_INSTANCE) {
        auto* ie = static_cast<CLayerInstanceElement*>(element);
        // Only the instance bound to this element loses its layer: an element
        // of a room's record (a target room's) names an instance by its id
        // only, and the running instance of that id stands on its own layer.
        CInstance* in = Instance_IdTable().Find(ie->instance_id);
        if (in != nullptr && in == ie->instance) {
            in->instanceFlags &= ~INSTANCE_ON_LAYER;
            in->layerId = -1;
        }
        // instance_id is kept, so the element can be bound again when the room is entered the next
        // time.
        ie->instance = nullptr;
    }
    element->runtime_ready = false;
}

// Works in three passes: bind the elements the room already has, place the live instances that are
// still without a layer, then move the deactivated ones to the tails. Binding comes first, since
// otherwise the second pass would choose the layer of a listed instance without looking at its
// element.
void Layer_BindRoom(CRoomData* room) {
    if (room == nullptr || !g_GameData.version2Runtime) return;
    for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
        for (CLayerElement* e = layer->elements.first; e != nullptr;) {
            CLayerElement* next = e->next; // binding may drop an older element of the same instance
            Layer_BindElement(room, layer, e);
            e = next;
        }
    }
    HashTable<CInstance>& ids = Instance_IdTable();
    // The instances are collected before any is placed, so the id table is not being walked while
    // they are worked on. mask is the highest bucket index, hence the test with <=.
    std::vector<CInstance*> all;
    for (int32_t b = 0; b <= ids.mask; ++b)
        for (auto* n = ids.buckets[b].head; n != nullptr; n = n->next)
            all.push_back(n->value);
    for (CInstance* in : all)
        Layer_AddInstance(room, in);
    for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next)
        Layer_MoveDeactivatedToTail(layer);
}

// Lets go of the live instances but keeps the layers and elements, so Layer_BindRoom can tie them
// up again later.
void Layer_DetachRoomElements(CRoomData* room) {
    if (room == nullptr) return;
    for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next)
        for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next)
            Layer_UnbindElement(e);
    Layer_DestroyScriptInstance();
}

void Layer_AddInstance(CRoomData* room, CInstance* instance) {
    // Only the version-2 runtime stands instances on layers; a room of the
    // older one stays without.
    if (!g_GameData.version2Runtime) return;
    if (room == nullptr || instance == nullptr || (instance->instanceFlags & INSTANCE_ON_LAYER) != 0) return;
    // A layer the instance names is used if the room still has it. Otherwise the instance goes by
    // its depth onto a dynamic layer, made when missing: depth 100.7 leads to the dynamic layer at
    // 100, even if a lasting layer stands at 100 too.
    CRoomLayer* layer = instance->layerId != -1 ? Layer_FindById(room, instance->layerId) : nullptr;
    if (layer == nullptr) {
        const int32_t depth = Layer_TruncDepth(instance->depth);
        layer = Layer_FindAtDepth(room, depth, true);
        if (layer == nullptr) layer = Layer_CreateDynamic(room, depth);
    }
    Layer_AddInstanceToLayer(room, layer, instance);
}

// Ties an instance to a layer through the element the room already holds for it, or through a new
// one. An instance that is already on a layer is left there; moving one takes Layer_RemoveInstance
// first or Layer_MoveElement.
void Layer_AddInstanceToLayer(CRoomData* room, CRoomLayer* layer, CInstance* instance) {
    if (room == nullptr || layer == nullptr || instance == nullptr) return;
    if ((instance->instanceFlags & INSTANCE_ON_LAYER) != 0) return;
    CLayerInstanceElement* e =
        MapGet<InstanceElementMap, CLayerInstanceElement*>(room->instance_element_map, instance->id);
    const bool fresh = e == nullptr;
    if (fresh) {
        if (!g_layers.poolsReady) Layer_InitPools();
        e = g_layers.instances.Take();
        e->id = Layer_NextElementId();
        e->instance_id = instance->id;
    }
    // The instance's flag said that it was on no layer, yet its element is already taken. Nothing
    // is changed apart from the console line.
    if (e->instance != nullptr) {
        g_DebugConsole->Output("Attempting to add instance %d multiple times to a layer\n", instance->id);
        return;
    }
    const bool deactivated = (instance->instanceFlags & INSTANCE_DEACTIVATED) != 0;
    e->instance = instance;
    instance->instanceFlags |= INSTANCE_ON_LAYER;
    instance->layerId = layer->id;
    // The instance takes over the layer's depth, so one that came with 100.7 onto the layer at 100
    // has a depth of 100 from now on.
    instance->depth = static_cast<float>(layer->depth);
    e->runtime_ready = true;
    // A new element is linked at the end its state calls for. A reused one is already in the list,
    // so only a deactivated instance has to move.
    if (fresh) {
        Layer_LinkElement(room, layer, e, deactivated);
    } else if (deactivated) {
        Layer_RelinkInstance(room, instance);
    }
}

namespace {

// Removes the element found by the instance's id. The instance may be null, and its flag and layer
// id are then left as they are. If the element stands on another layer than the one given, a
// console line is printed and nothing is removed.
void RemoveInstanceFromLayer(CRoomData* room, CRoomLayer* layer, int32_t instanceId, CInstance* instance) {
    CLayerInstanceElement* e =
        MapGet<InstanceElementMap, CLayerInstanceElement*>(room->instance_element_map, instanceId);
    if (e == nullptr || e->layer == nullptr) return;
    if (e->layer != layer) {
        g_DebugConsole->Output("Layer system integrity compromised, instance %d not on layer %d\n",
                               instanceId, layer->id);
        return;
    }
    // The id is read from the element here, before GiveElement resets the record.
    if (room->element_map != nullptr) room->element_map->Remove(e->id);
    room->instance_element_map->Remove(instanceId);
    UnlinkElement(layer, e);
    if (room->last_element == e) room->last_element = nullptr;
    GiveElement(e);
    if (instance != nullptr) {
        instance->instanceFlags &= ~INSTANCE_ON_LAYER;
        instance->layerId = -1;
    }
    // A dynamic layer goes with its last element, so the caller must not use the layer after this
    // returns.
    if (layer->dynamic && layer->elements.count == 0) Layer_Destroy(room, layer->id);
}

} // namespace

void Layer_RemoveInstance(CRoomData* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || (instance->instanceFlags & INSTANCE_ON_LAYER) == 0) return;
    CRoomLayer* layer = Layer_FindById(room, instance->layerId);
    if (layer != nullptr) {
        RemoveInstanceFromLayer(room, layer, instance->id, instance);
    } else {
        // The layer is no longer in the room, so there is no element to take out and only the
        // instance's own marks are cleared.
        instance->instanceFlags &= ~INSTANCE_ON_LAYER;
        instance->layerId = -1;
    }
}

// Passes null for the instance, so the element goes while the flag and the layer id of any live
// instance stay untouched.
void Layer_RemoveInstanceElement(CRoomData* room, CRoomLayer* layer, int32_t instanceId) {
    if (room == nullptr || layer == nullptr) return;
    RemoveInstanceFromLayer(room, layer, instanceId, nullptr);
}

// Brings an instance to a layer that fits its changed depth. Only whole depths are compared, so
// going from 100 to 100.4 changes nothing.
void Layer_UpdateInstanceDepth(CRoomData* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || (instance->instanceFlags & INSTANCE_ON_LAYER) == 0) return;
    CRoomLayer* layer = Layer_FindById(room, instance->layerId);
    if (layer == nullptr) return;
    const int32_t d = Layer_TruncDepth(instance->depth);
    if (d == layer->depth) return;
    CLayerInstanceElement* e =
        MapGet<InstanceElementMap, CLayerInstanceElement*>(room->instance_element_map, instance->id);
    // An instance alone on its dynamic layer takes the layer along for a change of less than 20,
    // which saves destroying one layer and making another. From 100 to 110.5 the layer itself
    // moves to 110, joining a dynamic layer already there; from 100 to 150 the instance changes
    // layers below.
    if (std::fabs(instance->depth - static_cast<float>(layer->depth)) < 20.0f && layer->dynamic &&
        layer->elements.count == 1 && layer->elements.first == e) {
        Layer_SetDepth(room, layer, d, true);
        return;
    }
    Layer_RemoveInstance(room, instance);
    // Without a layer id, Layer_AddInstance chooses the layer by depth, which is what is wanted
    // here.
    instance->layerId = -1;
    Layer_AddInstance(room, instance);
}

// Puts the instance's element at the end of the list that fits its state: tail when deactivated,
// head when active. It stays on the same layer, so the maps need no change.
void Layer_RelinkInstance(CRoomData* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr) return;
    CLayerInstanceElement* e =
        MapGet<InstanceElementMap, CLayerInstanceElement*>(room->instance_element_map, instance->id);
    if (e == nullptr || e->layer == nullptr) return;
    CRoomLayer* layer = e->layer;
    UnlinkElement(layer, e);
    if ((instance->instanceFlags & INSTANCE_DEACTIVATED) != 0) {
        LinkElementAfter(layer, layer->elements.last, e);
    } else {
        LinkElementAfter(layer, nullptr, e);
    }
}

// Gathers the deactivated instances at the tail. The previous element is read before a move
// changes the links, and the count taken at the start bounds the walk. With D1, A, D2 the result
// is A, D2, D1, so the deactivated ones may change their order among themselves.
void Layer_MoveDeactivatedToTail(CRoomLayer* layer) {
    if (layer == nullptr) return;
    CLayerElement* at = layer->elements.last;
    for (int32_t n = layer->elements.count; n > 0 && at != nullptr; --n) {
        CLayerElement* prev = at->prev;
        if (IsDeactivatedInstanceElement(at)) {
            UnlinkElement(layer, at);
            LinkElementAfter(layer, layer->elements.last, at);
        }
        at = prev;
    }
}

// Takes the element off its old layer before linking it to the new one, since linking overwrites
// its list pointers. The id stays the same.
void Layer_MoveElement(CRoomData* room, CLayerElement* element, CRoomLayer* layer) {
    if (room == nullptr || element == nullptr || layer == nullptr || element->layer == layer) return;
    if (element->layer != nullptr) UnlinkElement(element->layer, element);
    Layer_LinkElement(room, layer, element, false);
    if (element->kind == LAYER_ELEMENT_INSTANCE) {
        if (CInstance* in = static_cast<CLayerInstanceElement*>(element)->instance) {
            in->layerId = layer->id;
            in->instanceFlags |= INSTANCE_ON_LAYER;
            // Linking put the instance at the head; this sends a deactivated one to the tail,
            // where Layer_StepAll expects it.
            Layer_RelinkInstance(room, in);
        }
    }
}

// The room remembers the last element found, so repeated calls about one element skip the map.
// This is why code that removes an element also clears last_element. outLayer is set to null
// first, so it is defined even when nothing is found.
CLayerElement* Layer_FindElement(CRoomData* room, int32_t id, CRoomLayer** outLayer) {
    if (outLayer != nullptr) *outLayer = nullptr;
    if (room == nullptr) return nullptr;
    CLayerElement* e = room->last_element;
    if (e == nullptr || e->id != id) {
        e = MapGet<ElementIdMap, CLayerElement*>(room->element_map, id);
        if (e == nullptr) return nullptr;
        room->last_element = e;
    }
    if (outLayer != nullptr) *outLayer = e->layer;
    return e;
}

// Answers through the element, not the instance, so it also works for an instance that the data
// lists but that is not bound yet.
int32_t Layer_GetInstanceLayerId(CRoomData* room, int32_t instanceId) {
    if (room == nullptr) return -1;
    CLayerInstanceElement* e =
        MapGet<InstanceElementMap, CLayerInstanceElement*>(room->instance_element_map, instanceId);
    return e != nullptr && e->layer != nullptr ? e->layer->id : -1;
}

CLayerElement* Layer_FindElementInLayer(CRoomLayer* layer, int32_t id) {
    if (layer == nullptr) return nullptr;
    for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next)
        if (e->id == id) return e;
    return nullptr;
}

// The first match from the head of the list wins, and elements without a name are passed over.
CLayerElement* Layer_FindElementByName(CRoomLayer* layer, const char* name) {
    if (layer == nullptr || name == nullptr) return nullptr;
    for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next)
        if (NamesEqual(e->name, name)) return e;
    return nullptr;
}

// Takes an element out of the maps, the room's memory of the last element and the layer's list,
// then gives the record back. With destroyInstance the instance it names is destroyed as well;
// Layer_DestroyAll passes false to keep the instances alive.
void Layer_RemoveElementFromLayer(CRoomData* room, CRoomLayer* layer, CLayerElement* element,
                                  bool destroyInstance) {
    if (room == nullptr || layer == nullptr || element == nullptr) return;
    if (room->element_map != nullptr) room->element_map->Remove(element->id);
    if (room->last_element == element) room->last_element = nullptr;
    Layer_UnbindElement(element);
    int32_t destroyId = -1;
    if (element->kind == LAYER_ELEMENT_INSTANCE) {
        auto* ie = static_cast<CLayerInstanceElement*>(element);
        // The map may by now hold another element for the same instance, so its entry is removed
        // only if it points to this one.
        if (room->instance_element_map != nullptr && MapGet<InstanceElementMap, CLayerInstanceElement*>(
                                                         room->instance_element_map, ie->instance_id) == ie)
            room->instance_element_map->Remove(ie->instance_id);
        // The id is saved because the record is reset below. An instance_id of -14 is left out, so
        // such an element goes without any instance being destroyed.
        if (destroyInstance && ie->instance_id != -14) destroyId = ie->instance_id;
    }
    UnlinkElement(layer, element);
    GiveElement(element);
    // The element is gone before any Destroy event runs, so the event sees a
    // consistent layer.
    if (destroyId != -1 && Instance_IdTable().Find(destroyId) != nullptr)
        Instance_DestroyMatching(nullptr, nullptr, destroyId, true);
}

// Finds the element's layer by itself from the id. A dynamic layer that ends up empty is destroyed
// only when asked for, so a caller can keep it for another element.
void Layer_DeleteElement(CRoomData* room, int32_t id, bool destroyEmptyDynamic, bool destroyInstance) {
    CRoomLayer* layer = nullptr;
    CLayerElement* e = Layer_FindElement(room, id, &layer);
    if (e == nullptr || layer == nullptr) return;
    Layer_RemoveElementFromLayer(room, layer, e, destroyInstance);
    if (destroyEmptyDynamic && layer->dynamic && layer->elements.count == 0) Layer_Destroy(room, layer->id);
}

// The element is in no layer and has no id yet; Layer_AddElement and Layer_AddElementAtDepth
// supply both. The caller fills it in through a cast to the type that goes with kind, and an
// unknown kind gives null.
CLayerElement* Layer_NewElement(uint32_t kind) {
    if (!g_layers.poolsReady) Layer_InitPools();
    switch (kind) {
    case LAYER_ELEMENT_BACKGROUND:
        return g_layers.backgrounds.Take();
    case LAYER_ELEMENT_INSTANCE:
        return g_layers.instances.Take();
    case LAYER_ELEMENT_SPRITE:
        return g_layers.sprites.Take();
    case LAYER_ELEMENT_TILEMAP:
        return g_layers.tilemaps.Take();
    case LAYER_ELEMENT_PARTICLES:
        return g_layers.particles.Take();
    case LAYER_ELEMENT_TILE:
        return g_layers.tiles.Take();
    default:
        return nullptr;
    }
}

// --- per step ----------------------------------------------------------------------------

namespace {

void AnimateImage(float& image, float speed, int32_t speedType, int32_t sprite, double gameSpeed) {
    // With type 1 the speed is added as it is, once per step. Otherwise it is divided by the game
    // speed: 15 at a game speed of 60 adds 0.25. A game speed of 0 leaves the image where it is
    // instead of dividing by it.
    if (speedType == 1) {
        image += speed;
    } else if (gameSpeed != 0.0) {
        image += static_cast<float>(speed / gameSpeed);
    }
    int32_t frames = 0;
    // A sprite that cannot be looked up counts as having 0 frames, and the wrap below then adds or
    // takes off nothing.
    if (g_layerResources.spriteFrames == nullptr || !g_layerResources.spriteFrames(sprite, &frames)) frames = 0;
    const float n = static_cast<float>(frames);
    // Wraps in both directions by one length. With 8 frames, 8.25 becomes 0.25, and an animation
    // running backwards goes from -0.25 to 7.75.
    if (image >= n) {
        image -= n;
    } else if (image < 0.0f) {
        image += n;
    }
}

} // namespace

// Moves the layers and advances the animated elements of one room by one step. Visibility is not
// looked at, so a hidden layer keeps moving and animating.
void Layer_StepAll(CRoomData* room) {
    if (room == nullptr) return;
    const double gameSpeed = g_layerResources.gameSpeed != nullptr ? g_layerResources.gameSpeed() : 0.0;
    for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
        layer->x += layer->hspeed;
        layer->y += layer->vspeed;
        for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
            if (e->kind == LAYER_ELEMENT_BACKGROUND) {
                LayerBackground* b = static_cast<CLayerBackgroundElement*>(e)->background;
                if (b != nullptr)
                    AnimateImage(b->image_index, b->image_speed, b->speed_type, b->sprite_index, gameSpeed);
            } else if (e->kind == LAYER_ELEMENT_SPRITE) {
                auto* s = static_cast<CLayerSpriteElement*>(e);
                AnimateImage(s->image_index, s->image_speed, s->speed_type, s->sprite_index, gameSpeed);
            } else if (e->kind == LAYER_ELEMENT_TILEMAP) {
                auto* t = static_cast<CLayerTilemapElement*>(e);
                TilesetInfo info;
                if (g_layerResources.tileset != nullptr && g_layerResources.tileset(t->tileset, &info) &&
                    gameSpeed != 0.0 && info.frameTimeUs > 0 && info.framesPerTile > 0) {
                    // Turns the time per frame in microseconds into frames per step. With 100000
                    // and a game speed of 60 that is 10 / 60, about 0.167, so a frame lasts six
                    // steps. fmod brings the counter back to the start after framesPerTile.
                    const double step = 1000000.0 / static_cast<double>(info.frameTimeUs) / gameSpeed;
                    t->frame = static_cast<float>(std::fmod(static_cast<double>(t->frame) + step,
                                                            static_cast<double>(info.framesPerTile)));
                }
            } else if (IsDeactivatedInstanceElement(e)) {
                // Layer_RelinkInstance and Layer_MoveDeactivatedToTail keep deactivated instances
                // at the tail, so nothing behind the first one needs a step.
                break;
            }
        }
    }
}

// Changes the size of a map and keeps the cells that both sizes share, counted from the top left
// corner.
void Tilemap_Resize(CLayerTilemapElement* tilemap, int32_t width, int32_t height) {
    if (tilemap == nullptr) return;
    if (width == tilemap->width && height == tilemap->height && tilemap->tiles != nullptr) return;
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // Tested again because raising the size to at least 1 can turn the request into the present
    // size: 0 by 5 asked of a 1 by 5 map changes nothing.
    if (width == tilemap->width && height == tilemap->height && tilemap->tiles != nullptr) return;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // Cells that the old map did not have start as zero. If memory runs out the old map stays as
    // it was.
    auto* cells = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (cells == nullptr) return;
    if (tilemap->tiles != nullptr) {
        // Rows are copied one at a time because their length differs between the two maps. Going
        // from 4 by 3 to 2 by 5 takes the first two cells of three rows and leaves the last two
        // rows at zero.
        const int32_t w = std::min(width, tilemap->width), h = std::min(height, tilemap->height);
        for (int32_t row = 0; row < h; ++row)
            std::memcpy(cells + static_cast<size_t>(row) * width * 4,
                        tilemap->tiles + static_cast<size_t>(row) * tilemap->width * 4,
                        static_cast<size_t>(w) * 4);
    }
    // The old cells are released only after the copy. FreeCells also clears tilesInImage, so the
    // new block counts as owned.
    tilemap->FreeCells();
    tilemap->tiles = cells;
    tilemap->width = width;
    tilemap->height = height;
}

// --- installation --------------------------------------------------------------------------

void Layer_Install() {
    // Connects the layer code to the room record, the room's start and end, the making of
    // instances and the game step through function pointers. Layer_Uninstall clears the same
    // pointers, so a hook added here needs a line there too.
    RoomHooks& r = Room_Hooks();
    r.layerAddInstance = HookAddInstance;
    r.layerPlaceListed = HookPlaceListed;
    r.layerRemoveInstance = Layer_RemoveInstance;
    r.layerSyncActivation = HookSyncActivation;
    r.layerUpdateDepth = Layer_UpdateInstanceDepth;
    r.layersCheck = HookCheck;
    r.layersLoad = Layer_LoadFromData;
    r.layersCopy = Layer_CopyRoomLayers;
    r.layersClear = Layer_DestroyAll;
    RoomLifeHooks& l = Room_LifeHooks();
    l.layersBindRoom = Layer_BindRoom;
    l.layersDetachRoomElements = Layer_DetachRoomElements;
    l.layerNameOf = HookLayerName;
    l.layerFindOrCreate = HookFindOrCreate;
    l.layerAddInstance = HookLifeAddInstance;
    InstanceLayerHooks& i = Instance_LayerHooks();
    i.depthOfLayer = HookDepthOfLayer;
    i.layerByName = HookLayerByName;
    i.placeOnLayer = HookPlaceOnLayer;
    GameStep_Hooks().layersStep = HookStep;
    // A game speed source that was set earlier is kept; the game clock is only the default.
    // Without one, Layer_StepAll works with a speed of 0 and only images of speed type 1 advance.
    if (g_layerResources.gameSpeed == nullptr) g_layerResources.gameSpeed = [] { return g_GameClock.GetSpeed(); };
}

// Disconnects the hooks only. Rooms keep their layers, and pools, ids and resource callbacks stay
// until something else resets them.
void Layer_Uninstall() {
    RoomHooks& r = Room_Hooks();
    r.layerAddInstance = nullptr;
    r.layerPlaceListed = nullptr;
    r.layerRemoveInstance = nullptr;
    r.layerSyncActivation = nullptr;
    r.layerUpdateDepth = nullptr;
    r.layersCheck = nullptr;
    r.layersLoad = nullptr;
    r.layersCopy = nullptr;
    r.layersClear = nullptr;
    RoomLifeHooks& l = Room_LifeHooks();
    l.layersBindRoom = nullptr;
    l.layersDetachRoomElements = nullptr;
    l.layerNameOf = nullptr;
    l.layerFindOrCreate = nullptr;
    l.layerAddInstance = nullptr;
    Instance_LayerHooks() = InstanceLayerHooks();
    GameStep_Hooks().layersStep = nullptr;
}

// A string is taken as a layer name and anything else as an id, so the text "12" looks for a layer
// named 12, not for id 12. The argument is read without a count test, so callers check the count
// first.
CRoomLayer* Layer_FromArgument(CRoomData* room, const ScriptValue* args, int i) {
    if (args[i].Kind() == VALUE_STRING) return Layer_FindByName(room, Arg_GetString(args, i));
    return Layer_FindById(room, Arg_GetInt32(args, i));
}

// For built-ins with one fixed argument count. After a false answer the error has been shown, and
// the caller returns with the result it preset.
bool Layer_ArgCountIs(int argc, int n, const char* text) {
    if (argc == n) return true;
    Error_Show(text, false);
    return false;
}
