// manual_ob, the manual window: the pages of its `set_manual_num` one at a
// time, turned with left and right and sliding into place, closed with
// cancel. It pauses play through the input manager's outside pause unless
// the pause screen already holds the game, stands still while the shop is
// open or the status display's item banner runs, and brings its hint panel
// with it.
//
// Must stay true: the window ends only at the end of its own closing fade,
// and releases the pause only when it asked for it.
#include <cmath>

#include "game/system/game_values.h"
#include "game/ui/manual_ob.h"
#include "game/system/scripts.h"

namespace game::menus::manual_pages {

using namespace vsl;

Page LookUp(Ev& e, int32_t index) {
    const ScriptValue code = e[set_manual_num][index];
    const ScriptValue topic =
        e.script(vsl_Script_string_right, Text("0") + e.script(vsl_Script_string_left, code, 2), 2);
    const ScriptValue page =
        e.script(vsl_Script_string_right, Text("0") + e.script(vsl_Script_string_right, code, 2), 2);
    ScriptValue table =
        e.call(game::scripts::fn_variable_instance_get, e[game::scripts::bv_id], Text("set_manual") + topic);
    Page out;
    out.topic = game::scripts::Num(e.script(vsl_Script_string_to_round, topic));
    out.page = game::scripts::Num(e.script(vsl_Script_string_to_round, page));
    const int32_t p = static_cast<int32_t>(out.page);
    ScriptValue_GetIndexed(&out.sprite, &table, 3 * p);
    ScriptValue_GetIndexed(&out.frame, &table, 3 * p + 1);
    ScriptValue scale;
    ScriptValue_GetIndexed(&scale, &table, 3 * p + 2);
    out.scale = game::scripts::Num(scale);
    return out;
}

double Slide(Ev& e) {
    return e[select_B] * 20 + 10 - e[rule_x];
}

} // namespace game::menus::manual_pages

namespace game::ui::manual_ob {
using namespace game::scripts;

using namespace vsl;
using namespace game::menus;

constexpr double kDepth = -2500;
constexpr const char* kFont = "0123456789abcdefghijklmnopqrstuvwxyz/-+ ";
constexpr int32_t kTopicMarkers = 7;

// The picture of every page: sprites from 948 on, one topic after another.
struct Topic {
    int32_t pages;
    double firstSprite;
    double scales[5];
};
constexpr Topic kTopics[6] = {
    {5, 948, {1, 1, 1, 1, 1}}, {3, 953, {0.222222222222222, 0.444444444444444, 0.5}},
    {5, 956, {1, 1, 1, 1, 1}}, {3, 961, {1, 1, 1}},
    {4, 964, {1, 1, 1, 1}},    {2, 968, {1, 1}},
};

void FillPictures(Ev& e) {
    for (int32_t t = 0; t < 6; ++t) {
        e[mn_set_manual[t]] = game::ArrayLiteral({});
        for (int32_t p = 0; p < kTopics[t].pages; ++p) {
            e[mn_set_manual[t]][3 * p] = kTopics[t].firstSprite + p;
            e[mn_set_manual[t]][3 * p + 1] = 0;
            e[mn_set_manual[t]][3 * p + 2] = kTopics[t].scales[p];
        }
    }
}

// Step 5: the window gone; the pause it asked for released, and the hint
// of the topic list back, or the hint panel closed.
void End(Ev& e) {
    if (Eq(e[pause_], 1)) e.of(obj_input_task)[outpause] = 0;
    if (Exists(e.self, obj_manual_launcher)) {
        e.of(obj_manual_launcher)[ui_off] = 0;
        if (Exists(e.self, obj_tutorial_text)) e.call(game::scripts::fn_instance_destroy, obj_tutorial_text);
        HintPanel(e, "#ra50");
    } else if (Exists(e.self, obj_tutorial_text)) {
        e.of(obj_tutorial_text)[window_off] = 1;
    }
    e.call(game::scripts::fn_instance_destroy);
}

// Step 4: the fades; the end once closed.
void Fade(Ev& e) {
    if (e[window_off]) {
        if (Gt(e[black_slid_alpha], 0)) e[black_slid_alpha] -= 0.1;
        if (Gt(e[window_alpha], 0))
            e[window_alpha] -= 0.1;
        else
            End(e);
        return;
    }
    if (Lt(e[window_alpha], 1)) e[window_alpha] += 0.1;
    if (!Gt(e[black_slid_alpha], 0.7)) e[black_slid_alpha] += 0.1;
}

// Step 9: pages turned and the window closed, once it is fully open.
void Input(Ev& e) {
    if (!Ge(e[window_alpha], 1)) return;
    const double last = game::ArrayLength(e[set_manual_num]) - 1;
    StepChoice(e, systembutton_right_count, systembutton_left_count, last, kSoundPage);
    if (Fresh(e, systembutton06_count)) {
        e[window_off] = 1;
        PlaySound(e, kSoundBack);
    }
}

// The first page, the game paused unless it already is, the pictures of
// every topic, where each topic's texts start, and no hint panel left over.
extern "C" void vsl_Object_manual_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[select_B] = 0;
    e[rule_x] = 10;
    e[anim] = 0;
    e[window_alpha] = 0;
    e[bv_depth] = kDepth;
    e[window_off] = 0;
    e[font] = Text(kFont);
    e[black_slid_alpha] = 0;
    e[set_manual_num] = game::ArrayLiteral({Text("0000")});
    e[pause_] = 0;
    if (!e.of(obj_input_task)[pause_]) {
        e.of(obj_input_task)[outpause] = 1;
        e[pause_] = 1;
    }
    e[count] = 0;
    FillPictures(e);
    e[manual] = game::ArrayLiteral({});
    for (int32_t t = 0; t < kTopicMarkers; ++t) {
        const ScriptValue digits =
            e.script(vsl_Script_string_right, Text("0") + e.call(game::scripts::fn_string, t), 2);
        e[manual][t] = e.script(vsl_Script_array_find, global[txt], Text("+manual") + digits);
    }
    if (Exists(self, obj_tutorial_text)) e.call(game::scripts::fn_instance_destroy, obj_tutorial_text);
}

// The window's frame: held while the shop or the item banner has the
// screen, else fade, hint, keep the pause, turn pages, slide.
extern "C" void vsl_Object_manual_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Exists(self, obj_scroll)) e.of(obj_scroll)[pause_shift] = 10;
    if (Exists(self, obj_purchase)) {
        e.of(obj_scroll)[pause_shift] = 10;
        return;
    }
    if (Exists(self, obj_gauge) && Gt(e.of(obj_gauge)[item_get_count], 0)) {
        if (e.of(obj_gauge)[item_close]) {
            e.of(obj_gauge)[blacksolid_item] = 0;
            e[black_slid_alpha] = 0.75;
        }
        return;
    }
    Fade(e);
    e[count] += 1;
    if (Eq(e[count], 1)) HintPanel(e, "#ra62");
    if (Eq(e[pause_], 1) && !e.of(obj_input_task)[pause_]) {
        e.of(obj_input_task)[outpause] = 1;
        e.of(obj_input_task)[outpause_count] = 0;
    }
    e[anim] += 1;
    Input(e);
    Glide(e, rule_x, 2, 2); // 2 a step toward their place, 4 while far
}

// Only the inherited event.
KK_EVENT_OF(manual_ob, PreCreate_0, Inherited(e))

} // namespace game::ui::manual_ob
