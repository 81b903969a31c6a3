// The variables that the room creation codes of the four stage rooms give
// their placed instances, one set of cells for all four files.
#pragma once

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"

namespace game::roomcc {

using namespace game::scripts;

extern game::Var face_dir, face_number, fit_mode, installation_mode, move_array, rot_dis, set_virtual_top,
    start_angle;

} // namespace game::roomcc
