// Render-state manager and GPU state stack. The front keeps, beside the
// numbered states, the per-stage filter and repeat flags, the hidden-surface
// flag and the fog settings that the default states are rebuilt from.
#include "engine/Graphics_API/WinMetro/StateManager.h"

#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/StateManagerM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"

#include <bitset>
#include <cstring>

namespace {

using namespace StateManager;

// One full copy of every numbered value. The same shape serves as the applied table, the pending
// table and each stack level, so saving or comparing a state is plain struct work.
struct StateSet {
    uint32_t render[kRenderStates];
    uint32_t sampler[kSamplerStates];
};

// Setters write only to pending. CommitPending forwards the marked entries to the device-state
// cache and copies them into applied, so applied holds what the cache last received from here.
struct Front {
    StateSet applied{}, pending{};
    // One bit per render state, bit i for state i; 36 states fit in 64 bits. The 80 sampler states
    // do not, hence the bitset below.
    uint64_t renderDirty = 0;
    std::bitset<kSamplerStates> samplerDirty;
    StateSet stack[kStackLevels]{};
    // Number of saved levels, which is also the index of the next free stack slot.
    int levels = 0;
    bool interpolate[kSamplerStages] = {true, true, true, true, true, true, true, true};
    bool repeat[kSamplerStages] = {};
    // Kept apart from RS_DEPTH_TEST because that state also depends on 3D mode;
    // GR_ApplyDefaultStates combines the two again from this flag.
    bool hidden = true;
    bool fogEnabled = false;
    uint32_t fogColour = 0;
    float fogStart = 0.0f, fogEnd = 1.0f;
};
Front g_front;

// Float-valued states travel through the uint32_t tables as raw bits, and AsFloat in the device
// cache turns them back. A numeric cast would lose the fraction.
uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// The position is the state number, so entries must not be moved: entry 6 is 5 (BM_SRC_ALPHA),
// entry 7 is 6 (BM_INV_SRC_ALPHA) and entry 24 is 15 (all four colour channels).
const uint32_t kRenderDefaults[kRenderStates] = {
    0, 0, 3, 2, 1, 0,  5, 6, 0, 4, 0, 5, 1,           0,           0, 0, 1, FloatBits(0.0f), FloatBits(1.0f),
    0, 0, 0, 0, 3, 15, 0, 1, 1, 1, 8, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 5, 6,
};
// One stage's worth in SamplerStateType order; SetDefaults copies it to each of the eight stages.
const uint32_t kSamplerDefaults[kSamplerTypes] = {
    1, 1, 0, 0, 1, FloatBits(0.0f), FloatBits(16.0f), FloatBits(0.0f), 16, 2};

// Recomputes the dirty bit against the applied value on every write. With 0 applied, writing 1
// sets the bit and writing 0 again clears it, so nothing is sent. The index must already be in
// range.
void SetPendingRender(int index, uint32_t value) {
    g_front.pending.render[index] = value;
    if (value != g_front.applied.render[index])
        g_front.renderDirty |= 1ull << index;
    else
        g_front.renderDirty &= ~(1ull << index);
}

void SetPendingSampler(int index, uint32_t value) {
    g_front.pending.sampler[index] = value;
    g_front.samplerDirty[static_cast<size_t>(index)] = value != g_front.applied.sampler[index];
}

// Goes through the pending helpers instead of copying the struct, because the dirty bits have to
// be worked out against what is applied now, not what was applied when the state was saved.
void Restore(const StateSet& saved) {
    for (int i = 0; i < kRenderStates; ++i)
        if (saved.render[i] != g_front.pending.render[i]) SetPendingRender(i, saved.render[i]);
    for (int i = 0; i < kSamplerStates; ++i)
        if (saved.sampler[i] != g_front.pending.sampler[i]) SetPendingSampler(i, saved.sampler[i]);
}

} // namespace

// An index out of range is ignored. Writing the value that is already pending returns early and
// leaves the dirty bit as it was.
void StateManager::SetRenderState(int index, uint32_t value) {
    if (index < 0 || index >= kRenderStates || g_front.pending.render[index] == value) return;
    SetPendingRender(index, value);
}

