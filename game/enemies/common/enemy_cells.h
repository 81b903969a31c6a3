// The cells of the enemy folder: the combat record, the frame's own
// variables, the variables of each enemy object written here, and what the
// enemies read of other objects. One set for the whole folder, so that the
// files of one unity batch never declare a name twice; the built-ins and
// built-in variables of the script library (game/scripts/script_cells.h)
// are reused. An enemy file adds its own variables here under its object's
// heading.
//
// Must stay true: every enemy reads the record through these cells only,
// so the frame, the weapons' view of it and the enemies agree on each name.
// Enemy files say `using namespace game::enemies;`, which in a unity batch
// reaches the files after them: every name of the folder, here and in its
// files' unnamed namespaces, carries the folder's prefixes (en_, eo_, ef_,
// e000_, Enemy, Frame, E000, k000 ...), never a bare everyday name.
#pragma once

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::enemies {

// --- the combat record -------------------------------------------------------------
extern game::Var en_enemy_hp, en_enemy_id, en_enemy_atk, en_experience, en_damage_category, en_enemy_name,
    en_enemy_mp, en_invincible, en_attri_array, en_attri_number, en_enemy_hp_temp, en_enemy_hp_red,
    en_enemy_red_temp, en_enemy_hp_red_count, en_damage_flash, en_flash_count, en_dmage_shockwave,
    en_shockwave_count;

// --- the frame's own -----------------------------------------------------------------
extern game::Var en_frame_on, en_attack, en_des_count, en_des_loop, en_knockback_dir;
extern game::Var en_afterarray_index, en_afterarray_image, en_afterarray_x, en_afterarray_y,
    en_afterarray_xscale, en_afterarray_yscale, en_afterarray_angle;

// --- other objects' and the globals --------------------------------------------------
extern game::Var eo_ignore_A, eo_loop_audio_15, eo_loop_audio_16, eo_enemy_des_count, eo__y, eo_extra_array_B,
    eo_is_big;

// --- built-ins beyond the script library's -------------------------------------------
extern game::Builtin ef_gpu_set_fog, ef_event_inherited;

// --- NSenemy_0_000, the hovering flier ------------------------------------------------
extern game::Var e000_attack_sin, e000_attack_count, e000_random_r, e000_move_dis_x, e000_move_dis_y,
    e000_move_x, e000_move_y, e000_temp_x, e000_temp_y, e000_huwahuwa_round;

// --- the strikers (NSenemy_0_001, NSenemy_0_028) ----------------------------------------
// The animation driver's state (cnc_animation), kept by every object it animates.
extern game::Var en_sprite_anim, en_anim, en_animbool, en_temp_anim, en_anim_speed, en_anim_point,
    en_anim_count, en_anim_frame_con, en_animloop, en_animchan;

// slow_round(count, n): has a counter moved by the slow-motion factor reached n?
bool EnemySlowRound(Ev& e, double count, double n);
// TestCollision(x, y) counted as solid (above 0.5).
bool EnemySolid(Ev& e, double x, double y);
// The fliers' steering: a velocity eased towards 2 % of the distance from
// `from` to `target`, faster by `accel` x s a step, slower at once (to
// that 2 % times s).
double EnemyEase(double velocity, double target, double from, double accel, double s);

} // namespace game::enemies
