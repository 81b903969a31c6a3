// The pause menu's rows, the quit question, and the hand-overs to the key
// configuration and the game setting, in the Step of `scroll`. A confirmed
// row marks the press used at once, so no later test of the same step
// answers it again. A hand-over counts 1 to 20 under the stage flow's
// black fade and opens its screen at 20; the screen's leave row sets the
// `*_back` flag and the fade, the count runs on to 40, where the screen is
// removed, and settles back to idle at 60.
#include "engine/ScriptObjects/CInstance.h"
#include "game/system/object_index.h"
#include "game/ui/scroll_cells.h"
#include "game/ui/scroll_step.h"
#include "game/system/scripts.h"

using namespace vsl;

namespace game::ui::scroll_step_menu {
using namespace game::scripts;

constexpr double kScrollMenuSoundConfirm = 132, kScrollMenuSoundMove = 136;
constexpr double kManualDepth = -2500, kSettingDepth = -2000;
constexpr double kScrollTitleRoom = 2;
constexpr double kHandOverOpen = 20, kHandOverClose = 40, kHandOverIdle = 60;

// The menu rows, numbered from the bottom.
constexpr double kRowExit = 0, kRowContinue = 1, kRowManual = 2, kRowKeyConfig = 3, kScrollRowGameSetting = 4;

bool Confirm(Ev& e, double row) {
    return Eq(e[under_select], row) && ScFresh(e, systembutton05_count);
}

// The count of a hand-over this step: up to 20 on the way in, on to 60 on
// the way back, with the menu texts fading out and in again.
double HandOverCount(Ev& e, const VarCell& mode, const VarCell& back, const VarCell& count) {
    if (!e[mode]) return e[count];
    if (e[back]) {
        e[count] += 1;
        if (Ge(e[count], kHandOverClose)) ScFadeIn(e, font_alpha);
    } else {
        if (Le(e[count], kHandOverOpen)) e[count] += 1;
        ScFadeOut(e, font_alpha);
    }
    return e[count];
}

void HandOverIdle(Ev& e, const VarCell& mode, const VarCell& back, const VarCell& count) {
    e[count] = 0;
    e[back] = 0;
    e[mode] = 0;
}

} // namespace game::ui::scroll_step_menu

namespace game::ui {

// "GAME SETTING" and "KEY CONFIG" start their hand-overs under the black
// fade, "MANUAL" opens the manual over the screen, "CONTINUE" ends the
// pause, "EXIT" asks first (no is chosen).
void Scroll_MenuRows(ScrollStep& e) {
    using namespace game::ui::scroll_step_menu;
    if (!Eq(e[side_select], 1) || e[config_mode] || e[quit_mode] || e[setting_mode]) return;
    if (Confirm(e, kScrollRowGameSetting)) {
        e.of(obj_stage_task)[blackfade] = 1;
        e[setting_mode] = 1;
        ScSound(e, kScrollMenuSoundConfirm);
        e.of(obj_input_task)[systembutton05_count] = 2;
    }
    if (Confirm(e, kRowKeyConfig)) {
        e.of(obj_stage_task)[blackfade] = 1;
        e[config_mode] = 1;
        ScSound(e, kScrollMenuSoundConfirm);
        e.of(obj_input_task)[systembutton05_count] = 2;
    }
    if (Confirm(e, kRowManual)) {
        e.of(obj_input_task)[systembutton05_count] = 2;
        ScSound(e, kScrollMenuSoundConfirm);
        e.call(game::scripts::fn_instance_create_depth, e[game::scripts::bv_x], e[game::scripts::bv_y],
               kManualDepth, obj_manual_launcher);
        e[ui_off] = 1;
    }
    if (Confirm(e, kRowContinue)) {
        e.of(obj_input_task)[outresume] = 1;
        e.of(obj_input_task)[systembutton05_count] = 2;
    }
    if (Confirm(e, kRowExit)) {
        e[quit_mode] = 1;
        e[quit_select] = 0;
        ScSound(e, kScrollMenuSoundConfirm);
        e.of(obj_input_task)[systembutton05_count] = 2;
    }
}

// Yes fades out to the title room with the music stopped; no closes the
// question. Left and right each toggle the answer.
void Scroll_QuitConfirmation(ScrollStep& e) {
    using namespace game::ui::scroll_step_menu;
    if (e[quit_mode]) {
        if (ScFresh(e, systembutton05_count)) {
            if (Eq(e[quit_select], 1)) {
                e.of(obj_stage_task)[blackfade] = 1;
                e.of(obj_stage_task)[goto_room] = kScrollTitleRoom;
                global[music_play] = "2";
                ScSound(e, kScrollMenuSoundConfirm);
                e.of(obj_input_task)[systembutton05_count] = 2;
            } else if (Eq(e[quit_select], 0)) {
                e[quit_mode] = 0;
                ScSound(e, kScrollMenuSoundConfirm);
                e.of(obj_input_task)[systembutton05_count] = 2;
            }
        }
        if (ScFresh(e, systembutton_left_count)) {
            e[quit_select] += 1;
            ScSound(e, kScrollMenuSoundMove);
        }
        if (ScFresh(e, systembutton_right_count)) {
            e[quit_select] -= 1;
            ScSound(e, kScrollMenuSoundMove);
        }
    }
    if (Lt(e[quit_select], 0)) e[quit_select] = 1;
    if (Gt(e[quit_select], 1)) e[quit_select] = 0;
}

// The key configuration: the input manager opens it while the global
// `config` is 1 and the screen's cursor sets `config_back` when it leaves.
void Scroll_KeyConfigHandOver(ScrollStep& e) {
    using namespace game::ui::scroll_step_menu;
    const double count = HandOverCount(e, config_mode, config_back, config_count);
    if (Eq(count, kHandOverOpen)) {
        global[config] = 1;
        e.of(obj_stage_task)[blackfade] = 0;
    }
    if (Eq(count, kHandOverClose)) {
        e.of(obj_config_system)[destroy] = 1;
        global[config] = 0;
        e.of(obj_input_task)[configcount] = 0;
        e.of(obj_stage_task)[blackfade] = 0;
    }
    if (Eq(count, kHandOverIdle)) HandOverIdle(e, config_mode, config_back, config_count);
}

// The game setting: made here at the status display's view corner; it
// sets `setting_back` when it leaves.
void Scroll_SettingHandOver(ScrollStep& e) {
    using namespace game::ui::scroll_step_menu;
    const double count = HandOverCount(e, setting_mode, setting_back, setting_count);
    if (Eq(count, kHandOverOpen)) {
        e.call(game::scripts::fn_instance_create_depth, e.of(obj_gauge)[xx], e.of(obj_gauge)[yy],
               kSettingDepth, obj_game_setting_system);
        e.of(obj_stage_task)[blackfade] = 0;
    }
    if (Eq(count, kHandOverClose)) {
        e.of(obj_game_setting_system)[destroy] = 1;
        e.of(obj_stage_task)[blackfade] = 0;
    }
    if (Eq(count, kHandOverIdle)) HandOverIdle(e, setting_mode, setting_back, setting_count);
}

} // namespace game::ui
