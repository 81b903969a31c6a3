// Stretch_screen: the room's main view drawn into a 640 x 360 picture of
// its own, which the GUI pass lays stretched over the GUI rectangle. When
// the window changes size the GUI target is cleared once more before it.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/effects/screen_cells.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;

// No picture yet; the window's size as it stands.
void vsl_Object_Stretch_screen_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_Stretch_screen_Create_0");
    Set(self, fx_stretch_s, Real(-1));
    Set(self, fx_temp_window_x, Call(self, other, fxf_window_get_width));
    Set(self, fx_temp_window_y, Call(self, other, fxf_window_get_height));
    Set(self, fx_change_resize, Real(0));
}

// The picture made again whenever it is lost, and view 0 sent into it (from
// the next view pass); a new window size noted for the GUI pass.
void vsl_Object_Stretch_screen_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_Stretch_screen_Draw_0");
    if (!Truthy(Call(self, other, fxf_surface_exists, Get(self, fx_stretch_s)))) {
        Set(self, fx_stretch_s, Call(self, other, fxf_surface_create, Real(640), Real(360)));
        Set(self, fxb_view_surface_id, Get(self, fx_stretch_s), 0);
    }
    const ScriptValue width = Call(self, other, fxf_window_get_width);
    const ScriptValue height = Call(self, other, fxf_window_get_height);
    if (!Equal(width, Get(self, fx_temp_window_x))) Set(self, fx_change_resize, Real(1));
    if (!Equal(height, Get(self, fx_temp_window_y))) Set(self, fx_change_resize, Real(1));
    if (Equal(Get(self, fx_change_resize), Real(1))) {
        Set(self, fx_temp_window_x, width);
        Set(self, fx_temp_window_y, height);
    }
}

// The resize clear, then the picture stretched over the GUI rectangle.
void vsl_Object_Stretch_screen_Draw_64(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_Stretch_screen_Draw_64");
    if (Equal(Get(self, fx_change_resize), Real(1))) {
        Call(self, other, fxf_screen_clear_alpha, Real(0), Real(0));
        Set(self, fx_change_resize, Real(0));
    }
    if (Truthy(Call(self, other, fxf_surface_exists, Get(self, fx_stretch_s)))) {
        Call(self, other, fxf_screen_clear_alpha, Real(0), Real(0));
        Call(self, other, fxf_draw_surface_stretched, Get(self, fx_stretch_s), Real(0), Real(0), Real(640),
             Real(360));
    }
}

void vsl_Object_Stretch_screen_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_Stretch_screen_PreCreate_0");
    FxPreCreate(self, other);
}
