// The cells and sections of the stage-1 controller, shared by its files:
// the events (stage01_task.cpp), the spawn table (stage01_cell_table.cpp),
// the story scenes (stage01_story.cpp) and the tutorials
// (stage01_tutorials.cpp).
#pragma once

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage_cells_walker.h"
#include "game/stages/stage_events.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::stage01 {

using game::stages::Add;
using game::stages::CloseBox;
using game::stages::Create;
using game::stages::HelpPages;
using game::stages::InCell;
using game::stages::MessageEnded;
using game::stages::NoiseBurst;
using game::stages::OpenMessage;
using game::stages::PlayerX;
using game::stages::PlaySound;
using game::stages::SelfNum;
using game::stages::SetSlot;
using game::stages::SlotNumber;
using game::stages::SlotSet;
using game::stages::ViewX;
using game::stages::ViewY;

extern game::Var s1_room_count, s1_map_string_temp, s1_ignore_A, s1_sprite_anim, s1_music_play, s1_notsave,
    s1_v_scrollx, s1_scroll_mode, s1_wall_mode, s1_v_button_left, s1_v_button_right, s1_v_button07,
    s1_player_dir, s1_out_end, s1_save_temp, s1_exaction, s1_skill_total, s1_attribute, s1_item_get,
    s1_boss_mode;

// The controller's event flags, in the order its Create sets them.
extern game::Var s1_ivent_bool00a, s1_ivent_bool00b, s1_ivent_bool01a, s1_ivent_bool01b, s1_ivent_bool01c,
    s1_ivent_bool01d, s1_ivent_bool02a, s1_ivent_bool02b, s1_ivent_bool02c, s1_ivent_bool02d,
    s1_ivent_bool02e, s1_ivent_bool02f, s1_ivent_bool02g, s1_ivent_bool24a, s1_ivent_bool24b, s1_ivent_gim,
    s1_ivent_bool03a, s1_ivent_bool04a, s1_ivent_bool14a, s1_ivent_bool14b, s1_ivent_bool14c,
    s1_ivent_bool17a, s1_ivent_bool17b, s1_ivent_bool17c;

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

// Small helpers of the sections.
void Music(const char* key);
void BlockInput(double on = 1);
void Press(const VarCell& button);

// The Step's sections written in their own files, in Step order.
void TwinBosses(Ev& e);
void Mentor(Ev& e);
void VillainAndDragon(Ev& e);
void DragonCamera(Ev& e);
void Tutorials(Ev& e);
void ShopKeeper(Ev& e);

} // namespace game::stage01
