// Frame pacing and the game clock: the refresh-rate rule at common display
// rates, the wait bounds and the shape of a wait on a simulated clock, and
// the ideal ticks of a target game speed.
#include "engine/Runner/Timing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PacingCase {
    float refresh;
    int64_t expectedWait;
    int expectedInterval;
};

TEST(Pacing, TargetSixtyAtCommonRefreshRates) {
    const PacingCase cases[] = {
        {60.0f, 0, 1},      // one vertical blank per frame, no sleep
        {120.0f, 0, 2},     // every second blank
        {144.0f, 16666, 1}, // r = 2.4: sleeps
        {300.0f, 16666, 1}, // r = 5 is whole but not below 5: sleeps
        {75.0f, 16666, 1},  // r = 1.25: sleeps
        {59.94f, 0, 1},     // within 0.1 of one blank
    };
    for (const PacingCase& c : cases) {
        PacingInput in;
        in.rate = 60;
        in.refreshRate = c.refresh;
        in.elapsed = 0;
        PacingResult out = Pacing_Compute(in);
        EXPECT_EQ(out.wait, c.expectedWait) << c.refresh;
        EXPECT_EQ(out.presentInterval, c.expectedInterval) << c.refresh;
    }
}

TEST(Pacing, WaitIsSlotLessElapsedClamped) {
    PacingInput in;
    in.rate = 60;
    in.refreshRate = 144.0f;
    in.elapsed = 6666;
    EXPECT_EQ(Pacing_Compute(in).wait, 10000);
    in.elapsed = 50000; // longer than the slot
    EXPECT_EQ(Pacing_Compute(in).wait, 0);
    in.rate = 1;
    in.elapsed = -5000000; // never more than one second
    EXPECT_EQ(Pacing_Compute(in).wait, 1000000);
    // A game speed below one frame a second gives a rate of 0: the slot
    // has no end, and the frame waits the whole second.
    in.rate = 0;
    in.elapsed = 300000;
    EXPECT_EQ(Pacing_Compute(in).wait, 1000000);
}

TEST(Pacing, NoVsyncAndTimingSwitches) {
    PacingInput in;
    in.rate = 60;
    in.refreshRate = 144.0f;
    in.vsync = false;
    EXPECT_EQ(Pacing_Compute(in).presentInterval, 0);
    in.refreshRate = 120.0f;
    EXPECT_EQ(Pacing_Compute(in).presentInterval, 2);
    // With the timing method set the interval is left alone and the frame
    // sleeps.
    in.timingMethod = true;
    in.presentInterval = 3;
    PacingResult out = Pacing_Compute(in);
    EXPECT_EQ(out.presentInterval, 3);
    EXPECT_EQ(out.wait, 16666);
}

TEST(Pacing, Version2WithoutTargetNeverSleepsButKeepsVsyncInterval) {
    PacingInput in;
    in.rate = 60;
    in.rateKnown = false;
    in.noSleep = true;
    in.refreshRate = 144.0f;
    PacingResult out = Pacing_Compute(in);
    EXPECT_EQ(out.wait, 0);
    EXPECT_EQ(out.presentInterval, 1);
}

TEST(GameClock, TicksIdeallyAtTheTargetSpeed) {
    Timing_SetVirtualClock(true, 1000);
    GameClock clock;
    clock.SetSpeed(60.0);
    for (int i = 0; i < 3; ++i)
        clock.Tick();
    EXPECT_EQ(clock.Accumulated(), 3 * 16666);
    EXPECT_DOUBLE_EQ(clock.GetSpeed(), 60.0);
    clock.SetPaused(true);
    clock.Tick();
    EXPECT_EQ(clock.Accumulated(), 3 * 16666);

    clock.SetSpeed(0.0);
    EXPECT_DOUBLE_EQ(clock.GetSpeed(), 30.0);
    clock.Tick();
    Timing_AdvanceVirtualClock(20000);
    clock.Tick();
    EXPECT_DOUBLE_EQ(clock.GetSpeed(), 50.0);
    Timing_SetVirtualClock(false);
}

TEST(Timing, WaitIsBoundedAndZeroForNoWait) {
    Timing_SetVirtualClock(true, 0);
    EXPECT_EQ(Timing_WaitMicroseconds(0), 0);
    EXPECT_EQ(Timing_WaitMicroseconds(-5), 0);
    EXPECT_EQ(Timing_WaitMicroseconds(10000000), 3000000);
    Timing_SetVirtualClock(false);
}

