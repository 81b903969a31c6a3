// undi_bullet_ob, a water column of the water spirit: it waits at the top of
// the view for its pair's turn (the pair's shake, and the left one's sound,
// when the wait runs out), then falls at 15 a step, stretching, strikes the
// enemies in the 32 x 128 column above it once a three-step cycle, splashes
// into water and is gone 128 below the view. It stops in a pause only.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/skills/skill_common.h"
#include "game/spirit/shot_hit.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::skills::undi_bullet_ob {

using namespace game::effects;

constexpr double kColumnFallSound = 90;

// The 32 x 128 column above it, by the enemy's water entry.
void ColumnStrike(Ev& e) {
    game::spirit::ShotHit(e, SkColumnRow(e, 16, 128, attack_hit01, "attack_hit01", 1.1, 0));
}

KK_EVENT_OF(undi_bullet_ob, PreCreate_0, e.call(fn_event_inherited))

// Waiting, silent, its first hit cycle numbered from the stage's count;
// its creator sets its wait and whether it sounds.
extern "C" void vsl_Object_undi_bullet_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{watar_in, 0}, {wake_out, 0}, {wake_interval, 0}});
    e[serial_number] = SkStageCount(e);
    SetVars(e, {{sound, 0}, {hit, 0}, {hit_interval, 0}, {hit_count, 0}});
}

// Unless paused: waits (the shake, and its sound, when the wait ends) or
// falls and stretches; strikes when no cycle runs, splashes into water and
// goes 128 below the view.
extern "C" void vsl_Object_undi_bullet_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    if (Le(e[wake_interval], 0)) {
        e[wake_out] = 1;
        e[bv_y] += 15;
        e[bv_image_yscale] += 0.01;
    } else {
        e[wake_interval] -= 1;
        if (Le(e[wake_interval], 0)) {
            e.script(vsl_Script_window_shake, 3);
            if (e[sound]) e.call(fn_audio_play_sound, kColumnFallSound, 10, 0);
        }
    }
    if (e[wake_out] && Eq(e[hit], 0)) ColumnStrike(e);
    SkHitCycle(e, 3);
    game::weapons::WpWater(e);
    if (Ge(e[bv_y], e.of(obj_gauge)[yy] + 360 + 128)) e.call(fn_instance_destroy);
}

} // namespace game::skills::undi_bullet_ob
