// The cells of the screen effects, the objects that take over the room's
// main view and draw its captured picture back: the window stretch, the
// split view, the screen noise, the vacuum and the motion blur. They follow
// the folder's naming (effect_cells.h): fx_ for the objects' own variables,
// fxf_ for built-ins.
#pragma once

#include "game/effects/effect_cells.h"

namespace game::effects {

// --- Stretch_screen ------------------------------------------------------------------------
extern game::Var fx_stretch_s, fx_temp_window_x, fx_temp_window_y, fx_change_resize;

// --- surface_noiz_effect --------------------------------------------------------------------
extern game::Var fx_noiz_mode, fx_capture_s, fx_capture_s2, fx_capture_s3, fx_draw_on, fx_draw_count, fx_alpha_rot,
    fx_dir_count, fx_bure_rot, fx_bure_plus, fx_bure_second, fx_line_count, fx_col, fx_noiz_count, fx_des,
    fx_des_count;

// --- draw_split (draw_count shared) ------------------------------------------------------------
extern game::Var fx_view_temp, fx_view1, fx_view2, fx_testx, fx_testy;

// --- surface_vacuum_effect (count, draw_count, capture_s, start_x shared) --------------------
extern game::Var fx_surf_array, fx_point_array_x, fx_point_array_y, fx_point_array_x_temp, fx_point_array_y_temp,
    fx_drc_point_x, fx_drc_point_y, fx_drc_point_z, fx_drc_speed, fx_vision_end, fx_x_pos;

// --- other objects' -------------------------------------------------------------------------
// player: slow_red (the blur's strength; slow through the script library's slow).
// input_task: outpause; gauge: gui_surface; scroll: pause_count, scroll_surf,
// scroll_surf2.
extern game::Var fxo_slow_red, fxo_outpause, fxo_gui_surface, fxo_pause_count, fxo_scroll_surf, fxo_scroll_surf2;

// --- built-ins and built-in variables ---------------------------------------------------------
extern game::BuiltinVar fxb_view_surface_id;
extern game::Builtin fxf_window_get_width, fxf_window_get_height, fxf_draw_surface_stretched,
    fxf_screen_clear_alpha, fxf_camera_set_view_pos,
    fxf_draw_surface_part, fxf_sprite_create_from_surface,
    fxf_sprite_exists, fxf_sprite_delete, fxf_draw_sprite_pos, fxf_layer_get_id, fxf_layer_set_visible,
    fxf_layer_x, fxf_layer_y, fxf_view_set_visible, fxf_keyboard_check;

} // namespace game::effects
