// player_bullet_arrow, the straight bow arrow. It flies at a fixed angle
// (0 right, 90 up) and speed, hurts every enemy in its small circle in the
// step of contact, then stands and plays its impact before it is gone.
// Where it meets a wall with a front tile it backs out and bounces off
// like a mirror (`bound` 1) or lodges as a stuck knife (`bound` 0); a wall
// it cannot back out of, or any wall in its breaking phase, leaves a
// falling knife. It splashes water, leaves a trail of sparks and is gone
// 48 pixels outside the view.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/thrown_blade.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::weapons;

namespace {

constexpr double kBowDegToRad = 0.0174532925, kBowSprite = 30, kBowImpactSprite = 404;

game::Var ar_anim_count("anim_count"), ar_onetime_anim_speed("onetime_anim_speed"),
    ar_the_world_collision("the_world_collision"), ar_second_jump_mode("second_jump_mode"),
    ar_second_jump_count("second_jump_count"), ar_loop_audio_66("loop_audio_66");

double BowDx(CInstance* self) {
    return std::sin((WpGet(self, wp_dir) + 90) * kBowDegToRad);
}
double BowDy(CInstance* self) {
    return std::cos((WpGet(self, wp_dir) + 90) * kBowDegToRad);
}
bool BowSolid(CInstance* self, CInstance* other, double x, double y) {
    return Truthy(CallScript(vsl_Script_TestCollision, self, other, Real(x), Real(y)));
}

void BowHitFeedback(CInstance* self, CInstance* other, int32_t e) {
    BladeFeedback(self, other, e, WpOf(self, obj_player, wp_atk_power));
}
void BowStruck(CInstance* self, CInstance*, int32_t) {
    WpPut(self, wp_des_anim, 1);
    WpPut(self, bv_sprite_index, kBowImpactSprite);
}

void BowHits(CInstance* self, CInstance* other) {
    if (!Eq(WpGet(self, wp_des_anim), 0) || Truthy(GetOf(self, obj_player, v_pause))) return;
    WeaponHitRow row;
    row.invincibleLimit = 1;
    row.margin = 10;
    row.base = WpOf(self, obj_player, wp_atk_power);
    row.elementRule = false;
    row.shock = 6;
    row.damageType = 1;
    row.rumble = false;
    row.statusPanel = false;
    row.preDamage = BowStruck;
    row.feedback = BowHitFeedback;
    WeaponHitCircle(self, other, WpGet(self, bv_x), WpGet(self, bv_y), 16 + WpGet(self, ar_the_world_collision), row);
}

// The mirror bounce off the surface line its two side probes measure.
void BowBounce(CInstance* self, CInstance* other) {
    const double dir = WpGet(self, wp_dir), x = WpGet(self, bv_x), y = WpGet(self, bv_y);
    const double p1x = x + WpSin360(self, other, dir + 180) * 10, p1y = y + WpCos360(self, other, dir + 180) * 10;
    const double p2x = x + WpSin360(self, other, dir) * 10, p2y = y + WpCos360(self, other, dir) * 10;
    double a1x = p1x, a1y = p1y, a2x = p2x, a2y = p2y;
    const double ax = WpSin360(self, other, dir + 90), ay = WpCos360(self, other, dir + 90);
    for (int32_t i = -20; i < 20; ++i) {
        if (!BowSolid(self, other, p1x + ax * i, p1y + ay * i)) {
            a1x = p1x + ax * i;
            a1y = p1y + ay * i;
        }
        if (!BowSolid(self, other, p2x + ax * i, p2y + ay * i)) {
            a2x = p2x + ax * i;
            a2y = p2y + ay * i;
        }
    }
    const double w = static_cast<float>(
        Num(Call(self, other, fn_point_direction, Real(a1x), Real(a1y), Real(a2x), Real(a2y))));
    WpPut(self, wp_dir, 2 * w - dir);
    WpPut(self, wp_stop, 0);
}

void BowWall(CInstance* self, CInstance* other, bool canLodge) {
    if (!Truthy(Call(self, other, fn_instance_exists, Real(obj_player))) || Truthy(GetOf(self, obj_player, v_pause)))
        return;
    const double x = WpGet(self, bv_x), y = WpGet(self, bv_y);
    if (!BowSolid(self, other, x, y)) return;
    if (Eq(Num(Call(self, other, fn_tilemap_get_at_pixel, Get(self, wp_collision_Tiles2), Real(x), Real(y))), 0))
        return;
    if (!canLodge) {
        WpRequest(ar_loop_audio_66);
        WpCreate(self, other, x, y, -10, obj_knife_drop_ob);
        WpDestroy(self, other);
        return;
    }
    if (Eq(WpGet(self, wp_stop), 0)) {
        for (int32_t i = 0; i < 15; ++i) {
            WpPut(self, bv_x, WpGet(self, bv_x) - BowDx(self) * 3 * i);
            WpPut(self, bv_y, WpGet(self, bv_y) - BowDy(self) * 3 * i);
            if (!BowSolid(self, other, WpGet(self, bv_x) + BowDx(self) * 5, WpGet(self, bv_y) + BowDy(self) * 5)) {
                WpPut(self, wp_stop, 1);
                break;
            }
        }
    }
    if (Eq(WpGet(self, wp_stop), 0)) {
        WpCreate(self, other, WpGet(self, bv_x), WpGet(self, bv_y), WpGet(self, bv_depth), obj_knife_drop_ob);
        WpDestroy(self, other);
        return;
    }
    if (Eq(WpGet(self, wp_bound), 0)) {
        const int32_t k = WpCreate(self, other, WpGet(self, bv_x), WpGet(self, bv_y), 400, obj_knife_stop_ob);
        SetOf(k, bv_image_xscale, Get(self, bv_image_xscale));
        SetOf(k, bv_image_angle, Get(self, bv_image_angle));
        SetOf(k, bv_image_index, Get(self, bv_image_index));
        SetOf(k, bv_image_speed, Real(0));
        SetOf(k, wp_dir, Get(self, wp_dir));
        WpPushStuckKnife(self, other, k);
        WpDestroy(self, other);
        return;
    }
    if (Eq(WpGet(self, wp_bound), 1)) BowBounce(self, other);
}

void BowTrail(CInstance* self, CInstance* other) {
    WpPut(self, wp_drill_ring, WpGet(self, wp_drill_ring) - 1);
    if (!Le(WpGet(self, wp_drill_ring), 0)) return;
    const int32_t e = WpCreate(self, other, WpGet(self, bv_x), WpGet(self, bv_y), WpGet(self, bv_depth) - 10,
                               obj_player_bullet_effect2);
    SetOf(e, bv_image_index, Real(0));
    SetOf(e, wp_dir, Get(self, wp_dir));
    SetOf(e, wp_move_speed, Get(self, wp_move_speed));
    SetOf(e, wp_attribute, Get(self, wp_attribute));
    const ScriptValue anim = Call(self, other, fn_round, Real(WpRandom(self, other, 0, 1)));
    SetOf(e, wp_anim, anim);
    if (Eq(WpGet(self, wp_attribute), 0)) {
        SetOf(e, bv_sprite_index, Real(Eq(Num(anim), 0) ? 34 : 35));
        SetOf(e, bv_image_angle, Get(self, bv_image_angle));
        SetOf(e, bv_image_xscale, Get(self, bv_image_xscale));
    } else {
        SetOf(e, bv_sprite_index, Real(416));
        SetOf(e, bv_x, Real(WpOf(self, e, bv_x) + WpRandom(self, other, -5, 5)));
        SetOf(e, bv_y, Real(WpOf(self, e, bv_y) + WpRandom(self, other, -5, 5)));
        SetOf(e, bv_image_angle, Real(WpGet(self, bv_image_angle) + 90));
        SetOf(e, bv_image_xscale, Real(0.5));
    }
    WpPut(self, wp_drill_ring, WpRandom(self, other, 1, 8));
}

} // namespace

