// The cells and small helpers shared by the front end's objects: the logo
// sequence, the title, the save-slot screen, the opening, the "to be
// continued" screen and the ending. One set for the whole folder, so files
// of one unity batch never declare the same names twice; the built-in
// variables and built-ins of the script library (game/scripts/
// script_cells.h) are reused.
//
// Must stay true: every screen reads the input manager's press counters
// through these cells, and a press is fresh only at a count of exactly 1;
// a screen that takes a press writes 2 so that no later reader in the same
// step takes it again.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

namespace game::frontend {

// --- globals -----------------------------------------------------------------------------
extern game::Var fg_steam_china, fg_sound, fg_music_play, fg_notsave, fg_notsave2, fg_config, fg_font7,
    fg_font0x, fg_exp_list, fg_ex_mode, fg_savenumber, fg_save_temp, fg_mapchange_pos;
// The run's progress (a new or continued run sets them).
extern game::Var fg_skill_total, fg_skill, fg_skilluse, fg_isload, fg_hp, fg_mp, fg_attribute, fg_gold,
    fg_hpup, fg_mpup, fg_experience, fg_exitem_A, fg_exitem_B, fg_exaction, fg_instant_item, fg_manual,
    fg_juel[7], fg_extra_array_A, fg_extra_array_B, fg_extra_array_C, fg_extra_equip_B, fg_extra_equip_C,
    fg_extra_round_D, fg_extra_round_E, fg_sword_list_txt, fg_bow_list_txt;

// --- the input manager's and the music manager's -------------------------------------------
extern game::Var fi_button_up_count, fi_button_down_count, fi_button_left_count, fi_button_right_count,
    fi_button05, fi_button05_count, fi_systembutton05_count, fi_configcount, fi_xinput, fi_key, fi_keychar,
    fi_button, fi_pnx, fi_extra_font;
extern game::Var fa_not_loop;
// `destroy` of the key-configuration and game-setting screens.
extern game::Var fo_destroy;

// --- built-ins beyond the script library's ----------------------------------------------
extern game::Builtin ff_event_inherited, ff_room_goto, ff_room_goto_previous, ff_game_end,
    ff_audio_sound_gain, ff_audio_master_gain, ff_draw_set_alpha, ff_draw_set_colour, ff_draw_set_font,
    ff_draw_set_halign, ff_draw_rectangle, ff_draw_sprite_part, ff_draw_self, ff_draw_text,
    ff_draw_text_transformed, ff_string_width, ff_file_exists, ff_file_delete, ff_file_text_open_read,
    ff_file_text_eof, ff_file_text_read_string, ff_file_text_readln, ff_file_text_close, ff_ini_open,
    ff_ini_section_exists, ff_ini_read_real, ff_ini_close, ff_layer_background_get_id,
    ff_layer_background_change, ff_layer_get_id, ff_layer_x, ff_layer_y, ff_layer_set_visible, ff_tilemap_x,
    ff_camera_set_view_pos, ff_room_exists;

constexpr double kWhite = 16777215;
constexpr double kBlack = 0;
// Menu sounds: a move, a confirmation, going back.
constexpr double kSoundMove = 136;
constexpr double kSoundConfirm = 132;
constexpr double kSoundBack = 102;

// An instance's own number, and a number written into it.
inline double N(CInstance* self, const VarCell& v) {
    Ev e(self, nullptr);
    return e[v];
}
inline void Put(CInstance* self, const VarCell& v, double x) {
    vsl::Set(self, v, vsl::Real(x));
}

// True when the value is this text. A number is never a text here: a
// number held against a text that reads as no number would stop the game.
bool IsText(const ScriptValue& v, const char* text);

// The PreCreate of every front-end object: the parent's and nothing else.
void Inherited(Ev& e);
// audio_play_sound(sound, 10, false); the voice is not kept.
void PlaySound(CInstance* self, CInstance* other, double sound);
// A press counter (or any number) of the input manager.
double Input(CInstance* self, const game::Var& counter);
// The input manager's instance, null when there is none.
CInstance* InputTask(Ev& e);
// A new run's progress: full hit and magic points, no gold, skills, items,
// jewels or manual pages, the starting sword, no bow, wind, no entry point,
// and a save array of 2,000 zeros. The save-slot screen's new game and the
// game-over screen's retry without a save both start from it.
void NewRunValues();
// Marks the confirm press as taken for the rest of the step.
void TakeConfirmPress();
// The black cover of a fade: a filled rectangle from (-1, -1) to (642, 362)
// at alpha `strength` (nothing at 0 or below, fully black at 1 or above),
// leaving the colour white and the alpha 1.
void DrawCover(Ev& e, double strength);
// A filled rectangle in the current colour and alpha.
void FillRect(Ev& e, double x1, double y1, double x2, double y2);
void SetColour(Ev& e, double colour);
void SetAlpha(Ev& e, double alpha);

} // namespace game::frontend
