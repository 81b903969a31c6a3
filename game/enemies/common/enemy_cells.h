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
extern game::Var enemy_hp, enemy_id, enemy_atk, experience, damage_category, enemy_name, enemy_mp, invincible,
    attri_array, attri_number, enemy_hp_temp, enemy_hp_red, enemy_red_temp, enemy_hp_red_count, damage_flash,
    flash_count, dmage_shockwave, shockwave_count;

// --- the frame's own -----------------------------------------------------------------
extern game::Var frame_on, attack, des_count, des_loop, knockback_dir;
extern game::Var afterarray_index, afterarray_image, afterarray_x, afterarray_y, afterarray_xscale,
    afterarray_yscale, afterarray_angle;

// --- other objects' and the globals --------------------------------------------------
extern game::Var ignore_A, loop_audio_15, loop_audio_16, enemy_des_count, _y, extra_array_B, is_big;

// --- built-ins beyond the script library's -------------------------------------------
extern game::Builtin fn_gpu_set_fog, fn_event_inherited;

// --- NSenemy_0_000, the hovering flier ------------------------------------------------
extern game::Var attack_sin, attack_count, random_r_, move_dis_x, move_dis_y, move_x, move_y, temp_x, temp_y,
    huwahuwa_round;

// --- the strikers (NSenemy_0_001, NSenemy_0_028) ----------------------------------------
// The animation driver's state (cnc_animation), kept by every object it animates.
extern game::Var sprite_anim, anim, animbool, temp_anim, anim_speed, anim_point, anim_count, anim_frame_con,
    animloop, animchan;

// slow_round(count, n): has a counter moved by the slow-motion factor reached n?
bool EnemySlowRound(Ev& e, double count, double n);
// TestCollision(x, y) counted as solid (above 0.5).
bool EnemySolid(Ev& e, double x, double y);
// The fliers' steering: a velocity eased towards 2 % of the distance from
// `from` to `target`, faster by `accel` x s a step, slower at once (to
// that 2 % times s).
double EnemyEase(double velocity, double target, double from, double accel, double s);

} // namespace game::enemies
