// The tilemap and tile built-ins: creating, finding and destroying tilemap
// elements, reading and writing cells by cell or by room pixel, size,
// position, tile set and masks, and the pure cell-word helpers.
//
// What must stay true: cells are stored exactly as given and read back
// exactly as stored (masks only decide whether a write is accepted); pixel
// addressing is single precision throughout; out-of-range cells and pixels
// are not errors (getters give -1, setters false); a missing tilemap or
// layer is reported, if at all, by one debug-console line.
#include <cmath>
#include <cstdlib>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Args.h"
#include "engine/Graphics/Function_Background.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Room/Room_Class.h"

namespace {

// The low 19 bits of a cell word are the tile index, 0 to 524287, and the upper 13 bits are
// everything else, among them mirror (28), flip (29) and rotate (30). The two masks are exact
// complements, which is what lets the cell-word helpers swap one part and leave the other as it
// was; change them together.
constexpr uint32_t kIndexMask = 0x7FFFF;
constexpr uint32_t kFlagsMask = 0xFFF80000;

// Takes a double so that 32-bit integers, signed or unsigned, and floats all convert without loss.
// A cell word held as uint32_t keeps its sign out of the result: 0x80000001 comes back as
// 2147483649, not as a negative number.
void SetTilemapReal(ScriptValue& result, double x) {
    ScriptValue_SetReal(&result, x);
}

// A cell word is read as a 32-bit integer and kept as its bits; a flag is
// read as a real and is true above 0.5.
uint32_t CellWordArg(const ScriptValue* args, int32_t i) {
    // The cast wraps modulo 2^32, so an argument of -1 becomes 0xFFFFFFFF with every bit kept.
    return static_cast<uint32_t>(Arg_GetInt32(args, i));
}
bool FlagArg(const ScriptValue* args, int32_t i) {
    // Exactly 0.5 and all negative numbers count as false.
    return Arg_GetReal(args, i) > 0.5;
}

// The room pixel (x, y) of a pixel built-in, x read first.
struct PixelArgs {
    PixelArgs(const ScriptValue* args, int32_t first)
        : x(Arg_GetFloat(args, first)), y(Arg_GetFloat(args, first + 1)) {}
    // Members are initialised in the order they are declared here, not in the order of the
    // initialiser list, so swapping x and y would also swap which argument is converted first.
    float x, y;
};

// The tilemap named by argument 0, or null (after the console line when one
// is given).
CLayerTilemapElement* TilemapArg(const ScriptValue* args, const char* missingText) {
    // The lookup goes to the target room, which may differ from the running room;
    // F_LayerTilemapCreate compares the two for that reason.
    CLayerElement* e = Layer_FindElement(Layer_GetTargetRoom(), Arg_GetInt32(args, 0), nullptr);
    // The kind has to be tested before the cast below, because static_cast checks nothing at run
    // time. An id that belongs to another kind of element is treated like an id that was not
    // found.
    if (e == nullptr || e->kind != LAYER_ELEMENT_TILEMAP) {
        // The text is passed as data behind "%s", so a percent sign in it would not be read as a
        // format.
        if (missingText != nullptr) g_DebugConsole->Output("%s", missingText);
        return nullptr;
    }
    return static_cast<CLayerTilemapElement*>(e);
}

// Gives false when no hook is installed or when the hook turns the tile set index down, and info
// may be read only after true. Callers treat false differently: tilemap_set goes on without a
// range check, while the pixel and tile-size built-ins report and stop.
bool Tileset(const CLayerTilemapElement* t, TilesetInfo* info) {
    const LayerResourceHooks& hooks = Layer_ResourceHooks();
    return hooks.tileset != nullptr && hooks.tileset(t->tileset, info);
}

// A bit counts only when both the tilemap's mask and the global mask have it. With masks 0x7FFFF
// and 0xFF the result is 0xFF, so the word 0x1234 is range-checked as index 0x34 (52), while the
// word that gets stored is still 0x1234.
uint32_t EffectiveMask(const CLayerTilemapElement* t) {
    return t->mask & Layer_GlobalTileMask();
}

// Pixel addressing: the unclamped column and row, false when outside.
bool PixelCell(const CLayerTilemapElement* t, const TilesetInfo& info, float x, float y, int32_t* column,
               int32_t* row) {
    // The tilemap's position is relative to its layer, and an element without a layer is placed as
    // if the layer were at 0, 0. For example, with the tilemap at 32, the layer at 8 and tiles 16
    // wide, room x 75 gives px 35, and 35 / 16 = 2.19 floors to column 2.
    const float ox = t->x + (t->layer != nullptr ? t->layer->x : 0.0f);
    const float oy = t->y + (t->layer != nullptr ? t->layer->y : 0.0f);
    const float px = x - ox;
    const float py = y - oy;
    // The range includes the left and top edge but not the right and bottom one: 10 columns of 16
    // pixels accept px from 0 to just under 160. A tile size of zero makes the range empty, so
    // ordinary pixels leave here before the reciprocal is taken.
    if (px < 0.0f || px >= static_cast<float>(t->width * info.tileWidth) || py < 0.0f ||
        py >= static_cast<float>(t->height * info.tileHeight))
        return false;
    *column = static_cast<int32_t>(std::floor(px * (1.0f / static_cast<float>(info.tileWidth))));
    *row = static_cast<int32_t>(std::floor(py * (1.0f / static_cast<float>(info.tileHeight))));
    // The single-precision product can round up at the far edge, so the column or row may equal
    // the width or height. Code that turns them into a cell index must go through ClampedIndex.
    return true;
}

// Gives the row-major cell index after pulling column and row into the map. With a width of 10,
// column 10 in row 2 becomes column 9 and index 29. Callers must already know that the tilemap has
// cells, since an index is returned even for an empty size.
int64_t ClampedIndex(const CLayerTilemapElement* t, int32_t column, int32_t row) {
    if (column > t->width - 1) column = t->width - 1;
    if (column < 0) column = 0;
    if (row > t->height - 1) row = t->height - 1;
    if (row < 0) row = 0;
    // Widening before the multiplication keeps row * width from overflowing 32 bits on a very
    // large map.
    return static_cast<int64_t>(row) * t->width + column;
}

// --- creation, lookup, destruction ------------------------------------------------------------

KK_BUILTIN(F_LayerTilemapCreate) {
    // The failure value is stored first, so each early return below already carries it. The other
    // built-ins here follow the same pattern, with -1, 0 or false.
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 6, "layer_tilemap_create() - wrong number of arguments")) return;
    CRoomData* room = Layer_GetTargetRoom();
    CRoomLayer* layer = Layer_FromArgument(room, args, 0);
    if (layer == nullptr) {
        g_DebugConsole->Output("layer_tilemap_create() - could not find specified layer in current room\n");
        return;
    }
    auto* t = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    t->x = Arg_GetFloat(args, 1);
    t->y = Arg_GetFloat(args, 2);
    // The index is stored without a check; one that the tile set hook does not accept shows up
    // only when a later call needs the tile size or count.
    t->tileset = Arg_GetInt32(args, 3);
    t->width = Arg_GetInt32(args, 4);
    t->height = Arg_GetInt32(args, 5);
    // A negative size is kept as given but gets no cells: every cell access
    // then takes the no-cells path.
    if (t->width > 0 && t->height > 0) {
        // Each cell is 4 bytes, and calloc zeroes them, so a new map is full of words with index
        // 0, which tile_get_empty reports as empty. The size is widened to size_t before the
        // multiplication.
        t->tiles = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(t->width) * t->height, 4));
    }
    // The element is handed over only once its fields and cells are set, and whatever the call
    // returns replaces the -1.
    SetTilemapReal(result, Layer_AddElement(room, layer, t, room == Run_Room()));
}

