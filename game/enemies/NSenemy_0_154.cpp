// NSenemy_0_154, the leaping volley walker of stage 3 ("baketanuki"): it
// walks up close to the heroine, and at the end of each cycle picks an
// attack by where she stands: close by, a leaping dash at her; at middle
// range, a long charged volley of homing ribbons (NSenemy_0_154a) from a
// launcher that extends at its front, fires and retracts. An attack once
// begun runs at full speed in slow motion. It splashes going into water
// and coming out, and leaves a fading copy of itself every 15 steps.
#include <algorithm>
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/bosses/common/boss_cells.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_154 {

using game::bosses::attack_number;

constexpr double kStand = 556, kRun = 557, kAttack = 559, kShot = 560;
constexpr double kLauncher = 561, kBarrel = 562;
constexpr double kLeapSound = 12;

game::Var shot("shot"), shot_count("shot_count"), loop_audio_99("loop_audio_99"),
    loop_audio_56("loop_audio_56"), loop_audio_529("loop_audio_529");

// The offset of the cycle's thresholds, fixed by where it stands.
double CycleRandom(Ev& e) {
    const double seed = e[bv_x] * e[bv_y] * 121;
    return Num(e.call(fn_round, e.script(vsl_Script_pattern_random, seed, 150)));
}

// At the end of a cycle, with no attack under way: the volley when she is
// within 256 across and her middle within 128 up or down, the leap (which
// wins) within 128 and 64; a new cycle either way.
void AttackChance(Ev& e, double px, double py) {
    if (!Ge(e[system_count], 100 + e[system_random])) return;
    if (Eq(e[attack_on], 0)) {
        const double x = e[bv_x], y = e[bv_y], aim = py - 32;
        if (Lt(x - 256, px) && Lt(px, x + 256) && Lt(y - 128, aim) && Lt(aim, y + 128)) {
            SetVars(e, {{attack_on, 1}, {attack_count, 0}, {attack_number, 1}});
        }
        if (Lt(x - 128, px) && Lt(px, x + 128) && Lt(y - 64, aim) && Lt(aim, y + 64)) {
            SetVars(e, {{attack_on, 1}, {attack_count, 0}, {attack_number, 0}});
        }
    }
    e[system_count] = 0;
    e[system_random] = CycleRandom(e);
}

// The leap: crouched until 15, then up at 3 with a shake, a sound and the
// take-off dust, dashing to the side it faces; the landing after 30 ends it.
void Leap(Ev& e, double count) {
    e[bv_sprite_index] = e[attack];
    e[bv_image_index] = Lt(count, 15) ? 0 : 2;
    if (!EnemySlowRound(e, count, 15)) return;
    e[gravity_C] = -3;
    e.script(vsl_Script_window_shake, 2);
    PlaySound(e, kLeapSound);
    const int32_t dust = e.create(e[bv_x], e[bv_y] + 32, e[bv_depth] + 1, obj_sunabokori_ob);
    e.of(dust)[bv_image_xscale] = e[bv_image_xscale];
    if (Eq(e[dir], 1)) {
        e[left_dash] = 1;
    } else {
        e[right_dash] = 1;
    }
}

// One ribbon from the launcher's mouth, its height and heading fixed by
// the volley's step.
void Fire(Ev& e, double count) {
    const double height = Num(e.script(vsl_Script_pattern_random, (count / 2) * count * 856, 64));
    const int32_t ribbon = e.create(e[bv_x] - 32 * e[bv_image_xscale], e[bv_y] - 40 + height, e[bv_depth] - 1,
                                    obj_NSenemy_0_154a);
    e.of(ribbon)[set_dir] = e.script(vsl_Script_pattern_random, (count / 3) * count * 1423, 360);
}

// The volley: the warning blink to 29, the launcher extending from 30, a
// ribbon every third step from 95 to 179, the muzzle piece back until 211,
// the launcher retracting from 212, and done once it is in.
void Volley(Ev& e, double count) {
    e[bv_sprite_index] = e[shot];
    if (Eq(count, 1)) e.of(obj_audio_task)[loop_audio_99] = 1;
    if (Eq(count, 30)) e.of(obj_audio_task)[loop_audio_56] = 1;
    if (Lt(count, 30)) {
        e[attack_anim] += 1;
        if (Ge(e[attack_anim], 3)) e[attack_anim] = 0;
        return;
    }
    if (Eq(count, 30)) e[attack_anim] = 0;
    if (Lt(count, 180)) {
        if (Lt(e[attack_anim], 14)) e[attack_anim] += 0.4;
        if (Ge(e[attack_anim], 14) && Ge(count, 95)) {
            e.of(obj_audio_task)[loop_audio_529] = 1;
            e[shot_count] += 1;
            if (Ge(e[shot_count], 1)) {
                e[shot_count] = -2;
                Fire(e, count);
            }
        }
    } else if (Ge(count, 212)) {
        if (Gt(e[attack_anim], 0.5)) {
            e[attack_anim] -= 0.4;
        } else {
            SetVars(e, {{attack_on, 0}, {attack_count, 0}, {attack_anim, 0}});
            e[bv_sprite_index] = e[stand];
        }
    }
}

// The walker's own step: first facing, the cycle and the walk decision,
// the attack chance and the attack (its clock unscaled), the dashes at 5
// pixels a step, the walks with their push-outs, gravity, the ceiling, the
// landing that ends a leap, the snap, the water and the after-image.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x];
    EnemyWalkerFirstFacing(e, px);
    EnemyWalkerKeepDistance(e, px, s);
    AttackChance(e, px, e.of(obj_player)[_y]);
    if (Eq(e[attack_on], 1)) {
        const double count = e[attack_count] + 1;
        e[attack_count] = count;
        if (EnemySlowRound(e, count, 1)) EnemyWalkerFace(e, e.of(obj_player)[_x]);
        if (Eq(e[attack_number], 0)) {
            Leap(e, count);
        } else {
            Volley(e, count);
        }
    }
    EnemyWalkerDashes(e, s, false, false, 5);
    EnemyWalkerWalks(e, s);
    EnemyWalkerGravity(e, s);
    EnemyWalkerCeiling(e);
    if (EnemyWalkerFootSolid(e)) {
        if (Eq(e[attack_number], 0)) EnemyWalkerPounceLanded(e, 30);
        EnemyWalkerLand(e, true);
    }
    EnemyWalkerSettle(e);
    EnemyWalkerWater(e, {.push = 4, .leaving = true});
    EnemyAfterImage(e, 15);
}

