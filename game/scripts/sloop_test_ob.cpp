// sloop_test_ob: a platform that tilts under the heroine's weight, up to 45
// degrees either way, and slides her along its tilt.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/platform_rule.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::sloop_test_ob {

using namespace game::scripts;

game::Var v_tilt_dir("dir"), v_tilt_space("space"), v_tilt_space2("space2"), v_tilt_on_power("on_power"),
    v_tilt_ground_D("ground_D");

} // namespace game::scripts::sloop_test_ob

// Level and passable, nothing to carry yet.
void vsl_Object_sloop_test_ob_Create_0(CInstance* self, CInstance*) {
    using namespace game::scripts::sloop_test_ob;
    CFrame frame(__func__);
    Ev e(self, nullptr);
    e[v_tilt_dir] = 0;
    e[collision_on] = 0;
    e[v_tilt_space] = 10;
    e[v_tilt_space2] = -6;
    e[platform_move] = 10;
    e[x_move] = 0;
    e[y_move] = 0;
    e[v_tilt_on_power] = 0;
}

// Leans towards the side she stands on, relaxes towards level when she is
// off it, and slides her along the tilt.
void vsl_Object_sloop_test_ob_Step_0(CInstance* self, CInstance* other) {
    using namespace game::scripts::sloop_test_ob;
    CFrame frame(__func__);
    Ev e(self, other);
    if (Truthy(e.script(vsl_Script_frameout, 128, 128))) return;
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e[bv_image_angle] = e.script(vsl_Script_dir360, e[v_tilt_dir]);
    RotatedOneWayRule(e, e[v_tilt_space], e[v_tilt_space2]);
    if (Truthy(e.script(vsl_Script_theworld))) return;
    double dir = e[v_tilt_dir];
    e[x_move] = -dir * 0.05;
    e[y_move] = std::fabs(dir) * 0.1;
    e[platform_move] = e[platform_move].value() + 1;
    double power = e[v_tilt_on_power];
    if (Le(e[platform_move], 1)) {
        if (Eq(e.of(obj_player)[v_tilt_ground_D], 0)) {
            const double px = e.of(obj_player)[bv_x], x = e[bv_x];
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
    e[v_tilt_on_power] = power;
    e[v_tilt_dir] = dir;
}
