// invisivirity_effect, a mark of the invisibility decoy's way back: a
// filled disc that shrinks from radius 16 to nothing while it turns from
// white to grey green over ten advancing steps; the step after, it ends and
// resets the heroine's outline (white, drawn, from 0). Only the pause
// holds it.
//
//   count  0 to 1 by 0.1 a step; radius and colour follow it
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;

namespace game::effects::invisivirity_effect {

// A full white disc.
extern "C" void vsl_Object_invisivirity_effect_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[count] = 0;
}

// Shrinks and greys over ten steps; the step after, it goes and gives the
// heroine back her white outline.
extern "C" void vsl_Object_invisivirity_effect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    if (Lt(e[count], 1)) {
        e[count] += 0.1;
        return;
    }
    e.call(fn_instance_destroy);
    e.of(obj_player_vision)[make_colors] = e.call(fn_make_colour_rgb, 255, 255, 255);
    e.of(obj_player_vision)[outline_true] = 1;
    e.of(obj_player_vision)[outline] = 0;
}

// The disc, white to grey green as it shrinks; the draw colour left white.
extern "C" void vsl_Object_invisivirity_effect_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double k = e[count];
    const CValue colour = e.call(fn_make_colour_rgb, std::trunc(255 - k * 130), std::trunc(255 - k * 99),
                                 std::trunc(255 - k * 130));
    e.call(fn_draw_set_colour, colour);
    e.call(fn_draw_circle, e[bv_x], e[bv_y], 16 - k * 16, 0);
    e.call(fn_draw_set_colour, kFxWhite);
}

KK_EVENT_OF(invisivirity_effect, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::invisivirity_effect
