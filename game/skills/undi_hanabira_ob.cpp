// undi_hanabira_ob, a petal of the water spirit: it drifts off in its own
// direction, turning as it slows, rests for its own count and then leaps,
// leaving a leaping petal in its place. It never tests a pause.
#include "engine/ScriptObjects/CInstance.h"
#include "game/effects/effect_common.h"
#include "game/skills/skill_common.h"

using namespace vsl;

namespace game::skills::undi_hanabira_ob {

using namespace game::effects;

// Each petal's course by its number: drift direction and speed, rest, the
// turn per unit of speed (signed) and the frame of its leaping petal.
struct PetalRow {
    double dir, speed, rest, turn, leapFrame;
};

const PetalRow kPetalRows[] = {
    {80, 2, 20, -2.5, 1},   {-80, 2.2, 15, 2.2, 0}, {10, 2, 25, 2.15, 0},    {-10, 2, 30, -2.3, 2},
    {-75, 2.2, 35, 2.3, 2}, {30, 2.4, 35, -2.6, 2}, {-15, 2.5, 40, -2.5, 2},
};

KK_EVENT_OF(undi_hanabira_ob, PreCreate_0, e.call(fn_event_inherited))

// Still, until its first step takes up the course of its number.
extern "C" void vsl_Object_undi_hanabira_ob_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    SetVars(e, {{bv_image_speed, 0}, {jump_interval, 10}, {set_speed, 2}, {set_dir, -10}});
    SetVars(e, {{jump, 0}, {first_on, 0}, {serial_number, 0}, {end_on, 0}});
}

// Slows and turns, rests, then leaps: leaves its leaping petal and goes;
// drifts along its course, mirrored with the spirit.
extern "C" void vsl_Object_undi_hanabira_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e[jump]) {
        if (Le(e[jump_interval], 0))
            e[end_on] = 1;
        else
            e[jump_interval] -= 1;
    } else if (Le(e[set_speed], 0)) {
        e[jump] = 1;
    } else {
        e[set_speed] -= 0.1;
    }
    const double serial = e[serial_number];
    for (int32_t k = 0; k < 7; ++k) {
        if (!Eq(serial, k)) continue;
        const PetalRow& row = kPetalRows[k];
        if (Eq(e[first_on], 0)) {
            e[set_dir] = row.dir;
            e[jump_interval] = row.rest;
            e[set_speed] = row.speed;
        }
        if (e[end_on]) {
            const int32_t leap = e.create(e[bv_x], e[bv_y], e[bv_depth], obj_undi_hanabira_jump_ob);
            e.of(leap)[bv_image_index] = row.leapFrame;
        }
        e[bv_image_angle] += e[set_speed] * row.turn;
    }
    e[first_on] = 1;
    if (e[end_on]) e.call(fn_instance_destroy);
    const double dir = e[set_dir], speed = e[set_speed];
    e[bv_x] += sin360(e, dir) * speed * e[bv_image_xscale];
    e[bv_y] += cos360(e, dir) * speed;
}

} // namespace game::skills::undi_hanabira_ob
