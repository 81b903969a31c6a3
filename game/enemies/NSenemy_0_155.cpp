// NSenemy_0_155, the large walker of stage 3 ("baketanuki"): a body 100
// pixels tall that walks up close to the heroine, always facing her, and at
// the end of each cycle attacks by where she stands: close by, a heavy leap
// at her that lands with a shake and holds; at middle range, a charge that
// runs past her at 8 pixels a step and ends in a skidding brake with smoke.
// It splashes going into water and coming out, and leaves a fading copy of
// itself every 15 steps.
#include <algorithm>

#include "engine/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/defeat_sequence.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_155 {

using game::bosses::attack_number;
using game::bosses::landing_count;

constexpr double kStand = 747, kRun = 748, kLeap = 749, kCrouch = 750, kCharge = 751;
constexpr double kLandSound = 2, kLeapSound = 12, kTopSound = 105;
// The walk: 90 steps, over ground within 64 pixels below the feet ahead.
constexpr EnemyWalkReach kReach{.length = 90, .probes = {64, 48, 32, 16, 0}};

game::Var smoke_count("smoke_count"), landing_on("landing_on");

// At the end of a cycle: the charge with her within 320 across and 64 up
// or down, the leap (which wins) within 192 and 96; a new cycle either way.
void AttackChance(Ev& e, double px, double py) {
    if (!Ge(e[system_count], 150 + e[system_random])) return;
    const double x = e[bv_x], y = e[bv_y];
    if (Lt(x - 320, px) && Lt(px, x + 320) && Lt(y - 64, py) && Lt(py, y + 64)) {
        if (Eq(e[attack_on], 0)) {
            e[attack_on] = 1;
            e[attack_count] = 0;
        }
        e[attack_number] = 1;
    }
    if (Lt(x - 192, px) && Lt(px, x + 192) && Lt(y - 96, py) && Lt(py, y + 96)) {
        if (Eq(e[attack_on], 0)) {
            e[attack_on] = 1;
            e[attack_count] = 0;
        }
        e[attack_number] = 0;
    }
    e[system_count] = 0;
    EnemyWalkerNewRandom(e);
}

// Dust where it pushes off, turned as it faces.
void Dust(Ev& e, double x, double y, double depth) {
    const int32_t dust = e.create(x, y, depth, obj_sunabokori_ob);
    e.of(dust)[bv_image_xscale] = e[bv_image_xscale];
}

// The leap: crouched until 15, then up at 5.5 with a sound, a shake and
// dust, drifting to the side it faces; rising on frame 0, then turning over
// with two sounds at the top.
void Leap(Ev& e, double count) {
    if (Lt(count, 15)) {
        e[bv_sprite_index] = kCrouch;
        e[bv_image_index] = 0;
    }
    if (EnemySlowRound(e, count, 15)) {
        PlaySound(e, kLeapSound);
        e[gravity_C] = -5.5;
        e.script(vsl_Script_window_shake, 6);
        Dust(e, e[bv_x], e[bv_y] + 32, e[bv_depth] + 1);
        if (Eq(e[dir], 1)) {
            e[left_dash] = 1;
        } else {
            e[right_dash] = 1;
        }
    }
    if (!Ge(count, 15)) return;
    e[bv_sprite_index] = e[attack];
    if (Lt(e[gravity_C], 0)) {
        e[bv_image_index] = 0;
        return;
    }
    e[anim_count] += 1;
    if (!Eq(e[landing_on], 0)) return;
    if (Eq(e[anim_count], 1)) {
        PlaySound(e, kLeapSound);
        PlaySound(e, kTopSound);
    }
    e[bv_image_index] = std::min(e[anim_count] * 0.3 + 1, 6.0);
}

// The charge: wound up until 40, then (with a shake, dust and sounds at 40)
// a run at 8 along its facing that turns into the brake once it has passed
// her from step 70 on, or at 100.
void Charge(Ev& e, double count, double px) {
    if (Lt(count, 40)) {
        e[bv_sprite_index] = kCharge;
        e[bv_image_index] = 0;
    }
    if (Eq(count, 40)) {
        e.script(vsl_Script_window_shake, 6);
        Dust(e, e[bv_x] + 32, e[bv_y] + 63, e[bv_depth] - 10);
        PlaySound(e, kLeapSound);
        e.of(obj_audio_task)[loop_audio_15] = 1;
    }
    if (Ge(count, 40)) {
        e[bv_sprite_index] = kCharge;
        e[bv_image_index] = 1;
        e[move_speed] = 8;
        if (Eq(e[bv_image_xscale], 1)) {
            e[left_move] = 1;
        } else {
            e[right_move] = 1;
        }
        e[move_count] = 0;
        e[shake_count] += 1;
    }
    if (Ge(count, 70)) {
        const double x = e[bv_x];
        const bool passed = Eq(e[bv_image_xscale], 1) ? Gt(px - 32, x) : Lt(px + 32, x);
        if (passed) e[attack_number] = 2;
    }
    if (Ge(count, 100)) e[attack_number] = 2;
}

