// Frame begin, present and the display clock, for start-up and the frame
// loop. The vertical blank is a clock of the display's refresh rate counted
// on the runner's microsecond clock, so pacing behaves the same with a
// visible window and without one.
#include "Files/Graphics_API/Graphics_Frame.h"

#include "Files/Runner/Timing.h"

float g_DisplayRefreshRate = 60.0f;
bool g_Vsync = true;
bool g_AlternateSyncPending = false;
bool g_TimingMethod = false;
int g_PresentInterval = 0;

namespace {

bool g_Started = false;
bool g_InScene = false;
uint64_t g_Presents = 0;

// Waits until the n-th vertical blank after now.
void WaitForVerticalBlanks(int n) {
    if (n <= 0 || g_DisplayRefreshRate <= 0.0f) return;
    int64_t period = static_cast<int64_t>(1000000.0f / g_DisplayRefreshRate);
    if (period <= 0) return;
    int64_t now = Timing_Microseconds();
    int64_t target = (now / period + n) * period;
    Timing_WaitMicroseconds(target - now);
}

} // namespace

bool GR_D3D_Init(HostWindow* /*window*/, int /*width*/, int /*height*/, uint32_t /*infoFlags*/) {
    g_Started = true;
    g_Presents = 0;
    return true;
}

void GR_FinishInit() {}

void GR_D3D_End() {
    g_Started = false;
    g_InScene = false;
}

void GR_StartFrame() {
    g_InScene = g_Started;
}

void GR_EndFrame(bool present) {
    if (!g_InScene) return;
    g_InScene = false;
    if (present) {
        WaitForVerticalBlanks(g_PresentInterval);
        ++g_Presents;
    } else {
        WaitForVerticalBlanks(1);
    }
    g_AlternateSyncPending = false;
}

void Display_PrepareChange() {}
void GR_ApplyDisplayChange() {}
void GPU_SetTexFilter(bool /*linear*/) {}

uint64_t GR_PresentCount() {
    return g_Presents;
}
