// The pick-up banner of the status display: the darkening of the view
// while the game is paused, the banner that holds the game, darkens the
// view and types the item's name and description letter by letter until
// the player confirms, and the list of instant items the heroine carries.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/gauge_cells.h"
#include "game/ui/gauge_step.h"

using namespace vsl;

namespace game::ui::gauge_step_banner {
using namespace game::scripts;

constexpr double kTypingSound = 78;

double Length(Ev& e, const ScriptValue& text) {
    return Num(Own(e).call(fn_string_length, text));
}
ScriptValue Left(Ev& e, const ScriptValue& text, double n) {
    return Own(e).script(vsl_Script_string_left, text, n);
}
double InstantLength() {
    return static_cast<double>(game::ArrayLength(global[instant_item]));
}

// The text table's entry of the banner's item: items 20 to 79 share one
// entry per group.
void FindText(Ev& e) {
    double n = e[item_sirial];
    if (Ge(n, 20) && Lt(n, 40)) n = 20;
    if (Ge(n, 40) && Lt(n, 60)) n = 40;
    if (Ge(n, 60) && Lt(n, 70)) n = 60;
    if (Ge(n, 70) && Lt(n, 80)) n = 70;
    const ScriptValue digits =
        Own(e).script(vsl_Script_string_right, Text("00") + Own(e).call(fn_string, n - 1), 2);
    e[skilltext_number] = Own(e).script(vsl_Script_array_find, global[txt].value(), Text("@") + digits);
    const int32_t line = static_cast<int32_t>(e[skilltext_number]);
    e[skillnametemp] = global[txt][line + 1];
    e[skilldesctemp] = global[txt][line + 2];
}

// The longer line of the description (the second on a tie), which centres
// the block.
void WidestLine(Ev& e) {
    const ScriptValue desc = e[skilldesctemp];
    const double p = Num(Own(e).call(fn_string_pos, "*", desc));
    if (Le(p, 0)) {
        e[skilldesconeline] = desc;
        return;
    }
    const ScriptValue first = Left(e, desc, p);
    const ScriptValue second = Own(e).script(vsl_Script_string_right, desc, Length(e, desc) - p);
    e[skilldesconeline] = Le(Length(e, first), Length(e, second)) ? second : first;
}

void Tick(Ev& e, const VarCell& count, const VarCell& sound) {
    if (Gt(e[count], e[sound] + 1)) {
        e[sound] += 1;
        GaSound(e, kTypingSound);
    }
}

// The banner closed: the game goes on (unless the help window holds it)
// and every banner value is back at its start.
void BannerEnd(Ev& e) {
    if (!Exists(e.self, obj_manual_ob)) e.of(obj_input_task)[outpause] = 0;
    for (const game::Var* n : {&texton, &blacksolid, &item_get, &item_sirial, &item_get_count,
                               &blacksolid_item, &window_size, &skilltext_number, &skillname_count,
                               &skilldesc_count, &skillname_sound, &skilldesc_sound, &item_close})
        e[*n] = 0;
    e[skillname_text] = "";
    e[skilldesc_text] = "";
}

} // namespace game::ui::gauge_step_banner

