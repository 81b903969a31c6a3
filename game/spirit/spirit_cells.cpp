// The spirit folder's cells (see spirit_cells.h).
#include "game/spirit/spirit_cells.h"

namespace game::spirit {

game::Var sp_count("count"), sp_xpos("xpos"), sp_ypos("ypos"), sp_line_mode("line_mode"),
    sp_line_scale("line_scale"), sp_line_on("line_on"), sp_line_back("line_back"),
    sp_line_back_count("line_back_count"), sp_line_count("line_count"), sp_attribute("attribute"),
    sp_destroy("destroy"), sp_destroy_scale("destroy_scale"), sp_appearance_scale("appearance_scale"),
    sp_attack_mode("attack_mode"), sp_attack_count("attack_count"), sp_attack_count2("attack_count2"),
    sp_attack_search("attack_search"), sp_attack_enemy("attack_enemy"), sp_attack_on("attack_on"),
    sp_attack_on_count("attack_on_count"), sp_attack_interval("attack_interval"), sp_ex_action("ex_action"),
    sp_set_dir("set_dir"), sp_line_ob("line_ob"), sp_spd("spd"), sp_ns_span("ns_span"),
    sp_huwahuwa_round("huwahuwa_round"), sp_attack_bool("attack_bool");

game::Var sp_des_anim("des_anim"), sp_drill_ring("drill_ring"), sp_collision_Tiles("collision_Tiles"),
    sp_on_air("on_air");

game::Var sp_move_speed("move_speed"), sp_temp_x("temp_x"), sp_temp_y("temp_y"),
    sp_huwahuwa_count("huwahuwa_count"), sp_afterarray_x("afterarray_x"), sp_afterarray_y("afterarray_y"),
    sp_move_dis_x("move_dis_x"), sp_move_dis_y("move_dis_y"), sp_color("color"), sp_hontai_back("hontai_back"),
    sp_side_move("side_move"), sp_destroy_count("destroy_count");

game::Var sp_anim("anim"), sp_dir("dir"), sp_image_dir("image_dir"), sp_destination_dir("destination_dir"),
    sp_onetime_bool("onetime_bool"), sp_col_on("col_on"), sp_fit_ob_id("fit_ob_id"), sp_exaction("exaction"),
    sp_slow_speed("slow_speed");

game::Var sp_player_dir("player_dir"), sp_fighting_true("fighting_true"), sp_atk_power("atk_power"),
    sp_pause("pause"), sp_xx("xx"), sp_yy("yy"), sp_player_level("player_level"), sp_atk_plus("atk_plus"),
    sp_ignore_A("ignore_A"), sp_exitem_A("exitem_A"), sp_exitem_B("exitem_B"), sp_loop_audio_02("loop_audio_02"),
    sp_loop_audio_03("loop_audio_03"), sp_loop_audio_1006("loop_audio_1006"),
    sp_audio_03_overlap("audio_03_overlap");

game::Var sp_invincible("invincible"), sp_attri_array("attri_array"), sp_enemy_hp("enemy_hp"),
    sp_damage_flash("damage_flash"), sp_dmage_shockwave("dmage_shockwave"), sp_damage_type("damage_type"),
    sp_not_damage_counter("not_damage_counter"), sp_serial_number("serial_number"), sp_counter_val("counter_val"),
    sp_counter_img("counter_img");

game::BuiltinVar spv_instance_count("instance_count"), spv_instance_id("instance_id");
game::Builtin spf_event_inherited("event_inherited"), spf_point_distance("point_distance"),
    spf_array_create("array_create"), spf_gpu_set_fog("gpu_set_fog"), spf_draw_set_colour("draw_set_colour"),
    spf_draw_line_width("draw_line_width"), spf_draw_circle("draw_circle"), spf_draw_self("draw_self");

} // namespace game::spirit
