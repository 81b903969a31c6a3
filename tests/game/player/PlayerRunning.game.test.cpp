// Running, braking, the double-tap dash and crouching on a flat floor.
#include "PlayerFixture.h"

namespace {

using vsl::Real;

class PlayerRunningTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        if (HasFatalFailure()) return;
        Place(100, kFloorY);
        Step(); // she has stood a step: her facing is her last facing
    }
};

TEST_F(PlayerRunningTest, SheRunsUpToTopSpeedAndBrakesToAStandingStop) {
    // She gains 1.1 a step up to 3.3, so the fourth value checks the limit. Released, she loses
    // the same 1.1 a step.
    const double holding[] = {1.1, 2.2, 3.3, 3.3};
    for (double speed : holding) {
        Step({kRight});
        EXPECT_NEAR(Of("velocity_A"), speed, 1e-9);
        EXPECT_EQ(Pose(), 55);
    }
    const double released[] = {2.2, 1.1, 0};
    for (double speed : released) {
        Step();
        EXPECT_NEAR(Of("velocity_A"), speed, 1e-9);
    }
    // Compared exactly, unlike the speeds above: repeated subtraction of 1.1 could leave a tiny
    // remainder, and the stop has to be a true zero.
    EXPECT_EQ(Of("velocity_A"), 0) << "snapped to rest";
    EXPECT_EQ(Pose(), 51) << "braking, once she stops";
    // Four steps were held, at 0.25 each.
    EXPECT_EQ(Of("time_decrease"), 1) << "a quarter for each step with a direction held";
    EXPECT_NEAR(Of("x"), 100 + 1.1 + 2.2 + 3.3 + 3.3 + 2.2 + 1.1, 1e-3);
}

TEST_F(PlayerRunningTest, RunningRaisesAPuffEveryFiveStepsAtHalfSpeedOrMoreAndStandingNone) {
    for (int32_t step = 0; step < 12; ++step)
        Step();
    EXPECT_EQ(game.InstancesOf("smoke").size(), 0u);
    for (int32_t step = 0; step < 12; ++step)
        Step({kRight});
    // From the third step on she is at half speed or more: puffs on the
    // 7th and 12th.
    EXPECT_EQ(game.InstancesOf("smoke").size(), 2u);
}

TEST_F(PlayerRunningTest, TwoQuickTapsDashOnceTheAbilityIsThere) {
    struct Case {
        const char* what;
        double exaction, exMode;
        int32_t idleSteps;
        bool dash;
    };
    // The last two cases pin the time limit between the taps: 9 idle steps still dash, 10 do not.
    const Case cases[] = {
        {"fifth extra action, quick taps", 5, 0, 1, true},
        {"extra mode", 0, 1, 1, true},
        {"fourth extra action", 4, 0, 1, false},
        {"second tap 9 idle steps later", 5, 0, 9, true},
        {"second tap 10 idle steps later", 5, 0, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.SetGlobal("exaction", Real(c.exaction));
        game.SetGlobal("ex_mode", Real(c.exMode));
        // Clears what the case before left behind, so an old tap or leftover speed cannot start or
        // shorten a dash here.
        for (const char* reset : {"dash_count1", "dash_count2", "dash_mode", "dash_xvelo", "velocity_A"})
            Put(reset, 0);
        Step({kRight});
        for (int32_t i = 0; i < c.idleSteps; ++i)
            Step();
        // The dash gains 0.5 a step and reaches 6 on step 12, so the 13th checks that it stays
        // there. Without a dash the run reaches 3.3 on step 3.
        for (int32_t step = 1; step <= 13; ++step) {
            Step({kRight});
            if (c.dash) {
                EXPECT_EQ(Of("velocity_A"), std::min(0.5 * step, 6.0)) << "step " << step;
                EXPECT_EQ(Of("dash_mode"), 1);
                EXPECT_EQ(Pose(), 100) << "the dashing pose of running";
            } else {
                EXPECT_NEAR(Of("velocity_A"), std::min(1.1 * step, 3.3), 1e-9) << "step " << step;
                EXPECT_EQ(Of("dash_mode"), 0);
            }
        }
        Step();
        EXPECT_EQ(Of("dash_mode"), 0) << "releasing ends the dash";
        if (c.dash) {
            EXPECT_EQ(Of("dash_count1"), 0) << "the next dash needs two taps again";
        }
        for (int32_t i = 0; i < 4; ++i)
            Step();
    }
}

TEST_F(PlayerRunningTest, DownOnTheGroundCrouchesHerAndTheDirectionsOnlyTurnHer) {
    Step({kDown});
    EXPECT_EQ(Of("crouchdown"), 1);
    EXPECT_EQ(Pose(), 17);
    const double x = Of("x");
    // Two steps with a direction held would show as speed or as a change of position if crouching
    // let her walk. Only her facing changes.
    Step({kDown, kLeft});
    Step({kDown, kLeft});
    EXPECT_EQ(Of("player_dir"), -1);
    EXPECT_EQ(Of("velocity_A"), 0);
    EXPECT_EQ(Of("x"), x);
    Step();
    EXPECT_EQ(Of("crouchdown"), 0);

    // Down in the air does nothing.
    game.Set(heroine, "y", Real(200));
    Step({kDown});
    // Confirms that she really is off the floor; otherwise the next check would say nothing about
    // the air.
    EXPECT_EQ(Of("ground_D"), 2);
    EXPECT_EQ(Of("crouchdown"), 0);
}

} // namespace
