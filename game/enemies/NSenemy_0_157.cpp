// NSenemy_0_157, the floating swimmer of stage 3 ("baketanuki"): it hangs
// at the height it was placed at and swims slowly left and right, turning
// at walls and at the rotating-sword hubs, with bursts of speed on a
// 350-step cycle, and lunges at the heroine when she is level with it and
// in front of it. Its head follows the body with a lag and swings across
// it when it turns, and a tail of six segments waves behind it. Its own
// clocks and speeds are whole steps: slow motion only slows its sprite.
#include <algorithm>

#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_157 {

constexpr double kHead = 760, kSegment = 761;
constexpr double kWhite = 16777215;
constexpr double kSixth = 0.166666666666667;

game::Var head_x("head_x"), head_y("head_y"), dir_change("dir_change"),
    dir_change_interval("dir_change_interval"), swim_rot("swim_rot"), dir_temp("dir_temp"),
    x_speed("x_speed"), head_anim("head_anim");

// Turned back, slow, the cycle restarted.
void TurnBack(Ev& e) {
    e[bv_image_xscale] = -e[bv_image_xscale];
    e[x_speed] = 0.5;
    e[count] = 0;
}

// The lunge, ready only after its cool-down: under way until it has glided
// below 1.5; otherwise started at 5 with her between 96 above and 32 below
// its height, ahead of it and within 192.
void Lunge(Ev& e) {
    if (!Eq(e[attack_interval], 0)) return;
    if (e[attack_on]) {
        e[head_anim] = 1;
        if (Lt(e[x_speed], 1.5)) SetVars(e, {{head_anim, 0}, {attack_on, 0}, {attack_interval, 1}});
        return;
    }
    const double py = e.of(obj_player)[_y], y = e[bv_y];
    if (!(Le(py - 96, y) && Le(y, py + 32))) return;
    const double x = e[bv_x], px = e.of(obj_player)[_x];
    const bool ahead = Eq(e[bv_image_xscale], 1) ? Gt(x, px) && Lt(x, e.of(obj_player)[bv_x] + 192)
                                                 : Lt(x, px) && Gt(x, e.of(obj_player)[bv_x] - 192);
    if (!ahead) return;
    e[attack_on] = 1;
    e[x_speed] = 5;
}

// The swimmer's own step: the cycle, the head swinging to its place after
// a turn, the swim (held while the head swings), the glide and the bursts,
// the turns at walls and hubs, the hover, the lunge and its cool-down.
void Behaviour(Ev& e) {
    e[count] += 1;
    if (!Eq(e[dir_temp], e[bv_image_xscale])) {
        e[dir_temp] = e[bv_image_xscale];
        e[dir_change] = 0.1;
        e[dir_change_interval] = 60;
    }
    if (Gt(e[dir_change_interval], 0)) {
        e[dir_change_interval] -= 1;
        if (Lt(e[dir_change], 1)) e[dir_change] += 0.1;
    }
    e[head_x] += (e[bv_x] - 28 * e[bv_image_xscale] - e[head_x]) * e[dir_change];
    e[head_y] = e[temp_y] + sin360(e, e[swim_rot] * 2) * 5;
    e[swim_rot] += e[x_speed] * 2;
    if (Ge(e[dir_change], 1)) {
        if (Eq(e[bv_image_xscale], 1)) {
            e[bv_x] -= e[x_speed];
        } else {
            e[bv_x] += e[x_speed];
        }
    }
    if (Gt(e[x_speed], 0.5)) e[x_speed] -= 0.05;
    if (Eq(e[count], 120) && !e[attack_on]) e[x_speed] = 2.5;
    if (Eq(e[count], 200) && !e[attack_on]) e[x_speed] = 3;
    if (Ge(e[count], 350)) e[count] = 0;
    if (EnemySolid(e, e[bv_x] - 64 * e[bv_image_xscale], e[bv_y])) TurnBack(e);
    if (Exists(e.self, obj_NSenemy_a_005)) {
        const ScriptValue hub =
            e.call(fn_collision_point, e[bv_x] - 64 * e[bv_image_xscale], e[bv_y], obj_NSenemy_a_005, 0, 0);
        if (IdOf(hub) >= 0) TurnBack(e);
    }
    e[huwahuwa_round] += 1;
    const double h = e[huwahuwa_round];
    e[temp_y] = e[start_y] + sin360(e, h * 0.5) * (8 * cos360(e, h * 0.75));
    Lunge(e);
    if (Ge(e[attack_interval], 1)) {
        e[attack_interval] += 1;
        if (Ge(e[attack_interval], 180)) e[attack_interval] = 0;
    }
}

