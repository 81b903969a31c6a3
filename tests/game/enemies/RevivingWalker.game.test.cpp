// The reviving walker NSenemy_0_028 and its horn (dragoon_horn) on the
// generated game: the walker's first pose, its decisions at the exact
// distance, the ledge and the floor push-out, the horn's throw, flight,
// bounces, slope drift, spin and wake, and the whole death and revival
// kept as a creation and destruction baseline.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

// The floor's top (row 9): a walker rests with its origin 32 above it.
constexpr double kFloorTop = 288, kRestY = kFloorTop - 32;

class RevivingWalker : public EnemyTest {
protected:
    void PrepareEnemies() override { game.StandInAudio(); }
    // The horn as the walker leaves it, with the speeds given.
    CInstance* Horn(double x, double y, double xVelo, double fall) {
        CInstance* h = Spawn(obj_dragoon_horn, x, y);
        Put(h, "x_velo", xVelo);
        Put(h, "gravity_C", fall);
        return h;
    }
    // Matches the whole logged text, arguments included, so another sound or another priority does
    // not count. The count reaches back to the last clearing of game.calls, which the tests do
    // just before the frame they measure.
    int32_t Sounds(const char* call) {
        int32_t count = 0;
        for (const std::string& c : Calls("audio_play_sound"))
            if (c == call) ++count;
        return count;
    }
};

TEST_F(RevivingWalker, FirstAnimationCallShowsTheStandingSprite) {
    Floor(9, 10);
    CInstance* e = Spawn(obj_NSenemy_0_028, 320, kRestY);
    // Creation and the first frame give different numbers: the animation value is already 550
    // before any frame has run, while the sprite shown after one frame is 549. This read must
    // therefore stay ahead of the frame.
    EXPECT_EQ(Of(e, "anim"), 550);
    game.Frame();
    EXPECT_EQ(Of(e, "sprite_index"), 549);
    EXPECT_EQ(Of(e, "image_index"), 0);
    EXPECT_EQ(Of(e, "enemy_hp"), 60);
    EXPECT_EQ(Of(e, "attri_array", 2), 3);
}

TEST_F(RevivingWalker, AtExactlyItsDistanceItTurnsButDoesNotWalk) {
    for (const double side : {-1.0, 1.0}) {
        SCOPED_TRACE(side);
        Floor(9, 10);
        CInstance* e = Spawn(obj_NSenemy_0_028, 320, kRestY);
        PlayerAt(320 + side * 64, kRestY);
        // The walker carries a random part in its waiting time, so the deciding step is read from
        // the instance itself, before the frames are run.
        const int32_t decision = 30 + static_cast<int32_t>(Of(e, "system_random"));
        game.Frames(decision);
        EXPECT_EQ(Of(e, "system_count"), decision);
        EXPECT_EQ(Of(e, "right_move") + Of(e, "left_move"), 0);
        // Opposite in sign to her side: with her at 384 (side 1) dir is -1, with her at 256 it is
        // 1. The turn shows that the decision was made, so the missing walk is not merely a late
        // one.
        EXPECT_EQ(Of(e, "dir"), -side);
        EXPECT_EQ(Of(e, "x"), 320);
        B("instance_destroy", {Real(e->id), Real(0)});
    }
}

TEST_F(RevivingWalker, AWalkTowardsADeepDropStaysAndEndsAfter61Steps) {
    Floor(9, 10, 11); // ground ends at x 352
    CInstance* e = Spawn(obj_NSenemy_0_028, 340, kRestY);
    PlayerAt(600, kRestY);
    int32_t steps = 0;
    // Waits for the random decision to start the walk. The limit of 80 frames keeps a walker that
    // never starts from hanging the test, and the assertion below then reports it.
    for (int32_t i = 0; i < 80 && Of(e, "right_move") == 0; ++i)
        game.Frame();
    ASSERT_EQ(Of(e, "right_move"), 1);
    while (Of(e, "right_move") == 1 && steps < 100) {
        game.Frame();
        ++steps;
    }
    // The loop before already used up the frame in which right_move became 1, so 60 frames counted
    // here make a walk of 61 steps.
    EXPECT_EQ(steps + 1, 61) << "the starting step counts";
    EXPECT_EQ(Of(e, "x"), 340) << "no ground within 32 pixels ahead";
}

TEST_F(RevivingWalker, TheLowerWallProbeLiesFourPixelsAboveTheFeet) {
    struct Case {
        double y; // feet at y + 32; the block's top at 288
        double x; // after one step
    };
    // At y 260 the feet are at 292 and the probe at 288, the block's first row, so the walker is
    // pushed from 320 to 318. At 259 the probe is at 287, just above the block, and nothing
    // happens.
    for (const Case& c : {Case{260, 318}, Case{259, 320}}) {
        SCOPED_TRACE(c.y);
        // Lays columns 0 to 10 and then clears 0 to 9, which leaves column 10 alone.
        const double tiles = Floor(9, 9, 11);
        for (int32_t col = 0; col < 10; ++col)
            SetTile(tiles, col, 9, 0); // one block, x 320..351, right of the walker's middle
        CInstance* e = Spawn(obj_NSenemy_0_028, 320, c.y);
        game.Frame();
        EXPECT_EQ(Of(e, "x"), c.x) << "pushed back by its walking speed";
        B("instance_destroy", {Real(e->id), Real(0)});
    }
}