void StateManager::SetSamplerState(int stage, int type, uint32_t value) {
    if (stage < 0 || stage >= kSamplerStages || type < 0 || type >= kSamplerTypes) return;
    // Stages lie one after another, ten types each: stage 2, type 3 is entry 23. CommitPending
    // undoes this with a division and a remainder.
    int index = stage * kSamplerTypes + type;
    if (g_front.pending.sampler[index] == value) return;
    SetPendingSampler(index, value);
}

// Reads the pending value, so a setter's effect is visible at once, before any commit. An index
// out of range gives 0, which is also a valid value.
uint32_t StateManager::GetRenderState(int index) {
    return index >= 0 && index < kRenderStates ? g_front.pending.render[index] : 0;
}
uint32_t StateManager::GetAppliedRenderState(int index) {
    return index >= 0 && index < kRenderStates ? g_front.applied.render[index] : 0;
}
uint32_t StateManager::GetSamplerState(int stage, int type) {
    if (stage < 0 || stage >= kSamplerStages || type < 0 || type >= kSamplerTypes) return 0;
    return g_front.pending.sampler[stage * kSamplerTypes + type];
}
uint32_t StateManager::GetAppliedSamplerState(int stage, int type) {
    if (stage < 0 || stage >= kSamplerStages || type < 0 || type >= kSamplerTypes) return 0;
    return g_front.applied.sampler[stage * kSamplerTypes + type];
}

uint64_t StateManager::PendingMask() {
    // All sampler changes fold into bit 0, which render state 0 uses too. The result is good for a
    // zero test, not for finding out which state changed.
    return g_front.renderDirty | (g_front.samplerDirty.any() ? 1ull : 0ull);
}

// Runs before every batch is drawn, and usually finds nothing pending: the
// pending states are visited by their dirty bits, lowest first, as a walk
// over every state would visit them.
void StateManager::CommitPending() {
    // Clearing the lowest set bit each round gives ascending order: 0b10010 visits state 1, then
    // state 4. That order matters, as state 1 can also overwrite the depth-write setting that
    // state 4 then puts right.
    for (uint64_t dirty = g_front.renderDirty; dirty != 0; dirty &= dirty - 1) {
        const int i = __builtin_ctzll(dirty);
        GR_D3D_SetRenderStateValue(i, g_front.pending.render[i]);
        g_front.applied.render[i] = g_front.pending.render[i];
    }
    g_front.renderDirty = 0;
    if (g_front.samplerDirty.none()) return;
    for (int i = 0; i < kSamplerStates; ++i) {
        if (!g_front.samplerDirty[static_cast<size_t>(i)]) continue;
        GR_D3D_SetSamplerStateValue(i / kSamplerTypes, i % kSamplerTypes, g_front.pending.sampler[i]);
        g_front.applied.sampler[i] = g_front.pending.sampler[i];
    }
    g_front.samplerDirty.reset();
}

void StateManager::ApplyAll() {
    // Sets all 36 render bits even where pending equals applied, so the cache receives each value
    // again. This is needed after something has changed the cache without going through these
    // tables.
    g_front.renderDirty = (1ull << kRenderStates) - 1;
    for (int t = 0; t < kSamplerTypes; ++t)
        g_front.samplerDirty[static_cast<size_t>(t)] = true;
    CommitPending();
}

void StateManager::SetDefaults() {
    std::memcpy(g_front.applied.render, kRenderDefaults, sizeof kRenderDefaults);
    for (int s = 0; s < kSamplerStages; ++s)
        std::memcpy(&g_front.applied.sampler[s * kSamplerTypes], kSamplerDefaults, sizeof kSamplerDefaults);
    // Both tables now hold the defaults, so a comparison would find nothing to send. The bits are
    // set by hand below to make the next commit pass them on.
    g_front.pending = g_front.applied;
    g_front.renderDirty = (1ull << kRenderStates) - 1;
    g_front.samplerDirty.set();
    // Saved levels are dropped by count only; the slots keep their old contents.
    g_front.levels = 0;
}

