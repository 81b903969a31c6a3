// Boss 100's attacks in the upper arena of stage 2: the rotation, the two
// fans of shot adds with their pace and their launch, the pair of thunder
// adds, the six returning shots while it follows her, and the two patterns
// of its hovering add, also with no add. Its adds are held inert: the test
// reads what the boss made and set on them.
#include <cmath>
#include <string>
#include <vector>

#include "Stage2ArenaFixture.h"

namespace {

using vsl::Real;

// Drives the boss through single attacks frame by frame and checks the exact step at which it
// makes an add, sets a target, plays a sound or goes back to idle. Awake brings the boss to its
// idle state, where attack_number is 1, and AttackAt then forces one attack at a chosen step, so a
// test need not wait for the rotation. From there a test's frame counts add up to the attack's own
// step number. Sounds and Set read back what the boss did. The order matters: Awake comes first,
// then AttackAt, and the call log is cleared just before the frames whose sounds are compared.
class WingedBossAttacks : public Stage2ArenaTest {
public:
    WingedBossAttacks() { m_upperArena = true; }

protected:
    void PrepareArena() override {
        // Held adds neither move nor remove themselves, so counting instances gives the number
        // made so far, and values the boss wrote on them stay readable in later frames.
        for (const char* held :
             {"NSenemy_0_101", "NSenemy_0_102", "NSenemy_0_103", "NSenemy_0_104", "NSenemy_0_105",
              "NSenemy_0_002", "majin_thunder_par", "majin_blood_wake_ob"})
            game.Inert(held);
        // Sounds() reads this log; without it the sound comparisons would see an empty list.
        game.LogCalls({"audio_play_sound"});
    }
    // The boss past its awakening (no add brought in), idle.
    CInstance* Awake() {
        CInstance* boss = Winged();
        Put(n.gauge, "boss_mode", 0);
        // The awakening runs its 139 frames in mode 0. The single frame in mode 1 is already an
        // idle step, which the rotation test has to allow for.
        game.Frames(139);
        Put(n.gauge, "boss_mode", 1);
        game.Frame();
        EXPECT_EQ(Of(boss, "attack_number"), 1);
        return boss;
    }
    // The boss put into an attack, its counter at `step` - 1.
    void AttackAt(CInstance* boss, double attack, const char* counter, double step) {
        // Pushing the idle interval far below zero keeps the rotation from starting another
        // attack, so attack_number still reads 1 once the forced attack is over.
        Put(boss, "attack_interval", -1e6);
        Put(boss, "attack_number", attack);
        // The boss advances the counter during its step, so the next frame runs as `step`: a call
        // with 120 stores 119, and one frame later the counter reads 120.
        Put(boss, counter, step - 1);
    }
    std::vector<std::string> Sounds() { return Calls("audio_play_sound"); }
    // A variable the boss may have set on a code-less add: 0 while unset.
    double Set(CInstance* add, const char* var) {
        // Asking first avoids reading a variable that was never created, which can happen because
        // an inert add runs no code of its own to set one.
        const bool has = vsl::Truthy(B("variable_instance_exists", {Real(add->id), vsl::Text(var)}));
        return has ? Of(add, var) : 0;
    }
};

TEST_F(WingedBossAttacks, TheRotationIsTwoSevenThreeFourFiveSixAndTwoAgainEachAfterThirtyOneIdleSteps) {
    CInstance* boss = Awake();
    // The second 2 at the end shows that the rotation wraps after 6 instead of stopping.
    const double want[] = {2, 7, 3, 4, 5, 6, 2};
    for (size_t i = 0; i < 7; ++i) {
        const double attack = want[i];
        SCOPED_TRACE(attack);
        int32_t steps = 0;
        // The cap of 100 ends the loop if the boss never leaves idle; the check below then fails
        // instead of the test hanging.
        while (steps < 100 && Of(boss, "attack_number") == 1) {
            game.Frame();
            ++steps;
        }
        EXPECT_EQ(Of(boss, "attack_number"), attack);
        // The step the fight started already counted as the first idle one.
        EXPECT_EQ(steps, i == 0 ? 30 : 31);
        // Called off at once: back to idle from the next step.
        Put(boss, "attack_number", 1);
        // Attack n counts in attack_0(n-2)a, so 2 uses attack_00a and 7 uses attack_05a. Clearing
        // these leaves no partly run counter behind, which matters for attack 2 because it comes
        // up twice.
        for (const char* counter :
             {"attack_00a", "attack_01a", "attack_02a", "attack_03a", "attack_04a", "attack_05a"})
            Put(boss, counter, 0);
    }
}

TEST_F(WingedBossAttacks, TheFansThrowAPairEveryThirdStepFromNinetyAndLaunchThemAtOneHundredTwenty) {
    // `most` is the number of pairs. `out` and `reach` give the sideways distance from the boss,
    // and `spread` is the starting angle that closes by 10 degrees per pair.
    struct Case {
        double attack;
        const char* counter;
        const char* pairs;
        int32_t most;
        double out, reach, spread;
    };
    for (const Case c : {Case{2, "attack_00a", "attack_00c", 8, 48, 48, 90},
                         Case{5, "attack_03a", "attack_03c", 5, 8, 96, 60}}) {
        SCOPED_TRACE(c.attack);
        CInstance* boss = Awake();
        AttackAt(boss, c.attack, c.counter, 89);
        game.calls.clear();
        std::vector<int32_t> throwSteps;
        // Stops at 119, one step short of the launch, so the shots can be inspected while they
        // still wait.
        for (int32_t t = 89; t <= 119; ++t) {
            const size_t before = game.InstancesOf("NSenemy_0_101").size();
            game.Frame();
            const size_t after = game.InstancesOf("NSenemy_0_101").size();
            if (after > before) {
                EXPECT_EQ(after - before, 2u) << t;
                throwSteps.push_back(t);
            }
        }
        // Eight pairs give steps 90, 93 and so on to 111; five pairs end at 102.
        std::vector<int32_t> want;
        for (int32_t k = 0; k < c.most; ++k)
            want.push_back(90 + 3 * k);
        EXPECT_EQ(throwSteps, want);
        EXPECT_EQ(Of(boss, c.pairs), c.most);
        // The log covers the whole volley, so these two sounds play once per attack and not once
        // per pair.
        EXPECT_EQ(Sounds(),
                  (std::vector<std::string>{"audio_play_sound(113,10,0)", "audio_play_sound(108,10,0)"}));
        std::vector<CInstance*> shots = game.InstancesOf("NSenemy_0_101");
        // Asserted, not just expected, because the indexing below needs at least two shots.
        ASSERT_EQ(shots.size(), static_cast<size_t>(2 * c.most));
        // The last pair: left and right of the boss, mirrored in their
        // direction, drawn along it, still waiting.
        const double k = c.most;
        CInstance* left = shots[shots.size() - 2];
        CInstance* right = shots[shots.size() - 1];
        // Both fans end at the same angle: -90 + 10 * 8 and -60 + 10 * 5 are each -10, with +10 on
        // the right.
        EXPECT_EQ(Of(left, "set_dir"), -c.spread + 10 * k);
        EXPECT_EQ(Of(right, "set_dir"), c.spread - 10 * k);
        EXPECT_EQ(Of(left, "image_angle"), Of(left, "set_dir"));
        // For attack 2 this is 2 * (48 + cos 64° * 48), about 138; for attack 5 it is 2 * (8 + cos
        // 40° * 96), about 163.
        EXPECT_NEAR(Of(right, "x") - Of(left, "x"), 2 * (c.out + std::cos(8 * k * M_PI / 180) * c.reach),
                    1e-3);
        EXPECT_NEAR(Of(left, "y"), Of(right, "y"), 1e-3);
        for (CInstance* s : shots)
            EXPECT_EQ(Set(s, "move_on"), 0) << "still waiting";
        game.Frame();
        for (CInstance* s : shots)
            EXPECT_EQ(Set(s, "move_on"), 1) << "launched at 120";
        // The launch was step 120, so nine frames reach 129, the last step on which the attack
        // still runs.
        game.Frames(9);
        EXPECT_EQ(Of(boss, "attack_number"), c.attack);
        game.Frame();
        EXPECT_EQ(Of(boss, "attack_number"), 1) << "over at 130";
        EXPECT_EQ(Of(boss, "sprite_index"), 658);
        for (const char* counter : {c.counter, c.pairs})
            EXPECT_EQ(Of(boss, counter), 0);
        // Inert shots would otherwise stay into the next case and spoil its count. The 0 destroys
        // them without running their Destroy event.
        for (CInstance* s : shots)
            B("instance_destroy", {Real(s->id), Real(0)});
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(WingedBossAttacks, WithNoShotLeftAtOneHundredTwentyTheLaunchIsSkipped) {
    CInstance* boss = Awake();
    // Starting at 120 jumps over the throwing steps, so the launch finds no shots at all.
    AttackAt(boss, 2, "attack_00a", 120);
    game.Frame();
    EXPECT_TRUE(game.RuntimeErrors().empty());
    EXPECT_EQ(Of(boss, "attack_00a"), 120);
}

TEST_F(WingedBossAttacks, TheThunderPairComesFromItsShouldersAtSixtyOverHer) {
    CInstance* boss = Awake();
    AttackAt(boss, 3, "attack_01a", 10);
    game.Frame();
    EXPECT_EQ(Of(boss, "move_dis_x"), Of(n.player, "_x"));
    EXPECT_EQ(Of(boss, "move_dis_y"), kUpperFloor - 192);
    // One frame ran step 10 and 49 more reach step 59, the last one before the pair appears.
    game.Frames(49);
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_102").empty());
    EXPECT_EQ(Of(boss, "sprite_index"), 686);
    EXPECT_EQ(Of(boss, "image_index"), 2);
    game.calls.clear();
    // Read before the frame that makes the pair; the tolerance of 2 below absorbs the small hover
    // movement.
    const double x = Of(boss, "x"), y = Of(boss, "y");
    game.Frame();
    std::vector<CInstance*> pair = game.InstancesOf("NSenemy_0_102");
    ASSERT_EQ(pair.size(), 2u);
    // Placed before the step's hover moved the boss.
    EXPECT_NEAR(Of(pair[0], "x"), x - 29, 2);
    EXPECT_NEAR(Of(pair[1], "x"), x + 29, 2);
    EXPECT_NEAR(Of(pair[0], "y"), y - 37, 2);
    EXPECT_EQ(Of(pair[0], "serial_number"), 0);
    EXPECT_EQ(Of(pair[1], "serial_number"), 1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"audio_play_sound(49,10,0)", "audio_play_sound(66,10,0)"}));
    // From step 60 this reaches 279, one short of the end.
    game.Frames(219);
    EXPECT_EQ(Of(boss, "attack_number"), 3);
    game.Frame();
    EXPECT_EQ(Of(boss, "attack_number"), 1) << "over at 280";
    EXPECT_EQ(Of(boss, "sprite_index"), 658);
}

TEST_F(WingedBossAttacks, TheReturningShotsFollowHerEveryStepFromTenToTwoHundredTwenty) {
    CInstance* boss = Awake();
    AttackAt(boss, 4, "attack_02a", 1);
    struct Shot {
        int32_t t;
        double xVelo, serial, attribute;
        // With -1 the y_velo check is skipped for that shot.
        double yVelo; // -1: the shot's own
        bool leftSprite;
    };
    const Shot want[] = {{60, 6, 0, 0, -1, false},    {90, -6, 1, 1, -1, true},   {110, 6, 0, 0, 1.75, false},
                         {130, -6, 1, 1, 1.75, true}, {150, 6, 0, 0, 1.5, false}, {170, -6, 1, 1, 1.5, true}};
    // Index of the next expected shot, and also the number made so far, since the inert shots stay
    // in the room.
    size_t next = 0;
    for (int32_t t = 1; t <= 220; ++t) {
        // She moves every step; the boss's target follows from t 10 on.
        const double herX = kUpperMiddle + 3 * t;
        // Moved before the frame, so the target must match her position in this same step and not
        // the one before.
        PlayerAt(herX, kUpperFloor - 32);
        const double before = Of(boss, "move_dis_x");
        game.calls.clear();
        game.Frame();
        if (t < 10) {
            // Until step 10 her movement must leave the target alone.
            EXPECT_EQ(Of(boss, "move_dis_x"), before) << t;
        } else if (t < 220) {
            EXPECT_EQ(Of(boss, "move_dis_x"), herX) << t;
            EXPECT_EQ(Of(boss, "move_dis_y"), kUpperFloor - 224) << t;
        }
        std::vector<CInstance*> shots = game.InstancesOf("NSenemy_0_103");
        if (next < 6 && t == want[next].t) {
            ASSERT_EQ(shots.size(), next + 1) << t;
            CInstance* s = shots.back();
            EXPECT_EQ(Of(s, "x_velo"), want[next].xVelo);
            EXPECT_EQ(Of(s, "serial_number"), want[next].serial);
            EXPECT_EQ(Of(s, "attri_number"), want[next].attribute);
            if (want[next].yVelo > 0) {
                EXPECT_EQ(Of(s, "y_velo"), want[next].yVelo);
            }
            if (want[next].leftSprite) {
                EXPECT_EQ(Of(s, "sprite_index"), 694);
            }
            EXPECT_EQ(Sounds(), std::vector<std::string>{"audio_play_sound(12,10,0)"});
            ++next;
        } else {
            // On the other steps the count must not change, which catches a shot that comes early,
            // late or twice.
            EXPECT_EQ(shots.size(), next) << t;
        }
        if (t == 10) {
            EXPECT_EQ(Of(boss, "sprite_index"), 686);
        }
        if (t == 180) {
            EXPECT_EQ(Of(boss, "sprite_index"), 658);
        }
    }
    EXPECT_EQ(next, 6u);
    EXPECT_EQ(Of(boss, "attack_number"), 1) << "over at 220";
}

TEST_F(WingedBossAttacks, TheHoveringAddsPatternsAreAskedAtOneAndThirtyAndWithNoAddTheyOnlyMove) {
    struct Case {
        double attack;
        const char* counter;
        const char* pattern;
        bool add;
    };
    for (const Case c :
         {Case{6, "attack_04a", "attack00", true}, Case{7, "attack_05a", "attack01", true},
          Case{6, "attack_04a", "attack00", false}, Case{7, "attack_05a", "attack01", false}}) {
        // The half tells the cases apart in a failure message: 6.5 is attack 6 with an add, 6 is
        // the same attack without one.
        SCOPED_TRACE(c.attack + (c.add ? 0.5 : 0));
        CInstance* boss = Awake();
        CInstance* add = c.add ? Make(obj_NSenemy_0_104, Of(boss, "x") - 64, Of(boss, "y") - 16) : nullptr;
        // Of() reads these flags directly, so they need a value before the boss first writes to
        // them.
        if (add != nullptr)
            for (const char* flag : {"edge_on", "attack00", "attack01"})
                Put(add, flag, 0);
        AttackAt(boss, c.attack, c.counter, 1);
        // She stands right of the boss: the target 200 left of her.
        const double herX = Of(boss, "x") + 300;
        PlayerAt(herX, kUpperFloor - 32);
        game.Frame();
        if (add != nullptr) {
            EXPECT_EQ(Of(add, "edge_on"), 1);
        }
        game.Frames(9);
        EXPECT_EQ(Of(boss, "move_dis_x"), herX - 200);
        EXPECT_EQ(Of(boss, "move_dis_y"), kUpperFloor - 96);
        // Step 10 plus 19 is step 29, where the pattern must not have been asked for yet.
        game.Frames(19);
        if (add != nullptr) {
            EXPECT_EQ(Of(add, c.pattern), 0);
        }
        game.Frame();
        if (add != nullptr) {
            EXPECT_EQ(Of(add, c.pattern), 1) << "at 30";
            // The other pattern's flag must stay down, so each attack asks for its own pattern
            // only.
            EXPECT_EQ(Of(add, c.attack == 6 ? "attack01" : "attack00"), 0);
        }
        // From step 30 this reaches 199, the attack's last running step.
        game.Frames(169);
        EXPECT_EQ(Of(boss, "attack_number"), c.attack);
        EXPECT_EQ(Of(boss, "sprite_index"), 658);
        game.Frame();
        EXPECT_EQ(Of(boss, "attack_number"), 1) << "over at 200";
        EXPECT_EQ(Of(boss, c.counter), 0);
        EXPECT_TRUE(game.RuntimeErrors().empty());
        if (add != nullptr) B("instance_destroy", {Real(add->id), Real(0)});
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(WingedBossAttacks, TheAnchorEasesToTheTargetAndTheWingsStayWhereAnAttackLeftThem) {
    CInstance* boss = Awake();
    AttackAt(boss, 2, "attack_00a", 1);
    // She is right of the boss: the fan's target 160 left of her.
    const double herX = Of(boss, "x") + 400, from = Of(boss, "temp_x");
    PlayerAt(herX, kUpperFloor - 32);
    // Runs steps 1 to 130, so the checks below read the state just as the attack ends.
    game.Frames(130);
    EXPECT_EQ(Of(boss, "move_dis_x"), herX - 160);
    EXPECT_EQ(Of(boss, "move_dis_y"), kUpperFloor - 128);
    // The anchor need not arrive, only cover more than three quarters of the way: starting 240
    // off, it must end less than 60 off.
    EXPECT_LT(std::fabs(Of(boss, "temp_x") - (herX - 160)), std::fabs(from - (herX - 160)) / 4)
        << "well on its way";
    EXPECT_EQ(Of(boss, "wing_B_rot"), -25);
    EXPECT_EQ(Of(boss, "wing_C_rot"), -25);
    EXPECT_EQ(Of(boss, "attack_number"), 1);
}

} // namespace
