// The world map of `scroll`: one picture of the whole grid in `map_surf`,
// redrawn only when something changed (a cell visited for the first time,
// the equipment applied, the fast-travel map opened, the surface lost).
// Every visited cell is a tile of 10 x 8 pixels whose frame shows on which
// sides the cell opens into its area (same letter) and where its doors
// are; marker letters add an icon, and the stages' door records a mark in
// their colour. Each redraw recounts the cells (`maxmap`) and the visited
// ones (`truemap`) and marks the fast-travel points of visited cells as
// discovered. In play a 64 x 32 window of the picture round the heroine is
// the mini-map in the lower-left corner of the view.
//
// Must stay true: the redraw reads the visited mark of every inner cell,
// so `save_temp` holds at least 1354 entries (a run's start and a load
// make it longer); the redraw leaves the drawing target as it found it.
#include <string>
#include <vector>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/ui/scroll_draw.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::scroll_draw_map {
using namespace game::scripts;

constexpr double kVisitedBase = 300;
constexpr double kTileSprite = 249, kIconSprite = 250, kDoorSprite = 348, kSdMapMarkerSprite = 319;
// The mini-map: a 64 x 32 window drawn four times, each layer a pixel
// smaller on every side, at the view's lower left.
constexpr double kWidth = 64, kHeight = 32, kLayers = 4, kLayerAlpha = 0.125;
constexpr double kLeft = 20, kTop = 310;

// Tile frames by (up, down, right, left) as bits 8, 4, 2, 1, for no door
// and door codes "1" (right wall), "2" (left wall), "3" (both).
constexpr double kTileFrames[16][4] = {
    {0, 3, 1, 2},     // isolated
    {7, 8, 7, 8},     // left
    {4, 4, 5, 5},     // right
    {6, 6, 6, 6},     // left and right
    {24, 27, 25, 26}, // down
    {18, 19, 18, 19}, // down, left
    {9, 9, 10, 10},   // down, right
    {15, 15, 15, 15}, // down, right, left
    {32, 35, 33, 34}, // up
    {22, 23, 22, 23}, // up, left
    {13, 13, 14, 14}, // up, right
    {17, 17, 17, 17}, // up, right, left
    {28, 31, 29, 30}, // up, down
    {20, 21, 20, 21}, // up, down, left
    {11, 11, 12, 12}, // up, down, right
    {16, 16, 16, 16}, // all four
};

struct Icon {
    const char* letter;
    double frame;
};
constexpr Icon kIcons[] = {{"$", 0}, {"&", 1}, {"!", 2}, {"?", 3}, {"%", 4}, {"+", 5}};

// The door marks' colours by the record's code; any other code is blue.
constexpr double kDoorBlue = 16711680;

// A row of a grid as its characters, the way string_char_at counts them.
std::vector<std::string> Characters(ScrollDraw& e, const ScriptValue& row) {
    const ScriptValue text = row.Kind() == VALUE_STRING ? row : SdString(e, row);
    std::vector<std::string> out;
    const char* p = text.str != nullptr && text.str->text != nullptr ? text.str->text : "";
    while (*p != '\0') {
        const char* start = p++;
        while ((static_cast<unsigned char>(*p) & 0xC0) == 0x80)
            ++p;
        out.emplace_back(start, p);
    }
    return out;
}

std::vector<std::vector<std::string>> Grid(ScrollDraw& e, const VarCell& grid) {
    std::vector<std::vector<std::string>> rows;
    const int32_t count = game::ArrayLength(e[grid]);
    rows.reserve(static_cast<size_t>(count));
    for (int32_t r = 0; r < count; ++r)
        rows.push_back(Characters(e, e[grid][r]));
    return rows;
}

