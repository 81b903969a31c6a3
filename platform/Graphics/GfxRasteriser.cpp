// Rasteriser: clipping in clip space, the viewport transform, and coverage
// of triangles, aliased lines and points by the device's rules: pixel
// centres at +0.5, the top-left fill rule for triangles and points, the
// diamond-exit rule for lines, then the clip rectangle (viewport, target
// and scissor).
// What must stay true: positions are snapped to 1/256 of a pixel before any
// coverage decision, and triangle coverage is decided with exact integer
// edge functions, so shared edges are never drawn twice nor left open.
// Attributes are interpolated perspective-correctly; depth linearly.
// Triangles whose fragment path the integer pixel pipe can shade are walked
// row by row into it (GfxSpans.cpp), and pairs of triangles that make an
// axis-aligned sprite rectangle skip clipping and set-up altogether, as do
// rectangles handed over whole, found from their four shaded corners; the
// per-pixel loop here is the general path for everything else.
#include "platform/Graphics/GfxBytecode.h"
#include "platform/Graphics/GfxDevice.h"
#include "platform/Graphics/GfxDrawnBox.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <type_traits>

#include <emmintrin.h>
#include <xmmintrin.h>

namespace {

constexpr int kSub = 256; // sub-pixel steps
// Far beyond any viewport: keeps snapped coordinates small enough for
// 64-bit edge functions whatever the vertex program produced.
constexpr float kGuard = 64.0f;
constexpr float kMinW = 1e-6f;

// A vertex in clip space with N interpolated slots: the narrow form carries
// GfxVertexOut's slots, the wide one every slot a compiled vertex program
// passes on (a draw whose programs need them takes the wide form whole).
template <int N> struct ClipVertexN {
    float pos[4];
    float v[N];
};
struct WideScreenVertex {
    int64_t x, y;
    float z, invW;
    float v[kGfxBcMaxVaryings];
};
template <int N> using ScreenVertexN = std::conditional_t<N == kGfxVaryings, GfxSpanVertex, WideScreenVertex>;
using ClipVertex = ClipVertexN<kGfxVaryings>;
using ScreenVertex = GfxSpanVertex; // position in 1/256 pixel
constexpr int kWide = kGfxBcMaxVaryings;

int64_t FloorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Signed distance to each clip plane; inside when >= 0.
constexpr int kPlanes = 7;
float PlaneDistance(int plane, const float p[4], bool depthClip) {
    switch (plane) {
    case 0:
        return depthClip ? p[2] : 1.0f; // near: z >= 0
    case 1:
        return depthClip ? p[3] - p[2] : 1.0f; // far: z <= w
    case 2:
        return p[3] - kMinW;
    case 3:
        return kGuard * p[3] - p[0];
    case 4:
        return kGuard * p[3] + p[0];
    case 5:
        return kGuard * p[3] - p[1];
    default:
        return kGuard * p[3] + p[1];
    }
}

// The frustum's planes, then the clip distances the vertex program wrote.
template <int N> float Distance(int plane, const ClipVertexN<N>& c, const GfxRasterState& r) {
    if (plane < kPlanes) return PlaneDistance(plane, c.pos, r.depthClip);
    return c.v[r.clipSlot[plane - kPlanes]];
}

// Every plane's distance >= 0, written out (the same comparisons: for
// finite values a - b >= 0 exactly when a >= b, and NaN fails both).
inline bool Inside(const float pos[4], bool depthClip) {
    const float x = pos[0], y = pos[1], z = pos[2], w = pos[3];
    const float guard = kGuard * w;
    if (depthClip && !(z >= 0.0f && w - z >= 0.0f)) return false;
    return w - kMinW >= 0.0f && guard - x >= 0.0f && guard + x >= 0.0f && guard - y >= 0.0f &&
           guard + y >= 0.0f;
}

template <int N> bool InsideAll(const ClipVertexN<N>& c, const GfxRasterState& r) {
    if (!Inside(c.pos, r.depthClip)) return false;
    for (int i = 0; i < r.clipCount; ++i)
        if (!(c.v[r.clipSlot[i]] >= 0.0f)) return false;
    return true;
}

// Whether one cull distance is below 0 at every vertex of a primitive.
template <int N> bool Culled(const ClipVertexN<N>* vs, int count, const GfxRasterState& r) {
    for (int i = 0; i < r.cullCount; ++i) {
        bool all = true;
        for (int k = 0; k < count; ++k)
            all = all && vs[k].v[r.cullSlot[i]] < 0.0f;
        if (all) return true;
    }
    return false;
}

template <int N> void Lerp(const ClipVertexN<N>& a, const ClipVertexN<N>& b, float t, ClipVertexN<N>& out) {
    for (int i = 0; i < 4; ++i)
        out.pos[i] = a.pos[i] + (b.pos[i] - a.pos[i]) * t;
    for (int i = 0; i < N; ++i)
        out.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
}

// Sutherland-Hodgman against every plane; returns the vertex count.
template <int N> int ClipPolygon(ClipVertexN<N>* poly, int count, const GfxRasterState& r) {
    ClipVertexN<N> scratch[16 + GfxRasterState::kDistances];
    ClipVertexN<N>* in = poly;
    ClipVertexN<N>* out = scratch;
    const int planes = kPlanes + r.clipCount;
    for (int plane = 0; plane < planes && count > 0; ++plane) {
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertexN<N>& a = in[i];
            const ClipVertexN<N>& b = in[(i + 1) % count];
            float da = Distance(plane, a, r), db = Distance(plane, b, r);
            if (da >= 0.0f) out[n++] = a;
            if ((da >= 0.0f) != (db >= 0.0f)) Lerp(a, b, da / (da - db), out[n++]);
        }
        count = n;
        std::swap(in, out);
    }
    if (in != poly) std::copy(in, in + count, poly);
    return count;
}

// A screen coordinate to the nearest 1/256 pixel (halves up). Clipping to
// the guard band keeps it far inside the range of int64, so the floor can
// be taken by conversion.
int64_t Snap(float v) {
    const double scaled = static_cast<double>(v) * kSub + 0.5;
    const int64_t i = static_cast<int64_t>(scaled);
    return i - (static_cast<double>(i) > scaled ? 1 : 0);
}

template <int N> ScreenVertexN<N> Project(const float pos[4], const float* varyings, const GfxRasterState& r) {
    ScreenVertexN<N> s;
    float invW = 1.0f / pos[3];
    float nx = pos[0] * invW, ny = pos[1] * invW, nz = pos[2] * invW;
    const GfxViewport& vp = r.viewport;
    float sx = vp.x + (nx + 1.0f) * 0.5f * vp.width;
    float sy = vp.y + (1.0f - ny) * 0.5f * vp.height;
    s.x = Snap(sx);
    s.y = Snap(sy);
    s.z = vp.minDepth + nz * (vp.maxDepth - vp.minDepth);
    s.invW = invW;
    std::copy(varyings, varyings + N, s.v);
    return s;
}

template <int N> ScreenVertexN<N> Project(const ClipVertexN<N>& c, const GfxRasterState& r) {
    return Project<N>(c.pos, c.v, r);
}

// Non-finite positions (a degenerate projection) have no place on the
// screen; such primitives are dropped before clipping.
bool Finite(const float p[4]) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]) && std::isfinite(p[3]);
}
bool Finite(const GfxVertexOut& o) {
    return Finite(o.pos);
}

template <int N> ClipVertexN<N> FromShaded(const GfxVertexOut& o, const GfxFragmentPath& path) {
    ClipVertexN<N> c;
    std::copy(o.pos, o.pos + 4, c.pos);
    if constexpr (N == kGfxVaryings) {
        (void)path;
        std::copy(o.v, o.v + kGfxVaryings, c.v);
    } else {
        const float* slots = path.wide + static_cast<size_t>(&o - path.wideBase) * path.wideStride;
        std::copy(slots, slots + path.wideStride, c.v);
        std::fill(c.v + path.wideStride, c.v + N, 0.0f);
    }
    return c;
}

