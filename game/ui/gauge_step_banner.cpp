// The pick-up banner of the status display: the darkening of the view
// while the game is paused, the banner that holds the game, darkens the
// view and types the item's name and description letter by letter until
// the player confirms, and the list of instant items the heroine carries.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;

namespace game::ui::gauge_step_banner {
using namespace game::scripts;
} // namespace game::ui::gauge_step_banner

namespace game::ui {

namespace {

constexpr double kGaugeTypingSound = 78;

double GaugeLength(CInstance* self, const ScriptValue& text) {
    using namespace game::ui::gauge_step_banner;
    return Num(Call(self, self, fn_string_length, text));
}
ScriptValue GaugeLeft(CInstance* self, const ScriptValue& text, double n) {
    using namespace game::ui::gauge_step_banner;
    return game::RunScript(vsl_Script_string_left, self, self, text, Real(n));
}
double GaugeInstantLength() {
    using namespace game::ui::gauge_step_banner;
    return static_cast<double>(game::ArrayLength(GetGlobal(instant_item)));
}

// The text table's entry of the banner's item: items 20 to 79 share one
// entry per group.
void GaugeFindText(CInstance* self) {
    using namespace game::ui::gauge_step_banner;
    Ev e(self, nullptr);
    double n = GaNum(self, item_sirial);
    if (Ge(n, 20) && Lt(n, 40)) n = 20;
    if (Ge(n, 40) && Lt(n, 60)) n = 40;
    if (Ge(n, 60) && Lt(n, 70)) n = 60;
    if (Ge(n, 70) && Lt(n, 80)) n = 70;
    const ScriptValue digits = game::RunScript(
        vsl_Script_string_right, self, self, Text("00") + Call(self, self, fn_string, Real(n - 1)), Real(2));
    e[skilltext_number] =
        game::RunScript(vsl_Script_array_find, self, self, global[txt].value(), Text("@") + digits);
    const int32_t line = static_cast<int32_t>(GaNum(self, skilltext_number));
    e[skillnametemp] = global[txt][line + 1];
    e[skilldesctemp] = global[txt][line + 2];
}

// The longer line of the description (the second on a tie), which centres
// the block.
void GaugeWidestLine(CInstance* self) {
    using namespace game::ui::gauge_step_banner;
    Ev e(self, nullptr);
    const ScriptValue desc = e[skilldesctemp];
    const double p = Num(Call(self, self, fn_string_pos, Text("*"), desc));
    if (Le(p, 0)) {
        e[skilldesconeline] = desc;
        return;
    }
    const ScriptValue first = GaugeLeft(self, desc, p);
    const ScriptValue second =
        game::RunScript(vsl_Script_string_right, self, self, desc, Real(GaugeLength(self, desc) - p));
    e[skilldesconeline] = Le(GaugeLength(self, first), GaugeLength(self, second)) ? second : first;
}

void GaugeTick(CInstance* self, const VarCell& count, const VarCell& sound) {
    using namespace game::ui::gauge_step_banner;
    Ev e(self, nullptr);
    if (Gt(GaNum(self, count), GaNum(self, sound) + 1)) {
        e[sound] = GaNum(self, sound) + 1;
        GaSound(self, kGaugeTypingSound);
    }
}

// The banner closed: the game goes on (unless the help window holds it)
// and every banner value is back at its start.
void GaugeBannerEnd(CInstance* self) {
    using namespace game::ui::gauge_step_banner;
    Ev e(self, nullptr);
    if (!GaExists(self, obj_manual_ob)) GaSetOf(obj_input_task, outpause, 0);
    for (const game::Var* n : {&texton, &blacksolid, &item_get, &item_sirial, &item_get_count,
                               &blacksolid_item, &window_size, &skilltext_number, &skillname_count,
                               &skilldesc_count, &skillname_sound, &skilldesc_sound, &item_close})
        e[*n] = 0;
    e[skillname_text] = "";
    e[skilldesc_text] = "";
}

} // namespace

void Gauge_PauseDarkening(GaugeStep& s) {
    using namespace game::ui::gauge_step_banner;
    CInstance* self = s.self;
    const bool paused = GaOnOf(self, obj_input_task, pause_);
    if (paused) {
        if (!GaOnOf(self, obj_input_task, outpause) && Lt(GaNum(self, blacksolid), 50))
            GaSet(self, blacksolid, GaNum(self, blacksolid) + 5);
    } else {
        if (!GaOnOf(self, obj_input_task, outpause) && Gt(GaNum(self, blacksolid), 0))
            GaSet(self, blacksolid, GaNum(self, blacksolid) - 5);
    }
}

void Gauge_PickUpBanner(GaugeStep& s) {
    using namespace game::ui::gauge_step_banner;
    CInstance* self = s.self;
    if (GaOn(self, item_get) && Lt(GaNum(self, blacksolid_item), 75) && Ge(GaNum(self, item_get_count), 50)) {
        GaSet(self, blacksolid_item, GaNum(self, blacksolid_item) + 5);
        if (!GaOnOf(self, obj_input_task, outpause)) GaSetOf(obj_input_task, outpause, 1);
    }
    if (!GaOn(self, item_get) && Gt(GaNum(self, blacksolid_item), 0)) {
        GaSet(self, blacksolid_item, GaNum(self, blacksolid_item) - 5);
        if (!GaExists(self, obj_manual_ob) && GaOnOf(self, obj_input_task, outpause))
            GaSetOf(obj_input_task, outpause, 0);
    }
    if (GaOn(self, item_get)) {
        GaSet(self, item_get_count, GaNum(self, item_get_count) + 1);
        if (Ge(GaNum(self, item_get_count), 50) && Gt(GaNum(self, item_get_interval), 0)) {
            GaSet(self, item_get_interval, GaNum(self, item_get_interval) - 1);
            GaSet(self, item_get_count, 49);
        }
        if (!GaOnOf(self, obj_input_task, outpause)) GaSetOf(obj_input_task, outpause, 1);
    } else {
        GaSet(self, item_get_interval, 60);
    }
    if (GaOn(self, item_close) && Gt(GaNum(self, blacksolid_item), 0))
        GaSet(self, blacksolid_item, GaNum(self, blacksolid_item) - 5);
    if (GaOn(self, item_close)) {
        if (Gt(GaNum(self, item_vision_count), 0))
            GaSet(self, item_vision_count, GaNum(self, item_vision_count) - 1);
    } else if (Lt(GaNum(self, item_vision_count), 10)) {
        GaSet(self, item_vision_count, GaNum(self, item_vision_count) + 1);
    }
    if (Eq(GaNum(self, item_get_count), 1)) {
        const int32_t text =
            GaCreate(self, GaNum(self, xx) + 320, GaNum(self, yy) + 180, -500, obj_ui_sprite_font_ob2);
        SetOf(text, display_text, Text("item_get"));
        GaSetOf(text, wake_count, 0);
        GaSetOf(text, out_count, 30);
    }
}

// The banner's text, typed while the window shows it: a confirm completes
// a text still being typed, the next one closes the banner.
void Gauge_SkillText(GaugeStep& s) {
    using namespace game::ui::gauge_step_banner;
    CInstance* self = s.self;
    if (!GaOn(self, texton)) return;
    GaugeFindText(self);
    GaugeWidestLine(self);
    const ScriptValue desc = Get(self, skilldesctemp);
    const double nameLength = GaugeLength(self, Get(self, skillnametemp));
    const double descLength = GaugeLength(self, desc);
    const double lang = GaGlobal(language);
    const double step = (Eq(lang, 1) || Eq(lang, 4) || Eq(lang, 5)) ? 0.5 : 0.25;
    if (Lt(GaNum(self, skillname_count), nameLength))
        GaSet(self, skillname_count, GaNum(self, skillname_count) + step);
    if (Ge(GaNum(self, skillname_count), nameLength) && Lt(GaNum(self, skilldesc_count), descLength))
        GaSet(self, skilldesc_count, GaNum(self, skilldesc_count) + step);

    double tap = 0;
    if (GaExists(self, obj_tap)) tap = GaOf(self, obj_tap, tap_count);
    const bool pressed = Eq(GaOf(self, obj_input_task, systembutton05_count), 1) || Eq(tap, 1);
    if (pressed && Lt(GaNum(self, skillname_count) + GaNum(self, skilldesc_count), nameLength + descLength)) {
        GaSet(self, skillname_count, nameLength);
        GaSet(self, skilldesc_count, descLength);
        GaSet(self, skillname_sound, nameLength + 1);
        GaSet(self, skilldesc_sound, descLength + 1);
        GaSetOf(obj_input_task, systembutton05_count, 2);
        if (GaExists(self, obj_tap)) {
            GaSetOf(obj_tap, tap_count, 2);
            tap = 2;
        }
    }
    Set(self, skillname_text, GaugeLeft(self, Get(self, skillnametemp), GaNum(self, skillname_count)));
    Set(self, skilldesc_text, GaugeLeft(self, desc, GaNum(self, skilldesc_count)));
    GaugeTick(self, skillname_count, skillname_sound);
    GaugeTick(self, skilldesc_count, skilldesc_sound);
    if (Ge(GaNum(self, skilldesc_count), descLength) &&
        (Eq(GaOf(self, obj_input_task, systembutton05_count), 1) || Eq(tap, 1)))
        GaSet(self, item_close, 1);
    if (Le(GaNum(self, window_size), 0) && GaOn(self, item_close)) GaugeBannerEnd(self);
}

// Pairs of kind 0 leave the list one a frame; a picked-up kind adds one to
// its count, or joins the list with count 0.
void Gauge_InstantItems(GaugeStep& s) {
    using namespace game::ui::gauge_step_banner;
    CInstance* self = s.self;
    if (Eq(GaugeInstantLength(), 0)) {
        if (Gt(GaNum(self, instant_item_alpha), 0))
            GaSet(self, instant_item_alpha, GaNum(self, instant_item_alpha) - 0.1);
    } else {
        if (Lt(GaNum(self, instant_item_alpha), 1))
            GaSet(self, instant_item_alpha, GaNum(self, instant_item_alpha) + 0.1);
        for (int32_t i = 0; Lt(i, GaugeInstantLength() / 2); ++i) {
            if (!Eq(Num(GetGlobal(instant_item, 2 * i)), 0)) continue;
            if (Le(GaugeInstantLength(), 2)) {
                SetGlobal(instant_item, game::ArrayLiteral({}));
            } else {
                for (int32_t twice = 0; twice < 2; ++twice)
                    SetGlobal(instant_item,
                              game::RunScript(vsl_Script_array_delete, self, self, GetGlobal(instant_item),
                                              Real(2 * i), Real(GaugeInstantLength())));
            }
        }
    }
    const double kind = GaNum(self, instant_item_get);
    if (!Gt(kind, 0)) return;
    bool found = false;
    for (int32_t i = 0; Lt(i, GaugeInstantLength() / 2); ++i) {
        if (Eq(Num(GetGlobal(instant_item, 2 * i)), kind)) {
            SetGlobal(instant_item, Real(Num(GetGlobal(instant_item, 2 * i + 1)) + 1), 2 * i + 1);
            found = true;
        }
    }
    if (!found) {
        SetGlobal(instant_item, Real(kind), static_cast<int32_t>(GaugeInstantLength()));
        SetGlobal(instant_item, Real(0), static_cast<int32_t>(GaugeInstantLength()));
    }
    GaSet(self, instant_item_get, 0);
}

} // namespace game::ui