KK_BUILTIN(F_LayerTilemapDestroy) {
    // This value is never replaced, so a script gets -1 whether or not something was destroyed.
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "layer_tilemap_destroy() - wrong number of arguments")) return;
    CRoomData* room = Layer_GetTargetRoom();
    CRoomLayer* layer = nullptr;
    CLayerElement* e = Layer_FindElement(room, Arg_GetInt32(args, 0), &layer);
    if (e == nullptr || layer == nullptr) return;
    Layer_RemoveElementFromLayer(room, layer, e, false);
    // A layer that was made for a depth goes away with its last element. The count must be read
    // after the removal above, and the layer must not be used after this call.
    if (layer->dynamic && layer->elements.count == 0) Layer_Destroy(room, layer->id);
}

KK_BUILTIN(F_LayerTilemapExists) {
    SetTilemapReal(result, 0);
    if (!Layer_ArgCountIs(argc, 2, "layer_tilemap_exists() - wrong number of arguments")) return;
    CRoomLayer* layer = Layer_FromArgument(Layer_GetTargetRoom(), args, 0);
    if (layer == nullptr) {
        g_DebugConsole->Output("layer_tilemap_exists() - specified tilemap not found\n");
        return;
    }
    // Only the given layer is searched, so a tilemap that lives on another layer gives 0.
    CLayerElement* e = Layer_FindElementInLayer(layer, Arg_GetInt32(args, 1));
    if (e != nullptr && e->kind == LAYER_ELEMENT_TILEMAP) SetTilemapReal(result, 1);
}

