// The dice table's board picture: the history strip of the newest 23
// throws dropping in along the top, the board with its exit and throw
// plates, the mark of the selected category, the gold panel, a chip with
// its stake on every staked category, the cursor, and the stake panel with
// its arrows. The board and the gold panel slide in with the window; the
// stake panel rises with the dialog.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/gambling.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::gambling_draw_board {

constexpr double kCard = 345, kFace = 346, kNumbers = 245, kHighLow = 347, kBoard = 340, kPlates = 343,
                 kMarks = 338, kPanel = 284, kCursor = 341, kArrow = 260, kChip = 342, kStakeDigits = 236;
constexpr double kTotalGrey = Rgb(119, 119, 119), kHigh = Rgb(179, 71, 63), kLow = Rgb(63, 115, 179);
constexpr int32_t kShownThrows = 23;

void Sprite(Ev& e, double sprite, double frame, double x, double y, double xs, double ys, double angle,
            double colour, double alpha) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, xs, ys, angle, colour, alpha);
}
void Sprite(Ev& e, double sprite, double frame, double x, double y, double colour, double alpha) {
    Sprite(e, sprite, frame, x, y, 1, 1, 0, colour, alpha);
}

// Throw i of the history: its card, its three faces, its total and the
// high or low mark, dropping in 2.5 steps after the one before.
void HistoryCard(Ev& e, TableFrame& f, int32_t i, const ScriptValue& entry) {
    const double wa = e[window_alpha];
    const double s = 15 * (Num(e.call(fn_min, e[history_wake] - 2.5 * i, 5)) - 5);
    const double h = f.cx - 239 + 21 * i, v = f.cy - 166 + s - 72 * (1 - wa);
    const double fade = Num(e.call(fn_min, 0.2 * (23 - i), 1)) * wa;
    Sprite(e, kCard, 0, h, v, f.colour, 0.8 * fade);
    double total = 3;
    for (int32_t j = 0; j < 3; ++j) {
        const double face = Round(e, e.call(fn_string_char_at, entry, j + 1));
        Sprite(e, kFace, face, h + 3, v + 17 + 13 * j, kWhite, fade);
        total += face;
    }
    if (Lt(total, 10)) {
        Sprite(e, kNumbers, total + 3, h + 7, v + 9, kTotalGrey, fade);
    } else {
        Sprite(e, kNumbers, total - 7, h + 9, v + 9, kTotalGrey, fade);
        Sprite(e, kNumbers, 4, h + 3, v + 9, kTotalGrey, fade);
    }
    if (Ge(total, 11))
        Sprite(e, kHighLow, 0, h + 9, v + 5, 1, 1, 0, kHigh, fade);
    else
        Sprite(e, kHighLow, 0, h + 9, v + 5, 1, -1, 0, kLow, fade);
}

} // namespace game::minigames::gambling_draw_board

namespace game::minigames {

void DrawChip(Ev& e, double p, double q, double stake, double alpha) {
    using namespace gambling_draw_board;
    Sprite(e, kChip, 1, p + 2, q + 2, kWhite, 0.5 * alpha);
    Sprite(e, kChip, 0, p, q, kWhite, alpha);
    const ScriptValue text = e.call(fn_string, stake);
    const double k = Num(e.call(fn_string_length, text));
    e.call(fn_draw_set_colour, Rgb(99, 99, 99));
    e.call(fn_draw_set_alpha, 0.8 * alpha);
    e.call(fn_draw_rectangle, p - 2 * k, q - 3, p + 2 * k, q + 3, 0);
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_draw_set_colour, kWhite);
    for (int32_t c = 0; c < static_cast<int32_t>(k); ++c)
        Sprite(e, kStakeDigits, Round(e, e.call(fn_string_char_at, text, c + 1)), p - 2 * k + 4 * c, q - 2,
               kWhite, alpha);
}

// The board phase's picture, in drawing order.
void DrawGamblingBoard(Ev& e, TableFrame& f) {
    using namespace gambling_draw_board;
    const double wa = e[window_alpha], ws = e[window_shift];
    for (int32_t i = 0; i < kShownThrows; ++i)
        HistoryCard(e, f, i, e.of(obj_ex_mentor02)[dice_history_array][i]);
    const double b = f.cy - 96 - 48 * ws;
    const double selected = e[gambling_select_C];
    Sprite(e, kBoard, 0, f.cx - 320, b, kWhite, wa);
    Sprite(e, kPlates, Eq(selected, kExitArea) ? 1 : 0, f.cx - 320, b + 33, kWhite, wa);
    Sprite(e, kPlates, Eq(selected, kThrowArea) ? 3 : 2, f.cx + 240, b + 33, kWhite, wa);
    if (Ge(selected, 0) && Le(selected, kCategories - 1))
        Sprite(e, kMarks, std::trunc(selected), f.cx - 240, b + 17, kWhite, e[button_alpha] * wa);
    Sprite(e, kPanel, 0, f.cx + 97, f.cy + 110 + 32 * ws, f.colour, 0.8 * wa);
    for (int32_t i = 0; i < kCategories; ++i) {
        const double stake = e[bet_array][i];
        if (!Gt(stake, 0)) continue;
        DrawChip(e, f.cx - 240 + e[button_center][2 * i], b + 17 + e[button_center][2 * i + 1], stake, wa);
    }
    Sprite(e, kCursor, 0, f.cx - 320 + e[gambling_select_C_x], b + 17 + e[gambling_select_C_y], kWhite, wa);
    const double a = e[gambling_select_C_alpha];
    Sprite(e, kPanel, 0, f.cx - 46, f.cy + 142 - 32 * a, f.colour, 0.8 * a);
    const double frame = std::trunc(e[anim] * 0.5);
    Sprite(e, kArrow, frame, f.cx + 61, f.cy + 102, 1, 1, -90, kWhite, a);
    Sprite(e, kArrow, frame, f.cx + 61, f.cy + 134, 1, -1, 90, kWhite, a);
    e.call(fn_draw_set_alpha, 1);
}

} // namespace game::minigames
