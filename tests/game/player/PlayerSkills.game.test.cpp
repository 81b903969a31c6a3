// Her skills: the spirit casts (their lengths, the stones' spawning counts,
// the end pose, one backdrop a cast), the item skills (the health gain,
// the streaks' counts, the cure of a stun), the substitute doll under a
// paused world, and the trigger that starts them (the skill button's short
// tap, the magic cost, the stones' limit).
#include <algorithm>
#include <vector>

#include "PlayerFixture.h"
#include "game/GameTestValues.h"

namespace {

using vsl::Real;

class PlayerSkillsTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        if (HasFatalFailure()) return;
        Place(200, kFloorY);
        game.SetGlobal("hp", Real(100));
        game.SetGlobal("mp", Real(100));
        game.Set(display, "depth", Real(-1000));
        for (const char* name : {"recovery_hp_color", "recovery_mp_color"})
            game.Set(display, name, Real(0));
        Step();
    }
    size_t Count(const char* object) { return game.InstancesOf(object).size(); }
    // Starts a cast as the trigger does.
    void Cast(const char* flag) {
        // The three flags go together: the first picks the cast, and all of them are expected back
        // at 0 once it has ended.
        Put(flag, 1);
        Put("skill_stop", 1);
        Put("skill_ignore", 1);
    }
    // Chooses skill k as the only one owned.
    void Choose(double k) {
        // The list, its length and the chosen index are separate globals and have to agree, so
        // they are set together.
        game.SetGlobal("skill", game::ArrayLiteral({Real(k)}));
        game.SetGlobal("skill_total", Real(1));
        game.SetGlobal("skilluse", Real(0));
    }
};

TEST_F(PlayerSkillsTest, EachCastEndsEveryStepOfItsLengthAtRow6AndEndsInItsPose) {
    struct Case {
        const char* flag;
        int32_t length;
        double ground; // ground_D while it runs
        double endPose;
    };
    for (const Case c : {Case{"skill00", 60, 0, 51}, Case{"skill01", 120, 2, 6}, Case{"skill02", 60, 0, 51},
                         Case{"skill03", 60, 1, 6}}) {
        SCOPED_TRACE(c.flag);
        // Backdrops of earlier casts are removed and skill_black is cleared, so the count of one
        // at the end belongs to this cast alone.
        for (CInstance* old : game.InstancesOf("skill_black_feed"))
            B("instance_destroy", {Real(old->id)});
        Put("skill_black", 0);
        // The end pose goes with this value in the cases: 51 where it is 0, and 6 where it is 1 or
        // 2.
        Put("ground_D", c.ground);
        Cast(c.flag);
        for (int32_t step = 1; step <= c.length; ++step) {
            // Step returns the row at which the step ended. A 6 throughout means the cast stops
            // the rest of her Step, from its first step to its last.
            ASSERT_EQ(Step(), 6) << "step " << step;
            if (step == 1) {
                EXPECT_EQ(Num(game.Get(input, "outpause")), 1);
            }
            // The last step is left out because it already sets the end pose.
            if (step < c.length) {
                EXPECT_EQ(Pose(), 163);
            }
        }
        EXPECT_EQ(Of(c.flag), 0);
        EXPECT_EQ(Of("skill_stop"), 0);
        EXPECT_EQ(Of("skill_ignore"), 0);
        EXPECT_EQ(Num(game.Get(input, "outpause")), 0);
        EXPECT_EQ(Pose(), c.endPose);
        EXPECT_EQ(Count("skill_black_feed"), 1u) << "one backdrop a cast";
        EXPECT_NE(Step(), 6) << "the step after the cast is free";
    }
}

