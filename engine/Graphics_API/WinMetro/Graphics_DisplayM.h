// The graphics device, its immediate context and the swap chain of the game
// window: creation, resize and full screen, present with vertical-sync
// pacing, recovery from a lost device, the desktop display settings, and the
// one report of failed device calls.
// What must stay true: everything runs on the main thread; after a device
// loss has been reported, further reports stay silent until a new device is
// made; the desktop's display mode is changed only on the game's request
// and is put back when the program ends.
#pragma once

#include "platform/Graphics/GfxSwapChain.h"

#include <cstdint>
#include <memory>

// Display flags given at start-up.
enum DisplayFlags : uint32_t {
    DISPLAY_FULLSCREEN = 1u << 0,
    DISPLAY_VSYNC = 1u << 1,
    DISPLAY_LINEAR_FILTER = 1u << 3,
    DISPLAY_KEEP_ASPECT = 1u << 4,
    DISPLAY_BORDERLESS = 1u << 14,
};

bool GR_D3D_CreateDevice();
void GR_D3D_SetupSwapChain(void* window, int width, int height, uint32_t flags);
bool Display_InitDevice(void* window, int width, int height, uint32_t flags);
void GR_D3D_Present();
void Display_PresentAndUpdateRefresh();
bool Display_Reset();
void Display_ApplyWindowChange();
void Display_RestoreWindowRect();
// The next window change keeps the window where it is (no centring).
void Display_KeepWindowPlace(bool keep);
void GR_D3D_RecoverDevice();
void GR_D3D_ReportHResult(GfxResult result, const char* call, const char* file, int line);
#define GR_REPORT(result, call, line) GR_D3D_ReportHResult((result), (call), __FILE__, (line))

void Display_SetAntialias(int level);
int Display_GetAntialias();
int Display_GetAntialiasMask();
void Display_SetVsync(bool on);
bool Display_GetVsync();

int Display_GetColourDepth();
int Display_GetFrequency();
bool Display_ChangeSettings(int width, int height, int frequency, int bitsPerPixel);
bool Display_SetColourDepth(int bits);
bool Display_SetFrequency(int hertz);
bool Display_SetSize(int width, int height);
bool Display_TestSettings(int width, int height, int frequency, int bits);
// Puts the desktop's own mode back after a change (every end of the
// program calls it).
void Display_RestoreDesktopMode();

int Display_GetMouseX();
int Display_GetMouseY();
void Display_SetMousePos(int x, int y);

int Display_GetWidth();
int Display_GetHeight();
int Display_GetOutputWidth();
int Display_GetOutputHeight();
bool Display_ShadersSupported();
void GR_FinishInit();
void Display_BeforeModalDialog();

// State read and set by the frame code, the window code and the main loop.
bool Display_DeviceReady();
int Display_GetWindowWidth();
int Display_GetWindowHeight();
bool Display_FullscreenWanted();
bool Display_FullscreenActive();
void Display_SetFullscreenWanted(bool on);
// The swap chain's full-screen state as the window code takes it to be
// until the display next applies a change.
void Display_SetFullscreenActive(bool on);
// The windowed size that leaving full screen gives the window back.
void Display_SetRestoreSize(int width, int height);
void Display_SetPendingWindowSize(int width, int height);
// Pending display-change countdown: 1 = apply now (nothing is presented).
void Display_SetChangeCountdown(int frames);
int Display_GetChangeCountdown();
uint64_t Display_GetPresentWaitTime();
bool Display_DefaultLinearFilter();
bool Display_KeepAspect();

const std::shared_ptr<CGfxDevice>& GR_D3D_Device();
const std::shared_ptr<CGfxContext>& GR_D3D_Context();
const std::shared_ptr<CGfxSwapChain>& GR_D3D_SwapChain();
const std::shared_ptr<CGfxRenderTargetView>& GR_D3D_BackBufferView();
GfxFeatureLevel GR_D3D_FeatureLevel();

// Vertical-blank pacing and refresh-rate tracking.
bool Display_AlternateSyncWait();
void Display_UpdateRefreshRate();
void Display_SetTimingMethod(bool sleepBased);
bool Display_GetTimingMethod();
bool Display_SyncFallback();
void Display_ClearSyncFallback();
float Display_GetRefreshRate();
void Display_ResetSyncState();

// Shutdown steps, called in order by GR_Shutdown; the last also forgets
// the run's sizes and flags.
void Display_ReleaseSwapChain();
void Display_ReleaseDevice();
void Display_ClearDeviceReady();
