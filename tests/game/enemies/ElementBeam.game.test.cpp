// The element beam (NSenemy_a_001): its mask and particles from its
// length, its element's colour, its travel's easing with and without slow
// motion, and its picture's sprites.
#include <string>
#include <vector>

#include "../effects/EffectFixture.h"

namespace {

using vsl::Real;

// A fixture for beams whose length, angle and colour are worked out in a frame, not at creation:
// each test sets a beam's variables, runs `game.Frame()` and only then reads the results.
class ElementBeam : public EffectTest {
protected:
    // With this one builtin logged, every entry in `game.calls` is a sprite draw, so the sprite
    // test can read argument 0 of each without checking its name.
    void PrepareEnemies() override { game.LogCalls({"draw_sprite_ext"}); }
    void SetUp() override {
        EffectTest::SetUp();
        // A fatal assertion in the base `SetUp` leaves only that function, so this check keeps the
        // next line off a game that did not come up.
        if (HasFatalFailure()) return;
        game.SetGlobal("slow_speed", Real(1));
    }
    // A beam as a stage controller makes it.
    CInstance* Beam(double xpos, double ypos, double element = 0) {
        CInstance* b = Spawn(obj_NSenemy_a_001, 300, 100);
        Put(b, "xpos", xpos);
        Put(b, "ypos", ypos);
        Put(b, "attribute", element);
        return b;
    }
    // `par_array1` holds three entries per particle: 48 entries count as 16.
    double Particles(CInstance* b) { return Num(B("array_length_1d", {game.Get(b, "par_array1")})) / 3; }
};

TEST_F(ElementBeam, ItsMaskAndParticlesFollowItsLength) {
    // The length is the hypotenuse of the two offsets: 96 and 128 give 160, hence a scale of 160 /
    // 32 = 5 and 160 / 10 = 16 particles. For 128 the quotient 12.8 counts as 13, so the fraction
    // is not cut off.
    const struct {
        double xpos, ypos, yscale, particles;
    } cases[] = {{0, 0, 0, 0}, {96, 128, 5, 16}, {0, 128, 4, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.xpos) + "," + std::to_string(c.ypos));
        CInstance* b = Beam(c.xpos, c.ypos);
        game.Frame();
        EXPECT_NEAR(Of(b, "image_yscale"), c.yscale, 1e-6);
        EXPECT_EQ(Particles(b), c.particles);
        if (c.xpos == 0 && c.ypos == 128) {
            EXPECT_NEAR(Of(b, "image_angle"), 360, 1e-3) << "straight down";
        }
        game.Frame();
        EXPECT_EQ(Particles(b), c.particles) << "laid out once";
        B("instance_destroy", {Real(b->id)});
    }
}

TEST_F(ElementBeam, ItsColourAndElementFollowItsAttributeAtTheNextStep) {
    CInstance* b = Beam(0, 64, 0);
    game.Frame();
    EXPECT_EQ(Of(b, "attri_number"), 0);
    // Colours are packed with red in the low byte, then green, then blue.
    EXPECT_EQ(Of(b, "color"), 169 + 197 * 256 + 255 * 65536);
    Put(b, "attribute", 1);
    EXPECT_EQ(Of(b, "attri_number"), 0);
    game.Frame();
    EXPECT_EQ(Of(b, "attri_number"), 1);
    EXPECT_EQ(Of(b, "color"), 255 + 148 * 256 + 53 * 65536);
}

TEST_F(ElementBeam, ItsParticlesAreTheElementsSprite) {
    for (const double element : {0.0, 1.0}) {
        SCOPED_TRACE(element);
        CInstance* b = Beam(0, 40, element);
        game.Frame();
        // The first frame's draws are dropped, so the list below holds exactly one frame in draw
        // order.
        game.calls.clear();
        game.Frame();
        std::vector<double> sprites;
        for (const GameHarness::BuiltinCall& call : game.calls)
            sprites.push_back(Num(call.args[0]));
        // Two nodes, two glows, four particles in each of two layers, two glows.
        const double p = element == 1 ? 493 : 494;
        EXPECT_EQ(sprites, (std::vector<double>{430, 430, 565, 565, p, p, p, p, p, p, p, p, 565, 565}));
        B("instance_destroy", {Real(b->id)});
    }
}

TEST_F(ElementBeam, ALegEasesFrom02By0025ToItsCapAndSlowMotionKeepsTheFloor) {
    const struct {
        double slow, first, cap;
    } cases[] = {{1, 0.2, 1}, {0.5, 0.2, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slow);
        game.SetGlobal("slow_speed", Real(c.slow));
        CInstance* b = Beam(0, 64);
        game.Set(b, "move_array", B("array_create", {Real(4), Real(0)}));
        game.Set(b, "move_array", Real(128), 0);
        std::vector<double> moves;
        // The arrival frame's `x_move` is recorded too, so the floor check below covers it. The
        // 400 frames only bound a beam that never arrives, which the assertion after the loop
        // reports.
        for (int32_t f = 0; f < 400 && Of(b, "move_count") == 0; ++f) {
            game.Frame();
            moves.push_back(Of(b, "x_move"));
        }
        ASSERT_EQ(Of(b, "move_count"), 1) << "the first point reached";
        EXPECT_EQ(Of(b, "x"), 300 + 128);
        EXPECT_NEAR(moves[0], c.first, 1e-9);
        // Slow motion scales the gain but not the start: at 0.5 the second value is 0.2 + 0.0125 =
        // 0.2125.
        EXPECT_NEAR(moves[1], std::max(0.2, c.first) + 0.025 * c.slow, 1e-9);
        double most = 0;
        for (double m : moves)
            most = std::max(most, m);
        EXPECT_NEAR(most, c.cap, 1e-9);
        for (double m : moves)
            EXPECT_GE(m, 0.2 - 1e-9) << "never below the floor";
        EXPECT_EQ(Of(b, "y"), 100) << "the other axis arrived at once";
        B("instance_destroy", {Real(b->id)});
        game.Frame();
    }
}

TEST_F(ElementBeam, WithNoPointsItStaysAndInTheTimeStopItOnlyFollowsHerDepth) {
    CInstance* b = Beam(0, 64);
    game.Frames(3);
    EXPECT_EQ(Of(b, "x"), 300);
    EXPECT_EQ(Of(b, "y"), 100);
    const double count = Of(b, "anim_count");
    TimeStopped(10);
    EXPECT_EQ(Of(b, "anim_count"), count + 1) << "only the frame that ends the stop counts";
}

} // namespace
