// The map cells, in the Step of `scroll`: the visited record of the world
// map (the text "1" in the global `save_temp` at 300 + the cell's number),
// the heroine's settled cell and its letter `map_string` by which the stage
// controllers build and clear their cells, the room-pixel limits of the
// current area, and the door records of the stages (`save_temp` 136 to 141,
// comma-joined numbers, four a door).
//
// Must stay true: the first five steps of a room take the camera cell's
// letter at once and record nothing; later a letter reaches `map_string`
// only once it is settled.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_cells.h"
#include "game/ui/scroll_step.h"

using namespace vsl;

namespace game::ui::scroll_step_cells {
using namespace game::scripts;
using game::scripts::Eq;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::Num;
} // namespace game::ui::scroll_step_cells

namespace game::ui {

namespace {

constexpr double kScrollVisitedBase = 300;
constexpr double kScrollDoorRecordBase = 136;
constexpr int32_t kScrollDoorRecordEntries = 6;
constexpr int32_t kScrollAreaScan = 10;

// How many cells past the camera's, in steps of (dc, dr), keep its letter
// (at most ten).
int32_t ScrollCellsSameLetter(const ScrollStep& s, double dc, double dr) {
    using namespace game::ui::scroll_step_cells;
    int32_t k = 0;
    for (; k < kScrollAreaScan; ++k)
        if (!Equal(Scroll_Letter(s.self, s.camCol + dc * (1 + k), s.camRow + dr * (1 + k)), s.cellLetter))
            break;
    return k;
}

} // namespace

// A newly entered cell is marked visited once, and the map redrawn.
void Scroll_VisitedRecord(ScrollStep& s) {
    using namespace game::ui::scroll_step_cells;
    CInstance* self = s.self;
    ScSet(self, writing_true, 0);
    if (Le(ScNum(self, count), 5)) {
        Set(self, map_string_temp, s.cellLetter);
        return;
    }
    if (Eq(ScNum(self, writing_map), s.cellIndex)) return;
    const int32_t entry = static_cast<int32_t>(kScrollVisitedBase + s.cellIndex);
    if (!Equal(GetGlobal(save_temp, entry), Text("1"))) {
        SetGlobal(save_temp, Text("1"), entry);
        ScSet(self, writing_true, 1);
        SetOf(obj_scroll, surf_true, Real(0));
    }
    ScSet(self, writing_map, s.cellIndex);
}

// The heroine's cell once the camera's letter is settled, and the settled
// letter for the stage controllers.
void Scroll_MapPoint(ScrollStep& s) {
    using namespace game::ui::scroll_step_cells;
    CInstance* self = s.self;
    if (Equal(s.cellLetter, Get(self, map_string_temp))) {
        ScSet(self, map_point_x, s.heroCol);
        ScSet(self, map_point_y, s.heroRow);
    }
    Set(self, map_string, Get(self, map_string_temp));
}

// After a change of letter: the room-pixel centres of the area's outermost
// cells in line with the camera's, for the backgrounds and the stage props.
void Scroll_AreaLimits(ScrollStep& s) {
    using namespace game::ui::scroll_step_cells;
    CInstance* self = s.self;
    if (!Eq(ScNum(self, room_width_chacke), 1)) return;
    const int32_t right = ScrollCellsSameLetter(s, 1, 0);
    ScSet(self, right_room_end, (s.camCol + right - s.startX) * kScrollCellWidth + kScrollCellWidth / 2);
    const int32_t left = ScrollCellsSameLetter(s, -1, 0);
    ScSet(self, left_room_end, (s.camCol - left - s.startX) * kScrollCellWidth + kScrollCellWidth / 2);
    const int32_t down = ScrollCellsSameLetter(s, 0, 1);
    ScSet(self, bottom_room_end, (s.camRow + down - s.startY) * kScrollCellHeight + kScrollCellHeight / 2);
    const int32_t up = ScrollCellsSameLetter(s, 0, -1);
    ScSet(self, top_room_end, (s.camRow - up - s.startY) * kScrollCellHeight + kScrollCellHeight / 2);
    ScSet(self, room_width_chacke, 0);
}

// In the room's second step this stage's door record is stored unless one
// is kept already; in its third every stage's records are read back into
// one flat list for the world map.
void Scroll_DoorRecords(ScrollStep& s) {
    using namespace game::ui::scroll_step_cells;
    CInstance* self = s.self;
    if (Eq(ScNum(self, count), 2)) {
        const int32_t entry =
            static_cast<int32_t>(kScrollDoorRecordBase + Num(Get(self, bv_room)) - kScrollFirstStageRoom);
        const ScriptValue kept = GetGlobal(save_temp, entry);
        if (Lt(Num(Call(self, s.other, game::scripts::fn_string_length, kept)), 2)) {
            SetGlobal(
                save_temp,
                game::RunScript(vsl_Script_one_line_array, self, s.other, Real(0), Get(self, shutter_temp)),
                entry);
            ScSet(self, shutter_temp, -1);
        }
    }
    if (!Eq(ScNum(self, count), 3)) return;
    for (int32_t i = 0; i < kScrollDoorRecordEntries; ++i) {
        const ScriptValue pieces =
            game::RunScript(vsl_Script_one_line_array, self, s.other, Real(1),
                            GetGlobal(save_temp, static_cast<int32_t>(kScrollDoorRecordBase) + i));
        const int32_t count =
            static_cast<int32_t>(Num(Call(self, s.other, game::scripts::fn_array_length_1d, pieces)));
        for (int32_t j = 0; j < count; ++j) {
            ScriptValue piece;
            ScriptValue held = pieces;
            ScriptValue_GetIndexed(&piece, &held, j);
            const int32_t end = static_cast<int32_t>(
                Num(Call(self, s.other, game::scripts::fn_array_length_1d, Get(self, gim_shutter_array))));
            Set(self, gim_shutter_array, game::RunScript(vsl_Script_string_to_round, self, s.other, piece),
                end);
        }
    }
}

} // namespace game::ui
