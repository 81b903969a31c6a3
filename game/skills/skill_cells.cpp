// The skills folder's cells (see skill_cells.h).
#include "game/skills/skill_cells.h"

namespace game::skills {

game::Var sk_wake_out("wake_out"), sk_wake_count("wake_count"), sk_wake_speed("wake_speed"),
    sk_set_speed("set_speed"), sk_set_dir("set_dir"), sk_serial_number("serial_number"), sk_des_anim("des_anim"),
    sk_anim("anim"), sk_huwahuwa_round("huwahuwa_round"), sk_start_x("start_x"), sk_start_y("start_y"),
    sk_alpha("alpha"), sk_hit("hit"), sk_hit_interval("hit_interval"), sk_hit_count("hit_count");

game::Var sk_move_dir("move_dir"), sk_move_speed("move_speed"), sk_rot_count("rot_count"),
    sk_wake_rot_span("wake_rot_span"), sk_wake_rot_angle("wake_rot_angle"), sk_temp_x("temp_x"),
    sk_temp_y("temp_y"), sk_image_dir("image_dir"), sk_destination_dir("destination_dir"),
    sk_effect_count("effect_count"), sk_homing_search("homing_search");

game::Var sk_collision_Tiles("collision_Tiles"), sk_jimen_mode("jimen_mode"), sk_attack("attack"),
    sk_after_count("after_count"), sk_start_span("start_span"), sk_huwahuwa_span("huwahuwa_span"),
    sk_attack_on("attack_on"), sk_attack_speed("attack_speed");

game::Var sk_jump_mode("jump_mode"), sk_jump_interval("jump_interval"), sk_jump("jump"), sk_first_on("first_on"),
    sk_end_on("end_on"), sk_scale_rot("scale_rot"), sk_watar_in("watar_in"), sk_wake_interval("wake_interval"),
    sk_sound("sound");

game::Var sk_main_sprite("main_sprite"), sk_huwahuwa_round2("huwahuwa_round2"), sk_big_number("big_number"),
    sk_big_count("big_count"), sk_big_rot("big_rot"), sk_shake_count("shake_count"), sk_wind_sound("wind_sound"),
    sk_ex_enemy_array("ex_enemy_array"), sk_attack_hit01("attack_hit01"), sk_attack_hit02("attack_hit02");

game::Var sk_skill00("skill00"), sk_skill02("skill02"), sk_skill03("skill03"), sk_skill_stop("skill_stop"),
    sk_afterarray_x("afterarray_x"), sk_afterarray_y("afterarray_y"), sk_player_dir("player_dir"), sk_xx("xx"),
    sk_yy("yy"), sk_count("count");

game::Var sk_not_stop("not_stop"), sk_feed_out_mode("feed_out_mode"), sk_cate("cate"), sk_gravity_C("gravity_C"),
    sk_velocity_C("velocity_C");

game::Builtin skf_event_inherited("event_inherited"), skf_point_distance("point_distance");

} // namespace game::skills
