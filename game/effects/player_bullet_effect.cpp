// The shot sparks: small sparks that fly off from a point, slow down and
// vanish.
//   player_bullet_effect2  the spark the heroine's attacks, the fairy's shots
//       and the arrows leave: flies along `dir` (0 right, 90 up), loses a
//       fifth of its speed a step, plays once and ends on its last frame; it
//       stops for the pause and the time stop and follows slow motion.
//   player_bullet_effect   a light blue variant that fades with its speed
//       and ends below 2.5 pixels a step; `second_jump_mode` makes it fall
//       straight down. Only the pause stops it.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"

using namespace vsl;

namespace game::effects::player_bullet_effect {

constexpr double kRadians = 0.0174532925;

// One step along `dir` at move_speed times the slow-motion factor.
void Fly(Ev& e, double slow) {
    const double angle = (e[dir] + 90) * kRadians;
    const double speed = e[move_speed];
    e[bv_x] += Num(e.call(fn_sin, angle)) * speed * slow;
    e[bv_y] += Num(e.call(fn_cos, angle)) * speed * slow;
}

// Flies right at 5 a step unless its creator says otherwise.
extern "C" void vsl_Object_player_bullet_effect_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{dir, 0}, {move_speed, 5}, {second_jump_mode, 0}});
}

// Flies (or falls) and slows by a twentieth a step; gone below 2.5.
extern "C" void vsl_Object_player_bullet_effect_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    const double slow = global[slow_speed];
    if (e[second_jump_mode]) {
        e[bv_y] += e[move_speed] * slow;
    } else {
        Fly(e, slow);
    }
    e[move_speed] *= 0.95;
    const double speed = e[move_speed];
    if (Lt(speed, 2.5) && Gt(speed, -0.1)) e.call(fn_instance_destroy);
}

// Tinted light blue, fading out with its speed.
extern "C" void vsl_Object_player_bullet_effect_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const CValue tint = e.call(fn_make_colour_rgb, 128, 128, 255);
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x], e[bv_y], e[bv_image_xscale],
           e[bv_image_yscale], e[bv_image_angle], tint, (e[move_speed] - 2.5) * 0.133333);
}

KK_EVENT_OF(player_bullet_effect, PreCreate_0, e.call(fn_event_inherited))

// Flies right at 5 a step unless its creator says otherwise; no element.
extern "C" void vsl_Object_player_bullet_effect2_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{dir, 0}, {move_speed, 5}, {attribute, 0}, {anim, 0}});
}

// Flies and slows by a fifth a step; gone on its last frame.
extern "C" void vsl_Object_player_bullet_effect2_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (FxPaused(e)) return;
    FxSlowMotion(e);
    if (FxTimeStopped(e)) return;
    Fly(e, global[slow_speed]);
    e[move_speed] *= 0.8;
    FxEndAtLastFrame(e, 1);
}

KK_EVENT_OF(player_bullet_effect2, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::effects::player_bullet_effect
