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

using namespace game::scripts;

// --- the enemy's combat record -----------------------------------------------------------
extern game::Var impact_x, impact_y;

// --- the heroine, the status display, the globals -----------------------------------------
extern game::Var sw_extra_attri, sw_reach_temp, attack_dir, knife_array, bw_extra_attri;

// --- requests and pop-ups ------------------------------------------------------------------
extern game::Var loop_audio_03s, loop_audio_03m, loop_audio_03b, loop_audio_1045;

// --- effects the weapons set up ------------------------------------------------------------

// --- water -----------------------------------------------------------------------------------

// --- the sword swing -------------------------------------------------------------------------
extern game::Var s_rac, point_x, point_y, throw_speed, throw_life, throw_back_speed, throw_speed_change,
    throw_angle, throw_rot_speed, throw_effect;

// --- the spent knives --------------------------------------------------------------------------
extern game::Var back_mode, rot_random, second_angle, second_rot;

// --- the bouncing arrow (`sword_only` is only asked for by name, on enemies)
// ------------------------------------------------------------------------
extern game::Var bound, bound_anim_count, bound_on, bound_collision, bound_count, bound_end, bound_end_count,
    collision_Tiles2, collision_interval, combo_temp, ricochet, arc_test_mode, arc_test_true, sword_only;
extern game::Var bow_count, combo, combo_count, not_hit_count, double_count, triple_count, quadruple_count,
    quintuple_count, game_over, mag_array, mag_count;

// --- the room's instances, in order -----------------------------------------------------

// --- built-ins ---------------------------------------------------------------------------------

} // namespace game::weapons
