// The cells that the boot object, the audio and input managers, the save
// slots and the requests share (and the front end's new run): one set for
// all of them, so files of one unity batch never declare the same names
// twice. The script library's
// cells (game/scripts/script_cells.h) are not declared here again.
#pragma once

#include "game/system/cells.h"

namespace game::system {

// --- the run's progress beyond the script library's ---------------------------------------------
extern game::Var isload, juel[7], extra_array_A, sword_list_txt, bow_list_txt;

// --- platform, test and settings switches -------------------------------------------------------
extern game::Var steam_api, steam_ach, debugmode, lang, space_4k, window_change, scrn_num;

// --- the music manager's ------------------------------------------------------------------------
extern game::Var music_temp, music_volume, bgm_v;

// --- the input manager's requests: achievements and rumble ---------------------------------------
extern game::Var ach_len, gpd_shake, gpd_shake_count, gpd_shake_l_size, gpd_shake_r_size, swc_shake,
    swc_shake_count, swc_shake_size, swc_shake_min, swc_shake_max;

// --- the input manager's bindings and key configuration ------------------------------------------
extern game::Var actionname, changebutton, config_V, config_txt, default_on, gp_buttonname, pad_name0,
    pad_name1, pad_name2, pad_name9, temp_key, temp_keychar, temp_button;

// --- built-ins beyond the script library's -------------------------------------------------------
extern game::Builtin fn_draw_set_color, fn_game_set_speed, fn_keyboard_check, fn_keyboard_check_pressed,
    fn_steam_set_achievement;

// A run's starting equipment: no found swords beyond the first, the first
// sword, no bows, the first sword equipped, no bow equipped, no extra
// rounds and no found-weapon flags. The boot and a new run both set it.
void StartingEquipment();

} // namespace game::system