void vsl_Object_player_bullet_arrow_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_arrow_PreCreate_0");
    WpPreCreate(self, other);
}

void vsl_Object_player_bullet_arrow_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_arrow_Create_0");
    for (auto [var, value] : {std::pair<const VarCell*, double>{&wp_dir, 0}, {&wp_move_speed, 10},
                              {&wp_des_anim, 0}, {&ar_anim_count, 0}, {&ar_onetime_anim_speed, 50},
                              {&ar_the_world_collision, 0}, {&wp_stop, 0}, {&wp_bound, 1},
                              {&ar_second_jump_mode, 0}, {&ar_second_jump_count, 0}, {&wp_attribute, 0}})
        WpPut(self, *var, value);
    WpPut(self, wp_drill_ring, WpRandom(self, other, 0, 3));
    WpPut(self, wp_watar_in, 0);
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("Collision_map")));
    Set(self, wp_collision_Tiles2, Call(self, other, fn_layer_tilemap_get_id, Text("tile_map1_front")));
    if (Ge(NumGlobal(wp_exaction), 3)) WpPut(self, bv_sprite_index, kBowSprite);
    WpPut(self, bv_image_index, WpRandom(self, other, 0, 100));
}

void vsl_Object_player_bullet_arrow_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_arrow_Step_0");
    if (WpPaused(self, other)) return;
    WpPut(self, wp_dir, Num(CallScript(vsl_Script_dir360, self, other, Get(self, wp_dir))));
    const bool canLodge = !(Truthy(Get(self, ar_second_jump_mode)) && Lt(WpGet(self, ar_second_jump_count), 30));
    if (!canLodge && Ge(NumGlobal(wp_exaction), 4)) WpPut(self, bv_sprite_index, kBowSprite);
    WpPut(self, bv_image_index, 0);
    WpPut(self, bv_image_angle, WpGet(self, wp_dir));
    if (Eq(WpGet(self, wp_des_anim), 0)) {
        const double v = WpGet(self, wp_move_speed) * NumGlobal(v_slow_speed);
        WpPut(self, bv_x, WpGet(self, bv_x) + BowDx(self) * v);
        WpPut(self, bv_y, WpGet(self, bv_y) + BowDy(self) * v);
    }
    if (Eq(WpGet(self, wp_des_anim), 1)) {
        WpPut(self, ar_anim_count, WpGet(self, ar_anim_count) + WpGet(self, ar_onetime_anim_speed));
        WpPut(self, bv_image_index, WpGet(self, ar_anim_count) / 60);
        if (Ge(WpGet(self, ar_anim_count), WpGet(self, bv_image_number) * 60)) WpDestroy(self, other);
    }
    if (WpTimeStopped(self, other))
        WpPut(self, ar_the_world_collision, 24);
    else if (Gt(WpGet(self, ar_the_world_collision), 0))
        WpPut(self, ar_the_world_collision, WpGet(self, ar_the_world_collision) - 4);
    BowHits(self, other);
    BowWall(self, other, canLodge);
    if (BladeOutOfView(self, true)) WpDestroy(self, other);
    WpWater(self, other);
    BowTrail(self, other);
}
