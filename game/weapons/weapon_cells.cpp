// The weapons folder's cells (see weapon_cells.h).
#include "game/weapons/weapon_cells.h"

namespace game::weapons {

game::Var wp_attack_hit00("attack_hit00"), wp_enemy_hp("enemy_hp"), wp_invincible("invincible"),
    wp_attri_array("attri_array"), wp_damage_flash("damage_flash"), wp_dmage_shockwave("dmage_shockwave"),
    wp_damage_type("damage_type"), wp_impact_x("impact_x"), wp_impact_y("impact_y"),
    wp_not_damage_counter("not_damage_counter");

game::Var wp_atk_power("atk_power"), wp_sw_atk("sw_atk"), wp_sw_extra_attri("sw_extra_attri"),
    wp_sw_reach("sw_reach"), wp_sw_reach_temp("sw_reach_temp"), wp_sw_speed("sw_speed"), wp_sw_pose("sw_pose"),
    wp_attack_dir("attack_dir"), wp_ground_D("ground_D"), wp_gravity_C("gravity_C"), wp_knife_array("knife_array"),
    wp_bw_extra_attri("bw_extra_attri"), wp_bw_speed("bw_speed");
game::Var wp_atk_plus("atk_plus"), wp_xx("xx"), wp_yy("yy"), wp_dice_D("dice_D"), wp_dice_E("dice_E"),
    wp_attribute("attribute"), wp_count("count");

game::Var wp_loop_audio_1006("loop_audio_1006"), wp_loop_audio_03s("loop_audio_03s"),
    wp_loop_audio_03m("loop_audio_03m"), wp_loop_audio_03b("loop_audio_03b"), wp_loop_audio_40("loop_audio_40"),
    wp_loop_audio_1045("loop_audio_1045"), wp_counter_val("counter_val"), wp_counter_img("counter_img");

game::Var wp_i_speed("i_speed"), wp_i_angle("i_angle"), wp_life("life"), wp_life_alpha("life_alpha"),
    wp_notdestroy("notdestroy"), wp_set_dir("set_dir"), wp_set_speed_down("set_speed_down"),
    wp_set_speed("set_speed"), wp_move_speed("move_speed"), wp_anim("anim");

game::Var wp_watar_in("watar_in"), wp_wave_scale("wave_scale"), wp_xscale("xscale"),
    wp_suimen_power("suimen_power");

game::Var wp_dir("dir"), wp_image_dir("image_dir"), wp_s_rac("s_rac"), wp_point_x("point_x"),
    wp_point_y("point_y"), wp_serial_number("serial_number"), wp_des_anim("des_anim"),
    wp_bigattack_mode("bigattack_mode"), wp_throw_mode("throw_mode"), wp_throw_image("throw_image"),
    wp_throw_speed("throw_speed"), wp_throw_life("throw_life"), wp_throw_back_speed("throw_back_speed"),
    wp_throw_speed_change("throw_speed_change"), wp_throw_angle("throw_angle"),
    wp_throw_rot_speed("throw_rot_speed"), wp_throw_effect("throw_effect");

game::Var wp_back_mode("back_mode"), wp_gravity_X("gravity_X"), wp_rot_dir("rot_dir"), wp_rot_random("rot_random"),
    wp_x_velo("x_velo"), wp_second_angle("second_angle"), wp_second_rot("second_rot");

game::Var wp_bow_atk("bow_atk"), wp_bound("bound"), wp_bound_anim_count("bound_anim_count"),
    wp_bound_on("bound_on"), wp_bound_collision("bound_collision"), wp_bound_count("bound_count"),
    wp_bound_end("bound_end"), wp_bound_end_count("bound_end_count"), wp_stop("stop"),
    wp_collision_Tiles2("collision_Tiles2"), wp_collision_interval("collision_interval"),
    wp_interval_count("interval_count"), wp_drill_ring("drill_ring"), wp_afterarray_x("afterarray_x"),
    wp_afterarray_y("afterarray_y"), wp_hit_count("hit_count"), wp_combo_temp("combo_temp"),
    wp_ricochet("ricochet"), wp_arc_test_mode("arc_test_mode"), wp_arc_test_true("arc_test_true"),
    wp_sword_only("sword_only");
game::Var wp_bow_count("bow_count"), wp_combo("combo"), wp_combo_count("combo_count"),
    wp_not_hit_count("not_hit_count"), wp_double_count("double_count"), wp_triple_count("triple_count"),
    wp_quadruple_count("quadruple_count"), wp_quintuple_count("quintuple_count"), wp_game_over("game_over"),
    wp_mag_array("mag_array"), wp_mag_count("mag_count");

game::BuiltinVar wp_instance_count("instance_count"), wp_instance_id("instance_id");

game::Builtin wpf_event_inherited("event_inherited"), wpf_point_distance("point_distance"),
    wpf_draw_set_alpha("draw_set_alpha"), wpf_draw_line("draw_line"), wpf_draw_self("draw_self"), wpf_array_create("array_create");

} // namespace game::weapons
