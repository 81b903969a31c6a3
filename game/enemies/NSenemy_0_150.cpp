// NSenemy_0_150, the warping shooter of stage 3 ("baketanuki"): it keeps
// 256 pixels from the heroine and alternates two attacks. The warp shrinks
// it to nothing, carries it unseen to 96 pixels beyond her and lets it grow
// back there facing her; the shot fires one aimed enemy shot at her. Its
// first attack is a warp, and a shot follows 10 steps after every warp.
// Its body moves a simulated position (`temp_x`, `temp_y`) that `x` and `y`
// follow at the end of each step, except while it travels unseen.
#include <algorithm>
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/bosses/common/boss_defeat.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_150 {

using game::bosses::attack_number;
using game::bosses::bosslash_mode;
using game::bosses::speed_clear;

constexpr double kIdle = 742, kWalk = 743, kShotPose = 744, kWarpPose = 745, kWarpFigure = 746;
constexpr double kCycleSound = 87, kShotSound = 12, kWarpSound = 66, kVanishSound = 47;
constexpr EnemyWalkerPoses kPoses{.cell = &sprite_anim, .stand = kIdle, .run = kWalk};

game::Var warp_on("warp_on"), warp_pos("warp_pos");

// The offset of the cycle's thresholds, fixed by where it stands.
double CycleRandom(Ev& e) {
    const double seed = e[bv_x] * e[bv_y] * 121;
    return Num(e.call(fn_round, e.script(vsl_Script_pattern_random, seed, 60)));
}

// A new cycle: the clock from 0 with a new offset.
void NewCycle(Ev& e) {
    e[system_count] = 0;
    e[system_random] = CycleRandom(e);
}

// At the end of a cycle, with the heroine's middle within 128 up or down:
// a warp, or a shot unless one was shot since the last walk decision, in
// which case it switches to the warp and starts a new cycle. Out of range,
// a new cycle in the same mode.
void AttackStart(Ev& e, double py) {
    if (!Ge(e[system_count], 150 + e[system_random])) return;
    const double y = e[bv_y];
    const bool inRange = Lt(y - 128, py - 32) && Lt(py - 32, y + 128);
    if (Eq(e[attack_number], 0)) {
        if (inRange && !e[attack_on]) {
            e[attack_on] = 1;
            e[attack_count] = 0;
            if (Eq(e[attack_continuous], 0)) PlaySound(e, kCycleSound);
            e[attack_continuous] += 1;
            if (Ge(e[attack_continuous], 2)) {
                e[attack_continuous] = 0;
                NewCycle(e);
                e[attack_number] += 1;
                e[attack_on] = 0;
            }
        }
        if (!e[attack_on]) NewCycle(e);
    } else {
        if (inRange && !e[attack_on]) {
            e[attack_on] = 1;
            e[attack_count] = 0;
        }
        if (!e[attack_on]) NewCycle(e);
    }
    if (Ge(e[attack_number], 2)) e[attack_number] = 0;
}

// The shot: from 25 pixels ahead and 18 up, straight at the point 32
// above her, one depth unit in front, harder than the shot's own.
void Fire(Ev& e, double px, double py) {
    const double mx = e[bv_x] - 25 * e[bv_image_xscale], my = e[bv_y] - 18;
    const double aim = Num(e.call(fn_point_direction, mx, my, px, py - 32)) + 90;
    const int32_t shot = e.create(mx, my, e[bv_depth] - 1, obj_NSenemy_0_093);
    e.of(shot)[set_dir] = aim;
    e.of(shot)[enemy_atk] = 33;
    PlaySound(e, kShotSound);
    e.script(vsl_Script_window_shake, 2);
}

// The shot attack: the shooting pose, the shot at 40, idle at 50.
void Shot(Ev& e, double count, double px, double py) {
    if (!Eq(e[bv_sprite_index], kShotPose)) e[sprite_anim] = kShotPose;
    if (EnemySlowRound(e, count, 40)) {
        e[sprite_anim] = kShotPose;
        Fire(e, px, py);
    }
    if (EnemySlowRound(e, count, 50)) {
        e[attack_on] = 0;
        e[sprite_anim] = kIdle;
    }
}

// The warp: the wind-up pose and sound; at 60 it vanishes, unhittable, and
// picks the point 96 beyond her (16 inside the view); until 90 its hidden
// body walks there at 10 a step; at 90 it comes back there facing her, at
// 110 it can be hit again, and at 120 the shot is armed 10 steps ahead.
void Warp(Ev& e, double count, double px) {
    if (!Eq(e[bv_sprite_index], kWarpPose)) {
        e[sprite_anim] = kWarpPose;
        PlaySound(e, kWarpSound);
    }
    if (Eq(count, 60)) {
        e[warp_on] = 1;
        e[invincible] = 2;
        e[move_speed] = 10;
        EnemyWalkerFace(e, px);
        e[bv_image_xscale] = e[dir];
        e[warp_pos] = Eq(e[bv_image_xscale], 1) ? px - 96 : px + 96;
        const double left = e.of(obj_gauge)[xx];
        if (Le(e[warp_pos], left + 16)) e[warp_pos] = left + 16;
        if (Ge(e[warp_pos], left + 624)) e[warp_pos] = left + 624;
        PlaySound(e, kVanishSound);
    }
    if (Ge(count, 60) && Lt(count, 90)) {
        const double tx = e[temp_x], target = e[warp_pos];
        if (Lt(tx, target)) {
            e[right_move] = 1;
            e[move_count] = 0;
        } else {
            e[right_move] = 0;
        }
        if (Gt(tx, target)) {
            e[left_move] = 1;
            e[move_count] = 0;
        } else {
            e[left_move] = 0;
        }
    }
    if (!Ge(count, 90)) return;
    if (Eq(count, 90)) {
        EnemyWalkerFace(e, px);
        e[bv_image_xscale] = e[dir];
        PlaySound(e, kVanishSound);
    }
    SetVars(e, {{left_move, 0}, {right_move, 0}, {move_count, 0}, {move_speed, 2}, {warp_on, 0}});
    if (Eq(count, 110)) e[invincible] = 0;
    if (Ge(count, 120)) {
        e[sprite_anim] = kIdle;
        SetVars(e, {{attack_number, 0},
                    {attack_on, 0},
                    {attack_count, 0},
                    {system_count, 150},
                    {system_random, 10}});
    }
}

// The attack under way: its clock, turning to her on its first step, then
// the shot or the warp.
void Attack(Ev& e, double px, double py, double s) {
    const double count = e[attack_count] + s;
    e[attack_count] = count;
    if (EnemySlowRound(e, count, 1)) EnemyWalkerFace(e, px);
    if (Eq(e[attack_number], 0)) {
        Shot(e, count, px, py);
    } else {
        Warp(e, count, px);
    }
}

// The walker's own step: first look, roaming, the attack, the walks,
// gravity and landing of the hidden body; then x and y follow it (not
// while it travels unseen), the facing and the animation.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x];
    EnemyWalkerFirstFacing(e, px);
    EnemyWalkerKeepDistance(e, px, s, kPoses, kEnemyTempBody, &attack_continuous);
    AttackStart(e, e.of(obj_player)[_y]);
    if (e[attack_on]) Attack(e, e.of(obj_player)[_x], e.of(obj_player)[_y], s);
    EnemyWalkerWalks(e, s, kPoses, kEnemyTempBody);
    EnemyWalkerGravity(e, s, kEnemyTempBody);
    if (EnemyWalkerFootSolid(e, kEnemyTempBody)) EnemyWalkerLand(e, true, kEnemyTempBody);
    if (!e[warp_on]) {
        e[bv_y] = e.call(fn_round, e[temp_y]);
        e[bv_x] = e[temp_x];
    }
    e[bv_image_xscale] = e[dir];
    e.script(vsl_Script_cnc_animation, 0);
}