// The combat record (400 hit points, weak to the first two attributes,
// immune to the third), a slow, light walker keeping 16 pixels, its four
// poses, no attack, out of water.
extern "C" void vsl_Object_NSenemy_0_154_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 400,
                    .kind = 1,
                    .atk = 35,
                    .experience = 4,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .attri = {10, 10, 0, 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    EnemyWalkerCreate(
        e, {kStand, kRun, kAttack},
        {.moveSpeed = 1, .random = CycleRandom(e), .distance = 16, .gravityMax = 4, .gravityP = 0.2});
    SetVars(e, {{shot, kShot},
                {attack_number, 0},
                {attack_anim, 0},
                {shot_count, 0},
                {left_dash, 0},
                {right_dash, 0},
                {watar_in, 0},
                {water_object, -1},
                {zanzou_count, 0}});
}

// The common frame (behind the heroine, the orbs), then its own step.
extern "C" void vsl_Object_NSenemy_0_154_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 37, .coins = 13},
                       .latch = true,
                       .behaviour = Behaviour});
}

// The body in its warm tint, shaken.
void DrawTinted(Ev& e) {
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x] + e[dmage_shockwave], e[bv_y],
           e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle],
           e.call(fn_make_colour_rgb, 255, 222, 170), 1);
}

// One piece of the launcher, facing as the walker does.
void Piece(Ev& e, double sprite, double frame, double x, double y) {
    e.call(fn_draw_sprite_ext, sprite, std::floor(frame), x, y, e[bv_image_xscale], 1, 0, 16777215, 1);
}

// The tinted body with its flash; during a volley the launcher in front:
// blinking until 30, extending, then the barrel with its muzzle piece
// sliding out and back while it fires, then retracting.
extern "C" void vsl_Object_NSenemy_0_154_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    DrawTinted(e);
    EnemyFlashPass(e, DrawTinted);
    if (!Eq(e[attack_on], 1) || !Eq(e[attack_number], 1)) return;
    const double facing = e[bv_image_xscale], count = e[attack_count];
    const double lx = e[bv_x] - 29 * facing, ly = e[bv_y] - 16;
    if (Lt(count, 30)) {
        if (Ge(e[attack_anim], 2)) Piece(e, kLauncher, 0, lx, ly);
    } else if (Ge(count, 95) && Lt(count, 212)) {
        Piece(e, kBarrel, std::fmod(count, 4) / 2, lx, ly);
        const double out =
            Lt(count, 180) ? std::min((count - 95) * 0.5, 16.0) : 16 - std::min((count - 180) * 0.5, 16.0);
        Piece(e, kBarrel, 2, e[bv_x] - (29 + out) * facing, ly);
    } else {
        Piece(e, kLauncher, e[attack_anim], lx, ly);
    }
}

// Nothing: the walker's Destroy is empty.
extern "C" void vsl_Object_NSenemy_0_154_Destroy_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_154, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_154
