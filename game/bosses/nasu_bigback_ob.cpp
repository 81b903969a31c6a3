// nasu_bigback_ob, the beast's great back part: a huge winged creature far
// behind the arena that the beast calls in while it hovers. It drops in
// from high above the view and lands with a shake, sweeps its head across
// the arena throwing seven fires to the floor one after another, crouches
// and leaps away out of the view; from then on it sends three sweeping
// beams near the heroine. It keeps to the middle of the camera's range, on
// the side the beast faces, and follows a share of the camera's movement,
// so it looks far away; its pieces follow its anchor through a trail and
// by easing. A picture only: only what it sends hurts.
#include "game/bosses/NSenemy_0_130a.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/defeat_sequence.h"

using namespace vsl;

namespace game::bosses::nasu_bigback_ob {

game::Var wing_left_x("wing_left_x"), wing_left_y("wing_left_y"), wing_right_x("wing_right_x"),
    wing_right_y("wing_right_y"), tail_x("tail_x"), tail_y("tail_y"), landing_down("landing_down"),
    set_pos("set_pos"), shot_count("shot_count"), shot_head_x("shot_head_x"), shot_interval("shot_interval"),
    shot_number("shot_number"), ex_beam("ex_beam"), ex_beam_count("ex_beam_count");
// What it reads of the camera.
game::Var left_room_end("left_room_end"), right_room_end("right_room_end"),
    bottom_room_end("bottom_room_end");

constexpr double kWhite = 16777215;
// Above its base point: where it waits (660), where it lands (340) and
// how high its leap takes it before it waits again (780).
constexpr double kWaiting = 320 + 340, kLanded = 340, kGone = 320 + 340 + 120;

// Its head, wings and tail where its anchor is, waiting high above.
void AtRest(Ev& e) {
    e[head_x] = e[temp_x] - 11;
    e[head_y] = e[temp_y] - 39;
    e[head_anim] = 0;
}

// Waiting 660 above its base point, its pieces gathered on its anchor.
extern "C" void vsl_Object_nasu_bigback_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    BossArena(e, 1376, 2464, 2080);
    e[body_rot] = 0;
    e[temp_x] = e[bv_x] - 4;
    e[temp_y] = e[bv_y] - kWaiting;
    AtRest(e);
    const double tx = e[temp_x], ty = e[temp_y];
    e[wing_left_x] = tx;
    e[wing_left_y] = ty;
    e[wing_right_x] = tx - 2;
    e[wing_right_y] = ty - 6;
    e[tail_x] = tx;
    e[tail_y] = ty;
    e.line(1);
    e[huwahuwa_round] = 0;
    e[wake_on] = 0;
    e[landing] = 0;
    e[landing_down] = 0;
    e[afterarray_x] = game::ArrayLiteral({0});
    e[afterarray_y] = game::ArrayLiteral({0});
    for (int32_t i = 0; i < 10; ++i) {
        e[afterarray_x][i] = e[temp_x];
        e[afterarray_y][i] = e[temp_y];
    }
    e[exit_mode] = 0;
    e[set_pos] = 1;
    e[bv_depth] = 999;
    for (const VarCell* zero :
         {&shot_on, &shot_count, &shot_head_x, &shot_interval, &shot_number, &ex_beam, &ex_beam_count})
        e[*zero] = 0;
}

// The states: landed (swaying, its sweep on), coming down, waiting above,
// crouching, leaping away and back to waiting with the beams to come.
void Movement(Ev& e) {
    const double y = e[bv_y];
    if (Eq(e[exit_mode], 0) && e[landing]) {
        e[body_rot] += 1;
        e[shot_on] = 1;
    }
    if (Eq(e[exit_mode], 0) && Eq(e[landing], 0) && e[wake_on]) {
        if (Lt(e[temp_y], y - kLanded)) {
            e[temp_y] += 15;
        } else {
            e[temp_y] = y - kLanded;
            e[landing] = 1;
            e.script(vsl_Script_window_shake, 10);
            e.of(obj_audio_task)[loop_audio_15] = 1;
        }
    }
    if (Eq(e[exit_mode], 0) && Eq(e[landing], 0) && !e[wake_on]) e[temp_y] = y - kWaiting;
    if (e[exit_mode] && Lt(e[landing_down], 180)) {
        e[landing_down] += 9;
        if (Ge(e[landing_down], 180)) e.script(vsl_Script_window_shake, 10);
    }
    if (e[exit_mode] && Ge(e[landing_down], 180)) {
        e[temp_y] -= 25;
        if (Le(e[temp_y], y - kGone)) {
            e[temp_x] = e[bv_x] - 4;
            e[temp_y] = y - kWaiting;
            AtRest(e);
            for (const VarCell* zero : {&wake_on, &landing, &exit_mode, &landing_down, &shot_on, &shot_count,
                                        &shot_head_x, &shot_interval, &shot_number})
                e[*zero] = 0;
            e[ex_beam] = 1;
        }
    }
}

