// manual_launcher, the manual's topic list that the pause screen opens: it
// darkens the view, lists the topics as a column that glides to keep the
// chosen one in the middle, and opens the manual window on the unlocked
// pages of the chosen topic. On opening it brings the unlocked pages up to
// the player's progress (`global.manual`) and puts up its hint panel.
//
// Must stay true: the list waits, faded out, while the manual window is
// open over it (`ui_off`), and ends only after its own fade-out, handing
// the pause screen its menu back.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "game/system/game_values.h"
#include "game/ui/menu_common.h"
#include "game/system/scripts.h"

namespace game::ui::manual_launcher {
using namespace game::scripts;

using namespace vsl;
using namespace game::menus;

constexpr double kDepth = -2400;
constexpr double kWindowDepth = -2500;
constexpr double kPlate = 325, kSideBar = 262, kArrow = 260;
constexpr int32_t kTopicCount = 6;
constexpr int32_t kSlots = 5;

// Every page code of the manual, topic by topic.
const std::vector<std::vector<const char*>>& Topics() {
    static const std::vector<std::vector<const char*>> topics = {
        {"0000", "0001", "0002", "0003", "0004"}, {"0100", "0101", "0102"},
        {"0200", "0201", "0202", "0203", "0204"}, {"0300", "0301", "0302"},
        {"0400", "0401", "0402", "0403"},         {"0500", "0501"},
    };
    return topics;
}

bool Unlocked(Ev& e, const char* code) {
    return Ge(Num(e.script(vsl_Script_array_find, global[manual], Text(code))), 0);
}

// The first unlock rule the player's progress meets: the codes it adds.
std::vector<const char*> RuleCodes() {
    static const char* const kStoryPages[] = {"0000", "0001", "0002", "0100", "0101", "0102",
                                              "0200", "0201", "0202", "0203", "0300", "0301",
                                              "0302", "0400", "0401", "0402", "0403"};
    std::vector<const char*> all;
    for (const auto& topic : Topics())
        all.insert(all.end(), topic.begin(), topic.end());
    const double action = global[exaction], skills = global[skill_total];
    if (Ge(action, 3)) return all;
    if (Ge(action, 2)) {
        std::vector<const char*> out;
        for (const char* c : all)
            if (std::string(c) != "0004") out.push_back(c);
        return out;
    }
    const ScriptValue save = global[save_temp];
    constexpr int32_t kStageFlag = 200;
    if (game::ArrayLength(save) > kStageFlag) {
        const ScriptValue flag = global[save_temp][kStageFlag];
        if (flag.Kind() == VALUE_STRING && Equal(flag, Text("1")))
            return std::vector<const char*>(std::begin(kStoryPages), std::end(kStoryPages));
    }
    if (Ge(skills, 2)) return {"0500", "0501"};
    if (Eq(skills, 1)) return {"0500"};
    return {};
}

// Create step 2 and 3: the rule's codes appended without doubles, and the
// number of topics up to the highest unlocked one.
void Unlock(Ev& e) {
    for (const char* code : RuleCodes())
        if (!Unlocked(e, code)) global[manual][game::ArrayLength(global[manual])] = Text(code);
    double m = 0;
    const int32_t n = game::ArrayLength(global[manual]);
    for (int32_t i = 0; i < n; ++i) {
        const CValue head = e.call(game::scripts::fn_string_copy, global[manual][i], 1, 2);
        const double topic = Num(e.script(vsl_Script_string_to_round, head)) + 1;
        if (Gt(topic, m)) m = topic;
    }
    e[manual_len] = Eq(m, 0) ? 1 : m;
}

// The manual window on the chosen topic's unlocked pages, in order.
void OpenTopic(Ev& e) {
    e.of(obj_input_task)[systembutton05_count] = 2;
    e[ui_off] = 1;
    PlaySound(e, kSoundConfirm);
    const ScriptValue id =
        e.call(game::scripts::fn_instance_create_depth, e[bv_x], e[bv_y], kWindowDepth, obj_manual_ob);
    const double topic = e[select_B];
    if (!(Ge(topic, 0) && Lt(topic, kTopicCount) && topic == std::floor(topic))) return;
    int32_t k = 0;
    for (const char* code : Topics()[static_cast<size_t>(topic)])
        if (Unlocked(e, code)) e.of(game::scripts::IdOf(id))[set_manual_num][k++] = Text(code);
}

// Step 4: the list answers once fully shown.
void Input(Ev& e) {
    if (!Ge(e[window_alpha], 1)) return;
    StepChoice(e, systembutton_down_count, systembutton_up_count, e[manual_len] - 1, kSoundMove);
    if (Fresh(e, systembutton06_count)) {
        e[window_off] = 1;
        PlaySound(e, kSoundBack);
        e.of(obj_input_task)[systembutton06_count] = 2;
    }
    if (Fresh(e, systembutton05_count)) OpenTopic(e);
}

// One drawn slot of the list: its y, grey and alpha.
struct Slot {
    bool shown;
    double topic, y, grey, alpha;
};

Slot SlotAt(Ev& e, int32_t i, double cy) {
    Slot s{};
    s.topic = e[select_B] + 2 - i;
    s.shown = Ge(s.topic, 0) && Lt(s.topic, e[manual_len]);
    const double a = e[ui_alpha] * e[window_alpha];
    const double off = e[select_B] * 20 + 10 - e[rule_y];
    s.y = cy + 2.5 * off - 50 * (i - 2) - 19;
    const double d = std::fabs(cy - 19 - s.y);
    const double g = std::trunc(255 - std::min(d * 2.56, 128.0));
    s.grey = Num(e.call(game::scripts::fn_make_colour_rgb, g, g, g));
    s.alpha = (d * -0.00533333333333333 + 0.8) * a;
    return s;
}

// The list on topic 0, the unlocked pages brought up to date, the hint.
extern "C" void vsl_Object_manual_launcher_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    for (const game::Var* v : {&select_B, &rule_y, &anim, &window_alpha, &window_off, &ui_off, &ui_alpha})
        e[*v] = 0;
    e[bv_depth] = kDepth;
    Unlock(e);
    HintPanel(e, "#ra50");
}

