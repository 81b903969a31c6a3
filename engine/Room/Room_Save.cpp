// The rooms section of a saved game (see Room_Save.h).
//
// The section is read by one parser into plain records: checking a save is
// parsing it, and applying it parses it again from the same position and
// builds the rooms from the records, so the check and the load can never
// disagree on the layout. Instances are only located by the parser (their
// records are checked whole) and read by CInstance::LoadState when applied.
#include "engine/Room/Room_Save.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Buffer/IBuffer.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_SaveValue.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Run/Run_SaveReader.h"
#include "engine/ScriptObjects/CInstance.h"

// Named inside the file's own namespace: the unity build puts several
// files in one unit, and their helpers must not meet.
namespace {
namespace room_save {

// A null text goes into a save as the buffer's one-byte stand-in; reading
// that stand-in back gives null again.
constexpr const char* kNullText = "\x04";

// Bytes that a record takes at the least, for checking counts.
constexpr int32_t kTileBytes = 56;
// The 61 bytes are 44 for the id, depth, four floats, two flags, two scripts and the shader, 16
// for the four element counts, and 1 for the shortest possible name. A field added to the layer
// record has to be added here too.
constexpr int32_t kLayerBytes = 61;
constexpr int32_t kBackgroundElementBytes = 52;
// Seven 4-byte fields make 28 bytes and the shortest name adds 1. Cells are left out because a
// tilemap may have none; ReadLayer checks their number against the remaining data itself.
constexpr int32_t kTilemapBytes = 29;
constexpr int32_t kSpriteElementBytes = 40;
constexpr int32_t kTileElementBytes = 56;
// Only a floor for the count check. The true length of an instance record varies, and
// CInstance::CheckSavedState goes through it in full.
constexpr int32_t kInstanceBytes = 4;

using RoomsReader = SaveReader;

// A flag takes a whole 4-byte word, which is why the record sizes above count 4 bytes for each
// bool.
void PutBool(IBuffer* b, bool v) {
    SaveBuffer_WriteS32(b, v ? 1 : 0);
}

void PutText(IBuffer* b, const char* text) {
    b->WriteString(text);
}

// Cuts the fraction off towards zero, so 10.75 gives 10 and -3.7 gives -3. The range test is
// negated so that NaN, which fails every comparison, also ends up as 0; casting NaN or a value out
// of range to an integer would be undefined behaviour.
int32_t TruncToS32(float f) {
    if (!(f > -2147483648.0f && f < 2147483648.0f)) return 0;
    return static_cast<int32_t>(f);
}

// Once parsed, cells holds exactly width * height entries, row data and size having been checked
// together. An empty vector stands for a tilemap that was saved without cell data.
struct SavedTilemap {
    int32_t tileset = -1;
    std::string name;
    bool hasName = false;
    float x = 0.0f, y = 0.0f;
    int32_t width = 0, height = 0;
    float frame = 0.0f;
    std::vector<uint32_t> cells;
    uint32_t mask = 0;
};

// Holds no frame number, because the save has none; BuildLayer starts the sprite at frame 0.
struct SavedSprite {
    int32_t sprite = -1;
    float imageSpeed = 0.0f;
    int32_t speedType = 0;
    float xscale = 1.0f, yscale = 1.0f, angle = 0.0f;
    uint32_t blend = 0;
    float alpha = 1.0f, x = 0.0f, y = 0.0f;
};

struct SavedTile {
    bool visible = true;
    int32_t sprite = -1;
    float x = 0.0f, y = 0.0f;
    int32_t width = 0, height = 0;
    float xscale = 1.0f, yscale = 1.0f, extra = 0.0f;
    uint32_t blend = 0;
    float alpha = 1.0f;
    int32_t left = 0, top = 0;
};

// Elements are sorted into one vector per kind, in the order the section stores the kinds. The
// order within a kind is kept, but how different kinds were interleaved in the layer's list is not
// recorded.
struct SavedLayer {
    int32_t id = -1;
    std::string name;
    bool hasName = false;
    int32_t depth = 0;
    float x = 0.0f, y = 0.0f, hspeed = 0.0f, vspeed = 0.0f;
    bool visible = true, dynamic = false;
    int32_t scriptBegin = -1, scriptEnd = -1, shader = -1;
    std::vector<LayerBackground> backgrounds;
    std::vector<SavedTilemap> tilemaps;
    std::vector<SavedSprite> sprites;
    std::vector<SavedTile> tiles;
};

// A parsed room that touches no game state, so it can be thrown away when a later part of the
// section turns out damaged. The has... flags keep a null text apart from an empty one.
struct SavedRoom {
    std::string caption;
    bool hasCaption = false;
    int32_t width = 0, height = 0, speed = 0;
    bool persistent = false;
    uint32_t colour = 0;
    bool showColour = false;
    std::string codeName;
    bool hasCodeName = false;
    RoomBackground backgrounds[8];
    bool viewsEnabled = false;
    RoomView views[8];
    std::vector<RoomTile> tiles;
    std::vector<SavedLayer> layers;
    // Where each instance record starts in the buffer.
    std::vector<int32_t> active, deactivated;
};

// One slot per room index, with a null pointer for a room that had no record when the game was
// saved. The two counters are the last ids handed out to instances and tiles.
struct SavedRooms {
    int32_t instanceCounter = 0;
    int32_t tileCounter = 0;
    std::vector<std::unique_ptr<SavedRoom>> slots;
};

// --- writing ------------------------------------------------------------------------------

void SaveLayer(IBuffer* b, const CRoomLayer* layer) {
    // The order of the writes from here to the end of the function is the file layout. ReadLayer
    // must take the same fields in the same order and width, since nothing in the data marks where
    // a field begins.
    SaveBuffer_WriteS32(b, layer->id);
    PutText(b, layer->name);
    SaveBuffer_WriteS32(b, layer->depth);
    for (float f : {layer->x, layer->y, layer->hspeed, layer->vspeed})
        SaveBuffer_WriteF32(b, f);
    PutBool(b, layer->visible);
    PutBool(b, layer->dynamic);
    SaveBuffer_WriteS32(b, layer->script_begin);
    SaveBuffer_WriteS32(b, layer->script_end);
    SaveBuffer_WriteS32(b, layer->shader);

    // Each kind is written as a count followed by its records, so the list is walked once to count
    // and again to write. Elements of kinds other than the four below, such as those of instances,
    // are not saved; instances return to their layers through the layerAddInstance hook.
    auto count = [layer](uint32_t kind) {
        int32_t n = 0;
        for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next)
            if (e->kind == kind) ++n;
        return n;
    };
    SaveBuffer_WriteS32(b, count(LAYER_ELEMENT_BACKGROUND));
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        if (e->kind != LAYER_ELEMENT_BACKGROUND) continue;
        // An element without a background still writes a full record of default values, because it
        // was already counted. After loading, such an element owns a real default background
        // instead of null.
        static const LayerBackground kNone;
        const LayerBackground* g = static_cast<const CLayerBackgroundElement*>(e)->background;
        if (g == nullptr) g = &kNone;
        PutBool(b, g->visible);
        PutBool(b, g->foreground);
        SaveBuffer_WriteS32(b, g->sprite_index);
        PutBool(b, g->htiled);
        PutBool(b, g->vtiled);
        SaveBuffer_WriteF32(b, g->xscale);
        SaveBuffer_WriteF32(b, g->yscale);
        PutBool(b, g->stretch);
        SaveBuffer_WriteS32(b, g->blend);
        SaveBuffer_WriteF32(b, g->alpha);
        SaveBuffer_WriteF32(b, g->image_index);
        SaveBuffer_WriteF32(b, g->image_speed);
        SaveBuffer_WriteS32(b, g->speed_type);
    }
    SaveBuffer_WriteS32(b, count(LAYER_ELEMENT_TILEMAP));
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        if (e->kind != LAYER_ELEMENT_TILEMAP) continue;
        const auto* t = static_cast<const CLayerTilemapElement*>(e);
        SaveBuffer_WriteS32(b, t->tileset);
        PutText(b, t->name);
        SaveBuffer_WriteF32(b, t->x);
        SaveBuffer_WriteF32(b, t->y);
        // Without cell data the size is written as 0 by 0, whatever the element says. The reader
        // works out the number of cells from the size, so a size without cells would make it take
        // the mask and the following records for cells.
        const bool hasCells = t->tiles != nullptr;
        SaveBuffer_WriteS32(b, hasCells ? t->width : 0);
        SaveBuffer_WriteS32(b, hasCells ? t->height : 0);
        SaveBuffer_WriteF32(b, t->frame);
        if (hasCells) {
            // The product is formed in 64 bits, as two large 32-bit sizes could overflow an int.
            const int64_t n = static_cast<int64_t>(t->width) * t->height;
            for (int64_t i = 0; i < n; ++i)
                SaveBuffer_WriteU32(b, t->Cell(i));
        }
        SaveBuffer_WriteU32(b, t->mask);
    }
    SaveBuffer_WriteS32(b, count(LAYER_ELEMENT_SPRITE));
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        if (e->kind != LAYER_ELEMENT_SPRITE) continue;
        const auto* s = static_cast<const CLayerSpriteElement*>(e);
        SaveBuffer_WriteS32(b, s->sprite_index);
        SaveBuffer_WriteF32(b, s->image_speed);
        SaveBuffer_WriteS32(b, s->speed_type);
        for (float f : {s->xscale, s->yscale, s->angle})
            SaveBuffer_WriteF32(b, f);
        SaveBuffer_WriteU32(b, s->blend);
        for (float f : {s->alpha, s->x, s->y})
            SaveBuffer_WriteF32(b, f);
    }
    SaveBuffer_WriteS32(b, count(LAYER_ELEMENT_TILE));
    for (const CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
        if (e->kind != LAYER_ELEMENT_TILE) continue;
        const auto* t = static_cast<const CLayerTileElement*>(e);
        PutBool(b, t->visible);
        SaveBuffer_WriteS32(b, t->sprite_index);
        SaveBuffer_WriteF32(b, t->x);
        SaveBuffer_WriteF32(b, t->y);
        SaveBuffer_WriteS32(b, t->width);
        SaveBuffer_WriteS32(b, t->height);
        for (float f : {t->xscale, t->yscale, t->extra})
            SaveBuffer_WriteF32(b, f);
        SaveBuffer_WriteU32(b, t->blend);
        SaveBuffer_WriteF32(b, t->alpha);
        SaveBuffer_WriteS32(b, t->left);
        SaveBuffer_WriteS32(b, t->top);
    }
}

