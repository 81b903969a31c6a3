// NSenemy_0_036, the big pouncing runner of stages 0 and 2 ("nekomata"): a
// tall walker with 1000 hit points that keeps 96 pixels from the heroine
// and, at the end of a cycle when she is near and level with it, crouches
// for 34 steps and hops at her with a dash of four times its walking
// speed, a sound, a dust effect and a light shake; it lands with a heavier
// shake and recovers for 30 steps. Its pounce leaves three fading copies.
// It falls with the big explosion and never drops a weapon.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_036 {

constexpr double kStand = 615, kRun = 616, kAttack = 617, kHopEffect = 410;
// The hop at 35, frame 1 from the hop on; its sound comes after its shake
// (Hop).
constexpr EnemyPounce kPounce{.leapAt = 35, .sound = -1, .risingFrames = false};
constexpr double kHopSound = 12;

// The hop's light shake, its sound and the dust at its feet, 32 pixels
// to the right whichever way it faces.
void Hop(Ev& e) {
    e.script(vsl_Script_window_shake, 2);
    e.call(fn_audio_play_sound, kHopSound, 10, 0);
    const int32_t dust = e.create(e[bv_x] + 32, e[bv_y] + 48, e[bv_depth] + 10, obj_total_effect_ob);
    e.of(dust)[bv_sprite_index] = kHopEffect;
    e.of(dust)[bv_image_xscale] = e[bv_image_xscale];
}

// The recovery in whole steps: the attack sprite's frame 0 until 30.
void Recovery(Ev& e) {
    if (!Ge(e[attack_end], 1)) return;
    const double end = e[attack_end] + 1;
    e[attack_end] = end;
    e[bv_sprite_index] = kAttack;
    if (Lt(end, 30)) e[bv_image_index] = 0;
    if (Ge(end, 30)) {
        e[attack_end] = 0;
        e[bv_sprite_index] = e[stand];
    }
}

// The runner's own step: the latch, first facing, distance keeping while
// not recovering, the charge chance and the hop, the dashes and walks with
// their push-outs, gravity, the ceiling, the landing with its shake, the
// recovery, the trail and the water.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    EnemyActivation(e);
    EnemyWalkerFirstFacing(e, px);
    if (Eq(e[attack_end], 0)) EnemyWalkerKeepDistance(e, px, s);
    EnemyWalkerChargeChance(e, px, py);
    if (Eq(e[attack_on], 1) && Eq(e[attack_end], 0)) {
        EnemyWalkerPounce(e, px, s, kPounce);
        if (EnemySlowRound(e, e[attack_count], kPounce.leapAt)) Hop(e);
    }
    EnemyWalkerDashes(e, s, true);
    EnemyWalkerWalks(e, s);
    EnemyWalkerGravity(e, s);
    EnemyWalkerCeiling(e);
    if (EnemyWalkerFootSolid(e)) {
        if (EnemyWalkerPounceLanded(e, 50)) {
            e[attack_end] = 1;
            e.script(vsl_Script_window_shake, 5);
            e[knockback_dir] = 0;
        }
        EnemyWalkerLand(e, true);
    }
    Recovery(e);
    EnemyWalkerSettle(e);
    EnemyTrailPush(e, 15, EnemyTrailSixth::None);
    EnemyWalkerWater(e);
}

// The combat record (1000 hit points, the sixth attribute's entry raised
// by where it was placed) and the table the status panel shows, the tile
// map, then a walker 80 pixels tall that keeps 96 pixels off, its pounce
// and recovery state and its trail.
extern "C" void vsl_Object_NSenemy_0_036_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 1000,
                    .kind = 2,
                    .atk = 35,
                    .experience = 5,
                    .name = "nekomata",
                    .mp = EnemyRange{5.7, 6.2},
                    .attri = {5, 5, 5, 5, 5, 5 + EnemySeeded(e, 3.9), 5}});
    e.line(1);
    e[temp_attri_array] = e[attri_array];
    EnemyCollisionTiles(e);
    EnemyWalkerCreate(e, {kStand, kRun, kAttack});
    e[ysize] = 80;
    e[player_distance] = 96;
    e[attack_end] = 0;
    EnemyWalkerPouncerCreate(e);
    e[knockback_dir] = 0;
}

// The common frame (depth behind the heroine; at death the big explosion,
// the status marker and the orbs; the hit stop ends the step), then the
// runner's own step.
extern "C" void vsl_Object_NSenemy_0_036_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.explosion = EnemyExplosion::Big,
                                 .orbs = 37,
                                 .coins = 12,
                                 .marker = EnemyMarker::BeforeOrbs},
                       .hitStop = true,
                       .behaviour = Behaviour});
}

// The copies of its pounce (entries 15, 10, 5 showing the attack sprite),
// then the body.
KK_EVENT_OF(NSenemy_0_036, Draw_0, EnemyDraw(e, kEnemyPoseCopies))

// The trail clean-up.
KK_EVENT_OF(NSenemy_0_036, Destroy_0, EnemyTrailClear(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_036, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_036
