// gauge_down_ob, an animation pinned to a spot of the screen: it keeps its
// place relative to the view's corner however the view scrolls, and goes
// when its animation has played once. Nothing holds it.
//   relative_x, relative_y   its position relative to the view
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::gauge_down_ob {

double ViewCorner(Ev& e, const BuiltinCell& edge) {
    return Num(e.call(edge, e[bv_view_camera][0]));
}

// Notes where it stands relative to the view's corner.
extern "C" void vsl_Object_gauge_down_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[relative_x] = e[bv_x] - ViewCorner(e, fn_camera_get_view_x);
    e[relative_y] = e[bv_y] - ViewCorner(e, fn_camera_get_view_y);
}

// Gone once its animation has played.
KK_EVENT_OF(gauge_down_ob, Step_0, FxEndAtLastFrame(e, 0.5))

// Back to its place on the screen, then drawn as itself.
extern "C" void vsl_Object_gauge_down_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_x] = ViewCorner(e, fn_camera_get_view_x) + e[relative_x];
    e[bv_y] = ViewCorner(e, fn_camera_get_view_y) + e[relative_y];
    e.call(fn_draw_self);
}

KK_EVENT_OF(gauge_down_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::gauge_down_ob
