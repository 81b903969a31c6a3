// Boss 130, the four-legged beast, on the generated game: its record and
// hit parts, its fall into the arena and entrance, the body's points, the
// fixed choice of attacks and what the attacks make.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "BeastFixture.h"

namespace {

using vsl::Real;

class BeastFight : public BeastTest {
protected:
    // The choices the beast makes after each attack, the attack cut short
    // at once: the frames between each choice and the one before.
    void ExpectCycle(double hp, const std::vector<double>& expected) {
        // The cycle test needs the beast already choosing, which is why Standing() is called here
        // without the false that the single-attack tests pass.
        CInstance* beast = Standing();
        ASSERT_EQ(Of(beast, "attack_number"), 1) << "choosing from the entrance's last step";
        // The beast, its cube_hp_temp and all six parts get the same hit points, so no copy is
        // left at a different value while the attacks are chosen.
        Put(beast, "enemy_hp", hp);
        Put(beast, "cube_hp_temp", hp);
        for (int32_t i = 0; i < 6; ++i)
            Put(Part(beast, i), "enemy_hp", hp);
        for (size_t c = 0; c < expected.size(); ++c) {
            SCOPED_TRACE(c);
            int32_t frames = 0;
            // The limit of 100 frames turns a beast that never chooses into a failed expectation
            // instead of an endless loop.
            while (Of(beast, "attack_number") == 1 && frames < 100) {
                game.Frame();
                ++frames;
            }
            EXPECT_EQ(frames, c == 0 ? 30 : 31);
            EXPECT_EQ(Of(beast, "attack_number"), expected[c]);
            // Puts the beast back to choosing and clears the attacks' counters, so the attack just
            // picked does not run on and the next one starts from zero.
            Put(beast, "attack_number", 1);
            for (const char* counter :
                 {"attack_00a", "attack_01a", "attack_02a", "attack_03a", "attack_04a", "attack_05a"})
                Put(beast, counter, 0);
        }
    }
    // Frames until the beast's attack ends, logging what it makes.
    std::vector<GameHarness::InstanceRecord> Made(CInstance* beast, double attack, const char* object) {
        // The log's length is taken before the attack starts, so objects made earlier in the test
        // are not counted as this attack's.
        const size_t from = game.instanceLog.size();
        Attack(beast, attack);
        EXPECT_GT(UntilChoosing(beast, 1500), 0) << "the attack ends";
        std::vector<GameHarness::InstanceRecord> made;
        for (const GameHarness::InstanceRecord& r : LogSince(from))
            if (r.created && r.object == object) made.push_back(r);
        return made;
    }
};

TEST_F(BeastFight, ItsRecordFillsEveryMaximumAndSixDistinctPartsShareIt) {
    for (double hp1 : {0.0, 1.0}) {
        SCOPED_TRACE(hp1);
        // Has to be set before Beast(), whose record depends on it: any value but 0 gives 1 hit
        // point instead of 20000.
        game.SetGlobal("boss_hp1", Real(hp1));
        CInstance* beast = Beast();
        const double hp = hp1 != 0 ? 1 : 20000;
        for (const char* v : {"enemy_hp", "enemy_hp_temp", "enemy_hp_red", "enemy_red_temp", "cube_hp_temp"})
            EXPECT_EQ(Of(beast, v), hp) << v;
        // A set drops duplicates, so its size reaches 6 only if the six indices lead to six
        // different instances.
        std::set<int32_t> ids;
        for (int32_t i = 0; i < 6; ++i) {
            CInstance* part = Part(beast, i);
            ASSERT_NE(part, nullptr);
            ids.insert(part->id);
            EXPECT_EQ(Of(part, "serial_number"), i);
            EXPECT_EQ(Of(part, "master_ob"), beast->id);
            EXPECT_EQ(Of(part, "enemy_hp"), hp);
            EXPECT_EQ(Of(part, "enemy_hp_temp"), hp);
            EXPECT_EQ(Of(part, "enemy_atk"), 35);
        }
        EXPECT_EQ(ids.size(), 6u);
        EXPECT_EQ(Of(beast, "head_y"), 0);
        EXPECT_EQ(Of(beast, "head_temp_y"), kStartY + 10);
        EXPECT_EQ(game.InstancesOf("nasu_front_body_ob").size(), 1u);
        EXPECT_EQ(game.InstancesOf("NSenemy_0_130").size(), 1u);
        // The second pass expects exactly one front body and one NSenemy_0_130, so what the first
        // pass made must be gone before it begins.
        for (const char* made : {"NSenemy_0_130a", "NSenemy_0_130b", "NSenemy_0_130", "nasu_front_body_ob"})
            for (CInstance* i : game.InstancesOf(made))
                B("instance_destroy", {Real(i->id), Real(0)});
        EXPECT_TRUE(game.InstancesOf("NSenemy_0_130b").empty());
    }
}

TEST_F(BeastFight, ItFallsTwentyPixelsAStepAndLandsOnAllFours) {
    CInstance* beast = Beast();
    // 32 steps of 20 pixels carry it 640 pixels down, still in the jump. The landing is step 33,
    // the figure the entrance tests add before their own counts.
    for (int32_t f = 1; f <= 32; ++f) {
        game.Frame();
        ASSERT_EQ(Of(beast, "temp_y"), kStartY + 20 * f) << f;
        ASSERT_EQ(Of(beast, "jump_mode"), 1);
    }
    EXPECT_LT(Of(beast, "body_rot"), 45) << "the tilt flattens near the floor";
    game.Frame();
    EXPECT_EQ(Of(beast, "temp_y"), 1990);
    EXPECT_EQ(Of(beast, "jump_mode"), 0);
    EXPECT_EQ(Of(beast, "body_rot"), 0);
    for (const char* limb : {"front_hand_y", "back_hand_y", "leg_y"})
        EXPECT_EQ(Of(beast, limb), kGround) << limb;
    EXPECT_EQ(Of(n.scroll, "vertical_shake") > 0, true);
}

TEST_F(BeastFight, TheFirstEntranceWaitsAtSixtyForItsMessage) {
    // With notsave at 0 the entrance brings up its message; by the time the window is open the
    // value has become 9.
    game.SetGlobal("notsave", Real(0));
    CInstance* beast = Beast();
    // 33 steps of falling, then 60 of the entrance, where the count stops.
    game.Frames(33 + 60);
    ASSERT_EQ(Of(beast, "appearance_count"), 60);
    std::vector<CInstance*> box = game.InstancesOf("textbox");
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(Num(game.GetGlobal("notsave")), 9);
    EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), vsl::Text("ivent02")));
    game.Frames(25);
    EXPECT_EQ(Of(beast, "appearance_count"), 60) << "held while the window is open";
    EXPECT_EQ(game.InstancesOf("textbox").size(), 1u);
    // Closing the window releases the count, and the 150 frames that follow take it from 60 to
    // 210.
    B("instance_destroy", {Real(box[0]->id), Real(0)});
    game.Frames(150);
    EXPECT_EQ(Of(beast, "appearance"), 1);
    EXPECT_EQ(Of(beast, "appearance_count"), 210);
    EXPECT_EQ(Of(n.input, "ignore_A"), 0);
}