KK_BUILTIN(F_LayerTilemapGetId) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "layer_tilemap_get_id() - wrong number of arguments")) return;
    CRoomLayer* layer = Layer_FromArgument(Layer_GetTargetRoom(), args, 0);
    if (layer == nullptr) {
        g_DebugConsole->Output("layer_tilemap_get_id() - specified tilemap not found\n");
        return;
    }
    // The tilemap is found by the layer's own name, not by being the first one on the layer. If no
    // element has that name, or the one found is of another kind, the result stays -1.
    CLayerElement* e = Layer_FindElementByName(layer, layer->name);
    if (e != nullptr && e->kind == LAYER_ELEMENT_TILEMAP) SetTilemapReal(result, e->id);
}

// --- cells ----------------------------------------------------------------------------------------

KK_BUILTIN(F_TilemapGet) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 3, "tilemap_get() - wrong number of arguments")) return;
    CLayerTilemapElement* t = TilemapArg(args, "tilemap_get() - couldn't find specified tilemap\n");
    if (t == nullptr) return;
    // Missing cells are an error report here, unlike in tilemap_set, which only writes a console
    // line. The case arises for a tilemap created with a zero or negative width or height.
    if (t->tiles == nullptr) {
        Error_Report("tilemap_get() - tilemap element corrupted", false);
        return;
    }
    const int32_t cx = Arg_GetInt32(args, 1), cy = Arg_GetInt32(args, 2);
    // Column and row are tested separately because the combined index would hide a bad column:
    // with a width of 10, cell (10, 0) would give index 10, which is really cell (0, 1).
    if (cx < 0 || cx >= t->width || cy < 0 || cy >= t->height) return;
    SetTilemapReal(result, t->Cell(static_cast<int64_t>(cy) * t->width + cx));
}

