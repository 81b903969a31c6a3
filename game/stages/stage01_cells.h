// The cells and sections of the stage-1 controller, shared by its files:
// the events (stage01_task.cpp), the spawn table (stage01_cell_table.cpp),
// the story scenes (stage01_story.cpp) and the tutorials
// (stage01_tutorials.cpp).
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage_cells_walker.h"
#include "game/stages/stage_events.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::stage01 {

using namespace game::scripts;
// The events' vocabulary and the cell walker, shared by the stage
// controllers.
using namespace game::stages;

// The controller's event flags, in the order its Create sets them.
extern game::Var ivent_bool02b, ivent_bool02c, ivent_bool02d, ivent_bool02e, ivent_bool02f, ivent_bool02g;

// The save_temp slots of the stage's progress.
constexpr int32_t kSkillSlot = 213;
constexpr int32_t kPurchaseSlot = 217;
constexpr int32_t kIntroSlot = 222;
constexpr int32_t kWakeMessageSlot = 223;
constexpr int32_t kTwinArenaSlot = 224;
constexpr int32_t kMentorSlot = 225;
constexpr int32_t kDragonSlot = 226;
constexpr int32_t kGearTipSlot = 227;
constexpr int32_t kFireTipSlot = 230;

// The clear list and the spawn table of the stage's cells.
const game::stages::StageCells& Stage1Cells();

// The Step's sections written in their own files, in Step order.
void TwinBosses(Ev& e);
void Mentor(Ev& e);
void VillainAndDragon(Ev& e);
void DragonCamera(Ev& e);
void Tutorials(Ev& e);

} // namespace game::stage01
