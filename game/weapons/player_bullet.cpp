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
    if (Eq(e[bigattack_mode], 0)) e[des_anim] = 1;
    e[bv_sprite_index] = kSwingHitSprite;
}

// A downward thrust in the big pose that hits while she is in the air
// throws her back up.
void SwingBounce(CInstance* self, CInstance*, int32_t) {
    Ev e(self, nullptr);
    const double dir_ = WpOf(self, obj_player, attack_dir);
    if (Eq(WpOf(self, obj_player, sw_pose), 2) && (Eq(dir_, 315) || Eq(dir_, 235) || Eq(dir_, 270)) &&
        Eq(WpOf(self, obj_player, ground_D), 2))
        e.of(obj_player)[gravity_C] = -9;
}

WeaponHitRow SwingRow(Ev& e) {
    WeaponHitRow row;
    row.marker = &attack_hit00;
    row.markerName = "attack_hit00";
    row.serial = e[serial_number];
    row.base = (WpOf(e.self, obj_player, atk_power) + WpOf(e.self, obj_player, sw_atk)) *
               WpOf(e.self, obj_gauge, atk_plus);
    row.element = global[attribute];
    row.extraAttribute = WpOf(e.self, obj_player, sw_extra_attri);
    row.shock = 10 - WpOf(e.self, obj_player, sw_speed);
    row.damageType = 1;
    row.preDamage = SwingPreDamage;
    row.postHit = SwingBounce;
    return row;
}

// The first step: the blade's radius, and the swing put out at it (the
// thrown sword instead turns its heading to its line of flight).
void SwingFirstStep(Ev& e) {
    const double rac = WpOf(e.self, obj_player, sw_reach_temp) - 36;
    e[s_rac] = rac;
    const double dir_ = e[dir];
    if (e[throw_mode]) {
        e[dir] = dir_ + 90;
        return;
    }
    e[bv_x] += sin360(e, dir_ + 90) * rac;
    e[bv_y] += cos360(e, dir_ + 90) * rac;
    e[bv_image_angle] = dir_;
}

void SwingAfterImage(Ev& e) {
    const int32_t e_ = e.create(e[bv_x], e[bv_y], e[bv_depth] + 1, obj_total_effect_ob);
    e.of(e_)[bv_sprite_index] = kThrownSprite;
    e.of(e_)[bv_image_index] = e[throw_image];
    e.of(e_)[i_speed] = 0;
    e.of(e_)[i_angle] = e[throw_rot_speed];
    e.of(e_)[bv_image_angle] = e[throw_angle];
    e.of(e_)[life] = 10;
    e.of(e_)[life_alpha] = 0.05;
    e.of(e_)[bv_image_alpha] = 0.5;
    e.of(e_)[notdestroy] = 1;
    e.of(e_)[set_dir] = e[dir];
    e.of(e_)[set_speed_down] = 0.1;
    e.of(e_)[set_speed] = e[throw_speed] * 0.5;
    e.of(e_)[bv_image_blend] = e.call(fn_make_colour_rgb, 123, 166, 255);
}

// Out at full speed, then slowing to the fastest return, homing in on her
// chest while coming back; caught when it touches her on the way back.
void SwingThrownFlight(Ev& e) {
    if (Gt(e[throw_life], 0)) {
        e[throw_life] -= 1;
    } else if (Gt(e[throw_speed], e[throw_back_speed])) {
        e[throw_speed] -= e[throw_speed_change];
    }
    if (Lt(e[throw_speed], 0)) {
        const double to = Num(e.call(fn_point_direction, e.of(obj_player)[bv_x],
                                     WpOf(e.self, obj_player, bv_y) - 32, e[bv_x], e[bv_y]));
        e[dir] = to + 90;
        if (IdOf(e.call(fn_collision_circle, e[bv_x], e[bv_y], 8, obj_player, 0, 0)) != kNoOne) WpDestroy(e);
    }
    const double dir_ = e[dir], speed = e[throw_speed];
    e[bv_x] += sin360(e, dir_) * speed;
    e[bv_y] += cos360(e, dir_) * speed;
    e[throw_angle] += e[throw_rot_speed];
    e[bv_image_angle] = double(e[throw_angle]);
    e[throw_effect] += 1;
    if (Ge(e[throw_effect], 1)) {
        e[throw_effect] = -5;
        SwingAfterImage(e);
    }
}

