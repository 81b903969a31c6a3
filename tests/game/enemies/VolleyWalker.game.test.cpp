// The leaping volley walker NSenemy_0_154 and its homing ribbon
// NSenemy_0_154a on the generated game: the two attack zones and their
// strict bounds, the first volley's 29 ribbons from the launcher, the leap
// dashing at 5 pixels a step at any slow motion and going on until a
// landing after its 30th step, and the wait for its first look at the
// view; the ribbon's speed and turn, its first step straight down, its end
// outside the view, and its flight through walls, time stops and scripted
// scenes.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

// Rows are 32 pixels high, so row 9 begins at 288; at rest the walker's origin is 32 above that,
// at 256.
constexpr double kFloorTop = 288, kRestY = kFloorTop - 32;

class VolleyWalker : public EnemyTest {
protected:
    void PrepareEnemies() override { game.StandInAudio(); }
    void Clear() {
        // The second argument 0 skips the Destroy events, and the frame afterwards lets the next
        // case start without leftovers.
        for (const char* made : {"NSenemy_0_154", "NSenemy_0_154a", "sunabokori_ob", "after_effect_enemy"})
            for (CInstance* i : game.InstancesOf(made))
                B("instance_destroy", {Real(i->id), Real(0)});
        game.Frame();
    }
    // A walker standing on the floor, awake, its cycle about to end.
    CInstance* Ready(double heroineDx, double heroineDy) {
        CInstance* e = Spawn(obj_NSenemy_0_154, 320, kRestY);
        // She waits far outside both zones while the walker wakes, so no attack can begin before
        // the clock is set.
        PlayerAt(-2000, kRestY);
        game.Frame();
        PlayerAt(320 + heroineDx, kRestY + heroineDy);
        // The cycle ends at 100 plus system_random; set one short of that, it ends in the caller's
        // next frame.
        Put(e, "system_count", 99 + Of(e, "system_random"));
        return e;
    }
};

TEST_F(VolleyWalker, PicksTheLeapCloseByAndTheVolleyAtMiddleRangeWithStrictBounds) {
    struct Case {
        double dx, dy; // her place; her middle is 32 above it
        double attack; // -1: none
    };
    // With dy 32 her middle is level with the walker's origin, so dx and dy - 32 are the two
    // distances. Under 128 across and 64 up or down gives attack 0; otherwise under 256 and 128
    // gives attack 1. So 127 across is 0, 128 is already 1 and 256 is none.
    const Case cases[] = {{255, 32, 1},        {256, 32, -1},    {-255, 32, 1}, {200, 32 + 127, 1},
                          {200, 32 + 128, -1}, {127, 32, 0},     {128, 32, 1},  {100, 32 + 63, 0},
                          {100, 32 + 64, 1},   {0, 32 - 128, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.dy));
        Floor(9, 10);
        CInstance* e = Ready(c.dx, c.dy);
        const double random = Of(e, "system_random");
        game.Frame();
        EXPECT_EQ(Of(e, "attack_on"), c.attack >= 0 ? 1 : 0);
        if (c.attack >= 0) {
            EXPECT_EQ(Of(e, "attack_number"), c.attack);
        }
        EXPECT_EQ(Of(e, "system_count"), 0) << "a new cycle either way";
        EXPECT_EQ(Of(e, "system_random"), random) << "fixed by the unchanged place";
        Clear();
    }
}

