// player_bullet_stanknife, the electric throwing knife. It flies straight
// at 10 pixels a step in one of five directions (a level throw dropping in
// a shallow arc) through walls and floors, throwing off a spark every
// seventh step. The first step it reaches enemies it hurts every one in
// reach, calls down one vertical thunder, stops, plays its strike once and
// is gone; while enemies stay in reach it hits them again every sixth step.
// In the heroine's time stop it glides to a halt, keeps apart from other
// stun knives and, at extra-action level 3, serves as a foothold.
//
// `dir` is set by the creator after Create: 0 right, 90 up, 180 left,
// 215 down-left, 325 down-right.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/thrown_blade.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::weapons;

namespace {

constexpr double kStruckSprite = 406, kKnifeDegToRad = 0.0174532925;

game::Var stk_anim_count("anim_count"), stk_onetime_anim_speed("onetime_anim_speed"),
    stk_first_attack("first_attack"), stk_effect_loop("effect_loop"), stk_loop_audio_18a("loop_audio_18a");

void KnifeSolidFlag(CInstance* self) {
    if (!BladeTimeStop(self)) {
        WpPut(self, v_collision_on, 0);
        return;
    }
    if (!Ge(NumGlobal(wp_exaction), 3)) return;
    const double py = WpOf(self, obj_player, bv_y), top = WpGet(self, bv_bbox_top);
    if (Lt(py, top - 3)) WpPut(self, v_collision_on, 1);
    if (Ge(py, top + 5)) WpPut(self, v_collision_on, 0);
}

void KnifeFly(CInstance* self) {
    if (!Eq(WpGet(self, wp_des_anim), 0)) return;
    struct Facing {
        double dir, xscale, turn;
    };
    static constexpr Facing kFacings[] = {{0, 1, 0}, {90, 1, 90}, {180, -1, 0}, {215, -1, 45}, {325, 1, -45}};
    const double dir = WpGet(self, wp_dir), rot = WpGet(self, wp_rot);
    for (const Facing& f : kFacings)
        if (Eq(dir, f.dir)) {
            WpPut(self, bv_image_xscale, f.xscale);
            WpPut(self, bv_image_angle, rot + f.turn);
        }
    if (!BladeTimeStop(self) && !Eq(dir, 90)) {
        const double xs = WpGet(self, bv_image_xscale);
        if (Eq(xs, 1)) WpPut(self, wp_rot, rot + 0.25);
        if (Eq(xs, -1)) WpPut(self, wp_rot, rot - 0.25);
    }
    const double v = WpGet(self, wp_move_speed) * NumGlobal(v_slow_speed), a = (dir + 90) * kKnifeDegToRad;
    WpPut(self, bv_x, WpGet(self, bv_x) + std::sin(a) * v);
    WpPut(self, bv_y, WpGet(self, bv_y) + std::cos(a) * v);
}

void KnifeStrikeAnimation(CInstance* self, CInstance* other) {
    if (!Eq(WpGet(self, wp_des_anim), 1)) return;
    WpPut(self, stk_anim_count, WpGet(self, stk_anim_count) + WpGet(self, stk_onetime_anim_speed));
    WpPut(self, bv_image_index, WpGet(self, stk_anim_count) / 60);
    if (Ge(WpGet(self, stk_anim_count), WpGet(self, bv_image_number) * 60)) WpDestroy(self, other);
}

void KnifeFall(CInstance* self) {
    const double dir = WpGet(self, wp_dir);
    if (!Eq(WpGet(self, wp_des_anim), 0) || !(Eq(dir, 0) || Eq(dir, 180))) return;
    const double s = NumGlobal(v_slow_speed);
    WpPut(self, bv_y, WpGet(self, bv_y) + WpGet(self, wp_gravity_C) * s);
    if (Lt(WpGet(self, wp_gravity_C), 3)) WpPut(self, wp_gravity_C, WpGet(self, wp_gravity_C) + 0.075 * s);
}

void KnifeStruck(CInstance* self, CInstance*, int32_t) {
    WpPut(self, wp_des_anim, 1);
    WpPut(self, bv_sprite_index, kStruckSprite);
}

// The number, spark and sound 03, then the knife stops; its first hit
// calls down the thunder, kept within reach of the view.
void KnifeHitFeedback(CInstance* self, CInstance* other, int32_t e) {
    BladeFeedback(self, other, e, WpOf(self, obj_player, wp_atk_power) * 1.5);
    WpPut(self, wp_move_stop, 1);
    WpPut(self, wp_collision_interval, 1);
    CallScript(vsl_Script_window_shake, self, other, Real(1));
    SetOf(obj_audio_task, stk_loop_audio_18a, Real(1));
    if (Eq(WpGet(self, stk_first_attack), 0)) {
        WpPut(self, stk_first_attack, 1);
        const int32_t t =
            WpCreate(self, other, WpGet(self, bv_x), WpGet(self, bv_y), -10, obj_vertical_thunder_ob);
        const double yy = WpOf(self, obj_gauge, wp_yy);
        if (Lt(WpOf(self, t, bv_y) + 180, yy)) SetOf(t, bv_y, Real(yy + 180));
        if (Lt(WpOf(self, t, bv_y) + 300, yy + 360)) SetOf(t, bv_y, Real(yy + 60));
    }
    WpPut(self, wp_hit_friction, 4);
}

void KnifeHits(CInstance* self, CInstance* other) {
    if (!Eq(WpGet(self, wp_collision_interval), 0)) return;
    WeaponHitRow row;
    row.invincibleLimit = 1;
    row.margin = 10;
    row.base = WpOf(self, obj_player, wp_atk_power) * 1.5;
    row.elementRule = false;
    row.shock = 6;
    row.damageType = 3;
    row.rumble = false;
    row.statusPanel = false;
    row.preDamage = KnifeStruck;
    row.feedback = KnifeHitFeedback;
    const double a = (WpGet(self, wp_dir) + 90) * kKnifeDegToRad;
    WeaponHitCircle(self, other, WpGet(self, bv_x) + 3 * std::sin(a), WpGet(self, bv_y) + 3 * std::cos(a), 24,
                    row);
}

void KnifeInterval(CInstance* self) {
    if (!Eq(WpGet(self, wp_collision_interval), 1)) return;
    WpPut(self, wp_interval_count, WpGet(self, wp_interval_count) + 1);
    if (Gt(WpGet(self, wp_interval_count), 5)) {
        WpPut(self, wp_interval_count, 0);
        WpPut(self, wp_collision_interval, 0);
    }
}

void KnifeSparks(CInstance* self, CInstance* other) {
    const double rx = WpRandom(self, other, -32, 32), ry = WpRandom(self, other, -32, 32);
    WpPut(self, stk_effect_loop, WpGet(self, stk_effect_loop) + 1);
    if (Gt(WpGet(self, stk_effect_loop), 6)) {
        WpCreate(self, other, WpGet(self, bv_x) + rx, WpGet(self, bv_y) + ry, 10, obj_thunder_effect);
        WpPut(self, stk_effect_loop, 0);
    }
}

} // namespace

