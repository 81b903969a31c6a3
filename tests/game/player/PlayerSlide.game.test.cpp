// Her low moves on small rooms of 32-pixel tiles: the drill slide (its
// refusals, push, bursts and hand-over to the slide), the slide (its 99
// pixels, half in water, the low passage that keeps her crouched and the
// restart under it), the drop-through of a pass-through platform, and the
// back dash (92.5 pixels, immune until its fifth step, its refusals, and
// the slide it ends).
#include <vector>

#include "PlayerFixture.h"

namespace {

using vsl::Real;

// Starts each test on the ground at x 200 with two extra actions and attribute 0, so that down and
// jump give the ordinary slide; after Fire() the same press gives the drill. Tests that follow a
// whole move drive it with Step() and measure from the x that CrouchAndJump() read before the
// press. Tests of a single condition set her fields by name and run one row through Rows(), 24 for
// the drill or 27 for the back dash, so that no other row changes those fields first.
class PlayerSlideTest : public PlayerTest {
protected:
    // A fatal failure in the base SetUp() only returns from that function, so it is checked here
    // before the game is used. The last Step() runs with no key held, before a test presses any.
    void SetUp() override {
        PlayerTest::SetUp();
        if (HasFatalFailure()) return;
        Place(200, kFloorY);
        game.SetGlobal("exaction", Real(2));
        game.SetGlobal("attribute", Real(0));
        game.SetGlobal("hp", Real(100));
        Step();
    }
    // Crouched for a step, then jump pressed with down held: the moves'
    // common start. Answers the x before the press.
    double CrouchAndJump() {
        Step({kDown});
        const double x = Of("x");
        // This press is already step 1 of the move, which is why the callers count their own steps
        // from 2.
        Step({kDown, kB01});
        return x;
    }
    void Fire() { game.SetGlobal("attribute", Real(1)); }
};

TEST_F(PlayerSlideTest, ASlideRunsSixPixelsForElevenStepsThenSlowsAndEndsOnItsTwentyFourth) {
    const double x0 = CrouchAndJump();
    // The press step's push goes in first, so step n is found at index n - 1.
    std::vector<double> moves{Of("x") - x0};
    EXPECT_EQ(Of("sliding"), 1);
    EXPECT_EQ(Pose(), 19);
    EXPECT_EQ(Of("sliding_box2"), 28);
    EXPECT_EQ(Of("time_decrease"), 5) << "the start costs 5";
    for (int32_t step = 2; step <= 24; ++step) {
        const double x = Of("x");
        Step({kDown});
        moves.push_back(Of("x") - x);
    }
    for (int32_t step = 1; step <= 11; ++step)
        EXPECT_NEAR(moves[static_cast<size_t>(step - 1)], 6, 1e-9) << "step " << step;
    // Step 12 moves 5.5 and step 23 moves 0, 33 pixels in all. With 11 x 6 = 66 before them that
    // is the 99 checked below, so step 24 ends the slide without moving her.
    for (int32_t step = 12; step <= 23; ++step)
        EXPECT_NEAR(moves[static_cast<size_t>(step - 1)], 6 - 0.5 * (step - 11), 1e-9) << "step " << step;
    EXPECT_EQ(Of("sliding"), 0) << "ended on step 24";
    EXPECT_EQ(Of("sliding_box2"), 0);
    EXPECT_EQ(Of("secondjump"), 1);
    EXPECT_NEAR(Of("x") - x0, 99, 1e-9);
}

TEST_F(PlayerSlideTest, InWaterASlideCoversHalf) {
    Step({kDown});
    const double x0 = Of("x");
    for (int32_t step = 0; step < 24; ++step) {
        // Set again before each step, so that all 24 begin in water whatever the step before left
        // in the field.
        Put("in_water", 1);
        if (step == 0)
            Step({kDown, kB01});
        else
            Step({kDown});
    }
    EXPECT_EQ(Of("sliding"), 0);
    EXPECT_NEAR(Of("x") - x0, 49.5, 1e-9);
}

TEST_F(PlayerSlideTest, UnderALowCeilingSheStaysCrouchedUntilSheSlidesOut) {
    // A passage one tile high (y 288-319) from x 288 on.
    for (int32_t c = 9; c < 20; ++c)
        SetTile(tiles, c, kFloorRow - 2, 1);
    // From x 200 the slide's 99 pixels carry her to 299, 11 past the mouth of the passage at 288,
    // so she runs out of speed under the ceiling.
    CrouchAndJump();
    for (int32_t step = 2; step <= 30; ++step)
        Step({kDown});
    // Step 30 is well past the twenty-fourth, where a slide in the open has already cleared this
    // flag.
    EXPECT_EQ(Of("sliding"), 1);
    EXPECT_EQ(Of("sliding_mid"), 1);
    EXPECT_EQ(Pose(), 17);
    const double x = Of("x");
    // The jump button has been up since step 2, but only this step lets go of down as well.
    Step();
    EXPECT_EQ(Of("x"), x) << "no motion while she waits";
    EXPECT_EQ(Of("jumprelease"), 1) << "re-armed by the release";
    Step({kB01});
    EXPECT_EQ(Of("sliding_mid"), 0) << "a jump press slides on";
    EXPECT_EQ(Of("sliding_count"), 0);
    Step();
    // x was read before the release, so two full pushes of 6 make 12; a single push would fail.
    EXPECT_GT(Of("x"), x + 11);
}

TEST_F(PlayerSlideTest, OnAPassThroughPlatformDownAndJumpDropHerAndNeitherSlideNorJump) {
    Step({kDown});
    // Has to follow the crouching step: a step that does not drop her sets the field back to 0, as
    // the end of this test shows.
    Put("sliding_or_through", 1);
    Step({kDown, kB01});
    EXPECT_EQ(Of("sliding_or_through"), 2);
    EXPECT_EQ(Of("sliding"), 0);
    EXPECT_EQ(Of("ground_D"), 0) << "the press is used up";
    Put("sliding_or_through", 1);
    Step();
    EXPECT_EQ(Of("sliding_or_through"), 0) << "cleared unless dropping";
}

// The drill needs attribute 1, two extra actions, a fresh jump press and no pass-through platform
// under her. Each case breaks just one of these, so a refusal can only come from the condition it
// names.
TEST_F(PlayerSlideTest, TheDrillSlideIsRefusedWithWindFewerActionsJumpStillHeldOrOnAPlatform) {
    struct Case {
        const char* what;
        double attribute, exaction, jumpHeld, through;
    };
    const Case cases[] = {
        {"wind", 0, 2, 0, 0},
        {"one extra action", 1, 1, 0, 0},
        {"jump held from before", 1, 2, 1, 0},
        {"pass-through platform", 1, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.SetGlobal("attribute", Real(c.attribute));
        game.SetGlobal("exaction", Real(c.exaction));
        Step({kDown});
        if (c.jumpHeld != 0) Put("jumprelease", 0);
        Put("sliding_or_through", c.through);
        Put("p_button01", 1);
        Rows({24});
        EXPECT_EQ(Of("drill_sliding"), 0);
        // Keeps a slide from running on into the next case.
        Put("sliding", 0);
    }
}

TEST_F(PlayerSlideTest, TheDrillSlideBurstsOnSteps4_7And12AndHandsOverToTheSlide) {
    Fire();
    const double x0 = CrouchAndJump();
    EXPECT_EQ(Of("drill_sliding"), 1);
    EXPECT_EQ(Of("skill_invincible"), 1);
    EXPECT_EQ(Pose(), 21);
    std::vector<int32_t> burstSteps;
    size_t sparks = 0;
    for (int32_t step = 1; step <= 20; ++step) {
        // Step 1 was the press inside CrouchAndJump().
        if (step > 1) Step({kDown});
        // A burst shows as a change in the number of instances. This works only while earlier ones
        // stay alive, which the count of three after the loop confirms.
        const size_t now = game.InstancesOf("player_bullet_effect2").size();
        if (now != sparks) burstSteps.push_back(step);
        sparks = now;
    }
    EXPECT_EQ(burstSteps, (std::vector<int32_t>{4, 7, 12}));
    const std::vector<CInstance*> made = game.InstancesOf("player_bullet_effect2");
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(Num(game.Get(made[0], "dir")), -10) << "the first flies below the level, facing right";
    EXPECT_EQ(Num(game.Get(made[0], "sprite_index")), 142);
    EXPECT_EQ(Num(game.Get(made[1], "sprite_index")), 444);
    EXPECT_EQ(Num(game.Get(made[2], "image_yscale")), 0.75);
    EXPECT_EQ(Num(game.Get(made[2], "dir")), 0);
    EXPECT_EQ(Num(game.Get(made[2], "move_speed")), 5);
    EXPECT_EQ(Of("drill_sliding"), 0) << "ended on the ground on step 20";
    EXPECT_EQ(Of("sliding"), 1) << "the slide takes over in the same step";
    EXPECT_EQ(Of("skill_invincible"), 0);
    // Step 20 holds both the last drill push and the first slide push: 120 + 6 = 126.
    EXPECT_NEAR(Of("x") - x0, 20 * 6 + 6, 1e-9) << "20 drill pushes, then the slide's first step";
}

TEST_F(PlayerSlideTest, WithHerMouthUnderTheDrillPushIsAQuarterAndAnInputHoldStopsIt) {
    Fire();
    Step({kDown});
    Put("mouth_water", 1);
    Put("p_button01", 1);
    Rows({24});
    // A quarter of the usual push of 6, added to her start at 200.
    EXPECT_EQ(Of("x"), 201.5);
    // Out of the water the push would be 6 again, so only the hold can explain an unchanged x.
    Put("mouth_water", 0);
    game.Set(input, "ignore_A", Real(1));
    Rows({24});
    EXPECT_EQ(Of("x"), 201.5) << "held: no push";
    EXPECT_EQ(Of("drill_count"), 2) << "but the count goes on";
}

// The button stays down throughout, so the same run also shows that one press gives one dash and
// one after-image.
TEST_F(PlayerSlideTest, ABackDashMoves92AndAHalfPixelsIn20StepsImmuneUntilItsFifth) {
    const double x0 = Of("x");
    std::vector<double> immune;
    for (int32_t step = 1; step <= 20; ++step) {
        Step({kB07});
        immune.push_back(Of("skill_invincible"));
        EXPECT_EQ(Of("back_dash"), step < 20 ? 1 : 0) << "step " << step;
    }
    EXPECT_NEAR(x0 - Of("x"), 92.5, 1e-9) << "against her facing";
    // Steps 1 to 4 are immune; the flag is already 0 when step 5 ends.
    for (int32_t step = 1; step <= 20; ++step)
        EXPECT_EQ(immune[static_cast<size_t>(step - 1)], step < 5 ? 1 : 0) << "step " << step;
    EXPECT_EQ(game.InstancesOf("after_effect_ob2").size(), 1u) << "one after-image, held button or not";
    Step({kB07});
    EXPECT_EQ(Of("back_dash"), 0) << "holding the button does not repeat it";
}

TEST_F(PlayerSlideTest, NoBackDashInTheAirOrAimingAndOneEndsASlide) {
    for (const char* flag : {"arc_mode", "ground_D"}) {
        // A step without keys releases the button. A held one does not start a dash, and that
        // would hide whether the flag is what refuses it.
        Step();
        // ground_D takes 2 for the air, while arc_mode is a plain 0 or 1.
        Put(flag, flag[0] == 'g' ? 2 : 1);
        Rows({27}, {kB07});
        EXPECT_EQ(Of("back_dash"), 0) << flag;
        Put(flag, 0);
    }
    Step();
    CrouchAndJump();
    // Without a running slide the checks below would pass without showing that the dash ends one.
    ASSERT_EQ(Of("sliding"), 1);
    Step({kB07});
    EXPECT_EQ(Of("sliding"), 0);
    EXPECT_EQ(Of("sliding_box2"), 0);
    EXPECT_EQ(Of("back_dash"), 1);
}

} // namespace
