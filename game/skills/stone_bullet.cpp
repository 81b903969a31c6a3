// stone_bullet, one of the stones of the stone skill: it rises beside the
// heroine through the pause of its cast (fading in, or opaque at once inside
// the ground, bursting where it crosses the ground's surface), is released
// once it has finished rising and the cast is over, then weaves along her
// recent path, dashes at an enemy that comes within 160 and shatters on its
// first hit.
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/skills/skill_common.h"
#include "game/spirit/shot_hit.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::skills;
using game::weapons::WpCos360;
using game::weapons::WpCreate;
using game::weapons::WpDestroy;
using game::weapons::WpRandom;
using game::weapons::WpSin360;

namespace {

constexpr double kStoneDebrisDepth = 110, kStoneGlow = 430;
constexpr double kStoneDegrees = 57.324840764;

bool StoneSolid(CInstance* self, CInstance* other) {
    return Truthy(CallScript(vsl_Script_TestCollision, self, other, Get(self, bv_x), Get(self, bv_y)));
}

// One piece of debris of kind `cate`; kinds 3 and 2 get their speeds here.
void StoneDebris(CInstance* self, CInstance* other, double x, double y, double cate) {
    const int32_t piece = WpCreate(self, other, x, y, kStoneDebrisDepth, obj_stone_effect_ob);
    SetOf(piece, sk_cate, Real(cate));
    if (Eq(cate, 1)) return;
    SetOf(piece, sk_gravity_C, Real(WpRandom(self, other, -1.5, -3)));
    SetOf(piece, sk_velocity_C, Real(WpRandom(self, other, -1.5, 1.5)));
}

// The burst where the stone crosses the ground's surface.
void StoneBurst(CInstance* self, CInstance* other) {
    const double x = SkGet(self, bv_x), y = SkGet(self, bv_y);
    for (int32_t i = 0; i < 3; ++i)
        StoneDebris(self, other, x + WpRandom(self, other, -8, 8), y, 3);
    const int32_t glow = WpCreate(self, other, x, y, kStoneDebrisDepth, obj_total_effect_ob);
    SetOf(glow, bv_sprite_index, Real(kStoneGlow));
    SetOf(glow, bv_image_angle,
          Real(Num(Call(self, other, fn_round, Real(WpRandom(self, other, 0, 4)))) * 90));
    SetOf(glow, sk_not_stop, Real(1));
    SetOf(glow, sk_feed_out_mode, Real(1));
}

// The point of her path the stone follows: 4 x `after_count` steps back.
double StoneTrail(CInstance* self, const VarCell& history) {
    const int32_t index = static_cast<int32_t>(4 * SkGet(self, sk_after_count));
    return Num(GetOf(self, obj_player, history, index));
}

void StoneRise(CInstance* self, CInstance* other) {
    if (Gt(SkGet(self, sk_wake_speed), 0)) {
        SkAdd(self, sk_wake_speed, -0.1);
        SkAdd(self, bv_y, -SkGet(self, sk_wake_speed));
    }
    if (Lt(SkGet(self, bv_image_alpha), 1)) SkAdd(self, bv_image_alpha, 0.1);
    const bool inside = Eq(SkGet(self, sk_jimen_mode), 1);
    const bool solid = StoneSolid(self, other);
    if (inside && !solid) {
        StoneBurst(self, other);
        SkPut(self, sk_jimen_mode, 0);
    } else if (Eq(SkGet(self, sk_jimen_mode), 0) && solid) {
        StoneBurst(self, other);
        SkPut(self, sk_jimen_mode, 1);
    }
    SkPut(self, sk_after_count, SkGet(self, sk_serial_number));
    SkPut(self, sk_start_x, SkGet(self, bv_x) - StoneTrail(self, sk_afterarray_x));
    SkPut(self, sk_start_y, SkGet(self, bv_y) - (StoneTrail(self, sk_afterarray_y) - 48));
}

void StoneDash(CInstance* self, CInstance* other) {
    if (Lt(SkGet(self, sk_attack_speed), 20)) SkAdd(self, sk_attack_speed, 1);
    const double dir = SkGet(self, sk_set_dir), speed = SkGet(self, sk_attack_speed);
    SkAdd(self, bv_x, WpSin360(self, other, dir) * speed);
    SkAdd(self, bv_y, WpCos360(self, other, dir) * speed);
    if (Truthy(CallScript(vsl_Script_frameout, self, other, Real(128), Real(128)))) WpDestroy(self, other);
}

// Weaves about its point of her path and looks for an enemy ahead of her.
void StoneHover(CInstance* self, CInstance* other) {
    if (Lt(SkGet(self, sk_huwahuwa_span), 1)) SkAdd(self, sk_huwahuwa_span, 0.01);
    const double span = SkGet(self, sk_huwahuwa_span);
    SkPut(self, sk_start_span, 1 - span);
    SkAdd(self, sk_huwahuwa_round, 0.5);
    const double r = SkGet(self, sk_huwahuwa_round), s = SkGet(self, sk_serial_number);
    const double dx = 48 * WpSin360(self, other, 3 * r + 30 * s) * WpCos360(self, other, 1.2 * r + 45 * s);
    const double dy = 32 * WpCos360(self, other, r + 30 * s) * WpSin360(self, other, 2 * r + 45 * s);
    const double start = SkGet(self, sk_start_span);
    const double gx = StoneTrail(self, sk_afterarray_x) + SkGet(self, sk_start_x) * start + dx * span;
    const double gy = StoneTrail(self, sk_afterarray_y) - 48 + SkGet(self, sk_start_y) * start + dy * span;
    SkAdd(self, bv_x, (gx - SkGet(self, bv_x)) * 0.1);
    SkAdd(self, bv_y, (gy - SkGet(self, bv_y)) * 0.1);
    if (Gt(SkGet(self, sk_after_count), Num(Call(self, other, fn_instance_number, Real(obj_stone_bullet)))))
        SkAdd(self, sk_after_count, -1);
    const double x = SkGet(self, bv_x), y = SkGet(self, bv_y);
    const int32_t target =
        game::spirit::ShotNearestEnemy(self, other, x + 48 * SkOf(self, obj_player, sk_player_dir), y);
    if (target == kNoOne) return;
    const double tx = SkOf(self, target, bv_x), ty = SkOf(self, target, bv_y);
    SkPut(self, sk_set_dir, Num(Call(self, other, fn_arctan2, Real(tx - x), Real(ty - y))) * kStoneDegrees);
    if (Lt(Num(Call(self, other, skf_point_distance, Real(x), Real(y), Real(tx), Real(ty))), 160))
        SkPut(self, sk_attack_on, 1);
}

void StoneShatter(CInstance* self, CInstance* other) {
    const double x = SkGet(self, bv_x), y = SkGet(self, bv_y);
    for (const double cate : {3.0, 3.0, 3.0, 1.0, 1.0, 1.0, 2.0}) {
        const double px = x + WpRandom(self, other, -8, 8);
        const double py = y + WpRandom(self, other, -8, 8);
        StoneDebris(self, other, px, py, cate);
    }
    WpDestroy(self, other);
}

} // namespace

