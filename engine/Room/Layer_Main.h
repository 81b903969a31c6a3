// Layers and layer elements of the layered runtime: every room holds a list
// of layers in ascending depth, each with a doubly linked list of elements
// (backgrounds, instances, sprites, tilemaps, particle systems, tiles), the
// per-kind pools they come from, the id counters and maps, the layer part of
// the ROOM entry, room copies, binding at room start and the per-step
// animation.
//
// What must stay true: a room's layer list is sorted by ascending depth with
// equal depths in arrival order; a layer's element list holds the elements
// of bound, active instances first, then the other kinds, then elements of
// deactivated instances; every element of a room is in its element map and
// every instance element in its instance-element map; element ids come from
// one counter for the whole process and copies keep them; a new layer's id
// is above every id read from room data and every id given before; cells
// that lie in the loaded data image are never written or freed (a write
// takes a private copy first).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/Base/DataImage.h"
#include "engine/Code/Code_Builtin.h"
#include "engine/Code/ScriptValue.h"

class CRoomData;
class CInstance;
struct CRoomLayer;

enum LayerElementKind : uint32_t {
    LAYER_ELEMENT_BACKGROUND = 1,
    LAYER_ELEMENT_INSTANCE = 2,
    LAYER_ELEMENT_OLD_TILES = 3,
    LAYER_ELEMENT_SPRITE = 4,
    LAYER_ELEMENT_TILEMAP = 5,
    LAYER_ELEMENT_PARTICLES = 6,
    LAYER_ELEMENT_TILE = 7,
};

struct CLayerElement {
    explicit CLayerElement(uint32_t k) : kind(k) {}
    virtual ~CLayerElement() = default;
    uint32_t kind;
    int32_t id = -1;
    bool runtime_ready = false;
    const char* name = nullptr; // not owned: the data image or the layer's name
    CRoomLayer* layer = nullptr;
    CLayerElement* next = nullptr;
    CLayerElement* prev = nullptr;
};

struct LayerBackground {
    bool visible = false;
    bool foreground = false;
    int32_t sprite_index = -1;
    bool htiled = false;
    bool vtiled = false;
    float xscale = 1.0f;
    float yscale = 1.0f;
    bool stretch = false;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    float image_index = 0.0f;
    float image_speed = 0.0f;
    int32_t speed_type = 0;
};

struct CLayerBackgroundElement : CLayerElement {
    CLayerBackgroundElement() : CLayerElement(LAYER_ELEMENT_BACKGROUND) {}
    ~CLayerBackgroundElement() override { delete background; }
    LayerBackground* background = nullptr; // owned
};

struct CLayerInstanceElement : CLayerElement {
    CLayerInstanceElement() : CLayerElement(LAYER_ELEMENT_INSTANCE) {}
    int32_t instance_id = -1;
    CInstance* instance = nullptr;
};

struct CLayerSpriteElement : CLayerElement {
    CLayerSpriteElement() : CLayerElement(LAYER_ELEMENT_SPRITE) {}
    int32_t sprite_index = -1;
    float image_index = 0.0f;
    float image_speed = 1.0f;
    int32_t speed_type = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    float angle = 0.0f;
    uint32_t blend = 0xFFFFFFFF;
    float alpha = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
};

struct CLayerTilemapElement : CLayerElement {
    CLayerTilemapElement() : CLayerElement(LAYER_ELEMENT_TILEMAP) {}
    ~CLayerTilemapElement() override { FreeCells(); }
    int32_t tileset = -1;
    float x = 0.0f;
    float y = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    float frame = 0.0f;
    // width x height cell words, row-major. When tilesInImage the words lie
    // in the loaded data image (possibly unaligned) and are only read.
    uint8_t* tiles = nullptr;
    bool tilesInImage = false;
    uint32_t mask = 0x7FFFFFFF;

    uint32_t Cell(int64_t index) const {
        uint32_t v;
        std::memcpy(&v, tiles + index * 4, 4);
        return v;
    }
    // Writes one cell, first taking a private copy of cells in the image.
    void SetCell(int64_t index, uint32_t v);
    void FreeCells();
};

