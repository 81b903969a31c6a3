// The heroine's button view and the story-event hold: right over left, no
// input before the stage has run 5 steps, the masks of a hard landing and of
// being hurt (with the counters that keep running), getting up, and the
// event hold's own timing.
#include "PlayerFixture.h"

namespace {

using vsl::Real;

// Each test starts with her standing at x 200 on the floor. The call log takes in audio_play_sound
// alone, so the first logged call after a clear is the first sound played.
class PlayerButtonsTest : public PlayerTest {
protected:
    void Prepare() override { game.LogCalls({"audio_play_sound"}); }
    void SetUp() override {
        PlayerTest::SetUp();
        // A fatal failure in the base SetUp returns here without stopping this method, so it has
        // to be checked before the heroine is placed.
        if (!HasFatalFailure()) Place(200, kFloorY);
    }
};

// The right-over-left rule clears the left flag but not its counter, so left still reads 1 step
// held. Once right is released, the left press takes effect on the very next step and turns her.
TEST_F(PlayerButtonsTest, LeftWithRightGivesRight) {
    Step({kLeft, kRight});
    EXPECT_EQ(Of("p_button_right"), 1);
    EXPECT_EQ(Of("p_button_left"), 0);
    EXPECT_EQ(Of("p_button_left_count"), 1) << "the counters are left alone";
    EXPECT_EQ(Of("player_dir"), 1);
    EXPECT_DOUBLE_EQ(Of("velocity_A"), 1.1);
    Step({kLeft});
    EXPECT_EQ(Of("p_button_left"), 1);
    EXPECT_EQ(Of("player_dir"), -1);
}

// The limit is exclusive: a stage count of 5 still blocks the buttons and 6 lets them through.
TEST_F(PlayerButtonsTest, NothingIsCopiedUntilTheStageHasRunFiveSteps) {
    game.Set(stage, "count", Real(5));
    Step({kRight, kB01});
    EXPECT_EQ(Of("p_button_right"), 0);
    EXPECT_EQ(Of("p_button01_count"), 0);
    EXPECT_EQ(Of("velocity_A"), 0);
    EXPECT_EQ(Of("ground_D"), 0) << "no jump";
    game.Set(stage, "count", Real(6));
    Step({kRight});
    EXPECT_EQ(Of("p_button_right"), 1);
    // The counter is copied, not started anew. Right was held through the blocked step as well, so
    // the first visible count is 2 and not 1; code that looks for a count of 1 does not see this
    // as a fresh press.
    EXPECT_EQ(Of("p_button_right_count"), 2) << "the input manager's own count";
}

TEST_F(PlayerButtonsTest, AHardLandingHoldsDownForEightStepsAndKeepsTheLaterCountersRunning) {
    game.calls.clear();
    // Falling at the cap for the eleventh step, eight pixels above the floor.
    Put("x", 200);
    // At a fall speed of 8 the first step covers the 8 pixels to the floor, and the hold shows
    // from the step after it.
    game.Set(heroine, "y", Real(kFloorY - 8));
    Put("ground_D", 2);
    Put("gravity_C", 8);
    Put("landing_C", 8);
    Put("landing_velocity", 10);
    Step({kRight, kB07, kB08});
    EXPECT_EQ(Of("landing_stop"), 0) << "still in the air";
    for (int32_t step = 1; step <= 8; ++step) {
        Step({kRight, kB07, kB08});
        // On the eighth step landing_stop is already 0 at the end of the step, yet the buttons are
        // still masked. She is free on the ninth, as the checks after the loop show.
        EXPECT_EQ(Of("landing_stop"), step < 8 ? 1 : 0) << "step " << step;
        EXPECT_EQ(Of("p_button_down"), 1) << "step " << step;
        EXPECT_EQ(Of("p_button_right"), 0) << "step " << step;
        EXPECT_EQ(Of("p_button_right_count"), 0) << "step " << step;
        // The count is one ahead of the loop because the keys were already down on the falling
        // step. Right is masked together with its counter, which stays 0, while buttons 07 and 08
        // keep theirs.
        EXPECT_EQ(Of("p_button07_count"), step + 1) << "a back-dash press keeps counting, step " << step;
        EXPECT_EQ(Of("p_button08_count"), step + 1) << "step " << step;
        EXPECT_EQ(Of("crouchdown"), 1) << "step " << step;
        EXPECT_EQ(Pose(), 17) << "step " << step;
    }
    Step({kRight, kB07, kB08});
    EXPECT_EQ(Of("p_button_down"), 0) << "free again";
    EXPECT_EQ(Of("p_button_right"), 1);
    EXPECT_EQ(Num(game.Get(input, "gpd_shake_count")), -5) << "the rumble";
    ASSERT_FALSE(game.calls.empty());
    EXPECT_EQ(game.calls.front().Text(), "audio_play_sound(17,10,0)") << "the thud";
}

// Being hurt masks more than a hard landing does: there the counter of button 07 runs on, here it
// is held at 0. Buttons 05 and 08 keep counting, so a press made during the knock-back is still
// known when it ends. Three steps tell a running counter from one stuck at 1.
TEST_F(PlayerButtonsTest, HurtSheLosesABackDashPressButKeepsASpiritChange) {
    Put("knock_back", 1);
    Put("knock_back_count", 1);
    for (int32_t step = 1; step <= 3; ++step) {
        Step({kB07, kB08, kB05, kRight});
        EXPECT_EQ(Of("p_button07"), 0);
        EXPECT_EQ(Of("p_button07_count"), 0) << "lost";
        EXPECT_EQ(Of("p_button08"), 0);
        EXPECT_EQ(Of("p_button08_count"), step) << "kept";
        EXPECT_EQ(Of("p_button05_count"), step) << "kept";
        EXPECT_EQ(Of("p_button_right_count"), 0);
    }
}

TEST_F(PlayerButtonsTest, SheGetsUpOnTheStepTheLyingPoseEndsAndActsFromTheNext) {
    Put("down_ignore", 1);
    Put("velocity_A", 2);
    // The poses are set by hand in place of the animation. While pose 89 shows she stays down; the
    // change to 51 is what clears down_ignore.
    SetPose(89);
    Step({kRight});
    EXPECT_EQ(Of("down_ignore"), 1);
    EXPECT_EQ(Of("p_button_right"), 0);
    SetPose(51);
    Step({kRight});
    EXPECT_EQ(Of("down_ignore"), 0);
    EXPECT_EQ(Of("p_button_right"), 0) << "still no buttons on the step she gets up";
    // The leftover speed of 2 is dropped as she gets up, so the next step starts from rest and
    // reaches 1.1, the speed of a first step.
    EXPECT_EQ(Of("velocity_A"), 0);
    Step({kRight});
    EXPECT_EQ(Of("p_button_right"), 1);
    EXPECT_DOUBLE_EQ(Of("velocity_A"), 1.1);
}

TEST_F(PlayerButtonsTest, TheEventFlagIsSeenOnThreeStepsAfterTheHoldEndsAndClearedOnTheFourth) {
    Put("ivent_action", 1);
    // The flag is read after each step: set after the first three, cleared by the fourth. The
    // fifth shows that it stays cleared and that the counter is back at 0.
    const double expected[] = {1, 1, 1, 0, 0};
    for (int32_t step = 0; step < 5; ++step) {
        Step();
        EXPECT_EQ(Of("ivent_action"), expected[step]) << "step " << step + 1;
    }
    EXPECT_EQ(Of("ivent_action_count"), 0);
}

TEST_F(PlayerButtonsTest, AnInputHoldStopsASlideAndABackDashUnlessTheEventLetsThemRun) {
    struct Case {
        double eventFlag;
        double slideCount, backDash;
    };
    // Without the event flag the slide is sent past its end and the back
    // dash is cancelled; with it both run on.
    for (const Case c : {Case{0, 500, 0}, Case{1, 3, 1}}) {
        Put("ivent_action", c.eventFlag);
        Put("ivent_action_count", 0);
        Put("sliding", 1);
        Put("sliding_count", 3);
        Put("back_dash", 1);
        Put("back_dash_count", 4);
        game.Set(input, "ignore_A", Real(1));
        Rows({18});
        EXPECT_EQ(Of("sliding_count"), c.slideCount) << "event flag " << c.eventFlag;
        EXPECT_EQ(Of("back_dash"), c.backDash) << "event flag " << c.eventFlag;
    }
    // With the event flag, it clears once both have ended and 3 steps have
    // passed.
    Put("sliding", 0);
    // With the slide and the back dash both over, the hold can run out: the flag is still set
    // after two more passes and clears on the third.
    Put("back_dash", 0);
    Rows({18});
    Rows({18});
    EXPECT_EQ(Of("ivent_action"), 1);
    Rows({18});
    EXPECT_EQ(Of("ivent_action"), 0);
}

} // namespace
