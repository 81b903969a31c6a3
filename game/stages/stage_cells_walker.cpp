#include "game/stages/stage_cells_walker.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::stages {

namespace {

bool RowRuns(const CellSpawn& row, const ScriptValue& letter) {
    if (letter.Kind() != VALUE_STRING || !Equal(Text(row.cell), letter)) return false;
    return row.requiredSlot < 0 || Equal(GetGlobal(game::scripts::save_temp, row.requiredSlot), Text("1"));
}

void SpawnGroup(Ev& e, const std::vector<CellSpawn>& rows, double depth, const ScriptValue& letter) {
    int32_t previous = game::scripts::kNoOne;
    for (const CellSpawn& row : rows) {
        if (!RowRuns(row, letter)) continue;
        const int32_t made = e.create(row.x, row.y, depth, row.object);
        for (const CellSetting& s : row.settings) {
            switch (s.kind) {
            case CellSetting::Kind::Number:
                SetOf(made, *s.var, Real(s.values.front()));
                break;
            case CellSetting::Kind::Array: {
                ScriptValue array = game::ArrayLiteral({});
                int32_t index = 0;
                for (double v : s.values) {
                    const ScriptValue item = Real(v);
                    ScriptValue_SetIndexed(&array, &item, index++);
                }
                e.of(made)[*s.var] = array;
                break;
            }
            case CellSetting::Kind::PreviousInstance:
                SetOf(made, *s.var, Real(previous));
                break;
            }
        }
        previous = made;
    }
}

} // namespace

void ClearCell(Ev& e, const StageCells& cells) {
    for (int32_t object : cells.clearList)
        e.call(game::scripts::fn_instance_destroy, object);
}

void SpawnCell(Ev& e, const StageCells& cells, const ScriptValue& letter) {
    SpawnGroup(e, cells.group1, cells.depth, letter);
    SpawnGroup(e, cells.group2, cells.depth, letter);
}

} // namespace game::stages