// --- reading --------------------------------------------------------------------------------

void ReadLayer(RoomsReader& r, SavedLayer& l) {
    // Mirrors SaveLayer field by field. Failure is sticky in r.ok: the loops stop on it, and what
    // was collected up to then is dropped by Rooms_CheckState and Rooms_LoadState, which look at
    // r.ok before using the records.
    l.id = r.S32();
    l.hasName = r.TextOrNull(&l.name, kNullText);
    l.depth = r.S32();
    l.x = r.F32();
    l.y = r.F32();
    l.hspeed = r.F32();
    l.vspeed = r.F32();
    l.visible = r.Bool();
    l.dynamic = r.Bool();
    l.scriptBegin = r.S32();
    l.scriptEnd = r.S32();
    l.shader = r.S32();
    int32_t n = r.Count(kBackgroundElementBytes, "background element");
    for (int32_t i = 0; i < n && r.ok; ++i) {
        LayerBackground g;
        g.visible = r.Bool();
        g.foreground = r.Bool();
        g.sprite_index = r.S32();
        g.htiled = r.Bool();
        g.vtiled = r.Bool();
        g.xscale = r.F32();
        g.yscale = r.F32();
        g.stretch = r.Bool();
        g.blend = r.S32();
        g.alpha = r.F32();
        g.image_index = r.F32();
        g.image_speed = r.F32();
        g.speed_type = r.S32();
        l.backgrounds.push_back(g);
    }
    n = r.Count(kTilemapBytes, "tilemap");
    for (int32_t i = 0; i < n && r.ok; ++i) {
        SavedTilemap t;
        t.tileset = r.S32();
        t.hasName = r.TextOrNull(&t.name, kNullText);
        t.x = r.F32();
        t.y = r.F32();
        t.width = r.S32();
        t.height = r.S32();
        t.frame = r.F32();
        // Stops before a size from a failed read is used to reserve memory.
        if (!r.ok) break;
        // Every cell is a 4-byte word in the save.
        const int64_t cells = static_cast<int64_t>(t.width) * t.height;
        // The signs are tested on their own because two negative sizes give a positive product: -2
        // by -3 would pass as 6 cells. The upper bound keeps the resize below within the size of
        // the save; a 100 by 100 map, for example, needs 10000 cells and so 40000 bytes still
        // unread.
        if (t.width < 0 || t.height < 0 || cells > SaveBuffer_BytesLeft(r.b) / 4) {
            r.Fail("tilemap larger than its data");
            break;
        }
        t.cells.resize(static_cast<size_t>(cells));
        for (uint32_t& c : t.cells)
            c = r.U32();
        t.mask = r.U32();
        l.tilemaps.push_back(std::move(t));
    }
    n = r.Count(kSpriteElementBytes, "sprite element");
    for (int32_t i = 0; i < n && r.ok; ++i) {
        SavedSprite s;
        s.sprite = r.S32();
        s.imageSpeed = r.F32();
        s.speedType = r.S32();
        s.xscale = r.F32();
        s.yscale = r.F32();
        s.angle = r.F32();
        s.blend = r.U32();
        s.alpha = r.F32();
        s.x = r.F32();
        s.y = r.F32();
        l.sprites.push_back(s);
    }
    n = r.Count(kTileElementBytes, "tile element");
    for (int32_t i = 0; i < n && r.ok; ++i) {
        SavedTile t;
        t.visible = r.Bool();
        t.sprite = r.S32();
        t.x = r.F32();
        t.y = r.F32();
        t.width = r.S32();
        t.height = r.S32();
        t.xscale = r.F32();
        t.yscale = r.F32();
        t.extra = r.F32();
        t.blend = r.U32();
        t.alpha = r.F32();
        t.left = r.S32();
        t.top = r.S32();
        l.tiles.push_back(t);
    }
}

