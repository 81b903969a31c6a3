// The cells and routines the menus share (see menu_common.h).
#include "game/ui/menu_common.h"

#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::menus {

// Defines the cells the menus share and the routines built on them, which keep no state of their
// own. Input runs from a counter of obj_input_task through Fresh into StepChoice, which moves
// select_B, and Glide then draws a position toward that choice. Text runs from a marker through
// FindLine to an index in the global txt, and TextLine reads the lines at offsets from it.
// RereadTexts copies from that same table, so it must run after the new language has been loaded.
game::Var config_V("config_V"), config_H("config_H"), changebutton("changebutton"),
    config_alpha("config_alpha"), config_out("config_out"), setting_out("setting_out"),
    language_temp("language_temp"), volume_temp("volume_temp"), volume_keypress("volume_keypress"),
    vibrate_temp("vibrate_temp"), screen_temp("screen_temp"), vsync_temp("vsync_temp"),
    default_temp("default_temp"), draw_x("draw_x"), draw_y("draw_y"), draw_sprite_i("draw_sprite_i"),
    window_change("window_change"), window_x_temp("window_x_temp"), window_y_temp("window_y_temp"),
    space_4k("space_4k"), settingname("settingname"), config_txt("config_txt");

// goto_ has its underscore because goto is a C++ keyword; the cell itself is still named "goto".
game::Var this_on("this_on"), on_count("on_count"), select_list("select_list"), select_v("select_v"),
    v_up("v_up"), v_down("v_down"), v_space("v_space"), black_fade("black_fade"), goto_("goto"),
    goto_interval("goto_interval"), gameover_alpha("gameover_alpha"), gameover_alpha3("gameover_alpha3");
game::Var select_B("select_B"), rule_x("rule_x"), rule_y("rule_y"), black_slid_alpha("black_slid_alpha"),
    set_manual_num("set_manual_num"), ui_alpha("ui_alpha"), manual_len("manual_len");
game::Var mn_set_manual[6] = {game::Var("set_manual00"), game::Var("set_manual01"),
                              game::Var("set_manual02"), game::Var("set_manual03"),
                              game::Var("set_manual04"), game::Var("set_manual05")};

game::Var press_any_button("press_any_button"), save_layout("save_layout"), actionname("actionname");

game::Var back("back");

game::Var screen("screen"), lang("lang"), isload("isload");

game::Builtin fn_audio_stop_all("audio_stop_all"), fn_display_get_width("display_get_width"),
    fn_draw_triangle("draw_triangle"), fn_mouse_check_button("mouse_check_button"),
    fn_switch_save_data_commit("switch_save_data_commit");
game::BuiltinVar bv_mouse_x("mouse_x"), bv_mouse_y("mouse_y");

// Only tests: the counter stays 1, so a second reader in the same step sees the press too until
// someone writes 2.
bool Fresh(Ev& e, const VarCell& counter) {
    return Eq(e.of(obj_input_task)[counter], 1);
}

void StepChoice(Ev& e, const VarCell& next, const VarCell& previous, double last, double sound) {
    if (Fresh(e, next) && Lt(e[select_B], last)) {
        e[select_B] += 1;
        PlaySound(e, sound);
    }
    // Not an else: with both presses fresh, choice 2 and last 5, the choice goes to 3 and back to
    // 2 with two sounds. At the last choice only this half acts.
    if (Fresh(e, previous) && Gt(e[select_B], 0)) {
        e[select_B] -= 1;
        PlaySound(e, sound);
    }
}

// The four tests run in order, each on the value the one before left. For choice 3 the target is
// 70: from 10 with step 2 and far 8, `at` becomes 12 and, still below 50, then 20. A step up that
// passes the target is taken back by the second test, so `at` lands exactly only when the steps
// add up to the distance.
void Glide(Ev& e, const VarCell& at, double step, double far) {
    const double target = e[select_B] * 20 + 10;
    if (Lt(e[at], target)) e[at] += step;
    if (Gt(e[at], target)) e[at] -= step;
    if (Lt(e[at], target - 20)) e[at] += far;
    if (Gt(e[at], target + 20)) e[at] -= far;
}

