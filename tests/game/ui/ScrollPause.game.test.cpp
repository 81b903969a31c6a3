// The pause screen's opening and its menu on the generated game: the ramp
// of pause_count (only with a warp point, not for a requested pause), the
// reset while it is not open, the two columns with their wraps, the eased
// cursor, the menu rows, the quit question, and the hand-overs to the key
// configuration, the game setting and the manual. Keys go through the input
// manager, which steps before `scroll`.
#include <algorithm>
#include <cmath>

#include "ScrollFixture.h"

namespace {

using Calls = std::vector<std::string>;
const std::string kMove = "audio_play_sound(136,10,0)";
const std::string kConfirmSound = "audio_play_sound(132,10,0)";

class ScrollPause : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        if (HasFatalFailure()) return;
        FollowAt(1000, 180);
        game.Frames(6);
        Sounds();
    }
    // A warp point in the room and the game paused by the player: ten
    // steps later the screen is open (on the sword row).
    void Open() {
        Make(obj_warp, 64, 64);
        game.Set(input, "pause", N(1));
        game.Frames(10);
        ASSERT_EQ(Cam("pause_count"), 10);
        Sounds();
    }
    // The menu column's row (from its bottom row "EXIT").
    void MenuRow(int32_t row) {
        Tap({kRight});
        for (int32_t i = 0; i < row; ++i)
            Tap({kUp});
        ASSERT_EQ(Cam("side_select"), 1);
        ASSERT_EQ(Cam("under_select"), row);
        Sounds();
    }
    double Stage(const char* name) { return Num(game.Get(One("stage_task"), name)); }
};

TEST_F(ScrollPause, TheScreenOpensOverTenStepsOnlyWithAWarpAndOnlyForThePlayersPause) {
    // No warp point: the game is paused, the screen stays shut.
    game.Set(input, "pause", N(1));
    game.Frames(3);
    EXPECT_EQ(Cam("pause_count"), 0);
    // A requested pause freezes the game without the screen.
    Make(obj_warp, 64, 64);
    game.Set(input, "pause", N(0));
    game.Set(input, "outpause", N(1));
    game.Frames(4);
    EXPECT_EQ(Input("pause"), 1);
    EXPECT_EQ(Cam("pause_count"), 0);
    game.Set(input, "outpause", N(0));
    game.Frames(3);
    ASSERT_EQ(Input("pause"), 0);
    ASSERT_EQ(Input("outpause_count"), 0);
    // The player's pause: one a step up to 10, and no further.
    game.Set(input, "pause", N(1));
    for (int32_t step = 1; step <= 12; ++step) {
        game.Frame();
        EXPECT_EQ(Cam("pause_count"), std::min(step, 10)) << step;
        EXPECT_EQ(Cam("pause_shift"), std::max(step - 10, 0)) << "the shift follows once open";
    }
    // Closing: one a step down, any open list closed.
    SetCam("equip_B_mode", 1);
    game.Set(input, "pause", N(0));
    game.Frame();
    EXPECT_EQ(Cam("pause_count"), 9);
    EXPECT_EQ(Cam("equip_B_mode"), 0);
    game.Frames(9);
    EXPECT_EQ(Cam("pause_count"), 0);
    // The warp's fast-travel map drives the count itself and shuts the menu.
    SetCam("map_on", 1);
    SetCam("pause_count", 10);
    SetCam("quit_mode", 1);
    game.Frame();
    EXPECT_EQ(Cam("pause_count"), 10);
    EXPECT_EQ(Cam("quit_mode"), 0);
}

