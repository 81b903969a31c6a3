// The weapon hit resolution and the helpers the weapon objects share (see
// weapon_hit.h).
#include "game/weapons/weapon_hit.h"

#include "engine/ScriptObjects/CInstance.h"

using namespace vsl;

namespace game::weapons::weapon_hit {

// The element rule: the base scaled by the enemy's resistance to the
// element (the extra attribute's entry when it has one). Sets `immune` for
// an entry of 0.
double ElementDamage(Ev& e, int32_t enemy, const WeaponHitRow& row, bool& immune) {
    const double element = row.element;
    // An element of -1 means no element: the base passes unscaled, whatever the enemy resists.
    if (Eq(element, -1)) return row.base;
    if (!Eq(element, 0) && !Eq(element, 1)) return 0;
    // Element 0 reads entry 2 and element 1 reads entry 1; an extra attribute of 0 or more
    // replaces that index, so a negative one means none.
    double index = Eq(element, 0) ? 2 : 1;
    if (Ge(row.extraAttribute, 0)) index = row.extraAttribute;
    const double a = e.of(enemy)[attri_array][static_cast<int32_t>(index)];
    if (Eq(a, 0)) immune = true;
    // An entry of 5 is neutral. With a base of 20, entry 3 gives 20 * 0.6 = 12, entry 10 gives 40
    // and entry 0 gives 0.
    return row.base * (1 + (a - 5) * 0.2);
}

// Stands in for the usual number and spark when the enemy's entry is 0; the pop-up lands within 16
// pixels of the enemy on each axis.
void Immune(Ev& e, int32_t enemy) {
    e.of(obj_audio_task)[loop_audio_1006] = 1;
    const double x = e.of(enemy)[bv_x] + random_range(e, 0, 32) - 16;
    const double y = e.of(enemy)[bv_y] + random_range(e, 0, 32) - 16;
    e.create(x, y, -500, obj_mini_status_ob);
}

void Feedback(Ev& e, int32_t enemy, double shown, const WeaponHitRow& row) {
    double ix = e.of(enemy)[bv_x] + random_range(e, -16, 16);
    double iy = e.of(enemy)[bv_y] + random_range(e, -16, 16);
    // An enemy can name its own impact point, and each axis is tested separately, so one may be
    // fixed while the other stays random.
    if (HasVariable(e.self, enemy, "impact_x")) ix = e.of(enemy)[impact_x];
    if (HasVariable(e.self, enemy, "impact_y")) iy = e.of(enemy)[impact_y];
    bool show = true;
    if (HasVariable(e.self, enemy, "not_damage_counter") && e.of(enemy)[not_damage_counter]) show = false;
    if (show) {
        const int32_t number = e.create(ix, iy, 0, obj_counter_object);
        e.of(number)[counter_val] = shown;
        e.of(number)[counter_img] = 0;
    }
    const int32_t spark = e.create(ix, iy, 0, obj_impact_effect);
    e.of(spark)[bv_image_angle] = random_range(e, 0, 3) * 90;
    // The global attribute, not the row's element, decides which of the two levels counts. A level
    // other than 0, 1 or 2 matches no entry below and gives neither sound nor rumble.
    const double level = Eq(global[attribute], 0) ? e.of(obj_gauge)[dice_D] : e.of(obj_gauge)[dice_E];
    struct Level {
        double level;
        const VarCell* sound;
        double count, strength;
    };
    static const Level kLevels[] = {
        {0, &loop_audio_03s, -7, 0.5}, {1, &loop_audio_03m, -6, 0.75}, {2, &loop_audio_03b, -5, 1}};
    for (const Level& l : kLevels) {
        if (!Eq(level, l.level)) continue;
        e.of(obj_audio_task)[*l.sound] = 1;
        if (row.rumble) e.script(vsl_Script_xinput_pad_shake, l.count, l.strength, l.strength);
    }
    // Set on the weapon, not on the enemy; BladeCoolDown can clear it when given this cell as its
    // interval.
    if (row.intervalOnHit) e[collision_interval] = 1;
}

// Steps 3 to 14 of the resolution for one entry.
void HitOne(Ev& e, int32_t enemy, const WeaponHitRow& row) {
    // The lists are gathered with kAll and hold all kinds of instances, so this filter must come
    // before any enemy variable is read.
    if (!WpIsEnemy(e, enemy)) return;
    // A new marker starts at 0, so an attack's serial must not be 0, or an enemy not yet marked
    // would count as already hit.
    if (row.marker != nullptr && !HasVariable(e.self, enemy, row.markerName)) e.of(enemy)[*row.marker] = 0;
    // The limit itself still passes. This test comes before the marking, so an enemy spared here
    // can be hit later by the same attack.
    if (Gt(e.of(enemy)[invincible], row.invincibleLimit)) return;
    if (row.skipIfHas != nullptr && HasVariable(e.self, enemy, row.skipIfHas)) return;
    if (row.marker != nullptr) {
        if (Eq(e.of(enemy)[*row.marker], row.serial)) return;
        // Marked before the view test: an enemy out of view is spared by
        // this attack for good.
        e.of(enemy)[*row.marker] = row.serial;
    }
    const double ex = e.of(enemy)[bv_x], ey = e.of(enemy)[bv_y];
    const double viewX = e.of(obj_gauge)[xx], viewY = e.of(obj_gauge)[yy], m = row.margin;
    if (!(Lt(viewX - m, ex) && Lt(ex, viewX + 640 + m) && Lt(viewY - m, ey) && Lt(ey, viewY + 360 + m)))
        return;
    // Runs before the damage is worked out, so changes it makes to the enemy's resistances count
    // for this hit.
    if (row.preDamage != nullptr) row.preDamage(e, enemy);
    bool immune = false;
    const double damage = row.elementRule ? ElementDamage(e, enemy, row, immune) : row.base;
    // Health is not held at 0 and may go negative; an immune enemy loses 0 but still gets the
    // flash and shock below.
    e.of(enemy)[enemy_hp] -= damage;
    if (immune) Immune(e, enemy);
    e.of(enemy)[damage_flash] = 1;
    e.of(enemy)[dmage_shockwave] = row.shock;
    if (row.writesDamageType) e.of(enemy)[damage_type] = row.damageType;
    // A row's own feedback also runs for immune enemies; the shared one is skipped for them
    // because Immune has already answered.
    if (row.feedback != nullptr)
        row.feedback(e, enemy);
    else if (!immune)
        Feedback(e, enemy, row.numberShowsBase ? row.base : damage, row);
    if (row.postHit != nullptr) row.postHit(e, enemy);
    if (row.statusPanel) e.script(vsl_Script_enemy_status, enemy);
    if (row.afterStatus != nullptr) row.afterStatus(e, enemy);
}

} // namespace game::weapons::weapon_hit

