// NSenemy_0_039, the distance-keeping walker of stage 1: it keeps about 256
// pixels from the heroine, never walks off a ledge, and at the end of each
// cycle, while she stays at about its height, fires up to four horizontal
// knock-back shots (NSenemy_0_040) in a row.
#include "engine/ScriptObjects/CInstance.h"
#include "game/enemies/common/enemy_cells.h"
#include "game/enemies/common/enemy_frame.h"
#include "game/enemies/common/enemy_walker.h"
#include "game/system/game_values.h"

using namespace vsl;

namespace game::enemies::NSenemy_0_039 {

constexpr double kStand = 592, kWalk = 593, kAim = 594, kFire = 595;
// The poses through the animation driver; the firing pose loops from
// frame 4 at 20 sixtieths of a frame a step.
constexpr EnemyStriker kPoses{.standing = kStand,
                              .walking = kWalk,
                              .windUp = kAim,
                              .strike = kFire,
                              .strikeAt = 40,
                              .soundAt = 40,
                              .endAt = 50,
                              .sound = -1};

game::Var loop_audio_1501("loop_audio_1501");

// At the end of a cycle, with her middle within 128 up or down: an attack
// of the streak (the fourth ends the streak with a new cycle); without, a
// new cycle.
void AttackChance(Ev& e, double py) {
    if (!Ge(e[system_count], 150 + e[system_random])) return;
    const double y = e[bv_y];
    if (Lt(y - 128, py - 32) && Gt(y + 128, py - 32) && Eq(e[attack_on], 0)) {
        e[attack_on] = 1;
        e[attack_count] = 0;
        e[attack_continuous] += 1;
        if (Ge(e[attack_continuous], 4)) {
            e[attack_continuous] = 0;
            e[system_count] = 0;
            EnemyWalkerNewRandom(e);
        }
    }
    if (Eq(e[attack_on], 0)) {
        e[system_count] = 0;
        EnemyWalkerNewRandom(e);
    }
}

// The attack's 50 steps: turn at 1, aim, the shot at 40 (38 pixels in
// front, 8 above, one depth nearer), back to standing at 50.
void Attack(Ev& e, double px, double s) {
    const double count = e[attack_count] + s;
    e[attack_count] = count;
    if (EnemySlowRound(e, count, 1)) EnemyWalkerFace(e, px);
    if (!Eq(e[bv_sprite_index], kFire)) e[sprite_anim] = kAim;
    if (EnemySlowRound(e, count, 40)) {
        e[sprite_anim] = kFire;
        const double facing = e[bv_image_xscale];
        const int32_t shot = e.create(e[bv_x] - 38 * facing, e[bv_y] - 8, e[bv_depth] - 1, obj_NSenemy_0_040);
        e.of(shot)[set_dir] = -90 * facing;
        e.of(obj_audio_task)[loop_audio_1501] = 1;
    }
    if (EnemySlowRound(e, count, 50)) {
        e[attack_on] = 0;
        e[sprite_anim] = kStand;
    }
}

// The walker's own step: first facing, distance keeping, the attack
// chance and the attack, the walks with their push-outs, gravity, the
// landing and the animation.
void Behaviour(Ev& e) {
    const double s = global[slow_speed];
    const double px = e.of(obj_player)[_x], py = e.of(obj_player)[_y];
    const EnemyWalkerPoses poses{.cell = &sprite_anim, .stand = kStand, .run = kWalk};
    EnemyWalkerFirstFacing(e, px);
    EnemyWalkerKeepDistance(e, px, s, poses);
    // A walking decision also ends the streak.
    if (Eq(e[frame_on], 1) && EnemySlowRound(e, e[system_count], 30 + e[system_random]))
        e[attack_continuous] = 0;
    AttackChance(e, py);
    if (e[attack_on]) Attack(e, px, s);
    EnemyWalkerWalks(e, s, poses);
    EnemyWalkerGravity(e, s);
    if (EnemyWalkerFootSolid(e)) EnemyWalkerLand(e, true);
    EnemyWalkerSettle(e);
    e.script(vsl_Script_cnc_animation, 0);
}

// The combat record (130 hit points, the third attribute's entry raised by
// where it was placed, double damage from the sixth), then the walker
// keeping 256 pixels off, its poses and no streak yet.
extern "C" void vsl_Object_NSenemy_0_039_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyRecord(e, {.hp = 130,
                    .atk = 18,
                    .experience = 2.8,
                    .category = false,
                    .attri = {5, 5, 5 + EnemySeeded(e, 3.9), 5, 5, 10, 5},
                    .terrain = true});
    e.line(1);
    EnemyStrikerCreate(e, kPoses);
    e[player_distance] = 256;
    e[animloop][1] = 4;
    e[animloop][2] = 20;
    e[attack_continuous] = 0;
}

// The common frame (depth behind the heroine; at death the orbs, the
// status marker and one bow in 25 kills; the hit stop ends the step), then
// the walker's own step.
extern "C" void vsl_Object_NSenemy_0_039_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    EnemyFrameStep(e, {.depth = EnemyDepthRule::PlayerPlus10,
                       .death = {.orbs = 30,
                                 .coins = 7,
                                 .marker = EnemyMarker::AfterOrbs,
                                 .drop = {.kind = "bow", .count = 12, .every = 25}},
                       .hitStop = true,
                       .latch = true,
                       .behaviour = Behaviour});
}

// The body with its flash.
KK_EVENT_OF(NSenemy_0_039, Draw_0, EnemyDraw(e))

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_039, PreCreate_0, EnemyPreCreate(e))

} // namespace game::enemies::NSenemy_0_039