TEST_F(ScrollPause, UntilFullyOpenTheScreenIsResetAndTakesNoInput) {
    Make(obj_warp, 64, 64);
    game.SetGlobal("extra_equip_B", N(3));
    game.SetGlobal("extra_equip_C", N(12));
    game.Set(input, "pause", N(1));
    game.Frames(7);
    Tap({kRight}); // the eighth step: ignored
    EXPECT_EQ(Cam("pause_count"), 9);
    EXPECT_EQ(Cam("side_select"), 0);
    EXPECT_EQ(Cam("pause_x"), 104);
    EXPECT_EQ(Cam("pause_y"), 154);
    EXPECT_EQ(Cam("side_y"), 39);
    EXPECT_EQ(Cam("equip_B_sel"), 3);
    EXPECT_EQ(Cam("s_vp"), 0);
    EXPECT_EQ(Cam("equip_C_sel"), 7) << "the bow list shows its eighth row last";
    EXPECT_EQ(Cam("b_vp"), 5);
    EXPECT_TRUE(Sounds().empty());
    Press({kRight}); // the tenth: taken
    EXPECT_EQ(Cam("pause_count"), 10);
    EXPECT_EQ(Cam("side_select"), 1);
    EXPECT_EQ(Sounds(), Calls{kMove});
}

TEST_F(ScrollPause, TheColumnsAndRowsWrapAndTheMenuRowsCountFromTheBottom) {
    Open();
    // Right and down in one step: the column changes first, so down moves
    // the menu row, from 0 to -1, which wraps to the top row 4.
    Tap({kRight, kDown});
    EXPECT_EQ(Cam("side_select"), 1);
    EXPECT_EQ(Cam("under_select"), 4);
    EXPECT_EQ(Sounds(), (Calls{kMove, kMove}));
    // Up from the top row wraps to "EXIT".
    Tap({kUp});
    EXPECT_EQ(Cam("under_select"), 0);
    struct Step {
        int32_t key;
        double side, under, equi;
    };
    const Step steps[] = {
        {kUp, 1, 1, 0},    {kUp, 1, 2, 0},   {kLeft, 0, 0, 0}, // the equipment column forgets the menu row
        {kDown, 0, 0, 1},  {kDown, 0, 0, 0}, {kUp, 0, 0, 1},   {kLeft, 1, 0, 1},
        {kRight, 0, 0, 1}, {kRight, 1, 0, 1},
    };
    for (const Step& s : steps) {
        Tap({s.key});
        EXPECT_EQ(Cam("side_select"), s.side) << s.key;
        EXPECT_EQ(Cam("under_select"), s.under) << s.key;
        EXPECT_EQ(Cam("equi_select"), s.equi) << s.key;
    }
}

TEST_F(ScrollPause, TheCursorEasesAFifthOfTheWayAndSnapsWithinAPixel) {
    Open();
    Press({kRight}); // to "EXIT" at (550, 329) from the sword row's (104, 154)
    double x = 104, y = 154, side = 39 * 0.8;
    int32_t snapX = 0, snapY = 0;
    for (int32_t step = 1; step <= 30; ++step) {
        if (step > 1) game.Frame();
        x += (550 - x) * 0.2;
        y += (329 - y) * 0.2;
        side += (26 - side) * 0.2;
        if (snapX == 0 && std::fabs(x - 550) <= 1) snapX = step, x = 550;
        if (snapY == 0 && std::fabs(y - 329) <= 1) snapY = step, y = 329;
        ASSERT_DOUBLE_EQ(Cam("pause_x"), x) << step;
        ASSERT_DOUBLE_EQ(Cam("pause_y"), y) << step;
    }
    EXPECT_EQ(snapX, 28);
    EXPECT_EQ(snapY, 24);
    // The menu highlight eases towards row 0's 26, the marks fade.
    EXPECT_NEAR(Cam("side_y"), side, 1e-9);
    EXPECT_NEAR(Cam("status_span"), 1, 1e-9);
    EXPECT_NEAR(Cam("corner_r_alpha"), 0, 1e-9) << "faded out on EXIT";
    EXPECT_NEAR(Cam("corner_l_alpha"), 1, 1e-9);
    EXPECT_NEAR(Cam("agl_atk_y"), 0, 1e-9);
    // Up to row 3: no highlight.
    for (int32_t i = 0; i < 3; ++i)
        Tap({kUp});
    game.Frames(60);
    EXPECT_NEAR(Cam("side_y"), 0, 1e-3);
    EXPECT_EQ(Cam("pause_y"), 329 - 26 * 3);
    EXPECT_NEAR(Cam("corner_r_alpha"), 1, 1e-9);
}

