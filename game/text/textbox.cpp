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

double TextboxColour(CInstance* self, double grey) {
    return Num(Call(self, self, game::scripts::fn_make_colour_rgb, Real(grey), Real(grey), Real(grey)));
}

// The line at readnumber; `past` when the table has no such line.
ScriptValue TextboxLine(CInstance* self, bool& past) {
    const int32_t at = static_cast<int32_t>(NumSelf(self, tb_readnumber));
    past = at < 0 || at >= TxtTableLength();
    return past ? Text("") : TxtTableLine(at);
}

bool TextboxIsEndLine(CInstance* self, const ScriptValue& line, bool past) {
    return past || Equal(TxtLeft(self, line, 4), Text("#end"));
}

bool TextboxIsHeader(CInstance* self, const ScriptValue& line, bool past) {
    return !past && Equal(TxtLeft(self, line, 1), Text("$"));
}

// Band: grows for 20 steps, then fades in for 20; balloon: open at once.
// Reading starts on the line after the key.
void TextboxOpening(CInstance* self) {
    if (Eq(NumSelf(self, tb_message_type), 1) && Eq(NumSelf(self, tb_messagewindow_count), 1)) {
        Set(self, tb_messagewindow_xscale, Real(100));
        Set(self, tb_color_count, Real(255));
    }
    if (Lt(NumSelf(self, tb_messagewindow_xscale), 100))
        Set(self, tb_messagewindow_xscale, Real(NumSelf(self, tb_messagewindow_xscale) + 5));
    if (Ge(NumSelf(self, tb_messagewindow_xscale), 100) && Lt(NumSelf(self, tb_color_count), 255))
        Set(self, tb_color_count, Real(NumSelf(self, tb_color_count) + 12.75));
    const bool idle = Eq(NumSelf(self, tb_texton), 0) && Eq(NumSelf(self, tb_testclose), 0);
    if (Lt(NumSelf(self, tb_color_count), 255) && idle)
        Set(self, tb_leftcolor, Real(TextboxColour(self, std::trunc(0.75 * NumSelf(self, tb_color_count)))));
    if (Ge(NumSelf(self, tb_color_count), 255) && idle) {
        Set(self, tb_leftcolor, Real(TextboxColour(self, kTextboxBandGrey)));
        Set(self, tb_rightcolor, Real(TextboxColour(self, kTextboxBandGrey)));
        Set(self, tb_texton, Real(1));
        const double key = Num(game::RunScript(vsl_Script_array_find, self, self, GetGlobal(txg_txt),
                                               Get(self, tb_stringserial_H)));
        Set(self, tb_readnumber, Real(key + 1));
    }
}

// The typing sound of each layout kind (-1: silent).
double TextboxTypingSound(double kind) {
    if (Eq(kind, 1)) return 38;
    if (Eq(kind, 2)) return 37;
    if (Eq(kind, 0) || Eq(kind, 3) || Eq(kind, 4)) return 36;
    return -1;
}

void TextboxReveal(CInstance* self, CInstance* other) {
    const double len = TxtLength(self, Get(self, tb_dxttemp));
    if (!(Le(NumSelf(self, tb_string_char_count), len) && Ge(NumSelf(self, tb_face_scale), 10))) return;
    const double language = Num(GetGlobal(txg_language));
    const double speed = Eq(language, 1) || Eq(language, 4) || Eq(language, 5) ? 0.5 : 0.2;
    Set(self, tb_string_char_count, Real(NumSelf(self, tb_string_char_count) + speed));
    if (Eq(NumSelf(self, tb_format_temp), kTextboxCaptionKind)) {
        if (Lt(NumSelf(self, tb_string_char_count), len)) Set(self, tb_total_font_alpha, Real(0));
        Set(self, tb_string_char_count, Real(len));
    }
    const int32_t shown = static_cast<int32_t>(std::trunc(NumSelf(self, tb_string_char_count)));
    Set(self, tb_view_string, TxtLeft(self, Get(self, tb_dxttemp), shown));
    if (Gt(NumSelf(self, tb_string_char_count), NumSelf(self, tb_string_char_sound) + 1)) {
        Set(self, tb_string_char_sound, Real(NumSelf(self, tb_string_char_sound) + 1));
        const double sound = TextboxTypingSound(NumSelf(self, tb_format_temp));
        if (sound >= 0) Call(self, other, game::scripts::fn_audio_play_sound, Real(sound), Real(10), Real(0));
    }
}