float DepthOut(float z, const GfxRasterState& r) {
    if (r.depthClip) return z;
    return std::clamp(z, std::min(r.viewport.minDepth, r.viewport.maxDepth),
                      std::max(r.viewport.minDepth, r.viewport.maxDepth));
}

// A depth the pixel program wrote, within the viewport's range as the
// device keeps it.
float DepthWritten(float z, const GfxRasterState& r) {
    const float lo = std::min(r.viewport.minDepth, r.viewport.maxDepth);
    const float hi = std::max(r.viewport.minDepth, r.viewport.maxDepth);
    return z >= lo ? (z <= hi ? z : hi) : lo; // NaN gives the near end
}

// What the pixel stage reads of the primitive a fragment belongs to: its
// face and its number in the draw.
struct PrimitiveInfo {
    uint32_t id = 0;
    bool front = true;
};

bool WritesDepth(const GfxFragmentPath& path) {
    return path.bytecode && path.bytecode->Program().depthOutput != 0;
}

// A shaded quad into the target: colour[component][lane], the lanes of
// `lanes` kept.
[[gnu::always_inline]] inline void MergeQuad(const GfxFragmentPath& path, int x, int y, unsigned lanes, const float z[4],
                                             const float colour[4][4]) {
    const bool depth = path.output.depth && path.output.depthEnable;
    const GfxOutputState& out = path.output;
    if (depth || !out.resolved) {
        for (int i = 0; i < 4; ++i) {
            if (!(lanes & (1u << i))) continue;
            const int px = x + (i & 1), py = y + (i >> 1);
            if (depth && !Gfx_DepthTest(path.output, px, py, z[i], true)) continue;
            const float pixel[4] = {colour[0][i], colour[1][i], colour[2][i], colour[3][i]};
            Gfx_MergeColour(path.output, px, py, pixel);
        }
        return;
    }
    // The draw's blend worked out once: the four colours become bytes
    // together, rounded as Gfx_UnitToByte rounds them (NaN and anything
    // not above 0 give 0), and a row's two pixels blend in one call where
    // both are kept.
    if ((out.blend.writeMask & 0xF) == 0 || !lanes) return;
    const bool bgra = out.target.format == GfxFormat::B8G8R8A8_UNorm;
    const int shift[4] = {bgra ? 16 : 0, 8, bgra ? 0 : 16, 24};
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 scale = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
    __m128i packed = _mm_setzero_si128();
    for (int c = 0; c < 4; ++c) {
        const __m128 unit = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(colour[c]), zero), one);
        const __m128i bytes = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(unit, scale), half));
        packed = _mm_or_si128(packed, _mm_sll_epi32(bytes, _mm_cvtsi32_si128(shift[c])));
    }
    alignas(16) uint32_t src[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(src), packed);
    const GfxBlendKernel& kernel = out.kernel;
    GfxMipLevel& level = *out.target.level;
    for (int row = 0; row < 2; ++row) {
        unsigned rowLanes = (lanes >> (2 * row)) & 3u;
        if (kernel.zeroAlphaKeeps)
            for (int i = 0; i < 2; ++i)
                if ((src[2 * row + i] >> 24) == 0) rowLanes &= ~(1u << i);
        if (!rowLanes) continue;
        uint8_t* p = &level.texels[static_cast<size_t>(y + row) * level.rowPitch + static_cast<size_t>(x) * 4];
        const uint32_t* from = src + 2 * row;
        if (rowLanes == 2) ++from, p += 4;
        const size_t n = rowLanes == 3 ? 2 : 1;
        if (kernel.kind == GfxBlendKind::Replace) {
            std::memcpy(p, from, 4 * n);
        } else if (kernel.kind != GfxBlendKind::Generic && kernel.run != nullptr) {
            kernel.Run(reinterpret_cast<const uint8_t*>(from), p, n);
        } else {
            for (size_t i = 0; i < n; ++i) {
                uint32_t dst;
                std::memcpy(&dst, p + 4 * i, 4);
                dst = Gfx_BlendPixel(kernel.setup, from[i], dst);
                std::memcpy(p + 4 * i, &dst, 4);
            }
        }
    }
}

// The slots a compiled pixel program reads of one fragment, the same in
// all four lanes (lines and points: a quad whose derivatives are 0).
template <int N> void SpreadFragment(const GfxFragmentPath& path, const float* v, float varyings[][4]) {
    for (const CGfxBcMachine::SlotRead& read : path.bytecode->SlotsRead())
        if (read.slot < N)
            for (int lane = 0; lane < 4; ++lane)
                varyings[read.slot][lane] = v[read.slot];
}

template <int N>
void ShadeFragment(const GfxFragmentPath& path, int x, int y, float z, float w, const float* v,
                   const PrimitiveInfo& prim, const GfxRasterState& r) {
    float colour[4];
    bool depth = path.output.depth && path.output.depthEnable;
    // A program writing its depth is tested after it runs only.
    if (depth && !WritesDepth(path) && !Gfx_DepthTest(path.output, x, y, z, false)) return;
    if (path.bytecode) {
        alignas(16) float varyings[N][4], position[4][4], colours[4][4], depths[4] = {z, z, z, z};
        SpreadFragment<N>(path, v, varyings);
        const float p[4] = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, z, w};
        for (int c = 0; c < 4; ++c)
            for (int lane = 0; lane < 4; ++lane)
                position[c][lane] = p[c];
        GfxBcQuad quad;
        quad.varyings = varyings;
        quad.position = position;
        quad.covered = 1;
        quad.frontFace = prim.front;
        quad.primitive = prim.id;
        const unsigned kept =
            path.bytecode->RunQuadLanes(quad, *path.bytecodeConstants, path.units, colours, depths);
        if (!(kept & 1)) return;
        const float at = WritesDepth(path) ? DepthWritten(depths[0], r) : z;
        if (depth && !Gfx_DepthTest(path.output, x, y, at, true)) return;
        const float pixel[4] = {colours[0][0], colours[1][0], colours[2][0], colours[3][0]};
        Gfx_MergeColour(path.output, x, y, pixel);
        return;
    }
    if (!path.pixel(v, *path.constants, path.units, colour)) return;
    if (depth && !Gfx_DepthTest(path.output, x, y, z, true)) return;
    Gfx_MergeColour(path.output, x, y, colour);
}

// ---- lines: the diamond-exit rule ----

// Parameter interval of the line inside one pixel's diamond. The diamond
// keeps its lower two edges and bottom corner and drops the rest of its
// outline, so lines between two pixel rows belong to the row above.
struct Interval {
    double lo = -1e300, hi = 1e300;
    bool loOpen = false, hiOpen = false;
    bool empty = false;
    void Lower(double t, bool open) {
        if (t > lo || (t == lo && open)) lo = t, loOpen = open;
    }
    void Upper(double t, bool open) {
        if (t < hi || (t == hi && open)) hi = t, hiOpen = open;
    }
    // value(t) = v0 + t * dv must satisfy a < value (or a <= value) and
    // value < b (or value <= b).
    void Slab(double v0, double dv, double a, bool aOpen, double b, bool bOpen) {
        if (dv == 0.0) {
            bool ok = (aOpen ? v0 > a : v0 >= a) && (bOpen ? v0 < b : v0 <= b);
            if (!ok) empty = true;
            return;
        }
        double ta = (a - v0) / dv, tb = (b - v0) / dv;
        if (dv > 0)
            Lower(ta, aOpen), Upper(tb, bOpen);
        else
            Lower(tb, bOpen), Upper(ta, aOpen);
    }
    bool Contains(double t) const {
        return !empty && (loOpen ? t > lo : t >= lo) && (hiOpen ? t < hi : t <= hi);
    }
    bool NonEmpty() const { return !empty && (lo < hi || (lo == hi && !loOpen && !hiOpen)); }
};

