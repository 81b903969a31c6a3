// The fire-spraying flier NSenemy_0_159 on the generated game: a burst of
// 300 steps firing 16 shots (held inert) at burst steps 50 + 16n along the
// down-and-up sweep, each with a shake of 3, sound 148 and 35 damage, none
// after its death (but the one due in the death step); and no burst while
// it moves sideways at 4 or more or with its muzzle in a wall.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

class FireSprayer : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.Inert("NSenemy_0_005");
    }
    // Runs a burst from its start for `steps` steps; answers the burst
    // steps that fired, killing it before step `killAt` (0: never).
    std::vector<double> Burst(CInstance* e, int32_t steps, int32_t killAt, std::vector<double>* dirs) {
        game.LogInstances({"set_dir", "enemy_atk", "random_r"});
        std::vector<double> fired;
        const int32_t id = e->id;
        for (int32_t step = 1; step <= steps && game.Find(id) != nullptr; ++step) {
            if (step == killAt) Put(e, "enemy_hp", 0);
            Put(n.scroll, "vertical_shake", 0);
            game.calls.clear();
            const size_t mark = game.instanceLog.size();
            game.Frame();
            for (const GameHarness::InstanceRecord& r : LogSince(mark)) {
                if (!r.created || r.object != "NSenemy_0_005") continue;
                fired.push_back(step);
                EXPECT_EQ(Of(n.scroll, "vertical_shake"), 3);
                EXPECT_EQ(Calls("audio_play_sound"),
                          (std::vector<std::string>{"audio_play_sound(148,10,0)"}));
                EXPECT_EQ(r.depth, -1);
            }
        }
        for (CInstance* shot : game.InstancesOf("NSenemy_0_005")) {
            EXPECT_EQ(Of(shot, "enemy_atk"), 35);
            EXPECT_EQ(Of(shot, "random_r"), 60);
            if (dirs != nullptr) dirs->push_back(Of(shot, "set_dir"));
        }
        return fired;
    }
};

TEST_F(FireSprayer, ABurstFiresSixteenShotsSixteenStepsApartAlongItsSweep) {
    CInstance* e = Spawn(obj_NSenemy_0_159, 320, 150);
    PlayerAt(480, 200);
    Put(e, "attack", 1);
    Put(e, "attack_count", 0);
    std::vector<double> dirs;
    const std::vector<double> fired = Burst(e, 300, 0, &dirs);
    ASSERT_EQ(fired.size(), 16u);
    for (size_t i = 0; i < fired.size(); ++i)
        EXPECT_EQ(fired[i], 50 + 16 * static_cast<double>(i));
    EXPECT_EQ(Of(e, "attack"), 0) << "over at 300";
    ASSERT_EQ(dirs.size(), 16u);
    for (size_t i = 0; i < dirs.size(); ++i)
        EXPECT_NEAR(dirs[i], -90 + std::sin(30.0 * static_cast<double>(i) * M_PI / 180) * 20, 1e-4) << i;
}

TEST_F(FireSprayer, ItsDeathEndsTheBurstAfterTheShotDueInThatStep) {
    CInstance* e = Spawn(obj_NSenemy_0_159, 320, 150);
    PlayerAt(480, 200);
    Put(e, "attack", 1);
    Put(e, "attack_count", 0);
    const std::vector<double> fired = Burst(e, 300, 114, nullptr);
    EXPECT_EQ(fired, (std::vector<double>{50, 66, 82, 98, 114}));
}

TEST_F(FireSprayer, StartsNoBurstMovingSidewaysAtFourOrWithItsMuzzleInAWall) {
    struct Case {
        const char* name;
        double heroineX; // its station 160 to her left
        bool wall;
        bool bursts;
    };
    const Case cases[] = {{"still, clear", 480, false, true},
                          {"moving", 1200, false, false},
                          {"muzzle in a wall", 480, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double tiles = Floor(9, 10);
        if (c.wall) SetTile(tiles, 11, 4, 1); // x 352 to 383, y 128 to 159: the probe 16 right of the muzzle
        CInstance* e = Spawn(obj_NSenemy_0_159, 320, 150);
        PlayerAt(c.heroineX, 130);
        for (const char* still : {"x_span", "y_span", "random_r"})
            Put(e, still, 0);
        Put(e, "attack_count", 200);
        if (!c.bursts && !c.wall) Put(e, "move_x", 5);
        game.Frame();
        EXPECT_EQ(Of(e, "attack"), c.bursts ? 1 : 0);
        EXPECT_EQ(Of(e, "image_xscale"), -1) << "facing her on its right";
        B("instance_destroy", {Real(e->id), Real(0)});
        game.Frame();
    }
}

} // namespace