TEST_F(ScrollPause, ExitAsksFirstAndYesLeavesForTheTitle) {
    Open();
    MenuRow(0);
    Press({kConfirm});
    EXPECT_EQ(Cam("quit_mode"), 1);
    EXPECT_EQ(Cam("quit_select"), 0) << "the same press does not answer the question";
    EXPECT_EQ(Input("systembutton05_count"), 2);
    EXPECT_EQ(Sounds(), Calls{kConfirmSound});
    game.Frame();
    // No closes the question.
    Tap({kConfirm});
    EXPECT_EQ(Cam("quit_mode"), 0);
    EXPECT_EQ(Sounds(), Calls{kConfirmSound});
    // Left and right each toggle the answer.
    Tap({kConfirm});
    for (const auto& [key, answer] : {std::pair{kLeft, 1}, {kRight, 0}, {kRight, 1}, {kLeft, 0}, {kLeft, 1}}) {
        Tap({key});
        EXPECT_EQ(Cam("quit_select"), answer);
    }
    Sounds();
    game.SetGlobal("music_play", T("stage00"));
    Tap({kConfirm});
    EXPECT_EQ(Stage("blackfade"), 1);
    EXPECT_EQ(Stage("goto_room"), 2);
    EXPECT_EQ(Str(game.GetGlobal("music_play")), "2");
    EXPECT_EQ(Sounds(), Calls{kConfirmSound});
    EXPECT_EQ(Cam("quit_mode"), 1) << "the screen stays while the stage flow fades out";
}

TEST_F(ScrollPause, ThePauseButtonClosesAnOpenQuestion) {
    Open();
    MenuRow(0);
    Press({kConfirm});
    ASSERT_EQ(Cam("quit_mode"), 1);
    Press({kPause});
    EXPECT_EQ(Input("pause"), 0);
    EXPECT_EQ(Cam("pause_count"), 9);
    EXPECT_EQ(Cam("quit_mode"), 0);
}

TEST_F(ScrollPause, CancelAndContinueAskTheInputManagerToEndThePause) {
    Open();
    Press({kCancel});
    EXPECT_EQ(Input("systembutton06_count"), 2);
    game.Frame(); // the input manager ends the pause
    EXPECT_EQ(Input("pause"), 0);
    EXPECT_EQ(Cam("pause_count"), 9);

    game.Set(input, "pause", N(1));
    game.Frames(9);
    ASSERT_EQ(Cam("pause_count"), 10);
    MenuRow(1);
    Press({kConfirm});
    EXPECT_EQ(Input("outresume"), 1);
    EXPECT_TRUE(Sounds().empty()) << "the input manager plays its own";
    game.Frame();
    EXPECT_EQ(Input("pause"), 0);
}

