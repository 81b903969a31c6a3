// NSenemy_0_084, the walking dragon of stage 2 ("baketanuki"): on the
// ground it keeps 128 pixels from the heroine, and after 100 to 115 steps in
// view it breathes a stream of fire (NSenemy_0_085) when she is within 192
// pixels and about level with it, or else jumps: it crouches, takes off,
// hovers 64 pixels above her drifting after her, breathes when she comes
// near, and drops back down. It splashes going into water and coming out.
// Its picture, wings, tail, body, neck and head, is composed on a surface of
// its own every frame, which its Destroy frees.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_084 {

constexpr double kWingSound = 113, kBreathSound = 215, kLandSound = 2;
constexpr double kMaskSprite = 4;

game::Var walk_anim("walk_anim"), jump_anim("jump_anim"), head_dis_x("head_dis_x"), head_dis_y("head_dis_y"),
    head_x("head_x"), head_y("head_y"), tail_xscale("tail_xscale"), body_y("body_y"), jump_on("jump_on"),
    jump_count("jump_count"), wing_anim("wing_anim"), tail_ydir("tail_ydir"), head_shake_span("head_shake_span"),
    head_anim("head_anim"), attack_loop("attack_loop"), dragon_surf("dragon_surf");

// Is she in the breath's reach: within 192 across on either side and her
// middle (`_y` - 48) within 32 up or down?
bool InReach(Ev& e, double px, double py) {
    const double x = e[bv_x], y = e[bv_y];
    return Lt(x - 192, px) && Lt(px, x + 192) && Lt(y - 32, py - 48) && Lt(py - 48, y + 32);
}

// The cycle on the ground, counted only in view and between attacks and
// jumps: the walk decision at 30 + `system_random`, and at 100 +
// `system_random` the breath when she is in reach, else a jump.
void Cycle(Ev& e, double px, double py, double s) {
    const bool awake = Eq(e[frame_on], 1);
    if (awake && Eq(e[attack_on], 0) && Eq(e[jump_on], 0)) e[system_count] += s;
    if (awake) EnemyWalkerDecision(e, px, {.none = true});
    if (!Ge(e[system_count], 100 + e[system_random])) return;
    if (InReach(e, px, py)) {
        e[attack_on] = 1;
        e[attack_count] = 0;
    }
    if (Eq(e[attack_on], 0) && Eq(e[jump_on], 0)) {
        e[jump_on] = 1;
        e[jump_count] = 0;
        e[drop] = 0;
    }
    e[system_count] = 0;
    EnemyWalkerNewRandom(e);
}

// The hover's drift after her beyond 160 pixels, half a pixel a step,
// undone by a wall on that side.
void Drift(Ev& e, double px) {
    const double reach = e[move_speed] * 4;
    if (Lt(e[bv_x], px - 160)) {
        e[bv_x] += 0.5;
        if (EnemyWalkerWallAt(e, 1, reach)) e[bv_x] -= 0.5;
    }
    if (Gt(e[bv_x], px + 160)) {
        e[bv_x] -= 0.5;
        if (EnemyWalkerWallAt(e, -1, reach)) e[bv_x] += 0.5;
    }
}

// The jump: facing her at 1, the crouch until 15, the take-off, the hover
// from 30 steering to 64 above her, the breath from the air from 100, the
// drop at 300; the wings beat every 20 steps with a sound.
void Jump(Ev& e, double px, double py) {
    const double count = e[jump_count] + 1;
    e[jump_count] = count;
    if (EnemySlowRound(e, count, 1)) EnemyWalkerFace(e, px);
    if (Lt(count, 15)) e[jump_anim] = 0;
    if (EnemySlowRound(e, count, 15)) {
        e[gravity_C] = -5;
        e.script(vsl_Script_window_shake, 2);
    }
    if (Ge(count, 15)) {
        e[jump_anim] = 1;
        if (Lt(e[tail_ydir], 1)) e[tail_ydir] += 0.1;
        if (Lt(e[huwahuwa_span], 1)) e[huwahuwa_span] += 0.1;
    }
    if (Ge(count, 30) && Eq(e[drop], 0) && Eq(e[attack_on], 0)) {
        e[gravity_C] += std::max((py - 64 - e[bv_y]) * 0.005, -0.05);
        if (Ge(e[gravity_C], 1)) e[gravity_C] = 1;
        if (Le(e[gravity_C], -1)) e[gravity_C] = -1;
        EnemyWalkerFace(e, px);
        Drift(e, px);
    }
    if (Ge(count, 100) && Eq(e[drop], 0) && Eq(e[attack_on], 0) && InReach(e, px, py)) {
        e[attack_on] = 1;
        e[attack_count] = 0;
    }
    if (Ge(count, 300) && Eq(e[attack_on], 0)) e[drop] = 1;
    const double wings = e[wing_anim] + 0.2;
    e[wing_anim] = wings;
    if (Eq(wings, 1)) e.call(fn_audio_play_sound, kWingSound, 10, 0);
    if (Ge(wings, 4)) e[wing_anim] = wings - 4;
}