// Checks every record of one instance list and notes where it starts, without creating an
// instance. The caller passes the same id set for the active and the deactivated list, so an id
// may appear only once in the two together.
void ReadInstances(RoomsReader& r, std::vector<int32_t>& offsets, std::set<int32_t>& ids) {
    const int32_t n = r.Count(kInstanceBytes, "instance");
    for (int32_t i = 0; i < n && r.ok; ++i) {
        // Taken before the check, which reads on through the record. LoadInstance later seeks back
        // to this position.
        const int32_t at = r.b->Tell();
        int32_t id = 0, object = 0;
        if (!CInstance::CheckSavedState(r.b, &id, &object)) {
            r.Fail("damaged instance record");
            return;
        }
        if (!ids.insert(id).second) {
            r.Fail("instance id " + std::to_string(id) + " twice in a room");
            return;
        }
        // An object index of -1 is looked up as object 0. Refusing an unknown object here means
        // the load never meets one after the old rooms are gone.
        if (!Object_Exists(object == -1 ? 0 : object)) {
            r.Fail("instance of object " + std::to_string(object) + ", which does not exist");
            return;
        }
        offsets.push_back(at);
    }
}

// Mirrors CRoomData::SaveState; a change to the layout has to be made in both.
void ReadRoom(RoomsReader& r, SavedRoom& room) {
    room.hasCaption = r.TextOrNull(&room.caption, kNullText);
    room.width = r.S32();
    room.height = r.S32();
    room.speed = r.S32();
    room.persistent = r.Bool();
    room.colour = r.U32();
    room.showColour = r.Bool();
    room.hasCodeName = r.TextOrNull(&room.codeName, kNullText);
    for (RoomBackground& g : room.backgrounds) {
        g.visible = r.Bool();
        g.foreground = r.Bool();
        g.index = r.S32();
        g.x = r.F32();
        g.y = r.F32();
        g.htiled = r.Bool();
        g.vtiled = r.Bool();
        g.hspeed = r.F32();
        g.vspeed = r.F32();
        g.xscale = r.F32();
        g.yscale = r.F32();
        g.blend = r.S32();
        g.alpha = r.F32();
    }
    room.viewsEnabled = r.Bool();
    for (RoomView& v : room.views) {
        v.visible = r.Bool();
        // View position and size are floats in memory but whole numbers in the save, so they come
        // back without the fraction they had when saved.
        v.x = static_cast<float>(r.S32());
        v.y = static_cast<float>(r.S32());
        v.width = static_cast<float>(r.S32());
        v.height = static_cast<float>(r.S32());
        v.port_x = r.S32();
        v.port_y = r.S32();
        v.port_width = r.S32();
        v.port_height = r.S32();
        v.angle = r.F32();
        v.hborder = r.S32();
        v.vborder = r.S32();
        v.hspeed = r.S32();
        v.vspeed = r.S32();
        v.object = r.S32();
        v.surface = r.S32();
        v.camera = r.S32();
    }
    int32_t n = r.Count(kTileBytes, "tile");
    for (int32_t i = 0; i < n && r.ok; ++i) {
        RoomTile t;
        t.x = r.F32();
        t.y = r.F32();
        t.background = r.S32();
        t.left = r.S32();
        t.top = r.S32();
        t.width = r.S32();
        t.height = r.S32();
        t.depth = r.F32();
        t.id = r.S32();
        t.xscale = r.F32();
        t.yscale = r.F32();
        t.blend = r.S32();
        t.alpha = r.F32();
        t.visible = r.Bool();
        room.tiles.push_back(t);
    }
    n = r.Count(kLayerBytes, "layer");
    std::set<int32_t> layerIds;
    for (int32_t i = 0; i < n && r.ok; ++i) {
        SavedLayer layer;
        ReadLayer(r, layer);
        // The id is looked at only if the layer was read whole; otherwise a leftover value could
        // replace the real reason of the failure with a false duplicate.
        if (r.ok && !layerIds.insert(layer.id).second) r.Fail("layer id " + std::to_string(layer.id) + " twice");
        room.layers.push_back(std::move(layer));
    }
    // Duplicates are looked for within one room only. Two rooms may hold the same instance id, as
    // only the current room's instances are entered in the id table.
    std::set<int32_t> ids;
    ReadInstances(r, room.active, ids);
    ReadInstances(r, room.deactivated, ids);
}

