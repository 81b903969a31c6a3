// The dice table's text layer (Draw GUI Begin): every text of the table at
// half size in the large sprite font, placed around the GUI layer's centre
// (320, 180): the menu's two choices, the rules pages' titles sliding with
// the pages, the board's info line (the selection's name and payout), the
// gold left beside the board and the stake being edited, and the gold
// counting to its new sum on the result screen.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/gambling.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::gambling_text {

constexpr double kLeft = 0, kCentre = 1, kRight = 2;
constexpr double kShownGoldCap = 9999999;
// The payouts shown for the totals 4 to 17 (categories 15 to 28).
constexpr double kTotalPayout[14] = {60, 30, 17, 12, 8, 6, 6, 6, 6, 8, 12, 17, 30, 60};

// Line 1 of the table's text section n (its header's index in `gamb`).
ScriptValue Title(Ev& e, double n) {
    return Line(e[gamb][static_cast<int32_t>(n)] + 1);
}

void MainMenu(Ev& e, const TextLayer& l) {
    LayerAlign(e, kCentre);
    LayerAlpha(e, e[cursor_alpha]);
    LayerWrite(e, l.cx - 86, l.cy - 6, Line(e[gamb][0] + 1));
    LayerWrite(e, l.cx + 86, l.cy - 6, Line(e[gamb][0] + 2));
    LayerAlpha(e, 1);
}

// The page's title centred under the picture, the neighbours' one screen
// width aside, sliding in with a page turn.
void Rules(Ev& e, const TextLayer& l) {
    const double page = e[gambling_select_B], wa = e[window_alpha];
    LayerAlign(e, kLeft);
    const ScriptValue previous = Title(e, page), current = Title(e, page + 1), next = Title(e, page + 2);
    const double wP = Num(e.call(fn_string_width, previous)) / 2;
    const double wQ = Num(e.call(fn_string_width, current)) / 2;
    const double wR = Num(e.call(fn_string_width, next)) / 2;
    const double s = page * 20 + 10 - e[rule_x], d = std::fabs(e[rule_x] - (page * 20 + 10));
    LayerAlpha(e, (1 - 0.1 * d) * wa);
    LayerWrite(e, l.cx - wQ / 2 + 32 * s, l.cy + 72, current);
    LayerAlpha(e, 0.1 * d * wa);
    LayerWrite(e, l.cx - wP / 2 + 32 * s - 640, l.cy + 72, previous);
    LayerWrite(e, l.cx - wR / 2 + 32 * s + 640, l.cy + 72, next);
    LayerAlpha(e, 1);
}

// The selection's name and, for a category, its payout.
ScriptValue InfoLine(Ev& e) {
    const double c = e[gambling_select_C];
    if (Eq(c, kExitArea)) return Title(e, 20);
    if (Eq(c, kThrowArea)) return Title(e, 19);
    double section = 10;
    ScriptValue payout = e.call(fn_string, 1);
    if (Ge(c, 2) && Le(c, 7)) section = 14, payout = e.call(fn_string, 10);
    if (Eq(c, 8)) section = 15, payout = e.call(fn_string, 30);
    if (Ge(c, 9) && Le(c, 14)) section = 16, payout = e.call(fn_string, 180);
    if (Ge(c, 15) && Le(c, 28))
        section = 13, payout = e.call(fn_string, kTotalPayout[static_cast<int32_t>(c) - 15]);
    if (Ge(c, 29) && Le(c, 43)) section = 12, payout = e.call(fn_string, 6);
    if (Ge(c, 44) && Le(c, 49)) section = 11, payout = Text("1-3");
    return Title(e, section) + Text("    ") + Title(e, 17) + Text("  ") + payout + Title(e, 18);
}

void Board(Ev& e, const TextLayer& l) {
    const double wa = e[window_alpha], ws = e[window_shift], a = e[gambling_select_C_alpha];
    LayerAlign(e, kLeft);
    LayerAlpha(e, wa);
    LayerWrite(e, l.cx - 240, l.cy + 112, InfoLine(e));
    LayerWrite(e, l.cx + 103, l.cy + 112 + 32 * ws, Line(e[txt_sjk] + 6));
    LayerAlign(e, kRight);
    LayerWrite(e, l.cx + 234, l.cy + 112 + 32 * ws, e.call(fn_string, e[gold_temp]));
    LayerAlign(e, kLeft);
    LayerAlpha(e, a);
    LayerWrite(e, l.cx - 40, l.cy + 144 - 32 * a, Title(e, 22));
    LayerAlign(e, kRight);
    LayerWrite(e, l.cx + 91, l.cy + 144 - 32 * a, e.call(fn_string, e[gambling_select_C_kkk]));
    LayerAlpha(e, 1);
}

// The gold read-out of the result screen, counting from the old sum to the
// new; it shows at most 9999999.
void Result(Ev& e, const TextLayer& l) {
    const double plate = e[sjk_alpha];
    if (!Gt(plate, 0)) return;
    LayerAlpha(e, plate * e[window_alpha]);
    const double y = l.cy + 164 - 32 * plate;
    LayerAlign(e, kLeft);
    LayerWrite(e, l.cx - 65, y, Line(e[txt_sjk] + 6));
    LayerAlign(e, kRight);
    double shown = Num(e.call(fn_round, global[gold] + e[kakutokukingaku] * e[sjk_count]));
    if (Ge(shown, kShownGoldCap)) shown = kShownGoldCap;
    LayerWrite(e, l.cx + 65, y, e.call(fn_string, shown));
    LayerAlpha(e, 1);
}

// The table's texts for the shown phase.
extern "C" void vsl_Object_gambling_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[bv_x] = 0;
    e[bv_y] = 0;
    const TextLayer l{e[bv_x] + 320, e[bv_y] + 180};
    e.line(2);
    e.call(fn_draw_set_font, global[font5x]);
    e.line(3);
    const double phase = e[gambling_temp];
    if (Eq(phase, 0)) MainMenu(e, l);
    if (Eq(phase, 1)) Rules(e, l);
    if (Eq(phase, 2)) Board(e, l);
    if (Eq(phase, 3)) Result(e, l);
}

} // namespace game::minigames::gambling_text
