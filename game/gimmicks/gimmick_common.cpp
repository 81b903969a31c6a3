// The routines the gimmicks share (see gimmick_common.h).
#include "game/gimmicks/gimmick_common.h"

#include <cmath>

#include "engine/ScriptObjects/CInstance.h"

using namespace vsl;

namespace game::gimmicks::gimmick_common {

using namespace game::scripts;
using namespace game::gimmicks;

constexpr double kChainRope = Rgb(204, 201, 198);
constexpr double kChainLinkOuter = Rgb(151, 151, 151);
constexpr double kChainLinkInner = Rgb(51, 51, 51);

// The links along A->B: floor(length / 5) of them, the first `s` from A,
// then every 5 px; answers what is left of the length past the last one.
double ChainLinks(Ev& e, double ax, double ay, double bx, double by, double s) {
    // Adding 90 lets sin360 and cos360 give the unit step from A to B with y growing downwards:
    // heading right, theta is 90 and the step is (1, 0).
    const double length = Num(e.call(fn_point_distance, ax, ay, bx, by));
    const double theta = Num(e.call(fn_point_direction, ax, ay, bx, by)) + 90;
    const double ux = sin360(e, theta), uy = cos360(e, theta);
    double qx = ax, qy = ay, rest = length;
    const int64_t links = static_cast<int64_t>(std::floor(length / 5));
    for (int64_t i = 0; i < links; ++i) {
        const double x1 = qx + s * ux, y1 = qy + s * uy;
        const double x2 = qx + (s + 2) * ux, y2 = qy + (s + 2) * uy;
        e.call(fn_draw_set_colour, kChainLinkOuter);
        e.call(fn_draw_line_width, x1, y1, x2, y2, 4);
        e.call(fn_draw_set_colour, kChainLinkInner);
        e.call(fn_draw_line_width, x1, y1, x2, y2, 2);
        qx += s * ux;
        qy += s * uy;
        // The remainder falls by 5 per link whatever `s` was, so a length of 23 draws 4 links and
        // answers 3; under 5 draws none and answers the whole length.
        rest -= 5;
        s = 5;
    }
    return rest;
}

} // namespace game::gimmicks::gimmick_common

