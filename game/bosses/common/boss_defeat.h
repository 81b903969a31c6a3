// The end of a boss fight, shared by every boss that hands its defeat to a
// defeat-sequence object (020, the twins, the dragon, 100, 120, 140), and the
// drop of pick-up orbs as a boss loses hit points.
//
// BossHandOver, run once in the step in which the boss's hit points are
// first seen at 0 or below, in this order:
//   1. a gamepad rumble, xinput_pad_shake(10, 1, 1) (a boss may go without);
//   2. the explosion `bomb_maker` at (x, y), depth 0;
//   3. the defeat object at (x, y) and the boss's depth, carrying the boss's
//      `image_xscale`, `bosslash_mode`, `x_set_left`, `x_set_right` and
//      `y_set_bottom` (set right after its creation, over its own Create's);
//      then the boss's own step `afterDefeatObject`, given the new id;
//   4. the ring `boss_destroy_ring` at (x, y), depth -100;
//   5. the boss's own destruction, its Destroy event run; the event goes on;
//   6. the defeat sound request `audio_task`.`loop_audio_15` = 1;
//   7. window_shake(3);
//   8. global `experience` += the boss's `experience` (a boss may go
//      without: the fire twin leaves the pay to the wind twin);
//   9. the arena walls opened (`boss_brock_ob`.`destroy` = 1) when any exist;
//      then the boss's own step `afterWalls`;
//  10. the boss bar off, `gauge`.`boss_mode` = 0;
//  11. the speed achievement, when `achievement` names one and the fight
//      lasted at most 600 live steps (`speed_clear`);
//      then the boss's own step `atEnd`.
// What a boss does before the hand-over (boss 020 clears the consumables)
// stays in its own file.
//
// BossOrbDrop, in the tail of each live step: when `cube_hp_temp` is above
// `enemy_hp`, cube_create((cube_hp_temp - enemy_hp) / enemy_hp_temp x factor,
// 0, x + random_range(-16, 16), y + random_range(-16, 16)), the x offset
// drawn first, and `cube_hp_temp` = `enemy_hp`. A full bar pays `factor`.
// A boss that pays by the loss alone (BossOrbWorth::LossOver) drops
// (cube_hp_temp - enemy_hp) / factor instead.
//
// Both keep no state of their own: everything is in the boss's variables.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

namespace game::bosses {

// The variables the hand-over and the drop keep on the boss and write on
// the walls.
extern game::Var bosslash_mode, cube_hp_temp;

using BossDefeatStep = void (*)(Ev& e);
using BossDefeatObjectStep = void (*)(Ev& e, int32_t defeat);

struct BossHandOverSteps {
    bool rumble = true;
    bool experience = true;
    int32_t defeatObject = -1; // the defeat sequence's object index
    const char* achievement = nullptr;
    BossDefeatObjectStep afterDefeatObject = nullptr;
    BossDefeatStep afterWalls = nullptr;
    BossDefeatStep atEnd = nullptr;
};
// Answers the defeat object's id.
int32_t BossHandOver(Ev& e, const BossHandOverSteps& steps);

enum class BossOrbWorth { ShareOfFullBar, LossOver };
void BossOrbDrop(Ev& e, double factor, BossOrbWorth worth = BossOrbWorth::ShareOfFullBar);

} // namespace game::bosses