KK_BUILTIN(F_TilemapSet) {
    // Becomes true only after the word has been stored, so a script can tell a refused write from
    // a finished one.
    ScriptValue_SetBool(&result, false);
    if (!Layer_ArgCountIs(argc, 4, "tilemap_set() - wrong number of arguments\n")) return;
    CLayerTilemapElement* t = TilemapArg(args, "tilemap_set() - couldn't find specified tilemap\n");
    if (t == nullptr) return;
    if (t->tiles == nullptr) {
        g_DebugConsole->Output("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
        return;
    }
    // The cell word comes before the coordinates in the argument list: tilemap, word, column, row.
    const uint32_t data = CellWordArg(args, 1);
    const int32_t cx = Arg_GetInt32(args, 2), cy = Arg_GetInt32(args, 3);
    if (cx < 0 || cx >= t->width || cy < 0 || cy >= t->height) return;
    TilesetInfo info;
    // Only the masked index is compared with the tile count; flags play no part. With 100 tiles
    // and full masks, 0x10000063 (index 99, mirrored) passes and 0x10000064 (index 100) is
    // refused. Without tile set information there is no count to compare with, and the word is
    // stored unchecked.
    if (Tileset(t, &info) && static_cast<int64_t>(data & EffectiveMask(t) & kIndexMask) >= info.tileCount) {
        g_DebugConsole->Output("tilemap_set() - tile index outside tile set size\n");
        return;
    }
    // Stores the full word, not the masked value used for the check above, so bits outside the
    // masks survive and come back from tilemap_get.
    t->SetCell(static_cast<int64_t>(cy) * t->width + cx, data);
    ScriptValue_SetBool(&result, true);
}

// The shared start of the pixel built-ins: the tilemap with cells and a tile
// set, or null after the matching report.
CLayerTilemapElement* PixelTilemap(const ScriptValue* args, const char* missing, const char* corrupted,
                                   const char* noTileset, TilesetInfo* info) {
    // The checks run from the cheapest to the one that needs the hook, and the first failure
    // decides the message. Only a non-null return promises both cells to address and a filled
    // info, so callers must test it before they use either.
    CLayerTilemapElement* t = TilemapArg(args, missing);
    if (t == nullptr) return nullptr;
    if (t->tiles == nullptr) {
        Error_Report(corrupted, false);
        return nullptr;
    }
    if (!Tileset(t, info)) {
        Error_Report(noTileset, false);
        return nullptr;
    }
    return t;
}

KK_BUILTIN(F_TilemapGetAtPixel) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 3, "tilemap_get_at_pixel() - wrong number of arguments")) return;
    TilesetInfo info;
    CLayerTilemapElement* t =
        PixelTilemap(args, "tilemap_get_at_pixel() - couldn't find specified tilemap\n",
                     "tilemap_get_at_pixel() - tilemap element corrupted",
                     "tilemap_get_at_pixel() - could not find tileset for this map", &info);
    if (t == nullptr) return;
    const PixelArgs at(args, 1);
    int32_t column = 0, row = 0;
    // A pixel outside the map leaves the -1 in place without any message.
    if (!PixelCell(t, info, at.x, at.y, &column, &row)) return;
    // Clamping covers a column or row that rounding pushed one past the last.
    SetTilemapReal(result, t->Cell(ClampedIndex(t, column, row)));
}

KK_BUILTIN(F_TilemapSetAtPixel) {
    ScriptValue_SetBool(&result, false);
    if (!Layer_ArgCountIs(argc, 4, "tilemap_set_at_pixel() - wrong number of arguments")) return;
    TilesetInfo info;
    CLayerTilemapElement* t =
        PixelTilemap(args, "tilemap_set_at_pixel() - couldn't find specified tilemap\n",
                     "tilemap_set_at_pixel() - tilemap element corrupted\n",
                     "tilemap_set_at_pixel() - could not find tileset for this map\n", &info);
    if (t == nullptr) return;
    // The pixel is in arguments 2 and 3, because the cell word sits in argument 1. The word is
    // converted only after the pixel proves to be inside the map.
    const PixelArgs at(args, 2);
    int32_t column = 0, row = 0;
    if (!PixelCell(t, info, at.x, at.y, &column, &row)) return;
    const uint32_t data = CellWordArg(args, 1);
    // Info is known to be filled here, so the tile count is checked on each write, whereas
    // tilemap_set skips the check when the tile set cannot be found.
    if (static_cast<int64_t>(data & EffectiveMask(t) & kIndexMask) >= info.tileCount) {
        g_DebugConsole->Output("tilemap_set_at_pixel() - tile index outside tile set count\n");
        return;
    }
    t->SetCell(ClampedIndex(t, column, row), data);
    ScriptValue_SetBool(&result, true);
}

