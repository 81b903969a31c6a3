// The warping shooter NSenemy_0_150 on the generated game: its first
// attack is a warp, its shot follows ten steps after the warp, the warp's
// unhittable and undrawn spans, the shot's muzzle, aim and damage, the
// warp target held inside the view, and the hidden travel stopped by a
// wall or a drop. The straight shot it fires is held inert.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/system/game_values.h"

namespace {

using vsl::Real;

constexpr double kFloorTop = 288, kRestY = kFloorTop - 32;

// Is the logged draw_sprite_ext drawn at the scales 0 and 0?
bool ScaledToNothing(const std::string& call) {
    // Cuts the text after the bracket at each comma. The last argument has no comma behind it and
    // is left out, which does not matter here: the two scales are at indexes 4 and 5 of nine
    // arguments.
    std::vector<std::string> args;
    size_t from = call.find('(') + 1;
    for (size_t comma; (comma = call.find(',', from)) != std::string::npos; from = comma + 1)
        args.push_back(call.substr(from, comma - from));
    return args.size() >= 6 && std::stod(args[4]) == 0 && std::stod(args[5]) == 0;
}

class WarpingShooter : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.Inert("NSenemy_0_093");
        game.LogCalls({"draw_sprite_ext"});
    }
    // The steps until `done` holds (at most `limit`); answers the step, or 0.
    template <typename Done> int32_t Until(Done done, int32_t limit) {
        // The condition is tested after each frame, so the earliest answer is 1 and 0 can only
        // mean that the limit ran out.
        for (int32_t step = 1; step <= limit; ++step) {
            game.Frame();
            if (done()) return step;
        }
        return 0;
    }
};

TEST_F(WarpingShooter, WarpsFirstThenShootsTenStepsAfterTheWarpEnds) {
    Floor(9, 10);
    CInstance* e = Spawn(obj_NSenemy_0_150, 320, kRestY);
    PlayerAt(320 - 256, kRestY); // at its distance: no walk
    const double wait = 150 + Of(e, "system_random");
    game.LogInstances({"set_dir", "enemy_atk"});
    std::vector<double> hittable, figure;
    int32_t warpStart = 0, warpEnd = 0, shotStart = 0;
    size_t mark = 0;
    for (int32_t step = 1; step <= 400 && shotStart == 0; ++step) {
        // Read before the frame, so that a change from 0 to 1 marks an attack's first step: the
        // first such change is the warp, the second the shot.
        const double before = Of(e, "attack_on");
        game.calls.clear();
        game.Frame();
        const double count = Of(e, "attack_count");
        if (before == 0 && Of(e, "attack_on") == 1) {
            if (warpStart == 0) {
                warpStart = step;
                EXPECT_EQ(Of(e, "attack_number"), 1);
            } else {
                shotStart = step;
                EXPECT_EQ(Of(e, "attack_number"), 0);
                mark = game.instanceLog.size();
            }
        }
        // Set before the spans are gathered, so the step that ends the warp adds nothing to them.
        if (warpStart != 0 && warpEnd == 0 && Of(e, "attack_on") == 0) warpEnd = step;
        if (warpStart != 0 && warpEnd == 0) {
            if (Of(e, "invincible") == 2) hittable.push_back(count);
            for (const std::string& call : Calls("draw_sprite_ext"))
                if (call.rfind("draw_sprite_ext(746,", 0) == 0 && ScaledToNothing(call))
                    figure.push_back(count);
        }
    }
    EXPECT_EQ(warpStart, wait) << "150 steps and the random part after it became active";
    // The starting step already brings attack_count to 1, so the step 119 later is the warp's
    // 120th.
    EXPECT_EQ(warpEnd - warpStart, 119);
    ASSERT_FALSE(hittable.empty());
    EXPECT_EQ(hittable.front(), 60);
    EXPECT_EQ(hittable.back(), 109);
    // 60 to 109 holds exactly 50 whole counts, so with one entry a step the span has no gap.
    EXPECT_EQ(hittable.size(), 50u);
    ASSERT_FALSE(figure.empty());
    EXPECT_EQ(figure.front(), 80) << "the figure has shrunk to nothing";
    EXPECT_EQ(figure.back(), 90);
    EXPECT_EQ(shotStart - warpEnd, 10);
    // The shot at 40, from 25 ahead and 18 up, at the point 32 above her.
    const int32_t fired = Until([&] { return !game.InstancesOf("NSenemy_0_093").empty(); }, 60);
    // The attack's first step has brought the count to 1; 39 more frames bring it to 40.
    EXPECT_EQ(fired, 39);
    std::vector<GameHarness::InstanceRecord> made;
    for (const GameHarness::InstanceRecord& r : LogSince(mark))
        if (r.created && r.object == "NSenemy_0_093") made.push_back(r);
    ASSERT_EQ(made.size(), 1u);
    const double facing = Of(e, "image_xscale");
    // An image_xscale of 1 means facing left, so subtracting puts the muzzle ahead on either side.
    const double mx = Of(e, "x") - 25 * facing, my = Of(e, "y") - 18;
    EXPECT_EQ(made[0].x, mx);
    EXPECT_EQ(made[0].y, my);
    EXPECT_EQ(made[0].depth, Of(e, "depth") - 1);
    // The shot's set_dir is 90 more than point_direction: a target straight to the left, at 180,
    // gives 270.
    const double aim = Num(B("point_direction",
                             {Real(mx), Real(my), Real(Of(n.player, "_x")), Real(Of(n.player, "_y") - 32)})) +
                       90;
    CInstance* shot = game.InstancesOf("NSenemy_0_093")[0];
    EXPECT_EQ(Of(shot, "set_dir"), aim);
    EXPECT_EQ(Of(shot, "enemy_atk"), 33);
}

