// gimmick_shutter_rot_gia, the gear on a spring that arrows spin. An arrow
// that reaches it is used up and sets it turning at 10 degrees a step, one
// way or the other by which side of its centre the arrow was aimed; the
// spring pulls it back to rest, it loses 60 % of its speed each time it
// passes rest (with a clank when fast), and it winds no further than
// `rot_end`. Gates, elevators and traps read its `rot_angle`.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/gimmicks/gimmick_common.h"

using namespace vsl;

namespace game::gimmicks::gimmick_shutter_rot_gia {

game::Var rot_velo("rot_velo"), left_or_right("left_or_right"), left_or_right_temp("left_or_right_temp"),
    rot_on("rot_on"), rot_on_count("rot_on_count");

// The arrow's hit: its heading against the line from where it was shot to
// the centre picks the way round.
void TakeArrow(Ev& e, int32_t arrow) {
    const double a =
        Num(e.call(fn_point_direction, e.of(arrow)[start_x], e.of(arrow)[start_y], e[bv_x], e[bv_y]));
    double d = e.of(arrow)[bv_image_angle] - a;
    if (Ge(d, 180)) d -= 360;
    if (Le(d, -180)) d += 360;
    e[rot_velo] = Gt(d, 0) ? -10 : 10;
    PlaySound(e, 70);
    e[rot_on] = 1;
    e[rot_on_count] = 0;
    DropWeapon(e, arrow, -100);
    e.script(vsl_Script_window_shake, 1);
}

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
    const int32_t arrow = IdOf(e.call(fn_collision_circle, e[bv_x], e[bv_y], 24, obj_bounding_arrow, 1, 1));
    if (arrow != kNoOne) TakeArrow(e, arrow);
    e.line(3);
    double velo = e[rot_velo];
    if (Lt(e[rot_angle], 0)) {
        if (Lt(velo, 5)) velo += 0.1;
        e[left_or_right_temp] = 0;
    } else {
        if (Gt(velo, -5)) velo -= 0.1;
        e[left_or_right_temp] = 1;
    }
    e[rot_velo] = velo;
    e.line(4);
    double angle = e[rot_angle];
    if (Gt(angle, -0.5) && Lt(angle, 0.5) && Gt(velo, -0.5) && Lt(velo, 0.5)) {
        angle = 0;
        velo = 0;
        e[rot_velo] = 0;
    }
    e.line(5);
    const double end = e[rot_end];
    if (Ge(angle, end)) angle = end;
    if (Le(angle, -end)) angle = -end;
    e[rot_angle] = angle;
    e.line(6);
    if (!Eq(e[left_or_right], e[left_or_right_temp])) {
        e[left_or_right] = double(e[left_or_right_temp]);
        if (Eq(e[rot_on], 0)) {
            if (Ge(std::fabs(velo), 4) && !e.script(vsl_Script_frameout, 0, 96)) {
                PlaySound(e, 75);
                e.script(vsl_Script_window_shake, 2);
            }
            velo *= 0.4;
            e[rot_velo] = velo;
        }
    }
    e.line(7);
    angle += velo;
    e[rot_angle] = angle;
    e[bv_image_angle] = angle;
    e[bv_image_index] = 0;
    e.line(8);
    if (Eq(e[rot_on], 1)) {
        e[rot_on_count] += 1;
        if (Ge(e[rot_on_count], 5)) e[rot_on] = 0;
    }
    e.line(9);
    if (Gt(angle, -end) && Lt(angle, end)) {
        e[sound_count] += std::fabs(velo);
        if (Ge(e[sound_count], 11)) {
            e[sound_count] = 0;
            if (!e.script(vsl_Script_frameout, 0, 0)) PlaySound(e, 112);
        }
    }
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