TEST_F(BeastFight, ARetryRearsUpWithoutAMessageAndFightsAt210) {
    CInstance* beast = Beast();
    game.Frames(33 + 70);
    EXPECT_TRUE(game.InstancesOf("textbox").empty());
    EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), vsl::Text("")));
    EXPECT_EQ(Of(beast, "head_anim"), 1) << "the roar";
    EXPECT_EQ(Of(beast, "body_y_span"), 30);
    EXPECT_EQ(Of(n.player, "wind_move"), 0.5);
    EXPECT_EQ(Of(n.input, "ignore_A"), 1);
    // 33 + 70 + 139 = 242 frames leave the entrance one step short. The next frame is the 210th
    // after the landing and starts the fight.
    game.Frames(139);
    EXPECT_EQ(Of(beast, "appearance"), 0);
    game.Frame();
    EXPECT_EQ(Of(beast, "appearance"), 1);
    EXPECT_EQ(Of(beast, "attack_number"), 1);
    EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), vsl::Text("boss00")));
    EXPECT_EQ(Of(beast, "body_y_span"), 0);
}

TEST_F(BeastFight, WithoutTheBossBarItStandsAfterItsEntrance) {
    CInstance* beast = Standing(false);
    EXPECT_EQ(Of(beast, "appearance"), 1);
    // Twice the 30 frames a choice takes, so a beast that was going to attack would have done so
    // by now.
    game.Frames(60);
    EXPECT_EQ(Of(beast, "attack_number"), 0);
    EXPECT_EQ(Of(beast, "attack_interval"), 0);
}

TEST_F(BeastFight, AboveSeventyPercentTheCycleLeavesOutTheHover) {
    // The closing 2 shows the order starting over after 6.
    ExpectCycle(20000, {2, 3, 4, 5, 6, 2});
}

TEST_F(BeastFight, AtSeventyPercentTheHoverJoinsTheCycle) {
    // 14000 is exactly 70 percent of 20000, so the limit itself counts as reached. Attack 7 then
    // comes between 2 and 3, and the rest keeps its order.
    ExpectCycle(14000, {2, 7, 3, 4, 5, 6, 2});
}