// The list's frame: fades, waiting under the manual window, the buttons,
// the glide.
extern "C" void vsl_Object_manual_launcher_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Exists(self, obj_scroll)) e.of(obj_scroll)[pause_shift] = 10;
    if (Eq(e[window_off], 1)) {
        if (Le(e[window_alpha], 0)) {
            e.call(game::scripts::fn_instance_destroy);
            if (Exists(self, obj_scroll) && e.of(obj_scroll)[ui_off]) {
                e.of(obj_scroll)[ui_off] = 0;
                e.of(obj_input_task)[systembutton06_count] = 2;
            }
            if (Exists(self, obj_tutorial_text)) e.of(obj_tutorial_text)[window_off] = 1;
        } else {
            e[window_alpha] -= 0.1;
        }
    } else {
        if (Lt(e[window_alpha], 1)) e[window_alpha] += 0.1;
        if (Eq(e[ui_off], 0) && Gt(e[window_alpha], e[ui_alpha])) e[ui_alpha] += 0.1;
    }
    if (Eq(e[ui_off], 1)) {
        if (Gt(e[ui_alpha], 0)) e[ui_alpha] -= 0.1;
        return;
    }
    Input(e);
    Glide(e, rule_y, 2.5, 20);
    e[anim] += 1;
}

// The dark backdrop, the row plates and the two side bars in the room.
extern "C" void vsl_Object_manual_launcher_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double cx = ViewX(e) + 320, cy = ViewY(e) + 180;
    const double wa = e[window_alpha], a = e[ui_alpha] * wa;
    SetAlpha(e, wa * 0.8);
    SetColour(e, 0);
    FillRect(e, cx - 325, cy - 185, cx + 325, cy + 185);
    SetColour(e, kWhite);
    SetAlpha(e, 1);
    for (int32_t i = 0; i < kSlots; ++i) {
        const Slot s = SlotAt(e, i, cy);
        if (!s.shown) continue;
        e.call(game::scripts::fn_draw_sprite_ext, kPlate, 0, cx - 84, s.y, 1, 1, 0, s.grey, s.alpha);
    }
    e.script(vsl_Script_draw_nineslice_ext, kSideBar, cx - 232 + 128 * wa, cy - 128, cx - 218 + 128 * wa,
             cy + 128, 0, a);
    e.script(vsl_Script_draw_nineslice_ext, kSideBar, cx + 218 - 128 * wa, cy - 128, cx + 232 - 128 * wa,
             cy + 128, 1, a);
    SetAlpha(e, 1);
}

// The topic titles and the arrows toward further topics.
extern "C" void vsl_Object_manual_launcher_Draw_74(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_set_halign, 1);
    e.call(fn_draw_set_font, global[font5x]);
    for (int32_t i = 0; i < kSlots; ++i) {
        const Slot s = SlotAt(e, i, 180);
        if (!s.shown) continue;
        SetColour(e, s.grey);
        SetAlpha(e, s.alpha);
        const ScriptValue marker = Text("+manual0") + e.call(game::scripts::fn_string, s.topic);
        const double line = Num(e.script(vsl_Script_array_find, global[txt], marker));
        HalfText(e, 320, s.y + 12, TextLine(line + 1));
    }
    const double a = e[ui_alpha] * e[window_alpha];
    const double frameNo = std::trunc(e[anim] * 0.5);
    if (Gt(e[select_B], 0))
        e.call(game::scripts::fn_draw_sprite_ext, kArrow, frameNo, 320, 155, -1, 1, 90, kWhite, a);
    if (Lt(e[select_B], e[manual_len] - 1))
        e.call(game::scripts::fn_draw_sprite_ext, kArrow, frameNo, 320, 205, 1, 1, 90, kWhite, a);
    SetAlpha(e, 1);
    SetColour(e, kWhite);
}

// Only the inherited event.
KK_EVENT_OF(manual_launcher, PreCreate_0, Inherited(e))

} // namespace game::ui::manual_launcher
