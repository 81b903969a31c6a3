// The stage-1 story scenes the controller runs: the twin bosses' arena in
// "I", the mentor's visit in "I" once she has three extra actions, the
// villain and the dragon's arrival in "F" with the camera on the dragon,
// and the shop keeper's first meeting in "!". Each is a counter or state in
// the controller's ivent flags; its completion lasts in save_temp (224
// twin arena, 225 mentor, 226 dragon, 217 shop keepers met).
#include "Platform/ScriptObjects/CInstance.h"
#include "game/stages/stage01_cells.h"
#include "game/system/game_values.h"
#include "game/system/scripts.h"

using namespace vsl;
using game::scripts::bv_image_alpha;
using game::scripts::bv_image_index;
using game::scripts::bv_image_xscale;
using game::scripts::bv_sprite_index;
using game::scripts::bv_x;
using game::scripts::Eq;
using game::scripts::Exists;
using game::scripts::Ge;
using game::scripts::Gt;
using game::scripts::Le;
using game::scripts::Lt;
using game::scripts::Num;
using game::scripts::NumGlobal;
using game::scripts::NumOf;

namespace game::stage01 {

namespace {

game::Var st_line_mode("line_mode"), st_run_mode("run_mode"), st_ivent_action("ivent_action"),
    st_volume_1038("volume_1038");
game::Builtin st_string_char_at("string_char_at");

constexpr double kTwinReleaseSound = 191;
constexpr double kMessageSound = 86;
constexpr double kSurprisedPose = 206;
constexpr double kVillainLeaving = 920;

// An arena wall pair: the left one mirrored.
void Walls(CInstance* self, CInstance* other, double left, double right, double y) {
    SetOf(Create(self, other, left, y, 100, obj_boss_brock_ob), bv_image_xscale, Real(-1));
    Create(self, other, right, y, 100, obj_boss_brock_ob);
}

// Walks her towards x with the scripted buttons.
void WalkTowards(CInstance* self, double x) {
    Press(Lt(PlayerX(self), x) ? s1_v_button_right : s1_v_button_left);
}

} // namespace

void TwinBosses(CInstance* self, CInstance* other) {
    if (InCell(self, "I") && !SlotSet(kTwinArenaSlot)) {
        if (!Exists(self, obj_NSenemy_0_050)) Create(self, other, 6248, 3416, 400, obj_NSenemy_0_050);
        if (!Exists(self, obj_NSenemy_0_060)) Create(self, other, 6552, 3416, 400, obj_NSenemy_0_060);
        if (Lt(PlayerX(self), 6400)) {
            SetSlot(kTwinArenaSlot, "1");
            Walls(self, other, 5792, 7008, 3472);
            Music("1");
            BlockInput();
            Set(self, s1_ivent_bool00a, Real(1));
        }
    }
    if (!Eq(SelfNum(self, s1_ivent_bool00a), 1)) return;
    if (!Exists(self, obj_textbox)) Add(self, s1_ivent_bool00b);
    const double count = SelfNum(self, s1_ivent_bool00b);
    if (Eq(count, 30)) {
        if (Exists(self, obj_NSenemy_0_050)) {
            SetOf(obj_boss_kaze_par_ob, st_line_mode, Real(0));
            SetOf(obj_NSenemy_0_050, st_line_mode, Real(0));
            PlaySound(self, other, kTwinReleaseSound);
        }
        if (Exists(self, obj_NSenemy_0_060)) {
            SetOf(obj_boss_fire_par_ob, st_line_mode, Real(0));
            SetOf(obj_NSenemy_0_060, st_line_mode, Real(0));
        }
        SetOf(obj_player_vision, s1_sprite_anim, Real(kSurprisedPose));
    }
    if (Eq(count, 170) && !Eq(NumGlobal(s1_notsave), 3)) {
        OpenMessage(self, other, "#s17");
        Music("ivent02");
    }
    if (Eq(count, 180)) {
        SetGlobal(s1_notsave, Real(3));
        BlockInput(0);
        SetOf(obj_gauge, s1_boss_mode, Real(1));
        Music("boss00");
    }
    if (Exists(self, obj_NSenemy_0_050) && Exists(self, obj_NSenemy_0_060)) {
        SetOf(obj_scroll, s1_wall_mode, Real(1));
        SetOf(obj_scroll, s1_scroll_mode, Real(1));
        const double between = (NumOf(self, obj_NSenemy_0_050, bv_x) + NumOf(self, obj_NSenemy_0_060, bv_x)) / 2;
        SetOf(obj_scroll, s1_v_scrollx, Real((between + PlayerX(self)) / 2));
    }
}

void Mentor(CInstance* self, CInstance* other) {
    if (!InCell(self, "I") || SlotSet(kMentorSlot) || !Ge(NumGlobal(s1_exaction), 3)) return;
    if (!Ge(PlayerX(self), 6240) || !Lt(PlayerX(self), 6400)) return;
    if (Eq(SelfNum(self, s1_ivent_bool01a), 0)) {
        Music("4");
        Set(self, s1_ivent_bool01a, Real(1));
        SetOf(obj_scroll, s1_scroll_mode, Real(1));
        SetOf(obj_scroll, s1_v_scrollx, Real(6400));
        BlockInput();
    } else {
        if (Eq(NumOf(self, obj_player, s1_player_dir), -1)) Press(s1_v_button_right);
        Add(self, s1_ivent_bool01b);
        const double count = SelfNum(self, s1_ivent_bool01b);
        if (Eq(count, 1)) {
            NoiseBurst(self, other);
            Create(self, other, 6560, 3520, 110, obj_ex_mentor01);
        }
        if (Eq(count, 90)) {
            Music("ivent03");
            OpenMessage(self, other, "#s20");
        }
        if (MessageEnded(self, other, "#s20")) Set(self, s1_ivent_bool01c, Real(1));
    }
    if (!Eq(SelfNum(self, s1_ivent_bool01c), 1)) return;
    Add(self, s1_ivent_bool01d);
    const double after = SelfNum(self, s1_ivent_bool01d);
    if (Eq(after, 10)) SetOf(obj_ex_mentor01, bv_image_xscale, Real(-1));
    if (Eq(after, 20)) SetOf(obj_ex_mentor01, st_run_mode, Real(1));
    if (Eq(after, 170)) {
        SetOf(obj_scroll, s1_scroll_mode, Real(0));
        BlockInput(0);
        Music("bgm01");
        Call(self, other, game::scripts::fn_instance_destroy, Real(obj_ex_mentor01));
        SetSlot(kMentorSlot, "1");
    }
}

void VillainAndDragon(CInstance* self, CInstance* other) {
    if (!InCell(self, "F") || SlotSet(kDragonSlot)) return;
    if (Lt(PlayerX(self), 1280)) Set(self, s1_ivent_bool02a, Real(1));
    if (Eq(SelfNum(self, s1_ivent_bool02a), 1)) {
        Add(self, s1_ivent_bool02b);
        if (Eq(SelfNum(self, s1_ivent_bool02b), 1)) {
            Music("1");
            SetOf(obj_scroll, s1_scroll_mode, Real(1));
            SetOf(obj_scroll, s1_v_scrollx, Real(1280));
            BlockInput();
            Walls(self, other, 672, 1888, 4560);
            if (!Eq(NumGlobal(s1_notsave), 4))
                Set(self, s1_ivent_bool02f, Real(1));
            else
                Set(self, s1_ivent_bool02c, Real(1));
        }
    }
    if (Eq(SelfNum(self, s1_ivent_bool02f), 1)) {
        Add(self, s1_ivent_bool02g);
        const double count = SelfNum(self, s1_ivent_bool02g);
        if (Eq(count, 1)) {
            Music("4");
            NoiseBurst(self, other);
            SetOf(Create(self, other, 1184, 4576, 110, obj_ex_villain00), bv_image_xscale, Real(-1));
        }
        if (Eq(count, 20)) {
            SetOf(obj_player, s1_player_dir, Real(-1));
            Press(s1_v_button07);
            SetOf(obj_player, st_ivent_action, Real(1));
            Music("ivent02");
        }
        if (Eq(count, 90)) OpenMessage(self, other, "#s19");
        if (Gt(count, 90)) {
            if (MessageEnded(self, other, "#s19") && Exists(self, obj_ex_villain00))
                SetOf(obj_ex_villain00, bv_sprite_index, Real(kVillainLeaving));
            if (Exists(self, obj_ex_villain00)) {
                if (Eq(NumOf(self, obj_ex_villain00, bv_sprite_index), kVillainLeaving) &&
                    Ge(NumOf(self, obj_ex_villain00, bv_image_index), 10) && Gt(PlayerX(self), 1280))
                    Press(s1_v_button_left);
            } else {
                Set(self, s1_ivent_bool02c, Real(1));
                Set(self, s1_ivent_bool02f, Real(0));
            }
        }
    }
    if (!Eq(SelfNum(self, s1_ivent_bool02c), 1)) return;
    Add(self, s1_ivent_bool02d);
    const double rumble = SelfNum(self, s1_ivent_bool02d);
    if (Ge(rumble, 10) && Lt(rumble, 120)) {
        SetOf(obj_audio_task, st_volume_1038, Real(100));
        Add(self, s1_ivent_bool02e);
        if (Ge(SelfNum(self, s1_ivent_bool02e), 1)) {
            Set(self, s1_ivent_bool02e, Real(-5));
            game::RunScript(vsl_Script_window_shake, self, other, Real(3));
        }
    }
    if (Eq(rumble, 120)) {
        Create(self, other, 1280, 4736, 700, obj_NSenemy_0_070);
        SetOf(obj_player_vision, s1_sprite_anim, Real(kSurprisedPose));
        SetSlot(kDragonSlot, "1");
    }
}

// While the dragon is out the camera stays halfway between it and her,
// held inside the arena.
void DragonCamera(CInstance* self) {
    if (!Exists(self, obj_NSenemy_0_070)) return;
    SetOf(obj_scroll, s1_v_scrollx, Real((NumOf(self, obj_NSenemy_0_070, bv_x) + PlayerX(self)) / 2));
    SetOf(obj_scroll, s1_wall_mode, Real(1));
}

void ShopKeeper(CInstance* self, CInstance* other) {
    const ScriptValue met = GetGlobal(s1_save_temp, kPurchaseSlot);
    if (Lt(Num(Call(self, other, game::scripts::fn_string_length, Call(self, other, game::scripts::fn_string, met))),
           9))
        SetSlot(kPurchaseSlot, Equal(met, Text("1")) ? "100000000" : "000000000");
    const ScriptValue flags = GetGlobal(s1_save_temp, kPurchaseSlot);
    const double length = Num(Call(self, other, game::scripts::fn_string_length, flags));
    int met_count = 0;
    for (int i = 1; Le(i, length); ++i)
        if (Equal(Call(self, other, st_string_char_at, flags, Real(i)), Text("1"))) ++met_count;
    if (met_count != 0 || !Exists(self, obj_purchase_staff) || !InCell(self, "!")) return;
    if (Eq(SelfNum(self, s1_ivent_bool24a), 0)) {
        Set(self, s1_ivent_bool24a, Real(1));
        SetOf(obj_purchase_staff, bv_image_alpha, Real(0));
    }
    BlockInput();
    const double keeper = NumOf(self, obj_purchase_staff, bv_x);
    if (Le(keeper - 320, PlayerX(self)) && Le(PlayerX(self), keeper + 320)) {
        Add(self, s1_ivent_bool24b);
        const double count = SelfNum(self, s1_ivent_bool24b);
        if (Eq(count, 1)) {
            SetOf(obj_purchase_staff, bv_image_alpha, Real(1));
            NoiseBurst(self, other);
            Music("4");
        }
        if (Eq(count, 90) && Eq(SelfNum(self, s1_ivent_gim), 0)) {
            OpenMessage(self, other, "#s02");
            Set(self, s1_ivent_gim, Real(1));
            Music("4");
            PlaySound(self, other, kMessageSound);
        }
    } else {
        WalkTowards(self, keeper);
    }
    if (Eq(SelfNum(self, s1_ivent_gim), 1) && !Exists(self, obj_textbox)) WalkTowards(self, keeper);
}

} // namespace game::stage01
