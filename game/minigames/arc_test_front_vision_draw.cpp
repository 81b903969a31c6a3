// The archery front screen in room space: the black backdrop, the menu's
// panels and cursor, the how-to-play pages with their arrows, bars and
// titles, the running display (the rolling score, the combo, the hit rate,
// the ricochets and the rank and multi-hit counts), the results' row
// backings, rank word, rank letter and the top rank's bow, and the hit
// board with the strip of recorded hits. It keeps nothing of its own: the
// score point the pop-ups fly to and the reward's flag are all it writes.
//
// Must stay true: the reward is made at most once per front screen; the
// strip never draws a marker past its rows (the rest are hidden, the board
// still shows every dot); a game with no arrow shot shows a hit rate of 0.
#include <cmath>
#include <string>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/arc_test_cells.h"
#include "game/minigames/minigame_front.h"

using namespace vsl;

namespace game::minigames::arc_test_front_vision_draw {
using namespace game::minigames::archery;

game::Builtin fn_draw_triangle("draw_triangle");

constexpr double kWhite = 16777215;
constexpr double kPageGlyphs = 351, kScoreGlyphs = 295, kMarker = 352, kStripGlyphs = 353;
constexpr double kStripRow = 300;

double Grey(Ev& e) {
    return Rgb(e, 128, 128, 128);
}
void Sprite(Ev& e, double sprite, double frame, double x, double y, double colour, double alpha,
            double xscale = 1) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, xscale, 1, 0, colour, alpha);
}

// The share of arrows that hit something, as the screens show it; 0 while
// no arrow has been shot.
double HitRate(Ev& e) {
    const double shot = e[bow_count];
    return Eq(shot, 0) ? 0 : 1 - (1 / shot) * e[not_hit_count];
}
ScriptValue Str(Ev& e, double n) {
    return e.call(fn_string, n);
}

// The two option panels sliding apart and the cursor.
void MenuPage(Ev& e) {
    const double x = e[bv_x], y = e[bv_y], shift = e[window_shift], w = e[window_alpha];
    e.call(fn_draw_set_halign, 1);
    const bool left = Eq(e[arctest_select_A], 0);
    Sprite(e, 325, 0, x + 149 - 32 * shift, y + 161, left ? kWhite : Grey(e), 0.8 * w);
    Sprite(e, 325, 0, x + 323 + 32 * shift, y + 161, left ? Grey(e) : kWhite, 0.8 * w);
    Sprite(e, 330, 0, x + 320 + e[cursor_temp_x], y + 180 + e[cursor_temp_y], kWhite, e[cursor_alpha]);
}

// A page arrow: its pulsing triangle at the three angles, then the arrow.
void PageArrow(Ev& e, double cx, double spriteX, double a0, double t, double xscale) {
    const double w = e[window_alpha], r = 4 + t * 0.6, py = e[bv_y] + 155;
    e.call(fn_draw_set_alpha, (1 - t * 0.0333333333333333) * w);
    double p[6];
    for (int32_t k = 0; k < 3; ++k) {
        p[2 * k] = cx + sin360(e, a0 + 120 * k) * r;
        p[2 * k + 1] = py + cos360(e, a0 + 120 * k) * r;
    }
    e.call(fn_draw_triangle, p[0], p[1], p[2], p[3], p[4], p[5], 0);
    e.call(fn_draw_set_alpha, 1);
    Sprite(e, 260, std::trunc(e[anim] * 0.5), spriteX, e[bv_y] + 156, kWhite, w, xscale);
}

