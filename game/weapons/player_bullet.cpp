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
#include "engine/ScriptObjects/CInstance.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::weapons::player_bullet {

constexpr double kSwingHitSprite = 404, kThrownSprite = 387, kWindBladeSprite = 32;

// Until its first hit a normal swing or a thrown sword looks for enemies;
// a big swing goes on. Either way it shows the hit sprite.
void PreDamage(Ev& e, int32_t) {
    if (Eq(e[bigattack_mode], 0)) e[des_anim] = 1;
    e[bv_sprite_index] = kSwingHitSprite;
}

// A downward thrust in the big pose that hits while she is in the air
// throws her back up.
void Bounce(Ev& e, int32_t) {
    const double swing = e.of(obj_player)[attack_dir];
    if (Eq(e.of(obj_player)[sw_pose], 2) && (Eq(swing, 315) || Eq(swing, 235) || Eq(swing, 270)) &&
        Eq(e.of(obj_player)[ground_D], 2))
        e.of(obj_player)[gravity_C] = -9;
}

WeaponHitRow Row(Ev& e) {
    WeaponHitRow row;
    row.marker = &attack_hit00;
    row.markerName = "attack_hit00";
    row.serial = e[serial_number];
    row.base = (e.of(obj_player)[atk_power] + e.of(obj_player)[sw_atk]) * e.of(obj_gauge)[atk_plus];
    row.element = global[attribute];
    row.extraAttribute = e.of(obj_player)[sw_extra_attri];
    row.shock = 10 - e.of(obj_player)[sw_speed];
    row.damageType = 1;
    row.preDamage = PreDamage;
    row.postHit = Bounce;
    return row;
}

// The first step: the blade's radius, and the swing put out at it (the
// thrown sword instead turns its heading to its line of flight).
void FirstStep(Ev& e) {
    const double rac = e.of(obj_player)[sw_reach_temp] - 36;
    e[s_rac] = rac;
    const double heading = e[dir];
    if (e[throw_mode]) {
        e[dir] = heading + 90;
        return;
    }
    e[bv_x] += sin360(e, heading + 90) * rac;
    e[bv_y] += cos360(e, heading + 90) * rac;
    e[bv_image_angle] = heading;
}

void AfterImage(Ev& e) {
    const int32_t image = e.create(e[bv_x], e[bv_y], e[bv_depth] + 1, obj_total_effect_ob);
    e.of(image)[bv_sprite_index] = kThrownSprite;
    e.of(image)[bv_image_index] = e[throw_image];
    e.of(image)[i_speed] = 0;
    e.of(image)[i_angle] = e[throw_rot_speed];
    e.of(image)[bv_image_angle] = e[throw_angle];
    e.of(image)[life] = 10;
    e.of(image)[life_alpha] = 0.05;
    e.of(image)[bv_image_alpha] = 0.5;
    e.of(image)[notdestroy] = 1;
    e.of(image)[set_dir] = e[dir];
    e.of(image)[set_speed_down] = 0.1;
    e.of(image)[set_speed] = e[throw_speed] * 0.5;
    e.of(image)[bv_image_blend] = e.call(fn_make_colour_rgb, 123, 166, 255);
}

// Out at full speed, then slowing to the fastest return, homing in on her
// chest while coming back; caught when it touches her on the way back.
void ThrownFlight(Ev& e) {
    if (Gt(e[throw_life], 0)) {
        e[throw_life] -= 1;
    } else if (Gt(e[throw_speed], e[throw_back_speed])) {
        e[throw_speed] -= e[throw_speed_change];
    }
    if (Lt(e[throw_speed], 0)) {
        const double to = Num(e.call(fn_point_direction, e.of(obj_player)[bv_x], e.of(obj_player)[bv_y] - 32,
                                     e[bv_x], e[bv_y]));
        e[dir] = to + 90;
        if (IdOf(e.call(fn_collision_circle, e[bv_x], e[bv_y], 8, obj_player, 0, 0)) != kNoOne)
            e.call(fn_instance_destroy);
    }
    const double heading = e[dir], speed = e[throw_speed];
    e[bv_x] += sin360(e, heading) * speed;
    e[bv_y] += cos360(e, heading) * speed;
    e[throw_angle] += e[throw_rot_speed];
    e[bv_image_angle] = double(e[throw_angle]);
    e[throw_effect] += 1;
    if (Ge(e[throw_effect], 1)) {
        e[throw_effect] = -5;
        AfterImage(e);
    }
}

