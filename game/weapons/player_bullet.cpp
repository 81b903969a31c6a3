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

namespace game::weapons::player_bullet {

using namespace game::scripts;
using namespace game::weapons;

constexpr double kSwingHitSprite = 404, kThrownSprite = 387, kWindBladeSprite = 32;

// Until its first hit a normal swing or a thrown sword looks for enemies;
// a big swing goes on. Either way it shows the hit sprite.
void SwingPreDamage(CInstance* self, CInstance*, int32_t) {
    Ev e(self, nullptr);
    if (Eq(e[wp_bigattack_mode], 0)) e[wp_des_anim] = 1;
    e[bv_sprite_index] = kSwingHitSprite;
}

// A downward thrust in the big pose that hits while she is in the air
// throws her back up.
void SwingBounce(CInstance* self, CInstance*, int32_t) {
    Ev e(self, nullptr);
    const double dir = WpOf(self, obj_player, wp_attack_dir);
    if (Eq(WpOf(self, obj_player, wp_sw_pose), 2) && (Eq(dir, 315) || Eq(dir, 235) || Eq(dir, 270)) &&
        Eq(WpOf(self, obj_player, wp_ground_D), 2))
        e.of(obj_player)[wp_gravity_C] = -9;
}

WeaponHitRow SwingRow(Ev& e) {
    WeaponHitRow row;
    row.marker = &wp_attack_hit00;
    row.markerName = "attack_hit00";
    row.serial = e[wp_serial_number];
    row.base = (WpOf(e.self, obj_player, wp_atk_power) + WpOf(e.self, obj_player, wp_sw_atk)) *
               WpOf(e.self, obj_gauge, wp_atk_plus);
    row.element = global[wp_attribute];
    row.extraAttribute = WpOf(e.self, obj_player, wp_sw_extra_attri);
    row.shock = 10 - WpOf(e.self, obj_player, wp_sw_speed);
    row.damageType = 1;
    row.preDamage = SwingPreDamage;
    row.postHit = SwingBounce;
    return row;
}

// The first step: the blade's radius, and the swing put out at it (the
// thrown sword instead turns its heading to its line of flight).
void SwingFirstStep(Ev& e) {
    const double rac = WpOf(e.self, obj_player, wp_sw_reach_temp) - 36;
    e[wp_s_rac] = rac;
    const double dir = e[wp_dir];
    if (e[wp_throw_mode]) {
        e[wp_dir] = dir + 90;
        return;
    }
    e[bv_x] += sin360(e, dir + 90) * rac;
    e[bv_y] += cos360(e, dir + 90) * rac;
    e[bv_image_angle] = dir;
}

void SwingAfterImage(Ev& e) {
    const int32_t e_ = e.create(e[bv_x], e[bv_y], e[bv_depth] + 1, obj_total_effect_ob);
    e.of(e_)[bv_sprite_index] = kThrownSprite;
    e.of(e_)[bv_image_index] = e[wp_throw_image];
    e.of(e_)[wp_i_speed] = 0;
    e.of(e_)[wp_i_angle] = e[wp_throw_rot_speed];
    e.of(e_)[bv_image_angle] = e[wp_throw_angle];
    e.of(e_)[wp_life] = 10;
    e.of(e_)[wp_life_alpha] = 0.05;
    e.of(e_)[bv_image_alpha] = 0.5;
    e.of(e_)[wp_notdestroy] = 1;
    e.of(e_)[wp_set_dir] = e[wp_dir];
    e.of(e_)[wp_set_speed_down] = 0.1;
    e.of(e_)[wp_set_speed] = e[wp_throw_speed] * 0.5;
    e.of(e_)[bv_image_blend] = e.call(fn_make_colour_rgb, 123, 166, 255);
}

// Out at full speed, then slowing to the fastest return, homing in on her
// chest while coming back; caught when it touches her on the way back.
void SwingThrownFlight(Ev& e) {
    if (Gt(e[wp_throw_life], 0)) {
        e[wp_throw_life] -= 1;
    } else if (Gt(e[wp_throw_speed], e[wp_throw_back_speed])) {
        e[wp_throw_speed] -= e[wp_throw_speed_change];
    }
    if (Lt(e[wp_throw_speed], 0)) {
        const double to = Num(e.call(fn_point_direction, e.of(obj_player)[bv_x],
                                     WpOf(e.self, obj_player, bv_y) - 32, e[bv_x], e[bv_y]));
        e[wp_dir] = to + 90;
        if (IdOf(e.call(fn_collision_circle, e[bv_x], e[bv_y], 8, obj_player, 0, 0)) != kNoOne) WpDestroy(e);
    }
    const double dir = e[wp_dir], speed = e[wp_throw_speed];
    e[bv_x] += sin360(e, dir) * speed;
    e[bv_y] += cos360(e, dir) * speed;
    e[wp_throw_angle] += e[wp_throw_rot_speed];
    e[bv_image_angle] = double(e[wp_throw_angle]);
    e[wp_throw_effect] += 1;
    if (Ge(e[wp_throw_effect], 1)) {
        e[wp_throw_effect] = -5;
        SwingAfterImage(e);
    }
}

// With the wind gauge full, blades fly off the sword in its 6th and 10th steps.
void SwingWindBlades(Ev& e) {
    if (!Eq(WpOf(e.self, obj_gauge, wp_dice_D), 2) || !Eq(global[wp_attribute], 0)) return;
    const double count = e[wp_count];
    double d = 0;
    if (Eq(count, 5)) d = 35;
    if (Eq(count, 9)) d = 45;
    if (d == 0) return;
    const double dir = e[wp_dir];
    const double x = e[bv_x] + sin360(e, dir + 90) * d + random_range(e, -10, 10);
    const double y = e[bv_y] + cos360(e, dir + 90) * d + random_range(e, -10, 10);
    const int32_t e_ = e.create(x, y, e[bv_depth] - 5, obj_total_effect_ob);
    e.of(e_)[bv_sprite_index] = kWindBladeSprite;
    if (Eq(e[wp_image_dir], 1)) {
        e.of(e_)[bv_image_angle] = dir;
    } else {
        e.of(e_)[bv_image_angle] = dir - 180;
        e.of(e_)[bv_image_xscale] = -1;
    }
}

// Three lanes along the blade, 20 pixels apart sideways.
void SwingHitTest(Ev& e) {
    if (!Ge(e[wp_count], 1) || !Eq(e[wp_des_anim], 0)) return;
    const bool thrown = Truthy(e[wp_throw_mode]);
    const double back = (thrown ? 40 : 60) + e[wp_s_rac], front = thrown ? 20 : 40;
    const double dir = e[wp_dir];
    const double ax = sin360(e, dir + 90), ay = cos360(e, dir + 90);
    const double sx = sin360(e, dir), sy = cos360(e, dir);
    const double x = e[bv_x], y = e[bv_y];
    const WeaponHitRow row = SwingRow(e);
    for (double w : {-20.0, 0.0, 20.0})
        WeaponHitSegment(e, x - ax * back + sx * w, y - ay * back + sy * w, x + ax * front + sx * w,
                         y + ay * front + sy * w, row);
}

// The swing keeps its place beside her as she moves; the big swing sweeps
// its arc over her, an ellipse pushed back at the start.
void SwingFollow(Ev& e) {
    const double ax = WpOf(e.self, obj_player, bv_x) + e[wp_point_x];
    const double ay = WpOf(e.self, obj_player, bv_y) + e[wp_point_y];
    const double rac = e[wp_s_rac], count = e[wp_count];
    if (e[wp_bigattack_mode]) {
        const bool right = Eq(WpOf(e.self, obj_player_vision, bv_image_xscale), 1);
        const double a = right ? 150 - count * 18 : 30 + count * 18;
        const double push = (10 - count) * 6.4;
        e[bv_x] = ax + sin360(e, a + 90) * rac + (right ? -push : push);
        e[bv_y] = ay + cos360(e, a + 90) * rac * 1.2;
        e[wp_dir] = a;
        e[bv_image_angle] = a;
        return;
    }
    const double dir = e[wp_dir];
    e[bv_x] = ax + sin360(e, dir + 90) * rac;
    e[bv_y] = ay + cos360(e, dir + 90) * rac;
}

} // namespace game::weapons::player_bullet

