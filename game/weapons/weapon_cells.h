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
extern game::Var attack_hit00, enemy_hp, invincible, attri_array, damage_flash, dmage_shockwave, damage_type,
    impact_x, impact_y, not_damage_counter;

// --- the heroine, the status display, the globals -----------------------------------------
extern game::Var atk_power, sw_atk, sw_extra_attri, sw_reach, sw_reach_temp, sw_speed, sw_pose, attack_dir,
    ground_D, gravity_C, knife_array, bw_extra_attri, bw_speed;
extern game::Var atk_plus, xx, yy, dice_D, dice_E, attribute, count;

// --- requests and pop-ups ------------------------------------------------------------------
extern game::Var loop_audio_1006, loop_audio_03s, loop_audio_03m, loop_audio_03b, loop_audio_40,
    loop_audio_1045, counter_val, counter_img;

// --- effects the weapons set up ------------------------------------------------------------
extern game::Var i_speed, i_angle, life, life_alpha, notdestroy, set_dir, set_speed_down, set_speed,
    move_speed, anim;

// --- water -----------------------------------------------------------------------------------
extern game::Var watar_in, wave_scale, xscale, suimen_power;

// --- the sword swing -------------------------------------------------------------------------
extern game::Var dir, image_dir, s_rac, point_x, point_y, serial_number, des_anim, bigattack_mode, throw_mode,
    throw_image, throw_speed, throw_life, throw_back_speed, throw_speed_change, throw_angle, throw_rot_speed,
    throw_effect;

// --- the spent knives --------------------------------------------------------------------------
extern game::Var back_mode, gravity_X, rot_dir, rot_random, x_velo, second_angle, second_rot;

// --- the bouncing arrow (`sword_only` is only asked for by name, on enemies)
// ------------------------------------------------------------------------
extern game::Var bow_atk, bound, bound_anim_count, bound_on, bound_collision, bound_count, bound_end,
    bound_end_count, stop, collision_Tiles2, collision_interval, interval_count, drill_ring, afterarray_x,
    afterarray_y, hit_count, combo_temp, ricochet, arc_test_mode, arc_test_true, sword_only;
extern game::Var bow_count, combo, combo_count, not_hit_count, double_count, triple_count, quadruple_count,
    quintuple_count, game_over, mag_array, mag_count;

// --- the room's instances, in order -----------------------------------------------------
extern game::BuiltinVar bv_instance_count, bv_instance_id;

// --- built-ins ---------------------------------------------------------------------------------
extern game::Builtin fn_event_inherited, fn_point_distance, fn_draw_set_alpha, fn_draw_line, fn_draw_self,
    fn_array_create;

} // namespace game::weapons
