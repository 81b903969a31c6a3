// Output merger: the depth test against a D24S8 buffer (with the stencil
// test of GfxStencil.cpp when it is on), blending with every
// factor and operation a blend state can name, and the colour write mask.
// What must stay true: the shader's colour becomes bytes (clamped, rounded
// as clears round), and blending stores the nearest byte of the exact
// result of those bytes and the target's (GfxKernels.h), as the integer
// pixel pipe does.
#include "platform/Graphics/GfxDevice.h"

#include <algorithm>
#include <cstring>

namespace {

float MergeClamp01(float v) {
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
} // NaN becomes 0

} // namespace

bool Gfx_DepthTest(const GfxOutputState& state, int x, int y, float z, bool commit) {
    if (!state.depth || !state.depthEnable) return true;
    GfxMipLevel& level = *state.depth;
    uint8_t* p = &level.texels[static_cast<size_t>(y) * level.rowPitch + static_cast<size_t>(x) * 4];
    uint32_t stored;
    // Depth compares at the buffer's own 24-bit precision.
    uint32_t value = static_cast<uint32_t>(static_cast<double>(MergeClamp01(z)) * 16777215.0 + 0.5);
    if (state.stencil.enable)
        return !commit || Gfx_DepthStencilFragment(state.stencil, state.depthFunc, state.depthWrite, value, p);
    std::memcpy(&stored, p, 4);
    if (!Gfx_ComparisonPasses(state.depthFunc, value, stored & 0x00FFFFFFu)) return false;
    if (commit && state.depthWrite) {
        stored = (stored & 0xFF000000u) | value;
        std::memcpy(p, &stored, 4);
    }
    return true;
}

void Gfx_ResolveOutput(GfxOutputState& state) {
    const bool bgra = state.target.format == GfxFormat::B8G8R8A8_UNorm;
    state.kernel = Gfx_ChooseBlendKernel(state.blend, state.blendFactor, bgra, GfxKernelIsa::Scalar);
    // A red-only target is written pixel by pixel (Gfx_MergeColour), which
    // keeps its texels red-only; the four-pixel writes of a resolved output
    // would not.
    state.resolved = !Gfx_IsRedOnly(state.target.format);
}

void Gfx_MergeColour(const GfxOutputState& state, int x, int y, const float colour[4]) {
    const GfxRenderTargetBlend& b = state.blend;
    if ((b.writeMask & 0xF) == 0) return;
    GfxMipLevel& level = *state.target.level;
    uint8_t* p = &level.texels[static_cast<size_t>(y) * level.rowPitch + static_cast<size_t>(x) * 4];
    const bool bgra = state.target.format == GfxFormat::B8G8R8A8_UNorm;
    const GfxBlendKernel kernel =
        state.resolved ? state.kernel : Gfx_ChooseBlendKernel(b, state.blendFactor, bgra, GfxKernelIsa::Scalar);
    const int order[4] = {bgra ? 2 : 0, 1, bgra ? 0 : 2, 3}; // byte of red, green, blue, alpha
    uint32_t src = 0, dst;
    for (int c = 0; c < 4; ++c)
        src |= Gfx_UnitToByte(colour[c]) << (8 * order[c]);
    if (Gfx_IsRedOnly(state.target.format)) {
        // Blended as a four-channel texel whose alpha reads 1, then kept
        // red-only.
        std::memcpy(&dst, p, 4);
        if (!(kernel.zeroAlphaKeeps && (src >> 24) == 0))
            dst = kernel.kind == GfxBlendKind::Replace ? src : Gfx_BlendPixel(kernel.setup, src, dst);
        dst = Gfx_RedOnlyTexel(dst);
        std::memcpy(p, &dst, 4);
        return;
    }
    if (kernel.kind == GfxBlendKind::Replace) { // every channel written, nothing read
        std::memcpy(p, &src, 4);
        return;
    }
    // A clear source under a blend that keeps the pixel for it (the
    // transparent part of a drawn surface or sprite) changes nothing.
    if (kernel.zeroAlphaKeeps && (src >> (8 * order[3])) == 0) return;
    if (kernel.kind != GfxBlendKind::Generic && kernel.run != nullptr) { // the kernel's exact one-pixel row
        kernel.Run(reinterpret_cast<const uint8_t*>(&src), p, 1);
        return;
    }
    std::memcpy(&dst, p, 4);
    dst = Gfx_BlendPixel(kernel.setup, src, dst);
    std::memcpy(p, &dst, 4);
}
