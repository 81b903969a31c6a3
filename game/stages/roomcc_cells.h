// The variables that the room creation codes of the four stage rooms give
// their placed instances, one set of cells for all four files.
#pragma once

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"

namespace game::roomcc {

extern game::Var rc_attri_array, rc_attribute, rc_end_ob, rc_face_dir, rc_face_number, rc_fit_mode, rc_front_mode,
    rc_installation_mode, rc_item_number, rc_move_array, rc_rope_array, rc_rot_dir, rc_rot_dis, rc_serial_number,
    rc_set_dir, rc_set_virtual_top, rc_start_angle, rc_xpos, rc_xscale, rc_y_dis, rc_ypos, rc_yscale;

} // namespace game::roomcc
