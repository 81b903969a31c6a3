// The cells of the status display `gauge` and the small helpers its events
// share. `gauge` is one instance in every playable room: the heads-up
// display, and the keeper of the values the rest of the game reads by its
// object index (the level, the attack multiplier, the dice, the time-stop
// energy, the view corner `xx`, `yy`).
//
// Must stay true: one set of cells for all of gauge's files, so the files of
// one unity batch never declare the same names twice; the built-ins and
// built-in variables of the script library (game/scripts/script_cells.h) are
// reused rather than declared again. Every comparison of numbers goes
// through the runtime's tolerant comparison (Ge, Lt, Eq, ...).
#pragma once

#include <cmath>
#include <cstdint>

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

namespace game::ui {

// --- gauge's own variables -------------------------------------------------------------
// The pick-up banner and its text.
extern game::Var ga_blacksolid, ga_item_get, ga_item_get_interval, ga_item_sirial, ga_item_get_count,
    ga_blacksolid_item, ga_window_size, ga_item_vision_count, ga_texton, ga_skillnametemp, ga_skilldesctemp,
    ga_skilldesconeline, ga_skilltext_number, ga_skillname_text, ga_skilldesc_text, ga_skillname_count,
    ga_skilldesc_count, ga_skillname_sound, ga_skilldesc_sound, ga_item_close;
// The skill selector.
extern game::Var ga_skill_open, ga_skill_press, ga_skill_change_mode, ga_skill_separate, ga_skill_change_y,
    ga_skill_change_up, ga_skill_change_down, ga_skill_change_up_press, ga_skill_change_down_press;
// Level, flash, captions, time stop.
extern game::Var ga_player_level, ga_experience_temp, ga_flash_effect, ga_flash_count, ga_sub_name,
    ga_time_stop_count, ga_time_sound, ga_maxstop;
// Health, magic and boss bars, the frame-rate watch, the view corner.
extern game::Var ga_level_up_stop, ga_level_up_stop_count, ga_hp_temp, ga_boss_hp_temp, ga_hp_impact,
    ga_hp_impact_count, ga_enemy_hp_impact, ga_enemy_hp_impact_count, ga_boss_hp, ga_impact_gauge_anim,
    ga_boss_mode, ga_boss_count, ga_fps_slow, ga_fps_count, ga_xx, ga_yy;
// The dice gauges.
extern game::Var ga_D_gauge, ga_E_gauge, ga_D_gauge_temp, ga_E_gauge_temp, ga_dice_D, ga_dice_E,
    ga_dice_D_anim, ga_dice_E_anim, ga_dice_D_sound, ga_dice_E_sound, ga_atk_plus, ga_dice_anim, ga_count;
// Element colour, recovery glows, display switches, element gauges, surface.
extern game::Var ga_gauge_color_change, ga_obu_effect_count, ga_obu_effect_minus, ga_obu_effect_switch,
    ga_recovery_hp_color, ga_recovery_mp_color, ga_recovery_effect_count, ga_gauge_off, ga_gauge_wind_anim,
    ga_gauge_fire_anim, ga_gauge_wind_count, ga_gauge_fire_count, ga_gauge_wind_life, ga_gauge_fire_life,
    ga_gauge_wind_shake, ga_gauge_fire_shake, ga_gui_surface, ga_gui_yspan, ga_instant_item_alpha,
    ga_instant_item_get;

// --- the input manager's ---------------------------------------------------------------
extern game::Var gai_pause, gai_outpause, gai_outpause_count, gai_ignore_A, gai_systembutton02,
    gai_systembutton_up, gai_systembutton_down, gai_systembutton05_count;

// --- globals ---------------------------------------------------------------------------
extern game::Var gag_exp_list, gag_experience, gag_steam_china, gag_exitem_A, gag_exitem_B, gag_gauge_off,
    gag_hp, gag_mp, gag_hpup, gag_mpup, gag_gold, gag_juel02, gag_juel05, gag_graphic_level,
    gag_extra_round_D, gag_extra_round_E, gag_attribute, gag_txt, gag_language, gag_instant_item,
    gag_skill_total, gag_skilluse, gag_skill, gag_save_temp, gag_extra_equip_B, gag_extra_equip_C, gag_font3,
    gag_font7, gag_font0x, gag_font5x;

// --- other objects' --------------------------------------------------------------------
// The heroine's, the message window's, the tap marker's, the bosses', the
// audio manager's, and those of the pop-ups the gauge makes.
extern game::Var gao_time_decrease, gao_time_paralyze, gao_pause_ivent_count, gao_mouth_water, gao_sw_num,
    gao_bw_num, gao_format_temp, gao_skip_on, gao_tap_count, gao_enemy_hp, gao_enemy_hp_temp, gao_volume_1516,
    gao_display_text, gao_wake_count, gao_out_count, gao_first_color, gao_second_color, gao_color,
    gao_sprite_num, gao_set_index, gao_down_mode, gao_x_span, gao_y_span, gao_cate, gao_ex_color;

// --- built-ins beyond the script library's ---------------------------------------------
extern game::BuiltinVar gab_fps;
extern game::Builtin gaf_event_inherited, gaf_surface_create, gaf_surface_exists, gaf_surface_free,
    gaf_surface_set_target, gaf_surface_reset_target, gaf_draw_clear_alpha, gaf_draw_set_halign,
    gaf_draw_set_colour, gaf_draw_set_alpha, gaf_draw_set_font, gaf_draw_rectangle, gaf_draw_surface,
    gaf_draw_sprite_part, gaf_draw_text, gaf_draw_text_transformed, gaf_draw_text_ext_transformed,
    gaf_string_width, gaf_audio_is_playing, gaf_floor, gaf_min;

// --- helpers ---------------------------------------------------------------------------
constexpr double kGaugeWhite = 16777215;
constexpr double kGaugeBlack = 0;

inline double GaNum(CInstance* self, const VarCell& var) {
    Ev e(self, nullptr);
    return e[var];
}
inline void GaSet(CInstance* self, const VarCell& var, double value) {
    vsl::Set(self, var, vsl::Real(value));
}
inline bool GaOn(CInstance* self, const VarCell& var) {
    Ev e(self, nullptr);
    return vsl::Truthy(e[var]);
}
inline double GaGlobal(const VarCell& var) {
    return game::scripts::Num(vsl::GetGlobal(var));
}
inline void GaSetGlobal(const VarCell& var, double value) {
    vsl::SetGlobal(var, vsl::Real(value));
}
// A variable of the first instance of another object; reading one of an
// object that has none is the runner's runtime error.
inline double GaOf(CInstance* self, int32_t object, const VarCell& var) {
    Ev e(self, nullptr);
    return e.of(object)[var];
}
inline bool GaOnOf(CInstance* self, int32_t object, const VarCell& var) {
    Ev e(self, nullptr);
    return vsl::Truthy(e.of(object)[var]);
}
inline void GaSetOf(int32_t target, const VarCell& var, double value) {
    vsl::SetOf(target, var, vsl::Real(value));
}
inline bool GaExists(CInstance* self, int32_t object) {
    return game::scripts::Exists(self, object);
}
// A sound of the display: not looped, priority 10 unless given.
void GaSound(CInstance* self, double sound, double priority = 10);
// instance_create_depth; answers the new instance's id.
int32_t GaCreate(CInstance* self, double x, double y, double depth, int32_t object);
double GaColour(Ev& e, double r, double g, double b);
// The cut to a whole number that compiled code makes before handing a
// frame, a sprite or a colour component to a built-in.
inline double GaWhole(double x) {
    return std::trunc(x);
}
// draw_sprite and draw_sprite_ext with the frame cut to a whole number.
void GaSprite(Ev& e, double sprite, double frame, double x, double y);
void GaSpriteExt(Ev& e, double sprite, double frame, double x, double y, double xscale, double yscale,
                 double colour, double alpha);
void GaRectangle(Ev& e, double x1, double y1, double x2, double y2);
void GaColourSet(Ev& e, double colour);
void GaAlphaSet(Ev& e, double alpha);
// "0000" + string(value), cut to its last `digits` characters.
ScriptValue GaPadded(Ev& e, const char* zeros, const ScriptValue& value, double digits);

} // namespace game::ui
