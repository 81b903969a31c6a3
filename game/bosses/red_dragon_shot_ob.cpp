// red_dragon_shot_ob, the fire shot the dragon spits at the heroine: it
// leaves the mouth small, sinks and drifts sideways while it grows and
// spins, then drops faster and faster. Where both its feet meet the ground
// (or at the arena's bottom line) it raises a pillar of flame
// (NSenemy_0_074), shakes the screen and goes. It neither hurts nor can be
// hit itself. Each running step it prints its age to the debug output.
#include "game/bosses/NSenemy_0_070.h"

using namespace vsl;

namespace game::bosses::red_dragon_shot_ob {

constexpr double kImpactSounds[2] = {15, 12};

// Both foot points, 32 pixels either side and 8 below, solid.
bool Landed(Ev& e) {
    const double x = e[bv_x], y = e[bv_y];
    return EnemySolid(e, x - 32, y + 8) && EnemySolid(e, x + 32, y + 8);
}

// The flame's shake and sounds, and the shot's end.
void Impact(Ev& e) {
    e.script(vsl_Script_window_shake, 8);
    for (const double sound : kImpactSounds)
        PlaySound(e, sound);
    e.of(obj_audio_task)[loop_audio_15] = 1;
    e.call(fn_instance_destroy);
}

// A quarter of its size, 37 steps of drifting ahead, no bottom line until
// the dragon gives it one.
extern "C" void vsl_Object_red_dragon_shot_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{scale, 0.25}, {velocity_X, 0}, {gravity_C, 0}, {move_cate, 0}, {life, 37}});
    EnemyCollisionTiles(e);
    SetVars(e, {{end_bottom, 1000000}, {test_count, 0}});
    e[bv_image_xscale] = e[scale] * 0.75;
    e[bv_image_yscale] = e[scale];
}

// Paused it hangs (it flies on through the time stop); it grows, spins,
// sinks and drifts, falls once its drift is over, and lands where both
// feet find ground (lifted out by up to 16 pixels first: a shot still
// stuck leaves no flame) or at the bottom line.
extern "C" void vsl_Object_red_dragon_shot_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    e[bv_depth] = 400;
    if (Lt(e[scale], 1)) e[scale] += 0.02;
    e[bv_image_xscale] = e[scale] * 0.75;
    e[bv_image_yscale] = e[scale];
    e[bv_image_angle] += 30;
    e[bv_y] += 1;
    e[bv_y] += e[gravity_C];
    e[bv_x] += e[velocity_X];
    if (Eq(e[move_cate], 0)) {
        if (Le(e[life], 0))
            e[move_cate] = 1;
        else
            e[life] -= 1;
    }
    if (Eq(e[move_cate], 1) && Lt(e[gravity_C], 8)) e[gravity_C] += 0.5;
    e.line(2);
    if (Landed(e)) {
        bool free = false;
        for (int32_t i = 0; i < 16; ++i) {
            e[bv_y] -= 1;
            if (!Landed(e)) {
                free = true;
                break;
            }
        }
        if (free) e.create(e[bv_x], e[bv_y] + 8, 1, obj_NSenemy_0_074);
        Impact(e);
    }
    e.line(3);
    if (Ge(e[bv_y], e[end_bottom])) {
        e[bv_y] = e[end_bottom];
        e.create(e[bv_x], e[bv_y] + 16, 1, obj_NSenemy_0_074);
        Impact(e);
    }
    e.line(4);
    e[test_count] += 1;
    DebugLine(e, Text("test_count=") + e.call(fn_string, e[test_count]));
}

// Only the inherited event.
KK_EVENT_OF(red_dragon_shot_ob, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::red_dragon_shot_ob
