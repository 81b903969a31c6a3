// The boss reward: thrown, it bounces off floors and walls while it spins,
// hops onto its side when a bounce grows too weak, and rests. Collision
// tiles are made in the running room (full blocks, 32 x 32).
#include <cmath>

#include "ItemFixture.h"

namespace {

class BossReward : public ItemTest {
public:
    // The reward as its creator leaves it, on the test's tiles.
    CInstance* Reward(double x, double y, double fall, double across = 0) {
        CInstance* r = Make(obj_NSitem_0_89, x, y, 0);
        game.Set(r, "collision_Tiles", vsl::Real(m_tiles));
        Put(r, "gravity_C", fall);
        Put(r, "x_velo", across);
        return r;
    }
    // The floor of full blocks from y 320 down.
    void FlatFloor() { Floor(10, 11); }
    std::vector<std::string> DebugLines() { return game.TakeCalls("show_debug_message"); }
};

// Positions are single precision: they are compared within 1e-4.

// 1.1 + 0.1 = 1.2 on the step that meets the floor: reversed and weakened
// to -0.9, too weak to go on.
TEST_F(BossReward, AFloorHitAtOnePointTwoStartsTheFinalHop) {
    FlatFloor();
    CInstance* r = Reward(100, 311, 1.1);
    Put(r, "image_angle", 200);
    game.Frame();
    EXPECT_EQ(Of(r, "drop_end"), 1);
    EXPECT_EQ(Of(r, "gravity_C"), -1.5);
    EXPECT_NEAR(Of(r, "y"), 311.2, 1e-4) << "pushed out of the floor by one pixel";
    EXPECT_EQ(Of(r, "x_velo"), 0) << "flat ground pushes neither way";
    EXPECT_NEAR(Of(r, "rot_speed"), (70.0 - 200) / 30, 1e-9);
    EXPECT_EQ(Of(r, "image_angle"), 200) << "the hop's angle from now on";
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio_play_sound(123,10,0)"}));
    EXPECT_EQ(Of(r, "depth"), 200);
}

TEST_F(BossReward, TheFinalHopWritesOneLineAStepAndRests) {
    FlatFloor();
    CInstance* r = Reward(100, 311, 1.1);
    game.Frame();
    DebugLines();
    int32_t steps = 0;
    while (Of(r, "drop_end") == 1 && steps < 100) {
        game.Frame();
        ++steps;
        const std::vector<std::string> lines = DebugLines();
        ASSERT_EQ(lines.size(), 1u) << steps;
        EXPECT_EQ(lines[0], "show_debug_message(\"test_count=" + std::to_string(steps) + "\")");
    }
    EXPECT_EQ(Of(r, "drop_end"), 3);
    const double y = Of(r, "y"), angle = Of(r, "image_angle");
    game.Frames(5);
    EXPECT_TRUE(DebugLines().empty());
    EXPECT_EQ(Of(r, "y"), y) << "rest is final";
    EXPECT_EQ(Of(r, "image_angle"), angle);
}

TEST_F(BossReward, WithNoSpeedAcrossItStillSpinsThreeDegreesAStep) {
    FlatFloor();
    CInstance* r = Reward(100, 100, 0);
    game.Frames(4);
    EXPECT_NEAR(Of(r, "image_angle"), 12, 1e-9);
    Put(r, "rot_dir", -1);
    game.Frame();
    EXPECT_NEAR(Of(r, "image_angle"), 9, 1e-9);
}

// Ten one-pixel moves do not free it from a thick wall; the wall reflects
// the throw all the same.
TEST_F(BossReward, AWallThatHoldsItStillReversesItsSpeed) {
    m_tiles = MakeTiles(20, 12);
    for (int32_t c = 5; c <= 9; ++c)
        for (int32_t row = 0; row <= 11; ++row)
            SetTile(m_tiles, c, row, 1);
    CInstance* r = Reward(240, 100, 0, 2);
    game.Frame();
    EXPECT_NEAR(Of(r, "x_velo"), -1.98, 1e-9);
    EXPECT_NEAR(Of(r, "x"), 241.98 - 10, 1e-4);
}

// Falling beside a step down to the right: the left probes are all in the
// step, the right ones all free, and the push is held to 5 px a step.
TEST_F(BossReward, DownASlopeItRollsAtMostFivePixelsAStep) {
    FlatFloor();
    for (int32_t row = 9; row <= 11; ++row)
        SetTile(m_tiles, 6, row, 1);
    CInstance* r = Reward(227, 311, 1.5);
    game.Frame();
    EXPECT_EQ(Of(r, "x_velo"), 5);
    EXPECT_EQ(Of(r, "drop_end"), 0) << "1.6 x 0.75 bounces on";
    const double x = Of(r, "x");
    game.Frame();
    EXPECT_NEAR(Of(r, "x") - x, 4.95, 1e-4);
}

TEST_F(BossReward, ItIsDrawnFlatWithSparklesAndStopsWhilePaused) {
    FlatFloor();
    game.LogInstances({});
    CInstance* r = Reward(100, 100, 0);
    Paused(9);
    EXPECT_NEAR(Of(r, "y"), 100.1, 1e-4) << "only the frame of the pause's end moved it";
    EXPECT_EQ(game.TakeCalls("draw_self").size(), 10u) << "the Draw goes on";
    EXPECT_EQ(Created("item_particle_object"), 2);
    game.SetGlobal("save_temp", vsl::Text("89"), 89);
    game.Frame();
    EXPECT_FALSE(Alive(r)) << "owned, it goes";
}

} // namespace
