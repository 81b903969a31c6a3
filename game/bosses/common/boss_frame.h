// The boss frame: the combat bookkeeping every boss Step opens with, and
// that the bosses' parts repeat in part. It is the common enemy frame's
// pieces (game/enemies/common/enemy_frame.h) in the order a boss runs them,
// with the boss's own defeat test in between:
//
//   Step:  if (BossFrameOpen(...)) return;        pause gate, depth, red bar
//          if (enemy_hp <= 0) { the boss's own falling step; return; }
//          BossHitReactions(...);                 flash, shake, animation hold
//          [EnemyTimeGate, where the boss has one]
//          BossLiveCount(...);                    speed_clear
//          the boss's own logic.
//
// BossFrameOpen: the pause gate (only the pause: a scripted scene does not
// hold a boss), the depth (behind the heroine while she exists, unless the
// boss or part names its own rule: the water serpent's hit parts stand at
// depth 0) and the delayed red hit points: a loss holds `enemy_hp_red` for
// 60 steps, after which it closes a tenth of the gap a step. The parts
// that share a boss's hit points (the leaping serpent, the hit parts) go
// without the red bar. BossHitReactions: the white flash cleared in its
// sixth step, the sideways shake swinging to -0.8 times itself every second
// step and stopping inside +-0.1, and (BossHold::Animation) the animation
// parked in `imgsp2` while the shake is beyond +-1.8. BossLiveCount: one
// more live step in `speed_clear`.
//
// Beside the frame: the opening of the bosses' shots (BossShotOpen: the
// pause gate, the removal off view) and the serpents' picture with its
// blink and flash (BossSerpentPicture).
//
// What stays true:
// - Every piece keeps the game's statements in their order and draws no
//   random number; the frame keeps no state of its own: all of it is in
//   the boss's variables (`enemy_hp_red`, `enemy_red_temp`,
//   `enemy_hp_red_count`, `damage_flash`, `flash_count`, `dmage_shockwave`,
//   `shockwave_count`, `imgsp2`, `speed_clear`).
// - Comparisons are the runtime's (epsilon 0.00001), so hit points of
//   0.000005 are gone.
// - While paused nothing moves: no counter, no timer, no creation.
#pragma once

#include <cstdint>

#include "game/enemies/common/enemy_frame.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::bosses {

struct BossOpening {
    game::enemies::EnemyDepthRule depth = game::enemies::EnemyDepthRule::PlayerPlus10;
    double depthValue = 0;
    bool redBar = true;
};
// True while the game is paused: the Step ends there.
bool BossFrameOpen(Ev& e, const BossOpening& opening = {});

// True when the boss's hit points are gone (the runtime's <= 0).
bool BossFallen(Ev& e);

enum class BossHold { None, Animation };
// Answers whether the animation hold is on (nothing stops on it in the
// frame itself).
bool BossHitReactions(Ev& e, BossHold hold = BossHold::Animation);

void BossLiveCount(Ev& e);

// The opening of the bosses' shots: the pause gate (true: the Step ends
// there) and, once wholly outside the view widened by the margins, the
// shot destroyed (the Step runs on).
bool BossShotOpen(Ev& e, double mx = 320, double my = 180);

// The water serpent's Draw and the leaping serpent's: nothing on the dark
// steps of the falling blink (`boss_des_count` 4 or more); white fog over
// the whole picture while `damage_flash` is set; the picture itself from
// statement 1 on.
void BossSerpentPicture(Event& e, void (*picture)(Event& e));

// instance_destroy(object) with the Destroy events, when any exists.
void BossDestroyAll(Ev& e, int32_t object);

} // namespace game::bosses