// A new speaker's portrait restarts (band) or the old balloon shrinks
// first (balloon); the new portrait and layout kind take over once it is
// gone.
void TextboxSpeaker(CInstance* self, CInstance* other) {
    Textbox_FindSpeakerName(self, other);
    const bool same = Eq(NumSelf(self, tb_face_temp), NumSelf(self, tb_facenumber));
    if (same) Set(self, tb_windowxsize, Get(self, tb_windowxsize_temp));
    if (!same) {
        if (Eq(NumSelf(self, tb_message_type), 0))
            Set(self, tb_face_scale, Real(0));
        else
            Set(self, tb_facedown, Real(1));
    }
    if (Eq(NumSelf(self, tb_facedown), 0)) {
        if (Lt(NumSelf(self, tb_face_scale), 10)) {
            Set(self, tb_face_scale, Real(NumSelf(self, tb_face_scale) + 1));
            Set(self, tb_facename, Get(self, tb_name_temp));
            Set(self, tb_windowxsize, Get(self, tb_windowxsize_temp));
        }
        if (Ge(NumSelf(self, tb_face_scale), 10)) Set(self, tb_face_scale, Real(10));
    }
    if (Eq(NumSelf(self, tb_facedown), 1)) {
        if (Gt(NumSelf(self, tb_face_scale), 0)) Set(self, tb_face_scale, Real(NumSelf(self, tb_face_scale) - 1));
        if (Le(NumSelf(self, tb_face_scale), 0)) {
            Set(self, tb_face_scale, Real(0));
            Set(self, tb_facedown, Real(0));
        }
    }
    if (Eq(NumSelf(self, tb_facedown), 0)) {
        Set(self, tb_face_temp, Get(self, tb_facenumber));
        Set(self, tb_format_temp, Get(self, tb_window_format));
    }
}

// Confirm shows the whole text and swallows the press; a later press (or
// the held pause button, or a click) turns the line. A caption ignores the
// buttons.
void TextboxPlayerInput(CInstance* self, double click) {
    const double len = TxtLength(self, Get(self, tb_dxttemp));
    const bool caption = Eq(NumSelf(self, tb_format_temp), kTextboxCaptionKind);
    const bool pauseHeld = Truthy(GetOf(self, obj_input_task, txi_systembutton04));
    const bool fresh = Eq(Num(GetOf(self, obj_input_task, txi_systembutton05_count)), 1);
    if (Ge(NumSelf(self, tb_total_font_alpha), 1) && (fresh || pauseHeld || Eq(click, 1)) &&
        Lt(NumSelf(self, tb_string_char_count), len) && !caption) {
        Set(self, tb_string_char_count, Real(len));
        Set(self, tb_view_string, Get(self, tb_dxttemp));
        SetOf(obj_input_task, txi_systembutton05_count, Real(2));
        if (Exists(self, obj_tap)) {
            SetOf(obj_tap, txo_tap_count, Real(2));
            click = 2;
        }
    }
    const bool freshNow = Eq(Num(GetOf(self, obj_input_task, txi_systembutton05_count)), 1);
    const bool closedFromOutside = Truthy(Get(self, tb_out_end)) && Le(NumSelf(self, tb_total_font_alpha), 0);
    if ((freshNow && !caption) || (pauseHeld && !caption) || Eq(click, 1) || closedFromOutside) {
        Set(self, tb_string_char_count, Real(0));
        Set(self, tb_string_char_sound, Real(0));
        Set(self, tb_readnumber, Real(NumSelf(self, tb_readnumber) + 1));
    }
}

