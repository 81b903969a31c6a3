// NSenemy_0_083, the stone-gaze serpent of stage 2 ("baketanuki"): its head
// walks the ground 256 pixels from the heroine, its body and tail trailing
// along the path it has taken. It alternates two attacks: the stone gaze,
// a 50-step wind-up and then fans of ten fast stone shots every ten steps
// (medusa_stone_bullet_ob), which turn her to stone while she faces it;
// and the spat shot, one aimed shot (NSenemy_0_040) after turning its head
// to her. A gaze that petrified her hands over to the spat shot at once.
// Its whole body is composed on a 256 x 256 surface of its own each frame.
//
// The serpent has no Destroy event: its surface is freed by its death and,
// before they remove it, by the stage's cell clearing and the villains'
// scene (EnemyFreeSurfaces).
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/after_image.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_083 {

constexpr double kRest = 628, kSpitWindUp = 629, kSpit = 630, kGazeWindUp = 631, kGaze = 632;
constexpr double kBase = 633, kTail = 634, kNeck = 635, kGlow = 636;
constexpr double kGazeSound = 53;
constexpr double kWhite = 16777215;

game::Var afterarray_mini_x("afterarray_mini_x"), array_loop("array_loop"), array_count("array_count"),
    body_katamuki("body_katamuki"), tail_wave("tail_wave"), attack_dir("attack_dir"), attack_rot("attack_rot"),
    attack_loop("attack_loop"), attack_random1("attack_random1"), attack_random2("attack_random2"),
    attack_number("attack_number"), huwahuwa_rot("huwahuwa_rot"), medusa_surf("medusa_surf"),
    attack_continuous("attack_continuous"), loop_audio_1501("loop_audio_1501");
game::Builtin fn_draw_sprite_pos_("draw_sprite_pos");

// A fresh timer: `system_count` 0 and a new random part.
void NewCycle(Ev& e) {
    e[system_count] = 0;
    EnemyWalkerNewRandom(e);
}

// The attack's start once the timer runs out: with her middle within 192
// up or down, an attack starts and the timer starts over; else only the
// timer starts over.
void AttackStart(Ev& e, double py) {
    if (!Ge(e[system_count], 150 + e[system_random])) return;
    const double y = e[bv_y];
    if (Lt(y - 192, py - 32) && Lt(py - 32, y + 192) && Eq(e[attack_on], 0)) {
        e[attack_on] = 1;
        e[attack_count] = 0;
        e[attack_continuous] += 1;
        if (Ge(e[attack_continuous], 1)) {
            e[attack_continuous] = 0;
            NewCycle(e);
        }
    }
    if (Eq(e[attack_on], 0)) NewCycle(e);
}

// One volley: a light shake and ten shots fanned over 36 degrees in front
// of its face, the glow's new jitter.
void Volley(Ev& e) {
    e[attack_loop] = 0;
    e[attack_dir] += 2;
    e.script(vsl_Script_window_shake, 1);
    const double facing = e[bv_image_xscale];
    for (int32_t i = 0; i < 10; ++i) {
        const int32_t shot = e.create(e[bv_x] - 24 * facing, e[bv_y] - 16, 0, obj_medusa_stone_bullet_ob);
        e.of(shot)[set_dir] = -(70 + 4 * i) * facing;
        e.of(shot)[bv_image_xscale] = facing;
    }
    e[attack_random1] = random_range(e, -3, 3);
    e[attack_random2] = random_range(e, 0.8, 1.2);
}

// The stone gaze: the wind-up sway until 50, then the gaze's sound and a
// volley every tenth step; at 120 the spat shot follows at once when she
// is held, else the attack ends.
void Gaze(Ev& e, double px) {
    const double count = e[attack_count];
    if (Eq(count, 1)) EnemyWalkerFace(e, px);
    if (!Eq(e[bv_sprite_index], kGaze)) e[bv_sprite_index] = kGazeWindUp;
    if (Lt(count, 50)) {
        e[huwahuwa_rot] += 5;
        e[huwahuwa_span] = 1;
        e[attack_dir] = -1;
    } else {
        e[huwahuwa_rot] += 10;
        e[huwahuwa_span] = 2;
        e[attack_loop] += 1;
        if (Ge(e[attack_loop], 10)) Volley(e);
    }
    if (Gt(e[attack_dir], 1)) e[attack_dir] = -1;
    if (Eq(count, 50)) {
        e[bv_sprite_index] = kGaze;
        e.call(fn_audio_play_sound, kGazeSound, 10, 0);
    }
    if (!Eq(count, 120)) return;
    if (e.of(obj_player)[stop]) {
        e[attack_number] = 1;
        e[attack_count] = -20;
        e[bv_sprite_index] = kRest;
        e[huwahuwa_span] = 0;
        e[system_count] = 0;
        e[attack_dir] = 0;
        e[attack_rot] = 0;
    } else {
        e[attack_on] = 0;
        e[bv_sprite_index] = kRest;
        e[huwahuwa_span] = 0;
        e[system_count] = 0;
    }
}

// The spat shot's aim at her body from the mouth, held within 45 degrees
// of straight ahead.
void Aim(Ev& e, double px, double py) {
    EnemyWalkerFace(e, px);
    e[bv_image_xscale] = e[dir];
    const double facing = e[bv_image_xscale];
    const double towards = Num(e.call(fn_point_direction, e[bv_x] - 23 * facing, e[bv_y] - 15, px, py - 36));
    double a = Num(e.script(vsl_Script_dir360, towards + 90));
    const double low = Eq(facing, -1) ? 45 : 225, high = low + 90;
    if (Lt(a, low)) a = low;
    if (Gt(a, high)) a = high;
    e[attack_dir] = Ge(a, 180) ? a - 360 : a;
    e[attack_rot] = 0;
}

// The spat shot: the aim at 1, the head turning to it until 40, the shot
// from the mouth at 40, done at 75.
void Spit(Ev& e, double px, double py) {
    const double count = e[attack_count];
    if (EnemySlowRound(e, count, 1)) Aim(e, px, py);
    if (Ge(count, 1) && !Eq(e[bv_sprite_index], kSpit)) e[bv_sprite_index] = kSpitWindUp;
    const double facing = e[bv_image_xscale];
    if (Ge(count, 1) && Lt(count, 40))
        e[attack_rot] = (e[attack_dir] + (Eq(facing, -1) ? -90 : 90)) * count * 0.025;
    if (EnemySlowRound(e, count, 40)) {
        e.script(vsl_Script_window_shake, 1);
        e[bv_sprite_index] = kSpit;
        const double rot = e[attack_rot];
        const double sx = e[bv_x] + sin360(e, rot - 180) * 15 + sin360(e, rot - 90 * facing) * 23;
        const double sy = e[bv_y] + cos360(e, rot - 180) * 15 + cos360(e, rot - 90 * facing) * 23;
        const int32_t shot = e.create(sx, sy, e[bv_depth] - 1, obj_NSenemy_0_040);
        e.of(shot)[set_dir] = e[attack_dir];
        e.of(obj_audio_task)[loop_audio_1501] = 1;
    }
    if (EnemySlowRound(e, count, 75)) {
        e[attack_on] = 0;
        e[bv_sprite_index] = kRest;
        e[attack_rot] = 0;
        e[attack_dir] = 0;
        e[system_count] = 0;
    }
}

// A walk's step to side `side`: the wanted speed only over ground ahead,
// and the walk's end after 61 steps; then the push out of that side's wall.
void Walk(Ev& e, const VarCell& flag, double side, double s) {
    if (Eq(e[flag], 1)) {
        if (EnemyWalkerGroundAhead(e, side)) e[move_dis_x] = side * (e[move_speed] * s);
        const double steps = e[move_count] + s;
        e[move_count] = steps;
        if (Gt(steps, 60)) {
            e[move_count] = 0;
            e[flag] = 0;
        }
    }
    EnemyWalkerPushOut(e, side, s);
}

// The path the head has taken: about five entries a pixel of travel.
void PathHistory(Ev& e) {
    const double moving = std::fabs(e[move_x]);
    if (!Ge(moving, 0.1)) return;
    for (int32_t i = 0; Lt(i, moving * 5); ++i) {
        e[afterarray_x] = e.script(vsl_Script_array_shift, e[afterarray_x], 0, 500);
        e[afterarray_x][0] = e[bv_x];
        e[afterarray_y] = e.script(vsl_Script_array_shift, e[afterarray_y], 0, 500);
        e[afterarray_y][0] = e[bv_y];
        e[array_loop] = 0;
    }
}

// The serpent's own step: first facing, the view latch, the walk decisions
// and the attack timer, the attacks, the walks, gravity and landing, the
// path, the lean and the glide.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    EnemyActivation(e);
    EnemyWalkerFirstFacing(e, px);
    e[move_dis_x] = 0;
    if (EnemyWalkerKeepDistance(e, px, s, {.none = true})) e[attack_continuous] = 0;
    AttackStart(e, py);
    if (Eq(e[attack_on], 1)) {
        e[attack_count] += 1;
        if (Eq(e[attack_number], 0)) Gaze(e, px);
        if (Eq(e[attack_number], 1)) Spit(e, px, py);
        if (Eq(e[attack_on], 0)) e[attack_number] += 1;
        if (Ge(e[attack_number], 2)) e[attack_number] = 0;
    }
    Walk(e, right_move, 1, s);
    Walk(e, left_move, -1, s);
    EnemyWalkerGravity(e, s);
    if (EnemyWalkerFootSolid(e)) EnemyWalkerLand(e, true);
    EnemyWalkerSettle(e);
    PathHistory(e);
    e[afterarray_mini_x] = e.script(vsl_Script_array_shift, e[afterarray_mini_x], 0, 6);
    e[afterarray_mini_x][0] = e[bv_x] - e[body_katamuki] * 0.1;
    e[body_katamuki] = (e[bv_x] - e[afterarray_mini_x][5]) * 3;
    const double glide = e[move_x] + (e[move_dis_x] - e[move_x]) * 0.05;
    e[move_x] = glide;
    e[bv_x] += glide;
    e[tail_wave] -= std::fabs(glide) * 10;
}

