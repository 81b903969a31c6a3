// The stones: fade-in in the open and opaque inside the ground, the rise,
// the release at and after the end of the cast, the second cast beside
// three survivors, their places on her path as stones go, and the shatter
// on an immune enemy and on two at once.
#include <algorithm>
#include <vector>

#include "SkillFixture.h"

namespace {

using vsl::Real;

// Drives stones made directly or by her cast through rise, release, following and shatter.
// `wake_speed` is the rise left in a stone, `wake_out` turns 1 on its release, and `after_count`
// is its place on her path. Tests that need no rise start from Ready, while the cast tests go
// through Cast and Frames, which runs her cast row before each frame.
class StoneSkill : public SkillTest {
protected:
    // A stone that has risen and is released this step (no rise left,
    // asked to go).
    CInstance* Ready(double x, double y, double serial = 0) {
        // Stone sets a starting speed of about 4, so the zero has to be written after it.
        CInstance* s = Stone(serial, x, y);
        Put(s, "wake_speed", 0);
        Put(s, "attack", 1);
        return s;
    }
};

TEST_F(StoneSkill, InTheOpenAStoneFadesInOver10StepsInsideGroundItIsOpaqueAtOnce) {
    Ground(8); // solid from y 256
    struct Case {
        double y;
        bool inside;
    };
    for (const Case c : {Case{200, false}, {300, true}}) {
        SCOPED_TRACE(c.y);
        CInstance* s = Stone(0, 320, c.y);
        // Read before any frame has run: the stone already knows at its making whether it stands
        // in ground.
        EXPECT_EQ(Of(s, "image_alpha"), c.inside ? 1 : 0);
        EXPECT_EQ(Of(s, "jimen_mode"), c.inside ? 1 : 0);
        for (int32_t step = 1; step <= 10; ++step) {
            Frames(1);
            EXPECT_NEAR(Of(s, "image_alpha"), c.inside ? 1 : 0.1 * step, 1e-5) << step;
        }
        // Clears the stone away so that the second case starts without it.
        B("instance_destroy", {Real(s->id)});
    }
}

TEST_F(StoneSkill, RisingOutOfTheGroundBurstsOnceWhereItComesFree) {
    Ground(8);
    CInstance* s = Stone(0, 320, 280); // 24 below the surface
    for (int32_t step = 0; step < 40; ++step) {
        const double y = Of(s, "y");
        Frames(1);
        const bool burst = Count("stone_effect_ob") > 0;
        // The burst must come in the very step that crosses the surface, from y 256 or more to
        // less than 256, neither earlier nor later.
        EXPECT_EQ(burst, Of(s, "y") < 256 && y >= 256) << step;
        // The pieces outlast the step, so the count would stay above 0 and the comparison would
        // fail in the next one.
        if (burst) break;
    }
    EXPECT_EQ(Count("stone_effect_ob"), 3u);
    ASSERT_EQ(Count("total_effect_ob"), 1u);
    EXPECT_EQ(Of(All("total_effect_ob")[0], "sprite_index"), 430);
    for (CInstance* piece : All("stone_effect_ob")) EXPECT_EQ(Of(piece, "y"), Of(s, "y")) << "scattered in x only";
}

TEST_F(StoneSkill, StartingSpeed4RisesFor40StepsAnd78Pixels) {
    Put(n.player, "skill02", 1); // her cast holds it in its rise
    // Serial 0 makes the starting speed exactly 4, as sin 0 adds nothing.
    CInstance* s = Stone(0, 320, 200);
    int32_t rising = 0;
    for (int32_t step = 0; step < 50; ++step) {
        const double speed = Of(s, "wake_speed");
        Frames(1);
        // Counts the steps in which speed was lost; the ten steps beyond the 40 expected show that
        // the loss stops.
        if (Of(s, "wake_speed") < speed) ++rising;
    }
    EXPECT_EQ(rising, 40);
    // The speed drops by 0.1 before each move: 3.9 + 3.8 + ... + 0.1 + 0 = 78. Moving first would
    // give 82.
    EXPECT_NEAR(Of(s, "y"), 200 - 78, 1e-3);
    EXPECT_EQ(Of(s, "wake_out"), 0);
}

TEST_F(StoneSkill, AtTheCastsEndStones0To3AreReleasedAnd4To8AsTheyFinishRising) {
    PlayerAt(320, 200);
    Cast(kStone);
    Frames(1);
    std::vector<int32_t> order;
    while (Of(n.player, "skill02") == 1) {
        // Looks for new stones before each frame and keeps ids in order of first sight, so
        // order[n] is the stone with serial n.
        for (CInstance* s : All("stone_bullet"))
            if (std::find(order.begin(), order.end(), s->id) == order.end()) order.push_back(s->id);
        Frames(1);
    }
    ASSERT_GE(order.size(), 9u);
    for (int32_t id : order) EXPECT_EQ(Of(game.Find(id), "wake_out"), 0);
    Frames(1); // the input manager lifts the pause
    for (size_t n = 0; n < 9; ++n) {
        CInstance* s = game.Find(order[n]);
        EXPECT_EQ(Of(s, "serial_number"), n);
        EXPECT_EQ(Of(s, "wake_out"), n <= 3 ? 1 : 0) << "stone " << n;
    }
    for (int32_t step = 0; step < 30; ++step) {
        Frames(1);
        for (size_t n = 4; n < 9; ++n) {
            CInstance* s = game.Find(order[n]);
            // Checks both directions: a stone is not released while it still rises, nor held once
            // it is done. The small limit allows for the rounding left by repeated subtraction.
            EXPECT_EQ(Of(s, "wake_out") == 1, Of(s, "wake_speed") <= 1e-5) << "stone " << n << " step " << step;
        }
    }
}

TEST_F(StoneSkill, ASecondCastStartsBesideThreeStonesAndNumbersItsOwnFrom0) {
    std::vector<CInstance*> kept;
    // Serials 6 to 9, already risen; the last is destroyed below to get from four stones, which
    // block the cast, to three, which don't.
    for (int32_t i = 0; i < 4; ++i) kept.push_back(Ready(300 + 10 * i, 200, 6 + i));
    EXPECT_FALSE(Trigger(3)) << "four stones out";
    B("instance_destroy", {Real(kept[3]->id)});
    game.Frames(1);
    ASSERT_TRUE(Trigger(3));
    // Trigger resets the cast's flags before it answers, so the cast has to be started again here.
    Cast(kStone);
    Frames(60);
    std::vector<CInstance*> stones = All("stone_bullet");
    std::sort(stones.begin(), stones.end(), [](CInstance* a, CInstance* b) { return a->id < b->id; });
    std::vector<double> serials;
    for (CInstance* s : stones) serials.push_back(Of(s, "serial_number"));
    ASSERT_GE(serials.size(), 12u);
    // Ids grow with creation, so the three survivors come first and the new stones follow with
    // their own 0 to 8.
    EXPECT_EQ(std::vector<double>(serials.begin(), serials.begin() + 12),
              (std::vector<double>{6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(StoneSkill, AfterCountFollowsTheSerialAndSurvivors6To8MoveUpTo3) {
    std::vector<CInstance*> stones;
    for (int32_t n = 0; n < 9; ++n) stones.push_back(Ready(200 + 20 * n, 200, n));
    Frames(2);
    for (int32_t n = 0; n < 9; ++n) EXPECT_EQ(Of(stones[n], "after_count"), n);
    for (int32_t n = 0; n < 6; ++n) B("instance_destroy", {Real(stones[n]->id)});
    // Places close up by one a step and stop at 3: stone 8 goes 7, 6, 5, 4, 3, 3, and stone 6 goes
    // 5, 4, 3 and stays. All three may end on the same place.
    for (int32_t step = 1; step <= 6; ++step) {
        Frames(1);
        for (int32_t n = 6; n < 9; ++n)
            EXPECT_EQ(Of(stones[n], "after_count"), std::max(3, n - step)) << n << " step " << step;
    }
}

TEST_F(StoneSkill, WhenStones3To8GoStones0To2KeepTheirPlaces) {
    std::vector<CInstance*> stones;
    for (int32_t n = 0; n < 9; ++n) stones.push_back(Ready(200 + 20 * n, 200, n));
    Frames(1);
    for (int32_t n = 3; n < 9; ++n) B("instance_destroy", {Real(stones[n]->id)});
    // Five steps at one place a step would be enough to show stones 0 to 2 drifting towards 3.
    Frames(5);
    for (int32_t n = 0; n < 3; ++n) EXPECT_EQ(Of(stones[n], "after_count"), n);
}

TEST_F(StoneSkill, AnImmuneEnemyTakes0AndTheStoneShattersOnIt) {
    CInstance* e = Foe(330, 200);
    // Entry 3 scales the stone's damage, so 0 here cancels it. The hit still registers: the damage
    // type is written and a status object appears in place of the damage counter.
    game.Set(e, "attri_array", Real(0), 3);
    CInstance* s = Ready(320, 200);
    const int32_t id = s->id;
    Frames(1);
    EXPECT_EQ(Of(e, "enemy_hp"), 100);
    EXPECT_EQ(Of(e, "damage_type"), 8);
    EXPECT_EQ(Count("mini_status_ob"), 1u);
    EXPECT_EQ(Count("counter_object"), 0u);
    EXPECT_EQ(game.Find(id), nullptr);
    EXPECT_EQ(Count("stone_effect_ob"), 7u);
}

TEST_F(StoneSkill, TwoEnemiesAreHitAndTheStoneShattersOnce) {
    CInstance* a = Foe(330, 190);
    CInstance* b = Foe(330, 212);
    Ready(320, 200);
    Frames(1);
    // Both enemies must be tested before the stone goes; ending it at the first hit would leave
    // the other at 100.
    for (CInstance* e : {a, b}) EXPECT_DOUBLE_EQ(Of(e, "enemy_hp"), 100 - 21.5) << "(1.3 x 5 + 1.5 x 10) x 1";
    EXPECT_EQ(Count("counter_object"), 2u);
    // Seven pieces, not fourteen: the shatter belongs to the stone, not to each hit.
    EXPECT_EQ(Count("stone_effect_ob"), 7u);
    std::vector<double> kinds;
    for (CInstance* piece : All("stone_effect_ob")) kinds.push_back(Of(piece, "cate"));
    EXPECT_EQ(kinds, (std::vector<double>{3, 3, 3, 1, 1, 1, 2}));
}

} // namespace
