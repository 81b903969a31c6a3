// The cells of the screen effects, the objects that take over the room's
// main view and draw its captured picture back: the window stretch, the
// split view, the screen noise, the vacuum and the motion blur. They follow
// the folder's naming (effect_cells.h).
#pragma once

#include "game/effects/effect_cells.h"

namespace game::effects {

using namespace game::scripts;

// --- Stretch_screen, motion_blur ----------------------------------------------------------
extern game::Var stretch_s, temp_window_x, temp_window_y, change_resize;
// Their Create: no picture yet (-1), the window's width and height as they
// stand, no resize seen.
void FxWindowStart(Ev& e);

// --- surface_noiz_effect --------------------------------------------------------------------
extern game::Var capture_s2, capture_s3, draw_count, dir_count, bure_rot, bure_plus, bure_second, col,
    noiz_count;

// --- draw_split (draw_count shared) ------------------------------------------------------------
extern game::Var view_temp, view1, view2, testx, testy;

// --- surface_vacuum_effect (count, draw_count, capture_s, start_x shared) --------------------
extern game::Var surf_array, point_array_x, point_array_y, point_array_x_temp, point_array_y_temp,
    drc_point_x, drc_point_y, drc_point_z, drc_speed, vision_end;

// --- other objects' -------------------------------------------------------------------------
// player: slow_red (the blur's strength; slow through the script library's slow).
// input_task: outpause; gauge: gui_surface; scroll: pause_count, scroll_surf,
// scroll_surf2.
extern game::Var slow_red;

// --- built-ins and built-in variables ---------------------------------------------------------

extern game::Builtin fn_draw_surface_stretched, fn_sprite_create_from_surface, fn_sprite_delete,
    fn_view_set_visible, fn_keyboard_check;

} // namespace game::effects
