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

namespace game::weapons::player_bullet_arrow {

using namespace game::scripts;
using namespace game::weapons;

constexpr double kBowDegToRad = 0.0174532925, kBowSprite = 30, kBowImpactSprite = 404;

game::Var onetime_anim_speed("onetime_anim_speed"), the_world_collision("the_world_collision"),
    second_jump_mode("second_jump_mode"), second_jump_count("second_jump_count"),
    loop_audio_66("loop_audio_66");

double BowDx(Ev& e) {
    return std::sin((e[dir] + 90) * kBowDegToRad);
}
double BowDy(Ev& e) {
    return std::cos((e[dir] + 90) * kBowDegToRad);
}
bool BowSolid(Ev& e, double x, double y) {
    return Truthy(e.script(vsl_Script_TestCollision, x, y));
}

void BowHitFeedback(CInstance* self, CInstance* other, int32_t e_) {
    Ev e(self, other);
    BladeFeedback(e, e_, WpOf(self, obj_player, atk_power));
}
void BowStruck(CInstance* self, CInstance*, int32_t) {
    Ev e(self, nullptr);
    e[des_anim] = 1;
    e[bv_sprite_index] = kBowImpactSprite;
}

void BowHits(Ev& e) {
    if (!Eq(e[des_anim], 0) || e.of(obj_player)[pause_]) return;
    WeaponHitRow row;
    row.invincibleLimit = 1;
    row.margin = 10;
    row.base = WpOf(e.self, obj_player, atk_power);
    row.elementRule = false;
    row.shock = 6;
    row.damageType = 1;
    row.rumble = false;
    row.statusPanel = false;
    row.preDamage = BowStruck;
    row.feedback = BowHitFeedback;
    WeaponHitCircle(e, e[bv_x], e[bv_y], 16 + e[the_world_collision], row);
}

// The mirror bounce off the surface line its two side probes measure.
void BowBounce(Ev& e) {
    const double dir_ = e[dir], x = e[bv_x], y = e[bv_y];
    const double p1x = x + sin360(e, dir_ + 180) * 10, p1y = y + cos360(e, dir_ + 180) * 10;
    const double p2x = x + sin360(e, dir_) * 10, p2y = y + cos360(e, dir_) * 10;
    double a1x = p1x, a1y = p1y, a2x = p2x, a2y = p2y;
    const double ax = sin360(e, dir_ + 90), ay = cos360(e, dir_ + 90);
    for (int32_t i = -20; i < 20; ++i) {
        if (!BowSolid(e, p1x + ax * i, p1y + ay * i)) {
            a1x = p1x + ax * i;
            a1y = p1y + ay * i;
        }
        if (!BowSolid(e, p2x + ax * i, p2y + ay * i)) {
            a2x = p2x + ax * i;
            a2y = p2y + ay * i;
        }
    }
    const double w = static_cast<float>(Num(e.call(fn_point_direction, a1x, a1y, a2x, a2y)));
    e[dir] = 2 * w - dir_;
    e[stop] = 0;
}

void BowWall(Ev& e, bool canLodge) {
    if (!e.call(fn_instance_exists, obj_player) || e.of(obj_player)[pause_]) return;
    const double x = e[bv_x], y = e[bv_y];
    if (!BowSolid(e, x, y)) return;
    if (Eq(Num(e.call(fn_tilemap_get_at_pixel, e[collision_Tiles2], x, y)), 0)) return;
    if (!canLodge) {
        WpRequest(loop_audio_66);
        e.create(x, y, -10, obj_knife_drop_ob);
        WpDestroy(e);
        return;
    }
    if (Eq(e[stop], 0)) {
        for (int32_t i = 0; i < 15; ++i) {
            e[bv_x] = e[bv_x] - BowDx(e) * 3 * i;
            e[bv_y] = e[bv_y] - BowDy(e) * 3 * i;
            if (!BowSolid(e, e[bv_x] + BowDx(e) * 5, e[bv_y] + BowDy(e) * 5)) {
                e[stop] = 1;
                break;
            }
        }
    }
    if (Eq(e[stop], 0)) {
        e.create(e[bv_x], e[bv_y], e[bv_depth], obj_knife_drop_ob);
        WpDestroy(e);
        return;
    }
    if (Eq(e[bound], 0)) {
        const int32_t k = e.create(e[bv_x], e[bv_y], 400, obj_knife_stop_ob);
        e.of(k)[bv_image_xscale] = e[bv_image_xscale];
        e.of(k)[bv_image_angle] = e[bv_image_angle];
        e.of(k)[bv_image_index] = e[bv_image_index];
        e.of(k)[bv_image_speed] = 0;
        e.of(k)[dir] = e[dir];
        WpPushStuckKnife(e, k);
        WpDestroy(e);
        return;
    }
    if (Eq(e[bound], 1)) BowBounce(e);
}

void BowTrail(Ev& e) {
    e[drill_ring] -= 1;
    if (!Le(e[drill_ring], 0)) return;
    const int32_t e_ = e.create(e[bv_x], e[bv_y], e[bv_depth] - 10, obj_player_bullet_effect2);
    e.of(e_)[bv_image_index] = 0;
    e.of(e_)[dir] = e[dir];
    e.of(e_)[move_speed] = e[move_speed];
    e.of(e_)[attribute] = e[attribute];
    const ScriptValue anim_ = e.call(fn_round, random_range(e, 0, 1));
    e.of(e_)[anim] = anim_;
    if (Eq(e[attribute], 0)) {
        e.of(e_)[bv_sprite_index] = Eq(Num(anim_), 0) ? 34 : 35;
        e.of(e_)[bv_image_angle] = e[bv_image_angle];
        e.of(e_)[bv_image_xscale] = e[bv_image_xscale];
    } else {
        e.of(e_)[bv_sprite_index] = 416;
        e.of(e_)[bv_x] = WpOf(e.self, e_, bv_x) + random_range(e, -5, 5);
        e.of(e_)[bv_y] = WpOf(e.self, e_, bv_y) + random_range(e, -5, 5);
        e.of(e_)[bv_image_angle] = e[bv_image_angle] + 90;
        e.of(e_)[bv_image_xscale] = 0.5;
    }
    e[drill_ring] = random_range(e, 1, 8);
}

} // namespace game::weapons::player_bullet_arrow

