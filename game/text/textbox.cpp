// The message window: one instance shows one message of the text table.
// It opens (a band that grows and fades in, or a balloon at once), walks
// the message's lines by their markup, reveals each text line character by
// character with typing sounds, waits for confirm (pause fast-forwards, a
// click counts as confirm), and closes and removes itself at the end line.
// A caption window (layout kind 5) shows its text whole, fades it in and is
// turned and closed by the game through out_end.
//
// Must stay true: the window reads the input manager's counters of this
// frame (the manager steps first) and its writes there take effect in the
// manager's next step. The end of the text table ends a message as an end
// line does, so a message written without "#end" still closes.
#include <cmath>
#include <string>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;
using namespace game::text;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumSelf;

namespace {

constexpr double kTextboxBandGrey = 192;
constexpr double kTextboxCaptionKind = 5;

double TextboxColour(Ev& e, double grey) {
    return Num(Call(e.self, e.self, game::scripts::fn_make_colour_rgb, Real(grey), Real(grey), Real(grey)));
}

// The line at readnumber; `past` when the table has no such line.
ScriptValue TextboxLine(Ev& e, bool& past) {
    const int32_t at = static_cast<int32_t>(e[tb_readnumber]);
    past = at < 0 || at >= TxtTableLength();
    return past ? Text("") : TxtTableLine(at);
}

bool TextboxIsEndLine(Ev& e, const ScriptValue& line, bool past) {
    return past || Equal(TxtLeft(e, line, 4), Text("#end"));
}

bool TextboxIsHeader(Ev& e, const ScriptValue& line, bool past) {
    return !past && Equal(TxtLeft(e, line, 1), Text("$"));
}

// Band: grows for 20 steps, then fades in for 20; balloon: open at once.
// Reading starts on the line after the key.
void TextboxOpening(Ev& e) {
    if (Eq(e[tb_message_type], 1) && Eq(e[tb_messagewindow_count], 1)) {
        e[tb_messagewindow_xscale] = 100;
        e[tb_color_count] = 255;
    }
    if (Lt(e[tb_messagewindow_xscale], 100)) e[tb_messagewindow_xscale] += 5;
    if (Ge(e[tb_messagewindow_xscale], 100) && Lt(e[tb_color_count], 255)) e[tb_color_count] += 12.75;
    const bool idle = Eq(e[tb_texton], 0) && Eq(e[tb_testclose], 0);
    if (Lt(e[tb_color_count], 255) && idle)
        e[tb_leftcolor] = TextboxColour(e, std::trunc(0.75 * e[tb_color_count]));
    if (Ge(e[tb_color_count], 255) && idle) {
        e[tb_leftcolor] = TextboxColour(e, kTextboxBandGrey);
        e[tb_rightcolor] = TextboxColour(e, kTextboxBandGrey);
        e[tb_texton] = 1;
        const double key = Num(game::RunScript(vsl_Script_array_find, e.self, e.self, global[txg_txt].value(),
                                               e[tb_stringserial_H].value()));
        e[tb_readnumber] = key + 1;
    }
}

// The typing sound of each layout kind (-1: silent).
double TextboxTypingSound(double kind) {
    if (Eq(kind, 1)) return 38;
    if (Eq(kind, 2)) return 37;
    if (Eq(kind, 0) || Eq(kind, 3) || Eq(kind, 4)) return 36;
    return -1;
}

void TextboxReveal(Ev& e) {
    const double len = TxtLength(e, e[tb_dxttemp]);
    if (!(Le(e[tb_string_char_count], len) && Ge(e[tb_face_scale], 10))) return;
    const double language = global[txg_language];
    const double speed = Eq(language, 1) || Eq(language, 4) || Eq(language, 5) ? 0.5 : 0.2;
    e[tb_string_char_count] += speed;
    if (Eq(e[tb_format_temp], kTextboxCaptionKind)) {
        if (Lt(e[tb_string_char_count], len)) e[tb_total_font_alpha] = 0;
        e[tb_string_char_count] = len;
    }
    const int32_t shown = static_cast<int32_t>(std::trunc(e[tb_string_char_count]));
    e[tb_view_string] = TxtLeft(e, e[tb_dxttemp], shown);
    if (Gt(e[tb_string_char_count], e[tb_string_char_sound] + 1)) {
        e[tb_string_char_sound] += 1;
        const double sound = TextboxTypingSound(e[tb_format_temp]);
        if (sound >= 0) e.call(game::scripts::fn_audio_play_sound, sound, 10, 0);
    }
}

// A new speaker's portrait restarts (band) or the old balloon shrinks
// first (balloon); the new portrait and layout kind take over once it is
// gone.
void TextboxSpeaker(Ev& e) {
    Textbox_FindSpeakerName(e);
    const bool same = Eq(e[tb_face_temp], e[tb_facenumber]);
    if (same) e[tb_windowxsize] = e[tb_windowxsize_temp];
    if (!same) {
        if (Eq(e[tb_message_type], 0))
            e[tb_face_scale] = 0;
        else
            e[tb_facedown] = 1;
    }
    if (Eq(e[tb_facedown], 0)) {
        if (Lt(e[tb_face_scale], 10)) {
            e[tb_face_scale] += 1;
            e[tb_facename] = e[tb_name_temp];
            e[tb_windowxsize] = e[tb_windowxsize_temp];
        }
        if (Ge(e[tb_face_scale], 10)) e[tb_face_scale] = 10;
    }
    if (Eq(e[tb_facedown], 1)) {
        if (Gt(e[tb_face_scale], 0)) e[tb_face_scale] -= 1;
        if (Le(e[tb_face_scale], 0)) {
            e[tb_face_scale] = 0;
            e[tb_facedown] = 0;
        }
    }
    if (Eq(e[tb_facedown], 0)) {
        e[tb_face_temp] = e[tb_facenumber];
        e[tb_format_temp] = e[tb_window_format];
    }
}

// Confirm shows the whole text and swallows the press; a later press (or
// the held pause button, or a click) turns the line. A caption ignores the
// buttons.
void TextboxPlayerInput(Ev& e, double click) {
    const double len = TxtLength(e, e[tb_dxttemp]);
    const bool caption = Eq(e[tb_format_temp], kTextboxCaptionKind);
    const bool pauseHeld = Truthy(e.of(obj_input_task)[txi_systembutton04]);
    const bool fresh = Eq(e.of(obj_input_task)[txi_systembutton05_count], 1);
    if (Ge(e[tb_total_font_alpha], 1) && (fresh || pauseHeld || Eq(click, 1)) &&
        Lt(e[tb_string_char_count], len) && !caption) {
        e[tb_string_char_count] = len;
        e[tb_view_string] = e[tb_dxttemp];
        e.of(obj_input_task)[txi_systembutton05_count] = 2;
        if (Exists(e.self, obj_tap)) {
            e.of(obj_tap)[txo_tap_count] = 2;
            click = 2;
        }
    }
    const bool freshNow = Eq(e.of(obj_input_task)[txi_systembutton05_count], 1);
    const bool closedFromOutside = Truthy(e[tb_out_end]) && Le(e[tb_total_font_alpha], 0);
    if ((freshNow && !caption) || (pauseHeld && !caption) || Eq(click, 1) || closedFromOutside) {
        e[tb_string_char_count] = 0;
        e[tb_string_char_sound] = 0;
        e[tb_readnumber] += 1;
    }
}

void TextboxFade(Ev& e) {
    const double alpha = e[tb_total_font_alpha];
    const double speed = e[tb_alpha_speed];
    if (e[tb_out_end]) {
        if (Gt(alpha, 0)) e[tb_total_font_alpha] = alpha - speed;
    } else if (Eq(e[tb_format_temp], kTextboxCaptionKind)) {
        if (Lt(alpha, 1)) e[tb_total_font_alpha] = alpha + speed;
    }
}

// Walks the current line: header, end or text. False when the step ends
// here (the speaker of a header is missing).
bool TextboxLines(Ev& e) {
    bool past = false;
    ScriptValue line = TextboxLine(e, past);
    if (TextboxIsHeader(e, line, past)) {
        if (!Textbox_ReadHeader(e, line)) return false;
        line = TextboxLine(e, past);
    }
    if (TextboxIsEndLine(e, line, past)) {
        if (Eq(e[tb_message_type], 1)) e[tb_facedown] = 1;
        e[tb_texton] = 0;
        e[tb_testclose] = 1;
    } else if (!TextboxIsHeader(e, line, past)) {
        e[tb_readtext] = line;
        Textbox_PrepareTextLine(e, line);
        TextboxReveal(e);
    }
    TextboxSpeaker(e);
    const double click = Exists(e.self, obj_tap) ? e.of(obj_tap)[txo_tap_count] : 0;
    if (Eq(e[tb_testclose], 0)) {
        TextboxPlayerInput(e, click);
        TextboxFade(e);
    }
    return true;
}

void TextboxReleasePause(Ev& e) {
    if (!e.of(obj_input_task)[txi_outpause]) return;
    e.of(obj_input_task)[txi_outpause] = 0;
    e.of(obj_input_task)[txi_outpause_count] = 2;
}

// Band: the height falls by 5 % a step; balloon: the scale by a tenth.
// True when the window has removed itself.
bool TextboxClosing(Ev& e) {
    if (!Eq(e[tb_message_type], 0)) {
        if (e[tb_facedown] && Gt(e[tb_face_scale], 0)) e[tb_face_scale] -= 1;
        if (!Le(e[tb_face_scale], 0)) return false;
    } else {
        if (Gt(e[tb_messagewindow_yscale], 0)) e[tb_messagewindow_yscale] -= 5;
        if (!Le(e[tb_messagewindow_yscale], 0)) return false;
    }
    TextboxReleasePause(e);
    e.call(game::scripts::fn_instance_destroy);
    return true;
}

} // namespace

