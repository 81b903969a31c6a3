// The equipment column on the generated game: the lists opened from the
// sword and bow rows (only with a weapon of that kind equipped), the list
// cursors put on the equipped entries, the signed hold counter, cancel and
// confirm, and both weapons written into the heroine whenever either
// changes (a choice here or a pick-up) and in the room's fifth step.
// The fixture's weapon tables: sword n has speed class n % 6, attack
// 10 + n, reach 20 + n and pose 40 + n; bow n speed 50 + n, attack 60 + n.
#include <cstdio>

#include "ScrollFixture.h"

namespace {

using Calls = std::vector<std::string>;
const std::string kOpenOrTake = "audio_play_sound(132,10,0)";
const std::string kBack = "audio_play_sound(102,10,0)";

class ScrollEquipment : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GE(Num(B("array_length_1d", {game.GetGlobal("txt")})), 1) << "the boot loaded the texts";
        FollowAt(1000, 180);
        game.Frames(6);
        Sounds();
    }
    // The swords and bows owned, by weapon number, and the equipped ones.
    void Own(std::initializer_list<int32_t> swords, std::initializer_list<int32_t> bows) {
        game.SetGlobal("extra_array_B", B("array_create", {N(0)}));
        game.SetGlobal("extra_array_C", B("array_create", {N(0)}));
        int32_t i = 0;
        for (int32_t n : swords)
            game.SetGlobal("extra_array_B", T(Key("=sword", n).c_str()), i++);
        i = 0;
        for (int32_t n : bows)
            game.SetGlobal("extra_array_C", T(Key("=bow", n).c_str()), i++);
    }
    static std::string Key(const char* prefix, int32_t n) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%02d", n);
        return std::string(prefix) + digits;
    }
    void Equip(double sword, double bow) {
        game.SetGlobal("extra_equip_B", N(sword));
        game.SetGlobal("extra_equip_C", N(bow));
    }
    void Open() {
        Make(obj_warp, 64, 64);
        game.Set(input, "pause", N(1));
        game.Frames(10);
        ASSERT_EQ(Cam("pause_count"), 10);
        Sounds();
    }
    double Hero(const char* name, int32_t index = -1) { return Num(game.Get(heroine, name, index)); }
    // Marks on the heroine's sword and bow values, to see them written.
    void Scribble() {
        for (const char* name : {"sw_num", "sw_atk", "sw_speed", "sw_reach", "sw_pose", "bw_num", "bw_atk", "bw_speed"})
            game.Set(heroine, name, N(-7));
    }
    void ExpectSword(int32_t n) {
        EXPECT_EQ(Hero("sw_num"), n);
        EXPECT_EQ(Hero("sw_atk"), 10 + n);
        EXPECT_EQ(Hero("sw_speed"), n % 6);
        EXPECT_EQ(Hero("sw_reach"), 20 + n);
        EXPECT_EQ(Hero("sw_pose"), 40 + n);
    }
    void ExpectBow(int32_t n) {
        EXPECT_EQ(Hero("bw_num"), n);
        EXPECT_EQ(Hero("bw_atk"), 60 + n);
        EXPECT_EQ(Hero("bw_speed"), 50 + n);
    }
};

TEST_F(ScrollEquipment, TheListCursorsOpenOnTheEquippedEntries) {
    Own({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1});
    Equip(9, 1);
    Open();
    EXPECT_EQ(Cam("s_vp"), 2) << "the 10th sword is the last visible row";
    EXPECT_EQ(Cam("equip_B_sel"), 7);
    EXPECT_EQ(Cam("b_vp"), 0);
    EXPECT_EQ(Cam("equip_C_sel"), 1);
}

