// rain_effect, one falling drop of the water serpent's showers: it falls
// faster and faster (up to 8 a step), leaning into its sideways drift,
// lands on its floor line (`y_set_bottom`, the arena floor by default) and
// splashes there for 24 steps before it goes. Only the pause holds it.
//   des_mode    0 falling, 1 splashing
//   anim_count  frame counter of the phase
//   gravity_C, velocity_C   fall and drift speed
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::rain_effect {

constexpr double kFloor = 4256;
constexpr double kSplashSprite = 937;

// Frames 1 to 10 in turn; on reaching the floor line the splash begins
// (after one more move).
void Fall(Ev& e) {
    e[anim_count] += 1;
    if (Ge(e[anim_count], 10)) e[anim_count] = 0;
    e[bv_image_index] = e[anim_count] + 1;
    const double floor = e[y_set_bottom] - 16;
    if (Ge(e[bv_y], floor)) {
        e[bv_y] = floor;
        e[anim_count] = 0;
        e[des_mode] = 1;
    }
    if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.2;
    e[bv_y] += e[gravity_C];
    e[bv_x] += e[velocity_C];
    e[bv_image_angle] = e[velocity_C] * 15 * (8 - e[gravity_C]) * 0.0625;
}

void Splash(Ev& e) {
    e[anim_count] += 0.5;
    e[bv_sprite_index] = kSplashSprite;
    if (Ge(e[anim_count], 12)) e.call(fn_instance_destroy);
    e[bv_image_index] = e[anim_count];
    e[bv_image_angle] = 0;
}

// Falling from rest, on its first frame; its floor line the arena's
// floor until its creator sets another.
extern "C" void vsl_Object_rain_effect_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{des_mode, 0}, {anim_count, 0}, {gravity_C, 0}, {velocity_C, 0}});
    SetVars(e, {{y_set_bottom, kFloor}, {bv_image_index, 1}});
}

// Falls, then splashes; half transparent throughout.
extern "C" void vsl_Object_rain_effect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    if (Eq(e[des_mode], 0)) {
        Fall(e);
    } else if (Eq(e[des_mode], 1)) {
        Splash(e);
    }
    e[bv_image_alpha] = 0.5;
}

KK_EVENT_OF(rain_effect, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::rain_effect