// The death's own part: its surface goes with it.
void FreeSurface(Ev& e) {
    game::effects::FxSurfaceRelease(e, medusa_surf);
}

// A ring of n copies of a value.
ScriptValue Copies(double value, int32_t n) {
    ScriptValue ring = game::ArrayLiteral({});
    const game::Value v = value;
    for (int32_t i = 0; i < n; ++i)
        ScriptValue_SetIndexed(&ring, &v, i);
    return ring;
}

// The combat record (500 hit points, wind fixed by where it was placed),
// the walker's body 64 high keeping 256 from her, the attack state, the
// path 501 entries long at the spawn point, and its picture's surface.
extern "C" void vsl_Object_NSenemy_0_083_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 500,
                    .atk = 18,
                    .experience = 4,
                    .category = false,
                    .mp = EnemyRange{5.5, 6.2},
                    .attri = {5, 5, 5, 5, 5, 10, 5 + EnemySeeded(e, 3.9)},
                    .terrain = true});
    e.line(1);
    SetVars(e, {{xsize, 16}, {ysize, 64}, {hotspot, 8}, {count, 0}, {frame_on, 0}, {move_speed, 2},
                {system_count, 0}});
    EnemyWalkerNewRandom(e);
    SetVars(e, {{player_distance, 256},
                {left_move, 0},
                {right_move, 0},
                {dir, 1},
                {move_count, 0},
                {move_x, 0},
                {move_dis_x, 0},
                {gravity_C, 0},
                {gravity_MAX, 8},
                {gravity_P, 0.37},
                {attack_on, 0},
                {attack_count, 0}});
    e.line(2);
    const double x = e[bv_x], y = e[bv_y];
    e[afterarray_x] = Copies(x, 501);
    e[afterarray_y] = Copies(y, 501);
    e[afterarray_mini_x] = Copies(x, 6);
    SetVars(e, {{array_loop, 0},
                {array_count, 0},
                {body_katamuki, 0},
                {tail_wave, 0},
                {attack_dir, 0},
                {attack_rot, 0},
                {attack_loop, 0},
                {attack_random1, 0},
                {attack_random2, 1},
                {attack_number, 0},
                {huwahuwa_rot, 0},
                {huwahuwa_span, 0}});
    e[medusa_surf] = e.call(fn_surface_create, 256, 256);
    // The first attack may come before any walk decision (a slow-motion
    // factor can miss the decision's count): its count starts at 0.
    e[attack_continuous] = 0;
}

