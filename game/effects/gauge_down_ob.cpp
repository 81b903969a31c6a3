// gauge_down_ob, an animation pinned to a spot of the screen: it keeps its
// place relative to the view's corner however the view scrolls, and goes
// when its animation has played once. Nothing holds it.
//   relative_x, relative_y   its position relative to the view
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

double FxPinnedView(CInstance* self, CInstance* other, const BuiltinCell& edge) {
    return Num(Call(self, other, edge, Get(self, bv_view_camera, 0)));
}

} // namespace

void vsl_Object_gauge_down_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gauge_down_ob_Create_0");
    FxPut(self, fx_relative_x, FxGet(self, bv_x) - FxPinnedView(self, other, fn_camera_get_view_x));
    FxPut(self, fx_relative_y, FxGet(self, bv_y) - FxPinnedView(self, other, fn_camera_get_view_y));
}

void vsl_Object_gauge_down_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gauge_down_ob_Step_0");
    FxEndAtLastFrame(self, other, 0.5);
}

// Back to its place on the screen, then drawn as itself.
void vsl_Object_gauge_down_ob_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gauge_down_ob_Draw_0");
    FxPut(self, bv_x, FxPinnedView(self, other, fn_camera_get_view_x) + FxGet(self, fx_relative_x));
    FxPut(self, bv_y, FxPinnedView(self, other, fn_camera_get_view_y) + FxGet(self, fx_relative_y));
    Call(self, other, fxf_draw_self);
}

void vsl_Object_gauge_down_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_gauge_down_ob_PreCreate_0");
    FxPreCreate(self, other);
}
