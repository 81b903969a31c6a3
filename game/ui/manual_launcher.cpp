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

namespace kk_manual_launcher {

using namespace vsl;
using namespace game::menus;
using game::scripts::bv_depth;
using game::scripts::bv_x;
using game::scripts::bv_y;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::Num;

constexpr double kDepth = -2400;
constexpr double kWindowDepth = -2500;
constexpr double kHintDepth = -2600;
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

bool Unlocked(CInstance* self, CInstance* other, const char* code) {
    return Ge(Num(game::RunScript(vsl_Script_array_find, self, other, GetGlobal(mg_manual), Text(code))), 0);
}

// The first unlock rule the player's progress meets: the codes it adds.
std::vector<const char*> RuleCodes() {
    static const char* const kStoryPages[] = {"0000", "0001", "0002", "0100", "0101", "0102",
                                              "0200", "0201", "0202", "0203", "0300", "0301",
                                              "0302", "0400", "0401", "0402", "0403"};
    std::vector<const char*> all;
    for (const auto& topic : Topics())
        all.insert(all.end(), topic.begin(), topic.end());
    const double action = G(mg_exaction), skills = G(mg_skill_total);
    if (Ge(action, 3)) return all;
    if (Ge(action, 2)) {
        std::vector<const char*> out;
        for (const char* c : all)
            if (std::string(c) != "0004") out.push_back(c);
        return out;
    }
    const ScriptValue save = GetGlobal(mg_save_temp);
    constexpr int32_t kStageFlag = 200;
    if (game::ArrayLength(save) > kStageFlag) {
        const ScriptValue flag = GetGlobal(mg_save_temp, kStageFlag);
        if (flag.Kind() == VALUE_STRING && Equal(flag, Text("1")))
            return std::vector<const char*>(std::begin(kStoryPages), std::end(kStoryPages));
    }
    if (Ge(skills, 2)) return {"0500", "0501"};
    if (Eq(skills, 1)) return {"0500"};
    return {};
}

// Create step 2 and 3: the rule's codes appended without doubles, and the
// number of topics up to the highest unlocked one.
void Unlock(CInstance* self, CInstance* other) {
    for (const char* code : RuleCodes())
        if (!Unlocked(self, other, code))
            SetGlobal(mg_manual, Text(code), game::ArrayLength(GetGlobal(mg_manual)));
    double m = 0;
    const int32_t n = game::ArrayLength(GetGlobal(mg_manual));
    for (int32_t i = 0; i < n; ++i) {
        const ScriptValue head =
            Call(self, other, game::scripts::fn_string_copy, GetGlobal(mg_manual, i), Real(1), Real(2));
        const double topic = Num(game::RunScript(vsl_Script_string_to_round, self, other, head)) + 1;
        if (Gt(topic, m)) m = topic;
    }
    Put(self, mn_manual_len, Eq(m, 0) ? 1 : m);
}

void Hint(CInstance* self, CInstance* other) {
    const ScriptValue id =
        Call(self, other, game::scripts::fn_instance_create_depth, GetOf(self, obj_gauge, mo_xx),
             GetOf(self, obj_gauge, mo_yy), Real(kHintDepth), Real(obj_tutorial_text));
    SetOf(game::scripts::IdOf(id), mo_stringserial_H, Text("#ra50"));
}

// The manual window on the chosen topic's unlocked pages, in order.
void OpenTopic(CInstance* self, CInstance* other) {
    Take(mi_systembutton05_count);
    Put(self, mn_ui_off, 1);
    PlaySound(self, other, kSoundConfirm);
    const ScriptValue id = Call(self, other, game::scripts::fn_instance_create_depth, Get(self, bv_x),
                                Get(self, bv_y), Real(kWindowDepth), Real(obj_manual_ob));
    const double topic = N(self, mn_select_B);
    if (!(Ge(topic, 0) && Lt(topic, kTopicCount) && topic == std::floor(topic))) return;
    int32_t k = 0;
    for (const char* code : Topics()[static_cast<size_t>(topic)])
        if (Unlocked(self, other, code)) SetOf(game::scripts::IdOf(id), mn_set_manual_num, Text(code), k++);
}

// Step 4: the list answers once fully shown.
void Input(CInstance* self, CInstance* other) {
    if (!Ge(N(self, mn_window_alpha), 1)) return;
    if (Fresh(self, mi_systembutton_down_count) && Lt(N(self, mn_select_B), N(self, mn_manual_len) - 1)) {
        Add(self, mn_select_B, 1);
        PlaySound(self, other, kSoundMove);
    }
    if (Fresh(self, mi_systembutton_up_count) && Gt(N(self, mn_select_B), 0)) {
        Add(self, mn_select_B, -1);
        PlaySound(self, other, kSoundMove);
    }
    if (Fresh(self, mi_systembutton06_count)) {
        Put(self, mn_window_off, 1);
        PlaySound(self, other, kSoundBack);
        Take(mi_systembutton06_count);
    }
    if (Fresh(self, mi_systembutton05_count)) OpenTopic(self, other);
}

void Scroll(CInstance* self) {
    const double s = N(self, mn_select_B) * 20 + 10;
    if (Lt(N(self, mn_rule_y), s)) Add(self, mn_rule_y, 2.5);
    if (Gt(N(self, mn_rule_y), s)) Add(self, mn_rule_y, -2.5);
    if (Lt(N(self, mn_rule_y), s - 20)) Add(self, mn_rule_y, 20);
    if (Gt(N(self, mn_rule_y), s + 20)) Add(self, mn_rule_y, -20);
}

} // namespace kk_manual_launcher