// Takes its anchor beside the heroine, its serial and the thrown sword's
// reach at the moment of the attack.
void vsl_Object_player_bullet_Create_0(CInstance* self, CInstance*) {
    using namespace game::weapons::player_bullet;
    CFrame frame(__func__);
    Ev e(self, nullptr);
    e[wp_dir] = 0;
    e[wp_image_dir] = 1;
    e[wp_count] = 0;
    e[wp_s_rac] = 0;
    e[wp_point_x] = e[bv_x] - WpOf(self, obj_player, bv_x);
    e[wp_point_y] = e[bv_y] - WpOf(self, obj_player, bv_y);
    e[wp_serial_number] = WpOf(self, obj_stage_task, wp_count);
    e[wp_des_anim] = 0;
    e[wp_bigattack_mode] = 0;
    e[wp_throw_mode] = 0;
    e[wp_throw_image] = 0;
    e[wp_throw_speed] = 7;
    e[wp_throw_life] = WpOf(self, obj_player, wp_sw_reach) * 0.0909090909090909;
    e[wp_throw_back_speed] = -7;
    e[wp_throw_speed_change] = 0.5;
    e[wp_throw_angle] = 0;
    e[wp_throw_rot_speed] = 30;
    e[wp_throw_effect] = 0;
    e[wp_watar_in] = 0;
}

// One step of the swing: place, fly or age, blades, the hit lanes, water,
// then follow her for the next step's test.
void vsl_Object_player_bullet_Step_0(CInstance* self, CInstance* other) {
    using namespace game::weapons::player_bullet;
    CFrame frame(__func__);
    Ev e(self, other);
    if (WpPaused(e)) return;
    e[wp_dir] = Num(e.script(vsl_Script_dir360, e[wp_dir]));
    if (Eq(e[wp_count], 0)) SwingFirstStep(e);
    const bool thrown = Truthy(e[wp_throw_mode]);
    if (thrown) {
        SwingThrownFlight(e);
    } else if (Gt(e[wp_count], 10)) {
        // The rest of the step still runs: the last test is made at count 11.
        WpDestroy(e);
    }
    SwingWindBlades(e);
    SwingHitTest(e);
    WpWater(e);
    if (!thrown) SwingFollow(e);
    e[wp_count] += 1;
}

// Only the thrown sword is seen.
void vsl_Object_player_bullet_Draw_0(CInstance* self, CInstance* other) {
    using namespace game::weapons::player_bullet;
    CFrame frame(__func__);
    Ev e(self, other);
    if (!e[wp_throw_mode]) return;
    e.call(fn_draw_sprite_ext, kThrownSprite, e[wp_throw_image], e[bv_x], e[bv_y], 1, 1, e[wp_throw_angle],
           16777215, 1);
}

void vsl_Object_player_bullet_PreCreate_0(CInstance* self, CInstance* other) {
    using namespace game::weapons::player_bullet;
    CFrame frame(__func__);
    Ev e(self, other);
    WpPreCreate(e);
}
