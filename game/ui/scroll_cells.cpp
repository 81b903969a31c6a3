// The cells and helpers of the stage camera `scroll` (see scroll_cells.h).
#include "game/ui/scroll_cells.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::ui {

// Defines the variable cells that the camera's Create, Step and Draw code share, and the small
// helpers for fades, menu sounds and button presses. Each cell is built from its variable's name
// as a string, and code picks the instance by indexing an event context or `e.of(...)` with it.
// The start values are set in the Create event, not here.
game::Var maps("maps"), map_door("map_door"), v_scrolly("v_scrolly"), destination_x("destination_x"),
    destination_y("destination_y"), x_separate("x_separate"), y_separate("y_separate"),
    area_move("area_move"), area_move_count("area_move_count"), room_width_chacke("room_width_chacke"),
    left_room_end("left_room_end"), right_room_end("right_room_end"), top_room_end("top_room_end"),
    bottom_room_end("bottom_room_end"), task_select("task_select"), writing_map("writing_map"),
    writing_true("writing_true");
// Draw redraws `map_surf` while `surf_true` is 0. A `warp_ob` of -1 means no warp is chosen, so
// the map cursor stays put.
game::Var map_surf("map_surf"), surf_true("surf_true"), maxmap("maxmap"), truemap("truemap"),
    map_select_x("map_select_x"), map_select_y("map_select_y"), map100("map100"),
    gim_shutter_array("gim_shutter_array"), shutter_temp("shutter_temp"), map_on("map_on"),
    warp_ob("warp_ob");
// `ui_off_alpha` scales the map and both pause layers; at 0 the composition draws none of them,
// though the quit picture, tested earlier, still shows.
game::Var under_select("under_select"), side_select("side_select"), equi_select("equi_select"),
    pause_cursur_x("pause_cursur_x"), pause_cursur_y("pause_cursur_y"), pause_x("pause_x"),
    pause_y("pause_y"), side_y("side_y"), corner_l_alpha("corner_l_alpha"), corner_r_alpha("corner_r_alpha"),
    agl_atk_y("agl_atk_y"), status_alpha("status_alpha"), equip_B_mode("equip_B_mode"),
    equip_C_mode("equip_C_mode"), equip_B_sel("equip_B_sel"), equip_C_sel("equip_C_sel"), s_vp("s_vp"),
    b_vp("b_vp"), equip_press_button("equip_press_button"), equip_B_status("equip_B_status"),
    equip_C_status("equip_C_status"), B_status_y_dis("B_status_y_dis"), C_status_y_dis("C_status_y_dis"),
    equip_text_len("equip_text_len"), txt_array_B("txt_array_B"), txt_array_C("txt_array_C"),
    txt_array_B_col("txt_array_B_col"), txt_array_C_col("txt_array_C_col"), txt_status0("txt_status0"),
    txt_status1("txt_status1"), txt_status_x("txt_status_x"), txt_status_y("txt_status_y"), circle("circle"),
    config_mode("config_mode"), config_count("config_count"), setting_mode("setting_mode"),
    setting_count("setting_count"), quit_select("quit_select"), ui_off_alpha("ui_off_alpha"),
    font_alpha("font_alpha");

game::Var outresume("outresume");

game::Var sword_speed("sword_speed"), attack_end("attack_end"), attack_cancel("attack_cancel"),
    attack_collision("attack_collision");

void ScFadeIn(Ev& e, const VarCell& var) {
    const double value = e[var];
    // The test comes before the step, so a cell already at 1 is not written again; from 0.5, five
    // calls bring it to about 1.
    if (game::scripts::Lt(value, 1)) e[var] = value + 0.1;
}

void ScFadeOut(Ev& e, const VarCell& var) {
    const double value = e[var];
    if (game::scripts::Gt(value, 0)) e[var] = value - 0.1;
}

void ScSound(Ev& e, double sound) {
    // The sound call gets the event's own instance as both self and other, whatever other the
    // event came with.
    const Ev own(e.self, e.self);
    own.call(game::scripts::fn_audio_play_sound, sound, 10, 0);
}

bool ScFresh(Ev& e, const VarCell& counter) {
    // The counter is read from the input manager, not from the calling instance. This only tests:
    // 0 (not pressed) and 2 (used) both fail, and marking the press as used is left to the caller.
    return game::scripts::Eq(e.of(obj_input_task)[counter], 1);
}

} // namespace game::ui
