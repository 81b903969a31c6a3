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

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

namespace game::text {

using namespace game::scripts;

// --- globals ---------------------------------------------------------------------------
extern game::Var txtsystem;

// --- the input manager's ---------------------------------------------------------------
extern game::Var systembutton04;

// --- the message window's --------------------------------------------------------------
extern game::Var leftcolor, rightcolor, color_count, messagewindow_xscale, messagewindow_yscale,
    messagewindow_hpos, messagewindow_count, testclose, readnumber, facenumber, facename, facedown,
    string_char_count, string_char_sound, view_string, name_string, face_scale, face_temp, object_temp,
    object_x, object_y, pos_mode, windowxsize, windowysize, dxttemp, smoothxsize, smoothysize, window_rot,
    window_rotsize, window_xshift, undershift, readtext, window_format, name_temp, windowxsize_temp,
    error_end, message_type, test_text, alpha_speed, emoji_array, message_tutorial_color;

// --- other objects' --------------------------------------------------------------------

// --- built-ins beyond the script library's -------------------------------------------
extern game::Builtin fn_string_replace_all, fn_draw_rectangle_colour, fn_ini_write_real, fn_ini_write_string,
    fn_ini_read_string;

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
