// arc_test_shadow_ob: the booth's shadow under its front screen, drawn by
// the runner a little see-through; it has no behaviour of its own.
#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/arc_test_cells.h"

using namespace vsl;

namespace game::minigames::arc_test_shadow_ob {
using namespace game::minigames::archery;

// The shadow adds nothing to its parent's pre-creation.
KK_EVENT_OF(arc_test_shadow_ob, PreCreate_0, e.call(fn_event_inherited))

// Under the front screen, a little see-through.
extern "C" void vsl_Object_arc_test_shadow_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_depth] = 665;
    e[bv_image_alpha] = 0.8;
}

} // namespace game::minigames::arc_test_shadow_ob
