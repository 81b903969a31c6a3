// wisp_bullet, one of the eight wisps of the wisp skill: it circles the
// heroine on a shrinking, quickening ring through the pause of its cast,
// leaves along its tangent after 60 steps, speeds up to 7, turns 5 degrees
// a step towards the enemy it last found (a search every sixth step), and
// ends in a small burst on its first hit, or silently 32 pixels out of view.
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

constexpr double kWispTrailA = 159, kWispTrailB = 161, kWispBurst = 162;
// The game's own degrees-per-radian factor.
constexpr double kWispDegrees = 57.324840764;

// The ring: fade in, place on the ring, shrink it, turn it, launch at 60.
void WispCircle(CInstance* self, CInstance* other) {
    SkAdd(self, sk_wake_count, 1);
    if (Lt(SkGet(self, sk_alpha), 1)) SkAdd(self, sk_alpha, 0.1);
    const double a = SkGet(self, sk_wake_rot_angle) + SkGet(self, sk_rot_count) * 3;
    const double span = SkGet(self, sk_wake_rot_span);
    SkPut(self, sk_temp_x, SkOf(self, obj_player, bv_x) + WpSin360(self, other, a) * span);
    SkPut(self, sk_temp_y, SkOf(self, obj_player, bv_y) - 37 + WpCos360(self, other, a) * span);
    const double count = SkGet(self, sk_wake_count);
    SkPut(self, sk_wake_rot_span, 96 - WpSin360(self, other, count * 1.5) * 48);
    double r = count - 15;
    if (Lt(r, 0)) r = 0;
    SkAdd(self, sk_rot_count, 1 + WpSin360(self, other, r * 4) * 2);
    if (Ge(count, 60)) {
        SkPut(self, sk_wake_out, 1);
        SkPut(self, sk_move_speed, 4);
        SkPut(self, sk_move_dir, a + 90);
        SkPut(self, sk_destination_dir, a + 90);
    }
    const double d = Num(CallScript(vsl_Script_dir360, self, other, Real(a)));
    SkPut(self, sk_image_dir, Ge(d, 90) && Lt(d, 270) ? -1 : 1);
}

// The search from the point 160 ahead of where the wisp stood.
void WispSearch(CInstance* self, CInstance* other) {
    const double dir = SkGet(self, sk_move_dir), x = SkGet(self, bv_x), y = SkGet(self, bv_y);
    const int32_t target = game::spirit::ShotNearestEnemy(self, other, x + WpSin360(self, other, dir) * 160,
                                                          y + WpCos360(self, other, dir) * 160);
    if (target == kNoOne) return;
    const ScriptValue at = Call(self, other, fn_arctan2, Real(SkOf(self, target, bv_x) - x),
                                Real(SkOf(self, target, bv_y) - y));
    SkPut(self, sk_destination_dir, Num(at) * kWispDegrees);
}

void WispFly(CInstance* self, CInstance* other) {
    SkAdd(self, sk_homing_search, 1);
    const double dir = SkGet(self, sk_move_dir);
    SkPut(self, sk_image_dir, Lt(Num(CallScript(vsl_Script_dir360, self, other, Real(dir))), 180) ? 1 : -1);
    SkAdd(self, sk_temp_x, WpSin360(self, other, dir) * SkGet(self, sk_move_speed));
    SkAdd(self, sk_temp_y, WpCos360(self, other, dir) * SkGet(self, sk_move_speed));
    if (Ge(SkGet(self, sk_homing_search), 1)) {
        SkPut(self, sk_homing_search, -5);
        WispSearch(self, other);
    }
    SkPut(self, sk_move_dir,
          Num(CallScript(vsl_Script_homing_first360, self, other, Get(self, sk_move_dir),
                         Get(self, sk_destination_dir), Real(5))));
    if (Truthy(CallScript(vsl_Script_frameout, self, other, Real(32), Real(32)))) WpDestroy(self, other);
    if (Lt(SkGet(self, sk_move_speed), 7)) SkAdd(self, sk_move_speed, 0.05);
}

void WispTrail(CInstance* self, CInstance* other) {
    SkAdd(self, sk_effect_count, 1);
    if (!Ge(SkGet(self, sk_effect_count), 5)) return;
    SkPut(self, sk_effect_count, 0);
    const double k = std::floor(WpRandom(self, other, 0, 2.9));
    const double x = SkGet(self, bv_x) + WpRandom(self, other, -16, 16);
    const double y = SkGet(self, bv_y) + WpRandom(self, other, -16, 16);
    const int32_t trail = WpCreate(self, other, x, y, SkGet(self, bv_depth) + 10, obj_total_effect_ob);
    SetOf(trail, bv_sprite_index, Real(Lt(k, 2) ? kWispTrailA : kWispTrailB));
    if (Truthy(GetOf(self, obj_player, sk_skill_stop))) SetOf(trail, sk_not_stop, Real(1));
}

} // namespace

void vsl_Object_wisp_bullet_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_wisp_bullet_PreCreate_0");
    game::weapons::WpPreCreate(self, other);
}

void vsl_Object_wisp_bullet_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_wisp_bullet_Create_0");
    SkPut(self, sk_alpha, 0);
    SkPut(self, bv_image_alpha, 0);
    SkPut(self, sk_move_dir, 0);
    SkPut(self, sk_move_speed, 0);
    SkPut(self, sk_wake_out, 0);
    SkPut(self, sk_wake_count, 0);
    SkPut(self, sk_rot_count, 0);
    SkPut(self, sk_wake_rot_span, 96);
    SkPut(self, sk_wake_rot_angle, 0);
    SkPut(self, sk_temp_x, SkGet(self, bv_x));
    SkPut(self, sk_temp_y, SkGet(self, bv_y));
    SkPut(self, sk_image_dir, 1);
    SkPut(self, sk_destination_dir, 0);
    SkPut(self, sk_des_anim, 0);
    SkPut(self, sk_effect_count, 0);
    SkPut(self, sk_homing_search, 0);
    (void)other;
}

// Circles, then flies and strikes; moves through its own cast's pause only.
void vsl_Object_wisp_bullet_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_wisp_bullet_Step_0");
    if (SkCastGate(self, other, sk_skill00, true)) return;
    if (Eq(SkGet(self, sk_wake_out), 0)) WispCircle(self, other);
    if (Eq(SkGet(self, sk_wake_out), 1)) WispFly(self, other);
    SkPut(self, bv_x, SkGet(self, sk_temp_x));
    SkPut(self, bv_y, SkGet(self, sk_temp_y));
    SkPut(self, bv_image_alpha, SkGet(self, sk_alpha));
    SkPut(self, bv_image_xscale, SkGet(self, sk_image_dir));
    WispTrail(self, other);
    if (Eq(SkGet(self, sk_wake_out), 1)) {
        game::spirit::ShotHitRow row;
        row.a = SkGet(self, bv_x);
        row.b = SkGet(self, bv_y);
        row.c = 16;
        row.weightA = 0.5;
        row.weightB = 1.5;
        row.atkPlus = false;
        row.attribute = 5;
        row.hitAction = game::spirit::ShotSpent;
        game::spirit::ShotHit(self, other, row);
    }
    if (Eq(SkGet(self, sk_des_anim), 1)) {
        const int32_t burst =
            WpCreate(self, other, SkGet(self, bv_x), SkGet(self, bv_y), SkGet(self, bv_depth), obj_total_effect_ob);
        SetOf(burst, bv_sprite_index, Real(kWispBurst));
        WpDestroy(self, other);
    }
}
