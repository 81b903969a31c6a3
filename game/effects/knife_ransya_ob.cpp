// knife_ransya_ob, the rapid-fire overlay pinned to the heroine's figure:
// it stands where her picture stands, faces her way and is drawn in front
// of her by the runner (it has no Draw of its own). Its animation stops
// while she is held, and in her time stop until its fortieth step; the
// pause holds it altogether. It never ends by itself.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;

namespace game::effects::knife_ransya_ob {

void Pin(Ev& e) {
    e[bv_image_xscale] = e.of(obj_player_vision)[bv_image_xscale];
    e[bv_x] = e.of(obj_player_vision)[bv_x];
    e[bv_y] = e.of(obj_player_vision)[bv_y];
}

// On her picture, just in front of it.
extern "C" void vsl_Object_knife_ransya_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    Pin(e);
    e[bv_depth] = e.of(obj_player_vision)[bv_depth] - 10;
}

// Animates while she moves (in her time stop, from its fortieth step on)
// and stays on her picture; the pause holds it.
extern "C" void vsl_Object_knife_ransya_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    bool moving;
    if (e.of(obj_player)[pause_])
        moving = Ge(e.of(obj_player)[pause_ivent_count], 40);
    else
        moving = !e.of(obj_player)[stop];
    e[bv_image_speed] = moving ? 1 : 0;
    Pin(e);
}

KK_EVENT_OF(knife_ransya_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::knife_ransya_ob
