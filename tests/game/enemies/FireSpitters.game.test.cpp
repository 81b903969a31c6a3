// The fire-spitting walker NSenemy_0_004, its fire shot NSenemy_0_005 and
// the fire-spitting hover flier NSenemy_0_006 on the generated game: where
// and how a shot leaves its spitter, how it flies, whom it knocks which
// way, its trail of puffs and its burst on terrain.
#include <cmath>
#include <string>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

class FireSpitters : public EnemyTest {
protected:
    void PrepareEnemies() override {
        game.StandInAudio();
        game.LogCalls({"show_debug_message"});
    }
    void SetUp() override {
        EnemyTest::SetUp();
        if (!HasFatalFailure()) game.LogInstances();
    }
    // A shot as a creator makes it, with the test's tiles.
    CInstance* Shot(double x, double y, double dir) {
        CInstance* shot = Spawn(obj_NSenemy_0_005, x, y);
        Put(shot, "set_dir", dir);
        return shot;
    }
    // The instances of `object` created since the log was last cleared.
    std::vector<const GameHarness::InstanceRecord*> Made(const char* object) {
        std::vector<const GameHarness::InstanceRecord*> out;
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created && r.object == object) out.push_back(&r);
        return out;
    }
    void Clear() {
        for (const char* name : {"NSenemy_0_004", "NSenemy_0_005", "NSenemy_0_006", "total_effect_ob"})
            for (CInstance* i : game.InstancesOf(name))
                B("instance_destroy", {Real(i->id), Real(0)});
        game.Frame();
        game.instanceLog.clear();
    }
};

TEST_F(FireSpitters, TheWalkerSpitsFromItsMouthAlongTheSideItFaces) {
    struct Case {
        double facing, heroineDx;
        double shotX, dir;
    };
    for (const Case& c : {Case{1, -150, 976, -90}, Case{-1, 150, 1024, 90}}) {
        SCOPED_TRACE(c.facing);
        View(700, 300);
        Put(n.player, "depth", 10); // the walker then stands at depth 20
        PlayerAt(1000 + c.heroineDx, 500);
        CInstance* e = Spawn(obj_NSenemy_0_004, 1000, 500);
        game.Frame();
        Put(e, "attack_on", 1);
        Put(e, "attack_count", 44);
        Put(e, "dir", c.facing);
        Put(e, "image_xscale", c.facing);
        Put(e, "x", 1000);
        Put(e, "y", 500);
        game.instanceLog.clear();
        game.Frame();
        const std::vector<CInstance*> shots = game.InstancesOf("NSenemy_0_005");
        ASSERT_EQ(shots.size(), 1u);
        ASSERT_EQ(Made("NSenemy_0_005").size(), 1u);
        EXPECT_EQ(Made("NSenemy_0_005")[0]->x, c.shotX);
        EXPECT_EQ(Made("NSenemy_0_005")[0]->y, 489);
        EXPECT_EQ(Made("NSenemy_0_005")[0]->depth, 19);
        EXPECT_EQ(Of(shots[0], "set_dir"), c.dir);
        EXPECT_EQ(Of(shots[0], "set_speed"), 7) << "the shot's own speed";
        EXPECT_EQ(Of(n.scroll, "vertical_shake"), 5);
        Put(n.scroll, "vertical_shake", 0);
        Put(n.player, "depth", 100);
        Clear();
    }
}

TEST_F(FireSpitters, TheShotsSideIsFixedAtTheAttacksFirstStep) {
    View(0, 0);
    Floor(9, 10);
    PlayerAt(200, 256);
    CInstance* e = Spawn(obj_NSenemy_0_004, 320, 256);
    game.Frame();
    Put(e, "attack_on", 1);
    Put(e, "attack_count", 0);
    game.Frame();
    PlayerAt(440, 256); // she passes to its other side while it aims
    game.Frames(44);
    const std::vector<CInstance*> shots = game.InstancesOf("NSenemy_0_005");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(Of(shots[0], "set_dir"), -90) << "still to the left";
    game.Frames(45);
    EXPECT_EQ(Of(e, "attack_on"), 0) << "done at 90";
    EXPECT_EQ(Of(e, "sprite_index"), 511);
    EXPECT_GE(Of(e, "attack_interval"), 0);
    EXPECT_LE(Of(e, "attack_interval"), 200);
}

TEST_F(FireSpitters, AShotFliesAlongItsDirectionAndHandsTheHeroineItsSide) {
    struct Case {
        double dir;
        double dx, dy; // per step
        double knockback;
    };
    const Case cases[] = {{-90, -7, 0, 1}, {90, 7, 0, -1}, {0, 0, 7, 0}, {4, 0.48829, 6.98295, 0},
                          {5, 0.61009, 6.97336, -1}, {-5, -0.61009, 6.97336, 1}};
    View(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        CInstance* shot = Shot(320, 100, c.dir);
        for (int32_t step = 1; step <= 3; ++step) {
            game.Frame();
            EXPECT_NEAR(Of(shot, "x"), 320 + step * c.dx, 1e-4);
            EXPECT_NEAR(Of(shot, "y"), 100 + step * c.dy, 1e-4);
        }
        EXPECT_EQ(Of(shot, "knockback_dir"), c.knockback);
        EXPECT_EQ(Of(shot, "image_angle"), c.dir);
        EXPECT_EQ(Of(shot, "invincible"), 3) << "the weapons pass over it";
        EXPECT_EQ(Of(shot, "fire_atk"), 1);
        Clear();
    }
}