TEST_F(PlayerSkillsTest, TheStoneCastSpawnsEverySixthStepAndOnceMoreInItsEndingStep) {
    struct Spawn {
        int32_t count;
        double a, x;
    };
    auto cast = [&] {
        std::vector<Spawn> spawns;
        Cast("skill02");
        for (int32_t count = 1; count <= 60; ++count) {
            // New stones are found by comparing the list before and after the step, since stones
            // from earlier steps and casts are still there.
            const std::vector<CInstance*> before = game.InstancesOf("stone_bullet");
            Step();
            for (CInstance* stone : game.InstancesOf("stone_bullet"))
                if (std::find(before.begin(), before.end(), stone) == before.end())
                    spawns.push_back(
                        {count, Num(game.Get(stone, "serial_number")), Num(game.Get(stone, "x"))});
        }
        return spawns;
    };
    const std::vector<Spawn> first = cast();
    ASSERT_EQ(first.size(), 10u);
    for (size_t i = 0; i < 9; ++i) {
        // The regular stones come at counts 1, 7, 13 and so on up to 49, numbered 0 to 8.
        EXPECT_EQ(first[i].count, 1 + 6 * static_cast<int32_t>(i));
        EXPECT_EQ(first[i].a, static_cast<double>(i));
    }
    EXPECT_EQ(first[9].count, 60);
    EXPECT_EQ(first[9].a, 0) << "the ending step's stone";
    // These leftovers shape the next cast. A loop of -5 delays its first stone by five steps, from
    // count 1 to 6, and an angle of 1 makes its numbering start at 1.
    EXPECT_EQ(Of("skill02_loop"), -5);
    EXPECT_EQ(Of("skill02_angle"), 1);
    // Number 0 is skipped because the ending step's stone carries it. The very first stone has the
    // same number, so it is passed over too.
    for (CInstance* stone : game.InstancesOf("stone_bullet"))
        if (Num(game.Get(stone, "serial_number")) != 0) {
            EXPECT_EQ(Num(game.Get(stone, "attack")), 1) << "launched before the ending step's stone";
        }
    // Alternating sides, 8 pixels further each: a = 3 stands 24 to her left.
    EXPECT_NEAR(first[3].x, 200 - 24, 1e-9);

    const std::vector<Spawn> later = cast();
    // One stone fewer than in the first cast: numbers 1 to 8 at counts 6 to 48, then the ending
    // stone at 60.
    ASSERT_EQ(later.size(), 9u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(later[i].count, 6 + 6 * static_cast<int32_t>(i));
        EXPECT_EQ(later[i].a, static_cast<double>(i + 1));
    }
    EXPECT_EQ(later[8].count, 60);
    EXPECT_EQ(later[8].a, 0);
}

TEST_F(PlayerSkillsTest, TheHealthItemAdds50UncappedAndStreaksOnEverySixthCountTo43) {
    Put("itemskill00", 1);
    Put("skill_stop", 1);
    std::vector<int32_t> streaks;
    for (int32_t c = 1; c <= 60; ++c) {
        const size_t before = Count("recovery_effect");
        ASSERT_EQ(Step(), 7) << "count " << c;
        if (Count("recovery_effect") > before) streaks.push_back(c);
        // One point a count from 10 to 59: count 10 gives 1, count 59 gives 50, and count 60 adds
        // nothing more.
        const double gained = c < 10 ? 0 : (c < 60 ? c - 9 : 50);
        EXPECT_EQ(Num(game.GetGlobal("hp")), 100 + gained) << "count " << c;
    }
    EXPECT_EQ(streaks, (std::vector<int32_t>{1, 7, 13, 19, 25, 31, 37, 43}));
    EXPECT_EQ(Num(game.GetGlobal("hp")), 150) << "not capped at the maximum";
    EXPECT_EQ(Count("counter_object"), 1u);
    EXPECT_EQ(Of("itemskill00"), 0);
    EXPECT_EQ(Of("item_line"), 1);
    EXPECT_EQ(Num(game.Get(game.InstancesOf("recovery_effect")[0], "image_blend")), 65280);

    // The next cast streaks from its first count again.
    Put("itemskill00", 4);
    // Counted afresh because streaks of the first cast may still exist; the check is on the two
    // added in this one step.
    const size_t before = Count("recovery_effect");
    Step();
    EXPECT_EQ(Count("recovery_effect"), before + 2) << "the refill's pair";
}

