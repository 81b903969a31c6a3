// The title screen (title_c) in the title room: its timeline, when the menu
// starts to listen, the rolling choice with its wrap-around, the confirm
// button's arming, each item's hand-over with the return through `back`,
// and the menu's rows as they are drawn at rest and while rolling.
#include <algorithm>

#include "FrontEndFixture.h"

namespace {

using namespace fronttest;
using vsl::Real;

class TitleScreen : public FrontEndTest {
protected:
    void Prepare() override {
        G().LogCalls({"audio_play_sound", "audio_sound_gain", "draw_text", "draw_set_colour", "draw_set_alpha",
                      "draw_sprite", "room_goto_next", "game_end"});
    }
    void Enter() {
        Load();
        EnterRoom(kTitleRoom);
        title = One("title_c");
        G().TakeCalls();
    }
    int32_t Step() { return static_cast<int32_t>(Of(title, "count")); }
    // Runs to the title's step `step`; keys pressed in the listed steps.
    void RunTo(int32_t step, std::initializer_list<std::pair<int32_t, int32_t>> presses = {}) {
        for (const auto& p : presses) {
            const int32_t frame = G().FrameCount() + (p.second - Step()) - 1;
            G().HoldKey(p.first, frame, frame);
        }
        while (Room_Current() == kTitleRoom && Step() < step && G().Frame()) {
        }
    }
    // Holds a key over the title's steps from..to.
    void Hold(int32_t key, int32_t from, int32_t to) {
        G().HoldKey(key, G().FrameCount() + (from - Step()) - 1, G().FrameCount() + (to - Step()) - 1);
    }
    std::vector<std::string> Calls(const char* prefix) { return G().TakeCalls(prefix); }
    CInstance* title = nullptr;
};

TEST_F(TitleScreen, TheTimelineBringsTheLogoTheMusicAndTheIntroSoundAtTheirSteps) {
    Enter();
    RunTo(19);
    EXPECT_TRUE(G().InstancesOf("title_logo").empty());
    EXPECT_EQ(Of(title, "blackcount"), 5);
    RunTo(20);
    ASSERT_EQ(G().InstancesOf("title_logo").size(), 1u);
    CInstance* logo = G().InstancesOf("title_logo")[0];
    EXPECT_EQ(Of(logo, "x"), 320);
    EXPECT_EQ(Of(logo, "y"), 150);
    EXPECT_EQ(Of(logo, "depth"), 150);
    EXPECT_EQ(Of(title, "blackcount"), 0);
    EXPECT_EQ(Of(title, "wakeup"), 0);
    RunTo(69);
    EXPECT_EQ(GlobalText("music_play"), "");
    RunTo(70);
    EXPECT_EQ(GlobalText("music_play"), "title");
    EXPECT_EQ(Of(One("audio_task"), "not_loop"), 1);
    Calls("audio_play_sound");
    RunTo(79);
    EXPECT_TRUE(Calls("audio_play_sound(25").empty());
    RunTo(80);
    EXPECT_EQ(Calls("audio_play_sound(25"), (std::vector<std::string>{"audio_play_sound(25,10,0)"}));
    EXPECT_EQ(Calls("audio_sound_gain(25"), (std::vector<std::string>{"audio_sound_gain(25,0.5,0)"}));
}

TEST_F(TitleScreen, TheMenuShowsFromStep81TheGlyphFrom106AndListensFrom112) {
    Enter();
    RunTo(80);
    EXPECT_TRUE(Calls("draw_text").empty());
    RunTo(81);
    EXPECT_EQ(Calls("draw_text").size(), 3u) << "the chosen item and its two neighbours";
    RunTo(105);
    EXPECT_TRUE(Calls("draw_sprite(800").empty());
    RunTo(106);
    // The confirm key Z shows its letter, frame 35 of the key glyphs.
    EXPECT_EQ(Calls("draw_sprite(800"), (std::vector<std::string>{"draw_sprite(800,35,307,286)"}));
    RunTo(112, {{kKeyDown, 111}});
    EXPECT_EQ(Of(title, "v_down"), 0) << "step 111 does not listen";
    RunTo(113, {{kKeyDown, 113}});
    EXPECT_EQ(Of(title, "v_down"), 1);
    EXPECT_EQ(Calls("audio_play_sound(136"), (std::vector<std::string>{"audio_play_sound(136,10,0)"}));
}

TEST_F(TitleScreen, TheChoiceRollsOnceAPressAndWrapsRoundTheFourItems) {
    Enter();
    RunTo(120);
    const struct {
        std::vector<int32_t> keys;
        double varcount;
    } moves[] = {
        {{kKeyUp}, 3},             // up on GAME START: QUIT GAME
        {{kKeyDown}, 0},           // down on QUIT GAME: GAME START
        {{kKeyUp, kKeyDown}, 3},   // both at once: up
        {{kKeyDown}, 0},
    };
    for (const auto& m : moves) {
        const int32_t at = Step() + 1;
        for (int32_t key : m.keys)
            Hold(key, at, at + 15); // held on: one move only
        RunTo(at + 8);
        EXPECT_NE(Of(title, "varcount"), m.varcount) << "a roll takes ten steps";
        RunTo(at + 20);
        EXPECT_EQ(Of(title, "varcount"), m.varcount);
        EXPECT_EQ(Of(title, "v_space"), 0);
    }
}

TEST_F(TitleScreen, AConfirmHeldSinceBeforeTheMenuListenedWaitsForAFreshPress) {
    Enter();
    Hold(kKeyConfirm, 100, 130);
    RunTo(140);
    EXPECT_EQ(Of(title, "done"), 0);
    RunTo(145, {{kKeyConfirm, 145}});
    EXPECT_EQ(Of(title, "done"), 1);
    EXPECT_EQ(Of(title, "blackfade00"), 1);
    EXPECT_EQ(Calls("audio_play_sound(132"), (std::vector<std::string>{"audio_play_sound(132,10,0)"}));
    // Locked while the cover closes: a move does nothing.
    RunTo(150, {{kKeyUp, 150}});
    EXPECT_EQ(Of(title, "v_up"), 0);
}

TEST_F(TitleScreen, GameStartLeavesForTheSaveSlotsWhenTheCoverIsFull) {
    Enter();
    RunTo(145, {{kKeyConfirm, 145}});
    RunTo(193);
    EXPECT_EQ(Of(title, "blackcount"), 98);
    EXPECT_TRUE(Calls("room_goto_next").empty());
    G().Frame();
    EXPECT_EQ(Calls("room_goto_next"), (std::vector<std::string>{"room_goto_next()"}));
    EXPECT_EQ(Room_Current(), kSlotRoom);
}

TEST_F(TitleScreen, QuitGameEndsTheGame) {
    Enter();
    RunTo(140, {{kKeyUp, 120}});
    RunTo(145, {{kKeyConfirm, 145}});
    RunTo(193);
    EXPECT_FALSE(G().Frame()) << "the game asked to end";
    EXPECT_EQ(Calls("game_end"), (std::vector<std::string>{"game_end()"}));
}

TEST_F(TitleScreen, GameSettingOpensOnceAndTheReturnThroughBackSendsItAway) {
    Enter();
    RunTo(140, {{kKeyDown, 115}, {kKeyDown, 126}});
    ASSERT_EQ(Of(title, "varcount"), 2);
    RunTo(145, {{kKeyConfirm, 145}});
    RunTo(195);
    EXPECT_EQ(Of(title, "blackfade01"), 1);
    EXPECT_EQ(Of(title, "blackcount"), 95) << "the cover opens again at once";
    RunTo(240);
    ASSERT_EQ(G().InstancesOf("game_setting_system").size(), 1u) << "made once";
    EXPECT_EQ(Of(G().InstancesOf("game_setting_system")[0], "depth"), -2100) << "the menu moves itself in front";
    EXPECT_EQ(Of(title, "blackcount"), 0);
    // The setting screen closes: the cover closes, the title sends it away
    // and opens back to its menu.
    SetOf(title, "back", 1);
    RunTo(259);
    EXPECT_EQ(Of(title, "back"), 1);
    RunTo(260);
    EXPECT_EQ(Of(title, "back"), 0);
    EXPECT_EQ(Of(title, "done"), 0);
    EXPECT_EQ(Of(G().InstancesOf("game_setting_system")[0], "destroy"), 1);
    EXPECT_EQ(Global("config"), 0);
    EXPECT_EQ(Of(One("input_task"), "configcount"), 0);
    RunTo(280);
    EXPECT_EQ(Of(title, "blackcount"), 0);
}

TEST_F(TitleScreen, KeyConfigTurnsTheKeyConfigurationOnOnce) {
    Enter();
    RunTo(140, {{kKeyDown, 115}});
    RunTo(145, {{kKeyConfirm, 145}});
    RunTo(193);
    EXPECT_EQ(Global("config"), 0);
    RunTo(194);
    EXPECT_EQ(Global("config"), 1);
    EXPECT_EQ(Of(title, "blackfade01"), 1);
    RunTo(196);
    EXPECT_EQ(G().InstancesOf("config_system").size(), 1u) << "the input manager opened the screen";
}

TEST_F(TitleScreen, TheMenuDrawsThreeRowsAtRestAndFourWhileRolling) {
    Enter();
    RunTo(130);
    Calls("");
    RunTo(131);
    EXPECT_EQ(Calls("draw_text"), (std::vector<std::string>{"draw_text(320,247,\"GAME START\")",
                                                          "draw_text(320,232,\"QUIT GAME\")",
                                                          "draw_text(320,262,\"KEY CONFIG\")"}));
    // Rolling up, half way: the two items above come down, the one below
    // fades out; the item moving into the centre is drawn last, chosen.
    RunTo(136, {{kKeyUp, 132}});
    ASSERT_EQ(Of(title, "v_space"), -0.5);
    Calls("");
    RunTo(137);
    std::vector<std::string> rows;
    for (const std::string& c : Calls("draw_"))
        if (c.rfind("draw_text", 0) == 0 || c.rfind("draw_set_alpha", 0) == 0) rows.push_back(c);
    rows.resize(std::min<size_t>(rows.size(), 9));
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "draw_set_alpha(0.3)", "draw_text(320,226,\"GAME SETTING\")", "draw_set_alpha(0.7)",
                        "draw_text(320,256,\"GAME START\")", "draw_set_alpha(0.2)", "draw_text(320,271,\"KEY CONFIG\")",
                        "draw_set_alpha(0.8)", "draw_text(320,241,\"QUIT GAME\")", "draw_set_alpha(1)"}));
}

} // namespace
