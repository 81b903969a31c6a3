// The back end's face towards the main loop and the 2-D view code: graphics
// start-up and shutdown, the frame's begin and end with its present, the
// display change, clears, the viewport, the view transform with its integer
// view bounds and culling rectangle, and reading the screen back.
// What must stay true: without a device the frame functions answer false
// and clears, viewports and states do nothing; a frame opens only once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct GRTexture;

bool GR_D3D_Init(void* window, int width, int height, uint32_t flags);
bool GR_StartFrame();
bool GR_EndFrame(bool present);
void GR_D3D_BeginScene();
void GR_D3D_EndScene();
bool GR_ApplyDisplayChange();
void GR_D3D_Clear(uint32_t colour, float depth, uint32_t flags);
void GR_D3D_SetViewportStored(int x, int y, int width, int height);
void GR_GetViewportStored(int* x, int* y, int* width, int* height);
// Draws the rectangle (sx, sy, width, height) of a texture 1:1 at (x, y)
// into the current target of the given size, whatever view is set on it
// (the view, projection and world are put back after).
void Surface_CopyRegion(int destWidth, int destHeight, float x, float y, GRTexture* texture, int sx, int sy,
                        int width, int height);
void GR_SetScreenSize(int width, int height);
void GR_GetScreenSize(int* width, int* height);
void GR_SetViewArea(float x, float y, float width, float height, float angle);
// The five values the last GR_SetViewArea was given.
void GR_GetViewArea(float* x, float* y, float* width, float* height, float* angle);
void GR_SetViewBounds(float x, float y, float width, float height, float angle);
void GR_GetViewBounds(int* left, int* top, int* right, int* bottom);
void GR_MarkCullBoundsDirty();
void GR_UpdateCullBounds();
void GR_GetCullBounds(int* left, int* top, int* right, int* bottom);
void GR_SetPerspective(bool on);
// Entering 3-D mode flushes the batch, turns the perspective view on and
// the depth test on with it (through the hidden-surface flag); leaving it
// turns both off. Always true.
bool GR_Set3DMode(bool on);
bool GR_Get3DMode();
uint32_t GR_GetPixel(int x, int y);

// A screen grab: 32-bit pixels (red in bits 0-7, alpha in 24-31), rows from
// the top.
struct GRScreenGrab {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};
std::unique_ptr<GRScreenGrab> GR_GrabScreenBitmap(int x, int y, int width, int height);

void GR_Shutdown();

bool GR_FrameOpen();
int64_t GR_GetPresentTime();
int GR_GetWhiteTexture();
// The version-2 runtime flag, known before graphics start.
void Graphics_SetVersion2Runtime(bool on);
bool Graphics_Version2Runtime();
