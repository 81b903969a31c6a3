// The weapons folder's cells (see weapon_cells.h).
#include "game/weapons/weapon_cells.h"

namespace game::weapons {

game::Var attack_hit00("attack_hit00"), enemy_hp("enemy_hp"), invincible("invincible"),
    attri_array("attri_array"), damage_flash("damage_flash"), dmage_shockwave("dmage_shockwave"),
    damage_type("damage_type"), impact_x("impact_x"), impact_y("impact_y"),
    not_damage_counter("not_damage_counter");

game::Var atk_power("atk_power"), sw_atk("sw_atk"), sw_extra_attri("sw_extra_attri"), sw_reach("sw_reach"),
    sw_reach_temp("sw_reach_temp"), sw_speed("sw_speed"), sw_pose("sw_pose"), attack_dir("attack_dir"),
    ground_D("ground_D"), gravity_C("gravity_C"), knife_array("knife_array"),
    bw_extra_attri("bw_extra_attri"), bw_speed("bw_speed");
game::Var atk_plus("atk_plus"), xx("xx"), yy("yy"), dice_D("dice_D"), dice_E("dice_E"),
    attribute("attribute"), count("count");

game::Var loop_audio_1006("loop_audio_1006"), loop_audio_03s("loop_audio_03s"),
    loop_audio_03m("loop_audio_03m"), loop_audio_03b("loop_audio_03b"), loop_audio_40("loop_audio_40"),
    loop_audio_1045("loop_audio_1045"), counter_val("counter_val"), counter_img("counter_img");

game::Var i_speed("i_speed"), i_angle("i_angle"), life("life"), life_alpha("life_alpha"),
    notdestroy("notdestroy"), set_dir("set_dir"), set_speed_down("set_speed_down"), set_speed("set_speed"),
    move_speed("move_speed"), anim("anim");

game::Var watar_in("watar_in"), wave_scale("wave_scale"), xscale("xscale"), suimen_power("suimen_power");

game::Var dir("dir"), image_dir("image_dir"), s_rac("s_rac"), point_x("point_x"), point_y("point_y"),
    serial_number("serial_number"), des_anim("des_anim"), bigattack_mode("bigattack_mode"),
    throw_mode("throw_mode"), throw_image("throw_image"), throw_speed("throw_speed"),
    throw_life("throw_life"), throw_back_speed("throw_back_speed"), throw_speed_change("throw_speed_change"),
    throw_angle("throw_angle"), throw_rot_speed("throw_rot_speed"), throw_effect("throw_effect");

game::Var back_mode("back_mode"), gravity_X("gravity_X"), rot_dir("rot_dir"), rot_random("rot_random"),
    x_velo("x_velo"), second_angle("second_angle"), second_rot("second_rot");

game::Var bow_atk("bow_atk"), bound("bound"), bound_anim_count("bound_anim_count"), bound_on("bound_on"),
    bound_collision("bound_collision"), bound_count("bound_count"), bound_end("bound_end"),
    bound_end_count("bound_end_count"), stop("stop"), collision_Tiles2("collision_Tiles2"),
    collision_interval("collision_interval"), interval_count("interval_count"), drill_ring("drill_ring"),
    afterarray_x("afterarray_x"), afterarray_y("afterarray_y"), hit_count("hit_count"),
    combo_temp("combo_temp"), ricochet("ricochet"), arc_test_mode("arc_test_mode"),
    arc_test_true("arc_test_true"), sword_only("sword_only");
game::Var bow_count("bow_count"), combo("combo"), combo_count("combo_count"), not_hit_count("not_hit_count"),
    double_count("double_count"), triple_count("triple_count"), quadruple_count("quadruple_count"),
    quintuple_count("quintuple_count"), game_over("game_over"), mag_array("mag_array"),
    mag_count("mag_count");

game::BuiltinVar bv_instance_count("instance_count"), bv_instance_id("instance_id");

game::Builtin fn_event_inherited("event_inherited"), fn_point_distance("point_distance"),
    fn_draw_set_alpha("draw_set_alpha"), fn_draw_line("draw_line"), fn_draw_self("draw_self"),
    fn_array_create("array_create");

} // namespace game::weapons
