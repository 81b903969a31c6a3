// Boss 140's first four attacks: 00 the run-up and somersault over the
// heroine with two fans of knives from the air, 01 the rope lash, 02 the
// lunge and 03 the moonsault raining fire. All four are the leaping
// fighters' procedures (leaping_fighter.h) with this boss's knives and
// timings.
#include "game/bosses/NSenemy_0_140.h"
#include "game/bosses/common/boss_cells.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_140_attacks {

// A fan of knives (object 169) from the muzzle, 7 pixels ahead and 14
// below: the first of three, aimed 36 pixels above the heroine and held to
// the side the boss faces, 10 degrees apart; the second of two, 5 degrees
// either side of the first's aim.
void Fan(Ev& e, int32_t shots, bool first) {
    const double f = e[bv_image_xscale];
    const double mx = e[bv_x] - 7 * f, my = e[bv_y] + 14;
    double aim = 0;
    if (first) {
        const double to =
            Num(e.call(fn_point_direction, mx, my, e.of(obj_player)[_x], e.of(obj_player)[_y] - 36));
        aim = Num(e.script(vsl_Script_dir360, to + 90));
        e.call(fn_show_debug_message, aim);
        const double low = Eq(f, -1) ? 30 : 270, high = Eq(f, -1) ? 90 : 330;
        if (Lt(aim, low)) aim = low;
        if (Gt(aim, high)) aim = high;
    }
    for (int32_t i = 0; i < shots; ++i) {
        const int32_t knife = e.create(mx, my, e[bv_depth] - 1, obj_NSenemy_0_152);
        e.of(knife)[set_dir] = first ? aim - 10 + 10 * i : e[attack_00e] - 5 + 10 * i;
        e.of(knife)[set_speed] = 9;
        if (first) e[attack_00e] = aim;
        e.script(vsl_Script_window_shake, 3);
        PlaySound(e, 105);
    }
}

// After the turn in the air: the first fan in the 5th step, the second in
// the 12th.
void Fans(Ev& e, double step) {
    if (Eq(step, 5)) Fan(e, 3, true);
    if (Eq(step, 12)) Fan(e, 2, false);
}

void Attacks00To03(Ev& e) {
    if (Eq(e[attack_number], 2))
        FighterSomersault(e, {attack_00a, attack_00b, attack_00c, attack_00d, &attack_00e}, Fans);
    // The rope waits 5 steps once back; one of its branches a step.
    if (Eq(e[attack_number], 3)) FighterRope(e, {.waitSteps = 5, .oneBranchAStep = true});
    if (Eq(e[attack_number], 4)) FighterLunge(e, {.windUp = 5, .strike = 10, .end = 70});
    if (Eq(e[attack_number], 5)) FighterFireLeap(e, {.traceSteps = true, .shotAtk = 34});
}

} // namespace game::bosses::NSenemy_0_140_attacks