void vsl_Object_player_bullet_stanknife_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_stanknife_PreCreate_0");
    WpPreCreate(self, other);
}

void vsl_Object_player_bullet_stanknife_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_stanknife_Create_0");
    for (auto [var, value] : {std::pair<const VarCell*, double>{&wp_dir, 0}, {&wp_move_speed, 10},
                              {&wp_gravity_C, -1}, {&wp_rot, 0}, {&wp_des_anim, 0}, {&stk_anim_count, 0},
                              {&stk_onetime_anim_speed, 50}, {&wp_move_stop, 0}, {&wp_collision_interval, 0},
                              {&wp_interval_count, 0}, {&stk_first_attack, 0}, {&wp_hit_friction, 0},
                              {&stk_effect_loop, 0}, {&wp_x_velo, 0}, {&wp_y_velo, 0}, {&v_collision_on, 0},
                              {&v_down_through, 1}})
        WpPut(self, *var, value);
}

void vsl_Object_player_bullet_stanknife_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_stanknife_Step_0");
    if (WpPaused(self, other)) return;
    KnifeSolidFlag(self);
    BladePushApart(self, other, obj_player_bullet_stanknife, 1.5, false);
    BladeSpeed(self, false);
    KnifeFly(self);
    if (WpTimeStopped(self, other)) return;
    // A knife destroyed by its strike still runs the rest of the step.
    KnifeStrikeAnimation(self, other);
    KnifeFall(self);
    KnifeHits(self, other);
    KnifeInterval(self);
    BladeShakeDecay(self);
    KnifeSparks(self, other);
    if (BladeOutOfView(self, true)) WpDestroy(self, other);
}

// The sprite, jittering by the shake amplitude after a hit.
void vsl_Object_player_bullet_stanknife_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_stanknife_Draw_0");
    BladeDraw(self, other);
}
