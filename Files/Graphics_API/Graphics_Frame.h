// The least of the graphics back end that start-up and the frame loop need:
// device start and end, frame begin and end with present, and the display
// state that frame pacing reads and writes. The software graphics device
// replaces the inside of these operations; their meaning stays.
//
// What must stay true: a present with an interval of n waits for the n-th
// vertical blank of the display clock, so a paced frame that does not sleep
// still runs at the display rate, with or without a visible window.
#pragma once

#include <cstdint>

struct HostWindow;

extern float g_DisplayRefreshRate;  // 60 at start
extern bool g_Vsync;                // 1 at start
extern bool g_AlternateSyncPending; // cleared by the next present
extern bool g_TimingMethod;         // display_set_timing_method
extern int g_PresentInterval;       // written by frame pacing

bool GR_D3D_Init(HostWindow* window, int width, int height, uint32_t infoFlags);
void GR_FinishInit();
void GR_D3D_End();
void GR_StartFrame();
// Ends the scene; with present, presents on the present interval, without,
// waits for the next vertical blank as the alternate sync does.
void GR_EndFrame(bool present);
void Display_PrepareChange();
void GR_ApplyDisplayChange();
void GPU_SetTexFilter(bool linear);
// Frames presented since the device started.
uint64_t GR_PresentCount();
