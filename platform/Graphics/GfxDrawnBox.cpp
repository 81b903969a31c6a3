// Boxes of drawn and sampled pixels (see GfxDrawnBox.h).
// The sampled box is worked out in double precision on the unsnapped
// vertices, and its margins cover the difference from what the rasteriser
// does: positions snapped to 1/256 pixel move the texture mapping by at
// most its scale times that step inside a triangle, single-precision
// interpolation by a few units of the coordinates' last place, and a
// linear sample reaches one texel beyond the one holding its centre.
#include "platform/Graphics/GfxDrawnBox.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPixelMargin = 2.0;
constexpr double kTexelMargin = 2.0;
// Coordinates beyond these are left to the whole clip rectangle.
constexpr double kMaxScreen = 1e7, kMaxTexel = 1e7;

struct Point {
    double x, y, u, v;
};

bool ScreenOf(const GfxVertexOut& o, const GfxRasterState& r, double& x, double& y) {
    const double w = o.pos[3];
    if (!std::isfinite(o.pos[0]) || !std::isfinite(o.pos[1]) || !std::isfinite(w) || !(w > 0.0)) return false;
    const GfxViewport& vp = r.viewport;
    x = vp.x + (o.pos[0] / w + 1.0) * 0.5 * vp.width;
    y = vp.y + (1.0 - o.pos[1] / w) * 0.5 * vp.height;
    return std::abs(x) < kMaxScreen && std::abs(y) < kMaxScreen;
}

// Pixels whose centres may lie in [lo, hi] along an axis, with the margin.
int32_t FirstPixel(double lo) {
    return static_cast<int32_t>(std::floor(lo - kPixelMargin));
}
int32_t EndPixel(double hi) {
    return static_cast<int32_t>(std::floor(hi + kPixelMargin)) + 1;
}

// Keeps the part of a convex polygon where sign * (coordinate - bound) >= 0.
int ClipAgainst(const Point* in, int n, Point* out, bool alongV, double bound, double sign) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Point& a = in[i];
        const Point& b = in[(i + 1) % n];
        const double da = sign * ((alongV ? a.v : a.u) - bound), db = sign * ((alongV ? b.v : b.u) - bound);
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) {
            const double t = da / (da - db);
            out[m++] = Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                             a.v + (b.v - a.v) * t};
        }
    }
    return m;
}

// The box of vertices sharing one w from the extremes of their positions.
GfxRect ExtremesBox(float x0, float y0, float x1, float y1, float w, const GfxRasterState& r) {
    GfxVertexOut corners[2] = {};
    corners[0].pos[0] = x0, corners[0].pos[1] = y0, corners[0].pos[3] = w;
    corners[1].pos[0] = x1, corners[1].pos[1] = y1, corners[1].pos[3] = w;
    double ax, ay, bx, by;
    if (!ScreenOf(corners[0], r, ax, ay) || !ScreenOf(corners[1], r, bx, by)) return r.clip;
    return Gfx_IntersectBox(r.clip, GfxRect{FirstPixel(std::min(ax, bx)), FirstPixel(std::min(ay, by)),
                                            EndPixel(std::max(ax, bx)), EndPixel(std::max(ay, by))});
}

} // namespace

GfxRect GfxClipExtent::Box(const GfxRasterState& raster) const {
    return ExtremesBox(x0, y0, x1, y1, w, raster);
}

GfxRect Gfx_IntersectBox(const GfxRect& a, const GfxRect& b) {
    GfxRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    return Gfx_EmptyBox(r) ? GfxRect{} : r;
}

void Gfx_UniteBox(GfxRect& into, const GfxRect& add) {
    if (Gfx_EmptyBox(add)) return;
    if (Gfx_EmptyBox(into)) {
        into = add;
        return;
    }
    into = GfxRect{std::min(into.left, add.left), std::min(into.top, add.top), std::max(into.right, add.right),
                   std::max(into.bottom, add.bottom)};
}

GfxRect Gfx_DrawnBox(const GfxVertexOut* vs, size_t n, const GfxRasterState& r) {
    if (n == 0) return GfxRect{};
    // Vertices sharing one w above 0 (every 2-D draw) project in the order
    // of their coordinates: the extremes are found first and only they
    // are projected.
    float x0 = vs[0].pos[0], x1 = x0, y0 = vs[0].pos[1], y1 = y0;
    const float w = vs[0].pos[3];
    bool sameW = true;
    for (size_t i = 1; i < n; ++i) {
        const float* p = vs[i].pos;
        x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]);
        y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
        sameW = sameW && p[3] == w;
    }
    if (sameW) return ExtremesBox(x0, y0, x1, y1, w, r);
    double lx = 0, ly = 0, hx = 0, hy = 0;
    for (size_t i = 0; i < n; ++i) {
        double x, y;
        if (!ScreenOf(vs[i], r, x, y)) return r.clip;
        if (i == 0) {
            lx = hx = x, ly = hy = y;
            continue;
        }
        lx = std::min(lx, x), hx = std::max(hx, x);
        ly = std::min(ly, y), hy = std::max(hy, y);
    }
    return Gfx_IntersectBox(r.clip, GfxRect{FirstPixel(lx), FirstPixel(ly), EndPixel(hx), EndPixel(hy)});
}

