// NSenemy_0_033, the guarding dasher of stage 1 ("nekomata"): a ground
// walker that keeps 96 pixels from the heroine, charges along the ground at
// four times its walking speed when she is near and level with it at the
// end of a cycle, and raises a guard against her close attacks and her
// bouncing arrows in front of it: for 58 steps the first three attribute
// entries are 0. Its charge leaves three fading copies; it splashes going
// into water.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k033Stand = 607, k033Run = 608, k033Attack = 609, k033Guard = 610;
constexpr double k033DashSound = 105, k033LandSound = 2;

game::Var e033_temp_attri_array("temp_attri_array"), e033_attack_end("attack_end"), e033_guard("guard"),
    e033_guard_interval("guard_interval"), e033_attack_count_E("attack_count_E");

double E033(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}

bool E033Is(CInstance* self, const VarCell& var, double value) {
    return Eq(NumSelf(self, var), value);
}

ScriptValue E033Table(double first) {
    return game::ArrayLiteral({Real(first), Real(first), Real(first), Real(5), Real(5), Real(5), Real(5)});
}

// The charge: turn at 1, wind-up frame 0 until 40, then the dash to the
// facing side with its sound, frame 1.
void E033Charge(CInstance* self, CInstance* other, double px, double s) {
    const double count = E033(self, ew_attack_count) + s;
    Set(self, ew_attack_count, Real(count));
    if (EnemySlowRound(self, other, count, 1)) EnemyWalkerFace(self, px);
    Set(self, bv_sprite_index, Get(self, en_attack));
    if (Lt(count, 40)) Set(self, bv_image_index, Real(0));
    if (EnemySlowRound(self, other, count, 40)) Set(self, E033Is(self, ew_dir, 1) ? ew_left_dash : ew_right_dash, Real(1));
    if (Ge(count, 40)) Set(self, bv_image_index, Real(1));
    if (EnemySlowRound(self, other, count, 40))
        Call(self, other, fn_audio_play_sound, Real(k033DashSound), Real(10), Real(0));
}

// On the ground after more than 65 charge steps: the charge ends and the
// recovery begins.
void E033ChargeLanded(CInstance* self, CInstance* other) {
    if (!E033Is(self, ew_attack_on, 1) || !Gt(E033(self, ew_attack_count), 65)) return;
    for (const VarCell* v : {&ew_attack_on, &ew_attack_count, &ew_left_dash, &ew_right_dash})
        Set(self, *v, Real(0));
    Set(self, e033_attack_end, Real(1));
    Call(self, other, fn_audio_play_sound, Real(k033LandSound), Real(10), Real(0));
    Set(self, en_knockback_dir, Real(0));
}

// The recovery in whole steps: frame 1 to 9, frame 2 to 29, standing at 30.
void E033Recovery(CInstance* self) {
    if (!Ge(E033(self, e033_attack_end), 1)) return;
    const double end = E033(self, e033_attack_end) + 1;
    Set(self, e033_attack_end, Real(end));
    Set(self, bv_sprite_index, Real(k033Attack));
    if (Lt(end, 10)) Set(self, bv_image_index, Real(1));
    if (Ge(end, 10) && Lt(end, 30)) Set(self, bv_image_index, Real(2));
    if (Ge(end, 30)) {
        Set(self, e033_attack_end, Real(0));
        Set(self, bv_sprite_index, Get(self, ew_stand));
    }
}

// A guard against her attack close in front, or an arrow 16 to 96 pixels
// in front; not during a charge or its recovery, nor within 90 steps of
// the last.
void E033GuardTrigger(CInstance* self, CInstance* other, double px, double py) {
    const double x = E033(self, bv_x), y = E033(self, bv_y), facing = E033(self, bv_image_xscale);
    const bool faces = (Eq(facing, 1) && Lt(px, x)) || (Eq(facing, -1) && Gt(px, x));
    if (!Le(E033(self, e033_guard_interval), 0) || !faces || !E033Is(self, ew_attack_on, 0) ||
        !E033Is(self, e033_attack_end, 0))
        return;
    if (Gt(x + 96, px) && Lt(x - 96, px) && Lt(y - 32, py - 32) && Gt(y + 32, py - 32) &&
        Gt(NumOf(self, obj_player, e033_attack_count_E), 0)) {
        Set(self, e033_guard, Real(1));
        Set(self, e033_guard_interval, Real(90));
    }
    const ScriptValue arrow =
        Call(self, other, fn_collision_rectangle, Real(x - 96 * facing), Real(y - 32), Real(x - 16 * facing),
             Real(y + 32), Real(obj_bounding_arrow), Real(0), Real(0));
    if (IdOf(arrow) >= 0) {
        Set(self, e033_guard, Real(1));
        Set(self, e033_guard_interval, Real(90));
    }
}

