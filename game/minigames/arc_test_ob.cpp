// arc_test_ob: the archery booth of stage 2. It holds the heroine at the
// booth's edge and opens the front screen's menu when she walks up to it,
// walks her out when she leaves the menu, and, when she chooses to start,
// shuts the wall behind her, plays the introduction and spawns the 30
// targets, 5 blocks and the magnet of the schedule on its four lanes. When
// the schedule is over and no unhit target is left, it ends the play, adds
// the hit-rate and perfect bonuses, waits for the confirm button and resets
// itself for the next game. Its Draw is the booth's machinery
// (arc_test_ob_draw.cpp).
//
// Must stay true: nothing runs outside the booth's cell; a paused step only
// lets the status display slide back; the schedule counts play steps only,
// the first of them in the step the introduction reaches 120; an end check
// leaves its countdown at -5 for the next game of the visit; a game with
// no arrow shot earns a hit-rate bonus of 0 (the rate counts as 0).
#include <utility>
#include <vector>

#include "engine/ScriptObjects/CInstance.h"
#include "game/minigames/arc_test_cells.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::minigames::arc_test_ob {
using namespace game::minigames::archery;

game::Builtin fn_audio_sound_gain("audio_sound_gain");

constexpr double kFontOb2Depth = -2000;
constexpr double kAllTargets = 30;

// One row of the spawn schedule: the play step and its (lane, kind) pairs.
struct SpawnRow {
    double step;
    std::vector<std::pair<double, double>> pieces;
};
const std::vector<SpawnRow>& Schedule() {
    static const std::vector<SpawnRow> rows = {
        {1, {{0, 0}}},           {200, {{1, 0}, {0, 0}}}, {400, {{2, 0}, {0, 0}}}, {600, {{3, 0}, {0, 0}}},
        {800, {{0, 3}}},         {990, {{1, 0}}},         {1000, {{2, 0}}},        {1030, {{3, 0}}},
        {1050, {{0, 3}}},        {1300, {{0, 1}}},        {1310, {{3, 2}}},        {1350, {{1, 0}, {2, 0}}},
        {1500, {{2, 0}}},        {1550, {{0, 1}}},        {1700, {{0, 5}}},        {1800, {{1, 5}}},
        {1900, {{2, 5}}},        {2100, {{2, 0}, {1, 0}}}, {2200, {{3, 0}}},       {2300, {{2, 0}, {0, 0}}},
        {2400, {{3, 0}, {1, 0}}}, {2500, {{2, 6}, {0, 0}}}, {2600, {{3, 0}, {1, 0}}}, {2700, {{2, 0}, {0, 7}}},
        {2800, {{3, 0}, {1, 6}}}};
    return rows;
}

// A new array of the numbers, in order.
ScriptValue Numbers(const std::vector<double>& values) {
    ScriptValue out = game::ArrayLiteral({});
    for (size_t i = 0; i < values.size(); ++i) {
        const game::Value v = values[i];
        ScriptValue_SetIndexed(&out, &v, static_cast<int32_t>(i));
    }
    return out;
}

// The status display slides back into view by 8 a step.
void HudDown(Ev& e) {
    if (Lt(e.of(obj_gauge)[gui_yspan], 0)) e.of(obj_gauge)[gui_yspan] += 8;
}

// A caption of the results in the booth's blue.
void Caption(Ev& e, double dy, const ScriptValue& text) {
    const int32_t s = e.create(e[bv_x] + 320, e[bv_y] + dy, kFontOb2Depth, obj_arc_test_status_ob);
    e.of(s)[mode] = 2;
    e.of(s)[free_string] = text;
    e.of(s)[free_color] = Blue(e);
}

// The share of arrows that hit something, 1000 at all of them; a game in
// which no arrow was shot has no share and earns nothing.
void HitRateBonus(Ev& e) {
    const double shot = e.of(obj_arc_test_front_vision)[bow_count];
    const double missed = e.of(obj_arc_test_front_vision)[not_hit_count];
    const double rate = Eq(shot, 0) ? 0 : 1 - (1 / shot) * missed;
    const double bonus = 1000 - 1000 * cos360(e, rate * 90);
    const double points = Num(e.call(fn_floor, bonus));
    Caption(e, 180, Text("hit rate bonus ") + e.call(fn_string, points));
    e.of(obj_arc_test_front_vision)[total_score] += points;
    PlaySound(e, 228);
}

