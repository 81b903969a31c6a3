// The weapon hit resolution and the helpers the weapon objects share (see
// weapon_hit.h).
#include "game/weapons/weapon_hit.h"

#include "Platform/ScriptObjects/CInstance.h"

using namespace vsl;

namespace game::weapons::weapon_hit {
using namespace game::scripts;
} // namespace game::weapons::weapon_hit

namespace game::weapons {

double WpOf(CInstance* self, int32_t target, const VarCell& var) {
    using namespace game::weapons::weapon_hit;
    Ev e(self, nullptr);
    return e.of(target)[var];
}
double WpSin360(CInstance* self, CInstance* other, double degrees) {
    using namespace game::weapons::weapon_hit;
    return Num(CallScript(vsl_Script_sin360, self, other, Real(degrees)));
}
double WpCos360(CInstance* self, CInstance* other, double degrees) {
    using namespace game::weapons::weapon_hit;
    return Num(CallScript(vsl_Script_cos360, self, other, Real(degrees)));
}
double WpRandom(CInstance* self, CInstance* other, double a, double b) {
    using namespace game::weapons::weapon_hit;
    return Num(Call(self, other, fn_random_range, Real(a), Real(b)));
}
int32_t WpCreate(CInstance* self, CInstance* other, double x, double y, double depth, int32_t object) {
    using namespace game::weapons::weapon_hit;
    return IdOf(Call(self, other, fn_instance_create_depth, Real(x), Real(y), Real(depth), Real(object)));
}
void WpDestroy(Ev& e) {
    using namespace game::weapons::weapon_hit;
    e.call(fn_instance_destroy);
}
bool WpPaused(Ev& e) {
    using namespace game::weapons::weapon_hit;
    return Truthy(e.script(vsl_Script_pause_code));
}
bool WpTimeStopped(Ev& e) {
    using namespace game::weapons::weapon_hit;
    return Truthy(e.script(vsl_Script_theworld));
}
void WpPreCreate(Ev& e) {
    using namespace game::weapons::weapon_hit;
    e.call(fn_event_inherited);
}
void WpRequest(const VarCell& flag) {
    using namespace game::weapons::weapon_hit;
    SetOf(obj_audio_task, flag, Real(1));
}

void WpWater(Ev& e) {
    using namespace game::weapons::weapon_hit;
    const int32_t w = IdOf(e.call(fn_collision_rectangle, e[bv_bbox_left], e[bv_bbox_top], e[bv_bbox_right],
                                  e[bv_bbox_bottom], obj_water_ob, 0, 1));
    if (w == kNoOne) {
        e[watar_in] = 0;
        return;
    }
    const double wx = WpOf(e.self, w, bv_x), wy = WpOf(e.self, w, bv_y);
    if (!Lt(e[bv_y], wy + 32) || e[watar_in]) return;
    double i = (e[bv_x] - wx) / WpOf(e.self, w, wave_scale);
    if (Lt(i, 0)) i = 0;
    const double top = WpOf(e.self, w, xscale) * 32;
    if (Gt(i, top)) i = top;
    e.of(w)[suimen_power][static_cast<int32_t>(i)] = 2;
    const double sx = e[bv_x] + random_range(e, -16, 16);
    const double sy = wy + random_range(e, 0, 16);
    e.create(sx, sy, 0, obj_mizusibuki_maker);
    e[watar_in] = 1;
    WpRequest(loop_audio_40);
}

void WpPushStuckKnife(Ev& e, int32_t id) {
    using namespace game::weapons::weapon_hit;
    const ScriptValue shifted = e.script(vsl_Script_array_shift, e.of(obj_player)[knife_array], 0, 30);
    e.of(obj_player)[knife_array] = shifted;
    e.of(obj_player)[knife_array][0] = id;
}

bool WpIsEnemy(Ev& e, int32_t e_) {
    using namespace game::weapons::weapon_hit;
    const ScriptValue name = e.call(fn_object_get_name, e.of(e_)[bv_object_index]);
    return Equal(e.call(fn_string_copy, name, 1, 8), Text("NSenemy_"));
}

int32_t WpNearestEnemy(Ev& e, double ax, double ay) {
    using namespace game::weapons::weapon_hit;
    const double xx_ = WpOf(e.self, obj_gauge, xx), yy_ = WpOf(e.self, obj_gauge, yy);
    double best = 1000;
    int32_t target = kNoOne;
    // The room's count is read again before every pass.
    for (int32_t i = 0; i < static_cast<int32_t>(e[bv_instance_count]); ++i) {
        const int32_t e_ = IdOf(e[bv_instance_id][i]);
        if (!Exists(e.self, e_) || !WpIsEnemy(e, e_)) continue;
        if (Gt(WpOf(e.self, e_, invincible), 1)) continue;
        const double ex = WpOf(e.self, e_, bv_x), ey = WpOf(e.self, e_, bv_y);
        if (!(Lt(xx_ - 10, ex) && Lt(ex, xx_ + 650) && Lt(yy_ - 10, ey) && Lt(ey, yy_ + 370))) continue;
        const double dist = Num(e.call(fn_point_distance, ax, ay, ex, ey));
        if (!Lt(dist, best)) continue;
        best = dist;
        target = e_;
    }
    return target;
}

namespace {

// The element rule: the base scaled by the enemy's resistance to the
// element (the extra attribute's entry when it has one). Sets `immune` for
// an entry of 0.
double WpElementDamage(Ev& e, int32_t e_, const WeaponHitRow& row, bool& immune) {
    using namespace game::weapons::weapon_hit;
    const double element = row.element;
    if (Eq(element, -1)) return row.base;
    if (!Eq(element, 0) && !Eq(element, 1)) return 0;
    double index = Eq(element, 0) ? 2 : 1;
    if (Ge(row.extraAttribute, 0)) index = row.extraAttribute;
    const double a = e.of(e_)[attri_array][static_cast<int32_t>(index)];
    if (Eq(a, 0)) immune = true;
    return row.base * (1 + (a - 5) * 0.2);
}

void WpImmune(Ev& e, int32_t e_) {
    using namespace game::weapons::weapon_hit;
    WpRequest(loop_audio_1006);
    const double x = WpOf(e.self, e_, bv_x) + random_range(e, 0, 32) - 16;
    const double y = WpOf(e.self, e_, bv_y) + random_range(e, 0, 32) - 16;
    e.create(x, y, -500, obj_mini_status_ob);
}

void WpFeedback(Ev& e, int32_t e_, double shown, const WeaponHitRow& row) {
    using namespace game::weapons::weapon_hit;
    double ix = WpOf(e.self, e_, bv_x) + random_range(e, -16, 16);
    double iy = WpOf(e.self, e_, bv_y) + random_range(e, -16, 16);
    if (HasVariable(e.self, e_, "impact_x")) ix = WpOf(e.self, e_, impact_x);
    if (HasVariable(e.self, e_, "impact_y")) iy = WpOf(e.self, e_, impact_y);
    bool show = true;
    if (HasVariable(e.self, e_, "not_damage_counter") && e.of(e_)[not_damage_counter]) show = false;
    if (show) {
        const int32_t number = e.create(ix, iy, 0, obj_counter_object);
        e.of(number)[counter_val] = shown;
        e.of(number)[counter_img] = 0;
    }
    const int32_t spark = e.create(ix, iy, 0, obj_impact_effect);
    e.of(spark)[bv_image_angle] = random_range(e, 0, 3) * 90;
    const double level =
        Eq(global[attribute], 0) ? WpOf(e.self, obj_gauge, dice_D) : WpOf(e.self, obj_gauge, dice_E);
    struct Level {
        double level;
        const VarCell* sound;
        double count, strength;
    };
    static const Level kLevels[] = {
        {0, &loop_audio_03s, -7, 0.5}, {1, &loop_audio_03m, -6, 0.75}, {2, &loop_audio_03b, -5, 1}};
    for (const Level& l : kLevels) {
        if (!Eq(level, l.level)) continue;
        WpRequest(*l.sound);
        if (row.rumble) e.script(vsl_Script_xinput_pad_shake, l.count, l.strength, l.strength);
    }
    if (row.intervalOnHit) e[collision_interval] = 1;
}

// Steps 3 to 14 of the resolution for one entry.
void WpHitOne(Ev& e, int32_t e_, const WeaponHitRow& row) {
    using namespace game::weapons::weapon_hit;
    if (!WpIsEnemy(e, e_)) return;
    if (row.marker != nullptr && !HasVariable(e.self, e_, row.markerName)) e.of(e_)[*row.marker] = 0;
    if (Gt(WpOf(e.self, e_, invincible), row.invincibleLimit)) return;
    if (row.skipIfHas != nullptr && HasVariable(e.self, e_, row.skipIfHas)) return;
    if (row.marker != nullptr) {
        if (Eq(WpOf(e.self, e_, *row.marker), row.serial)) return;
        // Marked before the view test: an enemy out of view is spared by
        // this attack for good.
        e.of(e_)[*row.marker] = row.serial;
    }
    const double ex = WpOf(e.self, e_, bv_x), ey = WpOf(e.self, e_, bv_y);
    const double xx_ = WpOf(e.self, obj_gauge, xx), yy_ = WpOf(e.self, obj_gauge, yy), m = row.margin;
    if (!(Lt(xx_ - m, ex) && Lt(ex, xx_ + 640 + m) && Lt(yy_ - m, ey) && Lt(ey, yy_ + 360 + m))) return;
    if (row.preDamage != nullptr) row.preDamage(e.self, e.other, e_);
    bool immune = false;
    const double damage = row.elementRule ? WpElementDamage(e, e_, row, immune) : row.base;
    e.of(e_)[enemy_hp] = WpOf(e.self, e_, enemy_hp) - damage;
    if (immune) WpImmune(e, e_);
    e.of(e_)[damage_flash] = 1;
    e.of(e_)[dmage_shockwave] = row.shock;
    if (row.writesDamageType) e.of(e_)[damage_type] = row.damageType;
    if (row.feedback != nullptr)
        row.feedback(e.self, e.other, e_);
    else if (!immune)
        WpFeedback(e, e_, row.numberShowsBase ? row.base : damage, row);
    if (row.postHit != nullptr) row.postHit(e.self, e.other, e_);
    if (row.statusPanel) e.script(vsl_Script_enemy_status, e_);
    if (row.afterStatus != nullptr) row.afterStatus(e.self, e.other, e_);
}

} // namespace

void WeaponHitWalk(Ev& e, const ScriptValue& list, const WeaponHitRow& row) {
    using namespace game::weapons::weapon_hit;
    if (IdOf(list) == kNoOne) return;
    for (int32_t i = 0; i < static_cast<int32_t>(Num(e.call(fn_ds_list_size, list))); ++i)
        WpHitOne(e, IdOf(e.call(fn_ds_list_find_value, list, i)), row);
    e.call(fn_ds_list_destroy, list);
}

void WeaponHitSegment(Ev& e, double x1, double y1, double x2, double y2, const WeaponHitRow& row) {
    using namespace game::weapons::weapon_hit;
    const ScriptValue a = Real(x1), b = Real(y1), c = Real(x2), d = Real(y2);
    if (IdOf(e.call(fn_collision_line, a, b, c, d, kAll, 1, 1)) == kNoOne) return;
    WeaponHitWalk(e, e.script(vsl_Script_collision_l, a, b, c, d, kAll, 1, 1), row);
}

void WeaponHitCircle(Ev& e, double x, double y, double r, const WeaponHitRow& row) {
    using namespace game::weapons::weapon_hit;
    const ScriptValue a = Real(x), b = Real(y), c = Real(r);
    if (IdOf(e.call(fn_collision_circle, a, b, c, kAll, 1, 1)) == kNoOne) return;
    WeaponHitWalk(e, e.script(vsl_Script_collision_c, a, b, c, kAll, 1, 1), row);
}

} // namespace game::weapons