namespace game::gimmicks {

game::Var open_on("open_on"), rope_anim("rope_anim"), rot_end("rot_end"), sound_count("sound_count"),
    true_audio_81("true_audio_81"), extra_array_A("extra_array_A");
// `left_or_right_temp` is the side of zero the gear is on now (0 negative, 1 zero or positive) and
// `left_or_right` the side last recorded. `rot_on` marks the first few steps after a strike.
game::Var rot_velo("rot_velo"), left_or_right("left_or_right"), left_or_right_temp("left_or_right_temp"),
    rot_on("rot_on"), rot_on_count("rot_on_count");

void DropWeapon(Ev& e, int32_t weapon, double depth) {
    using namespace game::gimmicks::gimmick_common;
    // The replacement is made first because it takes its place from the weapon.
    e.create(e.of(weapon)[bv_x], e.of(weapon)[bv_y], depth, obj_knife_drop_ob);
    e.call(fn_instance_destroy, weapon, 1);
}

bool FlagSet(const ScriptValue& entry) {
    using namespace game::gimmicks::gimmick_common;
    return Equal(entry, Text("1"));
}

// Answers -1 both for no link and for a gear that is gone, so callers need only test for `>= 0`.
int32_t Linked(Ev& e) {
    using namespace game::gimmicks::gimmick_common;
    const double end = e[end_ob];
    if (Eq(end, -1)) return -1;
    const int32_t gear = static_cast<int32_t>(end);
    return Exists(e.self, gear) ? gear : -1;
}

bool GearStrike(Ev& e) {
    using namespace game::gimmicks::gimmick_common;
    const int32_t arrow = IdOf(e.call(fn_collision_circle, e[bv_x], e[bv_y], 24, obj_bounding_arrow, 1, 1));
    if (arrow == kNoOne) return false;
    const double a =
        Num(e.call(fn_point_direction, e.of(arrow)[start_x], e.of(arrow)[start_y], e[bv_x], e[bv_y]));
    double d = e.of(arrow)[bv_image_angle] - a;
    // Wraps the difference so its sign tells which side of the centre the arrow passes. Flying
    // right at angle 0 with the centre at 350, d goes from -350 to 10, so the arrow passes above
    // and the gear turns clockwise at -10.
    if (Ge(d, 180)) d -= 360;
    if (Le(d, -180)) d += 360;
    e[rot_velo] = Gt(d, 0) ? -10 : 10;
    PlaySound(e, 70);
    e[rot_on] = 1;
    e[rot_on_count] = 0;
    DropWeapon(e, arrow, -100);
    e.script(vsl_Script_window_shake, 1);
    return true;
}

void GearSpringTurn(Event& e, double drawnExtra) {
    using namespace game::gimmicks::gimmick_common;
    e.line(3);
    double velo = e[rot_velo];
    // The spring pulls towards zero by 0.1 a step. The limit of 5 stops only its own pull, so a
    // strike's speed of 10 is not cut down at once.
    if (Lt(e[rot_angle], 0)) {
        if (Lt(velo, 5)) velo += 0.1;
        e[left_or_right_temp] = 0;
    } else {
        if (Gt(velo, -5)) velo -= 0.1;
        e[left_or_right_temp] = 1;
    }
    e[rot_velo] = velo;
    e.line(4);
    double angle = e[rot_angle];
    // Without this snap the gear would never rest, since angle 0 counts as the positive side and
    // is pulled again each step.
    if (Gt(angle, -0.5) && Lt(angle, 0.5) && Gt(velo, -0.5) && Lt(velo, 0.5)) {
        angle = 0;
        velo = 0;
        e[rot_velo] = 0;
    }
    e.line(5);
    const double end = e[rot_end];
    // The clamp comes before the velocity is added, so the stored angle can end the step past
    // `rot_end` by one step's turn.
    if (Ge(angle, end)) angle = end;
    if (Le(angle, -end)) angle = -end;
    e[rot_angle] = angle;
    e.line(6);
    // Crossing zero cuts the speed to 0.4 of itself, 5 becoming 2, so the swing dies out. Just
    // after a strike the crossing is recorded but costs no speed.
    if (!Eq(e[left_or_right], e[left_or_right_temp])) {
        e[left_or_right] = double(e[left_or_right_temp]);
        if (Eq(e[rot_on], 0)) {
            if (Ge(std::fabs(velo), 4) && !e.script(vsl_Script_frameout, 0, 96)) {
                PlaySound(e, 75);
                e.script(vsl_Script_window_shake, 2);
            }
            velo *= 0.4;
            e[rot_velo] = velo;
        }
    }
    e.line(7);
    angle += velo;
    e[rot_angle] = angle;
    e[bv_image_angle] = angle + drawnExtra;
    e[bv_image_index] = 0;
    e.line(8);
    if (Eq(e[rot_on], 1)) {
        e[rot_on_count] += 1;
        if (Ge(e[rot_on_count], 5)) e[rot_on] = 0;
    }
    e.line(9);
    // Ticks about every 11 degrees turned: at speed 5 the sum runs 5, 10, 15 and sounds on the
    // third step. A gear held at its stop adds nothing.
    if (Gt(angle, -end) && Lt(angle, end)) {
        e[sound_count] += std::fabs(velo);
        if (Ge(e[sound_count], 11)) {
            e[sound_count] = 0;
            if (!e.script(vsl_Script_frameout, 0, 0)) PlaySound(e, 112);
        }
    }
}

double GearLift(double rotAngle) {
    using namespace game::gimmicks::gimmick_common;
    // A quarter turn either way lifts by 12.
    return std::fabs(rotAngle) * 0.133333333333333;
}

void DrawChain(Ev& e, double cx, double cy, double shift) {
    using namespace game::gimmicks::gimmick_common;
    double px = cx, py = cy;
    double h = shift;
    double s = 5, carry = 0;
    // `rope_array` is a flat list of dx, dy pairs, each measured from the previous bend.
    const int32_t pairs = game::ArrayLength(e[rope_array]) / 2;
    for (int32_t k = 0; k < pairs; ++k) {
        if (k > 0) s = carry;
        const double dx = e[rope_array][2 * k], dy = e[rope_array][2 * k + 1];
        // `shift` raises only the first segment's start; the bends stay put, so the changing
        // length makes the links travel.
        const double ax = px, ay = py - h, bx = px + dx, by = py + dy;
        e.call(fn_draw_set_colour, kChainRope);
        e.call(fn_draw_line_width, ax, ay, bx, by, 2);
        const double rest = ChainLinks(e, ax, ay, bx, by, s);
        // Carries the link spacing round the bend: 3 left over puts the next link 2 further on.
        // Later segments reuse this value, which keeps the spacing even when their lengths are
        // multiples of 5.
        if (k == 0) carry = 5 - rest;
        px += dx;
        py += dy;
        h = 0;
    }
    const int32_t gear = Linked(e);
    if (gear >= 0) {
        e.call(fn_draw_set_colour, kChainRope);
        const double gx = e.of(gear)[bv_x], gy = e.of(gear)[bv_y];
        const double d0 = Num(e.call(fn_point_direction, gx, gy, px, py));
        double rho = e.of(gear)[rot_angle];
        if (Lt(rho, -90)) rho = -90;
        if (Gt(rho, 90)) rho = 90;
        // The rope's end rides the gear's rim, 16 from its centre, turning with it from the side
        // that faces the last bend.
        const double ex = gx + sin360(e, d0 + 90 + rho) * 16 - 1;
        const double ey = gy + cos360(e, d0 + 90 + rho) * 16 - 1;
        e.call(fn_draw_line_width, px, py, ex, ey, 2);
        ChainLinks(e, px, py, ex, ey, carry);
    }
    e.call(fn_draw_set_colour, kWhite);
}

} // namespace game::gimmicks
