// The dice table's Step: the flow. Each step, in order: the table follows
// the view, the message window follows `message_number`, the window fades
// out and switches phase (or the table closes) or fades in (held shut
// while the heroine walks to the counter on the first board of a visit),
// the shown phase takes its input, and the counters and eases the drawing
// reads move on.
#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/gambling.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::gambling_step {

constexpr int32_t kFirstExplanation = 229;
constexpr double kCounterStand = 208;
constexpr double kCounterGap = 94;

// Leaving: the message window closes, a player who never reached the board
// is wished farewell by the host, and the buttons and the table go.
void Leave(Ev& e) {
    if (Exists(e.self, obj_textbox)) e.of(obj_textbox)[out_end] = 1;
    if (Eq(e[game_start_anim], 0)) e.of(obj_ex_mentor02)[abayo] = 1;
    e.call(fn_instance_destroy, obj_gambling_button_ob);
    e.call(fn_instance_destroy);
}

// Every entry into the board starts a new throw: no stakes, no result, the
// player's gold beside the board, the dice at rest, no forced faces.
void ResetBoard(Ev& e) {
    for (int32_t i = 0; i < kCategories; ++i) {
        e[bet_array][i] = 0;
        e[result_array][i] = 0;
    }
    e[atari_count] = 0;
    for (int32_t d = 0; d < 3; ++d)
        e[vision_dice[d]] = 0;
    e[vision_dice_scale] = 0;
    for (const game::Var& count : dice_count)
        e[count] = 0;
    SetVars(e, {{dice_total, 0}, {result_alpha, 0}, {result_count1, 0}, {result_count2, 0}, {result_count3, 0}});
    e[result_array2] = ArrayLiteral({});
    SetVars(e, {{result_total, 0}, {result_total_count, 0}, {result_total_alpha, 0}, {kakutokukingaku, 0},
                {sjk_alpha, 0}, {sjk_count, 0}, {bet_reset, 1}, {gambling_select_C_sound_temp, 0}});
    e[gold_temp] = double(global[gold]);
    for (const game::Var* group : {dice_zpos, dice_gravity, dice_anim, dice_rot_end})
        for (int32_t d = 0; d < 3; ++d)
            e[group[d]] = 0;
    SetVars(e, {{dice_vision_alpha, 0}, {wood_anim, 0}, {history_wake, 0}});
    if (global[debugmode]) {
        for (const game::Var& forced : debug_dice)
            e[forced] = -1;
        e[debugging_code] = "";
    }
}

// The first board of a visit waits for the heroine: she walks left to the
// counter, stands there 60 steps, and on the first visit hears the
// explanation to its end. True while she is on her way (the window stays
// shut).
bool Arrival(Ev& e) {
    if (!Eq(e[gambling_temp], 2) || !Eq(e[game_start_anim], 0)) return false;
    const double counter = e.of(obj_ex_mentor02)[bv_x] + kCounterGap;
    if (Gt(e.of(obj_player)[bv_x], counter)) {
        e.of(obj_input_task)[v_button_left] = 1;
        if (Exists(e.self, obj_textbox)) e.of(obj_textbox)[out_end] = 1;
        return true;
    }
    e.of(obj_player)[bv_x] = counter;
    e.of(obj_player_vision)[sprite_anim] = kCounterStand;
    e[game_start_count] += 1;
    if (Eq(e[game_start_count], 60)) {
        if (!Equal(global[save_temp][kFirstExplanation], Text("1")))
            e.script(vsl_Script_message_create, "#s25");
        else
            e[game_start_anim] = 1;
    }
    if (Ge(e[game_start_count], 60) && Truthy(e.script(vsl_Script_message_end, "#s25"))) {
        global[save_temp][kFirstExplanation] = "1";
        e[game_start_anim] = 1;
    }
    return true;
}

// The fade machine (minigame_front.h) with the table's switch: leaving, or
// the phase asked for, with the board reset on a new entry into it.
void Window(Ev& e) {
    if (Eq(e[window_off], 1)) {
        if (!FadeOut(e)) return;
        if (Lt(e[gambling_cate], 0)) {
            Leave(e);
            return;
        }
        e[window_off] = 0;
        e[gambling_temp] = double(e[gambling_cate]);
        if (Eq(e[gambling_temp], 2) && Eq(e[bet_reset], 0)) ResetBoard(e);
        return;
    }
    const bool arriving = Arrival(e);
    if (Eq(e[gambling_temp], 3) && Gt(e[window_alpha], 0.25)) e[wood_anim] += 1;
    if (!arriving) FadeIn(e);
}