TEST_F(VolleyWalker, TheFirstVolleyFires29RibbonsEveryThirdStepFromTheLauncher) {
    game.Inert("NSenemy_0_154a");
    Floor(9, 10);
    CInstance* e = Ready(-200, 0);
    game.LogInstances({"set_dir"});
    const size_t mark = game.instanceLog.size();
    std::vector<double> steps;
    int32_t length = 0;
    for (int32_t i = 0; i < 300; ++i) {
        // Comparing the log frame by frame pairs each new ribbon with the attack_count of the step
        // that made it.
        const size_t before = game.instanceLog.size();
        game.Frame();
        for (size_t k = before; k < game.instanceLog.size(); ++k)
            if (game.instanceLog[k].created && game.instanceLog[k].object == "NSenemy_0_154a")
                steps.push_back(Of(e, "attack_count"));
        if (Of(e, "attack_on") == 0) {
            length = i + 1;
            break;
        }
    }
    EXPECT_EQ(length, 246);
    // From 95 to 179 in threes makes 28 gaps, hence 29 ribbons. A wrong count must stop the test
    // here, as front and back need a filled list.
    ASSERT_EQ(steps.size(), 29u);
    EXPECT_EQ(steps.front(), 95);
    EXPECT_EQ(steps.back(), 179);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_EQ(steps[i] - steps[i - 1], 3);
    for (const GameHarness::InstanceRecord& r : LogSince(mark)) {
        if (!r.created || r.object != "NSenemy_0_154a") continue;
        EXPECT_EQ(r.x, 320 - 32) << "32 ahead, facing left";
        // The height may fall anywhere in a span of 64 pixels, from 216 up to but not including
        // 280.
        EXPECT_GE(r.y, kRestY - 40);
        EXPECT_LT(r.y, kRestY + 24);
        EXPECT_EQ(r.depth, Of(e, "depth") - 1);
    }
    EXPECT_EQ(Of(e, "shot_count"), -2) << "kept for the next volley";
    EXPECT_EQ(Of(e, "sprite_index"), 556);
}

TEST_F(VolleyWalker, TheLeapDashesFivePixelsAStepAtAnySlowMotionAndEndsOnlyOnALandingAfterStep30) {
    for (double slow : {1.0, 0.5}) {
        SCOPED_TRACE(slow);
        Floor(9, 10);
        CInstance* e = Ready(100, 32);
        game.SetGlobal("slow_speed", Real(slow));
        Put(e, "system_count", 100 + Of(e, "system_random") - slow); // the cycle ends in the next step
        game.LogInstances({"image_xscale"});
        const size_t mark = game.instanceLog.size();
        std::vector<double> xs;
        int32_t landed = 0;
        std::vector<std::string> sounds;
        for (int32_t step = 1; step <= 120 && landed == 0; ++step) {
            // Cleared each step, so sounds keeps only what played in the landing step.
            game.calls.clear();
            game.Frame();
            xs.push_back(Of(e, "x"));
            if (Of(e, "attack_on") == 0) {
                landed = step;
                sounds = Calls("audio_play_sound");
            }
        }
        // This also guards the indexes below, since xs has one entry per step up to the landing.
        ASSERT_GT(landed, 31) << "standing before the leap does not end it";
        // Entry i belongs to step i + 1, so xs[13] is step 14 and xs[14] is step 15, where x goes
        // from 320 to 325. The same indexes serve both speeds: slow motion delays neither the
        // crouch nor the dash.
        EXPECT_EQ(xs[13], 320) << "crouched until step 15";
        EXPECT_EQ(xs[14] - xs[13], 5) << "the dash at step 15";
        EXPECT_EQ(xs[20] - xs[19], 5);
        EXPECT_EQ(sounds.back(), "audio_play_sound(2,10,0)");
        EXPECT_EQ(Of(e, "sprite_index"), 556);
        EXPECT_EQ(Of(e, "right_dash"), 0);
        int32_t dust = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(mark))
            if (r.created && r.object == "sunabokori_ob") {
                ++dust;
                // The dust lies on the floor's top, 256 + 32 = 288, and its depth one higher draws
                // it behind the walker.
                EXPECT_EQ(r.y, kRestY + 32);
                EXPECT_EQ(r.depth, Of(e, "depth") + 1);
                EXPECT_EQ(r.values, (std::vector<std::string>{"image_xscale=-1"}));
            }
        EXPECT_EQ(dust, 1);
        // Normal speed must be back before Ready wakes the next walker.
        game.SetGlobal("slow_speed", Real(1));
        Clear();
    }
}

TEST_F(VolleyWalker, NeitherWalksNorAttacksBeforeItFirstEntersTheViewButFallsAndLands) {
    Floor(9, 10, 60);
    View(400, 0);
    CInstance* e = Spawn(obj_NSenemy_0_154, 200, kRestY - 40); // 200 left of the view
    // Only 30 pixels away, she would be inside the zone of attack 0 if the walker were awake.
    PlayerAt(230, kRestY);
    game.Frames(300);
    EXPECT_EQ(Of(e, "frame_on"), 0);
    EXPECT_EQ(Of(e, "x"), 200);
    EXPECT_EQ(Of(e, "y"), kRestY) << "landed";
    EXPECT_EQ(Of(e, "attack_on"), 0);
    EXPECT_EQ(Of(e, "system_count"), 0);
}

