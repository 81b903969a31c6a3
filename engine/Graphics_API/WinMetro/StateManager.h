// The render-state manager: numbered render states (0-35) and sampler
// states (stage x 10 + type, stages 0-7) with a pending and an applied value
// each, the 32-level state stack, the game-facing state setters and the
// default states.
// What must stay true: a state is pending exactly while its pending value
// differs from its applied value, so setting a value back clears it again;
// anything pending ends the current vertex batch, and pending values reach
// the device-state cache only at the end of a batch flush.
#pragma once

#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"

#include <cstdint>
#include <vector>

namespace StateManager {
constexpr int kRenderStates = 36;
constexpr int kSamplerStages = 8;
constexpr int kSamplerTypes = 10;
constexpr int kSamplerStates = kSamplerStages * kSamplerTypes;
constexpr int kStackLevels = 32;

void SetRenderState(int index, uint32_t value);
void SetSamplerState(int stage, int type, uint32_t value);
uint32_t GetRenderState(int index);
uint32_t GetSamplerState(int stage, int type);
uint32_t GetAppliedSamplerState(int stage, int type);
uint32_t GetAppliedRenderState(int index);
// The combined mask of pending states (non-zero: something is pending).
uint64_t PendingMask();
void CommitPending();
void PushState();
void PopState();
int StackDepth();
// Appends the pending values of render states 1 to 35, 4 bytes each,
// little-endian (140 bytes).
void WriteRenderStates(std::vector<uint8_t>& out);
} // namespace StateManager

// Render-state numbers the setters use.
enum RenderStateIndex {
    RS_DEPTH_TEST = 1,
    RS_FILL_MODE = 2,
    RS_SHADING = 3,
    RS_DEPTH_WRITE = 4,
    RS_ALPHA_TEST = 5,
    RS_SRC_BLEND = 6,
    RS_DEST_BLEND = 7,
    RS_CULL = 8,
    RS_DEPTH_FUNC = 9,
    RS_ALPHA_REF = 10,
    RS_ALPHA_FUNC = 11,
    RS_BLEND_ENABLE = 12,
    RS_FOG_ENABLE = 13,
    RS_FOG_COLOUR = 15,
    RS_FOG_MODE = 16,
    RS_FOG_START = 17,
    RS_FOG_END = 18,
    RS_LIGHTING = 21,
    RS_COLOUR_WRITE = 24,
    RS_STENCIL_ENABLE = 25,
    RS_STENCIL_FAIL = 26,
    RS_STENCIL_DEPTH_FAIL = 27,
    RS_STENCIL_PASS = 28,
    RS_STENCIL_FUNC = 29,
    RS_STENCIL_REF = 30,
    RS_STENCIL_READ_MASK = 31,
    RS_STENCIL_WRITE_MASK = 32,
    RS_SEPARATE_ALPHA = 33,
    RS_SRC_BLEND_ALPHA = 34,
    RS_DEST_BLEND_ALPHA = 35,
};
enum SamplerStateType {
    SS_MAG_FILTER = 0,
    SS_MIN_FILTER = 1,
    SS_CLAMP_U = 2,
    SS_CLAMP_V = 3,
    SS_MIP_FILTER = 4,
    SS_MIN_MIP = 5,
    SS_MAX_MIP = 6,
    SS_MIP_BIAS = 7,
    SS_MAX_ANISOTROPY = 8,
    SS_MIP_ENABLE = 9,
};
// Blend factors (the bm_ factor constants) and modes.
enum BlendFactorValue {
    BM_ZERO = 1,
    BM_ONE,
    BM_SRC_COLOUR,
    BM_INV_SRC_COLOUR,
    BM_SRC_ALPHA,
    BM_INV_SRC_ALPHA,
    BM_DEST_ALPHA,
    BM_INV_DEST_ALPHA,
    BM_DEST_COLOUR,
    BM_INV_DEST_COLOUR,
    BM_SRC_ALPHA_SAT,
    BM_BLEND_FACTOR = 14,
    BM_INV_BLEND_FACTOR = 15,
};
enum BlendModeValue { BM_NORMAL = 0, BM_ADD = 1, BM_MAX = 2, BM_SUBTRACT = 3 };

void GPU_SetBlendMode(int mode);
void GPU_SetBlendModeExt(int source, int destination);
void GPU_SetAlphaTest(bool on);
void GPU_SetAlphaTestRef(int value);
void GPU_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha);
void GPU_SetCulling(bool on);
void GPU_SetFog(bool enable, uint32_t colour, double start, double end);
void GPU_SetLighting(bool on);
void GPU_SetShading(bool smooth);
void GPU_SetZWrite(bool on);
void GPU_SetHidden(bool on);
void GPU_SetTexFilter(bool on);
void GPU_SetTexFilterStage(int stage, bool on);
void GPU_SetTexRepeat(bool on);
void GPU_SetTexRepeatStage(int stage, bool on);
void GPU_TextureSetBlending(bool on);
bool GPU_GetAlphaTest();
int GPU_GetAlphaTestRef();
bool GPU_GetTexFilter();
bool GPU_GetTexRepeat();
bool GPU_GetHidden();
