// The order of the heroine's Step and its early ends: the rows run in
// increasing number, the hit stop ends the Step at row 2 for its whole
// length, a spirit cast at row 6 on each of its steps, an item skill at
// row 7, a paused world at row 9 (the held state and the
// knock-back pose still run), and the prologue's small jobs (stuck-knife
// cap, long idle, the held state's history and contact list).
#include <algorithm>
#include <utility>

#include "PlayerFixture.h"

namespace {

using game::player::StepRow;
using vsl::Real;

class PlayerStepOrderTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        if (!HasFatalFailure()) Place(100, kFloorY);
    }
    // One step with a log of every row it started; answers the row that
    // ended it.
    int32_t LoggedStep(std::vector<int32_t>& log) {
        Press({});
        game::player::StepObserver observer{
            [](void* user, const StepRow& row) { static_cast<std::vector<int32_t>*>(user)->push_back(row.number); },
            &log};
        return Guarded([&] {
            game::player::StepCall call{heroine, heroine};
            return game::player::RunPlayerStep(call, &observer);
        });
    }
};

TEST_F(PlayerStepOrderTest, ThePresentRowsRunInIncreasingNumber) {
    std::vector<int32_t> log;
    EXPECT_EQ(LoggedStep(log), 0) << "a free step runs to the end";
    const game::player::StepRows rows = game::player::PlayerStepRows();
    ASSERT_EQ(static_cast<int32_t>(log.size()), rows.count);
    EXPECT_TRUE(std::is_sorted(log.begin(), log.end()));
    EXPECT_EQ(std::adjacent_find(log.begin(), log.end()), log.end()) << "each row once";
    for (int32_t i = 0; i < rows.count; ++i)
        EXPECT_EQ(log[static_cast<size_t>(i)], rows.rows[i].number) << rows.rows[i].name;
    // Every row of her frame, 1 to 58, at its number.
    ASSERT_EQ(log.size(), 58u);
    for (int32_t n = 1; n <= 58; ++n)
        EXPECT_EQ(log[static_cast<size_t>(n - 1)], n);
}

TEST_F(PlayerStepOrderTest, WaterSlidesHoverDamageAndTheLateRowsRunAtTheirNumbers) {
    std::vector<int32_t> log;
    EXPECT_EQ(LoggedStep(log), 0);
    // Each row after the one before it in the frame: water before the
    // combat stats, the slide's state before its strikes and the back dash,
    // its motion after the horizontal move, the hover before gravity, damage
    // after the vertical move, and the late block in its order.
    const std::vector<std::pair<int32_t, int32_t>> after = {
        {11, 12}, {12, 13}, {23, 24}, {24, 25}, {25, 26}, {26, 27}, {27, 28}, {28, 29}, {29, 30},
        {33, 34}, {34, 35}, {35, 41}, {41, 46}, {46, 48}, {48, 50}, {50, 52}, {52, 53}, {53, 54},
        {54, 55}, {55, 56}, {56, 57}, {57, 58}};
    auto at = [&](int32_t n) { return std::find(log.begin(), log.end(), n) - log.begin(); };
    for (const auto& [first, second] : after) {
        ASSERT_LT(at(second), static_cast<long>(log.size())) << "row " << second;
        EXPECT_LT(at(first), at(second)) << "row " << first << " before " << second;
    }
    EXPECT_EQ(log.back(), 58) << "the wind drift ends her frame";
}

TEST_F(PlayerStepOrderTest, AHitStopEndsTheStepAtRow2ForSixStepsThenSetsTheKnockBackPose) {
    for (const double strong : {0.0, 1.0}) {
        SCOPED_TRACE(strong != 0 ? "strong hit" : "ordinary hit");
        Put("super_knockback", strong);
        Put("hit_stop_count", 5);
        SetPose(220);
        for (int32_t step = 1; step <= 6; ++step) {
            std::vector<int32_t> log;
            EXPECT_EQ(LoggedStep(log), 2) << "step " << step;
            EXPECT_EQ(log, (std::vector<int32_t>{1, 2})) << "nothing after the hit stop, step " << step;
            EXPECT_EQ(Num(game.Get(input, "outpause")), step < 6 ? 1 : 0) << "step " << step;
            EXPECT_EQ(Pose(), step < 6 ? 220 : (strong != 0 ? 212 : 37)) << "step " << step;
        }
        EXPECT_EQ(Of("damage_hit_stop"), 0);
        std::vector<int32_t> log;
        EXPECT_EQ(LoggedStep(log), 0) << "the seventh step is free";
    }
}

