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
using namespace game::scripts;
using namespace game::weapons;

namespace {

game::Var saw_col_on("col_on"), saw_stop_count("stop_count"), saw_fall("fall"), saw_fall_gravity("fall_gravity"),
    saw_fall_rot("fall_rot"), saw_hop("hop"), saw_fit_ob_id("fit_ob_id"), saw_xpos("xpos"), saw_ypos("ypos"),
    saw_loop_audio_1001("loop_audio_1001");

double SawX(CInstance* self) {
    return WpGet(self, bv_x);
}
double SawY(CInstance* self) {
    return WpGet(self, bv_y);
}
double SawDirection(CInstance* self, CInstance* other, double x1, double y1, double x2, double y2) {
    return Num(Call(self, other, fn_point_direction, Real(x1), Real(y1), Real(x2), Real(y2)));
}

void SawFoothold(CInstance* self, CInstance* other) {
    if (!BladeTimeStop(self)) {
        WpPut(self, saw_col_on, 0);
        return;
    }
    if (!Ge(NumGlobal(wp_exaction), 3)) return;
    const double a = WpGet(self, wp_image_dir);
    const double distance = (Ge(a, 90) || Le(a, -90)) ? -3 : 6;
    if (!(Le(WpGet(self, wp_move_speed), 1) && Eq(WpGet(self, saw_col_on), 0))) return;
    const double ox = WpSin360(self, other, a) * distance, oy = WpCos360(self, other, a) * distance;
    const int32_t c = WpCreate(self, other, SawX(self) + ox, SawY(self) + oy, 0, obj_knife_collision);
    SetOf(c, bv_image_angle, Get(self, bv_image_angle));
    SetOf(c, saw_fit_ob_id, Get(self, bv_id));
    SetOf(c, saw_xpos, Real(ox));
    SetOf(c, saw_ypos, Real(oy));
    WpPut(self, saw_col_on, 1);
}

void SawSpinAndFly(CInstance* self) {
    if (!Eq(WpGet(self, wp_des_anim), 0)) return;
    const double dir = WpGet(self, wp_dir);
    if (Eq(dir, 1) || Eq(dir, -1)) {
        WpPut(self, bv_image_xscale, dir > 0 ? 1 : -1);
        WpPut(self, bv_image_angle, WpGet(self, wp_rot));
    }
    const double k = WpGet(self, wp_move_speed) * 0.1;
    if (!BladeTimeStop(self)) {
        const double xs = WpGet(self, bv_image_xscale);
        if (Eq(xs, 1)) WpPut(self, wp_rot, WpGet(self, wp_rot) + 2 * k);
        if (Eq(xs, -1)) WpPut(self, wp_rot, WpGet(self, wp_rot) - 2 * k);
    }
    if (!(Eq(dir, 1) || Eq(dir, -1))) return;
    const double s = NumGlobal(v_slow_speed);
    WpPut(self, bv_y, SawY(self) + WpGet(self, wp_gravity_C) * k * s);
    WpPut(self, bv_x, SawX(self) + 2 * dir * k * s);
    if (Lt(WpGet(self, wp_gravity_C), 8)) WpPut(self, wp_gravity_C, WpGet(self, wp_gravity_C) + 0.2 * k * s);
}

// The chainsaw's own answer to a hit: the pull towards the enemy, the
// number (random point drawn only when shown), the spark at a point of its
// own, its sounds, the grinding and the first-hit hop.
void SawHitFeedback(CInstance* self, CInstance* other, int32_t e) {
    const double ex = WpOf(self, e, bv_x), ey = WpOf(self, e, bv_y);
    WpPut(self, bv_x, SawX(self) + WpSin360(self, other, SawDirection(self, other, SawX(self), SawY(self), ex, ey) + 90) * 10);
    WpPut(self, bv_y, SawY(self) + WpCos360(self, other, SawDirection(self, other, SawX(self), SawY(self), ex, ey) + 90) * 10);
    BladeFeedback(self, other, e, WpOf(self, obj_player, wp_atk_power) * 1.2);
    WpPut(self, wp_move_stop, 1);
    WpPut(self, wp_collision_interval, 1);
    CallScript(vsl_Script_window_shake, self, other, Real(1));
    SetOf(obj_audio_task, saw_loop_audio_1001, Real(1));
    WpPut(self, wp_hit_friction, 4);
    if (Eq(WpGet(self, saw_hop), 0)) {
        WpPut(self, wp_gravity_C, -1);
        WpPut(self, saw_hop, 1);
    }
}

void SawHits(CInstance* self, CInstance* other) {
    if (!Eq(WpGet(self, wp_collision_interval), 0)) return;
    WeaponHitRow row;
    row.invincibleLimit = 1;
    row.margin = 10;
    row.base = WpOf(self, obj_player, wp_atk_power) * 1.2;
    row.elementRule = false;
    row.shock = 6;
    row.damageType = 2;
    row.rumble = false;
    row.statusPanel = false;
    row.feedback = SawHitFeedback;
    const double a = (WpGet(self, wp_dir) + 90) * 0.0174532925;
    WeaponHitCircle(self, other, SawX(self) + 3 * std::sin(a), SawY(self) + 3 * std::cos(a), 24, row);
}

void SawCounters(CInstance* self) {
    if (Eq(WpGet(self, wp_collision_interval), 1)) {
        WpPut(self, wp_interval_count, WpGet(self, wp_interval_count) + 1);
        if (Gt(WpGet(self, wp_interval_count), 5)) {
            WpPut(self, wp_interval_count, 0);
            WpPut(self, wp_collision_interval, 0);
        }
    }
    if (Eq(WpGet(self, wp_move_stop), 1)) {
        WpPut(self, saw_stop_count, WpGet(self, saw_stop_count) + 1);
        if (Gt(WpGet(self, saw_stop_count), 30) && Eq(WpGet(self, saw_fall), 0)) {
            WpPut(self, saw_fall, 1);
            WpPut(self, saw_fall_rot, WpGet(self, bv_image_angle));
        }
    }
    if (Eq(WpGet(self, saw_fall), 1)) {
        if (Lt(WpGet(self, saw_fall_gravity), 8)) WpPut(self, saw_fall_gravity, WpGet(self, saw_fall_gravity) + 0.15);
        WpPut(self, bv_y, SawY(self) + WpGet(self, saw_fall_gravity));
        const double xs = WpGet(self, bv_image_xscale);
        if (Eq(xs, 1)) WpPut(self, saw_fall_rot, WpGet(self, saw_fall_rot) + 1.5);
        if (Eq(xs, -1)) WpPut(self, saw_fall_rot, WpGet(self, saw_fall_rot) - 1.5);
        WpPut(self, bv_image_angle, WpGet(self, saw_fall_rot));
    }
    BladeShakeDecay(self);
}

} // namespace

