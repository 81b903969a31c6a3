// The cell walker, the step counter and the backdrop pinning of the stage
// controllers (see stage_cells_walker.h).
#include "game/stages/stage_cells_walker.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage_events.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages::stage_cells_walker {
using namespace game::scripts;

game::Var blackcount("blackcount"), map_change("map_change"), load_anim("load_anim");

// The kind test comes first, so a letter that is not a string matches no row. A slot number of 0
// or more is then looked up; the default of -1 skips the lookup.
bool RowRuns(const CellSpawn& row, const ScriptValue& letter) {
    if (letter.Kind() != VALUE_STRING || !Equal(Text(row.cell), letter)) return false;
    return row.requiredSlot < 0 || SlotSet(row.requiredSlot);
}

void SpawnGroup(Ev& e, const std::vector<CellSpawn>& rows, double depth, const ScriptValue& letter) {
    // Starts anew for each call, so a PreviousInstance setting cannot link a group 2 row to an
    // instance of group 1; on a block's first created row it yields kNoOne.
    int32_t previous = kNoOne;
    for (const CellSpawn& row : rows) {
        // A skipped row leaves previous as it was. If the middle one of three rows is held back by
        // its slot, the third links to the first.
        if (!RowRuns(row, letter)) continue;
        const int32_t made = e.create(row.x, row.y, row.depth.value_or(depth), row.object);
        for (const CellSetting& setting : row.settings) {
            switch (setting.kind) {
            case CellSetting::Kind::Number:
                // front() needs at least one value; SetNumber supplies exactly one.
                e.of(made)[*setting.var] = setting.values.front();
                break;
            case CellSetting::Kind::Array:
                e.of(made)[*setting.var] = NumberArray(setting.values);
                break;
            case CellSetting::Kind::PreviousInstance:
                e.of(made)[*setting.var] = previous;
                break;
            }
        }
        previous = made;
    }
}

} // namespace game::stages::stage_cells_walker

namespace game::stages {

void ClearCell(Ev& e, const StageCells& cells) {
    using namespace game::stages::stage_cells_walker;
    if (cells.beforeClear != nullptr) cells.beforeClear(e);
    for (int32_t object : cells.clearList)
        e.call(fn_instance_destroy, object);
}

void SpawnCell(Ev& e, const StageCells& cells, const ScriptValue& letter) {
    using namespace game::stages::stage_cells_walker;
    SpawnGroup(e, cells.group1, cells.depth, letter);
    SpawnGroup(e, cells.group2, cells.depth, letter);
}

void StartController(Event& e, double column, double row, std::initializer_list<const VarCell*> flags,
                     bool depthLast) {
    using namespace game::stages::stage_cells_walker;
    e.line(1);
    e[blackcount] = 100;
    // Works as a pair with the veil above: StepCounter raises this to 1 on the first unpaused step
    // and clears blackcount there.
    e[room_count] = 0;
    e[stage_start_x] = column;
    e[stage_start_y] = row;
    e[map_string_temp] = "";
    e[map_change] = 0;
    e[load_anim] = 0;
    if (!depthLast) e[bv_depth] = 0;
    e.line(2);
    for (const VarCell* flag : flags)
        e[*flag] = 0;
    // These two hold a cell's letter, not a number, so they stay out of the zeroing loop.
    // SkillTutorial compares them with map_string_temp.
    e[ivent_bool14b] = "";
    e[ivent_bool17b] = "";
    if (depthLast) e[bv_depth] = 0;
}

void CellChange(Ev& e, const StageCells& cells) {
    using namespace game::stages::stage_cells_walker;
    e[map_change] = 0;
    if (Exists(e.self, obj_scroll)) {
        const ScriptValue letter = e.of(obj_scroll)[map_string];
        if (!Equal(e[map_string_temp], letter)) {
            e[map_change] = 1;
            // The letter settles before the clearing and filling, so beforeClear and every later
            // InCell test of this step already see the new cell.
            e[map_string_temp] = letter;
        }
    }
    // Without a scroll object map_change stays 0, and the current cell is left standing.
    if (!Eq(e[map_change], 1)) return;
    ClearCell(e, cells);
    SpawnCell(e, cells, e[map_string_temp]);
}

void StepCounter(Ev& e) {
    using namespace game::stages::stage_cells_walker;
    e[room_count] += 1;
    // Testing for exactly 1 clears the veil a single time, so a black-out that raises blackcount
    // later in the stage is not wiped.
    if (Eq(e[room_count], 1)) e[blackcount] = 0;
}

ScriptValue BackdropLayer(Ev& e) {
    using namespace game::stages::stage_cells_walker;
    return e.call(fn_layer_get_id, "Background");
}

void PinToView(Ev& e, const ScriptValue& layer) {
    using namespace game::stages::stage_cells_walker;
    // The position is read afresh from the camera of view 0, so the layer follows the view only if
    // this runs at every draw.
    const ScriptValue camera = e[bv_view_camera][0];
    e.call(fn_layer_x, layer, e.call(fn_camera_get_view_x, camera));
    e.call(fn_layer_y, layer, e.call(fn_camera_get_view_y, camera));
}

} // namespace game::stages
