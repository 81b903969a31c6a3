// The cells and helpers of the stage camera `scroll` (see scroll_cells.h).
#include "game/ui/scroll_cells.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

namespace game::ui {

game::Var sc_maps("maps"), sc_map_door("map_door"), sc_vertical_shake("vertical_shake"),
    sc_shake_count("shake_count"), sc_scroll_mode("scroll_mode"), sc_wall_mode("wall_mode"),
    sc_v_scrollx("v_scrollx"), sc_v_scrolly("v_scrolly"), sc_map_point_x("map_point_x"),
    sc_map_point_y("map_point_y"), sc_map_string("map_string"), sc_map_string_temp("map_string_temp"),
    sc_destination_x("destination_x"), sc_destination_y("destination_y"), sc_x_separate("x_separate"),
    sc_y_separate("y_separate"), sc_collision_temp("collision_temp"), sc_area_move("area_move"),
    sc_area_move_count("area_move_count"), sc_room_width_chacke("room_width_chacke"),
    sc_left_room_end("left_room_end"), sc_right_room_end("right_room_end"), sc_top_room_end("top_room_end"),
    sc_bottom_room_end("bottom_room_end"), sc_count("count"), sc_task_select("task_select"),
    sc_writing_map("writing_map"), sc_writing_true("writing_true");
game::Var sc_map_surf("map_surf"), sc_scroll_surf("scroll_surf"), sc_scroll_surf2("scroll_surf2"),
    sc_surf_true("surf_true"), sc_maxmap("maxmap"), sc_truemap("truemap"), sc_map_select_x("map_select_x"),
    sc_map_select_y("map_select_y"), sc_map100("map100"), sc_gim_shutter_array("gim_shutter_array"),
    sc_shutter_temp("shutter_temp"), sc_map_on("map_on"), sc_warp_ob("warp_ob");
game::Var sc_pause_count("pause_count"), sc_pause_shift("pause_shift"), sc_under_select("under_select"),
    sc_side_select("side_select"), sc_equi_select("equi_select"), sc_pause_cursur_x("pause_cursur_x"),
    sc_pause_cursur_y("pause_cursur_y"), sc_pause_x("pause_x"), sc_pause_y("pause_y"), sc_side_y("side_y"),
    sc_corner_l_alpha("corner_l_alpha"), sc_corner_r_alpha("corner_r_alpha"), sc_agl_atk_y("agl_atk_y"),
    sc_status_alpha("status_alpha"), sc_status_span("status_span"), sc_equip_B_mode("equip_B_mode"),
    sc_equip_C_mode("equip_C_mode"), sc_equip_B_sel("equip_B_sel"), sc_equip_C_sel("equip_C_sel"),
    sc_s_vp("s_vp"), sc_b_vp("b_vp"), sc_equip_press_button("equip_press_button"),
    sc_equip_B_status("equip_B_status"), sc_equip_C_status("equip_C_status"),
    sc_B_status_y_dis("B_status_y_dis"), sc_C_status_y_dis("C_status_y_dis"), sc_equip_B_done("equip_B_done"),
    sc_equip_C_done("equip_C_done"), sc_equip_text_len("equip_text_len"), sc_txt_array_B("txt_array_B"),
    sc_txt_array_C("txt_array_C"), sc_txt_array_B_col("txt_array_B_col"),
    sc_txt_array_C_col("txt_array_C_col"), sc_txt_setsumei("txt_setsumei"), sc_txt_status0("txt_status0"),
    sc_txt_status1("txt_status1"), sc_txt_status_x("txt_status_x"), sc_txt_status_y("txt_status_y"),
    sc_txt_rensya("txt_rensya"), sc_txt_kougeki("txt_kougeki"), sc_txt_menu("txt_menu"), sc_circle("circle"),
    sc_config_mode("config_mode"), sc_config_count("config_count"), sc_config_back("config_back"),
    sc_setting_mode("setting_mode"), sc_setting_count("setting_count"), sc_setting_back("setting_back"),
    sc_quit_mode("quit_mode"), sc_quit_select("quit_select"), sc_ui_off("ui_off"),
    sc_ui_off_alpha("ui_off_alpha"), sc_font_alpha("font_alpha");

game::Var sci_pause("pause"), sci_outpause("outpause"), sci_outpause_count("outpause_count"),
    sci_outresume("outresume"), sci_configcount("configcount"),
    sci_systembutton05_count("systembutton05_count"), sci_systembutton06_count("systembutton06_count"),
    sci_systembutton_up_count("systembutton_up_count"),
    sci_systembutton_down_count("systembutton_down_count"),
    sci_systembutton_left_count("systembutton_left_count"),
    sci_systembutton_right_count("systembutton_right_count"), sci_systembutton_up("systembutton_up"),
    sci_systembutton_down("systembutton_down");

game::Var scg_txt("txt"), scg_collision_array("collision_array"), scg_save_temp("save_temp"),
    scg_config("config"), scg_music_play("music_play"), scg_extra_array_B("extra_array_B"),
    scg_extra_array_C("extra_array_C"), scg_extra_equip_B("extra_equip_B"),
    scg_extra_equip_C("extra_equip_C");

game::Var sco_sword_array("sword_array"), sco_bow_array("bow_array"), sco_sw_num("sw_num"),
    sco_sw_atk("sw_atk"), sco_sw_speed("sw_speed"), sco_sw_reach("sw_reach"), sco_sw_pose("sw_pose"),
    sco_sword_speed("sword_speed"), sco_attack_end("attack_end"), sco_attack_cancel("attack_cancel"),
    sco_attack_collision("attack_collision"), sco_bw_num("bw_num"), sco_bw_atk("bw_atk"),
    sco_bw_speed("bw_speed"), sco_attack_anim("attack_anim"), sco_animloop("animloop"),
    sco_stage_start_x("stage_start_x"), sco_stage_start_y("stage_start_y"), sco_blackfade("blackfade"),
    sco_goto_room("goto_room"), sco_destroy("destroy"), sco_xx("xx"), sco_yy("yy");

game::BuiltinVar scb_room("room");
game::Builtin scf_event_inherited("event_inherited"), scf_string_char_at("string_char_at"),
    scf_surface_create("surface_create"), scf_surface_exists("surface_exists"),
    scf_surface_free("surface_free"), scf_camera_set_view_pos("camera_set_view_pos"),
    scf_sprite_get_number("sprite_get_number");

void ScFadeIn(CInstance* self, const VarCell& var) {
    Ev e(self, nullptr);
    const double value = ScNum(self, var);
    if (game::scripts::Lt(value, 1)) e[var] = value + 0.1;
}

void ScFadeOut(CInstance* self, const VarCell& var) {
    Ev e(self, nullptr);
    const double value = ScNum(self, var);
    if (game::scripts::Gt(value, 0)) e[var] = value - 0.1;
}

void ScSound(CInstance* self, double sound) {
    vsl::Call(self, self, game::scripts::fn_audio_play_sound, vsl::Real(sound), vsl::Real(10), vsl::Real(0));
}

double ScInput(CInstance* self, const VarCell& var) {
    Ev e(self, nullptr);
    return e.of(obj_input_task)[var];
}

bool ScInputOn(CInstance* self, const VarCell& var) {
    Ev e(self, nullptr);
    return vsl::Truthy(e.of(obj_input_task)[var]);
}

bool ScFresh(CInstance* self, const VarCell& counter) {
    return game::scripts::Eq(ScInput(self, counter), 1);
}

void ScMarkUsed(const VarCell& counter) {
    vsl::SetOf(obj_input_task, counter, vsl::Real(2));
}

} // namespace game::ui