// Parses the whole section: the slot count, the two id counters, then a flag for each slot with a
// room record after it when set. On success the buffer stands just behind the section, and the
// slot of currentRoom is known to be filled.
void ReadRooms(RoomsReader& r, int32_t currentRoom, SavedRooms& out) {
    const int32_t n = r.S32();
    out.instanceCounter = r.S32();
    out.tileCounter = r.S32();
    if (!r.ok) return;
    // A save may have fewer slots than the game has rooms, but not more, since a slot's position
    // is its room index and BuildRoom asks for the resource of that index.
    if (n < 0 || n > Rooms_Count()) {
        r.Fail("room slot count " + std::to_string(n) + " for a game of " + std::to_string(Rooms_Count()) +
               " rooms");
        return;
    }
    out.slots.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n && r.ok; ++i) {
        if (!r.Bool()) continue;
        auto room = std::make_unique<SavedRoom>();
        ReadRoom(r, *room);
        out.slots[static_cast<size_t>(i)] = std::move(room);
    }
    // Without a record for the current room there would be nothing to run after the load, so this
    // is refused while the old state is still whole.
    if (r.ok && (currentRoom < 0 || currentRoom >= n || out.slots[static_cast<size_t>(currentRoom)] == nullptr))
        r.Fail("the current room " + std::to_string(currentRoom) + " is not saved");
}

