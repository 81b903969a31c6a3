// NSenemy_0_076, the small dragon's fireball: it flies from the mouth to
// its target point in 60 steps, slow at first and fastest at the end,
// growing and spinning. Arriving low in the arena (within 256 pixels above
// the floor, between its side bounds) it ends its flight harmful and then
// drifts on, growing and fading out; anywhere else it bursts green shortly
// before arriving. Nothing hits it.
#include "game/bosses/NSenemy_0_070.h"

#include "game/bosses/common/boss_frame.h"

using namespace vsl;

namespace game::bosses::NSenemy_0_076 {

constexpr double kGreen = 65280;

// The hazard record; its flight from here to a target the dragon gives,
// inside the arena the dragon gives (these bounds until then).
extern "C" void vsl_Object_NSenemy_0_076_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    DragonHazardRecord(e, 2, -1);
    e.line(1);
    EnemyCollisionTiles(e);
    SetVars(e, {{end_x, 0}, {end_y, 0}});
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    SetVars(e, {{move_rot, 0}, {top_speed_x, 0}, {top_speed_y, 0}, {alpha, 1}, {x_set_left, 704},
                {x_set_right, 1856}, {y_set_bottom, 4608}, {bv_image_xscale, 0}, {bv_image_yscale, 0}});
}

// Inside the arena's low band: 256 pixels above its floor up to the floor,
// between its sides, the edges counted in.
bool InBand(Ev& e) {
    const double x = e[bv_x], y = e[bv_y], bottom = e[y_set_bottom];
    return Le(bottom - 256, y) && Le(y, bottom) && Le(e[x_set_left], x) && Le(x, e[x_set_right]);
}

// One step of the flight; from 80 degrees on it is harmful, and bursts
// outside the low band.
void Fly(Ev& e) {
    e[move_rot] += 1.5;
    const double p = 1 - cos360(e, e[move_rot]);
    const double nx = e[start_x] + (e[end_x] - e[start_x]) * p;
    const double ny = e[start_y] + (e[end_y] - e[start_y]) * p;
    e[top_speed_x] = nx - e[bv_x];
    e[top_speed_y] = ny - e[bv_y];
    e[bv_x] = nx;
    e[bv_y] = ny;
    const double grown = 0.2 + 0.8 * p;
    e[bv_image_xscale] = grown * 0.75 * 0.5;
    e[bv_image_yscale] = grown * 0.5;
    if (Ge(e[move_rot], 80)) {
        e[invincible] = 3;
        if (!InBand(e)) {
            const int32_t burst = e.create(e[bv_x], e[bv_y], 670, obj_total_effect_ob);
            e.of(burst)[bv_sprite_index] = 414;
            e.of(burst)[bv_image_blend] = kGreen;
            e.call(fn_instance_destroy);
            e.script(vsl_Script_window_shake, 4);
            e.of(obj_audio_task)[loop_audio_15] = 1;
        }
    }
    if (Ge(e[move_rot], 90)) e[bv_depth] = 350;
}

// After the flight: harmless, fading a tenth a step, drifting on, growing
// and coming forward.
void Fade(Ev& e) {
    e[invincible] = 2;
    if (Le(e[alpha], 0))
        e.call(fn_instance_destroy);
    else
        e[alpha] -= 0.1;
    e[bv_x] += e[top_speed_x];
    e[bv_y] += e[top_speed_y];
    e[bv_image_xscale] += 0.05;
    e[bv_image_yscale] += 0.05;
    e[bv_depth] -= 10;
}

// Paused it hangs (it flies on through the time stop, wherever it is).
extern "C" void vsl_Object_NSenemy_0_076_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (EnemyPauseGates(e, EnemyGates::PauseOnly)) return;
    e.line(1);
    const bool flying = Lt(e[move_rot], 90);
    if (flying) Fly(e);
    if (!flying) Fade(e);
    e.line(2);
    e[bv_image_alpha] = e[alpha];
    e[bv_image_angle] += 30;
}

// Only the inherited event.
KK_EVENT_OF(NSenemy_0_076, PreCreate_0, EnemyPreCreate(e))

} // namespace game::bosses::NSenemy_0_076