TEST_F(ScrollEquipment, HoldingARowCountsUpToFortyAndRepeatsFromThirtySeven) {
    Open();
    Tap({kConfirm});
    ASSERT_EQ(Cam("equip_B_mode"), 1);
    EXPECT_EQ(Sounds(), Calls{kOpenOrTake});
    game.HoldKey(kDown, game.FrameCount(), game.FrameCount() + 44);
    std::vector<double> seen;
    for (int32_t i = 0; i < 45; ++i) {
        game.Frame();
        seen.push_back(Cam("equip_press_button"));
    }
    std::vector<double> expected;
    for (int32_t v = 1; v <= 40; ++v)
        expected.push_back(v);
    for (double v : {37, 38, 39, 40, 37})
        expected.push_back(v);
    EXPECT_EQ(seen, expected);
    // Up turns it negative at once; nothing held is 0.
    game.HoldKey(kUp, game.FrameCount(), game.FrameCount() + 1);
    game.Frame();
    EXPECT_EQ(Cam("equip_press_button"), -1);
    game.Frame();
    EXPECT_EQ(Cam("equip_press_button"), -2);
    game.Frame();
    EXPECT_EQ(Cam("equip_press_button"), 0);
}

TEST_F(ScrollEquipment, ConfirmEquipsTheEntryUnderTheCursorAndAppliesItThatStep) {
    Own({0, 4, 11}, {});
    Equip(0, -1);
    Open();
    Tap({kConfirm});
    ASSERT_EQ(Cam("equip_B_mode"), 1);
    EXPECT_EQ(Num(game.GetGlobal("extra_equip_B")), 0);
    SetCam("equip_B_sel", 2);
    Scribble();
    Sounds();
    Press({kConfirm});
    EXPECT_EQ(Cam("equip_B_mode"), 0);
    EXPECT_EQ(Num(game.GetGlobal("extra_equip_B")), 2);
    ExpectSword(11);
    EXPECT_EQ(Hero("bw_num"), -7) << "no bow is equipped";
    EXPECT_EQ(Cam("equip_B_done"), 0);
    EXPECT_EQ(Cam("writing_true"), 1);
    EXPECT_EQ(Cam("surf_true"), 0);
    EXPECT_EQ(Sounds(), Calls{kOpenOrTake});
    EXPECT_EQ(Input("systembutton05_count"), 1) << "the press is not marked used";
    game.Frame();

    // Confirming the equipped sword again writes it again.
    Tap({kConfirm});
    ASSERT_EQ(Cam("equip_B_sel"), 2);
    Scribble();
    Press({kConfirm});
    ExpectSword(11);
}

TEST_F(ScrollEquipment, ChangingTheBowAppliesTheSwordToo) {
    Own({0, 5}, {0, 3});
    Equip(1, 0);
    Open();
    Tap({kDown}); // the bow row
    Tap({kConfirm});
    ASSERT_EQ(Cam("equip_C_mode"), 1);
    EXPECT_EQ(Cam("equip_text_len"), 0);
    SetCam("equip_C_sel", 1);
    Scribble();
    Press({kConfirm});
    EXPECT_EQ(Num(game.GetGlobal("extra_equip_C")), 1);
    ExpectBow(3);
    ExpectSword(5);
}