TEST_F(PlayerStepOrderTest, ACastEndsTheStepAtRow6OnEachOfItsStepsAndAnItemSkillAtRow7) {
    Put("skill03", 1);
    Put("skill_stop", 1);
    for (int32_t step = 1; step <= 60; ++step) {
        std::vector<int32_t> log;
        ASSERT_EQ(LoggedStep(log), 6) << "step " << step;
        EXPECT_EQ(log, (std::vector<int32_t>{1, 2, 3, 4, 5, 6})) << "step " << step;
    }
    std::vector<int32_t> log;
    EXPECT_EQ(LoggedStep(log), 0);
    Put("itemskill00", 2);
    log.clear();
    EXPECT_EQ(LoggedStep(log), 7);
    EXPECT_EQ(log, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(PlayerStepOrderTest, AHeldHitStopNeitherPausesTheWorldNorSetsAPose) {
    Put("stop", 1);
    Put("hit_stop_count", 1);
    SetPose(220);
    std::vector<int32_t> log;
    EXPECT_EQ(LoggedStep(log), 2);
    EXPECT_EQ(Num(game.Get(input, "outpause")), 0);
    EXPECT_EQ(LoggedStep(log), 2);
    EXPECT_EQ(Pose(), 220);
    EXPECT_EQ(Of("stop_count"), 0) << "the held state does not run during a hit stop";
}

TEST_F(PlayerStepOrderTest, APausedWorldEndsTheStepAtRow9AfterTheHeldStateAndTheKnockBackPose) {
    game.Set(input, "pause", Real(1));
    Put("knock_back", 1);
    Put("stop", 1);
    Put("resume", 5);
    std::vector<int32_t> log;
    EXPECT_EQ(LoggedStep(log), 9);
    EXPECT_EQ(log, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Of("stop_count"), 1) << "the hold keeps counting";
    EXPECT_EQ(Pose(), 37) << "the knock-back pose stays";
    EXPECT_EQ(Of("resume"), 5) << "no counter after the gate advances";
}

TEST_F(PlayerStepOrderTest, StuckKnivesBeyondTheTwentiethGoAndTheListStays) {
    // Entries 0-19 and 20 are stuck knives, 21 a knife already gone, 22 an
    // instance of another object, 23 the empty text.
    std::vector<CInstance*> knives;
    ScriptValue list = game::ArrayLiteral({});
    for (int32_t i = 0; i < 24; ++i) {
        ScriptValue entry = Real(0);
        if (i <= 21) {
            knives.push_back(Make(obj_knife_stop_ob, 10.0 * i, 10));
            entry = Real(knives.back()->id);
        } else if (i == 22) {
            entry = Real(Make(obj_smoke, 0, 0)->id);
        } else {
            entry = vsl::Text("");
        }
        ScriptValue_SetIndexed(&list, &entry, i);
    }
    const int32_t gone = knives[21]->id;
    B("instance_destroy", {Real(gone)});
    game.Set(heroine, "knife_array", list);
    Rows({10});
    for (int32_t i = 0; i < 21; ++i)
        EXPECT_EQ(Exists(knives[static_cast<size_t>(i)]->id), i < 20) << "entry " << i;
    EXPECT_EQ(game.InstancesOf("smoke").size(), 1u) << "only stuck knives are taken";
    EXPECT_EQ(Length("knife_array"), 24);

    // Twenty entries: none is beyond the twentieth.
    ScriptValue twenty = game::ArrayLiteral({});
    for (int32_t i = 0; i < 20; ++i) {
        const ScriptValue entry = Real(knives[static_cast<size_t>(i)]->id);
        ScriptValue_SetIndexed(&twenty, &entry, i);
    }
    game.Set(heroine, "knife_array", twenty);
    Rows({10});
    EXPECT_TRUE(Exists(knives[19]->id));
}

TEST_F(PlayerStepOrderTest, StandingStill180StepsTakesTheLongIdlePose) {
    Put("stand_count", 178);
    Rows({11});
    EXPECT_EQ(Pose(), 10);
    Rows({11});
    EXPECT_EQ(Of("stand_count"), 180);
    EXPECT_EQ(Pose(), 12);
    Rows({11});
    EXPECT_EQ(Of("stand_count"), 0) << "any other pose restarts the count";
}

TEST_F(PlayerStepOrderTest, HeldSheShiftsHerHistoryWithinSixteenEntriesAndDropsLeftContacts) {
    ScriptValue history = game::ArrayLiteral({});
    for (int32_t i = 0; i < 18; ++i) {
        const ScriptValue v = Real(100 + i);
        ScriptValue_SetIndexed(&history, &v, i);
    }
    game.Set(heroine, "afterarray_x", history);
    game.Set(vision, "x", Real(7));
    Put("count", 20);
    Put("stop", 1);
    Put("knock_back", 1);
    Put("knock_back_count", 9);
    // A gone enemy next to one still touching her body.
    CInstance* gone = Make(obj_smoke, 100, kFloorY - 20);
    CInstance* touching = Block(96, kFloorY - 30, 8, 8);
    game.Set(heroine, "stone_ene", game::ArrayLiteral({Real(gone->id), Real(touching->id)}));
    B("instance_destroy", {Real(gone->id)});
    Rows({3});
    EXPECT_EQ(Of("stop_count"), 1);
    EXPECT_EQ(Num(game.Get(vision, "stop")), 1);
    EXPECT_EQ(Of("knock_back_count"), 0);
    EXPECT_EQ(Pose(), 37);
    EXPECT_EQ(Length("afterarray_x"), 18) << "a long history keeps its length";
    EXPECT_EQ(Of("afterarray_x", 0), 7) << "the newest from her picture";
    EXPECT_EQ(Of("afterarray_x", 1), 100);
    EXPECT_EQ(Of("afterarray_x", 15), 114) << "shifted within its first 16 entries";
    EXPECT_EQ(Of("afterarray_x", 16), 116) << "entries from 16 on stay";
    EXPECT_EQ(Length("afterarray_index"), 2) << "a short one grows by one";
    ASSERT_EQ(Length("stone_ene"), 1);
    EXPECT_EQ(Of("stone_ene", 0), touching->id);

    Put("stop", 0);
    Rows({3});
    EXPECT_EQ(Length("stone_ene"), 0) << "free, the list is emptied";
}

} // namespace