// The sliding pictures, the arrows, the frame bars, the page number and
// the title.
void RulesPage(Ev& e) {
    const double x = e[bv_x], y = e[bv_y], w = e[window_alpha], b = e[arctest_select_B];
    const double p = b * 20 + 10 - e[rule_x];
    e.call(fn_draw_set_colour, kWhite);
    e.call(fn_draw_set_alpha, 1);
    const int32_t page = static_cast<int32_t>(std::trunc(b));
    const double px = x + 320 + 32 * p;
    Sprite(e, e[set_manual][page], 0, px, y + 156, kWhite, w);
    if (Gt(b, 0)) Sprite(e, e[set_manual][page - 1], 0, px - 640, y + 156, kWhite, w);
    if (Lt(b + 1, 6)) Sprite(e, e[set_manual][page + 1], 0, px + 640, y + 156, kWhite, w);
    const double t = e[anim] - Num(e.call(fn_floor, e[anim] / 30)) * 30;
    if (Gt(b, 0)) PageArrow(e, x + 66, x + 66, -90, t, 1);
    if (Lt(b, 6)) PageArrow(e, x + 572, x + 574, 90, t, -1);
    e.script(vsl_Script_draw_nineslice_ext, 263, x + 192 - 128 * w, y + 71, x + 448 + 128 * w, y + 85, 1, w);
    e.script(vsl_Script_draw_nineslice_ext, 263, x + 192 - 128 * w, y + 227, x + 448 + 128 * w, y + 241, 0, w);
    const double brown = Rgb(e, 151, 127, 82);
    const ScriptValue number = Str(e, b + 1) + Text("'") + Text("7");
    LetterRight(e, kPageGlyphs, e[font].value(), number, x + 566, y + 58, w, brown, w, e[count]);
    LetterCentred(e, kPageGlyphs, e[font].value(), Text("how to play"), x + 320, y + 58, w, brown, w, e[count]);
}

// A result row's unfold: 10 steps each, one row after another, all folding
// together 40 steps after the close began.
double Unfold(Ev& e, double row) {
    const double g = e.of(obj_arc_test_ob)[game_over_count];
    if (!e.of(obj_arc_test_ob)[game_over_end]) return std::fmin(std::fmax(g - (200 + 10 * row), 0), 10) * 0.1;
    return 1 - std::fmin(std::fmax(e.of(obj_arc_test_ob)[game_over_endcount] - 40, 0), 10) * 0.1;
}

// The row backings; the sixth row's halves only for counts above 0, which
// drop the results' strip by 10.
double RowBackings(Ev& e) {
    double drop = 0;
    const double x = e[bv_x], y = e[bv_y];
    for (int32_t i = 0; i < 6; ++i) {
        const double v = Unfold(e, i), ry = y + 160 + 18 * i;
        const bool leftHalf = i < 5 || Gt(e[quadruple_count], 0), rightHalf = i < 5 || Gt(e[quintuple_count], 0);
        if (leftHalf) Sprite(e, 284, 0, x + 137 + 32 * v, ry, Grey(e), 0.8 * v);
        if (rightHalf) Sprite(e, 284, 0, x + 360 - 32 * v, ry, Grey(e), 0.8 * v);
        if (i == 5 && (leftHalf || rightHalf)) drop = 10;
    }
    return drop;
}

// The five lowest digits of the shown score, leading zeros as faint backs.
void ScoreDigits(Ev& e) {
    const double x = e[bv_x], y = e[bv_y], shown = e[score_temp2], alpha = e[total_alpha];
    double b = 1;
    for (int32_t i = 0; i < 5; ++i) {
        const double c = b * 10;
        const double d = std::fmod(shown, c) / b;
        const double factor = Ge(shown, b) ? 1 : 0.5;
        Sprite(e, kScoreGlyphs, 40 + std::trunc(d), x + 339 - 13 * i, y + 6, kWhite, factor * alpha);
        if (Eq(factor, 1))
            Sprite(e, kScoreGlyphs, std::trunc(d), x + 339 - 13 * i, y + 6, Blue(e),
                   (0.5 + 0.5 * sin360(e, i * 45 + e[count] * 15)) * alpha);
        b = c;
    }
}

