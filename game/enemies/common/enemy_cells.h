// The cells of the enemy folder: the combat record, the frame's own
// variables, the variables that several enemy objects share, and what the
// enemies read of other objects. The names of the script library
// (game/scripts/script_cells.h) are reused, never declared again; a
// variable only one enemy file uses stays in that file's namespace.
//
// Must stay true: every enemy reads the record through these cells only,
// so the frame, the weapons' view of it and the enemies agree on each name.
// Each enemy file keeps its own cells, constants and helpers in its own
// namespace (game::enemies::<file>), so nothing of it reaches the next
// files of a unity batch; what lives here in game::enemies is the folder's
// library: its cells under the game's names and its functions, which carry
// the prefix Enemy. The library files keep their helpers in a namespace of
// their own too (game::enemies::enemy_frame, ...).
#pragma once

#include "engine/Code/Code_Game.h"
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

// --- the tailed enemies: where the tail's drawing left its root or tip ---------------------
extern game::Var tail_x, tail_y;

// --- the fliers ---------------------------------------------------------------------------
extern game::Var attack_sin, random_r_, move_x, free_move;

// --- the shots ------------------------------------------------------------------------------
// `atk_on` (0 in every shot's Create) and `fire_random` (the trail's timer).
extern game::Var atk_on, fire_random;

// --- the ice (the freezing pouncer's touch, the ice block and its shards) -------------------
extern game::Var ice_count, angle;

// The fading copies some enemies leave (EnemyAfterImage).
extern game::Var zanzou_count;

// The pouncing runner raised red by the boss's blood wake.
extern game::Var red_mode;

// slow_round(count, n): has a counter moved by the slow-motion factor reached n?
bool EnemySlowRound(Ev& e, double count, double n);
// TestCollision(x, y) counted as solid (above 0.5).
bool EnemySolid(Ev& e, double x, double y);
// The fliers' steering: a velocity eased towards 2 % of the distance from
// `from` to `target`, faster by `accel` x s a step, slower at once (to
// that 2 % times s).
double EnemyEase(double velocity, double target, double from, double accel, double s);

} // namespace game::enemies
