// Boss 020's picture: three after-images, the rope (trailing in a wave or
// stretched to the caught heroine), the body with its hover, shake and
// white flash, the two orbs behind and in front of it with their overlay,
// depth scaling, tremble and white charge, and the aim lines of the floor
// shots. It reads the boss's variables and writes none.
#include <cmath>
#include <utility>

#include "game/bosses/NSenemy_0_020.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_020_draw {

using NSenemy_0_020::Derived;
using NSenemy_0_020::Offsets;

constexpr double kWhite = 16777215;
constexpr double kRope = 161 + 134 * 256 + 97 * 65536;
constexpr double kRopeMark = 73 + 49 * 256 + 29 * 65536;

void Sprite(Ev& e, double sprite, double frame, double x, double y, double xs, double ys, double angle,
            double alpha) {
    e.call(fn_draw_sprite_ext, sprite, frame, x, y, xs, ys, angle, kWhite, alpha);
}
void Fog(Ev& e, bool on) {
    e.call(fn_gpu_set_fog, on ? 1 : 0, kWhite, 0, on ? 1 : 0);
}
void Colour(Ev& e, double colour) {
    e.call(fn_draw_set_colour, colour);
}
void Line(Ev& e, double x1, double y1, double x2, double y2) {
    e.call(fn_draw_line_width, x1, y1, x2, y2, 2);
}

// The rope from the hand (hx, hy): to the caught heroine, or 20 segments
// trailing in the wave of pose 538 (`lifted`) or 539.
void Rope(Ev& e, double hx, double hy, bool lifted) {
    if (Exists(e.self, obj_NSenemy_0_021)) {
        const double tx = e.of(obj_player)[bv_x], ty = e.of(obj_player)[bv_y] - 42;
        const double dist = Num(e.call(fn_point_distance, hx, hy, tx, ty));
        const double theta = Num(e.call(fn_point_direction, hx, hy, tx, ty)) + 90;
        const double ux = sin360(e, theta), uy = cos360(e, theta);
        Colour(e, kRope);
        Line(e, hx, hy, hx + dist * ux, hy + dist * uy);
        Colour(e, kRopeMark);
        const double marks = std::floor(dist / 5);
        for (double j = 0; j < marks; j += 1)
            Line(e, hx + (5 * j - 1) * ux, hy + (5 * j - 1) * uy, hx + 5 * j * ux, hy + 5 * j * uy);
        return;
    }
    const double f = e[bv_image_xscale], reach = e[attack_01b], phase = e[attack_01d];
    double px = hx, py = hy;
    for (int32_t j = 0; j < 20; ++j) {
        const double wave = sin360(e, phase + 30 * j);
        const double sag = lifted ? 3 * wave + 0.6 : 2 * wave;
        Colour(e, kRope);
        Line(e, px, py, px - reach * f, py + sag);
        Colour(e, kRopeMark);
        Line(e, px, py, px + f, py);
        px -= reach * f;
        py += 3 * wave;
    }
}

void Orb(Ev& e, double x, double y, double scale) {
    Sprite(e, 532, e[obe_anim], x, y, scale, scale, 0, e[obe_alpha]);
    Sprite(e, 533, e[obe_anim], x, y, scale, scale, 0, e[obe_color]);
}

// One aim line from S stretched by the distance P to Q, with its marker.
void AimLine(Ev& e, double sx, double sy, double px, double py, double qx, double qy, bool fromOrigin) {
    const double theta = Num(e.call(fn_point_direction, px, py, qx, qy)) + 90;
    const double dist = Num(e.call(fn_point_distance, px, py, qx, qy));
    const double ux = sin360(e, theta), uy = cos360(e, theta);
    const double frame = e[anim_count];
    Sprite(e, 434, frame, sx, sy, 1, dist / 53, theta, 1);
    const double ex = (fromOrigin ? px : sx) + dist * ux, ey = (fromOrigin ? py : sy) + dist * uy;
    e.call(fn_draw_sprite, 407, frame, ex, ey);
}

// The three after-images, the rope behind or in front, the orb behind
// with its white charge, the body with its flash, the aim lines, and the
// front orb (both in front during attack 6).
extern "C" void vsl_Object_NSenemy_0_020_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    e.line(1);
    const int32_t rings = game::ArrayLength(e[afterarray_index]);
    for (const auto& [i, factor] : {std::pair<int32_t, double>{15, 0.25}, {10, 0.5}, {5, 0.75}}) {
        if (rings <= i) continue;
        Sprite(e, e[afterarray_index][i], e[afterarray_image][i], e[afterarray_x][i], e[afterarray_y][i],
               e[afterarray_xscale][i], 1, 0, e[afterarray_alpha][i] * factor);
    }
    e.line(2);
    const double x = e[bv_x], y = e[bv_y], f = e[bv_image_xscale];
    const double pose = e[sprite_anim];
    if (Eq(pose, 538) && Eq(e[attack_01j], 0)) Rope(e, x + 18 * f, y - 31, true);
    Colour(e, kWhite);
    Derived d;
    Offsets(e, d);
    const double depth = sin360(e, e[obe_rot]) * 0.1 * e[obe_side_span];
    const double base = 0.5 + 0.5 * e[obe_alpha], white = e[obe_white];
    const double o1x = e[obe1_x] + d.tx, o1y = e[obe1_y] + d.ty;
    const double o2x = e[obe2_x] + d.tx, o2y = e[obe2_y] - d.ty;
    e.line(3);
    Orb(e, o2x, o2y, base - depth);
    if (Gt(white, 0)) {
        Fog(e, true);
        Sprite(e, 533, e[obe_anim], o2x, o2y, base - depth, base - depth, 0, white);
        Fog(e, false);
    }
    e.line(4);
    const auto body = [&] {
        Sprite(e, e[bv_sprite_index], e[bv_image_index], x + e[dmage_shockwave] + d.hx, y + d.hy, f,
               e[bv_image_yscale], e[bv_image_angle], e[bv_image_alpha]);
    };
    body();
    if (Gt(e[damage_flash], 0.5)) {
        Fog(e, true);
        body();
        Fog(e, false);
    }
    if (Eq(pose, 539)) Rope(e, x - 50 * f, y - 19, false);
    Colour(e, kWhite);
    e.line(5);
    const double aim = e[attack_04c];
    if (Ge(aim, 45) && Lt(aim, 55)) {
        const double floor = e[y_set_bottom] + 32;
        AimLine(e, e[obe1_x] + d.hx, e[obe1_y] + d.hy, o1x, o1y, x + 128, floor, false);
        AimLine(e, e[obe2_x] + d.tx, e[obe2_y] + d.ty, o2x, o2y, x - 128, floor, true);
    }
    e.line(6);
    Orb(e, o1x, o1y, base + depth);
    const bool six = Eq(e[attack_number], 6);
    if (six) Orb(e, o2x, o2y, base);
    if (Gt(white, 0)) {
        Fog(e, true);
        Sprite(e, 533, e[obe_anim], o1x, o1y, base + depth, base + depth, 0, white);
        if (six) Sprite(e, 533, e[obe_anim], o2x, o2y, base, base, 0, white);
        Fog(e, false);
    }
}

} // namespace game::bosses::NSenemy_0_020_draw
