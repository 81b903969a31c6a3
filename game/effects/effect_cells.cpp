// The cells of the effects folder (see effect_cells.h).
#include "game/effects/effect_cells.h"

namespace game::effects {

game::Var count("count"), alpha("alpha"), anim("anim"), gravity_C("gravity_C"), velocity_X("velocity_X"),
    velocity_C("velocity_C"), velocity_A("velocity_A"), move_speed("move_speed"), set_speed("set_speed"),
    set_dir("set_dir"), set_gravity("set_gravity"), first_on("first_on"), life("life"), cate("cate"),
    dir("dir"), attribute("attribute"), anim_speed("anim_speed"), anim_count("anim_count");

game::Var anim_end("anim_end"), not_stop("not_stop"), feed_out_mode("feed_out_mode"),
    set_speed_down("set_speed_down"), set_gravity_max("set_gravity_max"), depth_move("depth_move"),
    notdestroy("notdestroy"), life_alpha("life_alpha"), i_speed("i_speed"), i_angle("i_angle");

game::Var bomb_count("bomb_count"), bomb_count2("bomb_count2"), bomb_count3("bomb_count3"), is_big("is_big"),
    is_big_onetime("is_big_onetime");
game::Var yscale("yscale"), xscale("xscale"), shake_count("shake_count"), shake_size("shake_size");
game::Var ring("ring"), boss_ring("boss_ring");

game::Var set_color1("set_color1"), set_color2("set_color2"), set_wide("set_wide"),
    particle_array_x("particle_array_x"), particle_array_y("particle_array_y"), velo_x("velo_x"),
    velo_y("velo_y");

game::Var second_jump_mode("second_jump_mode");

game::Var rotate("rotate"), x_array("x_array"), y_array("y_array"), velo_array("velo_array"),
    grav_array("grav_array"), drop_count("drop_count"), end_count("end_count"), reverse("reverse"),
    second_hahen("second_hahen"), parent_ob("parent_ob"), ivent_end("ivent_end");

game::Var x_ran("x_ran"), y_ran("y_ran"), depth_mode("depth_mode"), set_g_MAX("set_g_MAX");

game::Var size("size"), x_velo("x_velo"), y_velo("y_velo"), color("color");

game::Var huwahuwa_round("huwahuwa_round"), huwahuwa_span("huwahuwa_span"), temp_x("temp_x"),
    temp_y("temp_y");

game::Var move_dir("move_dir"), not_collision("not_collision"), kabe_out("kabe_out");

game::Var drop("drop"), des_mode("des_mode"), y_set_bottom("y_set_bottom");

game::Var start_x("start_x"), start_y("start_y"), afterarray_x("afterarray_x"), afterarray_y("afterarray_y"),
    afterarray_scale("afterarray_scale"), color_r("color_r"), color_g("color_g"), color_b("color_b");
game::Var scale("scale"), move_y("move_y"), relative_x("relative_x"), relative_y("relative_y");

game::Var pause_ivent_count("pause_ivent_count"), xx("xx"), yy("yy"), loop_audio_16("loop_audio_16"),
    graphic_level("graphic_level"), steam_china("steam_china");

game::Builtin fn_event_inherited("event_inherited"), fn_sprite_get_number("sprite_get_number"),
    fn_ds_list_delete("ds_list_delete"), fn_ds_list_replace("ds_list_replace"),
    fn_colour_get_red("colour_get_red"), fn_colour_get_green("colour_get_green"),
    fn_colour_get_blue("colour_get_blue"), fn_draw_set_colour("draw_set_colour"),
    fn_draw_set_alpha("draw_set_alpha"), fn_draw_rectangle("draw_rectangle"), fn_draw_circle("draw_circle"),
    fn_draw_line_width("draw_line_width"), fn_draw_self("draw_self"), fn_surface_create("surface_create"),
    fn_surface_exists("surface_exists"), fn_surface_free("surface_free"),
    fn_surface_set_target("surface_set_target"), fn_surface_reset_target("surface_reset_target"),
    fn_draw_surface("draw_surface"), fn_gpu_set_blendmode("gpu_set_blendmode"), fn_shader_set("shader_set"),
    fn_shader_reset("shader_reset");

} // namespace game::effects