bool LineLitsPixel(double x0, double y0, double dx, double dy, int i, int j) {
    double cx = i + 0.5, cy = j + 0.5;
    Interval s;
    // u = (x - cx) + (y - cy) in (-0.5, 0.5]; v = (x - cx) - (y - cy) in [-0.5, 0.5).
    s.Slab((x0 - cx) + (y0 - cy), dx + dy, -0.5, true, 0.5, false);
    s.Slab((x0 - cx) - (y0 - cy), dx - dy, -0.5, false, 0.5, true);
    if (!s.NonEmpty()) return false;
    // Some point of the segment before its end lies in the diamond, and the
    // end does not: the line leaves the diamond.
    Interval part = s;
    part.Lower(0.0, false);
    part.Upper(1.0, true);
    return part.NonEmpty() && !s.Contains(1.0);
}

// The attributes at t along a line, perspective-correct, and the clip w
// there; a compiled pixel program's screen-linear slots linear in t and its
// constant ones the first vertex's.
template <int N>
void InterpolateLine(const ScreenVertexN<N>& a, const ScreenVertexN<N>& b, double t, const GfxFragmentPath& path,
                     float& z, float& w, float* v) {
    float ft = static_cast<float>(t);
    z = a.z + (b.z - a.z) * ft;
    float qa = (1.0f - ft) * a.invW, qb = ft * b.invW;
    float inv = 1.0f / (qa + qb);
    w = inv;
    for (int k = 0; k < N; ++k)
        v[k] = (qa * a.v[k] + qb * b.v[k]) * inv;
    if (!path.bytecode) return;
    for (const CGfxBcMachine::SlotRead& read : path.bytecode->SlotsRead()) {
        if (read.slot >= N) continue;
        if (read.mode == kGfxBcScreenLinear) v[read.slot] = a.v[read.slot] + (b.v[read.slot] - a.v[read.slot]) * ft;
        if (read.mode == kGfxBcConstant) v[read.slot] = a.v[read.slot];
    }
}

template <int N>
void RasterLine(const ScreenVertexN<N>& a, const ScreenVertexN<N>& b, const GfxRasterState& r,
                const GfxFragmentPath& path, const PrimitiveInfo& prim) {
    double x0 = static_cast<double>(a.x) / kSub, y0 = static_cast<double>(a.y) / kSub;
    double dx = static_cast<double>(b.x - a.x) / kSub, dy = static_cast<double>(b.y - a.y) / kSub;
    if (dx == 0.0 && dy == 0.0) return;
    double len2 = dx * dx + dy * dy;
    bool xMajor = std::fabs(dx) >= std::fabs(dy);
    // Walk the major axis; a line touches at most one diamond per column
    // (row), found from where it crosses that column's centre.
    double lo = xMajor ? std::min(x0, x0 + dx) : std::min(y0, y0 + dy);
    double hi = xMajor ? std::max(x0, x0 + dx) : std::max(y0, y0 + dy);
    int first = static_cast<int>(std::max<double>(std::floor(lo) - 1, xMajor ? r.clip.left : r.clip.top));
    int last =
        static_cast<int>(std::min<double>(std::floor(hi) + 1, (xMajor ? r.clip.right : r.clip.bottom) - 1));
    for (int major = first; major <= last; ++major) {
        double c = major + 0.5;
        double across = xMajor ? y0 + (c - x0) * dy / dx : x0 + (c - y0) * dx / dy;
        int base = static_cast<int>(std::ceil(across)) - 1;
        for (int minor = base - 1; minor <= base + 1; ++minor) {
            int i = xMajor ? major : minor, j = xMajor ? minor : major;
            if (i < r.clip.left || i >= r.clip.right || j < r.clip.top || j >= r.clip.bottom) continue;
            if (!LineLitsPixel(x0, y0, dx, dy, i, j)) continue;
            double t = std::clamp(((i + 0.5 - x0) * dx + (j + 0.5 - y0) * dy) / len2, 0.0, 1.0);
            float z, w, v[N];
            InterpolateLine<N>(a, b, t, path, z, w, v);
            ShadeFragment<N>(path, i, j, DepthOut(z, r), w, v, prim, r);
        }
    }
}

// ---- triangles: exact edge functions with the top-left rule ----

struct Edge {
    int64_t stepX, stepY; // change per pixel right / down
    int64_t bias;         // 0 on a top or left edge, -1 elsewhere
};

template <class V> Edge MakeEdge(const V& a, const V& b) {
    int64_t dx = b.x - a.x, dy = b.y - a.y;
    bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    return Edge{-dy * kSub, dx * kSub, topLeft ? 0 : -1};
}