// Between jumps the wings fold, the tail rises back and the sway stops.
void Settle(Ev& e) {
    e[wing_anim] = 0;
    if (Gt(e[tail_ydir], 0)) e[tail_ydir] -= 0.1;
    e[huwahuwa_span] = 0;
}

// The breath: the mouth opens with a roar at 1, the head trembles, from 26
// a puff from the head every sixth step the way it faces, with a light
// shake; at 180 it ends and the dragon drops.
void Breath(Ev& e) {
    const double count = e[attack_count] + 1;
    e[attack_count] = count;
    if (Eq(count, 1)) {
        e[head_anim] = 1;
        e.call(fn_audio_play_sound, kBreathSound, 10, 0);
    }
    if (Lt(e[head_shake_span], 1)) e[head_shake_span] += 0.1;
    if (Gt(count, 25)) {
        e[attack_loop] += 1;
        if (Ge(e[attack_loop], 1)) {
            e[attack_loop] = -5;
            const int32_t puff = e.create(e[head_x], e[head_y] - 3, e[bv_depth] - 1, obj_NSenemy_0_085);
            e.of(puff)[set_dir] = -80 * e[dir];
            e.script(vsl_Script_window_shake, 1);
            e.of(obj_audio_task)[loop_audio_16] = 1;
        }
    }
    if (Ge(count, 180)) {
        e[head_anim] = 0;
        e[attack_count] = 0;
        e[attack_on] = 0;
        e[drop] = 1;
        e[jump_count] = 300;
        e[system_count] = 0;
    }
}

// One walk step to side `side` over ground ahead, its gait forwards or
// backwards by its facing, and the walk's end after 61 steps; then the push
// out of that side's wall.
void Walk(Ev& e, const VarCell& flag, double side, double s) {
    if (Eq(e[flag], 1)) {
        if (EnemyWalkerGroundAhead(e, side)) {
            e[bv_x] += side * e[move_speed] * s;
            const bool forwards = Eq(e[dir], 1) ? side < 0 : side > 0;
            e[walk_anim] += forwards ? 0.25 : -0.25;
        }
        const double steps = e[move_count] + s;
        e[move_count] = steps;
        if (Gt(steps, 60)) {
            e[move_count] = 0;
            e[flag] = 0;
        }
    }
    EnemyWalkerPushOut(e, side, s);
}

// Gravity while it drops (or brakes its rise), held still while it
// breathes; the ceiling; the landing of a jump with its sound and shake.
void Vertical(Ev& e, double s) {
    const double gravity = e[gravity_C];
    if (Eq(e[drop], 1)) {
        if (Lt(gravity, e[gravity_MAX])) e[gravity_C] = gravity + e[gravity_P] * s;
    } else if (Lt(e[jump_count], 30) && Lt(gravity, 0)) {
        e[gravity_C] = gravity + e[gravity_P] * s;
    }
    if (Eq(e[attack_on], 1)) e[gravity_C] = 0;
    e[bv_y] += e[gravity_C] * s;
    EnemyWalkerCeiling(e);
    if (EnemyWalkerFootSolid(e)) {
        if (Eq(e[jump_on], 1) && Gt(e[jump_count], 15)) {
            e[jump_on] = 0;
            e[jump_count] = 0;
            e.call(fn_audio_play_sound, kLandSound, 10, 0);
            e[system_count] = 0;
            e.script(vsl_Script_window_shake, 3);
            e.of(obj_audio_task)[loop_audio_15] = 1;
        }
        EnemyWalkerLand(e, true);
    }
    e[bv_y] = e.call(fn_round, e[bv_y]);
}

// The picture's values: the sway clock, the head easing towards its swaying
// place 75 pixels ahead, the tail turning, the body's bob with its gait.
void Animation(Ev& e) {
    const double r = e[huwahuwa_round] + 1;
    e[huwahuwa_round] = r;
    const double sx = sin360(e, r * 1.5) * (8 * cos360(e, r * 2));
    const double sy = cos360(e, r * 2.5) * (8 * sin360(e, r * 3));
    const double facing = e[dir];
    e[head_dis_x] = e[bv_x] - 75 * facing + sx;
    e[head_dis_y] = e[bv_y] + sy;
    e[head_x] += (e[head_dis_x] - e[head_x]) * 0.25;
    e[head_y] += (e[head_dis_y] - e[head_y]) * 0.25;
    e[tail_xscale] += (facing - e[tail_xscale]) * 0.25;
    e[body_y] = cos360(e, (e[walk_anim] - 0.5) * 90) * 1.5;
}

