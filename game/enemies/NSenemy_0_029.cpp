// NSenemy_0_029, the pouncing walker of stage 0 ("baketanuki"): it walks in
// bursts towards the heroine (away from her within 16 pixels) and, at the
// end of each cycle, pounces at her with a short silent leap when she is
// within 192 pixels across and 64 up or down. It splashes going into water
// and coming out, and leaves a fading copy of itself every 15 steps.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_029 {

constexpr double kStand = 556, kRun = 557, kAttack = 558;
// The leap at 15, no sound, frame 1 rising and 2 falling.
constexpr EnemyPounce kPounce{.leapAt = 15, .sound = -1, .risingFrames = true};

// The walker's own step: the latch, first facing, distance keeping, the
// pounce chance and the silent pounce, the dashes and walks with their
// push-outs, gravity, the ceiling, the landing, the water going in and
// coming out, and its after-image.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    EnemyActivation(e);
    EnemyWalkerFirstFacing(e, px);
    EnemyWalkerKeepDistance(e, px, s);
    EnemyWalkerPounceChance(e, px, py);
    if (Eq(e[attack_on], 1)) EnemyWalkerPounce(e, px, s, kPounce);
    EnemyWalkerDashes(e, s, false);
    EnemyWalkerWalks(e, s);
    EnemyWalkerGravity(e, s);
    EnemyWalkerCeiling(e);
    if (EnemyWalkerFootSolid(e)) {
        EnemyWalkerPounceLanded(e, 15);
        EnemyWalkerLand(e, true);
    }
    EnemyWalkerSettle(e);
    EnemyWalkerWater(e, {.push = 4, .leaving = true});
    EnemyAfterImage(e, 15);
}

// The combat record (70 hit points, fire resistance fixed by where it was
// placed, immune to the third attribute), then a slow, light walker.
extern "C" void vsl_Object_NSenemy_0_029_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 70,
                    .kind = 1,
                    .atk = 18,
                    .experience = 1.5,
                    .name = "baketanuki",
                    .mp = EnemyRange{5.5, 6.2},
                    .attri = {7 + EnemySeeded(e, 3.9), 10, 0, 5, 5, 5, 5},
                    .terrain = true});
    e.line(1);
    EnemyWalkerCreate(e, {kStand, kRun, kAttack});
    e[move_speed] = 1;
    e[player_distance] = 16;
    e[gravity_MAX] = 4;
    e[gravity_P] = 0.125;
    e[left_dash] = 0;
    e[right_dash] = 0;
    e[watar_in] = 0;
    e[water_object] = -1;
    e[zanzou_count] = 0;
}

// The common frame (depth behind the heroine, the orbs before the status
// marker, no hit stop), then the walker's own step.
extern "C" void vsl_Object_NSenemy_0_029_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 28, .coins = 3, .marker = EnemyMarker::AfterOrbs},
                       .behaviour = Behaviour});
}

// The body with its flash.
KK_EVENT_OF(NSenemy_0_029, Draw_0, EnemyDraw(e))

// The trail clean-up (it keeps no trail of its own).
KK_EVENT_OF(NSenemy_0_029, Destroy_0, EnemyTrailClear(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_029, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_029
