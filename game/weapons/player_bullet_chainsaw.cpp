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

#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/thrown_blade.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::weapons::player_bullet_chainsaw {

using namespace game::scripts;
using namespace game::weapons;

game::Var col_on("col_on"), stop_count("stop_count"), fall("fall"), fall_gravity("fall_gravity"),
    fall_rot("fall_rot"), hop("hop"), fit_ob_id("fit_ob_id"), xpos("xpos"), ypos("ypos"),
    loop_audio_1001("loop_audio_1001");

double SawX(Ev& e) {
    return e[bv_x];
}
double SawY(Ev& e) {
    return e[bv_y];
}
double SawDirection(Ev& e, double x1, double y1, double x2, double y2) {
    return Num(e.call(fn_point_direction, x1, y1, x2, y2));
}

void SawFoothold(Ev& e) {
    if (!BladeTimeStop(e)) {
        e[col_on] = 0;
        return;
    }
    if (!Ge(global[exaction], 3)) return;
    const double a = e[image_dir];
    const double distance = (Ge(a, 90) || Le(a, -90)) ? -3 : 6;
    if (!(Le(e[move_speed], 1) && Eq(e[col_on], 0))) return;
    const double ox = sin360(e, a) * distance, oy = cos360(e, a) * distance;
    const int32_t c = e.create(SawX(e) + ox, SawY(e) + oy, 0, obj_knife_collision);
    e.of(c)[bv_image_angle] = e[bv_image_angle];
    e.of(c)[fit_ob_id] = e[bv_id];
    e.of(c)[xpos] = ox;
    e.of(c)[ypos] = oy;
    e[col_on] = 1;
}

void SawSpinAndFly(Ev& e) {
    if (!Eq(e[des_anim], 0)) return;
    const double dir_ = e[dir];
    if (Eq(dir_, 1) || Eq(dir_, -1)) {
        e[bv_image_xscale] = dir_ > 0 ? 1 : -1;
        e[bv_image_angle] = double(e[rot]);
    }
    const double k = e[move_speed] * 0.1;
    if (!BladeTimeStop(e)) {
        const double xs = e[bv_image_xscale];
        if (Eq(xs, 1)) e[rot] += 2 * k;
        if (Eq(xs, -1)) e[rot] -= 2 * k;
    }
    if (!(Eq(dir_, 1) || Eq(dir_, -1))) return;
    const double s = global[slow_speed];
    e[bv_y] = SawY(e) + e[gravity_C] * k * s;
    e[bv_x] = SawX(e) + 2 * dir_ * k * s;
    if (Lt(e[gravity_C], 8)) e[gravity_C] += 0.2 * k * s;
}

// The chainsaw's own answer to a hit: the pull towards the enemy, the
// number (random point drawn only when shown), the spark at a point of its
// own, its sounds, the grinding and the first-hit hop.
void SawHitFeedback(CInstance* self, CInstance* other, int32_t e_) {
    Ev e(self, other);
    const double ex = WpOf(self, e_, bv_x), ey = WpOf(self, e_, bv_y);
    e[bv_x] = SawX(e) + sin360(e, SawDirection(e, SawX(e), SawY(e), ex, ey) + 90) * 10;
    e[bv_y] = SawY(e) + cos360(e, SawDirection(e, SawX(e), SawY(e), ex, ey) + 90) * 10;
    BladeFeedback(e, e_, WpOf(self, obj_player, atk_power) * 1.2);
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

void SawHits(Ev& e) {
    if (!Eq(e[collision_interval], 0)) return;
    WeaponHitRow row;
    row.invincibleLimit = 1;
    row.margin = 10;
    row.base = WpOf(e.self, obj_player, atk_power) * 1.2;
    row.elementRule = false;
    row.shock = 6;
    row.damageType = 2;
    row.rumble = false;
    row.statusPanel = false;
    row.feedback = SawHitFeedback;
    const double a = (e[dir] + 90) * 0.0174532925;
    WeaponHitCircle(e, SawX(e) + 3 * std::sin(a), SawY(e) + 3 * std::cos(a), 24, row);
}

void SawCounters(Ev& e) {
    if (Eq(e[collision_interval], 1)) {
        e[interval_count] += 1;
        if (Gt(e[interval_count], 5)) {
            e[interval_count] = 0;
            e[collision_interval] = 0;
        }
    }
    if (Eq(e[move_stop], 1)) {
        e[stop_count] += 1;
        if (Gt(e[stop_count], 30) && Eq(e[fall], 0)) {
            e[fall] = 1;
            e[fall_rot] = double(e[bv_image_angle]);
        }
    }
    if (Eq(e[fall], 1)) {
        if (Lt(e[fall_gravity], 8)) e[fall_gravity] += 0.15;
        e[bv_y] = SawY(e) + e[fall_gravity];
        const double xs = e[bv_image_xscale];
        if (Eq(xs, 1)) e[fall_rot] += 1.5;
        if (Eq(xs, -1)) e[fall_rot] -= 1.5;
        e[bv_image_angle] = double(e[fall_rot]);
    }
    BladeShakeDecay(e);
}

} // namespace game::weapons::player_bullet_chainsaw

extern "C" namespace game::weapons::player_bullet_chainsaw {

    void vsl_Object_player_bullet_chainsaw_PreCreate_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        WpPreCreate(e);
    }

    extern "C" void vsl_Object_player_bullet_chainsaw_Create_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        for (auto [var, value] : {std::pair<const VarCell*, double>{&dir, 0},
                                  {&move_speed, 10},
                                  {&gravity_C, -8},
                                  {&rot, 0},
                                  {&image_dir, 0},
                                  {&col_on, 0},
                                  {&x_velo, 0},
                                  {&y_velo, 0},
                                  {&move_stop, 0},
                                  {&stop_count, 0},
                                  {&collision_interval, 0},
                                  {&interval_count, 0},
                                  {&fall, 0},
                                  {&fall_gravity, 0},
                                  {&fall_rot, 0},
                                  {&hit_friction, 0},
                                  {&hop, 0},
                                  {&des_anim, 0},
                                  {&collision_on, 0},
                                  {&down_through, 1}})
            e[*var] = value;
    }

    extern "C" void vsl_Object_player_bullet_chainsaw_Step_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        if (WpPaused(e)) return;
        SawFoothold(e);
        BladePushApart(e, obj_player_bullet_chainsaw, 5.5, true);
        BladeSpeed(e, true);
        SawSpinAndFly(e);
        if (WpTimeStopped(e)) return;
        SawHits(e);
        SawCounters(e);
        if (BladeOutOfView(e, false)) WpDestroy(e);
    }

    // The sprite, jittering by the shake amplitude after a hit.
    extern "C" void vsl_Object_player_bullet_chainsaw_Draw_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        BladeDraw(e);
    }

} // namespace game::weapons::player_bullet_chainsaw