namespace game::menus::launcher {

// One drawn slot of the list: its y, grey and alpha.
struct Slot {
    bool shown;
    double topic, y, grey, alpha;
};

Slot SlotAt(CInstance* self, CInstance* other, int32_t i, double cy) {
    using namespace kk_manual_launcher;
    Slot s{};
    s.topic = N(self, mn_select_B) + 2 - i;
    s.shown = Ge(s.topic, 0) && Lt(s.topic, N(self, mn_manual_len));
    const double a = N(self, mn_ui_alpha) * N(self, mn_window_alpha);
    const double off = N(self, mn_select_B) * 20 + 10 - N(self, mn_rule_y);
    s.y = cy + 2.5 * off - 50 * (i - 2) - 19;
    const double d = std::fabs(cy - 19 - s.y);
    const double g = std::trunc(255 - std::min(d * 2.56, 128.0));
    s.grey = Num(Call(self, other, game::scripts::fn_make_colour_rgb, Real(g), Real(g), Real(g)));
    s.alpha = (d * -0.00533333333333333 + 0.8) * a;
    return s;
}

} // namespace game::menus::launcher

// The list on topic 0, the unlocked pages brought up to date, the hint.
void vsl_Object_manual_launcher_Create_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_manual_launcher_Create_0");
    using namespace kk_manual_launcher;
    for (const game::Var* v :
         {&mn_select_B, &mn_rule_y, &mn_anim, &mn_window_alpha, &mn_window_off, &mn_ui_off, &mn_ui_alpha})
        Put(self, *v, 0);
    Put(self, bv_depth, kDepth);
    Unlock(self, other);
    Hint(self, other);
}

// The list's frame: fades, waiting under the manual window, the buttons,
// the glide.
void vsl_Object_manual_launcher_Step_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_manual_launcher_Step_0");
    using namespace kk_manual_launcher;
    if (Exists(self, obj_scroll)) SetOf(obj_scroll, mo_pause_shift, Real(10));
    if (Eq(N(self, mn_window_off), 1)) {
        if (Le(N(self, mn_window_alpha), 0)) {
            Call(self, other, game::scripts::fn_instance_destroy);
            if (Exists(self, obj_scroll) && Truthy(GetOf(self, obj_scroll, mo_ui_off))) {
                SetOf(obj_scroll, mo_ui_off, Real(0));
                Take(mi_systembutton06_count);
            }
            if (Exists(self, obj_tutorial_text)) SetOf(obj_tutorial_text, mo_window_off, Real(1));
        } else {
            Add(self, mn_window_alpha, -0.1);
        }
    } else {
        if (Lt(N(self, mn_window_alpha), 1)) Add(self, mn_window_alpha, 0.1);
        if (Eq(N(self, mn_ui_off), 0) && Gt(N(self, mn_window_alpha), N(self, mn_ui_alpha)))
            Add(self, mn_ui_alpha, 0.1);
    }
    if (Eq(N(self, mn_ui_off), 1)) {
        if (Gt(N(self, mn_ui_alpha), 0)) Add(self, mn_ui_alpha, -0.1);
        return;
    }
    Input(self, other);
    Scroll(self);
    Add(self, mn_anim, 1);
}

