// The spent knives, what an arrow leaves once it has done its work:
//   - knife_stop_ob, a blade stuck in a wall: it never moves, and stays
//     until the heroine's list of stuck knives, a level object or the room
//     removes it (it does not remove itself outside the view);
//   - knife_drop_ob, a blade that hops up and tumbles down through
//     everything, removed once below the view;
//   - knife_drop_bound_ob, a blade that falls, spins and rebounds off the
//     terrain, blinks after 60 steps of life and is gone at 120.
// None draws itself: the runner draws the first frame of its sprite.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::weapons;

namespace {

bool KnifeSolid(CInstance* self, CInstance* other, double x, double y) {
    return Truthy(CallScript(vsl_Script_TestCollision, self, other, Real(x), Real(y)));
}

// A rebound off a wall on side `side` (1 right, -1 left): back by this
// step's move, 90 % of the speed the other way, then up to ten pixels
// further off while the probe on that side is free.
void KnifeWall(CInstance* self, CInstance* other, double side, double s) {
    const double v = WpGet(self, wp_x_velo);
    if (!(side > 0 ? Gt(v, 0) : Lt(v, 0))) return;
    if (!KnifeSolid(self, other, WpGet(self, bv_x) + 5 * side, WpGet(self, bv_y))) return;
    WpPut(self, bv_x, WpGet(self, bv_x) - v * s);
    WpPut(self, wp_x_velo, -(v * 0.9));
    for (int32_t i = 0; i < 10; ++i)
        if (!KnifeSolid(self, other, WpGet(self, bv_x) + 5 * side, WpGet(self, bv_y)))
            WpPut(self, bv_x, WpGet(self, bv_x) - side);
}

// Floor (side 1) and ceiling (side -1): a floor keeps half the speed but
// never less than 2 upwards, a ceiling 98 %.
void KnifeFloorOrCeiling(CInstance* self, CInstance* other, double side, double s) {
    const double g = WpGet(self, wp_gravity_C);
    if (!(side > 0 ? Gt(g, 0) : Lt(g, 0))) return;
    if (!KnifeSolid(self, other, WpGet(self, bv_x), WpGet(self, bv_y) + 5 * side)) return;
    WpPut(self, bv_y, WpGet(self, bv_y) - g * s);
    double after = side > 0 ? -(g * 0.5) : -(g * 0.98);
    if (side > 0 && Gt(after, -1.5)) after = -2;
    WpPut(self, wp_gravity_C, after);
    for (int32_t i = 0; i < 10; ++i)
        if (!KnifeSolid(self, other, WpGet(self, bv_x), WpGet(self, bv_y) + 5 * side))
            WpPut(self, bv_y, WpGet(self, bv_y) - side);
}

// The small random hop and spin a dropped blade starts with; `across` is
// the knife's own name for its horizontal speed.
void KnifeHop(CInstance* self, CInstance* other, const VarCell& across) {
    WpPut(self, wp_gravity_C, WpRandom(self, other, -2, -4));
    WpPut(self, across, WpRandom(self, other, -0.5, 0.5));
    WpPut(self, bv_image_speed, 0);
    WpPut(self, wp_rot_dir, Num(Call(self, other, fn_round, Real(WpRandom(self, other, 0, 1)))));
    WpPut(self, wp_rot_random, WpRandom(self, other, -2, 2));
}

} // namespace

// A stuck blade: its sound, a light shake and its flash.
void vsl_Object_knife_stop_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_knife_stop_ob_Create_0");
    WpPut(self, wp_dir, 0);
    WpRequest(wp_loop_audio_1006);
    // A room without the camera (a test room, a screen) has no shake to set.
    if (Exists(self, obj_scroll) && Lt(std::fabs(WpOf(self, obj_scroll, v_vertical_shake)), 1))
        SetOf(obj_scroll, v_vertical_shake, Real(0.5));
    WpCreate(self, other, WpGet(self, bv_x), WpGet(self, bv_y), -10, obj_knife_stick_ob);
    WpPut(self, wp_back_mode, 0);
}

