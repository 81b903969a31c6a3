// The slow homing orb NSenemy_0_156b on the generated game, through the
// heroine's time stop: a pixel a step slowing to a stop after exactly 80
// steps, turning at most a degree a step, harmless once stopped, and gone
// in its 101st step; and its end in its first step outside the view.
#include <cmath>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

class HomingOrb : public EnemyTest {};

TEST_F(HomingOrb, SlowsToAStopInEightyStepsTurningADegreeAStepThenFadesOutHarmless) {
    CInstance* orb = Spawn(obj_NSenemy_0_156b, 320, 150);
    Put(orb, "set_dir", 90);
    PlayerAt(200, 320);
    Put(n.player, "pause", 1); // her time stop does not hold it
    const int32_t id = orb->id;
    std::vector<double> dirs{90};
    int32_t stopped = 0, gone = 0;
    for (int32_t step = 1; step <= 120 && gone == 0; ++step) {
        game.Frame();
        if (game.Find(id) == nullptr) {
            gone = step;
            break;
        }
        if (step == 1) {
            EXPECT_NEAR(Of(orb, "x"), 321, 1e-4) << "a pixel a step";
        }
        dirs.push_back(Of(orb, "set_dir"));
        if (stopped == 0 && Of(orb, "invincible") == 2) stopped = step;
        if (step == 80) {
            EXPECT_EQ(Of(orb, "invincible"), 3) << "still harmful while it moves";
        }
    }
    Put(n.player, "pause", 0);
    EXPECT_EQ(stopped, 81) << "stopped after exactly 80 steps";
    EXPECT_EQ(gone, 101);
    for (size_t i = 1; i < dirs.size(); ++i)
        EXPECT_LE(std::fabs(std::remainder(dirs[i] - dirs[i - 1], 360)), 1 + 1e-9) << i;
    EXPECT_NEAR(std::remainder(dirs.back() - 90, 360), -100, 1e-3)
        << "a degree towards her in every one of its 100 steps, stopped or not";
}

TEST_F(HomingOrb, IsGoneInItsFirstStepOutsideTheView) {
    // Its box (16 wide, at scale 1 when made) 32 pixels outside the left edge.
    for (double x : {-42.0, -38.0}) {
        SCOPED_TRACE(x);
        CInstance* orb = Spawn(obj_NSenemy_0_156b, x, 150);
        const int32_t id = orb->id;
        game.Frame();
        EXPECT_EQ(game.Find(id) == nullptr, x < -40);
        if (game.Find(id) != nullptr) B("instance_destroy", {Real(id), Real(0)});
    }
}

} // namespace
