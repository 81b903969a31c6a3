// enemy_status_ob, the plate near the bottom right of the view that names
// the enemy kind the heroine hit last, with its health bar (a delayed red
// part under the green one) and icons for its resistances that are not
// neutral. A hit (`enemy_status`) selects the enemy; the plate slides in,
// stays while the hits go on and slides out 180 steps after the last one.
// It rises over the pause screen (drawn in front of it), over a dialogue
// window of layout kind 5 and with the pause screen's status strip.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/ui/popup_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::ui;

namespace kk_enemy_status_ob {

constexpr double kShown = 180, kBar = 168, kNameRoom = 115;
constexpr double kExtension = 311, kMarkers = 312, kFrames = 313;

ScriptValue Neutral() {
    return game::ArrayLiteral({Real(5), Real(5), Real(5), Real(5), Real(5), Real(5), Real(5)});
}

// A new kind: its name's key line, "=enemy_" and the kind's last three
// digits. A key that is missing (or on the table's first line) wakes
// nothing; the slide starts again from the edge either way.
void KindChange(CInstance* self, CInstance* other) {
    Set(self, pu_temp_number, Get(self, pu_enemy_number));
    const ScriptValue key = Text("=enemy_") + GaPadded(self, "00", Get(self, pu_enemy_number), 3);
    FxPut(self, pu_txt_num,
          Num(game::RunScript(vsl_Script_array_find, self, other, GetGlobal(pug_txt), key)));
    DebugLine(self, key);
    if (Gt(FxGet(self, pu_txt_num), 0)) FxPut(self, pu_wake, 1);
    FxPut(self, pu_wake_count, 0);
}

// The two bar fractions from the selected enemy.
void Bars(CInstance* self, CInstance* other) {
    const int32_t enemy = IdOf(Get(self, pu_enemy));
    if (Eq(FxGet(self, pu_vision_count), 0) && enemy != -1) {
        if (!Exists(self, enemy))
            FxPut(self, pu_enemy_hp, 0);
        else if (HasVariable(self, enemy, "attri_array") && HasVariable(self, enemy, "enemy_hp_temp"))
            FxPut(self, pu_enemy_hp, NumOf(self, enemy, pu_enemy_hp) / NumOf(self, enemy, pu_enemy_hp_temp));
    }
    if (enemy != -1 && Exists(self, enemy))
        FxPut(self, pu_enemy_hp_red,
              HasVariable(self, enemy, "enemy_hp_red")
                  ? NumOf(self, enemy, pu_enemy_hp_red) / NumOf(self, enemy, pu_enemy_hp_temp)
                  : 0);
}

void Lifts(CInstance* self, CInstance* other) {
    const bool dialogue = Exists(self, obj_textbox) && Eq(NumOf(self, obj_textbox, puo_format_temp), 5) &&
                          Lt(6.1 * FxGet(self, pu_pause_up), 32);
    if (dialogue) {
        if (Lt(FxGet(self, pu_text_up), 10)) FxAdd(self, pu_text_up, 10);
    } else if (Gt(FxGet(self, pu_text_up), 0)) {
        FxAdd(self, pu_text_up, -10);
    }
    if (FxPaused(self, other)) {
        if (Gt(NumOf(self, obj_scroll, puo_pause_count), 0)) {
            FxPut(self, pu_vision_count, 0);
            FxPut(self, bv_depth, -2000);
            if (Lt(FxGet(self, pu_pause_up), 10)) FxAdd(self, pu_pause_up, 1);
        }
    } else if (Gt(FxGet(self, pu_pause_up), 0)) {
        FxAdd(self, pu_pause_up, -1);
    }
}

void Shown(CInstance* self, CInstance* other) {
    if (Lt(FxGet(self, pu_vision_count), kShown) && Lt(FxGet(self, pu_wake_count), 10))
        FxAdd(self, pu_wake_count, 1);
    Bars(self, other);
    FxAdd(self, pu_vision_count, 1);
    if (Ge(FxGet(self, pu_vision_count), kShown)) {
        if (Gt(FxGet(self, pu_wake_count), 0))
            FxAdd(self, pu_wake_count, -1);
        else
            FxPut(self, pu_wake, 0);
    }
    Lifts(self, other);
}

// How far the pause screen's status strip lifts the plate.
double StatusLift(CInstance* self) {
    return Exists(self, obj_scroll) ? 103 * NumOf(self, obj_scroll, puo_status_span) : 0;
}

// The plate's place as an offset from the view's corner.
double OffsetX(CInstance* self) {
    return 643 - 19 * FxGet(self, pu_wake_count);
}
double OffsetY(CInstance* self) {
    return 320 - 4.1 * FxGet(self, pu_pause_up) - 3.2 * FxGet(self, pu_text_up) - StatusLift(self);
}

// The font of the name, and the plate's widening to the left for a name
// longer than its room; answers the name.
ScriptValue NameAndExtension(CInstance* self, CInstance* other) {
    Call(self, other, gaf_draw_set_font, GetGlobal(pug_font0x));
    Call(self, other, gaf_draw_set_halign, Real(0));
    const ScriptValue name = PuTextLine(FxGet(self, pu_txt_num) + 1);
    const double width = Num(Call(self, other, gaf_string_width, name));
    if (Le(FxGet(self, pu_wake_count), 0))
        FxPut(self, pu_vison_pluse, 0);
    else if (Gt(width / 2, kNameRoom))
        FxPut(self, pu_vison_pluse, width / 2 - kNameRoom);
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

void HealthBars(CInstance* self, CInstance* other, double x, double y) {
    if (!Gt(FxGet(self, pu_enemy_hp), 0)) return;
    if (Gt(FxGet(self, pu_enemy_hp_red), 0)) {
        const double red = std::trunc(191 + 64 * FxSin360(self, other, FxGet(self, pu_anim) * 45));
        GaColourSet(self, GaColour(self, red, 0, 0));
        GaRectangle(self, x, y + 1, x + kBar * FxGet(self, pu_enemy_hp_red), y + 2);
        GaColourSet(self, kPuWhite);
    }
    GaColourSet(self, GaColour(self, 118, 231, 172));
    GaRectangle(self, x, y + 1, x + kBar * FxGet(self, pu_enemy_hp), y + 2);
    GaColourSet(self, kPuWhite);
}

// Icons of the resistances that are not neutral: framed one by one when
// there are three or fewer, packed with markers below when more.
void Resistances(CInstance* self, CInstance* other, double x, double y) {
    const ScriptValue list = Get(self, pu_attri_array);
    const int32_t length = static_cast<int32_t>(Num(Call(self, other, fn_array_length_1d, list)));
    int32_t shown = 0;
    for (int32_t i = 0; i < length; ++i)
        if (!Eq(Num(Get(self, pu_attri_array, i)), 5)) ++shown;
    const bool wide = shown <= 3;
    int32_t j = 0;
    for (int32_t i = 0; i < length; ++i) {
        const int band = Band(Num(Get(self, pu_attri_array, i)));
        if (band < 0) continue;
        if (wide) {
            GaSprite(self, kFrames, band, x + 125 + 14 * j, y + 5);
            GaSprite(self, kMarkers, i + 6, x + 128 + 14 * j, y);
        } else {
            GaSprite(self, kMarkers, i + 6, x + 126 + 8 * j, y + 4);
            GaSprite(self, kMarkers, band, x + 126 + 8 * j, y + 12);
        }
        ++j;
    }
}

} // namespace kk_enemy_status_ob

// Hidden, nothing selected, every resistance neutral.
void vsl_Object_enemy_status_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_enemy_status_ob_Create_0");
    for (const game::Var* none : {&pu_enemy, &pu_enemy_number, &pu_temp_number})
        FxPut(self, *none, -1);
    for (const game::Var* zero : {&pu_txt_num, &pu_wake, &pu_wake_count, &pu_vision_count, &pu_enemy_hp_red,
                                  &pu_pause_up, &pu_text_up, &pu_vison_pluse, &pu_anim})
        FxPut(self, *zero, 0);
    FxPut(self, pu_enemy_hp, 1);
    Set(self, pu_attri_array, kk_enemy_status_ob::Neutral());
}

