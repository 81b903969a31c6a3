// warp, a warp point of a stage room. Particles glide into it and the
// heroine is tinted gold as she comes near. Standing on it she presses up:
// it walks her to its centre, pauses the game and opens the world map as a
// fast-travel menu over the warp points found so far (the pause screen
// refreshes `warp_array` when it redraws its map). Confirm on another
// point hides her, fades the music and the screen to white over 200 steps
// and changes room 10 steps later; the stage flow then puts her on the
// target point.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::gimmicks;

namespace {

game::Var wp_kidou_on("kidou_on"), wp_map_on("map_on"), wp_warp_on("warp_on"), wp_warp_array("warp_array"),
    wp_select("select"), wp_kiten_select("kiten_select"), wp_left_move("left_move"),
    wp_right_move("right_move"), wp_close("close"), wp_transport("transport"), wp_trans_count("trans_count"),
    wp_trans_inval("trans_inval"), wp_warp_list_array("warp_list_array"), wp_effect_count("effect_count"),
    wp_message_on("message_on"), wp_move_rot("move_rot");
// Neighbours': the pause screen's, the input manager's and the heroine's.
game::Var wp_warp_ob("warp_ob"), wp_surf_true("surf_true"), wp_pause_count("pause_count"),
    wp_map_point_x("map_point_x"), wp_map_point_y("map_point_y"), wp_pauseon("pauseon"), wp_resume("resume"),
    wp_pause("pause"), wp_button_up_count("button_up_count"), wp_left_count("systembutton_left_count"),
    wp_right_count("systembutton_right_count"), wp_confirm_count("systembutton05_count"),
    wp_cancel_count("systembutton06_count"), wp_outpause("outpause"), wp_up_vision_on("up_vision_on"),
    wp_hidden("hidden"), wp_goto_room("goto_room");

// The eleven warp points: map column, map row and code (the target room's
// stage + 4 in its first digit, the arrival point in its last).
constexpr double kWpPoints[] = {4,  10, 40, 6,  15, 32, 9,  19, 31, 12, 10, 41, 15, 24, 30, 16, 17,
                                10, 20, 10, 42, 22, 12, 11, 25, 22, 12, 29, 20, 21, 31, 17, 20};
constexpr double kWpBaseTint = GmRgb(255, 247, 227);

double WpNum(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void WpPut(CInstance* self, const VarCell& var, double value) {
    Set(self, var, Real(value));
}
double WpInput(CInstance* self, const VarCell& var) {
    return NumOf(self, obj_input_task, var);
}
double WpFound(CInstance* self, int32_t entry) {
    return Num(Get(self, wp_warp_array, entry));
}

void WpCloseHint(CInstance* self) {
    if (Exists(self, obj_textbox)) SetOf(obj_textbox, gm_out_end, Real(1));
}

void WpCancel(CInstance* self, CInstance* other) {
    WpPut(self, wp_close, 1);
    SetOf(obj_input_task, wp_outpause, Real(0));
    GmSound(self, other, 102);
    WpCloseHint(self);
}

// One particle 120 to 160 px away, mostly above, gliding in.
int32_t WpParticle(CInstance* self, CInstance* other) {
    const double b = Num(Call(self, other, fn_random_range, Real(120), Real(160)));
    const double d = Num(Call(self, other, fn_random_range, Real(75), Real(285)));
    const int32_t p = GmCreate(self, other, WpNum(self, bv_x) + GmSin(self, other, d) * b,
                               WpNum(self, bv_y) + GmCos(self, other, d) * b, 102, obj_warp_effect);
    SetOf(p, bv_sprite_index, Real(430));
    return p;
}

// She walks to the centre; there the game pauses and the map opens.
void WpApproach(CInstance* self) {
    const double px = NumOf(self, obj_player, bv_x), x = WpNum(self, bv_x);
    if (Lt(px, x - 5)) SetOf(obj_input_task, gm_v_button_right, Real(1));
    if (Gt(px, x + 5)) SetOf(obj_input_task, gm_v_button_left, Real(1));
    if (Le(x - 5, px) && Le(px, x + 5)) {
        SetOf(obj_input_task, gm_v_button_right, Real(0));
        SetOf(obj_input_task, gm_v_button_left, Real(0));
        WpPut(self, wp_map_on, 1);
        WpPut(self, wp_message_on, 0);
        SetOf(obj_input_task, wp_outpause, Real(1));
        SetOf(obj_scroll, wp_surf_true, Real(0));
    }
}

// The menu: once the map has faded in, the hint, the cursor over the found
// points, Cancel and Confirm.
void WpMenu(CInstance* self, CInstance* other) {
    WpPut(self, wp_left_move, 0);
    WpPut(self, wp_right_move, 0);
    if (Lt(NumOf(self, obj_scroll, wp_pause_count), 10))
        SetOf(obj_scroll, wp_pause_count, Real(NumOf(self, obj_scroll, wp_pause_count) + 1));
    if (!Ge(NumOf(self, obj_scroll, wp_pause_count), 10)) return;
    if (Eq(WpNum(self, wp_message_on), 0)) {
        int32_t found = 0;
        for (int32_t i = 0; i <= 20; ++i)
            if (Eq(WpFound(self, i), 1)) ++found;
        game::RunScript(vsl_Script_message_create, self, other, Text(found > 1 ? "#ra0" : "#ra1"));
        DebugLine(self, Text("map#=") + Call(self, other, fn_string, Real(found)));
        WpPut(self, wp_message_on, 1);
    }
    if (Eq(WpInput(self, wp_left_count), 1)) {
        WpPut(self, wp_select, WpNum(self, wp_select) - 1);
        WpPut(self, wp_left_move, 1);
        GmSound(self, other, 136);
    }
    if (Eq(WpInput(self, wp_right_count), 1)) {
        WpPut(self, wp_select, WpNum(self, wp_select) + 1);
        WpPut(self, wp_right_move, 1);
        GmSound(self, other, 136);
    }
    // On to the next found point in the direction of the press, round
    // over 0 to 20.
    double select = WpNum(self, wp_select);
    const bool left = Eq(WpNum(self, wp_left_move), 1), right = Eq(WpNum(self, wp_right_move), 1);
    for (int32_t k = 0; k < 21; ++k) {
        if (Gt(select, 20)) select = 0;
        if (Lt(select, 0)) select = 20;
        if (Eq(WpFound(self, static_cast<int32_t>(select)), 0)) {
            if (left) select -= 1;
            if (right) select += 1;
        }
    }
    WpPut(self, wp_select, select);
    if (Eq(WpInput(self, wp_cancel_count), 1)) WpCancel(self, other);
    if (Eq(WpInput(self, wp_confirm_count), 1)) {
        // Only a found point of the table can be left for; anything else
        // the cursor may rest on closes the menu as Cancel does.
        const bool listed = Ge(select, 0) && Le(select, 10) && Eq(select, std::floor(select)) &&
                            Eq(WpFound(self, static_cast<int32_t>(select)), 1);
        if (!Eq(select, WpNum(self, wp_kiten_select)) && listed) {
            WpPut(self, wp_close, 1);
            WpPut(self, wp_transport, 1);
            SetOf(obj_input_task, wp_outpause, Real(0));
            GmSound(self, other, 145);
            GmSound(self, other, 132);
            WpCloseHint(self);
            SetOf(obj_player_vision, wp_hidden, Real(1));
        } else {
            WpCancel(self, other);
        }
    }
}

// While idle: the point of the map cell the camera is in.
void WpFindSelf(CInstance* self, CInstance* other) {
    const int32_t entries =
        static_cast<int32_t>(Num(Call(self, other, fn_array_length_1d, Get(self, wp_warp_list_array))) / 3);
    const double mx = NumOf(self, obj_scroll, wp_map_point_x), my = NumOf(self, obj_scroll, wp_map_point_y);
    for (int32_t i = 0; i < entries; ++i) {
        if (Eq(Num(Get(self, wp_warp_list_array, 3 * i)), mx) &&
            Eq(Num(Get(self, wp_warp_list_array, 3 * i + 1)), my)) {
            WpPut(self, wp_select, i);
            WpPut(self, wp_kiten_select, i);
        }
    }
}

// The white fade; 10 steps after it is complete, the room change.
void WpDepart(CInstance* self, CInstance* other) {
    SetGlobal(gm_music_play, Text("1"));
    if (Lt(WpNum(self, wp_trans_count), 100)) {
        WpPut(self, wp_trans_count, WpNum(self, wp_trans_count) + 0.5);
        if (Exists(self, obj_warp_solid_effect) && Gt(NumOf(self, obj_warp_solid_effect, gm_warp_alpha), 0))
            SetOf(obj_warp_solid_effect, gm_warp_alpha,
                  Real(NumOf(self, obj_warp_solid_effect, gm_warp_alpha) - 0.01));
    } else {
        WpPut(self, wp_trans_inval, WpNum(self, wp_trans_inval) + 1);
    }
    if (!Ge(WpNum(self, wp_trans_inval), 10)) return;
    SetOf(obj_input_task, gm_ignore_A, Real(1));
    const ScriptValue code =
        Call(self, other, fn_string,
             Get(self, wp_warp_list_array, 3 * static_cast<int32_t>(WpNum(self, wp_select)) + 2));
    const ScriptValue first = game::RunScript(vsl_Script_string_left, self, other, code, Real(1));
    const ScriptValue last = game::RunScript(vsl_Script_string_right, self, other, code, Real(1));
    const double room = Num(game::RunScript(vsl_Script_string_to_round, self, other, first)) + 4;
    SetGlobal(gm_mapchange_pos,
              Real(10 + Num(game::RunScript(vsl_Script_string_to_round, self, other, last))));
    SetOf(obj_stage_task, wp_goto_room, Real(room));
    Call(self, other, gmf_room_goto, Real(room));
}

// A burst of 45 particles on the first counted step, then one every fifth.
void WpParticles(CInstance* self, CInstance* other) {
    if (GmPaused(self, other)) return;
    WpPut(self, gm_count, WpNum(self, gm_count) + 1);
    if (Eq(WpNum(self, gm_count), 1)) {
        for (int32_t i = 0; i < 45; ++i) {
            const int32_t p = WpParticle(self, other);
            SetOf(p, wp_move_rot, Real(9.0 * i));
            SetOf(p, bv_image_alpha, Real(0));
            SetOf(p, gm_master_ob, Get(self, bv_id));
        }
    }
    WpPut(self, wp_effect_count, WpNum(self, wp_effect_count) + 1);
    if (Gt(WpNum(self, wp_effect_count), 1)) {
        WpPut(self, wp_effect_count, -3);
        const int32_t p = WpParticle(self, other);
        SetOf(p, bv_image_alpha, Real(0));
        SetOf(p, gm_master_ob, Get(self, bv_id));
    }
}

} // namespace

void vsl_Object_warp_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_warp_Create_0");
    WpPut(self, bv_depth, 500);
    WpPut(self, wp_kidou_on, 0);
    WpPut(self, wp_map_on, 0);
    WpPut(self, wp_warp_on, 0);
    Set(self, wp_warp_array, game::ArrayLiteral({Real(0), Real(0), Real(0), Real(0), Real(0), Real(0)}));
    for (int32_t i = 6; i < 26; ++i)
        Set(self, wp_warp_array, Real(0), i);
    for (const VarCell* zero : {&wp_select, &wp_kiten_select, &wp_left_move, &wp_right_move, &wp_close,
                                &wp_transport, &wp_trans_count, &wp_trans_inval})
        WpPut(self, *zero, 0);
    Set(self, wp_warp_list_array, game::ArrayLiteral({}));
    for (int32_t i = 0; i < 33; ++i)
        Set(self, wp_warp_list_array, Real(kWpPoints[i]), i);
    WpPut(self, gm_count, 0);
    WpPut(self, wp_effect_count, 0);
    WpPut(self, wp_message_on, 0);
}

