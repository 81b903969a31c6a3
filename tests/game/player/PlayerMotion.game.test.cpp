// The heroine's motion on small rooms of 32-pixel tiles: the knock-back
// push, the slope factor, walls (the move taken back, the push-out of at
// most 10 pixels to a whole x), the arena lock, slope following over a
// 1-pixel fall and a 3-pixel rise, and the ceiling and floor push-outs.
#include <cmath>

#include "PlayerFixture.h"

namespace {

using vsl::Real;

class PlayerMotionTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        if (HasFatalFailure()) return;
        Place(300, kFloorY);
        Step();
    }
    void At(double x, double y) {
        game.Set(heroine, "x", Real(x));
        game.Set(heroine, "y", Real(y));
    }
    // A wall of full tiles in one column above the floor.
    void Wall(int32_t column) {
        for (int32_t r = 0; r < kFloorRow; ++r)
            SetTile(tiles, column, r, 1);
    }
};

TEST_F(PlayerMotionTest, AKnockBackPushesHerSixOrFourPixelsAgainstItsDirection) {
    struct Case {
        double strong, stop, dir, dx;
    };
    for (const Case c : {Case{1, 0, 1, -6}, Case{0, 0, 1, -4}, Case{0, 0, -1, 4}, Case{1, 1, 1, 2}}) {
        At(300, kFloorY);
        Put("velocity_A", 2);
        Put("knock_back", 1);
        Put("super_knockback", c.strong);
        Put("stop", c.stop);
        Put("knockback_dir", c.dir);
        Rows({28});
        EXPECT_EQ(Of("x"), 300 + c.dx) << "strong " << c.strong << " held " << c.stop << " dir " << c.dir;
    }
}

TEST_F(PlayerMotionTest, TheSlopeClimbedLastStepSlowsTheMove) {
    Put("velocity_A", 3.3);
    Put("sloop", 3);
    Rows({28});
    EXPECT_NEAR(Of("x"), 300 + 3.3 * 0.7, 1e-4);
    Put("sloop", 0);
    Put("wind_move", 1.5);
    Put("velocity_A", 0);
    Rows({28});
    EXPECT_NEAR(Of("x"), 300 + 3.3 * 0.7 + 1.5, 1e-4) << "wind pushes her standing still";
}

TEST_F(PlayerMotionTest, WalkingIntoAWallTakesTheMoveBack) {
    Wall(12); // x 384-415
    At(376, kFloorY); // her right edge at 383, the wall's at 384
    Step({kRight});
    EXPECT_EQ(Of("x"), 376) << "where she stood before the move";
    EXPECT_EQ(Of("bbox_right"), 383);
    EXPECT_EQ(Of("velocity_A"), 0);
    EXPECT_EQ(Of("time_decrease"), 0.25) << "running costs even against a wall";
}

TEST_F(PlayerMotionTest, InsideAWallSheIsPushedOutAtMostTenPixelsToAWholeX) {
    Wall(12); // x 384-415, her right probes
    Wall(3);  // x 96-127, her left probes
    struct Case {
        double x;
        const char* edge;
        double expected;
    };
    const Case cases[] = {
        {380.5, "bbox_right", 383},  // 4.5 pixels in: out to the wall's edge
        {396, "bbox_right", 396 + 7 - 10}, // deep: 10 pixels only
        {130.5, "bbox_left", 128},
    };
    for (const Case& c : cases) {
        At(c.x, kFloorY);
        Put("velocity_A", 0);
        Rows({28, 32});
        EXPECT_EQ(Of(c.edge), c.expected) << "from " << c.x;
        EXPECT_EQ(Of("x"), std::floor(Of("x"))) << "a whole x, from " << c.x;
    }
}

TEST_F(PlayerMotionTest, ALockedArenaKeepsHerEightPixelsInsideTheView) {
    CInstance* camera = Make(obj_scroll, 0, 0);
    game.Set(camera, "collision_temp", game.GetGlobal("collision_array"));
    game.Set(display, "xx", Real(100));
    struct Case {
        double wallMode, x, expected;
    };
    for (const Case c : {Case{1, 105, 108}, Case{1, 735, 732}, Case{1, 300, 300}, Case{0, 105, 105}}) {
        game.Set(camera, "wall_mode", Real(c.wallMode));
        At(c.x, kFloorY);
        Rows({30});
        EXPECT_EQ(Of("x"), c.expected) << "from " << c.x << " wall mode " << c.wallMode;
    }
}

TEST_F(PlayerMotionTest, WalkingOffA1PixelStepLowersHerWithNoSlope) {
    Block(100, kFloorY - 1, 200, 1); // x 100-299, top at 319
    At(306, kFloorY - 1);
    Put("velocity_A", 3.3);
    Rows({28, 31});
    EXPECT_EQ(Of("y"), kFloorY) << "one pixel down";
    EXPECT_EQ(Of("sloop"), 0);
}

TEST_F(PlayerMotionTest, WalkingIntoA3PixelRiseGivesSlope5AndTheFloorPushOutLiftsHer) {
    Block(309, kFloorY - 3, 64, 3); // top at 317
    At(300, kFloorY);
    Put("velocity_A", 3.3);
    Step({kRight});
    EXPECT_EQ(Of("sloop"), 5) << "give-up after 7 climbs, 9 passes, less the step";
    EXPECT_EQ(Of("y"), kFloorY - 3) << "on the rise";
    EXPECT_EQ(Of("ground_D"), 0);
    const double x = Of("x");
    Step({kRight});
    EXPECT_NEAR(Of("x") - x, 3.3 * 0.5, 1e-3) << "half speed after a slope of 5";
}

TEST_F(PlayerMotionTest, CeilingAndFloorPushOutsStopAt33And17PixelsAndTheFloorOneNotWhileRising) {
    for (int32_t c = 0; c < 20; ++c)
        for (int32_t r = 0; r < 7; ++r)
            SetTile(tiles, c, r, 1); // a ceiling down to y 224
    // Rising with her head 40 pixels into the ceiling.
    At(300, 224 + 48 - 40);
    Put("ground_D", 1);
    Put("gravity_C", -3);
    Rows({35});
    EXPECT_NEAR(Of("y"), 224 + 48 - 40 - 2.7 + 33, 1e-4) << "33 pixels down, no more";
    EXPECT_NEAR(Of("gravity_C"), -2.7, 1e-9) << "the rising speed is kept";

    // Standing with her feet 20 pixels into the floor.
    At(300, kFloorY + 20);
    Put("ground_D", 0);
    Put("gravity_C", 0);
    Rows({35});
    EXPECT_EQ(Of("y"), kFloorY + 3) << "17 pixels up, no more";

    // Rising through the floor's edge: no push.
    At(300, kFloorY + 20);
    Put("ground_D", 1);
    Put("gravity_C", -1);
    Rows({35});
    EXPECT_NEAR(Of("y"), kFloorY + 20 - 0.7, 1e-4);
}

} // namespace