template <class V> int64_t EdgeAt(const V& a, const V& b, int64_t px, int64_t py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// The general path of a compiled pixel shader: the triangle's box walked in
// 2 x 2 quads aligned to even pixels. Every lane of a quad with a covered
// pixel is shaded, the uncovered ones with their attributes extended past
// the edges, so derivatives see a whole quad.
template <int N>
void RasterQuads(const ScreenVertexN<N>* const vs[3], const Edge e[3], int64_t area, int64_t left, int64_t right,
                 int64_t top, int64_t bottom, bool affine, const GfxRasterState& r, const GfxFragmentPath& path,
                 const PrimitiveInfo& prim) {
    // The four lanes of a quad side by side: each lane's value is the
    // scalar expression of the general path, evaluated in the same order.
    const float invAreaScalar = 1.0f / static_cast<float>(area);
    const __m128 invArea = _mm_set1_ps(invAreaScalar);
    __m128 z[3], iw[3];
    const std::vector<CGfxBcMachine::SlotRead>& reads = path.bytecode->SlotsRead();
    alignas(16) __m128 attribute[N][3];
    for (int k = 0; k < 3; ++k) {
        z[k] = _mm_set1_ps(vs[k]->z);
        iw[k] = _mm_set1_ps(vs[k]->invW);
    }
    for (const CGfxBcMachine::SlotRead& read : reads)
        for (int k = 0; k < 3 && read.slot < N; ++k)
            attribute[read.slot][k] = _mm_set1_ps(vs[k]->v[read.slot]);
    auto weigh = [](const __m128 q[3], const __m128 value[3]) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(q[0], value[0]), _mm_mul_ps(q[1], value[1])),
                          _mm_mul_ps(q[2], value[2]));
    };
    alignas(16) float varyings[N][4], position[4][4];
    GfxBcQuad quad;
    quad.varyings = varyings;
    quad.position = position;
    quad.frontFace = prim.front;
    quad.primitive = prim.id;
    GfxBcPlanes planes;
    const bool evaluates = path.bytecode->EvaluatesInputs();
    if (evaluates) {
        for (int k = 0; k < 3; ++k) {
            planes.dx[k] = static_cast<float>(e[k].stepX) * invAreaScalar;
            planes.dy[k] = static_cast<float>(e[k].stepY) * invAreaScalar;
            planes.invW[k] = vs[k]->invW;
            planes.values[k] = vs[k]->v;
        }
        planes.slots = N;
        quad.planes = &planes;
    }
    const bool writesDepth = WritesDepth(path), readsW = path.bytecode->ReadsPixelW();
    const unsigned plainSlots = path.bytecode->PlainSlots();
    if (!readsW)
        for (float& w : position[3])
            w = 1.0f;
    const int64_t firstX = left - (left & 1), firstY = top - (top & 1);
    // The edge values at the centre of the first quad's first pixel, and
    // from there by whole steps (exactly the value at each centre).
    int64_t rowStart[3];
    {
        const int64_t px = firstX * kSub + kSub / 2, py = firstY * kSub + kSub / 2;
        rowStart[0] = EdgeAt(*vs[1], *vs[2], px, py);
        rowStart[1] = EdgeAt(*vs[2], *vs[0], px, py);
        rowStart[2] = EdgeAt(*vs[0], *vs[1], px, py);
    }
    for (int64_t y0 = firstY; y0 <= bottom; y0 += 2, rowStart[0] += 2 * e[0].stepY, rowStart[1] += 2 * e[1].stepY,
                 rowStart[2] += 2 * e[2].stepY) {
        // The columns either pixel row of the pair covers: quads outside
        // them cover nothing and are not visited.
        int64_t from = right + 1, to = left - 1;
        for (int64_t row = 0; row < 2; ++row) {
            if (y0 + row < top || y0 + row > bottom) continue;
            int64_t lo = left, hi = right;
            for (int k = 0; k < 3; ++k) {
                const int64_t value = rowStart[k] + row * e[k].stepY + e[k].bias; // at column firstX
                if (e[k].stepX > 0)
                    lo = std::max(lo, firstX - FloorDiv(value, e[k].stepX));
                else if (e[k].stepX < 0)
                    hi = std::min(hi, firstX + FloorDiv(value, -e[k].stepX));
                else if (value < 0)
                    hi = lo - 1;
            }
            if (lo <= hi) from = std::min(from, lo), to = std::max(to, hi);
        }
        if (from > to) continue;
        const int64_t startX = from - (from & 1);
        int64_t quadEdge[3];
        for (int k = 0; k < 3; ++k)
            quadEdge[k] = rowStart[k] + (startX - firstX) * e[k].stepX;
        // The rows of the pair inside the box, and the pixel centres' y.
        const unsigned rows = (y0 >= top && y0 <= bottom ? 3u : 0u) | (y0 + 1 >= top && y0 + 1 <= bottom ? 12u : 0u);
        for (int i = 0; i < 4; ++i)
            position[1][i] = static_cast<float>(y0 + (i >> 1)) + 0.5f;
        for (int64_t x0 = startX; x0 <= to; x0 += 2) {
            unsigned covered = rows & ((x0 >= left && x0 <= right ? 5u : 0u) | (x0 + 1 >= left && x0 + 1 <= right ? 10u : 0u));
            alignas(16) float l[3][4];
            for (int k = 0; k < 3; ++k) {
                // Lane i's edge value: the quad's, a step right for odd
                // lanes and a step down for the lower two.
                const int64_t w0 = quadEdge[k], w1 = w0 + e[k].stepX, w2 = w0 + e[k].stepY, w3 = w1 + e[k].stepY;
                const int64_t b = e[k].bias;
                covered &= (w0 + b >= 0 ? 1u : 0u) | (w1 + b >= 0 ? 2u : 0u) | (w2 + b >= 0 ? 4u : 0u) |
                           (w3 + b >= 0 ? 8u : 0u);
                l[k][0] = static_cast<float>(w0);
                l[k][1] = static_cast<float>(w1);
                l[k][2] = static_cast<float>(w2);
                l[k][3] = static_cast<float>(w3);
                quadEdge[k] += 2 * e[k].stepX;
            }
            if (!covered) continue;
            const float cx = static_cast<float>(x0) + 0.5f, cx1 = static_cast<float>(x0 + 1) + 0.5f;
            position[0][0] = position[0][2] = cx;
            position[0][1] = position[0][3] = cx1;
            __m128 q[3], screen[3];
            for (int k = 0; k < 3; ++k)
                screen[k] = q[k] = _mm_mul_ps(_mm_load_ps(l[k]), invArea);
            const __m128 invW = weigh(q, iw);
            _mm_store_ps(position[2], weigh(q, z));
            for (int i = 0; i < 4; ++i)
                position[2][i] = DepthOut(position[2][i], r);
            // The pixel's w, as the pixel stage's position gives it.
            if (readsW) _mm_store_ps(position[3], _mm_div_ps(_mm_set1_ps(1.0f), invW));
            if (!affine)
                for (int k = 0; k < 3; ++k)
                    q[k] = _mm_div_ps(_mm_mul_ps(q[k], iw[k]), invW);
            if (plainSlots) {
                for (int a = 0; a < kGfxVaryings; ++a)
                    if ((plainSlots >> a) & 1) _mm_store_ps(varyings[a], weigh(q, attribute[a]));
            } else {
                for (const CGfxBcMachine::SlotRead& read : reads) {
                    const int a = read.slot;
                    if (a >= N) continue;
                    if (read.mode == kGfxBcConstant)
                        _mm_store_ps(varyings[a], attribute[a][0]);
                    else
                        _mm_store_ps(varyings[a], weigh(read.mode == kGfxBcScreenLinear ? screen : q, attribute[a]));
                }
            }
            if (evaluates)
                for (int k = 0; k < 3; ++k)
                    _mm_storeu_ps(planes.weight[k], screen[k]);
            quad.covered = covered;
            alignas(16) float colour[4][4];
            // A program writing its depth writes it over the position's z,
            // which each quad works out anew.
            const unsigned kept =
                path.bytecode->RunQuadLanes(quad, *path.bytecodeConstants, path.units, colour, position[2]);
            if (writesDepth)
                for (float& d : position[2])
                    d = DepthWritten(d, r);
            MergeQuad(path, static_cast<int>(x0), static_cast<int>(y0), covered & kept, position[2], colour);
        }
    }
}

template <int N>
void RasterTriangle(ScreenVertexN<N> v0, ScreenVertexN<N> v1, ScreenVertexN<N> v2, const GfxRasterState& r,
                    const GfxFragmentPath& path, const GfxPixelPipe* pipe, PrimitiveInfo prim) {
    int64_t area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
    if (area == 0) return;
    bool clockwise = area > 0; // on a screen whose y points down
    bool front = r.frontCounterClockwise ? !clockwise : clockwise;
    if ((r.cull == GfxCull::Back && !front) || (r.cull == GfxCull::Front && front)) return;
    prim.front = front;
    if (r.wireframe) {
        RasterLine<N>(v0, v1, r, path, prim);
        RasterLine<N>(v1, v2, r, path, prim);
        RasterLine<N>(v2, v0, r, path, prim);
        return;
    }
    if (!clockwise) {
        std::swap(v1, v2);
        area = -area;
    }
    int64_t minX = std::min({v0.x, v1.x, v2.x}), maxX = std::max({v0.x, v1.x, v2.x});
    int64_t minY = std::min({v0.y, v1.y, v2.y}), maxY = std::max({v0.y, v1.y, v2.y});
    int64_t left = std::max<int64_t>(FloorDiv(minX - kSub / 2 + kSub - 1, kSub), r.clip.left);
    int64_t right = std::min<int64_t>(FloorDiv(maxX - kSub / 2, kSub), r.clip.right - 1);
    int64_t top = std::max<int64_t>(FloorDiv(minY - kSub / 2 + kSub - 1, kSub), r.clip.top);
    int64_t bottom = std::min<int64_t>(FloorDiv(maxY - kSub / 2, kSub), r.clip.bottom - 1);
    if (left > right || top > bottom) return;
    // Edge k lies opposite vertex k, so its value weighs that vertex.
    const Edge e[3] = {MakeEdge(v1, v2), MakeEdge(v2, v0), MakeEdge(v0, v1)};
    int64_t px = left * kSub + kSub / 2, py = top * kSub + kSub / 2;
    int64_t row[3] = {EdgeAt(v1, v2, px, py), EdgeAt(v2, v0, px, py), EdgeAt(v0, v1, px, py)};
    const bool affine = v0.invW == v1.invW && v1.invW == v2.invW;
    const ScreenVertexN<N>* vs[3] = {&v0, &v1, &v2};
    if constexpr (N == kGfxVaryings) {
        if (pipe) {
            GfxTriangleSetup t;
            for (int k = 0; k < 3; ++k) {
                t.v[k] = vs[k];
                t.stepX[k] = e[k].stepX;
                t.stepY[k] = e[k].stepY;
                t.bias[k] = e[k].bias;
                t.row[k] = row[k];
            }
            t.area = area;
            t.left = left, t.right = right, t.top = top, t.bottom = bottom;
            t.affine = affine;
            Gfx_SpanTriangle(*pipe, t);
            return;
        }
    }
    const float invArea = 1.0f / static_cast<float>(area);
    if (path.bytecode) {
        RasterQuads<N>(vs, e, area, left, right, top, bottom, affine, r, path, prim);
        return;
    }
    for (int64_t y = top; y <= bottom; ++y) {
        int64_t w[3] = {row[0], row[1], row[2]};
        for (int64_t x = left; x <= right; ++x) {
            if (w[0] + e[0].bias >= 0 && w[1] + e[1].bias >= 0 && w[2] + e[2].bias >= 0) {
                float l[3] = {static_cast<float>(w[0]) * invArea, static_cast<float>(w[1]) * invArea,
                              static_cast<float>(w[2]) * invArea};
                float z = l[0] * v0.z + l[1] * v1.z + l[2] * v2.z;
                float q[3] = {l[0], l[1], l[2]};
                if (!affine) {
                    float s = 0.0f;
                    for (int k = 0; k < 3; ++k)
                        s += (q[k] = l[k] * vs[k]->invW);
                    for (float& qk : q)
                        qk /= s;
                }
                // The built-in pixel programs read GfxVertexOut's slots.
                float v[kGfxVaryings];
                for (int k = 0; k < kGfxVaryings; ++k)
                    v[k] = q[0] * v0.v[k] + q[1] * v1.v[k] + q[2] * v2.v[k];
                ShadeFragment<kGfxVaryings>(path, static_cast<int>(x), static_cast<int>(y), DepthOut(z, r), 1.0f, v,
                                            prim, r);
            }
            for (int k = 0; k < 3; ++k)
                w[k] += e[k].stepX;
        }
        for (int k = 0; k < 3; ++k)
            row[k] += e[k].stepY;
    }
}

