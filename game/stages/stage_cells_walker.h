// The cell walker shared by the stage controllers, with the rest of what
// every controller does the same way: its start (the Create), counting the
// room's steps and pinning the room's backdrop layer to the view. A stage room is cut
// into screen-sized cells, each named by a letter; when the camera enters a
// cell with another letter, the controller empties the previous cell (every
// instance of the objects on its clear list, placed ones included, in list
// order) and fills the new one from its spawn table.
//
// A spawn table is data: two groups of rows, group 1 before group 2. Rows of
// one letter follow each other and form that letter's block; each row
// creates one instance at the table's depth, or at a depth of its own, and
// then sets the listed variables on it, left to right. A setting is a
// number, a new array, or the id of the instance the row before created
// (the end piece of a shutter links the anchor of its own block this way).
// A row may ask for a slot of the global save array to be "1" before it is
// created (the cells behind the rock switch).
//
// Reads: the scroll's map_string (the camera's letter), the controller's
// map_string_temp (the settled one), save_temp for guarded rows.
// Writes: the controller's counters, flags and cell records (its Create),
// map_change, map_string_temp, room_count and blackcount; the variables the
// table names, on the instances it creates.
// Must stay true: the clear list destroys before anything is created; rows
// run in table order; letters compare exactly ("b" is not "B").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "engine/Code/Code_Game.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::stages {

struct CellSetting {
    enum class Kind { Number, Array, PreviousInstance };
    const VarCell* var;
    Kind kind;
    std::vector<double> values;
};
inline CellSetting SetNumber(const VarCell& var, double value) {
    return {&var, CellSetting::Kind::Number, {value}};
}
inline CellSetting SetArray(const VarCell& var, std::vector<double> values) {
    return {&var, CellSetting::Kind::Array, std::move(values)};
}
inline CellSetting SetPrevious(const VarCell& var) {
    return {&var, CellSetting::Kind::PreviousInstance, {}};
}

struct CellSpawn {
    const char* cell;
    int32_t object;
    double x, y;
    std::vector<CellSetting> settings = {};
    // A save_temp slot that must hold "1" for the row to run, or -1.
    int32_t requiredSlot = -1;
    // The row's own depth in place of the table's.
    std::optional<double> depth = std::nullopt;
};

struct StageCells {
    std::vector<int32_t> clearList;
    std::vector<CellSpawn> group1;
    std::vector<CellSpawn> group2;
    double depth = 500;
    // What the controller does before the clear list runs, or nothing.
    void (*beforeClear)(Ev& e) = nullptr;
};

// Destroys every instance of each object of the clear list, in list order
// (after the table's beforeClear).
void ClearCell(Ev& e, const StageCells& cells);
// Creates the blocks of the letter, group 1 then group 2.
void SpawnCell(Ev& e, const StageCells& cells, const ScriptValue& letter);
// The controller's Create: a full black veil (blackcount 100), no step
// counted, its corner of the world map (column, row), no cell seen yet and
// every event flag down: the listed ones 0, the two records of the cell a
// message was shown in "". Its depth (0) is set before the flags or, with
// depthLast, after them.
void StartController(Event& e, double column, double row, std::initializer_list<const VarCell*> flags,
                     bool depthLast);
// The controller's cell test, once a step: map_change is 1 for the step in
// which the scroll's letter differs from the settled one; the letter then
// settles, the previous cell is emptied and the new one filled.
void CellChange(Ev& e, const StageCells& cells);
// The controller's step count (room_count) goes up by one; on the room's
// first step the black veil (blackcount) lifts.
void StepCounter(Ev& e);

// The room's backdrop layer ("Background"), and its pinning to the corner
// of the camera's view (layer_x, layer_y), for a controller's Draw.
ScriptValue BackdropLayer(Ev& e);
void PinToView(Ev& e, const ScriptValue& layer);

} // namespace game::stages
