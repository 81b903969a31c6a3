// The host's desktop as the display code sees it: its displays, the desktop
// mode (bits per pixel, refresh rate, size), the compositor's refresh rate
// and the cursor. With no video system (headless) it is one null display
// whose description tests can set.
// What must stay true: the desktop's mode is never changed from here (the
// game's changes go through GfxDisplayMode.h, and the first display tells
// the changed mode while it lasts).
#pragma once

#include "platform/Graphics/GfxSwapChain.h"

struct GfxNullDisplay {
    uint32_t width = 1920, height = 1080;
    int bitsPerPixel = 32;
    int refreshRate = 60; // 0 = unknown
    // Whether the null display counts as an output (display 0) that a
    // memory presenter can be placed on, and the rate its compositor tells
    // (0 = none). Headless runs have neither.
    bool isOutput = false;
    float compositorRate = 0.0f;
};
void GfxDisplay_SetNullDisplay(const GfxNullDisplay& display);

// True when a real video system (a display server) is in use.
bool GfxDisplay_HasVideo();
int GfxDisplay_Count();
// Output description of display i (false when there is none).
bool GfxDisplay_GetOutput(int index, GfxOutputDesc* out);
// The primary display's desktop mode. Bits or frequency -1 when unknown.
int GfxDisplay_GetBitsPerPixel();
int GfxDisplay_GetFrequency(int index);
void GfxDisplay_GetScreenSize(uint32_t* width, uint32_t* height);
// The compositor's refresh rate in Hz, 0 when it tells none.
float GfxDisplay_GetCompositorRate();
void GfxDisplay_GetMouse(int* x, int* y);
void GfxDisplay_SetMouse(int x, int y);
