// The cells of the stage camera `scroll` and the small helpers its events
// share. `scroll` is one instance in every stage room: the camera that
// follows the heroine, the keeper of the world-grid cell letter, and the
// owner of the pause screen; every one of its events (and every object
// that reads it by name) agrees on these names.
//
// Must stay true: one set of cells for all of scroll's files, so the files
// of one unity batch never declare the same names twice; the built-ins and
// built-in variables of the script library (game/scripts/script_cells.h)
// are reused rather than declared again.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

namespace game::ui {

using namespace game::scripts;

// --- the world grid --------------------------------------------------------------------
// 29 strings of 41 characters: a border of "7", "8" and "9" round 27 rows
// of 39 inner cells, one character a screen of 640 x 360 room pixels.
constexpr int32_t kScrollGridRows = 29;
extern const char* const kScrollMaps[kScrollGridRows];
// The letter of the camera's cell while the heroine's feet stand at room
// pixel (x, y) of the stage room `room`, whose top-left cell is (startX,
// startY) of the grid: her grid cell as the camera's cell test finds it,
// moved by its listed corrections; '#' off the grid.
char Scroll_CameraLetterAt(double room, double x, double y, double startX, double startY);
// The door and passage grid the world map draws (row 8 is one shorter).
extern const char* const kScrollMapDoor[kScrollGridRows];

// --- scroll's own variables ------------------------------------------------------------
// The grids and the camera.
extern game::Var maps, map_door, v_scrolly, destination_x, destination_y, x_separate, y_separate, area_move,
    area_move_count, room_width_chacke, left_room_end, right_room_end, top_room_end, bottom_room_end,
    task_select, writing_map, writing_true;
// The world map's drawing state.
extern game::Var map_surf, surf_true, maxmap, truemap, map_select_x, map_select_y, map100, gim_shutter_array,
    shutter_temp, map_on, warp_ob;
// The pause screen.
extern game::Var under_select, side_select, equi_select, pause_cursur_x, pause_cursur_y, pause_x, pause_y,
    side_y, corner_l_alpha, corner_r_alpha, agl_atk_y, status_alpha, equip_B_mode, equip_C_mode, equip_B_sel,
    equip_C_sel, s_vp, b_vp, equip_press_button, equip_B_status, equip_C_status, B_status_y_dis,
    C_status_y_dis, equip_text_len, txt_array_B, txt_array_C, txt_array_B_col, txt_array_C_col, txt_status0,
    txt_status1, txt_status_x, txt_status_y, circle, config_mode, config_count, setting_mode, setting_count,
    quit_select, ui_off_alpha, font_alpha;

// --- the input manager's ---------------------------------------------------------------
extern game::Var outresume;

// --- globals ---------------------------------------------------------------------------

// --- other objects' --------------------------------------------------------------------
// The heroine's weapons, her drawing object's channels, the stage
// controller's grid origin, the stage flow's fade and room change, the
// sub-screens' removal and the status display's corner.
extern game::Var sword_speed, attack_end, attack_cancel, attack_collision;

// --- built-ins beyond the script library's ---------------------------------------------

// The pause screen's fades: 0.1 a step, stopping at 1 (in) or 0 (out).
void ScFadeIn(Ev& e, const VarCell& var);
void ScFadeOut(Ev& e, const VarCell& var);
// A menu sound: priority 10, not looped.
void ScSound(Ev& e, double sound);
// A fresh press of a menu button: its counter of the input manager is
// exactly 1. A press that is used is marked with 2, so no later test of
// this step takes it.
bool ScFresh(Ev& e, const VarCell& counter);

} // namespace game::ui
