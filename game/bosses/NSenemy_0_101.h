// The fan shots of boss 100's group: its own pointed shot (NSenemy_0_101),
// laid out in two mirrored arcs and launched together, and the hovering
// add's bullet (NSenemy_0_105), fired five at a time. One flight serves
// both: straight along `set_dir`, the knock-back side from the sideways
// motion, the picture turned along the flight; the boss's shot alone waits
// for its `move_on` and then speeds up by 0.25 a step to 8.
//
// Must stay true: the flight's statements run in this order (off view, move,
// knock-back side, facing, speed-up), so a shot leaving the view still moves
// in its last step and the move of a step uses the speed of the step before.
#pragma once

#include "game/system/scripts.h"

namespace game::bosses::NSenemy_0_101 {

// What differs between the two shots.
struct FanShot {
    double atk;    // enemy_atk
    bool launched; // waits for `move_on`, then speeds up to 8
};

void FanShotCreate(Event& e, const FanShot& shot);
void FanShotStep(Event& e, const FanShot& shot);

} // namespace game::bosses::NSenemy_0_101