// The character at 1-based position `position` of row `row` ("" past the end).
const std::string& At(const std::vector<std::vector<std::string>>& rows, double row, double position) {
    static const std::string s_none;
    const auto r = static_cast<size_t>(row);
    const auto p = static_cast<size_t>(position < 1 ? 1 : position) - 1;
    if (r >= rows.size() || p >= rows[r].size()) return s_none;
    return rows[r][p];
}

bool Counted(const std::string& c) {
    return c != "#" && c != "*" && c != "[" && c != "]";
}

bool Visited(double column, double row, double mapW) {
    const ScriptValue mark =
        global[save_temp][static_cast<int32_t>(kVisitedBase + column + mapW * (row - 1))];
    return Equal(mark, Text("1"));
}

double DoorColour(ScrollDraw& e, double code) {
    if (Eq(code, 1)) return 65280;
    if (Eq(code, 2)) return 65535;
    if (Eq(code, 3)) return 255;
    if (Eq(code, 4)) return Rgb(e, 155, 85, 251);
    if (Eq(code, 5)) return 16776960;
    return kDoorBlue;
}

// Every fast-travel point in this cell is discovered.
void MarkWarpPoints(ScrollDraw& e, double column, double row) {
    const ScriptValue points = e.of(obj_warp)[warp_list_array];
    const double count = game::ArrayLength(points) / 3.0;
    for (int32_t j = 0; j < count; ++j)
        if (Eq(e.of(obj_warp)[warp_list_array][3 * j], column) &&
            Eq(e.of(obj_warp)[warp_list_array][3 * j + 1], row))
            e.of(obj_warp)[warp_array][j] = 1;
}

} // namespace game::ui::scroll_draw_map

