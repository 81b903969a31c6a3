// Row 47 of the heroine's Step: a short tap of the skill button uses the
// skill chosen on the status display. Spirit skills pay their magic and
// raise their cast's flag (row 6 plays it from the next step); the decoy is
// placed, or sent back when it is out; an item skill takes one from its
// stock in the save data (the last one removes it from the list) and starts
// its sequence (row 7). The floating sword is dismissed whenever another
// skill is chosen.
//
// Must stay true: `skill_on` lives one step; nothing starts while
// `skill_stop` holds; the blocking states defer spirit skills and the decoy,
// never item skills.
#include <cstdint>

#include "Platform/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

namespace game::player {

namespace {

constexpr double kTriggerNoSkill = -1;
constexpr double kTriggerDecoy = 4;
constexpr double kTriggerFloatingSword = 6;
constexpr double kTriggerFirstItem = 10;
// The save data keeps the stock of item skills 10 to 19 (entries 130-139).
constexpr double kTriggerLastItem = 19;

// A spirit skill: its number, what must not be out for it, its cost and
// the cast's flag.
struct TriggerSpiritSkill {
    double number;
    int32_t blocker, blocker2; // objects (or -1)
    int32_t most;              // at most this many of the blocker, -1 for none at all
    double cost;
    const game::Var& flag;
};

const TriggerSpiritSkill kTriggerSpiritSkills[] = {
    {1, obj_wisp_bullet, -1, -1, 15, pr_skill00},
    {2, obj_undi_bullet_ob, -1, -1, 15, pr_skill01},
    {3, obj_stone_bullet, -1, 3, 15, pr_skill02},
    {5, obj_bullet_jin, obj_jin_bullet_ob, -1, 50, pr_skill03},
};

// The chosen skill; none when the choice is not an entry of the list (no
// skill owned yet).
double TriggerChosen() {
    const double use = Global(skilluse);
    if (!Ge(use, 0) || !Lt(use, game::ArrayLength(GetGlobal(skill)))) return kTriggerNoSkill;
    return Num(GetGlobal(skill, static_cast<int32_t>(use)));
}

bool TriggerBlocked(CInstance* self) {
    Ev e(self, nullptr);
    for (const game::Var* cell : {&pr_down_ignore, &pr_stun, &pr_knock_back, &pr_super_down, &pr_stop})
        if (e[*cell]) return true;
    return false;
}

void TriggerSpirit(CInstance* self, CInstance* other, const TriggerSpiritSkill& skill) {
    Ev e(self, other);
    if (skill.most < 0) {
        if (Exists(self, skill.blocker)) return;
        if (skill.blocker2 >= 0 && Exists(self, skill.blocker2)) return;
    } else if (Gt(Num(e.call(fn_instance_number, skill.blocker)), skill.most)) {
        return;
    }
    if (!Ge(Global(mp), skill.cost)) return;
    vsl::global[mp] = Global(mp) - skill.cost;
    e[skill.flag] = 1;
    e[pr_skill_stop] = 1;
    e[pr_skill_ignore] = 1;
    PlaySound(self, other, 11);
}

// The decoy enemies aim at: placed for 10 magic, sent back for free.
void TriggerDecoy(CInstance* self, CInstance* other) {
    Ev e(self, other);
    if (Exists(self, obj_after_effect_ob4)) {
        e.of(obj_after_effect_ob4)[return_mode] = 1;
        PlaySound(self, other, 80);
        return;
    }
    if (!Ge(Global(mp), 10)) return;
    vsl::global[mp] = Global(mp) - 10;
    e.create(e[bv_x] - 3, e[bv_y] - 31, OfObject(self, obj_player_vision, bv_depth) - 10,
             obj_after_effect_ob4);
    e.of(obj_player_vision)[make_colors] = e.call(fn_make_colour_rgb, 255, 255, 255);
    e.of(obj_player_vision)[outline_true] = 1;
    e.of(obj_player_vision)[outline] = 0;
    PlaySound(self, other, 81);
    Shake(e, 2);
    e[pr__x] = e[bv_x];
    e[pr__y] = e[bv_y];
    e[pr__xscale] = e[pr_player_dir];
}

// One of the stock of item skill k used; the last one leaves the list.
void TriggerItem(CInstance* self, CInstance* other, double k) {
    Ev e(self, other);
    const int32_t n = static_cast<int32_t>(k - kTriggerFirstItem);
    const int32_t slot = 130 + n;
    const double stock = Num(e.script(vsl_Script_string_to_round, vsl::global[save_temp][slot]));
    if (Le(stock, 1)) {
        vsl::global[skill] = e.script(vsl_Script_array_delete, vsl::global[skill], vsl::global[skilluse],
                                      vsl::global[skill_total]);
        vsl::global[skill_total] = Global(skill_total) - 1;
        vsl::global[skilluse] = 0;
        vsl::global[save_temp][slot] = "#";
    } else {
        vsl::global[save_temp][slot] = e.call(fn_string, stock - 1);
    }
    if (n == 0 || n == 1 || n == 3 || n == 4) {
        e[pr_skill_stop] = 1;
        e[pr_skill_ignore] = 1;
        PlaySound(self, other, 11);
        e[pr_itemskill00] = n + 1;
    }
}

} // namespace

bool StepSkillTrigger(StepCall& call) {
    CInstance* self = call.self;
    CInstance* other = call.other;
    Put(self, pr_skill_on, 0);
    if (Exists(self, obj_gauge)) {
        const double press = OfObject(self, obj_gauge, skill_press);
        if (Gt(press, 0) && Lt(press, 15) && !Flag(self, pr_attack) && !Flag(self, pr_destroy) &&
            !Flag(self, pr_knock_back) && !Truthy(GetOf(self, obj_input_task, systembutton02))) {
            SetOf(obj_gauge, skill_press, Real(0));
            Put(self, pr_skill_on, 1);
        }
    }
    if (Exists(self, obj_sord_knife) && !Eq(TriggerChosen(), kTriggerFloatingSword) &&
        Truthy(GetOf(self, obj_sord_knife, app)))
        SetOf(obj_sord_knife, des, Real(1));
    if (!Is(self, pr_skill_on, 1) || !Is(self, pr_skill_stop, 0)) return false;
    const double k = TriggerChosen();
    if (!TriggerBlocked(self)) {
        for (const TriggerSpiritSkill& skill : kTriggerSpiritSkills)
            if (Eq(k, skill.number)) TriggerSpirit(self, other, skill);
        if (Eq(k, kTriggerDecoy)) TriggerDecoy(self, other);
    }
    if (Ge(k, kTriggerFirstItem) && Le(k, kTriggerLastItem)) TriggerItem(self, other, k);
    return false;
}

} // namespace game::player