// A compiled pixel program's constant slots take the leading vertex's
// values at every vertex, so clipping keeps them.
template <int N> void SpreadConstants(ClipVertexN<N>* vs, int count, int leading, const GfxFragmentPath& path) {
    if (!path.bytecode) return;
    for (const CGfxBcMachine::SlotRead& read : path.bytecode->SlotsRead()) {
        if (read.mode != kGfxBcConstant || read.slot >= N) continue;
        for (int k = 0; k < count; ++k)
            vs[k].v[read.slot] = vs[leading].v[read.slot];
    }
}

template <int N>
void DrawTriangle(const GfxVertexOut& a, const GfxVertexOut& b, const GfxVertexOut& c, const GfxRasterState& r,
                  const GfxFragmentPath& path, const GfxPixelPipe* pipe, const PrimitiveInfo& prim, int leading = 0) {
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    ClipVertexN<N> poly[16 + GfxRasterState::kDistances];
    poly[0] = FromShaded<N>(a, path);
    poly[1] = FromShaded<N>(b, path);
    poly[2] = FromShaded<N>(c, path);
    if (r.cullCount && Culled(poly, 3, r)) return;
    SpreadConstants(poly, 3, leading, path);
    int count = 3;
    if (!InsideAll(poly[0], r) || !InsideAll(poly[1], r) || !InsideAll(poly[2], r)) count = ClipPolygon(poly, 3, r);
    if (count < 3) return;
    // Clipping between enormous coordinates can overflow to infinity.
    for (int i = 0; i < count; ++i)
        if (!Finite(poly[i].pos)) return;
    ScreenVertexN<N> first = Project(poly[0], r);
    ScreenVertexN<N> prev = Project(poly[1], r);
    for (int i = 2; i < count; ++i) {
        ScreenVertexN<N> next = Project(poly[i], r);
        RasterTriangle<N>(first, prev, next, r, path, pipe, prim);
        prev = next;
    }
}

template <int N>
void DrawLine(const GfxVertexOut& a, const GfxVertexOut& b, const GfxRasterState& r, const GfxFragmentPath& path,
              const PrimitiveInfo& prim) {
    if (!Finite(a) || !Finite(b)) return;
    ClipVertexN<N> ends[2] = {FromShaded<N>(a, path), FromShaded<N>(b, path)};
    if (r.cullCount && Culled(ends, 2, r)) return;
    SpreadConstants(ends, 2, 0, path);
    const ClipVertexN<N>& ca = ends[0];
    const ClipVertexN<N>& cb = ends[1];
    float t0 = 0.0f, t1 = 1.0f;
    for (int p = 0; p < kPlanes + r.clipCount; ++p) {
        float da = Distance(p, ca, r), db = Distance(p, cb, r);
        if (da < 0.0f && db < 0.0f) return;
        if (da < 0.0f) t0 = std::max(t0, da / (da - db));
        if (db < 0.0f) t1 = std::min(t1, da / (da - db));
    }
    if (t0 > t1) return;
    ClipVertexN<N> s = ca, e = cb;
    if (t0 > 0.0f) Lerp(ca, cb, t0, s);
    if (t1 < 1.0f) Lerp(ca, cb, t1, e);
    if (!Finite(s.pos) || !Finite(e.pos)) return;
    RasterLine<N>(Project(s, r), Project(e, r), r, path, prim);
}

// A point covers the one pixel whose centre lies in the unit square around
// it, its top and left sides included.
template <int N>
void DrawPoint(const GfxVertexOut& o, const GfxRasterState& r, const GfxFragmentPath& path, const PrimitiveInfo& prim) {
    if (!Finite(o)) return;
    ClipVertexN<N> c = FromShaded<N>(o, path);
    if (!InsideAll(c, r) || (r.cullCount && Culled(&c, 1, r))) return;
    ScreenVertexN<N> s = Project(c, r);
    int64_t x = FloorDiv(s.x + kSub - 1, kSub) - 1, y = FloorDiv(s.y + kSub - 1, kSub) - 1;
    if (x < r.clip.left || x >= r.clip.right || y < r.clip.top || y >= r.clip.bottom) return;
    ShadeFragment<N>(path, static_cast<int>(x), static_cast<int>(y), DepthOut(s.z, r), 1.0f / s.invW, s.v, prim, r);
}

} // namespace

// ---- sprite rectangles ----

namespace {

std::atomic<uint64_t> g_rectangles{0};

bool SameBits(const float* a, const float* b, size_t n) {
    return std::memcmp(a, b, n * sizeof(float)) == 0;
}

// A distinct corner of a sprite rectangle: its snapped position and the
// shaded vertex whose attributes it carries.
struct RectCorner {
    int64_t x, y;
    const GfxVertexOut* shaded;
};

// Corner c (bit 0: right, bit 1: bottom) of a rectangle.
int CornerOf(const RectCorner& s, int64_t left, int64_t top) {
    return (s.x != left ? 1 : 0) | (s.y != top ? 2 : 0);
}

// Whether the triangles (a, b, c) of `corner` indices cover the rectangle
// once between them: each leaves out one corner, and those two are opposite.
bool Complementary(const int t0[3], const int t1[3]) {
    auto missing = [](const int t[3]) {
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) return -1;
        return 6 - t[0] - t[1] - t[2];
    };
    const int m0 = missing(t0), m1 = missing(t1);
    return m0 >= 0 && m1 >= 0 && (m0 ^ m1) == 3;
}

// A corner sharing its w with the rest on the screen as Project() puts it,
// with the 1 / w they share, before snapping.
void ScreenPoint(const GfxVertexOut& a, float invW, const GfxViewport& vp, float& sx, float& sy) {
    const float nx = a.pos[0] * invW, ny = a.pos[1] * invW;
    sx = vp.x + (nx + 1.0f) * 0.5f * vp.width;
    sy = vp.y + (1.0f - ny) * 0.5f * vp.height;
}

RectCorner SnapCorner(const GfxVertexOut& a, float invW, const GfxViewport& vp) {
    float sx, sy;
    ScreenPoint(a, invW, vp, sx, sy);
    return RectCorner{Snap(sx), Snap(sy), &a};
}

