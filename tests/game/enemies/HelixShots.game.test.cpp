// The two shots of the station-keeping flier on the generated game: the
// straight shot NSenemy_0_158a at 10 pixels a step scaled by slow motion,
// level at +-90, held by the time stop, bursting on terrain once out of
// its own; the orbiting shot NSenemy_0_158b slowing only its travel, its
// orbit in height and depth, its tint (light blue at the far point, white
// at the near one) and its trail drawn every second point, oldest first.
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

// Flies the two kinds of shot and compares place, depth, tint and drawing with worked values after
// a few steps. The tests write set_dir, and rot where the orbit matters, right after the spawn, so
// the first frame already uses them. Slow motion comes in through the global slow_speed, which the
// fixture puts back to 1 after each test. Both colours are packed with red in the lowest byte,
// then green, then blue.
constexpr double kLightBlue = 123 + 166 * 256 + 255 * 65536, kWhite = 16777215;

class HelixShots : public EnemyTest {
protected:
    void PrepareEnemies() override { game.LogCalls({"draw_sprite_ext", "draw_self"}); }
    // Runs after a failed assertion too, so a test that stops at factor 0.5 leaves no slowed
    // global behind.
    void TearDown() override {
        game.SetGlobal("slow_speed", Real(1));
        EnemyTest::TearDown();
    }
};

TEST_F(HelixShots, TheStraightShotFliesTenTimesTheSlowMotionFactorLevelAtNinety) {
    struct Case {
        double dir, slow;
        double dx, dy;
    };
    // The direction counts from straight down: 0 moves along +y, 90 along +x and -90 along -x. Two
    // frames at factor 0.5 give 320 + 2 * 5 = 330.
    for (const Case& c : {Case{90, 1, 10, 0}, Case{-90, 1, -10, 0}, Case{90, 0.5, 5, 0}, Case{0, 1, 0, 10}}) {
        SCOPED_TRACE(std::to_string(c.dir) + " " + std::to_string(c.slow));
        game.SetGlobal("slow_speed", Real(c.slow));
        CInstance* shot = Spawn(obj_NSenemy_0_158a, 320, 150);
        Put(shot, "set_dir", c.dir);
        game.Frame();
        game.Frame();
        EXPECT_NEAR(Of(shot, "x"), 320 + 2 * c.dx, 1e-4);
        EXPECT_EQ(Of(shot, "y"), 150 + 2 * c.dy) << "exactly level at +-90";
        EXPECT_EQ(Of(shot, "image_index"), 0);
        // The 0 keeps GameMaker from running the Destroy event, so a case ends without that
        // event's effects.
        B("instance_destroy", {Real(shot->id), Real(0)});
    }
}

TEST_F(HelixShots, TheStraightShotHangsInATimeStopAndBurstsOnTerrainOnceOutOfItsOwn) {
    const double tiles = Floor(9, 10);
    for (int32_t row = 0; row <= 10; ++row) {
        SetTile(tiles, 10, row, 1); // x 320 to 351: it starts inside
        SetTile(tiles, 14, row, 1); // x 448 to 479
    }
    CInstance* shot = Spawn(obj_NSenemy_0_158a, 330, 150);
    Put(shot, "set_dir", 90);
    Put(n.player, "pause", 1);
    game.Frames(3);
    EXPECT_EQ(Of(shot, "x"), 330);
    EXPECT_EQ(Of(shot, "first_count"), 0);
    Put(n.player, "pause", 0);
    game.LogInstances({"sprite_index", "image_xscale"});
    const size_t mark = game.instanceLog.size();
    // The id is kept because the shot is destroyed during the loop, after which its pointer must
    // not be read.
    const int32_t id = shot->id;
    for (int32_t i = 0; i < 20 && game.Find(id) != nullptr; ++i)
        game.Frame();
    ASSERT_EQ(game.Find(id), nullptr);
    std::vector<GameHarness::InstanceRecord> bursts;
    for (const GameHarness::InstanceRecord& r : LogSince(mark))
        if (r.created && r.object == "total_effect_ob") bursts.push_back(r);
    ASSERT_EQ(bursts.size(), 1u) << "not in the wall it started in";
    // From 330 at 10 a step it leaves its first column at 360 and is first inside the second, 448
    // to 479, at 450: twelve steps, within the loop's 20.
    EXPECT_EQ(bursts[0].x, 450);
    EXPECT_EQ(bursts[0].depth, 500 - 20);
    EXPECT_EQ(bursts[0].values, (std::vector<std::string>{"sprite_index=423", "image_xscale=0.5"}));
}

TEST_F(HelixShots, TheOrbitingShotSlowsOnlyItsTravelAndTintsByItsOrbit) {
    for (double slow : {1.0, 0.5}) {
        SCOPED_TRACE(slow);
        game.SetGlobal("slow_speed", Real(slow));
        CInstance* shot = Spawn(obj_NSenemy_0_158b, 320, 150);
        Put(shot, "set_dir", 90);
        // The orbit gains 6 a step at either factor: 84 becomes 90, the far point, and further
        // down 264 becomes 270, the near one.
        Put(shot, "rot", 84);
        game.Frame();
        EXPECT_NEAR(Of(shot, "x"), 320 + 7 * slow, 1e-4);
        EXPECT_EQ(Of(shot, "rot"), 90) << "the orbit at its own rate";
        EXPECT_EQ(Of(shot, "angle"), 15);
        EXPECT_NEAR(Of(shot, "y"), 150, 1e-4) << "at the far point, level";
        EXPECT_EQ(Of(shot, "depth"), 500 + 20);
        EXPECT_EQ(Of(shot, "image_blend"), kLightBlue);
        Put(shot, "rot", 264);
        game.Frame();
        EXPECT_EQ(Of(shot, "depth"), 500 - 20);
        EXPECT_EQ(Of(shot, "image_blend"), kWhite) << "white on the near half";
        EXPECT_EQ(game::ArrayLength(game.Get(shot, "afterarray_x")), 2);
        B("instance_destroy", {Real(shot->id), Real(0)});
    }
}

TEST_F(HelixShots, TheOrbitingShotsTrailIsDrawnEverySecondPointOldestFirstThenTheShot) {
    CInstance* shot = Spawn(obj_NSenemy_0_158b, 320, 150);
    Put(shot, "set_dir", 90);
    std::vector<size_t> copies;
    for (int32_t step = 1; step <= 25; ++step) {
        game.calls.clear();
        game.Frame();
        std::vector<std::string> draws = Calls("draw_sprite_ext");
        copies.push_back(draws.size());
        if (step == 3) {
            ASSERT_EQ(draws.size(), 2u) << "points 2 and 0";
            EXPECT_EQ(draws[0].rfind("draw_sprite_ext(768,1,", 0), 0u);
            EXPECT_NE(draws[0].find(",0.8)"), std::string::npos) << "the older one fainter";
            EXPECT_NE(draws[1].find(",1)"), std::string::npos);
        }
        EXPECT_EQ(Calls("draw_self").size(), 1u);
    }
    EXPECT_EQ(copies[1], 1u) << "two points: the older one";
    // Drawing starts at the oldest point and takes every second one: 3 points give 2 copies and 21
    // give 11. Without the limit, the 25 points of step 25 would give 13.
    EXPECT_EQ(copies[24], 11u) << "21 points kept";
}

} // namespace
