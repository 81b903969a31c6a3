// The cells and small helpers of the stage-0 controller, shared by its
// files: the events (stage00_task.cpp), the spawn table
// (stage00_cell_table.cpp), the tutorials (stage00_tutorials.cpp) and the
// story scenes (stage00_story.cpp).
#pragma once

#include <initializer_list>

#include "Files/Code/Code_Game.h"
#include "game/scripts/script_cells.h"
#include "game/stages/stage_cells_walker.h"
#include "game/stages/stage_events.h"
#include "game/system/cells.h"
#include "game/system/object_index.h"
#include "game/system/scripts.h"

class CInstance;

namespace game::stage00 {

extern game::Var s0_blackcount, s0_room_count, s0_stage_start_x, s0_stage_start_y, s0_map_string_temp,
    s0_map_change, s0_load_anim;
extern game::Var s0_map_string, s0_map_point_x, s0_map_point_y, s0_v_scrollx, s0_wall_mode, s0_scroll_mode;
extern game::Var s0_load_mode, s0_blackfade, s0_goto_room, s0_ignore_A, s0_systembutton_left,
    s0_systembutton_right, s0_systembutton_down, s0_v_button_left, s0_v_button_right, s0_v_button07;
extern game::Var s0_velocity_A, s0_ground_D, s0_super_down, s0_sprite_anim, s0_out_end, s0_oben_wake,
    s0_camera_vs, s0_scroll_x, s0_player_dir, s0_p_button00_count, s0_p_button01_count, s0_back_dash,
    s0_sw_num, s0_ivent_action;
extern game::Var s0_save_temp, s0_notsave, s0_notsave2, s0_music_play, s0_attribute, s0_mapchange_pos,
    s0_extra_array_B, s0_extra_array_C, s0_skill_total, s0_exaction, s0_extra_equip_C;
extern game::Var s0_xx, s0_yy, s0_item_get, s0_flash_effect, s0_boss_mode, s0_save_complete, s0_fade_in,
    s0_wakeup, s0_run, s0_run_mode, s0_noiz_mode;
extern game::Builtin s0_collision_circle, s0_audio_play_sound, s0_string_char_at;

// The controller's event flags, in the order its Create sets them.
extern game::Var s0_ivent_bool00, s0_ivent_bool00a, s0_ivent_bool00b, s0_ivent_bool01a, s0_ivent_bool01b,
    s0_ivent_bool01c, s0_ivent_bool01d, s0_ivent_bool02a, s0_ivent_bool03a, s0_ivent_bool04a,
    s0_ivent_bool05a, s0_ivent_bool06a, s0_ivent_bool06b, s0_ivent_bool07a, s0_ivent_bool08a,
    s0_ivent_bool08b, s0_ivent_bool09a, s0_ivent_bool10a, s0_ivent_bool10b, s0_ivent_bool11a,
    s0_ivent_bool11b, s0_ivent_bool11c, s0_ivent_bool12a, s0_ivent_bool13a, s0_ivent_bool14a,
    s0_ivent_bool14b, s0_ivent_bool14c, s0_ivent_bool15a, s0_ivent_bool15b, s0_ivent_bool16a,
    s0_ivent_bool16b, s0_ivent_bool16c, s0_ivent_bool17a, s0_ivent_bool17b, s0_ivent_bool17c,
    s0_ivent_bool18a, s0_ivent_bool18c, s0_ivent_bool18d, s0_ivent_bool19a, s0_ivent_bool19b,
    s0_ivent_bool19c, s0_ivent_bool20a, s0_ivent_bool21a, s0_ivent_bool22a, s0_ivent_bool23a,
    s0_ivent_bool23b, s0_ivent_bool24a, s0_ivent_bool24b, s0_ivent_bool25a, s0_ivent_gim;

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

// The events' vocabulary, shared by the stage controllers.
using game::stages::Add;
using game::stages::CloseBox;
using game::stages::Create;
using game::stages::HelpPages;
using game::stages::InCell;
using game::stages::InView;
using game::stages::MessageEnded;
using game::stages::NoiseBurst;
using game::stages::OpenMessage;
using game::stages::PlayerX;
using game::stages::PlayerY;
using game::stages::PlaySound;
using game::stages::SelfNum;
using game::stages::SetSlot;
using game::stages::SlotNumber;
using game::stages::SlotSet;
using game::stages::ViewX;
using game::stages::ViewY;

// The Step's sections written in their own files.
void TutorialsAndTips(Ev& e);
void SwordTip(Ev& e);
void OpeningEvent(Ev& e);
void MeetingsAndMidBoss(Ev& e);
void BossGateAndIntroduction(Ev& e);

} // namespace game::stage00
