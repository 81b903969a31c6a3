// warp, a warp point of a stage room. Particles glide into it and the
// heroine is tinted gold as she comes near. Standing on it she presses up:
// it walks her to its centre, pauses the game and opens the world map as a
// fast-travel menu over the warp points found so far (the pause screen
// refreshes `warp_array` when it redraws its map). Confirm on another
// point hides her, fades the music and the screen to white over 200 steps
// and changes room 10 steps later; the stage flow then puts her on the
// target point.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;

namespace game::gimmicks::warp {

game::Var kidou_on("kidou_on"), map_on("map_on"), warp_on("warp_on"), warp_array("warp_array"),
    select_("select"), kiten_select("kiten_select"), left_move("left_move"), right_move("right_move"),
    close_("close"), transport("transport"), trans_count("trans_count"), trans_inval("trans_inval"),
    warp_list_array("warp_list_array"), message_on("message_on"), move_rot("move_rot");
// Neighbours': the pause screen's, the input manager's and the heroine's.
game::Var warp_ob("warp_ob"), surf_true("surf_true"), up_vision_on("up_vision_on"), hidden("hidden");

// The eleven warp points: map column, map row and code (the target room's
// stage + 4 in its first digit, the arrival point in its last).
constexpr double kPoints[] = {4,  10, 40, 6,  15, 32, 9,  19, 31, 12, 10, 41, 15, 24, 30, 16, 17,
                              10, 20, 10, 42, 22, 12, 11, 25, 22, 12, 29, 20, 21, 31, 17, 20};
constexpr double kBaseTint = Rgb(255, 247, 227);

void CloseHint(Ev& e) {
    if (Exists(e.self, obj_textbox)) e.of(obj_textbox)[out_end] = 1;
}

void Cancel(Ev& e) {
    e[close_] = 1;
    e.of(obj_input_task)[outpause] = 0;
    PlaySound(e, 102);
    CloseHint(e);
}

// One particle 120 to 160 px away, mostly above, gliding in.
int32_t Particle(Ev& e) {
    const double b = random_range(e, 120, 160);
    const double d = random_range(e, 75, 285);
    const int32_t p = e.create(e[bv_x] + sin360(e, d) * b, e[bv_y] + cos360(e, d) * b, 102, obj_warp_effect);
    e.of(p)[bv_sprite_index] = 430;
    return p;
}

// She walks to the centre; there the game pauses and the map opens.
void Approach(Ev& e) {
    const double px = e.of(obj_player)[bv_x], x = e[bv_x];
    if (Lt(px, x - 5)) e.of(obj_input_task)[v_button_right] = 1;
    if (Gt(px, x + 5)) e.of(obj_input_task)[v_button_left] = 1;
    if (Le(x - 5, px) && Le(px, x + 5)) {
        e.of(obj_input_task)[v_button_right] = 0;
        e.of(obj_input_task)[v_button_left] = 0;
        e[map_on] = 1;
        e[message_on] = 0;
        e.of(obj_input_task)[outpause] = 1;
        e.of(obj_scroll)[surf_true] = 0;
    }
}

// The menu: once the map has faded in, the hint, the cursor over the found
// points, Cancel and Confirm.
void Menu(Ev& e) {
    e[left_move] = 0;
    e[right_move] = 0;
    if (Lt(e.of(obj_scroll)[pause_count], 10))
        e.of(obj_scroll)[pause_count] = e.of(obj_scroll)[pause_count] + 1;
    if (!Ge(e.of(obj_scroll)[pause_count], 10)) return;
    if (Eq(e[message_on], 0)) {
        int32_t found = 0;
        for (int32_t i = 0; i <= 20; ++i)
            if (Eq(e[warp_array][i], 1)) ++found;
        e.script(vsl_Script_message_create, Text(found > 1 ? "#ra0" : "#ra1"));
        DebugLine(e, Text("map#=") + e.call(fn_string, found));
        e[message_on] = 1;
    }
    if (Eq(e.of(obj_input_task)[systembutton_left_count], 1)) {
        e[select_] -= 1;
        e[left_move] = 1;
        PlaySound(e, 136);
    }
    if (Eq(e.of(obj_input_task)[systembutton_right_count], 1)) {
        e[select_] += 1;
        e[right_move] = 1;
        PlaySound(e, 136);
    }
    // On to the next found point in the direction of the press, round
    // over 0 to 20.
    double select = e[select_];
    const bool left = Eq(e[left_move], 1), right = Eq(e[right_move], 1);
    for (int32_t k = 0; k < 21; ++k) {
        if (Gt(select, 20)) select = 0;
        if (Lt(select, 0)) select = 20;
        if (Eq(e[warp_array][static_cast<int32_t>(select)], 0)) {
            if (left) select -= 1;
            if (right) select += 1;
        }
    }
    e[select_] = select;
    if (Eq(e.of(obj_input_task)[systembutton06_count], 1)) Cancel(e);
    if (Eq(e.of(obj_input_task)[systembutton05_count], 1)) {
        // Only a found point of the table can be left for; anything else
        // the cursor may rest on closes the menu as Cancel does.
        const bool listed = Ge(select, 0) && Le(select, 10) && Eq(select, std::floor(select)) &&
                            Eq(e[warp_array][static_cast<int32_t>(select)], 1);
        if (!Eq(select, e[kiten_select]) && listed) {
            e[close_] = 1;
            e[transport] = 1;
            e.of(obj_input_task)[outpause] = 0;
            PlaySound(e, 145);
            PlaySound(e, 132);
            CloseHint(e);
            e.of(obj_player_vision)[hidden] = 1;
        } else {
            Cancel(e);
        }
    }
}

// While idle: the point of the map cell the camera is in.
void FindSelf(Ev& e) {
    const int32_t entries = static_cast<int32_t>(Num(e.call(fn_array_length_1d, e[warp_list_array])) / 3);
    const double mx = e.of(obj_scroll)[map_point_x], my = e.of(obj_scroll)[map_point_y];
    for (int32_t i = 0; i < entries; ++i) {
        if (Eq(e[warp_list_array][3 * i], mx) && Eq(e[warp_list_array][3 * i + 1], my)) {
            e[select_] = i;
            e[kiten_select] = i;
        }
    }
}

// The white fade; 10 steps after it is complete, the room change.
void Depart(Ev& e) {
    global[music_play] = "1";
    if (Lt(e[trans_count], 100)) {
        e[trans_count] += 0.5;
        if (Exists(e.self, obj_warp_solid_effect) && Gt(e.of(obj_warp_solid_effect)[warp_alpha], 0))
            e.of(obj_warp_solid_effect)[warp_alpha] = e.of(obj_warp_solid_effect)[warp_alpha] - 0.01;
    } else {
        e[trans_inval] += 1;
    }
    if (!Ge(e[trans_inval], 10)) return;
    e.of(obj_input_task)[ignore_A] = 1;
    const CValue code = e.call(fn_string, e[warp_list_array][3 * static_cast<int32_t>(e[select_]) + 2]);
    const CValue first = e.script(vsl_Script_string_left, code, 1);
    const CValue last = e.script(vsl_Script_string_right, code, 1);
    const double room = Num(e.script(vsl_Script_string_to_round, first)) + 4;
    global[mapchange_pos] = 10 + Num(e.script(vsl_Script_string_to_round, last));
    e.of(obj_stage_task)[goto_room] = room;
    e.call(fn_room_goto, room);
}

// A burst of 45 particles on the first counted step, then one every fifth.
void Particles(Ev& e) {
    if (e.script(vsl_Script_pause_code)) return;
    e[count] += 1;
    if (Eq(e[count], 1)) {
        for (int32_t i = 0; i < 45; ++i) {
            const int32_t p = Particle(e);
            e.of(p)[move_rot] = 9.0 * i;
            e.of(p)[bv_image_alpha] = 0;
            e.of(p)[master_ob] = e[bv_id];
        }
    }
    e[effect_count] += 1;
    if (Gt(e[effect_count], 1)) {
        e[effect_count] = -3;
        const int32_t p = Particle(e);
        e.of(p)[bv_image_alpha] = 0;
        e.of(p)[master_ob] = e[bv_id];
    }
}

// Idle, no map open, no point found yet (the pause screen fills
// `warp_array`), the eleven points' table.
extern "C" void vsl_Object_warp_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{bv_depth, 500}, {kidou_on, 0}, {map_on, 0}, {warp_on, 0}});
    e[warp_array] = game::ArrayLiteral({0, 0, 0, 0, 0, 0});
    for (int32_t i = 6; i < 26; ++i)
        e[warp_array][i] = 0;
    for (const VarCell* zero :
         {&select_, &kiten_select, &left_move, &right_move, &close_, &transport, &trans_count, &trans_inval})
        e[*zero] = 0;
    e[warp_list_array] = game::ArrayLiteral({});
    for (int32_t i = 0; i < 33; ++i)
        e[warp_list_array][i] = kPoints[i];
    SetVars(e, {{count, 0}, {effect_count, 0}, {message_on, 0}});
}

