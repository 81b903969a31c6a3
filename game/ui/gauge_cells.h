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

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

namespace game::ui {

using namespace game::scripts;

// --- gauge's own variables -------------------------------------------------------------
// The pick-up banner and its text.
extern game::Var blacksolid, item_get_interval, window_size, item_vision_count, skillnametemp, skilldesctemp,
    skilldesconeline, skilltext_number, skillname_text, skilldesc_text, skillname_count, skilldesc_count,
    skillname_sound, skilldesc_sound;
// The skill selector.
extern game::Var skill_open, skill_change_mode, skill_separate, skill_change_y, skill_change_up,
    skill_change_down, skill_change_up_press, skill_change_down_press;
// Level, flash, captions, time stop.
extern game::Var experience_temp, sub_name, time_stop_count, time_sound, maxstop;
// Health, magic and boss bars, the frame-rate watch, the view corner.
extern game::Var level_up_stop, level_up_stop_count, hp_temp, boss_hp_temp, hp_impact, hp_impact_count,
    enemy_hp_impact, enemy_hp_impact_count, boss_hp, impact_gauge_anim, boss_count, fps_slow, fps_count;
// The dice gauges.
extern game::Var D_gauge, E_gauge, D_gauge_temp, E_gauge_temp, dice_D_anim, dice_E_anim, dice_D_sound,
    dice_E_sound, dice_anim;
// Element colour, recovery glows, display switches, element gauges, surface.
extern game::Var obu_effect_count, obu_effect_minus, obu_effect_switch, recovery_effect_count,
    gauge_wind_anim, gauge_fire_anim, gauge_wind_count, gauge_fire_count, gauge_wind_life, gauge_fire_life,
    gauge_wind_shake, gauge_fire_shake, gui_yspan, instant_item_alpha;

// --- the input manager's ---------------------------------------------------------------

// --- globals ---------------------------------------------------------------------------
extern game::Var juel02, juel05;

// --- other objects' --------------------------------------------------------------------
// The heroine's, the message window's, the tap marker's, the bosses', the
// audio manager's, and those of the pop-ups the gauge makes.
extern game::Var time_decrease, time_paralyze, mouth_water, volume_1516;

// --- built-ins beyond the script library's ---------------------------------------------
extern game::BuiltinVar bv_fps;
extern game::Builtin fn_audio_is_playing;

// --- helpers ---------------------------------------------------------------------------
constexpr double kGaugeWhite = 16777215;
constexpr double kGaugeBlack = 0;

// The display's own context: self, and self again as other, as its
// drawing calls, its scripts and its sounds run.
inline Ev Own(const Ev& e) {
    return Ev(e.self, e.self);
}

// A sound of the display: not looped, priority 10 unless given.
void GaSound(Ev& e, double sound, double priority = 10);
// instance_create_depth; answers the new instance's id.
int32_t GaCreate(Ev& e, double x, double y, double depth, int32_t object);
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
