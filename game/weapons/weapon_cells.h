// The cells of the weapons folder: the variables of the heroine's weapon
// objects and of the spent knives, what they read and write of other
// objects (the heroine, the status display, the audio manager, the enemies,
// water, magnets and the archery game), and the built-ins beyond the script
// library's. One set for the whole folder, named as the game names them; the
// built-in variables, the common built-ins and the names several libraries
// share are the script library's (game/scripts/script_cells.h).
//
// Must stay true: no name here is one the script library declares, because
// weapon files and the skill and spirit files that use the weapon hit say
// `using namespace game::weapons;` beside `using namespace game::scripts;`.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::weapons {

using namespace game::scripts;

// --- the enemy's combat record -----------------------------------------------------------
extern game::Var impact_x, impact_y;

// --- the heroine, the status display, the globals -----------------------------------------
extern game::Var sw_extra_attri, sw_reach_temp, attack_dir, knife_array, bw_extra_attri;

// --- requests and pop-ups ------------------------------------------------------------------
extern game::Var loop_audio_03s, loop_audio_03m, loop_audio_03b, loop_audio_1045;

// --- the sword swing -------------------------------------------------------------------------
extern game::Var s_rac, point_x, point_y, throw_speed, throw_life, throw_back_speed, throw_speed_change,
    throw_angle, throw_rot_speed, throw_effect;

// --- the spent knives --------------------------------------------------------------------------
extern game::Var back_mode, rot_random, second_angle, second_rot;

// --- the bouncing arrow and the archery game (`sword_only` is only asked for by
// name, on enemies) ---------------------------------------------------------------------
extern game::Var bound, bound_anim_count, bound_on, bound_collision, bound_count, bound_end, bound_end_count,
    collision_Tiles2, collision_interval, combo_temp, ricochet, arc_test_mode, arc_test_true, sword_only;
extern game::Var bow_count, combo, combo_count, not_hit_count, double_count, triple_count, quadruple_count,
    quintuple_count, game_over, mag_array, mag_count;

} // namespace game::weapons