inline bool FrontFacing(const RectCorner& a, const RectCorner& b, const RectCorner& c, const GfxRasterState& r) {
    const int64_t area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    const bool clockwise = area > 0;
    const bool front = r.frontCounterClockwise ? !clockwise : clockwise;
    return !((r.cull == GfxCull::Back && !front) || (r.cull == GfxCull::Front && front));
}

// Two triangles (six vertices, the second three possibly repeating the
// first's) that draw an axis-aligned rectangle with u along x, v along y,
// one colour, one depth and one fog factor: the rectangle the rectangle
// path draws for them. False for anything else.
bool SpriteRectOf(const GfxVertexOut* const t[6], const GfxRasterState& r, const GfxPixelPipe& pipe,
                  GfxSpriteRect& rect) {
    if (r.wireframe || pipe.alphaTest) return false;
    const GfxVertexOut& o = *t[0];
    // Every corner shares the first vertex's z and w, so each projects with
    // the same 1 / w as Project() works it out, and all to its depth.
    const float invW = 1.0f / o.pos[3];
    const GfxViewport& vp = r.viewport;
    // The distinct corners, each projected once; every vertex names the
    // corner with its position, whose attributes it must share.
    RectCorner s[4];
    int distinct = 0, which[6];
    for (int i = 0; i < 6; ++i) {
        const GfxVertexOut& a = *t[i];
        int same = 0;
        while (same < distinct && !SameBits(a.pos, s[same].shaded->pos, 4))
            ++same;
        if (same < distinct) {
            if (!SameBits(a.v, s[same].shaded->v, kGfxVaryings)) return false;
        } else {
            if (distinct == 4) return false;
            if (!Finite(a) || !SameBits(&a.pos[2], &o.pos[2], 2) || !SameBits(a.v, o.v, 4)) return false;
            if (pipe.fog && !SameBits(&a.v[6], &o.v[6], 1)) return false;
            if (!Inside(a.pos, r.depthClip)) return false;
            s[distinct++] = SnapCorner(a, invW, vp);
        }
        which[i] = same;
    }
    int64_t left = s[0].x, right = s[0].x, top = s[0].y, bottom = s[0].y;
    for (int k = 1; k < distinct; ++k) {
        left = std::min(left, s[k].x), right = std::max(right, s[k].x);
        top = std::min(top, s[k].y), bottom = std::max(bottom, s[k].y);
    }
    if (left == right || top == bottom) return false;
    int cornerOf[4];
    const GfxVertexOut* at[4] = {};
    for (int k = 0; k < distinct; ++k) {
        const RectCorner& v = s[k];
        if ((v.x != left && v.x != right) || (v.y != top && v.y != bottom)) return false;
        cornerOf[k] = CornerOf(v, left, top);
        // One corner, one set of attributes.
        if (at[cornerOf[k]] && !SameBits(at[cornerOf[k]]->v, v.shaded->v, kGfxVaryings)) return false;
        at[cornerOf[k]] = v.shaded;
    }
    int corners[6];
    for (int i = 0; i < 6; ++i)
        corners[i] = cornerOf[which[i]];
    if (!Complementary(corners, corners + 3)) return false;
    if (!FrontFacing(s[which[0]], s[which[1]], s[which[2]], r) || !FrontFacing(s[which[3]], s[which[4]], s[which[5]], r))
        return false;
    // u along x only, v along y only.
    const float* tl = at[0]->v + 4;
    const float* tr = at[1]->v + 4;
    const float* bl = at[2]->v + 4;
    const float* br = at[3]->v + 4;
    if (!SameBits(&tl[0], &bl[0], 1) || !SameBits(&tr[0], &br[0], 1) || !SameBits(&tl[1], &tr[1], 1) ||
        !SameBits(&bl[1], &br[1], 1))
        return false;
    rect.x0 = left, rect.x1 = right, rect.y0 = top, rect.y1 = bottom;
    rect.u0 = tl[0], rect.u1 = tr[0], rect.v0 = tl[1], rect.v1 = bl[1];
    std::copy(o.v, o.v + 4, rect.colour);
    rect.z = vp.minDepth + o.pos[2] * invW * (vp.maxDepth - vp.minDepth);
    // A fog factor the same at every corner is that byte at every pixel,
    // as the triangles' fog plane gives it.
    if (pipe.fog) rect.fog = Gfx_UnitToByte(o.v[6]);
    return true;
}

// The sprite rectangle of a rectangle's shaded corners (top-left,
// top-right, bottom-right, bottom-left), as SpriteRectOf finds it in the
// six vertices of its triangles; false where the corners do not stay a
// rectangle on the screen or its triangles would be clipped or culled.
// Every corner has the colour and the texture coordinates of its row and
// column, as Gfx_ShadeTexturedCorners shades them.
bool SpriteRectOfCorners(const GfxVertexOut c[4], const GfxRasterState& r, const GfxPixelPipe& pipe,
                         GfxSpriteRect& rect) {
    const GfxVertexOut& o = c[0];
    for (int k = 0; k < 4; ++k) {
        if (!Finite(c[k]) || !Inside(c[k].pos, r.depthClip)) return false;
        if (k && !SameBits(&c[k].pos[2], &o.pos[2], 2)) return false;
        if (k && pipe.fog && !SameBits(&c[k].v[6], &o.v[6], 1)) return false;
    }
    const float invW = 1.0f / o.pos[3];
    const GfxViewport& vp = r.viewport;
    // Corners on one screen coordinate snap alike: an upright side is
    // snapped once across, a level one once down.
    RectCorner s[4];
    float sx[4], sy[4];
    for (int k = 0; k < 4; ++k) {
        ScreenPoint(c[k], invW, vp, sx[k], sy[k]);
        s[k].shaded = &c[k];
    }
    auto snapPair = [](float a, float b, int64_t& sa, int64_t& sb) {
        sa = Snap(a);
        sb = b == a ? sa : Snap(b);
    };
    snapPair(sx[0], sx[3], s[0].x, s[3].x);
    snapPair(sx[1], sx[2], s[1].x, s[2].x);
    snapPair(sy[0], sy[1], s[0].y, s[1].y);
    snapPair(sy[3], sy[2], s[3].y, s[2].y);
    // Left and right sides upright, top and bottom level, neither empty.
    if (s[0].x != s[3].x || s[1].x != s[2].x || s[0].y != s[1].y || s[2].y != s[3].y || s[0].x == s[1].x ||
        s[0].y == s[3].y)
        return false;
    if (!FrontFacing(s[0], s[1], s[2], r) || !FrontFacing(s[2], s[3], s[0], r)) return false;
    // A mirrored side: the corner on the left (top) of the screen brings
    // its coordinate.
    const bool flipX = s[1].x < s[0].x, flipY = s[3].y < s[0].y;
    rect.x0 = flipX ? s[1].x : s[0].x, rect.x1 = flipX ? s[0].x : s[1].x;
    rect.y0 = flipY ? s[3].y : s[0].y, rect.y1 = flipY ? s[0].y : s[3].y;
    rect.u0 = c[flipX ? 1 : 0].v[4], rect.u1 = c[flipX ? 0 : 1].v[4];
    rect.v0 = c[flipY ? 3 : 0].v[5], rect.v1 = c[flipY ? 0 : 3].v[5];
    std::copy(o.v, o.v + 4, rect.colour);
    rect.z = vp.minDepth + o.pos[2] * invW * (vp.maxDepth - vp.minDepth);
    if (pipe.fog) rect.fog = Gfx_UnitToByte(o.v[6]);
    return true;
}

