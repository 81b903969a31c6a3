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
#include "engine/ScriptObjects/CInstance.h"
#include "game/weapons/thrown_blade.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::weapons::bounding_arrow {

constexpr double kReboundSpark = 419;

double Test(Ev& e, double x, double y) {
    return e.script(vsl_Script_TestCollision, x, y);
}
// TestCollision of the point `n` pixels ahead along the arrow's course.
double Ahead(Ev& e, double n) {
    const double d = e[set_dir];
    return Test(e, e[bv_x] + n * sin360(e, d), e[bv_y] + n * cos360(e, d));
}
void Move(Ev& e, double n) {
    const double d = e[set_dir];
    e[bv_x] += n * sin360(e, d);
    e[bv_y] += n * cos360(e, d);
}
bool Archery(Ev& e) {
    return Truthy(e[arc_test_mode]) && e.call(fn_instance_exists, obj_arc_test_front_vision);
}

// The archery game's score for this arrow: how many targets it hit.
void ArcheryResult(Ev& e) {
    const int32_t f = obj_arc_test_front_vision;
    const bool over = Truthy(e.of(obj_arc_test_ob)[game_over]);
    const double hits = e[hit_count];
    if (!Eq(hits, 0)) {
        if (Ge(e[combo_temp], 1) && !over) {
            e.of(f)[combo] = 0;
            e.of(f)[combo_count] = 0;
        }
        const VarCell* counts[] = {&double_count, &triple_count, &quadruple_count, &quintuple_count};
        for (int32_t n = 2; n <= 5; ++n)
            if (Eq(hits, n)) e.of(f)[*counts[n - 2]] += 1;
    } else if (!over) {
        e.of(f)[combo] = 0;
        e.of(f)[combo_count] = 0;
        e.of(f)[not_hit_count] += 1;
    }
}

// The surface line from two rails beside the arrow, and the course mirrored
// about it; a spark and a shake for the first surface of the step.
void Rebound(Ev& e) {
    for (int32_t i = 0; i < 10; ++i) {
        if (Eq(Ahead(e, 1), 0)) break;
        Move(e, -e[move_speed] * global[slow_speed]);
    }
    const double d = e[set_dir], x = e[bv_x], y = e[bv_y];
    const double s = sin360(e, d), c = cos360(e, d);
    const double a1x = x + sin360(e, d + 90) - 2 * s, a1y = y + cos360(e, d + 90) - 2 * c;
    const double a2x = x + sin360(e, d - 90) - 2 * s, a2y = y + cos360(e, d - 90) - 2 * c;
    double b1x = a1x, b1y = a1y, b2x = a2x, b2y = a2y;
    bool hit1 = false, hit2 = false;
    for (int32_t i = -200; i < 200; ++i) {
        const double p1x = a1x + 0.1 * i * s, p1y = a1y + 0.1 * i * c;
        const double p2x = a2x + 0.1 * i * s, p2y = a2y + 0.1 * i * c;
        if (!Eq(Test(e, p1x, p1y), 0)) {
            hit1 = true;
        } else {
            b1x = p1x;
            b1y = p1y;
        }
        if (!Eq(Test(e, p2x, p2y), 0)) {
            hit2 = true;
        } else {
            b2x = p2x;
            b2y = p2y;
        }
        if (hit1 && hit2) break;
    }
    const double w = Num(e.call(fn_point_direction, 100 * b1x, 100 * b1y, 100 * b2x, 100 * b2y));
    const double turned = w - ((e[set_dir] + 180) - w);
    e[set_dir] = turned;
    if (!e[bound_on]) {
        const int32_t spark =
            e.create(x + 2 * sin360(e, turned), y + 2 * cos360(e, turned), 0, obj_total_effect_ob);
        e.of(spark)[bv_sprite_index] = kReboundSpark;
        e.script(vsl_Script_window_shake, 2);
    }
    e[bound_on] = 1;
}

