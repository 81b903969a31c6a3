// NSenemy_0_002, the pouncing runner of stage 0 ("nekomata"): it keeps
// about 64 pixels from the heroine with short walks, and when a cycle ends
// with her within 192 pixels across and 64 up or down it winds up for 50
// steps and pounces, a leap with a fast dash that ends when it lands. It
// leaves fading copies of its attack pose and splashes into water. The
// boss's blood wake summons it in red mode: awake wherever it is, and
// drawn through the red shader.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_002 {

constexpr double kStand = 480, kRun = 481, kAttack = 482;
constexpr double kLeapSound = 119;
constexpr double kRedShader = 2;

// The runner's own step: first facing, distance keeping, the attack chance
// and the pounce, the dashes and walks with their push-outs, gravity, the
// ceiling and the landing.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    EnemyWalkerFirstFacing(e, px);
    EnemyWalkerKeepDistance(e, px, s);
    EnemyWalkerPounceChance(e, px, py);
    if (Eq(e[attack_on], 1))
        EnemyWalkerPounce(e, px, s, {.leapAt = 50, .sound = kLeapSound, .risingFrames = true});
    EnemyWalkerDashes(e, s, true);
    EnemyWalkerWalks(e, s);
    EnemyWalkerGravity(e, s);
    EnemyWalkerCeiling(e);
    if (EnemyWalkerFootSolid(e)) {
        if (EnemyWalkerPounceLanded(e)) e[knockback_dir] = 0;
        EnemyWalkerLand(e, false);
    }
    EnemyWalkerSettle(e);
}

// The runner's combat record (30 hit points, fire resistance fixed by where
// it was placed, the level's tiles), its walking and pounce state, its
// after-image rings, and red mode off until its summoner sets it.
extern "C" void vsl_Object_NSenemy_0_002_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 30,
                    .kind = 2,
                    .atk = 17,
                    .experience = 1.5,
                    .name = "nekomata",
                    .mp = EnemyRange{5.7, 6.2},
                    .attri = {5, 5 + EnemySeeded(e, 4.9), 4, 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    EnemyWalkerCreate(e, {kStand, kRun, kAttack});
    EnemyWalkerPouncerCreate(e);
    e[knockback_dir] = 0;
    e[red_mode] = 0;
}

// Lets go of the after-image rings.
extern "C" void vsl_Object_NSenemy_0_002_Destroy_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    EnemyTrailClear(e);
}

// The common frame (depth behind the heroine, mini_status before the orbs,
// hit stop), the latch that never lets go in red mode, then the runner's
// own step, its trail and its water entry.
extern "C" void vsl_Object_NSenemy_0_002_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 20, .coins = 6, .marker = EnemyMarker::BeforeOrbs},
                       .hitStop = true,
                       .latch = true,
                       .window = {.heldBy = &red_mode},
                       .keptAwakeBy = &red_mode,
                       .behaviour = Behaviour,
                       .after = EnemyWalkerTrailAndWater});
}

// The copies of its attack pose 15, 10 and 5 steps old, then the body with
// its flash; all of it through the red shader in red mode.
extern "C" void vsl_Object_NSenemy_0_002_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyOffScreen(e, 128, 128)) return;
    const double pose = e[attack];
    const bool red = Truthy(e[red_mode]);
    if (red) e.call(fn_shader_set, kRedShader);
    EnemyTrailDraw(
        e,
        {.at = {15, 10, 5}, .guard = &afterarray_index, .sixth = EnemyTrailSixth::None, .onlySprite = pose});
    EnemyDrawBody(e);
    if (red) e.call(fn_shader_reset);
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_002, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_002