// Asks for the next phase; the fade-out starts on this step.
void Ask(Ev& e, double phase, double sound) {
    e[gambling_cate] = phase;
    e[window_off] = 1;
    PlaySound(e, sound);
}

// The main menu: the rules or play, left and right to choose (two entries
// that wrap), cancel leaves the table.
void MainMenu(Ev& e) {
    e[message_number] = 0;
    if (Pressed(e, systembutton_right_count)) {
        e[gambling_select_A] += 1;
        PlaySound(e, kGambMove);
    }
    if (Pressed(e, systembutton_left_count)) {
        e[gambling_select_A] += -1;
        PlaySound(e, kGambMove);
    }
    WrapPair(e, gambling_select_A);
    if (Pressed(e, systembutton05_count) && Eq(e[gambling_select_A], 0)) {
        Ask(e, 1, kGambOpen);
        e[gambling_select_B] = 0;
        e[rule_x] = 0;
    }
    if (Pressed(e, systembutton05_count) && Eq(e[gambling_select_A], 1)) {
        e[gambling_cate] = 2;
        e[window_off] = 1;
        e[gambling_select_C_x] = 104;
        e[gambling_select_C_y] = 32;
        PlaySound(e, kGambOpen);
        e[bet_reset] = 0;
    }
    if (Pressed(e, systembutton06_count)) Ask(e, -1, kGambBack);
}

// The rules: eight pages turned with left and right, no wrapping; cancel
// goes back to the menu.
void Rules(Ev& e) {
    e[message_number] = 12;
    e[button_alpha] = 0.75 + sin360(e, e[anim] * 3) * 0.25;
    if (Pressed(e, systembutton_right_count) && Lt(e[gambling_select_B], 7)) {
        e[gambling_select_B] += 1;
        PlaySound(e, kGambPage);
    }
    if (Pressed(e, systembutton_left_count) && Gt(e[gambling_select_B], 0)) {
        e[gambling_select_B] += -1;
        PlaySound(e, kGambPage);
    }
    if (Pressed(e, systembutton06_count)) Ask(e, 0, kGambBack);
}

void Input(Ev& e) {
    if (!Eq(e[move_on], 1) || !Eq(e[window_off], 0)) return;
    if (Eq(e[gambling_temp], 0)) MainMenu(e);
    if (Eq(e[gambling_temp], 1)) Rules(e);
    if (Eq(e[gambling_temp], 2)) GamblingBoard(e);
    if (Eq(e[gambling_temp], 3)) GamblingThrow(e);
}

// The dark layer behind the rules, the board once the heroine stands at the
// counter, and the result from step 60 of a throw.
void DarkLayer(Ev& e) {
    const double phase = e[gambling_temp];
    const bool wanted = Eq(phase, 1) || (Eq(phase, 2) && Eq(e[game_start_anim], 1)) ||
                        (Eq(phase, 3) && Ge(e[gambling_count_D], 60));
    if (wanted && Lt(e[black_alpha], 0.75)) e[black_alpha] += 0.05;
    if (!wanted && Gt(e[black_alpha], 0)) e[black_alpha] += -0.05;
}

// The table, one step: following the view, the message, the window, the
// phase's input, then the page scroll, the dark layer, the menu cursor and
// the counters.
extern "C" void vsl_Object_gambling_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    const ScriptValue camera = e[bv_view_camera][0];
    e[bv_x] = Num(e.call(fn_camera_get_view_x, camera));
    e[bv_y] = Num(e.call(fn_camera_get_view_y, camera));
    e.line(2);
    MessageWindow(e);
    e.line(3);
    Window(e);
    e.line(4);
    Input(e);
    e.line(5);
    EasePages(e, e[gambling_select_B]);
    DarkLayer(e);
    if (Eq(e[gambling_temp], 0)) AimMenuCursor(e, gambling_select_A);
    e[anim] += 1;
    EaseCursor(e);
    e[window_shift] = 1 - e[window_alpha];
}

} // namespace game::minigames::gambling_step
