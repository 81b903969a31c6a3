// The water splashes, four small effects the runner draws:
//   mizusibuki_maker       the splash where something enters or leaves the
//                          water; `drop` makes it fall. Ends on its last frame.
//   mizushibuki_ob         a drop of spray thrown up, falling back. Ends on
//                          its last frame.
//   taki_mizushibuki       a drop of a waterfall's falling water; it picks its
//                          own frame (anim, or anim + 1 while the heroine's
//                          slow motion or time stop is on) and ends at the
//                          waterfall's foot, below the view or in water.
//   mizushibuki_collision  a spray drop that, held in the air by the
//                          heroine's time stop, keeps her out of a 12-pixel
//                          band round its x. Ends on its last frame.
// All stand still while the game is paused; all but the maker hang in the
// air during the time stop. Waterfall and barrier drops move at a fifth
// of their speed in slow motion, whatever its factor.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::water_splashes {

// 1 at normal speed, a fifth in any slow motion.
double SlowFactor() {
    return Eq(NumGlobal(slow_speed), 1) ? 1 : 0.2;
}

double PlayerX(Ev& e) {
    return e.of(obj_player)[bv_x];
}

bool TouchesPlayer(Ev& e, double x1, double x2) {
    const double y = e[bv_y];
    const CValue hit = e.call(fn_collision_rectangle, x1, y - 16, x2, y + 16, obj_player, 0, 0);
    return IdOf(hit) != kNoOne;
}

// The heroine pushed half a pixel at a time (ten at most) until her x is
// on the far side of `edge`.
void Push(Ev& e, double step, double edge) {
    for (int32_t i = 0; i < 10; ++i) {
        const double px = PlayerX(e);
        if (step < 0 ? Le(px, edge) : Ge(px, edge)) break;
        e.of(obj_player)[bv_x] = px + step;
    }
}

// While the time stop holds the drop, the heroine cannot stand within six
// pixels either side of it.
void Barrier(Ev& e) {
    if (!e.of(obj_player)[pause_] || !Le(e[bv_image_index], 25)) return;
    const double x = e[bv_x];
    if (TouchesPlayer(e, x - 32, x)) {
        const double px = PlayerX(e);
        if (Lt(x - 6, px) && Lt(px, x)) Push(e, -0.5, x - 6);
    }
    if (TouchesPlayer(e, x, x + 32)) {
        const double px = PlayerX(e);
        if (Le(x, px) && Lt(px, x + 6)) Push(e, 0.5, x + 6);
    }
}

bool AtWaterfallEnd(Ev& e) {
    const double y = e[bv_y];
    if (Exists(e.self, obj_wall_water_ob) &&
        Ge(y, e.of(obj_wall_water_ob)[bv_y] + e.of(obj_wall_water_ob)[yscale] * 32))
        return true;
    if (Gt(y, FxViewBottom(e))) return true;
    return Exists(e.self, obj_water_ob) &&
           IdOf(e.call(fn_collision_circle, e[bv_x], y, 16, obj_water_ob, 0, 0)) != kNoOne;
}

// Staying where it is until its creator sets drop.
extern "C" void vsl_Object_mizusibuki_maker_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[drop] = 0;
    e[gravity_C] = 0;
}

// Plays once, half transparent; falls when asked to.
extern "C" void vsl_Object_mizusibuki_maker_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    FxSlowMotion(e);
    FxEndAtLastFrame(e, 1);
    e[bv_image_alpha] = 0.6;
    if (e[drop]) {
        e[gravity_C] += 0.15;
        e[bv_y] += e[gravity_C];
    }
}

KK_EVENT_OF(mizusibuki_maker, PreCreate_0, e.call(fn_event_inherited))

// Thrown at a random speed, mostly upward.
extern "C" void vsl_Object_mizushibuki_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[gravity_C] = random_range(e, -1.5, 0.5);
    e[velocity_X] = random_range(e, -1, 1);
}

// Flies and falls back while it plays.
extern "C" void vsl_Object_mizushibuki_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    if (FxTimeStopped(e)) return;
    FxEndAtLastFrame(e, 1);
    e[gravity_C] += 0.1;
    e[bv_x] += e[velocity_X];
    e[bv_y] += e[gravity_C];
}

KK_EVENT_OF(mizushibuki_ob, PreCreate_0, e.call(fn_event_inherited))

// Falling fast from the start, invisible, on a frame pair of its own.
extern "C" void vsl_Object_taki_mizushibuki_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[gravity_C] = 3 + random_range(e, 0, 2);
    e[velocity_X] = random_range(e, -0.5, 0.5);
    e[anim] = Num(e.call(fn_round, e.call(fn_random_range, 0, 2))) * 2;
    e[bv_image_alpha] = 0;
}

// Fades in over ten steps and falls to the waterfall's foot.
extern "C" void vsl_Object_taki_mizushibuki_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    e[bv_image_speed] = 0;
    const bool held = Truthy(e.of(obj_player)[slow]) || e.of(obj_player)[pause_];
    e[bv_image_index] = e[anim] + (held ? 1 : 0);
    const double f = SlowFactor();
    if (Lt(e[bv_image_alpha], 1)) e[bv_image_alpha] += 0.1;
    if (FxTimeStopped(e)) return;
    e[bv_x] += e[velocity_X] * f;
    if (Lt(e[gravity_C], 6)) e[gravity_C] += 0.1 * f;
    e[bv_y] += e[gravity_C] * f;
    if (AtWaterfallEnd(e)) e.call(fn_instance_destroy);
}

KK_EVENT_OF(taki_mizushibuki, PreCreate_0, e.call(fn_event_inherited))

// Thrown upward at random, animating at its own random speed.
extern "C" void vsl_Object_mizushibuki_collision_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[gravity_C] = random_range(e, -7, -1);
    e[velocity_X] = random_range(e, -1, 1);
    e[anim_speed] = random_range(e, 0.5, 0.9);
}

// A barrier while the time stop holds it; otherwise a spray drop.
extern "C" void vsl_Object_mizushibuki_collision_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    Barrier(e);
    if (FxTimeStopped(e)) return;
    const double speed = e[anim_speed];
    e[bv_image_speed] = Truthy(e.of(obj_player)[slow]) ? speed * 0.2 : speed;
    FxEndAtLastFrame(e, 1);
    const double f = SlowFactor();
    e[gravity_C] += 0.1 * f;
    e[bv_x] += e[velocity_X] * f;
    e[bv_y] += e[gravity_C] * f;
}

KK_EVENT_OF(mizushibuki_collision, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::water_splashes
