// boss_item_create, the reward sequence of a defeated boss, played where it
// is placed: 64 orbs swarm out at once, settle into two rings about it and
// close in; a sound when they begin to settle (step 90), a white flash over
// the view when they vanish (244), a second sound and its own end two steps
// later (246). The pause holds it. It has no Draw of its own.
//
//   count   unpaused steps run
//
// Must stay true: it counts the same unpaused steps from the same frame as
// its orbs, so it outlives every one of them.
#include "engine/ScriptObjects/CInstance.h"
#include "game/items/item_common.h"

using namespace vsl;

namespace game::items::boss_item_create {

constexpr int32_t kRewardOrbs = 64;
constexpr double kSettleStep = 90, kFlashStep = 244, kEndStep = 246;
constexpr double kSettleSound = 53, kEndSound = 26;

// The orbs, invisible until their own first step, in front of it.
extern "C" void vsl_Object_boss_item_create_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[count] = 0;
    for (int32_t i = 0; i < kRewardOrbs; ++i) {
        const int32_t orb = e.create(e[bv_x], e[bv_y], e[bv_depth] - 10, obj_item_obe_effect_par);
        e.of(orb)[master_ob] = self->id;
        e.of(orb)[serial_number] = i;
        e.of(orb)[bv_image_alpha] = 0;
    }
}

// Counts unpaused steps: the settling sound at 90, the flash at 244, its end
// and the last sound at 246.
extern "C" void vsl_Object_boss_item_create_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_pause_code)) return;
    e[count] += 1;
    const double step = e[count];
    if (Eq(step, kSettleStep)) PlaySound(e, kSettleSound);
    if (Eq(step, kFlashStep)) e.of(obj_gauge)[flash_effect] = 1;
    if (Eq(step, kEndStep)) {
        e.call(fn_instance_destroy);
        PlaySound(e, kEndSound);
    }
}

KK_EVENT_OF(boss_item_create, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::items::boss_item_create
