// The wall crawlers, the water splashes and the rain: a pair of dust puffs
// running outward along a floor and round a ledge's edge; the crawler that
// circles in open air; a spray drop's rise and fall; the frozen drop that
// keeps the heroine out of its band; the waterfall drop's frame and end;
// a rain drop's fall to its floor line and its splash.
#include "EffectFixture.h"

namespace {

using vsl::Real;

class Crawlers : public EffectTest {
protected:
    // Solid rows 9 and 10 (y 288 to 351) in columns 0 to `columns` - 1.
    void Ledge(int32_t columns) { Floor(9, 10, columns); }
    // A puff as the heroine's step makes one.
    CInstance* Puff(double x, double y, double side) {
        CInstance* p = Spawn(obj_tracing_smoke, x, y);
        Put(p, "depth", 330);
        Put(p, "set_dir", side);
        Put(p, "image_xscale", 0.5);
        Put(p, "image_yscale", 0.5);
        return p;
    }
    struct At {
        double x, y, dir;
    };
    At Where(CInstance* i) { return {Of(i, "x"), Of(i, "y"), Of(i, "move_dir")}; }
};

TEST_F(Crawlers, APairOfPuffsRunsOutwardThreePixelsAStepRidingJustClearOfTheFloor) {
    Ledge(20);
    CInstance* right = Puff(205, 280, 0);
    CInstance* left = Puff(195, 280, 1);
    game.Frame(); // down onto the floor: blocked, turned outward
    EXPECT_EQ(Of(right, "move_dir"), 90);
    EXPECT_EQ(Of(left, "move_dir"), -90);
    for (int32_t step = 2; step <= 8; ++step) {
        game.Frame();
        EXPECT_NEAR(Of(right, "x"), 205 + 3 * (step - 1), 1e-4) << step;
        EXPECT_NEAR(Of(left, "x"), 195 - 3 * (step - 1), 1e-4) << step;
        // The lowest probe (5 below) just above the floor at 288.
        EXPECT_NEAR(Of(right, "y"), 282, 1e-4) << step;
        EXPECT_NEAR(Of(left, "y"), 282, 1e-4) << step;
    }
}

TEST_F(Crawlers, ThePuffTurnsDownTheFaceAtALedgesEdgeAndFallsOnceItHasLostIt) {
    Ledge(10); // the ledge ends at x 320
    CInstance* p = Puff(300, 280, 0);
    const int32_t id = p->id;
    std::vector<At> path;
    for (int32_t step = 1; step <= 16 && Alive(id); ++step) {
        game.Frame();
        path.push_back(Where(p));
    }
    size_t turn = 0;
    while (turn < path.size() && path[turn].dir != 0)
        ++turn;
    ASSERT_LT(turn, path.size()) << "it turned down";
    EXPECT_GE(path[turn].x, 318);
    EXPECT_LE(path[turn].x, 326);
    EXPECT_EQ(path[turn - 1].dir, 90);
    for (size_t i = turn + 1; i < path.size(); ++i) {
        EXPECT_GT(path[i].y, path[i - 1].y) << "down the face, step " << i + 1;
        EXPECT_GE(path[i].x, 320) << "hugging the face, its ring clear of it";
        EXPECT_LE(path[i].x, 326) << "hugging the face, its ring clear of it";
    }
    const double sprite = Of(p, "sprite_index");
    EXPECT_EQ(LifeOf(id, 40) + static_cast<int32_t>(path.size()),
              ExpectedLife(SpriteFrames(sprite), SpriteSpeed(sprite), 0.5))
        << "it lives one play of its animation";
}

TEST_F(Crawlers, InOpenAirTheCrawlerTurnsOnceRoundThenTravelsStraight) {
    CInstance* c = Make(obj_tracing_ob, 320, 100);
    game.Frames(4);
    EXPECT_EQ(Of(c, "x"), 320);
    EXPECT_EQ(Of(c, "y"), 100);
    EXPECT_EQ(Of(c, "move_dir"), 360);
    EXPECT_EQ(Of(c, "not_collision"), 4);
    game.Frames(2);
    EXPECT_NEAR(Of(c, "y"), 106, 1e-4) << "from the fifth lost step on, straight along its direction";
    EXPECT_EQ(Of(c, "move_dir"), 360);
}

class Splashes : public EffectTest {};

TEST_F(Splashes, ASprayDropThrownUpRisesFortyFiveStepsThenFalls) {
    CInstance* d = Make(obj_mizushibuki_ob, 300, 200, 150);
    Put(d, "gravity_C", -4.5);
    Put(d, "velocity_X", 0);
    std::vector<double> ys = {200};
    for (int32_t step = 1; step <= 50; ++step) {
        game.Frame();
        ys.push_back(Of(d, "y"));
    }
    for (int32_t step = 1; step <= 44; ++step)
        EXPECT_LT(ys[step], ys[step - 1]) << "rising in step " << step;
    EXPECT_NEAR(ys[45], ys[44], 1e-4) << "its speed 0 in step 45";
    for (int32_t step = 46; step <= 50; ++step)
        EXPECT_GT(ys[step], ys[step - 1]) << "falling in step " << step;
}

TEST_F(Splashes, AFrozenDropKeepsTheHeroineOutOfItsBand) {
    struct Case {
        double from, image, to;
    };
    // Three pixels left: six half-pixel moves. At its x: ten moves right,
    // five pixels. Past frame 25 it no longer blocks.
    for (const Case c : {Case{297, 0, 294}, Case{300, 0, 305}, Case{297, 26, 297}}) {
        CInstance* d = Make(obj_mizushibuki_collision, 300, 200);
        Put(d, "image_index", c.image);
        PlayerAt(c.from, 200);
        Hold(n.player, 1, 1, 0);
        game.Frame();
        EXPECT_NEAR(Of(n.player, "x"), c.to, 1e-4) << "from " << c.from;
        EXPECT_NEAR(Of(d, "y"), 200, 1e-9) << "it hangs in the air";
        Hold(n.player, 0, 0, 0);
        B("instance_destroy", {Real(d->id)});
        game.Frame();
    }
}

TEST_F(Splashes, AWaterfallDropShowsItsAlternateFrameInSlowMotionAndEndsBelowTheView) {
    CInstance* d = Make(obj_taki_mizushibuki, 300, 300, 330);
    const int32_t id = d->id;
    const double anim = Of(d, "anim");
    EXPECT_TRUE(anim == 0 || anim == 2 || anim == 4) << anim;
    Put(n.player, "slow", 1);
    game.SetGlobal("slow_speed", Real(0.5));
    const double gravity = Of(d, "gravity_C");
    game.Frame();
    EXPECT_EQ(Of(d, "image_index"), anim + 1);
    EXPECT_NEAR(Of(d, "image_alpha"), 0.1, 1e-6);
    EXPECT_NEAR(Of(d, "y"), 300 + (gravity + 0.02) * 0.2, 1e-4) << "a fifth of its speed";
    Put(n.player, "slow", 0);
    game.SetGlobal("slow_speed", Real(1));
    game.Frame();
    EXPECT_EQ(Of(d, "image_index"), anim);
    EXPECT_GT(LifeOf(id, 40), 0) << "no waterfall and no water: it ends below the view";
    EXPECT_FALSE(Alive(id));
}

TEST_F(Splashes, ASplashFallsOnlyWhenAskedTo) {
    CInstance* still = Make(obj_mizusibuki_maker, 100, 200, -10);
    CInstance* falling = Make(obj_mizusibuki_maker, 200, 200, -10);
    Put(falling, "drop", 1);
    game.Frames(3);
    EXPECT_EQ(Of(still, "y"), 200);
    EXPECT_NEAR(Of(falling, "y"), 200 + 0.15 + 0.3 + 0.45, 1e-4);
    EXPECT_NEAR(Of(still, "image_alpha"), 0.6, 1e-6);
}

TEST_F(Splashes, ARainDropFallsToItsFloorLineAndSplashesThereForTwentyFourSteps) {
    CInstance* d = Make(obj_rain_effect, 300, 4100);
    const int32_t id = d->id;
    Put(d, "velocity_C", -2);
    game.Frame();
    EXPECT_EQ(Of(d, "image_index"), 2);
    EXPECT_NEAR(Of(d, "image_angle"), -2 * 15 * (8 - 0.2) * 0.0625, 1e-4) << "leaning into its drift";
    int32_t fall = 1;
    while (Of(d, "des_mode") == 0 && fall < 100) {
        game.Frame();
        ++fall;
    }
    ASSERT_EQ(Of(d, "des_mode"), 1);
    EXPECT_NEAR(Of(d, "y"), 4240 + Of(d, "gravity_C"), 1e-3) << "snapped to 4256 - 16, then one more move";
    const double y = Of(d, "y");
    game.Frame();
    EXPECT_EQ(Of(d, "sprite_index"), 937);
    EXPECT_EQ(Of(d, "image_index"), 0.5);
    EXPECT_EQ(Of(d, "image_angle"), 0);
    EXPECT_EQ(Of(d, "y"), y);
    EXPECT_EQ(LifeOf(id, 40), 23) << "24 steps of splash";
}

} // namespace