void HintPanel(Ev& e, const char* key) {
    constexpr double kHintDepth = -2600;
    const CValue id = e.call(fn_instance_create_depth, e.of(obj_gauge)[xx], e.of(obj_gauge)[yy], kHintDepth,
                             obj_tutorial_text);
    // Written after the creation call, which has already run the panel's Create event, so that
    // event cannot use the key.
    e.of(IdOf(id))[stringserial_H] = Text(key);
}

void Inherited(Ev& e) {
    e.call(fn_event_inherited);
}

double ViewX(Ev& e) {
    return Num(e.call(game::scripts::fn_camera_get_view_x, e[game::scripts::bv_view_camera][0]));
}

double ViewY(Ev& e) {
    return Num(e.call(game::scripts::fn_camera_get_view_y, e[game::scripts::bv_view_camera][0]));
}

double FindLine(Ev& e, const char* marker) {
    return Num(e.script(vsl_Script_array_find, global[txt], Text(marker)));
}

ScriptValue TextLine(double index) {
    const int32_t i = static_cast<int32_t>(index);
    // Guards the final index only. A missing marker gives -1, and -1 + 1 = 0 is a valid line,
    // which is why SettingLabels tests the marker before adding to it.
    if (i < 0 || i >= game::ArrayLength(global[txt])) return Text("");
    return global[txt][i];
}

void SetColour(Ev& e, double colour) {
    e.call(fn_draw_set_colour, colour);
}

void SetAlpha(Ev& e, double alpha) {
    e.call(fn_draw_set_alpha, alpha);
}

void FillRect(Ev& e, double x1, double y1, double x2, double y2) {
    // The closing 0 turns the outline off, so the rectangle is filled in the current colour and
    // alpha.
    e.call(fn_draw_rectangle, x1, y1, x2, y2, 0);
}

void HalfText(Ev& e, double x, double y, const ScriptValue& text) {
    e.call(fn_draw_text_transformed, x, y, text, 0.5, 0.5, 0);
}

bool InTitleRoom(Ev& e) {
    return Eq(e[bv_room], kTitleRoom);
}

void TellOpener(Ev& e, const VarCell& pauseScreenFlag) {
    if (InTitleRoom(e)) {
        if (Exists(e.self, obj_title_c)) e.of(obj_title_c)[back] = 1;
        return;
    }
    if (Exists(e.self, obj_scroll)) e.of(obj_scroll)[pauseScreenFlag] = 1;
    if (Exists(e.self, obj_stage_task)) e.of(obj_stage_task)[blackfade] = 1;
}

ScriptValue SettingLabels(Ev& e) {
    static constexpr const char* kLabels[] = {"language", "volume", "vibrate", "screen", "v-sync", "default"};
    const double f = FindLine(e, "+setting00");
    const auto label = [&](int32_t i) -> game::Value {
        if (Gt(f, 0)) return TextLine(f + 1 + i);
        return Text(kLabels[i]);
    };
    return game::ArrayLiteral({label(0), label(1), label(2), label(3), label(4), label(5)});
}

void RereadTexts(Ev& e) {
    // An open game-setting menu (the one whose apply button loaded the
    // table) draws on in the new language: its row labels, and its help
    // line from where the new table holds it, since the table it was made
    // with may have held it at another place.
    if (Exists(e.self, obj_game_setting_system)) {
        e.of(obj_game_setting_system)[settingname] = SettingLabels(e);
        e.of(obj_game_setting_system)[config_txt] = FindLine(e, "+config00");
    }
    if (Exists(e.self, obj_input_task)) {
        const double f = FindLine(e, "+pause00");
        if (Gt(f, 0)) {
            // The existing array sets how many names are read, so its length never changes here;
            // without the marker the old names stay.
            const int32_t n = game::ArrayLength(e.of(obj_input_task)[actionname]);
            for (int32_t i = 0; i < n; ++i)
                e.of(obj_input_task)[actionname][i] = TextLine(f + 1 + i);
        }
        e.of(obj_input_task)[config_txt] = FindLine(e, "+config00");
    }
    if (Exists(e.self, obj_scroll)) {
        const double p = FindLine(e, "+purchase00");
        e.of(obj_scroll)[txt_rensya] = TextLine(p + 4);
        e.of(obj_scroll)[txt_kougeki] = TextLine(p + 5);
        // Holds an index into the table, as config_txt does, while the two cells above hold the
        // text itself; an index goes stale once the table changes.
        e.of(obj_scroll)[txt_menu] = FindLine(e, "+pause_list");
    }
}

} // namespace game::menus
