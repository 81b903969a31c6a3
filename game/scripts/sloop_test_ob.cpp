// sloop_test_ob: a platform that tilts under the heroine's weight, up to 45
// degrees either way, and slides her along its tilt.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/platform_rule.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::sloop_test_ob {

game::Var space("space"), space2("space2"), on_power("on_power");

// Level and passable, nothing to carry yet.
extern "C" void vsl_Object_sloop_test_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{dir, 0},
                {collision_on, 0},
                {space, 10},
                {space2, -6},
                {platform_move, 10},
                {x_move, 0},
                {y_move, 0},
                {on_power, 0}});
}

// Leans towards the side she stands on, relaxes towards level when she is
// off it, and slides her along the tilt.
extern "C" void vsl_Object_sloop_test_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Truthy(e.script(vsl_Script_frameout, 128, 128))) return;
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    e[bv_image_angle] = e.script(vsl_Script_dir360, e[dir]);
    RotatedOneWayRule(e, e[space], e[space2]);
    if (Truthy(e.script(vsl_Script_theworld))) return;
    double tilt = e[dir];
    e[x_move] = -tilt * 0.05;
    e[y_move] = std::fabs(tilt) * 0.1;
    e[platform_move] = e[platform_move].value() + 1;
    double power = e[on_power];
    if (Le(e[platform_move], 1)) {
        if (Eq(e.of(obj_player)[ground_D], 0)) {
            const double px = e.of(obj_player)[bv_x], x = e[bv_x];
            if (!Eq(px, x)) power -= (px - x) * 0.001;
            if (Ge(power, 0.5)) power = 0.5;
            if (Le(power, -0.5)) power = -0.5;
        }
    } else {
        power *= 0.9;
        if (Ge(tilt, 0)) tilt -= 0.2;
        if (Le(tilt, 0)) tilt += 0.2;
    }
    tilt += power;
    if (Ge(tilt, 45)) tilt = 45;
    if (Le(tilt, -45)) tilt = -45;
    e[on_power] = power;
    e[dir] = tilt;
}

} // namespace game::scripts::sloop_test_ob
