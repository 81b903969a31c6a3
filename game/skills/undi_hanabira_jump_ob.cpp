// undi_hanabira_jump_ob, a leaping petal: with its own sound it narrows to a
// thin upright streak twice its height and shoots up at up to 15 a step. It
// never tests a pause; once it lies wholly above the view, which it never
// re-enters, it is removed.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/skills/skill_common.h"

using namespace vsl;

namespace game::skills::undi_hanabira_jump_ob {

using namespace game::effects;

constexpr double kLeapSound = 3;

KK_EVENT_OF(undi_hanabira_jump_ob, PreCreate_0, e.call(fn_event_inherited))

// At rest, its frame from the petal it replaces; its leap sound.
extern "C" void vsl_Object_undi_hanabira_jump_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{set_speed, 0}, {scale_rot, 0}, {bv_image_speed, 0}});
    e.call(fn_audio_play_sound, kLeapSound, 10, 0);
}

// Narrows as it stretches, rises faster up to 15, and goes above the view.
extern "C" void vsl_Object_undi_hanabira_jump_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (Lt(e[scale_rot], 90)) e[scale_rot] += 9;
    const double rot = e[scale_rot];
    e[bv_image_xscale] = 1 - sin360(e, rot) * 0.85;
    e[bv_image_yscale] = 2 - cos360(e, rot);
    if (Lt(e[set_speed], 15)) e[set_speed] += 1;
    e[bv_y] -= e[set_speed];
    SkRemoveAboveView(e);
}

} // namespace game::skills::undi_hanabira_jump_ob