TEST_F(RevivingWalker, TheFloorLiftsItAtMostEightPixelsAStepOntoWholePixels) {
    Floor(9, 10);
    CInstance* e = Spawn(obj_NSenemy_0_028, 320, kRestY + 20);
    // From 276 it is lifted by 8 to 268, by 8 to 260, and then by the remaining 4 to 256. The
    // repeated last value checks that it rests there and is not lifted further.
    const double expected[] = {kRestY + 12, kRestY + 4, kRestY, kRestY};
    for (const double y : expected) {
        game.Frame();
        EXPECT_EQ(Of(e, "y"), y);
    }
}

TEST_F(RevivingWalker, AtDeathTheHornRisesNineteenStepsAndThenFalls) {
    Floor(9, 10);
    CInstance* e = Spawn(obj_NSenemy_0_028, 320, kRestY);
    // She stands on the left so that the facing is known: scale 1 here goes with a horn thrown
    // left, at -1.5.
    PlayerAt(100, kRestY);
    game.Frame();
    ASSERT_EQ(Of(e, "image_xscale"), 1);
    Hit(e, 60, 0);
    // Read before the frame that creates the horn, because the horn's place is checked against
    // where the walker stood when it was struck.
    const double x = Of(e, "x"), y = Of(e, "y");
    game.Frame();
    const std::vector<CInstance*> horns = game.InstancesOf("dragoon_horn");
    ASSERT_EQ(horns.size(), 1u);
    CInstance* h = horns[0];
    EXPECT_EQ(Of(h, "x"), x);
    EXPECT_EQ(Of(h, "y"), y - 28);
    EXPECT_EQ(Of(h, "x_velo"), -1.5);
    EXPECT_EQ(Of(h, "gravity_C"), -2);
    EXPECT_EQ(Of(h, "image_xscale"), 1);
    std::vector<double> heights = {Of(h, "y")};
    for (int32_t step = 1; step <= 21; ++step) {
        game.Frame();
        heights.push_back(Of(h, "y"));
    }
    for (int32_t step = 1; step <= 19; ++step)
        EXPECT_LT(heights[step], heights[step - 1]) << "rising at step " << step;
    // The speed starts at -2 and gains 0.1 a step, so the rises are 1.9, 1.8 and so on down to
    // 0.1, which add up to 19. Step 20 then moves by nothing, and step 21 is the first that can
    // show a fall.
    EXPECT_NEAR(heights[19], heights[0] - 19, 1e-9);
    EXPECT_GT(heights[21], heights[19]) << "falling from the 20th";
}

TEST_F(RevivingWalker, TheHornSettlesOnASoftLandingAndBouncesOffAHardOne) {
    struct Case {
        double fall;
        double mode;
        double after;
    };
    // The step first adds 0.1 to the fall, and the bounce returns half of it upwards: 1.6 gives
    // -0.8 and 3.1 gives -1.55. The softer landing also switches wakeup_mode to 1, while the
    // harder one leaves it at 0.
    for (const Case& c : {Case{1.5, 1, -0.8}, Case{3, 0, -1.55}}) {
        SCOPED_TRACE(c.fall);
        Floor(9, 10);
        CInstance* h = Horn(320, kFloorTop - 1, 0, c.fall);
        game.calls.clear();
        game.Frame();
        EXPECT_EQ(Of(h, "wakeup_mode"), c.mode);
        EXPECT_NEAR(Of(h, "gravity_C"), c.after, 1e-9);
        EXPECT_EQ(Sounds("audio_play_sound(123,10,0)"), 1);
        EXPECT_EQ(Of(h, "x_velo"), 0) << "flat ground: both depths 5";
        B("instance_destroy", {Real(h->id), Real(0)});
    }
}

TEST_F(RevivingWalker, WallsReverseTheHornAndACeilingSendsItDown) {
    Floor(0, 0, 1); // one block: x 0..31, y 0..31
    // Two pixels outside the block and moving 3 left, it would end at 31, inside the block, so
    // this one step must turn it round.
    CInstance* wall = Horn(34, 16, -3, -0.5); // moving left into the block's side
    game.calls.clear();
    game.Frame();
    EXPECT_GT(Of(wall, "x_velo"), 0);
    EXPECT_GE(Of(wall, "x"), 32);
    B("instance_destroy", {Real(wall->id), Real(0)});
    // With 0.1 added the rise is 2.9, which would take it from 34 to 31.1, inside the block. The
    // reversed speed is therefore 2.9 and not 3.
    CInstance* up = Horn(16, 34, 0, -3); // rising into the block's underside
    game.calls.clear();
    game.Frame();
    EXPECT_NEAR(Of(up, "gravity_C"), 2.9, 1e-9) << "the same speed, downwards";
    EXPECT_EQ(Sounds("audio_play_sound(123,10,0)"), 1);
}