namespace game::ui {

double ScrollDraw_TileFrame(bool up, bool down, bool right, bool left, const std::string& door) {
    using namespace game::ui::scroll_draw_map;
    const int32_t shape = (up ? 8 : 0) | (down ? 4 : 0) | (right ? 2 : 0) | (left ? 1 : 0);
    const int32_t code = door == "1" ? 1 : door == "2" ? 2 : door == "3" ? 3 : 0;
    return kTileFrames[shape][code];
}

// The grid's size, the stage controller and the heroine's point on the map.
void ScrollDraw_Locals(ScrollDraw& e) {
    using namespace game::ui::scroll_draw_map;
    e.mapW = Num(e.call(game::scripts::fn_string_length, e[maps][0])) - 2;
    e.mapH = Num(e.call(game::scripts::fn_array_length_1d, e[maps])) - 2;
    const ScriptValue name = Text("stage0") + SdString(e, e[task_select]) + Text("_task");
    e.stageObject = game::scripts::IdOf(e.call(game::scripts::fn_asset_get_index, name));
    const double heroX = e.of(obj_player)[game::scripts::bv_x];
    const double heroY = e.of(obj_player)[game::scripts::bv_y];
    e.playerMapX =
        (heroX - 640) * (e.cellW / 640) + e.of(e.stageObject)[stage_start_x] * e.cellW + kSdMapPauseShift;
    e.playerMapY = (heroY - 48 - 360) * (e.cellH / 360) + e.of(e.stageObject)[stage_start_y] * e.cellH;
}

// A window of the map round the heroine, most opaque at its centre, with
// her marker; hidden while the status display is switched off.
void ScrollDraw_MiniMap(ScrollDraw& e) {
    using namespace game::ui::scroll_draw_map;
    if (!SdSurfaceExists(e, map_surf)) return;
    const double left = 320 - e.cellW * (e.mapW * 0.5) + e.playerMapX - kSdMapPauseShift - kWidth / 2;
    const double top = 180 - e.cellH * (e.mapH * 0.5) + e.playerMapY - kHeight / 2;
    const ScriptValue camera = e[game::scripts::bv_view_camera][0];
    e.viewX = Num(e.call(game::scripts::fn_camera_get_view_x, camera));
    e.viewY = Num(e.call(game::scripts::fn_camera_get_view_y, camera));
    if (e.of(obj_gauge)[gauge_off]) return;
    for (double i = 0; i < kLayers; ++i)
        e.call(fn_draw_surface_part_ext, e[map_surf], left + i, top + i, kWidth - 2 * i, kHeight - 2 * i,
               e.viewX + kLeft + i, e.viewY + kTop + i, 1, 1, kSdWhite, kLayerAlpha);
    SdSprite(e, kSdMapMarkerSprite, 0, e.viewX + kLeft + kWidth / 2, e.viewY + kTop + kHeight / 2);
}

// A lost map surface is made again and drawn in this same frame.
void ScrollDraw_MapUpkeep(ScrollDraw& e) {
    using namespace game::ui::scroll_draw_map;
    if (SdSurfaceExists(e, map_surf)) return;
    e[map_surf] = e.call(fn_surface_create, kSdSurfaceWidth, kSdSurfaceHeight);
    e[surf_true] = 0;
    e[writing_true] = 1;
}

// The whole picture anew: the cells row by row from the top, then the
// door marks of visited cells in the order of their records.
void ScrollDraw_MapRedraw(ScrollDraw& e) {
    using namespace game::ui::scroll_draw_map;
    e[surf_true] = 1;
    e.call(fn_surface_set_target, e[map_surf]);
    e.call(fn_draw_clear_alpha, kSdWhite, 0);
    double visitedCells = 0, countedCells = 0;
    const std::vector<std::vector<std::string>> grid = Grid(e, maps);
    const std::vector<std::vector<std::string>> doors = Grid(e, map_door);
    const double cornerX = e[game::scripts::bv_x] + 320 - e.cellW * e.mapW / 2;
    const double cornerY = e[game::scripts::bv_y] + 180 - e.cellH * e.mapH / 2;
    const double white = Rgb(e, 255, 255, 255);
    const bool warp = game::scripts::Exists(e.self, obj_warp);
    for (double row = 1; row <= e.mapH; ++row) {
        for (double col = 1; col <= e.mapW; ++col) {
            const std::string& c = At(grid, row, col + 1);
            const std::string& door = At(doors, row, col + 1);
            const bool up = At(grid, row - 1, col + 1) == c;
            const bool down = At(grid, row + 1, col + 1) == c;
            const bool right = At(grid, row, col + 2) == c;
            const bool left = At(grid, row, col) == c;
            const double frame = ScrollDraw_TileFrame(up, down, right, left, door);
            const bool visited = Visited(col, row, e.mapW);
            if (Counted(c)) {
                countedCells += 1;
                if (visited) visitedCells += 1;
            }
            if (!visited || !Counted(c) || c == "^") continue;
            const double x = cornerX + e.cellW * (col - 1), y = cornerY + e.cellH * (row - 1);
            SdSpriteExt(e, kTileSprite, frame, x, y, 1, 1, 0, white, 1);
            for (const Icon& icon : kIcons)
                if (c == icon.letter) SdSprite(e, kIconSprite, icon.frame, x + 1, y + 1);
            if (warp) MarkWarpPoints(e, col, row);
        }
    }
    e[truemap] = visitedCells;
    e[maxmap] = countedCells;
    const ScriptValue records = e[gim_shutter_array];
    const double doorCount = game::ArrayLength(records) / 4.0;
    for (int32_t i = 0; i < doorCount; ++i) {
        const double col = e[gim_shutter_array][4 * i];
        const double row = e[gim_shutter_array][4 * i + 1];
        if (!Visited(col, row, e.mapW)) continue;
        SdSpriteExt(e, kDoorSprite, e[gim_shutter_array][4 * i + 2], cornerX + e.cellW * (col - 1),
                    cornerY + e.cellH * (row - 1), 1, 1, 0, DoorColour(e, e[gim_shutter_array][4 * i + 3]),
                    1);
    }
    e.call(fn_surface_reset_target);
}

} // namespace game::ui
