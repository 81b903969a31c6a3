// NSenemy_0_036, the big pouncing runner of stages 0 and 2 ("nekomata"): a
// tall walker with 1000 hit points that keeps 96 pixels from the heroine
// and, at the end of a cycle when she is near and level with it, crouches
// for 34 steps and hops at her with a dash of four times its walking
// speed, a sound, a dust effect and a light shake; it lands with a heavier
// shake and recovers for 30 steps. Its pounce leaves three fading copies.
// It falls with the big explosion and never drops a weapon.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k036Stand = 615, k036Run = 616, k036Attack = 617, k036HopEffect = 410;
// The hop at 35, frame 1 from the hop on; its sound comes after its shake
// (E036Hop).
constexpr EnemyPounce k036Pounce{.leapAt = 35, .sound = -1, .risingFrames = false};
constexpr double k036HopSound = 12;

game::Var e036_temp_attri_array("temp_attri_array"), e036_attack_end("attack_end");

bool E036Is(CInstance* self, const VarCell& var, double value) {
    return Eq(NumSelf(self, var), value);
}

// The hop's light shake, its sound and the dust at its feet, 32 pixels
// to the right whichever way it faces.
void E036Hop(CInstance* self, CInstance* other) {
    game::RunScript(vsl_Script_window_shake, self, other, Real(2));
    Call(self, other, fn_audio_play_sound, Real(k036HopSound), Real(10), Real(0));
    const int32_t dust =
        IdOf(Call(self, other, fn_instance_create_depth, Real(NumSelf(self, bv_x) + 32), Real(NumSelf(self, bv_y) + 48),
                  Real(NumSelf(self, bv_depth) + 10), Real(obj_total_effect_ob)));
    SetOf(dust, bv_sprite_index, Real(k036HopEffect));
    SetOf(dust, bv_image_xscale, Get(self, bv_image_xscale));
}

// The recovery in whole steps: the attack sprite's frame 0 until 30.
void E036Recovery(CInstance* self) {
    if (!Ge(NumSelf(self, e036_attack_end), 1)) return;
    const double end = NumSelf(self, e036_attack_end) + 1;
    Set(self, e036_attack_end, Real(end));
    Set(self, bv_sprite_index, Real(k036Attack));
    if (Lt(end, 30)) Set(self, bv_image_index, Real(0));
    if (Ge(end, 30)) {
        Set(self, e036_attack_end, Real(0));
        Set(self, bv_sprite_index, Get(self, ew_stand));
    }
}

void E036Behaviour(CInstance* self, CInstance* other) {
    const double s = NumGlobal(v_slow_speed);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    EnemyActivation(self, other);
    EnemyWalkerFirstFacing(self, px);
    if (E036Is(self, e036_attack_end, 0)) EnemyWalkerKeepDistance(self, other, px, s);
    EnemyWalkerChargeChance(self, other, px, py);
    if (E036Is(self, ew_attack_on, 1) && E036Is(self, e036_attack_end, 0)) {
        EnemyWalkerPounce(self, other, px, s, k036Pounce);
        if (EnemySlowRound(self, other, NumSelf(self, ew_attack_count), k036Pounce.leapAt)) E036Hop(self, other);
    }
    EnemyWalkerDashes(self, other, s, true);
    EnemyWalkerWalks(self, other, s);
    EnemyWalkerGravity(self, s);
    EnemyWalkerCeiling(self, other);
    if (EnemyWalkerFootSolid(self, other)) {
        if (EnemyWalkerPounceLanded(self, other, 50)) {
            Set(self, e036_attack_end, Real(1));
            game::RunScript(vsl_Script_window_shake, self, other, Real(5));
            Set(self, en_knockback_dir, Real(0));
        }
        EnemyWalkerLand(self, other, true);
    }
    E036Recovery(self);
    EnemyWalkerSettle(self, other);
    EnemyTrailPush(self, other, 15, EnemyTrailSixth::None);
    EnemyWalkerWater(self, other);
}

} // namespace

// The combat record (1000 hit points, the sixth attribute's entry raised
// by where it was placed) and the table the status panel shows, the tile
// map, then a walker 80 pixels tall that keeps 96 pixels off, its pounce
// and recovery state and its trail.
void vsl_Object_NSenemy_0_036_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_036_Create_0");
    EnemyRecord(self, other,
                {.hp = 1000, .kind = 2, .atk = 35, .experience = 5, .name = "nekomata", .mp = EnemyRange{5.7, 6.2},
                 .attri = {5, 5, 5, 5, 5, 5 + EnemySeeded(self, other, 3.9), 5}});
    frame.Line(1);
    Set(self, e036_temp_attri_array, Get(self, en_attri_array));
    EnemyCollisionTiles(self, other);
    EnemyWalkerCreate(self, other, {k036Stand, k036Run, k036Attack});
    Set(self, ew_ysize, Real(80));
    Set(self, ew_player_distance, Real(96));
    Set(self, e036_attack_end, Real(0));
    EnemyWalkerPouncerCreate(self);
    Set(self, en_knockback_dir, Real(0));
}

// The common frame (depth behind the heroine; at death the big explosion,
// the status marker and the orbs; the hit stop ends the step), then the
// runner's own step.
void vsl_Object_NSenemy_0_036_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_036_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::PlayerPlus10);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other, EnemyExplosion::Big)) {
        EnemyStatusMarker(self, other);
        EnemyOrbs(self, other, 37, 12);
    }
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyHitStop(self)) return;
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    frame.Line(4);
    E036Behaviour(self, other);
}

// The copies of its pounce (entries 15, 10, 5 showing the attack sprite),
// then the body.
void vsl_Object_NSenemy_0_036_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_036_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    EnemyTrailDraw(self, other,
                   {.at = {15, 10, 5}, .guard = &en_afterarray_index, .sixth = EnemyTrailSixth::None,
                    .onlySprite = NumSelf(self, en_attack)});
    EnemyDrawBody(self, other);
}

// The trail clean-up.
void vsl_Object_NSenemy_0_036_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_036_Destroy_0");
    EnemyTrailClear(self);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_036_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_036_PreCreate_0");
    EnemyPreCreate(self, other);
}
