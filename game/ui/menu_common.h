// What the menus share: the game-setting menu, the key-configuration
// cursor and panel, the click marker, the game-over screen and its
// backdrop, the manual window and its topic list. Their cells (mn_ for
// their own variables, mi_ for the input manager's, mo_ for other objects',
// mg_ for globals, mf_ for built-ins, mb_ for built-in variables) and the
// few routines every one of them needs.
//
// Must stay true: a menu acts on a fresh press only, an input manager
// counter of exactly 1, and one that takes a confirm or cancel press
// writes 2 into the counter so that no later reader in the same step takes
// it again. Menu sounds play once at priority 10. Numbers compare through
// the runtime's tolerant comparison (game/scripts/script_cells.h).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::menus {

// --- the menus' own variables ------------------------------------------------------------------
extern game::Var mn_config_V, mn_config_H, mn_changebutton, mn_config_alpha, mn_config_out, mn_destroy,
    mn_setting_out, mn_language_temp, mn_volume_temp, mn_volume_keypress, mn_vibrate_temp, mn_screen_temp,
    mn_vsync_temp, mn_default_temp, mn_draw_x, mn_draw_y, mn_draw_sprite_i, mn_anim, mn_window_change,
    mn_window_x_temp, mn_window_y_temp, mn_space_4k, mn_settingname, mn_config_txt;
extern game::Var mn_tap_count;
extern game::Var mn_this_on, mn_on_count, mn_select_list, mn_select_v, mn_v_up, mn_v_down, mn_v_space,
    mn_total_font_alpha, mn_done, mn_black_fade, mn_goto, mn_goto_interval, mn_gameover_alpha,
    mn_gameover_alpha3, mn_capture_s, mn_draw_on;
extern game::Var mn_select_B, mn_rule_x, mn_rule_y, mn_window_alpha, mn_window_off, mn_font,
    mn_black_slid_alpha, mn_set_manual_num, mn_pause, mn_count, mn_manual, mn_ui_off, mn_ui_alpha,
    mn_manual_len;
extern game::Var mn_set_manual[6];

// --- the input manager's -----------------------------------------------------------------------
extern game::Var mi_systembutton_up_count, mi_systembutton_down_count, mi_systembutton_left_count,
    mi_systembutton_right_count, mi_systembutton_left, mi_systembutton_right, mi_systembutton05_count,
    mi_systembutton06_count, mi_button_up_count, mi_button_down_count, mi_button05_count, mi_press_any_button,
    mi_pause, mi_outpause, mi_outpause_count, mi_save_layout, mi_actionname, mi_config_txt, mi_xinput,
    mi_button, mi_pnx, mi_extra_font, mi_key, mi_keychar, mi_keyname;

// --- other objects' ----------------------------------------------------------------------------
extern game::Var mo_back, mo_setting_back, mo_config_back, mo_blackfade, mo_pause_shift, mo_ui_off,
    mo_txt_rensya, mo_txt_kougeki, mo_txt_menu, mo_not_loop, mo_stringserial_H, mo_window_off,
    mo_item_get_count, mo_item_close, mo_blacksolid_item, mo_xx, mo_yy;

// --- globals -----------------------------------------------------------------------------------
extern game::Var mg_txt, mg_language, mg_sound, mg_vibrate, mg_vsync, mg_screen, mg_screen_num, mg_lang,
    mg_OS, mg_steam_china, mg_font0x, mg_font5x, mg_font7, mg_inst_b, mg_manual, mg_exaction, mg_skill_total,
    mg_save_temp, mg_music_play, mg_savenumber, mg_isload, mg_hp, mg_mp, mg_mapchange_pos, mg_skill,
    mg_skilluse;

// --- built-ins and built-in variables beyond the script library's -----------------------------
extern game::Builtin mf_event_inherited, mf_audio_master_gain, mf_audio_stop_all, mf_room_goto,
    mf_display_get_width, mf_window_get_width, mf_window_get_height, mf_draw_set_font, mf_draw_set_halign,
    mf_draw_set_colour, mf_draw_set_alpha, mf_draw_text, mf_draw_text_transformed, mf_draw_rectangle,
    mf_draw_triangle, mf_string_width, mf_string_height, mf_string_char_at, mf_string_replace,
    mf_surface_exists, mf_surface_create, mf_surface_free, mf_shader_set, mf_shader_reset, mf_draw_surface,
    mf_draw_surface_ext, mf_gpu_set_blendmode_ext, mf_gpu_set_blendmode, mf_mouse_check_button,
    mf_switch_save_data_commit;
extern game::BuiltinVar mb_room, mb_view_surface_id, mb_mouse_x, mb_mouse_y;

// Rooms of the game's room order the menus know.
constexpr double kTitleRoom = 2;
constexpr double kGameOverRoom = 4;
constexpr double kFirstStageRoom = 5;
constexpr double kConsoleOS = 6;
// Menu sounds: a cursor move, a confirmation, going back; the manual's
// page turn.
constexpr double kSoundMove = 136;
constexpr double kSoundConfirm = 132;
constexpr double kSoundBack = 102;
constexpr double kSoundPage = 235;
constexpr double kWhite = 16777215;

// An instance's own number, and a number written into it.
inline double N(CInstance* self, const VarCell& v) {
    Ev e(self, nullptr);
    return e[v];
}
inline void Put(CInstance* self, const VarCell& v, double x) {
    vsl::Set(self, v, vsl::Real(x));
}
inline void Add(CInstance* self, const VarCell& v, double d) {
    Ev e(self, nullptr);
    e[v] += d;
}
inline double G(const VarCell& v) {
    return game::scripts::NumGlobal(v);
}
inline void PutGlobal(const VarCell& v, double x) {
    vsl::SetGlobal(v, vsl::Real(x));
}
// A counter or flag of the input manager (its first instance).
double In(Ev& e, const VarCell& v);
// A counter of the input manager equal to 1: a fresh press.
bool Fresh(Ev& e, const VarCell& counter);
// Writes 2 into a counter of the input manager: the press is taken.
void Take(const VarCell& counter);

// The PreCreate of every menu: the parent's and nothing else.
void Inherited(Ev& e);
// audio_play_sound(sound, 10, false).
void PlaySound(CInstance* self, CInstance* other, double sound);
// The top-left corner of view 0's camera.
double ViewX(CInstance* self, CInstance* other);
double ViewY(CInstance* self, CInstance* other);
// The index of the marker line in the language's text table, -1 when it is
// missing.
double FindLine(Ev& e, const char* marker);
// Line `index` of the language's text table. A line the file lacks reads
// as the empty text, so a short language file never stops the game.
ScriptValue TextLine(double index);
// Draw state.
void SetColour(Ev& e, double colour);
void SetAlpha(Ev& e, double alpha);
void FillRect(Ev& e, double x1, double y1, double x2, double y2);
void HalfText(Ev& e, double x, double y, const ScriptValue& text);
// The current room is the title's.
bool InTitleRoom(Ev& e);
// The opener of a menu told that the player has left it: the title in its
// room, else the pause screen's `flag` and the stage task's black fade.
void TellOpener(Ev& e, const VarCell& pauseScreenFlag);
// Re-reads the texts that live objects keep after the language changed.
void RereadTexts(Ev& e);

} // namespace game::menus
