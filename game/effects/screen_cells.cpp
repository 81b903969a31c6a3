#include "game/effects/screen_cells.h"

namespace game::effects {

game::Var fx_stretch_s("stretch_s"), fx_temp_window_x("temp_window_x"), fx_temp_window_y("temp_window_y"),
    fx_change_resize("change_resize");

game::Var fxo_slow_red("slow_red");

game::BuiltinVar fxb_view_surface_id("view_surface_id");
game::Builtin fxf_window_get_width("window_get_width"), fxf_window_get_height("window_get_height"),
    fxf_draw_surface_stretched("draw_surface_stretched"), fxf_screen_clear_alpha("draw_clear_alpha"),
    fxf_camera_set_view_pos("camera_set_view_pos");

} // namespace game::effects
