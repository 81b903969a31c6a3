// warp_solid_effect, the golden silhouette laid over the heroine near a
// warp: her live picture in one colour, opaque at the warp's centre and
// gone from 100 pixels away. It ends when its warp leaves the view, or is
// gone (its creator makes another while the warp is in view).
//
//   master_ob   the warp; -1 (none) ends it on its first advancing step
//   alpha       her distance from the warp x 0.01; image_alpha is 1 - alpha
//   af_sur      her picture, or a surface of its own while she has none
//   warp_alpha  a further factor, lowered by the warp and the stage's white-out
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;

namespace game::effects::warp_solid_effect {

constexpr double kGold = 200 + 162 * 256 + 81 * 65536;

// The warp's position outside the view (its edges included in the view).
bool WarpOutOfView(Ev& e, int32_t warp) {
    const double wx = e.of(warp)[bv_x], wy = e.of(warp)[bv_y];
    const double viewLeft = e.of(obj_gauge)[xx], viewTop = e.of(obj_gauge)[yy];
    return Lt(wx, viewLeft) || Gt(wx, viewLeft + 640) || Lt(wy, viewTop) || Gt(wy, viewTop + 360);
}

// No warp yet (its creator sets master_ob); opaque.
extern "C" void vsl_Object_warp_solid_effect_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    FxSilhouetteStart(e);
}

// Follows her picture in front of the scene; unless paused, fades with her
// distance from the warp and goes when the warp is gone or out of view.
extern "C" void vsl_Object_warp_solid_effect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    FxSilhouetteFollow(e);
    e[bv_depth] = 101;
    if (FxPaused(e)) return;
    if (!Eq(e[master_ob], -1)) {
        const int32_t warp = static_cast<int32_t>(e[master_ob]);
        // A warp that is gone is out of view too: the silhouette ends.
        if (!Exists(self, warp)) {
            e.call(fn_instance_destroy);
        } else {
            e[alpha] =
                Num(e.call(fn_point_distance, e[bv_x], e[bv_y], e.of(warp)[bv_x], e.of(warp)[bv_y])) * 0.01;
            if (WarpOutOfView(e, warp)) e.call(fn_instance_destroy);
        }
    } else {
        e.call(fn_instance_destroy);
    }
    e[bv_image_alpha] = 1 - e[alpha];
}

// Her picture in the warp's gold.
KK_EVENT_OF(warp_solid_effect, Draw_0, FxSilhouetteDraw(e, kGold))

// Frees a surface of its own; her picture stays with player_vision.
KK_EVENT_OF(warp_solid_effect, Destroy_0, FxReleaseOwnPicture(e, af_sur))

KK_EVENT_OF(warp_solid_effect, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::warp_solid_effect