void vsl_Object_warp_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_warp_Step_0");
    frame.Line(1);
    if (GmFrameOut(self, other, 0, 0)) return;
    frame.Line(2);
    if (!Exists(self, obj_warp_solid_effect)) {
        const int32_t tint =
            GmCreate(self, other, WpNum(self, bv_x), WpNum(self, bv_y), 101, obj_warp_solid_effect);
        SetOf(tint, gm_master_ob, Get(self, bv_id));
    }
    frame.Line(3);
    SetOf(obj_scroll, wp_warp_ob, Get(self, bv_id));
    frame.Line(4);
    WpPut(self, bv_image_speed, 1);
    if (Eq(WpInput(self, wp_pauseon), 1)) WpPut(self, bv_image_speed, 0);
    if (Eq(WpInput(self, wp_resume), 1)) WpPut(self, bv_image_speed, 1);
    frame.Line(5);
    const bool touch =
        IdOf(Call(self, other, fn_collision_circle, Get(self, bv_x), Real(WpNum(self, bv_y) + 24), Real(32),
                  Real(obj_player), Real(0), Real(0))) != kNoOne;
    frame.Line(6);
    if (!Eq(WpNum(self, wp_close), 1)) {
        if (touch) {
            if (Eq(WpNum(self, wp_kidou_on), 0) && Eq(WpNum(self, wp_transport), 0))
                SetOf(obj_player, wp_up_vision_on, Real(1));
            if (Eq(NumOf(self, obj_player, gm_ground_D), 0) && Eq(WpInput(self, wp_pause), 0) &&
                Eq(WpInput(self, wp_button_up_count), 1)) {
                WpPut(self, wp_kidou_on, 1);
                SetOf(obj_input_task, gm_ignore_A, Real(1));
            }
        }
        const bool active = Eq(WpNum(self, wp_kidou_on), 1), shown = Eq(WpNum(self, wp_map_on), 1);
        if (active && !shown)
            WpApproach(self);
        else if (active && shown)
            WpMenu(self, other);
        else if (!active && Eq(WpNum(self, wp_transport), 0))
            WpFindSelf(self, other);
    }
    frame.Line(7);
    if (Eq(WpNum(self, wp_map_on), 1)) SetOf(obj_scroll, wp_map_on, Real(1));
    frame.Line(8);
    if (Eq(WpNum(self, wp_close), 1)) {
        if (Gt(NumOf(self, obj_scroll, wp_pause_count), 0))
            SetOf(obj_scroll, wp_pause_count, Real(NumOf(self, obj_scroll, wp_pause_count) - 1));
        if (Le(NumOf(self, obj_scroll, wp_pause_count), 0)) {
            WpPut(self, wp_kidou_on, 0);
            WpPut(self, wp_map_on, 0);
            if (!Eq(WpNum(self, wp_transport), 1)) SetOf(obj_input_task, gm_ignore_A, Real(0));
            WpPut(self, wp_close, 0);
        }
    }
    frame.Line(9);
    if (Eq(WpNum(self, wp_transport), 1)) WpDepart(self, other);
    frame.Line(10);
    WpParticles(self, other);
}

