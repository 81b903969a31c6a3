// recovery_effect, a particle of hit or magic points flowing into the
// status display. Its creator makes it where the energy comes from and
// sets its target; it flies a curved path there in 15 steps: the tip of the
// HP bar (cate 0), of the MP bar (cate 1), or the creator's own point. On
// the way it may shift its colour and come in front of the display; an MP
// particle of ex_color 3 or 4 makes the display flash its MP bar when it
// arrives. It has no pause test and no Draw: the runner draws its sprite.
//
//   start_x, start_y, end_x, end_y   the flight, relative to the view's corner
//   x_span, y_span   the bulge of the path at mid-flight
//   life, count      the flight's length and the steps flown
//   cate             the target
//   ex_color         the colour ramp and depth rule, 0 to 4
//
// Must stay true: points are kept relative to the view's corner as the
// status display keeps it (gauge's xx, yy), so the flight follows a
// scrolling view; the particle never changes hit or magic points.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"

using namespace vsl;

namespace game::items::recovery_effect {

constexpr double kHpBar = 54, kMpBar = 161, kBarY = 2.5;
constexpr double kBarLength = 100;

// The tip of a bar: full at 100 + 10 x ups.
void RecoveryTarget(Ev& e, double bar, const VarCell& points, const VarCell& ups) {
    const double tip = global[points] * kBarLength / (100 + 10 * global[ups]);
    e[end_x] = e.of(obj_gauge)[bv_x] + bar + tip - e.of(obj_gauge)[xx];
    e[end_y] = e.of(obj_gauge)[bv_y] + kBarY - e.of(obj_gauge)[yy];
}

// The colour ramps, red, green and blue at t: 1 light blue to green, 2
// orange to green, 3 light blue to cyan, 4 orange to cyan.
double RecoveryColour(double ramp, double t) {
    double r = 0, g = 0, b = 0;
    if (Eq(ramp, 1)) {
        r = 150 - 150 * t, g = 184 + 71 * t, b = 255 - 255 * t;
    } else if (Eq(ramp, 2)) {
        r = 255 - 255 * t, g = 148 + 107 * t, b = 53 - 53 * t;
    } else if (Eq(ramp, 3)) {
        r = 150 - 150 * t, g = 184 + 71 * t, b = 255;
    } else {
        r = 255 - 255 * t, g = 148 + 107 * t, b = 53 + 202 * t;
    }
    return Colour(std::trunc(r), std::trunc(g), std::trunc(b));
}

void RecoveryShade(Ev& e) {
    const double ramp = e[ex_color];
    if (!Ge(ramp, 1) || !Le(ramp, 4)) return;
    const double flown = e[count], length = e[life];
    e[bv_image_blend] = RecoveryColour(ramp, flown / length);
    if (Ge(flown, length / 3)) e[bv_depth] = e.of(obj_gauge)[bv_depth] - 5;
    if (Ge(ramp, 3) && Ge(flown, length)) e.of(obj_gauge)[recovery_mp_color] = 1;
}

// A flight of 15 steps from where it is made, kept relative to the view's
// corner; its creator sets the target and the bulge.
extern "C" void vsl_Object_recovery_effect_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[start_x] = e[bv_x] - double(e.of(obj_gauge)[xx]);
    e[start_y] = e[bv_y] - double(e.of(obj_gauge)[yy]);
    e[end_x] = e[bv_x];
    e[end_y] = e[bv_y];
    SetVars(e, {{x_span, 0}, {y_span, 0}, {life, 15}, {count, 0}, {cate, 0}, {ex_color, 0}});
}

// One step of the flight; the step that finds it arrived ends it there.
extern "C" void vsl_Object_recovery_effect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double length = e[life];
    if (Ge(e[count], length)) e.call(fn_instance_destroy);
    const double target = e[cate];
    if (Eq(target, 0)) RecoveryTarget(e, kHpBar, hp, hpup);
    if (Eq(target, 1)) RecoveryTarget(e, kMpBar, mp, mpup);
    const double flown = e[count];
    const double s = sin360(e, 180 / length * flown);
    const double sx = e[start_x], sy = e[start_y];
    e[bv_x] = e.of(obj_gauge)[xx] + sx + (e[end_x] - sx) / length * flown + e[x_span] * s;
    e[bv_y] = e.of(obj_gauge)[yy] + sy + (e[end_y] - sy) / length * flown + e[y_span] * s;
    RecoveryShade(e);
    e[count] += 1;
}

KK_EVENT_OF(recovery_effect, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::items::recovery_effect
