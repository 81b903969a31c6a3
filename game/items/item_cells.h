// The cells of the items folder: the variables of the pick-ups, the reward
// orbs and sequence, the special and event items, the homing orbs and the
// recovery particles; what they read and write of other objects and of the
// game's global state; and the built-ins beyond the script library's. One
// set for the whole folder, so that the files of one unity batch never
// declare a name twice; names several libraries share are the script
// library's.
//
// Must stay true: cells keep the game's names; item files say
// `using namespace game::items;` only inside their own namespace.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::items {

using namespace game::scripts;

// --- the pick-ups (placed, weapons, boss reward, special item) ---------------------------
extern game::Var verticalp, particle_count, out_erase;
extern game::Var drop_end, rot_speed, test_count;
extern game::Var key_on;

// --- the reward orbs and their spawner ---------------------------------------------------
extern game::Var set_span, second_span, alpha_span;

// --- the rolling event item --------------------------------------------------------------
extern game::Var bool00, end_anim, text_create;

// --- the homing orbs ---------------------------------------------------------------------
extern game::Var is_coin, is_dice, is_color, second_speed, homing, dis_x, dis_y;

// --- other objects' and the globals --------------------------------------------------------
// gauge: xx, yy, flash_effect, recovery_mp_color; scroll: equip_B_done,
// equip_C_done; player_vision: make_colors, outline_true, outline;
// stage_task: count (count); get_a_weapon_ob: cate, serial_number;
// ex_villain01: outline_true, exit_mode; audio_task: loop_audio_28.
extern game::Var exit_mode, loop_audio_28;
// The global state: weapons owned, found and equipped; gold and the dice
// gauges; the element and the extra actions; hit and magic points.
extern game::Var sword_list_txt, bow_list_txt;

// --- built-ins beyond the script library's ---------------------------------------------------
extern game::Builtin fn_draw_line_width_color;

} // namespace game::items