void TextboxFade(CInstance* self) {
    const double alpha = NumSelf(self, tb_total_font_alpha);
    const double speed = NumSelf(self, tb_alpha_speed);
    if (Truthy(Get(self, tb_out_end))) {
        if (Gt(alpha, 0)) Set(self, tb_total_font_alpha, Real(alpha - speed));
    } else if (Eq(NumSelf(self, tb_format_temp), kTextboxCaptionKind)) {
        if (Lt(alpha, 1)) Set(self, tb_total_font_alpha, Real(alpha + speed));
    }
}

// Walks the current line: header, end or text. False when the step ends
// here (the speaker of a header is missing).
bool TextboxLines(CInstance* self, CInstance* other) {
    bool past = false;
    ScriptValue line = TextboxLine(self, past);
    if (TextboxIsHeader(self, line, past)) {
        if (!Textbox_ReadHeader(self, other, line)) return false;
        line = TextboxLine(self, past);
    }
    if (TextboxIsEndLine(self, line, past)) {
        if (Eq(NumSelf(self, tb_message_type), 1)) Set(self, tb_facedown, Real(1));
        Set(self, tb_texton, Real(0));
        Set(self, tb_testclose, Real(1));
    } else if (!TextboxIsHeader(self, line, past)) {
        Set(self, tb_readtext, line);
        Textbox_PrepareTextLine(self, other, line);
        TextboxReveal(self, other);
    }
    TextboxSpeaker(self, other);
    const double click = Exists(self, obj_tap) ? Num(GetOf(self, obj_tap, txo_tap_count)) : 0;
    if (Eq(NumSelf(self, tb_testclose), 0)) {
        TextboxPlayerInput(self, click);
        TextboxFade(self);
    }
    return true;
}

void TextboxReleasePause(CInstance* self) {
    if (!Truthy(GetOf(self, obj_input_task, txi_outpause))) return;
    SetOf(obj_input_task, txi_outpause, Real(0));
    SetOf(obj_input_task, txi_outpause_count, Real(2));
}

// Band: the height falls by 5 % a step; balloon: the scale by a tenth.
// True when the window has removed itself.
bool TextboxClosing(CInstance* self, CInstance* other) {
    if (!Eq(NumSelf(self, tb_message_type), 0)) {
        if (Truthy(Get(self, tb_facedown)) && Gt(NumSelf(self, tb_face_scale), 0))
            Set(self, tb_face_scale, Real(NumSelf(self, tb_face_scale) - 1));
        if (!Le(NumSelf(self, tb_face_scale), 0)) return false;
    } else {
        if (Gt(NumSelf(self, tb_messagewindow_yscale), 0))
            Set(self, tb_messagewindow_yscale, Real(NumSelf(self, tb_messagewindow_yscale) - 5));
        if (!Le(NumSelf(self, tb_messagewindow_yscale), 0)) return false;
    }
    TextboxReleasePause(self);
    Call(self, other, game::scripts::fn_instance_destroy);
    return true;
}

} // namespace

