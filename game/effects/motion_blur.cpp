// motion_blur: a zoom blur about the heroine while her slow_red is above 0.
// View 0 goes into a 640 x 360 picture; the GUI Begin pass lays it over the
// window and a copy at 40 % opacity magnified by 1 + 0.004 x slow_red about
// the point 32 pixels above her. View 1's camera is kept on view 0's.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/effects/screen_cells.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

namespace {

ScriptValue FxViewX(CInstance* self, CInstance* other, int32_t view) {
    return Call(self, other, fn_camera_get_view_x, GetGlobal(bv_view_camera, view));
}

ScriptValue FxViewY(CInstance* self, CInstance* other, int32_t view) {
    return Call(self, other, fn_camera_get_view_y, GetGlobal(bv_view_camera, view));
}

} // namespace

// No picture yet; the window's size as it stands.
void vsl_Object_motion_blur_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_motion_blur_Create_0");
    Set(self, fx_stretch_s, Real(-1));
    Set(self, fx_temp_window_x, Call(self, other, fxf_window_get_width));
    Set(self, fx_temp_window_y, Call(self, other, fxf_window_get_height));
    Set(self, fx_change_resize, Real(0));
}

// View 1 on view 0; view 0 into the picture while the blur is on (from the
// next view pass), back on the screen once slow motion has ended at
// strength 1; a new window size noted.
void vsl_Object_motion_blur_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_motion_blur_Draw_0");
    Call(self, other, fxf_camera_set_view_pos, GetGlobal(bv_view_camera, 1), FxViewX(self, other, 0),
         FxViewY(self, other, 0));
    const ScriptValue strength = GetOf(self, obj_player, fxo_slow_red);
    if (Less(Real(0), strength)) {
        if (!Truthy(Call(self, other, fxf_surface_exists, Get(self, fx_stretch_s))))
            Set(self, fx_stretch_s, Call(self, other, fxf_surface_create, Real(640), Real(360)));
        SetGlobal(fxb_view_surface_id, Get(self, fx_stretch_s), 0);
    } else {
        SetGlobal(fxb_view_surface_id, Real(-1), 0);
    }
    if (!Truthy(GetOf(self, obj_player, v_slow)) && Equal(strength, Real(1)))
        SetGlobal(fxb_view_surface_id, Real(-1), 0);
    const ScriptValue width = Call(self, other, fxf_window_get_width);
    const ScriptValue height = Call(self, other, fxf_window_get_height);
    if (!Equal(width, Get(self, fx_temp_window_x)) || !Equal(height, Get(self, fx_temp_window_y)))
        Set(self, fx_change_resize, Real(1));
    if (Equal(Get(self, fx_change_resize), Real(1))) {
        Set(self, fx_temp_window_x, width);
        Set(self, fx_temp_window_y, height);
    }
}

// The blur: the picture over the window, then its magnified copy.
void vsl_Object_motion_blur_Draw_74(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_motion_blur_Draw_74");
    if (!Less(Real(0), GetOf(self, obj_player, fxo_slow_red))) return;
    if (Truthy(Get(self, fx_change_resize))) {
        Call(self, other, fxf_draw_set_colour, Real(0));
        Call(self, other, fxf_draw_rectangle, Real(0), Real(0), Call(self, other, fxf_window_get_width),
             Call(self, other, fxf_window_get_height), Real(0));
        Call(self, other, fxf_draw_set_colour, Real(16777215));
        Set(self, fx_change_resize, Real(0));
    }
    const double vx = Num(FxViewX(self, other, 0));
    const double vy = Num(FxViewY(self, other, 0));
    const double w = Num(Call(self, other, fxf_window_get_width));
    const double h = Num(Call(self, other, fxf_window_get_height));
    if (Truthy(Call(self, other, fxf_surface_exists, Get(self, fx_stretch_s)))) {
        Call(self, other, fxf_draw_surface_stretched, Get(self, fx_stretch_s), Real(0), Real(0), Real(w), Real(h));
        Call(self, other, fxf_draw_set_alpha, Real(0.4));
        const double s = 1 + 0.004 * Num(GetOf(self, obj_player, fxo_slow_red));
        const double ox = (Num(GetOf(self, obj_player, bv_x)) - vx) / 640 * (w * s - w);
        const double oy = (Num(GetOf(self, obj_player, bv_y)) - 32 - vy) / 360 * (h * s - h);
        Call(self, other, fxf_draw_surface_stretched, Get(self, fx_stretch_s), Real(-ox), Real(-oy), Real(w * s),
             Real(h * s));
    }
    Call(self, other, fxf_draw_set_alpha, Real(1));
}

void vsl_Object_motion_blur_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_motion_blur_PreCreate_0");
    FxPreCreate(self, other);
}
