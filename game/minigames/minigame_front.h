// What the mini-game screens share: the shop, the dice table and the
// archery booth's front screen each show one window over the stage, with a
// two-choice menu and a cursor, and move between their pages the same way.
//
//   The fade machine. A page change asks for the next page (the screen's own
//   target variable) and sets `window_off`; the cursor fades out, then the
//   window (0.1 a step each, 10 steps), the screen switches (or closes) on
//   the step both are out, then the window and the cursor fade in and
//   `move_on` lets input act:
//       if (Eq(e[window_off], 1)) {
//           if (FadeOut(e)) { ... switch to the target, or leave ... }
//       } else {
//           FadeIn(e);
//       }
//   Input is read only while `move_on` is 1 and `window_off` is 0.
//
//   The message window shows "#ra" + (50 + `message_number`); a new number
//   closes the open window first and opens its line once that one is gone
//   (MessageWindow, each step before the fades).
//
//   The rules pages scroll `rule_x` to page × 20 + 10 (EasePages); the menu
//   cursor eases halfway to its target each step (AimMenuCursor for the
//   two-choice menu, then EaseCursor).
//
//   The sprite lettering: in a lettering sprite, frame k + (length of the
//   glyph order) is the plain glyph of the order's k-th character, drawn
//   white, and frame k its tint layer, drawn over it in a colour; the tint's
//   opacity runs as a wave along the text (45 degrees a letter, 15 degrees a
//   step of the screen's counter). Letters are 10 pixels apart; a character
//   the order lacks draws nothing and keeps its place.
//
// Variables read and written: the screen's own `window_off`, `window_alpha`,
// `cursor_alpha`, `move_on`, `message_number`, `message_temp`, `message_on`,
// `rule_x`, `cursor_dis_x`, `cursor_dis_y`, `cursor_temp_x`,
// `cursor_temp_y`; `textbox.out_end`; the input manager's held-step
// counters.
//
// Must stay true: every statement runs in the screens' own order (a caller
// keeps its sequence by calling these where its event has them); numbers
// compare through the runtime's tolerant comparison, so ten steps of 0.1
// reach 0 and 1.
#pragma once

#include <cstdint>

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/system/cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

namespace game::minigames {

using namespace game::scripts;

// --- the screens' shared variables ---------------------------------------------------------
extern game::Var window_shift, cursor_dis_x, cursor_dis_y, cursor_temp_x, cursor_temp_y, cursor_alpha, move_on,
    message_number, message_temp, message_on, rule_x;

constexpr double kWhite = 16777215;

// --- texts and lists ---------------------------------------------------------------------------
// Line `index` of the language's text table; a line the table lacks (before
// its start or past its end) is the empty text.
ScriptValue Line(double index);
// The index of a marker or key line in the text table, -1 when it has none.
double Find(Ev& e, const ScriptValue& key);
// The last n characters of a text (`string_right`).
ScriptValue Right(Ev& e, const ScriptValue& text, double n);
// The whole number in a text (`string_to_round`): 0 without digits.
double Round(Ev& e, const ScriptValue& text);
// The number of entries of an array (`array_length_1d`).
int32_t Length(Ev& e, const ScriptValue& array);

// --- the fade machine, the message window, the cursor ------------------------------------------
// A menu button acts on the first step it is held: the input manager's
// held-step counter (`systembutton05_count`, `systembutton_left_count`, ...)
// is 1.
bool Pressed(Ev& e, const VarCell& counter);

// Closing: input off; the cursor fades out, then the window. True on the
// step on which both are already out: the caller then switches its page or
// leaves, on this same step.
bool FadeOut(Ev& e);
// Opening: the window fades in, then the cursor; then input is on.
void FadeIn(Ev& e);

// The screen's message window for `message_number`: a number of 0 or more
// opens the line "#ra" + (50 + number) once no window is open (an open one
// is told to close first); a negative number closes the open window. A
// changed number is noted, so that its line opens on a later step.
void MessageWindow(Ev& e);

// The rules pages' scroll: `rule_x` moves towards page × 20 + 10, 4 a step
// while more than 20 away, 2 nearer, and lands on it exactly.
void EasePages(Ev& e, double page);

// The two-choice menu's cursor target: 87 pixels left of the centre for
// choice 0, right for the other, 1 pixel up.
void AimMenuCursor(Ev& e, const VarCell& choice);
// The cursor moves half the way to its target.
void EaseCursor(Ev& e);
// Two choices that wrap: above 1 is 0, below 0 is 1.
void WrapPair(Ev& e, const VarCell& choice);

// --- the text layer (Draw GUI Begin) -----------------------------------------------------------
// A screen's text layer: its centre, beside the event's context.
struct TextLayer {
    double cx, cy;
};
// A text at half size, unturned, at (x, y) (`draw_text_transformed`).
void LayerWrite(Ev& e, double x, double y, const ScriptValue& text);
// 0 left, 1 centre, 2 right (`draw_set_halign`).
void LayerAlign(Ev& e, double alignment);
void LayerAlpha(Ev& e, double alpha);

// --- the sprite lettering ------------------------------------------------------------------------
// One letter of the sprite lettering at (x, y): the plain glyph in white at
// `plainAlpha`, then its tint layer in `tint` at `tintAlpha`. `order` is
// the glyph order (the screen's `font` text).
void Letter(Ev& e, double sprite, const ScriptValue& order, const ScriptValue& character, double x, double y,
            double plainAlpha, double tint, double tintAlpha);
// A text lettered from its first character, centred on `centreX`: letter p
// (from 1) at centreX - length × 5 + 10 × (p - 1), its tint at
// (0.5 + 0.5 × sin360(45 × (p - 1) + 15 × count)) × tintAlpha.
void LetterCentred(Ev& e, double sprite, const ScriptValue& order, const ScriptValue& text, double centreX,
                   double y, double plainAlpha, double tint, double tintAlpha, double count);
// A text lettered from its last character back, ending at `rightX`: the
// n-th letter placed (from 0) at rightX - 10 × n, the letter at position p
// with its tint at (0.5 + 0.5 × sin360(45 × p - 15 × count)) × tintAlpha.
void LetterRight(Ev& e, double sprite, const ScriptValue& order, const ScriptValue& text, double rightX, double y,
                 double plainAlpha, double tint, double tintAlpha, double count);

} // namespace game::minigames
