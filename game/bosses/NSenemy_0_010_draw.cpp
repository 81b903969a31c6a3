// The water serpent's picture: the strip of stretched body segments from
// the water up to the neck with two fins, the head, and during the barrage
// the column of ball segments rising behind the arena, whose head keeps the
// point the trails are launched from. White while hit, shaken sideways,
// blinking while it falls.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_010_draw {

using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;

constexpr double k010White = 16777215;
constexpr double k010Head = 495, k010Segment = 496, k010FinLow = 497, k010FinHigh = 498, k010Column = 500,
                 k010ColumnFin = 501;

struct B010Point {
    double x, y;
};

// The point at angle `a` and distance `r` from (x, y).
B010Point B010Placed(Ev& e, double x, double y, double a, double r) {
    return {x + BossSin(e.self, e.self, a) * r, y + BossCos(e.self, e.self, a) * r};
}

void B010Sprite(Ev& e, double sprite, double frame, double x, double y, double xs, double ys, double angle) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, xs, ys, angle, k010White, 1);
}

// The strip from node 0 up to the neck, its fins, and the head at node n - 2.
void B010DrawStrip(Ev& e, double shake) {
    const int32_t n = static_cast<int32_t>(std::floor(e[body_length] * e[len] / 38));
    const double s = e[is_xscale];
    const auto node = [&](int32_t i, int32_t field) { return e[body_array][4 * i + field]; };
    for (int32_t i = 0; i <= n - 2; ++i) {
        const double xi = node(i, 0), yi = node(i, 1), ai = node(i, 2), wi = node(i, 3);
        if (i < n - 2) {
            const double xn = node(i + 1, 0), yn = node(i + 1, 1), an = node(i + 1, 2), wn = node(i + 1, 3);
            const B010Point p1 = B010Placed(e, xn, yn, an - 90 * s, 35 + wn);
            const B010Point p2 = B010Placed(e, xi, yi, ai - 90 * s, 35 + wi);
            const B010Point p3 = B010Placed(e, xi, yi, ai + 90 * s, 35 + wi);
            const B010Point p4 = B010Placed(e, xn, yn, an + 90 * s, 35 + wn);
            e.call(fn_draw_sprite_pos, k010Segment, 0, p1.x + shake, p1.y, p2.x + shake, p2.y, p3.x + shake,
                   p3.y, p4.x + shake, p4.y, 1);
            const double mx = (xi + xn) / 2, my = (yi + yn) / 2;
            if (i == n - 4) {
                const B010Point f = B010Placed(e, mx, my, ai + 90 * s, 17);
                B010Sprite(e, k010FinLow, 0, f.x + shake, f.y, s, 1, ai + 90 * s);
            }
            if (i == n - 3) {
                const B010Point f = B010Placed(e, mx, my, ai - 90 * s, 17);
                const double swing = 15 * sin360(e, 2 * e[body_rot]);
                B010Sprite(e, k010FinHigh, 0, f.x + shake, f.y, s, 1, ai + 90 * s + swing);
            }
        } else {
            const double mouth = Eq(e[bv_image_index], 0) ? 0 : 1;
            B010Sprite(e, k010Head, mouth, xi + shake, yi, s, 1, ai + 90 * s);
        }
    }
}

// The column of the barrage: 19 ball segments and a head, trembling with
// `shake_span`, swaying more toward the top, standing between the arena's
// middle and the view's centre; an open mouth keeps the launch point.
void B010DrawColumn(Ev& e) {
    const double rise = e[attack_02b], span = e[shake_span];
    double level = e[y_set_bottom] + 32 - 32 * rise;
    const double c = (e[x_set_left] + e[x_set_right]) / 2;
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
                B010Sprite(e, k010FinHigh, 0, m + 12 + jx, level - 4 + jy, w, g, 15 * sn(2 * b));
                B010Sprite(e, k010FinHigh, 0, m - 12 + jx, level - 4 + jy, -w, g, -15 * sn(2 * b));
            }
            B010Sprite(e, k010Column, 2, m + jx, level + jy, g, g, 0);
            if (k == 14) {
                B010Sprite(e, k010ColumnFin, 0, m + 14 + jx, level + jy, g, g, 0);
                B010Sprite(e, k010ColumnFin, 0, m - 14 + jx, level + jy, -g, g, 0);
            }
        } else {
            const double mouth = Eq(e[bv_image_index], 0) ? 0 : 1;
            B010Sprite(e, k010Column, mouth, m + jx, level + jy, g, g, 0);
            if (mouth == 1) {
                e[back_shot_point_x] = m + jx;
                e[back_shot_point_y] = level + jy;
            }
        }
        level -= 10 * sn(90 * rise) * cs(4.5 * k) + cs(0.75 * b + 25 * k) * 0.5 * k;
    }
}

} // namespace game::bosses::NSenemy_0_010_draw

namespace game::bosses::NSenemy_0_010_draw {

// The serpent, white while hit; nothing on the blink's dark steps.
extern "C" void vsl_Object_NSenemy_0_010_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Ge(e[boss_des_count], 4)) return;
    const bool flash = Truthy(e[damage_flash]);
    if (flash) e.call(fn_gpu_set_fog, 1, k010White, 0, 1);
    e.line(1);
    B010DrawStrip(e, e[dmage_shockwave]);
    e.line(2);
    if (e[attack_02a]) B010DrawColumn(e);
    if (flash) e.call(fn_gpu_set_fog, 0, k010White, 0, 0);
}

} // namespace game::bosses::NSenemy_0_010_draw
