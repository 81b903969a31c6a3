// The stage camera, in the Step of `scroll`: a follow point eased a tenth
// of the way to the heroine (or to the point a boss or a stage controller
// locked through `scroll_mode`), jumping to her when she is a screen away;
// a view centre that never shows a neighbouring cell of another letter;
// the settling of a change of area; the vertical shake; view 0 placed on
// the centre. The world grid is `maps` of `scroll`: one letter a screen of
// 640 x 360 room pixels, and neighbouring cells of one letter make an area.
// The stage room is the rectangle of the grid whose top-left cell is the
// stage controller's (`stage_start_x`, `stage_start_y`).
#include <string_view>

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/ui/scroll_cells.h"
#include "game/ui/scroll_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::scroll_step_camera {
using namespace game::scripts;

constexpr double kFollowRate = 0.1;
constexpr double kHeroineEyeHeight = 32;

// The few cells where the camera works with the neighbouring column.
struct Separate {
    double room, column, row, xSeparate;
};
constexpr Separate kSeparates[] = {
    {5, 31, 16, -1}, {5, 23, 23, 1}, {5, 12, 15, 1}, {5, 30, 13, -1}, {5, 28, 12, 1},
    {6, 30, 16, 1},  {6, 23, 24, 1}, {6, 29, 13, 1}, {7, 24, 24, -1}, {7, 24, 23, -1},
    {7, 13, 15, -1}, {7, 7, 14, 1},  {8, 8, 14, -1},
};

// The correction of the camera's column at the heroine's grid cell.
double SeparateAt(double room, double column, double row) {
    double separate = 0;
    for (const Separate& c : kSeparates)
        if (Eq(room, c.room) && Eq(column, c.column) && Eq(row, c.row)) separate = c.xSeparate;
    return separate;
}

// Her grid cell from the point the camera follows.
double HeroColumn(double followX, double startX) {
    return game::scripts::RoundHalfEven((followX + kScrollCellWidth / 2) / kScrollCellWidth) - 1 + startX;
}
double HeroRow(double followY, double startY) {
    return game::scripts::RoundHalfEven((followY + kScrollCellHeight / 2) / kScrollCellHeight) - 1 + startY;
}

bool OtherLetter(ScrollStep& e, double column, double row) {
    return !Equal(Scroll_Letter(e, column, row), e.cellLetter);
}

} // namespace game::ui::scroll_step_camera