TEST_F(RevivingWalker, ALandingBesideAStepDriftsTowardsTheLowerSide) {
    struct Case {
        double xVelo;
        double after;
    };
    // The landing adds 5 towards the lower left side and holds the result at 5: 0 becomes -5, -2
    // would become -7 but stops at -5, and 1 becomes -4.
    for (const Case& c : {Case{0, -5}, Case{-2, -5}, Case{1, -4}}) {
        SCOPED_TRACE(c.xVelo);
        const double tiles = Floor(9, 10);
        for (int32_t col = 11; col < 40; ++col)
            SetTile(tiles, col, 8, 1); // a step 32 pixels up from x 352
        // The step takes one hundredth off the sideways speed before the landing uses it. Dividing
        // by 0.99 cancels that, so the landing sees the table's value.
        CInstance* h = Horn(350, kFloorTop - 1, c.xVelo / 0.99, 1);
        game.Frame();
        EXPECT_NEAR(Of(h, "x_velo"), c.after, 1e-9);
        B("instance_destroy", {Real(h->id), Real(0)});
    }
}

TEST_F(RevivingWalker, TheHornSpinsAtLeastThreeDegreesAStep) {
    struct Case {
        double xVelo;
        double turn;
    };
    // The turn is ten times the slowed speed: 1 x 0.99 x 10 is 9.9. A speed of 0.2 would give 1.98
    // and is raised to 3, keeping its sign; standing still counts as positive.
    for (const Case& c : {Case{0, 3}, Case{0.2, 3}, Case{-0.2, -3}, Case{1, 9.9}, Case{-1, -9.9}}) {
        SCOPED_TRACE(c.xVelo);
        Floor(9, 10);
        // High above the floor and without a fall, so no landing changes the speed within the
        // step.
        CInstance* h = Horn(320, 100, c.xVelo, 0);
        game.Frame();
        EXPECT_NEAR(Of(h, "image_angle"), c.turn, 1e-5);
        B("instance_destroy", {Real(h->id), Real(0)});
    }
}

TEST_F(RevivingWalker, ASettledHornBecomesAWalkerAfterSixtyStepsEvenInATimeStop) {
    Floor(9, 10);
    PlayerAt(100, kRestY);
    Put(n.player, "pause", 1); // her time stop does not hold the horn
    CInstance* h = Horn(320, kFloorTop - 1, 0, 0);
    // Set by hand, so the sixty steps are counted from a known start without a landing first.
    Put(h, "wakeup_mode", 1);
    // The horn is gone after the 60th step, so it is looked up by its id and no longer through the
    // pointer.
    const int32_t horn = h->id;
    game.Frames(59);
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_028").empty());
    EXPECT_EQ(Of(h, "wakeup_vision"), 59);
    EXPECT_EQ(Of(h, "image_xscale"), 1) << "facing her on the left";
    game.Frame();
    EXPECT_EQ(game.Find(horn), nullptr);
    const std::vector<CInstance*> walkers = game.InstancesOf("NSenemy_0_028");
    ASSERT_EQ(walkers.size(), 1u);
    EXPECT_EQ(Of(walkers[0], "x"), 320);
    // The new walker appears 32 above the horn at 287, so at 255, one pixel higher than its
    // resting height.
    EXPECT_EQ(Of(walkers[0], "y"), kFloorTop - 1 - 32);
    EXPECT_EQ(Of(walkers[0], "enemy_hp"), 60);
}

TEST_F(RevivingWalker, AHornWithoutRoomIsLostAtWakeStepNine) {
    struct Case {
        bool overhang;
        bool lost;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.overhang);
        const double tiles = Floor(9, 10);
        // The horn lies at 287, so 48 above it is 239, inside this tile. Without the tile the same
        // horn survives the step.
        if (c.overhang) SetTile(tiles, 10, 7, 1); // x 320..351, y 224..255: 48 up is solid
        PlayerAt(100, kRestY);
        CInstance* h = Horn(336, kFloorTop - 1, 0, 0);
        Put(h, "wakeup_mode", 1);
        const int32_t horn = h->id;
        // Stops one step short, so that the loss and the sound can both be pinned to the ninth.
        game.Frames(8);
        ASSERT_NE(game.Find(horn), nullptr);
        game.calls.clear();
        game.Frame();
        // Heard in both cases, so the sound does not tell whether the horn found room.
        EXPECT_EQ(Sounds("audio_play_sound(63,10,0)"), 1);
        EXPECT_EQ(game.Find(horn) == nullptr, c.lost);
        if (!c.lost) B("instance_destroy", {Real(horn), Real(0)});
    }
}

} // namespace
