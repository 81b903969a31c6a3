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
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_cells.h"
#include "game/ui/scroll_step.h"

using namespace vsl;

namespace game::ui::scroll_step_cells {
using namespace game::scripts;

constexpr double kVisitedBase = 300;
constexpr double kDoorRecordBase = 136;
constexpr int32_t kDoorRecordEntries = 6;
constexpr int32_t kAreaScan = 10;

// How many cells past the camera's, in steps of (dc, dr), keep its letter
// (at most ten).
int32_t SameLetter(ScrollStep& e, double dc, double dr) {
    int32_t k = 0;
    for (; k < kAreaScan; ++k)
        if (!Equal(Scroll_Letter(e, e.camCol + dc * (1 + k), e.camRow + dr * (1 + k)), e.cellLetter)) break;
    return k;
}

} // namespace game::ui::scroll_step_cells

namespace game::ui {

// A newly entered cell is marked visited once, and the map redrawn.
void Scroll_VisitedRecord(ScrollStep& e) {
    using namespace game::ui::scroll_step_cells;
    e[writing_true] = 0;
    if (Le(e[count], 5)) {
        e[map_string_temp] = e.cellLetter;
        return;
    }
    if (Eq(e[writing_map], e.cellIndex)) return;
    const int32_t entry = static_cast<int32_t>(kVisitedBase + e.cellIndex);
    if (!Equal(global[save_temp][entry], Text("1"))) {
        global[save_temp][entry] = "1";
        e[writing_true] = 1;
        e.of(obj_scroll)[surf_true] = 0;
    }
    e[writing_map] = e.cellIndex;
}

// The heroine's cell once the camera's letter is settled, and the settled
// letter for the stage controllers.
void Scroll_MapPoint(ScrollStep& e) {
    using namespace game::ui::scroll_step_cells;
    if (Equal(e.cellLetter, e[map_string_temp])) {
        e[map_point_x] = e.heroCol;
        e[map_point_y] = e.heroRow;
    }
    e[map_string] = e[map_string_temp];
}

// After a change of letter: the room-pixel centres of the area's outermost
// cells in line with the camera's, for the backgrounds and the stage props.
void Scroll_AreaLimits(ScrollStep& e) {
    using namespace game::ui::scroll_step_cells;
    if (!Eq(e[room_width_chacke], 1)) return;
    const int32_t right = SameLetter(e, 1, 0);
    e[right_room_end] = (e.camCol + right - e.startX) * kScrollCellWidth + kScrollCellWidth / 2;
    const int32_t left = SameLetter(e, -1, 0);
    e[left_room_end] = (e.camCol - left - e.startX) * kScrollCellWidth + kScrollCellWidth / 2;
    const int32_t down = SameLetter(e, 0, 1);
    e[bottom_room_end] = (e.camRow + down - e.startY) * kScrollCellHeight + kScrollCellHeight / 2;
    const int32_t up = SameLetter(e, 0, -1);
    e[top_room_end] = (e.camRow - up - e.startY) * kScrollCellHeight + kScrollCellHeight / 2;
    e[room_width_chacke] = 0;
}

// In the room's second step this stage's door record is stored unless one
// is kept already; in its third every stage's records are read back into
// one flat list for the world map.
void Scroll_DoorRecords(ScrollStep& e) {
    using namespace game::ui::scroll_step_cells;
    if (Eq(e[count], 2)) {
        const int32_t entry = static_cast<int32_t>(kDoorRecordBase + e[bv_room] - kScrollFirstStageRoom);
        const ScriptValue kept = global[save_temp][entry];
        if (Lt(Num(e.call(game::scripts::fn_string_length, kept)), 2)) {
            global[save_temp][entry] = e.script(vsl_Script_one_line_array, 0, e[shutter_temp]);
            e[shutter_temp] = -1;
        }
    }
    if (!Eq(e[count], 3)) return;
    for (int32_t i = 0; i < kDoorRecordEntries; ++i) {
        const CValue pieces = e.script(vsl_Script_one_line_array, 1,
                                       global[save_temp][static_cast<int32_t>(kDoorRecordBase) + i]);
        const int32_t count = static_cast<int32_t>(Num(e.call(game::scripts::fn_array_length_1d, pieces)));
        for (int32_t j = 0; j < count; ++j) {
            ScriptValue piece;
            ScriptValue held = pieces;
            ScriptValue_GetIndexed(&piece, &held, j);
            const int32_t end =
                static_cast<int32_t>(Num(e.call(game::scripts::fn_array_length_1d, e[gim_shutter_array])));
            e[gim_shutter_array][end] = e.script(vsl_Script_string_to_round, piece);
        }
    }
}

} // namespace game::ui