// One fire thrown from the head to its spot on the floor, with a burst.
void Throw(Ev& e) {
    e[shot_interval] += 20;
    e.of(obj_audio_task)[loop_audio_02] = 1;
    e.script(vsl_Script_window_shake, 1);
    const double hx = e[head_x], hy = e[head_y] + 7;
    const int32_t fire = e.create(hx, hy, 800, obj_NSenemy_0_134);
    const double n = e[shot_number];
    e.of(fire)[end_x] = e[x_set_left] - 32 + 144 + 144 * n;
    e.of(fire)[end_y] = e[y_set_bottom];
    e.of(fire)[attri_temp] = n - std::floor(n / 2) * 2;
    e[shot_number] += 1;
    const int32_t burst = e.create(hx, hy, 900, obj_total_effect_ob);
    e.of(burst)[bv_sprite_index] = 455;
    e.of(burst)[bv_image_blend] = e.call(fn_make_colour_rgb, 223, 109, 255);
    e.of(burst)[i_speed] = 2;
}

// The head's sweep across the arena with its seven fires.
void Sweep(Ev& e) {
    if (!e[shot_on]) return;
    e[shot_count] += 1;
    const double c = e[shot_count];
    if ((Le(60, c) && Lt(c, 90)) || (Ge(c, 270) && Lt(e[shot_head_x], 360))) e[head_anim] = 1;
    if (Le(90, c) && Lt(c, 270)) {
        e[head_anim] += 0.5;
        if (Ge(e[head_anim], 3)) e[head_anim] -= 2;
    }
    if (Ge(c, 60) && Lt(e[shot_head_x], 360)) {
        e[shot_head_x] += 2;
        const double h = e[shot_head_x];
        if (Le(100, h) && Lt(h, 240)) {
            if (Ge(h, e[shot_interval])) Throw(e);
        } else {
            e[shot_interval] = 100;
        }
    }
    if (Ge(e[shot_head_x], 360)) {
        e[head_anim] = 0;
        e[exit_mode] = 1;
    }
}

// After its first leap, three beams beside the heroine, held inside the
// arena, on the side away from the nearer wall.
void Chasers(Ev& e) {
    if (!e[ex_beam]) return;
    e[ex_beam_count] += 1;
    double d = Eq(e[set_pos], 1) ? 1 : -1;
    const double px = e.of(obj_player)[bv_x];
    if (Ge(px, e[x_set_right] - 144)) d = -1;
    if (Le(px, e[x_set_left] + 144)) d = 1;
    const double c = e[ex_beam_count];
    if (!Eq(c, 60) && !Eq(c, 200) && !Eq(c, 340)) return;
    const int32_t beam = e.create(px - 128 * d, e.of(obj_gauge)[yy], 500, obj_NSenemy_0_135);
    if (Lt(e.of(beam)[bv_x], e[x_set_left])) e.of(beam)[bv_x] = e[x_set_left];
    if (Gt(e.of(beam)[bv_x], e[x_set_right])) e.of(beam)[bv_x] = e[x_set_right];
    e.of(beam)[y_set_bottom] = e[y_set_bottom];
}

// A point a tenth of the way to its target.
void Ease(Ev& e, const VarCell& v, double target) {
    e[v] += (target - e[v]) * 0.1;
}

