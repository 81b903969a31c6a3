// The boss frame on the water serpent: the red bar's wait and closing, the
// hit shake with its animation hold, the flash's six steps, the pause that
// freezes all of it, and the order of the frame against the boss's fall.
#include <string>
#include <vector>

#include "../BossFixture.h"

namespace {

class BossFrame : public BossTest {};

TEST_F(BossFrame, ALossHoldsTheRedBarSixtyStepsThenItClosesATenthAStep) {
    CInstance* boss = Fighting();
    Put(n.gauge, "boss_mode", 0);  // no attack: the boss only waits
    Put(boss, "enemy_hp", 1500);
    game.Frame();
    EXPECT_EQ(Of(boss, "enemy_red_temp"), 1500);
    EXPECT_EQ(Of(boss, "enemy_hp_red_count"), 59);
    EXPECT_EQ(Of(boss, "enemy_hp_red"), 1600);
    game.Frames(59);
    EXPECT_EQ(Of(boss, "enemy_hp_red"), 1600) << "60th step";
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(boss, "enemy_hp_red"), 1590) << "61st step";
    // A second loss inside the wait starts it again.
    Put(boss, "enemy_hp", 1400);
    game.Frames(30);
    Put(boss, "enemy_hp", 1300);
    game.Frames(60);
    const double held = Of(boss, "enemy_hp_red");
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(boss, "enemy_hp_red"), held + (1300 - held) * 0.1);
    EXPECT_EQ(Of(boss, "enemy_hp"), 1300);
}

TEST_F(BossFrame, AShakeOfEightSwingsEverySecondStepAndHoldsTheAnimationWhileStrong) {
    CInstance* boss = Fighting();
    Put(n.gauge, "boss_mode", 0);
    Put(boss, "shockwave_count", 0);
    Put(boss, "dmage_shockwave", 8);
    std::vector<double> offsets, holds;
    for (int32_t step = 1; step <= 40; ++step) {
        game.Frame();
        offsets.push_back(Of(boss, "dmage_shockwave"));
        holds.push_back(Of(boss, "imgsp2"));
    }
    EXPECT_DOUBLE_EQ(offsets[0], -6.4);
    EXPECT_DOUBLE_EQ(offsets[1], -6.4);
    EXPECT_DOUBLE_EQ(offsets[2], 5.12);
    EXPECT_DOUBLE_EQ(offsets[4], -4.096);
    double expect = 8;
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (i % 2 == 0 && expect != 0) expect = -(expect * 0.8);
        if (expect > -0.1 && expect < 0.1) expect = 0;
        EXPECT_NEAR(offsets[i], expect, 1e-9) << "step " << i + 1;
        // The hold parks the speed (0: the serpent animates by frame) while
        // the shake is beyond 1.8, and gives it back once.
        const bool strong = expect > 1.8 || expect < -1.8;
        EXPECT_EQ(holds[i], strong ? 0 : -1) << "step " << i + 1;
    }
    EXPECT_EQ(offsets.back(), 0);
}

TEST_F(BossFrame, TheFlashEndsInItsSixthStep) {
    CInstance* boss = Fighting();
    Put(n.gauge, "boss_mode", 0);
    Put(boss, "damage_flash", 1);
    for (int32_t step = 1; step <= 6; ++step) {
        game.Frame();
        EXPECT_EQ(Of(boss, "damage_flash"), step < 6 ? 1 : 0) << step;
    }
    EXPECT_EQ(Of(boss, "flash_count"), 0);
}

TEST_F(BossFrame, PausedNothingMoves) {
    CInstance* boss = Boss();
    game.Frames(20);
    Put(boss, "enemy_hp", 1500);
    Put(boss, "dmage_shockwave", 8);
    Put(boss, "damage_flash", 1);
    const char* watched[] = {"appearance_count", "speed_clear", "enemy_hp_red_count", "enemy_red_temp",
                             "dmage_shockwave", "flash_count", "body_length", "water_count", "x", "depth"};
    std::vector<double> before;
    for (const char* v : watched)
        before.push_back(Of(boss, v));
    const size_t made = game.Instances().size();
    for (int32_t f = 0; f < 10; ++f) {
        Hold(n.input, 1, f == 0 ? 1 : 0, 0);
        game.Frame();
    }
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Of(boss, watched[i]), before[i]) << watched[i];
    EXPECT_EQ(game.Instances().size(), made);
    Hold(n.input, 0, 0, 0);
    game.Frame();
    EXPECT_EQ(Of(boss, "speed_clear"), before[1] + 1);
}

} // namespace