class HomingRibbon : public VolleyWalker {};

TEST_F(HomingRibbon, SpeedsUpTo7AndTurnsAtMostADegreeAStepTowardsHer) {
    CInstance* r = Spawn(obj_NSenemy_0_154a, 100, 180);
    Put(r, "set_dir", 90);
    PlayerAt(320, 340);
    std::vector<double> speeds, dirs;
    for (int32_t step = 0; step < 80; ++step) {
        game.Frame();
        speeds.push_back(Of(r, "set_speed"));
        dirs.push_back(Of(r, "set_dir"));
    }
    // The speed starts at 0.5 and gains 0.1 a step: 0.6 after the first, 6.9 after the 64th (index
    // 63) and 7 after the 65th. The tolerance takes up the rounding of the repeated additions.
    EXPECT_NEAR(speeds[0], 0.6, 1e-9);
    EXPECT_LT(speeds[63], 7 - 1e-5);
    EXPECT_NEAR(speeds[64], 7, 1e-5) << "7 after 65 increases";
    EXPECT_EQ(speeds[79], speeds[64]);
    double previous = 90;
    for (double dir : dirs) {
        // The remainder folds the difference into -180 to 180, so going from 359 to 1 counts as a
        // turn of 2 and not of -358.
        const double turn = std::remainder(dir - previous, 360);
        EXPECT_LE(std::fabs(turn), 1 + 1e-9);
        previous = dir;
    }
    EXPECT_NE(dirs.back(), 90) << "it turned";
    EXPECT_EQ(Of(r, "image_xscale"), 0.5);
}

TEST_F(HomingRibbon, FliesStraightDownUnaimedAndEndsInItsFirstStepOutsideTheView) {
    CInstance* r = Spawn(obj_NSenemy_0_154a, 320, 100);
    game.Frame();
    EXPECT_EQ(Of(r, "x"), 320);
    // It moves at 0.5 before the speed's first increase, and set_dir 0 points down, so only y
    // changes.
    EXPECT_EQ(Of(r, "y"), 100.5);
    EXPECT_EQ(Of(r, "knockback_dir"), 0);
    EXPECT_EQ(game::ArrayLength(game.Get(r, "afterarray_x")), 16);
    // Its box (32 wide at creation) 32 pixels outside the view's left edge.
    struct Case {
        double x;
        bool gone;
    };
    for (const Case& c : {Case{-50, true}, Case{-45, false}}) {
        SCOPED_TRACE(c.x);
        CInstance* out = Spawn(obj_NSenemy_0_154a, c.x, 100);
        // The frame may destroy the instance, so it is looked up by its saved id and not through
        // the pointer.
        const int32_t id = out->id;
        game.Frame();
        EXPECT_EQ(game.Find(id) == nullptr, c.gone);
    }
}

TEST_F(HomingRibbon, FliesOnThroughWallsTimeStopsAndScriptedScenesButStandsInAPause) {
    const double tiles = Floor(0, 10);
    (void)tiles;
    CInstance* r = Spawn(obj_NSenemy_0_154a, 320, 100);
    Put(r, "set_dir", 90);
    PlayerAt(320 + 1000, 100 + 32); // straight ahead
    Put(n.player, "pause", 1);
    Put(n.input, "ignore_A", 1);
    game.Frames(10);
    // Ten moves at 0.5, 0.6 and so on up to 1.4 add up to 9.5, taking x from 320 to 329.5; the
    // tenth increase then leaves the speed at 1.5.
    EXPECT_NEAR(Of(r, "x"), 329.5, 1e-4) << "through solid tiles, the time stop and the scene";
    EXPECT_NEAR(Of(r, "set_speed"), 1.5, 1e-9);
    // The time stop and the scene end before the pause begins, so the standstill can come only
    // from the pause.
    Put(n.player, "pause", 0);
    Put(n.input, "ignore_A", 0);
    Put(n.input, "pause", 1);
    const double x = Of(r, "x");
    game.Frames(3);
    EXPECT_EQ(Of(r, "x"), x);
    Put(n.input, "pause", 0);
}

} // namespace
