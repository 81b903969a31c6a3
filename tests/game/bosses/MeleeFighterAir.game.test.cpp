// Boss 120 off the ground in the lower arena of stage 2: its jumps and
// landings, the jump attack that lands short of the heroine, the hop into
// the slide, the recoil when it catches its add, and the add throws that
// end only with that recoil.
#include <cmath>
#include <string>
#include <vector>

#include "Stage2ArenaFixture.h"

namespace {

using vsl::Real;

// Runs the boss's own steps from a chosen state and measures its jumps, slide and recoil in frames
// and pixels. InState brings a boss past its first 32 frames and writes attack_number; a test then
// steps the game until a field of the boss shows that the movement is over. The add is inert here,
// so it never returns by itself, and the recoil test writes catch_back in its place.
// m_nextBossInert is set in the constructor because that runs before SetUp.
class MeleeFighterAir : public Stage2ArenaTest {
public:
    MeleeFighterAir() { m_nextBossInert = false; }

protected:
    void PrepareArena() override { game.Inert("NSenemy_0_122"); }
    void SetUp() override {
        Stage2ArenaTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would use an arena that was not built.
        if (HasFatalFailure()) return;
        game.SetGlobal("notsave", Real(6));
        Put(n.player, "attack_count_E", 0);
    }
    CInstance* InState(double attack, double x = kHoodedX) {
        CInstance* boss = Fighter(x);
        game.Frames(32);
        // Far below zero, so that the boss does not choose another attack while a test measures
        // this one.
        Put(boss, "attack_interval", -1e6);
        Put(boss, "attack_number", attack);
        return boss;
    }
    int32_t Airborne(CInstance* boss) {
        int32_t steps = 0;
        // The cap of 100 steps ends the loop if the boss never lands; the callers' expected counts
        // then fail.
        while (Of(boss, "jump_mode") == 1 && steps < 100) {
            game.Frame();
            ++steps;
        }
        return steps;
    }
};

TEST_F(MeleeFighterAir, AJumpLandsByItsStartSpeedAndLandingsSetTheirPose) {
    struct Case {
        double speed;
        int32_t steps;
    };
    for (const Case& c : {Case{-6, 39}, Case{-3.5, 23}}) {
        SCOPED_TRACE(c.speed);
        CInstance* boss = InState(1);
        Put(boss, "jump_mode", 1);
        Put(boss, "gravity_C", c.speed);
        EXPECT_EQ(Airborne(boss), c.steps);
        EXPECT_EQ(Of(boss, "y"), kFloor - 32);
        EXPECT_EQ(Of(boss, "sprite_anim"), 683);
        EXPECT_EQ(Of(boss, "jump_count"), 1);
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(MeleeFighterAir, TheJumpAttackLandsThirtyTwoShortOfHerAfterItsFirstJump) {
    PlayerAt(kHoodedX - 300, kFloor);
    CInstance* boss = InState(6);
    game.Frames(15);
    ASSERT_EQ(Of(boss, "jump_mode"), 1);
    EXPECT_EQ(Airborne(boss), 38) << "39 airborne steps with the step it jumps in";
    const double start = Of(boss, "attack_04b"), target = kHoodedX - 300 + 32;
    // The way is split into 39 equal shares and 38 are covered. From 268 pixels off, a share is
    // about 6.87, so the boss stops about 6.9 pixels before its target.
    EXPECT_NEAR(Of(boss, "x"), start + (target - start) / 39 * 38, 1e-3) << "the first jump stops 1/39 short";
    game.Frame();
    EXPECT_EQ(Of(boss, "attack_number"), 1);
    // A later one, from jump_count 1, lands on its target.
    PlayerAt(Of(boss, "x") + 250, kFloor);
    Put(boss, "attack_number", 6);
    game.Frames(15);
    Airborne(boss);
    EXPECT_NEAR(Of(boss, "x"), Of(n.player, "_x") - 32, 1e-3);
}

TEST_F(MeleeFighterAir, TheHopRunsIntoAFortyStepSlideHeldAtTheWall) {
    PlayerAt(kLeft + 20, kFloor);
    CInstance* boss = InState(7, kLeft + 200);
    int32_t sliding = 0;
    for (int32_t f = 0; f < 200 && Of(boss, "attack_number") == 7; ++f) {
        game.Frame();
        // Read after the frame, so the step that ends the slide is not counted.
        if (Of(boss, "attack_05b") > 0) ++sliding;
    }
    EXPECT_EQ(sliding, 39) << "the 40th step ends it";
    EXPECT_EQ(Of(boss, "x"), kLeft);
    EXPECT_EQ(Of(boss, "image_xscale"), -1) << "turned the other way";
}

TEST_F(MeleeFighterAir, ARecoilLastsTwentyFiveStepsAlsoInTheAirAndEndsOnlyTheThrows) {
    struct Case {
        double attack;
        bool ends;
        bool airborne;
    };
    for (const Case& c : {Case{5, true, false}, Case{8, true, true}, Case{1, false, false}}) {
        SCOPED_TRACE(c.attack);
        CInstance* boss = InState(1);
        Put(boss, "attack_number", c.attack);
        Put(boss, "run_mode", 1);
        Put(boss, "run_dir", 1);
        if (c.airborne) {
            Put(boss, "jump_mode", 1);
            // A start speed of -20 keeps the boss in the air for the whole recoil; -6 already
            // lasts 39 steps.
            Put(boss, "gravity_C", -20);
        }
        Put(boss, "catch_back", 5);
        const double x0 = Of(boss, "x");
        int32_t steps = 0;
        while (Of(boss, "catch_back") != 0 && steps < 60) {
            game.Frame();
            ++steps;
        }
        EXPECT_EQ(steps, 25);
        // The back-step carries it on at 1.5 a step beside the recoil.
        const double run = 1.5 * 25;
        // The back-step accounts for 37.5 pixels, so the boss moves about 65.3 in all, of which
        // 27.8 come from a catch_back of 5.
        EXPECT_NEAR(Of(boss, "x") - x0 - run, 27.8, 0.1);
        EXPECT_EQ(Of(boss, "attack_number") == 1, c.ends || c.attack == 1);
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(MeleeFighterAir, TheAddThrowWaitsForItsAdd) {
    PlayerAt(kHoodedX - 300, kFloor);
    CInstance* boss = InState(5);
    // Far longer than a throw with its 25-step recoil needs; with the add inert, nothing sets
    // catch_back and the state stays 5.
    game.Frames(400);
    EXPECT_EQ(Of(boss, "attack_number"), 5);
    EXPECT_EQ(game.InstancesOf("NSenemy_0_122").size(), 1u);
    CInstance* add = game.InstancesOf("NSenemy_0_122")[0];
    EXPECT_EQ(Of(add, "set_dir"), -90);
}

} // namespace
