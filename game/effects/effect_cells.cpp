// The cells of the effects folder (see effect_cells.h).
#include "game/effects/effect_cells.h"

namespace game::effects {

game::Var set_gravity("set_gravity");

// A different name from set_g_MAX below, so the two cells reach separate variables and can't stand
// in for each other.
game::Var set_gravity_max("set_gravity_max"), depth_move("depth_move");

// After a sound request bomb_maker sets bomb_count3 to -10, so at slow_speed 1 the next request
// comes 12 steps later, when it reaches 2.
game::Var bomb_count3("bomb_count3"), is_big_onetime("is_big_onetime"), shake_size("shake_size"),
    ring("ring"), boss_ring("boss_ring");

game::Var set_color1("set_color1"), set_color2("set_color2"), set_wide("set_wide"),
    particle_array_x("particle_array_x"), particle_array_y("particle_array_y"), velo_x("velo_x"),
    velo_y("velo_y");

game::Var second_jump_mode("second_jump_mode");

game::Var rotate("rotate"), velo_array("velo_array"), grav_array("grav_array"), drop_count("drop_count"),
    reverse("reverse"), second_hahen("second_hahen"), parent_ob("parent_ob"), ivent_end("ivent_end");

// The cap is tested before set_gravity is added, so gravity_C can end up to one increment above
// set_g_MAX.
game::Var x_ran("x_ran"), y_ran("y_ran"), depth_mode("depth_mode"), set_g_MAX("set_g_MAX");

game::Var not_collision("not_collision"), kabe_out("kabe_out");

game::Var des_mode("des_mode");

game::Var afterarray_scale("afterarray_scale"), color_r("color_r"), color_g("color_g"), color_b("color_b"),
    relative_x("relative_x"), relative_y("relative_y");

// Deleting shifts later entries down one index, so effect_draw must delete the same index from all
// ten lists.
game::Builtin fn_ds_list_delete("ds_list_delete"), fn_ds_list_replace("ds_list_replace"),
    fn_colour_get_red("colour_get_red"), fn_colour_get_green("colour_get_green"),
    fn_colour_get_blue("colour_get_blue");

} // namespace game::effects
