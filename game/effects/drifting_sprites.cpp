// The drifting sprites: five small effects the runner draws, which stand
// still while the game is paused and during the heroine's time stop, move
// a little each step in proportion to slow_speed, and end by a rule of
// their own.
//   kestra_after_star   sinks 0.2 a step, plays once
//   kestra_after_mist   drifts by (x_ran, y_ran), optionally sinks in depth,
//                       plays once (to its last whole frame)
//   nivra_star_effect   sinks move_speed a step, plays once
//   nivra_ice_hahen_ob  a shard on a random frame that falls until below the
//                       view
//   nivra_mist_effect   fades out at 0.02 a step
// The stars and the mist also end when off the view by 32 pixels.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::drifting_sprites {

// The common head of every Step: false when the pause or the time stop
// holds it.
bool Moving(Ev& e) {
    if (FxPaused(e)) return false;
    return !FxTimeStopped(e);
}

// slow_motion, the view test (margins 32) and the animation's end.
void PlayOnce(Ev& e, double end) {
    FxSlowMotion(e);
    if (FxFrameOut(e, 32, 32)) e.call(fn_instance_destroy);
    FxEndAtLastFrame(e, end);
}

// A star that sinks slowly while it plays.
extern "C" void vsl_Object_kestra_after_star_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double s = global[slow_speed];
    if (!Moving(e)) return;
    PlayOnce(e, 0.5);
    e[bv_y] += 0.2 * s;
}

KK_EVENT_OF(kestra_after_star, PreCreate_0, e.call(fn_event_inherited))

// No drift and no sinking until its creator sets them.
extern "C" void vsl_Object_kestra_after_mist_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{x_ran, 0}, {y_ran, 0}, {depth_mode, 0}});
}

// A mist puff that drifts while it plays, its last frame never shown.
extern "C" void vsl_Object_kestra_after_mist_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double s = global[slow_speed];
    if (!Moving(e)) return;
    PlayOnce(e, 1);
    e[bv_x] += e[x_ran] * s;
    e[bv_y] += e[y_ran] * s;
    if (e[depth_mode]) e[bv_depth] += 1;
}

KK_EVENT_OF(kestra_after_mist, PreCreate_0, e.call(fn_event_inherited))

// Sinks one pixel a step unless its creator sets move_speed.
extern "C" void vsl_Object_nivra_star_effect_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[move_speed] = 1;
}

// A star that sinks at move_speed while it plays.
extern "C" void vsl_Object_nivra_star_effect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double s = global[slow_speed];
    if (!Moving(e)) return;
    PlayOnce(e, 0.5);
    e[bv_y] += e[move_speed] * s;
}

KK_EVENT_OF(nivra_star_effect, PreCreate_0, e.call(fn_event_inherited))

// At rest on one of its first five frames, never animating.
extern "C" void vsl_Object_nivra_ice_hahen_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    SetVars(e, {{set_gravity, 0.2}, {set_g_MAX, 8}, {gravity_C, 0}, {velocity_X, 0}});
    e[bv_image_index] = e.call(fn_round, e.call(fn_random_range, 0, 4));
    e[bv_image_speed] = 0;
}

// Falls faster up to set_g_MAX; gone below the view.
extern "C" void vsl_Object_nivra_ice_hahen_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const double s = global[slow_speed];
    if (!Moving(e)) return;
    if (Lt(e[gravity_C], e[set_g_MAX])) e[gravity_C] += e[set_gravity];
    e[bv_x] += e[velocity_X] * s;
    e[bv_y] += e[gravity_C] * s;
    if (Ge(e[bv_y], FxViewBottom(e))) e.call(fn_instance_destroy);
}

KK_EVENT_OF(nivra_ice_hahen_ob, PreCreate_0, e.call(fn_event_inherited))

// Fades out, 0.02 a step.
extern "C" void vsl_Object_nivra_mist_effect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!Moving(e)) return;
    e[bv_image_alpha] -= 0.02;
    if (Le(e[bv_image_alpha], 0)) e.call(fn_instance_destroy);
}

KK_EVENT_OF(nivra_mist_effect, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::drifting_sprites