// The rectangle of six vertices drawn through the rectangle path; false,
// with nothing drawn, where they are not one.
bool DrawSpriteRect(const GfxVertexOut* const t[6], const GfxRasterState& r, const GfxPixelPipe& pipe) {
    GfxSpriteRect rect;
    if (!SpriteRectOf(t, r, pipe, rect)) return false;
    Gfx_SpanRectangle(pipe, rect, r.clip);
    g_rectangles.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// A draw's rectangles hidden by its later ones: the pixels of a rectangle
// that later rectangles of the same list replace whatever they held (a
// full-screen picture under the opaque tiles drawn over it) need not be
// made. Looked at in lists of a few rectangles only, where they are large
// enough to matter and the look costs little.
constexpr size_t kMostHidingLooks = 16;

// Whether texels [x0, x1) x [y0, y1) of a level are all opaque. Answers are
// kept by the texture's stamp, which changes with its texels, so a page
// drawn frame after frame is looked through once.
bool OpaqueTexels(const CGfxTexture2D& t, const GfxMipLevel& level, int64_t x0, int64_t y0, int64_t x1,
                  int64_t y1) {
    struct Look {
        uint64_t stamp = 0;
        int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool opaque = false;
    };
    thread_local Look looks[8];
    thread_local size_t next = 0;
    const uint64_t stamp = t.Stamp();
    for (const Look& l : looks)
        if (l.stamp == stamp && l.x0 == x0 && l.y0 == y0 && l.x1 == x1 && l.y1 == y1) return l.opaque;
    bool opaque = true;
    for (int64_t y = y0; y < y1 && opaque; ++y) {
        const uint8_t* row = &level.texels[static_cast<size_t>(y) * level.rowPitch];
        for (int64_t x = x0; x < x1 && opaque; ++x)
            opaque = row[4 * static_cast<size_t>(x) + 3] == 255;
    }
    looks[next] = Look{stamp, x0, y0, x1, y1, opaque};
    next = (next + 1) % std::size(looks);
    return opaque;
}

// Whether every pixel the rectangle writes takes its source whatever the
// target held there: a replacing blend, or the usual blend of an opaque
// source (one opaque colour, or opaque texels of a page read nearest from
// one level, inside it, under an opaque colour). Texels of render targets
// change too often to be looked through.
bool ReplacesWhatIsUnder(const GfxSpriteRect& rect, const GfxPixelPipe& pipe) {
    if (pipe.blend.kind == GfxBlendKind::Replace) return true;
    if (pipe.blend.kind != GfxBlendKind::Normal || Gfx_UnitToByte(rect.colour[3]) != 255) return false;
    if (!pipe.textured) return true;
    const GfxSamplerSetup& s = pipe.sampler;
    const CGfxTexture2D* t = s.texture;
    if (!t || s.linear || t->LevelCount() != 1 || (t->GetDesc().bindFlags & GFX_BIND_RENDER_TARGET)) return false;
    const GfxFormat format = t->GetDesc().format;
    if (format != GfxFormat::R8G8B8A8_UNorm && format != GfxFormat::B8G8R8A8_UNorm) return false;
    const GfxMipLevel& level = t->Level(0);
    // A pixel centre at a fraction f in [0, 1) of the way from the first
    // edge reads the texel of floor(p0 + (p1 - p0) f): from p0 up to below
    // p1, or from p0 down to just above it.
    auto texels = [](int64_t p0, int64_t p1, int64_t& first, int64_t& end) {
        first = std::min(p0, p1) >> 16;
        end = ((p0 < p1 ? p1 - 1 : p0) >> 16) + 1;
    };
    int64_t left, right, top, bottom;
    texels(Gfx_TexelFixed(rect.u0, level.width), Gfx_TexelFixed(rect.u1, level.width), left, right);
    texels(Gfx_TexelFixed(rect.v0, level.height), Gfx_TexelFixed(rect.v1, level.height), top, bottom);
    if (left < 0 || top < 0 || right > static_cast<int64_t>(level.width) ||
        bottom > static_cast<int64_t>(level.height) || level.texels.size() < level.rowPitch * level.height)
        return false;
    return OpaqueTexels(*t, level, left, top, right, bottom);
}

// Whether the boxes cover `box` between them (false too when the pieces
// left over grow many).
bool CoveredByBoxes(const GfxRect& box, const GfxRect* boxes, size_t count) {
    GfxRect pieces[32], cut[32];
    size_t n = 1;
    pieces[0] = box;
    for (size_t k = 0; k < count && n; ++k) {
        const GfxRect& o = boxes[k];
        size_t m = 0;
        for (size_t i = 0; i < n; ++i) {
            const GfxRect& p = pieces[i];
            if (o.left >= p.right || o.right <= p.left || o.top >= p.bottom || o.bottom <= p.top) {
                if (m == std::size(cut)) return false;
                cut[m++] = p;
                continue;
            }
            // What of p lies above, below, left and right of o.
            const int32_t top = std::max(p.top, o.top), bottom = std::min(p.bottom, o.bottom);
            const GfxRect parts[4] = {{p.left, p.top, p.right, top},
                                      {p.left, bottom, p.right, p.bottom},
                                      {p.left, top, std::max(p.left, o.left), bottom},
                                      {std::min(p.right, o.right), top, p.right, bottom}};
            for (const GfxRect& q : parts) {
                if (q.left >= q.right || q.top >= q.bottom) continue;
                if (m == std::size(cut)) return false;
                cut[m++] = q;
            }
        }
        std::copy(cut, cut + m, pieces);
        n = m;
    }
    return n == 0;
}

// Bit k set: the list's rectangle k (vertices 6k to 6k + 5) is hidden by
// later ones. None unless every six vertices of the list are a rectangle
// the rectangle path draws and nothing but colour is written.
uint32_t HiddenRectangles(const GfxVertexOut* vs, size_t n, const GfxRasterState& raster, const GfxPixelPipe& pipe) {
    const size_t count = n / 6;
    if (n % 6 != 0 || count < 2 || count > kMostHidingLooks || pipe.depth ||
        (pipe.blend.kind != GfxBlendKind::Normal && pipe.blend.kind != GfxBlendKind::Replace))
        return 0;
    GfxSpriteRect rects[kMostHidingLooks];
    GfxRect boxes[kMostHidingLooks];
    for (size_t k = 0; k < count; ++k) {
        const GfxVertexOut* six[6];
        for (int i = 0; i < 6; ++i)
            six[i] = &vs[6 * k + static_cast<size_t>(i)];
        if (!SpriteRectOf(six, raster, pipe, rects[k])) return 0;
        boxes[k] = Gfx_SpriteRectPixels(rects[k], raster.clip);
    }
    auto meets = [](const GfxRect& a, const GfxRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    uint32_t hidden = 0;
    GfxRect above[kMostHidingLooks];
    size_t aboveCount = 0;
    for (size_t k = count; k-- > 0;) {
        const GfxRect& box = boxes[k];
        if (Gfx_EmptyBox(box)) continue;
        if (aboveCount && CoveredByBoxes(box, above, aboveCount)) {
            hidden |= 1u << k;
            continue;
        }
        // Only a rectangle over an earlier one can hide anything.
        bool over = false;
        for (size_t j = 0; j < k && !over; ++j)
            over = meets(box, boxes[j]);
        if (over && ReplacesWhatIsUnder(rects[k], pipe)) above[aboveCount++] = box;
    }
    return hidden;
}

} // namespace

uint64_t Gfx_SpriteRectangleCount() {
    return g_rectangles.load(std::memory_order_relaxed);
}

namespace {

// Whether every pixel of a rectangle drawn through the pipe gets the same
// source colour: no texture, or one small level of texels all alike read
// without a border (any filter of equal texels gives that texel).
bool UniformSource(const GfxPixelPipe& pipe) {
    const CGfxTexture2D* t = pipe.textured ? pipe.sampler.texture : nullptr;
    if (!t) return true;
    const GfxFormat format = t->GetDesc().format;
    if (t->LevelCount() != 1 ||
        (format != GfxFormat::R8G8B8A8_UNorm && format != GfxFormat::B8G8R8A8_UNorm) ||
        pipe.sampler.addressU == GfxAddress::Border || pipe.sampler.addressV == GfxAddress::Border)
        return false;
    const GfxMipLevel& level = t->Level(0);
    const size_t count = static_cast<size_t>(level.width) * level.height;
    constexpr size_t kMostTexels = 256;
    if (count > kMostTexels || level.texels.size() < count * 4) return false;
    for (size_t i = 1; i < count; ++i)
        if (std::memcmp(&level.texels[4 * i], &level.texels[0], 4) != 0) return false;
    return true;
}

} // namespace

GfxWholeClipDraw Gfx_WholeClipDraw(GfxTopology topology, const GfxVertexOut* vs, size_t n,
                                   const GfxRasterState& raster, const GfxFragmentPath& path) {
    if (!path.rectangles) return GfxWholeClipDraw::Other;
    const GfxVertexOut* six[6];
    if (topology == GfxTopology::TriangleList && n == 6) {
        for (int i = 0; i < 6; ++i)
            six[i] = &vs[i];
    } else if (topology == GfxTopology::TriangleStrip && n == 4) {
        const GfxVertexOut* strip[6] = {&vs[0], &vs[1], &vs[2], &vs[2], &vs[1], &vs[3]};
        std::copy(strip, strip + 6, six);
    } else {
        return GfxWholeClipDraw::Other;
    }
    GfxPixelPipe pipe;
    if (!Gfx_ResolvePixelPipe(path, raster, pipe) || pipe.depth || pipe.alphaTest)
        return GfxWholeClipDraw::Other;
    GfxSpriteRect rect;
    if (!SpriteRectOf(six, raster, pipe, rect) || !Gfx_SpriteRectCovers(rect, raster.clip))
        return GfxWholeClipDraw::Other;
    if (pipe.blend.kind == GfxBlendKind::Replace) return GfxWholeClipDraw::Replaces;
    return UniformSource(pipe) ? GfxWholeClipDraw::Uniform : GfxWholeClipDraw::Other;
}

bool Gfx_DeferRectangle(const GfxVertexOut* vs, const GfxRasterState& raster, const GfxFragmentPath& path,
                        GfxDeferredRect& out) {
    if (!path.rectangles) return false;
    const GfxVertexOut* six[6] = {&vs[0], &vs[1], &vs[2], &vs[3], &vs[4], &vs[5]};
    GfxPixelPipe pipe;
    if (!Gfx_ResolvePixelPipe(path, raster, pipe) || pipe.depth || pipe.alphaTest ||
        pipe.blend.kind != GfxBlendKind::Replace)
        return false;
    GfxSpriteRect rect;
    if (!SpriteRectOf(six, raster, pipe, rect) || !Gfx_SpriteRectCovers(rect, raster.clip)) return false;
    out = GfxDeferredRect{pipe, rect, raster.clip};
    g_rectangles.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void Gfx_DrawDeferredRect(const GfxDeferredRect& d, uint8_t* target, uint32_t pitch, bool bgra, bool streamed) {
    GfxPixelPipe pipe = d.pipe;
    pipe.target = target;
    pipe.targetPitch = pitch;
    pipe.targetBgra = bgra;
    pipe.targetStreamed = streamed;
    Gfx_SpanRectangle(pipe, d.rect, d.clip);
}

namespace {

// A draw's primitives in N slots: the sprite rectangles of the pipe (its
// narrow form only), then triangles, lines and points, each numbered as the
// pixel stage's primitive id counts them.
template <int N>
void RasteriseIn(GfxTopology topology, const GfxVertexOut* vs, size_t n, const GfxRasterState& raster,
                 const GfxFragmentPath& path, const GfxPixelPipe* kernel) {
    const bool rects = kernel && path.rectangles;
    auto prim = [](size_t id) {
        PrimitiveInfo p;
        p.id = static_cast<uint32_t>(id);
        return p;
    };
    switch (topology) {
    case GfxTopology::PointList:
        for (size_t i = 0; i < n; ++i)
            DrawPoint<N>(vs[i], raster, path, prim(i));
        break;
    case GfxTopology::LineList:
        for (size_t i = 0; i + 1 < n; i += 2)
            DrawLine<N>(vs[i], vs[i + 1], raster, path, prim(i / 2));
        break;
    case GfxTopology::LineStrip:
        for (size_t i = 0; i + 1 < n; ++i)
            DrawLine<N>(vs[i], vs[i + 1], raster, path, prim(i));
        break;
    case GfxTopology::TriangleList: {
        const uint32_t hidden = rects ? HiddenRectangles(vs, n, raster, *kernel) : 0;
        for (size_t i = 0; i + 2 < n; i += 3) {
            if (hidden && (hidden >> (i / 6) & 1u)) {
                // Every rectangle of such a list takes the rectangle path.
                g_rectangles.fetch_add(1, std::memory_order_relaxed);
                i += 3;
                continue;
            }
            if (rects && i + 5 < n) {
                const GfxVertexOut* six[6] = {&vs[i], &vs[i + 1], &vs[i + 2], &vs[i + 3], &vs[i + 4], &vs[i + 5]};
                if (DrawSpriteRect(six, raster, *kernel)) {
                    i += 3;
                    continue;
                }
            }
            DrawTriangle<N>(vs[i], vs[i + 1], vs[i + 2], raster, path, kernel, prim(i / 3));
        }
        break;
    }
    case GfxTopology::TriangleStrip:
        // Every second triangle is turned round so all keep one winding;
        // each leads with its first vertex.
        for (size_t i = 0; i + 2 < n; ++i) {
            if (rects && i + 3 < n && !(i & 1)) {
                const GfxVertexOut* six[6] = {&vs[i], &vs[i + 1], &vs[i + 2], &vs[i + 2], &vs[i + 1], &vs[i + 3]};
                if (DrawSpriteRect(six, raster, *kernel)) {
                    ++i;
                    continue;
                }
            }
            if (i & 1)
                DrawTriangle<N>(vs[i + 1], vs[i], vs[i + 2], raster, path, kernel, prim(i), 1);
            else
                DrawTriangle<N>(vs[i], vs[i + 1], vs[i + 2], raster, path, kernel, prim(i));
        }
        break;
    case GfxTopology::Undefined:
        break;
    }
}

} // namespace

void Gfx_Rasterise(GfxTopology topology, const GfxVertexOut* vs, size_t n, const GfxRasterState& raster,
                   const GfxFragmentPath& path) {
    if (path.wide) {
        RasteriseIn<kWide>(topology, vs, n, raster, path, nullptr);
        return;
    }
    // Triangles take the integer pipe where the fragment path allows;
    // lines and points stay on the general path.
    GfxPixelPipe pipe;
    const GfxPixelPipe* kernel = Gfx_ResolvePixelPipe(path, raster, pipe) ? &pipe : nullptr;
    RasteriseIn<kGfxVaryings>(topology, vs, n, raster, path, kernel);
}

bool Gfx_RectanglesDirect(const GfxRasterState& raster, const GfxFragmentPath& path, GfxPixelPipe& pipe) {
    return path.rectangles && !raster.wireframe && Gfx_ResolvePixelPipe(path, raster, pipe) && !pipe.alphaTest;
}

void Gfx_RasteriseRectangles(const GfxRectangle* rects, size_t count, const GfxStageConstants& constants,
                             const GfxRasterState& raster, const GfxFragmentPath& path, const GfxPixelPipe& pipe,
                             GfxClipExtent* extent) {
    uint64_t drawn = 0;
    for (size_t i = 0; i < count; ++i) {
        GfxVertexOut c[4];
        Gfx_ShadeTexturedCorners(rects[i], constants, c);
        if (extent)
            for (const GfxVertexOut& corner : c)
                extent->Add(corner.pos);
        GfxSpriteRect rect;
        if (SpriteRectOfCorners(c, raster, pipe, rect)) {
            Gfx_SpanRectangle(pipe, rect, raster.clip);
            ++drawn;
        } else {
            const GfxVertexOut six[6] = {c[0], c[1], c[2], c[2], c[3], c[0]};
            Gfx_Rasterise(GfxTopology::TriangleList, six, 6, raster, path);
        }
    }
    g_rectangles.fetch_add(drawn, std::memory_order_relaxed);
}
