// The dragon's hazards in its arena, each made as the dragon makes it (its
// settings right after its creation) over the arena floor with its pits:
// the fire shot and its flame, the fire drop, the falling and the burning
// rock, the bubble and the small dragon's fireball.
#include <algorithm>
#include <string>
#include <vector>

#include "DragonFixture.h"

namespace {

using vsl::Real;

// Runs each hazard's own code over the arena floor and its two pits, following it frame by frame
// from creation to removal. Hazard() makes one and gives it the bottom line at which it ends when
// no ground stops it; the flame and the fireball are spawned without that line. Most tests keep
// the instance id and step until Alive fails or LifeOf returns, then check the lifetime, the
// effects made and the moments when `invincible` reads 3, the harmful state. Positions are chosen
// for the ground beneath them: x 1280 is solid floor, x 960 is over a pit.
class DragonHazards : public DragonTest {
public:
    // PrepareBoss reads this flag during set-up, and GoogleTest calls SetUp after the constructor,
    // so the constructor is early enough.
    DragonHazards() { m_hazardsInert = false; }

protected:
    CInstance* Hazard(int32_t object, double x, double y) {
        CInstance* h = Spawn(object, x, y);
        // The line lies at 4640, 32 below the floor and so inside the 64-pixel pits; over solid
        // floor a hazard meets the tiles first.
        Put(h, "end_bottom", kGround + 32);
        return h;
    }
};

TEST_F(DragonHazards, TheFireShotGrowsToJustAbove1AndPrintsItsAgeEachStep) {
    CInstance* shot = Hazard(obj_red_dragon_shot_ob, kMiddle, 4300);
    // The drawn width is the scale, 0.25 at the start, times 0.75.
    EXPECT_EQ(Of(shot, "image_xscale"), 0.25 * 0.75);
    game.calls.clear();
    for (int32_t step = 1; step <= 45; ++step) {
        game.Frame();
        // Growth stops once the scale passes 1: 37 steps give 0.99, so a 38th is taken and it
        // stays at 1.01.
        const double grown = std::min(0.25 + 0.02 * step, 0.25 + 0.02 * 38);
        ASSERT_NEAR(Of(shot, "scale"), grown, 1e-9) << step;
        ASSERT_EQ(Of(shot, "image_angle"), 30 * step);
    }
    EXPECT_NEAR(Of(shot, "scale"), 1.01, 1e-9);
    const std::vector<std::string> lines = game.TakeCalls("show_debug_message");
    ASSERT_EQ(lines.size(), 45u);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i], "show_debug_message(\"test_count=" + std::to_string(i + 1) + "\")");
    Hold(n.input, 1, 1, 0);
    game.Frames(5);
    EXPECT_TRUE(game.TakeCalls("show_debug_message").empty()) << "not while paused";
}

TEST_F(DragonHazards, TheShotLandsWhereBothFeetFindGroundElseAtTheBottomLine) {
    game.LogInstances();
    const struct {
        double x, flameY;
    } cases[] = {
        {kMiddle, kGround},  // the floor: lifted out, the flame at its feet
        {960, kGround + 48}, // over a pit: the bottom line 4640, the flame 16 below
        {1040, kGround + 48}, // at the pit's edge one foot finds nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        game.instanceLog.clear();
        CInstance* shot = Hazard(obj_red_dragon_shot_ob, c.x, 4400);
        // Kept apart because the instance must not be read through its pointer once it is gone.
        const int32_t id = shot->id;
        int32_t life = 0;
        while (Alive(id) && life < 200) {
            // After the loop the log holds the sounds of the landing step alone.
            game.calls.clear();
            Step();
            ++life;
        }
        ASSERT_FALSE(Alive(id));
        EXPECT_EQ(Of(n.scroll, "vertical_shake"), 8);
        EXPECT_EQ(Sounds(), (std::vector<int32_t>{15, 12}));
        ASSERT_EQ(Made("NSenemy_0_074"), 1);
        CInstance* flame = game.InstancesOf("NSenemy_0_074").back();
        EXPECT_NEAR(Of(flame, "y"), c.flameY, 1) << "made at depth 1";
        // The flame takes its own depth in its first frame, so one has to pass before this can be
        // checked.
        game.Frame();
        EXPECT_EQ(flame->depth, 350);
        B("instance_destroy", {Real(flame->id), Real(0)});
    }
}