TEST_F(FireSpitters, PuffsComeEverySixthStepOrAfterTheCreatorsDelay) {
    struct Case {
        double start, spread;
        std::vector<int32_t> steps;
    };
    const Case cases[] = {{0, 0, {1, 7, 13, 19}}, {-40, 0, {41}}};
    View(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        CInstance* shot = Shot(0, 20, 90);
        Put(shot, "fire_random", c.start);
        Put(shot, "set_speed", 1); // stays in view
        std::vector<int32_t> puffs;
        game.instanceLog.clear();
        for (int32_t step = 1; step <= c.steps.back(); ++step) {
            game.Frame();
            for (const GameHarness::InstanceRecord& r : game.instanceLog)
                if (r.created && r.object == "total_effect_ob") puffs.push_back(step);
            game.instanceLog.clear();
        }
        EXPECT_EQ(puffs, c.steps);
        for (CInstance* puff : game.InstancesOf("total_effect_ob")) {
            EXPECT_EQ(Of(puff, "sprite_index"), 433);
            EXPECT_EQ(std::abs(Of(puff, "image_xscale")), 1);
        }
        Clear();
    }
}

TEST_F(FireSpitters, AShotBornInAWallBurstsOnlyAfterItsOriginWasOnceClear) {
    View(0, 0);
    const double tiles = MakeTiles(20, 10);
    m_tiles = tiles;
    for (int32_t r = 0; r < 10; ++r) {
        SetTile(tiles, 2, r, 1); // x 64 to 95: the wall it is born in
        SetTile(tiles, 5, r, 1); // x 160 to 191: the next one
    }
    CInstance* shot = Shot(66, 100, 90);
    Put(shot, "fire_random", -100); // no puffs to tell apart
    int32_t gone = 0;
    for (int32_t step = 1; step <= 20 && gone == 0; ++step) {
        game.Frame();
        if (game.InstancesOf("NSenemy_0_005").empty()) gone = step;
    }
    // x 73, 80, 87, 94 in the first wall; 101 ... 157 clear; 164 in the next.
    EXPECT_EQ(gone, 14);
    const auto bursts = Made("total_effect_ob");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0]->x, 164, 24);
}

// Charged and nearly still across, the flier spits only with its mouth clear
// of the collision layer: inside a wall it keeps hovering.
TEST_F(FireSpitters, TheFlierSpitsOnlyWithItsMouthClearOfTheWalls) {
    struct Case {
        int32_t solidFrom; // solid rows from here to row 9 (32 pixels a row)
        double attack;
    };
    for (const Case& c : {Case{9, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.solidFrom);
        View(0, 0);
        Floor(c.solidFrom, 9);
        PlayerAt(480, 300);
        CInstance* e = Spawn(obj_NSenemy_0_006, 320, 150);
        game.Frame();
        Put(e, "attack", 0);
        Put(e, "attack_count", 200);
        Put(e, "move_x", 0);
        game.Frame();
        EXPECT_EQ(Of(e, "attack"), c.attack);
        Clear();
    }
}

TEST_F(FireSpitters, TheFliersAimIsClampedToItsSideNumerically) {
    struct Case {
        double facing;
        double aim; // the aim before the clamp, in the shots' degrees
        double dir;
    };
    // The aim from the mouth to a point 36 above her, turned by 90:
    // straight below gives 360, which facing right clamps to 90.
    const Case cases[] = {{1, 10, 270}, {1, 350, 330}, {-1, 200, 90}, {-1, 10, 30}, {-1, 360, 90}, {1, 300, 300}};
    View(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.facing) + " " + std::to_string(c.aim));
        CInstance* e = Spawn(obj_NSenemy_0_006, 320, 150);
        game.Frame();
        Put(e, "attack", 1);
        Put(e, "attack_count", 49);
        Put(e, "image_xscale", c.facing);
        Put(e, "x", 320);
        Put(e, "y", 150);
        const double mx = 320 - 23 * c.facing, my = 146;
        // A point 200 pixels away along the aim (0 down, 90 right).
        const double rad = c.aim * 3.14159265358979 / 180;
        const double across = c.aim == 360 ? 0 : 200 * std::sin(rad);
        PlayerAt(mx + across, my + 200 * std::cos(rad) + 36);
        game.calls.clear();
        game.Frame();
        const std::vector<CInstance*> shots = game.InstancesOf("NSenemy_0_005");
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NEAR(Of(shots[0], "set_dir"), c.dir, 1e-3);
        ASSERT_EQ(Calls("show_debug_message").size(), 1u) << "the unclamped aim";
        EXPECT_NEAR(Num(game.calls[0].args[0]), c.aim, 1e-3);
        EXPECT_EQ(Made("NSenemy_0_005").back()->x, mx);
        EXPECT_EQ(Made("NSenemy_0_005").back()->y, my);
        EXPECT_EQ(Made("NSenemy_0_005").back()->depth, -1);
        Clear();
    }
}

} // namespace
