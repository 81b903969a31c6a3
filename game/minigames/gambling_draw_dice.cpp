// The dice table's throw picture. Until the result panel is fully in: the
// three dice around the centre of the throw, larger and further out the
// higher they are, tumbling or at rest, and their total zooming in under
// them. Then always: the result panel, the three faces in a row, the
// winning categories lit in the order of their reveal (the staked ones
// shimmering yellow), the stakes as chips, a dark veil and the plate of
// the gold read-out.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/gambling.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::gambling_draw_dice {

constexpr double kTumbling = 302, kResting = 304, kDigits = 295, kPanel = 340, kMarks = 338, kPlate = 284;
constexpr double kOrange = Rgb(255, 111, 0);

// Per die: its full tumble count, the angle of its place around the centre,
// its angle at rest, and its tumbling angle at count c.
struct DieLook {
    double n, offset, rest, spinBase, spinSense;
};
constexpr DieLook kDice[3] = {{60, 0, 75, 120, 2}, {51, 120, 41, 86, -2}, {36, 240, 12, 57, 2}};

void Sprite(Ev& e, double sprite, double frame, double x, double y, double scale, double angle, double colour,
            double alpha) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, scale, scale, angle, colour, alpha);
}

void Dice(Ev& e, TableFrame& f) {
    for (int32_t d = 0; d < 3; ++d) {
        const DieLook& look = kDice[d];
        const double h = e[dice_zpos[d]], c = e[dice_anim[d]], face = e[vision_dice[d]];
        const double r = 57 + std::fabs(h) - 40 * (look.n - c) / look.n;
        const double z = 2 - cos360(e, 1.5 * h);
        const double a = e[dice_triangle_rot] + look.offset;
        const double px = f.cx - sin360(e, a) * r, py = f.cy + cos360(e, a) * r;
        if (e[dice_rot_end[d]]) {
            Sprite(e, kResting, face, px, py, z, look.rest, kWhite, e[dice_vision_alpha]);
        } else {
            const double frame = e[dice_anim_array][static_cast<int32_t>(face)] + 2 * (look.n - c);
            const double angle = look.spinBase + look.spinSense * (look.n - c);
            Sprite(e, kTumbling, frame, px, py, z, angle, kWhite, e[dice_vision_alpha]);
        }
    }
}

// The total under the dice: one or two large digits, each a plain glyph
// with a pulsing orange layer, zooming from twice its size as it fades in.
void Total(Ev& e, TableFrame& f) {
    const double s = e[vision_dice_scale], k = 1 - s;
    const double w = 2 - s, dx = -6.5 * k, y = f.cy - 14 + (-13.5 * k);
    double t = 0, d = e[dice_total], p = 0;
    if (!Lt(d, 10)) {
        t = 1;
        d = e[dice_total] - 10;
        p = 6 * k;
        const double x = f.cx - 6 - p + dx;
        Sprite(e, kDigits, 41, x, y, w, 0, kWhite, s);
        Sprite(e, kDigits, 1, x, y, w, 0, kOrange, (0.75 + 0.25 * sin360(e, 6 * e[anim] + 90)) * s);
    }
    const double x = f.cx + 6 * t + p + dx;
    Sprite(e, kDigits, d + 40, x, y, w, 0, kWhite, s);
    Sprite(e, kDigits, d, x, y, w, 0, kOrange, (0.75 + 0.25 * sin360(e, 6 * e[anim])) * s);
}

void Results(Ev& e, TableFrame& f) {
    const double ra = e[result_alpha], wa = e[window_alpha];
    const double ox = f.cx - 240, oy = f.cy - 96 + 17;
    Sprite(e, kPanel, 0, f.cx - 320, f.cy - 96, 1, 0, kWhite, ra * wa);
    for (int32_t d = 0; d < 3; ++d)
        Sprite(e, kResting, e[vision_dice[d]], f.cx - 64 + 64 * d, f.cy - 180 + 42 * ra, 1, 0, kWhite,
               ra * wa);
    for (int32_t i = 0; i < Length(e, e[result_array2]); ++i) {
        const double m = e[result_array2][i];
        double colour = kWhite;
        if (Gt(e[bet_array][static_cast<int32_t>(m)], 0))
            colour = Num(e.call(fn_make_colour_rgb, 255, 255, 128 + 127 * sin360(e, 18 * e[anim])));
        const double fade = Eq(i, e[result_count2]) ? e[result_count1] * 0.2 : 1;
        Sprite(e, kMarks, m, ox, oy, 1, 0, colour, fade * 0.9 * wa);
    }
    for (int32_t i = 0; i < kCategories; ++i) {
        const double stake = e[bet_array][i];
        if (!Gt(stake, 0)) continue;
        DrawChip(e, ox + e[button_center][2 * i], oy + e[button_center][2 * i + 1], stake, ra * wa);
    }
    e.call(fn_draw_set_alpha, e[result_total_alpha] * 0.75 * wa);
    e.call(fn_draw_set_colour, 0);
    e.call(fn_draw_rectangle, e[bv_x] - 1, e[bv_y] - 1, e[bv_x] + 641, e[bv_y] + 361, 0);
    e.call(fn_draw_set_colour, kWhite);
    e.call(fn_draw_set_alpha, 1);
    const double plate = e[sjk_alpha];
    if (Gt(plate, 0)) Sprite(e, kPlate, 0, f.cx - 71, f.cy + 162 - 32 * plate, 1, 0, f.colour, plate * wa);
}

} // namespace game::minigames::gambling_draw_dice

namespace game::minigames {

// The throw phase's picture: the dice and their total while the result
// panel fades in, then the result layers.
void DrawGamblingDice(Ev& e, TableFrame& f) {
    using namespace gambling_draw_dice;
    if (Lt(e[result_alpha], 1)) {
        Dice(e, f);
        Total(e, f);
    }
    Results(e, f);
}

} // namespace game::minigames
