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

namespace game::menus::manual {

using namespace vsl;

Page LookUp(CInstance* self, CInstance* other, int32_t index) {
    const ScriptValue code = Get(self, mn_set_manual_num, index);
    const ScriptValue topic = game::RunScript(
        vsl_Script_string_right, self, other,
        Text("0") + game::RunScript(vsl_Script_string_left, self, other, code, Real(2)), Real(2));
    const ScriptValue page = game::RunScript(
        vsl_Script_string_right, self, other,
        Text("0") + game::RunScript(vsl_Script_string_right, self, other, code, Real(2)), Real(2));
    ScriptValue table = Call(self, other, game::scripts::fn_variable_instance_get,
                             Get(self, game::scripts::bv_id), Text("set_manual") + topic);
    Page out;
    out.topic = game::scripts::Num(game::RunScript(vsl_Script_string_to_round, self, other, topic));
    out.page = game::scripts::Num(game::RunScript(vsl_Script_string_to_round, self, other, page));
    const int32_t p = static_cast<int32_t>(out.page);
    ScriptValue_GetIndexed(&out.sprite, &table, 3 * p);
    ScriptValue_GetIndexed(&out.frame, &table, 3 * p + 1);
    ScriptValue scale;
    ScriptValue_GetIndexed(&scale, &table, 3 * p + 2);
    out.scale = game::scripts::Num(scale);
    return out;
}

double Slide(CInstance* self) {
    return N(self, mn_select_B) * 20 + 10 - N(self, mn_rule_x);
}

} // namespace game::menus::manual

namespace kk_manual_ob {

using namespace vsl;
using namespace game::menus;
using game::scripts::bv_depth;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::Num;

constexpr double kDepth = -2500;
constexpr double kHintDepth = -2600;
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

void FillPictures(CInstance* self) {
    for (int32_t t = 0; t < 6; ++t) {
        Set(self, mn_set_manual[t], game::ArrayLiteral({}));
        for (int32_t p = 0; p < kTopics[t].pages; ++p) {
            Set(self, mn_set_manual[t], Real(kTopics[t].firstSprite + p), 3 * p);
            Set(self, mn_set_manual[t], Real(0), 3 * p + 1);
            Set(self, mn_set_manual[t], Real(kTopics[t].scales[p]), 3 * p + 2);
        }
    }
}

// A hint panel at the status display's corner showing `key`.
void Hint(CInstance* self, CInstance* other, const char* key) {
    const ScriptValue id =
        Call(self, other, game::scripts::fn_instance_create_depth, GetOf(self, obj_gauge, mo_xx),
             GetOf(self, obj_gauge, mo_yy), Real(kHintDepth), Real(obj_tutorial_text));
    SetOf(game::scripts::IdOf(id), mo_stringserial_H, Text(key));
}

// Step 5: the window gone; the pause it asked for released, and the hint
// of the topic list back, or the hint panel closed.
void End(CInstance* self, CInstance* other) {
    if (Eq(N(self, mn_pause), 1)) SetOf(obj_input_task, mi_outpause, Real(0));
    if (Exists(self, obj_manual_launcher)) {
        SetOf(obj_manual_launcher, mn_ui_off, Real(0));
        if (Exists(self, obj_tutorial_text))
            Call(self, other, game::scripts::fn_instance_destroy, Real(obj_tutorial_text));
        Hint(self, other, "#ra50");
    } else if (Exists(self, obj_tutorial_text)) {
        SetOf(obj_tutorial_text, mo_window_off, Real(1));
    }
    Call(self, other, game::scripts::fn_instance_destroy);
}

// Step 4: the fades; the end once closed.
void Fade(CInstance* self, CInstance* other) {
    if (Truthy(Get(self, mn_window_off))) {
        if (Gt(N(self, mn_black_slid_alpha), 0)) Add(self, mn_black_slid_alpha, -0.1);
        if (Gt(N(self, mn_window_alpha), 0))
            Add(self, mn_window_alpha, -0.1);
        else
            End(self, other);
        return;
    }
    if (Lt(N(self, mn_window_alpha), 1)) Add(self, mn_window_alpha, 0.1);
    if (!Gt(N(self, mn_black_slid_alpha), 0.7)) Add(self, mn_black_slid_alpha, 0.1);
}

// Step 9: pages turned and the window closed, once it is fully open.
void Input(CInstance* self, CInstance* other) {
    if (!Ge(N(self, mn_window_alpha), 1)) return;
    const double last = game::ArrayLength(Get(self, mn_set_manual_num)) - 1;
    if (Fresh(self, mi_systembutton_right_count) && Lt(N(self, mn_select_B), last)) {
        Add(self, mn_select_B, 1);
        PlaySound(self, other, kSoundPage);
    }
    if (Fresh(self, mi_systembutton_left_count) && Gt(N(self, mn_select_B), 0)) {
        Add(self, mn_select_B, -1);
        PlaySound(self, other, kSoundPage);
    }
    if (Fresh(self, mi_systembutton06_count)) {
        Put(self, mn_window_off, 1);
        PlaySound(self, other, kSoundBack);
    }
}

// Step 10: the pages move 2 a step toward their place, 4 while far.
void SlidePages(CInstance* self) {
    const double target = N(self, mn_select_B) * 20 + 10;
    if (Lt(N(self, mn_rule_x), target)) Add(self, mn_rule_x, 2);
    if (Gt(N(self, mn_rule_x), target)) Add(self, mn_rule_x, -2);
    if (Lt(N(self, mn_rule_x), target - 20)) Add(self, mn_rule_x, 2);
    if (Gt(N(self, mn_rule_x), target + 20)) Add(self, mn_rule_x, -2);
}

} // namespace kk_manual_ob

