// The beast's picture (NSenemy_0_130a): assembled every frame from the body
// sprite and eight more around two pivots, the body's place (arms, upper
// leg, neck) and the head point (head, beam), mirrored by the facing and
// turned by the tilt; a hit covers the parts once more in white. On the
// joints it has drawn it places the beam's hit box and shots and the six
// hit parts, which the next frame's steps and collisions see. During the
// death blink it draws and places nothing on the dark frames.
#include "game/bosses/NSenemy_0_130a.h"

#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_130a_draw {

constexpr double kWhite = 16777215;
constexpr int32_t kNeck = 5;

struct Point {
    double x, y;
};

// T turned about P by r degrees.
Point TurnedAbout(Ev& e, Point p, Point t, double r) {
    const double d = Num(e.call(fn_point_distance, p.x, p.y, t.x, t.y));
    const double a = Num(e.call(fn_point_direction, p.x, p.y, t.x, t.y)) + 90;
    return {p.x + sin360(e, a + r) * d, p.y + cos360(e, a + r) * d};
}

// The parts of the frame, worked out once and drawn twice (the picture,
// then the white layer).
struct Figure {
    double s = 1, shake = 0;
    Point backArm{}, backLeg{}, frontArm{}, upperLeg{};
    double backArmAngle = 0, backLegAngle = 0, frontArmAngle = 0;
    Point neck[kNeck + 1]{};
    double neckAngle[kNeck]{};
};

void Sprite(Ev& e, double sprite, double frame, Point at, double xscale, double yscale, double angle,
            double alpha = 1) {
    e.call(fn_draw_sprite_ext, sprite, frame, at.x, at.y, xscale, yscale, angle, kWhite, alpha);
}

// Back hand, back arm, back leg and body.
void BehindParts(Ev& e, const Figure& f) {
    Sprite(e, 719, 0, {e[back_hand_x], e[back_hand_y]}, f.s, 1, 0);
    Sprite(e, 718, 0, f.backArm, f.s, 1, f.backArmAngle);
    Sprite(e, 722, 0, f.backLeg, f.s, 1, f.backLegAngle);
    Sprite(e, e[bv_sprite_index], e[head_anim], {e[bv_x] + f.shake, e[bv_y]}, e[bv_image_xscale],
           e[bv_image_yscale], e[bv_image_angle], e[bv_image_alpha]);
}

// Front arm, upper leg, the neck's segments (placing the neck parts on the
// picture) and the head.
void FrontParts(Ev& e, const Figure& f, bool place) {
    Sprite(e, 715, 0, f.frontArm, f.s, 1, f.frontArmAngle);
    Sprite(e, 720, 0, f.upperLeg, f.s, 1, 0);
    for (int32_t i = 0; i < kNeck; ++i) {
        Sprite(e, 714, 0, {f.neck[i].x + f.shake, f.neck[i].y}, f.s, 1, f.neckAngle[i]);
        if (place && Exists(e.self, obj_NSenemy_0_130b)) {
            const int32_t part = IdOf(e[afterarray_ob][i]);
            e.of(part)[bv_x] = f.neck[i].x;
            e.of(part)[bv_y] = f.neck[i].y;
        }
    }
    const double frame = std::floor(static_cast<double>(e[head_anim3]));
    Sprite(e, 713, frame, {e[head_x] + f.shake, e[head_y]}, f.s, 1, e[head_rot]);
}

