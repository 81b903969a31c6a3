// The cells and helpers of the status display `gauge` (see gauge_cells.h).
#include "game/ui/gauge_cells.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/system/scripts.h"

namespace game::ui {

// Defines the display's variable and built-in cells once, together with the helpers its drawing
// and sound code calls through. Each helper wraps the caller's event in Own, so the call runs with
// the display as both self and other. Colour and alpha set by GaColourSet and GaAlphaSet stay in
// force for later rectangles and text, so painters put white and 1 back when done. The sprite
// helper with colour and alpha parameters passes its own values instead.
game::Var blacksolid("blacksolid"), item_get_interval("item_get_interval"), window_size("window_size"),
    item_vision_count("item_vision_count"), skillnametemp("skillnametemp"), skilldesctemp("skilldesctemp"),
    skilldesconeline("skilldesconeline"), skilltext_number("skilltext_number"),
    skillname_text("skillname_text"), skilldesc_text("skilldesc_text"), skillname_count("skillname_count"),
    skilldesc_count("skilldesc_count"), skillname_sound("skillname_sound"),
    skilldesc_sound("skilldesc_sound");
game::Var skill_open("skill_open"), skill_change_mode("skill_change_mode"), skill_separate("skill_separate"),
    skill_change_y("skill_change_y"), skill_change_up("skill_change_up"),
    skill_change_down("skill_change_down"), skill_change_up_press("skill_change_up_press"),
    skill_change_down_press("skill_change_down_press");
game::Var experience_temp("experience_temp"), sub_name("sub_name"), time_stop_count("time_stop_count"),
    time_sound("time_sound"), maxstop("maxstop");
game::Var level_up_stop("level_up_stop"), level_up_stop_count("level_up_stop_count"), hp_temp("hp_temp"),
    boss_hp_temp("boss_hp_temp"), hp_impact("hp_impact"), hp_impact_count("hp_impact_count"),
    enemy_hp_impact("enemy_hp_impact"), enemy_hp_impact_count("enemy_hp_impact_count"), boss_hp("boss_hp"),
    impact_gauge_anim("impact_gauge_anim"), boss_count("boss_count"), fps_slow("fps_slow"),
    fps_count("fps_count");
game::Var D_gauge("D_gauge"), E_gauge("E_gauge"), D_gauge_temp("D_gauge_temp"), E_gauge_temp("E_gauge_temp"),
    dice_D_anim("dice_D_anim"), dice_E_anim("dice_E_anim"), dice_D_sound("dice_D_sound"),
    dice_E_sound("dice_E_sound"), dice_anim("dice_anim");
game::Var obu_effect_count("obu_effect_count"), obu_effect_minus("obu_effect_minus"),
    obu_effect_switch("obu_effect_switch"), recovery_effect_count("recovery_effect_count"),
    gauge_wind_anim("gauge_wind_anim"), gauge_fire_anim("gauge_fire_anim"),
    gauge_wind_count("gauge_wind_count"), gauge_fire_count("gauge_fire_count"),
    gauge_wind_life("gauge_wind_life"), gauge_fire_life("gauge_fire_life"),
    gauge_wind_shake("gauge_wind_shake"), gauge_fire_shake("gauge_fire_shake"), gui_yspan("gui_yspan"),
    instant_item_alpha("instant_item_alpha");

game::Var juel02("juel02"), juel05("juel05");

game::Var time_decrease("time_decrease"), time_paralyze("time_paralyze"), mouth_water("mouth_water"),
    volume_1516("volume_1516");

game::BuiltinVar bv_fps("fps");
game::Builtin fn_audio_is_playing("audio_is_playing");

using namespace vsl;

void GaSound(Ev& e, double sound, double priority) {
    Own(e).callIfPresent(game::scripts::fn_audio_play_sound, sound, priority, 0);
}

int32_t GaCreate(Ev& e, double x, double y, double depth, int32_t object) {
    return game::scripts::IdOf(Own(e).call(game::scripts::fn_instance_create_depth, x, y, depth, object));
}

// Cuts each component toward zero before packing, so a blended 223.32 becomes 223. The result
// holds red in the lowest byte: (118, 231, 172) gives 118 + 231 * 256 + 172 * 65536 = 11331446.
double GaColour(Ev& e, double r, double g, double b) {
    return game::scripts::Num(
        Own(e).call(game::scripts::fn_make_colour_rgb, GaWhole(r), GaWhole(g), GaWhole(b)));
}

// Only the frame is cut, so an animation counter may advance in fractions: 12.9 still shows frame
// 12. The position is passed on with its fraction.
void GaSprite(Ev& e, double sprite, double frame, double x, double y) {
    Own(e).call(game::scripts::fn_draw_sprite, sprite, GaWhole(frame), x, y);
}

// The fixed 0 between yscale and colour is the rotation.
void GaSpriteExt(Ev& e, double sprite, double frame, double x, double y, double xscale, double yscale,
                 double colour, double alpha) {
    Own(e).call(game::scripts::fn_draw_sprite_ext, sprite, GaWhole(frame), x, y, xscale, yscale, 0, colour,
                alpha);
}

// The closing 0 asks for a filled rectangle rather than an outline. It is painted in the current
// colour and alpha, so set those first.
void GaRectangle(Ev& e, double x1, double y1, double x2, double y2) {
    Own(e).call(fn_draw_rectangle, x1, y1, x2, y2, 0);
}

void GaColourSet(Ev& e, double colour) {
    Own(e).call(fn_draw_set_colour, colour);
}

void GaAlphaSet(Ev& e, double alpha) {
    Own(e).call(fn_draw_set_alpha, alpha);
}

// With zeros "0000" and digits 4, 37 becomes "000037" and then "0037". A longer number loses its
// leading digits: 12345 comes out as "2345". If zeros is too short to fill the gap, the result has
// fewer than `digits` characters.
ScriptValue GaPadded(Ev& e, const char* zeros, const ScriptValue& value, double digits) {
    const ScriptValue text = Text(zeros) + Own(e).call(game::scripts::fn_string, value);
    return Own(e).script(vsl_Script_string_right, text, digits);
}

} // namespace game::ui
