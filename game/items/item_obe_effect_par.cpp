// item_obe_effect_par, one glowing orb of the boss reward sequence. Its
// spawner (`boss_item_create`) makes 64, numbered by `serial_number` and
// tied to it by `master_ob`. Each orb wanders over a wide looping path
// around its place on one of two rings about the spawner for 90 steps,
// fading in after a random delay; for the next 90 the wandering shrinks to
// nothing and the orb to half size; then the two rings of 32 turn about
// the vertical axis, close in on the spawner, and the orb is gone after its
// 244th step. The pause holds it; the runner draws it.
//
//   master_ob       the spawner (-1: the ring centre stays where it is)
//   end_x, end_y    the ring centre
//   alpha, alpha_span   opacity, and the steps before it starts to grow
//   huwahuwa_round  phase of the wander path, degrees
//   count           steps run
//   set_span        progress of the settling, 0 to 90 degrees
//   rot, second_span    the rings' turn and radius while they close in
//
// Must stay true: Create draws huwahuwa_round, image_index and alpha_span
// from the random sequence in that order.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"

using namespace vsl;

namespace game::items::item_obe_effect_par {

constexpr double kOrbsPerRing = 32;
constexpr double kOrbPlaceAngle = 11.25;

// Fade in once the delay has run out.
void OrbFade(Ev& e) {
    if (Gt(e[alpha_span], 0)) {
        e[alpha_span] -= 1;
    } else if (Lt(e[alpha], 1)) {
        e[alpha] += 0.1;
    }
}

// The timeline: settle from step 90, then turn and close in.
void OrbPhase(Ev& e) {
    e[count] += 1;
    if (!Ge(e[count], 90)) return;
    if (Lt(e[set_span], 90)) {
        e[set_span] += 1;
        return;
    }
    e[rot] += 3;
    if (Le(e[second_span], 0)) {
        e.call(fn_instance_destroy);
    } else {
        e[second_span] -= 0.5;
    }
}

// The place on its ring, plus the wander scaled by the settling c.
void OrbPlace(Ev& e, double c) {
    e[huwahuwa_round] += 0.2;
    const double h = e[huwahuwa_round];
    const double dx = sin360(e, 1.2 * h) * 480 * cos360(e, 1.4 * h) * c;
    const double dy = cos360(e, 1.3 * h) * 256 * sin360(e, h) * c;
    const double serial = e[serial_number];
    const double ring = std::floor(serial / kOrbsPerRing);
    const double a = (serial - kOrbsPerRing * ring) * kOrbPlaceAngle;
    const double r = e[second_span];
    const double turn = e[rot];
    const double ex = e[end_x], ey = e[end_y];
    if (Eq(ring, 0)) {
        e[bv_x] = ex + sin360(e, a) * r * cos360(e, turn) + dx;
        e[bv_y] = ey + cos360(e, a) * r + dy;
    } else if (Eq(ring, 1)) {
        e[bv_x] = ex + sin360(e, a) * r * sin360(e, turn) + dx;
        e[bv_y] = ey + cos360(e, a) * r + dy;
    }
}

// Invisible at the spawner's place; its wander phase, frame and fade-in delay
// drawn at random, in that order.
extern "C" void vsl_Object_item_obe_effect_par_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[master_ob] = -1;
    e[alpha] = 0;
    e[end_x] = e[bv_x];
    e[end_y] = e[bv_y];
    e[huwahuwa_round] = random_range(e, 0, 3600);
    e[count] = 0;
    e[bv_image_index] = random_range(e, 0, 100);
    e[serial_number] = 0;
    e[rot] = 0;
    e[set_span] = 0;
    e[second_span] = 32;
    e[alpha_span] = random_range(e, 0, 80);
}

// Follows the spawner, fades in, wanders, settles on its ring and closes in.
extern "C" void vsl_Object_item_obe_effect_par_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_pause_code)) return;
    if (!Eq(e[master_ob], -1)) {
        const int32_t master = static_cast<int32_t>(e[master_ob]);
        e[end_x] = e.of(master)[bv_x];
        e[end_y] = e.of(master)[bv_y];
    }
    OrbFade(e);
    OrbPhase(e);
    const double c = cos360(e, e[set_span]);
    OrbPlace(e, c);
    e[bv_image_xscale] = 0.5 + 0.5 * c;
    e[bv_image_yscale] = 0.5 + 0.5 * c;
    e[bv_image_alpha] = e[alpha];
}

KK_EVENT_OF(item_obe_effect_par, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::items::item_obe_effect_par