TEST_F(PlayerSkillsTest, TheCureEndsAStunPoseAtCount59AndLeavesOtherPoses) {
    for (const double pose : {222.0, 37.0}) {
        SCOPED_TRACE(pose);
        Put("itemskill00", 5);
        Put("stun", 1);
        for (int32_t c = 1; c <= 58; ++c) {
            // The pose is set again before each step, so it is still in place when count 59 looks
            // at it.
            SetPose(pose);
            Step();
            // The stun flag is already cleared by count 10, long before the pose is released at
            // 59.
            if (c == 10) {
                EXPECT_EQ(Of("stun"), 0);
            }
        }
        EXPECT_EQ(Pose(), pose);
        Step();
        // Only the stun pose 222 is turned into 10. Pose 37 stays, so the cure does not break off
        // something else she is doing.
        EXPECT_EQ(Pose(), pose == 222 ? 10 : pose);
        EXPECT_EQ(Of("invincible"), 1);
        Step();
        EXPECT_EQ(Of("itemskill00"), 0);
    }
}

TEST_F(PlayerSkillsTest, TheDollCountsFrom10To90WhilePausedAndFreesHerAt90) {
    Put("scape_doll_count", 1);
    // The count starts at 1, so the first step brings it to 2. Up to 9 her Step runs past row 8.
    for (int32_t count = 2; count <= 9; ++count)
        EXPECT_NE(Step(), 8) << "count " << count << " runs the Step on";
    game.Set(input, "pause", Real(1)); // the world paused, as the doll's first frozen step asks
    for (int32_t count = 10; count <= 89; ++count) {
        // The count goes on although the world is paused. If the pause gate came first, it would
        // never reach 90 and she would stay frozen.
        ASSERT_EQ(Step(), 8) << "count " << count;
        EXPECT_EQ(Of("scape_doll_count"), count);
    }
    EXPECT_EQ(Of("skill_stop"), 1);
    EXPECT_EQ(Step(), 9) << "count 90 goes on to the pause gate";
    EXPECT_EQ(Of("scape_doll_count"), 0);
    EXPECT_EQ(Of("skill_stop"), 0);
    EXPECT_EQ(Num(game.Get(input, "outpause")), 0);
}

TEST_F(PlayerSkillsTest, AShortTapTriggersAndALongHoldDoesNot) {
    Choose(1);
    // The two sides of the limit: 14 still counts as a tap, 15 does not.
    for (const double press : {14.0, 15.0}) {
        game.Set(display, "skill_press", Real(press));
        Rows({47});
        EXPECT_EQ(Of("skill_on"), press < 15 ? 1 : 0) << press;
        EXPECT_EQ(Of("skill00"), press < 15 ? 1 : 0) << press;
        // The started cast is undone by hand, so the next press is judged on its length and not
        // blocked by a cast in progress.
        Put("skill00", 0);
        Put("skill_stop", 0);
    }
    game.Set(display, "skill_press", Real(3));
    // A press of 3 is short enough to trigger, so the held button alone is what prevents it here.
    game.Set(input, "systembutton02", Real(1));
    Rows({47});
    EXPECT_EQ(Of("skill_on"), 0) << "not while the button is held";
}

