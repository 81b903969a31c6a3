// The cells and helpers of the status display `gauge` (see gauge_cells.h).
#include "game/ui/gauge_cells.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/scripts.h"

namespace game::ui {

game::Var ga_blacksolid("blacksolid"), ga_item_get("item_get"), ga_item_get_interval("item_get_interval"),
    ga_item_sirial("item_sirial"), ga_item_get_count("item_get_count"), ga_blacksolid_item("blacksolid_item"),
    ga_window_size("window_size"), ga_item_vision_count("item_vision_count"), ga_texton("texton"),
    ga_skillnametemp("skillnametemp"), ga_skilldesctemp("skilldesctemp"),
    ga_skilldesconeline("skilldesconeline"), ga_skilltext_number("skilltext_number"),
    ga_skillname_text("skillname_text"), ga_skilldesc_text("skilldesc_text"),
    ga_skillname_count("skillname_count"), ga_skilldesc_count("skilldesc_count"),
    ga_skillname_sound("skillname_sound"), ga_skilldesc_sound("skilldesc_sound"), ga_item_close("item_close");
game::Var ga_skill_open("skill_open"), ga_skill_press("skill_press"),
    ga_skill_change_mode("skill_change_mode"), ga_skill_separate("skill_separate"),
    ga_skill_change_y("skill_change_y"), ga_skill_change_up("skill_change_up"),
    ga_skill_change_down("skill_change_down"), ga_skill_change_up_press("skill_change_up_press"),
    ga_skill_change_down_press("skill_change_down_press");
game::Var ga_player_level("player_level"), ga_experience_temp("experience_temp"),
    ga_flash_effect("flash_effect"), ga_flash_count("flash_count"), ga_sub_name("sub_name"),
    ga_time_stop_count("time_stop_count"), ga_time_sound("time_sound"), ga_maxstop("maxstop");
game::Var ga_level_up_stop("level_up_stop"), ga_level_up_stop_count("level_up_stop_count"),
    ga_hp_temp("hp_temp"), ga_boss_hp_temp("boss_hp_temp"), ga_hp_impact("hp_impact"),
    ga_hp_impact_count("hp_impact_count"), ga_enemy_hp_impact("enemy_hp_impact"),
    ga_enemy_hp_impact_count("enemy_hp_impact_count"), ga_boss_hp("boss_hp"),
    ga_impact_gauge_anim("impact_gauge_anim"), ga_boss_mode("boss_mode"), ga_boss_count("boss_count"),
    ga_fps_slow("fps_slow"), ga_fps_count("fps_count"), ga_xx("xx"), ga_yy("yy");
game::Var ga_D_gauge("D_gauge"), ga_E_gauge("E_gauge"), ga_D_gauge_temp("D_gauge_temp"),
    ga_E_gauge_temp("E_gauge_temp"), ga_dice_D("dice_D"), ga_dice_E("dice_E"), ga_dice_D_anim("dice_D_anim"),
    ga_dice_E_anim("dice_E_anim"), ga_dice_D_sound("dice_D_sound"), ga_dice_E_sound("dice_E_sound"),
    ga_atk_plus("atk_plus"), ga_dice_anim("dice_anim"), ga_count("count");
game::Var ga_gauge_color_change("gauge_color_change"), ga_obu_effect_count("obu_effect_count"),
    ga_obu_effect_minus("obu_effect_minus"), ga_obu_effect_switch("obu_effect_switch"),
    ga_recovery_hp_color("recovery_hp_color"), ga_recovery_mp_color("recovery_mp_color"),
    ga_recovery_effect_count("recovery_effect_count"), ga_gauge_off("gauge_off"),
    ga_gauge_wind_anim("gauge_wind_anim"), ga_gauge_fire_anim("gauge_fire_anim"),
    ga_gauge_wind_count("gauge_wind_count"), ga_gauge_fire_count("gauge_fire_count"),
    ga_gauge_wind_life("gauge_wind_life"), ga_gauge_fire_life("gauge_fire_life"),
    ga_gauge_wind_shake("gauge_wind_shake"), ga_gauge_fire_shake("gauge_fire_shake"),
    ga_gui_surface("gui_surface"), ga_gui_yspan("gui_yspan"), ga_instant_item_alpha("instant_item_alpha"),
    ga_instant_item_get("instant_item_get");

game::Var gai_pause("pause"), gai_outpause("outpause"), gai_outpause_count("outpause_count"),
    gai_ignore_A("ignore_A"), gai_systembutton02("systembutton02"), gai_systembutton_up("systembutton_up"),
    gai_systembutton_down("systembutton_down"), gai_systembutton05_count("systembutton05_count");

game::Var gag_exp_list("exp_list"), gag_experience("experience"), gag_steam_china("steam_china"),
    gag_exitem_A("exitem_A"), gag_exitem_B("exitem_B"), gag_gauge_off("gauge_off"), gag_hp("hp"),
    gag_mp("mp"), gag_hpup("hpup"), gag_mpup("mpup"), gag_gold("gold"), gag_juel02("juel02"),
    gag_juel05("juel05"), gag_graphic_level("graphic_level"), gag_extra_round_D("extra_round_D"),
    gag_extra_round_E("extra_round_E"), gag_attribute("attribute"), gag_txt("txt"), gag_language("language"),
    gag_instant_item("instant_item"), gag_skill_total("skill_total"), gag_skilluse("skilluse"),
    gag_skill("skill"), gag_save_temp("save_temp"), gag_extra_equip_B("extra_equip_B"),
    gag_extra_equip_C("extra_equip_C"), gag_font3("font3"), gag_font7("font7"), gag_font0x("font0x"),
    gag_font5x("font5x");

game::Var gao_time_decrease("time_decrease"), gao_time_paralyze("time_paralyze"),
    gao_pause_ivent_count("pause_ivent_count"), gao_mouth_water("mouth_water"), gao_sw_num("sw_num"),
    gao_bw_num("bw_num"), gao_format_temp("format_temp"), gao_skip_on("skip_on"), gao_tap_count("tap_count"),
    gao_enemy_hp("enemy_hp"), gao_enemy_hp_temp("enemy_hp_temp"), gao_volume_1516("volume_1516"),
    gao_display_text("display_text"), gao_wake_count("wake_count"), gao_out_count("out_count"),
    gao_first_color("first_color"), gao_second_color("second_color"), gao_color("color"),
    gao_sprite_num("sprite_num"), gao_set_index("set_index"), gao_down_mode("down_mode"),
    gao_x_span("x_span"), gao_y_span("y_span"), gao_cate("cate"), gao_ex_color("ex_color");

game::BuiltinVar gab_fps("fps");
game::Builtin gaf_event_inherited("event_inherited"), gaf_surface_create("surface_create"),
    gaf_surface_exists("surface_exists"), gaf_surface_free("surface_free"),
    gaf_surface_set_target("surface_set_target"), gaf_surface_reset_target("surface_reset_target"),
    gaf_draw_clear_alpha("draw_clear_alpha"), gaf_draw_set_halign("draw_set_halign"),
    gaf_draw_set_colour("draw_set_colour"), gaf_draw_set_alpha("draw_set_alpha"),
    gaf_draw_set_font("draw_set_font"), gaf_draw_rectangle("draw_rectangle"),
    gaf_draw_surface("draw_surface"), gaf_draw_sprite_part("draw_sprite_part"), gaf_draw_text("draw_text"),
    gaf_draw_text_transformed("draw_text_transformed"),
    gaf_draw_text_ext_transformed("draw_text_ext_transformed"), gaf_string_width("string_width"),
    gaf_audio_is_playing("audio_is_playing"), gaf_floor("floor"), gaf_min("min");

using namespace vsl;

void GaSound(CInstance* self, double sound, double priority) {
    game::CallIfPresent(self, self, game::scripts::fn_audio_play_sound, Real(sound), Real(priority), Real(0));
}

int32_t GaCreate(CInstance* self, double x, double y, double depth, int32_t object) {
    return game::scripts::IdOf(Call(self, self, game::scripts::fn_instance_create_depth, Real(x), Real(y),
                                    Real(depth), Real(object)));
}

double GaColour(Ev& e, double r, double g, double b) {
    return game::scripts::Num(Call(e.self, e.self, game::scripts::fn_make_colour_rgb, Real(GaWhole(r)),
                                   Real(GaWhole(g)), Real(GaWhole(b))));
}

void GaSprite(Ev& e, double sprite, double frame, double x, double y) {
    Call(e.self, e.self, game::scripts::fn_draw_sprite, Real(sprite), Real(GaWhole(frame)), Real(x), Real(y));
}

void GaSpriteExt(Ev& e, double sprite, double frame, double x, double y, double xscale, double yscale,
                 double colour, double alpha) {
    Call(e.self, e.self, game::scripts::fn_draw_sprite_ext, Real(sprite), Real(GaWhole(frame)), Real(x),
         Real(y), Real(xscale), Real(yscale), Real(0), Real(colour), Real(alpha));
}

void GaRectangle(Ev& e, double x1, double y1, double x2, double y2) {
    Call(e.self, e.self, gaf_draw_rectangle, Real(x1), Real(y1), Real(x2), Real(y2), Real(0));
}

void GaColourSet(Ev& e, double colour) {
    Call(e.self, e.self, gaf_draw_set_colour, Real(colour));
}

void GaAlphaSet(Ev& e, double alpha) {
    Call(e.self, e.self, gaf_draw_set_alpha, Real(alpha));
}

ScriptValue GaPadded(Ev& e, const char* zeros, const ScriptValue& value, double digits) {
    const ScriptValue text = Text(zeros) + Call(e.self, e.self, game::scripts::fn_string, value);
    return game::RunScript(vsl_Script_string_right, e.self, e.self, text, Real(digits));
}

} // namespace game::ui
