// The dragon in its test arena: the rise and the intro clock, the pattern
// rotation and its timing, the hops, pattern 7's absence, patterns 2, 3
// and 5, and the defeat hand-over.
#include <cmath>
#include <string>
#include <vector>

#include "DragonFixture.h"

namespace {

using vsl::Real;

// Drives a single dragon through its fight in frames and checks the timers, positions and objects
// each frame leaves behind. Tests get the dragon either from Dragon(), which plays the intro, or
// from Fighting(), which skips it, and then force a state with Put or Attack. Patterns are stepped
// through Run, which keeps one record per step, and TimesWhere and Every turn those records into
// lists that compare whole schedules at once. Step clears the shake and the sound request before
// each frame, so a value read afterwards belongs to that frame. Tests that loop over cases destroy
// their dragon before the next round.
class DragonFight : public DragonTest {
protected:
    // The next pattern chosen: frames run until attack_number leaves 1,
    // then the pattern is called off at once, so only the choices count.
    double NextChoice(CInstance* boss) {
        // An idle dragon chooses on its 31st step, as a later test measures, so 40 frames leave
        // room for one choice.
        for (int32_t f = 0; f < 40; ++f) {
            game.Frame();
            const double a = Of(boss, "attack_number");
            if (a != 1) {
                // Back to 1 means no pattern is running, so the wait for the next choice begins
                // without playing this one out.
                Put(boss, "attack_number", 1);
                return a;
            }
        }
        ADD_FAILURE() << "no choice in 40 frames";
        return 0;
    }
    // Runs the pattern from its first step to its end; per step, the value
    // of its main timer and what it made.
    struct PatternStep {
        double a = 0, shake = 0;
        size_t made = 0;
    };
    // The record is stored before the end is checked, so the step that ends the pattern is in the
    // list and its length equals the steps the pattern took. A result of length `most` can also
    // mean that it never ended.
    std::vector<PatternStep> Run(CInstance* boss, double pattern, const char* timer, const char* made, int32_t most) {
        Attack(boss, pattern);
        std::vector<PatternStep> out;
        for (int32_t f = 0; f < most; ++f) {
            // Live instances are counted around the step and the difference is unsigned. This
            // relies on none of these objects vanishing in the step, since a drop in the count
            // would wrap to a huge number and read as something made. The fixture holds the
            // hazards inert by default.
            const size_t before = Count(made);
            Step();
            out.push_back({Of(boss, timer), Of(n.scroll, "vertical_shake"), Count(made) - before});
            if (Of(boss, "attack_number") == 1) break;
        }
        return out;
    }
    // The predicate is a plain function pointer, so the lambdas passed in cannot capture anything.
    static std::vector<double> TimesWhere(const std::vector<PatternStep>& steps, bool (*pred)(const PatternStep&)) {
        std::vector<double> out;
        for (const PatternStep& s : steps)
            if (pred(s)) out.push_back(s.a);
        return out;
    }
    // `last` is included when a step lands on it: Every(60, 5, 395) gives (395 - 60) / 5 + 1 = 68
    // times. Whole-number steps keep the sums exact, so the lists can be compared with ==.
    static std::vector<double> Every(double first, double step, double last) {
        std::vector<double> out;
        for (double a = first; a <= last; a += step)
            out.push_back(a);
        return out;
    }
};

TEST_F(DragonFight, ItRisesFromBelowTheFloorAndLandsWithItsDustAndStones) {
    CInstance* boss = Dragon();
    Step();
    // One step has lifted it 4 pixels from the 4736 it was made at.
    EXPECT_EQ(Of(boss, "temp_y"), 4732);
    EXPECT_EQ(Of(boss, "depth"), 690);
    game.LogInstances();
    int32_t frames = 0;
    while (Of(boss, "jump_mode") == 1 && frames < 200) {
        // Both logs are emptied before each step, so after the loop they hold just what the
        // landing step made and played.
        game.instanceLog.clear();
        game.calls.clear();
        Step();
        ++frames;
    }
    // The loop also stops after 200 frames, so this tells a landing from a timeout.
    ASSERT_EQ(Of(boss, "jump_mode"), 0);
    EXPECT_EQ(Of(boss, "temp_y"), kRest);
    EXPECT_EQ(Of(boss, "head_size"), 1);
    EXPECT_EQ(Of(n.scroll, "vertical_shake"), 8);
    EXPECT_EQ(Of(n.audio, "loop_audio_15"), 1);
    EXPECT_EQ(Sounds(), std::vector<int32_t>{46});
    EXPECT_EQ(Made("total_effect_ob"), 40);
    EXPECT_EQ(Made("stone_effect_ob"), 100);
    EXPECT_EQ(Of(boss, "appearance_count"), 2) << "the clock starts in the landing step";
    Step();
    EXPECT_EQ(Of(boss, "depth"), 500) << "in front once the head has grown";
}

TEST_F(DragonFight, TheIntroClockWaitsForTheDialogueOnlyOnTheFirstVisit) {
    for (const double story : {1.0, 4.0}) {
        SCOPED_TRACE(story);
        game.SetGlobal("notsave", Real(story));
        // A finished round leaves the bar on and the input released, so both are put back.
        // Otherwise the checks for 1 and 0 below would pass on the old values in the second round.
        Put(n.gauge, "boss_mode", 0);
        Put(n.input, "ignore_A", 1);
        CInstance* boss = Dragon();
        ASSERT_GT(FramesUntil(boss, "jump_mode", 0, 200), 0);
        double count = Of(boss, "appearance_count");
        int32_t held = 0;
        while (Of(boss, "appearance") == 0 && held < 400) {
            Step();
            const double now = Of(boss, "appearance_count");
            // An unchanged clock is a held step. It may stop at 59 alone, with the message open
            // and the event music playing. Closing the message on the 30th held step lets the next
            // one reach 60, hence exactly 30 holds on the first visit and none when the story
            // value is already 4.
            if (now == count) {
                ++held;
                EXPECT_EQ(now, 59);
                EXPECT_EQ(OpenMessage(), "#s18");
                EXPECT_EQ(Music(), "ivent02");
                // The clock jumps to 500 when the intro ends, so that one value is exempt from
                // counting up by one.
                if (held == 30) CloseMessages();
            } else if (now != 500) {
                ASSERT_EQ(now, count + 1);
            }
            if (now == 60) {
                EXPECT_EQ(Num(game.GetGlobal("notsave")), 4);
                EXPECT_EQ(Music(), "boss00");
                EXPECT_EQ(Of(n.input, "ignore_A"), 0);
                EXPECT_EQ(Of(boss, "head_anim"), 4);
            }
            count = now;
        }
        EXPECT_EQ(held, story == 4 ? 0 : 30);
        EXPECT_EQ(Of(boss, "appearance_count"), 500);
        EXPECT_EQ(Of(n.gauge, "boss_mode"), 1);
        EXPECT_EQ(Of(boss, "head_y"), 0);
        EXPECT_EQ(Of(boss, "free_move"), 1);
        // The second argument 0 removes the dragon without running its Destroy event.
        B("instance_destroy", {Real(boss->id), Real(0)});
        game.Frame();
    }
}

TEST_F(DragonFight, TheRotationLeavesOutPattern7OnlyWhenBelowHalfAsPattern2IsChosen) {
    CInstance* boss = Fighting();
    PlayerAt(kMiddle, kGround);
    // One full round plus the wrap back to its first entry.
    for (const double want : {2, 7, 3, 4, 5, 6, 2})
        EXPECT_EQ(NextChoice(boss), want);
    // Below half from now on: 7 still follows the 2 chosen above it.
    Put(boss, "enemy_hp", 4999);
    Put(boss, "cube_hp_temp", 4999);
    // Whether 7 is left out is settled when 2 is chosen, not when 7 comes up. The first 7 here
    // belongs to a 2 chosen at full health, while both later 2s go straight to 3.
    for (const double want : {7, 3, 4, 5, 6, 2, 3, 4, 5, 6, 2, 3})
        EXPECT_EQ(NextChoice(boss), want);
    // Exactly half is not below it.
    Put(boss, "enemy_hp", 5000);
    Put(boss, "cube_hp_temp", 5000);
    // Rewinds the rotation to slot 0, where 2 stands, so the half-health test is made afresh at
    // exactly 5000.
    Put(boss, "attack_number00", 0);
    EXPECT_EQ(NextChoice(boss), 2);
    EXPECT_EQ(NextChoice(boss), 7);
}

TEST_F(DragonFight, EachPatternStartsOnThe31stStepAfterThePreviousEnds) {
    CInstance* boss = Fighting();
    PlayerAt(kMiddle, kGround);
    Put(boss, "attack_number", 6);
    // One short of the end of pattern 6, so a single step finishes it and the count below starts
    // from a known step.
    Put(boss, "attack_04a", 449);
    Step();
    ASSERT_EQ(Of(boss, "attack_number"), 1);
    int32_t steps = 0;
    while (Of(boss, "attack_number") == 1 && steps < 100) {
        Step();
        ++steps;
    }
    EXPECT_EQ(steps, 31);
    EXPECT_EQ(Of(boss, "attack_number"), 2) << "slot 0";
}

TEST_F(DragonFight, HopsAimAtHerInsideTheMiddleAtThreePixelsAStepOrMore) {
    const struct {
        // Offsets from the middle, where the dragon stands: 16 pixels either way is close enough
        // to stay, 17 already gives the smallest speed 3, 200 gives 5, and 720 to the right and
        // 980 to the left both stop at 8.
        double player, velocity; // 0: no hop
    } cases[] = {
        {kMiddle + 16, 0},  {kMiddle - 16, 0}, {kMiddle + 17, 3}, {kMiddle - 20, -3},
        {kMiddle + 200, 5}, {2000, 8},         {300, -8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player);
        CInstance* boss = Fighting();
        // Has to follow Fighting, which sets this to 1.
        Put(n.gauge, "boss_mode", 0); // no pattern
        PlayerAt(c.player, kGround);
        const int32_t f = FramesUntil(boss, "jump_mode", 1, 40);
        if (c.velocity == 0) {
            // -1 is the timeout of FramesUntil: no hop within 40 steps, and no crouch begun
            // either.
            EXPECT_EQ(f, -1);
            EXPECT_EQ(Of(boss, "jump_stance"), 0);
        } else {
            EXPECT_EQ(f, 10) << "ten steps of crouching";
            EXPECT_EQ(Of(boss, "velocity_X"), c.velocity);
            // The take-off speed has already had one step of 0.075 added when the hop is first
            // seen.
            EXPECT_EQ(Of(boss, "gravity_C"), -1.5 + 0.075);
            EXPECT_EQ(Of(boss, "temp_x"), kMiddle + c.velocity) << "it moves in the step it leaves";
            ASSERT_GT(FramesUntil(boss, "jump_mode", 0, 200), 0);
            EXPECT_EQ(Of(boss, "temp_y"), kRest);
            EXPECT_EQ(Of(boss, "jump_interval"), 60);
            EXPECT_EQ(Of(n.scroll, "vertical_shake"), 4);
        }
        B("instance_destroy", {Real(boss->id), Real(0)});
        game.Frame();
    }
}

TEST_F(DragonFight, AwayInPattern7ItCannotBeHitAndComesBackHittableAt730WithOrWithoutItsBody) {
    game.SetGlobal("notsave", Real(4));
    for (const bool body : {true, false}) {
        SCOPED_TRACE(body);
        CInstance* boss = Fighting();
        PlayerAt(kMiddle, kGround);
        // The second round takes the body parts away, to show that the timer and the return do not
        // depend on them even though the fireballs do.
        if (!body)
            for (CInstance* b : game.InstancesOf("red_dragon_body_ob"))
                B("instance_destroy", {Real(b->id), Real(0)});
        Attack(boss, 7);
        Step();
        EXPECT_EQ(Of(boss, "attack_05a"), 1);
        EXPECT_EQ(Of(boss, "invincible"), 2);
        EXPECT_EQ(Of(boss, "exit_mode"), 1);
        // The first step left the timer at 1, so reaching 729 takes 728 more. The step after that
        // is the 730th and ends the pattern.
        ASSERT_EQ(FramesUntil(boss, "attack_05a", 729, 800), 728);
        EXPECT_EQ(Of(boss, "invincible"), 2);
        // The fireballs are inert here, so this is the total made over the whole pattern.
        EXPECT_EQ(Count("NSenemy_0_076"), body ? 70u : 0u);
        Step();
        EXPECT_EQ(Of(boss, "attack_number"), 1);
        EXPECT_EQ(Of(boss, "invincible"), 1);
        EXPECT_EQ(Of(boss, "attack_05c"), 1000);
        EXPECT_EQ(Of(boss, "mini_dragon_scale"), 1.5);
        // Leftover fireballs would be counted in the round without a body, which expects 0, and
        // old body parts would stand beside the new dragon.
        for (CInstance* i : game.Instances())
            if (i != n.player && (i->objectIndex == obj_NSenemy_0_076 || i->objectIndex == obj_red_dragon_body_ob))
                B("instance_destroy", {Real(i->id), Real(0)});
        B("instance_destroy", {Real(boss->id), Real(0)});
        game.Frame();
    }
}

TEST_F(DragonFight, Pattern2DropsEvery5StepsAndShakesEvery11) {
    CInstance* boss = Fighting();
    PlayerAt(kMiddle, kGround);
    const std::vector<PatternStep> steps = Run(boss, 2, "attack_00a", "NSenemy_0_071", 500);
    // Fewer than the 500 allowed, so the pattern ended by itself.
    EXPECT_EQ(steps.size(), 400u);
    const std::vector<double> drops = TimesWhere(steps, [](const PatternStep& s) { return s.made > 0; });
    EXPECT_EQ(drops, Every(60, 5, 395));
    EXPECT_EQ(drops.size(), 68u);
    // The shake runs on its own beat beside the drops: 60 + 30 * 11 = 390, which makes 31 shakes.
    EXPECT_EQ(TimesWhere(steps, [](const PatternStep& s) { return s.shake == 1; }), Every(60, 11, 390));
    for (CInstance* drop : game.InstancesOf("NSenemy_0_071")) {
        EXPECT_EQ(Of(drop, "end_bottom"), kGround + 32);
        // Half turns up to two full ones; the angle is kept as it is, not reduced to below 360.
        const double angle = Of(drop, "image_angle");
        EXPECT_TRUE(angle == 0 || angle == 180 || angle == 360 || angle == 540 || angle == 720) << angle;
    }
    EXPECT_EQ(Of(boss, "head_y"), 0);
    EXPECT_EQ(Of(boss, "free_move"), 1);
}

TEST_F(DragonFight, Pattern3DropsItsRocksAtTheSamePlacesInEveryFightContinuingAcrossRuns) {
    // The rocks' places across the view, per run.
    const auto places = [&](CInstance* boss) {
        std::vector<double> out;
        game.LogInstances();
        // Places are read from the creation log, emptied for each run, so rocks of an earlier run
        // cannot mix in.
        game.instanceLog.clear();
        const std::vector<PatternStep> steps = Run(boss, 3, "attack_01a", "NSenemy_0_072", 400);
        // 1 + 33 * 9 = 298, which gives the 34 rocks expected below.
        EXPECT_EQ(TimesWhere(steps, [](const PatternStep& s) { return s.made > 0; }), Every(1, 9, 298));
        for (const GameHarness::InstanceRecord& r : game.instanceLog)
            if (r.created && r.object == "NSenemy_0_072") out.push_back(r.x - kViewX);
        return out;
    };
    CInstance* boss = Fighting();
    PlayerAt(kMiddle, kGround);
    const std::vector<double> first = places(boss);
    ASSERT_EQ(first.size(), 34u);
    // The seed starts at 1000 and grows by 33.3 with each rock, to 2132.2 after 34. The next run
    // goes on from there, so its places differ, while a new dragon begins at 1000 again.
    EXPECT_NEAR(Of(boss, "attack_01c"), 1000 + 34 * 33.3, 1e-6);
    const std::vector<double> second = places(boss);
    EXPECT_NE(first, second);
    B("instance_destroy", {Real(boss->id), Real(0)});
    CInstance* fresh = Fighting();
    EXPECT_EQ(places(fresh), first) << "a new fight starts from the same seed";
    for (double x : first) {
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 640);
        // Survives the round trip through an integer, so each place is a whole pixel.
        EXPECT_EQ(x, static_cast<double>(static_cast<int64_t>(x)));
    }
}