TEST_F(BeastFight, AJumpAtMinusFiveRisesTwentyFiveStepsAndComesBack) {
    CInstance* beast = Standing(false);
    const double ground = Of(beast, "temp_y");
    ASSERT_EQ(ground, 1991) << "between the paws";
    Put(beast, "jump_mode", 1);
    Put(beast, "gravity_C", -5);
    double last = ground;
    int32_t rising = -1, landed = 0;
    for (int32_t f = 1; f <= 80 && landed == 0; ++f) {
        game.Frame();
        // Remembers the first step on which y grows, meaning the beast has begun to fall, less
        // one: the last step that did not go down. The small margin ignores rounding at the top of
        // the jump.
        if (rising < 0 && Of(beast, "temp_y") > last + 1e-9) rising = f - 1;
        last = Of(beast, "temp_y");
        if (Of(beast, "jump_mode") == 0) landed = f;
    }
    EXPECT_EQ(rising, 25);
    EXPECT_NEAR(landed, 50, 1);
    // The jump starts from 1991, the height between the paws, but the landing sets 1990, so the
    // two heights differ by a pixel.
    EXPECT_EQ(Of(beast, "temp_y"), 1990) << "landed";
}

TEST_F(BeastFight, ItsHeadFollowsTheBodyOfSixStepsAgo) {
    CInstance* beast = Standing(false);
    // Standing still, the head's target is the rest offset from the body's
    // place six steps ago.
    game.Frame();
    const double x5 = Of(beast, "afterarray_x", 6), y5 = Of(beast, "afterarray_y", 6);
    EXPECT_NEAR(Of(beast, "head_dis_x"), x5 + 396, 1e-3);
    EXPECT_NEAR(Of(beast, "head_dis_y"), y5, 1e-3);
    // A pose of 4 flickers: two steps its own, one step pose 1.
    Put(beast, "head_anim", 4);
    // One digit per frame makes the pattern easy to compare. The two halves must match and hold
    // two 1s in all, as in 441441, without fixing where in its three steps the flicker begins.
    std::string shown;
    for (int32_t f = 0; f < 6; ++f) {
        game.Frame();
        shown += std::to_string(static_cast<int32_t>(Of(beast, "head_anim3")));
    }
    EXPECT_EQ(shown.substr(0, 3), shown.substr(3, 3));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '1'), 2) << shown;
}

TEST_F(BeastFight, ItWalksBackFromTheHeroineButKeepsClearOfTheWall) {
    CInstance* beast = Standing(false);
    PlayerAt(Of(beast, "temp_x") + 200, kGround);
    Attack(beast, 3);
    game.Frame();
    EXPECT_EQ(Of(beast, "walk"), 1);
    EXPECT_EQ(Of(beast, "walk_dir"), 0) << "too close: it backs away";
    // Tracks the furthest left the body gets over the whole walk, since the last position alone
    // would miss a step too close to the wall before it turned.
    double least = Of(beast, "temp_x");
    bool turned = false;
    for (int32_t f = 0; f < 118; ++f) {
        game.Frame();
        least = std::min(least, Of(beast, "temp_x"));
        if (Of(beast, "walk_dir") == 1) turned = true;
    }
    EXPECT_GE(least, kLeft + 224 - 1e-9);
    EXPECT_TRUE(turned) << "the wall turns it";
}

TEST_F(BeastFight, AttackTwoBreathesTwoOppositeStreamsOf200Shots) {
    game.LogInstances({"attri_number"});
    CInstance* beast = Standing(false);
    const std::vector<GameHarness::InstanceRecord> shots = Made(beast, 2, "NSenemy_0_131");
    ASSERT_EQ(shots.size(), 400u);
    int32_t first = 0, second = 0;
    // The shots are logged in the order they were made: indices 0 to 199 are the first stream,
    // with attri_number 1, and 200 to 399 the second, with 0.
    for (size_t i = 0; i < shots.size(); ++i) {
        const std::string& v = shots[i].values.at(0);
        (i < 200 ? first : second) += v == (i < 200 ? "attri_number=1" : "attri_number=0") ? 1 : 0;
        EXPECT_EQ(shots[i].depth, 400);
    }
    EXPECT_EQ(first, 200);
    EXPECT_EQ(second, 200);
    // The last shot of one stream and the first of the next are 21 frames apart, which leaves 20
    // frames without a shot.
    EXPECT_EQ(shots[199].frame + 21, shots[200].frame) << "the pause between the streams";
    EXPECT_EQ(Of(beast, "attack_00c"), 0);
}

