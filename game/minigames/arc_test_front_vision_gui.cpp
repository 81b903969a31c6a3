// The archery front screen's texts on the GUI layer, from the dialogue
// lines under its "+bowgame" markers: the menu's two labels, the
// how-to-play page's text sliding with its page, and the six result rows'
// labels and numbers unfolding with their backings.
//
// Must stay true: it keeps no state and never sets the draw colour; a game
// with no arrow shot shows a hit rate of 0.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/arc_test_cells.h"
#include "game/minigames/minigame_front.h"

using namespace vsl;

namespace game::minigames::arc_test_front_vision_gui {
using namespace game::minigames::archery;

// Line n after marker k of the screen's texts.
ScriptValue Line(Ev& e, int32_t k, double n) {
    const double at = e[bowgame][k] + n;
    return global[txt][static_cast<int32_t>(at)].value();
}

void Say(Ev& e, double x, double y, const ScriptValue& text, double yscale = 0.5) {
    e.call(fn_draw_text_transformed, x, y, text, 0.5, yscale, 0);
}

ScriptValue Str(Ev& e, double n) {
    return e.call(fn_string, n);
}

// The current page's text centred and sliding, its neighbours entering and
// leaving 640 pixels away.
void RulesText(Ev& e) {
    const int32_t b = static_cast<int32_t>(std::trunc(Num(e[arctest_select_B].value())));
    const double w = e[window_alpha];
    const ScriptValue previous = Line(e, b, 1), current = Line(e, b + 1, 1), next = Line(e, b + 2, 1);
    e.call(fn_draw_set_halign, 0);
    const auto half = [&](const ScriptValue& text) { return Num(e.call(fn_string_width, text)) / 2; };
    const double p = e[arctest_select_B] * 20 + 10 - e[rule_x];
    e.call(fn_draw_set_alpha, (1 - std::fabs(p) * 0.1) * w);
    Say(e, 320 - half(current) / 2 + 32 * p, 252, current);
    e.call(fn_draw_set_alpha, std::fabs(p) * 0.1 * w);
    Say(e, 320 - half(previous) / 2 + 32 * p - 640, 252, previous);
    Say(e, 320 - half(next) / 2 + 32 * p + 640, 252, next);
}

// The six result rows, each half a label on the left and a number on the
// right; the sixth row's halves only for counts above 0.
void ResultRows(Ev& e) {
    const double g = e.of(obj_arc_test_ob)[game_over_count];
    if (!Ge(g, 200)) return;
    const double shot = e[bow_count];
    const double rate = Eq(shot, 0) ? 0 : 1 - (1 / shot) * e[not_hit_count];
    const ScriptValue u1 = Line(e, 11, 1), u2 = Line(e, 11, 2), u3 = Line(e, 11, 3);
    const ScriptValue left[6] = {Str(e, e[target_max]) + u1,      Str(e, e[rank_A_count]) + u3,
                                 Str(e, e[rank_B_count]) + u3,    Str(e, e[rank_C_count]) + u3,
                                 Str(e, e[double_count]) + u3,    Str(e, e[quadruple_count]) + u3};
    const ScriptValue right[6] = {Str(e, Num(e.call(fn_floor, rate * 100))) + u2,
                                  Str(e, Num(e.call(fn_floor, e[bull_hit]))) + u2,
                                  Str(e, e[max_combo]) + u3,
                                  Str(e, e[ricochet_count]) + u3,
                                  Str(e, e[triple_count]) + u3,
                                  Str(e, e[quintuple_count]) + u3};
    for (int32_t i = 0; i < 6; ++i) {
        double d = std::fmin(std::fmax(g - (200 + 10 * i), 0), 10) * 0.1;
        if (e.of(obj_arc_test_ob)[game_over_end])
            d = 1 - std::fmin(std::fmax(e.of(obj_arc_test_ob)[game_over_endcount] - 40, 0), 10) * 0.1;
        const double y = 162 + 18 * i, ys = 0.5 * d;
        const bool leftHalf = i < 5 || Gt(e[quadruple_count], 0), rightHalf = i < 5 || Gt(e[quintuple_count], 0);
        e.call(fn_draw_set_halign, 0);
        if (leftHalf) Say(e, 177, y, Line(e, 10, 1 + 2 * i), ys);
        if (rightHalf) Say(e, 336, y, Line(e, 10, 2 + 2 * i), ys);
        e.call(fn_draw_set_halign, 2);
        if (leftHalf) Say(e, 304, y, left[i], ys);
        if (rightHalf) Say(e, 463, y, right[i], ys);
    }
}

// The screen's texts over the room: the menu labels, the page text and the
// results.
extern "C" void vsl_Object_arc_test_front_vision_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e.call(fn_draw_set_font, global[font5x].value());
    e.line(2);
    if (Eq(e[arctest_temp], 0)) {
        e.call(fn_draw_set_halign, 1);
        e.call(fn_draw_set_alpha, e[cursor_alpha].value());
        Say(e, 320 - 86, 180 - 6, Line(e, 0, 1));
        Say(e, 320 + 86, 174, Line(e, 0, 2));
        e.call(fn_draw_set_alpha, 1);
    }
    e.line(3);
    if (Eq(e[arctest_temp], 1)) RulesText(e);
    e.line(4);
    e.call(fn_draw_set_font, global[font5x].value());
    e.call(fn_draw_set_halign, 0);
    ResultRows(e);
}

} // namespace game::minigames::arc_test_front_vision_gui