// The dragon's own step: the latch, first facing, the cycle, the jump (or
// the wings folded), the breath, the walks with their push-outs, the fall
// and landing, the water, the picture's values.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    EnemyActivation(e);
    EnemyWalkerFirstFacing(e, px);
    Cycle(e, px, py, s);
    if (Eq(e[jump_on], 1)) {
        Jump(e, px, py);
    } else {
        Settle(e);
    }
    if (Eq(e[attack_on], 1)) Breath(e);
    if (Eq(e[right_move], 0) && Eq(e[left_move], 0)) e[walk_anim] = 0.5;
    Walk(e, right_move, 1, s);
    Walk(e, left_move, -1, s);
    const double gait = e[walk_anim];
    if (Ge(gait, 8)) e[walk_anim] = gait - 8;
    if (Lt(e[walk_anim], 0)) e[walk_anim] += 8;
    Vertical(e, s);
    EnemyWalkerWater(e, {.push = 4, .leaving = true});
    Animation(e);
}

// The combat record (700 hit points, the big explosion), the walker's body
// keeping 128 from her on light gravity, the jump and breath state, the
// head ahead of it, the wide mask and the picture's surface.
extern "C" void vsl_Object_NSenemy_0_084_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 700,
                    .kind = 1,
                    .atk = 18,
                    .experience = 5,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .attri = {7, 0, 6, 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    SetVars(e, {{xsize, 16}, {ysize, 48}, {hotspot, 8}, {count, 0}, {frame_on, 0}, {move_speed, 1},
                {system_count, 0}});
    EnemyWalkerNewRandom(e);
    SetVars(e, {{player_distance, 128}, {left_move, 0}, {right_move, 0}, {dir, 1}});
    EnemyWalkerFace(e, e.of(obj_player)[_x]);
    SetVars(e, {{move_count, 0},
                {gravity_C, 0},
                {gravity_MAX, 4},
                {gravity_P, 0.125},
                {attack_on, 0},
                {attack_count, 0},
                {watar_in, 0},
                {water_object, -1},
                {walk_anim, 0},
                {jump_anim, 0},
                {huwahuwa_round, 0},
                {huwahuwa_span, 0}});
    e.line(2);
    e[head_dis_x] = e[bv_x] - 75 * e[dir];
    e[head_dis_y] = e[bv_y];
    e[head_x] = e[head_dis_x];
    e[head_y] = e[head_dis_y];
    SetVars(e, {{tail_xscale, 0},
                {body_y, 0},
                {jump_on, 0},
                {jump_count, 0},
                {wing_anim, 0},
                {tail_ydir, 0},
                {drop, 0},
                {head_shake_span, 0},
                {head_anim, 0},
                {attack_loop, 0},
                {bv_sprite_index, kMaskSprite},
                {bv_image_xscale, 5}});
    e[dragon_surf] = e.call(fn_surface_create, 320, 256);
}

// The frame (behind the heroine, the big explosion, the bigger orbs and the
// status marker, no pick-up; the off-screen gate), then the dragon's own
// step.
extern "C" void vsl_Object_NSenemy_0_084_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.explosion = EnemyExplosion::Big,
                                 .orbs = 28,
                                 .coins = 13,
                                 .marker = EnemyMarker::AfterOrbs},
                       .behaviour = Behaviour});
}

// --- Draw ---------------------------------------------------------------------------------

constexpr double kWhite = 16777215, kGrey = 8421504;
constexpr double kFarWing = 642, kSegment = 640, kBody = 637, kJumpBody = 638, kHead = 639, kNearWing = 641;

// A piece on the surface, turned `angle_`, at its facing.
void Piece(Ev& e, double sprite, double frame, double px, double py, double yscale, double angle_,
           double colour) {
    e.call(fn_draw_sprite_ext, sprite, std::trunc(frame), px, py, e[dir], yscale, angle_, colour, 1);
}

// The turn of a segment from (ax, ay) towards (cx, cy), level unturned in
// either facing.
double SegmentAngle(Ev& e, double ax, double ay, double cx, double cy) {
    return Num(e.call(fn_point_direction, ax, ay, cx, cy)) + 90 + 90 * e[dir];
}