KK_BUILTIN(F_TilemapGetCellXAtPixel) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 3, "tilemap_get_cell_x_at_pixel() - wrong number of arguments")) return;
    TilesetInfo info;
    CLayerTilemapElement* t =
        PixelTilemap(args, "tilemap_get_cell_x_at_pixel() - couldn't find specified tilemap\n",
                     "tilemap_get_cell_x_at_pixel() - tilemap element corrupted",
                     "tilemap_get_cell_x_at_pixel() - could not find tileset for this map", &info);
    if (t == nullptr) return;
    const PixelArgs at(args, 1);
    int32_t column = 0, row = 0;
    // No cell is read, so the column is returned as PixelCell computed it. The pixel must be
    // inside in both directions: a y below the map gives -1 here even if x is fine.
    if (PixelCell(t, info, at.x, at.y, &column, &row)) SetTilemapReal(result, column);
}

KK_BUILTIN(F_TilemapGetCellYAtPixel) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 3, "tilemap_get_cell_y_at_pixel() - wrong number of arguments")) return;
    TilesetInfo info;
    CLayerTilemapElement* t =
        PixelTilemap(args, "tilemap_get_cell_y_at_pixel() - couldn't find specified tilemap\n",
                     "tilemap_get_cell_y_at_pixel() - tilemap element corrupted",
                     "tilemap_get_cell_y_at_pixel() - could not find tileset for this map", &info);
    if (t == nullptr) return;
    const PixelArgs at(args, 1);
    int32_t column = 0, row = 0;
    // The same computation as for the column; an x outside the map makes the row -1 as well.
    if (PixelCell(t, info, at.x, at.y, &column, &row)) SetTilemapReal(result, row);
}

KK_BUILTIN(F_TilemapClear) {
    // The result stays -1 even after the cells have been filled, so it says nothing about success.
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "tilemap_clear() - wrong number of arguments")) return;
    CLayerTilemapElement* t = TilemapArg(args, nullptr);
    if (t == nullptr) return;
    if (t->tiles == nullptr) {
        Error_Report("tilemap_clear() - tilemap element corrupted", false);
        return;
    }
    // The word is converted once and written to each cell as it is, with no comparison against the
    // tile count or the masks.
    const uint32_t data = CellWordArg(args, 1);
    // The count is 64-bit like the cell index, so a large width times height does not wrap.
    const int64_t n = static_cast<int64_t>(t->width) * t->height;
    for (int64_t i = 0; i < n; ++i)
        t->SetCell(i, data);
}

// --- properties -------------------------------------------------------------------------------------

#define TILEMAP_GETTER(fn, expr, text, missing)                                                              \
    KK_BUILTIN(fn) {                                                                                         \
        SetTilemapReal(result, -1);                                                                                 \
        if (!Layer_ArgCountIs(argc, 1, text)) return;                                                                   \
        if (CLayerTilemapElement* t = TilemapArg(args, missing)) SetTilemapReal(result, expr);                      \
    }

