// The weapon hit resolution and the helpers the weapon objects share (see
// weapon_hit.h).
#include "game/weapons/weapon_hit.h"

#include "Platform/ScriptObjects/CInstance.h"

using namespace vsl;
using namespace game::scripts;

namespace game::weapons {

double WpGet(CInstance* self, const VarCell& var) {
    return NumSelf(self, var);
}
void WpPut(CInstance* self, const VarCell& var, double value) {
    Set(self, var, Real(value));
}
double WpOf(CInstance* self, int32_t target, const VarCell& var) {
    return NumOf(self, target, var);
}
double WpSin360(CInstance* self, CInstance* other, double degrees) {
    return Num(CallScript(vsl_Script_sin360, self, other, Real(degrees)));
}
double WpCos360(CInstance* self, CInstance* other, double degrees) {
    return Num(CallScript(vsl_Script_cos360, self, other, Real(degrees)));
}
double WpRandom(CInstance* self, CInstance* other, double a, double b) {
    return Num(Call(self, other, fn_random_range, Real(a), Real(b)));
}
int32_t WpCreate(CInstance* self, CInstance* other, double x, double y, double depth, int32_t object) {
    return IdOf(Call(self, other, fn_instance_create_depth, Real(x), Real(y), Real(depth), Real(object)));
}
void WpDestroy(CInstance* self, CInstance* other) {
    Call(self, other, fn_instance_destroy);
}
bool WpPaused(CInstance* self, CInstance* other) {
    return Truthy(CallScript(vsl_Script_pause_code, self, other));
}
bool WpTimeStopped(CInstance* self, CInstance* other) {
    return Truthy(CallScript(vsl_Script_theworld, self, other));
}
void WpPreCreate(CInstance* self, CInstance* other) {
    Call(self, other, wpf_event_inherited);
}
void WpRequest(const VarCell& flag) {
    SetOf(obj_audio_task, flag, Real(1));
}

void WpWater(CInstance* self, CInstance* other) {
    const int32_t w = IdOf(Call(self, other, fn_collision_rectangle, Get(self, bv_bbox_left), Get(self, bv_bbox_top),
                                Get(self, bv_bbox_right), Get(self, bv_bbox_bottom), Real(obj_water_ob), Real(0),
                                Real(1)));
    if (w == kNoOne) {
        WpPut(self, wp_watar_in, 0);
        return;
    }
    const double wx = WpOf(self, w, bv_x), wy = WpOf(self, w, bv_y);
    if (!Lt(WpGet(self, bv_y), wy + 32) || Truthy(Get(self, wp_watar_in))) return;
    double i = (WpGet(self, bv_x) - wx) / WpOf(self, w, wp_wave_scale);
    if (Lt(i, 0)) i = 0;
    const double top = WpOf(self, w, wp_xscale) * 32;
    if (Gt(i, top)) i = top;
    SetOf(w, wp_suimen_power, Real(2), static_cast<int32_t>(i));
    const double sx = WpGet(self, bv_x) + WpRandom(self, other, -16, 16);
    const double sy = wy + WpRandom(self, other, 0, 16);
    WpCreate(self, other, sx, sy, 0, obj_mizusibuki_maker);
    WpPut(self, wp_watar_in, 1);
    WpRequest(wp_loop_audio_40);
}

void WpPushStuckKnife(CInstance* self, CInstance* other, int32_t id) {
    const ScriptValue shifted =
        CallScript(vsl_Script_array_shift, self, other, GetOf(self, obj_player, wp_knife_array), Real(0), Real(30));
    SetOf(obj_player, wp_knife_array, shifted);
    SetOf(obj_player, wp_knife_array, Real(id), 0);
}

bool WpIsEnemy(CInstance* self, CInstance* other, int32_t e) {
    const ScriptValue name = Call(self, other, fn_object_get_name, GetOf(self, e, bv_object_index));
    return Equal(Call(self, other, fn_string_copy, name, Real(1), Real(8)), Text("NSenemy_"));
}

int32_t WpNearestEnemy(CInstance* self, CInstance* other, double ax, double ay) {
    const double xx = WpOf(self, obj_gauge, wp_xx), yy = WpOf(self, obj_gauge, wp_yy);
    double best = 1000;
    int32_t target = kNoOne;
    // The room's count is read again before every pass.
    for (int32_t i = 0; i < static_cast<int32_t>(Num(Get(self, wp_instance_count))); ++i) {
        const int32_t e = IdOf(Get(self, wp_instance_id, i));
        if (!Exists(self, e) || !WpIsEnemy(self, other, e)) continue;
        if (Gt(WpOf(self, e, wp_invincible), 1)) continue;
        const double ex = WpOf(self, e, bv_x), ey = WpOf(self, e, bv_y);
        if (!(Lt(xx - 10, ex) && Lt(ex, xx + 650) && Lt(yy - 10, ey) && Lt(ey, yy + 370))) continue;
        const double dist =
            Num(Call(self, other, wpf_point_distance, Real(ax), Real(ay), Real(ex), Real(ey)));
        if (!Lt(dist, best)) continue;
        best = dist;
        target = e;
    }
    return target;
}

namespace {

// The element rule: the base scaled by the enemy's resistance to the
// element (the extra attribute's entry when it has one). Sets `immune` for
// an entry of 0.
double WpElementDamage(CInstance* self, int32_t e, const WeaponHitRow& row, bool& immune) {
    const double element = row.element;
    if (Eq(element, -1)) return row.base;
    if (!Eq(element, 0) && !Eq(element, 1)) return 0;
    double index = Eq(element, 0) ? 2 : 1;
    if (Ge(row.extraAttribute, 0)) index = row.extraAttribute;
    const double a = Num(GetOf(self, e, wp_attri_array, static_cast<int32_t>(index)));
    if (Eq(a, 0)) immune = true;
    return row.base * (1 + (a - 5) * 0.2);
}

void WpImmune(CInstance* self, CInstance* other, int32_t e) {
    WpRequest(wp_loop_audio_1006);
    const double x = WpOf(self, e, bv_x) + WpRandom(self, other, 0, 32) - 16;
    const double y = WpOf(self, e, bv_y) + WpRandom(self, other, 0, 32) - 16;
    WpCreate(self, other, x, y, -500, obj_mini_status_ob);
}

void WpFeedback(CInstance* self, CInstance* other, int32_t e, double shown, const WeaponHitRow& row) {
    double ix = WpOf(self, e, bv_x) + WpRandom(self, other, -16, 16);
    double iy = WpOf(self, e, bv_y) + WpRandom(self, other, -16, 16);
    if (HasVariable(self, e, "impact_x")) ix = WpOf(self, e, wp_impact_x);
    if (HasVariable(self, e, "impact_y")) iy = WpOf(self, e, wp_impact_y);
    bool show = true;
    if (HasVariable(self, e, "not_damage_counter") && Truthy(GetOf(self, e, wp_not_damage_counter))) show = false;
    if (show) {
        const int32_t number = WpCreate(self, other, ix, iy, 0, obj_counter_object);
        SetOf(number, wp_counter_val, Real(shown));
        SetOf(number, wp_counter_img, Real(0));
    }
    const int32_t spark = WpCreate(self, other, ix, iy, 0, obj_impact_effect);
    SetOf(spark, bv_image_angle, Real(WpRandom(self, other, 0, 3) * 90));
    const double level = Eq(NumGlobal(wp_attribute), 0) ? WpOf(self, obj_gauge, wp_dice_D)
                                                        : WpOf(self, obj_gauge, wp_dice_E);
    struct Level {
        double level;
        const VarCell* sound;
        double count, strength;
    };
    static const Level kLevels[] = {{0, &wp_loop_audio_03s, -7, 0.5},
                                    {1, &wp_loop_audio_03m, -6, 0.75},
                                    {2, &wp_loop_audio_03b, -5, 1}};
    for (const Level& l : kLevels) {
        if (!Eq(level, l.level)) continue;
        WpRequest(*l.sound);
        if (row.rumble)
            CallScript(vsl_Script_xinput_pad_shake, self, other, Real(l.count), Real(l.strength), Real(l.strength));
    }
    if (row.intervalOnHit) WpPut(self, wp_collision_interval, 1);
}

// Steps 3 to 14 of the resolution for one entry.
void WpHitOne(CInstance* self, CInstance* other, int32_t e, const WeaponHitRow& row) {
    if (!WpIsEnemy(self, other, e)) return;
    if (row.marker != nullptr && !HasVariable(self, e, row.markerName)) SetOf(e, *row.marker, Real(0));
    if (Gt(WpOf(self, e, wp_invincible), row.invincibleLimit)) return;
    if (row.skipIfHas != nullptr && HasVariable(self, e, row.skipIfHas)) return;
    if (row.marker != nullptr) {
        if (Eq(WpOf(self, e, *row.marker), row.serial)) return;
        // Marked before the view test: an enemy out of view is spared by
        // this attack for good.
        SetOf(e, *row.marker, Real(row.serial));
    }
    const double ex = WpOf(self, e, bv_x), ey = WpOf(self, e, bv_y);
    const double xx = WpOf(self, obj_gauge, wp_xx), yy = WpOf(self, obj_gauge, wp_yy), m = row.margin;
    if (!(Lt(xx - m, ex) && Lt(ex, xx + 640 + m) && Lt(yy - m, ey) && Lt(ey, yy + 360 + m))) return;
    if (row.preDamage != nullptr) row.preDamage(self, other, e);
    bool immune = false;
    const double damage = row.elementRule ? WpElementDamage(self, e, row, immune) : row.base;
    SetOf(e, wp_enemy_hp, Real(WpOf(self, e, wp_enemy_hp) - damage));
    if (immune) WpImmune(self, other, e);
    SetOf(e, wp_damage_flash, Real(1));
    SetOf(e, wp_dmage_shockwave, Real(row.shock));
    if (row.writesDamageType) SetOf(e, wp_damage_type, Real(row.damageType));
    if (row.feedback != nullptr)
        row.feedback(self, other, e);
    else if (!immune)
        WpFeedback(self, other, e, row.numberShowsBase ? row.base : damage, row);
    if (row.postHit != nullptr) row.postHit(self, other, e);
    if (row.statusPanel) CallScript(vsl_Script_enemy_status, self, other, Real(e));
    if (row.afterStatus != nullptr) row.afterStatus(self, other, e);
}

} // namespace

void WeaponHitWalk(CInstance* self, CInstance* other, const ScriptValue& list, const WeaponHitRow& row) {
    if (IdOf(list) == kNoOne) return;
    for (int32_t i = 0; i < static_cast<int32_t>(Num(Call(self, other, fn_ds_list_size, list))); ++i)
        WpHitOne(self, other, IdOf(Call(self, other, fn_ds_list_find_value, list, Real(i))), row);
    Call(self, other, fn_ds_list_destroy, list);
}

void WeaponHitSegment(CInstance* self, CInstance* other, double x1, double y1, double x2, double y2,
                      const WeaponHitRow& row) {
    const ScriptValue a = Real(x1), b = Real(y1), c = Real(x2), d = Real(y2);
    if (IdOf(Call(self, other, fn_collision_line, a, b, c, d, Real(kAll), Real(1), Real(1))) == kNoOne) return;
    WeaponHitWalk(self, other, CallScript(vsl_Script_collision_l, self, other, a, b, c, d, Real(kAll), Real(1), Real(1)),
                  row);
}

void WeaponHitCircle(CInstance* self, CInstance* other, double x, double y, double r, const WeaponHitRow& row) {
    const ScriptValue a = Real(x), b = Real(y), c = Real(r);
    if (IdOf(Call(self, other, fn_collision_circle, a, b, c, Real(kAll), Real(1), Real(1))) == kNoOne) return;
    WeaponHitWalk(self, other, CallScript(vsl_Script_collision_c, self, other, a, b, c, Real(kAll), Real(1), Real(1)),
                  row);
}

} // namespace game::weapons
