// Scripts around fighting and pick-ups: the enemy shown by the status
// panel, a dying enemy's weapon drop and homing orbs, the position-seeded
// pattern number, and the pick-ups' own drawing and removal.
#include <algorithm>
#include <cmath>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"

using namespace vsl;
using namespace game::scripts;

namespace {

game::Var v_drops_enemy("enemy"), v_drops_enemy_number("enemy_number"), v_drops_vision_count("vision_count"),
    v_drops_attri_array("attri_array"), v_drops_temp_attri_array("temp_attri_array");
game::Var v_drops_extra_array_B("extra_array_B"), v_drops_extra_array_C("extra_array_C"),
    v_drops_item_number("item_number"), v_drops_out_erase("out_erase");
game::Var v_drops_is_dice("is_dice"), v_drops_is_color("is_color"), v_drops_is_coin("is_coin"),
    v_drops_attribute("attribute");
game::Var v_drops_verticalp("verticalp"), v_drops_particle_count("particle_count"), v_drops_skill("skill"),
    v_drops_save_temp("save_temp"), v_drops_afterarray_ob("afterarray_ob");

ScriptValue DropsObjectName(CInstance* self, int32_t instance) {
    return Call(self, self, fn_object_get_name, GetOf(self, instance, bv_object_index));
}

ScriptValue DropsElement(const ScriptValue& array, int32_t i) {
    ScriptValue out;
    ScriptValue cell = array;
    ScriptValue_GetIndexed(&out, &cell, i);
    return out;
}

int32_t DropsCreate(CInstance* self, double x, double y, double depth, int32_t object) {
    return IdOf(Call(self, self, fn_instance_create_depth, Real(x), Real(y), Real(depth), Real(object)));
}

} // namespace

// Hands the enemy a weapon has just hit to the enemy status panel.
ScriptValue& vsl_Script_enemy_status(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                     ScriptValue** args) {
    CScriptFrame frame("vsl_Script_enemy_status");
    const ScriptValue enemy = Arg(argc, args, 0);
    if (!Exists(self, obj_enemy_status_ob)) return result;
    const int32_t target = IdOf(enemy);
    const ScriptValue name = DropsObjectName(self, target);
    if (!Equal(CallScript(vsl_Script_string_left, self, other, name, Real(10)), Text("NSenemy_0_"))) return result;
    const ScriptValue number = CallScript(vsl_Script_string_to_round, self, other,
                                          CallScript(vsl_Script_string_right, self, other, name, Real(4)));
    SetOf(obj_enemy_status_ob, v_drops_enemy_number, number);
    SetOf(obj_enemy_status_ob, v_drops_enemy, enemy);
    SetOf(obj_enemy_status_ob, v_drops_vision_count, Real(0));
    SetOf(obj_enemy_status_ob, v_drops_attri_array,
          HasVariable(self, target, "temp_attri_array") ? GetOf(self, target, v_drops_temp_attri_array)
                                                        : GetOf(self, target, v_drops_attri_array));
    return result;
}

// A dying enemy's weapon drop: a sword or bow pick-up of that number, unless
// the heroine owns it or one already lies in the room.
ScriptValue& vsl_Script_enemy_item_drop(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                        ScriptValue** args) {
    CScriptFrame frame("vsl_Script_enemy_item_drop");
    const ScriptValue kind = Arg(argc, args, 0);
    const ScriptValue number = Arg(argc, args, 1);
    const bool sword = kind.Kind() == VALUE_STRING && Equal(kind, Text("sword"));
    const int32_t pickup = sword ? obj_sword_item_ob : obj_bow_item_ob;
    const ScriptValue owned = GetGlobal(sword ? v_drops_extra_array_B : v_drops_extra_array_C);
    const ScriptValue wanted =
        Text("=") + kind +
        CallScript(vsl_Script_string_right, self, other, Text("0") + Call(self, other, fn_string, number), Real(2));
    bool present = false;
    const int32_t ownedCount =
        owned.Kind() == VALUE_ARRAY ? static_cast<int32_t>(Num(Call(self, other, fn_array_length_1d, owned))) : 0;
    for (int32_t i = 0; i < ownedCount && !present; ++i) {
        const ScriptValue entry = DropsElement(owned, i);
        present = entry.Kind() == VALUE_STRING && Equal(entry, wanted);
    }
    const int32_t lying = static_cast<int32_t>(Num(Call(self, other, fn_instance_number, Real(pickup))));
    for (int32_t i = 0; i < lying && !present; ++i) {
        const int32_t found = IdOf(Call(self, other, fn_instance_find, Real(pickup), Real(i)));
        present = Eq(NumOf(self, found, v_drops_item_number), Num(number));
    }
    if (present) return result;
    const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
    const int32_t made = DropsCreate(self, x, y, 0, pickup);
    SetOf(made, v_drops_item_number, number);
    SetOf(made, v_drops_out_erase, Real(1));
    const int32_t flash = DropsCreate(self, x, y, 10, obj_total_effect_ob);
    SetOf(flash, bv_sprite_index, Real(435));
    return result;
}

