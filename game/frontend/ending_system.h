// The ending `ending_system` is written in two files: its timeline, music
// and camera pan (ending_system.cpp) and the staff roll that runs on the
// same object (ending_system_roll.cpp). This header holds what they share.
#pragma once

#include "game/frontend/frontend_cells.h"
#include "game/system/scripts.h"

namespace game::frontend::ending {

using namespace game::scripts;

// 0 for the full ending, anything else for the short one; set at Create.
extern game::Var ending_pattern;
// Set at step 180: the roll and the pan run from then on.
extern game::Var text_on;
// The roll reads its next block while this is set.
extern game::Var read_on;

// Create: the roll's state and the staff file's lines.
void LoadRoll(Ev& e);
// The roll's part of the step, while `text_on` is set.
void RollStep(Ev& e);
// The current block, revealed letter by letter (full ending only).
void DrawRoll(Ev& e);

} // namespace game::frontend::ending