TEST_F(PlayerSkillsTest, ASpiritSkillNeedsItsCostAndItsLimitOfObjects) {
    struct Case {
        const char* what;
        double skill, mp, stones;
        bool starts;
        double mpAfter;
    };
    // Both skills cost 15: 15 leaves 0 and 20 leaves 5. A refused cast leaves the magic untouched,
    // whether the cost or the limit of four stones stopped it.
    const Case cases[] = {
        {"wisps with 14", 1, 14, 0, false, 14},
        {"wisps with 15", 1, 15, 0, true, 0},
        {"stones with three out", 3, 20, 3, true, 5},
        {"stones with four out", 3, 20, 4, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stones left by the case before would count towards the limit, so they are cleared before
        // the exact number is made.
        for (CInstance* stone : game.InstancesOf("stone_bullet"))
            B("instance_destroy", {Real(stone->id)});
        for (int32_t i = 0; i < c.stones; ++i)
            Make(obj_stone_bullet, 0, 0);
        Choose(c.skill);
        game.SetGlobal("mp", Real(c.mp));
        Put("skill_stop", 0);
        Put("skill00", 0);
        Put("skill02", 0);
        game.Set(display, "skill_press", Real(1));
        Rows({47});
        EXPECT_EQ(Of(c.skill == 1 ? "skill00" : "skill02"), c.starts ? 1 : 0);
        EXPECT_EQ(Of("skill_stop"), c.starts ? 1 : 0);
        EXPECT_EQ(Num(game.GetGlobal("mp")), c.mpAfter);
    }
}

TEST_F(PlayerSkillsTest, TheDecoyIsPlacedFor10AndSentBackForFreeButNotWhileStunned) {
    Choose(4);
    game.SetGlobal("mp", Real(30));
    Put("stun", 1);
    game.Set(display, "skill_press", Real(2));
    Rows({47});
    EXPECT_EQ(Count("after_effect_ob4"), 0u) << "a blocking state defers it";
    Put("stun", 0);
    // Both rounds expect 20: the first pays 10 out of 30 to place the decoy, the second sends it
    // back at no cost.
    for (const double mpAfter : {20.0, 20.0}) {
        // The press is written again before each run, so every round begins with a fresh tap.
        game.Set(display, "skill_press", Real(2));
        Rows({47});
        EXPECT_EQ(Num(game.GetGlobal("mp")), mpAfter);
        EXPECT_EQ(Count("after_effect_ob4"), 1u);
        EXPECT_EQ(Of("skill_stop"), 0) << "the decoy does not hold her";
    }
    EXPECT_EQ(Num(game.Get(game.InstancesOf("after_effect_ob4")[0], "return_mode")), 1);
    EXPECT_EQ(Of("_x"), Of("x"));
}

TEST_F(PlayerSkillsTest, TheLastItemOfAStockLeavesTheListAndStillTakesEffect) {
    // Index 1 chooses the 10, and entry 130 of save_temp holds a stock of one, so this use empties
    // it.
    game.SetGlobal("skill", game::ArrayLiteral({Real(2), Real(10)}));
    game.SetGlobal("skill_total", Real(2));
    game.SetGlobal("skilluse", Real(1));
    game.SetGlobal("save_temp", vsl::Text("1"), 130);
    Put("stun", 1); // an item skill is used while stunned
    game.Set(display, "skill_press", Real(2));
    Rows({47});
    EXPECT_EQ(Of("itemskill00"), 1);
    EXPECT_EQ(Num(game.GetGlobal("skill_total")), 1);
    // The list has shrunk to one entry, so the old index 1 would point past its end; it goes back
    // to 0.
    EXPECT_EQ(Num(game.GetGlobal("skilluse")), 0);
    EXPECT_EQ(gametest::TextOf(game.GetGlobal("save_temp", 130)), "#");
}

TEST_F(PlayerSkillsTest, ATapWithNoSkillOwnedOrAnUnknownNumberDoesNothing) {
    game.SetGlobal("skill", game::ArrayLiteral({}));
    game.SetGlobal("skill_total", Real(0));
    game.SetGlobal("skilluse", Real(0));
    game.Set(display, "skill_press", Real(2));
    Rows({47});
    // The tap itself is still registered. That nothing started shows in skill_stop staying 0.
    EXPECT_EQ(Of("skill_on"), 1);
    EXPECT_EQ(Of("skill_stop"), 0);
    // A number past the item skills (a damaged save) has no stock entry.
    Choose(4e9);
    // 4e9 is above 2147483647, the largest int32_t, so this covers a number that cannot even be
    // converted to a 32-bit index, not just one beyond the table.
    game.Set(display, "skill_press", Real(2));
    Rows({47});
    EXPECT_EQ(Of("skill_on"), 1);
    EXPECT_EQ(Of("skill_stop"), 0);
    // The unknown entry stays in the list: it is ignored, not treated as an item whose stock has
    // run out.
    EXPECT_EQ(Num(game.GetGlobal("skill_total")), 1);
}

} // namespace
