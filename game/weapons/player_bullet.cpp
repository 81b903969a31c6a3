// player_bullet, the heroine's sword swing. Her sword attack creates it
// beside her and sets its direction and form:
//   - the normal swing rides along at the sword's reach for eleven steps,
//     testing three lanes along the blade until its first hit in view;
//   - the big swing (`bigattack_mode`) sweeps a half circle over her head,
//     18 degrees a step, hitting every enemy it crosses once;
//   - the thrown sword (`throw_mode`) spins out, slows, turns and homes back
//     to her chest, leaving bluish after-images; the only form drawn.
// Every hit goes through the weapon hit resolution with the sword's row;
// one swing hits an enemy once (the `attack_hit00` marker holds the swing's
// serial, the stage controller's step count at its creation).
#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::weapons;

namespace {

constexpr double kSwingHitSprite = 404, kThrownSprite = 387, kWindBladeSprite = 32;

// Until its first hit a normal swing or a thrown sword looks for enemies;
// a big swing goes on. Either way it shows the hit sprite.
void SwingPreDamage(CInstance* self, CInstance*, int32_t) {
    if (Eq(WpGet(self, wp_bigattack_mode), 0)) WpPut(self, wp_des_anim, 1);
    WpPut(self, bv_sprite_index, kSwingHitSprite);
}

// A downward thrust in the big pose that hits while she is in the air
// throws her back up.
void SwingBounce(CInstance* self, CInstance*, int32_t) {
    const double dir = WpOf(self, obj_player, wp_attack_dir);
    if (Eq(WpOf(self, obj_player, wp_sw_pose), 2) && (Eq(dir, 315) || Eq(dir, 235) || Eq(dir, 270)) &&
        Eq(WpOf(self, obj_player, wp_ground_D), 2))
        SetOf(obj_player, wp_gravity_C, Real(-9));
}

WeaponHitRow SwingRow(CInstance* self) {
    WeaponHitRow row;
    row.marker = &wp_attack_hit00;
    row.markerName = "attack_hit00";
    row.serial = WpGet(self, wp_serial_number);
    row.base = (WpOf(self, obj_player, wp_atk_power) + WpOf(self, obj_player, wp_sw_atk)) *
               WpOf(self, obj_gauge, wp_atk_plus);
    row.element = NumGlobal(wp_attribute);
    row.extraAttribute = WpOf(self, obj_player, wp_sw_extra_attri);
    row.shock = 10 - WpOf(self, obj_player, wp_sw_speed);
    row.damageType = 1;
    row.preDamage = SwingPreDamage;
    row.postHit = SwingBounce;
    return row;
}

// The first step: the blade's radius, and the swing put out at it (the
// thrown sword instead turns its heading to its line of flight).
void SwingFirstStep(CInstance* self, CInstance* other) {
    const double rac = WpOf(self, obj_player, wp_sw_reach_temp) - 36;
    WpPut(self, wp_s_rac, rac);
    const double dir = WpGet(self, wp_dir);
    if (Truthy(Get(self, wp_throw_mode))) {
        WpPut(self, wp_dir, dir + 90);
        return;
    }
    WpPut(self, bv_x, WpGet(self, bv_x) + WpSin360(self, other, dir + 90) * rac);
    WpPut(self, bv_y, WpGet(self, bv_y) + WpCos360(self, other, dir + 90) * rac);
    WpPut(self, bv_image_angle, dir);
}

void SwingAfterImage(CInstance* self, CInstance* other) {
    const int32_t e = WpCreate(self, other, WpGet(self, bv_x), WpGet(self, bv_y), WpGet(self, bv_depth) + 1,
                               obj_total_effect_ob);
    SetOf(e, bv_sprite_index, Real(kThrownSprite));
    SetOf(e, bv_image_index, Get(self, wp_throw_image));
    SetOf(e, wp_i_speed, Real(0));
    SetOf(e, wp_i_angle, Get(self, wp_throw_rot_speed));
    SetOf(e, bv_image_angle, Get(self, wp_throw_angle));
    SetOf(e, wp_life, Real(10));
    SetOf(e, wp_life_alpha, Real(0.05));
    SetOf(e, bv_image_alpha, Real(0.5));
    SetOf(e, wp_notdestroy, Real(1));
    SetOf(e, wp_set_dir, Get(self, wp_dir));
    SetOf(e, wp_set_speed_down, Real(0.1));
    SetOf(e, wp_set_speed, Real(WpGet(self, wp_throw_speed) * 0.5));
    SetOf(e, bv_image_blend, Call(self, other, fn_make_colour_rgb, Real(123), Real(166), Real(255)));
}

// Out at full speed, then slowing to the fastest return, homing in on her
// chest while coming back; caught when it touches her on the way back.
void SwingThrownFlight(CInstance* self, CInstance* other) {
    if (Gt(WpGet(self, wp_throw_life), 0)) {
        WpPut(self, wp_throw_life, WpGet(self, wp_throw_life) - 1);
    } else if (Gt(WpGet(self, wp_throw_speed), WpGet(self, wp_throw_back_speed))) {
        WpPut(self, wp_throw_speed, WpGet(self, wp_throw_speed) - WpGet(self, wp_throw_speed_change));
    }
    if (Lt(WpGet(self, wp_throw_speed), 0)) {
        const double to = Num(Call(self, other, fn_point_direction, GetOf(self, obj_player, bv_x),
                                   Real(WpOf(self, obj_player, bv_y) - 32), Get(self, bv_x), Get(self, bv_y)));
        WpPut(self, wp_dir, to + 90);
        if (IdOf(Call(self, other, fn_collision_circle, Get(self, bv_x), Get(self, bv_y), Real(8), Real(obj_player),
                      Real(0), Real(0))) != kNoOne)
            WpDestroy(self, other);
    }
    const double dir = WpGet(self, wp_dir), speed = WpGet(self, wp_throw_speed);
    WpPut(self, bv_x, WpGet(self, bv_x) + WpSin360(self, other, dir) * speed);
    WpPut(self, bv_y, WpGet(self, bv_y) + WpCos360(self, other, dir) * speed);
    WpPut(self, wp_throw_angle, WpGet(self, wp_throw_angle) + WpGet(self, wp_throw_rot_speed));
    WpPut(self, bv_image_angle, WpGet(self, wp_throw_angle));
    WpPut(self, wp_throw_effect, WpGet(self, wp_throw_effect) + 1);
    if (Ge(WpGet(self, wp_throw_effect), 1)) {
        WpPut(self, wp_throw_effect, -5);
        SwingAfterImage(self, other);
    }
}

// With the wind gauge full, blades fly off the sword in its 6th and 10th steps.
void SwingWindBlades(CInstance* self, CInstance* other) {
    if (!Eq(WpOf(self, obj_gauge, wp_dice_D), 2) || !Eq(NumGlobal(wp_attribute), 0)) return;
    const double count = WpGet(self, wp_count);
    double d = 0;
    if (Eq(count, 5)) d = 35;
    if (Eq(count, 9)) d = 45;
    if (d == 0) return;
    const double dir = WpGet(self, wp_dir);
    const double x = WpGet(self, bv_x) + WpSin360(self, other, dir + 90) * d + WpRandom(self, other, -10, 10);
    const double y = WpGet(self, bv_y) + WpCos360(self, other, dir + 90) * d + WpRandom(self, other, -10, 10);
    const int32_t e = WpCreate(self, other, x, y, WpGet(self, bv_depth) - 5, obj_total_effect_ob);
    SetOf(e, bv_sprite_index, Real(kWindBladeSprite));
    if (Eq(WpGet(self, wp_image_dir), 1)) {
        SetOf(e, bv_image_angle, Real(dir));
    } else {
        SetOf(e, bv_image_angle, Real(dir - 180));
        SetOf(e, bv_image_xscale, Real(-1));
    }
}

// Three lanes along the blade, 20 pixels apart sideways.
void SwingHitTest(CInstance* self, CInstance* other) {
    if (!Ge(WpGet(self, wp_count), 1) || !Eq(WpGet(self, wp_des_anim), 0)) return;
    const bool thrown = Truthy(Get(self, wp_throw_mode));
    const double back = (thrown ? 40 : 60) + WpGet(self, wp_s_rac), front = thrown ? 20 : 40;
    const double dir = WpGet(self, wp_dir);
    const double ax = WpSin360(self, other, dir + 90), ay = WpCos360(self, other, dir + 90);
    const double sx = WpSin360(self, other, dir), sy = WpCos360(self, other, dir);
    const double x = WpGet(self, bv_x), y = WpGet(self, bv_y);
    const WeaponHitRow row = SwingRow(self);
    for (double w : {-20.0, 0.0, 20.0})
        WeaponHitSegment(self, other, x - ax * back + sx * w, y - ay * back + sy * w, x + ax * front + sx * w,
                         y + ay * front + sy * w, row);
}

// The swing keeps its place beside her as she moves; the big swing sweeps
// its arc over her, an ellipse pushed back at the start.
void SwingFollow(CInstance* self, CInstance* other) {
    const double ax = WpOf(self, obj_player, bv_x) + WpGet(self, wp_point_x);
    const double ay = WpOf(self, obj_player, bv_y) + WpGet(self, wp_point_y);
    const double rac = WpGet(self, wp_s_rac), count = WpGet(self, wp_count);
    if (Truthy(Get(self, wp_bigattack_mode))) {
        const bool right = Eq(WpOf(self, obj_player_vision, bv_image_xscale), 1);
        const double a = right ? 150 - count * 18 : 30 + count * 18;
        const double push = (10 - count) * 6.4;
        WpPut(self, bv_x, ax + WpSin360(self, other, a + 90) * rac + (right ? -push : push));
        WpPut(self, bv_y, ay + WpCos360(self, other, a + 90) * rac * 1.2);
        WpPut(self, wp_dir, a);
        WpPut(self, bv_image_angle, a);
        return;
    }
    const double dir = WpGet(self, wp_dir);
    WpPut(self, bv_x, ax + WpSin360(self, other, dir + 90) * rac);
    WpPut(self, bv_y, ay + WpCos360(self, other, dir + 90) * rac);
}

} // namespace

