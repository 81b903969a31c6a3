// gimmick_shutter_rot_gia, the gear on a spring that arrows spin. An arrow
// that reaches it is used up and sets it turning at 10 degrees a step, one
// way or the other by which side of its centre the arrow was aimed; the
// spring pulls it back to rest, it loses 60 % of its speed each time it
// passes rest (with a clank when fast), and it winds no further than
// `rot_end`. Gates, elevators and traps read its `rot_angle`.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;

namespace game::gimmicks::gimmick_shutter_rot_gia {

// At rest, winding at most 720 degrees either way until a user sets its own
// `rot_end`.
extern "C" void vsl_Object_gimmick_shutter_rot_gia_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{rot_velo, 0},
                {rot_angle, 0},
                {bv_image_speed, 0},
                {left_or_right, 0},
                {left_or_right_temp, 0},
                {rot_on, 0},
                {rot_on_count, 0},
                {sound_count, 0},
                {rot_end, 720}});
}

// An arrow in reach sets it spinning; the spring pulls it back, it slows each
// time it passes rest (clanking when fast), stops at `rot_end` and ticks as
// it turns. The pause holds it.
extern "C" void vsl_Object_gimmick_shutter_rot_gia_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.line(1);
    if (e.script(vsl_Script_pause_code)) return;
    e.line(2);
    GearStrike(e);
    GearSpringTurn(e, 0);
}

// The wheel turned by its angle, and the knob on its rim.
extern "C" void vsl_Object_gimmick_shutter_rot_gia_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e.call(fn_draw_self);
    const double angle = e[rot_angle];
    e.call(fn_draw_sprite, 839, 1, e[bv_x] + sin360(e, angle + 90) * 16,
           e[bv_y] + cos360(e, angle + 90) * 16);
}

KK_EVENT_OF(gimmick_shutter_rot_gia, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::gimmicks::gimmick_shutter_rot_gia