// --- applying ---------------------------------------------------------------------------------

// Element names are not owned by their elements; the names loaded from
// saves are kept here, once each, for the rest of the run.
const char* KeptName(const std::string& name) {
    // A std::set never moves its strings when it grows, so the pointers handed out stay valid.
    // Loading the same save again finds the name already there and returns the same pointer, which
    // keeps repeated loads from adding to the set.
    static std::set<std::string> names;
    return names.insert(name).first->c_str();
}

// Turns one parsed layer into a live one. With bind set, which is the case for the current room
// only, its elements are also bound as they are linked; layers of the other stored rooms are just
// linked.
void BuildLayer(CRoomData* room, const SavedLayer& s, bool bind) {
    CRoomLayer* layer = Layer_TakeRecord();
    layer->id = s.id;
    // A save may come from an earlier run whose layer_create ids lie above
    // this run's high marks; raised to the loaded id, the next layer made
    // cannot take an id a loaded layer already holds in its room.
    Layer_NoteLoadedId(s.id);
    if (s.hasName) Layer_SetName(layer, s.name.c_str());
    layer->depth = s.depth;
    layer->x = s.x;
    layer->y = s.y;
    layer->hspeed = s.hspeed;
    layer->vspeed = s.vspeed;
    layer->visible = s.visible;
    layer->dynamic = s.dynamic;
    layer->script_begin = s.scriptBegin;
    layer->script_end = s.scriptEnd;
    layer->shader = s.shader;
    if (s.scriptBegin != -1 || s.scriptEnd != -1) Layer_ScriptInstance(true);
    Layer_InsertSorted(room, layer);

    // Appended in saved order (the layer holds no instance element yet):
    // linked each at the head, every load would turn the layer's draw order
    // round, so that a background saved under its sprites covers them.
    auto add = [&](CLayerElement* e) {
        // Element ids are not in the save, so every loaded element gets a new one and may differ
        // in id from the element it was saved from.
        e->id = Layer_NextElementId();
        Layer_LinkElement(room, layer, e, true);
        if (bind) Layer_BindElement(room, layer, e);
    };
    for (const LayerBackground& g : s.backgrounds) {
        auto* e = static_cast<CLayerBackgroundElement*>(Layer_NewElement(LAYER_ELEMENT_BACKGROUND));
        // The element needs a heap copy of its own, as the parsed record dies at the end of the
        // load.
        e->background = new LayerBackground(g);
        add(e);
    }
    for (const SavedTilemap& t : s.tilemaps) {
        auto* e = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
        e->tileset = t.tileset;
        e->name = t.hasName ? KeptName(t.name) : nullptr;
        e->x = t.x;
        e->y = t.y;
        e->frame = t.frame;
        e->mask = t.mask;
        // The size is set only along with the cells. A map without cells, or one whose allocation
        // failed, thus never claims cells it does not have. A 20 by 15 map, for example, copies
        // 300 cells into 1200 bytes.
        if (!t.cells.empty()) {
            const size_t bytes = t.cells.size() * 4;
            e->tiles = static_cast<uint8_t*>(std::malloc(bytes));
            if (e->tiles != nullptr) {
                std::memcpy(e->tiles, t.cells.data(), bytes);
                e->width = t.width;
                e->height = t.height;
            }
        }
        add(e);
    }
    for (const SavedSprite& s2 : s.sprites) {
        auto* e = static_cast<CLayerSpriteElement*>(Layer_NewElement(LAYER_ELEMENT_SPRITE));
        e->sprite_index = s2.sprite;
        e->image_index = 0.0f;
        e->image_speed = s2.imageSpeed;
        e->speed_type = s2.speedType;
        e->xscale = s2.xscale;
        e->yscale = s2.yscale;
        e->angle = s2.angle;
        e->blend = s2.blend;
        e->alpha = s2.alpha;
        e->x = s2.x;
        e->y = s2.y;
        add(e);
    }
    for (const SavedTile& t : s.tiles) {
        auto* e = static_cast<CLayerTileElement*>(Layer_NewElement(LAYER_ELEMENT_TILE));
        e->visible = t.visible;
        e->sprite_index = t.sprite;
        e->x = t.x;
        e->y = t.y;
        e->width = t.width;
        e->height = t.height;
        e->xscale = t.xscale;
        e->yscale = t.yscale;
        e->extra = t.extra;
        e->blend = t.blend;
        e->alpha = t.alpha;
        e->left = t.left;
        e->top = t.top;
        add(e);
    }
}

