// Output merger: the depth test against a D24S8 buffer, blending with every
// factor and operation a blend state can name, and the colour write mask.
// What must stay true: blending runs on the 0..1 values of an 8-bit target
// (shader colour clamped first, the result clamped), and the result is
// stored rounded to the nearest byte, the same rounding as clears use.
#include "Host/Graphics/GfxDevice.h"

#include <algorithm>
#include <cstring>

namespace {

float Clamp01(float v) {
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
} // NaN becomes 0

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

// One factor for the colour channels (c = 0..2) or alpha (c = 3).
float Factor(GfxBlend f, int c, const float src[4], const float dst[4], const float constant[4]) {
    switch (f) {
    case GfxBlend::Zero:
        return 0.0f;
    case GfxBlend::One:
        return 1.0f;
    case GfxBlend::SrcColour:
        return src[c];
    case GfxBlend::InvSrcColour:
        return 1.0f - src[c];
    case GfxBlend::SrcAlpha:
        return src[3];
    case GfxBlend::InvSrcAlpha:
        return 1.0f - src[3];
    case GfxBlend::DestAlpha:
        return dst[3];
    case GfxBlend::InvDestAlpha:
        return 1.0f - dst[3];
    case GfxBlend::DestColour:
        return dst[c];
    case GfxBlend::InvDestColour:
        return 1.0f - dst[c];
    case GfxBlend::SrcAlphaSat:
        return c == 3 ? 1.0f : std::min(src[3], 1.0f - dst[3]);
    case GfxBlend::BlendFactor:
        return constant[c];
    case GfxBlend::InvBlendFactor:
        return 1.0f - constant[c];
    }
    return 0.0f;
}

float Combine(GfxBlendOp op, float s, float fs, float d, float fd) {
    switch (op) {
    case GfxBlendOp::Add:
        return s * fs + d * fd;
    case GfxBlendOp::Subtract:
        return s * fs - d * fd;
    case GfxBlendOp::RevSubtract:
        return d * fd - s * fs;
    case GfxBlendOp::Min: // the factors take no part in min and max
        return std::min(s, d);
    case GfxBlendOp::Max:
        return std::max(s, d);
    }
    return s;
}

bool Compare(GfxComparison func, uint32_t value, uint32_t stored) {
    switch (func) {
    case GfxComparison::Never:
        return false;
    case GfxComparison::Less:
        return value < stored;
    case GfxComparison::Equal:
        return value == stored;
    case GfxComparison::LessEqual:
        return value <= stored;
    case GfxComparison::Greater:
        return value > stored;
    case GfxComparison::NotEqual:
        return value != stored;
    case GfxComparison::GreaterEqual:
        return value >= stored;
    case GfxComparison::Always:
        break;
    }
    return true;
}

} // namespace

bool Gfx_DepthTest(const GfxOutputState& state, int x, int y, float z, bool commit) {
    if (!state.depth || !state.depthEnable) return true;
    GfxMipLevel& level = *state.depth;
    uint8_t* p = &level.texels[static_cast<size_t>(y) * level.rowPitch + static_cast<size_t>(x) * 4];
    uint32_t stored;
    std::memcpy(&stored, p, 4);
    // Depth compares at the buffer's own 24-bit precision.
    uint32_t value = static_cast<uint32_t>(static_cast<double>(Clamp01(z)) * 16777215.0 + 0.5);
    if (!Compare(state.depthFunc, value, stored & 0x00FFFFFFu)) return false;
    if (commit && state.depthWrite) {
        stored = (stored & 0xFF000000u) | value;
        std::memcpy(p, &stored, 4);
    }
    return true;
}

void Gfx_MergeColour(const GfxOutputState& state, int x, int y, const float colour[4]) {
    const GfxRenderTargetBlend& b = state.blend;
    if ((b.writeMask & 0xF) == 0) return;
    GfxMipLevel& level = *state.target.level;
    uint8_t* p = &level.texels[static_cast<size_t>(y) * level.rowPitch + static_cast<size_t>(x) * 4];
    bool bgra = state.target.format == GfxFormat::B8G8R8A8_UNorm;
    const int order[4] = {bgra ? 2 : 0, 1, bgra ? 0 : 2, 3}; // byte of red, green, blue, alpha
    float src[4];
    for (int c = 0; c < 4; ++c)
        src[c] = Clamp01(colour[c]);
    float out[4];
    if (b.enable) {
        float dst[4];
        for (int c = 0; c < 4; ++c)
            dst[c] = static_cast<float>(p[order[c]]) / 255.0f;
        for (int c = 0; c < 3; ++c)
            out[c] = Combine(b.op, src[c], Factor(b.src, c, src, dst, state.blendFactor), dst[c],
                             Factor(b.dest, c, src, dst, state.blendFactor));
        out[3] = Combine(b.opAlpha, src[3], Factor(b.srcAlpha, 3, src, dst, state.blendFactor), dst[3],
                         Factor(b.destAlpha, 3, src, dst, state.blendFactor));
    } else {
        std::copy(src, src + 4, out);
    }
    for (int c = 0; c < 4; ++c)
        if (b.writeMask & (1u << c)) p[order[c]] = ToByte(out[c]);
}
