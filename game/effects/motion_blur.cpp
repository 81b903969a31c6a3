// motion_blur: a zoom blur about the heroine while her slow_red is above 0.
// View 0 goes into a 640 x 360 picture; the GUI Begin pass lays it over the
// window and a copy at 40 % opacity magnified by 1 + 0.004 x slow_red about
// the point 32 pixels above her. View 1's camera is kept on view 0's.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/effects/screen_cells.h"

using namespace vsl;

namespace game::effects::motion_blur {

ScriptValue ViewX(Ev& e, int32_t view) {
    return e.call(fn_camera_get_view_x, global[bv_view_camera][view]);
}

ScriptValue ViewY(Ev& e, int32_t view) {
    return e.call(fn_camera_get_view_y, global[bv_view_camera][view]);
}

// No picture yet; the window's size as it stands.
KK_EVENT_OF(motion_blur, Create_0, FxWindowStart(e))

// View 1 on view 0; view 0 into the picture while the blur is on (from the
// next view pass), back on the screen once slow motion has ended at
// strength 1; a new window size noted.
extern "C" void vsl_Object_motion_blur_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_camera_set_view_pos, global[bv_view_camera][1], ViewX(e, 0), ViewY(e, 0));
    const ScriptValue strength = e.of(obj_player)[slow_red];
    if (Less(0, strength)) {
        if (!e.call(fn_surface_exists, e[stretch_s])) e[stretch_s] = e.call(fn_surface_create, 640, 360);
        global[bv_view_surface_id][0] = e[stretch_s];
    } else {
        global[bv_view_surface_id][0] = -1;
    }
    if (!e.of(obj_player)[slow] && Equal(strength, 1)) global[bv_view_surface_id][0] = -1;
    const CValue width = e.call(fn_window_get_width);
    const CValue height = e.call(fn_window_get_height);
    if (!Equal(width, e[temp_window_x]) || !Equal(height, e[temp_window_y])) e[change_resize] = 1;
    if (Equal(e[change_resize], 1)) {
        e[temp_window_x] = width;
        e[temp_window_y] = height;
    }
}

// The blur: the picture over the window, then its magnified copy.
extern "C" void vsl_Object_motion_blur_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!Less(0, e.of(obj_player)[slow_red])) return;
    if (e[change_resize]) {
        e.call(fn_draw_set_colour, 0);
        e.call(fn_draw_rectangle, 0, 0, e.call(fn_window_get_width), e.call(fn_window_get_height), 0);
        e.call(fn_draw_set_colour, 16777215);
        e[change_resize] = 0;
    }
    const double vx = Num(ViewX(e, 0));
    const double vy = Num(ViewY(e, 0));
    const double w = Num(e.call(fn_window_get_width));
    const double h = Num(e.call(fn_window_get_height));
    if (e.call(fn_surface_exists, e[stretch_s])) {
        e.call(fn_draw_surface_stretched, e[stretch_s], 0, 0, w, h);
        e.call(fn_draw_set_alpha, 0.4);
        const double s = 1 + 0.004 * e.of(obj_player)[slow_red];
        const double ox = (e.of(obj_player)[bv_x] - vx) / 640 * (w * s - w);
        const double oy = (e.of(obj_player)[bv_y] - 32 - vy) / 360 * (h * s - h);
        e.call(fn_draw_surface_stretched, e[stretch_s], -ox, -oy, w * s, h * s);
    }
    e.call(fn_draw_set_alpha, 1);
}

KK_EVENT_OF(motion_blur, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::motion_blur