// Off view it waits. It makes its gold tint once and tells the camera where
// it is; standing on it, up opens the map; the menu, the closing and the
// departure run here; its particles follow.
extern "C" void vsl_Object_warp_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (e.script(vsl_Script_frameout, 0, 0)) return;
    e.line(2);
    if (!Exists(self, obj_warp_solid_effect)) {
        const int32_t tint = e.create(e[bv_x], e[bv_y], 101, obj_warp_solid_effect);
        e.of(tint)[master_ob] = e[bv_id];
    }
    e.line(3);
    e.of(obj_scroll)[warp_ob] = e[bv_id];
    e.line(4);
    e[bv_image_speed] = 1;
    if (Eq(e.of(obj_input_task)[pauseon], 1)) e[bv_image_speed] = 0;
    if (Eq(e.of(obj_input_task)[resume], 1)) e[bv_image_speed] = 1;
    e.line(5);
    const bool touch =
        IdOf(e.call(fn_collision_circle, e[bv_x], e[bv_y] + 24, 32, obj_player, 0, 0)) != kNoOne;
    e.line(6);
    if (!Eq(e[close_], 1)) {
        if (touch) {
            if (Eq(e[kidou_on], 0) && Eq(e[transport], 0)) e.of(obj_player)[up_vision_on] = 1;
            if (Eq(e.of(obj_player)[ground_D], 0) && Eq(e.of(obj_input_task)[pause_], 0) &&
                Eq(e.of(obj_input_task)[button_up_count], 1)) {
                e[kidou_on] = 1;
                e.of(obj_input_task)[ignore_A] = 1;
            }
        }
        const bool active = Eq(e[kidou_on], 1), shown = Eq(e[map_on], 1);
        if (active && !shown)
            Approach(e);
        else if (active && shown)
            Menu(e);
        else if (!active && Eq(e[transport], 0))
            FindSelf(e);
    }
    e.line(7);
    if (Eq(e[map_on], 1)) e.of(obj_scroll)[map_on] = 1;
    e.line(8);
    if (Eq(e[close_], 1)) {
        if (Gt(e.of(obj_scroll)[pause_count], 0))
            e.of(obj_scroll)[pause_count] = e.of(obj_scroll)[pause_count] - 1;
        if (Le(e.of(obj_scroll)[pause_count], 0)) {
            e[kidou_on] = 0;
            e[map_on] = 0;
            if (!Eq(e[transport], 1)) e.of(obj_input_task)[ignore_A] = 0;
            e[close_] = 0;
        }
    }
    e.line(9);
    if (Eq(e[transport], 1)) Depart(e);
    e.line(10);
    Particles(e);
}

// The base, a little taller and warm white, then the warp itself.
extern "C" void vsl_Object_warp_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_frameout, 0, 0)) return;
    e.call(fn_draw_sprite_ext, 318, std::trunc(e[count] * 0.5), e[bv_x], e[bv_y] + 32, 1, 1.05, 0, kBaseTint,
           1);
    e.call(fn_draw_sprite, e[bv_sprite_index], e[bv_image_index], e[bv_x], e[bv_y]);
}

// The departure's white over the whole screen.
extern "C" void vsl_Object_warp_Draw_75(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!Eq(e[transport], 1)) return;
    e.call(fn_draw_set_colour, kWhite);
    e.call(fn_draw_set_alpha, e[trans_count] * 0.01);
    e.call(fn_draw_rectangle, -1, -1, 642, 362, 0);
    e.call(fn_draw_set_alpha, 1);
}

KK_EVENT_OF(warp, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::gimmicks::warp