namespace game::ui {

ScriptValue Scroll_Letter(Ev& e, double column, double row) {
    using namespace game::ui::scroll_step_camera;
    const ScriptValue line = e[maps][static_cast<int32_t>(row)];
    const Ev own(e.self, e.self);
    return own.call(fn_string_char_at, line, column + 1);
}

char Scroll_CameraLetterAt(double room, double x, double y, double startX, double startY) {
    using namespace game::ui::scroll_step_camera;
    const double row = HeroRow(y - kHeroineEyeHeight, startY);
    const double column = HeroColumn(x, startX) + SeparateAt(room, HeroColumn(x, startX), row);
    if (row < 0 || row >= kScrollGridRows || column < 0) return '#';
    const std::string_view line = kScrollMaps[static_cast<int32_t>(row)];
    return column < static_cast<double>(line.size()) ? line[static_cast<size_t>(column)] : '#';
}

// The point the camera follows, and the room's step counter.
void Scroll_Heroine(ScrollStep& e) {
    using namespace game::ui::scroll_step_camera;
    e.followX = e.of(obj_player)[game::scripts::bv_x];
    e.followY = e.of(obj_player)[game::scripts::bv_y] - kHeroineEyeHeight;
    e[count] += 1;
}

// The stage controller's corner and the grid's size; the heroine's grid
// cell, the listed corrections, and the camera's cell with its letter.
void Scroll_CameraCell(ScrollStep& e) {
    using namespace game::ui::scroll_step_camera;
    const ScriptValue name =
        Text("stage0") + e.call(game::scripts::fn_string, e[task_select]) + Text("_task");
    e.stageObject = game::scripts::IdOf(e.call(game::scripts::fn_asset_get_index, name));
    e.startX = e.of(e.stageObject)[stage_start_x];
    e.startY = e.of(e.stageObject)[stage_start_y];
    e.mapW = Num(e.call(game::scripts::fn_string_length, e[maps][0])) - 2;
    e.mapH = Num(e.call(game::scripts::fn_array_length_1d, e[maps])) - 2;
    e.heroCol = HeroColumn(e.followX, e.startX);
    e.heroRow = HeroRow(e.followY, e.startY);

    const double room = e[bv_room];
    if (Ge(room, kScrollFirstStageRoom) && Le(room, kScrollLastStageRoom)) {
        e[x_separate] = 0;
        e[y_separate] = 0;
        e[x_separate] = SeparateAt(room, e.heroCol, e.heroRow);
    }
    e.camCol = e.heroCol + e[x_separate];
    e.camRow = e.heroRow + e[y_separate];
    e.relCol = e.camCol - e.startX;
    e.relRow = e.camRow - e.startY;
    e.cellIndex = e.camCol + e.mapW * (e.camRow - 1);
    e.cellLetter = Scroll_Letter(e, e.camCol, e.camRow);
}

// A tenth of the way to the heroine (or to the locked point); a jump to
// her when she is a screen or more away, locked or not.
void Scroll_FollowPoint(ScrollStep& e) {
    using namespace game::ui::scroll_step_camera;
    const bool locked = !Eq(e[scroll_mode], 0);
    const double targetX = locked ? e[v_scrollx] : e.followX;
    const double targetY = locked ? e[v_scrolly] : e.followY;
    e[destination_x] += (targetX - e[destination_x]) * kFollowRate;
    e[destination_y] += (targetY - e[destination_y]) * kFollowRate;
    const double dx = e[destination_x], dy = e[destination_y];
    const bool near = Lt(e.followX - kScrollCellWidth, dx) && Lt(dx, e.followX + kScrollCellWidth) &&
                      Lt(e.followY - kScrollCellHeight, dy) && Lt(dy, e.followY + kScrollCellHeight);
    if (!near) {
        e[destination_x] = e.followX;
        e[destination_y] = e.followY;
    }
}

// The view centre stops at the centre line of the camera's cell on a side
// whose neighbour has another letter, and follows freely on the others.
void Scroll_AreaClamp(ScrollStep& e) {
    using namespace game::ui::scroll_step_camera;
    const double centreX = kScrollCellWidth * e.relCol + kScrollCellWidth / 2;
    const double centreY = kScrollCellHeight * e.relRow + kScrollCellHeight / 2;
    const double dx = e[destination_x], dy = e[destination_y];
    if (Ge(dx, centreX)) e.viewCx = OtherLetter(e, e.camCol + 1, e.camRow) ? centreX : dx;
    if (Le(dx, centreX)) e.viewCx = OtherLetter(e, e.camCol - 1, e.camRow) ? centreX : dx;
    if (Ge(dy, centreY)) e.viewCy = OtherLetter(e, e.camCol, e.camRow + 1) ? centreY : dy;
    if (Le(dy, centreY)) e.viewCy = OtherLetter(e, e.camCol, e.camRow - 1) ? centreY : dy;
}

// A new letter under the camera is settled over four steps (after the
// room's first five, which take it at once); the area limits are worked
// out again at the end of the step.
void Scroll_LetterSettling(ScrollStep& e) {
    using namespace game::ui::scroll_step_camera;
    if (!Equal(e.cellLetter, e[map_string_temp])) {
        e[room_width_chacke] = 1;
        if (Gt(e[count], 5)) e[area_move] = 1;
    }
    if (e[area_move]) {
        if (Lt(e[area_move_count], 1)) e[area_move_count] += 0.25;
        if (Ge(e[area_move_count], 1)) {
            e[area_move] = 0;
            e[map_string_temp] = e.cellLetter;
        }
    } else if (Gt(e[area_move_count], 0)) {
        e[area_move_count] -= 0.25;
    }
}

// `scroll` stands on the view centre; unlocked, the lock point goes with
// it, so a lock starts from where the camera is.
void Scroll_ViewCentre(ScrollStep& e) {
    using namespace game::ui::scroll_step_camera;
    e[game::scripts::bv_x] = e.viewCx;
    e[game::scripts::bv_y] = e.viewCy;
    if (Eq(e[scroll_mode], 0)) {
        e[v_scrollx] = e[game::scripts::bv_x];
        e[v_scrolly] = e[game::scripts::bv_y];
    }
}

// The shake flips its sign and loses 15 % every second step, and stops
// below a tenth of a pixel.
void Scroll_Shake(ScrollStep& e) {
    using namespace game::ui::scroll_step_camera;
    if (!Eq(e[vertical_shake], 0)) e[shake_count] += 1;
    if (!Eq(e[vertical_shake], 0) && Eq(e[shake_count], 1)) {
        e[vertical_shake] = 0 - e[vertical_shake] * 0.85;
        e[shake_count] = -1;
    }
    const double shake = e[vertical_shake];
    if (Lt(-0.1, shake) && Lt(shake, 0.1)) e[vertical_shake] = 0;
}

// View 0 on the centre, shaken, while the centre keeps a screen and a half
// from the grid's edges and no change of area is settling.
void Scroll_ViewPlacement(ScrollStep& e) {
    using namespace game::ui::scroll_step_camera;
    const double x = e[game::scripts::bv_x], y = e[game::scripts::bv_y];
    const double marginX = kScrollCellWidth * 1.5, marginY = kScrollCellHeight * 1.5;
    const bool inside = Le(marginX, x) && Le(x, e.mapW * kScrollCellWidth - marginX) && Le(marginY, y) &&
                        Le(y, e.mapH * kScrollCellHeight - marginY);
    if (!inside || !Eq(e[area_move], 0)) return;
    e.call(fn_camera_set_view_pos, e[game::scripts::bv_view_camera][0],
           game::scripts::RoundHalfEven(x - kScrollCellWidth / 2),
           game::scripts::RoundHalfEven(y - kScrollCellHeight / 2 + e[vertical_shake]));
}

} // namespace game::ui
