// The cells and sections of the stage-2 controller, shared by its files:
// the events (stage02_task.cpp), the spawn table (stage02_cell_table.cpp)
// and the story scenes (stage02_story.cpp); and what the clock-tower props
// share: the backdrop's save flag and the event's green.
#pragma once

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage_cells_walker.h"
#include "game/stages/stage_events.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::stage02 {

using namespace game::scripts;
// The events' vocabulary and the cell walker, shared by the stage
// controllers.
using namespace game::stages;

// The controller's event flags, in the order its Create sets them.
extern game::Var ivent_bool00g, ivent_bool01g, ivent_bool02b, ivent_bool02c, ivent_bool02d, ivent_bool02e,
    ivent_bool02f, ivent_bool02g;

// The save_temp slots of the stage's progress.
constexpr int32_t kSkillSlot = 213;
constexpr int32_t kPurchaseSlot = 217;
constexpr int32_t kWakeMessageSlot = 223;
constexpr int32_t kIntroSlot = 231;
// The clock tower's event has run to its end.
constexpr int32_t kTowerSlot = 232;
constexpr int32_t kEncounterESlot = 233;
constexpr int32_t kEncounterVSlot = 234;
constexpr int32_t kVillainSlot = 238;

// The clock-tower event's green.
constexpr double kTowerRed = 118, kTowerGreen = 231, kTowerBlue = 172;

// The clear list and the spawn table of the stage's cells.
const game::stages::StageCells& Stage2Cells();

// The Step's sections written in their own files, in Step order.
void EncounterE(Ev& e);
void EncounterV(Ev& e);
void VillainScene(Ev& e);

} // namespace game::stage02
