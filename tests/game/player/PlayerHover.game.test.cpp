// The hover of the wind element: the glide from the first falling step with
// jump held, the catch on a ground-scan step, the lift of at most 2.5 a
// step, the splash every fourth step over water (and no dust there), and
// the fire element that ends it.
#include <algorithm>
#include <vector>

#include "PlayerFixture.h"

namespace {

using vsl::Real;

// Each test starts from a heroine standing on the floor at x 200 with attribute 0, the element
// that hovers; the fire test switches it to 1.
class PlayerHoverTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // lines below would run on a half-built room.
        if (HasFatalFailure()) return;
        Place(200, kFloorY);
        game.SetGlobal("attribute", Real(0));
        game.SetGlobal("hp", Real(100));
        Step();
    }
    // Falling from rest at height y.
    void FallFrom(double y) {
        // Only y and the fall state change. No button was held before, so the first step with kB01
        // counts as a fresh press in the air.
        game.Set(heroine, "y", Real(y));
        Put("ground_D", 2);
        Put("gravity_C", 0);
    }
};

TEST_F(PlayerHoverTest, JumpHeldThroughTheApexGlidesFromTheFirstFallingStep) {
    Step();
    Step({kB01});
    ASSERT_EQ(Of("ground_D"), 1);
    int32_t steps = 0;
    // The loop ends right after the first step that is no longer rising, so the checks below see
    // that very step. The limit of 60 keeps a jump that never peaks from hanging the test.
    while (Of("ground_D") == 1 && steps++ < 60)
        Step({kB01});
    EXPECT_EQ(Of("hovering"), 1) << "no new press needed";
    EXPECT_EQ(Pose(), 107);
    // Higher than the ground scan reaches: she only glides.
    game.Set(heroine, "y", Real(kFloorY - 250));
    // These steps let the fall speed settle before it is measured.
    for (int32_t i = 0; i < 3; ++i)
        Step({kB01});
    for (int32_t i = 0; i < 3; ++i) {
        const double cost = Of("time_decrease");
        Step({kB01});
        EXPECT_NEAR(Of("gravity_C"), 0.8 + 0.3, 1e-9) << "held to a tenth of the cap, then gravity";
        EXPECT_NEAR(Of("time_decrease") - cost, 0.25, 1e-9);
    }
}

TEST_F(PlayerHoverTest, AScanStepCatchesHerAndUpLiftsHerAtMost2AndAHalfAStep) {
    FallFrom(kFloorY - 40);
    int32_t caught = 0;
    // Stops on the catching step, so the speed and dust checks describe that step alone; caught
    // stays 0 if none catches her.
    for (int32_t step = 1; step <= 6 && caught == 0; ++step) {
        Step({kB01});
        if (Of("hovering_on") == 1) caught = step;
    }
    EXPECT_EQ(caught, 6) << "the sixth step scans";
    EXPECT_EQ(Of("gravity_C"), 0) << "the catch stops her fall at once";
    EXPECT_EQ(game.InstancesOf("tracing_smoke").size(), 2u) << "dust to both sides";
    EXPECT_EQ(game.InstancesOf("total_effect_ob").size(), 1u) << "the start effect, once";
    std::vector<double> speeds;
    for (int32_t step = 0; step < 8; ++step) {
        Step({kB01, kUp});
        speeds.push_back(Of("gravity_C"));
    }
    // The lift grows by 0.5 a step: -0.5, -1, -1.5, -2, then -2.5 on the fifth. The remaining
    // three steps would show it going past the limit.
    EXPECT_EQ(speeds[0], -0.5);
    EXPECT_EQ(speeds[3], -2);
    EXPECT_EQ(*std::min_element(speeds.begin(), speeds.end()), -2.5);
    EXPECT_EQ(game.InstancesOf("total_effect_ob").size(), 1u);
    for (int32_t step = 0; step < 6; ++step)
        Step({kB01});
    EXPECT_EQ(Of("gravity_C"), 0) << "with nothing held she settles to her height";
}

TEST_F(PlayerHoverTest, OverWaterEveryFourthStepSplashesAndTheScansMakeNoDust) {
    CInstance* water = Boxed(obj_water_ob, 0, kFloorY - 64, 640, 64);
    game.Set(water, "wave_scale", Real(4));
    // The array starts with one entry, while the check at the end reads near index 50 (x 200 /
    // wave_scale 4), so the ripple there has to come from her steps.
    game.Set(water, "suimen_power", game::ArrayLiteral({Real(0)}));
    FallFrom(kFloorY - 100);
    for (int32_t step = 0; step < 8; ++step)
        Step({kB01});
    EXPECT_EQ(game.InstancesOf("mizusibuki_maker").size(), 2u);
    EXPECT_EQ(game.InstancesOf("tracing_smoke").size(), 0u);
    EXPECT_EQ(Of("hovering_on"), 1) << "the floor under the water caught her";
    const double point = (Of("x") - 0) / 4;
    EXPECT_GE(Num(game.Get(water, "suimen_power", static_cast<int32_t>(point))), 2) << "rippled under her";
}

TEST_F(PlayerHoverTest, TheFireElementEndsTheHover) {
    FallFrom(kFloorY - 40);
    for (int32_t step = 0; step < 6; ++step)
        Step({kB01});
    ASSERT_EQ(Of("hovering_on"), 1);
    // Jump stays held through the change, so the element alone ends the hover, not a release.
    game.SetGlobal("attribute", Real(1));
    Step({kB01});
    EXPECT_EQ(Of("hovering_on"), 0);
    EXPECT_EQ(Of("hovering"), 0);
    EXPECT_GT(Of("gravity_C"), 0) << "falling again";
}

} // namespace
