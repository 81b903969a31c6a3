// The cells of the room creation codes (see roomcc_cells.h).
#include "game/stages/roomcc_cells.h"

namespace game::roomcc {

game::Var rc_attri_array("attri_array"), rc_attribute("attribute"), rc_end_ob("end_ob"), rc_face_dir("face_dir"),
    rc_face_number("face_number"), rc_fit_mode("fit_mode"), rc_front_mode("front_mode"),
    rc_installation_mode("installation_mode"), rc_item_number("item_number"), rc_move_array("move_array"),
    rc_rope_array("rope_array"), rc_rot_dir("rot_dir"), rc_rot_dis("rot_dis"), rc_serial_number("serial_number"),
    rc_set_dir("set_dir"), rc_set_virtual_top("set_virtual_top"), rc_start_angle("start_angle"), rc_xpos("xpos"),
    rc_xscale("xscale"), rc_y_dis("y_dis"), rc_ypos("ypos"), rc_yscale("yscale");

} // namespace game::roomcc
