// Enemy 091, the gunner flier of stage 2: its seeded resistance, the fan of
// five shots and its sweep, its aim held on its side, the probes that keep
// a volley from starting, and its sleep until seen (EnemyFixture.h).
#include <cmath>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

class GunnerFlier : public EnemyTest {
protected:
    void PrepareEnemies() override {
        for (const char* held : {"NSenemy_0_005", "after_effect_enemy"})
            game.Inert(held);
        game.LogInstances({"set_dir", "enemy_atk"});
    }

public:
    // A gunner ready for its volley: awake, still, turned left or right.
    CInstance* Ready(double x, double y, double facing) {
        CInstance* g = Spawn(obj_NSenemy_0_091, x, y);
        Put(g, "frame_on", 1);
        Put(g, "attack_count", 149);
        Put(g, "image_xscale", facing);
        return g;
    }
    // A shot made since the log's entry `from`.
    bool MadeShot(size_t from) {
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            if (r.created && r.object == "NSenemy_0_005") return true;
        return false;
    }
};

TEST_F(GunnerFlier, ItsSecondResistanceFollowsWhereItWasPlaced) {
    const struct { double x, y, second; } kCases[] = {{960, 2312, 3}, {5440, 3056, 4}, {4800, 3048, 5}};
    for (const auto& c : kCases) {
        CInstance* g = Spawn(obj_NSenemy_0_091, c.x, c.y);
        EXPECT_EQ(Of(g, "attri_array", 1), c.second) << c.x;
        B("instance_destroy", {Real(g->id)});
    }
}

TEST_F(GunnerFlier, TurnedLeftWithHerStraightBelowItFiresFiveShotsFrom330Unwrapped) {
    // Muzzle at (x - 23, y - 4) facing left: her aim point straight below it.
    CInstance* g = Spawn(obj_NSenemy_0_091, 323, 104);
    Put(g, "frame_on", 1);
    Put(g, "attack", 1);
    Put(g, "attack_count", 0);
    Put(g, "image_xscale", 1);
    Put(g, "huwahuwa_round", 0);
    PlayerAt(300, 300);
    std::vector<int32_t> steps;
    std::vector<double> dirs;
    for (int32_t n = 1; n <= 90; ++n) {
        // Her place kept under the muzzle, which trembles from step 20.
        PlayerAt(Of(g, "x") - 23, 300);
        const double before = Of(g, "attack_dir");
        const size_t mark = game.instanceLog.size();
        game.Frame();
        if (MadeShot(mark)) {
            steps.push_back(n);
            dirs.push_back(before);
        }
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{69, 74, 79, 84, 89}));
    EXPECT_EQ(dirs, (std::vector<double>{330, 340, 350, 360, 370}));
    EXPECT_EQ(Of(g, "attack"), 0);
}

TEST_F(GunnerFlier, APointBelowRightOfOrAboveTheProbeCentreKeepsAVolleyFromStartingOneLeftDoesNot) {
    // Turned right (image_xscale -1): the probe centre is (x + 26, y + 3).
    const struct {
        const char* name;
        double dx, dy;
        bool starts;
    } kCases[] = {{"free", 0, 0, true},
                  {"below", 0, 16, false},
                  {"right", 16, 0, false},
                  {"above", 0, -16, false},
                  {"left", -16, 0, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const double tiles = MakeTiles(40, 30);
        const double px = 200 + 26 + c.dx, py = 200 + 3 + c.dy;
        if (c.dx != 0 || c.dy != 0)
            SetTile(tiles, static_cast<int32_t>(px / 32), static_cast<int32_t>(py / 32), 1);
        m_tiles = tiles;
        PlayerAt(600, 300);
        CInstance* g = Ready(200, 200, -1);
        Put(g, "move_x", 0);
        Put(g, "temp_x", 200);
        Put(g, "temp_y", 200);
        game.Frame();
        EXPECT_EQ(Of(g, "attack"), c.starts ? 1 : 0);
        B("instance_destroy", {Real(g->id)});
    }
}

TEST_F(GunnerFlier, NoVolleyWhileItRacesAcross) {
    PlayerAt(-2000, 300);
    CInstance* g = Ready(320, 100, 1);
    Put(g, "move_x", -4.5);
    game.Frame();
    EXPECT_EQ(Of(g, "attack"), 0);
    EXPECT_GE(Of(g, "attack_count"), 150);
}

TEST_F(GunnerFlier, AsleepUntilItHasBeenInsideTheView) {
    PlayerAt(320, 300);
    CInstance* g = Spawn(obj_NSenemy_0_091, 700, 100);
    const double count = Of(g, "attack_count");
    game.Frames(30);
    EXPECT_EQ(Of(g, "x"), 700);
    EXPECT_EQ(Of(g, "attack_count"), count);
    View(400, 0);
    game.Frame();
    View(0, 0);
    game.Frames(5);
    EXPECT_EQ(Of(g, "frame_on"), 1) << "awake anywhere in the wide area once seen";
    EXPECT_NE(Of(g, "x"), 700);
}

} // namespace
