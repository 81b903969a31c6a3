// sloop_test_ob: a platform that tilts under the heroine's weight, up to 45
// degrees either way, and slides her along its tilt.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/platform_rule.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;
using namespace game::scripts;

namespace {

game::Var v_tilt_dir("dir"), v_tilt_space("space"), v_tilt_space2("space2"), v_tilt_on_power("on_power"),
    v_tilt_ground_D("ground_D");

} // namespace

// Level and passable, nothing to carry yet.
void vsl_Object_sloop_test_ob_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_sloop_test_ob_Create_0");
    Set(self, v_tilt_dir, Real(0));
    Set(self, v_collision_on, Real(0));
    Set(self, v_tilt_space, Real(10));
    Set(self, v_tilt_space2, Real(-6));
    Set(self, v_platform_move, Real(10));
    Set(self, v_x_move, Real(0));
    Set(self, v_y_move, Real(0));
    Set(self, v_tilt_on_power, Real(0));
}

// Leans towards the side she stands on, relaxes towards level when she is
// off it, and slides her along the tilt.
void vsl_Object_sloop_test_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_sloop_test_ob_Step_0");
    if (Truthy(CallScript(vsl_Script_frameout, self, other, Real(128), Real(128)))) return;
    if (Truthy(CallScript(vsl_Script_pause_code, self, other))) return;
    Set(self, bv_image_angle, CallScript(vsl_Script_dir360, self, other, Get(self, v_tilt_dir)));
    RotatedOneWayRule(self, other, NumSelf(self, v_tilt_space), NumSelf(self, v_tilt_space2));
    if (Truthy(CallScript(vsl_Script_theworld, self, other))) return;
    double dir = NumSelf(self, v_tilt_dir);
    Set(self, v_x_move, Real(-dir * 0.05));
    Set(self, v_y_move, Real(std::fabs(dir) * 0.1));
    Set(self, v_platform_move, Get(self, v_platform_move) + 1);
    double power = NumSelf(self, v_tilt_on_power);
    if (Le(NumSelf(self, v_platform_move), 1)) {
        if (Eq(NumOf(self, obj_player, v_tilt_ground_D), 0)) {
            const double px = NumOf(self, obj_player, bv_x), x = NumSelf(self, bv_x);
            if (!Eq(px, x)) power -= (px - x) * 0.001;
            if (Ge(power, 0.5)) power = 0.5;
            if (Le(power, -0.5)) power = -0.5;
        }
    } else {
        power *= 0.9;
        if (Ge(dir, 0)) dir -= 0.2;
        if (Le(dir, 0)) dir += 0.2;
    }
    dir += power;
    if (Ge(dir, 45)) dir = 45;
    if (Le(dir, -45)) dir = -45;
    Set(self, v_tilt_on_power, Real(power));
    Set(self, v_tilt_dir, Real(dir));
}
