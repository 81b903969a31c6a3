// Ground contact, landing and the jump: the probe that does not run while
// she rises, the hard landing's conditions, the landing dust, the held and
// the released jump, the re-arming through a landing, the second jump's
// refusals and its tilt.
#include <algorithm>

#include "PlayerFixture.h"

namespace {

using vsl::Real;

class PlayerJumpTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        if (HasFatalFailure()) return;
        Place(300, kFloorY);
        Step();
    }
    // Jumps from the floor with the button held for `held` steps; answers
    // the highest point (smallest y) and the vertical speeds of the rise.
    double JumpHeight(int32_t held, std::vector<double>* speeds = nullptr) {
        double top = Of("y");
        for (int32_t step = 0; step < 80 && (step == 0 || Of("ground_D") != 0); ++step) {
            if (step < held)
                Step({kB01});
            else
                Step();
            top = std::min(top, Of("y"));
            if (speeds != nullptr && Of("ground_D") == 1) speeds->push_back(Of("gravity_C"));
        }
        EXPECT_EQ(Of("ground_D"), 0) << "she lands again";
        return top;
    }
};

TEST_F(PlayerJumpTest, AHeldJumpClimbsHigherThanAReleasedOneWhichLoses075AStep) {
    std::vector<double> released;
    const double low = JumpHeight(1, &released);
    ASSERT_GE(released.size(), 3u);
    EXPECT_NEAR(released[0], -8 + 0.3, 1e-9) << "take-off, then gravity";
    EXPECT_NEAR(released[1], released[0] + 0.75 + 0.3, 1e-9) << "let go: 0.75 on top of gravity";
    EXPECT_NEAR(released[2], released[1] + 0.75 + 0.3, 1e-9);
    Step();
    std::vector<double> held;
    const double high = JumpHeight(40, &held);
    EXPECT_NEAR(held[1], held[0] + 0.3, 1e-9) << "held: gravity alone";
    EXPECT_LT(high, low - 40) << "the held jump climbs much higher";
}

TEST_F(PlayerJumpTest, HoldingJumpThroughALandingGivesNoNewJump) {
    JumpHeight(200);
    EXPECT_EQ(Of("ground_D"), 0);
    for (int32_t i = 0; i < 3; ++i) {
        Step({kB01});
        EXPECT_EQ(Of("ground_D"), 0) << "still held, not re-armed";
    }
    Step();
    Step({kB01});
    EXPECT_EQ(Of("ground_D"), 1) << "released on the ground, then pressed";
}

TEST_F(PlayerJumpTest, TheSecondJumpIsRefusedInWaterSlidingOrBeforeTheThirdExtraAction) {
    struct Case {
        const char* what;
        double exaction;
        const char* flag;
        bool jumps;
    };
    const Case cases[] = {
        {"third extra action", 3, nullptr, true},   {"second extra action", 2, nullptr, false},
        {"in water", 3, "in_water", false},          {"sliding", 3, "sliding", false},
        {"drill sliding", 3, "drill_sliding", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.SetGlobal("exaction", Real(c.exaction));
        // In the air after a ground jump, the button let go.
        Put("ground_D", 2);
        Put("gravity_C", 2);
        Put("jumprelease", 0);
        Put("jumprelease2", 0);
        Put("secondjump", 0);
        game.Set(heroine, "y", Real(150));
        Rows({15, 33}); // the button up in the air arms it
        if (c.flag != nullptr) Put(c.flag, 1);
        Rows({15, 33}, {kB01});
        EXPECT_EQ(Of("secondjump"), c.jumps ? 1 : 0);
        EXPECT_EQ(Of("gravity_C"), c.jumps ? -8 : 2);
        if (c.flag != nullptr) Put(c.flag, 0);
    }
}

TEST_F(PlayerJumpTest, ASecondJumpWithLeftHeldTiltsTwentyDegreesAndComesBackADegreeAStep) {
    game.SetGlobal("exaction", Real(3));
    Step({kB01});
    Step();
    Step({kB01, kLeft});
    ASSERT_EQ(Of("secondjump"), 1);
    EXPECT_EQ(Of("secondjump_slope"), 20);
    Step({kLeft});
    EXPECT_EQ(Of("secondjump_slope"), 20) << "held at 20 while left is held";
    Step();
    EXPECT_EQ(Of("secondjump_slope"), 19);
    Step();
    EXPECT_EQ(Of("secondjump_slope"), 18);
    Step({kB01});
    EXPECT_GT(Of("gravity_C"), -8 + 0.3) << "no third jump";
}

TEST_F(PlayerJumpTest, WhileRisingTheGroundProbeDoesNotRun) {
    // Rising with her feet at a ledge's top: she is not stopped.
    Put("ground_D", 1);
    Put("gravity_C", -3);
    Rows({16});
    EXPECT_EQ(Of("ground_D"), 1);
    Put("gravity_C", 0);
    Rows({16});
    EXPECT_EQ(Of("ground_D"), 0) << "not rising: she stands";
    EXPECT_EQ(Of("y"), kFloorY) << "the probe never moves her";
}

TEST_F(PlayerJumpTest, AHardLandingNeedsMoreThanTenStepsAtTheCapFromAFall) {
    struct Case {
        const char* what;
        double groundD, stepsAtCap, waterResistance;
        bool hard;
    };
    const Case cases[] = {
        {"falling, 11 steps at the cap", 2, 10, 1, true},
        {"falling, 10 steps at the cap", 2, 9, 1, false},
        {"rising state, 11 steps at the cap", 1, 10, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.Set(heroine, "y", Real(kFloorY - 8));
        Put("ground_D", c.groundD);
        Put("gravity_C", 8);
        Put("landing_C", 8);
        Put("landing_velocity", c.stepsAtCap);
        Put("landing_stop", 0);
        Rows({16, 35});
        Rows({16, 35});
        EXPECT_EQ(Of("ground_D"), 0) << "landed";
        EXPECT_EQ(Of("landing_stop"), c.hard ? 1 : 0);
        Put("landing_stop", 0);
        Put("landing_stop_count", 0);
    }
    // In water the fall is capped at half the limit: the count of steps at
    // the limit never starts.
    game.Set(heroine, "y", Real(0));
    Put("ground_D", 2);
    Put("gravity_C", 0);
    Put("landing_C", 0);
    Put("landing_velocity", 0);
    Put("water_resistance", 0.5);
    for (int32_t step = 0; step < 200 && Of("ground_D") != 0; ++step) {
        Rows({16, 35});
        EXPECT_EQ(Of("landing_velocity"), 0);
    }
    EXPECT_EQ(Of("ground_D"), 0);
    EXPECT_EQ(Of("landing_stop"), 0);
    EXPECT_EQ(Of("gravity_C"), 0);
}

TEST_F(PlayerJumpTest, ALandingRaisesDustOnceOnTheLandingStep) {
    game.Set(heroine, "y", Real(kFloorY - 40));
    Put("ground_D", 2);
    size_t puffs = 0;
    int32_t landings = 0;
    for (int32_t step = 0; step < 30; ++step) {
        const double before = Of("ground_D");
        Step();
        const size_t now = game.InstancesOf("smoke").size();
        if (before != 0 && Of("ground_D") == 0) {
            ++landings;
            EXPECT_EQ(now, puffs + 1) << "the landing step";
        } else {
            EXPECT_EQ(now, puffs) << "step " << step;
        }
        puffs = now;
    }
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(puffs, 1u);
}

} // namespace