TEST_F(BeastFight, TheBladeRainsRepeatInEveryFight) {
    game.LogInstances();
    CInstance* beast = Standing(false);
    const double xx = Of(n.gauge, "xx");
    for (double attack : {4.0, 6.0}) {
        SCOPED_TRACE(attack);
        std::vector<double> xs[2];
        for (int32_t run = 0; run < 2; ++run) {
            // Attack 6 leaves the beast turned round, so the facing is reset before each run;
            // otherwise the two runs would start from different poses.
            Put(beast, "image_xscale", 1);
            for (const GameHarness::InstanceRecord& r : Made(beast, attack, "NSenemy_0_132"))
                xs[run].push_back(r.x);
        }
        // Two empty lists would also be equal, so the rain must first be shown to have fallen.
        ASSERT_GT(xs[0].size(), 20u);
        EXPECT_EQ(xs[0], xs[1]);
        // The first blades are the table's first entries across the view.
        const double first[3] = {103, 422, 437};
        for (int32_t i = 0; i < 3; ++i) {
            // For the entry 103, 103 x 1.125 = 115.875. Attack 6 drops that blade at xx + 115.875,
            // and attack 4 at xx + 320 + 115.875 - 360 = xx + 75.875, 40 pixels further left.
            const double expected = attack == 4 ? xx + 320 + (first[i] * 1.125 - 360) : xx + first[i] * 1.125;
            EXPECT_NEAR(xs[0][static_cast<size_t>(i)], expected, 1e-6);
        }
    }
    EXPECT_EQ(Of(beast, "image_xscale"), -1) << "attack 6 turns it round";
}

TEST_F(BeastFight, TheGlideStandsSixtyStepsForTheUpperBackPart) {
    game.LogInstances({"x_velo"});
    CInstance* beast = Standing(false);
    const size_t from = game.instanceLog.size();
    Attack(beast, 6);
    int32_t still = 0, held = 0;
    double last = -1;
    for (int32_t f = 0; f < 900 && Of(beast, "attack_number") == 6; ++f) {
        game.Frame();
        const double b = Of(beast, "attack_04b");
        // Counts the frames on which the attack's counter did not move. Standstills at 70 or below
        // are left out, so the total of 60 belongs to the wait for the back part.
        if (b == last && b > 70) ++still;
        // Notes the counter the first time the interval reads 60. If that never happens held stays
        // 0 and fails the check against 140.
        if (Of(beast, "superback_interval") == 60 && held == 0) held = static_cast<int32_t>(b);
        last = b;
    }
    EXPECT_EQ(still, 60);
    EXPECT_GT(held, 140);
    int32_t backs = 0;
    for (const GameHarness::InstanceRecord& r : LogSince(from))
        if (r.created && r.object == "nasu_superback_ob") {
            ++backs;
            EXPECT_EQ(r.x, kMiddle);
            EXPECT_EQ(r.depth, 1050);
            EXPECT_EQ(r.values.at(0), "x_velo=-1");
        }
    EXPECT_EQ(backs, 1);
}

} // namespace

namespace {

TEST_F(BeastFight, PausedNothingMovesAndInTheTimeStopOnlyTheHitRunsOut) {
    CInstance* beast = Standing(false);
    Hit(beast, 100, 8);
    // Taken after the hit and before the pause, so both the pause and the time stop are measured
    // against the same values.
    const double round = Of(beast, "huwahuwa_round"), steps = Of(beast, "speed_clear");
    Hold(n.input, 1, 1, 0);
    game.Frames(8);
    EXPECT_EQ(Of(beast, "dmage_shockwave"), 8) << "paused";
    EXPECT_EQ(Of(beast, "enemy_red_temp"), 20000);
    EXPECT_EQ(Of(beast, "huwahuwa_round"), round);
    Hold(n.input, 0, 0, 0);
    Hold(n.player, 1, 1, 0);
    game.Frames(8);
    EXPECT_EQ(Of(beast, "damage_flash"), 0) << "the flash ran out in the time stop";
    // Over eight frames the shock shrinks four times by a factor of 0.8, from 8 to 3.2768. The
    // absolute value is compared, so the test holds whichever way the shock points at that moment.
    EXPECT_NEAR(std::fabs(Of(beast, "dmage_shockwave")), 8 * 0.8 * 0.8 * 0.8 * 0.8, 1e-9);
    EXPECT_EQ(Of(beast, "enemy_red_temp"), 19900) << "the red bar's count runs";
    EXPECT_EQ(Of(beast, "huwahuwa_round"), round) << "the body holds still";
    EXPECT_EQ(Of(beast, "speed_clear"), steps) << "no live step counted";
    // With the time stop lifted, one frame moves the body's counter on by exactly 1, which shows
    // it was held and not reset or made to catch up.
    Hold(n.player, 0, 0, 0);
    game.Frame();
    EXPECT_EQ(Of(beast, "huwahuwa_round"), round + 1);
}

} // namespace