// Into a wall on a front tile: backs out to where the blade can sit and
// leaves a stuck knife there, or a falling knife where there is no room.
void Stick(Ev& e, bool& stuck) {
    if (Archery(e)) ArcheryResult(e);
    if (!e[stop]) {
        const double r = e[set_dir] * 0.0174532925;
        const double s = Num(e.call(fn_sin, r)), c = Num(e.call(fn_cos, r));
        for (int32_t i = 0; i < 15; ++i) {
            e[bv_x] -= s * 3 * i;
            e[bv_y] -= c * 3 * i;
            if (Eq(Ahead(e, 5), 0)) {
                e[stop] = 1;
                break;
            }
        }
    }
    const double x = e[bv_x], y = e[bv_y];
    if (e[stop]) {
        const int32_t k = BladeStuckKnife(e, x, y, e[set_dir] - 90);
        e.script(vsl_Script_window_shake, 1);
        WpPushStuckKnife(e, k);
        stuck = true;
    } else {
        e.create(x, y, e[bv_depth], obj_knife_drop_ob);
    }
    e.call(fn_instance_destroy);
}

// Ten one-pixel moves; answers false once the arrow has become a knife.
bool SubStep(Ev& e, bool& stuck) {
    if (!e[bound_on]) Move(e, e[move_speed]);
    const double col = Ahead(e, 1);
    if (Eq(col, 0)) return true;
    if (Eq(e[count], 0)) {
        // Shot from inside a wall: out of it first, four pixels at a time.
        for (int32_t i = 0; i < 32; ++i) {
            Move(e, -e[move_speed] * 4);
            if (Eq(Ahead(e, 1), 0)) break;
        }
    }
    const double d = e[set_dir];
    const double tile =
        e.call(fn_tilemap_get_at_pixel, e[collision_Tiles], e[bv_x] + sin360(e, d), e[bv_y] + cos360(e, d));
    if (Ge(tile, 32) || Ge(col, 2)) e[bound_collision] = 1;
    if (e[bound_collision]) {
        Rebound(e);
        return true;
    }
    if (Gt(e.call(fn_tilemap_get_at_pixel, e[collision_Tiles2], double(e[bv_x]), double(e[bv_y])), 0)) {
        Stick(e, stuck);
        return false;
    }
    return true;
}

// The arrow's bounce life is over: it drops away as a rebounding knife.
void BounceEnd(Ev& e) {
    const double d = e[set_dir], speed = e[move_speed];
    const int32_t k = e.create(e[bv_x], e[bv_y], e[bv_depth], obj_knife_drop_bound_ob);
    e.of(k)[x_velo] = sin360(e, d) * speed * 3;
    e.of(k)[gravity_C] = cos360(e, d) * speed * 3;
    e.of(k)[bv_image_angle] = e[bv_image_angle];
    e.of(k)[second_angle] = e[bv_image_angle];
    if (Archery(e)) ArcheryResult(e);
    e.call(fn_instance_destroy);
}

// A rebound found in this step's flight: the arrow stays where the step
// began and pauses; its straight flight starts afresh from there (the spring
// gears read where it began).
void CommitRebound(Ev& e, double ox, double oy) {
    BladeRebound(e, ox, oy);
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
    if (Ge(e[bound_count], 7) || Ge(e[bound_end_count], 90)) e[bound_end] = 1;
    if (e[bound_end]) BounceEnd(e);
    e[bound_on] = 0;
    e[ricochet] += 1;
}

void Flight(Ev& e, bool& stuck) {
    e[bv_image_index] = 0;
    e[bv_image_angle] = e[set_dir] - 90 + e[second_angle];
    if (e[bound_end]) return;
    const double ox = e[bv_x], oy = e[bv_y];
    for (int32_t i = 0; i < 10; ++i)
        if (!SubStep(e, stuck)) break;
    if (e[bound_on]) CommitRebound(e, ox, oy);
}

void Pause(Ev& e) {
    e[bound_anim_count] += 1;
    e[bound_collision] = 0;
    if (!Ge(e[bound_anim_count], 2)) return;
    e[bv_image_index] = 0;
    e[bound_anim_count] = 0;
    e[bound] = 0;
    e[bv_image_angle] = e[set_dir] + 180 + e[second_angle];
}

