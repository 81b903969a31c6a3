// The large walker NSenemy_0_155 on the generated game: the charge and the
// leap zones and their strict bounds (the leap winning inside both), the
// heroine at exactly its distance only turning it, one sound request for a
// landing whose thud repeats through the hold, the charge held at a drop
// deeper than its probes, and the leap's drift beaten by the wall push.
#include <algorithm>
#include <string>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

constexpr double kFloorTop = 288, kRestY = kFloorTop - 64;

class LargeWalker : public EnemyTest {
protected:
    void PrepareEnemies() override { game.StandInAudio(); }
    // A walker standing on the floor at x, awake, its cycle ending in the
    // next step with her at (x + dx, its y + dy).
    CInstance* Ready(double x, double dx, double dy) {
        CInstance* e = Spawn(obj_NSenemy_0_155, x, kRestY);
        PlayerAt(-2000, kRestY);
        game.Frame();
        PlayerAt(x + dx, kRestY + dy);
        Put(e, "system_count", 149 + Of(e, "system_random"));
        return e;
    }
    void Clear() {
        for (const char* made : {"NSenemy_0_155", "sunabokori_ob", "smoke", "after_effect_enemy"})
            for (CInstance* i : game.InstancesOf(made))
                B("instance_destroy", {Real(i->id), Real(0)});
        game.Frame();
    }
};

TEST_F(LargeWalker, ChargesAtMiddleRangeAndLeapsCloseByWithStrictBounds) {
    struct Case {
        double dx, dy;
        double attack; // -1: none
    };
    const Case cases[] = {{319, 0, 1},   {320, 0, -1},  {-319, 63, 1}, {250, 64, -1}, {191, 95, 0},
                          {192, 95, -1}, {191, 96, -1}, {100, 0, 0},   {-100, -63, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.dy));
        Floor(9, 10);
        CInstance* e = Ready(320, c.dx, c.dy);
        game.Frame();
        EXPECT_EQ(Of(e, "attack_on"), c.attack >= 0 ? 1 : 0);
        if (c.attack >= 0) {
            EXPECT_EQ(Of(e, "attack_number"), c.attack);
        }
        EXPECT_EQ(Of(e, "system_count"), 0) << "a new cycle either way";
        Clear();
    }
}

TEST_F(LargeWalker, AHeroineAtExactlyItsDistanceOnlyTurnsIt) {
    for (double dx : {-16.0, 16.0}) {
        SCOPED_TRACE(dx);
        Floor(9, 10);
        CInstance* e = Spawn(obj_NSenemy_0_155, 320, kRestY);
        PlayerAt(320 + dx, kRestY);
        game.Frames(static_cast<int32_t>(30 + Of(e, "system_random")));
        EXPECT_EQ(Of(e, "right_move"), 0);
        EXPECT_EQ(Of(e, "left_move"), 0);
        EXPECT_EQ(Of(e, "dir"), dx < 0 ? 1 : -1);
        Clear();
    }
}

TEST_F(LargeWalker, ALandingRequestsItsSoundOnceWhileTheThudRepeatsThroughTheHold) {
    Floor(9, 10);
    CInstance* e = Ready(320, 100, 0);
    std::vector<int32_t> requests;
    int32_t thuds = 0, steps = 0, landed = 0;
    for (; steps < 200; ++steps) {
        Put(n.audio, "loop_audio_15", 0);
        game.calls.clear();
        game.Frame();
        if (Of(n.audio, "loop_audio_15") == 1) requests.push_back(steps);
        for (const std::string& call : Calls("audio_play_sound"))
            if (call == "audio_play_sound(2,10,0)") ++thuds;
        if (landed == 0 && Of(e, "landing_on") == 1) landed = steps;
        if (steps > 0 && Of(e, "attack_on") == 0) break;
    }
    ASSERT_GT(landed, 30) << "down after its 30th step";
    EXPECT_EQ(requests, (std::vector<int32_t>{landed}));
    EXPECT_GT(thuds, 1) << "on every step with ground under it";
    EXPECT_EQ(steps - landed, 29) << "a hold of 30 steps";
    EXPECT_EQ(Of(e, "sprite_index"), 747);
    EXPECT_EQ(Of(e, "x"), 320 + 3.5 * (landed - 13)) << "3.5 a step from the take-off through the landing";
}

TEST_F(LargeWalker, AChargeStandsAtADropDeeperThanItsProbes) {
    struct Case {
        const char* name;
        int32_t lowerRow; // the floor beyond x 640: -1 none, else its top row
        bool held;
    };
    for (const Case& c : {Case{"deep", -1, true}, Case{"64 deep", 11, false}}) {
        SCOPED_TRACE(c.name);
        const double tiles = Floor(9, 12);
        for (int32_t column = 20; column < 40; ++column)
            for (int32_t row = 9; row <= 12; ++row)
                SetTile(tiles, column, row, c.lowerRow >= 0 && row >= c.lowerRow ? 1 : 0);
        CInstance* e = Ready(320, 300, 0);
        game.Frame();
        ASSERT_EQ(Of(e, "attack_number"), 1);
        double farthest = 0;
        for (int32_t step = 0; step < 200 && Of(e, "attack_on") == 1; ++step) {
            game.Frame();
            farthest = std::max(farthest, Of(e, "x"));
        }
        if (c.held) {
            EXPECT_LT(farthest, 640 - 16 + 1) << "its probes 16 ahead stay over the floor";
            EXPECT_GT(farthest, 600);
        } else {
            EXPECT_GT(farthest, 680);
        }
        Clear();
    }
}

TEST_F(LargeWalker, TheWallPushOfFiveBeatsTheLeapsDriftOfThreeAndAHalf) {
    const double tiles = Floor(9, 10);
    for (int32_t row = 0; row <= 10; ++row)
        SetTile(tiles, 12, row, 1); // x 384 to 415
    CInstance* e = Ready(360, 40, 0);
    double farthest = 0;
    for (int32_t step = 0; step < 120 && (step == 0 || Of(e, "attack_on") == 1); ++step) {
        game.Frame();
        farthest = std::max(farthest, Of(e, "x"));
    }
    EXPECT_GT(farthest, 370) << "it drifted towards the wall";
    EXPECT_LT(farthest + 8, 384) << "and its side never entered it";
}

} // namespace
