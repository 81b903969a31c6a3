// arc_test_front_vision: the archery booth's front screen. It keeps the
// menu (how to play on the left, start on the right) with its message and
// its seven how-to-play pages, the running score with its rolling counter,
// the combo, the hit statistics and hit list that the targets and arrows
// write, the multi-hit announcements and the results' timing. Its drawing
// is arc_test_front_vision_draw.cpp (room space) and _gui.cpp (the texts).
//
// Must stay true: a paused step changes only the score display's fade;
// points reach the score only through the score pop-ups and the booth's
// bonuses, and every step of a combo is worth 25; the menu steps run only
// while the booth exists.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/arc_test_cells.h"
#include "game/minigames/minigame_front.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::arc_test_front_vision {
using namespace game::minigames::archery;

game::Builtin fn_audio_stop_sound("audio_stop_sound");

constexpr int32_t kBooth = obj_arc_test_ob;

// The recorded hits' strip places, the results' drop-in and the accuracy.
void RecordedHits(Ev& e) {
    const double g = Exists(e.self, kBooth) ? e.of(kBooth)[game_over_count] : 0.0;
    const double hits = e[target_max];
    if (Eq(g, 200))
        for (int32_t i = 0; Lt(i, hits); ++i)
            e[target_array][8 * i + 6] = -50;
    if (!Gt(hits, 0)) return;
    double sum = 0;
    for (int32_t i = 0; Lt(i, hits); ++i) {
        if (Lt(e[target_array][8 * i + 5], 20 * i)) e[target_array][8 * i + 5] += 4;
        if (Lt(g, 200)) {
            if (Lt(e[target_array][8 * i + 6], 0)) e[target_array][8 * i + 6] += 5;
        } else if (Lt(i, (g - 200) * 0.25) && Lt(e[target_array][8 * i + 6], 0)) {
            e[target_array][8 * i + 6] += 5;
        }
        sum += 100 - Num(e.call(fn_floor, std::fabs(e[target_array][8 * i]) * 3.84615384615385));
    }
    if (Lt(g, 200)) e[bull_hit] = sum / hits;
}

// The combo climbs by one a step, 25 points each; a broken combo drops
// what it had not counted yet.
void Combo(Ev& e) {
    if (Lt(e[combo_temp], e[combo_count])) {
        e[combo_temp] += 1;
        e[total_score] += 25;
    }
    if (!e[combo]) {
        e[combo_temp] = 0;
        e[combo_count] = 0;
    }
    if (Lt(e[max_combo], e[combo_count])) e[max_combo] = e[combo_count];
}

// The shown score rolls to the score in 10 steps from where it stood.
void ScoreRoll(Ev& e) {
    if (Lt(e[score_temp0], e[total_score])) {
        e[score_temp0] = e[total_score];
        e[score_count] = 10;
        e[score_temp1] = e[score_temp2];
    }
    if (Gt(e[score_count], 0)) e[score_count] -= 1;
    e[score_temp2] = e.call(fn_floor, e[total_score] - (e[total_score] - e[score_temp1]) * 0.1 * e[score_count]);
}

// 40 steps after an arrow's last hit, its multi-hit word (up to
// "quintuple") with its sound, over the previous one.
void Announcement(Ev& e) {
    if (!Gt(e[hit_count], 0)) return;
    e[sound_interval] += 1;
    if (!Ge(e[sound_interval], 40)) return;
    for (double s : {248, 249, 250, 251})
        e.callIfPresent(fn_audio_stop_sound, s);
    if (Truthy(e.call(fn_instance_exists, obj_ui_sprite_font_ob3))) e.call(fn_instance_destroy, obj_ui_sprite_font_ob3);
    static const struct {
        const char* word;
        double r, g, b, sound;
    } kWords[] = {{"double", 167, 0, 7, 248},
                  {"triple", 255, 91, 0, 249},
                  {"quadruple", 255, 219, 0, 250},
                  {"quintuple", 123, 215, 55, 251}};
    for (int32_t k = 0; k < 4; ++k) {
        if (!Eq(e[hit_count], k + 1)) continue;
        PlaySound(e, kWords[k].sound);
        const int32_t t = e.create(e[bv_x] + 320, e[bv_y] + 80, -900, obj_ui_sprite_font_ob3);
        e.of(t)[display_text] = kWords[k].word;
        e.of(t)[color] = Rgb(e, kWords[k].r, kWords[k].g, kWords[k].b);
        e.of(t)[out_count] = 10;
        e.of(t)[up_mode] = 1;
    }
    e[hit_count] = 0;
    e[sound_interval] = 0;
}