// The combat record (600 hit points, immune to the first attribute, weak
// to the second), the swim at rest, the head and the tail on the body,
// facing the heroine, no lunge.
extern "C" void vsl_Object_NSenemy_0_157_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 600,
                    .kind = 1,
                    .atk = 41,
                    .experience = 5,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .attri = {0, 8, 5, 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    SetVars(e, {{count, 0},
                {frame_on, 1},
                {head_x, e[bv_x]},
                {head_y, e[bv_y]},
                {tail_x, e[bv_x]},
                {tail_y, e[bv_y]},
                {dir_change, 1},
                {dir_change_interval, 0},
                {swim_rot, 0},
                {temp_y, e[bv_y]},
                {dir_temp, 1}});
    e[bv_image_xscale] = Gt(e[bv_x], e.of(obj_player)[bv_x]) ? 1 : -1;
    SetVars(e, {{x_speed, 0},
                {start_y, e[bv_y]},
                {huwahuwa_round, 0},
                {attack_on, 0},
                {attack_interval, 0},
                {head_anim, 0}});
}

// The common frame (behind the heroine, the orbs), then its own step.
extern "C" void vsl_Object_NSenemy_0_157_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 28, .coins = 13},
                       .latch = true,
                       .behaviour = Behaviour});
}

// The direction from one point to another in single precision, plus 90
// in single precision.
double Heading(Ev& e, double x1, double y1, double x2, double y2) {
    const float screen = static_cast<float>(Num(e.call(fn_point_direction, x1, y1, x2, y2)));
    return static_cast<double>(screen + 90.0f);
}

// A point of the tail, i segments out from its root: the wave grows
// towards the tip, each segment 30 degrees behind the one inside it.
double TailY(Ev& e, double i) {
    return e[tail_y] + sin360(e, e[swim_rot] * 2 - 180 - 30 * i) * (16 * (kSixth * i));
}

// The tail, tip first, each segment thinner towards the tip and turned
// towards the next one in.
void DrawTail(Ev& e, double gap) {
    const double facing = e[bv_image_xscale];
    for (int32_t i = 5; i >= 0; --i) {
        const double sx = e[tail_x] + gap * i, sy = TailY(e, i);
        const double nx = e[tail_x] + gap * (i - 1), ny = TailY(e, i - 1);
        const double angle = Heading(e, sx, sy, nx, ny);
        e.call(fn_draw_sprite_ext, kSegment, 0, sx + e[dmage_shockwave], sy, facing, 1 - kSixth * i,
               angle + 90 * facing, kWhite, 1);
    }
}

// The body, bobbing and tilted towards its head.
void DrawBody(Ev& e, double x, double y, double angle) {
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], x, y, e[bv_image_xscale],
           e[bv_image_yscale], angle, kWhite, 1);
}

// The head, mirrored by its side of the body, nodding.
void DrawHead(Ev& e, double xscale) {
    e.call(fn_draw_sprite_ext, kHead, e[head_anim], e[head_x] + e[dmage_shockwave], e[head_y], xscale, 1,
           sin360(e, e[swim_rot] * 2 + 90 * e[bv_image_xscale]) * 5, kWhite, 1);
}

// The tail's root on the far side from the head, then the tail, the body
// and the head, all again in white while hit.
extern "C" void vsl_Object_NSenemy_0_157_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    const double x = e[bv_x], facing = e[bv_image_xscale];
    const double bx = x + e[dmage_shockwave], by = e[temp_y] + sin360(e, e[swim_rot] * 2 - 90) * 2;
    const double angle = Heading(e, x, by, e[head_x], e[head_y]) + 90 * facing;
    e[tail_x] = x + (x - e[head_x]) * 1.21428571428571;
    e[tail_y] = e[temp_y] + cos360(e, angle + 90 * facing) * 34;
    const double gap = std::max(std::min(34 / (e[tail_x] - x) * 16, 16.0), -16.0);
    DrawTail(e, gap);
    DrawBody(e, bx, by, angle);
    const double headScale = Lt(e[head_x], x) ? 1 : -1;
    DrawHead(e, headScale);
    if (!e[damage_flash]) return;
    e.call(fn_gpu_set_fog, 1, kWhite, 0, 1);
    DrawTail(e, gap);
    DrawBody(e, bx, by, angle);
    DrawHead(e, headScale);
    e.call(fn_gpu_set_fog, 0, kWhite, 0, 0);
}

// Nothing: the swimmer's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_157_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_157, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_157
