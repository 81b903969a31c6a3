// The shot hit procedure (see shot_hit.h).
#include "game/spirit/shot_hit.h"

#include "engine/ScriptObjects/CInstance.h"
#include "game/weapons/weapon_hit.h"

using namespace vsl;

namespace game::spirit::shot_hit {

using namespace game::scripts;
using namespace game::weapons;

// The enemy's origin in the view: with its bounds (margin below 0), or
// strictly inside the view widened by the margin.
bool ShotInView(Ev& e, int32_t enemy, double margin) {
    const double ex = e.of(enemy)[bv_x], ey = e.of(enemy)[bv_y];
    const double viewLeft = e.of(obj_gauge)[xx], viewTop = e.of(obj_gauge)[yy];
    // A negative margin selects the exact view with its edges counted. Any other value takes the
    // strict test: with margin 10, an x of viewLeft - 9 passes and viewLeft - 10 fails.
    if (margin < 0)
        return Ge(ex, viewLeft) && Ge(ey, viewTop) && Le(ex, viewLeft + 640) && Le(ey, viewTop + 360);
    return Gt(ex, viewLeft - margin) && Lt(ex, viewLeft + 640 + margin) && Gt(ey, viewTop - margin) &&
           Lt(ey, viewTop + 360 + margin);
}

// One entry of the list: the enemy test, the marks, the damage and the
// feedback, in the game's order.
void ShotHitOne(Ev& e, int32_t enemy, const ShotHitRow& row) {
    if (!WpIsEnemy(e, enemy)) return;
    // Seeded before the tests that may return, so the serial comparison further down finds a value
    // to read on an enemy not struck before.
    if (row.marker != nullptr && !HasVariable(e.self, enemy, row.markerName)) e.of(enemy)[*row.marker] = 0;
    if (!ShotInView(e, enemy, row.margin)) return;
    // A value of 1 still takes the hit; only higher ones block it.
    if (Gt(e.of(enemy)[invincible], 1)) return;
    if (row.swordOnly && HasVariable(e.self, enemy, "sword_only")) return;
    // The enemy remembers the serial that last struck it, so a shot overlapping it for several
    // steps hurts it once. Without a marker it is hurt on every call that reaches it.
    if (row.marker != nullptr) {
        const double serial = e[serial_number];
        if (Eq(e.of(enemy)[*row.marker], serial)) return;
        e.of(enemy)[*row.marker] = serial;
    }
    bool noEffect = false;
    double damage = 0;
    if (row.attributeDamage) {
        const double entry = e.of(enemy)[attri_array][row.attribute];
        double base = row.weightA * e.of(obj_player)[atk_power] + row.weightB * e.of(obj_gauge)[player_level];
        if (row.atkPlus) base *= e.of(obj_gauge)[atk_plus];
        // Entry 5 is neutral, and each point either side changes the damage by a fifth: base 50
        // gives 50 at entry 5, 30 at entry 3 and 0 at entry 0.
        damage = base * (1 + (entry - 5) * 0.2);
        noEffect = Eq(entry, 0);
        // Runs after noEffect is settled, so a rescaled amount does not change which feedback is
        // shown.
        if (row.damageScale != nullptr) damage = row.damageScale(e.self, e.other, enemy, damage);
    } else {
        damage = e.of(obj_player)[atk_power] * row.flat;
    }
    e.of(enemy)[enemy_hp] = e.of(enemy)[enemy_hp] - damage;
    const double ex = e.of(enemy)[bv_x], ey = e.of(enemy)[bv_y];
    if (noEffect) {
        e.of(obj_audio_task)[loop_audio_1006] = 1;
        // Drawn into locals first because C++ leaves the evaluation order of arguments open; this
        // fixes which random number goes to x and which to y.
        const double r1 = random_range(e, 0, 32), r2 = random_range(e, 0, 32);
        e.create(ex + r1 - 16, ey + r2 - 16, -500, obj_mini_status_ob);
    }
    e.of(enemy)[damage_flash] = 1;
    e.of(enemy)[dmage_shockwave] = 6;
    e.of(enemy)[damage_type] = row.hitKind;
    if (row.afterMarks != nullptr) row.afterMarks(e.self, e.other, enemy);
    if (!noEffect) {
        bool show = true;
        // The variable is looked up before it is read, since not every enemy need carry it.
        if (HasVariable(e.self, enemy, "not_damage_counter") && e.of(enemy)[not_damage_counter]) show = false;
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
    if (row.statusPanel) e.script(vsl_Script_enemy_status, enemy);
    // Comes last and also runs for a hit without effect, so such a hit still spends a shot that
    // uses ShotSpent.
    if (row.hitAction != nullptr) row.hitAction(e.self, e.other, enemy);
}

} // namespace game::spirit::shot_hit

namespace game::spirit {

// Only raises the flag. The shot survives the rest of the hit list, so one call can hurt several
// enemies, and its own step event removes it afterwards.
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
    const double a = row.a, b = row.b, c = row.c, d = row.d;
    ScriptValue list;
    if (row.rectangle) {
        // Leaves before a list exists when nothing is touched. The test takes in all objects, so
        // quickHit runs once for any contact, even if no enemy passes the later checks.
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
    // A ds_list is not freed by itself, so it must be destroyed here once the loop is done.
    e.call(fn_ds_list_destroy, list);
}

// Returns kNoOne when nothing qualifies, which callers must test before using the result as an
// instance.
int32_t ShotNearestEnemy(Ev& e, double px, double py) {
    using namespace game::spirit::shot_hit;
    const double viewLeft = e.of(obj_gauge)[xx], viewTop = e.of(obj_gauge)[yy];
    const double a = viewLeft, b = viewTop, c = viewLeft + 640, d = viewTop + 360;
    double best = 1000;
    int32_t chosen = kNoOne;
    if (IdOf(e.call(fn_collision_rectangle, a, b, c, d, kAll, 0, 1)) == kNoOne) return chosen;
    const CValue list = e.script(vsl_Script_collision_r, a, b, c, d, kAll, 0, 1);
    for (int32_t i = 0; i < static_cast<int32_t>(Num(e.call(fn_ds_list_size, list))); ++i) {
        const int32_t enemy = IdOf(e.call(fn_ds_list_find_value, list, i));
        const CValue name = e.call(fn_object_get_name, e.of(enemy)[bv_object_index]);
        // Matches the first nine characters, counted from 1, so object names that merely begin
        // with this text qualify too.
        if (!Equal(e.call(fn_string_copy, name, 1, 9), Text("NSenemy_0"))) continue;
        if (!Le(e.of(enemy)[invincible], 1)) continue;
        if (HasVariable(e.self, enemy, "not_homing")) continue;
        const double ex = e.of(enemy)[bv_x], ey = e.of(enemy)[bv_y];
        if (!(Gt(ex, viewLeft - 10) && Lt(ex, viewLeft + 650) && Gt(ey, viewTop - 10) &&
              Lt(ey, viewTop + 370)))
            continue;
        const double dist = Num(e.call(fn_point_distance, ex, ey, px, py));
        // Strictly nearer, so the earlier entry wins a tie, and a candidate 1000 or more pixels
        // from the point is not chosen.
        if (!Lt(dist, best)) continue;
        best = dist;
        chosen = enemy;
    }
    e.call(fn_ds_list_destroy, list);
    return chosen;
}

} // namespace game::spirit
