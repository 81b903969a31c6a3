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
#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

// What tells the two strikes apart.
struct Strike {
    bool drill;
    double base;  // damage before the multiplier and the resistance
    double shake; // the struck enemy's shockwave
};

// A point r, r' (each 0 to 32) about the enemy's origin, less 16.
void StrikeAbout(CInstance* self, CInstance* other, int32_t enemy, double& x, double& y) {
    Ev e(self, other);
    const double r = Num(e.call(fn_random_range, 0, 32));
    const double r2 = Num(e.call(fn_random_range, 0, 32));
    x = e.of(enemy)[bv_x] + r - 16;
    y = e.of(enemy)[bv_y] + r2 - 16;
}

bool StrikeIsEnemy(StepCall& call, int32_t e) {
    CInstance* self = call.self;
    const ScriptValue name = Call(self, call.other, fn_object_get_name, GetOf(self, e, bv_object_index));
    return vsl::Equal(Call(self, call.other, fn_string_copy, name, Real(1), Real(8)), Text("NSenemy_"));
}

// The element's share: resistance 5 is neutral, 0 immune, 10 double.
void StrikeElement(StepCall& call, int32_t e, int32_t index, double base, double& damage, bool& resisted) {
    CInstance* self = call.self;
    const double resistance = Num(GetOf(self, e, attri_array, index));
    damage = base * Num(GetOf(self, obj_gauge, atk_plus)) * (1 + (resistance - 5) * 0.2);
    SetOf(e, enemy_hp, Real(Num(GetOf(self, e, enemy_hp)) - damage));
    if (!Eq(resistance, 0)) return;
    resisted = true;
    SetOf(obj_audio_task, loop_audio_1006, Real(1));
    double x = 0, y = 0;
    StrikeAbout(self, call.other, e, x, y);
    Create(self, call.other, x, y, -500, obj_mini_status_ob);
}

void StrikeEnemy(StepCall& call, const Strike& strike, int32_t e) {
    CInstance* self = call.self;
    if (!StrikeIsEnemy(call, e)) return;
    if (Gt(Num(GetOf(self, e, pr_invincible)), 1)) return;
    if (HasVariable(self, e, "sword_only")) return;
    bool resisted = false;
    double damage = 0;
    const double element = Global(attribute);
    if (Eq(element, -1)) {
        damage = strike.base * Num(GetOf(self, obj_gauge, atk_plus));
        SetOf(e, enemy_hp, Real(Num(GetOf(self, e, enemy_hp)) - damage));
    }
    if (Eq(element, 0)) StrikeElement(call, e, 2, strike.base, damage, resisted);
    if (Eq(element, 1)) StrikeElement(call, e, 1, strike.base, damage, resisted);
    SetOf(e, damage_flash, Real(1));
    SetOf(e, dmage_shockwave, Real(strike.shake));
    SetOf(e, damage_type, Real(8));
    if (strike.drill) Put(self, pr_drill_hit, 1);
    if (!resisted) {
        const bool quiet =
            HasVariable(self, e, "not_damage_counter") && Truthy(GetOf(self, e, not_damage_counter));
        double x = 0, y = 0;
        if (!quiet) {
            StrikeAbout(self, call.other, e, x, y);
            const int32_t counter = Create(self, call.other, x, y, 0, obj_counter_object);
            SetOf(counter, counter_val, Real(damage));
            SetOf(counter, counter_img, Real(0));
        }
        StrikeAbout(self, call.other, e, x, y);
        const int32_t spark = Create(self, call.other, x, y, 0, obj_impact_effect);
        SetOf(spark, bv_image_angle,
              Real(Num(Call(self, call.other, fn_random_range, Real(0), Real(3))) * 90));
        SetOf(obj_audio_task, loop_audio_03, Real(1));
    }
    if (!strike.drill) {
        // The kick's recoil: the slide's motion turns backwards.
        Put(self, pr_sliding_hit, 1);
        Put(self, pr_sliding_count, Of(self, pr_sliding_len) + Of(self, pr_sliding_friction) * 0.75);
        Add(self, pr_sliding_friction2, Of(self, pr_sliding_speed) * 2);
    }
    game::RunScript(vsl_Script_enemy_status, self, call.other, Real(e));
}

// One strike over every instance its list holds.
void StrikeRun(StepCall& call, const Strike& strike) {
    CInstance* self = call.self;
    const double x = Of(self, bv_x), y = Of(self, bv_y), dir = Of(self, pr_player_dir);
    const ScriptValue all = Real(kAll), precise = Real(1), notme = Real(1);
    ScriptValue found, list;
    if (strike.drill) {
        found = Call(self, call.other, fn_collision_rectangle, Real(x - 24), Real(y - 12), Real(x + 24),
                     Real(y + 4), all, precise, notme);
    } else {
        found = Call(self, call.other, fn_collision_circle, Real(x + 24 * dir), Real(y - 4), Real(8), all,
                     precise, notme);
    }
    if (IdOf(found) == kNoOne) return;
    if (strike.drill) {
        list = game::RunScript(vsl_Script_collision_r, self, call.other, Real(x - 24), Real(y - 20),
                               Real(x + 24), Real(y - 4), all, precise, notme);
    } else {
        list = game::RunScript(vsl_Script_collision_c, self, call.other, Real(x + 24 * dir), Real(y - 4),
                               Real(8), all, precise, notme);
    }
    // The drill's pre-test reaches lower than its list: something under
    // her can pass the one and leave the other empty (noone, no list).
    if (Eq(Num(list), kNoOne)) return;
    for (int32_t i = 0; Lt(i, Num(Call(self, call.other, fn_ds_list_size, list))); ++i)
        StrikeEnemy(call, strike, IdOf(Call(self, call.other, fn_ds_list_find_value, list, Real(i))));
    Call(self, call.other, fn_ds_list_destroy, list);
}

} // namespace

bool StepSlideStrikes(StepCall& call) {
    CInstance* self = call.self;
    if (Is(self, pr_drill_hit, 1)) {
        Add(self, pr_drill_hit_count, 1);
        if (Ge(Of(self, pr_drill_hit_count), 5)) {
            Put(self, pr_drill_hit_count, 0);
            Put(self, pr_drill_hit, 0);
        }
        if (Is(self, pr_drill_sliding, 0)) Put(self, pr_drill_hit, 0);
    }
    if (Is(self, pr_drill_sliding, 1) && Is(self, pr_drill_hit, 0))
        StrikeRun(call, Strike{true, Of(self, pr_atk_power) * 0.5, 3});
    if (Is(self, pr_sliding, 1) && Is(self, pr_sliding_hit, 0) && Is(self, pr_skill_invincible, 0))
        StrikeRun(call, Strike{false, Of(self, pr_atk_power), 6});
    return false;
}

} // namespace game::player
