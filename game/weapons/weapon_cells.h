// The cells of the weapons folder: the variables of the heroine's weapon
// objects and of the spent knives, what they read and write of other
// objects (the heroine, the status display, the audio manager, the enemies,
// water, magnets and the archery game), and the built-ins beyond the script
// library's. One set for the whole folder, so that the files of one unity
// batch never declare a name twice; the built-in variables and the common
// built-ins of the script library (game/scripts/script_cells.h) are reused.
//
// Must stay true: every name here carries the folder's prefixes (wp_ for
// variables, wpf_ for built-ins), because weapon files say
// `using namespace game::weapons;` and a unity batch joins them with other
// folders' files.
#pragma once

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::weapons {

// --- the enemy's combat record -----------------------------------------------------------
extern game::Var wp_attack_hit00, wp_enemy_hp, wp_invincible, wp_attri_array, wp_damage_flash,
    wp_dmage_shockwave, wp_damage_type, wp_impact_x, wp_impact_y, wp_not_damage_counter;

// --- the heroine, the status display, the globals -----------------------------------------
extern game::Var wp_atk_power, wp_sw_atk, wp_sw_extra_attri, wp_sw_reach, wp_sw_reach_temp, wp_sw_speed,
    wp_sw_pose, wp_attack_dir, wp_ground_D, wp_gravity_C, wp_knife_array, wp_bw_extra_attri, wp_bw_speed;
extern game::Var wp_atk_plus, wp_xx, wp_yy, wp_dice_D, wp_dice_E, wp_attribute, wp_count;

// --- requests and pop-ups ------------------------------------------------------------------
extern game::Var wp_loop_audio_1006, wp_loop_audio_03s, wp_loop_audio_03m, wp_loop_audio_03b, wp_loop_audio_40,
    wp_loop_audio_1045, wp_counter_val, wp_counter_img;

// --- effects the weapons set up ------------------------------------------------------------
extern game::Var wp_i_speed, wp_i_angle, wp_life, wp_life_alpha, wp_notdestroy, wp_set_dir, wp_set_speed_down,
    wp_set_speed, wp_move_speed, wp_anim;

// --- water -----------------------------------------------------------------------------------
extern game::Var wp_watar_in, wp_wave_scale, wp_xscale, wp_suimen_power;

// --- the sword swing -------------------------------------------------------------------------
extern game::Var wp_dir, wp_image_dir, wp_s_rac, wp_point_x, wp_point_y, wp_serial_number, wp_des_anim,
    wp_bigattack_mode, wp_throw_mode, wp_throw_image, wp_throw_speed, wp_throw_life, wp_throw_back_speed,
    wp_throw_speed_change, wp_throw_angle, wp_throw_rot_speed, wp_throw_effect;

// --- the spent knives --------------------------------------------------------------------------
extern game::Var wp_back_mode, wp_gravity_X, wp_rot_dir, wp_rot_random, wp_x_velo, wp_second_angle,
    wp_second_rot;

// --- the bouncing arrow (`sword_only` is only asked for by name, on enemies) ------------------------------------------------------------------------
extern game::Var wp_bow_atk, wp_bound, wp_bound_anim_count, wp_bound_on, wp_bound_collision, wp_bound_count,
    wp_bound_end, wp_bound_end_count, wp_stop, wp_collision_Tiles2, wp_collision_interval, wp_interval_count,
    wp_drill_ring, wp_afterarray_x, wp_afterarray_y, wp_hit_count, wp_combo_temp, wp_ricochet,
    wp_arc_test_mode, wp_arc_test_true, wp_sword_only;
extern game::Var wp_bow_count, wp_combo, wp_combo_count, wp_not_hit_count, wp_double_count, wp_triple_count,
    wp_quadruple_count, wp_quintuple_count, wp_game_over, wp_mag_array, wp_mag_count;

// --- the room's instances, in order -----------------------------------------------------
extern game::BuiltinVar wp_instance_count, wp_instance_id;

// --- built-ins ---------------------------------------------------------------------------------
extern game::Builtin wpf_event_inherited, wpf_point_distance, wpf_draw_set_alpha, wpf_draw_line, wpf_draw_self, wpf_array_create;

} // namespace game::weapons
