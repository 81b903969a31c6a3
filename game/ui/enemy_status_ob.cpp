// enemy_status_ob, the plate near the bottom right of the view that names
// the enemy kind the heroine hit last, with its health bar (a delayed red
// part under the green one) and icons for its resistances that are not
// neutral. A hit (`enemy_status`) selects the enemy; the plate slides in,
// stays while the hits go on and slides out 180 steps after the last one.
// It rises over the pause screen (drawn in front of it), over a dialogue
// window of layout kind 5 and with the pause screen's status strip.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/ui/popup_common.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::enemy_status_ob {

using namespace game::effects;

constexpr double kShown = 180, kBar = 168, kNameRoom = 115;
constexpr double kExtension = 311, kMarkers = 312, kFrames = 313;

ScriptValue Neutral() {
    return game::ArrayLiteral({5, 5, 5, 5, 5, 5, 5});
}

// A new kind: its name's key line, "=enemy_" and the kind's last three
// digits. A key that is missing (or on the table's first line) wakes
// nothing; the slide starts again from the edge either way.
void KindChange(Ev& e) {
    e[temp_number] = e[enemy_number];
    const ScriptValue key = Text("=enemy_") + GaPadded(e, "00", e[enemy_number], 3);
    e[txt_num] = Num(e.script(vsl_Script_array_find, global[txt], key));
    DebugLine(e, key);
    if (Gt(e[txt_num], 0)) e[wake] = 1;
    e[wake_count] = 0;
}

// The two bar fractions from the selected enemy.
void Bars(Ev& e) {
    const int32_t enemyId = IdOf(e[enemy]);
    if (Eq(e[vision_count], 0) && enemyId != -1) {
        if (!Exists(e.self, enemyId))
            e[enemy_hp] = 0;
        else if (HasVariable(e.self, enemyId, "attri_array") && HasVariable(e.self, enemyId, "enemy_hp_temp"))
            e[enemy_hp] = e.of(enemyId)[enemy_hp] / e.of(enemyId)[enemy_hp_temp];
    }
    if (enemyId != -1 && Exists(e.self, enemyId))
        e[enemy_hp_red] = HasVariable(e.self, enemyId, "enemy_hp_red")
                              ? e.of(enemyId)[enemy_hp_red] / e.of(enemyId)[enemy_hp_temp]
                              : 0;
}

void Lifts(Ev& e) {
    const bool dialogue =
        Exists(e.self, obj_textbox) && Eq(e.of(obj_textbox)[format_temp], 5) && Lt(6.1 * e[pause_up], 32);
    if (dialogue) {
        if (Lt(e[text_up], 10)) e[text_up] += 10;
    } else if (Gt(e[text_up], 0)) {
        e[text_up] -= 10;
    }
    if (FxPaused(e)) {
        if (Gt(e.of(obj_scroll)[pause_count], 0)) {
            e[vision_count] = 0;
            e[bv_depth] = -2000;
            if (Lt(e[pause_up], 10)) e[pause_up] += 1;
        }
    } else if (Gt(e[pause_up], 0)) {
        e[pause_up] -= 1;
    }
}

void Shown(Ev& e) {
    if (Lt(e[vision_count], kShown) && Lt(e[wake_count], 10)) e[wake_count] += 1;
    Bars(e);
    e[vision_count] += 1;
    if (Ge(e[vision_count], kShown)) {
        if (Gt(e[wake_count], 0))
            e[wake_count] -= 1;
        else
            e[wake] = 0;
    }
    Lifts(e);
}

// How far the pause screen's status strip lifts the plate.
double StatusLift(Ev& e) {
    return Exists(e.self, obj_scroll) ? 103 * e.of(obj_scroll)[status_span] : 0;
}

// The plate's place as an offset from the view's corner.
double OffsetX(Ev& e) {
    return 643 - 19 * e[wake_count];
}
double OffsetY(Ev& e) {
    return 320 - 4.1 * e[pause_up] - 3.2 * e[text_up] - StatusLift(e);
}

// The font of the name, and the plate's widening to the left for a name
// longer than its room; answers the name.
ScriptValue NameAndExtension(Ev& e) {
    e.call(fn_draw_set_font, global[font0x]);
    e.call(fn_draw_set_halign, 0);
    const ScriptValue name = PuTextLine(e[txt_num] + 1);
    const double width = Num(e.call(fn_string_width, name));
    if (Le(e[wake_count], 0))
        e[vison_pluse] = 0;
    else if (Gt(width / 2, kNameRoom))
        e[vison_pluse] = width / 2 - kNameRoom;
    return name;
}

