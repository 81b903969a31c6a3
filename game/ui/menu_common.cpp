// The cells and routines the menus share (see menu_common.h).
#include "game/ui/menu_common.h"

#include "game/system/game_values.h"

using namespace vsl;

namespace game::menus {

using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Gt;
using game::scripts::Num;

game::Var mn_config_V("config_V"), mn_config_H("config_H"), mn_changebutton("changebutton"),
    mn_config_alpha("config_alpha"), mn_config_out("config_out"), mn_destroy("destroy"),
    mn_setting_out("setting_out"), mn_language_temp("language_temp"), mn_volume_temp("volume_temp"),
    mn_volume_keypress("volume_keypress"), mn_vibrate_temp("vibrate_temp"), mn_screen_temp("screen_temp"),
    mn_vsync_temp("vsync_temp"), mn_default_temp("default_temp"), mn_draw_x("draw_x"), mn_draw_y("draw_y"),
    mn_draw_sprite_i("draw_sprite_i"), mn_anim("anim"), mn_window_change("window_change"),
    mn_window_x_temp("window_x_temp"), mn_window_y_temp("window_y_temp"), mn_space_4k("space_4k"),
    mn_settingname("settingname"), mn_config_txt("config_txt");
game::Var mn_tap_count("tap_count");
game::Var mn_this_on("this_on"), mn_on_count("on_count"), mn_select_list("select_list"),
    mn_select_v("select_v"), mn_v_up("v_up"), mn_v_down("v_down"), mn_v_space("v_space"),
    mn_total_font_alpha("total_font_alpha"), mn_done("done"), mn_black_fade("black_fade"), mn_goto("goto"),
    mn_goto_interval("goto_interval"), mn_gameover_alpha("gameover_alpha"),
    mn_gameover_alpha3("gameover_alpha3"), mn_capture_s("capture_s"), mn_draw_on("draw_on");
game::Var mn_select_B("select_B"), mn_rule_x("rule_x"), mn_rule_y("rule_y"), mn_window_alpha("window_alpha"),
    mn_window_off("window_off"), mn_font("font"), mn_black_slid_alpha("black_slid_alpha"),
    mn_set_manual_num("set_manual_num"), mn_pause("pause"), mn_count("count"), mn_manual("manual"),
    mn_ui_off("ui_off"), mn_ui_alpha("ui_alpha"), mn_manual_len("manual_len");
game::Var mn_set_manual[6] = {game::Var("set_manual00"), game::Var("set_manual01"),
                              game::Var("set_manual02"), game::Var("set_manual03"),
                              game::Var("set_manual04"), game::Var("set_manual05")};

game::Var mi_systembutton_up_count("systembutton_up_count"),
    mi_systembutton_down_count("systembutton_down_count"),
    mi_systembutton_left_count("systembutton_left_count"),
    mi_systembutton_right_count("systembutton_right_count"), mi_systembutton_left("systembutton_left"),
    mi_systembutton_right("systembutton_right"), mi_systembutton05_count("systembutton05_count"),
    mi_systembutton06_count("systembutton06_count"), mi_button_up_count("button_up_count"),
    mi_button_down_count("button_down_count"), mi_button05_count("button05_count"),
    mi_press_any_button("press_any_button"), mi_pause("pause"), mi_outpause("outpause"),
    mi_outpause_count("outpause_count"), mi_save_layout("save_layout"), mi_actionname("actionname"),
    mi_config_txt("config_txt"), mi_xinput("xinput"), mi_button("button"), mi_pnx("pnx"),
    mi_extra_font("extra_font"), mi_key("key"), mi_keychar("keychar"), mi_keyname("keyname");

game::Var mo_back("back"), mo_setting_back("setting_back"), mo_config_back("config_back"),
    mo_blackfade("blackfade"), mo_pause_shift("pause_shift"), mo_ui_off("ui_off"),
    mo_txt_rensya("txt_rensya"), mo_txt_kougeki("txt_kougeki"), mo_txt_menu("txt_menu"),
    mo_not_loop("not_loop"), mo_stringserial_H("stringserial_H"), mo_window_off("window_off"),
    mo_item_get_count("item_get_count"), mo_item_close("item_close"), mo_blacksolid_item("blacksolid_item"),
    mo_xx("xx"), mo_yy("yy");

game::Var mg_txt("txt"), mg_language("language"), mg_sound("sound"), mg_vibrate("vibrate"), mg_vsync("vsync"),
    mg_screen("screen"), mg_screen_num("screen_num"), mg_lang("lang"), mg_OS("OS"),
    mg_steam_china("steam_china"), mg_font0x("font0x"), mg_font5x("font5x"), mg_font7("font7"),
    mg_inst_b("inst_b"), mg_manual("manual"), mg_exaction("exaction"), mg_skill_total("skill_total"),
    mg_save_temp("save_temp"), mg_music_play("music_play"), mg_savenumber("savenumber"), mg_isload("isload"),
    mg_hp("hp"), mg_mp("mp"), mg_mapchange_pos("mapchange_pos"), mg_skill("skill"), mg_skilluse("skilluse");

game::Builtin mf_event_inherited("event_inherited"), mf_audio_master_gain("audio_master_gain"),
    mf_audio_stop_all("audio_stop_all"), mf_room_goto("room_goto"), mf_display_get_width("display_get_width"),
    mf_window_get_width("window_get_width"), mf_window_get_height("window_get_height"),
    mf_draw_set_font("draw_set_font"), mf_draw_set_halign("draw_set_halign"),
    mf_draw_set_colour("draw_set_colour"), mf_draw_set_alpha("draw_set_alpha"), mf_draw_text("draw_text"),
    mf_draw_text_transformed("draw_text_transformed"), mf_draw_rectangle("draw_rectangle"),
    mf_draw_triangle("draw_triangle"), mf_string_width("string_width"), mf_string_height("string_height"),
    mf_string_char_at("string_char_at"), mf_string_replace("string_replace"),
    mf_surface_exists("surface_exists"), mf_surface_create("surface_create"), mf_surface_free("surface_free"),
    mf_shader_set("shader_set"), mf_shader_reset("shader_reset"), mf_draw_surface("draw_surface"),
    mf_draw_surface_ext("draw_surface_ext"), mf_gpu_set_blendmode_ext("gpu_set_blendmode_ext"),
    mf_gpu_set_blendmode("gpu_set_blendmode"), mf_mouse_check_button("mouse_check_button"),
    mf_switch_save_data_commit("switch_save_data_commit");
game::BuiltinVar mb_room("room"), mb_view_surface_id("view_surface_id"), mb_mouse_x("mouse_x"),
    mb_mouse_y("mouse_y");

double In(Ev& e, const VarCell& v) {
    return e.of(obj_input_task)[v];
}

bool Fresh(Ev& e, const VarCell& counter) {
    return Eq(In(e, counter), 1);
}

void Take(const VarCell& counter) {
    SetOf(obj_input_task, counter, Real(2));
}

void Inherited(Ev& e) {
    e.call(mf_event_inherited);
}

void PlaySound(CInstance* self, CInstance* other, double sound) {
    Ev e(self, other);
    e.call(game::scripts::fn_audio_play_sound, sound, 10, 0);
}

double ViewX(CInstance* self, CInstance* other) {
    Ev e(self, other);
    return Num(e.call(game::scripts::fn_camera_get_view_x, e[game::scripts::bv_view_camera][0]));
}

double ViewY(CInstance* self, CInstance* other) {
    Ev e(self, other);
    return Num(e.call(game::scripts::fn_camera_get_view_y, e[game::scripts::bv_view_camera][0]));
}

double FindLine(Ev& e, const char* marker) {
    return Num(e.script(vsl_Script_array_find, global[mg_txt], Text(marker)));
}

ScriptValue TextLine(double index) {
    const int32_t i = static_cast<int32_t>(index);
    if (i < 0 || i >= game::ArrayLength(GetGlobal(mg_txt))) return Text("");
    return GetGlobal(mg_txt, i);
}

void SetColour(Ev& e, double colour) {
    e.call(mf_draw_set_colour, colour);
}

void SetAlpha(Ev& e, double alpha) {
    e.call(mf_draw_set_alpha, alpha);
}

void FillRect(Ev& e, double x1, double y1, double x2, double y2) {
    e.call(mf_draw_rectangle, x1, y1, x2, y2, 0);
}

void HalfText(Ev& e, double x, double y, const ScriptValue& text) {
    e.call(mf_draw_text_transformed, x, y, text, 0.5, 0.5, 0);
}

bool InTitleRoom(Ev& e) {
    return Eq(e[mb_room], kTitleRoom);
}

void TellOpener(Ev& e, const VarCell& pauseScreenFlag) {
    if (InTitleRoom(e)) {
        if (Exists(e.self, obj_title_c)) e.of(obj_title_c)[mo_back] = 1;
        return;
    }
    if (Exists(e.self, obj_scroll)) e.of(obj_scroll)[pauseScreenFlag] = 1;
    if (Exists(e.self, obj_stage_task)) e.of(obj_stage_task)[mo_blackfade] = 1;
}

void RereadTexts(Ev& e) {
    if (Exists(e.self, obj_input_task)) {
        const double f = FindLine(e, "+pause00");
        if (Gt(f, 0)) {
            const int32_t n = game::ArrayLength(e.of(obj_input_task)[mi_actionname]);
            for (int32_t i = 0; i < n; ++i)
                e.of(obj_input_task)[mi_actionname][i] = TextLine(f + 1 + i);
        }
        e.of(obj_input_task)[mi_config_txt] = FindLine(e, "+config00");
    }
    if (Exists(e.self, obj_scroll)) {
        const double p = FindLine(e, "+purchase00");
        e.of(obj_scroll)[mo_txt_rensya] = TextLine(p + 4);
        e.of(obj_scroll)[mo_txt_kougeki] = TextLine(p + 5);
        e.of(obj_scroll)[mo_txt_menu] = FindLine(e, "+pause_list");
    }
}

} // namespace game::menus
