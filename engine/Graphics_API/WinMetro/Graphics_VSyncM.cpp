// Vertical-blank pacing and refresh-rate tracking. Before each present the
// frame sleeps until shortly before it is due and then waits for the
// output's vertical blank itself, carrying a running error so the frames
// keep the game's rate. Waits that prove unreliable (or a window on no
// output) switch to sleep-based timing until the display or monitor changes.
// What must stay true: the error accumulator stays within one vertical
// blank, and the ring of the last 60 waits keeps its out-of-bounds count in
// step with its contents.
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "platform/Graphics/GfxDisplay.h"

#include <algorithm>

namespace {

constexpr int kRing = 60;

struct SyncState {
    bool sleepBased = false;
    bool fallback = false;
    float compositorRate = 60.0f;
    float displayRate = 60.0f;
    int monitor = -1;
    bool monitorKnown = false;
    int64_t lastEnd = -1;
    int64_t error = 0;
    int64_t ring[kRing] = {};
    int readIndex = 0, writeIndex = 0;
    int outOfBounds = 0;
    uint64_t calls = 0;
};
SyncState g_sync;

void ForgetWaits() {
    g_sync.outOfBounds = 0;
    g_sync.readIndex = g_sync.writeIndex = 0;
}

void FallBack(const char* message) {
    Graphics_Print("%s", message);
    g_sync.fallback = true;
    ForgetWaits();
}

// One measured vertical-blank wait enters the ring; the oldest leaves when
// it is full.
void RecordWait(int64_t wait, float limit) {
    int next = (g_sync.writeIndex + 1) % kRing;
    if (next == g_sync.readIndex) {
        if (static_cast<float>(g_sync.ring[g_sync.readIndex]) > limit) --g_sync.outOfBounds;
        g_sync.readIndex = (g_sync.readIndex + 1) % kRing;
    }
    g_sync.ring[g_sync.writeIndex] = wait;
    if (static_cast<float>(wait) > limit) ++g_sync.outOfBounds;
    g_sync.writeIndex = next;
    if (g_sync.outOfBounds >= 10)
        FallBack("Vsync wait times out of bounds - reverting to sleep based timing\n");
}

bool WaitForBlank(int64_t now, float period, int64_t frameTime) {
    int64_t elapsed = now - g_sync.lastEnd;
    if (elapsed - g_sync.error >= frameTime) {
        ++g_sync.calls;
        return true;
    }
    double sleep = static_cast<double>(frameTime) - 0.9 * static_cast<double>(period) -
                   static_cast<double>(elapsed) + static_cast<double>(g_sync.error);
    Timing_Sleep(static_cast<int64_t>(std::clamp(sleep, 0.0, 1000000.0)));
    std::shared_ptr<CGfxOutput> output;
    const auto& chain = GR_D3D_SwapChain();
    if (!chain || Gfx_Failed(chain->GetContainingOutput(&output))) {
        FallBack(
            "Vsync timing not supported in this output configuration - reverting to sleep-based timing\n");
        ++g_sync.calls;
        return false;
    }
    int64_t start = Timing_Microseconds();
    output->WaitForVBlank();
    RecordWait(Timing_Microseconds() - start, 1.1f * period);
    ++g_sync.calls;
    return false;
}

} // namespace

bool Display_AlternateSyncWait() {
    float period = 1000000.0f / g_sync.displayRate;
    int rate = Graphics_GetFrameRate();
    int64_t frameTime = static_cast<int64_t>(1000000.0 / static_cast<double>(rate > 0 ? rate : 60));
    int64_t previous = g_sync.lastEnd;
    int64_t now = Timing_Microseconds();
    if (g_sync.lastEnd == -1) g_sync.lastEnd = now;
    bool result;
    if (Display_GetChangeCountdown() == 1)
        result = false;
    else if (Graphics_GetVBlanksPerFrame() <= 0)
        result = true;
    else
        result = WaitForBlank(now, period, frameTime);
    g_sync.lastEnd = Timing_Microseconds();
    if (previous != -1) {
        auto limit = static_cast<int64_t>(period);
        g_sync.error += frameTime - (g_sync.lastEnd - previous);
        g_sync.error = std::clamp(g_sync.error, -limit, limit);
    }
    return result;
}

void Display_UpdateRefreshRate() {
    float compositor = GfxDisplay_GetCompositorRate();
    if (compositor > 0.0f) g_sync.compositorRate = g_sync.displayRate = compositor;
    const auto& chain = GR_D3D_SwapChain();
    // A window on no display (headless) has no nearest monitor to compare.
    int monitor = chain ? chain->GetPresenter()->GetDisplayIndex() : -1;
    if (monitor < 0) return;
    if (!g_sync.monitorKnown || monitor != g_sync.monitor) {
        g_sync.monitor = monitor;
        g_sync.monitorKnown = true;
        g_sync.fallback = false;
        ForgetWaits();
    }
    int f = GfxDisplay_GetFrequency(monitor);
    if (f > 0) {
        float hz = static_cast<float>(f);
        float hi = std::max(hz, g_sync.displayRate), lo = std::min(hz, g_sync.displayRate);
        if (hi / lo > 1.01f) g_sync.displayRate = hz;
    }
    g_sync.displayRate = std::min(g_sync.displayRate, g_sync.compositorRate);
}

void Display_SetTimingMethod(bool sleepBased) {
    g_sync.sleepBased = sleepBased;
}
bool Display_GetTimingMethod() {
    return g_sync.sleepBased;
}
bool Display_SyncFallback() {
    return g_sync.fallback;
}
void Display_ClearSyncFallback() {
    g_sync.fallback = false;
}
float Display_GetRefreshRate() {
    return g_sync.displayRate;
}
void Display_ResetSyncState() {
    g_sync = SyncState();
}
