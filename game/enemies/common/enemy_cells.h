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

using namespace game::scripts;

// --- the combat record -------------------------------------------------------------
extern game::Var enemy_id, enemy_atk, damage_category, enemy_name, enemy_mp, attri_number, enemy_red_temp,
    enemy_hp_red_count;

// --- the frame's own -----------------------------------------------------------------
extern game::Var frame_on, des_loop, knockback_dir;
extern game::Var afterarray_index, afterarray_image, afterarray_xscale, afterarray_yscale, afterarray_angle;

// --- other objects' and the globals --------------------------------------------------
extern game::Var enemy_des_count, _y;

// --- built-ins beyond the script library's -------------------------------------------

// --- NSenemy_0_000, the hovering flier ------------------------------------------------
extern game::Var attack_sin, random_r_, move_x;

// --- the strikers (NSenemy_0_001, NSenemy_0_028) ----------------------------------------
// The animation driver's state (cnc_animation), kept by every object it animates.

// slow_round(count, n): has a counter moved by the slow-motion factor reached n?
bool EnemySlowRound(Ev& e, double count, double n);
// TestCollision(x, y) counted as solid (above 0.5).
bool EnemySolid(Ev& e, double x, double y);
// The fliers' steering: a velocity eased towards 2 % of the distance from
// `from` to `target`, faster by `accel` x s a step, slower at once (to
// that 2 % times s).
double EnemyEase(double velocity, double target, double from, double accel, double s);

} // namespace game::enemies
