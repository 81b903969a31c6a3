// Boss 140's orbs and its throws, at their places in the Step's list: the
// orb barrage (attack_number 6), the carousel of every step, the orb
// volleys (7 homing, 8 fire), the leaping chain throw (9) and the
// moonsault with the great sword's throw (10). All but the sword's throw
// are the leaping fighters' procedures with this boss's numbers.
#include "game/bosses/NSenemy_0_140.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_140_orbs {

// The barrage: five homing pairs 10 degrees apart, its fire and shots
// hitting for 36 and 34, the chains' point measured once.
void Attack04(Ev& e, const FighterLocals& d) {
    FighterOrbBarrage(e, d,
                      {.volleys = 5, .volleyTurn = 10, .fireAtk = 36, .shotAtk = 34, .strikeOnce = true});
}

void OrbCarousel(Ev& e, const FighterLocals& d) {
    FighterOrbCarousel(e, d);
}

// Five steps after the turn in the air, the great sword thrown from 128
// pixels above the arena floor, down at 45 degrees the way the boss faces.
void ThrowSword(Ev& e, double step) {
    if (!Eq(step, 5)) return;
    const int32_t sword = e.create(e[bv_x], e[y_set_bottom] - 128, e[bv_depth] + 10, obj_NSenemy_0_141);
    e.of(sword)[set_dir] = -45 * e[bv_image_xscale];
    PlaySound(e, 161);
}

// Three volleys at steps 40, 60 and 80 (homing shots hitting for 34, fire
// for 36); the chain thrown with its aim traced; the sword's moonsault.
void Attacks05To08(Ev& e, const FighterLocals& /*d*/) {
    FighterOrbVolleys(e, {.steps = {40, 60, 80}, .count = 3, .homingAtk = 34, .fireAtk = 36});
    FighterChainThrow(e, {.traceAim = true, .singleAim = false});
    if (Eq(e[attack_number], 10))
        FighterSomersault(e, {attack_08a, attack_08b, attack_08c, attack_08d, nullptr}, ThrowSword);
}

} // namespace game::bosses::NSenemy_0_140_orbs
