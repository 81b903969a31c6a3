// The order of the status display's Step: its 22 segments run in one fixed
// order, the first nine in every frame, and a paused game ends the Step at
// the pause gate, so the play rules after it wait for the game to run.
#include <string>
#include <vector>

#include "GaugeFixture.h"
#include "game/ui/gauge_step.h"

namespace {

class GaugeStepOrder : public GaugeTest {
protected:
    // One run of the Step with a log of every segment it started; answers
    // the segment that ended it.
    int32_t LoggedStep(std::vector<std::string>& log) {
        game::ui::GaugeStep s;
        s.self = gauge;
        s.other = gauge;
        game::ui::GaugeStepObserver observer{
            [](void* user, const game::ui::GaugeSegment& segment) {
                static_cast<std::vector<std::string>*>(user)->push_back(std::to_string(segment.number) + " " +
                                                                       segment.name);
            },
            &log};
        return game::ui::RunGaugeStep(s, &observer);
    }
};

// The display's frame as it is meant to run, segment by segment.
const std::vector<std::string> kOrder = {
    "1 time-stop capacity", "2 dialogue flag",    "3 regeneration",      "4 limits",
    "5 pause darkening",    "6 pick-up banner",   "7 skill text",        "8 skill selector",
    "9 level-up",           "10 pause gate",      "11 time-stop energy", "12 depth",
    "13 flash",             "14 boss bar growth", "15 frame-rate watch", "16 boss bar source",
    "17 damage marks",      "18 dice",            "19 age and emblem",   "20 recovery glows",
    "21 element animations", "22 instant items"};

TEST_F(GaugeStepOrder, ARunningGameRunsAllTwentyTwoSegmentsInOrder) {
    std::vector<std::string> log;
    EXPECT_EQ(LoggedStep(log), 0) << "an unpaused step runs to the end";
    EXPECT_EQ(log, kOrder);
    EXPECT_TRUE(game.RuntimeErrors().empty());
}

TEST_F(GaugeStepOrder, APausedGameEndsTheStepAtThePauseGate) {
    SetInput("pause", 1);
    std::vector<std::string> log;
    EXPECT_EQ(LoggedStep(log), 10);
    EXPECT_EQ(log, std::vector<std::string>(kOrder.begin(), kOrder.begin() + 10))
        << "the nine every-frame segments, then the gate";
}

// The order shows in the numbers too: the limits come after the
// regeneration in the same step, so magic regenerated past its maximum is
// already back at it when the step ends.
TEST_F(GaugeStepOrder, TheLimitsFollowTheRegenerationInTheSameStep) {
    SetGlobal("mp", 1e6);
    game.Frame();
    const double most = Global("mp"); // held at its maximum
    ASSERT_LT(most, 1e6);
    game.Frame();
    EXPECT_EQ(Global("mp"), most) << "regenerated, then held again before the step ends";
}

} // namespace