// The introduction: the wall shuts, the screen shakes, the music changes
// and the chains rattle; false until its 40th step.
bool Introduction(Ev& e) {
    e[game_start_count] += 1;
    const double c = e[game_start_count];
    if (Eq(c, 1)) {
        e.of(obj_input_task)[ignore_A] = 0;
        e[block_ob] = e.create(1312, 3408, 105, obj_boss_brock_ob);
        global[music_play] = "4";
    }
    if (Ge(c, 20) && Lt(c, 120)) {
        const int32_t wall = IdOf(e[block_ob]);
        if (Truthy(e.call(fn_instance_exists, wall)) && Gt(e.of(wall)[bv_x], 1248)) e.of(wall)[bv_x] -= 2;
        e.of(obj_audio_task)[true_audio_81] = 1;
        e[shake_rot] += 1;
        if (Ge(e[shake_rot], 1)) {
            e[shake_rot] = -5;
            e.script(vsl_Script_window_shake, 2);
        }
    }
    if (Eq(c, 40)) PlaySound(e, 153);
    if (Eq(c, 20)) global[music_play] = "ivent05";
    if (Ge(c, 40) && Lt(c, 160)) {
        e[chain_sound_loop] += 1;
        if (Ge(e[chain_sound_loop], 1)) {
            e[chain_sound_loop] = -2;
            PlaySound(e, 112);
            e.callIfPresent(fn_audio_sound_gain, 112, 1 - (c - 40) * 0.00833333333333333, 0);
        }
    }
    return !Lt(c, 40);
}

// The results: "game over" rises, the bonuses come, the confirm button
// closes them and the booth resets for the next game.
void Results(Ev& e) {
    e[game_over_count] += 1;
    const double g = e[game_over_count];
    if (Ge(g, 60) && Truthy(e.call(fn_instance_exists, obj_ui_sprite_font_ob2)) &&
        Gt(e.of(obj_ui_sprite_font_ob2)[start_y], 80))
        e.of(obj_ui_sprite_font_ob2)[start_y] -= 8;
    if (Eq(g, 80)) HitRateBonus(e);
    if (Eq(g, 100)) {
        if (Lt(e.of(obj_arc_test_front_vision)[target_max], kAllTargets)) {
            e[game_over_count] = 120;
        } else {
            Caption(e, 212, Text("perfect bonus +1000"));
            e.of(obj_arc_test_front_vision)[total_score] += 1000;
            PlaySound(e, 228);
        }
    }
    if (Ge(g, 260) && Eq(e.of(obj_input_task)[systembutton05_count], 1)) e[game_over_end] = 1;
    if (!e[game_over_end]) return;
    e[game_over_endcount] += 1;
    const double end = e[game_over_endcount];
    if (Eq(end, 1)) {
        if (Truthy(e.call(fn_instance_exists, obj_ui_sprite_font_ob2))) e.of(obj_ui_sprite_font_ob2)[not_end] = 0;
        if (Truthy(e.call(fn_instance_exists, obj_ui_sprite_font_ob3))) e.of(obj_ui_sprite_font_ob3)[not_end] = 0;
        e.script(vsl_Script_window_shake, 4);
        global[music_play] = "2";
        PlaySound(e, 153);
        PlaySound(e, 75);
    }
    if (Eq(end, 40) && Truthy(e.call(fn_instance_exists, obj_arc_test_status_ob)))
        e.of(obj_arc_test_status_ob)[not_end] = 0;
    if (Eq(end, 60) && Truthy(e.call(fn_instance_exists, obj_arc_test_front_vision)))
        e.call(fn_instance_destroy, obj_arc_test_front_vision);
    if (Eq(end, 65)) {
        global[music_play] = "bgm02";
        for (const VarCell* v : {&first_on, &game_start, &game_start_count, &game_over, &game_over_count,
                                 &game_over_end, &game_over_endcount})
            e[*v] = 0;
        e[ui_on] = 1;
        e[test_count] = 0;
    }
}

