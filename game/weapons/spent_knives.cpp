// The spent knives, what an arrow leaves once it has done its work:
//   - knife_stop_ob, a blade stuck in a wall: it never moves, and stays
//     until the heroine's list of stuck knives, a level object or the room
//     removes it (it does not remove itself outside the view);
//   - knife_drop_ob, a blade that hops up and tumbles down through
//     everything, removed once below the view;
//   - knife_drop_bound_ob, a blade that falls, spins and rebounds off the
//     terrain, blinks after 60 steps of life and is gone at 120.
// None draws itself: the runner draws the first frame of its sprite.
#include "engine/ScriptObjects/CInstance.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::weapons::spent_knives {

// A rebound off a wall on side `side` (1 right, -1 left): back by this
// step's move, 90 % of the speed the other way, then up to ten pixels
// further off while the probe on that side is free.
void Wall(Ev& e, double side, double s) {
    const double v = e[x_velo];
    if (!(side > 0 ? Gt(v, 0) : Lt(v, 0))) return;
    if (!e.script(vsl_Script_TestCollision, e[bv_x] + 5 * side, double(e[bv_y]))) return;
    e[bv_x] -= v * s;
    e[x_velo] = -(v * 0.9);
    for (int32_t i = 0; i < 10; ++i)
        if (!e.script(vsl_Script_TestCollision, e[bv_x] + 5 * side, double(e[bv_y]))) e[bv_x] -= side;
}

// Floor (side 1) and ceiling (side -1): a floor keeps half the speed but
// never less than 2 upwards, a ceiling 98 %.
void FloorOrCeiling(Ev& e, double side, double s) {
    const double g = e[gravity_C];
    if (!(side > 0 ? Gt(g, 0) : Lt(g, 0))) return;
    if (!e.script(vsl_Script_TestCollision, double(e[bv_x]), e[bv_y] + 5 * side)) return;
    e[bv_y] -= g * s;
    double after = side > 0 ? -(g * 0.5) : -(g * 0.98);
    if (side > 0 && Gt(after, -1.5)) after = -2;
    e[gravity_C] = after;
    for (int32_t i = 0; i < 10; ++i)
        if (!e.script(vsl_Script_TestCollision, double(e[bv_x]), e[bv_y] + 5 * side)) e[bv_y] -= side;
}

// The small random hop and spin a dropped blade starts with; `across` is
// the knife's own name for its horizontal speed.
void Hop(Ev& e, const VarCell& across) {
    e[gravity_C] = random_range(e, -2, -4);
    e[across] = random_range(e, -0.5, 0.5);
    e[bv_image_speed] = 0;
    e[rot_dir] = Num(e.call(fn_round, random_range(e, 0, 1)));
    e[rot_random] = random_range(e, -2, 2);
}

// A stuck blade: its sound, a light shake and its flash.
extern "C" void vsl_Object_knife_stop_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[dir] = 0;
    e.of(obj_audio_task)[loop_audio_1006] = 1;
    // A room without the camera (a test room, a screen) has no shake to set.
    if (Exists(self, obj_scroll) && Lt(std::fabs(double(e.of(obj_scroll)[vertical_shake])), 1))
        e.of(obj_scroll)[vertical_shake] = 0.5;
    e.create(e[bv_x], e[bv_y], -10, obj_knife_stick_ob);
    e[back_mode] = 0;
}

// Holds its angle, paused or not.
extern "C" void vsl_Object_knife_stop_ob_Step_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[bv_image_index] = 0;
    e[bv_image_angle] = double(e[dir]);
}

KK_EVENT_OF(knife_stop_ob, PreCreate_0, e.call(fn_event_inherited))

// A small random hop and spin.
KK_EVENT_OF(knife_drop_ob, Create_0, Hop(e, gravity_X))

// Falls through everything, spinning; hangs while paused or in her time
// stop; gone once below the view.
extern "C" void vsl_Object_knife_drop_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_image_index] = 0;
    if (e.script(vsl_Script_pause_code) || e.script(vsl_Script_theworld)) return;
    e[gravity_C] += 0.1;
    if (Gt(e[bv_y], e.of(obj_gauge)[yy] + 360)) e.call(fn_instance_destroy);
    e[bv_y] += e[gravity_C];
    e[bv_x] += e[gravity_X];
    const double spin = 9 + e[rot_random];
    e[bv_image_angle] += (Eq(e[rot_dir], 0) ? spin : -spin);
}

KK_EVENT_OF(knife_drop_ob, PreCreate_0, e.call(fn_event_inherited))

// Its speeds are the creator's; the spin and the terrain it bounces on
// are its own.
extern "C" void vsl_Object_knife_drop_bound_ob_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    Hop(e, x_velo);
    e[life] = 0;
    e[second_angle] = 0;
    e[second_rot] = random_range(e, 7, 13);
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "Collision_map");
}

// Bounces for two seconds of its own time, blinking in the second; it
// keeps going in her time stop and holds only while paused.
extern "C" void vsl_Object_knife_drop_bound_ob_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[bv_image_index] = 0;
    if (e.script(vsl_Script_pause_code)) return;
    const double s = global[slow_speed];
    const double age = e[life] + 1 * s;
    e[life] = age;
    if (Ge(age, 120)) e.call(fn_instance_destroy);
    if (Ge(age, 60)) e[bv_image_alpha] = 0.5 + 0.5 * sin360(e, age * 90);
    if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.1;
    e[bv_x] += e[x_velo] * s;
    Wall(e, 1, s);
    Wall(e, -1, s);
    e[bv_y] += e[gravity_C] * s;
    FloorOrCeiling(e, 1, s);
    FloorOrCeiling(e, -1, s);
    const double rot = e[second_rot];
    e[second_angle] += (Lt(e[x_velo], 0) ? rot : -rot);
    e[bv_image_angle] = double(e[second_angle]);
}

KK_EVENT_OF(knife_drop_bound_ob, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::weapons::spent_knives