struct CLayerParticleElement : CLayerElement {
    CLayerParticleElement() : CLayerElement(LAYER_ELEMENT_PARTICLES) {}
    int32_t particle_system = -1;
};

struct CLayerTileElement : CLayerElement {
    CLayerTileElement() : CLayerElement(LAYER_ELEMENT_TILE) {}
    bool visible = true;
    int32_t sprite_index = -1;
    float x = 0.0f;
    float y = 0.0f;
    int32_t width = 0;
    int32_t height = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    float extra = 0.0f;
    uint32_t blend = 0xFFFFFFFF;
    float alpha = 1.0f;
    int32_t left = 0;
    int32_t top = 0;
};

struct LayerElementList {
    CLayerElement* first = nullptr;
    CLayerElement* last = nullptr;
    int32_t count = 0;
};

struct CRoomLayer {
    int32_t id = -1;
    int32_t depth = 0;
    float x = 0.0f;
    float y = 0.0f;
    float hspeed = 0.0f;
    float vspeed = 0.0f;
    bool visible = true;
    bool destroying = false;
    bool dynamic = false;
    const char* name = nullptr;
    bool nameOwned = false; // false: the data image's text (or none)
    int32_t script_begin = -1;
    int32_t script_end = -1;
    int32_t shader = -1;
    LayerElementList elements;
    CRoomLayer* next = nullptr;
    CRoomLayer* prev = nullptr;
};

// What the layers need to know of a tile set (a background resource) and
// of a sprite; the graphics area installs the look-ups. False: no such
// resource.
struct TilesetInfo {
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t tileCount = 0;
    int32_t framesPerTile = 1;
    int64_t frameTimeUs = 0;
};
struct LayerResourceHooks {
    bool (*tileset)(int32_t background, TilesetInfo* out) = nullptr;
    // Frame count of a sprite (1 for a skeleton sprite); false when missing.
    bool (*spriteFrames)(int32_t sprite, int32_t* frames) = nullptr;
    // Frames per second of the game clock.
    double (*gameSpeed)() = nullptr;
};
LayerResourceHooks& Layer_ResourceHooks();

// Installs the layer area into the room record, room start and end, the
// instance lifecycle and the game step.
void Layer_Install();
void Layer_Uninstall();

void Layer_InitPools();
// Checks a ROOM entry's layer list against the image without changing
// anything; false with the reason in error.
bool Layer_CheckData(uint32_t listOffset, const DataImage& image, std::string* error);
void Layer_LoadFromData(CRoomData* room, uint32_t listOffset, const DataImage& image);
void Layer_CopyRoomLayers(CRoomData* destination, const CRoomData* source);
CRoomLayer* Layer_Create(CRoomData* room, int32_t depth, const char* name);
CRoomLayer* Layer_CreateDynamic(CRoomData* room, int32_t depth);
void Layer_InsertSorted(CRoomData* room, CRoomLayer* layer);
CRoomLayer* Layer_FindById(CRoomData* room, int32_t id);
CRoomLayer* Layer_FindByName(CRoomData* room, const char* name);
// The layer that built-in argument i names, by name (a string) or by id.
CRoomLayer* Layer_FromArgument(CRoomData* room, const ScriptValue* args, int i);
// The layer family's count check: false when argc is not n, after showing
// `text` as a non-fatal error as it stands (no script error report around
// it, so the exit code stays).
bool Layer_ArgCountIs(int argc, int n, const char* text);
CRoomLayer* Layer_FindAtDepth(CRoomData* room, int32_t depth, bool dynamicOnly);
void Layer_SetName(CRoomLayer* layer, const char* name);
int32_t Layer_SetDepth(CRoomData* room, CRoomLayer* layer, int32_t depth, bool mergeAllowed);
void Layer_Destroy(CRoomData* room, int32_t layerId);
void Layer_DestroyAll(CRoomData* room);
void Layer_LinkElement(CRoomData* room, CRoomLayer* layer, CLayerElement* element, bool append);
int32_t Layer_AddElement(CRoomData* room, CRoomLayer* layer, CLayerElement* element, bool bind);
int32_t Layer_AddElementAtDepth(CRoomData* room, int32_t depth, CLayerElement* element, bool bind,
                                bool dynamic);