// Creates an instance from the record at the given position, moving the buffer as it goes. With
// join set, the instance also enters its object's instance lists, which is wanted for the current
// room only.
CInstance* LoadInstance(IBuffer* b, int32_t at, bool join) {
    b->Seek(0, at);
    auto* in = new CInstance(0.0f, 0.0f, 0, 0, false);
    in->LoadState(b, join);
    // The saved flags tell where the instance stood in the saved run. The new instance is in no
    // collision tree and on no layer yet, so the two flags are cleared and left for the hooks that
    // really put it there.
    in->instanceFlags &= ~(INSTANCE_IN_COLLISION_TREE | INSTANCE_ON_LAYER);
    return in;
}

// What a save does not hold (the name, the placed-instance and tile tables,
// the two clear switches, the room format) comes from the room's resource,
// so the loaded room draws and restarts as the saved one did.
CRoomData* BuildRoom(IBuffer* b, int32_t index, const SavedRoom& s, bool bind) {
    // Builds a room from its parsed record and returns it to the caller, which puts it in a
    // running-room slot. The buffer must be the one that was parsed, because the instance
    // positions in the record refer to it.
    auto* room = new CRoomData;
    room->InitEmpty();
    if (const CRoomData* resource = Room_Resource(index)) {
        room->name = resource->name;
        room->entry = resource->entry;
        room->instance_table = resource->instance_table;
        room->tile_table = resource->tile_table;
        room->room_format = resource->room_format;
        room->clear_view_background = resource->clear_view_background;
        room->clear_display = resource->clear_display;
    }
    room->has_caption = s.hasCaption;
    room->caption = s.caption;
    room->width = s.width;
    room->height = s.height;
    room->speed = s.speed;
    room->persistent = s.persistent;
    room->colour = static_cast<int32_t>(s.colour);
    room->show_colour = s.showColour;
    room->creation_code_name = s.codeName;
    room->has_creation_code_name = s.hasCodeName;
    for (int i = 0; i < 8; ++i) {
        room->backgrounds[i] = s.backgrounds[i];
        room->views[i] = s.views[i];
    }
    room->views_enabled = s.viewsEnabled;
    // The saved ids come back; the tile id counter is the section's own.
    room->tiles = s.tiles;
    room->tile_count = static_cast<int32_t>(s.tiles.size());
    room->last_tile_index = -1;
    // Done before layers and instances are built, so that code called while building them already
    // finds this room as the running one.
    if (bind) {
        Run_SetRoom(room);
        Room_SetCurrent(index);
    }
    // Layers come before instances, since the layerAddInstance hook below needs them in place to
    // put an instance on its layer.
    for (const SavedLayer& layer : s.layers)
        BuildLayer(room, layer, bind);

    const RoomHooks& hooks = Room_Hooks();
    // The list an instance was saved in decides whether it is active, not its saved flag, so the
    // flag is made to agree.
    for (int32_t at : s.active) {
        CInstance* in = LoadInstance(b, at, bind);
        in->instanceFlags &= ~INSTANCE_DEACTIVATED;
        room->InsertByDepth(in);
        // Only the running room's instances can be found by id. Entering those of a stored room as
        // well could displace a running instance with the same id.
        if (bind) {
            Instance_IdTable().Insert(in->id, in);
            if (hooks.layerAddInstance != nullptr) hooks.layerAddInstance(room, in);
        }
    }
    for (int32_t at : s.deactivated) {
        CInstance* in = LoadInstance(b, at, bind);
        // An instance saved in the deactivated list without the flag was treated as active by
        // LoadState and has joined its object's lists if bind is set, so it is taken out again.
        if ((in->instanceFlags & INSTANCE_DEACTIVATED) == 0) {
            // Only an active instance belongs in its object's lists.
            in->instanceFlags |= INSTANCE_DEACTIVATED;
            if (bind && in->objectDef != nullptr) in->objectDef->RemoveInstance(in);
        }
        room->AppendDeactivated(in);
        if (bind) {
            Instance_IdTable().Insert(in->id, in);
            if (hooks.layerAddInstance != nullptr) hooks.layerAddInstance(room, in);
        }
    }
    return room;
}

