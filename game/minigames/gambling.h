// The dice table `gambling`, the three-dice betting game at the gambling
// counter. The counter's host makes one at its own place when its
// invitation ends; it lives until the player leaves it:
//
//   gambling.cpp             its state (PreCreate, Create, Destroy);
//   gambling_step.cpp        the flow: following the view, the message
//                            window, the fades between phases, the walk to
//                            the counter, the main menu, the rules pages,
//                            leaving, and the counters the drawing reads;
//   gambling_board.cpp       the betting board: the gliding cursor over the
//                            50 bet buttons, the stake dialog, the debug
//                            keys that force the next throw;
//   gambling_throw.cpp       the throw (faces, counts, the fall of the dice)
//                            and the settlement (judging, payout, history,
//                            the result screen that books the gold);
//   gambling_draw.cpp        the Draw: the dark layer, the menu and the
//                            rules pages;
//   gambling_draw_board.cpp  the board, the history strip and the stakes;
//   gambling_draw_dice.cpp   the dice, their total and the result screen;
//   gambling_text.cpp        the text layer (Draw GUI Begin).
//
// Phases (`gambling_temp`, and `gambling_cate` asked for next): 0 the main
// menu, 1 the rules, 2 the board, 3 the throw and its result; -1 leaves.
// Faces of the dice are kept as pips - 1 (0 to 5); only `dice_1` to
// `dice_6` and `dice_total` count in pips. The 50 bet categories index
// `bet_array`, `result_array` and `button_center` (the centre of category
// i's button at 2i, 2i + 1, from the board's origin 80 pixels right of and
// 101 below the view's corner).
//
// Must stay true: the stakes stay out of `global.gold` until the result
// screen closes (`gold_temp` is the gold left beside them); the table only
// lives beside its host, whose variables it reads and writes unguarded;
// the screens' shared cells and procedures are minigame_front.h's.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/minigames/minigame_front.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"
#include "game/system/system_cells.h"
#include "game/ui/popup_common.h"

class CInstance;

namespace game::minigames {

using namespace game::scripts;

// --- the table's own variables -----------------------------------------------------------------
extern game::Var black_alpha, gambling_cate, gambling_temp, button_alpha, gambling_select_A, gambling_select_B,
    gambling_select_C, gambling_select_C_x, gambling_select_C_y, C_velo_x, C_velo_y,
    gambling_select_C_sound_temp, gambling_select_C_cate, gambling_select_C_alpha, gambling_select_C_kkk,
    bet_up_down_count, bet_up_down_conti, button_create, button_center, bet_array, gold_temp, bet_reset,
    game_start_anim, game_start_count, debugging_code, gambling_count_D, vision_dice_scale, dice_total,
    dice_vision_alpha, dice_triangle_rot, dice_anim_array, wood_anim, result_array, result_array2, result_alpha,
    result_count1, result_count2, result_count3, result_total, result_total_count, result_total_alpha,
    atari_count, kakutokukingaku, sjk_alpha, sjk_count, sjk_sound, history_wake, gamb, txt_sjk;
// Per die 0, 1, 2: the forced face, the face, the height, the vertical
// speed, the tumbling counter and the stop flag.
extern game::Var debug_dice[3], vision_dice[3], dice_zpos[3], dice_gravity[3], dice_anim[3], dice_rot_end[3];
// The counts of pips 1 to 6 (`dice_1` ... `dice_6`), index 0 for pip 1.
extern game::Var dice_count[6];
// --- the host's variables and the globals -----------------------------------------------------
extern game::Var abayo, dice_history_array, ozn_write, ozn;
using game::system::debugmode;
using game::system::fn_keyboard_check;
using game::system::fn_keyboard_check_pressed;
using game::ui::up_mode;
extern game::Builtin fn_audio_sound_pitch, fn_draw_triangle;

// Sounds.
constexpr double kGambMove = 136, kGambOpen = 132, kGambBack = 102, kGambPage = 235, kGambRefuse = 45;
// The bet categories: 50 of them; the exit area is -1, the throw area 50.
constexpr int32_t kCategories = 50;
constexpr double kExitArea = -1, kThrowArea = 50;
constexpr double kGrey = Rgb(128, 128, 128);

// The phase handlers of the Step (gambling_board.cpp, gambling_throw.cpp).
void GamblingBoard(Ev& e);
void GamblingThrow(Ev& e);
// The phase blocks of the Draw (gambling_draw_board.cpp,
// gambling_draw_dice.cpp) run on the Draw's context and its table frame:
// the centre (cx, cy) and the working colour.
struct TableFrame {
    double cx, cy, colour;
};
void DrawGamblingBoard(Ev& e, TableFrame& f);
void DrawGamblingDice(Ev& e, TableFrame& f);
// A stake's chip at (p, q): shadow, chip, a dark plate and the stake's
// digits, all faded by `alpha`.
void DrawChip(Ev& e, double p, double q, double stake, double alpha);

} // namespace game::minigames