// The menu's end: the window's message closes and the booth hears whether
// she left or starts.
void EndMenu(Ev& e) {
    if (Truthy(e.call(fn_instance_exists, obj_textbox))) e.of(obj_textbox)[out_end] = 1;
    e.of(kBooth)[ui_on] = 0;
    if (Le(e[arctest_cate], -1)) e.of(kBooth)[player_out] = 1;
    if (Eq(e[arctest_cate], 2)) e.of(kBooth)[game_start] = 1;
    SetVars(e, {{arctest_cate, 0}, {arctest_temp, 0}, {arctest_select_A, 0}, {arctest_select_B, 0}});
}

// The window's fades (the mini-game screens' machine): once closed, the
// next page opens or the menu ends.
void Window(Ev& e) {
    if (!Eq(e[window_off], 1)) {
        FadeIn(e);
        return;
    }
    if (!FadeOut(e)) return;
    if (Ge(e[arctest_cate], 0) && Le(e[arctest_cate], 1)) {
        e[window_off] = 0;
        e[arctest_temp] = e[arctest_cate];
    } else {
        EndMenu(e);
    }
}

// Asks for the next page: the window closes first.
void Choose(Ev& e, double next, double sound) {
    e[arctest_cate] = next;
    e[window_off] = 1;
    PlaySound(e, sound);
}

// The open page's buttons: the menu's cursor and choices, the pages' turns
// and the way back.
void Input(Ev& e) {
    if (!e[move_on] || e[window_off]) return;
    if (Eq(e[arctest_temp], 0)) {
        e[message_number] = 0;
        if (Pressed(e, systembutton_right_count)) {
            e[arctest_select_A] += 1;
            PlaySound(e, 136);
        }
        if (Pressed(e, systembutton_left_count)) {
            e[arctest_select_A] -= 1;
            PlaySound(e, 136);
        }
        WrapPair(e, arctest_select_A);
        if (Pressed(e, systembutton05_count)) {
            if (Eq(e[arctest_select_A], 0)) {
                Choose(e, 1, 132);
                e[arctest_select_B] = 0;
                e[rule_x] = 0;
            } else {
                Choose(e, 2, 132);
            }
        }
        if (Pressed(e, systembutton06_count)) Choose(e, -1, 102);
    } else if (Eq(e[arctest_temp], 1)) {
        e[message_number] = 12;
        if (Pressed(e, systembutton_right_count) && Lt(e[arctest_select_B], 6)) {
            e[arctest_select_B] += 1;
            PlaySound(e, 235);
        }
        if (Pressed(e, systembutton_left_count) && Gt(e[arctest_select_B], 0)) {
            e[arctest_select_B] -= 1;
            PlaySound(e, 235);
        }
        if (Pressed(e, systembutton06_count)) Choose(e, 0, 102);
    }
}

// The final score and its caption, pinned until the booth lets go.
void FinalScore(Ev& e) {
    const int32_t t = e.create(e[bv_x] + 320, e[bv_y] + 136, -2000, obj_ui_sprite_font_ob3);
    e.of(t)[display_text] = e.call(fn_string, e[total_score].value());
    e.of(t)[color] = Blue(e);
    e.of(t)[out_count] = 10;
    e.of(t)[up_mode] = 1;
    e.of(t)[not_end] = 1;
    const int32_t s = e.create(e[bv_x] + 320, e[bv_y] + 112, -2000, obj_arc_test_status_ob);
    e.of(s)[mode] = 2;
    e.of(s)[free_string] = "score";
    e.of(s)[free_color] = Blue(e);
    e.of(s)[not_end] = 1;
    PlaySound(e, 226);
}

// The front screen adds nothing to its parent's pre-creation.
KK_EVENT_OF(arc_test_front_vision, PreCreate_0, e.call(fn_event_inherited))

