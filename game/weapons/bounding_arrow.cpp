// bounding_arrow, the shot of the heroine's aimed bow (and the archery
// game's arrow). It flies ten pixels a step, one pixel at a time against
// the level's collision; it rebounds off surfaces marked for it (collision
// tiles of 32 and above, solid instances with `bounding_arrow_on`), holding
// still two steps after each rebound; where it runs into a wall on a front
// tile it sticks and becomes a stuck knife. It hits every enemy within 24
// pixels once and is gone. Magnets bend its course and can swallow it; its
// seventh rebound, or the first after 90 steps, drops it as a rebounding
// knife. In the archery game it reports how many targets it hit when its
// flight ends in a wall or a last rebound.
//
// Directions are motion angles (`set_dir`: 0 down, 90 right, 180 up); the
// drawn angle is the motion angle minus 90.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::weapons;

namespace {

constexpr double kReboundSpark = 419, kFireTrail = 416, kWindTrail0 = 34, kWindTrail1 = 35;

double ArrowTest(CInstance* self, CInstance* other, double x, double y) {
    return Num(CallScript(vsl_Script_TestCollision, self, other, Real(x), Real(y)));
}
// TestCollision of the point `n` pixels ahead along the arrow's course.
double ArrowAhead(CInstance* self, CInstance* other, double n) {
    const double d = WpGet(self, wp_set_dir);
    return ArrowTest(self, other, WpGet(self, bv_x) + n * WpSin360(self, other, d),
                     WpGet(self, bv_y) + n * WpCos360(self, other, d));
}
void ArrowMove(CInstance* self, CInstance* other, double n) {
    const double d = WpGet(self, wp_set_dir);
    WpPut(self, bv_x, WpGet(self, bv_x) + n * WpSin360(self, other, d));
    WpPut(self, bv_y, WpGet(self, bv_y) + n * WpCos360(self, other, d));
}
double ArrowTile(CInstance* self, CInstance* other, const VarCell& map, double x, double y) {
    return Num(Call(self, other, fn_tilemap_get_at_pixel, Get(self, map), Real(x), Real(y)));
}
bool ArrowArchery(CInstance* self, CInstance* other) {
    return Truthy(Get(self, wp_arc_test_mode)) &&
           Truthy(Call(self, other, fn_instance_exists, Real(obj_arc_test_front_vision)));
}
void ArrowAddTo(int32_t target, CInstance* self, const VarCell& var) {
    SetOf(target, var, Real(WpOf(self, target, var) + 1));
}

// The archery game's score for this arrow: how many targets it hit.
void ArrowArcheryResult(CInstance* self) {
    const int32_t f = obj_arc_test_front_vision;
    const bool over = Truthy(GetOf(self, obj_arc_test_ob, wp_game_over));
    const double hits = WpGet(self, wp_hit_count);
    if (!Eq(hits, 0)) {
        if (Ge(WpGet(self, wp_combo_temp), 1) && !over) {
            SetOf(f, wp_combo, Real(0));
            SetOf(f, wp_combo_count, Real(0));
        }
        const VarCell* counts[] = {&wp_double_count, &wp_triple_count, &wp_quadruple_count, &wp_quintuple_count};
        for (int32_t n = 2; n <= 5; ++n)
            if (Eq(hits, n)) ArrowAddTo(f, self, *counts[n - 2]);
    } else if (!over) {
        SetOf(f, wp_combo, Real(0));
        SetOf(f, wp_combo_count, Real(0));
        ArrowAddTo(f, self, wp_not_hit_count);
    }
}

// The surface line from two rails beside the arrow, and the course mirrored
// about it; a spark and a shake for the first surface of the step.
void ArrowRebound(CInstance* self, CInstance* other) {
    for (int32_t i = 0; i < 10; ++i) {
        if (Eq(ArrowAhead(self, other, 1), 0)) break;
        ArrowMove(self, other, -WpGet(self, wp_move_speed) * NumGlobal(v_slow_speed));
    }
    const double d = WpGet(self, wp_set_dir), x = WpGet(self, bv_x), y = WpGet(self, bv_y);
    const double s = WpSin360(self, other, d), c = WpCos360(self, other, d);
    const double a1x = x + WpSin360(self, other, d + 90) - 2 * s, a1y = y + WpCos360(self, other, d + 90) - 2 * c;
    const double a2x = x + WpSin360(self, other, d - 90) - 2 * s, a2y = y + WpCos360(self, other, d - 90) - 2 * c;
    double b1x = a1x, b1y = a1y, b2x = a2x, b2y = a2y;
    bool hit1 = false, hit2 = false;
    for (int32_t i = -200; i < 200; ++i) {
        const double p1x = a1x + 0.1 * i * s, p1y = a1y + 0.1 * i * c;
        const double p2x = a2x + 0.1 * i * s, p2y = a2y + 0.1 * i * c;
        if (!Eq(ArrowTest(self, other, p1x, p1y), 0)) {
            hit1 = true;
        } else {
            b1x = p1x;
            b1y = p1y;
        }
        if (!Eq(ArrowTest(self, other, p2x, p2y), 0)) {
            hit2 = true;
        } else {
            b2x = p2x;
            b2y = p2y;
        }
        if (hit1 && hit2) break;
    }
    const double w = Num(Call(self, other, fn_point_direction, Real(100 * b1x), Real(100 * b1y), Real(100 * b2x),
                              Real(100 * b2y)));
    const double turned = w - ((WpGet(self, wp_set_dir) + 180) - w);
    WpPut(self, wp_set_dir, turned);
    if (!Truthy(Get(self, wp_bound_on))) {
        const int32_t e = WpCreate(self, other, x + 2 * WpSin360(self, other, turned),
                                   y + 2 * WpCos360(self, other, turned), 0, obj_total_effect_ob);
        SetOf(e, bv_sprite_index, Real(kReboundSpark));
        CallScript(vsl_Script_window_shake, self, other, Real(2));
    }
    WpPut(self, wp_bound_on, 1);
}

// Into a wall on a front tile: backs out to where the blade can sit and
// leaves a stuck knife there, or a falling knife where there is no room.
void ArrowStick(CInstance* self, CInstance* other, bool& stuck) {
    if (ArrowArchery(self, other)) ArrowArcheryResult(self);
    if (!Truthy(Get(self, wp_stop))) {
        const double r = WpGet(self, wp_set_dir) * 0.0174532925;
        const double s = Num(Call(self, other, fn_sin, Real(r))), c = Num(Call(self, other, fn_cos, Real(r)));
        for (int32_t i = 0; i < 15; ++i) {
            WpPut(self, bv_x, WpGet(self, bv_x) - s * 3 * i);
            WpPut(self, bv_y, WpGet(self, bv_y) - c * 3 * i);
            if (Eq(ArrowAhead(self, other, 5), 0)) {
                WpPut(self, wp_stop, 1);
                break;
            }
        }
    }
    const double x = WpGet(self, bv_x), y = WpGet(self, bv_y);
    if (Truthy(Get(self, wp_stop))) {
        const int32_t k = WpCreate(self, other, x, y, 400, obj_knife_stop_ob);
        SetOf(k, bv_image_xscale, Get(self, bv_image_xscale));
        SetOf(k, bv_image_angle, Get(self, bv_image_angle));
        SetOf(k, bv_image_index, Get(self, bv_image_index));
        SetOf(k, bv_image_speed, Real(0));
        SetOf(k, wp_dir, Real(WpGet(self, wp_set_dir) - 90));
        CallScript(vsl_Script_window_shake, self, other, Real(1));
        WpPushStuckKnife(self, other, k);
        stuck = true;
    } else {
        WpCreate(self, other, x, y, WpGet(self, bv_depth), obj_knife_drop_ob);
    }
    WpDestroy(self, other);
}

// Ten one-pixel moves; answers false once the arrow has become a knife.
bool ArrowSubStep(CInstance* self, CInstance* other, bool& stuck) {
    if (!Truthy(Get(self, wp_bound_on))) ArrowMove(self, other, WpGet(self, wp_move_speed));
    const double col = ArrowAhead(self, other, 1);
    if (Eq(col, 0)) return true;
    if (Eq(WpGet(self, wp_count), 0)) {
        // Shot from inside a wall: out of it first, four pixels at a time.
        for (int32_t i = 0; i < 32; ++i) {
            ArrowMove(self, other, -WpGet(self, wp_move_speed) * 4);
            if (Eq(ArrowAhead(self, other, 1), 0)) break;
        }
    }
    const double d = WpGet(self, wp_set_dir);
    const double tile = ArrowTile(self, other, v_collision_Tiles, WpGet(self, bv_x) + WpSin360(self, other, d),
                                  WpGet(self, bv_y) + WpCos360(self, other, d));
    if (Ge(tile, 32) || Ge(col, 2)) WpPut(self, wp_bound_collision, 1);
    if (Truthy(Get(self, wp_bound_collision))) {
        ArrowRebound(self, other);
        return true;
    }
    if (Gt(ArrowTile(self, other, wp_collision_Tiles2, WpGet(self, bv_x), WpGet(self, bv_y)), 0)) {
        ArrowStick(self, other, stuck);
        return false;
    }
    return true;
}

// The arrow's bounce life is over: it drops away as a rebounding knife.
void ArrowBounceEnd(CInstance* self, CInstance* other) {
    const double d = WpGet(self, wp_set_dir), speed = WpGet(self, wp_move_speed);
    const int32_t k = WpCreate(self, other, WpGet(self, bv_x), WpGet(self, bv_y), WpGet(self, bv_depth),
                               obj_knife_drop_bound_ob);
    SetOf(k, wp_x_velo, Real(WpSin360(self, other, d) * speed * 3));
    SetOf(k, wp_gravity_C, Real(WpCos360(self, other, d) * speed * 3));
    SetOf(k, bv_image_angle, Get(self, bv_image_angle));
    SetOf(k, wp_second_angle, Get(self, bv_image_angle));
    if (ArrowArchery(self, other)) ArrowArcheryResult(self);
    WpDestroy(self, other);
}

// A rebound found in this step's flight: the arrow stays where the step
// began and pauses.
void ArrowCommitRebound(CInstance* self, CInstance* other, double ox, double oy) {
    WpRequest(wp_loop_audio_1045);
    WpPut(self, bv_x, ox);
    WpPut(self, bv_y, oy);
    WpPut(self, wp_bound_count, WpGet(self, wp_bound_count) + 1);
    WpPut(self, wp_bound, 1);
    if (Ge(WpGet(self, wp_bound_count), 7) || Ge(WpGet(self, wp_bound_end_count), 90)) WpPut(self, wp_bound_end, 1);
    if (Truthy(Get(self, wp_bound_end))) ArrowBounceEnd(self, other);
    WpPut(self, wp_bound_on, 0);
    WpPut(self, wp_ricochet, WpGet(self, wp_ricochet) + 1);
}

void ArrowFlight(CInstance* self, CInstance* other, bool& stuck) {
    WpPut(self, bv_image_index, 0);
    WpPut(self, bv_image_angle, WpGet(self, wp_set_dir) - 90 + WpGet(self, wp_second_angle));
    if (Truthy(Get(self, wp_bound_end))) return;
    const double ox = WpGet(self, bv_x), oy = WpGet(self, bv_y);
    for (int32_t i = 0; i < 10; ++i)
        if (!ArrowSubStep(self, other, stuck)) break;
    if (Truthy(Get(self, wp_bound_on))) ArrowCommitRebound(self, other, ox, oy);
}

void ArrowPause(CInstance* self) {
    WpPut(self, wp_bound_anim_count, WpGet(self, wp_bound_anim_count) + 1);
    WpPut(self, wp_bound_collision, 0);
    if (!Ge(WpGet(self, wp_bound_anim_count), 2)) return;
    WpPut(self, bv_image_index, 0);
    WpPut(self, wp_bound_anim_count, 0);
    WpPut(self, wp_bound, 0);
    WpPut(self, bv_image_angle, WpGet(self, wp_set_dir) + 180 + WpGet(self, wp_second_angle));
}

void ArrowShake(CInstance* self, CInstance* other, int32_t) {
    CallScript(vsl_Script_window_shake, self, other, Real(1));
}
void ArrowSpent(CInstance* self, CInstance*, int32_t) {
    WpPut(self, wp_des_anim, 1);
}

// Every enemy within 24 pixels, once; none during her time stop.
void ArrowHits(CInstance* self, CInstance* other) {
    if (Eq(WpGet(self, wp_collision_interval), 0) && Eq(WpOf(self, obj_player, v_pause), 0)) {
        WeaponHitRow row;
        row.skipIfHas = "sword_only";
        row.base = WpGet(self, wp_bow_atk);
        row.element = WpGet(self, wp_attribute);
        row.extraAttribute = WpOf(self, obj_player, wp_bw_extra_attri);
        row.shock = 10 - WpOf(self, obj_player, wp_bw_speed);
        row.writesDamageType = false;
        row.numberShowsBase = true;
        row.rumble = false;
        row.intervalOnHit = true;
        row.postHit = ArrowShake;
        row.afterStatus = ArrowSpent;
        WeaponHitCircle(self, other, WpGet(self, bv_x), WpGet(self, bv_y), 24, row);
    }
    if (Truthy(Get(self, wp_collision_interval))) {
        WpPut(self, wp_interval_count, WpGet(self, wp_interval_count) + 1);
        if (Gt(WpGet(self, wp_interval_count), 3)) {
            WpPut(self, wp_collision_interval, 0);
            WpPut(self, wp_interval_count, 0);
        }
    }
}

// Sparks of the element behind the arrow while its gauge is full.
void ArrowElementTrail(CInstance* self, CInstance* other) {
    const double element = NumGlobal(wp_attribute);
    const bool on = (Eq(WpOf(self, obj_gauge, wp_dice_D), 2) && Eq(element, 0)) ||
                    (Eq(WpOf(self, obj_gauge, wp_dice_E), 2) && Eq(element, 1));
    if (!on) return;
    WpPut(self, wp_drill_ring, WpGet(self, wp_drill_ring) - 1);
    if (!Le(WpGet(self, wp_drill_ring), 0) || Truthy(Get(self, wp_bound_end))) return;
    const int32_t e = WpCreate(self, other, WpGet(self, bv_x), WpGet(self, bv_y), WpGet(self, bv_depth) - 10,
                               obj_player_bullet_effect2);
    SetOf(e, bv_image_index, Real(0));
    SetOf(e, wp_dir, Real(WpGet(self, wp_set_dir) - 90));
    SetOf(e, wp_move_speed, Real(10));
    SetOf(e, wp_attribute, Get(self, wp_attribute));
    const ScriptValue anim = Call(self, other, fn_round, Real(WpRandom(self, other, 0, 1)));
    SetOf(e, wp_anim, anim);
    if (!Eq(WpGet(self, wp_attribute), 0)) {
        SetOf(e, bv_sprite_index, Real(kFireTrail));
        SetOf(e, bv_x, Real(WpOf(self, e, bv_x) + WpRandom(self, other, -5, 5)));
        SetOf(e, bv_y, Real(WpOf(self, e, bv_y) + WpRandom(self, other, -5, 5)));
        SetOf(e, bv_image_angle, Real(WpGet(self, bv_image_angle) + 90));
        SetOf(e, bv_image_xscale, Real(0.5));
    } else {
        SetOf(e, bv_sprite_index, Real(Truthy(anim) ? kWindTrail1 : kWindTrail0));
        SetOf(e, bv_image_angle, Get(self, bv_image_angle));
        SetOf(e, bv_image_xscale, Get(self, bv_image_xscale));
    }
    WpPut(self, wp_drill_ring, WpRandom(self, other, 1, 8));
}

// The last 16 places, newest first, for the drawn trail.
void ArrowHistory(CInstance* self, CInstance* other) {
    WpPut(self, wp_set_dir, Num(CallScript(vsl_Script_dir360, self, other, Get(self, wp_set_dir))));
    Set(self, wp_afterarray_x,
        CallScript(vsl_Script_array_shift, self, other, Get(self, wp_afterarray_x), Real(0), Real(15)));
    Set(self, wp_afterarray_x, Get(self, bv_x), 0);
    Set(self, wp_afterarray_y,
        CallScript(vsl_Script_array_shift, self, other, Get(self, wp_afterarray_y), Real(0), Real(15)));
    const double y = WpGet(self, bv_y);
    Set(self, wp_afterarray_y, Call(self, other, fn_round, Real(Lt(WpGet(self, wp_set_dir), 180) ? y : y - 1)), 0);
}

// Magnets within 96 pixels turn it, harder the nearer they are.
void ArrowMagnetPull(CInstance* self, CInstance* other) {
    if (!Truthy(Call(self, other, fn_instance_exists, Real(obj_magnet_ob)))) return;
    const ScriptValue x = Get(self, bv_x), y = Get(self, bv_y);
    if (IdOf(Call(self, other, fn_collision_circle, x, y, Real(96), Real(obj_magnet_ob), Real(1), Real(1))) == kNoOne)
        return;
    const ScriptValue list =
        CallScript(vsl_Script_collision_c, self, other, x, y, Real(96), Real(obj_magnet_ob), Real(1), Real(1));
    if (IdOf(list) == kNoOne) return;
    for (int32_t i = 0; i < static_cast<int32_t>(Num(Call(self, other, fn_ds_list_size, list))); ++i) {
        const int32_t m = IdOf(Call(self, other, fn_ds_list_find_value, list, Real(i)));
        const ScriptValue mx = GetOf(self, m, bv_x), my = GetOf(self, m, bv_y);
        const double dist = Num(Call(self, other, wpf_point_distance, Get(self, bv_x), Get(self, bv_y), mx, my));
        const double target =
            Num(Call(self, other, fn_point_direction, Get(self, bv_x), Get(self, bv_y), mx, my)) + 90;
        Set(self, wp_set_dir, CallScript(vsl_Script_homing_first360, self, other, Get(self, wp_set_dir), Real(target),
                                         Real((96 - dist) * 0.1)));
        WpPut(self, bv_image_index, 6);
    }
    Call(self, other, fn_ds_list_destroy, list);
}

// A magnet across the arrow's length swallows it.
void ArrowMagnetAbsorb(CInstance* self, CInstance* other) {
    const double d = WpGet(self, wp_set_dir), x = WpGet(self, bv_x), y = WpGet(self, bv_y);
    const double s = WpSin360(self, other, d), c = WpCos360(self, other, d);
    const int32_t m = IdOf(Call(self, other, fn_collision_line, Real(x + 22 * s), Real(y + 22 * c),
                                Real(x - 22 * s), Real(y - 22 * c), Real(obj_magnet_ob), Real(0), Real(0)));
    if (m == kNoOne) return;
    SetOf(m, wp_mag_array, CallScript(vsl_Script_array_shift, self, other, GetOf(self, m, wp_mag_array), Real(0),
                                      Real(15)));
    const ScriptValue seen =
        Call(self, other, fn_point_direction, GetOf(self, m, bv_x), GetOf(self, m, bv_y), Real(x), Real(y));
    SetOf(m, wp_mag_array, Real(Num(CallScript(vsl_Script_dir360, self, other, Real(Num(seen) + 90))) - 180), 0);
    if (Lt(WpOf(self, m, wp_mag_count), 15)) SetOf(m, wp_mag_count, Real(WpOf(self, m, wp_mag_count) + 1));
    CallScript(vsl_Script_window_shake, self, other, Real(2));
    WpDestroy(self, other);
}

} // namespace

