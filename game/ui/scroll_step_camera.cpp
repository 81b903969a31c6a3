// The stage camera, in the Step of `scroll`: a follow point eased a tenth
// of the way to the heroine (or to the point a boss or a stage controller
// locked through `scroll_mode`), jumping to her when she is a screen away;
// a view centre that never shows a neighbouring cell of another letter;
// the settling of a change of area; the vertical shake; view 0 placed on
// the centre. The world grid is `maps` of `scroll`: one letter a screen of
// 640 x 360 room pixels, and neighbouring cells of one letter make an area.
// The stage room is the rectangle of the grid whose top-left cell is the
// stage controller's (`stage_start_x`, `stage_start_y`).
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/ui/scroll_cells.h"
#include "game/ui/scroll_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::scroll_step_camera {
using namespace game::scripts;
using game::scripts::Eq;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::Num;
} // namespace game::ui::scroll_step_camera

namespace game::ui {

namespace {

constexpr double kScrollFollowRate = 0.1;
constexpr double kScrollHeroineEyeHeight = 32;

// The few cells where the camera works with the neighbouring column.
struct ScrollCameraSeparate {
    double room, column, row, xSeparate;
};
constexpr ScrollCameraSeparate kScrollCameraSeparates[] = {
    {5, 31, 16, -1}, {5, 23, 23, 1}, {5, 12, 15, 1}, {5, 30, 13, -1}, {5, 28, 12, 1},
    {6, 30, 16, 1},  {6, 23, 24, 1}, {6, 29, 13, 1}, {7, 24, 24, -1}, {7, 24, 23, -1},
    {7, 13, 15, -1}, {7, 7, 14, 1},  {8, 8, 14, -1},
};

bool ScrollCameraOtherLetter(const ScrollStep& s, double column, double row) {
    using namespace game::ui::scroll_step_camera;
    return !Equal(Scroll_Letter(s.self, column, row), s.cellLetter);
}

} // namespace

ScriptValue Scroll_Letter(CInstance* self, double column, double row) {
    using namespace game::ui::scroll_step_camera;
    Ev e(self, nullptr);
    const ScriptValue line = e[maps][static_cast<int32_t>(row)];
    return Call(self, self, fn_string_char_at, line, Real(column + 1));
}

// The point the camera follows, and the room's step counter.
void Scroll_Heroine(ScrollStep& s) {
    using namespace game::ui::scroll_step_camera;
    CInstance* self = s.self;
    s.followX = Num(GetOf(self, obj_player, game::scripts::bv_x));
    s.followY = Num(GetOf(self, obj_player, game::scripts::bv_y)) - kScrollHeroineEyeHeight;
    ScSet(self, count, ScNum(self, count) + 1);
}

// The stage controller's corner and the grid's size; the heroine's grid
// cell, the listed corrections, and the camera's cell with its letter.
void Scroll_CameraCell(ScrollStep& s) {
    using namespace game::ui::scroll_step_camera;
    CInstance* self = s.self;
    const ScriptValue name = Text("stage0") +
                             Call(self, s.other, game::scripts::fn_string, Get(self, task_select)) +
                             Text("_task");
    s.stageObject = game::scripts::IdOf(Call(self, s.other, game::scripts::fn_asset_get_index, name));
    s.startX = Num(GetOf(self, s.stageObject, stage_start_x));
    s.startY = Num(GetOf(self, s.stageObject, stage_start_y));
    s.mapW = Num(Call(self, s.other, game::scripts::fn_string_length, Get(self, maps, 0))) - 2;
    s.mapH = Num(Call(self, s.other, game::scripts::fn_array_length_1d, Get(self, maps))) - 2;
    s.heroCol =
        game::scripts::RoundHalfEven((s.followX + kScrollCellWidth / 2) / kScrollCellWidth) - 1 + s.startX;
    s.heroRow =
        game::scripts::RoundHalfEven((s.followY + kScrollCellHeight / 2) / kScrollCellHeight) - 1 + s.startY;

    const double room = Num(Get(self, bv_room));
    if (Ge(room, kScrollFirstStageRoom) && Le(room, kScrollLastStageRoom)) {
        ScSet(self, x_separate, 0);
        ScSet(self, y_separate, 0);
        for (const ScrollCameraSeparate& c : kScrollCameraSeparates)
            if (Eq(room, c.room) && Eq(s.heroCol, c.column) && Eq(s.heroRow, c.row))
                ScSet(self, x_separate, c.xSeparate);
    }
    s.camCol = s.heroCol + ScNum(self, x_separate);
    s.camRow = s.heroRow + ScNum(self, y_separate);
    s.relCol = s.camCol - s.startX;
    s.relRow = s.camRow - s.startY;
    s.cellIndex = s.camCol + s.mapW * (s.camRow - 1);
    s.cellLetter = Scroll_Letter(self, s.camCol, s.camRow);
}

// A tenth of the way to the heroine (or to the locked point); a jump to
// her when she is a screen or more away, locked or not.
void Scroll_FollowPoint(ScrollStep& s) {
    using namespace game::ui::scroll_step_camera;
    CInstance* self = s.self;
    const bool locked = !Eq(ScNum(self, scroll_mode), 0);
    const double targetX = locked ? ScNum(self, v_scrollx) : s.followX;
    const double targetY = locked ? ScNum(self, v_scrolly) : s.followY;
    ScSet(self, destination_x,
          ScNum(self, destination_x) + (targetX - ScNum(self, destination_x)) * kScrollFollowRate);
    ScSet(self, destination_y,
          ScNum(self, destination_y) + (targetY - ScNum(self, destination_y)) * kScrollFollowRate);
    const double dx = ScNum(self, destination_x), dy = ScNum(self, destination_y);
    const bool near = Lt(s.followX - kScrollCellWidth, dx) && Lt(dx, s.followX + kScrollCellWidth) &&
                      Lt(s.followY - kScrollCellHeight, dy) && Lt(dy, s.followY + kScrollCellHeight);
    if (!near) {
        ScSet(self, destination_x, s.followX);
        ScSet(self, destination_y, s.followY);
    }
}

// The view centre stops at the centre line of the camera's cell on a side
// whose neighbour has another letter, and follows freely on the others.
void Scroll_AreaClamp(ScrollStep& s) {
    using namespace game::ui::scroll_step_camera;
    CInstance* self = s.self;
    const double centreX = kScrollCellWidth * s.relCol + kScrollCellWidth / 2;
    const double centreY = kScrollCellHeight * s.relRow + kScrollCellHeight / 2;
    const double dx = ScNum(self, destination_x), dy = ScNum(self, destination_y);
    if (Ge(dx, centreX)) s.viewCx = ScrollCameraOtherLetter(s, s.camCol + 1, s.camRow) ? centreX : dx;
    if (Le(dx, centreX)) s.viewCx = ScrollCameraOtherLetter(s, s.camCol - 1, s.camRow) ? centreX : dx;
    if (Ge(dy, centreY)) s.viewCy = ScrollCameraOtherLetter(s, s.camCol, s.camRow + 1) ? centreY : dy;
    if (Le(dy, centreY)) s.viewCy = ScrollCameraOtherLetter(s, s.camCol, s.camRow - 1) ? centreY : dy;
}

// A new letter under the camera is settled over four steps (after the
// room's first five, which take it at once); the area limits are worked
// out again at the end of the step.
void Scroll_LetterSettling(ScrollStep& s) {
    using namespace game::ui::scroll_step_camera;
    CInstance* self = s.self;
    if (!Equal(s.cellLetter, Get(self, map_string_temp))) {
        ScSet(self, room_width_chacke, 1);
        if (Gt(ScNum(self, count), 5)) ScSet(self, area_move, 1);
    }
    if (Truthy(Get(self, area_move))) {
        if (Lt(ScNum(self, area_move_count), 1))
            ScSet(self, area_move_count, ScNum(self, area_move_count) + 0.25);
        if (Ge(ScNum(self, area_move_count), 1)) {
            ScSet(self, area_move, 0);
            Set(self, map_string_temp, s.cellLetter);
        }
    } else if (Gt(ScNum(self, area_move_count), 0)) {
        ScSet(self, area_move_count, ScNum(self, area_move_count) - 0.25);
    }
}

// `scroll` stands on the view centre; unlocked, the lock point goes with
// it, so a lock starts from where the camera is.
void Scroll_ViewCentre(ScrollStep& s) {
    using namespace game::ui::scroll_step_camera;
    CInstance* self = s.self;
    ScSet(self, game::scripts::bv_x, s.viewCx);
    ScSet(self, game::scripts::bv_y, s.viewCy);
    if (Eq(ScNum(self, scroll_mode), 0)) {
        Set(self, v_scrollx, Get(self, game::scripts::bv_x));
        Set(self, v_scrolly, Get(self, game::scripts::bv_y));
    }
}

// The shake flips its sign and loses 15 % every second step, and stops
// below a tenth of a pixel.
void Scroll_Shake(ScrollStep& s) {
    using namespace game::ui::scroll_step_camera;
    CInstance* self = s.self;
    if (!Eq(ScNum(self, vertical_shake), 0)) ScSet(self, shake_count, ScNum(self, shake_count) + 1);
    if (!Eq(ScNum(self, vertical_shake), 0) && Eq(ScNum(self, shake_count), 1)) {
        ScSet(self, vertical_shake, 0 - ScNum(self, vertical_shake) * 0.85);
        ScSet(self, shake_count, -1);
    }
    const double shake = ScNum(self, vertical_shake);
    if (Lt(-0.1, shake) && Lt(shake, 0.1)) ScSet(self, vertical_shake, 0);
}

// View 0 on the centre, shaken, while the centre keeps a screen and a half
// from the grid's edges and no change of area is settling.
void Scroll_ViewPlacement(ScrollStep& s) {
    using namespace game::ui::scroll_step_camera;
    CInstance* self = s.self;
    const double x = ScNum(self, game::scripts::bv_x), y = ScNum(self, game::scripts::bv_y);
    const double marginX = kScrollCellWidth * 1.5, marginY = kScrollCellHeight * 1.5;
    const bool inside = Le(marginX, x) && Le(x, s.mapW * kScrollCellWidth - marginX) && Le(marginY, y) &&
                        Le(y, s.mapH * kScrollCellHeight - marginY);
    if (!inside || !Eq(ScNum(self, area_move), 0)) return;
    Call(self, s.other, fn_camera_set_view_pos, Get(self, game::scripts::bv_view_camera, 0),
         Real(game::scripts::RoundHalfEven(x - kScrollCellWidth / 2)),
         Real(game::scripts::RoundHalfEven(y - kScrollCellHeight / 2 + ScNum(self, vertical_shake))));
}

} // namespace game::ui