// Gives every variable of the window its first value.
void vsl_Object_textbox_Create_0(CInstance* self, CInstance* other) {
    CFrame frame(__func__);
    Ev e(self, other);
    e[tb_leftcolor] = TextboxColour(e, 0);
    e[tb_rightcolor] = TextboxColour(e, kTextboxBandGrey);
    for (const game::Var* v : {&tb_color_count, &tb_messagewindow_xscale})
        e[*v] = 0;
    e[tb_messagewindow_yscale] = 100;
    e[tb_messagewindow_hpos] = 107;
    for (const game::Var* v : {&tb_messagewindow_count, &tb_texton, &tb_testclose})
        e[*v] = 0;
    e[tb_stringserial_H] = "";
    for (const game::Var* v : {&tb_readnumber, &tb_facenumber, &tb_facename, &tb_facedown,
                               &tb_string_char_count, &tb_string_char_sound})
        e[*v] = 0;
    e[tb_view_string] = "";
    e[tb_name_string] = "";
    for (const game::Var* v : {&tb_face_scale, &tb_face_temp, &tb_object_temp, &tb_object_x, &tb_object_y,
                               &tb_pos_mode, &tb_windowxsize, &tb_windowysize})
        e[*v] = 0;
    e[tb_dxttemp] = "";
    for (const game::Var* v : {&tb_smoothxsize, &tb_smoothysize, &tb_window_rot})
        e[*v] = 0;
    e[tb_window_rotsize] = 1;
    e[tb_window_xshift] = 0;
    e[tb_undershift] = 0;
    e[tb_readtext] = "";
    for (const game::Var* v : {&tb_window_format, &tb_format_temp, &tb_name_temp, &tb_down_mode, &tb_xpos,
                               &tb_ypos, &tb_windowxsize_temp, &tb_error_end})
        e[*v] = 0;
    e[tb_message_type] = global[txg_txtsystem];
    e[tb_test_text] = game::ArrayLiteral({});
    e[tb_out_end] = 0;
    e[tb_skip_on] = 0;
    e[tb_total_font_alpha] = 1;
    e[tb_alpha_speed] = 0.1;
    e[tb_emoji_array] = game::ArrayLiteral({Text(kIconTokens[0]), Text(kIconTokens[1]), Text(kIconTokens[2]),
                                            Text(kIconTokens[3]), Text(kIconTokens[4]), Text(kIconTokens[5]),
                                            Text(kIconTokens[6])});
    e[tb_message_tutorial_color] = 0;
    (void)other;
}