void Shake(Ev& e, int32_t) {
    e.script(vsl_Script_window_shake, 1);
}
void Spent(Ev& e, int32_t) {
    e[des_anim] = 1;
}

// Every enemy within 24 pixels, once; none during her time stop.
void Hits(Ev& e) {
    if (Eq(e[collision_interval], 0) && Eq(e.of(obj_player)[pause_], 0)) {
        WeaponHitRow row;
        row.skipIfHas = "sword_only";
        row.base = e[bow_atk];
        row.element = e[attribute];
        row.extraAttribute = e.of(obj_player)[bw_extra_attri];
        row.shock = 10 - e.of(obj_player)[bw_speed];
        row.writesDamageType = false;
        row.numberShowsBase = true;
        row.rumble = false;
        row.intervalOnHit = true;
        row.postHit = Shake;
        row.afterStatus = Spent;
        WeaponHitCircle(e, e[bv_x], e[bv_y], 24, row);
    }
    if (e[collision_interval]) {
        e[interval_count] += 1;
        if (Gt(e[interval_count], 3)) {
            e[collision_interval] = 0;
            e[interval_count] = 0;
        }
    }
}

// Sparks of the element behind the arrow while its gauge is full.
void ElementTrail(Ev& e) {
    const double element = global[attribute];
    const bool on = (Eq(e.of(obj_gauge)[dice_D], 2) && Eq(element, 0)) ||
                    (Eq(e.of(obj_gauge)[dice_E], 2) && Eq(element, 1));
    if (!on) return;
    e[drill_ring] -= 1;
    if (!Le(e[drill_ring], 0) || e[bound_end]) return;
    BladeTrailSpark(e, e[set_dir] - 90, 10);
    e[drill_ring] = random_range(e, 1, 8);
}

// The last 16 places, newest first, for the drawn trail.
void History(Ev& e) {
    e[set_dir] = Num(e.script(vsl_Script_dir360, e[set_dir]));
    e[afterarray_x] = e.script(vsl_Script_array_shift, e[afterarray_x], 0, 15);
    e[afterarray_x][0] = e[bv_x];
    e[afterarray_y] = e.script(vsl_Script_array_shift, e[afterarray_y], 0, 15);
    const double y = e[bv_y];
    e[afterarray_y][0] = e.call(fn_round, Lt(e[set_dir], 180) ? y : y - 1);
}

// Magnets within 96 pixels turn it, harder the nearer they are.
void MagnetPull(Ev& e) {
    if (!e.call(fn_instance_exists, obj_magnet_ob)) return;
    const ScriptValue x = e[bv_x], y = e[bv_y];
    if (IdOf(e.call(fn_collision_circle, x, y, 96, obj_magnet_ob, 1, 1)) == kNoOne) return;
    const CValue list = e.script(vsl_Script_collision_c, x, y, 96, obj_magnet_ob, 1, 1);
    if (IdOf(list) == kNoOne) return;
    for (int32_t i = 0; i < static_cast<int32_t>(Num(e.call(fn_ds_list_size, list))); ++i) {
        const int32_t m = IdOf(e.call(fn_ds_list_find_value, list, i));
        const ScriptValue mx = e.of(m)[bv_x], my = e.of(m)[bv_y];
        const double dist = Num(e.call(fn_point_distance, e[bv_x], e[bv_y], mx, my));
        const double target = Num(e.call(fn_point_direction, e[bv_x], e[bv_y], mx, my)) + 90;
        e[set_dir] = e.script(vsl_Script_homing_first360, e[set_dir], target, (96 - dist) * 0.1);
        e[bv_image_index] = 6;
    }
    e.call(fn_ds_list_destroy, list);
}