// The brake: skidding, half a pixel slower a step with a puff of smoke
// every second step while still fast, until it stands.
void Brake(Ev& e) {
    e[bv_sprite_index] = kCrouch;
    e[bv_image_index] = 0;
    e[move_count] = 0;
    if (Le(e[move_speed], 0)) {
        SetVars(e, {{move_speed, 0},
                    {left_move, 0},
                    {right_move, 0},
                    {attack_number, 0},
                    {attack_on, 0},
                    {attack_count, 0},
                    {move_speed, 1.5}});
        return;
    }
    e[move_speed] -= 0.5;
    if (Gt(e[move_speed], 1)) {
        e[smoke_count] += 1;
        if (Ge(e[smoke_count], 1)) {
            e[smoke_count] = -1;
            const double sx = e[bv_x] - 23 * e[bv_image_xscale] + random_range(e, -8, 8);
            const double sy = e[bv_y] + 64 + random_range(e, -4, 4);
            e.create(sx, sy, e[bv_depth] - 10, obj_smoke);
        }
    }
    e[shake_count] += 1;
}

// The attack under way: its clock, turning to her on its first step, then
// the leap, the charge or the brake, and the light shake every sixth step.
void Attack(Ev& e, double px, double s) {
    const double count = e[attack_count] + s;
    e[attack_count] = count;
    if (EnemySlowRound(e, count, 1)) {
        EnemyWalkerFace(e, px);
        e[anim_count] = 0;
    }
    if (Eq(e[attack_number], 0)) Leap(e, count);
    if (Eq(e[attack_number], 1)) Charge(e, count, px);
    if (Eq(e[attack_number], 2)) Brake(e);
    if (Ge(e[shake_count], 1)) {
        e[shake_count] = -5;
        e.script(vsl_Script_window_shake, 1);
    }
}

// A leap's landing, once past its 30th step: the request of the landing
// sound the first time, then (on every step with ground under it) the
// drift stopped, the landing frame, a thud and a shake.
void Landing(Ev& e) {
    if (!Eq(e[attack_number], 0) || !Eq(e[attack_on], 1) || !Gt(e[attack_count], 30)) return;
    if (Eq(e[landing_on], 0)) e.of(obj_audio_task)[loop_audio_15] = 1;
    SetVars(e, {{landing_on, 1}, {left_dash, 0}, {right_dash, 0}});
    e[bv_image_index] = 7;
    PlaySound(e, kLandSound);
    e.script(vsl_Script_window_shake, 6);
}

// The landing holds for 30 steps, then it stands.
void LandingHold(Ev& e) {
    if (!e[landing_on]) return;
    e[landing_count] += 1;
    if (!Ge(e[landing_count], 30)) return;
    SetVars(e, {{landing_count, 0}, {landing_on, 0}, {attack_on, 0}, {attack_count, 0}});
    e[bv_sprite_index] = e[stand];
}

// The walker's own step: first facing, distance keeping, the attack chance
// and the attack, the leap's drift (3.5 a step, walls pushing 5), the long
// walks, gravity, the ceiling, the landing and its hold, the snap, the
// water and the after-image.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x];
    EnemyWalkerFirstFacing(e, px);
    EnemyWalkerKeepDistance(e, px, s);
    AttackChance(e, px, e.of(obj_player)[_y]);
    if (Eq(e[attack_on], 1)) Attack(e, e.of(obj_player)[_x], s);
    EnemyWalkerDashes(e, s, false, false, 3.5, 5);
    EnemyWalkerWalks(e, s, {}, {}, kReach);
    EnemyWalkerGravity(e, s);
    EnemyWalkerCeiling(e);
    if (EnemyWalkerFootSolid(e)) {
        Landing(e);
        EnemyWalkerLand(e, true);
    }
    LandingHold(e);
    EnemyWalkerSettle(e);
    EnemyWalkerWater(e, {.push = 4, .leaving = true});
    EnemyAfterImage(e, 15);
}

// The combat record (1000 hit points, weak to the first attribute), a big
// body 100 tall keeping 16 pixels, its poses, no attack, out of water.
extern "C" void vsl_Object_NSenemy_0_155_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 1000,
                    .kind = 1,
                    .atk = 37,
                    .experience = 7,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .attri = {10, 5, 5, 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    EnemyWalkerCreate(
        e, {kStand, kRun, kLeap},
        {.ysize = 100, .hotspot = 14, .moveSpeed = 1.5, .distance = 16, .gravityMax = 4, .gravityP = 0.2});
    SetVars(e, {{shake_count, 0},
                {attack_number, 0},
                {smoke_count, 0},
                {left_dash, 0},
                {right_dash, 0},
                {watar_in, 0},
                {water_object, -1},
                {zanzou_count, 0},
                {anim_count, 0},
                {landing_on, 0},
                {landing_count, 0}});
}

// The common frame (behind the heroine; at death the big explosion and the
// orbs), then its own step.
extern "C" void vsl_Object_NSenemy_0_155_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.explosion = EnemyExplosion::Big, .orbs = 52, .coins = 20},
                       .latch = true,
                       .behaviour = Behaviour});
}

// The body with its flash.
KK_EVENT_OF(NSenemy_0_155, Draw_0, EnemyDraw(e))

// The trail's rings cleared (it keeps none).
KK_EVENT_OF(NSenemy_0_155, Destroy_0, EnemyTrailClear(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_155, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_155
