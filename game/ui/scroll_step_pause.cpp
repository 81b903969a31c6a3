// The pause screen's opening and its navigation, in the Step of `scroll`.
// The input manager's `pause` freezes every other object; `pause_count`
// then rises 0 to 10 over ten steps (only in a room with a warp point, and
// not for a pause another object asked for through `outpause`) and the
// menu takes input at 10. While it is below 10 the screen is reset, so it
// always opens on the sword row with the equipped weapons under the list
// cursors. Two columns: equipment (`side_select` 0: sword row, bow row) and
// the menu (`side_select` 1: rows 4 "GAME SETTING" down to 0 "EXIT").
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/ui/scroll_cells.h"
#include "game/ui/scroll_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::scroll_step_pause {
using namespace game::scripts;

constexpr double kOpen = 10;
constexpr double kMenuSprite = 285;
constexpr double kScrollPauseSoundMove = 136;
// The cursor's resting places: the sword row, and the menu's bottom row.
constexpr double kEquipX = 104, kEquipY = 154, kEquipRowStep = 126;
constexpr double kMenuX = 550, kMenuY = 329, kMenuRowStep = 26;
constexpr double kListRows = 8;

// An equipped entry past the list's eighth row becomes its last visible row.
void ListCursor(Ev& e, const VarCell& sel, const VarCell& first, const VarCell& equipped) {
    e[sel] = global[equipped];
    e[first] = 0;
    if (Ge(e[sel], kListRows)) {
        e[first] = e[sel] - (kListRows - 1);
        e[sel] = kListRows - 1;
    }
}

void Reset(Ev& e) {
    e[under_select] = 0;
    e[side_select] = 0;
    e[equi_select] = 0;
    e[pause_x] = kEquipX;
    e[pause_y] = kEquipY;
    ListCursor(e, equip_B_sel, s_vp, extra_equip_B);
    ListCursor(e, equip_C_sel, b_vp, extra_equip_C);
    e[side_y] = 39;
    for (const game::Var* alpha : {&equip_B_status, &equip_C_status, &corner_l_alpha, &corner_r_alpha,
                                   &agl_atk_y, &status_alpha, &status_span})
        e[*alpha] = 0;
    e[ui_off] = 0;
    e[ui_off_alpha] = 1;
}

void Move(Ev& e, const VarCell& var, double by) {
    e[var] += by;
    ScSound(e, kScrollPauseSoundMove);
}

bool Busy(Ev& e) {
    for (const game::Var* mode :
         {&config_mode, &quit_mode, &equip_B_mode, &equip_C_mode, &setting_mode, &ui_off})
        if (e[*mode]) return true;
    return false;
}

void Ease(Ev& e, const VarCell& at, const VarCell& target) {
    const double goal = e[target];
    e[at] = e[at] + (goal - e[at]) * 0.2;
    if (Ge(e[at], goal - 1) && Le(e[at], goal + 1)) e[at] = goal;
}

void Highlights(Ev& e) {
    const bool menu = Eq(e[side_select], 1);
    const double under = e[under_select];
    const double target = menu && Lt(under, 3) ? 26 * (under + 1) : 0;
    e[side_y] = e[side_y] + (target - e[side_y]) * 0.2;
    if (menu && Eq(under, 0))
        ScFadeOut(e, corner_r_alpha);
    else
        ScFadeIn(e, corner_r_alpha);
    const bool equipment = Eq(e[side_select], 0);
    if (equipment && Ge(e[equi_select], 1))
        ScFadeOut(e, corner_l_alpha);
    else
        ScFadeIn(e, corner_l_alpha);
    if (equipment && Eq(e[equi_select], 0))
        ScFadeIn(e, agl_atk_y);
    else
        ScFadeOut(e, agl_atk_y);
}

