// Boss 140, the sword fighter of stage 3: boss 020's stronger sibling, on
// the leaping fighters' library (common/leaping_fighter.h). Its Step is one
// ordered list (NSenemy_0_140.cpp); the sections beside it, each in the
// namespace of its file: attacks 00 to 03 in NSenemy_0_140_attacks.cpp, the
// orbs' attacks and the throws in NSenemy_0_140_orbs.cpp, the picture in
// NSenemy_0_140_draw.cpp.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/bosses/common/leaping_fighter.h"
#include "game/system/scripts.h"

namespace game::bosses::NSenemy_0_140_attacks {

// The blocks of attack_number 2 to 5: the somersault with its knife fans,
// the rope lash, the lunge and the moonsault.
void Attacks00To03(Ev& e);

} // namespace game::bosses::NSenemy_0_140_attacks

namespace game::bosses::NSenemy_0_140_orbs {

// The block of attack_number 6 (the orb barrage), the orb carousel run in
// every step, and the blocks of attack_number 7 or 8 (the orb volleys), 9
// (the leaping chain throw) and 10 (the moonsault with the sword throw).
void Attack04(Ev& e, const FighterLocals& d);
void OrbCarousel(Ev& e, const FighterLocals& d);
void Attacks05To08(Ev& e, const FighterLocals& d);

} // namespace game::bosses::NSenemy_0_140_orbs
