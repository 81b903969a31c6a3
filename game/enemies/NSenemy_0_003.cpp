// NSenemy_0_003, the freezing pouncer of stage 0 ("nekomata"): it keeps
// about 64 pixels from the heroine, and when a cycle ends with her within
// 192 pixels across and 64 up or down it winds up for 40 steps and pounces
// low and fast. From the wind-up until it lands the heroine's weapons skip
// it, and a touch encases her in an ice block.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_003 {

game::Var knock_back("knock_back"), skill_invincible("skill_invincible");

constexpr double kStand = 508, kRun = 509, kAttack = 510;
constexpr double kLeapSound = 12;
// The touch circle and how far it rises for a crouching or sliding heroine.
constexpr double kTouchRadius = 23, kCrouchRise = 12, kSlideRise = 20;
// How long the ice holds, counted up to 120 from here.
constexpr double kIceHold = -120;

// A touch during the attack freezes the heroine, unless she is already
// held, knocked back, invincible, at her end, shielded by a skill, or out
// of hit points: an ice block on her, holding for 240 steps.
void IceTouch(Ev& e) {
    double rise = 0;
    if (e.of(obj_player)[crouchdown]) rise = kCrouchRise;
    if (e.of(obj_player)[sliding]) rise = kSlideRise;
    const ScriptValue touched =
        e.call(fn_collision_circle, e[bv_x], e[bv_y] - rise, kTouchRadius, obj_player, 1, 0);
    if (IdOf(touched) < 0) return;
    for (const VarCell* held : {&stop, &knock_back, &invincible, &destroy, &skill_invincible})
        if (e.of(obj_player)[*held]) return;
    if (!Gt(global[hp], 0)) return;
    const int32_t ice = e.create(e.of(obj_player)[bv_x], e.of(obj_player)[bv_y],
                                 e.of(obj_player_vision)[bv_depth] - 1, obj_NSenemy_0_009);
    e.of(ice)[ice_count] = kIceHold;
}

// The pouncer's own step: first facing, distance keeping, the attack chance
// and the pounce, the dashes and walks with their push-outs, gravity, the
// ceiling, the ice touch and the landing.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    EnemyWalkerFirstFacing(e, px);
    EnemyWalkerKeepDistance(e, px, s);
    // From the wind-up until it lands the weapons skip it.
    if (EnemyWalkerPounceChance(e, px, py)) e[invincible] = 1;
    if (Eq(e[attack_on], 1))
        EnemyWalkerPounce(e, px, s, {.leapAt = 40, .sound = kLeapSound, .risingFrames = false});
    EnemyWalkerDashes(e, s, false);
    EnemyWalkerWalks(e, s);
    EnemyWalkerGravity(e, s);
    EnemyWalkerCeiling(e);
    if (Eq(e[attack_on], 1)) IceTouch(e);
    if (EnemyWalkerFootSolid(e)) {
        if (EnemyWalkerPounceLanded(e)) e[invincible] = 0;
        EnemyWalkerLand(e, false);
    }
    EnemyWalkerSettle(e);
}

// The pouncer's combat record (37 hit points, wind resistance fixed by
// where it was placed, the level's tiles), its walking and pounce state and
// its after-image rings.
extern "C" void vsl_Object_NSenemy_0_003_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 37,
                    .kind = 2,
                    .atk = 18,
                    .experience = 2,
                    .name = "nekomata",
                    .mp = EnemyRange{5.7, 6.2},
                    .attri = {5, 5, 3 + EnemySeeded(e, 3.9), 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    EnemyWalkerCreate(e, {kStand, kRun, kAttack});
    EnemyWalkerPouncerCreate(e);
}

// Lets go of the after-image rings.
extern "C" void vsl_Object_NSenemy_0_003_Destroy_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    EnemyTrailClear(e);
}

// The common frame (depth behind the heroine, the orbs, hit stop), then the
// pouncer's own step, its trail and its water entry.
extern "C" void vsl_Object_NSenemy_0_003_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 20, .coins = 5},
                       .hitStop = true,
                       .latch = true,
                       .behaviour = Behaviour,
                       .after = EnemyWalkerTrailAndWater});
}

// The copies of its attack pose 15, 10 and 5 steps old, then the body with
// its flash.
KK_EVENT_OF(NSenemy_0_003, Draw_0, EnemyDraw(e, kEnemyPoseCopies))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_003, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_003
