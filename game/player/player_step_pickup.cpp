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

#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

constexpr double kPickUpRadius = 16;
// The skills whose full set earns the achievement.
constexpr double kPickSkillSet[] = {2, 3, 4, 1, 5, 6, 7};

bool PickIsItem(Ev& e, int32_t id) {
    const ScriptValue name = e.call(fn_object_get_name, e.of(id)[bv_object_index]);
    return vsl::Equal(e.call(fn_string_copy, name, 1, 7), Text("NSitem_"));
}

// The save data's record of a one-time item: its number as text.
void PickRecord(Ev& e, double n) {
    vsl::global[save_temp][static_cast<int32_t>(n)] = e.call(fn_string, n);
}

void PickHelp(Ev& e, std::initializer_list<const char*> pages) {
    std::vector<ScriptValue> texts;
    for (const char* page : pages)
        texts.push_back(Text(page));
    ScriptValue list = game::ArrayLiteral({});
    for (size_t i = 0; i < texts.size(); ++i)
        ScriptValue_SetIndexed(&list, &texts[i], static_cast<int32_t>(i));
    e.script(vsl_Script_manual_kidoku, list);
}

void PickSkill(Ev& e, double n) {
    const int32_t total = static_cast<int32_t>(Global(skill_total));
    vsl::global[skill][total] = n;
    vsl::global[skill_total] = total + 1;
    int32_t pairs = 0;
    for (int32_t i = 0; i < total + 1; ++i) {
        const double owned = Num(e.call(fn_round, vsl::global[skill][i]));
        for (double s : kPickSkillSet)
            if (Eq(owned, s)) ++pairs;
    }
    if (pairs == 7) e.script(vsl_Script_ach_send, "korimo_13");
}

void PickAbility(Ev& e, double n, std::initializer_list<const char*> pages) {
    vsl::global[exaction] = Global(exaction) + 1;
    PickRecord(e, n);
    if (pages.size() > 0) PickHelp(e, pages);
}

void PickApply(Ev& e, double n) {
    auto within = [n](double lo, double hi) { return Ge(n, lo) && Le(n, hi); };
    auto raise = [&](const game::Var& cell) {
        vsl::global[cell] = Global(cell) + 1;
        PickRecord(e, n);
    };
    if (within(0, 19)) {
        PickSkill(e, n);
    } else if (within(20, 39)) {
        raise(hpup);
    } else if (within(40, 59)) {
        raise(mpup);
    } else if (within(60, 69)) {
        raise(exitem_A);
    } else if (within(70, 79)) {
        raise(exitem_B);
    } else if (Eq(n, 80)) {
        if (Lt(Global(attribute), 0)) vsl::global[attribute] = 0;
        PickRecord(e, 80);
        e.call(fn_instance_destroy, obj_fairy);
        PickHelp(e, {"0201", "0202"});
    } else if (Eq(n, 81)) {
        PickAbility(e, n, {"0200", "0203", "0300", "0301", "0302"});
    } else if (Eq(n, 82)) {
        PickAbility(e, n, {"0003", "0204"});
    } else if (Eq(n, 83)) {
        PickAbility(e, n, {"0004"});
    } else if (Eq(n, 84)) {
        PickAbility(e, n, {});
    } else if (Eq(n, 89)) {
        PickRecord(e, 89);
        e.of(obj_scroll)[wall_mode] = 0;
        e.of(obj_scroll)[scroll_mode] = 0;
        if (Exists(e.self, obj_boss_brock_ob)) e.of(obj_boss_brock_ob)[pr_destroy] = 1;
        e.of(obj_gauge)[instant_item_get] = 1;
    } else if (within(91, 95)) {
        PickRecord(e, n);
        e.of(obj_gauge)[instant_item_get] = 2;
    }
}

void PickTake(CInstance* self, CInstance* other, int32_t item) {
    Ev e(self, other);
    if (!Exists(self, item) || !PickIsItem(e, item)) return;
    const ScriptValue number = e.of(item)[item_number];
    if (Exists(self, obj_gauge)) {
        e.of(obj_gauge)[item_sirial] = number;
        e.of(obj_gauge)[item_get] = 1;
    }
    PickApply(e, Num(number));
    PlaySound(self, other, 134);
    e.of(obj_input_task)[outpause] = 1;
    e.of(obj_input_task)[outpause_count] = 0;
    e.call(fn_instance_destroy, item, 0);
}

} // namespace

bool StepPickUp(StepCall& call) {
    CInstance* self = call.self;
    CInstance* other = call.other;
    const ScriptValue x = Get(self, bv_x), y = Real(Of(self, bv_y) - 32), r = Real(kPickUpRadius);
    const ScriptValue all = Real(kAll), precise = Real(0), notme = Real(1);
    if (IdOf(Call(self, other, fn_collision_circle, x, y, r, all, precise, notme)) == kNoOne) return false;
    const ScriptValue list =
        game::RunScript(vsl_Script_collision_c, self, other, x, y, r, all, precise, notme);
    if (Eq(Num(list), kNoOne)) return false;
    for (int32_t i = 0; Lt(i, Num(Call(self, other, fn_ds_list_size, list))); ++i)
        PickTake(self, other, IdOf(Call(self, other, fn_ds_list_find_value, list, Real(i))));
    Call(self, other, fn_ds_list_destroy, list);
    return false;
}

} // namespace game::player
