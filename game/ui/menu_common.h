// What the menus share: the game-setting menu, the key-configuration
// cursor and panel, the click marker, the game-over screen and its
// backdrop, the manual window and its topic list. Their cells (their own
// variables, the input manager's, other objects', globals, built-ins and
// built-in variables, each by the game's name) and the few routines every
// one of them needs.
//
// Must stay true: a menu acts on a fresh press only, an input manager
// counter of exactly 1, and one that takes a confirm or cancel press
// writes 2 into the counter so that no later reader in the same step takes
// it again. Menu sounds play once at priority 10. Numbers compare through
// the runtime's tolerant comparison (game/scripts/script_cells.h).
#pragma once

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::menus {

using namespace game::scripts;

// --- the menus' own variables ------------------------------------------------------------------
extern game::Var config_V, config_H, changebutton, config_alpha, config_out, setting_out, language_temp,
    volume_temp, volume_keypress, vibrate_temp, screen_temp, vsync_temp, default_temp, draw_x, draw_y,
    draw_sprite_i, window_change, window_x_temp, window_y_temp, space_4k, settingname, config_txt;

extern game::Var this_on, on_count, select_list, select_v, v_up, v_down, v_space, black_fade, goto_,
    goto_interval, gameover_alpha, gameover_alpha3;
extern game::Var select_B, rule_x, rule_y, black_slid_alpha, set_manual_num, ui_alpha, manual_len;
extern game::Var mn_set_manual[6];

// --- the input manager's -----------------------------------------------------------------------
extern game::Var press_any_button, save_layout, actionname;

// --- other objects' ----------------------------------------------------------------------------
extern game::Var back;

// --- globals -----------------------------------------------------------------------------------
extern game::Var screen, lang, isload;

// --- built-ins and built-in variables beyond the script library's -----------------------------
extern game::Builtin fn_audio_stop_all, fn_display_get_width, fn_draw_triangle, fn_mouse_check_button,
    fn_switch_save_data_commit;
extern game::BuiltinVar bv_mouse_x, bv_mouse_y;

// Rooms of the game's room order the menus know.
constexpr double kTitleRoom = 2;
constexpr double kGameOverRoom = 4;
constexpr double kFirstStageRoom = 5;
constexpr double kConsoleOS = 6;
// Menu sounds: a cursor move, a confirmation, going back; the manual's
// page turn.
constexpr double kSoundMove = 136;
constexpr double kSoundConfirm = 132;
constexpr double kSoundBack = 102;
constexpr double kSoundPage = 235;
constexpr double kWhite = 16777215;

// A counter of the input manager (its first instance) equal to 1: a fresh
// press. A press that is taken gets 2 in its counter.
bool Fresh(Ev& e, const VarCell& counter);

// The PreCreate of every menu: the parent's and nothing else.
void Inherited(Ev& e);
// The top-left corner of view 0's camera.
double ViewX(Ev& e);
double ViewY(Ev& e);
// The index of the marker line in the language's text table, -1 when it is
// missing.
double FindLine(Ev& e, const char* marker);
// Line `index` of the language's text table. A line the file lacks reads
// as the empty text, so a short language file never stops the game.
ScriptValue TextLine(double index);
// Draw state.
void SetColour(Ev& e, double colour);
void SetAlpha(Ev& e, double alpha);
void FillRect(Ev& e, double x1, double y1, double x2, double y2);
void HalfText(Ev& e, double x, double y, const ScriptValue& text);
// The current room is the title's.
bool InTitleRoom(Ev& e);
// The opener of a menu told that the player has left it: the title in its
// room, else the pause screen's `flag` and the stage task's black fade.
void TellOpener(Ev& e, const VarCell& pauseScreenFlag);
// The choice `select_B` of the manual and its topic list: a fresh press of
// `next` moves it one on while it is below `last`, then one of `previous`
// one back while it is above 0, each with its sound.
void StepChoice(Ev& e, const VarCell& next, const VarCell& previous, double last, double sound);
// `at` glides toward the place of the choice (select_B * 20 + 10): `step`
// a step, and `far` more while it is over 20 away.
void Glide(Ev& e, const VarCell& at, double step, double far);
// The hint panel of the manual and its topic list at the status display's
// corner, in front of both, showing the text of `key`.
void HintPanel(Ev& e, const char* key);
// The game-setting menu's six row labels: the lines after "+setting00" of
// the language's text table, or the English labels when it has none.
ScriptValue SettingLabels(Ev& e);
// Re-reads the texts that live objects keep after the language changed.
void RereadTexts(Ev& e);

} // namespace game::menus
