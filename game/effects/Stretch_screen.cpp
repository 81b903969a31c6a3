// Stretch_screen: the room's main view drawn into a 640 x 360 picture of
// its own, which the GUI pass lays stretched over the GUI rectangle. When
// the window changes size the GUI target is cleared once more before it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/effects/screen_cells.h"

using namespace vsl;

namespace game::effects::Stretch_screen {
using namespace game::scripts;
using namespace game::effects;
} // namespace game::effects::Stretch_screen

// No picture yet; the window's size as it stands.
void vsl_Object_Stretch_screen_Create_0(CInstance* self, CInstance* other) {
    using namespace game::effects::Stretch_screen;
    CFrame frame(__func__);
    Ev e(self, other);
    e[fx_stretch_s] = -1;
    e[fx_temp_window_x] = e.call(fxf_window_get_width);
    e[fx_temp_window_y] = e.call(fxf_window_get_height);
    e[fx_change_resize] = 0;
}

// The picture made again whenever it is lost, and view 0 sent into it (from
// the next view pass); a new window size noted for the GUI pass.
void vsl_Object_Stretch_screen_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::effects::Stretch_screen;
    CFrame frame(__func__);
    Ev e(self, other);
    if (!e.call(fn_surface_exists, e[fx_stretch_s])) {
        e[fx_stretch_s] = e.call(fn_surface_create, 640, 360);
        e[fxb_view_surface_id][0] = e[fx_stretch_s];
    }
    const ScriptValue width = e.call(fxf_window_get_width);
    const ScriptValue height = e.call(fxf_window_get_height);
    if (!Equal(width, e[fx_temp_window_x])) e[fx_change_resize] = 1;
    if (!Equal(height, e[fx_temp_window_y])) e[fx_change_resize] = 1;
    if (Equal(e[fx_change_resize], Real(1))) {
        e[fx_temp_window_x] = width;
        e[fx_temp_window_y] = height;
    }
}

// The resize clear, then the picture stretched over the GUI rectangle.
void vsl_Object_Stretch_screen_Draw_64(CInstance* self, CInstance* other) {
    using namespace game::effects::Stretch_screen;
    CFrame frame(__func__);
    Ev e(self, other);
    if (Equal(e[fx_change_resize], Real(1))) {
        e.call(fxf_screen_clear_alpha, 0, 0);
        e[fx_change_resize] = 0;
    }
    if (e.call(fn_surface_exists, e[fx_stretch_s])) {
        e.call(fxf_screen_clear_alpha, 0, 0);
        e.call(fxf_draw_surface_stretched, e[fx_stretch_s], 0, 0, 640, 360);
    }
}

void vsl_Object_Stretch_screen_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::effects::Stretch_screen;
    CFrame frame(__func__);
    FxPreCreate(self, other);
}
