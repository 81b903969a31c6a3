// The cells of the spirit folder: the variables of the companion spirit,
// its shots, its trail lights and the spirit arrow, what they read and write
// of other objects (the heroine, the status display, the input and audio
// managers, the enemies' combat record, the effects they set up), and the
// built-ins beyond the script library's. One set for the whole folder, so
// that the files of one unity batch never declare a name twice.
//
// Must stay true: every cell is named as the game names it, declared once
// for the folder (spirit files say `using namespace game::spirit;` beside
// the effects', the weapons' and the scripts' namespaces, so no name here
// repeats one of theirs).
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::spirit {

using namespace game::scripts;

// --- the spirit ----------------------------------------------------------------------------
extern game::Var line_mode, line_scale, line_on, line_back, line_back_count, destroy_scale, appearance_scale,
    attack_mode, attack_count2, attack_search, attack_enemy, attack_on_count, ex_action, line_ob, spd,
    ns_span, attack_bool;

// --- the shots -----------------------------------------------------------------------------
extern game::Var on_air;

// --- the trail lights ----------------------------------------------------------------------
extern game::Var huwahuwa_count, hontai_back, side_move, destroy_count;

// --- the spirit arrow ----------------------------------------------------------------------
extern game::Var onetime_bool, col_on, fit_ob_id;

// --- the heroine, the status display, the managers, the globals -----------------------------
extern game::Var fighting_true, loop_audio_02;

// --- the enemy's combat record and the pop-ups -----------------------------------------------

// --- built-in variables and built-ins ----------------------------------------------------------

} // namespace game::spirit
