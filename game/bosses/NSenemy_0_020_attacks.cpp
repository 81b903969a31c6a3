// Boss 020's first four attacks: 2 the run-up and somersault over the
// heroine with three knives, 3 the rope that catches and pulls her in, 4
// the lunge along the floor, 5 the leap across her raining fire. All four
// are the leaping fighters' procedures (leaping_fighter.h) with this
// boss's knives and timings.
#include "game/bosses/NSenemy_0_020.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_020_attacks {

// Knife n (0, 1, 2) from 7 pixels in front and 14 below.
void Knife(Ev& e, int32_t n) {
    const double f = e[bv_image_xscale];
    const int32_t k = e.create(e[bv_x] - 7 * f, e[bv_y] + 14, e[bv_depth] + 1, obj_NSenemy_0_023);
    const double dir = n == 0 ? 0 : (n == 1 ? -22.5 * f : -45 * f);
    e.of(k)[set_dir] = dir;
    e.of(k)[bv_image_angle] = dir + 90;
    if (n == 0) PlaySound(e, 105);
}

// After the turn in the air: a knife in the 6th, 8th and 10th step.
void Knives(Ev& e, double step) {
    if (Eq(step, 6)) Knife(e, 0);
    if (Eq(step, 8)) Knife(e, 1);
    if (Eq(step, 10)) Knife(e, 2);
}

void Attacks2To5(Ev& e) {
    const double a = e[attack_number];
    if (Eq(a, 2)) FighterSomersault(e, {attack_00a, attack_00b, attack_00c, attack_00d, nullptr}, Knives);
    // The rope waits 15 steps once back; its branches follow on in a step.
    if (Eq(e[attack_number], 3)) FighterRope(e, {.waitSteps = 15, .oneBranchAStep = false});
    if (Eq(e[attack_number], 4)) FighterLunge(e, {.windUp = 10, .strike = 40, .end = 100});
    if (Eq(e[attack_number], 5)) FighterFireLeap(e, {.traceSteps = false, .shotAtk = -1});
}

} // namespace game::bosses::NSenemy_0_020_attacks
