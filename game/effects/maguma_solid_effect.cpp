// maguma_solid_effect, the dark red silhouette of the heroine sinking below
// the view into the lava: invisible at the view's bottom edge, opaque 10
// pixels below it, and held at most 20 pixels below so that it stays in
// sight. It ends when the lava controller's flag is off.
//
//   master_ob   the lava controller; -1 (none) ends it on its first advancing step
//   alpha       how far below the edge, 0 to 1 (x 0.1 a pixel); also image_alpha
//   af_sur      her picture, or a surface of its own while she has none
//   warp_alpha  a further factor on the drawn alpha (1)
#include <algorithm>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"

using namespace vsl;

namespace game::effects::maguma_solid_effect {

constexpr double kLavaRed = 139 + 0 * 256 + 0 * 65536;

// No lava controller yet (its creator sets master_ob); unseen.
extern "C" void vsl_Object_maguma_solid_effect_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    FxSilhouetteStart(e);
}

// Follows her picture; unless paused, as opaque as she is deep below the
// view's edge, gone with the lava's flag or its controller, and kept at
// most 20 pixels below the edge.
extern "C" void vsl_Object_maguma_solid_effect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    FxSilhouetteFollow(e);
    e[bv_image_speed] = 0;
    if (FxPaused(e)) return;
    if (!Eq(e[master_ob], -1)) {
        const int32_t lava = static_cast<int32_t>(e[master_ob]);
        if (Exists(self, lava)) {
            e[alpha] = std::max(std::min((e[bv_y] - FxViewBottom(e)) * 0.1, 1.0), 0.0);
            if (!e.of(lava)[maguma_on]) e.call(fn_instance_destroy);
        }
    } else {
        e.call(fn_instance_destroy);
    }
    e[bv_image_alpha] = double(e[alpha]);
    if (Gt(e[bv_y], FxViewBottom(e) + 20)) e[bv_y] = e.of(obj_gauge)[yy] + 380;
}

// Her picture in the lava's dark red.
KK_EVENT_OF(maguma_solid_effect, Draw_0, FxSilhouetteDraw(e, kLavaRed))

// Frees a surface of its own; her picture stays with player_vision.
KK_EVENT_OF(maguma_solid_effect, Destroy_0, FxReleaseOwnPicture(e, af_sur))

KK_EVENT_OF(maguma_solid_effect, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::maguma_solid_effect
