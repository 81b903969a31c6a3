// Angle, homing and screen scripts: degrees in and out, the direction
// wrap, turning towards a target the shorter way round, the off-screen
// test, facing the heroine, the screen-shake request and the perspective
// curve.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::angles {

using namespace game::scripts;

constexpr double kDegToRad = 0.0174532925199433;

double Wrap360(double d) {
    if (Ge(d, 0) && Le(d, 360)) return d;
    if (Gt(d, 360)) d = d - std::floor(d / 360) * 360;
    if (Lt(d, 0)) d = d + std::floor(d / -360) * 360 + 360;
    return d;
}

// One turn of homing360's loop: wraps both once more and steps dir by
// `step` towards target the shorter way round.
void HomingStep(double& dir, double& target, double step) {
    if (Lt(dir, 0)) dir += 360;
    if (Gt(dir, 360)) dir -= 360;
    if (Lt(target, 0)) target += 360;
    if (Gt(target, 360)) target -= 360;
    double diff1 = dir - target;
    const double diff2 = target - dir;
    if (Gt(diff2, 0) && Le(diff2, 360)) diff1 = 360 - diff2;
    if (Gt(diff1, 0) && Lt(diff1, 180)) {
        dir -= step;
    } else if (Ge(diff1, 180)) {
        dir += step;
    }
}

} // namespace game::scripts::angles

// Sine of an angle in degrees.
ScriptValue& vsl_Script_sin360(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                               ScriptValue** args) {
    using namespace game::scripts::angles;
    Script e(self, other, __func__);
    result = e.call(fn_sin, Num(Arg(argc, args, 0)) * kDegToRad);
    return result;
}

// Cosine of an angle in degrees.
ScriptValue& vsl_Script_cos360(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                               ScriptValue** args) {
    using namespace game::scripts::angles;
    Script e(self, other, __func__);
    result = e.call(fn_cos, Num(Arg(argc, args, 0)) * kDegToRad);
    return result;
}

// An angle brought into 0 to 360 (360 itself stays 360).
ScriptValue& vsl_Script_dir360(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                               ScriptValue** args) {
    using namespace game::scripts::angles;
    Script e(self, other, __func__);
    return Answer(result, Wrap360(Num(Arg(argc, args, 0))));
}

// Turns a direction towards a target the shorter way round, one degree at
// a time up to `rate` degrees, stopping within half a degree of it.
ScriptValue& vsl_Script_homing360(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                  ScriptValue** args) {
    using namespace game::scripts::angles;
    Script e(self, other, __func__);
    const double rate = Num(Arg(argc, args, 2));
    const double step = Lt(rate, 1) ? rate : 1;
    double dir = Wrap360(Num(Arg(argc, args, 0)));
    double target = Wrap360(Num(Arg(argc, args, 1)));
    for (double i = 0; Lt(i, rate); i += 1) {
        e.line(3);
        HomingStep(dir, target, step);
        if (Le(target - 0.5, dir) && Le(dir, target + 0.5)) break;
    }
    return Answer(result, dir);
}

// One whole turn of `rate` degrees towards the target, overshooting a near
// target.
ScriptValue& vsl_Script_homing_first360(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                        ScriptValue** args) {
    using namespace game::scripts::angles;
    Script e(self, other, __func__);
    double dir = Wrap360(Num(Arg(argc, args, 0)));
    double target = Wrap360(Num(Arg(argc, args, 1)));
    HomingStep(dir, target, Num(Arg(argc, args, 2)));
    return Answer(result, dir);
}

// 1 when the caller's box lies wholly outside the 640 x 360 view widened by
// the margins, else 0.
ScriptValue& vsl_Script_frameout(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                 ScriptValue** args) {
    using namespace game::scripts::angles;
    Script e(self, other, __func__);
    const double mx = Num(Arg(argc, args, 0)), my = Num(Arg(argc, args, 1));
    const ScriptValue camera = e[bv_view_camera][0];
    const double cx = Num(e.call(fn_camera_get_view_x, camera));
    const double cy = Num(e.call(fn_camera_get_view_y, camera));
    const bool out = Gt(e[bv_bbox_top] - my, cy + 360) || Lt(e[bv_bbox_bottom] + my, cy) ||
                     Gt(e[bv_bbox_left] - mx, cx + 640) || Lt(e[bv_bbox_right] + mx, cx);
    return Answer(result, out ? 1 : 0);
}

// Turns the caller to face the heroine.
ScriptValue& vsl_Script_enemy_direction(CInstance* self, CInstance*, ScriptValue& result, int,
                                        ScriptValue**) {
    using namespace game::scripts::angles;
    Script e(self, nullptr, __func__);
    if (Exists(self, obj_player)) e[bv_image_xscale] = Gt(e[bv_x], e.of(obj_player)[_x]) ? 1 : -1;
    return result;
}

// Asks the camera for a screen shake; a weaker request never cuts a
// stronger shake short.
ScriptValue& vsl_Script_window_shake(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                     ScriptValue** args) {
    using namespace game::scripts::angles;
    Script e(self, nullptr, __func__);
    const ScriptValue n = Arg(argc, args, 0);
    if (Exists(self, obj_scroll) && Lt(std::fabs(e.of(obj_scroll)[vertical_shake]) - Num(n), -0.00001))
        e.of(obj_scroll)[vertical_shake] = n;
    return result;
}

// A pseudo-perspective easing: 0 at t = 0 down to -1 at t = 1.
ScriptValue& vsl_Script_perspective(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                    ScriptValue** args) {
    using namespace game::scripts::angles;
    Script e(self, other, __func__);
    const double z = Num(Arg(argc, args, 0)), fov = Num(Arg(argc, args, 1));
    double t = Num(Arg(argc, args, 2));
    if (Ge(t, 1)) t = 1;
    if (Le(t, 0)) t = 0;
    const double a = Num(e.call(fn_point_direction, 0, 0, fov, -z)) * 0.0111111111111111;
    const double b = Num(e.call(fn_point_direction, 0, 0, fov, -z * (1 - t))) * 0.0111111111111111;
    // A depth of 0 has no angle to divide by: the curve is flat there.
    return Answer(result, a == 0 ? 0 : b / a - 1);
}
