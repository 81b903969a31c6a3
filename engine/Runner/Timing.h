// The runner's clocks: the microsecond clock, bounded waits built on it,
// the game clock of the version-2 runtime and the frame-pacing rule.
//
// What must stay true:
//  - Timing_Microseconds never goes backwards by itself (it reads a
//    monotonic clock); callers still treat a backwards step as a new
//    reference;
//  - a frame never waits more than 1,000,000 µs and a single wait never more
//    than 3,000,000 µs;
//  - the pacing arithmetic is single precision, as the frame loop has always
//    computed it.
#pragma once

#include <cstdint>

// Sleep margin in milliseconds (10 at start): the part of a wait not given
// to the timer's one long sleep, to absorb its late wake-ups; it is waited
// in short precise sleeps between message pumps.
extern int g_SleepMarginMs;

void Timing_Init();
int64_t Timing_Microseconds();
// Waits `us` microseconds (at most 3,000,000): the timer sleeps whole
// milliseconds up to the sleep margin, then window messages are pumped with
// short sleeps between (Timing_WaitSlice) until the deadline. Returns the
// clock when the wait ended (0 for no wait).
int64_t Timing_WaitMicroseconds(int64_t us);
void Timing_Sleep(int64_t us);

// The sleep between two message pumps of a wait with `left` µs to go: half
// of what lies beyond the final spin, at most the longest slice, and none
// (spin) once that half is shorter than the shortest slice. The final spin
// covers the host timer's late wake-ups (50 µs of slack by default).
constexpr int64_t kTimingSpinUs = 100;
constexpr int64_t kTimingShortestSliceUs = 50;
constexpr int64_t kTimingLongestSliceUs = 1000;
int64_t Timing_WaitSlice(int64_t left);
// The wait on a given clock, sleep and message pump (the host's, or a
// simulated clock in tests); sleepUntil takes a time on that clock.
struct TimingWaitHooks {
    int64_t (*now)();
    void (*sleepUntil)(int64_t us);
    void (*pump)();
};
int64_t Timing_WaitWith(int64_t us, const TimingWaitHooks& host);

// Tests run frames on a virtual clock: while one is installed,
// Timing_Microseconds reads it and waits only advance it.
void Timing_SetVirtualClock(bool on, int64_t startUs = 0);
void Timing_AdvanceVirtualClock(int64_t us);

class GameClock {
public:
    void Reset();
    void SetSpeed(double framesPerSecond);
    void Tick();
    double GetSpeed() const;
    // GetSpeed as a whole frame rate: truncated, and held to the largest
    // int, so a speed beyond it counts as the fastest rate (a slot shorter
    // than a microsecond) instead of a value out of range.
    int32_t GetWholeRate() const;

    int64_t Accumulated() const { return m_accumulated; }
    double TargetSpeed() const { return m_targetSpeed; }
    void SetPaused(bool paused) { m_paused = paused; }

private:
    int64_t m_accumulated = 0;
    int64_t m_lastTick = 0;
    bool m_paused = false;
    double m_targetSpeed = 0.0;
    int64_t m_lastFrameDuration = 0;
};

extern GameClock g_GameClock;

// One frame's pacing decision.
struct PacingInput {
    int rate = 60;         // target frame rate for this frame
    bool rateKnown = true; // false for the version-2 runtime without a target
    bool noSleep = false;  // version-2 runtime without a positive target speed
    int64_t elapsed = 0;   // µs since the last frame start
    float refreshRate = 60.0f;
    bool vsync = true;
    bool timingMethod = false;
    bool alternateSyncPending = false;
    int presentInterval = 0; // the interval before this frame
};

struct PacingResult {
    int64_t wait = 0;        // µs still to wait
    int presentInterval = 0; // vertical blanks the next present waits for
};

// The wait of a frame and its present interval: the frame slot is
// 1,000,000 / rate µs less the time already spent, clamped to 0..1,000,000;
// when the display refresh divided by the rate lies within 0.1 of a whole
// number below 5, the frame presents on that many vertical blanks instead of
// sleeping.
PacingResult Pacing_Compute(const PacingInput& in);