void StateManager::PushState() {
    // With 32 levels in use, a further push is reported and saves nothing.
    if (g_front.levels >= kStackLevels) {
        Graphics_Print("GPU state stack has run out of space\n");
        return;
    }
    // Saves the pending values, so changes not yet committed are part of the saved state.
    g_front.stack[g_front.levels++] = g_front.pending;
}

void StateManager::PopState() {
    if (g_front.levels == 0) {
        Graphics_Print("Attempting to drop below bottom of GPU state stack\n");
        // Popping an empty stack still restores slot 0, the contents last saved at the bottom
        // level, and leaves the depth at 0.
        Restore(g_front.stack[0]);
        return;
    }
    Restore(g_front.stack[--g_front.levels]);
}

int StateManager::StackDepth() {
    return g_front.levels;
}

void StateManager::WriteRenderStates(std::vector<uint8_t>& out) {
    // Starts at 1, so state 0 is not written. A value of 0x01020304 goes out as 04 03 02 01.
    for (int i = 1; i < kRenderStates; ++i) {
        uint32_t v = g_front.pending.render[i];
        for (int b = 0; b < 4; ++b)
            out.push_back(static_cast<uint8_t>(v >> (8 * b)));
    }
}

// ---- game-facing setters ----

void GPU_SetBlendMode(int mode) {
    // The normal mode's factors, also used for any mode number the switch does not list.
    uint32_t src = BM_SRC_ALPHA, dest = BM_INV_SRC_ALPHA;
    switch (mode) {
    case BM_ADD:
        dest = BM_ONE;
        break;
    case BM_MAX:
        dest = BM_INV_SRC_COLOUR;
        break;
    case BM_SUBTRACT:
        src = BM_ZERO;
        dest = BM_INV_SRC_COLOUR;
        break;
    default:
        break;
    }
    GPU_SetBlendModeExt(static_cast<int>(src), static_cast<int>(dest));
}

// Colour and alpha share the same factors here. The device cache later maps the alpha pair through
// AlphaFactor, so a colour factor such as 3 becomes source alpha there.
void GPU_SetBlendModeExt(int source, int destination) {
    SetRenderState(RS_SRC_BLEND, static_cast<uint32_t>(source));
    SetRenderState(RS_SRC_BLEND_ALPHA, static_cast<uint32_t>(source));
    SetRenderState(RS_DEST_BLEND, static_cast<uint32_t>(destination));
    SetRenderState(RS_DEST_BLEND_ALPHA, static_cast<uint32_t>(destination));
}

void GPU_SetAlphaTest(bool on) {
    // Without a device the call is dropped and the pending value stays as it was.
    if (GR_D3D_Device()) SetRenderState(RS_ALPHA_TEST, on ? 1 : 0);
}
void GPU_SetAlphaTestRef(int value) {
    SetRenderState(RS_ALPHA_REF, static_cast<uint32_t>(value));
}

void GPU_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha) {
    // One bit per channel: red and alpha alone give 1 + 8 = 9.
    SetRenderState(RS_COLOUR_WRITE,
                   (red ? 1u : 0u) | (green ? 2u : 0u) | (blue ? 4u : 0u) | (alpha ? 8u : 0u));
}

void GPU_SetCulling(bool on) {
    // The device cache reads 2 as culling back faces and 0 as no culling.
    SetRenderState(RS_CULL, on ? 2 : 0);
}

// The settings are stored even when fog is off, so GR_ApplyDefaultStates can pass them in again.
// Turning fog off touches only the enable state.
void GPU_SetFog(bool enable, uint32_t colour, double start, double end) {
    g_front.fogEnabled = enable;
    g_front.fogColour = colour | 0xFF000000u;
    // The distance loses its fraction and is then cut to 16 bits: 100.7 becomes 100, and 40000
    // wraps to -25536. Values already stored pass through unchanged, so applying them again is
    // stable.
    g_front.fogStart = static_cast<float>(static_cast<int16_t>(static_cast<int32_t>(start)));
    g_front.fogEnd = static_cast<float>(static_cast<int16_t>(static_cast<int32_t>(end)));
    if (!enable) {
        SetRenderState(RS_FOG_ENABLE, 0);
        return;
    }
    SetRenderState(RS_FOG_ENABLE, 1);
    SetRenderState(RS_FOG_MODE, 3);
    SetRenderState(RS_FOG_COLOUR, g_front.fogColour);
    SetRenderState(RS_FOG_START, FloatBits(g_front.fogStart));
    SetRenderState(RS_FOG_END, FloatBits(g_front.fogEnd));
}

