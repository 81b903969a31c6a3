// The legacy tile built-ins over the room's tile list (see Function_Tile.h).
// Ids, backgrounds, source rectangles and colours convert as int32;
// positions, depths, scales and alpha as float32. Arguments are converted
// first to last into locals, never inside one call's argument list, whose
// order the compiler chooses: the first bad argument is the one reported.
#include "engine/Graphics/Function_Tile.h"

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Room/Room_Class.h"

#include <vector>

namespace {

// The running room's tile of that id, or null after the report.
RoomTile* LegacyTileArg(const ScriptValue* a) {
    CRoomData* room = Run_Room();
    // Without a running room the argument is not even converted; the index stays -1 and the script
    // gets the same report as for an unknown id.
    const int32_t i = room != nullptr ? room->FindTileIndex(Arg_GetInt32(a, 0)) : -1;
    if (i < 0) {
        Error_Report("Tile does not exist.", false);
        return nullptr;
    }
    // The pointer refers into the room's vector, so it holds only until tiles are added or
    // removed. Callers use it at once and do not keep it.
    return &room->tiles[static_cast<size_t>(i)];
}

// Removal keeps the order of what stays and gives the storage back once
// the list is empty.
void LegacyTileListTrim(CRoomData* room) {
    // Clearing a vector keeps its capacity. Swapping with an empty temporary hands the old storage
    // to that temporary, which frees it at the end of the statement. A list that still has tiles
    // is left alone.
    if (room->tiles.empty()) std::vector<RoomTile>().swap(room->tiles);
}

// The expression names the local t and is evaluated only when the tile was found; otherwise the
// built-in returns 0. Since 0 is also a valid value for many fields, only the report tells the two
// cases apart.
#define LEGACY_TILE_GETTER(fn, expr)                                                                                   \
    KK_BUILTIN(fn) {                                                                                           \
        BuiltinArgs<1> a(argc, args);                                                                          \
        const RoomTile* t = LegacyTileArg(a);                                                                        \
        ScriptValue_SetReal(&result, t != nullptr ? static_cast<double>(expr) : 0.0);                         \
    }

// The setters convert positions, depths, scales and alpha to float32, so a scale set to 0.1 reads
// back as roughly 0.100000001.
LEGACY_TILE_GETTER(F_LegacyTileGetX, t->x)
LEGACY_TILE_GETTER(F_LegacyTileGetY, t->y)
LEGACY_TILE_GETTER(F_LegacyTileGetLeft, t->left)
LEGACY_TILE_GETTER(F_LegacyTileGetTop, t->top)
LEGACY_TILE_GETTER(F_LegacyTileGetWidth, t->width)
LEGACY_TILE_GETTER(F_LegacyTileGetHeight, t->height)
LEGACY_TILE_GETTER(F_LegacyTileGetDepth, t->depth)
LEGACY_TILE_GETTER(F_LegacyTileGetXScale, t->xscale)
LEGACY_TILE_GETTER(F_LegacyTileGetYScale, t->yscale)
LEGACY_TILE_GETTER(F_LegacyTileGetBlend, t->blend)
LEGACY_TILE_GETTER(F_LegacyTileGetAlpha, t->alpha)
LEGACY_TILE_GETTER(F_LegacyTileGetBackground, t->background)
LEGACY_TILE_GETTER(F_LegacyTileGetVisible, t->visible ? 1 : 0)

#undef LEGACY_TILE_GETTER

KK_BUILTIN(F_LegacyTileSetPosition) {
    BuiltinArgs<3> a(argc, args);
    // As in the other setters, an unknown tile skips the block, so the remaining arguments are not
    // converted and only the missing tile is reported.
    if (RoomTile* t = LegacyTileArg(a)) {
        t->x = Arg_GetFloat(a, 1);
        t->y = Arg_GetFloat(a, 2);
    }
}

KK_BUILTIN(F_LegacyTileSetRegion) {
    BuiltinArgs<5> a(argc, args);
    if (RoomTile* t = LegacyTileArg(a)) {
        // The rectangle is stored as given, with no check against the size of the tile's
        // background.
        t->left = Arg_GetInt32(a, 1);
        t->top = Arg_GetInt32(a, 2);
        t->width = Arg_GetInt32(a, 3);
        t->height = Arg_GetInt32(a, 4);
    }
}

KK_BUILTIN(F_LegacyTileSetScale) {
    BuiltinArgs<3> a(argc, args);
    if (RoomTile* t = LegacyTileArg(a)) {
        t->xscale = Arg_GetFloat(a, 1);
        t->yscale = Arg_GetFloat(a, 2);
    }
}

KK_BUILTIN(F_LegacyTileSetDepth) {
    BuiltinArgs<2> a(argc, args);
    // Only the field changes; the tile keeps its place in the list, and so its position for
    // tile_get_id.
    if (RoomTile* t = LegacyTileArg(a)) t->depth = Arg_GetFloat(a, 1);
}

KK_BUILTIN(F_LegacyTileSetBackground) {
    BuiltinArgs<2> a(argc, args);
    if (RoomTile* t = LegacyTileArg(a)) t->background = Arg_GetInt32(a, 1);
}

KK_BUILTIN(F_LegacyTileSetBlend) {
    BuiltinArgs<2> a(argc, args);
    if (RoomTile* t = LegacyTileArg(a)) t->blend = Arg_GetInt32(a, 1);
}

KK_BUILTIN(F_LegacyTileSetAlpha) {
    BuiltinArgs<2> a(argc, args);
    if (RoomTile* t = LegacyTileArg(a)) t->alpha = Arg_GetFloat(a, 1);
}

KK_BUILTIN(F_LegacyTileSetVisible) {
    BuiltinArgs<2> a(argc, args);
    // Stored as a boolean, which tile_get_visible gives back as 1 or 0.
    if (RoomTile* t = LegacyTileArg(a)) t->visible = Arg_GetBool(a, 1);
}

KK_BUILTIN(F_LegacyTileAdd) {
    BuiltinArgs<8> a(argc, args);
    // Set first so that both early returns, for an unknown background and for no running room,
    // answer -1.
    ScriptValue_SetReal(&result, -1.0);
    const int32_t background = Arg_GetInt32(a, 0);
    // The background is checked before the remaining arguments are read, so a missing one is
    // reported ahead of a bad value later in the list.
    if (!Background_Exists(background)) {
        Error_Report("Background does not exist.", false);
        return;
    }
    CRoomData* room = Run_Room();
    if (room == nullptr) return;
    // Id, scales, blend, alpha and visibility are not assigned in this function; they are left to
    // RoomTile and AddRuntimeTile.
    RoomTile t;
    t.background = background;
    t.left = Arg_GetInt32(a, 1);
    t.top = Arg_GetInt32(a, 2);
    t.width = Arg_GetInt32(a, 3);
    t.height = Arg_GetInt32(a, 4);
    t.x = Arg_GetFloat(a, 5);
    t.y = Arg_GetFloat(a, 6);
    t.depth = Arg_GetFloat(a, 7);
    // AddRuntimeTile returns a position in the list, not an id. The id is read from the stored
    // tile, because the local t was never given one here.
    const int32_t index = room->AddRuntimeTile(t);
    ScriptValue_SetReal(&result, room->tiles[static_cast<size_t>(index)].id);
}

KK_BUILTIN(F_LegacyTileDelete) {
    BuiltinArgs<1> a(argc, args);
    CRoomData* room = Run_Room();
    // Looks the tile up itself instead of calling LegacyTileArg because DeleteTile needs the
    // index, not a pointer.
    const int32_t i = room != nullptr ? room->FindTileIndex(Arg_GetInt32(a, 0)) : -1;
    if (i < 0) {
        Error_Report("Tile does not exist.", false);
        return;
    }
    room->DeleteTile(i);
}

KK_BUILTIN(F_LegacyTileExists) {
    BuiltinArgs<1> a(argc, args);
    CRoomData* room = Run_Room();
    // A missing tile is an ordinary answer here, so nothing is reported; with no room the result
    // is 0.
    ScriptValue_SetReal(&result, room != nullptr && room->FindTileIndex(Arg_GetInt32(a, 0)) >= 0 ? 1.0 : 0.0);
}

KK_BUILTIN(F_LegacyTileGetCount) {
    const CRoomData* room = Run_Room();
    ScriptValue_SetReal(&result, room != nullptr ? static_cast<double>(room->tiles.size()) : 0.0);
}

KK_BUILTIN(F_LegacyTileGetId) {
    BuiltinArgs<1> a(argc, args);
    const CRoomData* room = Run_Room();
    const int32_t i = Arg_GetInt32(a, 0);
    // The argument is a position in the list, not an id: with three tiles, 0 to 2 are valid and 3
    // gives -1. The sign is tested before the cast because -1 would turn into a huge unsigned
    // number.
    const bool inside = room != nullptr && i >= 0 && static_cast<size_t>(i) < room->tiles.size();
    ScriptValue_SetReal(&result, inside ? room->tiles[static_cast<size_t>(i)].id : -1.0);
}

KK_BUILTIN(F_LegacyTileGetIds) {
    const CRoomData* room = Run_Room();
    // With no room or no tiles the result is left as it came in, and the argument count is not
    // looked at.
    if (room == nullptr || room->tiles.empty()) return;
    if (argc != 0) {
        Error_Report("Incorrect argument count", false);
        return;
    }
    std::vector<double> ids;
    ids.reserve(room->tiles.size());
    for (const RoomTile& t : room->tiles)
        ids.push_back(t.id);
    // The ids follow the list's order, so element i equals what tile_get_id gives for i.
    Result_SetRealArray(result, ids.data(), static_cast<int32_t>(ids.size()));
}

KK_BUILTIN(F_LegacyTileGetIdsAtDepth) {
    BuiltinArgs<1> a(argc, args);
    const CRoomData* room = Run_Room();
    // Returns before the depth is converted, leaving the result untouched, which is different from
    // finding no match in a list that has tiles.
    if (room == nullptr || room->tiles.empty()) return;
    // Read as float32 so that the exact comparison below works: a tile set to depth 0.1 holds the
    // float32 value, which does not equal 0.1 as a double.
    const float depth = Arg_GetFloat(a, 0);
    std::vector<double> ids;
    for (const RoomTile& t : room->tiles)
        if (t.depth == depth) ids.push_back(t.id);
    // No match gives an array holding a single 0 rather than an empty one, so its length cannot be
    // taken as the number of tiles found.
    if (ids.empty()) ids.push_back(0.0);
    Result_SetRealArray(result, ids.data(), static_cast<int32_t>(ids.size()));
}

KK_BUILTIN(F_LegacyTileLayerDelete) {
    BuiltinArgs<1> a(argc, args);
    if (CRoomData* room = Run_Room()) {
        room->DeleteTilesAtDepth(Arg_GetFloat(a, 0));
        // Trimming has to follow the deletion, since only then is it known whether the list has
        // become empty.
        LegacyTileListTrim(room);
    }
}

KK_BUILTIN(F_LegacyTileLayerDeleteAt) {
    BuiltinArgs<3> a(argc, args);
    if (CRoomData* room = Run_Room()) {
        // Depth, x and y go into locals first so that the earliest bad argument is the one
        // reported.
        const float depth = Arg_GetFloat(a, 0), x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
        room->DeleteTilesAt(depth, x, y);
        LegacyTileListTrim(room);
    }
}

KK_BUILTIN(F_LegacyTileLayerFind) {
    BuiltinArgs<3> a(argc, args);
    const CRoomData* room = Run_Room();
    // The starting -1 stands for no room as well as for nothing found; both answer -1 without a
    // report.
    int32_t i = -1;
    if (room != nullptr) {
        const float depth = Arg_GetFloat(a, 0), x = Arg_GetFloat(a, 1), y = Arg_GetFloat(a, 2);
        i = room->FindTileAt(depth, x, y);
    }
    // FindTileAt gives a list position, which is turned into the tile's id, the form the other
    // tile built-ins accept.
    ScriptValue_SetReal(&result, i >= 0 ? room->tiles[static_cast<size_t>(i)].id : -1.0);
}

KK_BUILTIN(F_LegacyTileLayerHide) {
    BuiltinArgs<1> a(argc, args);
    // With a single argument there is no conversion order to protect, so it is converted inside
    // the call.
    if (CRoomData* room = Run_Room()) room->HideTiles(Arg_GetFloat(a, 0));
}

KK_BUILTIN(F_LegacyTileLayerShow) {
    BuiltinArgs<1> a(argc, args);
    if (CRoomData* room = Run_Room()) room->ShowTiles(Arg_GetFloat(a, 0));
}

KK_BUILTIN(F_LegacyTileLayerShift) {
    BuiltinArgs<3> a(argc, args);
    if (CRoomData* room = Run_Room()) {
        const float depth = Arg_GetFloat(a, 0), dx = Arg_GetFloat(a, 1), dy = Arg_GetFloat(a, 2);
        room->ShiftTiles(depth, dx, dy);
    }
}

KK_BUILTIN(F_LegacyTileLayerDepth) {
    BuiltinArgs<2> a(argc, args);
    if (CRoomData* room = Run_Room()) {
        // The first value selects tiles by their present depth and the second is the depth they
        // are to get, so the order matters to the result as well as to error reports.
        const float depth = Arg_GetFloat(a, 0), newDepth = Arg_GetFloat(a, 1);
        room->SetTilesDepth(depth, newDepth);
    }
}

// tile_get_count and tile_get_ids take no arguments and build no BuiltinArgs; for the others the
// count here matches the size used in the function.
const GraphicsBuiltin kLegacyTileBuiltins[] = {
    {"tile_get_x", F_LegacyTileGetX, 1},
    {"tile_get_y", F_LegacyTileGetY, 1},
    {"tile_get_left", F_LegacyTileGetLeft, 1},
    {"tile_get_top", F_LegacyTileGetTop, 1},
    {"tile_get_width", F_LegacyTileGetWidth, 1},
    {"tile_get_height", F_LegacyTileGetHeight, 1},
    {"tile_get_depth", F_LegacyTileGetDepth, 1},
    {"tile_get_xscale", F_LegacyTileGetXScale, 1},
    {"tile_get_yscale", F_LegacyTileGetYScale, 1},
    {"tile_get_blend", F_LegacyTileGetBlend, 1},
    {"tile_get_alpha", F_LegacyTileGetAlpha, 1},
    {"tile_get_background", F_LegacyTileGetBackground, 1},
    {"tile_get_visible", F_LegacyTileGetVisible, 1},
    {"tile_set_position", F_LegacyTileSetPosition, 3},
    {"tile_set_region", F_LegacyTileSetRegion, 5},
    {"tile_set_scale", F_LegacyTileSetScale, 3},
    {"tile_set_depth", F_LegacyTileSetDepth, 2},
    {"tile_set_background", F_LegacyTileSetBackground, 2},
    {"tile_set_blend", F_LegacyTileSetBlend, 2},
    {"tile_set_alpha", F_LegacyTileSetAlpha, 2},
    {"tile_set_visible", F_LegacyTileSetVisible, 2},
    {"tile_add", F_LegacyTileAdd, 8},
    {"tile_delete", F_LegacyTileDelete, 1},
    {"tile_exists", F_LegacyTileExists, 1},
    {"tile_get_count", F_LegacyTileGetCount, 0},
    {"tile_get_id", F_LegacyTileGetId, 1},
    {"tile_get_ids", F_LegacyTileGetIds, 0},
    {"tile_get_ids_at_depth", F_LegacyTileGetIdsAtDepth, 1},
    {"tile_layer_delete", F_LegacyTileLayerDelete, 1},
    {"tile_layer_delete_at", F_LegacyTileLayerDeleteAt, 3},
    {"tile_layer_find", F_LegacyTileLayerFind, 3},
    {"tile_layer_hide", F_LegacyTileLayerHide, 1},
    {"tile_layer_show", F_LegacyTileLayerShow, 1},
    {"tile_layer_shift", F_LegacyTileLayerShift, 3},
    {"tile_layer_depth", F_LegacyTileLayerDepth, 2},
};

} // namespace

// Gives registration code its way to the table, which is private to this source file.
GraphicsBuiltinList Graphics_TileBuiltins() {
    return kLegacyTileBuiltins;
}