// Gives every variable of the window its first value.
void vsl_Object_textbox_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_textbox_Create_0");
    Set(self, tb_leftcolor, Real(TextboxColour(self, 0)));
    Set(self, tb_rightcolor, Real(TextboxColour(self, kTextboxBandGrey)));
    for (const game::Var* v : {&tb_color_count, &tb_messagewindow_xscale})
        Set(self, *v, Real(0));
    Set(self, tb_messagewindow_yscale, Real(100));
    Set(self, tb_messagewindow_hpos, Real(107));
    for (const game::Var* v : {&tb_messagewindow_count, &tb_texton, &tb_testclose})
        Set(self, *v, Real(0));
    Set(self, tb_stringserial_H, Text(""));
    for (const game::Var* v : {&tb_readnumber, &tb_facenumber, &tb_facename, &tb_facedown, &tb_string_char_count,
                               &tb_string_char_sound})
        Set(self, *v, Real(0));
    Set(self, tb_view_string, Text(""));
    Set(self, tb_name_string, Text(""));
    for (const game::Var* v : {&tb_face_scale, &tb_face_temp, &tb_object_temp, &tb_object_x, &tb_object_y,
                               &tb_pos_mode, &tb_windowxsize, &tb_windowysize})
        Set(self, *v, Real(0));
    Set(self, tb_dxttemp, Text(""));
    for (const game::Var* v : {&tb_smoothxsize, &tb_smoothysize, &tb_window_rot})
        Set(self, *v, Real(0));
    Set(self, tb_window_rotsize, Real(1));
    Set(self, tb_window_xshift, Real(0));
    Set(self, tb_undershift, Real(0));
    Set(self, tb_readtext, Text(""));
    for (const game::Var* v : {&tb_window_format, &tb_format_temp, &tb_name_temp, &tb_down_mode, &tb_xpos, &tb_ypos,
                               &tb_windowxsize_temp, &tb_error_end})
        Set(self, *v, Real(0));
    Set(self, tb_message_type, GetGlobal(txg_txtsystem));
    Set(self, tb_test_text, game::ArrayLiteral({}));
    Set(self, tb_out_end, Real(0));
    Set(self, tb_skip_on, Real(0));
    Set(self, tb_total_font_alpha, Real(1));
    Set(self, tb_alpha_speed, Real(0.1));
    Set(self, tb_emoji_array,
        game::ArrayLiteral({Text(kIconTokens[0]), Text(kIconTokens[1]), Text(kIconTokens[2]), Text(kIconTokens[3]),
                            Text(kIconTokens[4]), Text(kIconTokens[5]), Text(kIconTokens[6])}));
    Set(self, tb_message_tutorial_color, Real(0));
    (void)other;
}

// Runs the message: opening, the lines with their reveal and the player's
// input, the closing animation and the removal.
void vsl_Object_textbox_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_textbox_Step_0");
    frame.Line(1);
    if (Truthy(Get(self, tb_error_end))) {
        // A failed "T" or "t" window gives the pause back as a closing one
        // does; nothing else would ever end that pause.
        TextboxReleasePause(self);
        Call(self, other, game::scripts::fn_instance_destroy);
        return;
    }
    frame.Line(2);
    const std::string type = TxtString(Call(self, other, tf_string_char_at, Get(self, tb_stringserial_H), Real(2)));
    if (type == "T" || type == "t") {
        SetOf(obj_input_task, txi_outpause, Real(1));
        SetOf(obj_input_task, txi_outpause_count, Real(0));
    }
    if (type == "S" || type == "T") Set(self, tb_message_type, Real(0));
    if (type == "s" || type == "t" || type == "r") Set(self, tb_message_type, Real(1));
    frame.Line(3);
    Set(self, tb_messagewindow_count, Real(NumSelf(self, tb_messagewindow_count) + 1));
    frame.Line(4);
    TextboxOpening(self);
    frame.Line(5);
    Set(self, game::scripts::bv_depth, Real(-900));
    frame.Line(6);
    if (Truthy(Get(self, tb_texton)) && !TextboxLines(self, other)) return;
    frame.Line(12);
    if (Truthy(Get(self, tb_testclose)) && TextboxClosing(self, other)) return;
    frame.Line(13);
    if (Eq(NumSelf(self, tb_format_temp), kTextboxCaptionKind)) Set(self, game::scripts::bv_depth, Real(-2600));
}

void vsl_Object_textbox_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_textbox_PreCreate_0");
    Call(self, other, tf_event_inherited);
}
