// Row 44 of the heroine's Step: picking items up. Every pick-up ("NSitem_"
// objects) that touches a small circle at her middle is taken in list
// order: what its number gives is applied and recorded in the save data,
// the status display is told for its banner, the world pauses for it and
// the pick-up goes without its Destroy event.
//
// Must stay true: only "NSitem_" objects are taken; the list is freed on
// every way out that made one.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_pickup {

constexpr double kRadius = 16;
// The skills whose full set earns the achievement.
constexpr double kSkillSet[] = {2, 3, 4, 1, 5, 6, 7};

bool IsItem(Ev& e, int32_t id) {
    const CValue name = e.call(fn_object_get_name, e.of(id)[bv_object_index]);
    return Equal(e.call(fn_string_copy, name, 1, 7), Text("NSitem_"));
}

// The save data's record of a one-time item: its number as text.
void Record(Ev& e, double n) {
    global[save_temp][static_cast<int32_t>(n)] = e.call(fn_string, n);
}

void Help(Ev& e, std::initializer_list<const char*> pages) {
    std::vector<ScriptValue> texts;
    for (const char* page : pages)
        texts.push_back(Text(page));
    ScriptValue list = game::ArrayLiteral({});
    for (size_t i = 0; i < texts.size(); ++i)
        ScriptValue_SetIndexed(&list, &texts[i], static_cast<int32_t>(i));
    e.script(vsl_Script_manual_kidoku, list);
}

void Skill(Ev& e, double n) {
    const int32_t total = static_cast<int32_t>(global[skill_total]);
    global[skill][total] = n;
    global[skill_total] = total + 1;
    int32_t pairs = 0;
    for (int32_t i = 0; i < total + 1; ++i) {
        const double owned = Num(e.call(fn_round, global[skill][i]));
        for (double s : kSkillSet)
            if (Eq(owned, s)) ++pairs;
    }
    if (pairs == 7) e.script(vsl_Script_ach_send, "korimo_13");
}

void Ability(Ev& e, double n, std::initializer_list<const char*> pages) {
    global[exaction] += 1;
    Record(e, n);
    if (pages.size() > 0) Help(e, pages);
}

void Apply(Ev& e, double n) {
    auto within = [n](double lo, double hi) { return Ge(n, lo) && Le(n, hi); };
    auto raise = [&](const game::Var& cell) {
        global[cell] += 1;
        Record(e, n);
    };
    if (within(0, 19)) {
        Skill(e, n);
    } else if (within(20, 39)) {
        raise(hpup);
    } else if (within(40, 59)) {
        raise(mpup);
    } else if (within(60, 69)) {
        raise(exitem_A);
    } else if (within(70, 79)) {
        raise(exitem_B);
    } else if (Eq(n, 80)) {
        if (Lt(global[attribute], 0)) global[attribute] = 0;
        Record(e, 80);
        e.call(fn_instance_destroy, obj_fairy);
        Help(e, {"0201", "0202"});
    } else if (Eq(n, 81)) {
        Ability(e, n, {"0200", "0203", "0300", "0301", "0302"});
    } else if (Eq(n, 82)) {
        Ability(e, n, {"0003", "0204"});
    } else if (Eq(n, 83)) {
        Ability(e, n, {"0004"});
    } else if (Eq(n, 84)) {
        Ability(e, n, {});
    } else if (Eq(n, 89)) {
        Record(e, 89);
        e.of(obj_scroll)[wall_mode] = 0;
        e.of(obj_scroll)[scroll_mode] = 0;
        if (Exists(e, obj_boss_brock_ob)) e.of(obj_boss_brock_ob)[destroy] = 1;
        e.of(obj_gauge)[instant_item_get] = 1;
    } else if (within(91, 95)) {
        Record(e, n);
        e.of(obj_gauge)[instant_item_get] = 2;
    }
}

void Take(Ev& e, int32_t item) {
    if (!Exists(e, item) || !IsItem(e, item)) return;
    const ScriptValue number = e.of(item)[item_number];
    if (Exists(e, obj_gauge)) {
        e.of(obj_gauge)[item_sirial] = number;
        e.of(obj_gauge)[item_get] = 1;
    }
    Apply(e, Num(number));
    e.call(fn_audio_play_sound, 134, 10, 0);
    e.of(obj_input_task)[outpause] = 1;
    e.of(obj_input_task)[outpause_count] = 0;
    e.call(fn_instance_destroy, item, 0);
}

} // namespace game::player::player_step_pickup

namespace game::player {

bool StepPickUp(StepCall& e) {
    using namespace game::player::player_step_pickup;
    const ScriptValue x = e[bv_x];
    const double y = e[bv_y] - 32;
    if (IdOf(e.call(fn_collision_circle, x, y, kRadius, kAll, 0, 1)) == kNoOne) return false;
    const CValue list = e.script(vsl_Script_collision_c, x, y, kRadius, kAll, 0, 1);
    if (Eq(Num(list), kNoOne)) return false;
    for (int32_t i = 0; Lt(i, e.call(fn_ds_list_size, list)); ++i)
        Take(e, IdOf(e.call(fn_ds_list_find_value, list, i)));
    e.call(fn_ds_list_destroy, list);
    return false;
}

} // namespace game::player
