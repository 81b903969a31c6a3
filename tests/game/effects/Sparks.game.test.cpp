// The sparks: the line-trail spark's motion, drift and gravity, its trail
// and the colours of its four segments, its life in scaled time; the shot
// sparks' flight, decay, fading and ends, and which of them the time stop
// holds.
#include "EffectFixture.h"

#include <tuple>

namespace {

using vsl::Real;

// Packs red into the low byte and blue into the third, the order GameMaker colours use: Rgb(255,
// 174, 0) is 255 + 174 * 256 = 44799.
double Rgb(double r, double g, double b) {
    return r + g * 256 + b * 65536;
}

class Sparks : public EffectTest {
protected:
    void PrepareEnemies() override {
        // The tests read these calls back from game.calls, which they clear before a frame so that
        // the log holds that frame's drawing alone.
        game.LogCalls({"draw_set_colour", "draw_line_width", "draw_sprite_ext"});
    }
    CInstance* Spark(double vx, double vy) {
        CInstance* p = Make(obj_particle, 300, 200, 5);
        Put(p, "velo_x", vx);
        Put(p, "velo_y", vy);
        return p;
    }
};

TEST_F(Sparks, ASparkMovesDriftsRightWhileRisingAndFalls) {
    CInstance* p = Spark(5, -4);
    game.Frame();
    // The step moves by the velocity it began with and changes the velocity afterwards: x is 300 +
    // 5, not 300 + 5.05.
    EXPECT_NEAR(Of(p, "x"), 305, 1e-4);
    EXPECT_NEAR(Of(p, "y"), 196, 1e-4);
    EXPECT_NEAR(Of(p, "velo_x"), 5.05, 1e-9);
    EXPECT_NEAR(Of(p, "velo_y"), -3.75, 1e-9);
    EXPECT_EQ(Of(p, "count"), 1);
    // A falling spark drifts left whatever its horizontal direction.
    CInstance* q = Spark(-2, 1);
    game.Frame();
    // Falling at 1, it drifts by -0.05 where the rising spark above gained 0.05; gravity adds 0.25
    // to either.
    EXPECT_NEAR(Of(q, "velo_x"), -2.05, 1e-9);
    EXPECT_NEAR(Of(q, "velo_y"), 1.25, 1e-9);
}

TEST_F(Sparks, TheTrailJoinsTheLastFivePositionsNewestFirst) {
    CInstance* p = Spark(3, -2);
    std::vector<std::pair<double, double>> at = {{300, 200}};
    for (int32_t step = 0; step < 5; ++step) {
        // Cleared each step, so only the fifth step's lines are compared below.
        game.calls.clear();
        game.Frame();
        at.insert(at.begin(), {Of(p, "x"), Of(p, "y")});
    }
    std::vector<std::string> want;
    // After five steps `at` holds six positions, the newest at index 0. Four lines join the first
    // five, so the starting point (300, 200) at index 5 is no longer part of the trail.
    for (size_t i = 0; i < 4; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "draw_line_width(%g,%g,%g,%g,1)", at[i].first, at[i].second,
                      at[i + 1].first, at[i + 1].second);
        want.push_back(line);
    }
    EXPECT_EQ(Calls("draw_line_width"), want);
    EXPECT_EQ(Num(B("array_length_1d", {game.Get(p, "particle_array_x")})), 6) << "one more, never drawn";
}

