// knife_collision: the small rotated platform a thrown weapon leaves in the
// air during the heroine's time stop; it goes when time flows again.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/platform_rule.h"
#include "game/scripts/script_cells.h"

using namespace vsl;
using namespace game::scripts;

namespace {

game::Var v_knifeplat_space("space"), v_knifeplat_spacem("spacem"), v_knifeplat_fit_ob_id("fit_ob_id"),
    v_knifeplat_xpos("xpos"), v_knifeplat_ypos("ypos");

} // namespace

// A solid drop-through platform following no weapon yet; the one-way rule
// runs once at once.
void vsl_Object_knife_collision_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_knife_collision_Create_0");
    Set(self, v_collision_on, Real(1));
    Set(self, v_knifeplat_space, Real(6));
    Set(self, v_knifeplat_spacem, Real(5));
    Set(self, v_knifeplat_fit_ob_id, Real(-1));
    Set(self, v_knifeplat_xpos, Real(0));
    Set(self, v_knifeplat_ypos, Real(0));
    Set(self, v_down_through, Real(1));
    Set(self, v_platform_move, Real(10));
    Set(self, v_x_move, Real(0));
    Set(self, v_y_move, Real(0));
    RotatedOneWayRule(self, other, 6, 5);
}

// Follows its weapon at its offset; gone when the time stop ends or the
// weapon is gone (the rest of the step still runs).
void vsl_Object_knife_collision_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_knife_collision_Step_0");
    Set(self, v_platform_move, Get(self, v_platform_move) + 1);
    if (!Truthy(GetOf(self, obj_player, v_pause))) Call(self, other, fn_instance_destroy);
    const int32_t weapon = IdOf(Get(self, v_knifeplat_fit_ob_id));
    if (weapon != -1 && Exists(self, weapon)) {
        Set(self, bv_x, Real(NumOf(self, weapon, bv_x) + NumSelf(self, v_knifeplat_xpos)));
        Set(self, bv_y, Real(NumOf(self, weapon, bv_y) + NumSelf(self, v_knifeplat_ypos) + 4));
        Set(self, bv_image_angle, GetOf(self, weapon, bv_image_angle));
    } else {
        Call(self, other, fn_instance_destroy);
    }
    RotatedOneWayRule(self, other, NumSelf(self, v_knifeplat_space), NumSelf(self, v_knifeplat_spacem));
}
