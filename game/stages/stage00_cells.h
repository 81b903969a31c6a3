// The cells and small helpers of the stage-0 controller, shared by its
// files: the events (stage00_task.cpp), the spawn table
// (stage00_cell_table.cpp), the tutorials (stage00_tutorials.cpp) and the
// story scenes (stage00_story.cpp); and what the stage's scenery shares:
// the parallax track (stage00_inori_background_ob.cpp) and the release of
// the fireflies (stage00_hotaru_ob.cpp).
#pragma once

#include <initializer_list>

#include "engine/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage_cells_walker.h"
#include "game/stages/stage_events.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::stage00 {

using namespace game::scripts;

extern game::Var load_mode;
extern game::Var super_down, p_button00_count, p_button01_count, back_dash;

extern game::Var save_complete, fade_in, wakeup, run_mode;

// The controller's event flags, in the order its Create sets them.
extern game::Var ivent_bool00, ivent_bool05a, ivent_bool06a, ivent_bool06b, ivent_bool07a, ivent_bool08a,
    ivent_bool08b, ivent_bool09a, ivent_bool10a, ivent_bool10b, ivent_bool11a, ivent_bool11b, ivent_bool11c,
    ivent_bool12a, ivent_bool13a, ivent_bool15a, ivent_bool15b, ivent_bool16a, ivent_bool16b, ivent_bool16c,
    ivent_bool18a, ivent_bool18c, ivent_bool18d, ivent_bool19a, ivent_bool19b, ivent_bool19c, ivent_bool20a,
    ivent_bool21a, ivent_bool22a, ivent_bool23a, ivent_bool23b, ivent_bool25a;

// The save_temp slots of the stage's progress.
constexpr int32_t kLastSaveRoomSlot = 102;
constexpr int32_t kRockSwitchSlot = 200;
constexpr int32_t kOpeningSlot = 210;
constexpr int32_t kChainSlot = 211;
constexpr int32_t kSaveSlot = 212;
constexpr int32_t kSkillSlot = 213;
constexpr int32_t kEquipmentSlot = 214;
constexpr int32_t kMidBossSlot = 215;
constexpr int32_t kGateSlot = 216;
constexpr int32_t kPurchaseSlot = 217;
constexpr int32_t kMeetingSlot = 218;
constexpr int32_t kSpiritTipSlot = 219;
constexpr int32_t kMentorSlot = 220;
constexpr int32_t kSwordTipSlot = 221;
constexpr int32_t kWakeMessageSlot = 223;

// The clear list and the spawn table of the stage's cells.
const game::stages::StageCells& Stage0Cells();

// The events' vocabulary and the cell walker, shared by the stage
// controllers.
using namespace game::stages;

// The place on a parallax track of a piece of scenery anchored at its
// start_x: rate 0 keeps it there, rate 1 holds it at the view's centre.
double ParallaxX(Ev& e, double rate);
// Fifteen fireflies about the instance's start_x, a little above its y
// (the scenery of the first cell and the boss arena release them once).
void ReleaseFireflies(Ev& e);

// The Step's sections written in their own files.
void TutorialsAndTips(Ev& e);
void SwordTip(Ev& e);
void OpeningEvent(Ev& e);
void MeetingsAndMidBoss(Ev& e);
void BossGateAndIntroduction(Ev& e);

} // namespace game::stage00