// Holds its angle, paused or not.
void vsl_Object_knife_stop_ob_Step_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_knife_stop_ob_Step_0");
    WpPut(self, bv_image_index, 0);
    WpPut(self, bv_image_angle, WpGet(self, wp_dir));
}

void vsl_Object_knife_stop_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_knife_stop_ob_PreCreate_0");
    WpPreCreate(self, other);
}

// A small random hop and spin.
void vsl_Object_knife_drop_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_knife_drop_ob_Create_0");
    KnifeHop(self, other, wp_gravity_X);
}

// Falls through everything, spinning; hangs while paused or in her time
// stop; gone once below the view.
void vsl_Object_knife_drop_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_knife_drop_ob_Step_0");
    WpPut(self, bv_image_index, 0);
    if (WpPaused(self, other) || WpTimeStopped(self, other)) return;
    WpPut(self, wp_gravity_C, WpGet(self, wp_gravity_C) + 0.1);
    if (Gt(WpGet(self, bv_y), WpOf(self, obj_gauge, wp_yy) + 360)) WpDestroy(self, other);
    WpPut(self, bv_y, WpGet(self, bv_y) + WpGet(self, wp_gravity_C));
    WpPut(self, bv_x, WpGet(self, bv_x) + WpGet(self, wp_gravity_X));
    const double spin = 9 + WpGet(self, wp_rot_random);
    WpPut(self, bv_image_angle, WpGet(self, bv_image_angle) + (Eq(WpGet(self, wp_rot_dir), 0) ? spin : -spin));
}

void vsl_Object_knife_drop_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_knife_drop_ob_PreCreate_0");
    WpPreCreate(self, other);
}

// Its speeds are the creator's; the spin and the terrain it bounces on
// are its own.
void vsl_Object_knife_drop_bound_ob_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_knife_drop_bound_ob_Create_0");
    KnifeHop(self, other, wp_x_velo);
    WpPut(self, wp_life, 0);
    WpPut(self, wp_second_angle, 0);
    WpPut(self, wp_second_rot, WpRandom(self, other, 7, 13));
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("Collision_map")));
}

// Bounces for two seconds of its own time, blinking in the second; it
// keeps going in her time stop and holds only while paused.
void vsl_Object_knife_drop_bound_ob_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_knife_drop_bound_ob_Step_0");
    WpPut(self, bv_image_index, 0);
    if (WpPaused(self, other)) return;
    const double s = NumGlobal(v_slow_speed);
    const double life = WpGet(self, wp_life) + 1 * s;
    WpPut(self, wp_life, life);
    if (Ge(life, 120)) WpDestroy(self, other);
    if (Ge(life, 60)) WpPut(self, bv_image_alpha, 0.5 + 0.5 * WpSin360(self, other, life * 90));
    if (Lt(WpGet(self, wp_gravity_C), 8)) WpPut(self, wp_gravity_C, WpGet(self, wp_gravity_C) + 0.1);
    WpPut(self, bv_x, WpGet(self, bv_x) + WpGet(self, wp_x_velo) * s);
    KnifeWall(self, other, 1, s);
    KnifeWall(self, other, -1, s);
    WpPut(self, bv_y, WpGet(self, bv_y) + WpGet(self, wp_gravity_C) * s);
    KnifeFloorOrCeiling(self, other, 1, s);
    KnifeFloorOrCeiling(self, other, -1, s);
    const double rot = WpGet(self, wp_second_rot);
    WpPut(self, wp_second_angle, WpGet(self, wp_second_angle) + (Lt(WpGet(self, wp_x_velo), 0) ? rot : -rot));
    WpPut(self, bv_image_angle, WpGet(self, wp_second_angle));
}

void vsl_Object_knife_drop_bound_ob_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_knife_drop_bound_ob_PreCreate_0");
    WpPreCreate(self, other);
}