void vsl_Object_stone_bullet_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stone_bullet_PreCreate_0");
    game::weapons::WpPreCreate(self, other);
}

void vsl_Object_stone_bullet_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stone_bullet_Create_0");
    SkPut(self, bv_image_alpha, 0);
    SkPut(self, sk_wake_out, 0);
    SkPut(self, sk_wake_speed, 0);
    SkPut(self, sk_attack, 0);
    SkPut(self, sk_des_anim, 0);
    SkPut(self, sk_serial_number, 0);
    Set(self, sk_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("collision_map")));
    SkPut(self, sk_jimen_mode, 0);
    if (StoneSolid(self, other)) {
        SkPut(self, bv_image_alpha, 1);
        SkPut(self, sk_jimen_mode, 1);
    }
    SkPut(self, sk_huwahuwa_span, 0);
    SkPut(self, sk_huwahuwa_round, 0);
    SkPut(self, sk_start_span, 1);
    SkPut(self, sk_start_x, SkGet(self, bv_x));
    SkPut(self, sk_start_y, SkGet(self, bv_y));
    SkPut(self, sk_attack_on, 0);
    SkPut(self, sk_set_dir, 0);
    SkPut(self, sk_attack_speed, 0);
    SkPut(self, sk_after_count, 0);
}

// Rises, waits for its release, then hovers or dashes and strikes.
void vsl_Object_stone_bullet_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_stone_bullet_Step_0");
    if (SkCastGate(self, other, sk_skill02, false)) return;
    if (Eq(SkGet(self, sk_wake_out), 0)) StoneRise(self, other);
    SkPut(self, bv_image_speed, 0);
    if (Le(SkGet(self, sk_wake_speed), 0) &&
        (Truthy(Get(self, sk_attack)) || !Truthy(GetOf(self, obj_player, sk_skill02))))
        SkPut(self, sk_wake_out, 1);
    if (Eq(SkGet(self, sk_wake_out), 0)) return;
    if (Eq(SkGet(self, sk_attack_on), 1))
        StoneDash(self, other);
    else
        StoneHover(self, other);
    game::spirit::ShotHitRow row;
    row.a = SkGet(self, bv_x);
    row.b = SkGet(self, bv_y);
    row.c = 16;
    row.weightA = 1.3;
    row.weightB = 1.5;
    row.atkPlus = false;
    row.attribute = 3;
    row.hitAction = game::spirit::ShotSpent;
    game::spirit::ShotHit(self, other, row);
    if (Eq(SkGet(self, sk_des_anim), 1)) StoneShatter(self, other);
}