// The first page, the game paused unless it already is, the pictures of
// every topic, where each topic's texts start, and no hint panel left over.
void vsl_Object_manual_ob_Create_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_manual_ob_Create_0");
    using namespace kk_manual_ob;
    Put(self, mn_select_B, 0);
    Put(self, mn_rule_x, 10);
    Put(self, mn_anim, 0);
    Put(self, mn_window_alpha, 0);
    Put(self, bv_depth, kDepth);
    Put(self, mn_window_off, 0);
    Set(self, mn_font, Text(kFont));
    Put(self, mn_black_slid_alpha, 0);
    Set(self, mn_set_manual_num, game::ArrayLiteral({Text("0000")}));
    Put(self, mn_pause, 0);
    if (!Truthy(GetOf(self, obj_input_task, mi_pause))) {
        SetOf(obj_input_task, mi_outpause, Real(1));
        Put(self, mn_pause, 1);
    }
    Put(self, mn_count, 0);
    FillPictures(self);
    Set(self, mn_manual, game::ArrayLiteral({}));
    for (int32_t t = 0; t < kTopicMarkers; ++t) {
        const ScriptValue digits =
            game::RunScript(vsl_Script_string_right, self, other,
                            Text("0") + Call(self, other, game::scripts::fn_string, Real(t)), Real(2));
        Set(self, mn_manual,
            game::RunScript(vsl_Script_array_find, self, other, GetGlobal(mg_txt), Text("+manual") + digits),
            t);
    }
    if (Exists(self, obj_tutorial_text))
        Call(self, other, game::scripts::fn_instance_destroy, Real(obj_tutorial_text));
}

// The window's frame: held while the shop or the item banner has the
// screen, else fade, hint, keep the pause, turn pages, slide.
void vsl_Object_manual_ob_Step_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_manual_ob_Step_0");
    using namespace kk_manual_ob;
    if (Exists(self, obj_scroll)) SetOf(obj_scroll, mo_pause_shift, Real(10));
    if (Exists(self, obj_purchase)) {
        SetOf(obj_scroll, mo_pause_shift, Real(10));
        return;
    }
    if (Exists(self, obj_gauge) && Gt(game::scripts::NumOf(self, obj_gauge, mo_item_get_count), 0)) {
        if (Truthy(GetOf(self, obj_gauge, mo_item_close))) {
            SetOf(obj_gauge, mo_blacksolid_item, Real(0));
            Put(self, mn_black_slid_alpha, 0.75);
        }
        return;
    }
    Fade(self, other);
    Add(self, mn_count, 1);
    if (Eq(N(self, mn_count), 1)) Hint(self, other, "#ra62");
    if (Eq(N(self, mn_pause), 1) && !Truthy(GetOf(self, obj_input_task, mi_pause))) {
        SetOf(obj_input_task, mi_outpause, Real(1));
        SetOf(obj_input_task, mi_outpause_count, Real(0));
    }
    Add(self, mn_anim, 1);
    Input(self, other);
    SlidePages(self);
}

// Only the inherited event.
void vsl_Object_manual_ob_PreCreate_0(CInstance* self, CInstance* other) {
    vsl::CFrame frame("vsl_Object_manual_ob_PreCreate_0");
    kk_manual_ob::Inherited(self, other);
}
