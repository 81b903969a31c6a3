// The cells that the system and input files share (see system_cells.h).
#include "game/system/system_cells.h"

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/game_values.h"

namespace game::system {

using namespace game::scripts;
using namespace vsl;

// Each element of juel is a cell of its own with its own name: juel[3] is the variable "juel03",
// not entry 3 of a script array.
game::Var isload("isload"), juel[7] = {game::Var("juel00"), game::Var("juel01"), game::Var("juel02"),
                                       game::Var("juel03"), game::Var("juel04"), game::Var("juel05"),
                                       game::Var("juel06")},
                            extra_array_A("extra_array_A"), sword_list_txt("sword_list_txt"),
                            bow_list_txt("bow_list_txt");

// vsl_Script_screen_resolution reads space_4k and window_change through its event context and sets
// window_change back to 0 on every run, so a change is applied once. The length of the global lang
// array caps the stored language in vsl_Script_default_language. scrn_num is a different cell from
// the screen_num that the resolution script reads.
game::Var steam_api("steam_api"), steam_ach("steam_ach"), debugmode("debugmode"), lang("lang"),
    space_4k("space_4k"), window_change("window_change"), scrn_num("scrn_num");

game::Var music_temp("music_temp"), music_volume("music_volume"), bgm_v("bgm_v");

game::Var ach_len("ach_len"), gpd_shake("gpd_shake"), gpd_shake_count("gpd_shake_count"),
    gpd_shake_l_size("gpd_shake_l_size"), gpd_shake_r_size("gpd_shake_r_size"), swc_shake("swc_shake"),
    swc_shake_count("swc_shake_count"), swc_shake_size("swc_shake_size"), swc_shake_min("swc_shake_min"),
    swc_shake_max("swc_shake_max");

game::Var actionname("actionname"), changebutton("changebutton"), config_V("config_V"),
    config_txt("config_txt"), default_on("default_on"), gp_buttonname("gp_buttonname"),
    pad_name0("pad_name0"), pad_name1("pad_name1"), pad_name2("pad_name2"), pad_name9("pad_name9"),
    temp_key("temp_key"), temp_keychar("temp_keychar"), temp_button("temp_button");

game::Builtin fn_draw_set_color("draw_set_color"), fn_game_set_speed("game_set_speed"),
    fn_keyboard_check("keyboard_check"), fn_keyboard_check_pressed("keyboard_check_pressed"),
    fn_steam_set_achievement("steam_set_achievement");

void StartingEquipment() {
    // The three arrays are replaced whole, so no entry from an earlier run stays in these globals.
    global[extra_array_A] = game::ArrayLiteral({});
    global[extra_array_B] = game::ArrayLiteral({Text("=sword00")});
    global[extra_array_C] = game::ArrayLiteral({});
    // An index into extra_array_B: 0 picks "=sword00", its only entry, so the two lines change
    // together.
    global[extra_equip_B] = 0;
    // extra_array_C starts empty and has no entry 0, so -1 stands for none equipped.
    global[extra_equip_C] = -1;
    global[extra_round_D] = 0;
    global[extra_round_E] = 0;
    // Both lists start as empty text, not as empty arrays like those above.
    global[sword_list_txt] = "";
    global[bow_list_txt] = "";
}

} // namespace game::system
