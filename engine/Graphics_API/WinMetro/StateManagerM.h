// The device-state cache: committed render and sampler values become fields
// of blend, depth-stencil, rasterizer and sampler descriptions and of the
// built-in shaders' constant buffers; each write marks what it feeds, and
// just before a draw only the marked state objects are rebuilt and bound
// and only the marked buffers uploaded. Also the back-end light record the
// lit shader's buffer is filled from.
// What must stay true: a draw with the built-in shaders sees every value
// committed before it; a draw with a game shader leaves the built-in
// buffers marked for the next built-in draw.
#pragma once

#include <cstdint>

void GR_D3D_SetRenderStateValue(int index, uint32_t value);
void GR_D3D_SetSamplerStateValue(int stage, int type, uint32_t value);

namespace StateManager {
// Rebuilds and binds what is marked; called right before each draw.
void ApplyDirty(bool builtinShaders);
} // namespace StateManager

namespace StateManagerM {
enum DirtyFlag : uint32_t {
    DIRTY_MATRICES = 0x1,
    DIRTY_BLEND = 0x2,
    DIRTY_DEPTH_STENCIL = 0x4,
    DIRTY_RASTERIZER = 0x8,
    DIRTY_SAMPLER0 = 0x10, // << stage
    DIRTY_PIXEL_MATERIAL = 0x1000,
    DIRTY_VERTEX_MATERIAL = 0x2000,
    DIRTY_LIGHTS = 0x4000,
};
void ResetDeviceDefaults();
void SaveDeviceState();
void RestoreDeviceState();
void ReleaseAll();
void MarkDirty(uint32_t flags);
uint32_t DirtyFlags();
// The lighting value the batch reads to choose the lit shader pair.
bool LightingEnabled();
} // namespace StateManagerM

// Back-end light record writers (colours are packed: red in bits 0-7).
void Light_DefineDirection(int index, float dx, float dy, float dz, uint32_t colour);
void Light_DefinePoint(int index, float x, float y, float z, float range, uint32_t colour);
void Light_Enable(int index, bool on);
void Light_SetAmbient(uint32_t colour);