// The combo, hit rate, ricochet, rank and multi-hit lines.
void RunningTexts(Ev& e) {
    const double x = e[bv_x], y = e[bv_y], a = e[total_alpha], blue = Blue(e), t = e[count];
    const ScriptValue order = e[font].value();
    const auto line = [&](const ScriptValue& text, double cx, double cy) {
        LetterCentred(e, kPopupGlyphs, order, text, cx, cy, a, blue, a, t);
    };
    if (e[combo]) line(Str(e, e[combo_temp]) + Text("combo"), x + 319, y + 36);
    line(Text("hit rate ") + Str(e, Num(e.call(fn_floor, HitRate(e) * 100))), x + 127, y + 7);
    line(Text("ricochet-") + Str(e, e[ricochet_count]), x + 127, y + 21);
    line(Text("rank a-") + Str(e, e[rank_A_count]) + Text(" b-") + Str(e, e[rank_B_count]) + Text(" c-") +
             Str(e, e[rank_C_count]),
         x + 479, y + 7);
    line(Text("double-") + Str(e, e[double_count]) + Text(" triple-") + Str(e, e[triple_count]), x + 479, y + 21);
}

// The rank letter's place in "sabcdefgh" by the final score.
int32_t RankIndex(double score) {
    static const double kFloors[] = {6500, 5700, 5200, 5000, 4800, 4600, 4400, 4200};
    for (int32_t k = 0; k < 8; ++k)
        if (Ge(score, kFloors[k])) return k;
    return 8;
}

// The word "rank", the top rank's bow once, and the letter in its colour.
void ResultRank(Ev& e, double a) {
    const double x = e[bv_x], y = e[bv_y], score = e[total_score];
    const ScriptValue word = Text("rank");
    // Lettered from its left edge: the centred lettering of a 4-letter word
    // 20 pixels further right places it so.
    LetterCentred(e, kPopupGlyphs, e[font].value(), word, x + 399 + 16 * a + 20, y + 138, a, Blue(e), a, e[count]);
    const int32_t k = RankIndex(score);
    static const double kColours[9][3] = {{255, 219, 0},  {255, 99, 0},  {123, 215, 55},
                                          {79, 155, 171}, {0, 139, 207}, {74, 96, 207},
                                          {131, 65, 182}, {191, 0, 149}, {167, 0, 7}};
    if (Ge(score, 6500) && !e[freebie_item]) {
        e[freebie_item] = 1;
        const int32_t bow = e.create(1600, 3464, 0, obj_bow_item_ob);
        e.of(bow)[item_number] = 19;
    }
    const ScriptValue letter = Text(std::string(1, "sabcdefgh"[k]).c_str());
    const double colour = Rgb(e, kColours[k][0], kColours[k][1], kColours[k][2]);
    Letter(e, kScoreGlyphs, e[font2].value(), letter, x + 457, y + 106 + 16 * a, a, colour,
           (0.5 + 0.5 * sin360(e, 180 + e[count] * 15)) * a);
}

// One hit's strip marker: the small face and its dot, the rank, multi-hit
// and ricochet glyphs and the points.
void Marker(Ev& e, double ox, double oy, double u, double h, double g, double a, double f, int32_t i) {
    const auto field = [&](int32_t n) { return e[target_array][8 * i + n]; };
    Sprite(e, kMarker, 0, ox + 8 + u, oy + 10 + h, kWhite, f);
    Sprite(e, kMarker, 1, ox + 8 + u + sin360(e, a) * g, oy + 10 + h + cos360(e, a) * g, kWhite, f);
    Sprite(e, kStripGlyphs, field(1), ox + u, oy - 8 + h, kWhite, f);
    double step = 6;
    if (Gt(field(2), 0)) {
        Sprite(e, kStripGlyphs, field(2) + 2, ox + u + 6, oy - 8 + h, kWhite, f);
        step = 12;
    }
    if (Truthy(e[target_array][8 * i + 3].value())) Sprite(e, kStripGlyphs, 11, ox + u + step, oy - 8 + h, kWhite, f);
    const double q = field(7);
    const double hundreds = std::trunc(std::fmod(q, 1000) / 100), tens = std::trunc(std::fmod(q, 100) / 10),
                 units = std::trunc(std::fmod(q, 10));
    if (Lt(q, 100)) {
        Sprite(e, kStripGlyphs, 12 + tens, ox + u + 3, oy + h + 22, kWhite, f);
        Sprite(e, kStripGlyphs, 12 + units, ox + u + 9, oy + h + 22, kWhite, f);
    } else {
        Sprite(e, kStripGlyphs, 12 + hundreds, ox + u, oy + h + 22, kWhite, f);
        Sprite(e, kStripGlyphs, 12 + tens, ox + u + 6, oy + h + 22, kWhite, f);
        Sprite(e, kStripGlyphs, 12 + units, ox + u + 12, oy + h + 22, kWhite, f);
    }
}

