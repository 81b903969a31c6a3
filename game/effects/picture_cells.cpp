// The cells of the pictures (see picture_cells.h).
#include "game/effects/picture_cells.h"

namespace game::effects {

game::Var fx_af_sur("af_sur"), fx_af_sur2("af_sur2"), fx_erase("erase"), fx_surf_count("surf_count"),
    fx_surf_count2("surf_count2");
game::Var fx_self_surf("self_surf"), fx_self_surf2("self_surf2"), fx_self_surf3("self_surf3"),
    fx_shad_A("shad_A"), fx_shad_B("shad_B"), fx_shad_C("shad_C"), fx_effect_count("effect_count"),
    fx_first_color("first_color"), fx_second_color("second_color");
game::Var fx_yugami_array("yugami_array"), fx_yugami_array_x("yugami_array_x"),
    fx_yugami_array_r("yugami_array_r"), fx_yugami_create("yugami_create"),
    fx_yugami_interval("yugami_interval"), fx_yugami_count("yugami_count"), fx_yugami_alpha("yugami_alpha"),
    fx_return_mode("return_mode"), fx_return_count("return_count");
game::Var fx_master_ob("master_ob"), fx_move_rot("move_rot"), fx_warp_alpha("warp_alpha");

game::Var fxo_player_surface("player_surface"), fxo_make_colors("make_colors"),
    fxo_outline_true("outline_true"), fxo_outline("outline"), fxo_stop("stop"), fxo_maguma_on("maguma_on"),
    fxo_mp("mp");

game::Builtin fxf_draw_surface_ext("draw_surface_ext"), fxf_draw_surface_part_ext("draw_surface_part_ext"),
    fxf_gpu_set_fog("gpu_set_fog"), fxf_gpu_set_blendmode_ext("gpu_set_blendmode_ext"),
    fxf_draw_clear_alpha("draw_clear_alpha"), fxf_point_distance("point_distance"), fxf_floor("floor"),
    fxf_new_array("@@NewVSLArray@@");

} // namespace game::effects
