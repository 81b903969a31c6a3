// The dice gauges of the status display: gauge D (wind) and gauge E (fire)
// fill from the points the heroine collects, count whole dice of 100,
// announce a gained or lost die, regenerate health with two dice of the
// spirit's element and set the attack multiplier; then the gauge's age,
// the element colour, the emblem's glow and the element gauges' animation
// with its rumble.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;

namespace game::ui::gauge_step_dice {
using namespace game::scripts;

// What differs between the two gauges.
struct Die {
    const game::Var *temp, *fill, *dice, *anim, *sound;
    const game::Var* points;
    double element;
    double markerOffset;
    double gainSprite;
    double panelOffset; // added to the dice for the die panel's frame
    const game::Var *elementAnim, *elementLife;
    double first[3], second[3], text[3];
    double sparkleOffset;
    double sparkleColour;
};
const Die kDice[] = {
    {&D_gauge_temp,
     &D_gauge,
     &dice_D,
     &dice_D_anim,
     &dice_D_sound,
     &extra_round_D,
     0,
     224,
     0,
     0,
     &gauge_wind_anim,
     &gauge_wind_life,
     {0, 255, 255},
     {0, 0, 119},
     {150, 184, 255},
     266,
     1},
    {&E_gauge_temp,
     &E_gauge,
     &dice_E,
     &dice_E_anim,
     &dice_E_sound,
     &extra_round_E,
     1,
     351,
     1,
     3,
     &gauge_fire_anim,
     &gauge_fire_life,
     {255, 219, 0},
     {95, 25, 0},
     {255, 148, 53},
     310,
     2},
};

constexpr double kAnnounceAge = 60;
constexpr double kLossSound = 196, kFullSound = 197, kFullSound2 = 198, kDieSound = 199;

double MarkColour(Ev& e, const double (&rgb)[3]) {
    return GaColour(e, rgb[0], rgb[1], rgb[2]);
}

// The announcements stand beside the heroine; without her or her picture
// there is nothing to place them by, so they are left out.
bool HeroinePresent(Ev& e) {
    return Exists(e.self, obj_player) && Exists(e.self, obj_player_vision);
}

void Gain(Ev& e, const Die& g) {
    const double dice = e[*g.dice];
    if (Eq(dice, 2)) {
        GaSound(e, kFullSound);
        GaSound(e, kFullSound2);
        e[*g.elementLife] = 5;
        const int32_t after = GaCreate(e, e.of(obj_player)[bv_x] - 128, e.of(obj_player)[bv_y] - 128,
                                       e.of(obj_player_vision)[bv_depth] - 50, obj_after_effect_ob3);
        e.of(after)[first_color] = MarkColour(e, g.first);
        e.of(after)[second_color] = MarkColour(e, g.second);
        const int32_t text = GaCreate(e, e[xx] + 320, e[yy] + 180 - 88, -500, obj_ui_sprite_font_ob4);
        e.of(text)[display_text] = "level3";
        e.of(text)[color] = MarkColour(e, g.text);
    } else {
        GaSound(e, kDieSound);
    }
    const int32_t panel =
        GaCreate(e, e.of(obj_player)[bv_x], e.of(obj_player)[bv_y] - 80, -500, obj_dice_status);
    e.of(panel)[set_index] = e[*g.dice] + g.panelOffset;
    const int32_t marker =
        GaCreate(e, e[bv_x] + g.markerOffset, e[bv_y] + 28, -1000, obj_level_up_down_status_ob);
    e.of(marker)[sprite_num] = g.gainSprite;
    e[*g.elementAnim] = 1;
}

void Loss(Ev& e, const Die& g) {
    GaSound(e, kLossSound);
    const int32_t marker =
        GaCreate(e, e[bv_x] + g.markerOffset, e[bv_y] + 28, -1000, obj_level_up_down_status_ob);
    e.of(marker)[sprite_num] = 2;
    const int32_t panel =
        GaCreate(e, e.of(obj_player)[bv_x], e.of(obj_player)[bv_y] - 80, -500, obj_dice_status);
    e.of(panel)[down_mode] = 1;
}

// Two dice of the spirit's element: health grows a little every frame, with
// a sparkle every 6 frames while it is below its maximum.
void Regeneration(GaugeStep& e, const Die& g) {
    if ((!e.of(obj_input_task)[ignore_A] || !Exists(e.self, obj_textbox)) && !e.of(obj_player)[mouth_water]) {
        global[hp] += 0.075;
        if (Lt(global[hp], 100 + 10 * global[hpup])) {
            e[recovery_effect_count] += 1;
            if (Lt(e[recovery_hp_color], 1)) {
                e[recovery_hp_color] += 0.05;
                e.of(obj_audio_task)[volume_1516] = 100;
            }
        }
    }
    if (Ge(e[recovery_effect_count], 1)) {
        e[recovery_effect_count] = -5;
        const int32_t sparkle = GaCreate(e, e[bv_x] + g.sparkleOffset, e[bv_y] + 28,
                                         e.of(obj_gauge)[bv_depth] + 5, obj_recovery_effect);
        e.of(sparkle)[x_span] = 0;
        e.of(sparkle)[y_span] = 3;
        e.of(sparkle)[bv_image_blend] = MarkColour(e, g.text);
        e.of(sparkle)[cate] = 0;
        e.of(sparkle)[ex_color] = g.sparkleColour;
    }
}

void OneDie(GaugeStep& e, const Die& g) {
    if (Ge(global[*g.points], 200)) global[*g.points] = 200;
    if (Le(global[*g.points], 0)) global[*g.points] = 0;
    // The shown fill rises a fifth of the gap a frame and drops at once.
    const double points = global[*g.points];
    if (Le(e[*g.temp], points)) {
        e[*g.temp] += (points - e[*g.temp]) * 0.2;
        if (Ge(e[*g.temp], points - 1)) e[*g.temp] = points;
    } else {
        e[*g.temp] = points;
    }
    // Whole dice of the shown fill.
    e[*g.fill] = e[*g.temp];
    double dice = 0;
    for (int32_t twice = 0; twice < 2; ++twice) {
        if (Ge(e[*g.fill], 100)) {
            e[*g.fill] -= 100;
            dice += 1;
        }
    }
    e[*g.dice] = dice;
    if (Lt(e[*g.anim], e[*g.dice])) e[*g.anim] += 1;
    if (Gt(e[*g.anim], e[*g.dice])) e[*g.anim] -= 1;
    // Announcements, silent in the gauge's first 61 unpaused frames.
    if (Lt(e[*g.sound], e[*g.dice])) {
        e[*g.sound] = e[*g.dice];
        if (Gt(e[count], kAnnounceAge) && HeroinePresent(e)) Gain(e, g);
    }
    if (Gt(e[*g.sound], e[*g.dice])) {
        e[*g.sound] = e[*g.dice];
        if (Gt(e[count], kAnnounceAge) && HeroinePresent(e)) Loss(e, g);
    }
    if (Eq(global[attribute], g.element) && Eq(e[*g.dice], 2)) Regeneration(e, g);
}

void ElementAnimation(Ev& e, const VarCell& anim, const VarCell& shake, const VarCell& life,
                      const VarCell& count, double cycle) {
    if (!e[anim]) return;
    e[shake] += 1;
    if (Lt(e[shake], 60)) {
        if (Eq(e[life], 0))
            Own(e).script(vsl_Script_xinput_pad_shake, 0, 0.5, 0.5);
        else
            Own(e).script(vsl_Script_xinput_pad_shake, 0, 1, 1);
    }
    if (Lt(e[count], cycle)) e[count] += 0.5;
    if (Ge(e[count], cycle)) {
        e[count] = 0;
        if (Le(e[life], 0)) {
            e[anim] = 0;
            e[shake] = 0;
        } else {
            e[life] -= 1;
        }
    }
}

} // namespace game::ui::gauge_step_dice

