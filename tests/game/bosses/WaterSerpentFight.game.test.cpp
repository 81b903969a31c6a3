// The water serpent's fight on the generated game: its entrance with and
// without the dialogue, the fixed attack cycle with its sides, the twenty
// hit parts and the shared hit points of one hit.
#include <cmath>
#include <string>
#include <vector>

#include "BossFixture.h"

namespace {

using vsl::Real;

class WaterSerpentFight : public BossTest {
protected:
    // Shakes asked for in the last frame (the camera is inert, so the test
    // clears its running shake before every frame).
    double ShakeOfFrame() {
        Put(n.scroll, "vertical_shake", 0);
        game.Frame();
        return Of(n.scroll, "vertical_shake");
    }
};

TEST_F(WaterSerpentFight, TheEntranceOfAReplayLastsExactly360StepsWithoutAMessage) {
    CInstance* boss = Boss();
    game.Frame();
    EXPECT_EQ(Parts().size(), 20u) << "parts from the first live step";
    EXPECT_EQ(game.InstancesOf("NSenemy_0_011").size(), 1u);
    EXPECT_EQ(Of(n.input, "ignore_A"), 1);
    game.Frames(358);
    EXPECT_EQ(Of(boss, "appearance"), 0);
    EXPECT_EQ(Of(n.gauge, "boss_mode"), 0);
    game.Frame();
    EXPECT_EQ(Of(boss, "appearance_count"), 360);
    EXPECT_EQ(Of(boss, "appearance"), 1);
    EXPECT_EQ(Of(n.gauge, "boss_mode"), 1);
    EXPECT_TRUE(game.InstancesOf("textbox").empty());
    EXPECT_EQ(Num(game.GetGlobal("notsave")), 1);
    EXPECT_EQ(vsl::Equal(game.GetGlobal("music_play"), vsl::Text("boss00")), true);
    EXPECT_TRUE(game.InstancesOf("mark00").empty());
}

TEST_F(WaterSerpentFight, TheFirstEntranceWaitsForItsDialogueThenRoarsAndStartsTheFight) {
    game.SetGlobal("notsave", Real(0));
    CInstance* boss = Boss();
    game.Frames(220);
    ASSERT_EQ(Of(boss, "appearance_count"), 220);
    std::vector<CInstance*> box = game.InstancesOf("textbox");
    ASSERT_EQ(box.size(), 1u) << "#s04 opens";
    EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), vsl::Text("ivent02")));
    game.Frames(40);
    EXPECT_EQ(Of(boss, "appearance_count"), 220) << "held while the window is open";
    EXPECT_EQ(game.InstancesOf("textbox").size(), 1u) << "no second window";
    B("instance_destroy", {Real(box[0]->id), Real(0)});
    std::vector<int32_t> shakes;
    for (int32_t c = 221; c <= 329; ++c) {
        if (ShakeOfFrame() == 4) shakes.push_back(c);
    }
    ASSERT_FALSE(shakes.empty());
    EXPECT_EQ(shakes.front(), 230);
    EXPECT_EQ(shakes.back(), 326);
    EXPECT_EQ(shakes.size(), 17u) << "every sixth step";
    game.Frame();  // 330
    EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), vsl::Text("boss00")));
    EXPECT_EQ(Of(n.input, "ignore_A"), 0);
    EXPECT_EQ(Of(n.gauge, "boss_mode"), 0);
    game.Frames(30);  // 360
    EXPECT_EQ(Of(n.gauge, "boss_mode"), 1);
    EXPECT_EQ(Of(boss, "appearance"), 1);
    EXPECT_EQ(Num(game.GetGlobal("notsave")), 1);
}

TEST_F(WaterSerpentFight, TheAttacksComeInAFixedCycleEachOnThe31stIdleStep) {
    CInstance* boss = Fighting();
    struct Choice {
        double attack, next, x;
    };
    // Laser on the left, fan on the right, leaps from the left edge (the
    // serpent stays where the leaping body last put it), barrage at the
    // middle, then the laser on the right.
    const Choice expected[] = {{2, 1, 5232}, {3, 2, 6288}, {4, 3, -1}, {5, 0, -1}, {2, 1, 6288}};
    int32_t chosen = 0, ended = 0;
    double leapX = 0;
    for (int32_t frame = 0; frame < 2000 && chosen < 5; ++frame) {
        const double before = Of(boss, "attack_number");
        game.Frame();
        const double now = Of(boss, "attack_number");
        if (before != 1 && now == 1) ended = frame;
        if (before == 1 && now != 1) {
            SCOPED_TRACE(chosen);
            EXPECT_EQ(Of(boss, "attack_interval"), 31);
            // The first comes 30 steps after the step that left the
            // entrance (which counted 1), the others in the 31st step after
            // the one that ended the attack before.
            EXPECT_EQ(frame - ended, chosen == 0 ? 30 : 31);
            EXPECT_EQ(now, expected[chosen].attack);
            EXPECT_EQ(Of(boss, "attack_number00"), expected[chosen].next);
            if (expected[chosen].x > 0) {
                EXPECT_EQ(Of(boss, "x"), expected[chosen].x);
            }
            if (now == 4) {
                const std::vector<CInstance*> leaps = game.InstancesOf("NSenemy_0_011");
                ASSERT_FALSE(leaps.empty());
                leapX = Of(leaps.back(), "x");
            }
            ++chosen;
        }
    }
    EXPECT_EQ(chosen, 5);
    EXPECT_EQ(leapX, 5184);
}

TEST_F(WaterSerpentFight, TheRoadOfOneHitTwoPartsStruckInOneStep) {
    CInstance* boss = Fighting();
    Put(n.gauge, "boss_mode", 0);
    Put(boss, "hed_wake", 1);
    game.Frames(47);
    ASSERT_EQ(Of(boss, "body_length"), 47);
    game.LogInstances();
    CInstance* a = Part(boss, 3);
    CInstance* b = Part(boss, 7);
    Put(a, "enemy_hp", Of(a, "enemy_hp") - 5);
    Put(b, "enemy_hp", Of(b, "enemy_hp") - 12);
    Put(a, "attack_hit00", 7);
    Put(b, "attack_hit00", 9);
    game.Frame();
    EXPECT_EQ(Of(boss, "enemy_hp"), 1588);
    for (CInstance* p : Parts())
        EXPECT_EQ(Of(p, "enemy_hp"), 1588);
    for (CInstance* p : Parts())
        EXPECT_EQ(Of(p, "attack_hit00"), 9);
    EXPECT_EQ(Of(boss, "attack_hit00"), 9);
    const std::vector<CInstance*> numbers = game.InstancesOf("counter_object");
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(Of(numbers[0], "counter_val"), 12);
    EXPECT_LE(std::fabs(Of(numbers[0], "x") - Of(b, "x")), 16);
    EXPECT_LE(std::fabs(Of(numbers[0], "y") - Of(b, "y")), 16);
    // 12 / 1600 x 1500 = 11.25: three orbs worth 3.75 each, at the boss.
    const std::vector<CInstance*> orbs = game.InstancesOf("mp_get_ob");
    ASSERT_EQ(orbs.size(), 3u);
    for (CInstance* orb : orbs) {
        EXPECT_LE(std::fabs(Of(orb, "x") - kBossX), 16);
        EXPECT_LE(std::fabs(Of(orb, "y") - kBossY), 16);
    }
}

} // namespace