void GPU_SetLighting(bool on) {
    SetRenderState(RS_LIGHTING, on ? 1 : 0);
}
void GPU_SetShading(bool smooth) {
    SetRenderState(RS_SHADING, smooth ? 2 : 1);
}
void GPU_SetZWrite(bool on) {
    SetRenderState(RS_DEPTH_WRITE, on ? 1 : 0);
}

void GPU_SetHidden(bool on) {
    g_front.hidden = on;
    // Depth testing needs both 3D mode and the flag; in 2D the request is only remembered.
    SetRenderState(RS_DEPTH_TEST, GR_Get3DMode() && on ? 1 : 0);
}
bool GPU_GetHidden() {
    return g_front.hidden;
}

void GPU_SetTexFilterStage(int stage, bool on) {
    if (stage < 0 || stage >= kSamplerStages) return;
    g_front.interpolate[stage] = on;
    SetSamplerState(stage, SS_MAG_FILTER, on ? 1 : 0);
    SetSamplerState(stage, SS_MIN_FILTER, on ? 1 : 0);
}
void GPU_SetTexFilter(bool on) {
    for (int s = 0; s < kSamplerStages; ++s)
        GPU_SetTexFilterStage(s, on);
}

void GPU_SetTexRepeatStage(int stage, bool on) {
    if (stage < 0 || stage >= kSamplerStages) return;
    g_front.repeat[stage] = on;
    // The state means clamp, so the flag is inverted: repeat on writes 0.
    SetSamplerState(stage, SS_CLAMP_U, on ? 0 : 1);
    SetSamplerState(stage, SS_CLAMP_V, on ? 0 : 1);
}
void GPU_SetTexRepeat(bool on) {
    for (int s = 0; s < kSamplerStages; ++s)
        GPU_SetTexRepeatStage(s, on);
}

void GPU_TextureSetBlending(bool) {
    VertexBuilder_Flush();
}

bool GPU_GetAlphaTest() {
    return GetRenderState(RS_ALPHA_TEST) != 0;
}
int GPU_GetAlphaTestRef() {
    return static_cast<int>(GetRenderState(RS_ALPHA_REF));
}
// Answers for stage 0 only; other stages may differ after a per-stage call.
bool GPU_GetTexFilter() {
    return g_front.interpolate[0];
}
bool GPU_GetTexRepeat() {
    return g_front.repeat[0];
}

// Rebuilds the states from the remembered front settings. The pending table is not reset to
// kRenderDefaults, so states not named here keep their pending values and are sent again by
// ApplyAll.
void GR_ApplyDefaultStates() {
    if (!GR_D3D_Device()) return;
    StateManagerM::ResetDeviceDefaults();
    SetRenderState(RS_BLEND_ENABLE, 1);
    SetRenderState(RS_DEPTH_TEST, GR_Get3DMode() && g_front.hidden ? 1 : 0);
    GPU_SetFog(g_front.fogEnabled, g_front.fogColour, g_front.fogStart, g_front.fogEnd);
    Texture_BindBase(nullptr);
    // Overwrites the filter flag of all eight stages with the display's default, unlike the repeat
    // setting below, which is carried over from stage 0.
    GPU_SetTexFilter(Display_DefaultLinearFilter());
    VertexBuilder_Flush();
    Texture_ResetStageBindings();
    GPU_SetTexRepeat(g_front.repeat[0]);
    // Must come last: ResetDeviceDefaults wrote to the cache directly, for instance turning
    // lighting on, and only a full resend brings it back in line with the pending table.
    ApplyAll();
}
