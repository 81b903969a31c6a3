// The cells and helpers shared by the message window, the text loader and
// the event characters. One set for the whole folder, so files of one unity
// batch never declare the same names twice; the built-ins and built-in
// variables of the script library (game/scripts/script_cells.h) are reused.
//
// Must stay true: the window's variables are read through these cells
// only, so the scripts that look into an open window (the message requests,
// dial_find) and the window itself agree on every name.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

namespace game::text {

// --- globals ---------------------------------------------------------------------------
extern game::Var txg_txt, txg_inst_b, txg_language, txg_steam_china, txg_font0x, txg_font5x, txg_txtsystem;
extern game::Var txg_sound, txg_vsync, txg_screen_num, txg_vibrate, txg_manual, txg_save_temp, txg_music_play,
    txg_savenumber;

// --- the input manager's ---------------------------------------------------------------
extern game::Var txi_outpause, txi_outpause_count, txi_systembutton05_count, txi_systembutton04, txi_xinput,
    txi_pnx, txi_button, txi_key, txi_keychar, txi_extra_font, txi_ignore_A, txi_v_button_left,
    txi_v_button_right;

// --- the message window's --------------------------------------------------------------
extern game::Var tb_leftcolor, tb_rightcolor, tb_color_count, tb_messagewindow_xscale,
    tb_messagewindow_yscale, tb_messagewindow_hpos, tb_messagewindow_count, tb_texton, tb_testclose,
    tb_stringserial_H, tb_readnumber, tb_facenumber, tb_facename, tb_facedown, tb_string_char_count,
    tb_string_char_sound, tb_view_string, tb_name_string, tb_face_scale, tb_face_temp, tb_object_temp,
    tb_object_x, tb_object_y, tb_pos_mode, tb_windowxsize, tb_windowysize, tb_dxttemp, tb_smoothxsize,
    tb_smoothysize, tb_window_rot, tb_window_rotsize, tb_window_xshift, tb_undershift, tb_readtext,
    tb_window_format, tb_format_temp, tb_name_temp, tb_down_mode, tb_xpos, tb_ypos, tb_windowxsize_temp,
    tb_error_end, tb_message_type, tb_test_text, tb_out_end, tb_skip_on, tb_total_font_alpha, tb_alpha_speed,
    tb_emoji_array, tb_message_tutorial_color;

// --- other objects' --------------------------------------------------------------------
extern game::Var txo_xx, txo_yy, txo_tap_count, txo_player_dir, txo_ivent_action;

// --- built-ins beyond the script library's -------------------------------------------
extern game::Builtin tf_string_char_at, tf_string_replace_all, tf_string_replace, tf_string_count,
    tf_string_width, tf_string_height, tf_draw_set_font, tf_draw_set_halign, tf_draw_set_colour,
    tf_draw_set_alpha, tf_draw_text_transformed, tf_draw_text_ext_transformed, tf_draw_rectangle_colour,
    tf_gpu_set_blendmode, tf_ini_open, tf_ini_close, tf_ini_write_real, tf_ini_write_string, tf_ini_read_real,
    tf_ini_read_string, tf_event_inherited, tf_draw_self;

// The action tokens of the text table, in action order, and the window's
// icon tokens.
constexpr int32_t kActionTokenCount = 9;
extern const char* const kActionTokens[kActionTokenCount];
constexpr int32_t kIconTokenCount = 7;
extern const char* const kIconTokens[kIconTokenCount];
// The 30 placeholder characters: 20 action places, then 10 icons.
extern const char* const kPlaceholders;

// The text a value holds ("" for any other kind).
std::string TxtString(const ScriptValue& v);
// string_length, string_copy and the scripts' left part, by characters.
int32_t TxtLength(Ev& e, const ScriptValue& text);
ScriptValue TxtCopy(Ev& e, const ScriptValue& text, int32_t from, int32_t count);
ScriptValue TxtLeft(Ev& e, const ScriptValue& text, int32_t count);
// Element i of the text table ("" past its end).
ScriptValue TxtTableLine(int32_t index);
int32_t TxtTableLength();
// The top-left corner of the view as the status display keeps it, (0, 0)
// while there is no status display.
void TxtViewCorner(Ev& e, double& x, double& y);

// The picture of action placeholder j (0..19) or icon j (20..29) at (x, y),
// drawn unscaled at the current alpha: an icon frame, the bound key's glyph
// or the pad glyph of the current pad kind.
void TxtDrawPlaceholder(Ev& e, int32_t j, double x, double y);
// The glyph of the key with this code and display character (sprite 800).
void TxtDrawKeyGlyph(Ev& e, const ScriptValue& code, const ScriptValue& character, double x, double y);

// The message window's markup (textbox_markup.cpp): each returns what the
// window needs and writes the window's variables.
bool Textbox_ReadHeader(Ev& e, const ScriptValue& line); // false: speaker missing
void Textbox_PrepareTextLine(Ev& e, const ScriptValue& line);
void Textbox_FindSpeakerName(Ev& e);

} // namespace game::text