void vsl_Object_player_bullet_chainsaw_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_chainsaw_PreCreate_0");
    WpPreCreate(self, other);
}

void vsl_Object_player_bullet_chainsaw_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_chainsaw_Create_0");
    for (auto [var, value] : {std::pair<const VarCell*, double>{&wp_dir, 0}, {&wp_move_speed, 10},
                              {&wp_gravity_C, -8}, {&wp_rot, 0}, {&wp_image_dir, 0}, {&saw_col_on, 0},
                              {&wp_x_velo, 0}, {&wp_y_velo, 0}, {&wp_move_stop, 0}, {&saw_stop_count, 0},
                              {&wp_collision_interval, 0}, {&wp_interval_count, 0}, {&saw_fall, 0},
                              {&saw_fall_gravity, 0}, {&saw_fall_rot, 0}, {&wp_hit_friction, 0}, {&saw_hop, 0},
                              {&wp_des_anim, 0}, {&v_collision_on, 0}, {&v_down_through, 1}})
        WpPut(self, *var, value);
}

void vsl_Object_player_bullet_chainsaw_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_chainsaw_Step_0");
    if (WpPaused(self, other)) return;
    SawFoothold(self, other);
    BladePushApart(self, other, obj_player_bullet_chainsaw, 5.5, true);
    BladeSpeed(self, true);
    SawSpinAndFly(self);
    if (WpTimeStopped(self, other)) return;
    SawHits(self, other);
    SawCounters(self);
    if (BladeOutOfView(self, false)) WpDestroy(self, other);
}

// The sprite, jittering by the shake amplitude after a hit.
void vsl_Object_player_bullet_chainsaw_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_chainsaw_Draw_0");
    BladeDraw(self, other);
}
