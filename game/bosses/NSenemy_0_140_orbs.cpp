// Boss 140's places for its orbs and its great sword in the Step's list.
// They are not written yet: the places stand in the list in their order,
// and a boss whose cycle reaches one of their attacks stays in it.
#include "game/bosses/NSenemy_0_140.h"

namespace game::bosses::NSenemy_0_140_orbs {

// attack_number 6: the orbs called out and their barrage.
void Attack04(Ev& /*e*/, const FighterLocals& /*d*/) {}

// Every step: the orbs carried round the boss (it tests attack_number 6
// itself).
void OrbCarousel(Ev& /*e*/, const FighterLocals& /*d*/) {}

// attack_number 7 or 8 (the orb volleys), 9 (the leaping chain throw) and
// 10 (the moonsault with the sword throw), in that order.
void Attacks05To08(Ev& /*e*/, const FighterLocals& /*d*/) {}

} // namespace game::bosses::NSenemy_0_140_orbs
