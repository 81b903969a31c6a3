// The two frames of the stage-3 walkers on the generated game: the warping
// shooter NSenemy_0_150 (a simulated body committed at the end of its step,
// a status marker at death, the animation held by a hard shake) and the
// tailed walker NSenemy_0_153 and volley walker NSenemy_0_154 (the body
// moved directly): death at zero, hits in a time stop, the red bar, the
// fall and the landing, the hit shake, the activation window and the
// water entry.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

// The floor tests lay rows 9 and 10 of 32 pixels, so the floor starts at 9 * 32 = 288. The rest
// heights below are derived from it, so this value and the Floor calls have to change together.
constexpr double kFloorTop = 288;

struct Walker {
    const char* name;
    int32_t object;
    double restY;     // its origin standing on the floor
    bool marker;      // a status marker at death
    // The time stop test reads this variable to see whether the walker hangs still.
    const char* body; // the variable its body falls in
};
const Walker kShooter{"shooter", obj_NSenemy_0_150, kFloorTop - 32, true, "temp_y"};
const Walker kTailed{"tailed", obj_NSenemy_0_153, kFloorTop - 16, false, "y"};
const Walker kVolley{"volley", obj_NSenemy_0_154, kFloorTop - 32, false, "y"};

class StageThreeFrames : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        // water_ob is on this list, so the water test gives its water a sprite and a surface array
        // by hand.
        for (const char* inert : {"NSenemy_0_093", "NSenemy_0_114", "NSenemy_0_154a", "water_ob"})
            game.Inert(inert);
    }
    void Remove(CInstance* e) {
        // The lookup by id skips an enemy that is already gone. The frame after it runs in either
        // case, so the next case starts from a new step.
        if (game.Find(e->id) != nullptr) B("instance_destroy", {Real(e->id), Real(0)});
        game.Frame();
    }
    // The names made since entry `from` of the creation log.
    std::vector<std::string> MadeSince(size_t from) {
        // Records that are not creations are dropped and the order of the log is kept; the death
        // test relies on that order when it reads the first and last name.
        std::vector<std::string> out;
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            if (r.created) out.push_back(r.object);
        return out;
    }
};

TEST_F(StageThreeFrames, DieAtZeroHitPointsWithinTheEpsilonAndLeaveTheirRemains) {
    struct Case {
        double hp;
        bool dies;
    };
    game.LogInstances();
    for (const Walker& w : {kShooter, kTailed})
        for (const Case& c : {Case{0, true}, Case{0.000005, true}, Case{0.5, false}}) {
            SCOPED_TRACE(std::string(w.name) + " " + std::to_string(c.hp));
            Floor(9, 10);
            CInstance* e = Spawn(w.object, 320, w.restY);
            // The id is copied while the enemy exists, since after the fatal step it can only be
            // looked up by id.
            const int32_t id = e->id;
            game.Frame();
            Put(e, "enemy_hp", c.hp);
            // Experience and the log position are taken just before the deciding step, so what the
            // first step did does not count.
            const double experience = Num(game.GetGlobal("experience"));
            const size_t mark = game.instanceLog.size();
            game.Frame();
            EXPECT_EQ(game.Find(id) == nullptr, c.dies);
            const std::vector<std::string> made = MadeSince(mark);
            if (!c.dies) {
                EXPECT_TRUE(made.empty());
                Remove(e);
                continue;
            }
            ASSERT_FALSE(made.empty());
            EXPECT_EQ(made.front(), "bomb_maker");
            // This compares two booleans: the shooter's last creation must be mini_status, and the
            // tailed walker's must be something else.
            EXPECT_EQ(made.back() == "mini_status", w.marker)
                << "the status marker comes last, after the orbs";
            EXPECT_GT(Num(game.GetGlobal("experience")), experience);
            // The remains are cleared by hand because this branch never reaches Remove, and they
            // would otherwise stand in the next case.
            for (const char* left : {"bomb_maker", "mini_status", "mp_get_ob"})
                for (CInstance* i : game.InstancesOf(left))
                    B("instance_destroy", {Real(i->id), Real(0)});
        }
}

