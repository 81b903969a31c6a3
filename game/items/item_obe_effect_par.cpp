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

#include "Platform/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::effects;
using namespace game::items;

namespace {

constexpr double kItOrbsPerRing = 32;
constexpr double kItOrbPlaceAngle = 11.25;

// Fade in once the delay has run out.
void ItOrbFade(CInstance* self) {
    if (Gt(FxGet(self, it_alpha_span), 0)) {
        FxAdd(self, it_alpha_span, -1);
    } else if (Lt(FxGet(self, it_alpha), 1)) {
        FxAdd(self, it_alpha, 0.1);
    }
}

// The timeline: settle from step 90, then turn and close in.
void ItOrbPhase(CInstance* self, CInstance* other) {
    FxAdd(self, it_count, 1);
    if (!Ge(FxGet(self, it_count), 90)) return;
    if (Lt(FxGet(self, it_set_span), 90)) {
        FxAdd(self, it_set_span, 1);
        return;
    }
    FxAdd(self, it_rot, 3);
    if (Le(FxGet(self, it_second_span), 0)) {
        FxDestroy(self, other);
    } else {
        FxAdd(self, it_second_span, -0.5);
    }
}

// The place on its ring, plus the wander scaled by the settling c.
void ItOrbPlace(CInstance* self, CInstance* other, double c) {
    FxAdd(self, it_huwahuwa_round, 0.2);
    const double h = FxGet(self, it_huwahuwa_round);
    const double dx = FxSin360(self, other, 1.2 * h) * 480 * FxCos360(self, other, 1.4 * h) * c;
    const double dy = FxCos360(self, other, 1.3 * h) * 256 * FxSin360(self, other, h) * c;
    const double serial = FxGet(self, it_serial_number);
    const double ring = std::floor(serial / kItOrbsPerRing);
    const double a = (serial - kItOrbsPerRing * ring) * kItOrbPlaceAngle;
    const double r = FxGet(self, it_second_span);
    const double rot = FxGet(self, it_rot);
    const double ex = FxGet(self, it_end_x), ey = FxGet(self, it_end_y);
    if (Eq(ring, 0)) {
        FxPut(self, bv_x, ex + FxSin360(self, other, a) * r * FxCos360(self, other, rot) + dx);
        FxPut(self, bv_y, ey + FxCos360(self, other, a) * r + dy);
    } else if (Eq(ring, 1)) {
        FxPut(self, bv_x, ex + FxSin360(self, other, a) * r * FxSin360(self, other, rot) + dx);
        FxPut(self, bv_y, ey + FxCos360(self, other, a) * r + dy);
    }
}

} // namespace

void vsl_Object_item_obe_effect_par_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_item_obe_effect_par_Create_0");
    FxPut(self, it_master_ob, -1);
    FxPut(self, it_alpha, 0);
    Set(self, it_end_x, Get(self, bv_x));
    Set(self, it_end_y, Get(self, bv_y));
    FxPut(self, it_huwahuwa_round, FxRandom(self, other, 0, 3600));
    FxPut(self, it_count, 0);
    FxPut(self, bv_image_index, FxRandom(self, other, 0, 100));
    FxPut(self, it_serial_number, 0);
    FxPut(self, it_rot, 0);
    FxPut(self, it_set_span, 0);
    FxPut(self, it_second_span, 32);
    FxPut(self, it_alpha_span, FxRandom(self, other, 0, 80));
}

// Follows the spawner, fades in, wanders, settles on its ring and closes in.
void vsl_Object_item_obe_effect_par_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_item_obe_effect_par_Step_0");
    if (FxPaused(self, other)) return;
    if (!Eq(FxGet(self, it_master_ob), -1)) {
        const int32_t master = static_cast<int32_t>(FxGet(self, it_master_ob));
        Set(self, it_end_x, GetOf(self, master, bv_x));
        Set(self, it_end_y, GetOf(self, master, bv_y));
    }
    ItOrbFade(self);
    ItOrbPhase(self, other);
    const double c = FxCos360(self, other, FxGet(self, it_set_span));
    ItOrbPlace(self, other, c);
    FxPut(self, bv_image_xscale, 0.5 + 0.5 * c);
    FxPut(self, bv_image_yscale, 0.5 + 0.5 * c);
    Set(self, bv_image_alpha, Get(self, it_alpha));
}

void vsl_Object_item_obe_effect_par_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_item_obe_effect_par_PreCreate_0");
    FxPreCreate(self, other);
}