TEST_F(Sparks, TheSegmentsRunAQuarterFurtherTowardsTheTailColourEachAndLeaveTheColourWhite) {
    struct Case {
        const char* name;
        double head, tail, wide;
        std::vector<double> segments;
    };
    // Segment i is i quarters of the way from head to tail, with fractions dropped. In the
    // explosion green goes 255, 234.75, 214.5, 194.25 and so gives 255, 234, 214, 194. The last
    // segment is three quarters of the way, so the tail colour itself is not drawn.
    const Case cases[] = {
        {"explosion",
         Rgb(255, 255, 255),
         Rgb(255, 174, 0),
         2,
         {Rgb(255, 255, 255), Rgb(255, 234, 191), Rgb(255, 214, 127), Rgb(255, 194, 63)}},
        {"impact",
         -1,
         -1,
         -1,
         {Rgb(248, 248, 248), Rgb(228, 210, 248), Rgb(208, 172, 248), Rgb(188, 134, 248)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* p = Spark(1, 1);
        // A head of -1 leaves the spark with the colours and width it was made with; that width is
        // expected to be 1.
        if (c.head >= 0) {
            Put(p, "set_color1", c.head);
            Put(p, "set_color2", c.tail);
            Put(p, "set_wide", c.wide);
        }
        game.calls.clear();
        game.Frame();
        std::vector<double> colours, widths;
        for (const auto& call : game.calls) {
            if (call.name == "draw_set_colour") colours.push_back(Num(call.args[0]));
            if (call.name == "draw_line_width") widths.push_back(Num(call.args[4]));
        }
        std::vector<double> want = c.segments;
        // A fifth colour call follows the four segments and puts white back, so what is drawn next
        // is not tinted.
        want.push_back(Rgb(255, 255, 255));
        EXPECT_EQ(colours, want);
        EXPECT_EQ(widths, std::vector<double>(4, c.head >= 0 ? c.wide : 1));
        // Ended here so that its lines do not mix into the next case's log.
        B("instance_destroy", {Real(p->id)});
    }
}

TEST_F(Sparks, ASparkLivesThirtyScaledStepsAndAPauseDoesNotShortenIt) {
    struct Case {
        double slow;
        int32_t pause;
        int32_t life;
    };
    // Half speed makes the life four times as long, not twice: 120 steps, as if each counted 0.5 *
    // 0.5 = 0.25 towards the 30.
    for (const Case c : {Case{1, 0, 30}, Case{0.5, 0, 120}, Case{1, 10, 40}}) {
        SCOPED_TRACE(testing::Message() << "slow " << c.slow << " pause " << c.pause);
        game.SetGlobal("slow_speed", Real(c.slow));
        const int32_t id = Spark(0, 0)->id;
        if (c.pause > 0) {
            game.Frame();
            Paused(c.pause);
            // LifeOf has to answer 28 here: 28 + 10 + 2 = 40, the thirty steps of its own plus the
            // ten paused. One of the 2 is the frame run before the pause.
            EXPECT_EQ(LifeOf(id, 200) + c.pause + 2, c.life);
        } else {
            EXPECT_EQ(LifeOf(id, 200), c.life);
        }
    }
}

// A shot spark ends once its index reaches its last frame: the slide's
// spark (444, eight frames at half a frame a step) after 14 steps, a
// one-frame sprite on its first advancing step.
TEST_F(Sparks, AShotSparkEndsOnItsLastFrame) {
    // Eight frames end at index 7, and 7 / 0.5 = 14 steps. A single frame has 0 as its last index,
    // so the first step already ends it.
    for (const auto& [sprite, frames, life] : {std::tuple{444.0, 8.0, 14}, std::tuple{441.0, 1.0, 1}}) {
        SCOPED_TRACE(sprite);
        CInstance* s = Make(obj_player_bullet_effect2, 300, 200);
        Put(s, "sprite_index", sprite);
        // The expected life rests on this frame count, so a different sprite stops the test before
        // the life is judged.
        ASSERT_EQ(SpriteFrames(sprite), frames);
        EXPECT_EQ(LifeOf(s->id, 40), life);
    }
}

TEST_F(Sparks, AShotSparkFliesAlongItsDirectionLosingAFifthOfItsSpeedAStep) {
    CInstance* s = Make(obj_player_bullet_effect2, 300, 200);
    Put(s, "sprite_index", 400); // plays long enough
    Put(s, "dir", 90);           // up
    Put(s, "move_speed", 10);
    game.Frame();
    // The first step moves the full 10 and the loss comes after it, so the moves are 10, 8, 6.4.
    EXPECT_NEAR(Of(s, "y"), 190, 1e-4);
    EXPECT_NEAR(Of(s, "x"), 300, 1e-4);
    game.Frame();
    EXPECT_NEAR(Of(s, "y"), 182, 1e-4);
    // Of all the steps run here only one moves the spark, by 6.4.
    TimeStopped(3);
    EXPECT_NEAR(Of(s, "y"), 182 - 6.4, 1e-4) << "held by the time stop; its resume step moves again";
}

TEST_F(Sparks, TheBlueSparkFadesWithItsSpeedAndEndsBelowTwoAndAHalf) {
    CInstance* s = Make(obj_player_bullet_effect, 300, 200);
    Put(s, "sprite_index", 400);
    // Kept apart because the spark is gone before the loop ends, and Alive needs only the id.
    const int32_t id = s->id;
    std::vector<double> alphas;
    int32_t life = 0;
    for (int32_t step = 1; step <= 20 && Alive(id); ++step) {
        game.calls.clear();
        if (step == 5) Put(n.player, "pause", 1); // the time stop does not hold it
        game.Frame();
        life = step;
        for (const auto& call : game.calls)
            if (call.name == "draw_sprite_ext") {
                alphas.push_back(Num(call.args[8]));
                EXPECT_EQ(Num(call.args[7]), Rgb(128, 128, 255));
            }
    }
    // The speed starts at 5 and keeps 0.95 of itself a step: 2.567 after 13 steps, 2.438 after 14,
    // the first below 2.5. Had the time stop held it, the life would be longer.
    EXPECT_EQ(life, 14);
    // The step that ends the spark draws nothing, hence one alpha fewer than steps.
    ASSERT_EQ(alphas.size(), 13u);
    // The alpha follows the speed already reduced in that step: (4.75 - 2.5) * 0.133333 is about
    // 0.3, and the last is (2.567 - 2.5) * 0.133333, about 0.0089.
    EXPECT_NEAR(alphas.front(), (5 * 0.95 - 2.5) * 0.133333, 1e-6);
    EXPECT_NEAR(alphas.back(), 0.0089, 1e-4);
}

TEST_F(Sparks, TheBlueSparkFallsStraightDownInItsFallingMode) {
    CInstance* s = Make(obj_player_bullet_effect, 300, 200);
    Put(s, "sprite_index", 400);
    Put(s, "second_jump_mode", 1);
    // Direction 0 would carry it to the right; x staying at 300 shows that this mode ignores it.
    Put(s, "dir", 0);
    game.Frames(2);
    EXPECT_NEAR(Of(s, "x"), 300, 1e-9);
    // Two steps fall 5 and then 5 * 0.95 = 4.75, together 9.75.
    EXPECT_NEAR(Of(s, "y"), 209.75, 1e-4);
}

} // namespace
