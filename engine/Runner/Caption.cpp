// Start values of the runner's game state, and the debug overlay's timing
// bars. The bars are drawn once graphics exist; they are measured always,
// because fps_real is read from the "Total" bar whether or not the overlay
// is shown.
#include "engine/Runner/Caption.h"

#include <cstring>

#include "engine/Debug/DebugOverlay_Render.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/IO/IO_Main.h"
#include "engine/Room/Room_Class.h"
#include "engine/Runner/Timing.h"
#include "engine/Sound/Audio_Debug.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Runner/CommandLineSwitches.h"

RunnerGameState g_GameState;

namespace {

DebugOverlayBar g_Bars[DEBUG_OVERLAY_MAX_BARS];
int g_BarCount = 0;
int g_Open[DEBUG_OVERLAY_MAX_BARS];
int g_OpenCount = 0;
// Begins refused at the bar limit; their ends must not close someone else's
// bar (above all "Total", which fps_real is measured from).
int g_Dropped = 0;
bool g_FrameStarted = false;
float g_FpsReal = 0.0f;

} // namespace

void Caption_Init() {
    RunnerGameState s;
    s.captionScore = "Score: '";
    s.captionLives = "Lives: ";
    s.captionHealth = "Health: ";
    g_GameState = s;
    // Drawing is on (draw_enable_drawevent); the switch is the draw state's.
    Draw_Flags().drawEvent = true;
    Room_TransitionKind() = 0;
    g_GameHeader.gameId = 0;
}

void Caption_Reset() {
    g_GameState.captionScore.clear();
    g_GameState.captionLives.clear();
    g_GameState.captionHealth.clear();
    g_GameHeader.gameId = 0;
    std::memset(g_GameHeader.identifier, 0, sizeof g_GameHeader.identifier);
    g_GameState.appSurfaceWidth = -1;
    g_GameState.appSurfaceHeight = -1;
    g_GameState.appSurfaceEnabled = true;
    for (int32_t& v : g_GameState.appSurfaceExtra)
        v = -1;
}

void DebugOverlay_BeginFrame() {
    g_BarCount = 0;
    g_OpenCount = 0;
    g_Dropped = 0;
    g_FrameStarted = true;
    // The overlay's counts are the frame's own.
    Texture_ResetBindCount();
    VertexBuilder_ResetStats();
    DebugOverlay_BeginTiming(BAR_TOTAL, "Total");
}

void DebugOverlay_BeginTiming(uint32_t colour, const char* label) {
    if (!g_FrameStarted) DebugOverlay_BeginFrame();
    if (g_BarCount >= DEBUG_OVERLAY_MAX_BARS) {
        ++g_Dropped;
        return;
    }
    int64_t now = Timing_Microseconds();
    g_Bars[g_BarCount] = {now, now, colour, label};
    g_Open[g_OpenCount++] = g_BarCount++;
}

void DebugOverlay_EndTiming() {
    if (g_Dropped > 0) {
        --g_Dropped;
        return;
    }
    if (g_OpenCount == 0) return;
    g_Bars[g_Open[--g_OpenCount]].end = Timing_Microseconds();
}

void DebugOverlay_ClickSpace(int windowX, int windowY, int* w, int* h, int* x, int* y) {
    *x = windowX;
    *y = windowY;
    const CRoomData* room = Run_Room();
    if (room == nullptr || *w <= 0 || *h <= 0) return;
    const RoomView& first = room->views[0];
    const bool port = room->views_enabled && first.visible;
    const int sw = port ? first.port_width : room->width, sh = port ? first.port_height : room->height;
    if (sw <= 0 || sh <= 0) return;
    *x = static_cast<int>(static_cast<int64_t>(windowX) * sw / *w);
    *y = static_cast<int>(static_cast<int64_t>(windowY) * sh / *h);
    *w = sw;
    *h = sh;
}

void DebugOverlay_Draw() {
    if (!g_FrameStarted) DebugOverlay_BeginFrame();
    // Everything still open ends with the frame, not only the innermost
    // bar: one left open would keep "Total" open and fps_real wrong.
    while (g_OpenCount > 0)
        DebugOverlay_EndTiming();
    const float previousFps = g_FpsReal;
    int64_t total = g_Bars[0].end - g_Bars[0].start;
    // A frame the clock measured as no time at all keeps the last rate
    // rather than an infinite one.
    if (total > 0) g_FpsReal = 1000000.0f / static_cast<float>(total);
    const InputState& io = IO_Current();
    if (io.buttonReleased[0] != 0) {
        int w = 0, h = 0;
        GR_GetScreenSize(&w, &h);
        int x = 0, y = 0;
        DebugOverlay_ClickSpace(io.windowMouseX, io.windowMouseY, &w, &h, &x, &y);
        DebugOverlay_Click(&g_CommandLine.debugOverlayFlags, x, y, w, h);
    }
    DebugOverlay_Render(g_CommandLine.debugOverlayFlags, previousFps);
    // The audio overlays stand in window pixels too, whatever view, GUI
    // size or render state the game's drawing left.
    if ((g_CommandLine.debugOverlayFlags & (kAudioDebugSourcesFlag | kAudioDebugSyncGroupFlag)) != 0)
        DebugOverlay_InWindowPixels(AudioDebug_DrawOverlays);
    g_FrameStarted = false;
}

int DebugOverlay_BarCount() {
    return g_BarCount;
}
const DebugOverlayBar& DebugOverlay_Bar(int index) {
    return g_Bars[index];
}
float DebugOverlay_FpsReal() {
    return g_FpsReal;
}