// A fresh attempt: no hits, no score, the menu window closed on the menu
// page, and where the screen's texts begin in the dialogue lines.
extern "C" void vsl_Object_arc_test_front_vision_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    e[target_array] = game::ArrayLiteral({});
    SetVars(e, {{target_max, 0},
                {total_target, 0},
                {total_score, 0},
                {score_temp0, 0},
                {score_temp1, 0},
                {score_temp2, 0},
                {combo, 0},
                {combo_count, 0},
                {combo_temp, 0},
                {score_count, 0}});
    e[font] = kGlyphs;
    e[font2] = kGlyphs;
    e[count] = 0;
    e[score_x] = e[bv_x];
    e[score_y] = e[bv_y];
    SetVars(e, {{total_alpha, 0},   {hit_count, 0},        {not_hit_count, 0},   {bow_count, 0},
                {rank_A_count, 0},  {rank_B_count, 0},     {rank_C_count, 0},    {double_count, 0},
                {triple_count, 0},  {quadruple_count, 0},  {quintuple_count, 0}, {ricochet_count, 0},
                {sound_interval, 0}, {bull_hit, 0},        {max_combo, 0},       {black_alpha, 0},
                {window_off, 1},    {window_alpha, 0},     {window_shift, 1},    {move_on, 0},
                {arctest_cate, 0},  {arctest_select_A, 0}, {arctest_select_B, 0}, {arctest_temp, 0},
                {cursor_alpha, 0},  {message_number, 0},   {message_temp, 0},    {message_on, 0},
                {cursor_dis_x, 0},  {cursor_dis_y, 0},     {cursor_temp_x, 0},   {cursor_temp_y, 0},
                {rule_x, 0},        {anim, 0}});
    e[set_manual] = game::ArrayLiteral({970, 971, 972, 973, 974, 975, 976});
    e.line(2);
    e[bowgame] = game::ArrayLiteral({});
    for (int32_t k = 0; k <= 11; ++k) {
        const ScriptValue key =
            Text("+bowgame") + e.script(vsl_Script_string_right, Text("0") + e.call(fn_string, k), 2);
        e[bowgame][k] = e.script(vsl_Script_array_find, global[txt].value(), key);
    }
    e.line(3);
    e[freebie_item] = 0;
}

// The front screen's step: the score display's fade, the recorded hits,
// the combo, the score roll, the announcement, and while the booth runs
// the menu, the results' timing, the page easing, the backdrop and the
// cursor.
extern "C" void vsl_Object_arc_test_front_vision_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (Paused(e)) {
        if (Gt(e[total_alpha], 0)) e[total_alpha] -= 0.1;
        return;
    }
    e.line(2);
    if (Le(e.of(obj_gauge)[gui_yspan], -96)) {
        if (Lt(e[total_alpha], 1)) e[total_alpha] += 0.1;
    } else if (Gt(e[total_alpha], 0)) {
        e[total_alpha] -= 0.1;
    }
    e.line(3);
    RecordedHits(e);
    e.line(4);
    Combo(e);
    e.line(5);
    ScoreRoll(e);
    e.line(6);
    e[count] += 1;
    e.line(7);
    Announcement(e);
    e.line(8);
    if (!Truthy(e.call(fn_instance_exists, kBooth))) return;
    e.line(9);
    if (e.of(kBooth)[ui_on]) {
        MessageWindow(e);
        Window(e);
        Input(e);
    }
    e.line(10);
    const double g = e.of(kBooth)[game_over_count];
    if (Eq(g, 180)) FinalScore(e);
    e.line(11);
    for (double tick : {200, 210, 220, 230, 240})
        if (Eq(g, tick)) PlaySound(e, 228);
    if (Eq(g, 250) && Gt(e[quadruple_count], 0) && Gt(e[quintuple_count], 0)) PlaySound(e, 228);
    e.line(12);
    EasePages(e, e[arctest_select_B]);
    e.line(13);
    if (Eq(e[arctest_temp], 1) || Truthy(e.of(kBooth)[game_over].value())) {
        if (Lt(e[black_alpha], 0.75)) e[black_alpha] += 0.05;
    } else if (Gt(e[black_alpha], 0)) {
        e[black_alpha] -= 0.05;
    }
    e.line(14);
    if (Eq(e[arctest_temp], 0)) AimMenuCursor(e, arctest_select_A);
    EaseCursor(e);
    e.line(15);
    e[anim] += 1;
    e[window_shift] = 1 - e[window_alpha];
}

} // namespace game::minigames::arc_test_front_vision