// The hit board with a dot for every hit, and the strip: one row during
// play (markers fading out near its end), two in the results.
void BoardAndStrip(Ev& e, bool results, double a, double drop) {
    const double x = e[bv_x], y = e[bv_y];
    const double rx = results ? x + 237 : x + 287, ry = results ? y + 107 : y + 6;
    Sprite(e, 882, 0, rx - 48, ry + 1, kWhite, a);
    const double bx = rx - 48, by = ry + 21;
    const double ox = results ? x + 172 : x + 174, oy = results ? y + 268 + drop : y + 324;
    const int32_t rows = results ? 2 : 1;
    bool hidden = false;
    const double hits = e[target_max];
    for (int32_t i = 0; Lt(i, hits); ++i) {
        double u = e[target_array][8 * i + 5], h = e[target_array][8 * i + 6];
        const double g = 0.4 * e[target_array][8 * i], ang = e[target_array][8 * i + 4];
        double f = (1 + h * 0.02) * a;
        if (!results && Le(kStripRow - 20, u) && Lt(u, kStripRow)) f = std::fabs(u - (kStripRow - 10)) * 0.1 * a;
        for (int32_t r = 0; r < rows - 1; ++r)
            if (Ge(u, kStripRow - 10)) {
                u -= kStripRow;
                h += 40;
            }
        if (Ge(u, kStripRow - 10)) hidden = true;
        if (!hidden) Marker(e, ox, oy, u, h, g, ang, f, i);
        Sprite(e, kMarker, 1, bx + sin360(e, ang) * 2 * g, by + cos360(e, ang) * 2 * g, kWhite, f);
    }
}

// The front screen in room space, back to front.
extern "C" void vsl_Object_arc_test_front_vision_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double x = e[bv_x], y = e[bv_y];
    e.line(1);
    e.call(fn_draw_set_alpha, e[black_alpha].value());
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_rectangle, x - 1, y - 1, x + 641, y + 361, 0);
    e.call(fn_draw_set_colour, kWhite);
    e.call(fn_draw_set_alpha, 1);
    e.line(2);
    if (Eq(e[arctest_temp], 0)) MenuPage(e);
    e.line(3);
    if (Eq(e[arctest_temp], 1)) RulesPage(e);
    e.line(4);
    const double g = e.of(obj_arc_test_ob)[game_over_count];
    const bool results = Ge(g, 200);
    const double drop = results ? RowBackings(e) : 0;
    e.line(5);
    e[score_x] = x + 319;
    e[score_y] = y + 20;
    ScoreDigits(e);
    e.line(6);
    RunningTexts(e);
    e.line(7);
    double a = e[total_alpha];
    if (results) {
        a = std::fmax(std::fmin((g - 200) * 0.1, 1 - e.of(obj_arc_test_ob)[game_over_endcount] * 0.1), 0);
        ResultRank(e, a);
    }
    e.line(8);
    BoardAndStrip(e, results, a, drop);
}

} // namespace game::minigames::arc_test_front_vision_draw