namespace game::weapons {

void WpWater(Ev& e) {
    const int32_t w = IdOf(e.call(fn_collision_rectangle, e[bv_bbox_left], e[bv_bbox_top], e[bv_bbox_right],
                                  e[bv_bbox_bottom], obj_water_ob, 0, 1));
    if (w == kNoOne) {
        // Leaving the water re-arms the splash for the next entry.
        e[watar_in] = 0;
        return;
    }
    const double wx = e.of(w)[bv_x], wy = e.of(w)[bv_y];
    // One splash per stay, and only above 32 pixels below the water's origin. Something first met
    // deeper leaves the flag unset, so it can still splash on rising.
    if (!Lt(e[bv_y], wy + 32) || e[watar_in]) return;
    // Turns the x position into an index into the wave array, held between 0 and xscale * 32: 80
    // pixels in at a wave_scale of 4 gives 20.
    double i = (e[bv_x] - wx) / e.of(w)[wave_scale];
    if (Lt(i, 0)) i = 0;
    const double top = e.of(w)[xscale] * 32;
    if (Gt(i, top)) i = top;
    e.of(w)[suimen_power][static_cast<int32_t>(i)] = 2;
    const double sx = e[bv_x] + random_range(e, -16, 16);
    const double sy = wy + random_range(e, 0, 16);
    e.create(sx, sy, 0, obj_mizusibuki_maker);
    e[watar_in] = 1;
    e.of(obj_audio_task)[loop_audio_40] = 1;
}

void WpPushStuckKnife(Ev& e, int32_t id) {
    const CValue shifted = e.script(vsl_Script_array_shift, e.of(obj_player)[knife_array], 0, 30);
    e.of(obj_player)[knife_array] = shifted;
    // Written last, because storing the shifted array replaces the whole list and would drop an id
    // put in earlier.
    e.of(obj_player)[knife_array][0] = id;
}

bool WpIsEnemy(Ev& e, int32_t enemy) {
    const CValue name = e.call(fn_object_get_name, e.of(enemy)[bv_object_index]);
    // String positions start at 1, so this compares the first eight characters. An object whose
    // name lacks this prefix is neither hit nor targeted.
    return Equal(e.call(fn_string_copy, name, 1, 8), Text("NSenemy_"));
}

int32_t WpNearestEnemy(Ev& e, double ax, double ay) {
    const double viewX = e.of(obj_gauge)[xx], viewY = e.of(obj_gauge)[yy];
    // Also the range limit: an enemy 1000 pixels away or more is not chosen, and kNoOne comes back
    // if none is nearer.
    double best = 1000;
    int32_t target = kNoOne;
    // The room's count is read again before every pass.
    for (int32_t i = 0; i < static_cast<int32_t>(e[bv_instance_count]); ++i) {
        const int32_t enemy = IdOf(e[bv_instance_id][i]);
        if (!Exists(e.self, enemy) || !WpIsEnemy(e, enemy)) continue;
        if (Gt(e.of(enemy)[invincible], 1)) continue;
        const double ex = e.of(enemy)[bv_x], ey = e.of(enemy)[bv_y];
        if (!(Lt(viewX - 10, ex) && Lt(ex, viewX + 650) && Lt(viewY - 10, ey) && Lt(ey, viewY + 370)))
            continue;
        const double dist = e.call(fn_point_distance, ax, ay, ex, ey);
        // The strict test keeps the earlier instance when two are equally near.
        if (!Lt(dist, best)) continue;
        best = dist;
        target = enemy;
    }
    return target;
}

void Zero(Ev& e, std::initializer_list<const VarCell*> cells) {
    for (const VarCell* cell : cells)
        e[*cell] = 0;
}

// Takes over the list and destroys it at the end, so the caller must not use it afterwards. kNoOne
// stands for no list and is left alone.
void WeaponHitWalk(Ev& e, const ScriptValue& list, const WeaponHitRow& row) {
    using namespace game::weapons::weapon_hit;
    if (IdOf(list) == kNoOne) return;
    for (int32_t i = 0; i < static_cast<int32_t>(e.call(fn_ds_list_size, list)); ++i)
        HitOne(e, IdOf(e.call(fn_ds_list_find_value, list, i)), row);
    e.call(fn_ds_list_destroy, list);
}

void WeaponHitSegment(Ev& e, double x1, double y1, double x2, double y2, const WeaponHitRow& row) {
    // A plain touch test first, so no list is built when the line meets nothing; a list that is
    // built gets freed by the walk.
    if (IdOf(e.call(fn_collision_line, x1, y1, x2, y2, kAll, 1, 1)) == kNoOne) return;
    WeaponHitWalk(e, e.script(vsl_Script_collision_l, x1, y1, x2, y2, kAll, 1, 1), row);
}

void WeaponHitCircle(Ev& e, double x, double y, double r, const WeaponHitRow& row) {
    // Like the segment, any instance touching the circle passes this test; sorting out the enemies
    // is left to HitOne.
    if (IdOf(e.call(fn_collision_circle, x, y, r, kAll, 1, 1)) == kNoOne) return;
    WeaponHitWalk(e, e.script(vsl_Script_collision_c, x, y, r, kAll, 1, 1), row);
}

} // namespace game::weapons
