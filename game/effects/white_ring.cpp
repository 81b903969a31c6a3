// white_ring, a sprite played once and drawn tinted with a colour of its
// own (`color`, white by default; its image_blend and image_alpha are not
// used), then destroyed. It plays on through a pause and a time stop.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::white_ring {

// White until its creator sets `color`.
extern "C" void vsl_Object_white_ring_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[color] = 16777215;
}

// Gone once its animation has played.
KK_EVENT_OF(white_ring, Step_0, FxEndAtLastFrame(e, 0.5))

// Its frame as the runner would draw it, but in its own colour, opaque.
extern "C" void vsl_Object_white_ring_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x], e[bv_y], e[bv_image_xscale],
           e[bv_image_yscale], e[bv_image_angle], e[color], 1);
}

KK_EVENT_OF(white_ring, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::white_ring
