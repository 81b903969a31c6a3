// Stencil test and operations on D24S8 texels (GfxStencil.h).
#include "platform/Graphics/GfxStencil.h"

#include "platform/Graphics/GfxPipeline.h"

#include <cstring>

// Turns a depth-stencil description into output state, then applies such state to packed 32-bit
// texels with stencil in the top byte and depth in the low 24 bits. The row function walks the
// fragments and hands live ones to the per-fragment test, which picks one stencil operation from
// the outcome and merges its result into the texel. With only stencil enabled, depth resolves to
// an Always comparison without writes, so the depth test cannot reject anything.
void Gfx_ResolveDepthStencil(const GfxDepthStencilDesc& desc, uint32_t ref, GfxOutputState& out) {
    out.depthEnable = desc.depthEnable || desc.stencilEnable;
    out.depthWrite = desc.depthEnable && desc.depthWrite;
    out.depthFunc = desc.depthEnable ? desc.depthFunc : GfxComparison::Always;
    out.stencil = GfxStencilState();
    if (!desc.stencilEnable) return;
    GfxStencilState& s = out.stencil;
    s.enable = true;
    s.func = desc.stencilFunc;
    // Only the low 8 bits survive, so a ref of 0x1FF becomes 0xFF.
    s.ref = static_cast<uint8_t>(ref);
    s.readMask = desc.stencilReadMask;
    s.writeMask = desc.stencilWriteMask;
    s.fail = desc.stencilFail;
    s.depthFail = desc.stencilDepthFail;
    s.pass = desc.stencilPass;
}

uint8_t Gfx_StencilOperate(GfxStencilOp op, uint8_t value, uint8_t ref) {
    switch (op) {
    case GfxStencilOp::Keep:
        break;
    case GfxStencilOp::Zero:
        return 0;
    case GfxStencilOp::Replace:
        return ref;
    case GfxStencilOp::IncrementClamp:
        return value == 0xFF ? value : static_cast<uint8_t>(value + 1);
    case GfxStencilOp::DecrementClamp:
        return value == 0 ? value : static_cast<uint8_t>(value - 1);
    case GfxStencilOp::Invert:
        return static_cast<uint8_t>(~value);
    case GfxStencilOp::Increment:
        // Wraps where the clamping variant saturates: 0xFF becomes 0, and Decrement below takes 0
        // to 0xFF.
        return static_cast<uint8_t>(value + 1);
    case GfxStencilOp::Decrement:
        return static_cast<uint8_t>(value - 1);
    }
    return value;
}

bool Gfx_DepthStencilFragment(const GfxStencilState& s, GfxComparison depthFunc, bool depthWrite,
                              uint32_t depth, uint8_t* texel) {
    uint32_t stored;
    std::memcpy(&stored, texel, 4);
    const auto value = static_cast<uint8_t>(stored >> 24);
    uint32_t next = stored;
    GfxStencilOp op;
    bool passes = false;
    // The read mask affects this comparison only; the operation later receives the unmasked value
    // and ref.
    if (!Gfx_ComparisonPasses(s.func, s.ref & s.readMask, value & s.readMask)) {
        op = s.fail;
    } else if (!Gfx_ComparisonPasses(depthFunc, depth, stored & 0x00FFFFFFu)) {
        // Depth is compared unmasked, so callers must pass a 24-bit value.
        op = s.depthFail;
    } else {
        op = s.pass;
        passes = true;
        if (depthWrite) next = (next & 0xFF000000u) | depth;
    }
    const uint8_t operated = Gfx_StencilOperate(op, value, s.ref);
    // Bits outside the write mask keep their old value: 0xA5 with operated 0x3C and mask 0x0F
    // gives 0xAC.
    const auto written = static_cast<uint8_t>((value & ~s.writeMask) | (operated & s.writeMask));
    next = (next & 0x00FFFFFFu) | (static_cast<uint32_t>(written) << 24);
    if (next != stored) std::memcpy(texel, &next, 4);
    return passes;
}

void Gfx_DepthStencilRow(const GfxStencilState& s, GfxComparison depthFunc, bool depthWrite, uint8_t* texels,
                         size_t n, const uint8_t* alive, const uint32_t* depth, uint32_t constantDepth,
                         uint8_t* keep) {
    for (size_t i = 0; i < n; ++i) {
        // A null alive array means every fragment is live; dead ones leave their texel untouched.
        if (alive && !alive[i]) {
            keep[i] = 0;
            continue;
        }
        keep[i] = Gfx_DepthStencilFragment(s, depthFunc, depthWrite, depth ? depth[i] : constantDepth,
                                           texels + 4 * i)
                      ? 1
                      : 0;
    }
}