// The expression is pasted into the macro body and must use the name t, which exists only there
// and is evaluated only when the tilemap was found. With a null last argument a missing tilemap
// gives a silent -1. For the position getters -1 can also be a real value, so it does not prove
// that the tilemap is missing.
TILEMAP_GETTER(F_TilemapGetX, t->x, "tilemap_get_x() - wrong number of arguments", nullptr)
TILEMAP_GETTER(F_TilemapGetY, t->y, "tilemap_get_y() - wrong number of arguments", nullptr)
TILEMAP_GETTER(F_TilemapGetWidth, t->width, "tilemap_get_width() - wrong number of arguments", nullptr)
TILEMAP_GETTER(F_TilemapGetHeight, t->height, "tilemap_get_height() - wrong number of arguments", nullptr)
TILEMAP_GETTER(F_TilemapGetTileset, t->tileset, "tilemap_get_tileset() - wrong number of arguments", nullptr)
TILEMAP_GETTER(F_TilemapGetFrame, t->frame, "tilemap_get_frame() - wrong number of arguments",
               "tilemap_get_frame() - couldn't find specified tilemap\n")
TILEMAP_GETTER(F_TilemapGetMask, t->mask, "tilemap_get_mask() - wrong number of arguments", nullptr)

KK_BUILTIN(F_TilemapX) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "tilemap_x() - wrong number of arguments")) return;
    // Sets the offset within the layer; the layer's own position is added later, in PixelCell.
    // Cells are untouched, but the same room pixel may now name another cell.
    if (CLayerTilemapElement* t = TilemapArg(args, nullptr)) t->x = Arg_GetFloat(args, 1);
}

KK_BUILTIN(F_TilemapY) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "tilemap_y() - wrong number of arguments")) return;
    if (CLayerTilemapElement* t = TilemapArg(args, nullptr)) t->y = Arg_GetFloat(args, 1);
}

KK_BUILTIN(F_TilemapSetWidth) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "tilemap_set_width() - wrong number of arguments")) return;
    // The width must not be assigned directly, because cell indices are built as row * width +
    // column: cell (0, 1) is index 10 at width 10 but index 12 at width 12. Tilemap_Resize gets
    // the new width together with the present height.
    if (CLayerTilemapElement* t = TilemapArg(args, nullptr))
        Tilemap_Resize(t, Arg_GetInt32(args, 1), t->height);
}

KK_BUILTIN(F_TilemapSetHeight) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "tilemap_set_height() - wrong number of arguments")) return;
    // The counterpart of tilemap_set_width: the present width is passed along and only the height
    // changes.
    if (CLayerTilemapElement* t = TilemapArg(args, nullptr))
        Tilemap_Resize(t, t->width, Arg_GetInt32(args, 1));
}

KK_BUILTIN(F_TilemapTileset) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "tilemap_tileset() - wrong number of arguments")) return;
    // Existing cell words are not compared with the new tile set; only later writes are checked
    // against its tile count.
    if (CLayerTilemapElement* t = TilemapArg(args, nullptr)) t->tileset = Arg_GetInt32(args, 1);
}

KK_BUILTIN(F_TilemapGetTileWidth) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "tilemap_get_tile_width() - wrong number of arguments")) return;
    CLayerTilemapElement* t = TilemapArg(args, nullptr);
    if (t == nullptr) return;
    TilesetInfo info;
    // The tile size belongs to the tile set and not to the tilemap, so this works for a map
    // without cells but fails, with a report, when the tile set cannot be found.
    if (!Tileset(t, &info)) {
        Error_Report("tilemap_get_tile_width() - could not find tileset for this map", false);
        return;
    }
    SetTilemapReal(result, info.tileWidth);
}

KK_BUILTIN(F_TilemapGetTileHeight) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "tilemap_get_tile_height() - wrong number of arguments")) return;
    CLayerTilemapElement* t = TilemapArg(args, nullptr);
    if (t == nullptr) return;
    TilesetInfo info;
    // Info has no usable height until the lookup succeeds, hence the report and return before it
    // is read.
    if (!Tileset(t, &info)) {
        Error_Report("tilemap_get_tile_height() - could not find tileset for this map", false);
        return;
    }
    SetTilemapReal(result, info.tileHeight);
}