// The selection's name, the slide, the bars, the timer and the lifts; the
// place relative to the view.
void vsl_Object_enemy_status_ob_Step_0(CInstance* self, CInstance* other) {
    using namespace kk_enemy_status_ob;
    CFrame frame("vsl_Object_enemy_status_ob_Step_0");
    FxPut(self, bv_depth, -500);
    FxPut(self, bv_image_alpha, 0.95);
    FxPut(self, bv_image_blend, GaColour(self, 128, 128, 128));
    if (!Equal(Get(self, pu_enemy_number), Get(self, pu_temp_number))) KindChange(self, other);
    if (Eq(FxGet(self, pu_wake), 1)) {
        Shown(self, other);
    } else {
        FxPut(self, pu_vision_count, 0);
        FxPut(self, pu_temp_number, -1);
        FxPut(self, pu_enemy_number, -1);
        Set(self, pu_attri_array, Neutral());
    }
    FxPut(self, bv_x, PuViewX(self, other) + OffsetX(self));
    FxPut(self, bv_y, PuViewY(self, other) + OffsetY(self));
    FxAdd(self, pu_anim, 1);
}

// The plate with its widening, the bars and the resistance icons.
void vsl_Object_enemy_status_ob_Draw_0(CInstance* self, CInstance* other) {
    using namespace kk_enemy_status_ob;
    CFrame frame("vsl_Object_enemy_status_ob_Draw_0");
    if (PuMenuOpen(self)) return;
    NameAndExtension(self, other);
    const double x = FxGet(self, bv_x), y = FxGet(self, bv_y), pluse = FxGet(self, pu_vison_pluse);
    if (Gt(pluse, 0))
        PuSpritePart(self, kExtension, 0, 0, 0, pluse, 20, x - pluse, y, 1, 1, FxGet(self, bv_image_blend),
                     FxGet(self, bv_image_alpha));
    Call(self, other, puf_draw_self);
    HealthBars(self, other, x, y);
    Resistances(self, other, x, y);
}

// The enemy's name at half size, in the GUI layer over everything.
void vsl_Object_enemy_status_ob_Draw_74(CInstance* self, CInstance* other) {
    using namespace kk_enemy_status_ob;
    CFrame frame("vsl_Object_enemy_status_ob_Draw_74");
    if (PuMenuOpen(self)) return;
    FxPut(self, bv_x, OffsetX(self));
    FxPut(self, bv_y, OffsetY(self));
    const ScriptValue name = NameAndExtension(self, other);
    Call(self, other, gaf_draw_text_transformed, Real(FxGet(self, bv_x) + 4 - FxGet(self, pu_vison_pluse)),
         Real(FxGet(self, bv_y) + 6), name, Real(0.5), Real(0.5), Real(0));
}

// Only the inherited event.
void vsl_Object_enemy_status_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_enemy_status_ob_PreCreate_0");
    FxPreCreate(self, other);
}
