// Boss 120, the melee fighter of stage 2 that boss 110's defeat brings into
// the lower arena: the variables it keeps beyond the boss folder's and the
// sections of its Step by file. Its record, its entrance, the order of its
// Step, the idle choice, the tail and its defeat are in NSenemy_0_120.cpp;
// the back-step, guard, slide and ground attacks in NSenemy_0_120_ground.cpp;
// the jumps, recoil and add throws in NSenemy_0_120_air.cpp; its picture
// in NSenemy_0_120_draw.cpp.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

namespace game::bosses {

extern game::Var attack_02f, attack_02g, attack_06a, attack_06b, attack_06c, attack_06d, run_mode,
    run_dir, guard, guard_interval, mini_dash, catch_back, jump_count;
// Its leaping add's (NSenemy_0_122.cpp).
extern game::Var under_shot_mode, back_mode, y_pos, back_count;

} // namespace game::bosses

namespace game::bosses::NSenemy_0_120_ground {

// The back-step away from her (with the guard it may raise), the guard, the
// slide, and the ground attacks: state 2 the dash, 3 the approach and
// strike, 4 the grab and throw.
void BackStep(Ev& e);
void Guard(Ev& e);
void Slide(Ev& e);
void GroundAttacks(Ev& e);
// Faces the heroine: image_xscale 1 when player._x < x, else -1.
void FaceHer(Ev& e);

} // namespace game::bosses::NSenemy_0_120_ground

namespace game::bosses::NSenemy_0_120_air {

// In the Step's order: state 5 the add throw, the recoil when the add comes
// back, state 6 the jump attack, the jump motion, state 7 the hop and
// slide, state 8 the aerial add throw.
void AirAttacks(Ev& e);

} // namespace game::bosses::NSenemy_0_120_air