// Its course, element and power come from the bow shot that makes it.
void vsl_Object_bounding_arrow_Create_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bounding_arrow_Create_0");
    for (const VarCell* zero :
         {&wp_set_dir, &wp_attribute, &wp_second_angle, &wp_count, &wp_bound, &wp_bound_anim_count, &wp_bound_on,
          &wp_bound_collision, &wp_bound_count, &wp_bound_end, &wp_bound_end_count, &wp_life, &wp_stop})
        WpPut(self, *zero, 0);
    WpPut(self, wp_move_speed, 1);
    WpPut(self, wp_bow_atk, 1);
    Set(self, v_collision_Tiles, Call(self, other, fn_layer_tilemap_get_id, Text("Collision_map")));
    Set(self, wp_collision_Tiles2, Call(self, other, fn_layer_tilemap_get_id, Text("tile_map1_front")));
    for (const VarCell* zero : {&wp_collision_interval, &wp_interval_count, &wp_des_anim, &wp_watar_in})
        WpPut(self, *zero, 0);
    WpPut(self, wp_drill_ring, WpRandom(self, other, 0, 3));
    for (const VarCell* trail : {&wp_afterarray_x, &wp_afterarray_y}) {
        Set(self, *trail, Call(self, other, wpf_array_create, Real(0)));
        Set(self, *trail, Get(self, trail == &wp_afterarray_x ? bv_x : bv_y), 0);
    }
    for (const VarCell* zero : {&wp_hit_count, &wp_combo_temp, &wp_ricochet, &wp_arc_test_mode, &wp_arc_test_true})
        WpPut(self, *zero, 0);
}

