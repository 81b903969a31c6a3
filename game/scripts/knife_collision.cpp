// knife_collision: the small rotated platform a thrown weapon leaves in the
// air during the heroine's time stop; it goes when time flows again.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/platform_rule.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::knife_collision {

game::Var space("space"), spacem("spacem"), fit_ob_id("fit_ob_id");

// A solid drop-through platform following no weapon yet; the one-way rule
// runs once at once.
extern "C" void vsl_Object_knife_collision_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{collision_on, 1},
                {space, 6},
                {spacem, 5},
                {fit_ob_id, -1},
                {xpos, 0},
                {ypos, 0},
                {down_through, 1},
                {platform_move, 10},
                {x_move, 0},
                {y_move, 0}});
    RotatedOneWayRule(e, 6, 5);
}

// Follows its weapon at its offset; gone when the time stop ends or the
// weapon is gone (the rest of the step still runs).
extern "C" void vsl_Object_knife_collision_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[platform_move] = e[platform_move].value() + 1;
    if (!e.of(obj_player)[pause_]) e.call(fn_instance_destroy);
    const int32_t weapon = IdOf(e[fit_ob_id]);
    if (weapon != -1 && Exists(self, weapon)) {
        e[bv_x] = e.of(weapon)[bv_x] + e[xpos];
        e[bv_y] = e.of(weapon)[bv_y] + e[ypos] + 4;
        e[bv_image_angle] = e.of(weapon)[bv_image_angle];
    } else {
        e.call(fn_instance_destroy);
    }
    RotatedOneWayRule(e, e[space], e[spacem]);
}

} // namespace game::scripts::knife_collision
