// The cells of the effects folder (see effect_cells.h).
#include "game/effects/effect_cells.h"

namespace game::effects {

game::Var fx_count("count"), fx_alpha("alpha"), fx_anim("anim"), fx_gravity_C("gravity_C"),
    fx_velocity_X("velocity_X"), fx_velocity_C("velocity_C"), fx_velocity_A("velocity_A"),
    fx_move_speed("move_speed"), fx_set_speed("set_speed"), fx_set_dir("set_dir"),
    fx_set_gravity("set_gravity"), fx_first_on("first_on"), fx_life("life"), fx_cate("cate"), fx_dir("dir"),
    fx_attribute("attribute"), fx_anim_speed("anim_speed"), fx_anim_count("anim_count");

game::Var fx_anim_end("anim_end"), fx_not_stop("not_stop"), fx_feed_out_mode("feed_out_mode"),
    fx_set_speed_down("set_speed_down"), fx_set_gravity_max("set_gravity_max"), fx_depth_move("depth_move"),
    fx_notdestroy("notdestroy"), fx_life_alpha("life_alpha"), fx_i_speed("i_speed"), fx_i_angle("i_angle");

game::Var fx_bomb_count("bomb_count"), fx_bomb_count2("bomb_count2"), fx_bomb_count3("bomb_count3"),
    fx_is_big("is_big"), fx_is_big_onetime("is_big_onetime");
game::Var fx_yscale("yscale"), fx_xscale("xscale"), fx_shake_count("shake_count"),
    fx_shake_size("shake_size");
game::Var fx_ring("ring"), fx_boss_ring("boss_ring");

game::Var fx_set_color1("set_color1"), fx_set_color2("set_color2"), fx_set_wide("set_wide"),
    fx_particle_array_x("particle_array_x"), fx_particle_array_y("particle_array_y"), fx_velo_x("velo_x"),
    fx_velo_y("velo_y");

game::Var fx_second_jump_mode("second_jump_mode");

game::Var fx_rotate("rotate"), fx_x_array("x_array"), fx_y_array("y_array"), fx_velo_array("velo_array"),
    fx_grav_array("grav_array"), fx_drop_count("drop_count"), fx_end_count("end_count"),
    fx_reverse("reverse"), fx_second_hahen("second_hahen"), fx_parent_ob("parent_ob"),
    fx_ivent_end("ivent_end");

game::Var fx_x_ran("x_ran"), fx_y_ran("y_ran"), fx_depth_mode("depth_mode"), fx_set_g_MAX("set_g_MAX");

game::Var fx_size("size"), fx_x_velo("x_velo"), fx_y_velo("y_velo"), fx_color("color");

game::Var fx_huwahuwa_round("huwahuwa_round"), fx_huwahuwa_span("huwahuwa_span"), fx_temp_x("temp_x"),
    fx_temp_y("temp_y");

game::Var fx_move_dir("move_dir"), fx_not_collision("not_collision"), fx_kabe_out("kabe_out");

game::Var fx_drop("drop"), fx_des_mode("des_mode"), fx_y_set_bottom("y_set_bottom");

game::Var fx_start_x("start_x"), fx_start_y("start_y"), fx_afterarray_x("afterarray_x"),
    fx_afterarray_y("afterarray_y"), fx_afterarray_scale("afterarray_scale"), fx_color_r("color_r"),
    fx_color_g("color_g"), fx_color_b("color_b");
game::Var fx_scale("scale"), fx_move_y("move_y"), fx_relative_x("relative_x"), fx_relative_y("relative_y");

game::Var fxo_pause_ivent_count("pause_ivent_count"), fxo_xx("xx"), fxo_yy("yy"),
    fxo_loop_audio_16("loop_audio_16"), fxo_graphic_level("graphic_level"), fxo_steam_china("steam_china");

game::Builtin fxf_event_inherited("event_inherited"), fxf_sprite_get_number("sprite_get_number"),
    fxf_ds_list_delete("ds_list_delete"), fxf_ds_list_replace("ds_list_replace"),
    fxf_colour_get_red("colour_get_red"), fxf_colour_get_green("colour_get_green"),
    fxf_colour_get_blue("colour_get_blue"), fxf_draw_set_colour("draw_set_colour"),
    fxf_draw_set_alpha("draw_set_alpha"), fxf_draw_rectangle("draw_rectangle"),
    fxf_draw_circle("draw_circle"), fxf_draw_line_width("draw_line_width"), fxf_draw_self("draw_self"),
    fxf_surface_create("surface_create"), fxf_surface_exists("surface_exists"),
    fxf_surface_free("surface_free"), fxf_surface_set_target("surface_set_target"),
    fxf_surface_reset_target("surface_reset_target"), fxf_draw_surface("draw_surface"),
    fxf_gpu_set_blendmode("gpu_set_blendmode"), fxf_shader_set("shader_set"),
    fxf_shader_reset("shader_reset");

} // namespace game::effects