// Takes null as well, because the running-room table answers null for slots that were empty.
void DeleteRoom(CRoomData* room) {
    if (room == nullptr) return;
    // The cameras now are the save's; the old views must not take theirs.
    if (g_GameData.version2Runtime)
        for (RoomView& v : room->views)
            v.camera = -1;
    delete room;
}

} // namespace room_save
} // namespace

void CRoomData::SaveState(IBuffer* b) {
    using namespace room_save;
    const RoomHooks& hooks = Room_Hooks();
    // Asked before the first byte of the room is written. Either the room's own flag or the
    // physics hook is enough to report that the room cannot be saved.
    if (has_physics_world || (hooks.physicsHasWorld != nullptr && hooks.physicsHasWorld(this)))
        Error_Show("ERROR: game_save unavailable for rooms using physics", true);
    PutText(b, has_caption ? caption.c_str() : nullptr);
    SaveBuffer_WriteS32(b, width);
    SaveBuffer_WriteS32(b, height);
    SaveBuffer_WriteS32(b, speed);
    PutBool(b, persistent);
    SaveBuffer_WriteU32(b, static_cast<uint32_t>(colour));
    PutBool(b, show_colour);
    PutText(b, has_creation_code_name ? creation_code_name.c_str() : nullptr);
    for (const RoomBackground& g : backgrounds) {
        PutBool(b, g.visible);
        PutBool(b, g.foreground);
        SaveBuffer_WriteS32(b, g.index);
        SaveBuffer_WriteF32(b, g.x);
        SaveBuffer_WriteF32(b, g.y);
        PutBool(b, g.htiled);
        PutBool(b, g.vtiled);
        for (float f : {g.hspeed, g.vspeed, g.xscale, g.yscale})
            SaveBuffer_WriteF32(b, f);
        SaveBuffer_WriteS32(b, g.blend);
        SaveBuffer_WriteF32(b, g.alpha);
    }
    PutBool(b, views_enabled);
    for (const RoomView& v : views) {
        PutBool(b, v.visible);
        // TruncToS32 gives a defined result for view values that are NaN or too large, at the cost
        // of the fraction: a view at 100.75 is saved as 100.
        for (float f : {v.x, v.y, v.width, v.height})
            SaveBuffer_WriteS32(b, TruncToS32(f));
        for (int32_t n : {v.port_x, v.port_y, v.port_width, v.port_height})
            SaveBuffer_WriteS32(b, n);
        SaveBuffer_WriteF32(b, v.angle);
        for (int32_t n : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.object, v.surface, v.camera})
            SaveBuffer_WriteS32(b, n);
    }
    SaveBuffer_WriteS32(b, static_cast<int32_t>(tiles.size()));
    for (const RoomTile& t : tiles) {
        SaveBuffer_WriteF32(b, t.x);
        SaveBuffer_WriteF32(b, t.y);
        for (int32_t n : {t.background, t.left, t.top, t.width, t.height})
            SaveBuffer_WriteS32(b, n);
        SaveBuffer_WriteF32(b, t.depth);
        SaveBuffer_WriteS32(b, t.id);
        SaveBuffer_WriteF32(b, t.xscale);
        SaveBuffer_WriteF32(b, t.yscale);
        SaveBuffer_WriteS32(b, t.blend);
        SaveBuffer_WriteF32(b, t.alpha);
        PutBool(b, t.visible);
    }
    SaveBuffer_WriteS32(b, layers.count);
    // The count written just before must equal the number of layers this walk meets, as the reader
    // goes by the count alone. The same holds for the two instance lists below.
    for (const CRoomLayer* layer = layers.first; layer != nullptr; layer = layer->next)
        SaveLayer(b, layer);
    SaveBuffer_WriteS32(b, instances.count);
    for (CInstance* in = instances.first; in != nullptr; in = in->depthNext)
        in->SaveState(b);
    // Deactivated instances are kept in a list of their own but are chained through the same
    // depthNext link, so an instance can be in only one of the two lists.
    SaveBuffer_WriteS32(b, deactivated.count);
    for (CInstance* in = deactivated.first; in != nullptr; in = in->depthNext)
        in->SaveState(b);
}