// A magnet across the arrow's length swallows it.
void MagnetAbsorb(Ev& e) {
    const double d = e[set_dir], x = e[bv_x], y = e[bv_y];
    const double s = sin360(e, d), c = cos360(e, d);
    const int32_t m =
        IdOf(e.call(fn_collision_line, x + 22 * s, y + 22 * c, x - 22 * s, y - 22 * c, obj_magnet_ob, 0, 0));
    if (m == kNoOne) return;
    e.of(m)[mag_array] = e.script(vsl_Script_array_shift, e.of(m)[mag_array], 0, 15);
    const CValue seen = e.call(fn_point_direction, e.of(m)[bv_x], e.of(m)[bv_y], x, y);
    e.of(m)[mag_array][0] = Num(e.script(vsl_Script_dir360, Num(seen) + 90)) - 180;
    if (Lt(e.of(m)[mag_count], 15)) e.of(m)[mag_count] += 1;
    e.script(vsl_Script_window_shake, 2);
    e.call(fn_instance_destroy);
}

// Its course, element and power come from the bow shot that makes it.
extern "C" void vsl_Object_bounding_arrow_Create_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    Zero(e, {&set_dir, &attribute, &second_angle, &count, &bound, &bound_anim_count, &bound_on,
             &bound_collision, &bound_count, &bound_end, &bound_end_count, &life, &stop});
    e[move_speed] = 1;
    e[bow_atk] = 1;
    e[collision_Tiles] = e.call(fn_layer_tilemap_get_id, "Collision_map");
    e[collision_Tiles2] = e.call(fn_layer_tilemap_get_id, "tile_map1_front");
    Zero(e, {&collision_interval, &interval_count, &des_anim, &watar_in});
    e[drill_ring] = random_range(e, 0, 3);
    for (const VarCell* trail : {&afterarray_x, &afterarray_y}) {
        e[*trail] = e.call(fn_array_create, 0);
        e[*trail][0] = e[trail == &afterarray_x ? bv_x : bv_y];
    }
    Zero(e, {&hit_count, &combo_temp, &ricochet, &arc_test_mode, &arc_test_true});
    // Where its straight flight began.
    e[start_x] = e[bv_x];
    e[start_y] = e[bv_y];
}

// One step of the arrow, in its fixed order: count itself for the archery
// game, pause after a rebound or fly, hit, age, water, end by a hit, the
// element trail, the view's edge, the trail history, then magnets.
extern "C" void vsl_Object_bounding_arrow_Step_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    if (e.script(vsl_Script_pause_code)) return;
    if (e[arc_test_mode] && !e[arc_test_true]) {
        e[arc_test_true] = 1;
        if (e.call(fn_instance_exists, obj_arc_test_front_vision))
            e.of(obj_arc_test_front_vision)[bow_count] += 1;
    }
    e[bv_depth] = 110;
    e[bv_image_speed] = 0;
    bool stuck = false;
    if (e[bound])
        Pause(e);
    else
        Flight(e, stuck);
    if (Lt(e[life], 60) && !stuck && !e[bound_end]) Hits(e);
    e[bound_end_count] += 1 * global[slow_speed];
    WpWater(e);
    if (e[des_anim]) e.call(fn_instance_destroy);
    ElementTrail(e);
    if (Truthy(e.script(vsl_Script_frameout, 64, 64))) e.call(fn_instance_destroy);
    History(e);
    MagnetPull(e);
    MagnetAbsorb(e);
    e[count] += 1;
}

// A fading line through its last places, then the arrow.
extern "C" void vsl_Object_bounding_arrow_Draw_0(CInstance* self, CInstance* other) {
    Event e(self, other, __func__);
    const auto length = [&] { return Num(e.call(fn_array_length_1d, e[afterarray_x])); };
    if (Gt(length(), 1)) {
        for (int32_t i = 0; Lt(i, length() - 1); ++i) {
            e.call(fn_draw_set_alpha, 0.5 - i * (0.5 / length()));
            e.call(fn_draw_line, e[afterarray_x][i], e[afterarray_y][i], e[afterarray_x][i + 1],
                   e[afterarray_y][i + 1]);
        }
    }
    e.call(fn_draw_set_alpha, 1);
    e.call(fn_draw_self);
}

KK_EVENT_OF(bounding_arrow, PreCreate_0, e.call(fn_event_inherited))

} // namespace game::weapons::bounding_arrow
