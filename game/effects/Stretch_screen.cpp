// Stretch_screen: the room's main view drawn into a 640 x 360 picture of
// its own, which the GUI pass lays stretched over the GUI rectangle. When
// the window changes size the GUI target is cleared once more before it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/effects/screen_cells.h"

using namespace vsl;

namespace game::effects::Stretch_screen {

// No picture yet; the window's size as it stands.
KK_EVENT_OF(Stretch_screen, Create_0, FxWindowStart(e))

// The picture made again whenever it is lost, and view 0 sent into it (from
// the next view pass); a new window size noted for the GUI pass.
extern "C" void vsl_Object_Stretch_screen_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!e.call(fn_surface_exists, e[stretch_s])) {
        e[stretch_s] = e.call(fn_surface_create, 640, 360);
        e[bv_view_surface_id][0] = e[stretch_s];
    }
    const CValue width = e.call(fn_window_get_width);
    const CValue height = e.call(fn_window_get_height);
    if (!Equal(width, e[temp_window_x])) e[change_resize] = 1;
    if (!Equal(height, e[temp_window_y])) e[change_resize] = 1;
    if (Equal(e[change_resize], 1)) {
        e[temp_window_x] = width;
        e[temp_window_y] = height;
    }
}

// The resize clear, then the picture stretched over the GUI rectangle.
extern "C" void vsl_Object_Stretch_screen_Draw_64(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Equal(e[change_resize], 1)) {
        e.call(fn_draw_clear_alpha, 0, 0);
        e[change_resize] = 0;
    }
    if (e.call(fn_surface_exists, e[stretch_s])) {
        e.call(fn_draw_clear_alpha, 0, 0);
        e.call(fn_draw_surface_stretched, e[stretch_s], 0, 0, 640, 360);
    }
}

KK_EVENT_OF(Stretch_screen, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::Stretch_screen
