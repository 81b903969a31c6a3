// The shot hit procedure (see shot_hit.h).
#include "game/spirit/shot_hit.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;
using namespace game::scripts;
using namespace game::weapons;

namespace game::spirit {

namespace {

bool ShotInView(CInstance* self, int32_t e, double margin) {
    const double ex = NumOf(self, e, bv_x), ey = NumOf(self, e, bv_y);
    const double xx = NumOf(self, obj_gauge, sp_xx), yy = NumOf(self, obj_gauge, sp_yy);
    if (margin < 0) return Ge(ex, xx) && Ge(ey, yy) && Le(ex, xx + 640) && Le(ey, yy + 360);
    return Gt(ex, xx - margin) && Lt(ex, xx + 640 + margin) && Gt(ey, yy - margin) && Lt(ey, yy + 360 + margin);
}

void ShotHitOne(CInstance* self, CInstance* other, int32_t e, const ShotHitRow& row) {
    if (!WpIsEnemy(self, other, e)) return;
    if (row.marker != nullptr && !HasVariable(self, e, row.markerName)) SetOf(e, *row.marker, Real(0));
    if (!ShotInView(self, e, row.margin)) return;
    if (Gt(NumOf(self, e, sp_invincible), 1)) return;
    if (row.swordOnly && HasVariable(self, e, "sword_only")) return;
    if (row.marker != nullptr) {
        const double serial = NumSelf(self, sp_serial_number);
        if (Eq(NumOf(self, e, *row.marker), serial)) return;
        SetOf(e, *row.marker, Real(serial));
    }
    bool noEffect = false;
    double damage = 0;
    if (row.attributeDamage) {
        const double entry = Num(GetOf(self, e, sp_attri_array, row.attribute));
        double base = row.weightA * NumOf(self, obj_player, sp_atk_power) +
                      row.weightB * NumOf(self, obj_gauge, sp_player_level);
        if (row.atkPlus) base *= NumOf(self, obj_gauge, sp_atk_plus);
        damage = base * (1 + (entry - 5) * 0.2);
        noEffect = Eq(entry, 0);
        if (row.damageScale != nullptr) damage = row.damageScale(self, other, e, damage);
    } else {
        damage = NumOf(self, obj_player, sp_atk_power) * row.flat;
    }
    SetOf(e, sp_enemy_hp, Real(NumOf(self, e, sp_enemy_hp) - damage));
    const double ex = NumOf(self, e, bv_x), ey = NumOf(self, e, bv_y);
    if (noEffect) {
        WpRequest(sp_loop_audio_1006);
        const double r1 = WpRandom(self, other, 0, 32), r2 = WpRandom(self, other, 0, 32);
        WpCreate(self, other, ex + r1 - 16, ey + r2 - 16, -500, obj_mini_status_ob);
    }
    SetOf(e, sp_damage_flash, Real(1));
    SetOf(e, sp_dmage_shockwave, Real(6));
    SetOf(e, sp_damage_type, Real(row.hitKind));
    if (row.afterMarks != nullptr) row.afterMarks(self, other, e);
    if (!noEffect) {
        bool show = true;
        if (HasVariable(self, e, "not_damage_counter") && Truthy(GetOf(self, e, sp_not_damage_counter))) show = false;
        if (show) {
            const double r3 = WpRandom(self, other, 0, 32), r4 = WpRandom(self, other, 0, 32);
            const int32_t number = WpCreate(self, other, ex + r3 - 16, ey + r4 - 16, 0, obj_counter_object);
            SetOf(number, sp_counter_val, Real(damage));
            SetOf(number, sp_counter_img, Real(0));
        }
        const double r5 = WpRandom(self, other, 0, 32), r6 = WpRandom(self, other, 0, 32);
        const int32_t spark = WpCreate(self, other, ex + r5 - 16, ey + r6 - 16, 0, obj_impact_effect);
        SetOf(spark, bv_image_angle, Real(WpRandom(self, other, 0, 3) * 90));
        WpRequest(sp_loop_audio_03);
        if (row.overlapCount)
            SetOf(obj_audio_task, sp_audio_03_overlap, Real(NumOf(self, obj_audio_task, sp_audio_03_overlap) + 1));
    }
    if (row.statusPanel) CallScript(vsl_Script_enemy_status, self, other, Real(e));
    if (row.hitAction != nullptr) row.hitAction(self, other, e);
}

} // namespace

void ShotSpent(CInstance* self, CInstance*, int32_t) {
    Set(self, sp_des_anim, Real(1));
}

ShotHitRow SpiritShotRow(double x, double y, int32_t attribute) {
    ShotHitRow row;
    row.a = x;
    row.b = y;
    row.c = 16;
    row.attribute = attribute;
    row.hitAction = ShotSpent;
    return row;
}

void ShotHit(CInstance* self, CInstance* other, const ShotHitRow& row) {
    const ScriptValue a = Real(row.a), b = Real(row.b), c = Real(row.c), d = Real(row.d);
    ScriptValue list;
    if (row.rectangle) {
        if (IdOf(Call(self, other, fn_collision_rectangle, a, b, c, d, Real(kAll), Real(1), Real(1))) == kNoOne)
            return;
        if (row.quickHit != nullptr) row.quickHit(self, other, kNoOne);
        list = CallScript(vsl_Script_collision_r, self, other, a, b, c, d, Real(kAll), Real(1), Real(1));
    } else {
        if (IdOf(Call(self, other, fn_collision_circle, a, b, c, Real(kAll), Real(1), Real(1))) == kNoOne) return;
        if (row.quickHit != nullptr) row.quickHit(self, other, kNoOne);
        list = CallScript(vsl_Script_collision_c, self, other, a, b, c, Real(kAll), Real(1), Real(1));
    }
    for (int32_t i = 0; i < static_cast<int32_t>(Num(Call(self, other, fn_ds_list_size, list))); ++i)
        ShotHitOne(self, other, IdOf(Call(self, other, fn_ds_list_find_value, list, Real(i))), row);
    Call(self, other, fn_ds_list_destroy, list);
}

int32_t ShotNearestEnemy(CInstance* self, CInstance* other, double px, double py) {
    const double xx = NumOf(self, obj_gauge, sp_xx), yy = NumOf(self, obj_gauge, sp_yy);
    const ScriptValue a = Real(xx), b = Real(yy), c = Real(xx + 640), d = Real(yy + 360);
    double best = 1000;
    int32_t chosen = kNoOne;
    if (IdOf(Call(self, other, fn_collision_rectangle, a, b, c, d, Real(kAll), Real(0), Real(1))) == kNoOne)
        return chosen;
    const ScriptValue list = CallScript(vsl_Script_collision_r, self, other, a, b, c, d, Real(kAll), Real(0), Real(1));
    for (int32_t i = 0; i < static_cast<int32_t>(Num(Call(self, other, fn_ds_list_size, list))); ++i) {
        const int32_t e = IdOf(Call(self, other, fn_ds_list_find_value, list, Real(i)));
        const ScriptValue name = Call(self, other, fn_object_get_name, GetOf(self, e, bv_object_index));
        if (!Equal(Call(self, other, fn_string_copy, name, Real(1), Real(9)), Text("NSenemy_0"))) continue;
        if (!Le(NumOf(self, e, sp_invincible), 1)) continue;
        if (HasVariable(self, e, "not_homing")) continue;
        const double ex = NumOf(self, e, bv_x), ey = NumOf(self, e, bv_y);
        if (!(Gt(ex, xx - 10) && Lt(ex, xx + 650) && Gt(ey, yy - 10) && Lt(ey, yy + 370))) continue;
        const double dist = Num(Call(self, other, spf_point_distance, Real(ex), Real(ey), Real(px), Real(py)));
        if (!Lt(dist, best)) continue;
        best = dist;
        chosen = e;
    }
    Call(self, other, fn_ds_list_destroy, list);
    return chosen;
}

} // namespace game::spirit