TEST_F(StageThreeFrames, AHitInATimeStopStillFlashesShakesAndKillsButNothingMoves) {
    for (const Walker& w : {kShooter, kTailed}) {
        SCOPED_TRACE(w.name);
        Floor(9, 10);
        CInstance* e = Spawn(w.object, 320, w.restY - 40); // in the air
        const int32_t id = e->id;
        game.Frame();
        Put(n.player, "pause", 1);
        game.Frame();
        // Read only after one step of the time stop, so both values already belong to the halted
        // state.
        const double y = Of(e, w.body), fall = Of(e, "gravity_C");
        Hit(e, 10, 6);
        game.Frame();
        EXPECT_EQ(Of(e, "flash_count"), 1);
        // A shake turns over and loses a fifth at its first step: 6 * -0.8 = -4.8.
        EXPECT_NEAR(Of(e, "dmage_shockwave"), -4.8, 1e-9);
        EXPECT_EQ(Of(e, "enemy_hp_red_count"), 59);
        // With the step above, this makes six steps since the hit, the length of the flash.
        game.Frames(5);
        EXPECT_EQ(Of(e, "damage_flash"), 0) << "the flash still ends after six counts";
        EXPECT_EQ(Of(e, w.body), y) << "it hangs in the air";
        EXPECT_EQ(Of(e, "gravity_C"), fall);
        // The damage is exactly what is left, so the hit points land on 0 while time is still
        // stopped.
        Hit(e, Of(e, "enemy_hp"), 0);
        game.Frame();
        EXPECT_EQ(game.Find(id), nullptr) << "and dies at zero";
        // The pause sits on the player, who is shared by both walkers, so it has to be lifted
        // before the next one spawns.
        Put(n.player, "pause", 0);
        game.Frame();
    }
}

TEST_F(StageThreeFrames, TheRedBarWaitsSixtyStepsRestartsOnAHitThenClosesATenth) {
    Floor(9, 10);
    CInstance* e = Spawn(kShooter.object, 320, kShooter.restY);
    game.Frame();
    Hit(e, 100, 0);
    game.Frames(40);
    EXPECT_EQ(Of(e, "enemy_hp_red"), 410);
    Hit(e, 100, 0);
    // These 60 steps end 100 steps after the first hit. Had its wait run on, the bar would have
    // begun to close about 21 steps after the second hit.
    game.Frames(60);
    EXPECT_EQ(Of(e, "enemy_hp_red"), 410) << "the second hit restarted the wait";
    game.Frame();
    // Two hits of 100 leave 210 of 410, a gap of 200. A tenth of it is 20, giving 390; the next
    // step takes a tenth of the remaining 180, giving 372.
    EXPECT_NEAR(Of(e, "enemy_hp_red"), 390, 1e-9);
    game.Frame();
    EXPECT_NEAR(Of(e, "enemy_hp_red"), 372, 1e-9);
}

TEST_F(StageThreeFrames, AFallGrowsByThirtySevenHundredthsToItsTopSpeedAndALandingLiftsEightPixelsAStep) {
    for (const Walker& w : {kShooter, kTailed}) {
        SCOPED_TRACE(w.name);
        Floor(9, 10);
        // 23 steps of this fall cover about 102 pixels, so a start at 40 stays well above the
        // floor and no landing resets the speed.
        CInstance* e = Spawn(w.object, 320, 40);
        std::vector<double> speeds;
        for (int32_t step = 0; step < 23; ++step) {
            game.Frame();
            speeds.push_back(Of(e, "gravity_C"));
        }
        EXPECT_NEAR(speeds[0], 0.37, 1e-9);
        // Index 20 is step 21: 21 * 0.37 = 7.77. That is still below 8, so one more gain follows
        // and the speed stays at 8.14 instead of being cut to 8.
        EXPECT_NEAR(speeds[20], 7.77, 1e-9);
        EXPECT_NEAR(speeds[21], 8.14, 1e-9) << "the last gain, from below 8";
        EXPECT_NEAR(speeds[22], 8.14, 1e-9);
        Remove(e);
    }
    // 20 pixels deep in the floor: lifted 8 pixels a step (the step's small
    // fall lifted with it) until the feet are free.
    struct Case {
        const Walker& w;
        std::vector<double> ys;
    };
    // The tailed walker starts at 272 + 20 = 292, rises to 284 and 276, and then only the last 4
    // pixels to 272. Both lists end at the walker's restY, so the lift must not overshoot.
    for (const Case& c : {Case{kShooter, {268, 261, 256}}, Case{kTailed, {284, 276, 272}}}) {
        SCOPED_TRACE(c.w.name);
        Floor(9, 10);
        CInstance* e = Spawn(c.w.object, 320, c.w.restY + 20);
        std::vector<double> ys;
        for (int32_t step = 0; step < 3; ++step) {
            game.Frame();
            ys.push_back(Of(e, "y"));
            EXPECT_EQ(Of(e, "gravity_C"), 0);
        }
        EXPECT_EQ(ys, c.ys);
        Remove(e);
    }
}

