// The cells of the skills folder: the variables of the skill objects (the
// wisps, the stones, the water spirit's wake, body, petals and bullets, the
// wind spirit and its storm column), what they read of the heroine, the
// status display and the stage controller, and what they set on the effects
// they make. One set for the whole folder, so that the files of one unity
// batch never declare a name twice.
//
// Must stay true: every name here carries the folder's prefix (sk_), because
// skill files say `using namespace game::skills;` and a unity batch joins
// them with other folders' files.
#pragma once

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::skills {

// --- shared by several skill objects ---------------------------------------------------
extern game::Var sk_wake_out, sk_wake_count, sk_wake_speed, sk_set_speed, sk_set_dir, sk_serial_number,
    sk_des_anim, sk_anim, sk_huwahuwa_round, sk_start_x, sk_start_y, sk_alpha, sk_hit, sk_hit_interval,
    sk_hit_count;

// --- the wisp ------------------------------------------------------------------------------
extern game::Var sk_move_dir, sk_move_speed, sk_rot_count, sk_wake_rot_span, sk_wake_rot_angle, sk_temp_x,
    sk_temp_y, sk_image_dir, sk_destination_dir, sk_effect_count, sk_homing_search;

// --- the stone -----------------------------------------------------------------------------
extern game::Var sk_collision_Tiles, sk_jimen_mode, sk_attack, sk_after_count, sk_start_span, sk_huwahuwa_span,
    sk_attack_on, sk_attack_speed;

// --- the water spirit ----------------------------------------------------------------------
extern game::Var sk_jump_mode, sk_jump_interval, sk_jump, sk_first_on, sk_end_on, sk_scale_rot, sk_watar_in,
    sk_wake_interval, sk_sound;

// --- the wind spirit and its column --------------------------------------------------------
extern game::Var sk_main_sprite, sk_huwahuwa_round2, sk_big_number, sk_big_count, sk_big_rot, sk_shake_count,
    sk_wind_sound, sk_ex_enemy_array, sk_attack_hit01, sk_attack_hit02;

// --- the heroine, the status display, the stage controller ---------------------------------
extern game::Var sk_skill00, sk_skill02, sk_skill03, sk_skill_stop, sk_afterarray_x, sk_afterarray_y,
    sk_player_dir, sk_xx, sk_yy, sk_count;

// --- set on the effects --------------------------------------------------------------------
extern game::Var sk_not_stop, sk_feed_out_mode, sk_cate, sk_gravity_C, sk_velocity_C;

// --- built-ins -----------------------------------------------------------------------------
extern game::Builtin skf_event_inherited, skf_point_distance;

} // namespace game::skills
