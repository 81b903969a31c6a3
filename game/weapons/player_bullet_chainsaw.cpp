// player_bullet_chainsaw, a spinning blade lobbed in a high arc. It passes
// through the level; from the first enemy it touches it grinds in place,
// hitting every touching enemy once every 6 steps and pulling itself
// towards each, and 30 counted steps later it drops, spinning, until it
// leaves the view to a side or below. In the heroine's time stop it glides
// to a halt, pushes apart from other chainsaws and, at extra-action level
// 3, carries a foothold (`knife_collision`).
//
// `dir` (1 right, -1 left) is set by the creator after Create; any other
// value leaves it without facing and flight.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/weapons/thrown_blade.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::weapons::player_bullet_chainsaw {

game::Var col_on("col_on"), stop_count("stop_count"), fall("fall"), fall_gravity("fall_gravity"),
    fall_rot("fall_rot"), hop("hop"), fit_ob_id("fit_ob_id"), loop_audio_1001("loop_audio_1001");

void Foothold(Ev& e) {
    if (!BladeTimeStop(e)) {
        e[col_on] = 0;
        return;
    }
    if (!Ge(global[exaction], 3)) return;
    const double a = e[image_dir];
    const double distance = (Ge(a, 90) || Le(a, -90)) ? -3 : 6;
    if (!(Le(e[move_speed], 1) && Eq(e[col_on], 0))) return;
    const double ox = sin360(e, a) * distance, oy = cos360(e, a) * distance;
    const int32_t c = e.create(double(e[bv_x]) + ox, double(e[bv_y]) + oy, 0, obj_knife_collision);
    e.of(c)[bv_image_angle] = e[bv_image_angle];
    e.of(c)[fit_ob_id] = e[bv_id];
    e.of(c)[xpos] = ox;
    e.of(c)[ypos] = oy;
    e[col_on] = 1;
}

void SpinAndFly(Ev& e) {
    if (!Eq(e[des_anim], 0)) return;
    const double heading = e[dir];
    if (Eq(heading, 1) || Eq(heading, -1)) {
        e[bv_image_xscale] = heading > 0 ? 1 : -1;
        e[bv_image_angle] = double(e[rot]);
    }
    const double k = e[move_speed] * 0.1;
    if (!BladeTimeStop(e)) {
        const double xs = e[bv_image_xscale];
        if (Eq(xs, 1)) e[rot] += 2 * k;
        if (Eq(xs, -1)) e[rot] -= 2 * k;
    }
    if (!(Eq(heading, 1) || Eq(heading, -1))) return;
    const double s = global[slow_speed];
    e[bv_y] = double(e[bv_y]) + e[gravity_C] * k * s;
    e[bv_x] = double(e[bv_x]) + 2 * heading * k * s;
    if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.2 * k * s;
}

// The direction from the saw to (ex, ey).
double Towards(Ev& e, double ex, double ey) {
    return e.call(fn_point_direction, double(e[bv_x]), double(e[bv_y]), ex, ey);
}

// The chainsaw's own answer to a hit: the pull towards the enemy, the
// number (random point drawn only when shown), the spark at a point of its
// own, its sounds, the grinding and the first-hit hop.
void HitFeedback(Ev& e, int32_t enemy) {
    const double ex = e.of(enemy)[bv_x], ey = e.of(enemy)[bv_y];
    e[bv_x] = double(e[bv_x]) + sin360(e, Towards(e, ex, ey) + 90) * 10;
    e[bv_y] = double(e[bv_y]) + cos360(e, Towards(e, ex, ey) + 90) * 10;
    BladeFeedback(e, enemy, e.of(obj_player)[atk_power] * 1.2);
    e[move_stop] = 1;
    e[collision_interval] = 1;
    e.script(vsl_Script_window_shake, 1);
    e.of(obj_audio_task)[loop_audio_1001] = 1;
    e[hit_friction] = 4;
    if (Eq(e[hop], 0)) {
        e[gravity_C] = -1;
        e[hop] = 1;
    }
}

void Hits(Ev& e) {
    if (!Eq(e[collision_interval], 0)) return;
    const WeaponHitRow row = BladeRow(e, 1.2, 2, HitFeedback);
    const double a = (e[dir] + 90) * 0.0174532925;
    WeaponHitCircle(e, double(e[bv_x]) + 3 * std::sin(a), double(e[bv_y]) + 3 * std::cos(a), 24, row);
}

// The hits, the rest after one, the grinding stop and the fall.
void HitsAndCounters(Ev& e) {
    Hits(e);
    BladeCoolDown(e, collision_interval, interval_count, 5);
    if (Eq(e[move_stop], 1)) {
        e[stop_count] += 1;
        if (Gt(e[stop_count], 30) && Eq(e[fall], 0)) {
            e[fall] = 1;
            e[fall_rot] = double(e[bv_image_angle]);
        }
    }
    if (Eq(e[fall], 1)) {
        if (Lt(e[fall_gravity], 8)) e[fall_gravity] += 0.15;
        e[bv_y] = double(e[bv_y]) + e[fall_gravity];
        const double xs = e[bv_image_xscale];
        if (Eq(xs, 1)) e[fall_rot] += 1.5;
        if (Eq(xs, -1)) e[fall_rot] -= 1.5;
        e[bv_image_angle] = double(e[fall_rot]);
    }
    BladeShakeDecay(e);
}

KK_EVENT_OF(player_bullet_chainsaw, PreCreate_0, e.call(fn_event_inherited))

// Thrown still: the creator gives it its facing; it rises at 8 and passes
// down through platforms.
extern "C" void vsl_Object_player_bullet_chainsaw_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[dir] = 0;
    e[move_speed] = 10;
    e[gravity_C] = -8;
    Zero(e,
         {&rot, &image_dir, &col_on, &x_velo, &y_velo, &move_stop, &stop_count, &collision_interval,
          &interval_count, &fall, &fall_gravity, &fall_rot, &hit_friction, &hop, &des_anim, &collision_on});
    e[down_through] = 1;
}

// One step: the thrown blade's, with the foothold, the spin and flight,
// and (outside her time stop) the hits and the counters.
KK_EVENT_OF(player_bullet_chainsaw, Step_0,
            BladeStep(e, {Foothold, obj_player_bullet_chainsaw, 5.5, true, true, SpinAndFly, HitsAndCounters,
                          false}))

// The sprite, jittering by the shake amplitude after a hit.
KK_EVENT_OF(player_bullet_chainsaw, Draw_0, BladeDraw(e))

} // namespace game::weapons::player_bullet_chainsaw
