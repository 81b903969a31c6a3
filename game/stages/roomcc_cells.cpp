// The cells and the routine of the room creation codes (see roomcc_cells.h).
#include "game/stages/roomcc_cells.h"

#include "game/stages/stage_events.h"

namespace game::roomcc {

// Gives the stage rows their shared variable cells and turns each row into assignments on one
// instance.
game::Var face_dir("face_dir"), face_number("face_number"), fit_mode("fit_mode"),
    installation_mode("installation_mode"), move_array("move_array"), rot_dis("rot_dis"),
    set_virtual_top("set_virtual_top"), start_angle("start_angle");

void RunCode(Event& e, std::initializer_list<Statement> code) {
    int32_t line = 1;
    for (const Statement& statement : code) {
        // Set before the assignment, so the record names this statement while it runs.
        e.line(line++);
        if (statement.array) {
            // The entries view temporaries of the caller's row, gone once the RunCode expression
            // ends.
            e[*statement.var] = game::stages::NumberArray(statement.entries);
        } else {
            e[*statement.var] = statement.number;
        }
    }
}

} // namespace game::roomcc
