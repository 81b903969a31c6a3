// The equipment column of the pause screen, in the Step of `scroll`: the
// sword row and the bow row open their lists on "[Confirm]" (only with a
// weapon of that kind equipped); in an open list a signed hold counter
// `equip_press_button` counts up (negative) or down (positive), which the
// list cursor moves on, "[Confirm]" equips the entry under the cursor and
// "[Cancel]" closes the list with the cursor back on the equipped entry.
// Whenever the sword or the bow changes (here, or by a pick-up), and once
// in the fifth step of every stage room, both weapons' values are written
// into the heroine's attack variables.
//
// Must stay true: a list shows eight entries, so the entry under a cursor
// is the first visible one (`s_vp`, `b_vp`) plus the cursor row (0 to 7);
// the equipment is applied whether the pause screen is open or not.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/ui/scroll_cells.h"
#include "game/ui/scroll_step.h"

using namespace vsl;

namespace game::ui::scroll_step_equip {
using namespace game::scripts;

constexpr double kScrollEquipSoundConfirm = 132, kSoundCancel = 102;
constexpr double kListRows = 8;
constexpr double kHoldLimit = 40, kHoldRepeat = 37;
constexpr double kFirstStep = 5;
constexpr double kSwordStride = 5, kBowStride = 3;

// The attack timing of each sword speed class.
struct SwordTiming {
    double speedClass, swordSpeed, attackEnd, attackCancel, attackCollision;
};
constexpr SwordTiming kSwordTimings[] = {
    {0, 17, 35, 27, 9}, {1, 18, 32, 25, 9}, {2, 19, 31, 21, 9},
    {3, 20, 29, 17, 8}, {4, 21, 28, 14, 8}, {5, 22, 27, 13, 8},
};

// One kind of weapon: its list's cells and the globals of what is owned
// and equipped.
struct WeaponList {
    const game::Var& mode;
    const game::Var& sel;
    const game::Var& firstVisible;
    const game::Var& done;
    const game::Var& owned;
    const game::Var& equipped;
};
const WeaponList kSwords = {equip_B_mode, equip_B_sel, s_vp, equip_B_done, extra_array_B, extra_equip_B};
const WeaponList kBows = {equip_C_mode, equip_C_sel, b_vp, equip_C_done, extra_array_C, extra_equip_C};

void OpenList(Ev& e, const WeaponList& list) {
    if (!Ge(global[list.equipped], 0) || !ScFresh(e, systembutton05_count)) return;
    ScSound(e, kScrollEquipSoundConfirm);
    e[list.mode] = 1;
    e.of(obj_input_task)[systembutton05_count] = 2;
    e[equip_text_len] = 0;
}

void CursorBack(Ev& e, const WeaponList& list) {
    if (!Ge(e[list.sel], kListRows)) return;
    e[list.firstVisible] = e[list.sel] - (kListRows - 1);
    e[list.sel] = kListRows - 1;
}

void ScrollEquipCancel(Ev& e) {
    if (!ScFresh(e, systembutton06_count)) return;
    e[equip_B_mode] = 0;
    e[equip_C_mode] = 0;
    e[equip_B_sel] = global[extra_equip_B];
    e[equip_C_sel] = global[extra_equip_C];
    e.of(obj_input_task)[systembutton06_count] = 2;
    ScSound(e, kSoundCancel);
    e[s_vp] = 0;
    e[b_vp] = 0;
    CursorBack(e, kSwords);
    CursorBack(e, kBows);
}

// Up counts -1 to -40, down 1 to 40; past 40 either way it goes on from
// 37, so a held button repeats every fourth step.
void Hold(Ev& e) {
    const bool up = Truthy(e.of(obj_input_task)[systembutton_up]);
    const bool down = Truthy(e.of(obj_input_task)[systembutton_down]);
    if (up) {
        if (Gt(e[equip_press_button], 0)) e[equip_press_button] = 0;
        e[equip_press_button] -= 1;
        if (Lt(e[equip_press_button], -kHoldLimit)) e[equip_press_button] = -kHoldRepeat;
    }
    if (down) {
        if (Lt(e[equip_press_button], 0)) e[equip_press_button] = 0;
        e[equip_press_button] += 1;
        if (Gt(e[equip_press_button], kHoldLimit)) e[equip_press_button] = kHoldRepeat;
    }
    if (!up && !down) e[equip_press_button] = 0;
}

void Take(Ev& e, const WeaponList& list) {
    if (!e[list.mode]) return;
    e[list.mode] = 0;
    global[list.equipped] = e[list.firstVisible] + e[list.sel];
    e[list.done] = 1;
}

// The weapon number n of the equipped entry: the two digits of its key
// line in the text table.
double WeaponNumber(Ev& e, const WeaponList& list) {
    const ScriptValue key = global[list.owned][static_cast<int32_t>(global[list.equipped])];
    const double line = Num(e.script(vsl_Script_array_find, global[txt], key));
    const CValue digits = e.script(vsl_Script_string_right, global[txt][static_cast<int32_t>(line)], 2);
    return Num(e.script(vsl_Script_string_to_round, digits));
}

ScriptValue HeroineTable(Ev& e, const game::Var& table, double index) {
    return e.of(obj_player)[table][static_cast<int32_t>(index)];
}

void ApplySword(Ev& e) {
    const double n = WeaponNumber(e, kSwords);
    const double at = kSwordStride * n;
    e.of(obj_player)[sw_num] = n;
    e.of(obj_player)[sw_atk] = HeroineTable(e, sword_array, at + 1);
    e.of(obj_player)[sw_speed] = HeroineTable(e, sword_array, at);
    e.of(obj_player)[sw_reach] = HeroineTable(e, sword_array, at + 2);
    e.of(obj_player)[sw_pose] = HeroineTable(e, sword_array, at + 4);
    const double speedClass = Num(HeroineTable(e, sword_array, at));
    for (const SwordTiming& t : kSwordTimings) {
        if (!Eq(speedClass, t.speedClass)) continue;
        e.of(obj_player)[sword_speed] = t.swordSpeed;
        e.of(obj_player)[attack_end] = t.attackEnd;
        e.of(obj_player)[attack_cancel] = t.attackCancel;
        e.of(obj_player)[attack_collision] = t.attackCollision;
    }
    // The heroine's attack animation channels play at the sword's speed.
    for (double i = 0; Lt(i, e.of(obj_player_vision)[attack_anim]); i += 1)
        e.of(obj_player_vision)[animloop][static_cast<int32_t>(i + 1) * ARRAY_INDEX_ROW_STRIDE + 2] =
            e.of(obj_player)[sword_speed];
}

void ApplyBow(Ev& e) {
    const double n = WeaponNumber(e, kBows);
    const double at = kBowStride * n;
    e.of(obj_player)[bw_num] = n;
    e.of(obj_player)[bw_atk] = HeroineTable(e, bow_array, at + 1);
    e.of(obj_player)[bw_speed] = HeroineTable(e, bow_array, at);
}

} // namespace game::ui::scroll_step_equip

