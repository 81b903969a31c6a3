// Frame pacing and the game clock: the refresh-rate rule at common display
// rates, the wait bounds, and the ideal ticks of a target game speed.
#include "Files/Runner/Timing.h"

#include <gtest/gtest.h>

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
