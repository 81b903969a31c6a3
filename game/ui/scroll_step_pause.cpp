// The pause screen's opening and its navigation, in the Step of `scroll`.
// The input manager's `pause` freezes every other object; `pause_count`
// then rises 0 to 10 over ten steps (only in a room with a warp point, and
// not for a pause another object asked for through `outpause`) and the
// menu takes input at 10. While it is below 10 the screen is reset, so it
// always opens on the sword row with the equipped weapons under the list
// cursors. Two columns: equipment (`side_select` 0: sword row, bow row) and
// the menu (`side_select` 1: rows 4 "GAME SETTING" down to 0 "EXIT").
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/ui/scroll_cells.h"
#include "game/ui/scroll_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::scroll_step_pause {
using namespace game::scripts;
using game::scripts::Eq;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Le;
using game::scripts::Lt;
} // namespace game::ui::scroll_step_pause

namespace game::ui {

namespace {

constexpr double kScrollPauseOpen = 10;
constexpr double kScrollPauseMenuSprite = 285;
constexpr double kScrollPauseSoundMove = 136;
// The cursor's resting places: the sword row, and the menu's bottom row.
constexpr double kScrollPauseEquipX = 104, kScrollPauseEquipY = 154, kScrollPauseEquipRowStep = 126;
constexpr double kScrollPauseMenuX = 550, kScrollPauseMenuY = 329, kScrollPauseMenuRowStep = 26;
constexpr double kScrollPauseListRows = 8;

// An equipped entry past the list's eighth row becomes its last visible row.
void ScrollPauseListCursor(Ev& e, const VarCell& sel, const VarCell& first, const VarCell& equipped) {
    using namespace game::ui::scroll_step_pause;
    e[sel] = global[equipped];
    e[first] = 0;
    if (Ge(ScNum(e.self, sel), kScrollPauseListRows)) {
        e[first] = ScNum(e.self, sel) - (kScrollPauseListRows - 1);
        e[sel] = kScrollPauseListRows - 1;
    }
}

void ScrollPauseReset(CInstance* self) {
    using namespace game::ui::scroll_step_pause;
    Ev e(self, nullptr);
    e[under_select] = 0;
    e[side_select] = 0;
    e[equi_select] = 0;
    e[pause_x] = kScrollPauseEquipX;
    e[pause_y] = kScrollPauseEquipY;
    ScrollPauseListCursor(e, equip_B_sel, s_vp, extra_equip_B);
    ScrollPauseListCursor(e, equip_C_sel, b_vp, extra_equip_C);
    e[side_y] = 39;
    for (const game::Var* alpha : {&equip_B_status, &equip_C_status, &corner_l_alpha, &corner_r_alpha,
                                   &agl_atk_y, &status_alpha, &status_span})
        e[*alpha] = 0;
    e[ui_off] = 0;
    e[ui_off_alpha] = 1;
}

void ScrollPauseMove(CInstance* self, const VarCell& var, double by) {
    using namespace game::ui::scroll_step_pause;
    Ev e(self, nullptr);
    e[var] = ScNum(self, var) + by;
    ScSound(self, kScrollPauseSoundMove);
}

bool ScrollPauseBusy(CInstance* self) {
    using namespace game::ui::scroll_step_pause;
    Ev e(self, nullptr);
    for (const game::Var* mode :
         {&config_mode, &quit_mode, &equip_B_mode, &equip_C_mode, &setting_mode, &ui_off})
        if (e[*mode]) return true;
    return false;
}

void ScrollPauseEase(Ev& e, const VarCell& at, const VarCell& target) {
    using namespace game::ui::scroll_step_pause;
    const double goal = ScNum(e.self, target);
    e[at] = ScNum(e.self, at) + (goal - ScNum(e.self, at)) * 0.2;
    if (Ge(ScNum(e.self, at), goal - 1) && Le(ScNum(e.self, at), goal + 1)) e[at] = goal;
}

void ScrollPauseHighlights(CInstance* self) {
    using namespace game::ui::scroll_step_pause;
    Ev e(self, nullptr);
    const bool menu = Eq(ScNum(self, side_select), 1);
    const double under = ScNum(self, under_select);
    const double target = menu && Lt(under, 3) ? 26 * (under + 1) : 0;
    e[side_y] = ScNum(self, side_y) + (target - ScNum(self, side_y)) * 0.2;
    if (menu && Eq(under, 0))
        ScFadeOut(self, corner_r_alpha);
    else
        ScFadeIn(self, corner_r_alpha);
    const bool equipment = Eq(ScNum(self, side_select), 0);
    if (equipment && Ge(ScNum(self, equi_select), 1))
        ScFadeOut(self, corner_l_alpha);
    else
        ScFadeIn(self, corner_l_alpha);
    if (equipment && Eq(ScNum(self, equi_select), 0))
        ScFadeIn(self, agl_atk_y);
    else
        ScFadeOut(self, agl_atk_y);
}

void ScrollPauseCursor(CInstance* self) {
    using namespace game::ui::scroll_step_pause;
    Ev e(self, nullptr);
    if (!Eq(ScNum(self, side_select), 1)) {
        e[pause_cursur_x] = kScrollPauseEquipX;
        e[pause_cursur_y] = kScrollPauseEquipY + kScrollPauseEquipRowStep * ScNum(self, equi_select);
        e[under_select] = 0;
        ScFadeOut(self, status_span);
    } else {
        e[pause_cursur_x] = kScrollPauseMenuX;
        e[pause_cursur_y] = kScrollPauseMenuY - kScrollPauseMenuRowStep * ScNum(self, under_select);
        ScFadeIn(self, status_span);
    }
    ScrollPauseEase(e, pause_x, pause_cursur_x);
    ScrollPauseEase(e, pause_y, pause_cursur_y);
}

} // namespace

// The first work of the Step: the pause pages' shift follows the opening,
// and while the manual is shown they fade out and nothing else runs.
bool Scroll_PauseFade(ScrollStep& s) {
    using namespace game::ui::scroll_step_pause;
    CInstance* self = s.self;
    if (Lt(ScNum(self, pause_count), kScrollPauseOpen)) {
        if (Gt(ScNum(self, pause_shift), 0)) ScSet(self, pause_shift, ScNum(self, pause_shift) - 1);
        return true;
    }
    if (Truthy(Get(self, ui_off))) {
        if (Gt(ScNum(self, pause_shift), 0)) ScSet(self, pause_shift, ScNum(self, pause_shift) - 1);
        if (Gt(ScNum(self, ui_off_alpha), 0)) ScSet(self, ui_off_alpha, ScNum(self, ui_off_alpha) - 0.1);
        return false;
    }
    if (Lt(ScNum(self, pause_shift), ScNum(self, pause_count)))
        ScSet(self, pause_shift, ScNum(self, pause_shift) + 1);
    if (Lt(ScNum(self, ui_off_alpha), 1)) ScSet(self, ui_off_alpha, ScNum(self, ui_off_alpha) + 0.1);
    return true;
}

// The opening ramp (the warp point drives it while its fast-travel map is
// open), and the reset of everything while the screen is not fully open.
void Scroll_OpeningRamp(ScrollStep& s) {
    using namespace game::ui::scroll_step_pause;
    CInstance* self = s.self;
    s.warpMapOpen = false;
    if (game::scripts::Exists(self, obj_warp)) {
        if (Truthy(Get(self, map_on))) {
            s.warpMapOpen = true;
        } else if (ScInputOn(self, pause_) && !ScInputOn(self, outpause) &&
                   Eq(ScInput(self, outpause_count), 0)) {
            if (Lt(ScNum(self, pause_count), kScrollPauseOpen))
                ScSet(self, pause_count, ScNum(self, pause_count) + 1);
        } else {
            if (Gt(ScNum(self, pause_count), 0)) ScSet(self, pause_count, ScNum(self, pause_count) - 1);
            ScSet(self, equip_B_mode, 0);
            ScSet(self, equip_C_mode, 0);
        }
    }
    if (Lt(ScNum(self, pause_count), kScrollPauseOpen)) ScrollPauseReset(self);
}

// The menu, the quit question and the equipment take input only on a fully
// open screen that no fast-travel map covers.
bool Scroll_InputGateOpen(const ScrollStep& s) {
    using namespace game::ui::scroll_step_pause;
    return Ge(ScNum(s.self, pause_count), kScrollPauseOpen) && !s.warpMapOpen;
}

// Cancel ends the pause; left and right change the column, up and down the
// row of the new column (the menu rows count from the bottom); then the
// wraps, the highlights and the eased cursor.
void Scroll_Navigation(ScrollStep& s) {
    using namespace game::ui::scroll_step_pause;
    CInstance* self = s.self;
    if (!ScrollPauseBusy(self)) {
        if (ScFresh(self, systembutton06_count)) {
            SetOf(obj_input_task, outresume, Real(1));
            ScMarkUsed(systembutton06_count);
        }
        if (ScFresh(self, systembutton_right_count)) ScrollPauseMove(self, side_select, 1);
        if (ScFresh(self, systembutton_left_count)) ScrollPauseMove(self, side_select, -1);
        const bool menu = Eq(ScNum(self, side_select), 1);
        const game::Var& row = menu ? under_select : equi_select;
        if (ScFresh(self, systembutton_down_count)) ScrollPauseMove(self, row, menu ? -1 : 1);
        if (ScFresh(self, systembutton_up_count)) ScrollPauseMove(self, row, menu ? 1 : -1);
    }
    const double rows =
        game::scripts::Num(Call(self, s.other, fn_sprite_get_number, Real(kScrollPauseMenuSprite)));
    if (Lt(ScNum(self, under_select), 0)) ScSet(self, under_select, rows - 1);
    if (Ge(ScNum(self, under_select), rows)) ScSet(self, under_select, 0);
    if (Lt(ScNum(self, side_select), 0)) ScSet(self, side_select, 1);
    if (Gt(ScNum(self, side_select), 1)) ScSet(self, side_select, 0);
    if (Lt(ScNum(self, equi_select), 0)) ScSet(self, equi_select, 1);
    if (Gt(ScNum(self, equi_select), 1)) ScSet(self, equi_select, 0);
    ScrollPauseHighlights(self);
    ScrollPauseCursor(self);
}

} // namespace game::ui
