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

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

namespace game::ui {

// --- the world grid --------------------------------------------------------------------
// 29 strings of 41 characters: a border of "7", "8" and "9" round 27 rows
// of 39 inner cells, one character a screen of 640 x 360 room pixels.
constexpr int32_t kScrollGridRows = 29;
extern const char* const kScrollMaps[kScrollGridRows];
// The door and passage grid the world map draws (row 8 is one shorter).
extern const char* const kScrollMapDoor[kScrollGridRows];

// --- scroll's own variables ------------------------------------------------------------
// The grids and the camera.
extern game::Var sc_maps, sc_map_door, sc_vertical_shake, sc_shake_count, sc_scroll_mode, sc_wall_mode,
    sc_v_scrollx, sc_v_scrolly, sc_map_point_x, sc_map_point_y, sc_map_string, sc_map_string_temp,
    sc_destination_x, sc_destination_y, sc_x_separate, sc_y_separate, sc_collision_temp, sc_area_move,
    sc_area_move_count, sc_room_width_chacke, sc_left_room_end, sc_right_room_end, sc_top_room_end,
    sc_bottom_room_end, sc_count, sc_task_select, sc_writing_map, sc_writing_true;
// The world map's drawing state.
extern game::Var sc_map_surf, sc_scroll_surf, sc_scroll_surf2, sc_surf_true, sc_maxmap, sc_truemap,
    sc_map_select_x, sc_map_select_y, sc_map100, sc_gim_shutter_array, sc_shutter_temp, sc_map_on, sc_warp_ob;
// The pause screen.
extern game::Var sc_pause_count, sc_pause_shift, sc_under_select, sc_side_select, sc_equi_select,
    sc_pause_cursur_x, sc_pause_cursur_y, sc_pause_x, sc_pause_y, sc_side_y, sc_corner_l_alpha,
    sc_corner_r_alpha, sc_agl_atk_y, sc_status_alpha, sc_status_span, sc_equip_B_mode, sc_equip_C_mode,
    sc_equip_B_sel, sc_equip_C_sel, sc_s_vp, sc_b_vp, sc_equip_press_button, sc_equip_B_status,
    sc_equip_C_status, sc_B_status_y_dis, sc_C_status_y_dis, sc_equip_B_done, sc_equip_C_done,
    sc_equip_text_len, sc_txt_array_B, sc_txt_array_C, sc_txt_array_B_col, sc_txt_array_C_col,
    sc_txt_setsumei, sc_txt_status0, sc_txt_status1, sc_txt_status_x, sc_txt_status_y, sc_txt_rensya,
    sc_txt_kougeki, sc_txt_menu, sc_circle, sc_config_mode, sc_config_count, sc_config_back, sc_setting_mode,
    sc_setting_count, sc_setting_back, sc_quit_mode, sc_quit_select, sc_ui_off, sc_ui_off_alpha,
    sc_font_alpha;

// --- the input manager's ---------------------------------------------------------------
extern game::Var sci_pause, sci_outpause, sci_outpause_count, sci_outresume, sci_configcount,
    sci_systembutton05_count, sci_systembutton06_count, sci_systembutton_up_count,
    sci_systembutton_down_count, sci_systembutton_left_count, sci_systembutton_right_count,
    sci_systembutton_up, sci_systembutton_down;

// --- globals ---------------------------------------------------------------------------
extern game::Var scg_txt, scg_collision_array, scg_save_temp, scg_config, scg_music_play, scg_extra_array_B,
    scg_extra_array_C, scg_extra_equip_B, scg_extra_equip_C;

// --- other objects' --------------------------------------------------------------------
// The heroine's weapons, her drawing object's channels, the stage
// controller's grid origin, the stage flow's fade and room change, the
// sub-screens' removal and the status display's corner.
extern game::Var sco_sword_array, sco_bow_array, sco_sw_num, sco_sw_atk, sco_sw_speed, sco_sw_reach,
    sco_sw_pose, sco_sword_speed, sco_attack_end, sco_attack_cancel, sco_attack_collision, sco_bw_num,
    sco_bw_atk, sco_bw_speed, sco_attack_anim, sco_animloop, sco_stage_start_x, sco_stage_start_y,
    sco_blackfade, sco_goto_room, sco_destroy, sco_xx, sco_yy;

// --- built-ins beyond the script library's ---------------------------------------------
extern game::BuiltinVar scb_room;
extern game::Builtin scf_event_inherited, scf_string_char_at, scf_surface_create, scf_surface_exists,
    scf_surface_free, scf_camera_set_view_pos, scf_sprite_get_number;

// --- helpers ---------------------------------------------------------------------------
inline double ScNum(CInstance* self, const VarCell& var) {
    Ev e(self, nullptr);
    return e[var];
}
inline void ScSet(CInstance* self, const VarCell& var, double value) {
    vsl::Set(self, var, vsl::Real(value));
}
// The pause screen's fades: 0.1 a step, stopping at 1 (in) or 0 (out).
void ScFadeIn(CInstance* self, const VarCell& var);
void ScFadeOut(CInstance* self, const VarCell& var);
// A menu sound: priority 10, not looped.
void ScSound(CInstance* self, double sound);
// A variable of the input manager, as a number and as a flag.
double ScInput(CInstance* self, const VarCell& var);
bool ScInputOn(CInstance* self, const VarCell& var);
// A fresh press of a menu button (its counter is exactly 1), and the mark
// that the press is used (2), so no later test of this step takes it.
bool ScFresh(CInstance* self, const VarCell& counter);
void ScMarkUsed(const VarCell& counter);

} // namespace game::ui
