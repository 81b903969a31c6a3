// Row 26 of the heroine's Step: the strikes of her low moves. The drill
// slide strikes everything around her body every 5 steps; the slide kick
// strikes what is at her front once per slide and throws her back. Damage
// is her attack power (halved for the drill) times the status display's
// multiplier times the enemy's resistance to her spirit element; an enemy
// immune to the element takes nothing and shows the immune sign.
//
// Must stay true: only objects named "NSenemy_..." are struck, never one
// with a `sword_only` variable or an `invincible` above 1; the pre-test
// only gates the list, and the list is freed on every way out.
#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_strikes {

// What tells the two strikes apart.
struct Strike {
    bool drill;
    double base;  // damage before the multiplier and the resistance
    double shake; // the struck enemy's shockwave
};

// A point r, r' (each 0 to 32) about the enemy's origin, less 16.
void Near(Ev& e, int32_t enemy, double& x, double& y) {
    const double r = random_range(e, 0, 32);
    const double r2 = random_range(e, 0, 32);
    x = e.of(enemy)[bv_x] + r - 16;
    y = e.of(enemy)[bv_y] + r2 - 16;
}

bool IsEnemy(Ev& e, int32_t id) {
    const CValue name = e.call(fn_object_get_name, e.of(id)[bv_object_index]);
    return Equal(e.call(fn_string_copy, name, 1, 8), Text("NSenemy_"));
}

// The element's share: resistance 5 is neutral, 0 immune, 10 double.
void Element(Ev& e, int32_t enemy, int32_t index, double base, double& damage, bool& resisted) {
    const double resistance = e.of(enemy)[attri_array][index];
    damage = base * e.of(obj_gauge)[atk_plus] * (1 + (resistance - 5) * 0.2);
    e.of(enemy)[enemy_hp] -= damage;
    if (!Eq(resistance, 0)) return;
    resisted = true;
    e.of(obj_audio_task)[loop_audio_1006] = 1;
    double x = 0, y = 0;
    Near(e, enemy, x, y);
    e.create(x, y, -500, obj_mini_status_ob);
}

void Hit(Ev& e, const Strike& strike, int32_t enemy) {
    if (!IsEnemy(e, enemy)) return;
    if (Gt(e.of(enemy)[invincible], 1)) return;
    if (HasVariable(e.self, enemy, "sword_only")) return;
    bool resisted = false;
    double damage = 0;
    const double element = global[attribute];
    if (Eq(element, -1)) {
        damage = strike.base * e.of(obj_gauge)[atk_plus];
        e.of(enemy)[enemy_hp] -= damage;
    }
    if (Eq(element, 0)) Element(e, enemy, 2, strike.base, damage, resisted);
    if (Eq(element, 1)) Element(e, enemy, 1, strike.base, damage, resisted);
    e.of(enemy)[damage_flash] = 1;
    e.of(enemy)[dmage_shockwave] = strike.shake;
    e.of(enemy)[damage_type] = 8;
    if (strike.drill) e[drill_hit] = 1;
    if (!resisted) {
        const bool quiet =
            HasVariable(e.self, enemy, "not_damage_counter") && e.of(enemy)[not_damage_counter];
        double x = 0, y = 0;
        if (!quiet) {
            Near(e, enemy, x, y);
            const int32_t counter = e.create(x, y, 0, obj_counter_object);
            e.of(counter)[counter_val] = damage;
            e.of(counter)[counter_img] = 0;
        }
        Near(e, enemy, x, y);
        const int32_t spark = e.create(x, y, 0, obj_impact_effect);
        e.of(spark)[bv_image_angle] = random_range(e, 0, 3) * 90;
        e.of(obj_audio_task)[loop_audio_03] = 1;
    }
    if (!strike.drill) {
        // The kick's recoil: the slide's motion turns backwards.
        e[sliding_hit] = 1;
        e[sliding_count] = e[sliding_len] + e[sliding_friction] * 0.75;
        e[sliding_friction2] += e[sliding_speed] * 2;
    }
    e.script(vsl_Script_enemy_status, enemy);
}

// One strike over every instance its list holds.
void Run(Ev& e, const Strike& strike) {
    const double x = e[bv_x], y = e[bv_y], facing = e[player_dir];
    ScriptValue found, list;
    if (strike.drill)
        found = e.call(fn_collision_rectangle, x - 24, y - 12, x + 24, y + 4, kAll, 1, 1);
    else
        found = e.call(fn_collision_circle, x + 24 * facing, y - 4, 8, kAll, 1, 1);
    if (IdOf(found) == kNoOne) return;
    if (strike.drill)
        list = e.script(vsl_Script_collision_r, x - 24, y - 20, x + 24, y - 4, kAll, 1, 1);
    else
        list = e.script(vsl_Script_collision_c, x + 24 * facing, y - 4, 8, kAll, 1, 1);
    // The drill's pre-test reaches lower than its list: something under
    // her can pass the one and leave the other empty (noone, no list).
    if (Eq(Num(list), kNoOne)) return;
    for (int32_t i = 0; Lt(i, e.call(fn_ds_list_size, list)); ++i)
        Hit(e, strike, IdOf(e.call(fn_ds_list_find_value, list, i)));
    e.call(fn_ds_list_destroy, list);
}

} // namespace game::player::player_step_strikes

namespace game::player {

bool StepSlideStrikes(StepCall& e) {
    using namespace game::player::player_step_strikes;
    if (Eq(e[drill_hit], 1)) {
        if (CountTo(e, drill_hit_count, 5)) {
            e[drill_hit_count] = 0;
            e[drill_hit] = 0;
        }
        if (Eq(e[drill_sliding], 0)) e[drill_hit] = 0;
    }
    if (Eq(e[drill_sliding], 1) && Eq(e[drill_hit], 0)) Run(e, Strike{true, e[atk_power] * 0.5, 3});
    if (Eq(e[sliding], 1) && Eq(e[sliding_hit], 0) && Eq(e[skill_invincible], 0))
        Run(e, Strike{false, e[atk_power], 6});
    return false;
}

} // namespace game::player