void Cursor(Ev& e) {
    if (!Eq(e[side_select], 1)) {
        e[pause_cursur_x] = kEquipX;
        e[pause_cursur_y] = kEquipY + kEquipRowStep * e[equi_select];
        e[under_select] = 0;
        ScFadeOut(e, status_span);
    } else {
        e[pause_cursur_x] = kMenuX;
        e[pause_cursur_y] = kMenuY - kMenuRowStep * e[under_select];
        ScFadeIn(e, status_span);
    }
    Ease(e, pause_x, pause_cursur_x);
    Ease(e, pause_y, pause_cursur_y);
}

} // namespace game::ui::scroll_step_pause

namespace game::ui {

// The first work of the Step: the pause pages' shift follows the opening,
// and while the manual is shown they fade out and nothing else runs.
bool Scroll_PauseFade(ScrollStep& e) {
    using namespace game::ui::scroll_step_pause;
    if (Lt(e[pause_count], kOpen)) {
        if (Gt(e[pause_shift], 0)) e[pause_shift] -= 1;
        return true;
    }
    if (e[ui_off]) {
        if (Gt(e[pause_shift], 0)) e[pause_shift] -= 1;
        if (Gt(e[ui_off_alpha], 0)) e[ui_off_alpha] -= 0.1;
        return false;
    }
    if (Lt(e[pause_shift], e[pause_count])) e[pause_shift] += 1;
    if (Lt(e[ui_off_alpha], 1)) e[ui_off_alpha] += 0.1;
    return true;
}

// The opening ramp (the warp point drives it while its fast-travel map is
// open), and the reset of everything while the screen is not fully open.
void Scroll_OpeningRamp(ScrollStep& e) {
    using namespace game::ui::scroll_step_pause;
    e.warpMapOpen = false;
    if (game::scripts::Exists(e.self, obj_warp)) {
        if (e[map_on]) {
            e.warpMapOpen = true;
        } else if (e.of(obj_input_task)[pause_] && !e.of(obj_input_task)[outpause] &&
                   Eq(e.of(obj_input_task)[outpause_count], 0)) {
            if (Lt(e[pause_count], kOpen)) e[pause_count] += 1;
        } else {
            if (Gt(e[pause_count], 0)) e[pause_count] -= 1;
            e[equip_B_mode] = 0;
            e[equip_C_mode] = 0;
        }
    }
    if (Lt(e[pause_count], kOpen)) Reset(e);
}

// The menu, the quit question and the equipment take input only on a fully
// open screen that no fast-travel map covers.
bool Scroll_InputGateOpen(ScrollStep& e) {
    using namespace game::ui::scroll_step_pause;
    return Ge(e[pause_count], kOpen) && !e.warpMapOpen;
}

// Cancel ends the pause; left and right change the column, up and down the
// row of the new column (the menu rows count from the bottom); then the
// wraps, the highlights and the eased cursor.
void Scroll_Navigation(ScrollStep& e) {
    using namespace game::ui::scroll_step_pause;
    if (!Busy(e)) {
        if (ScFresh(e, systembutton06_count)) {
            e.of(obj_input_task)[outresume] = 1;
            e.of(obj_input_task)[systembutton06_count] = 2;
        }
        if (ScFresh(e, systembutton_right_count)) Move(e, side_select, 1);
        if (ScFresh(e, systembutton_left_count)) Move(e, side_select, -1);
        const bool menu = Eq(e[side_select], 1);
        const game::Var& row = menu ? under_select : equi_select;
        if (ScFresh(e, systembutton_down_count)) Move(e, row, menu ? -1 : 1);
        if (ScFresh(e, systembutton_up_count)) Move(e, row, menu ? 1 : -1);
    }
    const double rows = game::scripts::Num(e.call(fn_sprite_get_number, kMenuSprite));
    if (Lt(e[under_select], 0)) e[under_select] = rows - 1;
    if (Ge(e[under_select], rows)) e[under_select] = 0;
    if (Lt(e[side_select], 0)) e[side_select] = 1;
    if (Gt(e[side_select], 1)) e[side_select] = 0;
    if (Lt(e[equi_select], 0)) e[equi_select] = 1;
    if (Gt(e[equi_select], 1)) e[equi_select] = 0;
    Highlights(e);
    Cursor(e);
}

} // namespace game::ui
