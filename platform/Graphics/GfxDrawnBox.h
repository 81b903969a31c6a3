// The boxes of a target that draws can touch, and the part of a draw that
// can sample what was drawn into a texture since its last clear.
// What must stay true: every box is conservative. A pixel left out of the
// box a draw can touch is never written by it; a pixel left out of the
// sampled box reads only texels outside the texture's drawn box, which
// hold the clear's value.
#pragma once

#include "platform/Graphics/GfxPipeline.h"
#include "platform/Graphics/GfxTypes.h"

#include <cstddef>

inline bool Gfx_EmptyBox(const GfxRect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}
inline bool Gfx_InsideBox(const GfxRect& inner, const GfxRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
GfxRect Gfx_IntersectBox(const GfxRect& a, const GfxRect& b);
// Grows `into` to hold `add` too (an empty box adds nothing).
void Gfx_UniteBox(GfxRect& into, const GfxRect& add);

// The pixels of the clip rectangle the vertices can touch as points, lines
// or triangles: the box around their projections with a margin, or the
// whole clip rectangle when a vertex has no projection (w not above 0).
GfxRect Gfx_DrawnBox(const GfxVertexOut* vertices, size_t count, const GfxRasterState& raster);

// The extremes of clip-space positions gathered one at a time. While they
// are Exact() (every position finite, all with one w) Box() is what
// Gfx_DrawnBox gives for vertices at those positions, in any order.
struct GfxClipExtent {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0, w = 0;
    bool any = false, exact = true;
    void Add(const float pos[4]) {
        if (!any) {
            x0 = x1 = pos[0], y0 = y1 = pos[1], w = pos[3];
            any = true;
        }
        x0 = pos[0] < x0 ? pos[0] : x0, x1 = pos[0] > x1 ? pos[0] : x1;
        y0 = pos[1] < y0 ? pos[1] : y0, y1 = pos[1] > y1 ? pos[1] : y1;
        // Gfx_DrawnBox's extremes depend on the order of the vertices only
        // with a NaN (where equal extremes of either sign of zero differ,
        // they project alike); a NaN or infinite w fails the comparison.
        exact = exact && pos[3] == w && pos[0] == pos[0] && pos[1] == pos[1] && w - w == 0.0f;
    }
    bool Exact() const { return any && exact; }
    GfxRect Box(const GfxRasterState& raster) const;
};

// How a draw's triangles sample one texture: the interpolated slots of u
// and v, the texture's size, whether each axis clamps (one that does not
// is not narrowed), and the texel box
// [left, right) x [top, bottom) that may hold other texels than the clear.
struct GfxSampledTexels {
    int uSlot = 4, vSlot = 5;
    uint32_t width = 0, height = 0;
    bool clampU = true, clampV = true;
    GfxRect drawn;
};
// The pixels of the clip rectangle whose sample (point or linear) can read
// a texel of the drawn box, with margins for rounding on both sides; the
// whole clip rectangle for anything but triangles whose vertices share one
// w above 0 (an affine mapping) and have finite coordinates. Empty when no
// pixel can.
GfxRect Gfx_SampledBox(GfxTopology topology, const GfxVertexOut* vertices, size_t count,
                       const GfxRasterState& raster, const GfxSampledTexels& texels);