KK_BUILTIN(F_TilemapSetMask) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "tilemap_set_mask() - wrong number of arguments")) return;
    // Changes no stored cell; from the next write on, the new mask takes part in the index check
    // through EffectiveMask.
    if (CLayerTilemapElement* t = TilemapArg(args, "tilemap_set_mask() - couldn't find specified tilemap\n"))
        t->mask = Arg_GetUInt32(args, 1);
}

KK_BUILTIN(F_TilemapGetGlobalMask) {
    // Takes no arguments and is registered with a count of 0, so there is no argument check and no
    // failure value.
    SetTilemapReal(result, Layer_GlobalTileMask());
}

KK_BUILTIN(F_TilemapSetGlobalMask) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "tilemap_set_global_mask() - wrong number of arguments")) return;
    // The function returns a reference, so the assignment changes the one shared mask, which
    // EffectiveMask combines with the own mask of whichever tilemap is being written.
    Layer_GlobalTileMask() = Arg_GetUInt32(args, 0);
}

// --- cell words ---------------------------------------------------------------------------------------

#define TILE_GET(fn, expr, text)                                                                             \
    KK_BUILTIN(fn) {                                                                                         \
        SetTilemapReal(result, -1);                                                                          \
        if (!Layer_ArgCountIs(argc, 1, text)) return;                                                        \
        const uint32_t d = CellWordArg(args, 0);                                                             \
        SetTilemapReal(result, expr);                                                                        \
    }
// These work on a plain word and need no tilemap; the expression sees the word as d. For
// 0x30000005 they give index 5, empty 0, mirror 1, flip 1 and rotate 0. Emptiness looks at the
// index alone, so 0x30000000 counts as empty despite its flags.
TILE_GET(F_TileGetIndex, d& kIndexMask, "tilemap_tile_get_index() - wrong number of arguments")
TILE_GET(F_TileGetEmpty, (d & kIndexMask) == 0 ? 1 : 0,
         "tilemap_tile_get_empty() - wrong number of arguments")
TILE_GET(F_TileGetMirror, (d >> 28) & 1, "tilemap_tile_get_mirror() - wrong number of arguments")
TILE_GET(F_TileGetFlip, (d >> 29) & 1, "tilemap_tile_get_flip() - wrong number of arguments")
TILE_GET(F_TileGetRotate, (d >> 30) & 1, "tilemap_tile_get_rotate() - wrong number of arguments")

KK_BUILTIN(F_TileSetEmpty) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 1, "tile_set_empty() - wrong number of arguments")) return;
    // Clears the index and keeps the upper bits: 0x30000005 becomes 0x30000000, which
    // tile_get_empty reports as empty.
    SetTilemapReal(result, CellWordArg(args, 0) & kFlagsMask);
}

KK_BUILTIN(F_TileSetIndex) {
    SetTilemapReal(result, -1);
    if (!Layer_ArgCountIs(argc, 2, "tile_set_index() - wrong number of arguments")) return;
    const uint32_t data = CellWordArg(args, 0);
    const uint32_t index = CellWordArg(args, 1);
    // The old index must be cleared before the new one is merged in: 0x30000005 with index 2 gives
    // 0x30000002, while a bare OR would leave index 7.
    SetTilemapReal(result, (data & kFlagsMask) | index);
}

// Sets or clears one bit and leaves the rest, so repeating a call changes nothing more: word 5
// with bit 28 set becomes 0x10000005, or 268435461. The result is only a new word; a map changes
// when the script writes it with tilemap_set or a similar call.
#define TILE_SET_FLAG(fn, bit, text)                                                                         \
    KK_BUILTIN(fn) {                                                                                         \
        SetTilemapReal(result, -1);                                                                          \
        if (!Layer_ArgCountIs(argc, 2, text)) return;                                                        \
        uint32_t d = CellWordArg(args, 0);                                                                   \
        d = FlagArg(args, 1) ? (d | (1u << (bit))) : (d & ~(1u << (bit)));                                   \
        SetTilemapReal(result, d);                                                                           \
    }
