// The room creation codes of the four stage rooms: the variables they give
// their placed instances, one set of cells for all four files, and the one
// routine every code runs. A code is a row of statements, each a variable
// and the number it is given or the entries of the array literal it is
// given; KK_ROOM_CODE writes the row out as the code table's function:
//
//   // A rope shutter: a rope of 3 stretches to anchor 100086.
//   KK_ROOM_CODE(stage00, 5, {rope_array, {0, -80, -224, 0, 0, 48}}, {end_ob, 100086})
//
// is vsl_RoomCC_stage00_5_Create, which gives rope_array a new array at
// line 1 and end_ob the number at line 2.
//
// Must stay true: the statements run in row order, statement k at line k
// of the code's call-stack record; every array literal is a fresh array,
// never shared with another instance.
#pragma once

#include <initializer_list>

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

namespace game::roomcc {

using namespace game::scripts;

extern game::Var face_dir, face_number, fit_mode, installation_mode, move_array, rot_dis, set_virtual_top,
    start_angle;

// One statement of a room creation code: var = number, or var = [entries].
struct Statement {
    Statement(const VarCell& var_, double number_) : var(&var_), number(number_) {}
    Statement(const VarCell& var_, std::initializer_list<double> entries_)
        : var(&var_), entries(entries_), array(true) {}
    const VarCell* var;
    double number = 0;
    std::initializer_list<double> entries = {};
    bool array = false;
};

// Runs one room creation code on the instance of its context.
void RunCode(Event& e, std::initializer_list<Statement> code);

} // namespace game::roomcc

// The creation code of placed instance n of the room: an extern "C"
// function of the code table (it binds by name), run with no other.
#define KK_ROOM_CODE(room, n, ...)                                                                           \
    extern "C" void vsl_RoomCC_##room##_##n##_Create(CInstance* self, CInstance*) {                          \
        Event e(self, nullptr, __func__);                                                                    \
        game::roomcc::RunCode(e, {__VA_ARGS__});                                                             \
    }
