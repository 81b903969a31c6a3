// The hovering shooter NSenemy_0_007 and its bullet NSenemy_0_008 on the
// generated game: the attack rhythm from its charge, the aim and its clamp,
// the muzzle flash, the resistance fixed by its spawn point, the orbs
// before it wakes, and the bullet's flight, wall grace and holds.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "EnemyFixture.h"

namespace {

using vsl::Real;

class HoveringShooter : public EnemyTest {
protected:
    // Both draw functions are logged because the orb test reads the drawing order from the
    // sequence of these calls.
    void PrepareEnemies() override {
        game.StandInAudio();
        game.LogCalls({"draw_sprite", "draw_sprite_ext"});
    }
    // A fatal failure in the base set-up ends only that function, so it has to be tested here
    // before the game is touched again. From here on each creation lands in instanceLog, which
    // Made searches.
    void SetUp() override {
        EnemyTest::SetUp();
        if (!HasFatalFailure()) game.LogInstances();
    }
    // Ends a case. The frame runs before the log is emptied, so whatever it records goes too and
    // Made can't find a bullet of the case before.
    void Clear() {
        for (const char* name : {"NSenemy_0_007", "NSenemy_0_008", "total_effect_ob"})
            for (CInstance* i : game.InstancesOf(name))
                B("instance_destroy", {Real(i->id), Real(0)});
        game.Frame();
        game.instanceLog.clear();
    }
    // The first creation of that object since the log was last emptied, or null. The pointer aims
    // into the log, so it is of no use once the log has been cleared.
    const GameHarness::InstanceRecord* Made(const char* object) {
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created && r.object == object) return &r;
        return nullptr;
    }
};

TEST_F(HoveringShooter, TheChargeSetsWhenItAttacksAndTheShotLeaves40StepsLater) {
    struct Case {
        double charge;
        int32_t attack, shot;
    };
    // Both charges meet the attack at 150: -200 + 350 and 100 + 50. The shot follows 40 steps
    // later, at 390 and 90.
    for (const Case& c : {Case{-200, 350, 390}, Case{100, 50, 90}}) {
        SCOPED_TRACE(c.charge);
        View(0, 0);
        PlayerAt(400 - 160, 150 + 80); // it hovers about its spawn point
        CInstance* e = Spawn(obj_NSenemy_0_007, 400, 150);
        Put(e, "attack_count", c.charge);
        int32_t attack = 0, shot = 0;
        game.instanceLog.clear();
        // The loop ends at the expected step, so a shot that comes late leaves shot at 0 and
        // fails, while an early one is caught by its own step number.
        for (int32_t step = 1; step <= c.shot && shot == 0; ++step) {
            game.Frame();
            if (attack == 0 && Of(e, "attack") == 1) attack = step;
            if (Made("NSenemy_0_008") != nullptr) shot = step;
        }
        EXPECT_EQ(attack, c.attack);
        EXPECT_EQ(shot, c.shot);
        Clear();
    }
}

TEST_F(HoveringShooter, AimsForwardAndDownClampedToItsSideWithTheFlashTurnedAlong) {
    struct Case {
        double facing, dx, dy; // the aim point from the shooter
        double dir;
    };
    // Angles count from 0 straight down, with 90 towards plus x and 270 towards minus x; a facing
    // of 1 looks towards minus x. The aim is kept within 30 to 90 or 270 to 330. An aim of 10
    // across and 168 down is about 3.4 degrees and becomes 30; one up and to the left would be 225
    // and becomes 270.
    const Case cases[] = {{1, -100, 100, 315}, {-1, 100, 100, 45}, {-1, 10, 168, 30},
                          {1, -10, 168, 330},  {1, -100, 0, 270},  {-1, 100, 0, 90},
                          {1, -100, -100, 270}};
    View(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.facing) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        CInstance* e = Spawn(obj_NSenemy_0_007, 320, 150);
        game.Frame();
        Put(e, "attack", 1);
        // With the count at 39 the next frame is the 40th step of the attack, the one that shoots.
        Put(e, "attack_count", 39);
        Put(e, "image_xscale", c.facing);
        // The position is set again after the first frame, because the expected muzzle and angles
        // are worked out from exactly (320, 150).
        Put(e, "x", 320);
        Put(e, "y", 150);
        // The aim point lies 32 above her position, so 32 is added to make dy the height
        // difference to the aim itself: for dy 100 she stands at y 282 and is aimed at 250.
        PlayerAt(320 + c.dx, 150 + c.dy + 32);
        game.instanceLog.clear();
        game.Frame();
        const std::vector<CInstance*> shots = game.InstancesOf("NSenemy_0_008");
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NEAR(Of(shots[0], "set_dir"), c.dir, 1e-3);
        const GameHarness::InstanceRecord* made = Made("NSenemy_0_008");
        ASSERT_NE(made, nullptr);
        // The muzzle is 16 pixels towards the faced side and 7 below the middle: x 304 when facing
        // 1, 336 when facing -1.
        EXPECT_EQ(made->x, 320 - 16 * c.facing);
        EXPECT_EQ(made->y, 157);
        EXPECT_EQ(made->depth, 5);
        const std::vector<CInstance*> flashes = game.InstancesOf("total_effect_ob");
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_EQ(Of(flashes[0], "sprite_index"), 403);
        EXPECT_NEAR(Of(flashes[0], "image_angle"), c.dir + 90, 1e-3) << "405 for a shot at 315";
        EXPECT_EQ(Of(e, "image_index"), 1);
        Clear();
    }
}