namespace game::ui {

// The detail fades, the rows that open a list, and an open list's cancel,
// hold counter and choice.
void Scroll_EquipmentColumn(ScrollStep& e) {
    using namespace game::ui::scroll_step_equip;
    const bool equipment = Eq(e[side_select], 0);
    const bool bowRow = !Eq(e[equi_select], 0);
    if (!equipment) {
        ScFadeOut(e, equip_C_status);
        ScFadeOut(e, equip_B_status);
    } else if (bowRow) {
        ScFadeIn(e, equip_C_status);
        ScFadeOut(e, equip_B_status);
    } else {
        ScFadeIn(e, equip_B_status);
        ScFadeOut(e, equip_C_status);
    }

    if (!e[equip_B_mode] && !e[equip_C_mode]) {
        if (equipment) OpenList(e, bowRow ? kBows : kSwords);
        ScFadeIn(e, status_alpha);
        e[equip_press_button] = 0;
        return;
    }
    ScrollEquipCancel(e);
    Hold(e);
    if (ScFresh(e, systembutton05_count)) {
        ScSound(e, kScrollEquipSoundConfirm);
        Take(e, kSwords);
        Take(e, kBows);
    }
    ScFadeOut(e, status_alpha);
}

// Both weapons written into the heroine when either changed, and in the
// room's fifth step; the map and the pause pages are redrawn.
void Scroll_ApplyEquipment(ScrollStep& e) {
    using namespace game::ui::scroll_step_equip;
    if (!Eq(e[count], kFirstStep) && !e[equip_B_done] && !e[equip_C_done]) return;
    if (Ge(global[extra_equip_B], 0)) ApplySword(e);
    if (Ge(global[extra_equip_C], 0)) ApplyBow(e);
    e[equip_B_done] = 0;
    e[equip_C_done] = 0;
    e[writing_true] = 1;
    e.of(obj_scroll)[surf_true] = 0;
}

} // namespace game::ui