// The base, a little taller and warm white, then the warp itself.
void vsl_Object_warp_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_warp_Draw_0");
    if (GmFrameOut(self, other, 0, 0)) return;
    Call(self, other, fn_draw_sprite_ext, Real(318), Real(std::trunc(WpNum(self, gm_count) * 0.5)),
         Get(self, bv_x), Real(WpNum(self, bv_y) + 32), Real(1), Real(1.05), Real(0), Real(kWpBaseTint),
         Real(1));
    Call(self, other, fn_draw_sprite, Get(self, bv_sprite_index), Get(self, bv_image_index), Get(self, bv_x),
         Get(self, bv_y));
}

// The departure's white over the whole screen.
void vsl_Object_warp_Draw_75(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_warp_Draw_75");
    if (!Eq(WpNum(self, wp_transport), 1)) return;
    Call(self, other, gmf_draw_set_colour, Real(kGmWhite));
    Call(self, other, gmf_draw_set_alpha, Real(WpNum(self, wp_trans_count) * 0.01));
    Call(self, other, gmf_draw_rectangle, Real(-1), Real(-1), Real(642), Real(362), Real(0));
    Call(self, other, gmf_draw_set_alpha, Real(1));
}

void vsl_Object_warp_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_warp_PreCreate_0");
    GmPreCreate(self, other);
}
