#include "game/effects/screen_cells.h"

namespace game::effects {

game::Var fx_stretch_s("stretch_s"), fx_temp_window_x("temp_window_x"), fx_temp_window_y("temp_window_y"),
    fx_change_resize("change_resize");

game::Var fx_noiz_mode("noiz_mode"), fx_capture_s("capture_s"), fx_capture_s2("capture_s2"),
    fx_capture_s3("capture_s3"), fx_draw_on("draw_on"), fx_draw_count("draw_count"), fx_alpha_rot("alpha_rot"),
    fx_dir_count("dir_count"), fx_bure_rot("bure_rot"), fx_bure_plus("bure_plus"), fx_bure_second("bure_second"),
    fx_line_count("line_count"), fx_col("col"), fx_noiz_count("noiz_count"), fx_des("des"), fx_des_count("des_count");

game::Var fx_view_temp("view_temp"), fx_view1("view1"), fx_view2("view2"), fx_testx("testx"), fx_testy("testy");

game::Var fx_surf_array("surf_array"), fx_point_array_x("point_array_x"), fx_point_array_y("point_array_y"),
    fx_point_array_x_temp("point_array_x_temp"), fx_point_array_y_temp("point_array_y_temp"),
    fx_drc_point_x("drc_point_x"), fx_drc_point_y("drc_point_y"), fx_drc_point_z("drc_point_z"),
    fx_drc_speed("drc_speed"), fx_vision_end("vision_end"), fx_x_pos("x_pos");

game::Var fxo_slow_red("slow_red"), fxo_outpause("outpause"), fxo_gui_surface("gui_surface"),
    fxo_pause_count("pause_count"), fxo_scroll_surf("scroll_surf"), fxo_scroll_surf2("scroll_surf2");

game::BuiltinVar fxb_view_surface_id("view_surface_id");
game::Builtin fxf_window_get_width("window_get_width"), fxf_window_get_height("window_get_height"),
    fxf_draw_surface_stretched("draw_surface_stretched"), fxf_screen_clear_alpha("draw_clear_alpha"),
    fxf_camera_set_view_pos("camera_set_view_pos"), fxf_draw_surface_part("draw_surface_part"),
    fxf_sprite_create_from_surface("sprite_create_from_surface"), fxf_sprite_exists("sprite_exists"),
    fxf_sprite_delete("sprite_delete"), fxf_draw_sprite_pos("draw_sprite_pos"), fxf_layer_get_id("layer_get_id"),
    fxf_layer_set_visible("layer_set_visible"), fxf_layer_x("layer_x"), fxf_layer_y("layer_y"),
    fxf_view_set_visible("view_set_visible"), fxf_keyboard_check("keyboard_check");

} // namespace game::effects