TEST_F(ScrollEquipment, CancelClosesTheListWithTheCursorBackOnTheEquippedEntry) {
    Own({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {});
    Equip(11, -1);
    Open();
    Tap({kConfirm});
    SetCam("equip_B_sel", 0);
    SetCam("s_vp", 0);
    Sounds();
    Press({kCancel});
    EXPECT_EQ(Cam("equip_B_mode"), 0);
    EXPECT_EQ(Cam("equip_B_sel"), 7);
    EXPECT_EQ(Cam("s_vp"), 4);
    EXPECT_EQ(Input("systembutton06_count"), 2) << "the cancel does not also end the pause";
    EXPECT_EQ(Sounds(), Calls{kBack});
    EXPECT_EQ(Num(game.GetGlobal("extra_equip_B")), 11);
    game.Frame();
    EXPECT_EQ(Input("outresume"), 0);
}

TEST_F(ScrollEquipment, WithoutAnEquippedWeaponItsRowDoesNotOpenAndNothingIsApplied) {
    Own({}, {2});
    Equip(-1, 0);
    Open();
    Tap({kConfirm});
    EXPECT_EQ(Cam("equip_B_mode"), 0);
    EXPECT_TRUE(Sounds().empty());
    Scribble();
    SetCam("equip_C_done", 1); // a bow pick-up
    game.Frame();
    EXPECT_EQ(Hero("sw_num"), -7);
    EXPECT_EQ(Hero("sw_atk"), -7);
    ExpectBow(2);
}

// A pick-up while the game runs: applied in that step. The speed class
// sets the attack timing (an unknown class leaves it) and the speed of
// the heroine's attack animation channels 1 to attack_anim.
TEST_F(ScrollEquipment, ASwordsSpeedClassSetsTheAttackTimingAndTheAnimationChannels) {
    struct Timing {
        double speed, end, cancel, collision;
    };
    const Timing timings[6] = {{17, 35, 27, 9}, {18, 32, 25, 9}, {19, 31, 21, 9},
                               {20, 29, 17, 8}, {21, 28, 14, 8}, {22, 27, 13, 8}};
    game.Set(vision, "attack_anim", N(3));
    Own({0, 1, 2, 3, 4, 5, 26}, {});
    for (int32_t n = 0; n <= 5; ++n) {
        for (int32_t channel = 0; channel <= 4; ++channel)
            game.Set(vision, "animloop", N(-1), channel * 32000 + 2);
        Equip(n, -1);
        SetCam("equip_B_done", 1);
        game.Frame();
        ExpectSword(n);
        EXPECT_EQ(Hero("sword_speed"), timings[n].speed) << n;
        EXPECT_EQ(Hero("attack_end"), timings[n].end) << n;
        EXPECT_EQ(Hero("attack_cancel"), timings[n].cancel) << n;
        EXPECT_EQ(Hero("attack_collision"), timings[n].collision) << n;
        for (int32_t channel = 0; channel <= 4; ++channel)
            EXPECT_EQ(Num(game.Get(vision, "animloop", channel * 32000 + 2)),
                      channel >= 1 && channel <= 3 ? timings[n].speed : -1)
                << n << " channel " << channel;
    }
    // Class 7 is no class: the timing stays the last sword's.
    game.Set(heroine, "sword_array", N(7), 5 * 26);
    Equip(6, -1);
    SetCam("equip_B_done", 1);
    game.Frame();
    EXPECT_EQ(Hero("sw_num"), 26);
    EXPECT_EQ(Hero("sw_speed"), 7);
    EXPECT_EQ(Hero("sword_speed"), timings[5].speed);
}

TEST_F(ScrollEquipment, BothWeaponsAreWrittenInTheRoomsFifthStep) {
    EnterStageRoom();
    Own({0, 8}, {0, 4});
    Equip(1, 1);
    Scribble();
    FollowAt(1000, 180);
    game.Frames(4);
    EXPECT_EQ(Hero("sw_num"), -7);
    game.Frame();
    ExpectSword(8);
    ExpectBow(4);
    EXPECT_EQ(Cam("writing_true"), 1);
    Scribble();
    game.Frame();
    EXPECT_EQ(Hero("sw_num"), -7) << "once";
}

TEST_F(ScrollEquipment, TheDetailBlocksFollowTheRowAndTheStatusBlockTheOpenList) {
    Own({0}, {0});
    Equip(0, 0);
    Open();
    game.Frames(10);
    EXPECT_NEAR(Cam("equip_B_status"), 1, 1e-9);
    EXPECT_NEAR(Cam("equip_C_status"), 0, 1e-9);
    EXPECT_NEAR(Cam("status_alpha"), 1, 1e-9);
    Tap({kDown});
    game.Frames(10);
    EXPECT_NEAR(Cam("equip_B_status"), 0, 1e-9);
    EXPECT_NEAR(Cam("equip_C_status"), 1, 1e-9);
    Tap({kConfirm});
    game.Frames(10);
    EXPECT_NEAR(Cam("status_alpha"), 0, 1e-9) << "hidden while a list is open";
    Tap({kCancel});
    Tap({kRight});
    game.Frames(10);
    EXPECT_NEAR(Cam("equip_B_status"), 0, 1e-9);
    EXPECT_NEAR(Cam("equip_C_status"), 0, 1e-9);
    EXPECT_NEAR(Cam("status_alpha"), 1, 1e-9);
}

} // namespace
