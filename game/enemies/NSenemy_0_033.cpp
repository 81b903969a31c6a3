// NSenemy_0_033, the guarding dasher of stage 1 ("nekomata"): a ground
// walker that keeps 96 pixels from the heroine, charges along the ground at
// four times its walking speed when she is near and level with it at the
// end of a cycle, and raises a guard against her close attacks and her
// bouncing arrows in front of it: for 58 steps the first three attribute
// entries are 0. Its charge leaves three fading copies; it splashes going
// into water.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_033 {

constexpr double kStand = 607, kRun = 608, kAttack = 609, kGuard = 610;
constexpr double kDashSound = 105, kLandSound = 2;

game::Var guard("guard"), guard_interval("guard_interval"), attack_count_E("attack_count_E");

// The attribute table with its first three entries `first` (0 while
// guarding, 5 otherwise).
ScriptValue Table(double first) {
    return game::ArrayLiteral({first, first, first, 5, 5, 5, 5});
}

// The charge: turn at 1, wind-up frame 0 until 40, then the dash to the
// facing side with its sound, frame 1.
void Charge(Ev& e, double px, double s) {
    const double count = e[attack_count] + s;
    e[attack_count] = count;
    if (EnemySlowRound(e, count, 1)) EnemyWalkerFace(e, px);
    e[bv_sprite_index] = e[attack];
    if (Lt(count, 40)) e[bv_image_index] = 0;
    if (EnemySlowRound(e, count, 40)) e[Eq(e[dir], 1) ? left_dash : right_dash] = 1;
    if (Ge(count, 40)) e[bv_image_index] = 1;
    if (EnemySlowRound(e, count, 40)) e.call(fn_audio_play_sound, kDashSound, 10, 0);
}

// On the ground after more than 65 charge steps: the charge ends and the
// recovery begins.
void ChargeLanded(Ev& e) {
    if (!Eq(e[attack_on], 1) || !Gt(e[attack_count], 65)) return;
    for (const VarCell* v : {&attack_on, &attack_count, &left_dash, &right_dash})
        e[*v] = 0;
    e[attack_end] = 1;
    e.call(fn_audio_play_sound, kLandSound, 10, 0);
    e[knockback_dir] = 0;
}

// The recovery in whole steps: frame 1 to 9, frame 2 to 29, standing at 30.
void Recovery(Ev& e) {
    if (!Ge(e[attack_end], 1)) return;
    const double end = e[attack_end] + 1;
    e[attack_end] = end;
    e[bv_sprite_index] = kAttack;
    if (Lt(end, 10)) e[bv_image_index] = 1;
    if (Ge(end, 10) && Lt(end, 30)) e[bv_image_index] = 2;
    if (Ge(end, 30)) {
        e[attack_end] = 0;
        e[bv_sprite_index] = e[stand];
    }
}

// A guard against her attack close in front, or an arrow 16 to 96 pixels
// in front; not during a charge or its recovery, nor within 90 steps of
// the last.
void GuardTrigger(Ev& e, double px, double py) {
    const double x = e[bv_x], y = e[bv_y], facing = e[bv_image_xscale];
    const bool faces = (Eq(facing, 1) && Lt(px, x)) || (Eq(facing, -1) && Gt(px, x));
    if (!Le(e[guard_interval], 0) || !faces || !Eq(e[attack_on], 0) || !Eq(e[attack_end], 0)) return;
    if (Gt(x + 96, px) && Lt(x - 96, px) && Lt(y - 32, py - 32) && Gt(y + 32, py - 32) &&
        Gt(e.of(obj_player)[attack_count_E], 0)) {
        e[guard] = 1;
        e[guard_interval] = 90;
    }
    const CValue arrow = e.call(fn_collision_rectangle, x - 96 * facing, y - 32, x - 16 * facing, y + 32,
                                obj_bounding_arrow, 0, 0);
    if (IdOf(arrow) >= 0) {
        e[guard] = 1;
        e[guard_interval] = 90;
    }
}

// The guard: the guard sprite and the guarded table until its 60th step,
// then standing with the table as before; no walking meanwhile. The guard's
// cool-down runs down every step.
void Guarding(Ev& e) {
    if (Ge(e[guard], 1)) {
        const double held = e[guard] + 1;
        e[guard] = held;
        e[bv_sprite_index] = kGuard;
        e[attri_array] = Table(0);
        if (Ge(held, 60)) {
            e[guard] = 0;
            e[bv_sprite_index] = e[stand];
            e[attri_array] = Table(5);
        }
        for (const VarCell* v : {&left_move, &right_move, &move_count})
            e[*v] = 0;
    }
    if (Gt(e[guard_interval], 0)) e[guard_interval] -= 1;
}

// The dasher's own step: the latch, first facing, distance keeping while
// free, the charge chance and the charge, the dashes and walks with their
// push-outs, gravity, the ceiling, the landing, the recovery, the trail,
// the guard and the water.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    EnemyActivation(e);
    EnemyWalkerFirstFacing(e, px);
    const bool free = Eq(e[attack_end], 0) && Eq(e[guard], 0);
    if (free) EnemyWalkerKeepDistance(e, px, s);
    EnemyWalkerChargeChance(e, px, py);
    if (Eq(e[attack_on], 1) && Eq(e[attack_end], 0) && Eq(e[guard], 0)) Charge(e, px, s);
    EnemyWalkerDashes(e, s, true, true);
    EnemyWalkerWalks(e, s);
    EnemyWalkerGravity(e, s);
    EnemyWalkerCeiling(e);
    if (EnemyWalkerFootSolid(e)) {
        ChargeLanded(e);
        EnemyWalkerLand(e, false);
    }
    Recovery(e);
    EnemyWalkerSettle(e);
    EnemyTrailPush(e, 15, EnemyTrailSixth::None);
    GuardTrigger(e, px, py);
    Guarding(e);
    EnemyWalkerWater(e);
}

// The combat record (110 hit points, fire resistance lowered by where it
// was placed) and the table as created, which the status panel shows;
// then the walker, charge and guard state and the trail.
extern "C" void vsl_Object_NSenemy_0_033_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 110,
                    .kind = 2,
                    .atk = 27,
                    .experience = 2.6,
                    .name = "nekomata",
                    .mp = EnemyRange{5.7, 6.2},
                    .attri = {5 - EnemySeeded(e, 3.9), 5, 5, 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    e[temp_attri_array] = e[attri_array];
    EnemyWalkerCreate(e, {kStand, kRun, kAttack});
    e[player_distance] = 96;
    e[attack_end] = 0;
    e[guard] = 0;
    e[guard_interval] = 0;
    EnemyWalkerPouncerCreate(e);
    e[knockback_dir] = 0;
}

// The common frame (depth behind the heroine; at death the status marker,
// the orbs and one sword in 15 kills; the hit stop ends the step), then
// the dasher's own step.
extern "C" void vsl_Object_NSenemy_0_033_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 22,
                                 .coins = 5,
                                 .marker = EnemyMarker::BeforeOrbs,
                                 .drop = {.kind = "sword", .count = 13, .every = 15}},
                       .hitStop = true,
                       .behaviour = Behaviour});
}

// The copies of its charge (entries 15, 10, 5 showing the charge sprite),
// then the body.
KK_EVENT_OF(NSenemy_0_033, Draw_0, EnemyDraw(e, kEnemyPoseCopies))

// The trail clean-up.
KK_EVENT_OF(NSenemy_0_033, Destroy_0, EnemyTrailClear(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_033, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_033
