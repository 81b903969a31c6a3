// Scripts around fighting and pick-ups: the enemy shown by the status
// panel, a dying enemy's weapon drop and homing orbs, the position-seeded
// pattern number, and the pick-ups' own drawing and removal.
#include <algorithm>
#include <cmath>

#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::scripts::enemy_drops {

using namespace game::scripts;

game::Var enemy("enemy"), enemy_number("enemy_number"), vision_count("vision_count"),
    temp_attri_array("temp_attri_array");
game::Var out_erase("out_erase"), is_dice("is_dice"), is_color("is_color"), is_coin("is_coin"),
    verticalp("verticalp"), particle_count("particle_count"), afterarray_ob("afterarray_ob");

// The object name of an instance (asked with self as other).
ScriptValue ObjectName(Ev& e, int32_t instance) {
    const Ev asSelf(e.self, e.self);
    return asSelf.call(fn_object_get_name, e.of(instance)[bv_object_index]);
}

// The drops are made with self as other.
int32_t Drop(Ev& e, double x, double y, double depth, int32_t object) {
    const Ev asSelf(e.self, e.self);
    return asSelf.create(x, y, depth, object);
}

} // namespace game::scripts::enemy_drops

// Hands the enemy a weapon has just hit to the enemy status panel.
ScriptValue& vsl_Script_enemy_status(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                     ScriptValue** args) {
    using namespace game::scripts::enemy_drops;
    Script e(self, other, __func__);
    const ScriptValue enemyHit = Arg(argc, args, 0);
    if (!Exists(self, obj_enemy_status_ob)) return result;
    const int32_t target = IdOf(enemyHit);
    const ScriptValue name = ObjectName(e, target);
    if (!Equal(e.script(vsl_Script_string_left, name, 10), Text("NSenemy_0_"))) return result;
    const ScriptValue number =
        e.script(vsl_Script_string_to_round, e.script(vsl_Script_string_right, name, 4));
    e.of(obj_enemy_status_ob)[enemy_number] = number;
    e.of(obj_enemy_status_ob)[enemy] = enemyHit;
    e.of(obj_enemy_status_ob)[vision_count] = 0;
    e.of(obj_enemy_status_ob)[attri_array] = HasVariable(self, target, "temp_attri_array")
                                                 ? e.of(target)[temp_attri_array].value()
                                                 : e.of(target)[attri_array].value();
    return result;
}

// A dying enemy's weapon drop: a sword or bow pick-up of that number, unless
// the heroine owns it or one already lies in the room.
ScriptValue& vsl_Script_enemy_item_drop(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                        ScriptValue** args) {
    using namespace game::scripts::enemy_drops;
    Script e(self, other, __func__);
    const ScriptValue kind = Arg(argc, args, 0);
    const ScriptValue number = Arg(argc, args, 1);
    const bool sword = kind.Kind() == VALUE_STRING && Equal(kind, Text("sword"));
    const int32_t pickup = sword ? obj_sword_item_ob : obj_bow_item_ob;
    const ScriptValue owned = global[sword ? extra_array_B : extra_array_C];
    const ScriptValue wanted =
        Text("=") + kind + e.script(vsl_Script_string_right, Text("0") + e.call(fn_string, number), 2);
    bool present = false;
    const int32_t ownedCount =
        owned.Kind() == VALUE_ARRAY ? static_cast<int32_t>(Num(e.call(fn_array_length_1d, owned))) : 0;
    for (int32_t i = 0; i < ownedCount && !present; ++i) {
        const ScriptValue entry = ElementOf(owned, i);
        present = entry.Kind() == VALUE_STRING && Equal(entry, wanted);
    }
    const int32_t lying = static_cast<int32_t>(Num(e.call(fn_instance_number, pickup)));
    for (int32_t i = 0; i < lying && !present; ++i) {
        const int32_t found = IdOf(e.call(fn_instance_find, pickup, i));
        present = Eq(e.of(found)[item_number], Num(number));
    }
    if (present) return result;
    const double x = e[bv_x], y = e[bv_y];
    const int32_t made = Drop(e, x, y, 0, pickup);
    e.of(made)[item_number] = number;
    e.of(made)[out_erase] = 1;
    const int32_t flash = Drop(e, x, y, 10, obj_total_effect_ob);
    e.of(flash)[bv_sprite_index] = 435;
    return result;
}

// The every-n-th-kill test: 1 when count leaves the remainder n - 1.
ScriptValue& vsl_Script_item_drop_random(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                         ScriptValue** args) {
    using namespace game::scripts::enemy_drops;
    Script e(self, other, __func__);
    const double count = Num(Arg(argc, args, 0)), n = Num(Arg(argc, args, 1));
    const double rounded = Num(e.call(fn_round, count));
    const double r = count - n * std::floor(rounded / n);
    DebugLine(e, Text("item_random=") + e.call(fn_string, r));
    return Answer(result, Eq(r, n - 1) ? 1 : 0);
}

// The same placement always gives the same number from 0 to n.
ScriptValue& vsl_Script_pattern_random(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                       ScriptValue** args) {
    using namespace game::scripts::enemy_drops;
    Script e(self, other, __func__);
    const double n = Num(Arg(argc, args, 1));
    const double angle = Num(e.script(vsl_Script_dir360, Arg(argc, args, 0)));
    return Answer(result, n / 360 * angle);
}

