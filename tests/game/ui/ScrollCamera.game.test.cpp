// The stage camera on the generated game: the follow point easing a tenth
// of the way a step and jumping when the heroine is a screen away, the
// view centre held at the centre line of a cell whose neighbour has
// another letter, the lock through scroll_mode, the shake's decay, and
// where view 0 is placed (and where it is left alone).
#include <cmath>

#include "ScrollFixture.h"

namespace {

class ScrollCamera : public ScrollTest {
protected:
    // The room in the wide "a" band: free following both ways.
    void FreeBand() { Corner(1, 1); }
};

TEST_F(ScrollCamera, AStillHeroineIsApproachedByATenthAStepWithoutSnapping) {
    FreeBand();
    FollowAt(2000, 540);
    game.Frame(); // the first step jumps to her
    EXPECT_EQ(Cam("destination_x"), 2000);
    EXPECT_EQ(Cam("destination_y"), 540);
    FollowAt(2300, 600);
    double expectX = 2000, expectY = 540;
    for (int32_t step = 1; step <= 40; ++step) {
        game.Frame();
        expectX += (2300 - expectX) * 0.1;
        expectY += (600 - expectY) * 0.1;
        ASSERT_DOUBLE_EQ(Cam("destination_x"), expectX) << step;
        ASSERT_DOUBLE_EQ(Cam("destination_y"), expectY) << step;
    }
    EXPECT_LT(Cam("destination_x"), 2300 - 1) << "still short of her after 40 steps";
    // The free band puts the centre on the follow point and the view on it.
    EXPECT_EQ(Cam("x"), static_cast<float>(expectX)) << "an instance's x is single precision";
    EXPECT_EQ(ViewX(), std::nearbyint(expectX - 320));
    EXPECT_EQ(ViewY(), std::nearbyint(expectY - 180));
}

// The test comes after the step's easing: a screen's width (640) or height
// (360) between the eased point and the heroine, that is a teleport of
// more than 711 or 399 pixels.
TEST_F(ScrollCamera, ATeleportOfAScreenOrMoreJumpsInTheSameStep) {
    FreeBand();
    struct Case {
        double dx, dy;
        bool jumps;
    };
    const Case cases[] = {
        {712, 0, true}, {-712, 0, true}, {711, 0, false}, {-640, 0, false},
        {0, -400, true}, {0, 400, true}, {0, 399, false},
    };
    for (const Case& c : cases) {
        FollowAt(3000, 540);
        SetCam("destination_x", 3000);
        SetCam("destination_y", 540);
        SetCam("scroll_mode", 0);
        FollowAt(3000 + c.dx, 540 + c.dy);
        game.Frame();
        const double eased = 3000 + c.dx * 0.1;
        EXPECT_DOUBLE_EQ(Cam("destination_x"), c.jumps ? 3000 + c.dx : eased) << c.dx << "," << c.dy;
        EXPECT_DOUBLE_EQ(Cam("destination_y"), c.jumps ? 540 + c.dy : 540 + c.dy * 0.1) << c.dx << "," << c.dy;
    }
    // Locked, the camera still jumps to a heroine a screen away.
    FollowAt(3000, 540);
    SetCam("destination_x", 3000);
    SetCam("scroll_mode", 1);
    SetCam("v_scrollx", 3000);
    FollowAt(5000, 540);
    game.Frame();
    EXPECT_EQ(Cam("destination_x"), 5000);
}

// Stage 0's cell (13, 11) is "n" with another "n" to its left and "m" to
// its right; above and below are other letters.
TEST_F(ScrollCamera, TheViewStopsAtTheCentreLineBeforeANeighbourOfAnotherLetter) {
    FollowAt(1000, 180);
    game.Frame();
    ASSERT_EQ(CamText("map_string"), "n");
    struct Case {
        double followX, followY; // the heroine's point
        double centreX, centreY; // the camera centre after settling
    };
    const Case cases[] = {
        {1250, 180, 960, 180}, // right: held at the cell's centre line
        {700, 180, 700, 180},  // left: follows into the "n" cell beside
        {1250, 300, 960, 180}, // down: held (the cell below is "h")
        {1000, 100, 960, 180}, // up: held (the cell above is "B")
    };
    for (const Case& c : cases) {
        FollowAt(c.followX, c.followY);
        SetCam("destination_x", c.followX);
        SetCam("destination_y", c.followY);
        game.Frame();
        EXPECT_EQ(Cam("x"), c.centreX) << c.followX << "," << c.followY;
        EXPECT_EQ(Cam("y"), c.centreY) << c.followX << "," << c.followY;
    }
    // While the follow point eases back from the right, the centre stays on
    // the line until the point crosses it, then follows.
    FollowAt(660, 180);
    SetCam("destination_x", 1000);
    game.Frame();
    EXPECT_EQ(Cam("x"), 960) << "the point is at 966";
    game.Frame();
    EXPECT_EQ(Cam("x"), 935.4f);
}

TEST_F(ScrollCamera, AShakeFlipsEverySecondStepLosingFifteenPercentUntilBelowATenth) {
    FreeBand();
    FollowAt(2000, 540);
    game.Frames(2);
    SetCam("vertical_shake", 10);
    SetCam("shake_count", 0);
    double magnitude = 10;
    for (int32_t step = 1;; ++step) {
        game.Frame();
        if (step % 2 == 1) magnitude *= -0.85;
        const double expected = std::fabs(magnitude) < 0.1 ? 0 : magnitude;
        ASSERT_DOUBLE_EQ(Cam("vertical_shake"), expected) << step;
        // The view's top edge carries the shake.
        ASSERT_EQ(ViewY(), std::nearbyint(540 - 180 + expected)) << step;
        if (expected == 0) {
            EXPECT_EQ(step, 57);
            break;
        }
        ASSERT_LT(step, 100);
    }
    EXPECT_EQ(Cam("shake_count"), -1);
    // The first four offsets, as the designers tuned them.
    SetCam("vertical_shake", 10);
    SetCam("shake_count", 0);
    std::vector<double> seen;
    for (int32_t i = 0; i < 4; ++i) {
        game.Frame();
        seen.push_back(Cam("vertical_shake"));
    }
    EXPECT_DOUBLE_EQ(seen[0], -8.5);
    EXPECT_DOUBLE_EQ(seen[1], -8.5);
    EXPECT_DOUBLE_EQ(seen[2], 7.225);
    EXPECT_DOUBLE_EQ(seen[3], 7.225);
}

TEST_F(ScrollCamera, ALockEasesTowardsItsPointAndUnlockedThePointFollowsTheCentre) {
    FreeBand();
    FollowAt(2000, 540);
    game.Frames(2);
    EXPECT_EQ(Cam("v_scrollx"), 2000) << "unlocked, the lock point is the centre";
    EXPECT_EQ(Cam("v_scrolly"), 540);
    SetCam("scroll_mode", 1);
    SetCam("v_scrollx", 2400);
    double expectX = 2000;
    for (int32_t step = 1; step <= 5; ++step) {
        game.Frame();
        expectX += (2400 - expectX) * 0.1;
        EXPECT_DOUBLE_EQ(Cam("destination_x"), expectX) << step;
        EXPECT_EQ(Cam("destination_y"), 540) << step;
        EXPECT_EQ(Cam("v_scrollx"), 2400) << "locked, the point is kept";
    }
    SetCam("scroll_mode", 0);
    game.Frame();
    EXPECT_DOUBLE_EQ(Cam("destination_x"), expectX + (2000 - expectX) * 0.1) << "eases back to her";
    EXPECT_DOUBLE_EQ(Cam("v_scrollx"), Cam("x"));
}

TEST_F(ScrollCamera, View0IsPlacedOnlyASceenAndAHalfInsideTheGridAndNotWhileSettling) {
    FreeBand();
    FollowAt(2000, 540);
    game.Frames(2);
    struct Case {
        double x, y;
        bool settling;
        bool moves;
    };
    const Case cases[] = {
        {959, 540, false, false},   {960, 540, false, true},    {24000, 540, false, true},
        {24001, 540, false, false}, {2000, 539, false, false},  {2000, 540, true, false},
        {2000.5, 540.5, false, true},
    };
    for (const Case& c : cases) {
        // A known corner first, then the case.
        FollowAt(2000, 700);
        SetCam("destination_x", 2000);
        SetCam("destination_y", 700);
        SetCam("area_move", 0);
        game.Frame();
        ASSERT_EQ(ViewX(), 1680);
        ASSERT_EQ(ViewY(), 520);
        FollowAt(c.x, c.y);
        SetCam("destination_x", c.x);
        SetCam("destination_y", c.y);
        if (c.settling) {
            SetCam("area_move", 1);
            SetCam("area_move_count", 0);
        }
        game.Frame();
        ASSERT_EQ(Cam("x"), c.x);
        EXPECT_EQ(ViewX(), c.moves ? std::nearbyint(c.x - 320) : 1680) << c.x << "," << c.y;
        EXPECT_EQ(ViewY(), c.moves ? std::nearbyint(c.y - 180) : 520) << c.x << "," << c.y;
    }
}

// At the stage's own corner (12, 11) she starts in cell (12, 23), a
// screen and a half from the grid's left edge, where the camera does not
// place the view: the room's view shows her from the first frame, and she
// stays inside it walking along the bottom floor to the cell before the
// way into the next stage and back again, through the cells of their own
// letters and the listed cell (23, 23) whose camera cell is its neighbour.
TEST_F(ScrollCamera, AtTheStagesOwnCornerTheHeroineStaysInViewFromHerStartAcrossTheBottomCells) {
    game.FollowViews(true);
    ASSERT_EQ(Num(game.Get(stage, "stage_start_x")), 12);
    ASSERT_EQ(Num(game.Get(stage, "stage_start_y")), 11);
    const auto inside = [&](double x, double y, const std::string& what) {
        const double vx = ViewX(), vy = ViewY();
        EXPECT_TRUE(vx <= x - 8 && x + 8 <= vx + 640 && vy <= y - 48 && y <= vy + 360)
            << what << ": her box at (" << x << ", " << y << ") outside the view at (" << vx << ", " << vy << ")";
        return !HasFailure();
    };
    HeroineAt(160, 4640);
    game.Frame();
    ASSERT_TRUE(inside(160, 4640, "the first frame"));
    ASSERT_EQ(CamText("map_string"), "x");
    // Out at a walk (4 pixels a step) to x 7640 and back.
    double x = 160;
    for (int32_t step = 0; step < 2 * 1870; ++step) {
        x += step < 1870 ? 4 : -4;
        HeroineAt(x, 4640);
        game.Frame();
        ASSERT_TRUE(inside(x, 4640, "step " + std::to_string(step)));
    }
    EXPECT_EQ(x, 160);
    EXPECT_EQ(CamText("map_string"), "x");
}

} // namespace