// Runs the message: opening, the lines with their reveal and the player's
// input, the closing animation and the removal.
void vsl_Object_textbox_Step_0(CInstance* self, CInstance* other) {
    CFrame frame(__func__);
    Ev e(self, other);
    frame.Line(1);
    if (e[tb_error_end]) {
        // A failed "T" or "t" window gives the pause back as a closing one
        // does; nothing else would ever end that pause.
        TextboxReleasePause(e);
        e.call(game::scripts::fn_instance_destroy);
        return;
    }
    frame.Line(2);
    const std::string type = TxtString(e.call(tf_string_char_at, e[tb_stringserial_H], 2));
    if (type == "T" || type == "t") {
        e.of(obj_input_task)[txi_outpause] = 1;
        e.of(obj_input_task)[txi_outpause_count] = 0;
    }
    if (type == "S" || type == "T") e[tb_message_type] = 0;
    if (type == "s" || type == "t" || type == "r") e[tb_message_type] = 1;
    frame.Line(3);
    e[tb_messagewindow_count] += 1;
    frame.Line(4);
    TextboxOpening(e);
    frame.Line(5);
    e[game::scripts::bv_depth] = -900;
    frame.Line(6);
    if (e[tb_texton] && !TextboxLines(e)) return;
    frame.Line(12);
    if (e[tb_testclose] && TextboxClosing(e)) return;
    frame.Line(13);
    if (Eq(e[tb_format_temp], kTextboxCaptionKind)) e[game::scripts::bv_depth] = -2600;
}

void vsl_Object_textbox_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame(__func__);
    Ev e(self, other);
    e.call(tf_event_inherited);
}
