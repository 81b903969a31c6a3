// The dice table's Draw: pinned to the view's corner as the status display
// keeps it, a dark layer over the stage, then the shown phase: the main
// menu's two panels and cursor, the rules pages (a sliding picture of the
// board with the page's categories marked, page-turn arrows with their
// ripples, two frame bars, the page number and the title in the table's
// sprite lettering), the board, or the dice and the result.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/gambling.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::gambling_draw {

constexpr double kPanel = 325, kMenuCursor = 330, kBoardPicture = 339, kMarks = 338, kArrow = 260, kBar = 263,
                 kLettering = 351;
constexpr double kTint = Rgb(151, 127, 82);

void Sprite(Ev& e, double sprite, double frame, double x, double y, double xs, double colour, double alpha) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, xs, 1, 0, colour, alpha);
}

// The two choices, the chosen one white, closing in as the window opens.
void MainMenu(Ev& e, TableFrame& f) {
    const double ws = e[window_shift], wa = e[window_alpha];
    e.call(fn_draw_set_halign, 1);
    if (Eq(e[gambling_select_A], 0)) f.colour = kWhite;
    Sprite(e, kPanel, 0, f.cx - 171 - 32 * ws, f.cy - 19, 1, f.colour, 0.8 * wa);
    f.colour = Eq(e[gambling_select_A], 0) ? kGrey : kWhite;
    Sprite(e, kPanel, 0, f.cx + 3 + 32 * ws, f.cy - 19, 1, f.colour, 0.8 * wa);
    Sprite(e, kMenuCursor, 0, f.cx + e[cursor_temp_x], f.cy + e[cursor_temp_y], 1, kWhite, e[cursor_alpha]);
}

// The categories that rules page `page` explains: first and last.
void PageCategories(double page, double& first, double& last) {
    first = 0, last = -1;
    if (Eq(page, 1)) first = 0, last = 1;
    if (Eq(page, 2)) first = 44, last = 49;
    if (Eq(page, 3)) first = 29, last = 43;
    if (Eq(page, 4)) first = 15, last = 28;
    if (Eq(page, 5)) first = 2, last = 7;
    if (Eq(page, 6)) first = 8, last = 8;
    if (Eq(page, 7)) first = 9, last = 14;
}

// A page-turn arrow with the ripple it sends out every 30 steps.
void Arrow(Ev& e, TableFrame& f, double rippleX, double arrowX, double xs, double angle, double t) {
    const double wa = e[window_alpha], r = 4 + 0.6 * t, ay = f.cy - 25;
    e.call(fn_draw_set_alpha, (1 - t * 0.0333333333333333) * wa);
    double px[3], py[3];
    for (int32_t k = 0; k < 3; ++k) {
        px[k] = rippleX + sin360(e, angle + 120 * k) * r;
        py[k] = ay + cos360(e, angle + 120 * k) * r;
    }
    e.call(fn_draw_triangle, px[0], py[0], px[1], py[1], px[2], py[2], 0);
    e.call(fn_draw_set_alpha, 1);
    Sprite(e, kArrow, std::trunc(e[anim] * 0.5), arrowX, f.cy - 24, xs, kWhite, wa);
}

// The rules pages: the board's picture slides a screen width a page; once
// the page has settled its categories and the arrows show.
void Rules(Ev& e, TableFrame& f) {
    const double wa = e[window_alpha], page = e[gambling_select_B];
    const double d = page * 20 + 10 - e[rule_x];
    const double stripX = f.cx - 240 + 32 * d;
    for (double x : {stripX, stripX - 640, stripX + 640})
        Sprite(e, kBoardPicture, 0, x, f.cy - 104, 1, kWhite, wa);
    e.call(fn_draw_set_colour, kWhite);
    e.call(fn_draw_set_alpha, 1);
    if (Eq(e[rule_x], page * 20 + 10)) {
        double first = 0, last = -1;
        PageCategories(page, first, last);
        for (double i = first; Le(i, last); i += 1)
            Sprite(e, kMarks, i, f.cx - 240, f.cy - 104, 1, kWhite, wa * e[button_alpha]);
        const double t = e[anim] - std::floor(e[anim] / 30) * 30;
        if (Gt(page, 0)) Arrow(e, f, f.cx - 254, f.cx - 254, 1, -90, t);
        if (Lt(page, 7)) Arrow(e, f, f.cx + 252, f.cx + 254, -1, 90, t);
    }
    e.script(vsl_Script_draw_nineslice_ext, kBar, f.cx - 128 - 128 * wa, f.cy - 109, f.cx + 128 + 128 * wa,
             f.cy - 95, 1, wa);
    e.script(vsl_Script_draw_nineslice_ext, kBar, f.cx - 128 - 128 * wa, f.cy + 47, f.cx + 128 + 128 * wa,
             f.cy + 61, 0, wa);
    const ScriptValue number = Text("") + e.call(fn_string, page + 1) + Text("'") + Text("8");
    LetterRight(e, kLettering, e[font], number, f.cx + 246, f.cy - 122, wa, kTint, wa, e[anim]);
    LetterCentred(e, kLettering, e[font], Text("how to play"), f.cx, f.cy - 122, wa, kTint, wa, e[anim]);
}

// The table's picture: the dark layer in every phase, then the shown phase.
extern "C" void vsl_Object_gambling_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[bv_x] = e.of(obj_gauge)[xx].value();
    e[bv_y] = e.of(obj_gauge)[yy].value();
    e.line(2);
    const double x = e[bv_x], y = e[bv_y];
    e.call(fn_draw_set_alpha, e[black_alpha]);
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_rectangle, x - 1, y - 1, x + 641, y + 361, 0);
    e.call(fn_draw_set_colour, kWhite);
    e.call(fn_draw_set_alpha, 1);
    e.line(3);
    TableFrame f{x + 320, y + 180, kGrey};
    e.call(fn_draw_set_font, global[font5x]);
    const double phase = e[gambling_temp];
    e.line(4);
    if (Eq(phase, 0)) MainMenu(e, f);
    if (Eq(phase, 1)) Rules(e, f);
    if (Eq(phase, 2)) DrawGamblingBoard(e, f);
    if (Eq(phase, 3)) DrawGamblingDice(e, f);
}

} // namespace game::minigames::gambling_draw