// The band of a resistance: 0 double damage .. 5 immune; -1 neutral or out
// of every band.
int Band(double v) {
    if (Eq(v, 0)) return 5;
    if (Gt(v, 0) && Le(v, 2)) return 4;
    if (Gt(v, 2) && Le(v, 4)) return 3;
    if (Gt(v, 5) && Le(v, 7)) return 2;
    if (Gt(v, 7) && Le(v, 9)) return 1;
    if (Eq(v, 10)) return 0;
    return -1;
}

void HealthBars(Ev& e, double x, double y) {
    if (!Gt(e[enemy_hp], 0)) return;
    if (Gt(e[enemy_hp_red], 0)) {
        const double red = std::trunc(191 + 64 * sin360(e, e[anim] * 45));
        GaColourSet(e, GaColour(e, red, 0, 0));
        GaRectangle(e, x, y + 1, x + kBar * e[enemy_hp_red], y + 2);
        GaColourSet(e, kPuWhite);
    }
    GaColourSet(e, GaColour(e, 118, 231, 172));
    GaRectangle(e, x, y + 1, x + kBar * e[enemy_hp], y + 2);
    GaColourSet(e, kPuWhite);
}

// Icons of the resistances that are not neutral: framed one by one when
// there are three or fewer, packed with markers below when more.
void Resistances(Ev& e, double x, double y) {
    const ScriptValue list = e[attri_array];
    const int32_t length = static_cast<int32_t>(Num(e.call(fn_array_length_1d, list)));
    int32_t shown = 0;
    for (int32_t i = 0; i < length; ++i)
        if (!Eq(e[attri_array][i], 5)) ++shown;
    const bool wide = shown <= 3;
    int32_t j = 0;
    for (int32_t i = 0; i < length; ++i) {
        const int band = Band(e[attri_array][i]);
        if (band < 0) continue;
        if (wide) {
            GaSprite(e, kFrames, band, x + 125 + 14 * j, y + 5);
            GaSprite(e, kMarkers, i + 6, x + 128 + 14 * j, y);
        } else {
            GaSprite(e, kMarkers, i + 6, x + 126 + 8 * j, y + 4);
            GaSprite(e, kMarkers, band, x + 126 + 8 * j, y + 12);
        }
        ++j;
    }
}

// Hidden, nothing selected, every resistance neutral.
extern "C" void vsl_Object_enemy_status_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const game::Var* none : {&enemy, &enemy_number, &temp_number})
        e[*none] = -1;
    for (const game::Var* zero : {&txt_num, &wake, &wake_count, &vision_count, &enemy_hp_red, &pause_up,
                                  &text_up, &vison_pluse, &anim})
        e[*zero] = 0;
    e[enemy_hp] = 1;
    e[attri_array] = Neutral();
}

// The selection's name, the slide, the bars, the timer and the lifts; the
// place relative to the view.
extern "C" void vsl_Object_enemy_status_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_depth] = -500;
    e[bv_image_alpha] = 0.95;
    e[bv_image_blend] = GaColour(e, 128, 128, 128);
    if (!Equal(e[enemy_number], e[temp_number])) KindChange(e);
    if (Eq(e[wake], 1)) {
        Shown(e);
    } else {
        e[vision_count] = 0;
        e[temp_number] = -1;
        e[enemy_number] = -1;
        e[attri_array] = Neutral();
    }
    e[bv_x] = PuViewX(e) + OffsetX(e);
    e[bv_y] = PuViewY(e) + OffsetY(e);
    e[anim] += 1;
}

// The plate with its widening, the bars and the resistance icons.
extern "C" void vsl_Object_enemy_status_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (PuMenuOpen(e)) return;
    NameAndExtension(e);
    const double x = e[bv_x], y = e[bv_y], pluse = e[vison_pluse];
    if (Gt(pluse, 0))
        PuSpritePart(e, kExtension, 0, 0, 0, pluse, 20, x - pluse, y, 1, 1, e[bv_image_blend],
                     e[bv_image_alpha]);
    e.call(fn_draw_self);
    HealthBars(e, x, y);
    Resistances(e, x, y);
}

// The enemy's name at half size, in the GUI layer over everything.
extern "C" void vsl_Object_enemy_status_ob_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (PuMenuOpen(e)) return;
    e[bv_x] = OffsetX(e);
    e[bv_y] = OffsetY(e);
    const ScriptValue name = NameAndExtension(e);
    e.call(fn_draw_text_transformed, e[bv_x] + 4 - e[vison_pluse], e[bv_y] + 6, name, 0.5, 0.5, 0);
}

// Only the inherited event.
KK_EVENT_OF(enemy_status_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::ui::enemy_status_ob
