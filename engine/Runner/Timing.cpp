// The runner's clocks, waits, game clock and frame-pacing rule.
//
// The microsecond clock counts from Timing_Init on CLOCK_MONOTONIC in
// nanoseconds; differences are taken in unsigned arithmetic and divided
// before they could overflow, so long runs never wrap.
//
// A wait sleeps on the timer for all but the sleep margin and then, where
// the system it was written for busy-waits, sleeps in slices that halve
// towards the deadline, pumping messages between them, and spins only the
// last fraction of a millisecond: an idle frame costs its work, not a core.
#include "engine/Runner/Timing.h"

#include "engine/Runner/RunnerProcess.h"

#include <cerrno>
#include <cmath>
#include <ctime>

int g_SleepMarginMs = 10;
GameClock g_GameClock;

namespace {

uint64_t g_StartNs = 0;
bool g_Virtual = false;
int64_t g_VirtualNow = 0;

uint64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000u + static_cast<uint64_t>(ts.tv_nsec);
}

// Sleeps until the microsecond clock reads `us`, on the monotonic clock the
// microsecond clock counts on; an absolute deadline makes an interrupted
// sleep simply go on.
void SleepUntilMicroseconds(int64_t us) {
    const uint64_t ns = g_StartNs + static_cast<uint64_t>(us) * 1000u;
    const timespec at{static_cast<time_t>(ns / 1000000000u), static_cast<long>(ns % 1000000000u)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

constexpr TimingWaitHooks kHostWait = {
    .now = Timing_Microseconds, .sleepUntil = SleepUntilMicroseconds, .pump = Runner_PumpMessages};

} // namespace

void Timing_Init() {
    g_StartNs = MonotonicNs();
}

int64_t Timing_Microseconds() {
    if (g_Virtual) return g_VirtualNow;
    return static_cast<int64_t>((MonotonicNs() - g_StartNs) / 1000u);
}

void Timing_SetVirtualClock(bool on, int64_t startUs) {
    g_Virtual = on;
    g_VirtualNow = startUs;
}

void Timing_AdvanceVirtualClock(int64_t us) {
    g_VirtualNow = static_cast<int64_t>(static_cast<uint64_t>(g_VirtualNow) + static_cast<uint64_t>(us));
}

int64_t Timing_WaitSlice(int64_t left) {
    const int64_t slice = (left - kTimingSpinUs) / 2;
    if (slice < kTimingShortestSliceUs) return 0;
    return slice < kTimingLongestSliceUs ? slice : kTimingLongestSliceUs;
}

int64_t Timing_WaitWith(int64_t us, const TimingWaitHooks& host) {
    if (us <= 0) return 0;
    if (us > 3000000) us = 3000000;
    const int64_t start = host.now();
    const int64_t end = start + us;
    // The timer takes the wait less the sleep margin, in whole milliseconds;
    // the margin absorbs its late wake-ups. A negative margin (the command
    // line and display_set_sleep_margin keep one as given) counts as 0: it
    // would have the timer sleep past the end of the wait, beyond any bound.
    const int64_t margin = g_SleepMarginMs > 0 ? static_cast<int64_t>(g_SleepMarginMs) : 0;
    const int64_t ms = (us - margin * 1000) / 1000;
    if (ms > 0) host.sleepUntil(start + ms * 1000);
    // Then messages are pumped, with short precise sleeps between, until
    // the deadline (or a clock that went backwards).
    int64_t now;
    for (;;) {
        host.pump();
        now = host.now();
        if (now >= end || now < start) break;
        const int64_t slice = Timing_WaitSlice(end - now);
        if (slice > 0) host.sleepUntil(now + slice);
    }
    return now;
}

int64_t Timing_WaitMicroseconds(int64_t us) {
    if (g_Virtual) {
        if (us <= 0) return 0;
        if (us > 3000000) us = 3000000;
        Timing_AdvanceVirtualClock(us);
        return g_VirtualNow;
    }
    return Timing_WaitWith(us, kHostWait);
}

void Timing_Sleep(int64_t us) {
    Timing_WaitMicroseconds(us);
}

void GameClock::Reset() {
    m_accumulated = 0;
    m_lastTick = m_targetSpeed > 0.0 ? Timing_Microseconds() : 0;
    m_lastFrameDuration = 0;
    m_paused = false;
}

void GameClock::SetSpeed(double framesPerSecond) {
    m_targetSpeed = framesPerSecond;
    Reset();
}

namespace {

// a + b in 64-bit two's complement: a clock that runs for ever wraps
// instead of overflowing.
int64_t WrappingAdd(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

} // namespace

void GameClock::Tick() {
    int64_t stamp;
    if (m_targetSpeed > 0.0) {
        // A tiny target speed would make a frame longer than any clock can
        // count; one frame is held to a day.
        double frame = 1000000.0 / m_targetSpeed;
        if (frame > 86400000000.0) frame = 86400000000.0;
        stamp = WrappingAdd(m_lastTick, static_cast<int64_t>(frame));
    } else {
        stamp = Timing_Microseconds();
    }
    m_lastFrameDuration = WrappingAdd(stamp, -m_lastTick);
    if (!m_paused) m_accumulated = WrappingAdd(m_accumulated, m_lastFrameDuration);
    m_lastTick = stamp;
}

double GameClock::GetSpeed() const {
    if (m_targetSpeed > 0.0) return m_targetSpeed;
    if (m_lastFrameDuration > 0) return 1000000.0 / static_cast<double>(m_lastFrameDuration);
    return 30.0;
}

int32_t GameClock::GetWholeRate() const {
    const double speed = GetSpeed();
    if (speed >= 2147483647.0) return INT32_MAX;
    return speed > 0.0 ? static_cast<int32_t>(speed) : 0;
}

PacingResult Pacing_Compute(const PacingInput& in) {
    PacingResult out;
    out.presentInterval = in.presentInterval;
    if (!in.noSleep) {
        // A rate of 0 (a game speed below one frame a second) has no end to
        // its slot: the frame waits the longest a frame waits.
        float w = in.rate > 0 ? 1000000.0f / static_cast<float>(in.rate) - static_cast<float>(in.elapsed)
                              : 1000000.0f;
        if (w < 0.0f) w = 0.0f;
        // Clamped before it is made an integer: truncating and clamping
        // commute for w >= 0, and no float too large for 64 bits is ever
        // converted.
        if (w > 1000000.0f) w = 1000000.0f;
        w = static_cast<float>(static_cast<int64_t>(w));
        out.wait = static_cast<int64_t>(w);
    }
    if (!in.timingMethod && !in.alternateSyncPending) {
        out.presentInterval = in.vsync ? 1 : 0;
        if (in.rateKnown && in.rate > 0) {
            float r = in.refreshRate / static_cast<float>(in.rate);
            float t = std::floor(r);
            float u = r - t;
            if (u > 1.0f - u) {
                t = std::ceil(r);
                u = 1.0f - u;
            }
            int whole = static_cast<int>(t);
            if (u < 0.1f && whole < 5) {
                out.wait = 0;
                if (whole > out.presentInterval) out.presentInterval = whole;
            }
        }
    }
    return out;
}