extern "C" namespace game::weapons::player_bullet_arrow {

    void vsl_Object_player_bullet_arrow_PreCreate_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        WpPreCreate(e);
    }

    extern "C" void vsl_Object_player_bullet_arrow_Create_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        for (auto [var, value] : {std::pair<const VarCell*, double>{&dir, 0},
                                  {&move_speed, 10},
                                  {&des_anim, 0},
                                  {&anim_count, 0},
                                  {&onetime_anim_speed, 50},
                                  {&the_world_collision, 0},
                                  {&stop, 0},
                                  {&bound, 1},
                                  {&second_jump_mode, 0},
                                  {&second_jump_count, 0},
                                  {&attribute, 0}})
            e[*var] = value;
        e[drill_ring] = random_range(e, 0, 3);
        e[watar_in] = 0;
        e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "Collision_map");
        e[collision_Tiles2] = e.call(fn_layer_tilemap_get_id, "tile_map1_front");
        if (Ge(global[exaction], 3)) e[bv_sprite_index] = kBowSprite;
        e[bv_image_index] = random_range(e, 0, 100);
    }

    extern "C" void vsl_Object_player_bullet_arrow_Step_0(CInstance * self, CInstance * other) {
        Event e(self, other, __func__);
        if (WpPaused(e)) return;
        e[dir] = Num(e.script(vsl_Script_dir360, e[dir]));
        const bool canLodge = !(Truthy(e[second_jump_mode]) && Lt(e[second_jump_count], 30));
        if (!canLodge && Ge(global[exaction], 4)) e[bv_sprite_index] = kBowSprite;
        e[bv_image_index] = 0;
        e[bv_image_angle] = double(e[dir]);
        if (Eq(e[des_anim], 0)) {
            const double v = e[move_speed] * global[slow_speed];
            e[bv_x] = e[bv_x] + BowDx(e) * v;
            e[bv_y] = e[bv_y] + BowDy(e) * v;
        }
        if (Eq(e[des_anim], 1)) {
            e[anim_count] += e[onetime_anim_speed];
            e[bv_image_index] = e[anim_count] / 60;
            if (Ge(e[anim_count], e[bv_image_number] * 60)) WpDestroy(e);
        }
        if (WpTimeStopped(e))
            e[the_world_collision] = 24;
        else if (Gt(e[the_world_collision], 0))
            e[the_world_collision] -= 4;
        BowHits(e);
        BowWall(e, canLodge);
        if (BladeOutOfView(e, true)) WpDestroy(e);
        WpWater(e);
        BowTrail(e);
    }

} // namespace game::weapons::player_bullet_arrow
