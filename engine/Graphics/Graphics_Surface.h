// Surfaces: off-screen drawing targets with script-visible ids, the four
// render-target slots and the 17-entry target stack that saves the drawing
// set-up (viewport, view, camera matrices, no-cull flag, slots) while a
// surface is the target, the application surface's bookkeeping, drawing,
// reading back, copying and saving surfaces, and the surface built-ins.
//
// What must stay true: every surface_set_target on slot 0 pushes exactly
// one entry and every reset pops one; GPU target levels are pushed only
// when slot 0 changes surface; ids only grow (never reused after a drop);
// a read-back outside the surface gives zeros there, never memory outside
// the texture; a surface that is a target cannot be freed or resized.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Graphics/Function_Graphics.h"

struct SurfaceRecord {
    int32_t id = -1;
    int32_t texture = -1; // texture-table index, -1 while it has none
    int32_t width = 0, height = 0;
};

constexpr int32_t kApplicationSurfaceNone = static_cast<int32_t>(0xFEEEDEADu);
constexpr int32_t kSurfaceStackSize = 17;

int32_t Surface_Create(int32_t width, int32_t height, int32_t id);
int32_t Surface_CreateSpecial(int32_t width, int32_t height, int32_t id, int32_t formatKind);
bool Surface_Exists(int32_t id);
// The ids of the live surfaces in the table's order.
std::vector<int32_t> Surface_Ids();
SurfaceRecord* Surface_Get(int32_t id);
int32_t Surface_GetWidth(int32_t id);
int32_t Surface_GetHeight(int32_t id);
int32_t Surface_GetTexture(int32_t id);
void Surface_DropTexture(int32_t id);
bool Surface_InvalidateTexture(int32_t id);
void Surface_Free(int32_t id, bool force);
bool Surface_Resize(int32_t id, int32_t width, int32_t height);
bool Surface_IsTargetInUse(int32_t id);
// Surface_DropAll (display change, device recovery, shutdown) is declared
// with the back end's hooks.
// Pixels (R8G8B8A8, width x height) of a rectangle; zeros where it leaves
// the surface; empty without a device, a record or a texture.
std::vector<uint8_t> Surface_ReadPixels(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);
// As Surface_ReadPixels, but empty too when the device does not read the
// texture back (zeros only where the rectangle leaves the surface).
std::vector<uint8_t> Surface_ReadPixelsOrNothing(int32_t id, int32_t x, int32_t y, int32_t width,
                                                 int32_t height);

bool Surface_SetTarget(int32_t slot, int32_t id);
bool Surface_ResetTarget();
int32_t Surface_GetTarget();
int32_t Surface_GetTargetExt(int32_t slot);
int32_t Surface_StackDepth();

bool Surface_DrawSimple(int32_t id, float x, float y);
bool Surface_DrawExt(int32_t id, float x, float y, float xScale, float yScale, float angle, int32_t colour,
                     float alpha);
bool Surface_DrawStretched(int32_t id, float x, float y, float width, float height, int32_t colour, float alpha);
bool Surface_CopyPart(int32_t dest, float x, float y, int32_t src, int32_t left, int32_t top, int32_t width,
                      int32_t height);

// The application surface: the id the room renderer draws into
// (kApplicationSurfaceNone while there is none), its cached size, and the
// size surface_resize asked for with the flag the renderer consumes.
struct ApplicationSurfaceState {
    int32_t id = kApplicationSurfaceNone;
    int32_t width = 1, height = 1;
    int32_t requestedWidth = 0, requestedHeight = 0;
    bool resizePending = false;
};
ApplicationSurfaceState& Surface_Application();

// Surfaces made afterwards get a depth buffer unless disabled.
void Surface_SetDepthDisabled(bool disabled);
bool Surface_GetDepthDisabled();

// Everything back to the start state (tests; graphics shutdown drops).
void Surface_ResetAll();

// Makes surfaces reachable from buffer_get_surface and buffer_set_surface.
void Surface_LendPixelsToBuffers();

// Direct entry for compiled game code.
void surface_set_target_direct(int32_t id);

// Group "surface_create .. surface_copy_part" (the draw_surface names with
// them).
GraphicsBuiltinList Graphics_SurfaceBuiltins();