// The dark backdrop, the row plates and the two side bars in the room.
void vsl_Object_manual_launcher_Draw_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_manual_launcher_Draw_0");
    using namespace kk_manual_launcher;
    const double cx = ViewX(self, other) + 320, cy = ViewY(self, other) + 180;
    const double wa = N(self, mn_window_alpha), a = N(self, mn_ui_alpha) * wa;
    SetAlpha(self, other, wa * 0.8);
    SetColour(self, other, 0);
    FillRect(self, other, cx - 325, cy - 185, cx + 325, cy + 185);
    SetColour(self, other, kWhite);
    SetAlpha(self, other, 1);
    for (int32_t i = 0; i < kSlots; ++i) {
        const game::menus::launcher::Slot s = game::menus::launcher::SlotAt(self, other, i, cy);
        if (!s.shown) continue;
        Call(self, other, game::scripts::fn_draw_sprite_ext, Real(kPlate), Real(0), Real(cx - 84), Real(s.y),
             Real(1), Real(1), Real(0), Real(s.grey), Real(s.alpha));
    }
    game::RunScript(vsl_Script_draw_nineslice_ext, self, other, Real(kSideBar), Real(cx - 232 + 128 * wa),
                    Real(cy - 128), Real(cx - 218 + 128 * wa), Real(cy + 128), Real(0), Real(a));
    game::RunScript(vsl_Script_draw_nineslice_ext, self, other, Real(kSideBar), Real(cx + 218 - 128 * wa),
                    Real(cy - 128), Real(cx + 232 - 128 * wa), Real(cy + 128), Real(1), Real(a));
    SetAlpha(self, other, 1);
}

// The topic titles and the arrows toward further topics.
void vsl_Object_manual_launcher_Draw_74(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_manual_launcher_Draw_74");
    using namespace kk_manual_launcher;
    Call(self, other, mf_draw_set_halign, Real(1));
    Call(self, other, mf_draw_set_font, GetGlobal(mg_font5x));
    for (int32_t i = 0; i < kSlots; ++i) {
        const game::menus::launcher::Slot s = game::menus::launcher::SlotAt(self, other, i, 180);
        if (!s.shown) continue;
        SetColour(self, other, s.grey);
        SetAlpha(self, other, s.alpha);
        const ScriptValue marker =
            Text("+manual0") + Call(self, other, game::scripts::fn_string, Real(s.topic));
        const double line =
            Num(game::RunScript(vsl_Script_array_find, self, other, GetGlobal(mg_txt), marker));
        HalfText(self, other, 320, s.y + 12, TextLine(line + 1));
    }
    const double a = N(self, mn_ui_alpha) * N(self, mn_window_alpha);
    const ScriptValue frameNo = Real(std::trunc(N(self, mn_anim) * 0.5));
    if (Gt(N(self, mn_select_B), 0))
        Call(self, other, game::scripts::fn_draw_sprite_ext, Real(kArrow), frameNo, Real(320), Real(155),
             Real(-1), Real(1), Real(90), Real(kWhite), Real(a));
    if (Lt(N(self, mn_select_B), N(self, mn_manual_len) - 1))
        Call(self, other, game::scripts::fn_draw_sprite_ext, Real(kArrow), frameNo, Real(320), Real(205),
             Real(1), Real(1), Real(90), Real(kWhite), Real(a));
    SetAlpha(self, other, 1);
    SetColour(self, other, kWhite);
}

// Only the inherited event.
void vsl_Object_manual_launcher_PreCreate_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_manual_launcher_PreCreate_0");
    kk_manual_launcher::Inherited(self, other);
}