Figure Work(Ev& e) {
    Figure f;
    f.s = e[bv_image_xscale];
    f.shake = e[dmage_shockwave];
    const double x = e[bv_x], y = e[bv_y], s = f.s, tilt = e[body_rot];
    const Point pivot{x, y};
    f.backArm =
        TurnedAbout(e, pivot, {(x + e[back_hand_x]) / 2 - 4 * s, (y + e[back_hand_y]) / 2 - 138}, tilt * s);
    f.backArmAngle = tilt * 0.5;
    f.backLeg = {x - 46 * s, y + 10};
    f.backLegAngle = (tilt * s) * 0.5 + e[back_leg_rot] * s;
    f.frontArmAngle = (e[front_hand_x] - (x + 187 * s)) * 0.5;
    f.frontArm = TurnedAbout(e, pivot, {x + 179 * s, y - 72}, tilt * s);
    f.upperLeg = TurnedAbout(e, pivot, {(x + e[leg_x]) / 2 - 121 * s, (y + e[leg_y]) / 2 - 35}, tilt * s);
    const Point base = TurnedAbout(e, pivot, {x + 211 * s, y - 35}, tilt * s);
    const double hx = e[head_x], hy = e[head_y];
    for (int32_t k = 0; k <= kNeck; ++k)
        f.neck[k] = {base.x + (hx - base.x) / 5 * k, base.y + (hy - base.y) / 5 * k - sin360(e, 45 * k) * 16};
    for (int32_t i = 0; i < kNeck; ++i)
        f.neckAngle[i] =
            Num(e.call(fn_point_direction, f.neck[i].x, f.neck[i].y, f.neck[i + 1].x, f.neck[i + 1].y)) -
            90 * s + 90;
    return f;
}

// The head's back piece, the beam and what follows the beam, the figure,
// the head's part, the attack overlay and the white layer of a hit.
extern "C" void vsl_Object_NSenemy_0_130a_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Ge(e[des_flash], 1)) return;
    e.line(1);
    const double s = e[bv_image_xscale];
    const double hx = e[head_x], hy = e[head_y], turn = e[head_rot];
    const double shake = e[dmage_shockwave];
    if (Eq(e[head_anim3], 2)) Sprite(e, 713, Lt(e[head_anim2], 2) ? 3 : 1, {hx + shake, hy}, s, 1, turn);
    const Point mouth = TurnedAbout(e, {hx, hy}, {hx + 23 * s, hy}, turn);
    const double beam = turn + 80 * s;
    if (Gt(e[beam_scale], 0)) {
        const double span = e[beam_span];
        Sprite(e, 730, 0, mouth, e[beam_scale], span, beam);
        for (int32_t i = 0; i < 4; ++i) {
            const double l = 256 * span + 256 * i;
            Sprite(e, 730, 0, {mouth.x + sin360(e, beam) * l, mouth.y + cos360(e, beam) * l}, e[beam_scale],
                   1, beam);
        }
    }
    if (Exists(e.self, obj_NSenemy_0_133)) {
        e.of(obj_NSenemy_0_133)[bv_x] = mouth.x;
        e.of(obj_NSenemy_0_133)[bv_y] = mouth.y;
        e.of(obj_NSenemy_0_133)[set_dir] = beam;
    }
    if (Exists(e.self, obj_nasu_beam_bullet_ob)) {
        e.of(obj_nasu_beam_bullet_ob)[start_x] = mouth.x;
        e.of(obj_nasu_beam_bullet_ob)[start_y] = mouth.y;
        e.of(obj_nasu_beam_bullet_ob)[set_dir] = beam;
    }
    e.line(2);
    const Figure f = Work(e);
    BehindParts(e, f);
    e.call(fn_draw_set_colour, kWhite);
    FrontParts(e, f, true);
    if (Exists(e.self, obj_NSenemy_0_130b)) {
        const int32_t head = IdOf(e[afterarray_ob][kNeck]);
        e.of(head)[bv_x] = hx;
        e.of(head)[bv_y] = hy;
    }
    e.line(3);
    const double timer = e[attack_00b];
    if (Le(290, timer) && Lt(timer, 330)) {
        const double alpha = (timer - 290) / 40;
        if (Lt(e[head_anim2], 2))
            Sprite(e, 713, !Eq(e[attack_00c], 0) ? 4 : 5, {hx + shake, hy}, s, 1, turn, alpha);
    }
    if (Gt(e[enemy_hp], 0) && Truthy(e[damage_flash])) {
        e.call(fn_gpu_set_fog, 1, kWhite, 0, 1);
        BehindParts(e, f);
        FrontParts(e, f, false);
        e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
    }
}

} // namespace game::bosses::NSenemy_0_130a_draw
