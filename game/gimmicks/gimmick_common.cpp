// The routines the gimmicks share (see gimmick_common.h).
#include "game/gimmicks/gimmick_common.h"

#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"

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
        rest -= 5;
        s = 5;
    }
    return rest;
}

} // namespace game::gimmicks::gimmick_common

namespace game::gimmicks {

game::Var open_on("open_on"), rope_anim("rope_anim"), rot_end("rot_end"), sound_count("sound_count"),
    true_audio_81("true_audio_81"), extra_array_A("extra_array_A");

void DropWeapon(Ev& e, int32_t weapon, double depth) {
    using namespace game::gimmicks::gimmick_common;
    e.create(e.of(weapon)[bv_x], e.of(weapon)[bv_y], depth, obj_knife_drop_ob);
    e.call(fn_instance_destroy, weapon, 1);
}

bool FlagSet(const ScriptValue& entry) {
    using namespace game::gimmicks::gimmick_common;
    return Equal(entry, Text("1"));
}

int32_t Linked(Ev& e) {
    using namespace game::gimmicks::gimmick_common;
    const double end = e[end_ob];
    if (Eq(end, -1)) return -1;
    const int32_t gear = static_cast<int32_t>(end);
    return Exists(e.self, gear) ? gear : -1;
}

double GearLift(double rotAngle) {
    using namespace game::gimmicks::gimmick_common;
    return std::fabs(rotAngle) * 0.133333333333333;
}

void DrawChain(Ev& e) {
    using namespace game::gimmicks::gimmick_common;
    const double tempY = e[temp_y];
    double px = e[bv_x] - 1, py = tempY - 1;
    double h = tempY - e[bv_y];
    double s = 5, carry = 0;
    const int32_t pairs = game::ArrayLength(e[rope_array]) / 2;
    for (int32_t k = 0; k < pairs; ++k) {
        if (k > 0) s = carry;
        const double dx = e[rope_array][2 * k], dy = e[rope_array][2 * k + 1];
        const double ax = px, ay = py - h, bx = px + dx, by = py + dy;
        e.call(fn_draw_set_colour, kChainRope);
        e.call(fn_draw_line_width, ax, ay, bx, by, 2);
        const double rest = ChainLinks(e, ax, ay, bx, by, s);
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
        const double ex = gx + sin360(e, d0 + 90 + rho) * 16 - 1;
        const double ey = gy + cos360(e, d0 + 90 + rho) * 16 - 1;
        e.call(fn_draw_line_width, px, py, ex, ey, 2);
        ChainLinks(e, px, py, ex, ey, carry);
    }
    e.call(fn_draw_set_colour, kWhite);
}

} // namespace game::gimmicks
