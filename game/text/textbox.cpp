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

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/game_values.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/text/text_cells.h"

using namespace vsl;

namespace game::text::textbox {

constexpr double kBandGrey = 192;
constexpr double kCaptionKind = 5;

double Colour(Ev& e, double grey) {
    const Ev own(e.self, e.self); // these calls pass self as other
    return Num(own.call(fn_make_colour_rgb, grey, grey, grey));
}

// The line at readnumber; `past` when the table has no such line.
ScriptValue Line(Ev& e, bool& past) {
    const int32_t at = static_cast<int32_t>(e[readnumber]);
    past = at < 0 || at >= TxtTableLength();
    return past ? Text("") : TxtTableLine(at);
}

bool IsEndLine(Ev& e, const ScriptValue& line, bool past) {
    return past || Equal(TxtLeft(e, line, 4), Text("#end"));
}

bool IsHeader(Ev& e, const ScriptValue& line, bool past) {
    return !past && Equal(TxtLeft(e, line, 1), Text("$"));
}

// Band: grows for 20 steps, then fades in for 20; balloon: open at once.
// Reading starts on the line after the key.
void Opening(Ev& e) {
    const Ev own(e.self, e.self);
    if (Eq(e[message_type], 1) && Eq(e[messagewindow_count], 1)) {
        e[messagewindow_xscale] = 100;
        e[color_count] = 255;
    }
    if (Lt(e[messagewindow_xscale], 100)) e[messagewindow_xscale] += 5;
    if (Ge(e[messagewindow_xscale], 100) && Lt(e[color_count], 255)) e[color_count] += 12.75;
    const bool idle = Eq(e[texton], 0) && Eq(e[testclose], 0);
    if (Lt(e[color_count], 255) && idle) e[leftcolor] = Colour(e, std::trunc(0.75 * e[color_count]));
    if (Ge(e[color_count], 255) && idle) {
        e[leftcolor] = Colour(e, kBandGrey);
        e[rightcolor] = Colour(e, kBandGrey);
        e[texton] = 1;
        const double key =
            Num(own.script(vsl_Script_array_find, global[txt].value(), e[stringserial_H].value()));
        e[readnumber] = key + 1;
    }
}

// The typing sound of each layout kind (-1: silent).
double TypingSound(double kind) {
    if (Eq(kind, 1)) return 38;
    if (Eq(kind, 2)) return 37;
    if (Eq(kind, 0) || Eq(kind, 3) || Eq(kind, 4)) return 36;
    return -1;
}

void Reveal(Ev& e) {
    const double len = TxtLength(e, e[dxttemp]);
    if (!(Le(e[string_char_count], len) && Ge(e[face_scale], 10))) return;
    const double lang = global[language];
    const double speed = Eq(lang, 1) || Eq(lang, 4) || Eq(lang, 5) ? 0.5 : 0.2;
    e[string_char_count] += speed;
    if (Eq(e[format_temp], kCaptionKind)) {
        if (Lt(e[string_char_count], len)) e[total_font_alpha] = 0;
        e[string_char_count] = len;
    }
    const int32_t shown = static_cast<int32_t>(std::trunc(e[string_char_count]));
    e[view_string] = TxtLeft(e, e[dxttemp], shown);
    if (Gt(e[string_char_count], e[string_char_sound] + 1)) {
        e[string_char_sound] += 1;
        const double sound = TypingSound(e[format_temp]);
        if (sound >= 0) e.call(game::scripts::fn_audio_play_sound, sound, 10, 0);
    }
}

// A new speaker's portrait restarts (band) or the old balloon shrinks
// first (balloon); the new portrait and layout kind take over once it is
// gone.
void Speaker(Ev& e) {
    Textbox_FindSpeakerName(e);
    const bool same = Eq(e[face_temp], e[facenumber]);
    if (same) e[windowxsize] = e[windowxsize_temp];
    if (!same) {
        if (Eq(e[message_type], 0))
            e[face_scale] = 0;
        else
            e[facedown] = 1;
    }
    if (Eq(e[facedown], 0)) {
        if (Lt(e[face_scale], 10)) {
            e[face_scale] += 1;
            e[facename] = e[name_temp];
            e[windowxsize] = e[windowxsize_temp];
        }
        if (Ge(e[face_scale], 10)) e[face_scale] = 10;
    }
    if (Eq(e[facedown], 1)) {
        if (Gt(e[face_scale], 0)) e[face_scale] -= 1;
        if (Le(e[face_scale], 0)) {
            e[face_scale] = 0;
            e[facedown] = 0;
        }
    }
    if (Eq(e[facedown], 0)) {
        e[face_temp] = e[facenumber];
        e[format_temp] = e[window_format];
    }
}

// Confirm shows the whole text and swallows the press; a later press (or
// the held pause button, or a click) turns the line. A caption ignores the
// buttons.
void PlayerInput(Ev& e, double click) {
    const double len = TxtLength(e, e[dxttemp]);
    const bool caption = Eq(e[format_temp], kCaptionKind);
    const bool pauseHeld = Truthy(e.of(obj_input_task)[systembutton04]);
    const bool fresh = Eq(e.of(obj_input_task)[systembutton05_count], 1);
    if (Ge(e[total_font_alpha], 1) && (fresh || pauseHeld || Eq(click, 1)) && Lt(e[string_char_count], len) &&
        !caption) {
        e[string_char_count] = len;
        e[view_string] = e[dxttemp];
        e.of(obj_input_task)[systembutton05_count] = 2;
        if (Exists(e.self, obj_tap)) {
            e.of(obj_tap)[tap_count] = 2;
            click = 2;
        }
    }
    const bool freshNow = Eq(e.of(obj_input_task)[systembutton05_count], 1);
    const bool closedFromOutside = Truthy(e[out_end]) && Le(e[total_font_alpha], 0);
    if ((freshNow && !caption) || (pauseHeld && !caption) || Eq(click, 1) || closedFromOutside) {
        e[string_char_count] = 0;
        e[string_char_sound] = 0;
        e[readnumber] += 1;
    }
}

void Fade(Ev& e) {
    const double alpha = e[total_font_alpha];
    const double speed = e[alpha_speed];
    if (e[out_end]) {
        if (Gt(alpha, 0)) e[total_font_alpha] = alpha - speed;
    } else if (Eq(e[format_temp], kCaptionKind)) {
        if (Lt(alpha, 1)) e[total_font_alpha] = alpha + speed;
    }
}

// Walks the current line: header, end or text. False when the step ends
// here (the speaker of a header is missing).
bool Lines(Ev& e) {
    bool past = false;
    ScriptValue line = Line(e, past);
    if (IsHeader(e, line, past)) {
        if (!Textbox_ReadHeader(e, line)) return false;
        line = Line(e, past);
    }
    if (IsEndLine(e, line, past)) {
        if (Eq(e[message_type], 1)) e[facedown] = 1;
        e[texton] = 0;
        e[testclose] = 1;
    } else if (!IsHeader(e, line, past)) {
        e[readtext] = line;
        Textbox_PrepareTextLine(e, line);
        Reveal(e);
    }
    Speaker(e);
    const double click = Exists(e.self, obj_tap) ? double(e.of(obj_tap)[tap_count]) : 0;
    if (Eq(e[testclose], 0)) {
        PlayerInput(e, click);
        Fade(e);
    }
    return true;
}

void ReleasePause(Ev& e) {
    if (!e.of(obj_input_task)[outpause]) return;
    e.of(obj_input_task)[outpause] = 0;
    e.of(obj_input_task)[outpause_count] = 2;
}

// Band: the height falls by 5 % a step; balloon: the scale by a tenth.
// True when the window has removed itself.
bool Closing(Ev& e) {
    if (!Eq(e[message_type], 0)) {
        if (e[facedown] && Gt(e[face_scale], 0)) e[face_scale] -= 1;
        if (!Le(e[face_scale], 0)) return false;
    } else {
        if (Gt(e[messagewindow_yscale], 0)) e[messagewindow_yscale] -= 5;
        if (!Le(e[messagewindow_yscale], 0)) return false;
    }
    ReleasePause(e);
    e.call(game::scripts::fn_instance_destroy);
    return true;
}

// Gives every variable of the window its first value.
extern "C" void vsl_Object_textbox_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[leftcolor] = Colour(e, 0);
    e[rightcolor] = Colour(e, kBandGrey);
    for (const game::Var* v : {&color_count, &messagewindow_xscale})
        e[*v] = 0;
    e[messagewindow_yscale] = 100;
    e[messagewindow_hpos] = 107;
    for (const game::Var* v : {&messagewindow_count, &texton, &testclose})
        e[*v] = 0;
    e[stringserial_H] = "";
    for (const game::Var* v :
         {&readnumber, &facenumber, &facename, &facedown, &string_char_count, &string_char_sound})
        e[*v] = 0;
    e[view_string] = "";
    e[name_string] = "";
    for (const game::Var* v :
         {&face_scale, &face_temp, &object_temp, &object_x, &object_y, &pos_mode, &windowxsize, &windowysize})
        e[*v] = 0;
    e[dxttemp] = "";
    for (const game::Var* v : {&smoothxsize, &smoothysize, &window_rot})
        e[*v] = 0;
    e[window_rotsize] = 1;
    e[window_xshift] = 0;
    e[undershift] = 0;
    e[readtext] = "";
    for (const game::Var* v :
         {&window_format, &format_temp, &name_temp, &down_mode, &xpos, &ypos, &windowxsize_temp, &error_end})
        e[*v] = 0;
    e[message_type] = global[txtsystem];
    e[test_text] = game::ArrayLiteral({});
    e[out_end] = 0;
    e[skip_on] = 0;
    e[total_font_alpha] = 1;
    e[alpha_speed] = 0.1;
    e[emoji_array] = game::ArrayLiteral({Text(kIconTokens[0]), Text(kIconTokens[1]), Text(kIconTokens[2]),
                                         Text(kIconTokens[3]), Text(kIconTokens[4]), Text(kIconTokens[5]),
                                         Text(kIconTokens[6])});
    e[message_tutorial_color] = 0;
    (void)other;
}