// The key configuration opens on the 20th step counted from the confirm
// (the count reaches 20) and is removed when the count, going on from 21
// after its leave row, reaches 40; at 60 the menu is idle again.
TEST_F(ScrollPause, KeyConfigHandsOverAfterTwentyStepsAndTakesTheScreenBack) {
    Open();
    MenuRow(3);
    Press({kConfirm});
    EXPECT_EQ(Cam("config_mode"), 1);
    EXPECT_EQ(Stage("blackfade"), 1);
    EXPECT_EQ(Sounds(), Calls{kConfirmSound});
    for (int32_t step = 2; step <= 19; ++step) {
        game.Frame();
        ASSERT_EQ(Num(game.GetGlobal("config")), 0) << step;
    }
    EXPECT_NEAR(Cam("font_alpha"), 0, 1e-9) << "the menu texts faded out";
    game.Frame();
    EXPECT_EQ(Cam("config_count"), 20);
    EXPECT_EQ(Num(game.GetGlobal("config")), 1);
    EXPECT_EQ(Stage("blackfade"), 0);
    // The menu takes no input meanwhile.
    Tap({kDown});
    EXPECT_EQ(Cam("under_select"), 3);
    game.Frames(4);
    EXPECT_EQ(Cam("config_count"), 21) << "waits for the screen's leave row";
    ASSERT_EQ(game.InstancesOf("config_system").size(), 1u) << "the input manager opened it";

    // The screen's leave row.
    SetCam("config_back", 1);
    game.Set(One("stage_task"), "blackfade", N(1));
    for (int32_t step = 1; step <= 18; ++step) {
        game.Frame();
        ASSERT_EQ(Num(game.GetGlobal("config")), 1) << step;
    }
    game.Frame();
    EXPECT_EQ(Cam("config_count"), 40);
    EXPECT_EQ(Num(game.GetGlobal("config")), 0);
    EXPECT_EQ(Input("configcount"), 0);
    EXPECT_EQ(Num(game.Get(One("config_system"), "destroy")), 1);
    EXPECT_EQ(Stage("blackfade"), 0);
    game.Frames(19);
    EXPECT_EQ(Cam("config_mode"), 1);
    EXPECT_NEAR(Cam("font_alpha"), 1, 1e-9) << "the texts faded in again";
    game.Frame();
    EXPECT_EQ(Cam("config_mode"), 0);
    EXPECT_EQ(Cam("config_back"), 0);
    EXPECT_EQ(Cam("config_count"), 0);
    Tap({kDown});
    EXPECT_EQ(Cam("under_select"), 2) << "the menu takes input again";
}

TEST_F(ScrollPause, GameSettingIsMadeAtTheStatusDisplaysCorner) {
    game.Set(gauge, "xx", N(1000));
    game.Set(gauge, "yy", N(200));
    Open();
    MenuRow(4);
    Press({kConfirm});
    EXPECT_EQ(Cam("setting_mode"), 1);
    EXPECT_EQ(Stage("blackfade"), 1);
    game.TakeCalls("instance_create_depth");
    game.Frames(18);
    EXPECT_TRUE(game.InstancesOf("game_setting_system").empty());
    game.Frame();
    EXPECT_EQ(game.TakeCalls("instance_create_depth"), Calls{"instance_create_depth(1000,200,-2000,214)"});
    EXPECT_EQ(Stage("blackfade"), 0);
    CInstance* setting = One("game_setting_system");
    ASSERT_NE(setting, nullptr);
    game.Frames(3);
    EXPECT_TRUE(game.TakeCalls("instance_create_depth").empty()) << "made once";
    SetCam("setting_back", 1);
    game.Frames(19);
    EXPECT_EQ(Cam("setting_count"), 40);
    EXPECT_EQ(Num(game.Get(setting, "destroy")), 1);
    game.Frames(20);
    EXPECT_EQ(Cam("setting_mode"), 0);
}

TEST_F(ScrollPause, TheManualStopsTheStepUntilItClears) {
    Open();
    MenuRow(2);
    const double count = Cam("count");
    game.TakeCalls("instance_create_depth");
    Press({kConfirm});
    EXPECT_EQ(game.TakeCalls("instance_create_depth"), Calls{"instance_create_depth(960,180,-2500,239)"});
    EXPECT_EQ(Cam("ui_off"), 1);
    EXPECT_EQ(Sounds(), Calls{kConfirmSound});
    // Only the fades run: no step count, no camera.
    const double shift = Cam("pause_shift");
    SetCam("vertical_shake", 10);
    for (int32_t step = 1; step <= 12; ++step) {
        game.Frame();
        EXPECT_EQ(Cam("count"), count + 1) << step;
        EXPECT_NEAR(Cam("ui_off_alpha"), std::max(0.0, 1 - 0.1 * step), 1e-9) << step;
        EXPECT_EQ(Cam("pause_shift"), std::max(0.0, shift - step)) << step;
    }
    EXPECT_EQ(Cam("vertical_shake"), 10);
    // The manual closes.
    SetCam("ui_off", 0);
    game.Frame();
    EXPECT_EQ(Cam("count"), count + 2);
    EXPECT_NEAR(Cam("ui_off_alpha"), 0.1, 1e-9);
    EXPECT_EQ(Cam("vertical_shake"), -8.5);
}

} // namespace