// The layer depth of a depth an instance or a particle system holds as a
// float: truncated, and 0 for NaN or one past the range of layer depths.
int32_t Layer_TruncDepth(float depth);
void Layer_BindElement(CRoomData* room, CRoomLayer* layer, CLayerElement* element);
void Layer_UnbindElement(CLayerElement* element);
void Layer_BindRoom(CRoomData* room);
void Layer_DetachRoomElements(CRoomData* room);
void Layer_AddInstance(CRoomData* room, CInstance* instance);
void Layer_AddInstanceToLayer(CRoomData* room, CRoomLayer* layer, CInstance* instance);
void Layer_RemoveInstance(CRoomData* room, CInstance* instance);
void Layer_RemoveInstanceElement(CRoomData* room, CRoomLayer* layer, int32_t instanceId);
void Layer_UpdateInstanceDepth(CRoomData* room, CInstance* instance);
void Layer_RelinkInstance(CRoomData* room, CInstance* instance);
void Layer_MoveDeactivatedToTail(CRoomLayer* layer);
void Layer_MoveElement(CRoomData* room, CLayerElement* element, CRoomLayer* layer);
CLayerElement* Layer_FindElement(CRoomData* room, int32_t id, CRoomLayer** outLayer);
int32_t Layer_GetInstanceLayerId(CRoomData* room, int32_t instanceId);
CLayerElement* Layer_FindElementInLayer(CRoomLayer* layer, int32_t id);
CLayerElement* Layer_FindElementByName(CRoomLayer* layer, const char* name);
void Layer_RemoveElementFromLayer(CRoomData* room, CRoomLayer* layer, CLayerElement* element,
                                  bool destroyInstance);
void Layer_DeleteElement(CRoomData* room, int32_t id, bool destroyEmptyDynamic, bool destroyInstance);
CLayerElement* Layer_NewElement(uint32_t kind);
CRoomData* Layer_GetTargetRoom();
void Layer_StepAll(CRoomData* room);
void Tilemap_Resize(CLayerTilemapElement* tilemap, int32_t width, int32_t height);

// Process-wide state.
int32_t& Layer_TargetRoomIndex();
uint32_t& Layer_GlobalTileMask();
// The instance that layer begin and end scripts run as; made on demand.
CInstance* Layer_ScriptInstance(bool make);
void Layer_DestroyScriptInstance();
// Back to process start: pools, counters, high marks, target room, forced
// depth and script instance (tests and the restartable outer loop).
void Layer_ResetProcessState();
int32_t Layer_NextElementId();
// A layer record from the pool with its defaults and no id (a saved game's
// layer fills it and links it with Layer_InsertSorted).
CRoomLayer* Layer_TakeRecord();
// Keeps ids given by Layer_Create above a layer id read back from a save
// (two layers of one id would share one entry of the room's layer map).
void Layer_NoteLoadedId(int32_t id);
// The id Layer_Create gave last (-1 before any).
int32_t Layer_LastGivenId();

// Draw-depth forcing (layer_force_draw_depth), read by the room renderer.
bool& Layer_DepthForced();
float& Layer_ForcedDepth();

// The layer family's built-ins: the layer ones (Layer_Functions), the
// element and tile drawing ones (Layer_ElementFunctions) and the tilemap
// and tile word ones (Tilemap_Functions), registered in the family's one
// order.
void Layer_RegisterBuiltins();
struct LayerBuiltinEntry {
    const char* name;
    BuiltinCallback callback;
    int32_t count;
};
// The entries each of the two other files holds, in no particular order.
const LayerBuiltinEntry* Layer_ElementBuiltins(size_t* count);
const LayerBuiltinEntry* Tilemap_Builtins(size_t* count);
