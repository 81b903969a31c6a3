// The cells of the room creation codes (see roomcc_cells.h).
#include "game/stages/roomcc_cells.h"

namespace game::roomcc {

game::Var face_dir("face_dir"), face_number("face_number"), fit_mode("fit_mode"),
    installation_mode("installation_mode"), move_array("move_array"), rot_dis("rot_dis"),
    set_virtual_top("set_virtual_top"), start_angle("start_angle");

} // namespace game::roomcc
