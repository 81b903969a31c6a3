// The shot hit procedure (see shot_hit.h).
#include "game/spirit/shot_hit.h"

#include "Platform/ScriptObjects/CInstance.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::spirit::shot_hit {

using namespace game::scripts;
using namespace game::weapons;
} // namespace game::spirit::shot_hit

namespace game::spirit {

namespace {

bool ShotInView(Ev& e, int32_t e_, double margin) {
    using namespace game::spirit::shot_hit;
    const double ex = e.of(e_)[bv_x], ey = e.of(e_)[bv_y];
    const double xx_ = e.of(obj_gauge)[xx], yy_ = e.of(obj_gauge)[yy];
    if (margin < 0) return Ge(ex, xx_) && Ge(ey, yy_) && Le(ex, xx_ + 640) && Le(ey, yy_ + 360);
    return Gt(ex, xx_ - margin) && Lt(ex, xx_ + 640 + margin) && Gt(ey, yy_ - margin) &&
           Lt(ey, yy_ + 360 + margin);
}

void ShotHitOne(Ev& e, int32_t e_, const ShotHitRow& row) {
    using namespace game::spirit::shot_hit;
    if (!WpIsEnemy(e, e_)) return;
    if (row.marker != nullptr && !HasVariable(e.self, e_, row.markerName)) e.of(e_)[*row.marker] = 0;
    if (!ShotInView(e, e_, row.margin)) return;
    if (Gt(e.of(e_)[invincible], 1)) return;
    if (row.swordOnly && HasVariable(e.self, e_, "sword_only")) return;
    if (row.marker != nullptr) {
        const double serial = e[serial_number];
        if (Eq(e.of(e_)[*row.marker], serial)) return;
        e.of(e_)[*row.marker] = serial;
    }
    bool noEffect = false;
    double damage = 0;
    if (row.attributeDamage) {
        const double entry = e.of(e_)[attri_array][row.attribute];
        double base = row.weightA * e.of(obj_player)[atk_power] + row.weightB * e.of(obj_gauge)[player_level];
        if (row.atkPlus) base *= e.of(obj_gauge)[atk_plus];
        damage = base * (1 + (entry - 5) * 0.2);
        noEffect = Eq(entry, 0);
        if (row.damageScale != nullptr) damage = row.damageScale(e.self, e.other, e_, damage);
    } else {
        damage = e.of(obj_player)[atk_power] * row.flat;
    }
    e.of(e_)[enemy_hp] = e.of(e_)[enemy_hp] - damage;
    const double ex = e.of(e_)[bv_x], ey = e.of(e_)[bv_y];
    if (noEffect) {
        e.of(obj_audio_task)[loop_audio_1006] = 1;
        const double r1 = random_range(e, 0, 32), r2 = random_range(e, 0, 32);
        e.create(ex + r1 - 16, ey + r2 - 16, -500, obj_mini_status_ob);
    }
    e.of(e_)[damage_flash] = 1;
    e.of(e_)[dmage_shockwave] = 6;
    e.of(e_)[damage_type] = row.hitKind;
    if (row.afterMarks != nullptr) row.afterMarks(e.self, e.other, e_);
    if (!noEffect) {
        bool show = true;
        if (HasVariable(e.self, e_, "not_damage_counter") && e.of(e_)[not_damage_counter]) show = false;
        if (show) {
            const double r3 = random_range(e, 0, 32), r4 = random_range(e, 0, 32);
            const int32_t number = e.create(ex + r3 - 16, ey + r4 - 16, 0, obj_counter_object);
            e.of(number)[counter_val] = damage;
            e.of(number)[counter_img] = 0;
        }
        const double r5 = random_range(e, 0, 32), r6 = random_range(e, 0, 32);
        const int32_t spark = e.create(ex + r5 - 16, ey + r6 - 16, 0, obj_impact_effect);
        e.of(spark)[bv_image_angle] = random_range(e, 0, 3) * 90;
        e.of(obj_audio_task)[loop_audio_03] = 1;
        if (row.overlapCount)
            e.of(obj_audio_task)[audio_03_overlap] = e.of(obj_audio_task)[audio_03_overlap] + 1;
    }
    if (row.statusPanel) e.script(vsl_Script_enemy_status, e_);
    if (row.hitAction != nullptr) row.hitAction(e.self, e.other, e_);
}

} // namespace

void ShotSpent(CInstance* self, CInstance*, int32_t) {
    using namespace game::spirit::shot_hit;
    Ev e(self, nullptr);
    e[des_anim] = 1;
}

ShotHitRow SpiritShotRow(double x, double y, int32_t attribute) {
    using namespace game::spirit::shot_hit;
    ShotHitRow row;
    row.a = x;
    row.b = y;
    row.c = 16;
    row.attribute = attribute;
    row.hitAction = ShotSpent;
    return row;
}

void ShotHit(Ev& e, const ShotHitRow& row) {
    using namespace game::spirit::shot_hit;
    const ScriptValue a = Real(row.a), b = Real(row.b), c = Real(row.c), d = Real(row.d);
    ScriptValue list;
    if (row.rectangle) {
        if (IdOf(e.call(fn_collision_rectangle, a, b, c, d, kAll, 1, 1)) == kNoOne) return;
        if (row.quickHit != nullptr) row.quickHit(e.self, e.other, kNoOne);
        list = e.script(vsl_Script_collision_r, a, b, c, d, kAll, 1, 1);
    } else {
        if (IdOf(e.call(fn_collision_circle, a, b, c, kAll, 1, 1)) == kNoOne) return;
        if (row.quickHit != nullptr) row.quickHit(e.self, e.other, kNoOne);
        list = e.script(vsl_Script_collision_c, a, b, c, kAll, 1, 1);
    }
    for (int32_t i = 0; i < static_cast<int32_t>(Num(e.call(fn_ds_list_size, list))); ++i)
        ShotHitOne(e, IdOf(e.call(fn_ds_list_find_value, list, i)), row);
    e.call(fn_ds_list_destroy, list);
}

int32_t ShotNearestEnemy(Ev& e, double px, double py) {
    using namespace game::spirit::shot_hit;
    const double xx_ = e.of(obj_gauge)[xx], yy_ = e.of(obj_gauge)[yy];
    const ScriptValue a = Real(xx_), b = Real(yy_), c = Real(xx_ + 640), d = Real(yy_ + 360);
    double best = 1000;
    int32_t chosen = kNoOne;
    if (IdOf(e.call(fn_collision_rectangle, a, b, c, d, kAll, 0, 1)) == kNoOne) return chosen;
    const ScriptValue list = e.script(vsl_Script_collision_r, a, b, c, d, kAll, 0, 1);
    for (int32_t i = 0; i < static_cast<int32_t>(Num(e.call(fn_ds_list_size, list))); ++i) {
        const int32_t e_ = IdOf(e.call(fn_ds_list_find_value, list, i));
        const ScriptValue name = e.call(fn_object_get_name, e.of(e_)[bv_object_index]);
        if (!Equal(e.call(fn_string_copy, name, 1, 9), Text("NSenemy_0"))) continue;
        if (!Le(e.of(e_)[invincible], 1)) continue;
        if (HasVariable(e.self, e_, "not_homing")) continue;
        const double ex = e.of(e_)[bv_x], ey = e.of(e_)[bv_y];
        if (!(Gt(ex, xx_ - 10) && Lt(ex, xx_ + 650) && Gt(ey, yy_ - 10) && Lt(ey, yy_ + 370))) continue;
        const double dist = Num(e.call(fn_point_distance, ex, ey, px, py));
        if (!Lt(dist, best)) continue;
        best = dist;
        chosen = e_;
    }
    e.call(fn_ds_list_destroy, list);
    return chosen;
}

} // namespace game::spirit
