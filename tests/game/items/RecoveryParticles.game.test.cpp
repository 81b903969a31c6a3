// The recovery particles that fly into the status display: their target on
// a bar, their bulge, their colour ramp and depth, and the MP flag.
#include <cmath>

#include "ItemFixture.h"

namespace {

class RecoveryParticles : public ItemTest {
public:
    CInstance* Particle(double x, double y, double cate, double xSpan, double ySpan) {
        CInstance* p = Make(obj_recovery_effect, x, y, Of(n.gauge, "depth") - 5);
        Put(p, "cate", cate);
        Put(p, "x_span", xSpan);
        Put(p, "y_span", ySpan);
        return p;
    }
};

// The display at (40, 20) of a view at (100, 50).
TEST_F(RecoveryParticles, TheHpTargetIsTheTipOfTheBar) {
    View(100, 50);
    game.Set(n.gauge, "x", vsl::Real(140));
    game.Set(n.gauge, "y", vsl::Real(70));
    game.SetGlobal("hp", vsl::Real(50));
    for (const auto& [hpup, tip] : {std::pair{0.0, 104.0}, std::pair{10.0, 54.0 + 25}}) {
        game.SetGlobal("hpup", vsl::Real(hpup));
        CInstance* p = Particle(300, 200, 0, 0, 0);
        game.Frame();
        EXPECT_NEAR(Of(p, "end_x"), 140 + tip - 100, 1e-9) << hpup;
        EXPECT_NEAR(Of(p, "end_y"), 70 + 2.5 - 50, 1e-9);
        game.Frames(15);
        EXPECT_FALSE(Alive(p));
    }
}

// With x_span -32 the path bows about 32 px left at mid-flight and meets the
// straight line again at its end; it flies on through a pause and follows
// the view.
TEST_F(RecoveryParticles, ItBowsAtMidFlightAndFliesOnWhilePaused) {
    CInstance* p = Particle(0, 0, 2, -32, 0);
    Put(p, "end_x", 150);
    Put(p, "end_y", 0);
    Hold(n.input, 1, 1, 0);
    std::vector<double> xs;
    for (int32_t step = 1; step <= 16; ++step) {
        game.Frame();
        if (Alive(p)) xs.push_back(Of(p, "x"));
    }
    ASSERT_EQ(xs.size(), 15u);
    // Step k places it at count k - 1; counts 7 and 8 are mid-flight.
    for (int32_t count : {7, 8})
        EXPECT_NEAR(xs[static_cast<size_t>(count)] - 10.0 * count, -32 * std::sin(M_PI * count / 15), 1e-4) << "single precision";
    EXPECT_LT(xs[7] - 70, -31.8);
    EXPECT_FALSE(Alive(p));
}

TEST_F(RecoveryParticles, TheColourRampsAndTheDepthAndTheMpFlag) {
    Put(n.gauge, "depth", 0);
    Put(n.gauge, "recovery_mp_color", 0);
    CInstance* regen = Make(obj_recovery_effect, 300, 100, 5);
    Put(regen, "ex_color", 1);
    CInstance* absorb = Particle(300, 100, 1, -32, 0);
    Put(absorb, "ex_color", 3);
    CInstance* plain = Particle(300, 100, 0, 0, 32);
    Put(plain, "image_blend", 255);
    game.Frame();
    EXPECT_EQ(Of(regen, "image_blend"), 150 + 184 * 256 + 255 * 65536);
    EXPECT_EQ(regen->depth, 5) << "behind the display at first";
    game.Frames(4);
    EXPECT_EQ(regen->depth, 5);
    game.Frame();
    EXPECT_EQ(regen->depth, -5) << "in front from the step that finds count 5";
    game.Frames(9);
    EXPECT_EQ(Of(regen, "image_blend"), 10 + 250 * 256 + 17 * 65536) << "t = 14/15";
    EXPECT_EQ(Of(plain, "image_blend"), 255);
    EXPECT_EQ(Of(n.gauge, "recovery_mp_color"), 0);
    game.Frame();
    EXPECT_EQ(Of(n.gauge, "recovery_mp_color"), 1) << "the MP particle arrived";
}

} // namespace
