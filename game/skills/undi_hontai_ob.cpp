// undi_hontai_ob, the water spirit's body: it drifts forward and up, slowing
// to rest in 30 steps, then shoots straight up at up to 15 a step with its
// own sound. It never tests a pause; once it lies wholly above the view,
// which it never re-enters, it is removed.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/skills/skill_common.h"

using namespace vsl;

namespace game::skills::undi_hontai_ob {

using namespace game::effects;

constexpr double kBodyRisingSprite = 172, kBodyRiseSound = 3;

KK_EVENT_OF(undi_hontai_ob, PreCreate_0, e.call(fn_event_inherited))

// Drifting forward and up at 3 a step.
extern "C" void vsl_Object_undi_hontai_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{set_speed, 3}, {set_dir, 135}, {jump_mode, 0}});
}

// Slows to rest, then shoots up faster to 15 with its sound; drifts
// mirrored with the spirit and goes above the view.
extern "C" void vsl_Object_undi_hontai_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e[jump_mode]) {
        if (Lt(e[set_speed], 15)) e[set_speed] += 1;
        e[bv_sprite_index] = kBodyRisingSprite;
        e[set_dir] = 180;
    } else if (Le(e[set_speed], 0)) {
        e[jump_mode] = 1;
        e.call(fn_audio_play_sound, kBodyRiseSound, 10, 0);
    } else {
        e[set_speed] -= 0.1;
    }
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed * e[bv_image_xscale];
    e[bv_y] += cos360(e, dir) * speed;
    SkRemoveAboveView(e);
}

} // namespace game::skills::undi_hontai_ob