// Takes its anchor beside the heroine, its serial and the thrown sword's
// reach at the moment of the attack.
void vsl_Object_player_bullet_Create_0(CInstance* self, CInstance*) {
    CFrame frame("vsl_Object_player_bullet_Create_0");
    WpPut(self, wp_dir, 0);
    WpPut(self, wp_image_dir, 1);
    WpPut(self, wp_count, 0);
    WpPut(self, wp_s_rac, 0);
    WpPut(self, wp_point_x, WpGet(self, bv_x) - WpOf(self, obj_player, bv_x));
    WpPut(self, wp_point_y, WpGet(self, bv_y) - WpOf(self, obj_player, bv_y));
    WpPut(self, wp_serial_number, WpOf(self, obj_stage_task, wp_count));
    WpPut(self, wp_des_anim, 0);
    WpPut(self, wp_bigattack_mode, 0);
    WpPut(self, wp_throw_mode, 0);
    WpPut(self, wp_throw_image, 0);
    WpPut(self, wp_throw_speed, 7);
    WpPut(self, wp_throw_life, WpOf(self, obj_player, wp_sw_reach) * 0.0909090909090909);
    WpPut(self, wp_throw_back_speed, -7);
    WpPut(self, wp_throw_speed_change, 0.5);
    WpPut(self, wp_throw_angle, 0);
    WpPut(self, wp_throw_rot_speed, 30);
    WpPut(self, wp_throw_effect, 0);
    WpPut(self, wp_watar_in, 0);
}