// Runs the message: opening, the lines with their reveal and the player's
// input, the closing animation and the removal.
extern "C" void vsl_Object_textbox_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (e[error_end]) {
        // A failed "T" or "t" window gives the pause back as a closing one
        // does; nothing else would ever end that pause.
        ReleasePause(e);
        e.call(game::scripts::fn_instance_destroy);
        return;
    }
    e.line(2);
    const std::string type = TxtString(e.call(fn_string_char_at, e[stringserial_H], 2));
    if (type == "T" || type == "t") {
        e.of(obj_input_task)[outpause] = 1;
        e.of(obj_input_task)[outpause_count] = 0;
    }
    if (type == "S" || type == "T") e[message_type] = 0;
    if (type == "s" || type == "t" || type == "r") e[message_type] = 1;
    e.line(3);
    e[messagewindow_count] += 1;
    e.line(4);
    Opening(e);
    e.line(5);
    e[game::scripts::bv_depth] = -900;
    e.line(6);
    if (e[texton] && !Lines(e)) return;
    e.line(12);
    if (e[testclose] && Closing(e)) return;
    e.line(13);
    if (Eq(e[format_temp], kCaptionKind)) e[game::scripts::bv_depth] = -2600;
}

KK_EVENT_OF(textbox, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::text::textbox
