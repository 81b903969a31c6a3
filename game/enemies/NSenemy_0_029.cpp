// NSenemy_0_029, the pouncing walker of stage 0 ("baketanuki"): it walks in
// bursts towards the heroine (away from her within 16 pixels) and, at the
// end of each cycle, pounces at her with a short silent leap when she is
// within 192 pixels across and 64 up or down. It splashes going into water
// and coming out, and leaves a fading copy of itself every 15 steps.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

constexpr double k029Stand = 556, k029Run = 557, k029Attack = 558;
// The leap at 15, no sound, frame 1 rising and 2 falling.
constexpr EnemyPounce k029Pounce{.leapAt = 15, .sound = -1, .risingFrames = true};

game::Var e029_zanzou_count("zanzou_count");

// A fading copy of itself every 15 behaviour steps, behind it.
void E029AfterImage(CInstance* self, CInstance* other) {
    const double count = NumSelf(self, e029_zanzou_count) + 1;
    Set(self, e029_zanzou_count, Real(count));
    if (!Ge(count, 15)) return;
    Set(self, e029_zanzou_count, Real(0));
    const int32_t copy = IdOf(Call(self, other, fn_instance_create_depth, Get(self, bv_x), Get(self, bv_y),
                                   Real(NumSelf(self, bv_depth) + 20), Real(obj_after_effect_enemy)));
    for (const VarCell* v : {&bv_sprite_index, &bv_image_index, &bv_image_xscale, &bv_image_yscale})
        SetOf(copy, *v, Get(self, *v));
}

void E029Behaviour(CInstance* self, CInstance* other) {
    const double s = NumGlobal(v_slow_speed);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    EnemyActivation(self, other);
    EnemyWalkerFirstFacing(self, px);
    EnemyWalkerKeepDistance(self, other, px, s);
    EnemyWalkerPounceChance(self, other, px, py);
    if (Eq(NumSelf(self, ew_attack_on), 1)) EnemyWalkerPounce(self, other, px, s, k029Pounce);
    EnemyWalkerDashes(self, other, s, false);
    EnemyWalkerWalks(self, other, s);
    EnemyWalkerGravity(self, s);
    EnemyWalkerCeiling(self, other);
    if (EnemyWalkerFootSolid(self, other)) {
        EnemyWalkerPounceLanded(self, other, 15);
        EnemyWalkerLand(self, other, true);
    }
    EnemyWalkerSettle(self, other);
    EnemyWalkerWater(self, other, {.push = 4, .leaving = true});
    E029AfterImage(self, other);
}

} // namespace

// The combat record (70 hit points, fire resistance fixed by where it was
// placed, immune to the third attribute), then a slow, light walker.
void vsl_Object_NSenemy_0_029_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_029_Create_0");
    EnemyRecord(self, other,
                {.hp = 70, .kind = 1, .atk = 18, .experience = 1.5, .name = "baketanuki", .mp = EnemyRange{5.5, 6.2},
                 .attri = {7 + EnemySeeded(self, other, 3.9), 10, 0, 5, 5, 5, 5}, .terrain = true});
    frame.Line(1);
    EnemyWalkerCreate(self, other, {k029Stand, k029Run, k029Attack});
    Set(self, ew_move_speed, Real(1));
    Set(self, ew_player_distance, Real(16));
    Set(self, ew_gravity_MAX, Real(4));
    Set(self, ew_gravity_P, Real(0.125));
    Set(self, ew_left_dash, Real(0));
    Set(self, ew_right_dash, Real(0));
    Set(self, ew_watar_in, Real(0));
    Set(self, ew_water_object, Real(-1));
    Set(self, e029_zanzou_count, Real(0));
}

// The common frame (depth behind the heroine, the orbs before the status
// marker, no hit stop), then the walker's own step.
void vsl_Object_NSenemy_0_029_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_029_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::PlayerPlus10);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) {
        EnemyOrbs(self, other, 28, 3);
        EnemyStatusMarker(self, other);
    }
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    frame.Line(4);
    E029Behaviour(self, other);
}

// The body with its flash.
void vsl_Object_NSenemy_0_029_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_029_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    EnemyDrawBody(self, other);
}

// The trail clean-up (it keeps no trail of its own).
void vsl_Object_NSenemy_0_029_Destroy_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_029_Destroy_0");
    EnemyTrailClear(self);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_029_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_029_PreCreate_0");
    EnemyPreCreate(self, other);
}
