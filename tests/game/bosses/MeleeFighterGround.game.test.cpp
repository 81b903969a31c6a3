// Boss 120 on the ground in the lower arena of stage 2: the back-step away
// from the heroine and the guard it raises against an attack from the
// front, the slide of a strike, the dash past her, and the grab with its
// carry and throw.
#include <cmath>
#include <string>
#include <vector>

#include "Stage2ArenaFixture.h"

namespace {

using vsl::Real;

// Puts the boss into one ground attack at a time and follows it through the counters it keeps,
// such as attack_00a for the dash or attack_01a for the strike. SetUp clears the heroine's flags
// and gives her 200 hit points, so that she can be caught and each test adds just the condition it
// is about. InState needs her placed first where the attack depends on her position from its first
// step. Adds and arrows are inert, so an arrow stays where a test puts it. State 1 is where the
// finished attacks end up.
class MeleeFighterGround : public Stage2ArenaTest {
public:
    MeleeFighterGround() { m_nextBossInert = false; }

protected:
    void PrepareArena() override {
        for (const char* held : {"NSenemy_0_122", "bounding_arrow"})
            game.Inert(held);
    }
    void SetUp() override {
        Stage2ArenaTest::SetUp();
        if (HasFatalFailure()) return;
        game.SetGlobal("notsave", Real(6));
        game.SetGlobal("hp", Real(200));
        for (const char* flag : {"stop", "knock_back", "invincible", "destroy", "skill_invincible",
                                 "attack_count_E", "ground_D"})
            Put(n.player, flag, 0);
    }
    // The boss past its entrance, kept from choosing, put into `attack`.
    CInstance* InState(double attack, double x = kHoodedX) {
        CInstance* boss = Fighter(x);
        game.Frames(32);
        // Must come before the frames a test measures: it holds off the boss's own choice, which
        // would replace the attack written below.
        Put(boss, "attack_interval", -1e6);
        Put(boss, "attack_number", attack);
        return boss;
    }
};

TEST_F(MeleeFighterGround, TheBackStepTakesItAwayFromHerAndAGuardFromTheFrontFreezesIt) {
    PlayerAt(kHoodedX - 200, kFloor);
    CInstance* boss = InState(3);
    const double x0 = Of(boss, "x");
    game.Frame();
    EXPECT_EQ(Of(boss, "run_mode"), 1);
    EXPECT_EQ(Of(boss, "attack_01a"), 1);
    int32_t steps = 0;
    while (Of(boss, "run_mode") == 1 && steps < 200) {
        game.Frame();
        ++steps;
    }
    // Counted after the frame that started the back-step, so 101 frames have passed in all. The
    // 148.5 pixels below are 99 moves of 1.5.
    EXPECT_EQ(steps, 100);
    EXPECT_NEAR(Of(boss, "x") - x0, 148.5, 1e-3) << "away from her";
    EXPECT_EQ(Of(boss, "attack_01a"), 2)
        << "the attack's counter waited, and goes on in the back-step's last step";

    // A guard: her attack within 96 pixels in front, then held 59 steps.
    CInstance* guarded = InState(2, kHoodedX + 300);
    PlayerAt(kHoodedX + 300 - 60, kFloor);
    // These frames and the next let the back-step add no more than 6 pixels to the 60 between
    // them, so she is still within the guard's 96.
    game.Frames(3);
    Put(n.player, "attack_count_E", 3);
    game.Frame();
    EXPECT_EQ(Of(guarded, "guard"), 2);
    // Element 1 of attri_array is 0 while the guard is up and 7 again once it has dropped, as
    // checked below.
    EXPECT_EQ(Of(guarded, "attri_array", 1), 0);
    Put(n.player, "attack_count_E", 0);
    const double run = Of(guarded, "run_dir"), held = Of(guarded, "attack_00a");
    // Starts at 1 because the frame that raised the guard is its first step.
    int32_t guardSteps = 1;
    while (Of(guarded, "guard") > 0 && guardSteps < 100) {
        game.Frame();
        ++guardSteps;
        if (Of(guarded, "guard") > 0) {
            ASSERT_EQ(Of(guarded, "run_dir"), run);
        }
    }
    EXPECT_EQ(guardSteps, 59);
    // The dash's counter stood still for the whole guard, so the attack resumes where it was
    // interrupted.
    EXPECT_EQ(Of(guarded, "attack_00a"), held);
    EXPECT_EQ(Of(guarded, "attri_array", 1), 7);
    // Her attack again within the cool-down: no guard.
    Put(n.player, "attack_count_E", 3);
    game.Frames(5);
    EXPECT_EQ(Of(guarded, "guard"), 0);
}

TEST_F(MeleeFighterGround, OnlyAnAttackOrAnArrowFromTheFrontRaisesTheGuard) {
    struct Case {
        const char* what;
        double herAhead;   // her distance in front of it (negative: behind)
        double arrowAhead; // the arrow's, or 0 for her attack
        bool guards;
    };
    const Case cases[] = {{"her attack in front", 60, 0, true},
                          {"her attack behind", -60, 0, false},
                          {"an arrow in front", 200, 50, true},
                          {"an arrow behind", 200, -50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The back-step under way, turned to face her on her left.
        PlayerAt(kHoodedX - 60, kFloor);
        CInstance* boss = InState(2);
        game.Frames(3);
        // The distances below are measured to the left, which is in front only while the boss
        // faces left.
        ASSERT_EQ(Of(boss, "image_xscale"), 1);
        // The back-step has already moved the boss, so she and the arrow are placed from where it
        // stands now.
        const double x = Of(boss, "x");
        PlayerAt(x - c.herAhead, kFloor);
        CInstance* arrow = nullptr;
        if (c.arrowAhead != 0)
            arrow = Make(obj_bounding_arrow, x - c.arrowAhead, Of(boss, "y"), 0);
        else
            Put(n.player, "attack_count_E", 3);
        game.Frame();
        EXPECT_EQ(Of(boss, "guard") > 0, c.guards);
        Put(n.player, "attack_count_E", 0);
        // A leftover arrow could raise the guard of the next case's boss.
        if (arrow != nullptr) B("instance_destroy", {Real(arrow->id), Real(0)});
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(MeleeFighterGround, WithinSixtyFourPixelsTheStrikeAndTheGrabSkipTheirWalk) {
    struct Case {
        double attack, apart, walked;
    };
    // At 70 one step of 6 brings it to 64; at 64 it starts where it stands.
    for (const Case& c : {Case{3, 64, 0}, Case{3, 70, 6}, Case{4, 64, 0}, Case{4, 70, 6}}) {
        SCOPED_TRACE(testing::Message() << "state " << c.attack << " at " << c.apart);
        PlayerAt(kHoodedX - c.apart, kFloor);
        CInstance* boss = InState(c.attack);
        // The strike's back-step already behind it.
        if (c.attack == 3) Put(boss, "attack_01a", 1);
        // Each attack has its own counter that leaves 0 when the blow itself begins, which marks
        // the end of the walk.
        const char* started = c.attack == 3 ? "attack_01b" : "attack_02f";
        const double x0 = Of(boss, "x");
        int32_t f = 0;
        for (; f < 60 && Of(boss, started) == 0; ++f)
            game.Frame();
        // Makes sure that the attack really started; a boss that never moved would otherwise pass
        // the cases with no walk.
        ASSERT_LT(f, 60);
        EXPECT_NEAR(x0 - Of(boss, "x"), c.walked, 1e-9);
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(MeleeFighterGround, AStrikesSlideCovers124PixelsIn31Steps) {
    PlayerAt(kHoodedX - 40, kFloor);
    CInstance* boss = InState(1);
    Put(boss, "image_xscale", 1);
    Put(boss, "mini_dash", -8);
    const double x0 = Of(boss, "x");
    game.Frames(31);
    // The speed loses 0.25 before each move, so the steps cover 7.75, 7.5 and so on down to 0.25:
    // 31 moves averaging 4, which make 124. The next step brings the speed to 0 and adds nothing.
    EXPECT_NEAR(x0 - Of(boss, "x"), 124, 1e-6);
    EXPECT_NEAR(Of(boss, "mini_dash"), -0.25, 1e-9);
    game.Frame();
    EXPECT_NEAR(x0 - Of(boss, "x"), 124, 1e-6);
    EXPECT_EQ(Of(boss, "mini_dash"), 0);
}

TEST_F(MeleeFighterGround, TheDashRunsAtEightPastHerOrToItsStep120) {
    struct Case {
        double playerX;
        bool byWall;
    };
    // The first heroine can be passed. The second stands 400 pixels beyond the left wall, so the
    // boss never gets past her and only the step limit ends the dash.
    for (const Case& c : {Case{kHoodedX - 200, false}, Case{kLeft - 400, true}}) {
        SCOPED_TRACE(c.playerX);
        PlayerAt(c.playerX, kFloor);
        CInstance* boss = InState(2);
        // Skips the back-step and starts the dash's counter, so that the loop measures the dash
        // alone.
        Put(boss, "run_mode", 0);
        Put(boss, "attack_00a", 1);
        int32_t steps = 0;
        double last = Of(boss, "x");
        while (Of(boss, "attack_00b") == 0 && steps < 200) {
            game.Frame();
            ++steps;
            const double x = Of(boss, "x"), a = Of(boss, "attack_00a");
            // The speed is compared only once the counter is past 24, and not at the wall, where
            // the boss is held and its last move may be shorter than 8.
            if (a > 24 && x > kLeft) {
                ASSERT_NEAR(last - x, 8, 1e-6) << a;
            }
            last = x;
        }
        if (c.byWall) {
            EXPECT_EQ(Of(boss, "attack_00a"), 120);
            EXPECT_EQ(Of(boss, "x"), kLeft);
        } else {
            // The dash ends in the first step that brings the boss 48 or more past her. At 8 a
            // step it overshoots by less than 8, hence the window from 48 to under 56.
            EXPECT_LE(Of(boss, "x"), c.playerX - 48);
            EXPECT_GT(Of(boss, "x"), c.playerX - 56);
        }
        game.Frames(9);
        EXPECT_EQ(Of(boss, "attack_number"), 1);
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(MeleeFighterGround, TheGrabHoldsHerCarriesHerAndThrowsHerForThirtyAndACharge) {
    game.SetGlobal("attribute", Real(1));
    game.SetGlobal("extra_round_E", Real(500));
    PlayerAt(kHoodedX - 150, kFloor);
    CInstance* boss = InState(4);
    std::vector<double> carried;
    bool held = false, thrown = false;
    for (int32_t f = 0; f < 200 && Of(boss, "attack_number") == 4; ++f) {
        // Read before the frame, because only a hold that already existed at its start counts for
        // the carry.
        const bool holding = !game.InstancesOf("NSenemy_0_121").empty();
        game.Frame();
        if (!game.InstancesOf("NSenemy_0_121").empty()) held = true;
        // Where the carry put her (frames 3 to 7 of the grab, she held from
        // the step before), before the step's slide moved the boss on.
        const double frame = Of(boss, "image_index");
        // Subtracting mini_dash takes back the slide made after the carry. With a mini_dash of -8
        // the boss ends 8 pixels further left, and x + 8 is where it stood when it placed her.
        if (holding && Of(boss, "sprite_index") == 676 && frame >= 3 && frame < 8)
            carried.push_back(Of(boss, "x") - Of(boss, "mini_dash") - Of(n.player, "x"));
        if (Of(boss, "attack_02c") == 1) thrown = true;
    }
    EXPECT_TRUE(held);
    EXPECT_TRUE(thrown);
    // With no samples the loop over the distances would check nothing and pass.
    EXPECT_FALSE(carried.empty());
    EXPECT_EQ(Of(boss, "attack_number"), 1);
    EXPECT_EQ(Num(game.GetGlobal("hp")), 170);
    EXPECT_EQ(Num(game.GetGlobal("extra_round_E")), 400);
    EXPECT_EQ(Of(n.player, "knock_back"), 1);
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_121").empty());
    for (double d : carried) {
        // The carry holds her at fixed distances that change with the picture's frame, so each
        // sample must match one of these five within 0.001.
        const bool known = std::fabs(d - 53) < 1e-3 || std::fabs(d - 106) < 1e-3 ||
                           std::fabs(d - 159) < 1e-3 || std::fabs(d - 160) < 1e-3 ||
                           std::fabs(d - 97.5) < 1e-3;
        EXPECT_TRUE(known) << d;
    }
}

TEST_F(MeleeFighterGround, AGrabFailsOnAHeroineWhoCannotBeCaught) {
    // One obstacle at a time, each undone at the end of its round, so that a miss can be traced to
    // that flag alone.
    for (const char* flag : {"stop", "knock_back", "invincible", "destroy", "skill_invincible", "hp"}) {
        SCOPED_TRACE(flag);
        PlayerAt(kHoodedX - 150, kFloor);
        // "hp": her hit points at 0.
        if (std::string(flag) == "hp")
            game.SetGlobal("hp", Real(0));
        else
            Put(n.player, flag, 1);
        CInstance* boss = InState(4);
        // Marks the log just before the grab, so that only holds created during it are counted.
        const size_t from = game.instanceLog.size();
        for (int32_t f = 0; f < 200 && Of(boss, "attack_number") == 4; ++f)
            game.Frame();
        EXPECT_EQ(LoggedSince(from, "NSenemy_0_121", true), 0) << "never held, so never thrown";
        // Also shows that the loop ended with the attack and not at its limit of 200 frames.
        EXPECT_EQ(Of(boss, "attack_number"), 1) << "a miss ends it too";
        if (std::string(flag) == "hp")
            game.SetGlobal("hp", Real(200));
        else
            Put(n.player, flag, 0);
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

} // namespace
