// The lava's burning surface (NSenemy_a_002) over a lava stood in place:
// where it sits, and when it bites with the wind and the fire spirit.
#include <vector>

#include "../effects/EffectFixture.h"

namespace {

using vsl::Real;

// The fixture puts the lava at (1000, 500) and her at (1016, 480), standing; each test then makes
// the surface itself.
class LavaSurface : public EffectTest {
protected:
    void PrepareEnemies() override { game.Inert("stage01_maguma"); }
    void SetUp() override {
        EffectTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so this check keeps
        // the lines below from running after it.
        if (HasFatalFailure()) return;
        m_lava = game.Find(game::scripts::IdOf(
            B("instance_create_depth", {Real(1000), Real(500), Real(0), Real(obj_stage01_maguma)})));
        PlayerAt(1016, 480);
        Put(n.player, "ground_D", 0);
    }
    CInstance* Surface() {
        return game.Find(game::scripts::IdOf(
            B("instance_create_depth", {Real(1000), Real(484), Real(0), Real(obj_NSenemy_a_002)})));
    }
    // Per step, whether it bites.
    std::vector<bool> Bites(CInstance* s, int32_t steps) {
        std::vector<bool> out;
        for (int32_t i = 0; i < steps; ++i) {
            game.Frame();
            // Read after the frame, so entry i is the state that step i + 1 left behind.
            out.push_back(Of(s, "invincible") == 3);
        }
        return out;
    }
    CInstance* m_lava = nullptr;
};

TEST_F(LavaSurface, ItSits16AboveTheLavaOr32AboveHerWhenSheIsDeeper) {
    CInstance* s = Surface();
    const struct {
        // The expected y is the larger of 500 - 16 = 484 and her y - 32: at 516 both give 484, at
        // 520 hers wins with 488.
        double herY, y;
    } cases[] = {{480, 484}, {516, 484}, {520, 488}, {560, 528}};
    for (const auto& c : cases) {
        PlayerAt(1016, c.herY);
        Put(m_lava, "x", 1010);
        game.Frame();
        EXPECT_EQ(Of(s, "y"), c.y) << c.herY;
        EXPECT_EQ(Of(s, "x"), 1010);
        EXPECT_EQ(Of(s, "depth"), -5000);
    }
    // Without the lava it keeps its place.
    B("instance_destroy", {Real(m_lava->id)});
    // Following her would give 600 - 32 = 568, so 528 shows that the last case's place is kept.
    PlayerAt(1016, 600);
    game.Frames(2);
    EXPECT_EQ(Of(s, "y"), 528);
}

TEST_F(LavaSurface, WithTheFireSpiritOnTheGroundItBitesTwoStepsInThirtyAndAJumpStartsItAgain) {
    CInstance* s = Surface();
    game.SetGlobal("attribute", Real(0));
    // Forty steps are more than one 30-step cycle, so a pause between bites would show.
    for (bool bite : Bites(s, 40))
        EXPECT_TRUE(bite) << "the wind spirit: every step";
    game.SetGlobal("attribute", Real(1));
    const std::vector<bool> fire = Bites(s, 62);
    for (size_t i = 0; i < fire.size(); ++i) {
        const size_t inCycle = i % 30; // steps 1, 2, 31, 32, 61, 62
        EXPECT_EQ(fire[i], inCycle < 2) << "step " << i + 1;
    }
    // These end 67 steps into the count, in the gap between bites, so a bite in the air cannot
    // come from the cycle.
    game.Frames(5);
    Put(n.player, "ground_D", 1);
    EXPECT_TRUE(Bites(s, 3)[2]) << "in the air";
    Put(n.player, "ground_D", 0);
    EXPECT_EQ(Bites(s, 3), (std::vector<bool>{true, true, false})) << "back on the ground";
    Paused(10);
    // The three steps on the ground just before left the count at 3.
    EXPECT_EQ(Of(s, "attack_interval"), 4) << "no count while paused; the frame that ends the pause counts one";
    EXPECT_EQ(Of(s, "stun_atk"), 0);
}

} // namespace
