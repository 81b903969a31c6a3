// The cells and small helpers shared by the front end's objects: the logo
// sequence, the title, the save-slot screen, the opening, the "to be
// continued" screen and the ending. One set for the whole folder, so files
// of one unity batch never declare the same names twice; the cells of the
// script library (game/scripts/script_cells.h) and the run's progress
// cells of the system files (game/system/system_cells.h) are reused.
//
// Must stay true: every screen reads the input manager's press counters
// through these cells, and a press is fresh only at a count of exactly 1;
// a screen that takes a press writes 2 so that no later reader in the same
// step takes it again.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/scripts.h"
#include "game/system/system_cells.h"

namespace game::frontend {

using namespace game::scripts;

// --- globals -----------------------------------------------------------------------------

// The run's progress that the script library has no cell for (a new or
// continued run sets them with the library's).
using game::system::bow_list_txt;
using game::system::extra_array_A;
using game::system::isload;
using game::system::juel;
using game::system::sword_list_txt;

// --- the input manager's and the music manager's -------------------------------------------
extern game::Var button_left_count, button_right_count, button05;

// --- the opening picture's fade (the opening and the "to be continued" screen) -----------------
extern game::Var green_alpha;

// --- built-ins beyond the script library's ----------------------------------------------
extern game::Builtin fn_room_goto_previous, fn_game_end, fn_audio_sound_gain, fn_file_exists, fn_file_delete,
    fn_file_text_open_read, fn_file_text_eof, fn_file_text_read_string, fn_file_text_readln,
    fn_file_text_close, fn_ini_section_exists, fn_layer_background_get_id, fn_layer_background_change,
    fn_tilemap_x, fn_room_exists, fn_file_attributes, fn_file_rename;

constexpr double kWhite = 16777215;
constexpr double kBlack = 0;
// The rooms a screen hands over to.
constexpr double kTitleRoom = 2;
constexpr double kFirstStageRoom = 5;
// Menu sounds: a move, a confirmation, going back.
constexpr double kSoundMove = 136;
constexpr double kSoundConfirm = 132;
constexpr double kSoundBack = 102;

// True when the value is this text. A number is never a text here: a
// number held against a text that reads as no number would stop the game.
bool IsText(const ScriptValue& v, const char* text);

// The PreCreate of every front-end object: the parent's and nothing else.
void Inherited(Ev& e);
// The input manager's instance, null when there is none.
CInstance* InputTask(Ev& e);
// A new run's progress: full hit and magic points, no gold, skills, items,
// jewels or manual pages, the starting sword, no bow, wind, no entry point,
// and a save array of 2,000 zeros. The save-slot screen's new game and the
// game-over screen's retry without a save both start from it.
void NewRunValues();
// Marks the confirm press as taken for the rest of the step.
void TakeConfirmPress(Ev& e);
// The black cover of a fade: a filled rectangle from (-1, -1) to (642, 362)
// at alpha `strength` (nothing at 0 or below, fully black at 1 or above),
// leaving the colour white and the alpha 1.
void DrawCover(Ev& e, double strength);
// The opening picture at the room's corner, at the alpha `green_alpha`
// holds, while that is above 0.
void DrawOpeningPicture(Ev& e);
// A filled rectangle in the current colour and alpha.
void FillRect(Ev& e, double x1, double y1, double x2, double y2);
void SetColour(Ev& e, double colour);
void SetAlpha(Ev& e, double alpha);

} // namespace game::frontend