// A dying enemy's homing orbs: magic or dice value split over a few orbs of
// the spirit's colour, and one orb of coins.
ScriptValue& vsl_Script_cube_create(CInstance* self, CInstance*, ScriptValue& result, int argc,
                                    ScriptValue** args) {
    using namespace game::scripts::enemy_drops;
    Script e(self, nullptr, __func__);
    const double value = Num(Arg(argc, args, 0)), coins = Num(Arg(argc, args, 1));
    const double x = Num(Arg(argc, args, 2)), y = Num(Arg(argc, args, 3));
    const double count = std::floor(value * 0.04) + 3;
    if (Gt(value, 0)) {
        const double element = global[attribute];
        for (double i = 0; Lt(i, count); i += 1) {
            const int32_t orb = Drop(e, x, y, 0, obj_mp_get_ob);
            e.of(orb)[is_dice] = value / count;
            e.of(orb)[is_color] = Eq(element, 0) ? 1 : 0;
        }
    }
    if (Gt(coins, 0)) {
        const int32_t orb = Drop(e, x, y, 0, obj_mp_get_ob);
        e.of(orb)[is_coin] = coins;
    }
    return result;
}

// A pick-up's drawing: its sprite bobbing four pixels, and a sparkle every
// five frames.
ScriptValue& vsl_Script_item_effect(CInstance* self, CInstance* other, ScriptValue& result, int,
                                    ScriptValue**) {
    using namespace game::scripts::enemy_drops;
    Script e(self, other, __func__);
    e[verticalp] = e[verticalp].value() + 1;
    const double bob = Num(e.call(fn_sin, e[verticalp] / 15)) * 4;
    e.call(fn_draw_sprite_ext, e[bv_sprite_index], e[bv_image_index], e[bv_x], e[bv_y] + bob,
           e[bv_image_xscale], e[bv_image_yscale], e[bv_image_angle], e[bv_image_blend], e[bv_image_alpha]);
    e[particle_count] = e[particle_count].value() + 1;
    if (Gt(e[particle_count], 4)) {
        e[particle_count] = 0;
        const double x = e[bv_x], y = e[bv_y];
        const double px = x - 12 + random_range(e, 0, 24);
        const double py = y - 12 + random_range(e, 0, 24);
        Drop(e, px, py, 110, obj_item_particle_object);
    }
    return result;
}

// Removes a pick-up that the heroine already owns.
ScriptValue& vsl_Script_item_destroy(CInstance* self, CInstance* other, ScriptValue& result, int,
                                     ScriptValue**) {
    using namespace game::scripts::enemy_drops;
    Script e(self, other, __func__);
    const double number = e[item_number];
    if (Lt(number, 20)) {
        const ScriptValue skills = global[skill];
        const int32_t n = static_cast<int32_t>(Num(e.call(fn_array_length_1d, skills)));
        for (int32_t i = 0; i < n; ++i) {
            ScriptValue entry = global[skill][i];
            if (entry.Kind() == VALUE_STRING && Equal(entry, Text("#"))) {
                entry = Text("0");
                global[skill][i] = entry;
            }
            const ScriptValue asNumber = entry.Kind() == VALUE_STRING ? e.call(fn_real, entry) : entry;
            // The walk goes on after a match: every "#" on the way is rewritten.
            if (Eq(number, Num(e.call(fn_round, asNumber)))) e.call(fn_instance_destroy);
        }
    } else {
        const int32_t at = static_cast<int32_t>(number);
        if (global[save_temp][at].value().Kind() == VALUE_STRING && Equal(global[save_temp][at], Text("#")))
            global[save_temp][at] = "0";
        const ScriptValue entry = global[save_temp][at];
        if (Eq(number, Num(e.script(vsl_Script_string_to_round, entry)))) e.call(fn_instance_destroy);
    }
    return result;
}

// Makes the caller's three hit counters equal to the highest of its own and
// its six after-image instances'.
ScriptValue& vsl_Script_attack_hit_children(CInstance* self, CInstance* other, ScriptValue& result, int,
                                            ScriptValue**) {
    using namespace game::scripts::enemy_drops;
    Script e(self, other, __func__);
    const ScriptValue children = e[afterarray_ob];
    for (int32_t k = 0; k <= 2; ++k) {
        const ScriptValue name = Text("attack_hit0") + e.call(fn_string, k);
        double best = -1;
        if (e.call(fn_variable_instance_exists, self->id, name))
            best = Num(e.call(fn_variable_instance_get, self->id, name));
        for (int32_t i = 0; i < 6; ++i) {
            const ScriptValue child = ElementOf(children, i);
            if (e.call(fn_variable_instance_exists, child, name))
                best = std::max(best, Num(e.call(fn_variable_instance_get, child, name)));
        }
        e.call(fn_variable_instance_set, self->id, name, best);
        for (int32_t i = 0; i < 6; ++i)
            e.call(fn_variable_instance_set, ElementOf(children, i), name, best);
    }
    return result;
}

// The clear-time rank, 0 to 7.
ScriptValue& vsl_Script_rank_judgment(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                      ScriptValue** args) {
    using namespace game::scripts::enemy_drops;
    Script e(self, other, __func__);
    const double t = Num(Arg(argc, args, 0));
    constexpr double kBase = 14400;
    const double steps[] = {7200, 10800, 14400, 21600, 32400, 46800, 64800};
    double rank = 0;
    for (double step : steps)
        if (Ge(t, kBase + step)) rank += 1;
    return Answer(result, rank);
}
