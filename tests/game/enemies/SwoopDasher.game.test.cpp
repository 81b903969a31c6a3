// The swooping dasher NSenemy_0_037 on the generated game: the aiming cone
// on either facing, the wind-up's turn of 5 degrees a step, the jump to the
// far side at the dash's half way, a swoop's 112 steps at any slow-motion
// factor, the knock-back side during the dash, and the latch that holds
// through a swoop.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

class SwoopDasher : public EnemyTest {
protected:
    void PrepareEnemies() override { game.StandInAudio(); }
    void Remove(CInstance* e) { B("instance_destroy", {Real(e->id), Real(0)}); }
    // A dasher in the middle of its wind-up, facing `facing`, aiming at
    // `from` and wanting `to`.
    CInstance* WindingUp(double facing, double from, double to) {
        CInstance* e = Spawn(obj_NSenemy_0_037, 320, 180);
        Put(e, "frame_on", 1);
        Put(e, "attack", 1);
        Put(e, "attack_count", 5);
        Put(e, "free_move", 0);
        Put(e, "image_xscale", facing);
        Put(e, "attack_dir", from);
        Put(e, "dis_dir", to);
        return e;
    }
};

TEST_F(SwoopDasher, TheAimStaysInTheConeOfItsFacing) {
    struct Case {
        double facing, aim, held;
    };
    const Case cases[] = {{1, 270, 45}, {1, 135, 135}, {1, 200, 135}, {1, 20, 45},
                          {-1, 90, 315}, {-1, 225, 225}, {-1, 150, 225}, {-1, 330, 315}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.facing) + " " + std::to_string(c.aim));
        CInstance* e = WindingUp(c.facing, c.aim, c.aim);
        game.Frame();
        EXPECT_EQ(Of(e, "attack_dir"), c.held);
        EXPECT_EQ(Of(e, "image_angle"), c.facing == 1 ? c.held - 90 : c.held + 90);
        Remove(e);
    }
}

TEST_F(SwoopDasher, TheWindUpTurnsFiveDegreesAStep) {
    CInstance* e = WindingUp(1, 90, 135);
    std::vector<double> dirs;
    for (int32_t step = 0; step < 10; ++step) {
        game.Frame();
        dirs.push_back(Of(e, "attack_dir"));
    }
    EXPECT_EQ(dirs, (std::vector<double>{95, 100, 105, 110, 115, 120, 125, 130, 135, 135}));
}

TEST_F(SwoopDasher, ASwoopTakes112StepsAtAnySlowSpeedAndJumpsAtHalfWay) {
    for (const double slow : {1.0, 0.5}) {
        SCOPED_TRACE(slow);
        game.SetGlobal("slow_speed", Real(slow));
        PlayerAt(520, 300);
        CInstance* e = Spawn(obj_NSenemy_0_037, 320, 180);
        Put(e, "frame_on", 1);
        Put(e, "image_xscale", 1);
        Put(e, "attack", 1);
        Put(e, "attack_count", 0);
        int32_t steps = 0;
        double longest = 0, x = Of(e, "x"), y = Of(e, "y");
        std::vector<double> sides;
        while (Of(e, "attack") == 1 && steps < 200) {
            game.Frame();
            ++steps;
            const double jump = std::hypot(Of(e, "x") - x, Of(e, "y") - y);
            if (jump > longest) longest = jump;
            x = Of(e, "x");
            y = Of(e, "y");
            sides.push_back(Of(e, "knockback_dir"));
        }
        EXPECT_EQ(steps, 112);
        EXPECT_NEAR(longest, 1279.1, 0.5) << "from 639 px out to 640 px behind";
        ASSERT_EQ(sides.size(), 112u);
        EXPECT_EQ(sides[38], 0) << "the last wind-up step";
        EXPECT_EQ(sides[39], -1) << "the first dash step, rightwards";
        EXPECT_EQ(sides[110], -1) << "kept on the way back";
        EXPECT_EQ(sides[111], 0) << "cleared at the end";
        Remove(e);
    }
}

TEST_F(SwoopDasher, FarOutsideTheViewItSleepsUnlessSwooping) {
    for (const double attack : {0.0, 1.0}) {
        SCOPED_TRACE(attack);
        CInstance* e = Spawn(obj_NSenemy_0_037, 320, 180);
        game.Frame();
        ASSERT_EQ(Of(e, "frame_on"), 1);
        Put(e, "attack", attack);
        Put(e, "attack_count", 50);
        Put(e, "free_move", 0);
        View(320 + 400, 0); // its origin 400 px left of the view
        game.Frame();
        EXPECT_EQ(Of(e, "frame_on"), attack);
        Remove(e);
        View(0, 0);
    }
}

} // namespace