// One step of the arrow, in its fixed order: count itself for the archery
// game, pause after a rebound or fly, hit, age, water, end by a hit, the
// element trail, the view's edge, the trail history, then magnets.
void vsl_Object_bounding_arrow_Step_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bounding_arrow_Step_0");
    if (WpPaused(self, other)) return;
    if (Truthy(Get(self, wp_arc_test_mode)) && !Truthy(Get(self, wp_arc_test_true))) {
        WpPut(self, wp_arc_test_true, 1);
        if (Truthy(Call(self, other, fn_instance_exists, Real(obj_arc_test_front_vision))))
            ArrowAddTo(obj_arc_test_front_vision, self, wp_bow_count);
    }
    WpPut(self, bv_depth, 110);
    WpPut(self, bv_image_speed, 0);
    bool stuck = false;
    if (Truthy(Get(self, wp_bound)))
        ArrowPause(self);
    else
        ArrowFlight(self, other, stuck);
    if (Lt(WpGet(self, wp_life), 60) && !stuck && !Truthy(Get(self, wp_bound_end))) ArrowHits(self, other);
    WpPut(self, wp_bound_end_count, WpGet(self, wp_bound_end_count) + 1 * NumGlobal(v_slow_speed));
    WpWater(self, other);
    if (Truthy(Get(self, wp_des_anim))) WpDestroy(self, other);
    ArrowElementTrail(self, other);
    if (Truthy(CallScript(vsl_Script_frameout, self, other, Real(64), Real(64)))) WpDestroy(self, other);
    ArrowHistory(self, other);
    ArrowMagnetPull(self, other);
    ArrowMagnetAbsorb(self, other);
    WpPut(self, wp_count, WpGet(self, wp_count) + 1);
}

// A fading line through its last places, then the arrow.
void vsl_Object_bounding_arrow_Draw_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bounding_arrow_Draw_0");
    const auto length = [&] { return Num(Call(self, other, fn_array_length_1d, Get(self, wp_afterarray_x))); };
    if (Gt(length(), 1)) {
        for (int32_t i = 0; Lt(i, length() - 1); ++i) {
            Call(self, other, wpf_draw_set_alpha, Real(0.5 - i * (0.5 / length())));
            Call(self, other, wpf_draw_line, Get(self, wp_afterarray_x, i), Get(self, wp_afterarray_y, i),
                 Get(self, wp_afterarray_x, i + 1), Get(self, wp_afterarray_y, i + 1));
        }
    }
    Call(self, other, wpf_draw_set_alpha, Real(1));
    Call(self, other, wpf_draw_self);
}

void vsl_Object_bounding_arrow_PreCreate_0(CInstance* self, CInstance* other) {
    CFrame frame("vsl_Object_bounding_arrow_PreCreate_0");
    WpPreCreate(self, other);
}