TEST_F(DragonHazards, TheFlameHurtsFromItsSixthFrameToItsEnd) {
    CInstance* flame = Spawn(obj_NSenemy_0_074, kMiddle, kGround);
    const int32_t id = flame->id;
    int32_t harmless = 0, harmful = 0;
    while (Alive(id) && harmless + harmful < 100) {
        game.Frame();
        // The frame may have ended the flame, so this comes before any read from it.
        if (!Alive(id)) break;
        // The frame its step saw (the runner moves it on before the step).
        const double index = Of(flame, "image_index");
        const bool hurts = Of(flame, "invincible") == 3;
        EXPECT_EQ(hurts, index >= 6) << "frame " << index;
        (hurts ? harmful : harmless) += 1;
    }
    EXPECT_FALSE(Alive(id));
    // Both counts must be above zero, or a flame that never reached frame 6 would pass the
    // comparison in the loop.
    EXPECT_GT(harmless, 0);
    EXPECT_GT(harmful, 0);
}

TEST_F(DragonHazards, AFireDropOnFlatGroundFlaresOnceOrTwiceAndIsUnseenInItsFirstFrame) {
    const struct {
        double y;
        // The limit lies between 105 and 104 pixels above the floor: from 4503 the drop flares
        // once, from 4504 twice.
        int32_t flares;
    } cases[] = {{4500, 1}, {4503, 1}, {4504, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        CInstance* drop = Hazard(obj_NSenemy_0_071, kMiddle, c.y);
        EXPECT_EQ(Of(drop, "image_xscale"), 0);
        EXPECT_EQ(Of(drop, "image_yscale"), 0);
        const int32_t id = drop->id;
        int32_t flares = 0, steps = 0, harmfulFrom = -1;
        double depth = drop->depth;
        while (Alive(id) && steps < 200) {
            game.Frame();
            ++steps;
            if (!Alive(id)) break;
            // A flare shows as a fall in depth, so the depth is compared with that of the frame
            // before.
            if (drop->depth < depth) ++flares;
            depth = drop->depth;
            if (harmfulFrom < 0 && Of(drop, "invincible") == 3) harmfulFrom = steps;
        }
        EXPECT_EQ(flares, c.flares);
        EXPECT_EQ(harmfulFrom, 10) << "full-grown in its tenth step";
        EXPECT_FALSE(Alive(id)) << "its animation ends it";
        game.Frame();
    }
}

TEST_F(DragonHazards, ARocksSpeedStopsAt8AndARockBesideTheViewComesBackOnTheOtherSide) {
    // The view is moved up so that the rock can start at 3550 and fall for 134 frames without
    // reaching the floor.
    View(kViewX, 3700);
    CInstance* rock = Hazard(obj_NSenemy_0_072, kMiddle, 3550);
    game.Frames(24);
    EXPECT_EQ(Of(rock, "image_angle"), 0) << "no spin while emerging";
    // One pixel a frame during the 24 frames of emerging.
    EXPECT_EQ(Of(rock, "y"), 3574);
    game.Frames(110);
    EXPECT_NEAR(Of(rock, "gravity_C"), 8, 1e-6);
    // Eighty additions of 0.1 end a hair under 8 in floating point. An exact comparison with 8
    // would let one more through, to about 8.1, so the result has to stay below 8.
    EXPECT_LT(Of(rock, "gravity_C"), 8) << "80 increments of 0.1 count as 8";
    const struct {
        double from, to;
    } wraps[] = {{-25, 663}, {665, -23}, {-24, -24}};
    for (const auto& w : wraps) {
        SCOPED_TRACE(w.from);
        CInstance* r = Hazard(obj_NSenemy_0_072, kViewX + w.from, 3550);
        game.Frame();
        EXPECT_EQ(Of(r, "x"), kViewX + w.to);
    }
}

TEST_F(DragonHazards, ARockBreaksOnATileOrSinksPastTheBottomLine) {
    game.LogInstances();
    CInstance* breaking = Hazard(obj_NSenemy_0_072, kMiddle, 4400);
    const int32_t id = breaking->id;
    game.instanceLog.clear();
    // Longer than the 24 frames of emerging, so it broke while falling.
    EXPECT_GT(LifeOf(id, 200), 24);
    EXPECT_EQ(Made("total_effect_ob"), 4) << "three pieces and a burst";
    CInstance* sinking = Hazard(obj_NSenemy_0_072, 960, 4400);
    for (int32_t f = 0; f < 200 && Of(sinking, "move_cate") != 2; ++f)
        game.Frame();
    ASSERT_EQ(Of(sinking, "move_cate"), 2);
    EXPECT_EQ(Of(sinking, "invincible"), 2);
    const double from = Of(sinking, "y");
    EXPECT_GE(from, kGround + 32 - 12);
    const int32_t life = LifeOf(sinking->id, 300);
    // It sinks half a pixel a frame until 48 below the bottom line, at 4688. From 4628 that is 60
    // / 0.5 = 120 frames.
    EXPECT_NEAR(life, (kGround + 32 + 48 - from) / 0.5, 2);
}

TEST_F(DragonHazards, ABurningRockBouncesAtHalfItsSpeedThenBreaks) {
    CInstance* rock = Hazard(obj_NSenemy_0_073, kMiddle, 4596);
    Put(rock, "gravity_C", 6);
    game.Frame();
    // The step adds 0.1 before the bounce, then halves and reverses the speed: -(6 + 0.1) / 2 =
    // -3.05.
    EXPECT_NEAR(Of(rock, "gravity_C"), -3.05, 1e-9);
    EXPECT_EQ(Of(rock, "bound_count"), 1);
    // The bounce also lifts the rock clear of the floor.
    EXPECT_LT(Of(rock, "y") + 8, kGround);
    game.LogInstances();
    game.instanceLog.clear();
    const int32_t life = LifeOf(rock->id, 200);
    EXPECT_GT(life, 40);
    EXPECT_GE(Made("total_effect_ob"), 4);
    // From a pit it comes up and falls back through it, out of the view.
    CInstance* fromPit = Hazard(obj_NSenemy_0_073, 960, kGround + 40);
    Put(fromPit, "gravity_C", -5);
    // Slowed by 0.1 a step, a speed of -5 takes 50 steps to the top and about 50 back, so a life
    // above 100 means it fell past its starting height.
    EXPECT_GT(LifeOf(fromPit->id, 400), 100) << "it never bounces";
}

TEST_F(DragonHazards, ABubbleGrowsTo201AndEndsInStep141HarmfulOnlyWhileOpaqueOverHer) {
    // Two pixels decide: with her at the floor an opaque bubble harms her, with her 2 lower it
    // stays at 2 throughout.
    for (const double herY : {kGround, kGround + 2}) {
        SCOPED_TRACE(herY);
        PlayerAt(kMiddle, herY);
        CInstance* bubble = Hazard(obj_NSenemy_0_075, kMiddle, 4400);
        const int32_t id = bubble->id;
        int32_t step = 0;
        while (Alive(id) && step < 200) {
            game.Frame();
            ++step;
            if (!Alive(id)) break;
            const bool opaque = Of(bubble, "alpha") >= 1;
            EXPECT_EQ(Of(bubble, "invincible"), opaque && herY < kGround + 2 ? 3 : 2) << step;
            // 1.99 is still below 2, so growth goes on once more; at frame 80 the scale is 2.01
            // and has stopped.
            if (step == 62) {
                EXPECT_NEAR(Of(bubble, "scale"), 1.99, 1e-9);
            }
        }
        EXPECT_EQ(step, 141);
        game.Frame();
    }
    CInstance* bubble = Hazard(obj_NSenemy_0_075, kMiddle, 4400);
    game.Frames(80);
    EXPECT_NEAR(Of(bubble, "scale"), 2.01, 1e-9);
}

TEST_F(DragonHazards, AFireballAimedOutsideTheLowBandBurstsByFlightStep54ElseFadesIn11Steps) {
    game.LogInstances({"image_blend"});
    const struct {
        double x, y;
        // Frames until the ball is gone: 54 when it bursts, 71 when it is left to fade.
        int32_t life;
    } cases[] = {
        {kMiddle, kGround - 100, 71},  // in the band
        {kMiddle, kGround - 256, 71},  // its top edge counts in
        {kMiddle, kGround - 600, 54},  // above it
        {100, kGround - 100, 54},      // beyond its side
        {0, 0, 54}, // no target given
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        CInstance* ball = Spawn(obj_NSenemy_0_076, kMiddle, kGround + 64);
        // An x of 0 marks the case without a target, where the values from creation stay in place.
        if (c.x != 0) {
            Put(ball, "end_x", c.x);
            Put(ball, "end_y", c.y);
        }
        game.instanceLog.clear();
        EXPECT_EQ(LifeOf(ball->id, 100), c.life);
        // A burst leaves one effect and a fade leaves none, so the two endings differ in more than
        // their length.
        EXPECT_EQ(Made("total_effect_ob"), c.life == 54 ? 1 : 0);
    }
}

} // namespace