// The lanes' chains, the background chains and the gear turn.
void Chains(Ev& e) {
    for (int32_t i = 0; i < 4; ++i) {
        e[chain_move][i] += e[move_speed][i];
        if (Ge(e[chain_move][i], 16)) e[chain_move][i] -= 16;
        if (Le(e[chain_move][i], -16)) e[chain_move][i] += 16;
    }
    e[bg_chain_move] += 0.6;
    if (Ge(e[bg_chain_move], 16)) e[bg_chain_move] -= 16;
    e[bg_chain_move2] += 0.4;
    if (Ge(e[bg_chain_move2], 16)) e[bg_chain_move2] -= 16;
    e[gia_rot] += 0.6;
}

// Once the schedule is over: every 6 steps, the play ends when no target
// is left unhit.
void EndCheck(Ev& e) {
    e[search_loop] += 1;
    if (!Ge(e[search_loop], 1)) return;
    bool waiting = false;
    const double n = e.call(fn_instance_number, obj_arc_test_target_ob);
    for (int32_t i = 0; Lt(i, n); ++i) {
        const CValue target = e.call(fn_instance_find, obj_arc_test_target_ob, i);
        if (Eq(Num(e.call(fn_variable_instance_get, target, "hit")), -1000)) waiting = true;
    }
    e[search_loop] = -5;
    if (waiting) return;
    const int32_t over = e.create(e.of(obj_gauge)[xx] + 320, e.of(obj_gauge)[yy] + 180, kFontOb2Depth,
                                  obj_ui_sprite_font_ob2);
    e.of(over)[display_text] = "game over";
    e.of(over)[color] = Blue(e);
    e.of(over)[out_count] = 10;
    e.of(over)[not_end] = 1;
    e[game_over] = 1;
    PlaySound(e, 234);
    e.of(obj_input_task)[ignore_A] = 1;
    if (Truthy(e.call(fn_instance_exists, obj_boss_brock_ob))) e.of(obj_boss_brock_ob)[destroy] = 1;
}

// One piece of the schedule in its lane: a target, a block (kinds 1, 2
// bounce arrows, 3, 4 catch them), a rotating target or the magnet.
void Spawn(Ev& e, double lane, double kind) {
    const int32_t v = static_cast<int32_t>(lane);
    const double x = e[kiten_x] - e[target_span] * lane, y = e[kiten_y][v], speed = e[move_speed][v];
    const bool sinking = Eq(lane, 1) || Eq(lane, 3);
    if (Eq(kind, 0) || Eq(kind, 5) || Eq(kind, 6)) {
        const int32_t t = e.create(x, y, 670, obj_arc_test_target_ob);
        e.of(t)[move_speed] = speed;
        if (Eq(kind, 0)) return;
        e.of(t)[rot_mode] = 1;
        if (Eq(kind, 6)) e.of(t)[rot_count] = 90;
    } else if (Ge(kind, 1) && Le(kind, 4) && Eq(kind, static_cast<int32_t>(kind))) {
        const double lift = !sinking ? 0 : (Eq(kind, 1) || Eq(kind, 3)) ? 48 : 16;
        const bool bounces = Le(kind, 2);
        const int32_t b = e.create(x, y - lift, 670, obj_arc_test_block_ob);
        e.of(b)[move_speed] = speed;
        e.of(b)[bv_image_index] = kind - 1;
        e.of(b)[bounding_arrow_on] = bounces ? 1 : 0;
        e.of(b)[arrow_stop_on] = bounces ? 0 : 1;
    } else if (Eq(kind, 7)) {
        const int32_t m = e.create(x, y, 670, obj_magnet_ob);
        e.of(m)[move_speed] = speed;
        e.of(m)[arc_test_mode] = 1;
    }
}

// A play step: the heroine's magic kept up, her arrows in archery mode,
// the schedule, the end check and the spawning.
void Play(Ev& e) {
    if (Lt(global[mp], 3)) global[mp] = 3;
    if (Truthy(e.call(fn_instance_exists, obj_bounding_arrow))) e.of(obj_bounding_arrow)[arc_test_mode] = 1;
    e[target_create] = game::ArrayLiteral({});
    e[test_count] += 1;
    const double step = e[test_count];
    for (const SpawnRow& row : Schedule()) {
        if (!Eq(step, row.step)) continue;
        std::vector<double> pairs;
        for (const auto& [lane, kind] : row.pieces) {
            pairs.push_back(lane);
            pairs.push_back(kind);
        }
        e[target_create] = Numbers(pairs);
    }
    if (Ge(step, 2850)) EndCheck(e);
    const double pieces = Num(e.call(fn_array_length_1d, e[target_create].value()));
    for (int32_t i = 0; Lt(i, pieces / 2); ++i)
        Spawn(e, e[target_create][2 * i], e[target_create][2 * i + 1]);
    e[target_create] = game::ArrayLiteral({});
}