// Writes all slots of the running-room table, the running room among them, so persistent rooms
// visited earlier are saved too. An empty slot costs only its flag.
void Rooms_SaveState(IBuffer* b) {
    using namespace room_save;
    const int32_t n = RunningRooms_Count();
    SaveBuffer_WriteS32(b, n);
    SaveBuffer_WriteS32(b, Instance_LastId());
    SaveBuffer_WriteS32(b, Tile_LastId());
    for (int32_t i = 0; i < n; ++i) {
        CRoomData* room = RunningRooms_Get(i);
        PutBool(b, room != nullptr);
        if (room != nullptr) room->SaveState(b);
    }
}

// Runs the parser and discards the records, building no room. The buffer is left where parsing
// stopped, so a caller that goes on to load has to return to the start of the section. The reason
// is written only on failure, and why may be null.
bool Rooms_CheckState(IBuffer* buffer, int32_t currentRoom, std::string* why) {
    using namespace room_save;
    RoomsReader r(buffer);
    SavedRooms saved;
    ReadRooms(r, currentRoom, saved);
    if (!r.ok && why != nullptr) *why = r.why;
    return r.ok;
}

void Rooms_LoadState(IBuffer* buffer, int32_t currentRoom) {
    using namespace room_save;
    RoomsReader r(buffer);
    SavedRooms saved;
    ReadRooms(r, currentRoom, saved);
    // A failed parse returns here, before anything of the running game is destroyed.
    if (!r.ok) return;
    // Building instances seeks around in the buffer, so the end of the section is remembered now
    // and restored at the end, where the next section's reader expects it.
    const int32_t end = buffer->Tell();

    if (CRoomData* room = Run_Room()) {
        room->DestroyAllInstances();
        room->DestroyDeactivatedInstances();
    }
    Objects_ClearInstanceLists();
    // The table only forgets its entries here; the instances belong to their rooms and are deleted
    // with them.
    Instance_IdTable().Clear(HashTable<CInstance>::CLEAR_KEEP_VALUES);
    // New instances and tiles continue from the saved counters, so they do not take ids already
    // used by loaded ones.
    Instance_SetLastId(saved.instanceCounter);
    Tile_SetLastId(saved.tileCounter);

    // Every old room goes before a saved one is built: an old room's
    // instances leave the id table by id, and would take the entries of
    // loaded instances that share their ids.
    const int32_t n = static_cast<int32_t>(saved.slots.size());
    // Slots beyond the saved count are cut off first, and the loop below empties those that
    // remain. If the save has 3 slots and the table 5, the records of slots 3 and 4 are deleted
    // here and 0 to 2 there.
    for (CRoomData* cut : RunningRooms_Truncate(n))
        DeleteRoom(cut);
    for (int32_t i = 0; i < n; ++i)
        DeleteRoom(RunningRooms_Swap(i, nullptr));
    // The old running room has been deleted with its slot. No room runs until BuildRoom binds the
    // current one, so with current room 2, rooms 0 and 1 are built while none is running.
    Run_SetRoom(nullptr);
    for (int32_t i = 0; i < n; ++i) {
        const SavedRoom* s = saved.slots[static_cast<size_t>(i)].get();
        if (s == nullptr) continue;
        // The record that Swap answers can be ignored, because the loop above left every slot
        // empty.
        RunningRooms_Swap(i, BuildRoom(buffer, i, *s, i == currentRoom));
    }

    CRoomData* current = RunningRooms_Get(currentRoom);
    Run_SetRoom(current);
    Room_SetCurrent(currentRoom);
    // Comes after the current room is set, since the window is sized from the views of the running
    // room.
    Room_SetWindowFromViews();
    const RoomHooks& hooks = Room_Hooks();
    if (current != nullptr) {
        for (CInstance* in = current->instances.first; in != nullptr; in = in->depthNext) {
            // BuildRoom has already entered the bound instances and put them on their layers. The
            // lookup keeps this pass from doing so a second time and picks up only an instance
            // whose id is still missing.
            if (Instance_IdTable().Find(in->id) == nullptr) {
                Instance_IdTable().Insert(in->id, in);
                if (hooks.layerAddInstance != nullptr) hooks.layerAddInstance(current, in);
            }
            // Done for each active instance, as LoadInstance cleared its collision flag; the tree
            // is rebuilt once after the loop. Deactivated instances are not in this list and so
            // stay out of collisions.
            if (hooks.collisionInsert != nullptr) hooks.collisionInsert(in);
        }
        if (hooks.collisionRebuildTree != nullptr) hooks.collisionRebuildTree(current);
    }
    buffer->Seek(0, end);
}
