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

// byte / 255 for every byte, computed once.
struct UnitTable {
    float v[256];
    UnitTable() {
        for (int i = 0; i < 256; ++i)
            v[i] = static_cast<float>(i) / 255.0f;
    }
};
const UnitTable kUnitTable;
const float* const kUnit = kUnitTable.v;

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

// The factors of one side: the colour factor for channels 0-2 and the
// alpha factor for channel 3.
void Factors(GfxBlend colour, GfxBlend alpha, const float src[4], const float dst[4], const float k[4],
             float out[4]) {
    switch (colour) {
    case GfxBlend::Zero:
        out[0] = out[1] = out[2] = 0.0f;
        break;
    case GfxBlend::One:
        out[0] = out[1] = out[2] = 1.0f;
        break;
    case GfxBlend::SrcColour:
        out[0] = src[0], out[1] = src[1], out[2] = src[2];
        break;
    case GfxBlend::InvSrcColour:
        out[0] = 1.0f - src[0], out[1] = 1.0f - src[1], out[2] = 1.0f - src[2];
        break;
    case GfxBlend::SrcAlpha:
        out[0] = out[1] = out[2] = src[3];
        break;
    case GfxBlend::InvSrcAlpha:
        out[0] = out[1] = out[2] = 1.0f - src[3];
        break;
    case GfxBlend::DestAlpha:
        out[0] = out[1] = out[2] = dst[3];
        break;
    case GfxBlend::InvDestAlpha:
        out[0] = out[1] = out[2] = 1.0f - dst[3];
        break;
    case GfxBlend::DestColour:
        out[0] = dst[0], out[1] = dst[1], out[2] = dst[2];
        break;
    case GfxBlend::InvDestColour:
        out[0] = 1.0f - dst[0], out[1] = 1.0f - dst[1], out[2] = 1.0f - dst[2];
        break;
    case GfxBlend::SrcAlphaSat:
        out[0] = out[1] = out[2] = std::min(src[3], 1.0f - dst[3]);
        break;
    case GfxBlend::BlendFactor:
        out[0] = k[0], out[1] = k[1], out[2] = k[2];
        break;
    case GfxBlend::InvBlendFactor:
        out[0] = 1.0f - k[0], out[1] = 1.0f - k[1], out[2] = 1.0f - k[2];
        break;
    default:
        out[0] = out[1] = out[2] = 0.0f;
        break;
    }
    switch (alpha) {
    case GfxBlend::One:
    case GfxBlend::SrcAlphaSat: // saturates to 1 in alpha
        out[3] = 1.0f;
        break;
    case GfxBlend::SrcColour:
    case GfxBlend::SrcAlpha:
        out[3] = src[3];
        break;
    case GfxBlend::InvSrcColour:
    case GfxBlend::InvSrcAlpha:
        out[3] = 1.0f - src[3];
        break;
    case GfxBlend::DestColour:
    case GfxBlend::DestAlpha:
        out[3] = dst[3];
        break;
    case GfxBlend::InvDestColour:
    case GfxBlend::InvDestAlpha:
        out[3] = 1.0f - dst[3];
        break;
    case GfxBlend::BlendFactor:
        out[3] = k[3];
        break;
    case GfxBlend::InvBlendFactor:
        out[3] = 1.0f - k[3];
        break;
    default:
        out[3] = 0.0f;
        break;
    }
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
        float dst[4], fs[4], fd[4];
        for (int c = 0; c < 4; ++c)
            dst[c] = kUnit[p[order[c]]];
        Factors(b.src, b.srcAlpha, src, dst, state.blendFactor, fs);
        Factors(b.dest, b.destAlpha, src, dst, state.blendFactor, fd);
        if (b.op == GfxBlendOp::Add) { // the usual case, without the per-channel dispatch
            for (int c = 0; c < 3; ++c)
                out[c] = src[c] * fs[c] + dst[c] * fd[c];
        } else {
            for (int c = 0; c < 3; ++c)
                out[c] = Combine(b.op, src[c], fs[c], dst[c], fd[c]);
        }
        out[3] = Combine(b.opAlpha, src[3], fs[3], dst[3], fd[3]);
    } else {
        std::copy(src, src + 4, out);
    }
    if ((b.writeMask & 0xF) == 0xF) {
        uint8_t bytes[4];
        for (int c = 0; c < 4; ++c)
            bytes[order[c]] = ToByte(out[c]);
        std::memcpy(p, bytes, 4);
        return;
    }
    for (int c = 0; c < 4; ++c)
        if (b.writeMask & (1u << c)) p[order[c]] = ToByte(out[c]);
}