// The booth adds nothing to its parent's pre-creation.
KK_EVENT_OF(arc_test_ob, PreCreate_0, e.call(fn_event_inherited))

// The booth at rest: its lanes, their speeds and spawn heights, the chains
// and gear still, no game and no menu.
extern "C" void vsl_Object_arc_test_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_depth] = 700;
    e[chain_move] = Numbers({0, 0, 0, 0});
    e[move_speed] = Numbers({-0.6, 0.7, -0.8, 0.9});
    e[test_count] = 0;
    e[kiten_x] = e[bv_x] + 298;
    const double y = e[bv_y];
    e[kiten_y] = Numbers({y + 320, y - 16, y + 320, y - 16});
    e[target_span] = 60;
    e[target_create] = game::ArrayLiteral({});
    SetVars(e, {{first_on, 0},
                {bg_chain_move, 0},
                {bg_chain_move2, 0},
                {gia_rot, 0},
                {game_start, 0},
                {game_start_count, 0},
                {game_over, 0},
                {game_over_count, 0},
                {game_over_end, 0},
                {game_over_endcount, 0},
                {shake_rot, 0},
                {ui_on, 0},
                {player_out, 0},
                {block_ob, -1},
                {chain_sound_loop, 0},
                {search_loop, 0}});
}

// The booth, step by step: its cell, the pause, the status display, the
// heroine at its edge and walked out, the front screen, the introduction,
// the results, the chains and the play.
extern "C" void vsl_Object_arc_test_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (!Equal(e.of(obj_stage02_task)[map_string_temp].value(), Text("%"))) return;
    e.line(2);
    if (Paused(e)) {
        HudDown(e);
        return;
    }
    e.line(3);
    const bool out = Truthy(e.script(vsl_Script_frameout, 0, 0));
    if (!out) {
        if (Eq(e[game_start], 0) || Eq(e[game_over], 1)) {
            HudDown(e);
        } else if (Gt(e.of(obj_gauge)[gui_yspan], -96)) {
            e.of(obj_gauge)[gui_yspan] -= 2;
        }
    }
    e.line(4);
    const double edge = e[bv_x] + 424;
    if (Lt(e.of(obj_player)[bv_x], edge)) {
        e.of(obj_player)[bv_x] = edge;
        if (Eq(e[game_start], 0) && Eq(e[ui_on], 0)) {
            e[ui_on] = 1;
            e.of(obj_input_task)[ignore_A] = 1;
            e.of(obj_player)[player_dir] = -1;
        }
    }
    e.line(5);
    if (Eq(e[player_out], 1)) {
        if (Lt(e.of(obj_player)[bv_x], e[bv_x] + 488)) {
            e.of(obj_input_task)[v_button_right] = 1;
        } else {
            e.of(obj_input_task)[ignore_A] = 0;
            e[player_out] = 0;
        }
    }
    e.line(6);
    if (Truthy(e.script(vsl_Script_frameout, 0, 0))) return;
    e.line(7);
    if (Eq(e[first_on], 0)) {
        e[first_on] = 1;
        e.create(e[bv_x], e[bv_y], -1000, obj_arc_test_front_vision);
        e.create(e[bv_x] + 64, e[bv_y] + 56, 665, obj_arc_test_shadow_ob);
    }
    e.line(8);
    if (Eq(e[game_start], 0)) return;
    e.line(9);
    if (!Introduction(e)) return;
    e.line(10);
    if (Eq(e[game_over], 1)) Results(e);
    e.line(11);
    if (Eq(e[game_over_end], 1)) return;
    e.line(12);
    Chains(e);
    e.line(13);
    if (Lt(e[game_start_count], 120) || Eq(e[game_over], 1)) return;
    e.line(14);
    Play(e);
}

} // namespace game::minigames::arc_test_ob