// With the wind gauge full, blades fly off the sword in its 6th and 10th steps.
void WindBlades(Ev& e) {
    if (!Eq(e.of(obj_gauge)[dice_D], 2) || !Eq(global[attribute], 0)) return;
    const double steps = e[count];
    double d = 0;
    if (Eq(steps, 5)) d = 35;
    if (Eq(steps, 9)) d = 45;
    if (d == 0) return;
    const double heading = e[dir];
    const double x = e[bv_x] + sin360(e, heading + 90) * d + random_range(e, -10, 10);
    const double y = e[bv_y] + cos360(e, heading + 90) * d + random_range(e, -10, 10);
    const int32_t blade = e.create(x, y, e[bv_depth] - 5, obj_total_effect_ob);
    e.of(blade)[bv_sprite_index] = kWindBladeSprite;
    if (Eq(e[image_dir], 1)) {
        e.of(blade)[bv_image_angle] = heading;
    } else {
        e.of(blade)[bv_image_angle] = heading - 180;
        e.of(blade)[bv_image_xscale] = -1;
    }
}

// Three lanes along the blade, 20 pixels apart sideways.
void HitTest(Ev& e) {
    if (!Ge(e[count], 1) || !Eq(e[des_anim], 0)) return;
    const bool thrown = Truthy(e[throw_mode]);
    const double back = (thrown ? 40 : 60) + e[s_rac], front = thrown ? 20 : 40;
    const double heading = e[dir];
    const double ax = sin360(e, heading + 90), ay = cos360(e, heading + 90);
    const double sx = sin360(e, heading), sy = cos360(e, heading);
    const double x = e[bv_x], y = e[bv_y];
    const WeaponHitRow row = Row(e);
    for (double w : {-20.0, 0.0, 20.0})
        WeaponHitSegment(e, x - ax * back + sx * w, y - ay * back + sy * w, x + ax * front + sx * w,
                         y + ay * front + sy * w, row);
}

// The swing keeps its place beside her as she moves; the big swing sweeps
// its arc over her, an ellipse pushed back at the start.
void Follow(Ev& e) {
    const double ax = e.of(obj_player)[bv_x] + e[point_x];
    const double ay = e.of(obj_player)[bv_y] + e[point_y];
    const double rac = e[s_rac], steps = e[count];
    if (e[bigattack_mode]) {
        const bool right = Eq(e.of(obj_player_vision)[bv_image_xscale], 1);
        const double a = right ? 150 - steps * 18 : 30 + steps * 18;
        const double push = (10 - steps) * 6.4;
        e[bv_x] = ax + sin360(e, a + 90) * rac + (right ? -push : push);
        e[bv_y] = ay + cos360(e, a + 90) * rac * 1.2;
        e[dir] = a;
        e[bv_image_angle] = a;
        return;
    }
    const double heading = e[dir];
    e[bv_x] = ax + sin360(e, heading + 90) * rac;
    e[bv_y] = ay + cos360(e, heading + 90) * rac;
}

// Takes its anchor beside the heroine, its serial and the thrown sword's
// reach at the moment of the attack.
extern "C" void vsl_Object_player_bullet_Create_0(CInstance* self, CInstance*) {
    Event e(self, nullptr, __func__);
    e[dir] = 0;
    e[image_dir] = 1;
    Zero(e, {&count, &s_rac});
    e[point_x] = e[bv_x] - e.of(obj_player)[bv_x];
    e[point_y] = e[bv_y] - e.of(obj_player)[bv_y];
    e[serial_number] = double(e.of(obj_stage_task)[count]);
    Zero(e, {&des_anim, &bigattack_mode, &throw_mode, &throw_image});
    e[throw_speed] = 7;
    e[throw_life] = e.of(obj_player)[sw_reach] * 0.0909090909090909;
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
    if (e.script(vsl_Script_pause_code)) return;
    e[dir] = Num(e.script(vsl_Script_dir360, e[dir]));
    if (Eq(e[count], 0)) FirstStep(e);
    const bool thrown = Truthy(e[throw_mode]);
    if (thrown) {
        ThrownFlight(e);
    } else if (Gt(e[count], 10)) {
        // The rest of the step still runs: the last test is made at count 11.
        e.call(fn_instance_destroy);
    }
    WindBlades(e);
    HitTest(e);
    WpWater(e);
    if (!thrown) Follow(e);
    e[count] += 1;
}

// Only the thrown sword is seen.
extern "C" void vsl_Object_player_bullet_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (!e[throw_mode]) return;
    e.call(fn_draw_sprite_ext, kThrownSprite, e[throw_image], e[bv_x], e[bv_y], 1, 1, e[throw_angle],
           16777215, 1);
}

KK_EVENT_OF(player_bullet, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::weapons::player_bullet
