// What the three pop-up status marks share (`mini_status_ob`,
// `dice_status`, `mini_status`): a sprite mark at a fixed point that counts
// its frames, squashes for ten frames after its 50th and removes itself.
// None of them asks the pause: they count and close while the game is
// paused.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/system/cells.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::ui {

extern game::Var draw_end;

constexpr double kStatusMarkDepth = -500;

// The Create of the blinking marks: their counters from 0, at the marks'
// depth.
void StatusMark_Start(Ev& e);
// The blink: one frame of set_index, three of set_index + 1.
void StatusMark_Blink(Ev& e);
// Counts the frame, squashes after 50, and destroys the mark once the
// squash is done.
void StatusMark_Close(Ev& e);
// The mark's frame at (x, y), widened and flattened by the squash.
void StatusMark_Draw(Ev& e, double sprite, double frame);

} // namespace game::ui