// The bit numbers must match the shifts in the TILE_GET lines above, or a flag set here would be
// read back as another one.
TILE_SET_FLAG(F_TileSetMirror, 28, "tile_set_mirror() - wrong number of arguments")
TILE_SET_FLAG(F_TileSetFlip, 29, "tile_set_flip() - wrong number of arguments")
TILE_SET_FLAG(F_TileSetRotate, 30, "tile_set_rotate() - wrong number of arguments")

} // namespace

// Hands out the table that ties script names to functions. For the built-ins defined here that
// check their argument count, the number in the entry equals the one in the check, so change both
// together.
const LayerBuiltinEntry* Tilemap_Builtins(size_t* count) {
    static const LayerBuiltinEntry kEntries[] = {
        {"layer_tilemap_get_id", F_LayerTilemapGetId, 1},
        {"layer_tilemap_exists", F_LayerTilemapExists, 2},
        {"layer_tilemap_create", F_LayerTilemapCreate, 6},
        {"layer_tilemap_destroy", F_LayerTilemapDestroy, 1},
        {"tilemap_tileset", F_TilemapTileset, 2},
        {"tilemap_x", F_TilemapX, 2},
        {"tilemap_y", F_TilemapY, 2},
        {"tilemap_set", F_TilemapSet, 4},
        {"tilemap_set_at_pixel", F_TilemapSetAtPixel, 4},
        {"tileset_get_texture", F_TilesetGetTexture, 1},
        {"tileset_get_uvs", F_TilesetGetUVs, 1},
        {"tileset_get_name", F_TilesetGetName, 1},
        {"tilemap_get_tileset", F_TilemapGetTileset, 1},
        {"tilemap_get_tile_width", F_TilemapGetTileWidth, 1},
        {"tilemap_get_tile_height", F_TilemapGetTileHeight, 1},
        {"tilemap_get_width", F_TilemapGetWidth, 1},
        {"tilemap_get_height", F_TilemapGetHeight, 1},
        {"tilemap_set_width", F_TilemapSetWidth, 2},
        {"tilemap_set_height", F_TilemapSetHeight, 2},
        {"tilemap_get_x", F_TilemapGetX, 1},
        {"tilemap_get_y", F_TilemapGetY, 1},
        {"tilemap_get", F_TilemapGet, 3},
        {"tilemap_get_at_pixel", F_TilemapGetAtPixel, 3},
        {"tilemap_get_cell_x_at_pixel", F_TilemapGetCellXAtPixel, 3},
        {"tilemap_get_cell_y_at_pixel", F_TilemapGetCellYAtPixel, 3},
        {"tilemap_clear", F_TilemapClear, 2},
        {"tilemap_set_global_mask", F_TilemapSetGlobalMask, 1},
        {"tilemap_get_global_mask", F_TilemapGetGlobalMask, 0},
        {"tilemap_set_mask", F_TilemapSetMask, 2},
        {"tilemap_get_mask", F_TilemapGetMask, 1},
        {"tilemap_get_frame", F_TilemapGetFrame, 1},
        {"tile_set_empty", F_TileSetEmpty, 1},
        {"tile_set_index", F_TileSetIndex, 2},
        {"tile_set_flip", F_TileSetFlip, 2},
        {"tile_set_mirror", F_TileSetMirror, 2},
        {"tile_set_rotate", F_TileSetRotate, 2},
        {"tile_get_empty", F_TileGetEmpty, 1},
        {"tile_get_index", F_TileGetIndex, 1},
        {"tile_get_flip", F_TileGetFlip, 1},
        {"tile_get_mirror", F_TileGetMirror, 1},
        {"tile_get_rotate", F_TileGetRotate, 1},
    };
    *count = sizeof kEntries / sizeof kEntries[0];
    // The table is static, so the pointer stays valid after the return, and the count is derived
    // from the array and follows added or removed entries by itself.
    return kEntries;
}