void E033Guarding(CInstance* self) {
    if (Ge(E033(self, e033_guard), 1)) {
        const double guard = E033(self, e033_guard) + 1;
        Set(self, e033_guard, Real(guard));
        Set(self, bv_sprite_index, Real(k033Guard));
        Set(self, en_attri_array, E033Table(0));
        if (Ge(guard, 60)) {
            Set(self, e033_guard, Real(0));
            Set(self, bv_sprite_index, Get(self, ew_stand));
            Set(self, en_attri_array, E033Table(5));
        }
        for (const VarCell* v : {&ew_left_move, &ew_right_move, &ew_move_count})
            Set(self, *v, Real(0));
    }
    if (Gt(E033(self, e033_guard_interval), 0)) Set(self, e033_guard_interval, Real(E033(self, e033_guard_interval) - 1));
}

void E033Behaviour(CInstance* self, CInstance* other) {
    const double s = NumGlobal(v_slow_speed);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    EnemyActivation(self, other);
    EnemyWalkerFirstFacing(self, px);
    const bool free = E033Is(self, e033_attack_end, 0) && E033Is(self, e033_guard, 0);
    if (free) EnemyWalkerKeepDistance(self, other, px, s);
    EnemyWalkerChargeChance(self, other, px, py);
    if (E033Is(self, ew_attack_on, 1) && E033Is(self, e033_attack_end, 0) && E033Is(self, e033_guard, 0))
        E033Charge(self, other, px, s);
    EnemyWalkerDashes(self, other, s, true, true);
    EnemyWalkerWalks(self, other, s);
    EnemyWalkerGravity(self, s);
    EnemyWalkerCeiling(self, other);
    if (EnemyWalkerFootSolid(self, other)) {
        E033ChargeLanded(self, other);
        EnemyWalkerLand(self, other, false);
    }
    E033Recovery(self);
    EnemyWalkerSettle(self, other);
    EnemyTrailPush(self, other, 15, EnemyTrailSixth::None);
    E033GuardTrigger(self, other, px, py);
    E033Guarding(self);
    EnemyWalkerWater(self, other);
}

} // namespace

// The combat record (110 hit points, fire resistance lowered by where it
// was placed) and the table as created, which the status panel shows;
// then the walker, charge and guard state and the trail.
void vsl_Object_NSenemy_0_033_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_033_Create_0");
    EnemyRecord(self, other,
                {.hp = 110, .kind = 2, .atk = 27, .experience = 2.6, .name = "nekomata", .mp = EnemyRange{5.7, 6.2},
                 .attri = {5 - EnemySeeded(self, other, 3.9), 5, 5, 5, 5, 5, 5}, .terrain = true});
    frame.Line(1);
    Set(self, e033_temp_attri_array, Get(self, en_attri_array));
    EnemyWalkerCreate(self, other, {k033Stand, k033Run, k033Attack});
    Set(self, ew_player_distance, Real(96));
    Set(self, e033_attack_end, Real(0));
    Set(self, e033_guard, Real(0));
    Set(self, e033_guard_interval, Real(0));
    EnemyWalkerPouncerCreate(self);
    Set(self, en_knockback_dir, Real(0));
}

// The common frame (depth behind the heroine; at death the status marker,
// the orbs and one sword in 15 kills; the hit stop ends the step), then
// the dasher's own step.
void vsl_Object_NSenemy_0_033_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_033_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::PlayerPlus10);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) {
        EnemyStatusMarker(self, other);
        EnemyOrbs(self, other, 22, 5);
        EnemyItemDrop(self, other, "sword", 13, 15);
    }
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyHitStop(self)) return;
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    frame.Line(4);
    E033Behaviour(self, other);
}

// The copies of its charge (entries 15, 10, 5 showing the charge sprite),
// then the body.
void vsl_Object_NSenemy_0_033_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_033_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    EnemyTrailDraw(self, other,
                   {.at = {15, 10, 5}, .guard = &en_afterarray_index, .sixth = EnemyTrailSixth::None,
                    .onlySprite = NumSelf(self, en_attack)});
    EnemyDrawBody(self, other);
}

// The trail clean-up.
void vsl_Object_NSenemy_0_033_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_033_Destroy_0");
    EnemyTrailClear(self);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_033_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_033_PreCreate_0");
    EnemyPreCreate(self, other);
}