// The frame (behind the heroine, the bigger orbs, the status marker, a bow
// on every 37th kill and the surface freed; the hit stop and the off-screen
// gate), then the serpent's own step.
extern "C" void vsl_Object_NSenemy_0_083_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 30,
                                 .coins = 10,
                                 .marker = EnemyMarker::AfterOrbs,
                                 .own = FreeSurface,
                                 .drop = {.kind = "bow", .count = 13, .every = 37}},
                       .hitStop = true,
                       .behaviour = Behaviour});
}

// --- Draw ---------------------------------------------------------------------------------------

struct Point {
    double x, y;
};

// One quad of a strip from the far point to the near one, half-width w,
// turned from the previous segment's angle `dp` (which it then takes);
// `first` gives the corner order A-, A+, B+, B-, else A+, A-, B-, B+.
void StripSegment(Ev& e, double sprite, double frame, Point far, Point near, double w, double& dp, bool first) {
    const double dc = Num(e.call(fn_point_direction, far.x, far.y, near.x, near.y)) + 90;
    const Point ap{far.x + sin360(e, dp + 90) * w, far.y + cos360(e, dp + 90) * w};
    const Point am{far.x + sin360(e, dp - 90) * w, far.y + cos360(e, dp - 90) * w};
    const Point bm{near.x + sin360(e, dc - 90) * w, near.y + cos360(e, dc - 90) * w};
    const Point bp{near.x + sin360(e, dc + 90) * w, near.y + cos360(e, dc + 90) * w};
    const Point c1 = first ? am : ap, c2 = first ? ap : am, c3 = first ? bp : bm, c4 = first ? bm : bp;
    e.call(fn_draw_sprite_pos_, sprite, frame, c1.x, c1.y, c2.x, c2.y, c3.x, c3.y, c4.x, c4.y, 1);
    dp = dc;
}