TEST_F(HoveringShooter, ItsFireResistanceIsFixedByItsSpawnPoint) {
    // Only x varies, and no frame runs between the spawn and the reading, so the value has to be
    // there from the creation on.
    for (const auto& [x, expected] : {std::pair{0.0, 7.0}, {100.0, 8.0}, {200.0, 9.0}, {359.9, 10.0}}) {
        CInstance* e = Spawn(obj_NSenemy_0_007, x, 0);
        EXPECT_EQ(Of(e, "attri_array", 1), expected) << x;
        EXPECT_EQ(Of(e, "attri_array", 2), 3);
        B("instance_destroy", {Real(e->id), Real(0)});
    }
}

TEST_F(HoveringShooter, BeforeItWakesTheOrbsStandRoundItsSpawnPoint) {
    View(0, 0);
    CInstance* e = Spawn(obj_NSenemy_0_007, 700, 180); // beside the view: asleep, still drawn
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Of(e, "frame_on"), 0);
    // Orb 0 behind the body, orb 2 in front of it.
    int32_t body = -1, orb0 = -1, orb2 = -1;
    // The index of a call stands for its place in the drawing order; a later call paints over an
    // earlier one.
    for (size_t i = 0; i < game.calls.size(); ++i) {
        const GameHarness::BuiltinCall& call = game.calls[i];
        if (call.name == "draw_sprite_ext") body = static_cast<int32_t>(i);
        if (call.name != "draw_sprite") continue;
        EXPECT_EQ(Num(call.args[0]), 420);
        const double dx = Num(call.args[2]) - 700, dy = Num(call.args[3]) - 180;
        // Orb 0 is expected at (731.24, 166.48) and orb 2 at (699.19, 207.99).
        if (std::fabs(dx - 31.24) < 0.01 && std::fabs(dy + 13.52) < 0.01) orb0 = static_cast<int32_t>(i);
        if (std::fabs(dx + 0.81) < 0.01 && std::fabs(dy - 27.99) < 0.01) orb2 = static_cast<int32_t>(i);
    }
    // An index of -1 means the call was not found. These checks come first because a missing orb 0
    // would otherwise pass as drawn before the body.
    ASSERT_GE(body, 0);
    ASSERT_GE(orb0, 0);
    ASSERT_GE(orb2, 0);
    EXPECT_LT(orb0, body);
    EXPECT_GT(orb2, body);
    EXPECT_EQ(std::count_if(game.calls.begin(), game.calls.end(),
                            [](const GameHarness::BuiltinCall& call) { return call.name == "draw_sprite"; }),
              10);
}

TEST_F(HoveringShooter, ABulletFromInsideAWallFliesUntilFreeThenEndsAtTheNext) {
    View(0, 0);
    const double tiles = MakeTiles(20, 10);
    m_tiles = tiles;
    for (int32_t r = 0; r < 10; ++r) {
        // Tiles are 32 pixels wide, so the walls cover x 64 to 95 and 160 to 191. The bullet
        // starts at 66 and moves 7 a step: 94 after step 4, free at 101 after step 5, 157 after
        // step 13 and 164 in step 14.
        SetTile(tiles, 2, r, 1);
        SetTile(tiles, 5, r, 1);
    }
    CInstance* b = Spawn(obj_NSenemy_0_008, 66, 100);
    Put(b, "set_dir", 90);
    int32_t gone = 0;
    for (int32_t step = 1; step <= 20 && gone == 0; ++step) {
        // Emptied before each step, so that after the loop the log holds just the step in which
        // the bullet ended.
        game.instanceLog.clear();
        game.Frame();
        if (game.InstancesOf("NSenemy_0_008").empty()) gone = step;
    }
    EXPECT_EQ(gone, 14) << "x 73 to 94 in its wall, 164 in the next";
    std::vector<const GameHarness::InstanceRecord*> made;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        if (r.created) made.push_back(&r);
    ASSERT_GE(made.size(), 1u);
    EXPECT_EQ(made[0]->x, 164) << "the impact spark at the bullet";
    EXPECT_EQ(made[0]->y, 100);
    CInstance* impact = game.Find(made[0]->id);
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(Of(impact, "sprite_index"), 426);
    EXPECT_EQ(Of(impact, "image_xscale"), 0.5);
    EXPECT_EQ(Of(impact, "image_angle"), 90);
}

TEST_F(HoveringShooter, ABulletWithoutDirectionFallsAndHangsWhilePausedOrTimeStopped) {
    View(0, 0);
    CInstance* b = Spawn(obj_NSenemy_0_008, 320, 50);
    game.Frames(2);
    EXPECT_EQ(Of(b, "x"), 320);
    EXPECT_NEAR(Of(b, "y"), 64, 1e-9) << "7 pixels a step";
    EXPECT_EQ(Of(b, "image_xscale"), 0.5);
    // A pause on the input object is the game's pause, one on the player a time stop; the bullet
    // has to obey each of them alone.
    for (CInstance* holder : {n.input, n.player}) {
        SCOPED_TRACE(holder == n.input ? "paused" : "time stopped");
        Put(holder, "pause", 1);
        const double y = Of(b, "y"), trail = Of(b, "fire_random");
        game.Frames(3);
        EXPECT_EQ(Of(b, "y"), y);
        EXPECT_EQ(Of(b, "fire_random"), trail) << "its timers stand too";
        Put(holder, "pause", 0);
        game.Frame();
        // It goes on with a single step of 7; the three held frames are not made up for.
        EXPECT_NEAR(Of(b, "y"), y + 7, 1e-9);
    }
}

} // namespace