TEST_F(DragonFight, Pattern5SpitsFourShotsAimedAtHerAtUpTo6PixelsAStep) {
    const struct {
        // The two near cases fit one pixel a step for every 54 pixels of distance: 324 / 54 = 6
        // and 54 / 54 = 1. The head may move by up to 10 pixels before the shot, and 10 / 54 is
        // about 0.19, hence the tolerance of 0.2. At 1000 pixels the limit of 6 applies and must
        // be met exactly.
        double offset, speed, within;
    } cases[] = {{1000, 6, 0}, {-1000, -6, 0}, {324, 6, 0.2}, {54, 1, 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        CInstance* boss = Fighting();
        PlayerAt(kMiddle, kGround);
        Attack(boss, 5);
        Put(boss, "free_move", 0); // standing still: the pattern's timer runs at once
        std::vector<double> at;
        for (int32_t f = 0; f < 460 && Of(boss, "attack_number") == 5; ++f) {
            const size_t before = Count("red_dragon_shot_ob");
            // Her place against the head's of the step before (the hover
            // moves the head by less than 10 pixels a step).
            PlayerAt(Of(boss, "x") + c.offset, kGround);
            Step();
            if (Count("red_dragon_shot_ob") == before) continue;
            at.push_back(Of(boss, "attack_03a"));
            // The newest instance is the shot this step made.
            const double v = Of(game.InstancesOf("red_dragon_shot_ob").back(), "velocity_X");
            EXPECT_LE(std::abs(v), 6);
            EXPECT_NEAR(v, c.speed, c.within);
            EXPECT_EQ(Of(n.scroll, "vertical_shake"), 2);
        }
        EXPECT_EQ(at, (std::vector<double>{49, 149, 249, 349}));
        EXPECT_EQ(Of(boss, "attack_03a"), 0);
        EXPECT_EQ(Of(boss, "head_y"), -16) << "kept until another pattern sets it";
        for (CInstance* s : game.InstancesOf("red_dragon_shot_ob"))
            B("instance_destroy", {Real(s->id), Real(0)});
        B("instance_destroy", {Real(boss->id), Real(0)});
        game.Frame();
    }
}

TEST_F(DragonFight, TheDefeatHandsOverOnceRemovingThePatternsHazardsButNotTheShotsInFlight) {
    // The named variables are recorded along with each logged instance.
    game.LogInstances({"image_xscale", "bosslash_mode", "x_set_left", "x_set_right", "y_set_bottom"});
    CInstance* walls = Make(obj_boss_brock_ob, kLeft, kGround - 64);
    game.SetGlobal("experience", Real(1000));
    CInstance* boss = Fighting();
    game.Frame();
    // One of each hazard, so a count of 0 or 1 after the defeat tells for each kind whether it was
    // removed.
    for (int32_t hazard : {obj_NSenemy_0_071, obj_NSenemy_0_072, obj_NSenemy_0_073, obj_NSenemy_0_074,
                           obj_NSenemy_0_075, obj_NSenemy_0_076, obj_red_dragon_shot_ob})
        Make(hazard, kMiddle, kGround - 100, 400);
    // Distinctive values on the dragon, looked for again on the defeat object to show that they
    // are handed over.
    Put(boss, "image_xscale", -1);
    Put(boss, "bosslash_mode", 1);
    Put(boss, "enemy_hp", 0);
    // Drops the creations so far, so Made counts the defeat frame alone.
    game.instanceLog.clear();
    game.Frame();
    ASSERT_EQ(Count("NSdestroy_0_070"), 1u);
    CInstance* defeat = game.InstancesOf("NSdestroy_0_070")[0];
    EXPECT_EQ(Of(defeat, "image_xscale"), -1);
    EXPECT_EQ(Of(defeat, "bosslash_mode"), 1);
    EXPECT_EQ(Of(defeat, "x_set_left"), kLeft);
    EXPECT_EQ(Of(defeat, "x_set_right"), kRight);
    EXPECT_EQ(Of(defeat, "y_set_bottom"), kGround);
    EXPECT_EQ(Made("bomb_maker"), 1);
    EXPECT_EQ(Made("boss_destroy_ring"), 1);
    for (const char* gone : {"NSenemy_0_070", "NSenemy_0_071", "NSenemy_0_072", "NSenemy_0_073", "NSenemy_0_074",
                             "NSenemy_0_075"})
        EXPECT_EQ(Count(gone), 0u) << gone;
    EXPECT_EQ(Count("NSenemy_0_076"), 1u);
    EXPECT_EQ(Count("red_dragon_shot_ob"), 1u);
    EXPECT_EQ(Count("red_dragon_body_ob"), 1u) << "its sequence removes it later";
    // The defeat adds 600 to the 1000 set above; three more frames must not add it again.
    EXPECT_EQ(Num(game.GetGlobal("experience")), 1600);
    EXPECT_EQ(Of(walls, "destroy"), 1);
    EXPECT_EQ(Of(n.gauge, "boss_mode"), 0);
    game.Frames(3);
    EXPECT_EQ(Num(game.GetGlobal("experience")), 1600) << "once";
    EXPECT_EQ(Count("NSdestroy_0_070"), 1u);
}

TEST_F(DragonFight, ADefeatInTheIntroStillTurnsTheBossBarOff) {
    CInstance* boss = Dragon();
    game.Frames(10);
    // The intro turns the bar on at its end, so it is set by hand here. Health below zero must end
    // the fight just as zero does.
    Put(n.gauge, "boss_mode", 1);
    Put(boss, "enemy_hp", -3);
    game.Frame();
    EXPECT_EQ(Count("NSenemy_0_070"), 0u);
    EXPECT_EQ(Count("NSdestroy_0_070"), 1u);
    EXPECT_EQ(Of(n.gauge, "boss_mode"), 0);
}

TEST_F(DragonFight, TheSpeedAchievementCountsTheIntroAndNeedsAtMost600Steps) {
    game.SetGlobal("steam_api", Real(1));
    Put(n.input, "ach_len", 0);
    CInstance* counted = Dragon();
    game.Frames(25);
    // One per frame from the very first, while the dragon is still in its intro.
    EXPECT_EQ(Of(counted, "speed_clear"), 25);
    B("instance_destroy", {Real(counted->id), Real(0)});
    for (double steps : {600.0, 601.0}) {
        SCOPED_TRACE(steps);
        // A new array for each round, so the key stored by the 600 round cannot be taken for one
        // sent at 601.
        game.SetGlobal("steam_ach", B("array_create", {Real(1), vsl::Text("")}));
        CInstance* boss = Fighting();
        Put(boss, "speed_clear", steps);
        Put(boss, "enemy_hp", 0);
        game.Frame();
        const ScriptValue first = game.GetGlobal("steam_ach", 0);
        // The kind is tested first, so the text is read only when the slot holds a string.
        const bool sent = first.kind == VALUE_STRING && std::string(first.str->text) == "korimo_16";
        EXPECT_EQ(sent, steps == 600) << "counted up to the step before the defeat";
    }
}

TEST_F(DragonFight, BossHp1LeavesOneHitPointAndTheFirstHitDefeats) {
    // Set before the dragon is made: the three values are checked without a frame in between, so
    // they are already in place when Fighting returns.
    game.SetGlobal("boss_hp1", Real(1));
    CInstance* boss = Fighting();
    EXPECT_EQ(Of(boss, "enemy_hp"), 1);
    EXPECT_EQ(Of(boss, "enemy_hp_temp"), 1);
    EXPECT_EQ(Of(boss, "cube_hp_temp"), 1);
    Hit(boss, 1, 4);
    game.Frame();
    EXPECT_EQ(Count("NSdestroy_0_070"), 1u);
}

} // namespace
