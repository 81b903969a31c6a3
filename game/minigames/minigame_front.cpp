// The mini-game screens' shared procedures: the fade machine, the message
// window, the page scroll, the menu cursor and the sprite lettering (see
// minigame_front.h).
#include "game/minigames/minigame_front.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/text/text_cells.h"

using namespace vsl;

namespace game::minigames {

// Steps fades, scrolling, cursor easing and the message window a little on each call, keeping all
// progress in the calling screen's own variables, so nothing here loops or waits. FadeOut and
// FadeIn work on the same two alphas and on move_on, and a screen calls one or the other on a
// step. AimMenuCursor sets the target that EaseCursor then approaches. LetterCentred and
// LetterRight place the characters of a text and hand each one to Letter, which picks the frames.
game::Var window_shift("window_shift"), cursor_dis_x("cursor_dis_x"), cursor_dis_y("cursor_dis_y"),
    cursor_temp_x("cursor_temp_x"), cursor_temp_y("cursor_temp_y"), cursor_alpha("cursor_alpha"),
    move_on("move_on"), message_number("message_number"), message_temp("message_temp"),
    message_on("message_on"), rule_x("rule_x");

ScriptValue Line(double index) {
    return game::text::TxtTableLine(static_cast<int32_t>(index));
}
double Find(Ev& e, const ScriptValue& key) {
    return Num(e.script(vsl_Script_array_find, global[txt], key));
}
ScriptValue Right(Ev& e, const ScriptValue& text, double n) {
    return e.script(vsl_Script_string_right, text, n);
}
double Round(Ev& e, const ScriptValue& text) {
    return Num(e.script(vsl_Script_string_to_round, text));
}
int32_t Length(Ev& e, const ScriptValue& array) {
    return static_cast<int32_t>(Num(e.call(fn_array_length_1d, array)));
}

// The counter is read from the input object, not the screen. Holding a button takes it past 1, so
// a held button does not repeat.
bool Pressed(Ev& e, const VarCell& counter) {
    return Eq(e.of(obj_input_task)[counter], 1);
}

// The early returns allow one change per call and keep the window untouched until the cursor is
// out. With both alphas at 1, ten calls fade the cursor, ten the window, and the 21st returns
// true.
bool FadeOut(Ev& e) {
    e[move_on] = 0;
    if (Gt(e[cursor_alpha], 0)) {
        e[cursor_alpha] += -0.1;
        return false;
    }
    if (Gt(e[window_alpha], 0)) {
        e[window_alpha] += -0.1;
        return false;
    }
    return true;
}

void FadeIn(Ev& e) {
    if (Lt(e[window_alpha], 1))
        e[window_alpha] += 0.1;
    else if (Lt(e[cursor_alpha], 1))
        e[cursor_alpha] += 0.1;
    else
        e[move_on] = 1;
}

// If the number goes from 0 to 3 with a window open, the first call only notes the change and
// clears message_on. Later calls set out_end until the textbox is gone, then one creates "#ra53"
// and sets message_on, which stops it being created again.
void MessageWindow(Ev& e) {
    if (Ge(e[message_number], 0) && Eq(e[message_on], 0)) {
        if (!Exists(e.self, obj_textbox)) {
            const CValue number = e.call(fn_string, 50 + e[message_number]);
            e.script(vsl_Script_message_create, Text("#ra") + number);
            e[message_on] = 1;
        } else {
            e.of(obj_textbox)[out_end] = 1;
        }
    }
    if (Lt(e[message_number], 0) && Exists(e.self, obj_textbox)) e.of(obj_textbox)[out_end] = 1;
    if (!Eq(e[message_temp], e[message_number])) {
        e[message_temp] = double(e[message_number]);
        e[message_on] = 0;
    }
}

// The four tests run in turn on the updated value, so a far scroll gets two moves in one call.
// rule_x must stay an even distance from the goal: at 29 with goal 30 it would go to 31 and back,
// never landing.
void EasePages(Ev& e, double page) {
    const double goal = page * 20 + 10;
    if (Lt(e[rule_x], goal)) e[rule_x] += 2;
    if (Gt(e[rule_x], goal)) e[rule_x] += -2;
    if (Lt(e[rule_x], goal - 20)) e[rule_x] += 2;
    if (Gt(e[rule_x], goal + 20)) e[rule_x] += -2;
}

void AimMenuCursor(Ev& e, const VarCell& choice) {
    e[cursor_dis_y] = -1;
    e[cursor_dis_x] = Eq(e[choice], 0) ? -87 : 87;
}

// Each call halves what is left: from 0 towards 87 the cursor stands at 43.5, then 65.25.
void EaseCursor(Ev& e) {
    e[cursor_temp_x] += (e[cursor_dis_x] - e[cursor_temp_x]) * 0.5;
    e[cursor_temp_y] += (e[cursor_dis_y] - e[cursor_temp_y]) * 0.5;
}

void WrapPair(Ev& e, const VarCell& choice) {
    if (Gt(e[choice], 1)) e[choice] = 0;
    if (Lt(e[choice], 0)) e[choice] = 1;
}

void LayerWrite(Ev& e, double x, double y, const ScriptValue& text) {
    e.call(fn_draw_text_transformed, x, y, text, 0.5, 0.5, 0);
}
// Alignment is drawing state that outlasts the call, so later texts inherit it until it is set
// again; the same holds for LayerAlpha.
void LayerAlign(Ev& e, double alignment) {
    e.call(fn_draw_set_halign, alignment);
}
void LayerAlpha(Ev& e, double alpha) {
    e.call(fn_draw_set_alpha, alpha);
}

void Letter(Ev& e, double sprite, const ScriptValue& order, const ScriptValue& character, double x, double y,
            double plainAlpha, double tint, double tintAlpha) {
    const int32_t glyphs = static_cast<int32_t>(Num(e.call(fn_string_length, order)));
    for (int32_t k = 0; k < glyphs; ++k) {
        // No break follows a match, so a character listed twice in the order is drawn twice. With
        // the order "AB", "B" matches at k = 1 and draws plain frame 3, then tint frame 1.
        if (!Equal(character, e.call(fn_string_char_at, order, k + 1))) continue;
        e.call(fn_draw_sprite_ext, sprite, k + glyphs, x, y, 1, 1, 0, 16777215, plainAlpha);
        e.call(fn_draw_sprite_ext, sprite, k, x, y, 1, 1, 0, tint, tintAlpha);
    }
}

void LetterCentred(Ev& e, double sprite, const ScriptValue& order, const ScriptValue& text, double centreX,
                   double y, double plainAlpha, double tint, double tintAlpha, double count) {
    const int32_t length = static_cast<int32_t>(Num(e.call(fn_string_length, text)));
    for (int32_t p = 1; p <= length; ++p) {
        // The wave stays between 0 and 1 and repeats every 24 counts. As count grows, its crest
        // moves towards the start of the text, one letter per 3 counts.
        const double wave = 0.5 + 0.5 * sin360(e, 45 * (p - 1) + 15 * count);
        Letter(e, sprite, order, e.call(fn_string_char_at, text, p), centreX - length * 10 / 2.0 + 10 * (p - 1), y,
               plainAlpha, tint, wave * tintAlpha);
    }
}

void LetterRight(Ev& e, double sprite, const ScriptValue& order, const ScriptValue& text, double rightX, double y,
                 double plainAlpha, double tint, double tintAlpha, double count) {
    const int32_t length = static_cast<int32_t>(Num(e.call(fn_string_length, text)));
    for (int32_t p = length, placed = 0; p >= 1; --p, ++placed) {
        // The phase follows the position p, not the order of placing, and count is subtracted, so
        // here the crest moves towards the end of the text.
        const double wave = 0.5 + 0.5 * sin360(e, 45 * p - 15 * count);
        Letter(e, sprite, order, e.call(fn_string_char_at, text, p), rightX - 10 * placed, y, plainAlpha, tint,
               wave * tintAlpha);
    }
}

} // namespace game::minigames
