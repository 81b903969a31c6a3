// Boss 020, the leaping fighter of stage 0: the sections of its Step, in
// the order the Step runs them (NSenemy_0_020.cpp), each in the namespace
// of its file: the record, the frame, the defeat and the schedule beside
// the Step, the pieces it shares with boss 140 in the leaping fighters'
// library (leaping_fighter.h), its orbs' attacks 6 to 9 among them;
// attacks 2 to 5 in NSenemy_0_020_attacks.cpp; the picture in
// NSenemy_0_020_draw.cpp.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/bosses/common/leaping_fighter.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

namespace game::bosses::NSenemy_0_020_attacks {

// Attacks 2 to 5 (somersault, rope, lunge, fire leap).
void Attacks2To5(Ev& e);

} // namespace game::bosses::NSenemy_0_020_attacks
