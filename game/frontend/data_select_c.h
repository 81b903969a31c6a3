// The save-slot screen `data_select_c` is written in three files: its
// state and steps (data_select_c.cpp), the start of a run from a slot
// (data_select_c_run.cpp) and its drawing (data_select_c_draw.cpp). This
// header holds what they share: the screen's variables and the slot reads.
//
// A slot array is what load_save_data hands back for "game<n>.sav": entry
// 102 the saved room, 106 the experience, 107 the save date, 241 the run's
// extra mode. Must stay true: once the screen has read a slot, entry 102
// holds 0 or the number of a room of the game, and entries 106 and 241 hold
// numbers or texts that read as numbers, so nothing that draws or starts a
// slot can stop the game on a damaged file.
#pragma once

#include <cstdint>

#include "game/frontend/frontend_cells.h"
#include "game/system/scripts.h"

namespace game::frontend::slots {

using namespace game::scripts;

constexpr int32_t kSlotCount = 3;
constexpr int32_t kEntryRoom = 102, kEntryExperience = 106, kEntryDate = 107, kEntryMode = 241;

extern game::Var wakeup, blackcount, verticalpoint, horizontalpoint, horizontal[kSlotCount],
    horizontal_span[kSlotCount], gotonext, back, goto_, goto_interval, delete_mode, delete_con,
    delete_con_select, delete_alpha, reload, alpha_round, load_temp[kSlotCount], next_jump,
    load_level[kSlotCount], is_all_clear;

// Reads the three slot files into the screen: the slot arrays (damaged
// entries made harmless), the saved rooms of `next_jump` and the levels; a
// slot file that cannot be read, or that is shorter than a save, is told
// in one console line.
void ReadSlots(Ev& e);
// Entry `entry` of slot n's array.
ScriptValue SlotEntry(Ev& e, int32_t slot, int32_t entry);
// True when slot n's `next_jump` names a saved run to continue (neither 0
// nor "#").
bool ContinuesRun(Ev& e, int32_t slot);
// "game<n>.sav".
ScriptValue SlotFileName(Ev& e, double slot);
// Whether something stands at slot n's file name that holds no run the
// screen can continue (a file that cannot be read or holds no saved run):
// it shows as NEW GAME, and a new game there first keeps it aside.
bool HoldsUnreadableFile(Ev& e, int32_t slot);
// Keeps slot n's unreadable file beside it under a name that says so
// ("game0.sav.unreadable", or with a number when that is taken), before a
// new game writes the slot, and says so in one console line.
void KeepUnreadableFile(Ev& e, int32_t slot);

// Sets the game's globals for the run in the chosen slot: the saved run
// continued, or a new run. False when the saved run's file has gone since
// the screen read it: nothing is set then.
bool StartRun(Ev& e, int32_t slot);

} // namespace game::frontend::slots
