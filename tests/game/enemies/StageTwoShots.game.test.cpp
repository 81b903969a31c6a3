// The shots of stage 2's walking dragon and rooted creature on the generated
// game: the dragon's breath NSenemy_0_085 (its first move and push, the push
// gone once it has braked, its end with its animation, its embers through
// the time stop), the creature's arm shot NSenemy_0_088 and falling shot
// NSenemy_0_089 (their flights, and their end once wholly 32 pixels off
// screen).
#include <algorithm>
#include <cmath>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

class StageTwoShots : public EnemyTest {
protected:
    void PrepareEnemies() override { game.LogInstances(); }
    int32_t Made(const char* object, size_t from) {
        int32_t count = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            count += r.created && r.object == object;
        return count;
    }
};

TEST_F(StageTwoShots, TheBreathPushesHerItsWayUntilItHasBraked) {
    struct Case {
        double dir, push;
    };
    // From a dragon facing right (80) or left (-80).
    for (const Case& k : {Case{80, -1}, Case{-80, 1}}) {
        SCOPED_TRACE(k.dir);
        CInstance* b = Spawn(obj_NSenemy_0_085, 320, 180);
        Put(b, "set_dir", k.dir);
        EXPECT_EQ(Of(b, "image_xscale"), 0) << "unseen until its first step";
        game.Frame();
        EXPECT_NEAR(Of(b, "x") - 320, 6.75 * k.dir / 80, 0.01);
        EXPECT_NEAR(Of(b, "y") - 180, 1.19, 0.01);
        EXPECT_EQ(Of(b, "knockback_dir"), k.push);
        EXPECT_NEAR(Of(b, "image_xscale"), 0.15, 1e-6);
        EXPECT_EQ(Of(b, "fire_atk"), 1);
        // The push lasts while its step across is half a pixel or more.
        int32_t lastPush = 1;
        for (int32_t step = 2; step <= 54; ++step) {
            game.Frame();
            if (Of(b, "knockback_dir") != 0) lastPush = step;
            if (step == 21) {
                EXPECT_NEAR(Of(b, "gravity_C"), -2.6, 1e-9) << "rising at its fastest";
            }
        }
        EXPECT_EQ(lastPush, 43) << "speed 0.55 after step 43, 0.4 after 44";
        EXPECT_NEAR(Of(b, "set_speed"), -0.05, 1e-9) << "braked past 0 at step 47, no further";
        B("instance_destroy", {Real(b->id), Real(0)});
        game.Frame();
    }
}

TEST_F(StageTwoShots, TheBreathEndsWithItsAnimationShedsEffectsAndBurnsThroughTheTimeStop) {
    Put(n.player, "pause", 1);
    CInstance* b = Spawn(obj_NSenemy_0_085, 320, 180);
    Put(b, "set_dir", 80);
    Put(b, "effect_count", 0);
    const int32_t id = b->id;
    const size_t mark = game.instanceLog.size();
    int32_t steps = 0;
    while (game.Find(id) != nullptr && steps < 80) {
        game.Frame();
        ++steps;
    }
    // 28 frames at half a frame a step: the last half frame at step 55.
    EXPECT_EQ(steps, 55);
    // The first pair on its first step, then one every 1 to 129 steps.
    EXPECT_GE(Made("total_effect_ob", mark), 2);
    EXPECT_EQ(Made("total_effect_ob", mark) % 2, 0);
}

TEST_F(StageTwoShots, TheArmShotFliesStraightAndTurnsAlongItsFlight) {
    struct Case {
        double dir, dx, dy, push, angle;
    };
    for (const Case& k : {Case{90, 7, 0, -1, 180}, Case{0, 0, 7, 0, 90}, Case{180, 0, -7, 0, 270}}) {
        SCOPED_TRACE(k.dir);
        CInstance* s = Spawn(obj_NSenemy_0_088, 320, 180);
        Put(s, "set_dir", k.dir);
        game.Frame();
        EXPECT_NEAR(Of(s, "x") - 320, k.dx, 1e-9);
        EXPECT_NEAR(Of(s, "y") - 180, k.dy, 1e-9);
        EXPECT_EQ(Of(s, "knockback_dir"), k.push);
        EXPECT_EQ(Of(s, "image_angle"), k.angle);
        B("instance_destroy", {Real(s->id), Real(0)});
        game.Frame();
    }
}

TEST_F(StageTwoShots, TheFallingShotBrakesTurnsBackAndFalls) {
    CInstance* s = Spawn(obj_NSenemy_0_089, 320, 180);
    Put(s, "velocity_X", -2);
    Put(s, "set_velo", -2);
    Put(s, "gravity_C", -1.5);
    // Well inside the view all the way: the view follows it.
    View(0, 0);
    std::vector<double> xs, ys, vs;
    for (int32_t step = 1; step <= 100; ++step) {
        game.Frame();
        xs.push_back(Of(s, "x") - 320);
        ys.push_back(Of(s, "y") - 180);
        vs.push_back(Of(s, "velocity_X"));
    }
    EXPECT_NEAR(xs[57], -38, 0.1);
    EXPECT_NEAR(ys[57], -45.7, 0.05);
    EXPECT_NEAR(vs[57], -0.102, 0.001);
    EXPECT_EQ(Of(s, "move_cate"), 1);
    EXPECT_NEAR(vs[58], -0.147, 0.001) << "the return starts in the step the brake ends";
    EXPECT_NEAR(*std::min_element(ys.begin(), ys.end()), -45.75, 1e-6);
    EXPECT_NEAR(ys[59], -45.75, 1e-6) << "its peak after step 60";
    EXPECT_EQ(Of(s, "image_alpha"), 0.75);
    EXPECT_NEAR(Of(s, "gravity_C"), 1, 0.025 + 1e-9);
}

TEST_F(StageTwoShots, BothGoOnceWhollyThirtyTwoPixelsOffScreen) {
    for (const int32_t object : {obj_NSenemy_0_088, obj_NSenemy_0_089}) {
        SCOPED_TRACE(object);
        // Its box, 16 high about its origin, ends 1 pixel beyond the view's
        // top widened by 32 (y -32), or 1 pixel within it.
        struct Case {
            double y;
            bool goes;
        };
        for (const Case& k : {Case{-41, true}, Case{-39, false}}) {
            SCOPED_TRACE(k.y);
            CInstance* s = Spawn(object, 320, k.y);
            if (object == obj_NSenemy_0_088) {
                Put(s, "set_dir", 180);
            } else {
                Put(s, "gravity_C", -7);
            }
            const int32_t id = s->id;
            game.Frame();
            EXPECT_EQ(game.Find(id) == nullptr, k.goes);
            if (!k.goes) {
                EXPECT_NEAR(Of(s, "y"), k.y - 7, 1e-9);
                B("instance_destroy", {Real(id), Real(0)});
                game.Frame();
            }
        }
    }
}

} // namespace
