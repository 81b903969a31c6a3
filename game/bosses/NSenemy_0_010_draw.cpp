// The water serpent's picture: the strip of stretched body segments from
// the water up to the neck with two fins, the head, and during the barrage
// the column of ball segments rising behind the arena, whose head keeps the
// point the trails are launched from. White while hit, shaken sideways,
// blinking while it falls.
#include <cmath>

#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_010_draw {

constexpr double kWhite = 16777215;
constexpr double kHead = 495, kSegment = 496, kFinLow = 497, kFinHigh = 498, kColumn = 500, kColumnFin = 501;

void Sprite(Ev& e, double sprite, double frame, double x, double y, double xs, double ys, double angle) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, xs, ys, angle, kWhite, 1);
}

// The strip from node 0 up to the neck, its fins, and the head at node n - 2.
void DrawStrip(Ev& e, double shake) {
    const int32_t n = static_cast<int32_t>(std::floor(e[body_length] * e[len] / 38));
    const double s = e[is_xscale];
    const auto node = [&](int32_t i, int32_t field) { return e[body_array][4 * i + field]; };
    for (int32_t i = 0; i <= n - 2; ++i) {
        const double xi = node(i, 0), yi = node(i, 1), ai = node(i, 2), wi = node(i, 3);
        if (i < n - 2) {
            const double xn = node(i + 1, 0), yn = node(i + 1, 1), an = node(i + 1, 2), wn = node(i + 1, 3);
            const BossPoint p1 = BossPlaced(e, xn, yn, an - 90 * s, 35 + wn);
            const BossPoint p2 = BossPlaced(e, xi, yi, ai - 90 * s, 35 + wi);
            const BossPoint p3 = BossPlaced(e, xi, yi, ai + 90 * s, 35 + wi);
            const BossPoint p4 = BossPlaced(e, xn, yn, an + 90 * s, 35 + wn);
            e.call(fn_draw_sprite_pos, kSegment, 0, p1.x + shake, p1.y, p2.x + shake, p2.y, p3.x + shake,
                   p3.y, p4.x + shake, p4.y, 1);
            const double mx = (xi + xn) / 2, my = (yi + yn) / 2;
            if (i == n - 4) {
                const BossPoint f = BossPlaced(e, mx, my, ai + 90 * s, 17);
                Sprite(e, kFinLow, 0, f.x + shake, f.y, s, 1, ai + 90 * s);
            }
            if (i == n - 3) {
                const BossPoint f = BossPlaced(e, mx, my, ai - 90 * s, 17);
                const double swing = 15 * sin360(e, 2 * e[body_rot]);
                Sprite(e, kFinHigh, 0, f.x + shake, f.y, s, 1, ai + 90 * s + swing);
            }
        } else {
            const double mouth = Eq(e[bv_image_index], 0) ? 0 : 1;
            Sprite(e, kHead, mouth, xi + shake, yi, s, 1, ai + 90 * s);
        }
    }
}

// The column of the barrage: 19 ball segments and a head, trembling with
// `shake_span`, swaying more toward the top, standing between the arena's
// middle and the view's centre; an open mouth keeps the launch point.
void DrawColumn(Ev& e) {
    const double rise = e[attack_02b], span = e[shake_span];
    double level = e[y_set_bottom] + 32 - 32 * rise;
    const double c = BossMiddle(e);
    const double v = e.of(obj_gauge)[xx] + 320;
    const double b = e[body_rot];
    const auto sn = [&](double a) { return sin360(e, a); };
    const auto cs = [&](double a) { return cos360(e, a); };
    for (int32_t k = 0; k < 20; ++k) {
        const double jx = sn(15 * b) * 3 * cs(25 * b) * span * 0.05 * k;
        const double jy = cs(20 * b) * 3 * sn(27 * b) * span * 0.05 * k;
        const double m = c - (c - v) * (0.25 - 0.01 * k) + sn(b + 20 * k) * 0.75 * k;
        const double nk = 1 - cs(4.5 * k);
        const double g = 0.5 + 0.5 * nk;
        if (k < 19) {
            if (k == 16) {
                const double w = (0.25 + 0.25 * nk) * 0.5;
                Sprite(e, kFinHigh, 0, m + 12 + jx, level - 4 + jy, w, g, 15 * sn(2 * b));
                Sprite(e, kFinHigh, 0, m - 12 + jx, level - 4 + jy, -w, g, -15 * sn(2 * b));
            }
            Sprite(e, kColumn, 2, m + jx, level + jy, g, g, 0);
            if (k == 14) {
                Sprite(e, kColumnFin, 0, m + 14 + jx, level + jy, g, g, 0);
                Sprite(e, kColumnFin, 0, m - 14 + jx, level + jy, -g, g, 0);
            }
        } else {
            const double mouth = Eq(e[bv_image_index], 0) ? 0 : 1;
            Sprite(e, kColumn, mouth, m + jx, level + jy, g, g, 0);
            if (mouth == 1) {
                e[back_shot_point_x] = m + jx;
                e[back_shot_point_y] = level + jy;
            }
        }
        level -= 10 * sn(90 * rise) * cs(4.5 * k) + cs(0.75 * b + 25 * k) * 0.5 * k;
    }
}

// The strip, shaken sideways, and during the barrage the column.
void Serpent(Event& e) {
    DrawStrip(e, e[dmage_shockwave]);
    e.line(2);
    if (e[attack_02a]) DrawColumn(e);
}

// The serpent, white while hit; nothing on the blink's dark steps.
KK_EVENT_OF(NSenemy_0_010, Draw_0, BossSerpentPicture(e, Serpent))

} // namespace game::bosses::NSenemy_0_010_draw