GfxRect Gfx_SampledBox(GfxTopology topology, const GfxVertexOut* vs, size_t n, const GfxRasterState& r,
                       const GfxSampledTexels& t) {
    if (topology != GfxTopology::TriangleList && topology != GfxTopology::TriangleStrip) return r.clip;
    if (t.uSlot < 0 || t.uSlot >= kGfxVaryings || t.vSlot < 0 || t.vSlot >= kGfxVaryings) return r.clip;
    if (Gfx_EmptyBox(t.drawn)) return GfxRect{};
    Point points[3];
    GfxRect box{};
    const size_t triangles = n < 3 ? 0 : topology == GfxTopology::TriangleList ? n / 3 : n - 2;
    for (size_t k = 0; k < triangles; ++k) {
        const size_t first = topology == GfxTopology::TriangleList ? 3 * k : k;
        double largest = 0.0;
        for (int i = 0; i < 3; ++i) {
            const GfxVertexOut& o = vs[first + i];
            // One w for every vertex: the mapping is affine on the screen.
            if (o.pos[3] != vs[0].pos[3]) return r.clip;
            Point& p = points[i];
            if (!ScreenOf(o, r, p.x, p.y)) return r.clip;
            p.u = static_cast<double>(o.v[t.uSlot]) * t.width;
            p.v = static_cast<double>(o.v[t.vSlot]) * t.height;
            if (!(std::abs(p.u) < kMaxTexel) || !(std::abs(p.v) < kMaxTexel)) return r.clip;
            largest = std::max({largest, std::abs(p.u), std::abs(p.v)});
        }
        // Texels per pixel along either axis, from the triangle's mapping.
        const double ex1 = points[1].x - points[0].x, ey1 = points[1].y - points[0].y;
        const double ex2 = points[2].x - points[0].x, ey2 = points[2].y - points[0].y;
        const double det = ex1 * ey2 - ex2 * ey1;
        if (std::abs(det) < 1e-6) {
            // Too thin to map: it may sample anything along it.
            double lx = points[0].x, hx = lx, ly = points[0].y, hy = ly;
            for (const Point& p : points) {
                lx = std::min(lx, p.x), hx = std::max(hx, p.x);
                ly = std::min(ly, p.y), hy = std::max(hy, p.y);
            }
            Gfx_UniteBox(box, GfxRect{FirstPixel(lx), FirstPixel(ly), EndPixel(hx), EndPixel(hy)});
            continue;
        }
        double scale = 0.0;
        {
            for (int axis = 0; axis < 2; ++axis) {
                const double d1 = axis ? points[1].v - points[0].v : points[1].u - points[0].u;
                const double d2 = axis ? points[2].v - points[0].v : points[2].u - points[0].u;
                scale = std::max({scale, std::abs((d1 * ey2 - d2 * ey1) / det), std::abs((d2 * ex1 - d1 * ex2) / det)});
            }
        }
        const double margin = kTexelMargin + scale / 16.0 + largest * 1e-5;
        // Beyond the edge of a clamped axis every position reads the edge
        // texel; an axis that wraps or mirrors may reach the box from
        // anywhere, so it narrows nothing.
        const double unbounded = 1e300;
        const bool wholeU = !t.clampU, wholeV = !t.clampV;
        const double uLo = wholeU || t.drawn.left - margin <= 0 ? -unbounded : t.drawn.left - margin;
        const double uHi = wholeU || t.drawn.right + margin >= t.width ? unbounded : t.drawn.right + margin;
        const double vLo = wholeV || t.drawn.top - margin <= 0 ? -unbounded : t.drawn.top - margin;
        const double vHi = wholeV || t.drawn.bottom + margin >= t.height ? unbounded : t.drawn.bottom + margin;
        Point a[8], b[8];
        int m = ClipAgainst(points, 3, a, false, uLo, 1.0);
        m = ClipAgainst(a, m, b, false, uHi, -1.0);
        m = ClipAgainst(b, m, a, true, vLo, 1.0);
        m = ClipAgainst(a, m, b, true, vHi, -1.0);
        if (m == 0) continue;
        double lx = b[0].x, hx = b[0].x, ly = b[0].y, hy = b[0].y;
        for (int i = 1; i < m; ++i) {
            lx = std::min(lx, b[i].x), hx = std::max(hx, b[i].x);
            ly = std::min(ly, b[i].y), hy = std::max(hy, b[i].y);
        }
        Gfx_UniteBox(box, GfxRect{FirstPixel(lx), FirstPixel(ly), EndPixel(hx), EndPixel(hy)});
    }
    return Gfx_IntersectBox(r.clip, box);
}
