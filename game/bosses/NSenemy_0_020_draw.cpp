// Boss 020's picture: three after-images, the rope (trailing in a wave or
// stretched to the caught heroine), the body with its hover, shake and
// white flash, the two orbs behind and in front of it with their overlay,
// depth scaling, tremble and white charge, and the aim lines of the floor
// shots. It reads the boss's variables and writes none.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/bosses/NSenemy_0_020.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;
using namespace game::bosses;

namespace {

constexpr double k020White = 16777215;
constexpr double k020Rope = 161 + 134 * 256 + 97 * 65536;
constexpr double k020RopeMark = 73 + 49 * 256 + 29 * 65536;

double B020D(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}

void B020Sprite(CInstance* self, CInstance* other, double sprite, double frame, double x, double y, double xs,
                double ys, double angle, double alpha) {
    Call(self, other, fn_draw_sprite_ext, Real(sprite), Real(frame), Real(x), Real(y), Real(xs), Real(ys), Real(angle),
         Real(k020White), Real(alpha));
}
void B020Fog(CInstance* self, CInstance* other, bool on) {
    Call(self, other, ef_gpu_set_fog, Real(on ? 1 : 0), Real(k020White), Real(0), Real(on ? 1 : 0));
}
void B020Colour(CInstance* self, CInstance* other, double colour) {
    Call(self, other, b020_draw_set_colour, Real(colour));
}
void B020Line(CInstance* self, CInstance* other, double x1, double y1, double x2, double y2) {
    Call(self, other, b020_draw_line_width, Real(x1), Real(y1), Real(x2), Real(y2), Real(2));
}

// The rope from the hand (hx, hy): to the caught heroine, or 20 segments
// trailing in the wave of pose 538 (`lifted`) or 539.
void B020Rope(CInstance* self, CInstance* other, double hx, double hy, bool lifted) {
    if (Exists(self, obj_NSenemy_0_021)) {
        const double tx = NumOf(self, obj_player, bv_x), ty = NumOf(self, obj_player, bv_y) - 42;
        const double dist = Num(Call(self, other, b020_point_distance, Real(hx), Real(hy), Real(tx), Real(ty)));
        const double theta =
            Num(Call(self, other, fn_point_direction, Real(hx), Real(hy), Real(tx), Real(ty))) + 90;
        const double ux = BossSin(self, other, theta), uy = BossCos(self, other, theta);
        B020Colour(self, other, k020Rope);
        B020Line(self, other, hx, hy, hx + dist * ux, hy + dist * uy);
        B020Colour(self, other, k020RopeMark);
        const double marks = std::floor(dist / 5);
        for (double j = 0; j < marks; j += 1)
            B020Line(self, other, hx + (5 * j - 1) * ux, hy + (5 * j - 1) * uy, hx + 5 * j * ux, hy + 5 * j * uy);
        return;
    }
    const double f = B020D(self, bv_image_xscale), len = B020D(self, bo_attack_01b), phase = B020D(self, bo_attack_01d);
    double px = hx, py = hy;
    for (int32_t j = 0; j < 20; ++j) {
        const double wave = BossSin(self, other, phase + 30 * j);
        const double e = lifted ? 3 * wave + 0.6 : 2 * wave;
        B020Colour(self, other, k020Rope);
        B020Line(self, other, px, py, px - len * f, py + e);
        B020Colour(self, other, k020RopeMark);
        B020Line(self, other, px, py, px + f, py);
        px -= len * f;
        py += 3 * wave;
    }
}

void B020Orb(CInstance* self, CInstance* other, double x, double y, double scale) {
    B020Sprite(self, other, 532, B020D(self, b020_obe_anim), x, y, scale, scale, 0, B020D(self, b020_obe_alpha));
    B020Sprite(self, other, 533, B020D(self, b020_obe_anim), x, y, scale, scale, 0, B020D(self, b020_obe_color));
}

// One aim line from S stretched by the distance P to Q, with its marker.
void B020AimLine(CInstance* self, CInstance* other, double sx, double sy, double px, double py, double qx, double qy,
                 bool fromOrigin) {
    const double theta = Num(Call(self, other, fn_point_direction, Real(px), Real(py), Real(qx), Real(qy))) + 90;
    const double dist = Num(Call(self, other, b020_point_distance, Real(px), Real(py), Real(qx), Real(qy)));
    const double ux = BossSin(self, other, theta), uy = BossCos(self, other, theta);
    const double frame = B020D(self, en_anim_count);
    B020Sprite(self, other, 434, frame, sx, sy, 1, dist / 53, theta, 1);
    const double ex = (fromOrigin ? px : sx) + dist * ux, ey = (fromOrigin ? py : sy) + dist * uy;
    Call(self, other, fn_draw_sprite, Real(407), Real(frame), Real(ex), Real(ey));
}

} // namespace