// One step of the swing: place, fly or age, blades, the hit lanes, water,
// then follow her for the next step's test.
void vsl_Object_player_bullet_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_Step_0");
    if (WpPaused(self, other)) return;
    WpPut(self, wp_dir, Num(CallScript(vsl_Script_dir360, self, other, Get(self, wp_dir))));
    if (Eq(WpGet(self, wp_count), 0)) SwingFirstStep(self, other);
    const bool thrown = Truthy(Get(self, wp_throw_mode));
    if (thrown) {
        SwingThrownFlight(self, other);
    } else if (Gt(WpGet(self, wp_count), 10)) {
        // The rest of the step still runs: the last test is made at count 11.
        WpDestroy(self, other);
    }
    SwingWindBlades(self, other);
    SwingHitTest(self, other);
    WpWater(self, other);
    if (!thrown) SwingFollow(self, other);
    WpPut(self, wp_count, WpGet(self, wp_count) + 1);
}

// Only the thrown sword is seen.
void vsl_Object_player_bullet_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_Draw_0");
    if (!Truthy(Get(self, wp_throw_mode))) return;
    Call(self, other, fn_draw_sprite_ext, Real(kThrownSprite), Get(self, wp_throw_image), Get(self, bv_x),
         Get(self, bv_y), Real(1), Real(1), Get(self, wp_throw_angle), Real(16777215), Real(1));
}

void vsl_Object_player_bullet_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_player_bullet_PreCreate_0");
    WpPreCreate(self, other);
}
