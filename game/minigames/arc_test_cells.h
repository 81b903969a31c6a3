// The cells of the archery booth's objects (the controller, its targets,
// fragments and blocks, its pop-ups and its front screen), one set for the
// nine files, named as the game names them; what they read of the bow's
// arrow, the status display and the input manager is the weapon and script
// libraries' (game/weapons/weapon_cells.h, game/scripts/script_cells.h),
// and the menu screen's shared cells are the mini-game screens' library
// (game/minigames/minigame_front.h).
// Also the glyph order of the booth's sprite fonts and the booth's one blue.
//
// Must stay true: no name here is one of those libraries', since every
// archery file sees all of them.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/minigames/minigame_front.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/weapons/weapon_cells.h"

namespace game::minigames::archery {

using namespace game::scripts;
using namespace game::weapons;

// --- the controller ------------------------------------------------------------------
extern game::Var chain_move, test_count, kiten_x, kiten_y, target_span, target_create, bg_chain_move,
    bg_chain_move2, gia_rot, game_start, game_start_count, game_over_count, game_over_end, game_over_endcount,
    shake_rot, ui_on, player_out, block_ob, chain_sound_loop, search_loop;
// What it writes and reads elsewhere.
extern game::Var gui_yspan, true_audio_81, not_end, mode, free_string, free_color, total_score, target_max;

// --- the targets, fragments and blocks ---------------------------------------------------
extern game::Var angle, angle_speed, xs, ys, xsl, ysl, hit, hahen, target_rot, target_rot_speed,
    target_rot_switch, sain, rot_mode, rot_speed, rank, score_temp, velocity_rot;
extern game::Var arrow_stop_on, arrow_stop_array, arrow_count, y_scale;

// --- the pop-ups -----------------------------------------------------------------------
extern game::Var rank_surf, status_surf, double_array, color_array, color_rot, up_mode;

// --- the front screen --------------------------------------------------------------------
extern game::Var target_array, total_target, score_temp0, score_temp1, score_temp2, score_count, font2,
    score_x, score_y, total_alpha, rank_A_count, rank_B_count, rank_C_count, ricochet_count, sound_interval,
    bull_hit, max_combo, black_alpha, arctest_cate, arctest_select_A, arctest_select_B, arctest_temp,
    set_manual, bowgame, freebie_item;

// The booth's glyph order: frame j of a glyph sprite is the character at
// position j, frame j + 40 its white backing.
inline constexpr const char* kGlyphs = "0123456789abcdefghijklmnopqrstuvwxyz'-+ ";
constexpr double kGlyphCount = 40;
// The glyph sheet of the pop-ups and the running display.
constexpr double kPopupGlyphs = 350;

// The booth's blue, of its captions and its running display.
inline double Blue(Ev& e) {
    return Rgb(e, 0, 139, 207);
}

// Character i (from 0) of a text, as string_char_at gives it.
ScriptValue CharAt(Ev& e, const ScriptValue& text, double i);
// string_length of a text.
double TextLength(Ev& e, const ScriptValue& text);
// Frees a pop-up's composition surface where it still exists.
void FreeSurface(Ev& e, const VarCell& surface);

// Runs the game's pause script: true while paused (the caller's Step then
// does nothing else).
bool Paused(Ev& e);

// Frees the composition surface of every live pop-up of the object: the
// pop-ups free their own only in the step they end, so whoever clears
// them away frees theirs first.
void FreePopupSurfaces(Ev& e);

} // namespace game::minigames::archery