// The dragon composed on its surface, (x, y) at the surface's (160, 128):
// far wing, the tail from its tip in, the body, the neck from the body out,
// the head and the near wing, all bobbing and swaying with its clock.
void Compose(Ev& e) {
    game::effects::FxSurfaceRemake(e, dragon_surf, 320, 256);
    e.call(fn_surface_set_target, e[dragon_surf]);
    e.call(fn_draw_clear_alpha, kWhite, 0);
    const double r = e[huwahuwa_round], span = e[huwahuwa_span], shake = e[head_shake_span];
    const double facing = e[dir], bodyY = e[body_y], droop = e[tail_ydir], stretch = e[tail_xscale];
    const bool jumping = Truthy(e[jump_on].value());
    const double pose = e[jump_anim];
    const double bx = 160 + sin360(e, 1.2 * r) * 12 * cos360(e, 2 * r) * span;
    const double by = 128 + cos360(e, 2.5 * r) * 12 * sin360(e, 1.5 * r) * span;
    const double hx = e[head_x] - e[bv_x] + 160 + sin360(e, 12 * r) * 2 * cos360(e, 20 * r) * shake;
    const double hy = e[head_y] - e[bv_y] + 128 + cos360(e, 25 * r) * 2 * sin360(e, 15 * r) * shake;
    const double jy = !jumping ? 0 : Eq(pose, 0) ? 5 : Eq(pose, 1) ? -10 : 0;
    const double ty = jumping && Eq(pose, 0) ? 5 : 0;
    const double wx = sin360(e, 3 * r), wy = 2 * cos360(e, 3 * r);
    const double wings = e[wing_anim], wingTurn = 10 * sin360(e, r * facing);
    Piece(e, kFarWing, wings, bx - 32 * facing - wx, by - 22 - wy + 0.75 * bodyY + jy, 1, wingTurn, kGrey);
    const double spacing = 2 * cos360(e, 90 * droop) + 6;
    for (int32_t k = 14; k >= 0; --k) {
        const double t = 0.0666666666666667 * k;
        const auto point = [&](int32_t j) {
            return std::pair<double, double>{bx + (23 + spacing * j) * stretch,
                                             16 * t * sin360(e, 24 * j - 4 * r) +
                                                 16 * sin360(e, 0.166666666666667 * j) +
                                                 5 * j * sin360(e, 90 * droop)};
        };
        const auto [ax, ay] = point(k);
        const auto [cx, cy] = point(k - 1);
        Piece(e, kSegment, 0, ax, by - 3 + ay + bodyY + ty, 1.2 - 0.08 * k, SegmentAngle(e, ax, ay, cx, cy), kWhite);
    }
    if (jumping) {
        Piece(e, kJumpBody, pose, bx, by, 1, 0, kWhite);
    } else {
        Piece(e, kBody, e[walk_anim], bx, by, 1, 0, kWhite);
    }
    const double n0x = bx - 40 * facing, n0y = by - 8 + bodyY + jy, ex = hx + 6 * facing, ey = hy;
    const auto neck = [&](int32_t k) {
        return std::pair<double, double>{n0x + (ex - n0x) / 4 * k, n0y + (ey - n0y) / 4 * k - 6 * sin360(e, 45 * k)};
    };
    for (int32_t k = 0; k <= 3; ++k) {
        const auto [ax, ay] = neck(k);
        const auto [cx, cy] = neck(k + 1);
        Piece(e, kSegment, 0, ax, ay, 1, SegmentAngle(e, ax, ay, cx, cy), kWhite);
    }
    Piece(e, kHead, e[head_anim], hx, hy - 7, 1, 0, kWhite);
    Piece(e, kNearWing, wings, bx - 20 * facing + wx, by - 22 - wy + 0.75 * bodyY + jy, 1, wingTurn, kWhite);
    e.call(fn_surface_reset_target);
}

// The surface at the dragon's place, shaken.
void DrawSurface(Ev& e) {
    e.call(fn_draw_surface, e[dragon_surf], e[bv_x] - 160 + e[dmage_shockwave], e[bv_y] - 128);
}

// Nothing far off screen; else the dragon composed on its surface, then the
// surface with its flash.
extern "C" void vsl_Object_NSenemy_0_084_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    e.line(1);
    Compose(e);
    e.line(2);
    DrawSurface(e);
    EnemyFlashPass(e, DrawSurface);
}

// Its picture's surface goes with it.
KK_EVENT_OF(NSenemy_0_084, Destroy_0, game::effects::FxSurfaceRelease(e, dragon_surf))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_084, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_084