void vsl_Object_NSenemy_0_020_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_020_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    frame.Line(1);
    const int32_t rings = game::ArrayLength(Get(self, en_afterarray_index));
    for (const auto& [i, factor] : {std::pair<int32_t, double>{15, 0.25}, {10, 0.5}, {5, 0.75}}) {
        if (rings <= i) continue;
        B020Sprite(self, other, BossNum(self, en_afterarray_index, i), BossNum(self, en_afterarray_image, i),
                   BossNum(self, en_afterarray_x, i), BossNum(self, en_afterarray_y, i),
                   BossNum(self, en_afterarray_xscale, i), 1, 0, BossNum(self, b020_afterarray_alpha, i) * factor);
    }
    frame.Line(2);
    const double x = B020D(self, bv_x), y = B020D(self, bv_y), f = B020D(self, bv_image_xscale);
    const double pose = B020D(self, en_sprite_anim);
    if (Eq(pose, 538) && Eq(B020D(self, b020_attack_01j), 0)) B020Rope(self, other, x + 18 * f, y - 31, true);
    B020Colour(self, other, k020White);
    B020Derived d;
    B020Offsets(self, other, d);
    const double depth = BossSin(self, other, B020D(self, b020_obe_rot)) * 0.1 * B020D(self, b020_obe_side_span);
    const double base = 0.5 + 0.5 * B020D(self, b020_obe_alpha), white = B020D(self, b020_obe_white);
    const double o1x = B020D(self, b020_obe1_x) + d.tx, o1y = B020D(self, b020_obe1_y) + d.ty;
    const double o2x = B020D(self, b020_obe2_x) + d.tx, o2y = B020D(self, b020_obe2_y) - d.ty;
    frame.Line(3);
    B020Orb(self, other, o2x, o2y, base - depth);
    if (Gt(white, 0)) {
        B020Fog(self, other, true);
        B020Sprite(self, other, 533, B020D(self, b020_obe_anim), o2x, o2y, base - depth, base - depth, 0, white);
        B020Fog(self, other, false);
    }
    frame.Line(4);
    const auto body = [&] {
        B020Sprite(self, other, B020D(self, bv_sprite_index), B020D(self, bv_image_index),
                   x + B020D(self, en_dmage_shockwave) + d.hx, y + d.hy, f, B020D(self, bv_image_yscale),
                   B020D(self, bv_image_angle), B020D(self, bv_image_alpha));
    };
    body();
    if (Gt(B020D(self, en_damage_flash), 0.5)) {
        B020Fog(self, other, true);
        body();
        B020Fog(self, other, false);
    }
    if (Eq(pose, 539)) B020Rope(self, other, x - 50 * f, y - 19, false);
    B020Colour(self, other, k020White);
    frame.Line(5);
    const double aim = B020D(self, b020_attack_04c);
    if (Ge(aim, 45) && Lt(aim, 55)) {
        const double floor = B020D(self, bo_y_set_bottom) + 32;
        B020AimLine(self, other, B020D(self, b020_obe1_x) + d.hx, B020D(self, b020_obe1_y) + d.hy, o1x, o1y, x + 128,
                    floor, false);
        B020AimLine(self, other, B020D(self, b020_obe2_x) + d.tx, B020D(self, b020_obe2_y) + d.ty, o2x, o2y, x - 128,
                    floor, true);
    }
    frame.Line(6);
    B020Orb(self, other, o1x, o1y, base + depth);
    const bool six = Eq(B020D(self, bo_attack_number), 6);
    if (six) B020Orb(self, other, o2x, o2y, base);
    if (Gt(white, 0)) {
        B020Fog(self, other, true);
        B020Sprite(self, other, 533, B020D(self, b020_obe_anim), o1x, o1y, base + depth, base + depth, 0, white);
        if (six) B020Sprite(self, other, 533, B020D(self, b020_obe_anim), o2x, o2y, base, base, 0, white);
        B020Fog(self, other, false);
    }
}
