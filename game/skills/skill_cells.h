// The cells of the skills folder: the variables of the skill objects (the
// wisps, the stones, the water spirit's wake, body, petals and bullets, the
// wind spirit and its storm column), what they read of the heroine, the
// status display and the stage controller, and what they set on the effects
// they make. One set for the whole folder, so that the files of one unity
// batch never declare a name twice.
//
// Must stay true: every cell is named as the game names it, declared once
// for the folder (skill files say `using namespace game::skills;` beside the
// effects' and the scripts' namespaces, so no name here repeats one of
// theirs).
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::skills {

using namespace game::scripts;

// --- shared by several skill objects ---------------------------------------------------
extern game::Var wake_out, hit, hit_interval;

// --- the wisp ------------------------------------------------------------------------------
extern game::Var wake_rot_span, homing_search;

// --- the stone -----------------------------------------------------------------------------
extern game::Var jimen_mode, after_count, start_span, attack_speed;

// --- the water spirit ----------------------------------------------------------------------
extern game::Var jump_interval, jump, end_on, scale_rot;

// --- the wind spirit and its column --------------------------------------------------------
extern game::Var main_sprite, huwahuwa_round2, big_number, big_count, big_rot, wind_sound, ex_enemy_array,
    attack_hit01, attack_hit02;

// --- the heroine, the status display, the stage controller ---------------------------------
extern game::Var skill00, skill02, skill03;

// --- set on the effects --------------------------------------------------------------------

// --- built-ins -----------------------------------------------------------------------------

} // namespace game::skills
