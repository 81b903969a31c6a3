// collision_viewout: an invisible one-way floor block, solid only while
// the heroine is above it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::collision_viewout {

// Starts passable; the heroine may drop through it.
extern "C" void vsl_Object_collision_viewout_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[collision_on] = 0;
    e[down_through] = 1;
}

// Switches on once she is more than 2 pixels above its top, off once she
// is more than 5 below it; between the two it keeps its state.
extern "C" void vsl_Object_collision_viewout_Step_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    const double top = e[bv_bbox_top];
    const double py = e.of(obj_player)[bv_y];
    if (Gt(top - 2, py)) e[collision_on] = 1;
    if (Lt(top + 5, py)) e[collision_on] = 0;
}

} // namespace game::scripts::collision_viewout
