// NSenemy_0_002, the pouncing runner of stage 0 ("nekomata"): it keeps
// about 64 pixels from the heroine with short walks, and when a cycle ends
// with her within 192 pixels across and 64 up or down it winds up for 50
// steps and pounces, a leap with a fast dash that ends when it lands. It
// leaves fading copies of its attack pose and splashes into water. The
// boss's blood wake summons it in red mode: awake wherever it is, and
// drawn through the red shader.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::enemies;

namespace {

game::Var e002_red_mode("red_mode");
game::Builtin e002_shader_set("shader_set"), e002_shader_reset("shader_reset");

constexpr double k002Stand = 480, k002Run = 481, k002Attack = 482;
constexpr double k002LeapSound = 119;
constexpr double k002RedShader = 2;

// The runner's own step: first facing, distance keeping, the attack chance
// and the pounce, the dashes and walks with their push-outs, gravity, the
// ceiling and the landing.
void E002Behaviour(CInstance* self, CInstance* other) {
    const double s = NumGlobal(v_slow_speed);
    const double px = NumOf(self, obj_player, v__x), py = NumOf(self, obj_player, eo__y);
    EnemyWalkerFirstFacing(self, px);
    EnemyWalkerKeepDistance(self, other, px, s);
    EnemyWalkerPounceChance(self, other, px, py);
    if (Eq(NumSelf(self, ew_attack_on), 1))
        EnemyWalkerPounce(self, other, px, s, {.leapAt = 50, .sound = k002LeapSound, .risingFrames = true});
    EnemyWalkerDashes(self, other, s, true);
    EnemyWalkerWalks(self, other, s);
    EnemyWalkerGravity(self, s);
    EnemyWalkerCeiling(self, other);
    if (EnemyWalkerFootSolid(self, other)) {
        if (EnemyWalkerPounceLanded(self, other)) Set(self, en_knockback_dir, Real(0));
        EnemyWalkerLand(self, other, false);
    }
    EnemyWalkerSettle(self, other);
}

} // namespace

// The runner's combat record (30 hit points, fire resistance fixed by where
// it was placed, the level's tiles), its walking and pounce state, its
// after-image rings, and red mode off until its summoner sets it.
void vsl_Object_NSenemy_0_002_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_002_Create_0");
    EnemyRecord(self, other,
                {.hp = 30, .kind = 2, .atk = 17, .experience = 1.5, .name = "nekomata", .mp = EnemyRange{5.7, 6.2},
                 .attri = {5, 5 + EnemySeeded(self, other, 4.9), 4, 5, 5, 5, 5}, .terrain = true});
    frame.Line(1);
    EnemyWalkerCreate(self, other, {k002Stand, k002Run, k002Attack});
    EnemyWalkerPouncerCreate(self);
    Set(self, en_knockback_dir, Real(0));
    Set(self, e002_red_mode, Real(0));
}

// Lets go of the after-image rings.
void vsl_Object_NSenemy_0_002_Destroy_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_NSenemy_0_002_Destroy_0");
    EnemyTrailClear(self);
}

// The common frame (depth behind the heroine, mini_status before the orbs,
// hit stop), the latch kept awake in red mode, then the runner's own step,
// its trail and its water entry.
void vsl_Object_NSenemy_0_002_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_002_Step_0");
    if (EnemyPauseGates(self, other)) return;
    frame.Line(1);
    EnemyDepth(self, EnemyDepthRule::PlayerPlus10);
    EnemyRedBar(self);
    frame.Line(2);
    if (EnemyDeath(self, other)) {
        EnemyStatusMarker(self, other);
        EnemyOrbs(self, other, 20, 6);
    }
    frame.Line(3);
    EnemyHitFlash(self);
    EnemyHitShake(self);
    if (EnemyHitStop(self)) return;
    if (EnemyTimeGate(self, other)) return;
    if (EnemyOffScreen(self, other)) return;
    // In red mode the latch never lets go.
    EnemyActivation(self, other, {.heldBy = &e002_red_mode});
    if (Truthy(Get(self, e002_red_mode))) Set(self, en_frame_on, Real(1));
    frame.Line(4);
    E002Behaviour(self, other);
    frame.Line(5);
    EnemyTrailPush(self, other, 15, EnemyTrailSixth::None);
    EnemyWalkerWater(self, other);
}

// The copies of its attack pose 15, 10 and 5 steps old, then the body with
// its flash; all of it through the red shader in red mode.
void vsl_Object_NSenemy_0_002_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_002_Draw_0");
    if (EnemyOffScreen(self, other, 128, 128)) return;
    const double attack = NumSelf(self, en_attack);
    const bool red = Truthy(Get(self, e002_red_mode));
    if (red) Call(self, other, e002_shader_set, Real(k002RedShader));
    EnemyTrailDraw(self, other,
                   {.at = {15, 10, 5}, .guard = &en_afterarray_index, .sixth = EnemyTrailSixth::None,
                    .onlySprite = attack});
    EnemyDrawBody(self, other);
    if (red) Call(self, other, e002_shader_reset);
}

// Only the inherited event.
void vsl_Object_NSenemy_0_002_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_NSenemy_0_002_PreCreate_0");
    EnemyPreCreate(self, other);
}
