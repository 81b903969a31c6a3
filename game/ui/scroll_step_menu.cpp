// The pause menu's rows, the quit question, and the hand-overs to the key
// configuration and the game setting, in the Step of `scroll`. A confirmed
// row marks the press used at once, so no later test of the same step
// answers it again. A hand-over counts 1 to 20 under the stage flow's
// black fade and opens its screen at 20; the screen's leave row sets the
// `*_back` flag and the fade, the count runs on to 40, where the screen is
// removed, and settles back to idle at 60.
#include "Platform/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/ui/scroll_cells.h"
#include "game/ui/scroll_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::scroll_step_menu {
using namespace game::scripts;
using game::scripts::Eq;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Le;
using game::scripts::Lt;
} // namespace game::ui::scroll_step_menu

namespace game::ui {

namespace {

constexpr double kScrollMenuSoundConfirm = 132, kScrollMenuSoundMove = 136;
constexpr double kScrollManualDepth = -2500, kScrollSettingDepth = -2000;
constexpr double kScrollTitleRoom = 2;
constexpr double kScrollHandOverOpen = 20, kScrollHandOverClose = 40, kScrollHandOverIdle = 60;

// The menu rows, numbered from the bottom.
constexpr double kScrollRowExit = 0, kScrollRowContinue = 1, kScrollRowManual = 2, kScrollRowKeyConfig = 3,
                 kScrollRowGameSetting = 4;

void ScrollBlackFade(double on) {
    using namespace game::ui::scroll_step_menu;
    SetOf(obj_stage_task, blackfade, Real(on));
}

bool ScrollMenuConfirm(CInstance* self, double row) {
    using namespace game::ui::scroll_step_menu;
    return Eq(ScNum(self, under_select), row) && ScFresh(self, systembutton05_count);
}

// The count of a hand-over this step: up to 20 on the way in, on to 60 on
// the way back, with the menu texts fading out and in again.
double ScrollHandOverCount(CInstance* self, const VarCell& mode, const VarCell& back, const VarCell& count) {
    using namespace game::ui::scroll_step_menu;
    Ev e(self, nullptr);
    if (!e[mode]) return ScNum(self, count);
    if (e[back]) {
        e[count] = ScNum(self, count) + 1;
        if (Ge(ScNum(self, count), kScrollHandOverClose)) ScFadeIn(self, font_alpha);
    } else {
        if (Le(ScNum(self, count), kScrollHandOverOpen)) e[count] = ScNum(self, count) + 1;
        ScFadeOut(self, font_alpha);
    }
    return ScNum(self, count);
}

void ScrollHandOverIdle(CInstance* self, const VarCell& mode, const VarCell& back, const VarCell& count) {
    using namespace game::ui::scroll_step_menu;
    Ev e(self, nullptr);
    e[count] = 0;
    e[back] = 0;
    e[mode] = 0;
}

} // namespace

// "GAME SETTING" and "KEY CONFIG" start their hand-overs under the black
// fade, "MANUAL" opens the manual over the screen, "CONTINUE" ends the
// pause, "EXIT" asks first (no is chosen).
void Scroll_MenuRows(ScrollStep& s) {
    using namespace game::ui::scroll_step_menu;
    CInstance* self = s.self;
    if (!Eq(ScNum(self, side_select), 1) || Truthy(Get(self, config_mode)) || Truthy(Get(self, quit_mode)) ||
        Truthy(Get(self, setting_mode)))
        return;
    if (ScrollMenuConfirm(self, kScrollRowGameSetting)) {
        ScrollBlackFade(1);
        ScSet(self, setting_mode, 1);
        ScSound(self, kScrollMenuSoundConfirm);
        ScMarkUsed(systembutton05_count);
    }
    if (ScrollMenuConfirm(self, kScrollRowKeyConfig)) {
        ScrollBlackFade(1);
        ScSet(self, config_mode, 1);
        ScSound(self, kScrollMenuSoundConfirm);
        ScMarkUsed(systembutton05_count);
    }
    if (ScrollMenuConfirm(self, kScrollRowManual)) {
        ScMarkUsed(systembutton05_count);
        ScSound(self, kScrollMenuSoundConfirm);
        Call(self, s.other, game::scripts::fn_instance_create_depth, Get(self, game::scripts::bv_x),
             Get(self, game::scripts::bv_y), Real(kScrollManualDepth), Real(obj_manual_launcher));
        ScSet(self, ui_off, 1);
    }
    if (ScrollMenuConfirm(self, kScrollRowContinue)) {
        SetOf(obj_input_task, outresume, Real(1));
        ScMarkUsed(systembutton05_count);
    }
    if (ScrollMenuConfirm(self, kScrollRowExit)) {
        ScSet(self, quit_mode, 1);
        ScSet(self, quit_select, 0);
        ScSound(self, kScrollMenuSoundConfirm);
        ScMarkUsed(systembutton05_count);
    }
}

// Yes fades out to the title room with the music stopped; no closes the
// question. Left and right each toggle the answer.
void Scroll_QuitConfirmation(ScrollStep& s) {
    using namespace game::ui::scroll_step_menu;
    CInstance* self = s.self;
    if (Truthy(Get(self, quit_mode))) {
        if (ScFresh(self, systembutton05_count)) {
            if (Eq(ScNum(self, quit_select), 1)) {
                ScrollBlackFade(1);
                SetOf(obj_stage_task, goto_room, Real(kScrollTitleRoom));
                SetGlobal(music_play, Text("2"));
                ScSound(self, kScrollMenuSoundConfirm);
                ScMarkUsed(systembutton05_count);
            } else if (Eq(ScNum(self, quit_select), 0)) {
                ScSet(self, quit_mode, 0);
                ScSound(self, kScrollMenuSoundConfirm);
                ScMarkUsed(systembutton05_count);
            }
        }
        if (ScFresh(self, systembutton_left_count)) {
            ScSet(self, quit_select, ScNum(self, quit_select) + 1);
            ScSound(self, kScrollMenuSoundMove);
        }
        if (ScFresh(self, systembutton_right_count)) {
            ScSet(self, quit_select, ScNum(self, quit_select) - 1);
            ScSound(self, kScrollMenuSoundMove);
        }
    }
    if (Lt(ScNum(self, quit_select), 0)) ScSet(self, quit_select, 1);
    if (Gt(ScNum(self, quit_select), 1)) ScSet(self, quit_select, 0);
}

// The key configuration: the input manager opens it while the global
// `config` is 1 and the screen's cursor sets `config_back` when it leaves.
void Scroll_KeyConfigHandOver(ScrollStep& s) {
    using namespace game::ui::scroll_step_menu;
    CInstance* self = s.self;
    const double count = ScrollHandOverCount(self, config_mode, config_back, config_count);
    if (Eq(count, kScrollHandOverOpen)) {
        SetGlobal(config, Real(1));
        ScrollBlackFade(0);
    }
    if (Eq(count, kScrollHandOverClose)) {
        SetOf(obj_config_system, destroy, Real(1));
        SetGlobal(config, Real(0));
        SetOf(obj_input_task, configcount, Real(0));
        ScrollBlackFade(0);
    }
    if (Eq(count, kScrollHandOverIdle)) ScrollHandOverIdle(self, config_mode, config_back, config_count);
}

// The game setting: made here at the status display's view corner; it
// sets `setting_back` when it leaves.
void Scroll_SettingHandOver(ScrollStep& s) {
    using namespace game::ui::scroll_step_menu;
    CInstance* self = s.self;
    const double count = ScrollHandOverCount(self, setting_mode, setting_back, setting_count);
    if (Eq(count, kScrollHandOverOpen)) {
        Call(self, s.other, game::scripts::fn_instance_create_depth, GetOf(self, obj_gauge, xx),
             GetOf(self, obj_gauge, yy), Real(kScrollSettingDepth), Real(obj_game_setting_system));
        ScrollBlackFade(0);
    }
    if (Eq(count, kScrollHandOverClose)) {
        SetOf(obj_game_setting_system, destroy, Real(1));
        ScrollBlackFade(0);
    }
    if (Eq(count, kScrollHandOverIdle)) ScrollHandOverIdle(self, setting_mode, setting_back, setting_count);
}

} // namespace game::ui