// A simulated host: reading the clock takes 1 µs, a sleep ends `late` µs
// after its deadline, and every step is logged.
struct SimulatedHost {
    static inline int64_t t = 0, late = 0;
    static inline std::vector<std::string> log;
    static int64_t Now() { return t++; }
    static void SleepUntil(int64_t us) {
        log.push_back("sleep " + std::to_string(us));
        t = std::max(t, us) + late;
    }
    static void Pump() { log.push_back("pump"); }
    static constexpr TimingWaitHooks kHooks = {Now, SleepUntil, Pump};
    SimulatedHost(int64_t start, int64_t lateness) {
        t = start, late = lateness;
        log.clear();
    }
};

TEST(Timing, WaitSlicesHalveTowardsTheDeadlineAndSpinOnlyTheLast) {
    const struct {
        int64_t left, slice;
    } cases[] = {{16000, 1000}, {2100, 1000}, {1500, 700}, {300, 100}, {200, 50}, {199, 0}, {100, 0}, {0, 0}, {-5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Timing_WaitSlice(c.left), c.slice) << c.left;
}

// The timer sleeps whole milliseconds up to the margin; then a message pump
// comes before every slice, the slices halve, and the last 175 µs are spun.
TEST(Timing, WaitSleepsTheTimerThenPumpsBetweenHalvingSlices) {
    const int savedMargin = g_SleepMarginMs;
    g_SleepMarginMs = 2;
    SimulatedHost host(1000, 0);
    EXPECT_EQ(Timing_WaitWith(4300, SimulatedHost::kHooks), 5300);
    std::vector<std::string> steps(host.log.begin(), host.log.begin() + 12);
    EXPECT_EQ(steps, (std::vector<std::string>{"sleep 3000", "pump", "sleep 4000", "pump", "sleep 4600", "pump",
                                               "sleep 4900", "pump", "sleep 5050", "pump", "sleep 5125", "pump"}));
    for (size_t i = 12; i < host.log.size(); ++i)
        ASSERT_EQ(host.log[i], "pump") << i; // the spin to 5300
    EXPECT_EQ(host.log.size(), 12u + 175u);
    g_SleepMarginMs = savedMargin;
}

// A negative margin, kept as the command line or display_set_sleep_margin
// gave it, counts as none: the timer never sleeps past the wait's end.
TEST(Timing, ANegativeSleepMarginNeverSleepsPastTheWait) {
    const int savedMargin = g_SleepMarginMs;
    g_SleepMarginMs = -5;
    SimulatedHost host(1000, 0);
    EXPECT_EQ(Timing_WaitWith(4300, SimulatedHost::kHooks), 5300);
    ASSERT_FALSE(host.log.empty());
    EXPECT_EQ(host.log[0], "sleep 5000");
    g_SleepMarginMs = savedMargin;
}

// A frame's wait with the default margin: wake-ups up to the host's usual
// lateness never carry it past its deadline, messages are pumped at least
// every millisecond and a half, and little of it is spun.
TEST(Timing, WaitEndsOnTimeDespiteLateWakeUps) {
    for (int64_t late : {0, 20, 50}) {
        SimulatedHost host(0, late);
        const int64_t end = Timing_WaitWith(15000, SimulatedHost::kHooks);
        EXPECT_GE(end, 15000);
        EXPECT_LT(end, 15000 + 5) << late;
        int64_t previous = 0;
        size_t spun = 0;
        for (size_t i = 0; i < host.log.size(); ++i) {
            if (host.log[i] == "pump") {
                spun += i > 0 && host.log[i - 1] == "pump";
                continue;
            }
            const int64_t until = std::stoll(host.log[i].substr(6));
            EXPECT_LE(until, 15000 - kTimingSpinUs) << late;
            if (previous > 5000) {
                EXPECT_LE(until - previous, 1000 + late) << late;
            }
            previous = until;
        }
        EXPECT_EQ(host.log[0], "sleep 5000"); // 15 ms less the 10 ms margin
        EXPECT_LT(spun, 250u) << late;        // at most a quarter of a millisecond spun
    }
}

} // namespace

namespace {

TEST(GameClock, TinyTargetSpeedStaysCountable) {
    Timing_SetVirtualClock(true, 0);
    GameClock clock;
    clock.SetSpeed(1e-30);
    for (int i = 0; i < 1000; ++i)
        clock.Tick();
    EXPECT_GT(clock.Accumulated(), 0);
    Timing_SetVirtualClock(false);
}

TEST(Pacing, HugeNegativeElapsedIsClampedNotConverted) {
    PacingInput in;
    in.rate = 60;
    in.refreshRate = 144.0f;
    in.elapsed = INT64_MIN / 2;
    EXPECT_EQ(Pacing_Compute(in).wait, 1000000);
}

} // namespace
