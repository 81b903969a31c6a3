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

#include "engine/ScriptObjects/CInstance.h"
#include "game/player/player_cells.h"
#include "game/player/player_step.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::player::player_step_trigger {

constexpr double kNoSkill = -1;
constexpr double kDecoy = 4;
constexpr double kFloatingSword = 6;
constexpr double kFirstItem = 10;
// The save data keeps the stock of item skills 10 to 19 (entries 130-139).
constexpr double kLastItem = 19;

// A spirit skill: its number, what must not be out for it, its cost and
// the cast's flag.
struct SpiritSkill {
    double number;
    int32_t blocker, blocker2; // objects (or -1)
    int32_t most;              // at most this many of the blocker, -1 for none at all
    double cost;
    const game::Var& flag;
};

const SpiritSkill kSpiritSkills[] = {
    {1, obj_wisp_bullet, -1, -1, 15, skill00},
    {2, obj_undi_bullet_ob, -1, -1, 15, skill01},
    {3, obj_stone_bullet, -1, 3, 15, skill02},
    {5, obj_bullet_jin, obj_jin_bullet_ob, -1, 50, skill03},
};

// The chosen skill; none when the choice is not an entry of the list (no
// skill owned yet).
double Chosen() {
    const double use = global[skilluse];
    if (!Ge(use, 0) || !Lt(use, game::ArrayLength(global[skill]))) return kNoSkill;
    return double(global[skill][static_cast<int32_t>(use)]);
}

bool Blocked(Ev& e) {
    for (const game::Var* cell : {&down_ignore, &stun, &knock_back, &super_down, &stop})
        if (e[*cell]) return true;
    return false;
}

void Spirit(Ev& e, const SpiritSkill& spirit) {
    if (spirit.most < 0) {
        if (Exists(e, spirit.blocker)) return;
        if (spirit.blocker2 >= 0 && Exists(e, spirit.blocker2)) return;
    } else if (Gt(e.call(fn_instance_number, spirit.blocker), spirit.most)) {
        return;
    }
    if (!Ge(global[mp], spirit.cost)) return;
    global[mp] -= spirit.cost;
    e[spirit.flag] = 1;
    e[skill_stop] = 1;
    e[skill_ignore] = 1;
    e.call(fn_audio_play_sound, 11, 10, 0);
}

// The decoy enemies aim at: placed for 10 magic, sent back for free.
void Decoy(Ev& e) {
    if (Exists(e, obj_after_effect_ob4)) {
        e.of(obj_after_effect_ob4)[return_mode] = 1;
        e.call(fn_audio_play_sound, 80, 10, 0);
        return;
    }
    if (!Ge(global[mp], 10)) return;
    global[mp] -= 10;
    e.create(e[bv_x] - 3, e[bv_y] - 31, e.of(obj_player_vision)[bv_depth] - 10, obj_after_effect_ob4);
    e.of(obj_player_vision)[make_colors] = e.call(fn_make_colour_rgb, 255, 255, 255);
    e.of(obj_player_vision)[outline_true] = 1;
    e.of(obj_player_vision)[outline] = 0;
    e.call(fn_audio_play_sound, 81, 10, 0);
    e.script(vsl_Script_window_shake, 2);
    e[_x] = e[bv_x];
    e[_y] = e[bv_y];
    e[_xscale] = e[player_dir];
}

// One of the stock of item skill k used; the last one leaves the list.
void Item(Ev& e, double k) {
    const int32_t n = static_cast<int32_t>(k - kFirstItem);
    const int32_t slot = 130 + n;
    const double stock = Num(e.script(vsl_Script_string_to_round, global[save_temp][slot]));
    if (Le(stock, 1)) {
        global[skill] =
            e.script(vsl_Script_array_delete, global[skill], global[skilluse], global[skill_total]);
        global[skill_total] -= 1;
        global[skilluse] = 0;
        global[save_temp][slot] = "#";
    } else {
        global[save_temp][slot] = e.call(fn_string, stock - 1);
    }
    if (n == 0 || n == 1 || n == 3 || n == 4) {
        e[skill_stop] = 1;
        e[skill_ignore] = 1;
        e.call(fn_audio_play_sound, 11, 10, 0);
        e[itemskill00] = n + 1;
    }
}

} // namespace game::player::player_step_trigger

namespace game::player {

bool StepSkillTrigger(StepCall& e) {
    using namespace game::player::player_step_trigger;
    e[skill_on] = 0;
    if (Exists(e, obj_gauge)) {
        const double press = e.of(obj_gauge)[skill_press];
        if (Gt(press, 0) && Lt(press, 15) && !e[attack] && !e[destroy] && !e[knock_back] &&
            !e.of(obj_input_task)[systembutton02]) {
            e.of(obj_gauge)[skill_press] = 0;
            e[skill_on] = 1;
        }
    }
    if (Exists(e, obj_sord_knife) && !Eq(Chosen(), kFloatingSword) && e.of(obj_sord_knife)[app])
        e.of(obj_sord_knife)[des] = 1;
    if (!Eq(e[skill_on], 1) || !Eq(e[skill_stop], 0)) return false;
    const double k = Chosen();
    if (!Blocked(e)) {
        for (const SpiritSkill& spirit : kSpiritSkills)
            if (Eq(k, spirit.number)) Spirit(e, spirit);
        if (Eq(k, kDecoy)) Decoy(e);
    }
    if (Ge(k, kFirstItem) && Le(k, kLastItem)) Item(e, k);
    return false;
}

} // namespace game::player