TEST_F(WarpingShooter, NoAttackStartsWithHerFarAboveAndTheClockRestarts) {
    Floor(9, 10);
    CInstance* e = Spawn(obj_NSenemy_0_150, 320, kRestY);
    PlayerAt(320 - 256, kRestY - 128 + 32); // her middle exactly 128 above
    // The next frame ends the cycle at 150 plus the random part, with her exactly on the bound,
    // which already counts as outside.
    Put(e, "system_count", 149 + Of(e, "system_random"));
    game.Frame();
    EXPECT_EQ(Of(e, "attack_on"), 0);
    EXPECT_EQ(Of(e, "system_count"), 0);
}

TEST_F(WarpingShooter, AtHalfSpeedItsClocksTakeTwiceTheSteps) {
    Floor(9, 10);
    CInstance* e = Spawn(obj_NSenemy_0_150, 320, kRestY);
    PlayerAt(320 - 256, kRestY);
    game.SetGlobal("slow_speed", Real(0.5));
    // At 0.5 a step the clock goes from 149 to 149.5 and then to 150, each plus the random part.
    Put(e, "system_count", 149 + Of(e, "system_random"));
    game.Frame();
    EXPECT_EQ(Of(e, "attack_on"), 0);
    game.Frame();
    ASSERT_EQ(Of(e, "attack_on"), 1) << "the last scaled step of the cycle took two";
    EXPECT_EQ(Of(e, "attack_count"), 0.5);
    // The starting step gave 0.5 and these 118 add 59, so the count is 59.5; the next frame
    // reaches 60.
    game.Frames(118);
    EXPECT_EQ(Of(e, "warp_on"), 0);
    game.Frame();
    EXPECT_EQ(Of(e, "warp_on"), 1) << "vanished at 60, 120 steps in";
    game.SetGlobal("slow_speed", Real(1));
}

TEST_F(WarpingShooter, TheWarpTargetStaysInsideTheViewAndTheHiddenBodyStopsAtWallsAndDrops) {
    struct Case {
        const char* name;
        double heroineX;
        double target;
        int32_t obstacle; // 0 none, 1 a wall, 2 a drop from column 15 (x 480) on
    };
    // The view spans 0 to 640 and the target is held 16 inside it, hence 16 and 624.
    const Case cases[] = {
        {"left edge", 60, 16, 0}, {"right edge", 600, 624, 0}, {"wall", 600, 624, 1}, {"drop", 600, 624, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double tiles = Floor(9, 10);
        // Column 15 begins at x 480. The wall fills it from row 0 to row 10; the drop empties both
        // floor rows from there to column 39.
        for (int32_t column = 15; column < 40; ++column)
            for (int32_t row = 0; row <= 10; ++row) {
                if (c.obstacle == 1 && column == 15) SetTile(tiles, column, row, 1);
                if (c.obstacle == 2 && row >= 9) SetTile(tiles, column, row, 0);
            }
        CInstance* e = Spawn(obj_NSenemy_0_150, 320, kRestY);
        PlayerAt(c.heroineX, kRestY);
        Put(e, "system_count", 149 + Of(e, "system_random"));
        game.Frame();
        ASSERT_EQ(Of(e, "attack_on"), 1);
        // The starting step counted as 1, so 59 more reach 60, where the walker vanishes.
        game.Frames(59);
        ASSERT_EQ(Of(e, "attack_count"), 60);
        EXPECT_EQ(Of(e, "warp_pos"), c.target);
        const double vanished = Of(e, "x");
        // These bring the count to 89; the hidden travel shows in x only at 90, all at once.
        game.Frames(29);
        EXPECT_EQ(Of(e, "x"), vanished) << "x stays where it vanished";
        game.Frame();
        const double x = Of(e, "x");
        // Either target lies 304 from the start at 320, so the walker comes out at 20 or 620, 4
        // short of it.
        if (c.obstacle == 0) {
            EXPECT_EQ(std::fabs(x - 320), 300) << "10 a step for 30 steps falls short of the target";
        } else {
            // Beyond 400 proves that it did travel; below 472 proves that it stopped more than 8
            // pixels before column 15.
            EXPECT_GT(x, 400);
            EXPECT_LT(x, 480 - 8) << "held before the wall or the drop";
        }
        B("instance_destroy", {Real(e->id), Real(0)});
        game.Frame();
    }
}

} // namespace