// The every-n-th-kill test: 1 when count leaves the remainder n - 1.
ScriptValue& vsl_Script_item_drop_random(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                         ScriptValue** args) {
    CScriptFrame frame("vsl_Script_item_drop_random");
    const double count = Num(Arg(argc, args, 0)), n = Num(Arg(argc, args, 1));
    const double rounded = Num(Call(self, other, fn_round, Real(count)));
    const double r = count - n * std::floor(rounded / n);
    DebugLine(self, Text("item_random=") + Call(self, other, fn_string, Real(r)));
    ScriptValue_SetReal(&result, Eq(r, n - 1) ? 1 : 0);
    return result;
}

// The same placement always gives the same number from 0 to n.
ScriptValue& vsl_Script_pattern_random(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                       ScriptValue** args) {
    CScriptFrame frame("vsl_Script_pattern_random");
    const double n = Num(Arg(argc, args, 1));
    const double angle = Num(CallScript(vsl_Script_dir360, self, other, Arg(argc, args, 0)));
    ScriptValue_SetReal(&result, n / 360 * angle);
    return result;
}

// A dying enemy's homing orbs: magic or dice value split over a few orbs of
// the spirit's colour, and one orb of coins.
ScriptValue& vsl_Script_cube_create(CInstance* self, CInstance*, ScriptValue& result, int argc, ScriptValue** args) {
    CScriptFrame frame("vsl_Script_cube_create");
    const double value = Num(Arg(argc, args, 0)), coins = Num(Arg(argc, args, 1));
    const double x = Num(Arg(argc, args, 2)), y = Num(Arg(argc, args, 3));
    const double count = std::floor(value * 0.04) + 3;
    if (Gt(value, 0)) {
        const double attribute = NumGlobal(v_drops_attribute);
        for (double i = 0; Lt(i, count); i += 1) {
            const int32_t orb = DropsCreate(self, x, y, 0, obj_mp_get_ob);
            SetOf(orb, v_drops_is_dice, Real(value / count));
            SetOf(orb, v_drops_is_color, Real(Eq(attribute, 0) ? 1 : 0));
        }
    }
    if (Gt(coins, 0)) {
        const int32_t orb = DropsCreate(self, x, y, 0, obj_mp_get_ob);
        SetOf(orb, v_drops_is_coin, Real(coins));
    }
    return result;
}

// A pick-up's drawing: its sprite bobbing four pixels, and a sparkle every
// five frames.
ScriptValue& vsl_Script_item_effect(CInstance* self, CInstance* other, ScriptValue& result, int, ScriptValue**) {
    CScriptFrame frame("vsl_Script_item_effect");
    Set(self, v_drops_verticalp, Get(self, v_drops_verticalp) + 1);
    const double bob = Num(Call(self, other, fn_sin, Real(NumSelf(self, v_drops_verticalp) / 15))) * 4;
    vsl::Call(self, other, fn_draw_sprite_ext, Get(self, bv_sprite_index), Get(self, bv_image_index), Get(self, bv_x),
         Real(NumSelf(self, bv_y) + bob), Get(self, bv_image_xscale), Get(self, bv_image_yscale),
         Get(self, bv_image_angle), Get(self, bv_image_blend), Get(self, bv_image_alpha));
    Set(self, v_drops_particle_count, Get(self, v_drops_particle_count) + 1);
    if (Gt(NumSelf(self, v_drops_particle_count), 4)) {
        Set(self, v_drops_particle_count, Real(0));
        const double x = NumSelf(self, bv_x), y = NumSelf(self, bv_y);
        const double px = x - 12 + Num(Call(self, other, fn_random_range, Real(0), Real(24)));
        const double py = y - 12 + Num(Call(self, other, fn_random_range, Real(0), Real(24)));
        DropsCreate(self, px, py, 110, obj_item_particle_object);
    }
    return result;
}

