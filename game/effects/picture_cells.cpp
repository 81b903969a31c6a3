// The cells of the pictures (see picture_cells.h).
#include "game/effects/picture_cells.h"

namespace game::effects {

// Each cell is defined once here and declared extern in picture_cells.h; a new one needs both, or
// the files that use it fail to link.
game::Var af_sur("af_sur"), af_sur2("af_sur2"), erase("erase"), surf_count("surf_count"),
    surf_count2("surf_count2");
game::Var self_surf("self_surf"), self_surf2("self_surf2"), self_surf3("self_surf3"), shad_A("shad_A"),
    shad_B("shad_B"), shad_C("shad_C");
game::Var return_count("return_count"), move_rot("move_rot");

game::Builtin fn_new_array("@@NewVSLArray@@");

} // namespace game::effects
