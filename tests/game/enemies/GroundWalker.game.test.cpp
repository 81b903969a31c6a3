// The ground walker NSenemy_0_001 on the generated game: its walks away
// from and towards the heroine, the attack rhythm inside its reach, the
// ledge and the wall that hold it, and its fall onto the floor.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

// The floor's top (row 9): a walker rests with its origin 32 above it.
constexpr double kFloorTop = 288, kRestY = kFloorTop - 32;

class GroundWalker : public EnemyTest {
protected:
    void PrepareEnemies() override { game.StandInAudio(); }
    // Runs frames until the walker starts a walk (at most `limit`); answers
    // the frame it started in, counted from 1, or 0.
    int32_t UntilWalk(CInstance* e, int32_t limit) {
        for (int32_t step = 1; step <= limit; ++step) {
            game.Frame();
            if (Of(e, "right_move") == 1 || Of(e, "left_move") == 1) return step;
        }
        return 0;
    }
};

TEST_F(GroundWalker, WalksAwayFromAHeroineTooCloseAndTowardsOneTooFar) {
    struct Case {
        double heroineDx;
        double dir;
    };
    for (const Case& c : {Case{-50, 1}, Case{80, -1}}) {
        SCOPED_TRACE(c.heroineDx);
        Floor(9, 10);
        CInstance* e = Spawn(obj_NSenemy_0_001, 320, kRestY);
        PlayerAt(320 + c.heroineDx, kRestY);
        const double wait = 30 + Of(e, "system_random");
        const double before = Of(e, "x");
        const int32_t start = UntilWalk(e, 60);
        EXPECT_EQ(start, wait) << "the first decision ends the first wait";
        EXPECT_EQ(Of(e, "right_move"), 1);
        EXPECT_EQ(Of(e, "left_move"), 0);
        int32_t steps = 1;
        while (Of(e, "right_move") == 1 && steps < 100) {
            game.Frame();
            ++steps;
        }
        EXPECT_EQ(steps, 61);
        EXPECT_EQ(Of(e, "x") - before, 122) << "2 pixels a step";
        EXPECT_EQ(Of(e, "image_xscale"), c.dir);
        EXPECT_EQ(Of(e, "sprite_index"), 476) << "standing again";
        B("instance_destroy", {Real(e->id), Real(0)});
    }
}

TEST_F(GroundWalker, AttacksEverySeventyFiveStepsWhileTheHeroineStaysInReach) {
    Floor(9, 10);
    CInstance* e = Spawn(obj_NSenemy_0_001, 320, kRestY);
    PlayerAt(320 - 64, kRestY - 20); // inside 96 x 48, no walk at exactly 64
    std::vector<int32_t> starts, strikes, sounds;
    for (int32_t step = 1; step <= 360; ++step) {
        const double before = Of(e, "attack_on");
        game.calls.clear();
        game.Frame();
        if (before == 0 && Of(e, "attack_on") == 1) starts.push_back(step);
        if (Of(e, "sprite_index") == 478 && Of(e, "attack_count") == 40) strikes.push_back(step);
        for (const std::string& call : Calls("audio_play_sound"))
            if (call == "audio_play_sound(22,10,0)") sounds.push_back(step);
    }
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts[0], 100 + Of(e, "system_random")) << "the first wait: 100 steps and the random part";
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ(starts[i] - starts[i - 1], 75);
    EXPECT_GE(starts.size(), 3u);
    ASSERT_GE(sounds.size(), 3u);
    ASSERT_LE(sounds.size(), starts.size());
    ASSERT_LE(strikes.size(), starts.size());
    for (size_t i = 0; i < sounds.size(); ++i) {
        EXPECT_EQ(sounds[i] - starts[i], 41) << "the strike's sound at its 42nd step";
        EXPECT_EQ(strikes[i] - starts[i], 39) << "the strike pose at its 40th step";
    }
    EXPECT_EQ(Of(e, "x"), 320) << "no walk at exactly 64 pixels";
    EXPECT_EQ(Of(e, "image_xscale"), 1) << "facing her, to its left";
}

TEST_F(GroundWalker, AtALedgeOrAgainstAWallTheWalkRunsItsCourseWithoutMoving) {
    for (const char* what : {"ledge", "wall"}) {
        SCOPED_TRACE(what);
        const double tiles = MakeTiles(40, 11);
        m_tiles = tiles;
        // Ground under columns 0 to 10 (x < 352); the wall is column 12 (x
        // 384 to 415) from row 0 to the floor.
        const int32_t last = std::string(what) == "ledge" ? 10 : 39;
        for (int32_t c = 0; c <= last; ++c)
            for (int32_t r = 9; r <= 10; ++r)
                SetTile(tiles, c, r, 1);
        if (std::string(what) == "wall")
            for (int32_t r = 0; r <= 8; ++r)
                SetTile(tiles, 12, r, 1);
        // The ledge probe at x + 16 finds no ground from x = 336 on; the
        // wall probe at x + 8 finds the wall from x = 376 on.
        const double x = std::string(what) == "ledge" ? 336 : 374;
        CInstance* e = Spawn(obj_NSenemy_0_001, x, kRestY);
        PlayerAt(x + 80, kRestY);
        const int32_t start = UntilWalk(e, 60);
        ASSERT_GT(start, 0);
        const double at = Of(e, "x");
        int32_t steps = 1;
        while (Of(e, "right_move") == 1 && steps < 100) {
            game.Frame();
            ++steps;
            EXPECT_EQ(Of(e, "x"), at) << "step " << steps;
        }
        EXPECT_EQ(steps, 61) << "the walk's count runs all the same";
        EXPECT_EQ(Of(e, "y"), kRestY);
        B("instance_destroy", {Real(e->id), Real(0)});
        game.Frame();
    }
}

TEST_F(GroundWalker, FallsFasterBy037AStepUpTo814AndComesToRestOnAWholePixel) {
    Floor(9, 10);
    CInstance* e = Spawn(obj_NSenemy_0_001, 320, kRestY - 150);
    PlayerAt(320 - 64, kRestY - 400);
    double y = kRestY - 150;
    bool landed = false;
    for (int32_t step = 1; step <= 60 && !landed; ++step) {
        game.Frame();
        landed = Of(e, "gravity_C") == 0;
        if (landed) break;
        EXPECT_NEAR(Of(e, "gravity_C"), 0.37 * std::min(step, 22), 1e-9) << "step " << step;
        EXPECT_EQ(Of(e, "y"), std::nearbyint(Of(e, "y"))) << "a whole pixel, step " << step;
        EXPECT_GE(Of(e, "y"), y);
        y = Of(e, "y");
    }
    EXPECT_TRUE(landed);
    EXPECT_EQ(Of(e, "y"), kRestY) << "its foot line on the floor's top";
    game.Frames(5);
    EXPECT_EQ(Of(e, "y"), kRestY) << "at rest";
    EXPECT_EQ(Of(e, "gravity_C"), 0);
    EXPECT_NE(Num(game::RunScript(vsl_Script_TestCollision, e, e, Real(312), Real(kRestY + 31.5))), 1)
        << "the probes half a pixel up are clear of the floor";
}

} // namespace