// The combat record (410 hit points, wind resistance fixed by where it was
// placed), the walker's body keeping 256 pixels, a warp first, and the
// hidden body where it stands.
extern "C" void vsl_Object_NSenemy_0_150_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 410,
                    .kind = 1,
                    .atk = 32,
                    .experience = 5,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .attri = {5, 5 + EnemySeeded(e, 3.9), 5, 5, 5, 8, 5},
                    .terrain = true});
    e.line(1);
    EnemyWalkerBody(e, {.moveSpeed = 2, .random = CycleRandom(e), .distance = 256});
    e[attack_on] = 0;
    e[attack_count] = 0;
    e[attack_number] = 1;
    e[warp_on] = 0;
    e[warp_pos] = e[bv_x];
    e[temp_x] = e[bv_x];
    e[temp_y] = e[bv_y];
    EnemyWalkerAnimation(e, kIdle, {1, 4, 20});
    SetVars(e, {{bosslash_mode, 0}, {speed_clear, 0}, {attack_continuous, 0}});
}

// The common frame (behind the heroine; at death the orbs, then the status
// marker; a hard shake holds the animation), then its own step.
extern "C" void vsl_Object_NSenemy_0_150_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 39, .coins = 11, .marker = EnemyMarker::AfterOrbs},
                       .hitHold = true,
                       .latch = true,
                       .behaviour = Behaviour});
}

// While the warp shows (60 to 110), only the shrinking and growing figure,
// without shake or flash; otherwise the body with its flash.
extern "C" void vsl_Object_NSenemy_0_150_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    const double count = e[attack_count];
    if (Eq(e[attack_number], 1) && Ge(count, 60) && Lt(count, 110)) {
        const double scale =
            Lt(count, 90) ? std::max(1 - (count - 60) * 0.05, 0.0) : std::min((count - 90) * 0.05, 1.0);
        e.call(fn_draw_sprite_ext, kWarpFigure, std::floor(count / 2), e[bv_x], e[bv_y] - 5,
               e[bv_image_xscale] * scale, scale, 0, 16777215, 1);
        return;
    }
    EnemyDrawBody(e);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_150, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_150