// Its place from the camera and the beast's facing; its states, its sweep
// and its beams; the trail of its anchor and its pieces easing after it.
extern "C" void vsl_Object_nasu_bigback_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Truthy(e.script(vsl_Script_pause_code))) return;
    const double cx = (e.of(obj_scroll)[left_room_end] + e.of(obj_scroll)[right_room_end]) / 2;
    const double by = e.of(obj_scroll)[bottom_room_end];
    const ScriptValue camera = e[bv_view_camera][0];
    const double vx = Num(e.call(fn_camera_get_view_x, camera)),
                 vy = Num(e.call(fn_camera_get_view_y, camera));
    const double px = (cx - (vx + 320)) * 0.15, py = (by - (vy + 180)) * 0.15;
    if (Exists(e.self, obj_NSenemy_0_130a))
        e[set_pos] = Eq(e.of(obj_NSenemy_0_130a)[bv_image_xscale], 1) ? 1 : 0;
    e[bv_x] = Eq(e[set_pos], 0) ? cx - px - 120 : cx - px + 120;
    e[bv_y] = by - py + 96 + 96 + 122;
    e.line(1);
    Movement(e);
    e[temp_x] = e[bv_x] - 4;
    e.line(2);
    Sweep(e);
    Chasers(e);
    e.line(3);
    e[afterarray_x] = e.script(vsl_Script_array_shift, e[afterarray_x], 0, 10);
    e[afterarray_x][0] = e[temp_x];
    e[afterarray_y] = e.script(vsl_Script_array_shift, e[afterarray_y], 0, 10);
    e[afterarray_y][0] = e[temp_y];
    e[huwahuwa_round] += 1;
    const double r = e[huwahuwa_round], b = e[body_rot], shx = e[shot_head_x];
    const double ax = e[afterarray_x][0], ay = e[afterarray_y][0];
    Ease(e, head_x, ax - 11 - 96 * sin360(e, shx) + 16 * sin360(e, 1.5 * r) * cos360(e, 1.75 * r));
    Ease(e, head_y, ay + 6 * sin360(e, b) - 39 + 16 * cos360(e, 1.25 * r) * sin360(e, r));
    Ease(e, wing_left_x, ax + 3 * cos360(e, b));
    Ease(e, wing_left_y, ay + 10 * sin360(e, b));
    Ease(e, wing_right_x, ax - 3 * cos360(e, b));
    Ease(e, wing_right_y, ay + 10 * sin360(e, b));
    Ease(e, tail_x, ax + 6 * cos360(e, 1.5 * b));
    Ease(e, tail_y, ay + 12 * sin360(e, b));
}

// The tail and the hind body, its own picture, the body, the wings, the
// arched neck and the head; the crouch dips them.
extern "C" void vsl_Object_nasu_bigback_ob_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double f = sin360(e, e[landing_down]);
    const bool awake = Truthy(e[wake_on]);
    if (awake) {
        e.call(fn_draw_sprite, 732, 0, e[tail_x], e[tail_y] + 20 * f);
        e.call(fn_draw_sprite, 732, 1, e[afterarray_x][4], e[afterarray_y][4]);
    }
    e.call(fn_draw_self);
    if (!awake) return;
    e.line(1);
    const double sway = 8 * sin360(e, e[body_rot]);
    e.call(fn_draw_sprite, 732, 2, e[afterarray_x][2], e[afterarray_y][2]);
    e.call(fn_draw_sprite, 732, 3, e[afterarray_x][0], e[afterarray_y][0] + sway);
    e.call(fn_draw_sprite, 732, 4, e[wing_left_x], e[wing_left_y] + 24 * f);
    e.call(fn_draw_sprite_ext, 732, 4, e[wing_right_x] - 2, e[wing_right_y] - 6 + 24 * f, -1, 1, 0, kWhite,
           1);
    const double bx = e[afterarray_x][1], by = e[afterarray_y][1] - 79 + sway;
    const double hx = e[head_x], hy = e[head_y] + 32 * f;
    for (int32_t i = 0; i < 6; ++i)
        e.call(fn_draw_sprite, 733, 0, bx + (hx - bx) / 6 * i,
               by + (hy - by) / 6 * i - 24 * sin360(e, 180.0 / 6 * i));
    e.call(fn_draw_sprite, 734, e[head_anim], hx, hy);
}

// Nothing to leave behind.
extern "C" void vsl_Object_nasu_bigback_ob_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(nasu_bigback_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::nasu_bigback_ob