namespace game::ui {

void Gauge_Dice(GaugeStep& e) {
    using namespace game::ui::gauge_step_dice;
    for (const Die& g : kDice)
        OneDie(e, g);
    e[dice_anim] += 1;
    if (Ge(e[dice_anim], 4)) e[dice_anim] = 0;
    const double element = global[attribute];
    if (Eq(element, 0)) e[atk_plus] = 1 + 0.5 * e[dice_D] + 0.5 * global[exitem_A];
    if (Eq(element, 1)) e[atk_plus] = 1 + 0.5 * e[dice_E] + 0.5 * global[exitem_B];
}

// The gauge's age; the element colour at full strength at once for a gauge
// made while the spirit is present, else faded in; the emblem glow's phase.
void Gauge_AgeAndEmblem(GaugeStep& e) {
    using namespace game::ui::gauge_step_dice;
    e[count] += 1;
    const double stepCount = e[count];
    if (Gt(stepCount, 2) && Lt(stepCount, 5)) {
        if (Ge(global[attribute], 0)) e[gauge_color_change] = 1;
    } else if (Ge(global[attribute], 0) && Lt(e[gauge_color_change], 1)) {
        e[gauge_color_change] += 0.01;
    }
    e[obu_effect_count] += 1;
    const double sine = Num(e.script(vsl_Script_sin360, e[obu_effect_count] * 1.5));
    if (Lt(sine, 0)) {
        if (!e[obu_effect_minus]) {
            e[obu_effect_minus] = 1;
            e[obu_effect_switch] += 1;
        }
    } else if (e[obu_effect_minus]) {
        e[obu_effect_minus] = 0;
    }
    if (Ge(e[obu_effect_switch], 2)) e[obu_effect_switch] = 0;
}

void Gauge_ElementAnimations(GaugeStep& e) {
    using namespace game::ui::gauge_step_dice;
    ElementAnimation(e, gauge_wind_anim, gauge_wind_shake, gauge_wind_life, gauge_wind_count, 16);
    ElementAnimation(e, gauge_fire_anim, gauge_fire_shake, gauge_fire_life, gauge_fire_count, 14);
}

} // namespace game::ui
