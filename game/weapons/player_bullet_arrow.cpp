// player_bullet_arrow, the straight bow arrow. It flies at a fixed angle
// (0 right, 90 up) and speed, hurts every enemy in its small circle in the
// step of contact, then stands and plays its impact before it is gone.
// Where it meets a wall with a front tile it backs out and bounces off
// like a mirror (`bound` 1) or lodges as a stuck knife (`bound` 0); a wall
// it cannot back out of, or any wall in its breaking phase, leaves a
// falling knife. It splashes water, leaves a trail of sparks and is gone
// 48 pixels outside the view.
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/weapons/thrown_blade.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::weapons::player_bullet_arrow {

constexpr double kDegToRad = 0.0174532925, kSprite = 30, kImpactSprite = 404;

game::Var onetime_anim_speed("onetime_anim_speed"), the_world_collision("the_world_collision"),
    second_jump_mode("second_jump_mode"), second_jump_count("second_jump_count"),
    loop_audio_66("loop_audio_66");

// The course's unit step along `dir`.
double Dx(Ev& e) {
    return std::sin((e[dir] + 90) * kDegToRad);
}
double Dy(Ev& e) {
    return std::cos((e[dir] + 90) * kDegToRad);
}

void HitFeedback(Ev& e, int32_t enemy) {
    BladeFeedback(e, enemy, e.of(obj_player)[atk_power]);
}
void Struck(Ev& e, int32_t) {
    e[des_anim] = 1;
    e[bv_sprite_index] = kImpactSprite;
}

void Hits(Ev& e) {
    if (!Eq(e[des_anim], 0) || e.of(obj_player)[pause_]) return;
    WeaponHitRow row = BladeRow(e, 1, 1, HitFeedback);
    row.preDamage = Struck;
    WeaponHitCircle(e, e[bv_x], e[bv_y], 16 + e[the_world_collision], row);
}

// The mirror bounce off the surface line its two side probes measure.
void Bounce(Ev& e) {
    const double heading = e[dir], x = e[bv_x], y = e[bv_y];
    const double p1x = x + sin360(e, heading + 180) * 10, p1y = y + cos360(e, heading + 180) * 10;
    const double p2x = x + sin360(e, heading) * 10, p2y = y + cos360(e, heading) * 10;
    double a1x = p1x, a1y = p1y, a2x = p2x, a2y = p2y;
    const double ax = sin360(e, heading + 90), ay = cos360(e, heading + 90);
    for (int32_t i = -20; i < 20; ++i) {
        if (!e.script(vsl_Script_TestCollision, p1x + ax * i, p1y + ay * i)) {
            a1x = p1x + ax * i;
            a1y = p1y + ay * i;
        }
        if (!e.script(vsl_Script_TestCollision, p2x + ax * i, p2y + ay * i)) {
            a2x = p2x + ax * i;
            a2y = p2y + ay * i;
        }
    }
    const double w = static_cast<float>(Num(e.call(fn_point_direction, a1x, a1y, a2x, a2y)));
    e[dir] = 2 * w - heading;
    e[stop] = 0;
}

void Wall(Ev& e, bool canLodge) {
    if (!e.call(fn_instance_exists, obj_player) || e.of(obj_player)[pause_]) return;
    const double x = e[bv_x], y = e[bv_y];
    if (!e.script(vsl_Script_TestCollision, x, y)) return;
    if (Eq(Num(e.call(fn_tilemap_get_at_pixel, e[collision_Tiles2], x, y)), 0)) return;
    if (!canLodge) {
        e.of(obj_audio_task)[loop_audio_66] = 1;
        e.create(x, y, -10, obj_knife_drop_ob);
        e.call(fn_instance_destroy);
        return;
    }
    if (Eq(e[stop], 0)) {
        for (int32_t i = 0; i < 15; ++i) {
            e[bv_x] = e[bv_x] - Dx(e) * 3 * i;
            e[bv_y] = e[bv_y] - Dy(e) * 3 * i;
            if (!e.script(vsl_Script_TestCollision, e[bv_x] + Dx(e) * 5, e[bv_y] + Dy(e) * 5)) {
                e[stop] = 1;
                break;
            }
        }
    }
    if (Eq(e[stop], 0)) {
        e.create(e[bv_x], e[bv_y], e[bv_depth], obj_knife_drop_ob);
        e.call(fn_instance_destroy);
        return;
    }
    if (Eq(e[bound], 0)) {
        WpPushStuckKnife(e, BladeStuckKnife(e, e[bv_x], e[bv_y], e[dir]));
        e.call(fn_instance_destroy);
        return;
    }
    if (Eq(e[bound], 1)) Bounce(e);
}
// Sparks of the element behind the arrow.
void Trail(Ev& e) {
    e[drill_ring] -= 1;
    if (!Le(e[drill_ring], 0)) return;
    BladeTrailSpark(e, e[dir], e[move_speed]);
    e[drill_ring] = random_range(e, 1, 8);
}

KK_EVENT_OF(player_bullet_arrow, PreCreate_0, e.call(fn_event_inherited))

// Flying right at 10 pixels a step until the bow says otherwise; it
// bounces off walls, and the fifth extra action gives it the knife sprite.
extern "C" void vsl_Object_player_bullet_arrow_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    e[dir] = 0;
    e[move_speed] = 10;
    Zero(e, {&des_anim, &anim_count});
    e[onetime_anim_speed] = 50;
    Zero(e, {&the_world_collision, &stop});
    e[bound] = 1;
    Zero(e, {&second_jump_mode, &second_jump_count, &attribute});
    e[drill_ring] = random_range(e, 0, 3);
    e[watar_in] = 0;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "Collision_map");
    e[collision_Tiles2] = e.call(fn_layer_tilemap_get_id, "tile_map1_front");
    if (Ge(global[exaction], 3)) e[bv_sprite_index] = kSprite;
    e[bv_image_index] = random_range(e, 0, 100);
}

// One step, in its fixed order: the pause, the course, the flight or the
// impact, the time stop's wider reach, the hits, the wall, the view's edge,
// the water and the trail.
extern "C" void vsl_Object_player_bullet_arrow_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_pause_code)) return;
    e[dir] = Num(e.script(vsl_Script_dir360, e[dir]));
    const bool canLodge = !(Truthy(e[second_jump_mode]) && Lt(e[second_jump_count], 30));
    if (!canLodge && Ge(global[exaction], 4)) e[bv_sprite_index] = kSprite;
    e[bv_image_index] = 0;
    e[bv_image_angle] = double(e[dir]);
    if (Eq(e[des_anim], 0)) {
        const double v = e[move_speed] * global[slow_speed];
        e[bv_x] = e[bv_x] + Dx(e) * v;
        e[bv_y] = e[bv_y] + Dy(e) * v;
    }
    if (Eq(e[des_anim], 1)) {
        e[anim_count] += e[onetime_anim_speed];
        e[bv_image_index] = e[anim_count] / 60;
        if (Ge(e[anim_count], e[bv_image_number] * 60)) e.call(fn_instance_destroy);
    }
    if (e.script(vsl_Script_theworld))
        e[the_world_collision] = 24;
    else if (Gt(e[the_world_collision], 0))
        e[the_world_collision] -= 4;
    Hits(e);
    Wall(e, canLodge);
    if (BladeOutOfView(e, true)) e.call(fn_instance_destroy);
    WpWater(e);
    Trail(e);
}

} // namespace game::weapons::player_bullet_arrow
