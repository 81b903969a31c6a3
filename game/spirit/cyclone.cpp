// cyclone, a one-shot whirl: plays its sprite's animation once and removes
// itself on the last half frame. Only a room placement makes one.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/spirit/spirit_cells.h"

using namespace vsl;

namespace game::spirit::cyclone {

using namespace game::effects;

KK_EVENT_OF(cyclone, PreCreate_0, e.call(fn_event_inherited))

// Unless paused, gone on its animation's last half frame.
extern "C" void vsl_Object_cyclone_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    if (Ge(e[bv_image_index], e[bv_image_number] - 0.5)) e.call(fn_instance_destroy);
}

} // namespace game::spirit::cyclone