// With the wind gauge full, blades fly off the sword in its 6th and 10th steps.
void SwingWindBlades(Ev& e) {
    if (!Eq(WpOf(e.self, obj_gauge, dice_D), 2) || !Eq(global[attribute], 0)) return;
    const double count_ = e[count];
    double d = 0;
    if (Eq(count_, 5)) d = 35;
    if (Eq(count_, 9)) d = 45;
    if (d == 0) return;
    const double dir_ = e[dir];
    const double x = e[bv_x] + sin360(e, dir_ + 90) * d + random_range(e, -10, 10);
    const double y = e[bv_y] + cos360(e, dir_ + 90) * d + random_range(e, -10, 10);
    const int32_t e_ = e.create(x, y, e[bv_depth] - 5, obj_total_effect_ob);
    e.of(e_)[bv_sprite_index] = kWindBladeSprite;
    if (Eq(e[image_dir], 1)) {
        e.of(e_)[bv_image_angle] = dir_;
    } else {
        e.of(e_)[bv_image_angle] = dir_ - 180;
        e.of(e_)[bv_image_xscale] = -1;
    }
}

// Three lanes along the blade, 20 pixels apart sideways.
void SwingHitTest(Ev& e) {
    if (!Ge(e[count], 1) || !Eq(e[des_anim], 0)) return;
    const bool thrown = Truthy(e[throw_mode]);
    const double back = (thrown ? 40 : 60) + e[s_rac], front = thrown ? 20 : 40;
    const double dir_ = e[dir];
    const double ax = sin360(e, dir_ + 90), ay = cos360(e, dir_ + 90);
    const double sx = sin360(e, dir_), sy = cos360(e, dir_);
    const double x = e[bv_x], y = e[bv_y];
    const WeaponHitRow row = SwingRow(e);
    for (double w : {-20.0, 0.0, 20.0})
        WeaponHitSegment(e, x - ax * back + sx * w, y - ay * back + sy * w, x + ax * front + sx * w,
                         y + ay * front + sy * w, row);
}

// The swing keeps its place beside her as she moves; the big swing sweeps
// its arc over her, an ellipse pushed back at the start.
void SwingFollow(Ev& e) {
    const double ax = WpOf(e.self, obj_player, bv_x) + e[point_x];
    const double ay = WpOf(e.self, obj_player, bv_y) + e[point_y];
    const double rac = e[s_rac], count_ = e[count];
    if (e[bigattack_mode]) {
        const bool right = Eq(WpOf(e.self, obj_player_vision, bv_image_xscale), 1);
        const double a = right ? 150 - count_ * 18 : 30 + count_ * 18;
        const double push = (10 - count_) * 6.4;
        e[bv_x] = ax + sin360(e, a + 90) * rac + (right ? -push : push);
        e[bv_y] = ay + cos360(e, a + 90) * rac * 1.2;
        e[dir] = a;
        e[bv_image_angle] = a;
        return;
    }
    const double dir_ = e[dir];
    e[bv_x] = ax + sin360(e, dir_ + 90) * rac;
    e[bv_y] = ay + cos360(e, dir_ + 90) * rac;
}

} // namespace game::weapons::player_bullet

namespace game::weapons::player_bullet {

// Takes its anchor beside the heroine, its serial and the thrown sword's
// reach at the moment of the attack.
extern "C" void vsl_Object_player_bullet_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[dir] = 0;
    e[image_dir] = 1;
    e[count] = 0;
    e[s_rac] = 0;
    e[point_x] = e[bv_x] - WpOf(self, obj_player, bv_x);
    e[point_y] = e[bv_y] - WpOf(self, obj_player, bv_y);
    e[serial_number] = WpOf(self, obj_stage_task, count);
    e[des_anim] = 0;
    e[bigattack_mode] = 0;
    e[throw_mode] = 0;
    e[throw_image] = 0;
    e[throw_speed] = 7;
    e[throw_life] = WpOf(self, obj_player, sw_reach) * 0.0909090909090909;
    e[throw_back_speed] = -7;
    e[throw_speed_change] = 0.5;
    e[throw_angle] = 0;
    e[throw_rot_speed] = 30;
    e[throw_effect] = 0;
    e[watar_in] = 0;
}

// One step of the swing: place, fly or age, blades, the hit lanes, water,
// then follow her for the next step's test.
extern "C" void vsl_Object_player_bullet_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (WpPaused(e)) return;
    e[dir] = Num(e.script(vsl_Script_dir360, e[dir]));
    if (Eq(e[count], 0)) SwingFirstStep(e);
    const bool thrown = Truthy(e[throw_mode]);
    if (thrown) {
        SwingThrownFlight(e);
    } else if (Gt(e[count], 10)) {
        // The rest of the step still runs: the last test is made at count 11.
        WpDestroy(e);
    }
    SwingWindBlades(e);
    SwingHitTest(e);
    WpWater(e);
    if (!thrown) SwingFollow(e);
    e[count] += 1;
}

// Only the thrown sword is seen.
extern "C" void vsl_Object_player_bullet_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!e[throw_mode]) return;
    e.call(fn_draw_sprite_ext, kThrownSprite, e[throw_image], e[bv_x], e[bv_y], 1, 1, e[throw_angle],
           16777215, 1);
}

extern "C" void vsl_Object_player_bullet_PreCreate_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    WpPreCreate(e);
}

} // namespace game::weapons::player_bullet