namespace game::ui {

void Gauge_PauseDarkening(GaugeStep& e) {
    using namespace game::ui::gauge_step_banner;
    const bool paused = Truthy(e.of(obj_input_task)[pause_]);
    if (paused) {
        if (!e.of(obj_input_task)[outpause] && Lt(e[blacksolid], 50)) e[blacksolid] += 5;
    } else {
        if (!e.of(obj_input_task)[outpause] && Gt(e[blacksolid], 0)) e[blacksolid] -= 5;
    }
}

void Gauge_PickUpBanner(GaugeStep& e) {
    using namespace game::ui::gauge_step_banner;
    if (e[item_get] && Lt(e[blacksolid_item], 75) && Ge(e[item_get_count], 50)) {
        e[blacksolid_item] += 5;
        if (!e.of(obj_input_task)[outpause]) e.of(obj_input_task)[outpause] = 1;
    }
    if (!e[item_get] && Gt(e[blacksolid_item], 0)) {
        e[blacksolid_item] -= 5;
        if (!Exists(e.self, obj_manual_ob) && e.of(obj_input_task)[outpause])
            e.of(obj_input_task)[outpause] = 0;
    }
    if (e[item_get]) {
        e[item_get_count] += 1;
        if (Ge(e[item_get_count], 50) && Gt(e[item_get_interval], 0)) {
            e[item_get_interval] -= 1;
            e[item_get_count] = 49;
        }
        if (!e.of(obj_input_task)[outpause]) e.of(obj_input_task)[outpause] = 1;
    } else {
        e[item_get_interval] = 60;
    }
    if (e[item_close] && Gt(e[blacksolid_item], 0)) e[blacksolid_item] -= 5;
    if (e[item_close]) {
        if (Gt(e[item_vision_count], 0)) e[item_vision_count] -= 1;
    } else if (Lt(e[item_vision_count], 10)) {
        e[item_vision_count] += 1;
    }
    if (Eq(e[item_get_count], 1)) {
        const int32_t text = GaCreate(e, e[xx] + 320, e[yy] + 180, -500, obj_ui_sprite_font_ob2);
        e.of(text)[display_text] = "item_get";
        e.of(text)[wake_count] = 0;
        e.of(text)[out_count] = 30;
    }
}

// The banner's text, typed while the window shows it: a confirm completes
// a text still being typed, the next one closes the banner.
void Gauge_SkillText(GaugeStep& e) {
    using namespace game::ui::gauge_step_banner;
    if (!e[texton]) return;
    FindText(e);
    WidestLine(e);
    const ScriptValue desc = e[skilldesctemp];
    const double nameLength = Length(e, e[skillnametemp]);
    const double descLength = Length(e, desc);
    const double lang = global[language];
    const double step = (Eq(lang, 1) || Eq(lang, 4) || Eq(lang, 5)) ? 0.5 : 0.25;
    if (Lt(e[skillname_count], nameLength)) e[skillname_count] += step;
    if (Ge(e[skillname_count], nameLength) && Lt(e[skilldesc_count], descLength)) e[skilldesc_count] += step;

    double tap = 0;
    if (Exists(e.self, obj_tap)) tap = e.of(obj_tap)[tap_count];
    const bool pressed = Eq(e.of(obj_input_task)[systembutton05_count], 1) || Eq(tap, 1);
    if (pressed && Lt(e[skillname_count] + e[skilldesc_count], nameLength + descLength)) {
        e[skillname_count] = nameLength;
        e[skilldesc_count] = descLength;
        e[skillname_sound] = nameLength + 1;
        e[skilldesc_sound] = descLength + 1;
        e.of(obj_input_task)[systembutton05_count] = 2;
        if (Exists(e.self, obj_tap)) {
            e.of(obj_tap)[tap_count] = 2;
            tap = 2;
        }
    }
    e[skillname_text] = Left(e, e[skillnametemp], e[skillname_count]);
    e[skilldesc_text] = Left(e, desc, e[skilldesc_count]);
    Tick(e, skillname_count, skillname_sound);
    Tick(e, skilldesc_count, skilldesc_sound);
    if (Ge(e[skilldesc_count], descLength) &&
        (Eq(e.of(obj_input_task)[systembutton05_count], 1) || Eq(tap, 1)))
        e[item_close] = 1;
    if (Le(e[window_size], 0) && e[item_close]) BannerEnd(e);
}

// Pairs of kind 0 leave the list one a frame; a picked-up kind adds one to
// its count, or joins the list with count 0.
void Gauge_InstantItems(GaugeStep& e) {
    using namespace game::ui::gauge_step_banner;
    if (Eq(InstantLength(), 0)) {
        if (Gt(e[instant_item_alpha], 0)) e[instant_item_alpha] -= 0.1;
    } else {
        if (Lt(e[instant_item_alpha], 1)) e[instant_item_alpha] += 0.1;
        for (int32_t i = 0; Lt(i, InstantLength() / 2); ++i) {
            if (!Eq(global[instant_item][2 * i], 0)) continue;
            if (Le(InstantLength(), 2)) {
                global[instant_item] = game::ArrayLiteral({});
            } else {
                for (int32_t twice = 0; twice < 2; ++twice)
                    global[instant_item] = Own(e).script(
                        vsl_Script_array_delete, global[instant_item].value(), 2 * i, InstantLength());
            }
        }
    }
    const double kind = e[instant_item_get];
    if (!Gt(kind, 0)) return;
    bool found = false;
    for (int32_t i = 0; Lt(i, InstantLength() / 2); ++i) {
        if (Eq(global[instant_item][2 * i], kind)) {
            global[instant_item][2 * i + 1] = global[instant_item][2 * i + 1] + 1;
            found = true;
        }
    }
    if (!found) {
        global[instant_item][static_cast<int32_t>(InstantLength())] = kind;
        global[instant_item][static_cast<int32_t>(InstantLength())] = 0;
    }
    e[instant_item_get] = 0;
}

} // namespace game::ui