// The tail: 19 quads 30 below the path the head has taken, one point every
// 25 recorded positions, drooping and waving towards the tip.
void Tail(Ev& e, double sx, double sy) {
    const double x = e[bv_x], y = e[bv_y], wave = e[tail_wave];
    const auto point = [&](int32_t k) {
        const double px = e[afterarray_x][25 * k], py = e[afterarray_y][25 * k];
        return Point{px - x + sx,
                     py + 30 + 0.5 * k - (15 + 15 * sin360(e, wave + 30 * k)) * 0.05 * k - y + sy};
    };
    const double end = Num(e.call(fn_point_direction, e[afterarray_x][500], e[afterarray_y][500],
                                  e[afterarray_x][475], e[afterarray_y][475]));
    double dp = Num(e.script(vsl_Script_dir360, end + 90));
    for (int32_t i = 19; i >= 1; --i) {
        const bool first = Lt(Num(e.script(vsl_Script_dir360, dp)), 180);
        StripSegment(e, kTail, 0, point(i), point(i - 1), 10 - 0.5 * i, dp, first);
    }
}

// The whole body on its surface: base, tail, the hovering and leaning upper
// body, and the neck curving from it down to the base.
void Compose(Ev& e) {
    game::effects::FxSurfaceRemake(e, medusa_surf);
    e.call(fn_surface_set_target, e[medusa_surf]);
    e.call(fn_draw_clear_alpha, kWhite, 0);
    const double sx = 128, sy = 88;
    const double facing = e[bv_image_xscale];
    e.call(fn_draw_sprite_ext, kBase, 0, sx, sy, facing, 1, 0, kWhite, 1);
    Tail(e, sx, sy);
    const double lean = e[body_katamuki], rot = e[huwahuwa_rot], span = e[huwahuwa_span];
    const double hx = sx + sin360(e, lean) * 24 + sin360(e, 1.5 * rot) * span * cos360(e, 2 * rot);
    const double hy = sy + 20 - cos360(e, lean) * 20 + cos360(e, 3 * rot) * span * sin360(e, 2.5 * rot);
    const double turn = e[attack_rot];
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], hx, hy, facing, 1, turn, kWhite, 1);
    const double bx = sx, by = sy + 40;
    const auto neck = [&](int32_t k) {
        return Point{hx + (bx - hx) * (1 - cos360(e, 5.625 * k)), hy + (by - hy) / 20 * k};
    };
    double dp = turn;
    for (int32_t i = 0; i < 20; ++i)
        StripSegment(e, kNeck, i, neck(i), neck(i + 1), 16, dp, Eq(facing, 1));
    e.call(fn_surface_reset_target);
}

// The surface at the serpent's place, shaken.
void DrawSurface(Ev& e) {
    e.call(fn_draw_surface, e[medusa_surf], e[bv_x] - 128 + e[dmage_shockwave], e[bv_y] - 88);
}

// The body composed on its surface every frame (off screen too); the
// gaze's glow behind it while the volleys fly; the surface with the flash.
extern "C" void vsl_Object_NSenemy_0_083_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    Compose(e);
    e.line(1);
    if (Eq(e[attack_number], 0) && Ge(e[attack_count], 50)) {
        const double loop = e[attack_loop], facing = e[bv_image_xscale], size = e[attack_random2];
        e.call(fn_draw_sprite_ext, kGlow, 0, e[bv_x] - (24 + 10 * loop) * facing, e[bv_y] - 16 + e[attack_random1],
               size, size * e[attack_dir], 0, e.call(fn_make_colour_rgb, 255, 223, 135), sin360(e, 18 * loop));
    }
    e.line(2);
    DrawSurface(e);
    EnemyFlashPass(e, DrawSurface);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_083, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_083
