// The stage-0 story scenes the controller runs: the opening, the first
// meeting with the stranger, the mentor scene, the shop keeper's first
// appearance, the mid-boss trigger, the boss gate and the boss
// introduction. Each is a counter or state in the controller's ivent flags;
// its completion lasts in save_temp (210 opening, 215 mid-boss, 216 gate,
// 217 purchases, 218 meeting, 220 mentor).
#include "Platform/ScriptObjects/CInstance.h"
#include "game/stages/stage00_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::bv_image_alpha;
using game::scripts::bv_image_xscale;
using game::scripts::bv_x;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::kNoOne;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumGlobal;
using game::scripts::NumOf;

namespace game::stage00 {

namespace {

constexpr double kMessageSound = 86;
constexpr double kBossSound = 193;
// The boss gate's point.
constexpr double kGateX = 11520;

void Music(const char* key) {
    SetGlobal(s0_music_play, Text(key));
}
void BlockInput(CInstance*, double on = 1) {
    SetOf(obj_input_task, s0_ignore_A, Real(on));
}
void Press(const VarCell& button) {
    SetOf(obj_input_task, button, Real(1));
}
double Of(CInstance* self, const VarCell& var) {
    return SelfNum(self, var);
}

void Opening(CInstance* self, CInstance* other) {
    if (SlotSet(kOpeningSlot)) return;
    if (Eq(Of(self, s0_room_count), 1)) {
        Create(self, other, ViewX(self), ViewY(self), -3000, obj_story_dice_ob);
        Create(self, other, ViewX(self), ViewY(self), 50, obj_stage00_bokashi_ob);
        SetOf(obj_player_vision, s0_sprite_anim, Real(149));
        SetGlobal(s0_attribute, Real(-1));
        Set(self, s0_ivent_bool00a, Real(1));
        BlockInput(self);
    }
    if (Truthy(Get(self, s0_ivent_bool00a))) {
        Add(self, s0_ivent_bool00b);
        if (Eq(Of(self, s0_ivent_bool00b), 120)) {
            Music("ivent01");
            SetOf(obj_audio_task, s0_fade_in, Real(4));
        }
    }
    if (!Gt(Of(self, s0_room_count), 1)) return;
    BlockInput(self);
    if (Exists(self, obj_story_dice_ob)) return;
    if (Exists(self, obj_stage00_bokashi_ob)) {
        SetOf(obj_stage00_bokashi_ob, s0_wakeup, Real(1));
        return;
    }
    if (!Exists(self, obj_textbox)) Add(self, s0_ivent_bool00);
    const double count = Of(self, s0_ivent_bool00);
    if (Eq(count, 100)) SetOf(obj_player_vision, s0_sprite_anim, Real(151));
    if (Eq(count, 250)) OpenMessage(self, other, "#s00");
    if (Eq(count, 300)) SetOf(obj_player_vision, s0_sprite_anim, Real(155));
    if (Eq(count, 350)) OpenMessage(self, other, "#s01");
    if (Eq(count, 360)) {
        BlockInput(self, 0);
        SetSlot(kOpeningSlot, "1");
        Music("bgm00");
        HelpPages(self, other, {"0000", "0001", "0002", "0100", "0101", "0102"});
    }
}

// The stranger appears in "a", waits for her and leaves once spoken to;
// the scene ends in "d" (clearing a walker a step from the view) or "b".
void FirstMeeting(CInstance* self, CInstance* other) {
    if (SlotSet(kMeetingSlot) || !Ge(NumGlobal(s0_attribute), 0)) return;
    if (InCell(self, "a")) {
        if (Eq(Of(self, s0_ivent_bool19a), 0)) {
            if (!Exists(self, obj_stage00_dolm_ivent)) {
                const int32_t d = Create(self, other, 5152, 1344, 110, obj_stage00_dolm_ivent);
                SetOf(d, bv_image_xscale, Real(-1));
                SetOf(d, bv_image_alpha, Real(0));
                Set(self, s0_ivent_bool19a, Real(1));
            }
        } else {
            if (Eq(Of(self, s0_ivent_bool19a), 1) && Gt(PlayerX(self), 4930)) {
                BlockInput(self);
                Set(self, s0_ivent_bool19a, Real(2));
            }
            if (Eq(Of(self, s0_ivent_bool19a), 2) && Eq(NumOf(self, obj_player, s0_ground_D), 0)) {
                Add(self, s0_ivent_bool19c);
                const double c = Of(self, s0_ivent_bool19c);
                if (Eq(c, 1)) {
                    SetOf(obj_stage00_dolm_ivent, bv_image_alpha, Real(1));
                    NoiseBurst(self, other);
                    Music("4");
                }
                if (Ge(c, 30) && Lt(c, 40) && Eq(NumOf(self, obj_player, s0_player_dir), -1))
                    Press(s0_v_button_right);
                if (Eq(c, 90)) {
                    OpenMessage(self, other, "#s08");
                    Set(self, s0_ivent_bool19a, Real(3));
                    PlaySound(self, other, kMessageSound);
                }
            }
            if (Eq(Of(self, s0_ivent_bool19a), 3)) {
                if (MessageEnded(self, other, "#s08")) {
                    BlockInput(self, 0);
                    Set(self, s0_ivent_bool19b, Real(1));
                }
                if (Gt(Of(self, s0_ivent_bool19b), 0)) {
                    Add(self, s0_ivent_bool19b);
                    if (Eq(Of(self, s0_ivent_bool19b), 60)) {
                        Music("bgm00");
                        if (Exists(self, obj_stage00_dolm_ivent)) SetOf(obj_stage00_dolm_ivent, s0_run, Real(1));
                    }
                }
            }
        }
    }
    if (!Eq(Of(self, s0_ivent_bool19a), 3) || InCell(self, "a")) return;
    Call(self, other, game::scripts::fn_instance_destroy, Real(obj_stage00_dolm_ivent));
    if (InCell(self, "d")) {
        if (Ge(PlayerX(self), 6430)) {
            OpenMessage(self, other, "#s09");
            SetSlot(kMeetingSlot, "1");
            Set(self, s0_ivent_bool19a, Real(4));
        }
        const int32_t walker = InView(self, other, obj_NSenemy_0_000);
        if (walker != kNoOne) Call(self, other, game::scripts::fn_instance_destroy, Real(walker));
    }
    if (InCell(self, "b")) {
        SetSlot(kMeetingSlot, "1");
        Set(self, s0_ivent_bool19a, Real(4));
    }
}

void MentorScene(CInstance* self, CInstance* other) {
    if (SlotSet(kMentorSlot) || !SlotSet(kRockSwitchSlot) || !InCell(self, "o")) return;
    if (Eq(Of(self, s0_ivent_bool23a), 0)) {
        Set(self, s0_ivent_bool23a, Real(1));
        BlockInput(self);
        Music("1");
        const int32_t m = Create(self, other, 7200, 2048, 150, obj_ex_mentor00);
        SetOf(m, bv_image_xscale, Real(-1));
        SetOf(m, bv_image_alpha, Real(0));
    }
    if (Eq(Of(self, s0_ivent_bool23a), 1)) {
        if (Le(PlayerX(self), 7520)) {
            Add(self, s0_ivent_bool23b);
            const double c = Of(self, s0_ivent_bool23b);
            if (Eq(c, 1)) {
                SetOf(obj_ex_mentor00, bv_image_alpha, Real(1));
                NoiseBurst(self, other);
                Music("4");
            }
            if (Eq(c, 90)) {
                OpenMessage(self, other, "#s12");
                Music("ivent03");
            }
        } else {
            Press(s0_v_button_left);
        }
        if (MessageEnded(self, other, "#s12")) {
            if (Exists(self, obj_ex_mentor00)) {
                SetOf(obj_ex_mentor00, s0_run_mode, Real(1));
                SetOf(obj_ex_mentor00, bv_image_xscale, Real(1));
            }
            Set(self, s0_ivent_bool23a, Real(2));
            Music("1");
        }
    }
    if (Eq(Of(self, s0_ivent_bool23a), 2) && Exists(self, obj_ex_mentor00) &&
        Lt(NumOf(self, obj_ex_mentor00, bv_x), 7008)) {
        Call(self, other, game::scripts::fn_instance_destroy, Real(obj_ex_mentor00));
        Set(self, s0_ivent_bool23a, Real(3));
        OpenMessage(self, other, "#s13");
    }
    if (Eq(Of(self, s0_ivent_bool23a), 3) && MessageEnded(self, other, "#s13")) {
        BlockInput(self, 0);
        Set(self, s0_ivent_bool23a, Real(4));
        SetSlot(kMentorSlot, "1");
        Music("bgm00");
    }
}

void WalkTowardKeeper(CInstance* self) {
    Press(Lt(PlayerX(self), NumOf(self, obj_purchase_staff, bv_x)) ? s0_v_button_right : s0_v_button_left);
}

void ShopKeeper(CInstance* self, CInstance* other) {
    const ScriptValue record = Call(self, other, game::scripts::fn_string, GetGlobal(s0_save_temp, kPurchaseSlot));
    if (Lt(Num(Call(self, other, game::scripts::fn_string_length, record)), 5))
        SetSlot(kPurchaseSlot, Equal(GetGlobal(s0_save_temp, kPurchaseSlot), Text("1")) ? "1000000000" : "0000000000");
    const ScriptValue now = Call(self, other, game::scripts::fn_string, GetGlobal(s0_save_temp, kPurchaseSlot));
    const double length = Num(Call(self, other, game::scripts::fn_string_length, now));
    int32_t bought = 0;
    for (int32_t i = 1; Le(i, length); ++i)
        if (Equal(Call(self, other, s0_string_char_at, now, Real(i)), Text("1"))) ++bought;
    if (bought != 0 || !Exists(self, obj_purchase_staff) || !InCell(self, "!")) return;
    if (Eq(Of(self, s0_ivent_bool24a), 0)) {
        Set(self, s0_ivent_bool24a, Real(1));
        SetOf(obj_purchase_staff, bv_image_alpha, Real(0));
    }
    BlockInput(self);
    const double keeperX = NumOf(self, obj_purchase_staff, bv_x), x = PlayerX(self);
    if (Le(keeperX - 320, x) && Le(x, keeperX + 320)) {
        Add(self, s0_ivent_bool24b);
        const double c = Of(self, s0_ivent_bool24b);
        if (Eq(c, 1)) {
            SetOf(obj_purchase_staff, bv_image_alpha, Real(1));
            NoiseBurst(self, other);
            Music("4");
        }
        if (Eq(c, 90) && Eq(Of(self, s0_ivent_gim), 0)) {
            OpenMessage(self, other, "#s02");
            Set(self, s0_ivent_gim, Real(1));
            Music("4");
            PlaySound(self, other, kMessageSound);
        }
    } else {
        WalkTowardKeeper(self);
    }
    if (Truthy(Get(self, s0_ivent_gim)) && !Exists(self, obj_textbox)) WalkTowardKeeper(self);
}

void MidBoss(CInstance* self, CInstance* other) {
    if (SlotSet(kMidBossSlot) || !InCell(self, "F") || !Ge(PlayerX(self), 5760) || Exists(self, obj_NSenemy_0_010))
        return;
    Create(self, other, 6288, 4456, 300, obj_NSenemy_0_010);
    BlockInput(self);
    SetSlot(kMidBossSlot, "1");
    const int32_t left = Create(self, other, 5152, 4208, 100, obj_boss_brock_ob);
    SetOf(left, bv_image_xscale, Real(-1));
    Create(self, other, 6368, 4208, 100, obj_boss_brock_ob);
    Music("1");
}

void BossGate(CInstance* self, CInstance* other) {
    if (SlotSet(kGateSlot) || !InCell(self, "r") || Eq(NumGlobal(s0_notsave), 2)) return;
    if (!Exists(self, obj_stage00_dolm_ivent)) {
        const int32_t d = Create(self, other, 11552, 2080, 110, obj_stage00_dolm_ivent);
        SetOf(d, bv_image_xscale, Real(-1));
        SetOf(d, bv_image_alpha, Real(0));
    }
    if (Ge(PlayerX(self), kGateX - 320 + 64)) {
        Add(self, s0_ivent_bool18d);
        const double c = Of(self, s0_ivent_bool18d);
        if (Eq(c, 1)) {
            SetOf(obj_stage00_dolm_ivent, bv_image_alpha, Real(1));
            NoiseBurst(self, other);
            Music("4");
            BlockInput(self);
        }
        if (Ge(c, 30) && Lt(c, 40) && Eq(NumOf(self, obj_player, s0_player_dir), -1)) Press(s0_v_button_right);
        if (Eq(c, 90) && Eq(Of(self, s0_ivent_bool18c), 0)) {
            Set(self, s0_ivent_bool18c, Real(1));
            OpenMessage(self, other, "#s08");
            BlockInput(self);
            Music("4");
            PlaySound(self, other, kMessageSound);
        }
    }
    if (Ge(PlayerX(self), kGateX - 160) && Exists(self, obj_stage00_dolm_ivent))
        SetOf(obj_stage00_dolm_ivent, s0_run, Real(1));
    if (Exists(self, obj_stage00_dolm_ivent)) SetOf(obj_stage00_dolm_ivent, bv_image_xscale, Real(-1));
    if (MessageEnded(self, other, "#s08")) {
        Set(self, s0_ivent_bool18c, Real(2));
        BlockInput(self);
    }
    if (Eq(Of(self, s0_ivent_bool18c), 2) && Lt(PlayerX(self), kGateX + 32 - 16)) Press(s0_v_button_right);
    if (Ge(PlayerX(self), kGateX + 32 - 16)) {
        BlockInput(self);
        Music("1");
        SetSlot(kGateSlot, "1");
        const int32_t left = Create(self, other, 10912, 2064, 100, obj_boss_brock_ob);
        SetOf(left, bv_image_xscale, Real(-1));
        Create(self, other, 12128, 2064, 100, obj_boss_brock_ob);
        Set(self, s0_ivent_bool18a, Real(1));
    }
}

void BossIntroduction(CInstance* self, CInstance* other) {
    if (!Gt(Of(self, s0_ivent_bool18a), 0)) return;
    if (Eq(NumOf(self, obj_player, s0_ground_D), 0) && !Exists(self, obj_textbox)) Add(self, s0_ivent_bool18a);
    const double c = Of(self, s0_ivent_bool18a);
    if (Eq(c, 4) && !Exists(self, obj_NSenemy_0_020)) {
        const int32_t boss = Create(self, other, 11600, 2080, 300, obj_NSenemy_0_020);
        SetOf(boss, s0_sprite_anim, Real(515));
        SetOf(obj_gauge, s0_flash_effect, Real(1));
        Call(self, other, game::scripts::fn_instance_destroy, Real(obj_stage00_dolm_ivent));
        PlaySound(self, other, kBossSound);
    }
    if (Eq(c, 20)) {
        Press(s0_v_button07);
        SetOf(obj_player, s0_ivent_action, Real(1));
        Music("ivent02");
    }
    if (Eq(c, 40)) SetOf(NoiseBurst(self, other), s0_noiz_mode, Real(1));
    if (!Eq(NumGlobal(s0_notsave), 2) && Eq(c, 110)) {
        OpenMessage(self, other, "#s05");
        Music("ivent02");
    }
    if (Eq(c, 120)) {
        BlockInput(self, 0);
        Music("boss00");
        SetOf(obj_gauge, s0_boss_mode, Real(1));
        SetGlobal(s0_notsave, Real(2));
    }
}

} // namespace

void OpeningEvent(CInstance* self, CInstance* other) {
    Opening(self, other);
    // The opening's clock runs on for the first tutorial.
    if (SlotSet(kOpeningSlot) && Ge(Of(self, s0_ivent_bool00), 360)) Add(self, s0_ivent_bool00);
}

void MeetingsAndMidBoss(CInstance* self, CInstance* other) {
    FirstMeeting(self, other);
    MentorScene(self, other);
    ShopKeeper(self, other);
    MidBoss(self, other);
}

void BossGateAndIntroduction(CInstance* self, CInstance* other) {
    BossGate(self, other);
    BossIntroduction(self, other);
}

} // namespace game::stage00
