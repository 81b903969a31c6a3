// The cells and sections of the stage-3 controller, shared by its files:
// the events (stage03_task.cpp), the spawn table (stage03_cell_table.cpp),
// the story scenes (stage03_story.cpp) and the two boss arenas
// (stage03_arenas.cpp).
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage_cells_walker.h"
#include "game/stages/stage_events.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::stage03 {

using namespace game::scripts;
// The events' vocabulary and the cell walker, shared by the stage
// controllers.
using namespace game::stages;

// The controller's event flags beyond the shared ones, in the order its
// Create sets them.
extern game::Var ivent_bool01e, ivent_bool01f, ivent_bool01h, ivent_bool01i, ivent_bool02b, ivent_bool18c;
// The black veil, raised and lowered by the villain scene in "f".
extern game::Var blackcount;
// What the story actor and the villain are told.
extern game::Var ivent_mode, ivent_cate;

// The save_temp slots of the stage's progress.
constexpr int32_t kSkillSlot = 213;
constexpr int32_t kPurchaseSlot = 217;
constexpr int32_t kWakeMessageSlot = 223;
constexpr int32_t kIntroSlot = 235;
constexpr int32_t kBeastArenaSlot = 236;
constexpr int32_t kSwordArenaSlot = 237;
constexpr int32_t kVillainSlot = 239;
constexpr int32_t kSecondVillainSlot = 243;

// The clear list and the spawn table of the stage's cells.
const game::stages::StageCells& Stage3Cells();

// The Step's sections written in their own files, in Step order.
void BeastArena(Ev& e);
void SwordArena(Ev& e);
void VillainInF(Ev& e);
void VillainAgain(Ev& e);

} // namespace game::stage03
