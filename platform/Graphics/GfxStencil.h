// The stencil half of a D24S8 buffer: the stencil state a draw binds and the
// test of each fragment with the operations that follow it. The stencil
// value is the top byte of a texel, the depth its low 24 bits.
// What must stay true: a draw with the stencil off never comes here and
// pays nothing for it beyond one test per row; with it on, every fragment
// the pixel stage keeps is tested stencil first (on failure the fail
// operation and nothing more), then depth (on failure the depth-fail
// operation), and a fragment that passes both takes the pass operation and
// the depth write. Operations change only the bits of the write mask.
#pragma once

#include "platform/Graphics/GfxTypes.h"

#include <cstddef>
#include <cstdint>

struct GfxOutputState;

// The bound stencil state with its reference, as a draw tests against it.
struct GfxStencilState {
    bool enable = false;
    GfxComparison func = GfxComparison::Always;
    uint8_t ref = 0, readMask = 0xFF, writeMask = 0xFF;
    GfxStencilOp fail = GfxStencilOp::Keep, depthFail = GfxStencilOp::Keep, pass = GfxStencilOp::Keep;
};

// The depth and stencil part of a draw's output state from the bound state
// and reference. A draw that tests stencil but not depth tests depth as
// "always" and writes none, which is what no depth test means.
void Gfx_ResolveDepthStencil(const GfxDepthStencilDesc& desc, uint32_t ref, GfxOutputState& out);

// The stencil value an operation leaves (the increments and decrements
// that do not clamp wrap around).
uint8_t Gfx_StencilOperate(GfxStencilOp op, uint8_t value, uint8_t ref);

// One fragment of depth `depth` (24 bits) against its texel: true when it
// passes both tests; the texel is updated as the tests decide.
bool Gfx_DepthStencilFragment(const GfxStencilState& s, GfxComparison depthFunc, bool depthWrite,
                              uint32_t depth, uint8_t* texel);

// The same for a row of n fragments from `texels`: `alive` (null: all)
// marks those the pixel stage kept, `depth` holds their depths (null: all
// `constantDepth`); `keep` receives 1 for each fragment that passes.
void Gfx_DepthStencilRow(const GfxStencilState& s, GfxComparison depthFunc, bool depthWrite, uint8_t* texels,
                         size_t n, const uint8_t* alive, const uint32_t* depth, uint32_t constantDepth,
                         uint8_t* keep);