// Removes a pick-up that the heroine already owns.
ScriptValue& vsl_Script_item_destroy(CInstance* self, CInstance* other, ScriptValue& result, int, ScriptValue**) {
    CScriptFrame frame("vsl_Script_item_destroy");
    const double number = NumSelf(self, v_drops_item_number);
    if (Lt(number, 20)) {
        const ScriptValue skills = GetGlobal(v_drops_skill);
        const int32_t n = static_cast<int32_t>(Num(Call(self, other, fn_array_length_1d, skills)));
        for (int32_t i = 0; i < n; ++i) {
            ScriptValue entry = GetGlobal(v_drops_skill, i);
            if (entry.Kind() == VALUE_STRING && Equal(entry, Text("#"))) {
                entry = Text("0");
                SetGlobal(v_drops_skill, entry, i);
            }
            const ScriptValue asNumber = entry.Kind() == VALUE_STRING ? Call(self, other, fn_real, entry) : entry;
            // The walk goes on after a match: every "#" on the way is rewritten.
            if (Eq(number, Num(Call(self, other, fn_round, asNumber)))) Call(self, other, fn_instance_destroy);
        }
    } else {
        const int32_t at = static_cast<int32_t>(number);
        if (GetGlobal(v_drops_save_temp, at).Kind() == VALUE_STRING &&
            Equal(GetGlobal(v_drops_save_temp, at), Text("#")))
            SetGlobal(v_drops_save_temp, Text("0"), at);
        const ScriptValue entry = GetGlobal(v_drops_save_temp, at);
        if (Eq(number, Num(CallScript(vsl_Script_string_to_round, self, other, entry))))
            Call(self, other, fn_instance_destroy);
    }
    return result;
}

// Makes the caller's three hit counters equal to the highest of its own and
// its six after-image instances'.
ScriptValue& vsl_Script_attack_hit_children(CInstance* self, CInstance* other, ScriptValue& result, int,
                                            ScriptValue**) {
    CScriptFrame frame("vsl_Script_attack_hit_children");
    const ScriptValue children = Get(self, v_drops_afterarray_ob);
    for (int32_t k = 0; k <= 2; ++k) {
        const ScriptValue name = Text("attack_hit0") + Call(self, other, fn_string, Real(k));
        double best = -1;
        if (Truthy(Call(self, other, fn_variable_instance_exists, Real(self->id), name)))
            best = Num(Call(self, other, fn_variable_instance_get, Real(self->id), name));
        for (int32_t i = 0; i < 6; ++i) {
            const ScriptValue child = DropsElement(children, i);
            if (Truthy(Call(self, other, fn_variable_instance_exists, child, name)))
                best = std::max(best, Num(Call(self, other, fn_variable_instance_get, child, name)));
        }
        Call(self, other, fn_variable_instance_set, Real(self->id), name, Real(best));
        for (int32_t i = 0; i < 6; ++i)
            Call(self, other, fn_variable_instance_set, DropsElement(children, i), name, Real(best));
    }
    return result;
}

// The clear-time rank, 0 to 7.
ScriptValue& vsl_Script_rank_judgment(CInstance*, CInstance*, ScriptValue& result, int argc, ScriptValue** args) {
    CScriptFrame frame("vsl_Script_rank_judgment");
    const double t = Num(Arg(argc, args, 0));
    constexpr double kBase = 14400;
    const double steps[] = {7200, 10800, 14400, 21600, 32400, 46800, 64800};
    double rank = 0;
    for (double step : steps)
        if (Ge(t, kBase + step)) rank += 1;
    ScriptValue_SetReal(&result, rank);
    return result;
}
