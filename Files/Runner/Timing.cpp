// The runner's clocks, waits, game clock and frame-pacing rule.
//
// The microsecond clock counts from Timing_Init on CLOCK_MONOTONIC in
// nanoseconds; differences are taken in unsigned arithmetic and divided
// before they could overflow, so long runs never wrap.
#include "Files/Runner/Timing.h"

#include "Win32/WinMain.h"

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

void SleepMilliseconds(int64_t ms) {
    timespec req{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000)};
    while (nanosleep(&req, &req) != 0 && errno == EINTR) {
    }
}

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

int64_t Timing_WaitMicroseconds(int64_t us) {
    if (us <= 0) return 0;
    if (us > 3000000) us = 3000000;
    if (g_Virtual) {
        Timing_AdvanceVirtualClock(us);
        return g_VirtualNow;
    }
    int64_t start = Timing_Microseconds();
    int64_t margin = g_SleepMarginMs > 0 ? static_cast<int64_t>(g_SleepMarginMs) : 0;
    int64_t ms = (us - margin * 1000) / 1000;
    if (ms > 0) SleepMilliseconds(ms);
    int64_t now;
    for (;;) {
        Runner_PumpMessages();
        now = Timing_Microseconds();
        if (now >= start + us || now < start) break;
    }
    return now;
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

PacingResult Pacing_Compute(const PacingInput& in) {
    PacingResult out;
    out.presentInterval = in.presentInterval;
    if (!in.noSleep) {
        int rate = in.rate > 0 ? in.rate : 1;
        float w = 1000000.0f / static_cast<float>(rate) - static_cast<float>(in.elapsed);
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