TEST_F(StageThreeFrames, AShakeOfTenChangesSidesEverySecondStepAndEndsFortyStepsAfterItsFirstTurn) {
    for (const Walker& w : {kShooter, kTailed}) {
        SCOPED_TRACE(w.name);
        Floor(9, 10);
        CInstance* e = Spawn(w.object, 320, w.restY);
        game.Frames(3);
        Hit(e, 1, 10);
        std::vector<double> kicks;
        for (int32_t step = 1; step <= 41; ++step) {
            game.Frame();
            kicks.push_back(Of(e, "dmage_shockwave"));
        }
        // Each turn multiplies the shake by -0.8 and holds it for two steps: 10 gives -8, then
        // 6.4, then -5.12.
        const double expected[] = {-8, -8, 6.4, 6.4, -5.12, -5.12};
        for (size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(kicks[i], expected[i], 1e-9) << i;
        // Turns fall on odd steps, the 20th on step 39 and the 21st on step 41. 10 * 0.8^20 is
        // about 0.115, still above the limit; 10 * 0.8^21 is about 0.092, so the shake is set to
        // 0.
        EXPECT_NE(kicks[39], 0) << "still shaking after the 20th turn";
        EXPECT_EQ(kicks[40], 0) << "the 21st turn falls below 0.1";
        Remove(e);
    }
}

TEST_F(StageThreeFrames, ActivationIsStrictAtTheViewsEdgeAndHoldsUntilFarBeyondIt) {
    Floor(9, 10, 80);
    // On the view's right edge: not inside.
    CInstance* e = Spawn(kShooter.object, 640, kShooter.restY);
    game.Frames(2);
    EXPECT_EQ(Of(e, "frame_on"), 0);
    // The view is 640 wide, so one pixel to the right puts its edge at 641 and the walker at 640
    // strictly inside.
    View(1, 0);
    game.Frame();
    EXPECT_EQ(Of(e, "frame_on"), 1);
    struct Case {
        double vx, vy;
        double on;
    };
    // The view moved away: held up to 320 beside it and 180 above or below.
    const Case cases[] = {{640 + 320, 0, 1},
                          {640 + 320.5, 0, 0},
                          {1, 0, 1},
                          {1, kShooter.restY - 360 - 180, 1},
                          {1, kShooter.restY - 360 - 180.5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vx) + " " + std::to_string(c.vy));
        View(c.vx, c.vy);
        game.Frame();
        EXPECT_EQ(Of(e, "frame_on"), c.on);
        if (c.on == 0) {
            // A walker put to sleep would not wake inside the wider margin, so it is woken again
            // before the next row.
            View(1, 0);
            game.Frame();
        }
    }
}

TEST_F(StageThreeFrames, WaterIsPushedOnceGoingInAndOnceComingOutWithASplashAndASoundEach) {
    game.BoxSprite(2, 320, 64, 0, 0);
    struct Case {
        double waterX;  // the surface index is (x - waterX) / 2
        int32_t pushed; // -1: outside the surface's array
    };
    const int32_t points = 40;
    // With the walker at 320 the indexes are (320 - 300) / 2 = 10, then -1.5, then 110. The last
    // two miss the 40 points on either side, yet the splash and sound must still come.
    for (const Case& c : {Case{300, 10}, Case{323, -1}, Case{100, -1}}) {
        SCOPED_TRACE(c.waterX);
        Floor(9, 10);
        CInstance* e = Spawn(kVolley.object, 320, kVolley.restY);
        game.Frame();
        CInstance* water = Make(obj_water_ob, c.waterX, kVolley.restY);
        Put(water, "sprite_index", 2);
        game.Set(water, "suimen_power", B("array_create", {Real(points)}));
        game.LogInstances();
        const size_t mark = game.instanceLog.size();
        std::vector<int32_t> sounds;
        std::vector<double> pushes;
        for (int32_t step = 1; step <= 6; ++step) {
            // Cleared before the step, so a 1 afterwards means that this very step asked for the
            // sound.
            Put(n.audio, "loop_audio_40", 0);
            game.Frame();
            if (Of(n.audio, "loop_audio_40") == 1) sounds.push_back(step);
            if (c.pushed >= 0) pushes.push_back(Num(game.Get(water, "suimen_power", c.pushed)));
            if (step == 3) Put(water, "y", 3000);          // out ...
            if (step == 4) Put(water, "y", kVolley.restY); // ... and in again
        }
        EXPECT_EQ(sounds, (std::vector<int32_t>{1, 4, 5}));
        int32_t splashes = 0;
        for (const GameHarness::InstanceRecord& r : LogSince(mark))
            if (r.created && r.object == "mizusibuki_maker") ++splashes;
        EXPECT_EQ(splashes, 3);
        if (c.pushed >= 0) {
            // The point is set, not added to: going from 4 to -4 on leaving would give 0 if the
            // pushes were summed.
            EXPECT_EQ(pushes, (std::vector<double>{4, 4, 4, -4, 4, 4}));
        }
        // A write at index 110 that made the array longer would show here.
        EXPECT_EQ(game::ArrayLength(game.Get(water, "suimen_power")), points)
            << "nothing written past the surface";
        for (int32_t i = 0; i < points; ++i)
            if (i != c.pushed) {
                EXPECT_EQ(Num(game.Get(water, "suimen_power", i)), 0) << i;
            }
        EXPECT_TRUE(game.RuntimeErrors().empty());
        B("instance_destroy", {Real(water->id), Real(0)});
        for (CInstance* splash : game.InstancesOf("mizusibuki_maker"))
            B("instance_destroy", {Real(splash->id), Real(0)});
        Remove(e);
    }
}

} // namespace
