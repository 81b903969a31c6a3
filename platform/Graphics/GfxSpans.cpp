// The integer pixel path: triangles walked row by row with exact edge and
// attribute arithmetic, sprite rectangles filled from texel tables, and the
// rows they shade handed to the blend kernels (GfxKernels.cpp).
// The contract (the general path in GfxRasteriser.cpp states the coverage
// half of it):
// - an attribute is a plane over the triangle, evaluated at a pixel centre
//   from the exact integer edge values: value = sum(w_k * a_k) / area;
// - texture coordinates become texel-space 16.16 fixed point once per
//   vertex, and a pixel's position is the exact floor of its plane value, so
//   it does not depend on which triangle of a quad covers the pixel, nor on
//   the draw order; a sprite rectangle's column and row tables hold exactly
//   these values;
// - colours are bytes; an attribute equal at all three vertices is exactly
//   that value; texel times colour, fog and blending each store the
//   nearest byte of their exact result.
// Perspective triangles (w differing between vertices, only 3-D drawing
// makes them) interpolate their attributes in single precision per pixel
// and then take the same fixed-point sampler.
// The rasteriser clips to its guard band first, so its coordinates stay
// within about 2^30 sub-pixel units. Both entry points take anything, but
// draw nothing for a rectangle corner beyond kSpanCoordLimit or a triangle
// whose edge steps or values lie beyond their limits: within them every
// product and running sum fits 64 bits (or is taken in 128).
#include "platform/Graphics/GfxDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <emmintrin.h>

namespace {

constexpr int64_t kSpanSub = 256;
// 2^40 sub-pixel units, about 4e9 pixels, far beyond the guard band.
constexpr int64_t kSpanCoordLimit = int64_t{1} << 40;
// A triangle's edge steps are coordinate differences, its edge values
// products of two; a row adds at most 2^14 steps to a value.
constexpr int64_t kSpanStepLimit = int64_t{1} << 41;
constexpr int64_t kSpanEdgeLimit = int64_t{1} << 61;

bool WithinSpanLimit(int64_t v, int64_t limit) {
    return v >= -limit && v <= limit;
}
constexpr size_t kMaxRow = 16384; // the widest (and tallest) target a device makes

using i128 = __int128;
// The most pixels of a rectangle whose target rows are blended side by side.
constexpr size_t kSmallBlock = 1024;
// Rows narrower than this (one vector of the widest kernels) are blended
// side by side where they can be.
constexpr size_t kNarrowRow = 8;

int64_t SpanFloorDiv(int64_t a, int64_t b) { // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// floor(n / d) and n - d * floor(n / d), d > 0; the quotient fits 64 bits.
inline void DivMod(i128 n, int64_t d, int64_t& q, int64_t& r) {
    if (n >= INT64_MIN && n <= INT64_MAX) {
        const int64_t m = static_cast<int64_t>(n);
        q = SpanFloorDiv(m, d);
        r = m - q * d;
        return;
    }
    i128 qq = n / d;
    if (n % d != 0 && n < 0) --qq;
    q = static_cast<int64_t>(qq);
    r = static_cast<int64_t>(n - qq * d);
}

struct Scratch {
    alignas(32) uint8_t src[kMaxRow * 4 + 64];
    uint8_t alive[kMaxRow];
    uint32_t depth[kMaxRow];
    int64_t col0[kMaxRow], col1[kMaxRow], rowPos[kMaxRow];
    uint8_t colWeight[kMaxRow];
    uint8_t factor[kMaxRow]; // fog factors of a row
    // A stretched rectangle's two passes: its texel rows mixed (16 bits a
    // byte) and, per column, the two mixed texels and their weight pair.
    alignas(16) int16_t mixed[kMaxRow * 4 + 8];
    uint32_t first[kMaxRow], second[kMaxRow], pairs[kMaxRow];
    uint32_t columns[kMaxRow]; // a nearest stretch's texel columns
    // The target's pixels under a small rectangle, side by side, to be
    // blended in one pass.
    alignas(32) uint8_t under[kSmallBlock * 4 + 64];
};

Scratch& GetScratch() {
    thread_local std::unique_ptr<Scratch> scratch;
    if (!scratch) scratch.reset(new Scratch);
    return *scratch;
}

uint32_t PackBytes(const float c[4], bool bgra) {
    const int order[4] = {bgra ? 2 : 0, 1, bgra ? 0 : 2, 3};
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= Gfx_UnitToByte(c[i]) << (8 * order[i]);
    return out;
}

uint32_t Modulate(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int c = 0; c < 32; c += 8)
        out |= Gfx_Div255(static_cast<int32_t>(((a >> c) & 0xFFu) * ((b >> c) & 0xFFu))) << c;
    return out;
}

// Mixes the colour bytes (not alpha) towards the fog colour by f / 255.
uint32_t Fog(uint32_t s, uint32_t fog, uint32_t f) {
    uint32_t out = s & 0xFF000000u;
    for (int c = 0; c < 24; c += 8)
        out |= Gfx_Div255(static_cast<int32_t>(((s >> c) & 0xFFu) * (255 - f) + ((fog >> c) & 0xFFu) * f)) << c;
    return out;
}

// Fog() over a row, with each pixel's factor; four pixels at a time in
// 16-bit lanes (every product and sum stays below 2^16, and the shift form
// of the division by 255 is exact there).
void FogRow(uint8_t* row, const uint8_t* factor, size_t n, uint32_t fog) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i fogLanes = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int32_t>(fog)), zero);
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * i));
        __m128i mixed[2];
        for (int h = 0; h < 2; ++h) {
            const short a = factor[i + 2 * h], b = factor[i + 2 * h + 1];
            const __m128i f = _mm_set_epi16(b, b, b, b, a, a, a, a);
            const __m128i s = h ? _mm_unpackhi_epi8(pixels, zero) : _mm_unpacklo_epi8(pixels, zero);
            const __m128i x = _mm_add_epi16(_mm_mullo_epi16(s, _mm_sub_epi16(full, f)), _mm_mullo_epi16(fogLanes, f));
            const __m128i y = _mm_add_epi16(x, half);
            mixed[h] = _mm_srli_epi16(_mm_add_epi16(y, _mm_srli_epi16(y, 8)), 8);
        }
        const __m128i out = _mm_packus_epi16(mixed[0], mixed[1]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 4 * i),
                         _mm_or_si128(_mm_andnot_si128(alpha, out), _mm_and_si128(alpha, pixels)));
    }
    for (; i < n; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, row + 4 * i, 4);
        pixel = Fog(pixel, fog, factor[i]);
        std::memcpy(row + 4 * i, &pixel, 4);
    }
}

// Fog() over a row with one factor for every pixel (a rectangle's): none
// leaves the row alone, the full factor gives every pixel the fog's colour
// bytes (its own alpha kept), and any other factor mixes four pixels at a
// time as FogRow() does.
void FogRowConstant(uint8_t* row, size_t n, uint32_t fog, uint32_t f) {
    if (f == 0) return;
    const __m128i alpha = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    size_t i = 0;
    if (f == 255) {
        const __m128i colour = _mm_set1_epi32(static_cast<int32_t>(fog & 0x00FFFFFFu));
        for (; i + 4 <= n; i += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 4 * i),
                             _mm_or_si128(_mm_and_si128(alpha, pixels), colour));
        }
    } else {
        const __m128i zero = _mm_setzero_si128();
        const __m128i fogPart =
            _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int32_t>(fog)), zero),
                            _mm_set1_epi16(static_cast<short>(f)));
        const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - f)), half = _mm_set1_epi16(128);
        for (; i + 4 <= n; i += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * i));
            __m128i mixed[2];
            for (int h = 0; h < 2; ++h) {
                const __m128i s = h ? _mm_unpackhi_epi8(pixels, zero) : _mm_unpacklo_epi8(pixels, zero);
                const __m128i y = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, keep), fogPart), half);
                mixed[h] = _mm_srli_epi16(_mm_add_epi16(y, _mm_srli_epi16(y, 8)), 8);
            }
            const __m128i out = _mm_packus_epi16(mixed[0], mixed[1]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 4 * i),
                             _mm_or_si128(_mm_andnot_si128(alpha, out), _mm_and_si128(alpha, pixels)));
        }
    }
    for (; i < n; ++i) {
        uint32_t pixel;
        std::memcpy(&pixel, row + 4 * i, 4);
        pixel = Fog(pixel, fog, f);
        std::memcpy(row + 4 * i, &pixel, 4);
    }
}

// A depth as the buffer's 24 bits, as the general path's depth test makes it.
uint32_t DepthBits(const GfxPixelPipe& p, float z) {
    if (!p.depthClip) z = std::clamp(z, p.depthLo, p.depthHi);
    const float c = z > 0.0f ? (z < 1.0f ? z : 1.0f) : 0.0f;
    return static_cast<uint32_t>(static_cast<double>(c) * 16777215.0 + 0.5);
}


// Writes one shaded row: depth (and stencil) test and write, then the blend
// kernel over each run of surviving pixels. `src` is in the target's byte order;
// `alive` (null: all) marks the pixels the pixel stage kept; `depth` holds
// each pixel's depth bits, or null for `constantDepth`.
void EmitRow(const GfxPixelPipe& p, Scratch& sc, int64_t y, int64_t x0, size_t n, const uint8_t* src,
             const uint8_t* alive, const uint32_t* depth, uint32_t constantDepth) {
    uint8_t* dst = p.target + static_cast<size_t>(y) * p.targetPitch + static_cast<size_t>(x0) * 4;
    if (p.depth && p.stencil.enable) {
        uint8_t* zrow = p.depth + static_cast<size_t>(y) * p.depthPitch + static_cast<size_t>(x0) * 4;
        Gfx_DepthStencilRow(p.stencil, p.depthFunc, p.depthWrite, zrow, n, alive, depth, constantDepth, sc.alive);
        alive = sc.alive;
    } else if (p.depth) {
        uint8_t* zrow = p.depth + static_cast<size_t>(y) * p.depthPitch + static_cast<size_t>(x0) * 4;
        for (size_t i = 0; i < n; ++i) {
            uint8_t keep = alive ? alive[i] : 1;
            if (keep) {
                uint32_t stored;
                std::memcpy(&stored, zrow + 4 * i, 4);
                const uint32_t value = depth ? depth[i] : constantDepth;
                keep = Gfx_ComparisonPasses(p.depthFunc, value, stored & 0x00FFFFFFu);
                if (keep && p.depthWrite) {
                    stored = (stored & 0xFF000000u) | value;
                    std::memcpy(zrow + 4 * i, &stored, 4);
                }
            }
            sc.alive[i] = keep;
        }
        alive = sc.alive;
    }
    if (p.blend.kind == GfxBlendKind::Keep) return;
    if (!alive) {
        p.blend.Run(src, dst, n);
        return;
    }
    size_t i = 0;
    while (i < n) {
        while (i < n && !alive[i])
            ++i;
        size_t j = i;
        while (j < n && alive[j])
            ++j;
        if (j > i) p.blend.Run(src + 4 * i, dst + 4 * i, j - i);
        i = j;
    }
}

// Brings a row into the target's byte order and colour: modulated by a
// colour other than white, swapped when the orders differ. Returns where
// the finished row is (the scratch row unless `src` needed nothing).
const uint8_t* FinishRow(const GfxPixelPipe& p, Scratch& sc, const uint8_t* src, size_t n, uint32_t colour) {
    const bool swap = p.sourceBgra != p.targetBgra;
    if (colour == 0xFFFFFFFFu && !swap) return src;
    // Tinted (or swapped) on the way from where the row lies into the
    // scratch row, not copied there first.
    if (colour != 0xFFFFFFFFu) {
        Gfx_ModulateRowInto(p.isa, src, sc.src, n, colour);
        if (swap) Gfx_SwapRedBlueRow(p.isa, sc.src, sc.src, n);
    } else {
        Gfx_SwapRedBlueRow(p.isa, src, sc.src, n);
    }
    return sc.src;
}

// Copies n pixels between rows that do not overlap; a few pixels (a
// particle's row, a narrow strip's) as a move or two of their own.
inline void CopyPixels(uint8_t* to, const uint8_t* from, size_t n) {
    if (n >= 4 && n <= 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * n - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * n - 16), b);
        return;
    }
    if (n >= 2 && n < 4) {
        uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + 4 * n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + 4 * n - 8, &b, 8);
        return;
    }
    if (n == 1) {
        uint32_t a;
        std::memcpy(&a, from, 4);
        std::memcpy(to, &a, 4);
        return;
    }
    std::memcpy(to, from, 4 * n);
}

// The usual blend of up to two pixels in place, in 16-bit lanes: the blend
// kernels' own arithmetic (s*a + d*(255-a), the division by 255 as their
// multiply-high form), whose opaque and clear pixels come out as the
// source and the target.
inline void NormalPixelsInPlace(const uint8_t* src, uint8_t* dst, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i s, d;
    if (n == 2) {
        s = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
        d = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst));
    } else {
        uint32_t a, b;
        std::memcpy(&a, src, 4);
        std::memcpy(&b, dst, 4);
        s = _mm_cvtsi32_si128(static_cast<int32_t>(a));
        d = _mm_cvtsi32_si128(static_cast<int32_t>(b));
    }
    const __m128i s16 = _mm_unpacklo_epi8(s, zero), d16 = _mm_unpacklo_epi8(d, zero);
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a)));
    const __m128i out =
        _mm_packus_epi16(_mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257)), zero);
    if (n == 2) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), out);
    } else {
        const uint32_t v = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
        std::memcpy(dst, &v, 4);
    }
}

// Blends a block of rows x n finished pixels (`all`, row after row) over
// the target from (x0, y0) without depth: as the blend of a pixel reads
// that pixel alone, the target's pixels under the block are put side by
// side, blended in one kernel call and put back (rows * n <= kSmallBlock),
// or, for rows of a pixel or two under the usual blend, blended in place.
void BlendBlockUnder(const GfxPixelPipe& p, Scratch& sc, const uint8_t* all, int64_t x0, int64_t y0, size_t n,
                     size_t rows) {
    uint8_t* const first = p.target + static_cast<size_t>(y0) * p.targetPitch + static_cast<size_t>(x0) * 4;
    // Rows of a pixel or two (a strip of a sprite) under the usual blend are
    // blended where they lie: putting them side by side first would cost
    // more than the blend.
    if (p.blend.kind == GfxBlendKind::Normal && n <= 2) {
        for (size_t j = 0; j < rows; ++j)
            NormalPixelsInPlace(all + 4 * n * j, first + j * p.targetPitch, n);
        return;
    }
    for (size_t j = 0; j < rows; ++j)
        CopyPixels(sc.under + 4 * n * j, first + j * p.targetPitch, n);
    p.blend.Run(all, sc.under, n * rows);
    for (size_t j = 0; j < rows; ++j)
        CopyPixels(first + j * p.targetPitch, sc.under + 4 * n * j, n);
}

// Whether all n pixels of a row are the same, and that pixel.
bool Uniform(const uint8_t* row, size_t n, uint32_t& pixel) {
    std::memcpy(&pixel, row, 4);
    for (size_t i = 1; i < n; ++i)
        if (std::memcmp(row + 4 * i, row, 4) != 0) return false;
    return true;
}

// Whether a small level's texels are all the same (any filter of them then
// gives that texel).
bool UniformLevel(const GfxMipLevel& level) {
    const size_t count = static_cast<size_t>(level.width) * level.height;
    constexpr size_t kMostTexels = 256;
    if (count == 0 || count > kMostTexels || level.texels.size() < count * 4) return false;
    for (size_t i = 1; i < count; ++i)
        if (std::memcmp(&level.texels[4 * i], &level.texels[0], 4) != 0) return false;
    return true;
}

// ---- triangles ----

// Where edge k stops covering along a row, walked down the rows without
// dividing: for a rising edge the first covered pixel, for a falling one
// the last, kept as floor(f / d) with its remainder.
struct EdgeWalk {
    int kind = 0; // 1: bounds from the left, -1: from the right, 0: the same for the whole row
    int64_t q = 0, r = 0, d = 1, dq = 0, dr = 0;
    int64_t c = 0, dc = 0; // kind 0: the edge value itself

    void Start(int64_t row, int64_t bias, int64_t stepX, int64_t stepY) {
        const int64_t value = row + bias;
        if (stepX == 0) {
            kind = 0;
            c = value;
            dc = stepY;
            return;
        }
        int64_t f, delta;
        if (stepX > 0) { // value + stepX * n >= 0 from n = ceil(-value / stepX) on
            kind = 1;
            d = stepX;
            f = -value + stepX - 1;
            delta = -stepY;
        } else { // and up to n = floor(value / -stepX)
            kind = -1;
            d = -stepX;
            f = value;
            delta = stepY;
        }
        q = SpanFloorDiv(f, d);
        r = f - q * d;
        dq = SpanFloorDiv(delta, d);
        dr = delta - dq * d;
    }
    void Step() {
        if (kind == 0) {
            c += dc;
            return;
        }
        q += dq;
        r += dr;
        if (r >= d) {
            r -= d;
            ++q;
        }
    }
};

// One attribute's plane, in the triangle's edge values.
struct Plane {
    int64_t a[3];     // the attribute at each vertex, fixed point
    int64_t qx, rx;   // floor and remainder of its change per pixel to the right
    double perPixelX; // the same as a real number, and per row below
    double perPixelY;
    bool constant;
};

void MakePlane(const GfxTriangleSetup& t, const int64_t a[3], Plane& p) {
    std::copy(a, a + 3, p.a);
    p.constant = a[0] == a[1] && a[1] == a[2];
    const i128 nx = static_cast<i128>(t.stepX[0]) * a[0] + static_cast<i128>(t.stepX[1]) * a[1] +
                    static_cast<i128>(t.stepX[2]) * a[2];
    const i128 ny = static_cast<i128>(t.stepY[0]) * a[0] + static_cast<i128>(t.stepY[1]) * a[1] +
                    static_cast<i128>(t.stepY[2]) * a[2];
    DivMod(nx, t.area, p.qx, p.rx);
    p.perPixelX = static_cast<double>(nx) / static_cast<double>(t.area);
    p.perPixelY = static_cast<double>(ny) / static_cast<double>(t.area);
}

// A plane walked along one row, pixel by pixel.
struct PlaneWalk {
    int64_t q, r, qx, rx, d;
    void Start(const Plane& p, const int64_t w[3], int64_t area) {
        qx = p.qx, rx = p.rx, d = area;
        if (p.constant) {
            q = p.a[0], r = 0, qx = 0, rx = 0;
            return;
        }
        DivMod(static_cast<i128>(w[0]) * p.a[0] + static_cast<i128>(w[1]) * p.a[1] +
                   static_cast<i128>(w[2]) * p.a[2],
               area, q, r);
    }
    void Step() {
        q += qx;
        r += rx;
        const int64_t carry = r >= d;
        q += carry;
        r -= d & -carry;
    }
};

// ---- the sampler's common cases, one row at a time ----

template <GfxAddress Mode> inline int64_t AddressFast(int64_t i, int64_t n) {
    if constexpr (Mode == GfxAddress::Clamp) return i < 0 ? 0 : (i >= n ? n - 1 : i);
    return i & (n - 1); // wrap of a power-of-two size
}

inline uint32_t TexelAt(const uint8_t* texels, size_t pitch, int64_t x, int64_t y) {
    uint32_t t;
    std::memcpy(&t, texels + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4, 4);
    return t;
}

// Gfx_SampleTexel for clamp and power-of-two wrap, inlined along a row.
template <bool Linear, GfxAddress MU, GfxAddress MV>
void SampleRowFast(const GfxMipLevel& level, uint32_t mip, PlaneWalk u, PlaneWalk v, uint8_t* out, size_t n) {
    const uint8_t* texels = level.texels.data();
    const size_t pitch = level.rowPitch;
    const int64_t w = level.width, h = level.height;
    for (size_t i = 0; i < n; ++i) {
        const int64_t pu = u.q >> mip, pv = v.q >> mip;
        uint32_t t;
        if constexpr (!Linear) {
            t = TexelAt(texels, pitch, AddressFast<MU>(pu >> 16, w), AddressFast<MV>(pv >> 16, h));
        } else {
            const int64_t au = pu - 32768, av = pv - 32768;
            const uint32_t fu = static_cast<uint32_t>(au >> 8) & 0xFFu, fv = static_cast<uint32_t>(av >> 8) & 0xFFu;
            const int64_t x0 = AddressFast<MU>(au >> 16, w), x1 = AddressFast<MU>((au >> 16) + 1, w);
            const int64_t y0 = AddressFast<MV>(av >> 16, h), y1 = AddressFast<MV>((av >> 16) + 1, h);
            const uint32_t t00 = TexelAt(texels, pitch, x0, y0);
            if (fu == 0 && fv == 0) {
                t = t00;
            } else {
                const uint32_t t10 = TexelAt(texels, pitch, x1, y0), t01 = TexelAt(texels, pitch, x0, y1),
                               t11 = TexelAt(texels, pitch, x1, y1);
                // Two channels at a time in 32-bit halves: each product stays below 2^16.
                const uint32_t gu = 256 - fu, gv = 256 - fv;
                const uint64_t m = 0x00FF00FFu;
                auto lerp2 = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
                    const uint64_t top = (a & m) * gu + (b & m) * fu;    // 0x00XX_XXXX pairs, up to 0xFF00
                    const uint64_t bottom = (c & m) * gu + (d & m) * fu;
                    const uint64_t lo = ((top & 0xFFFF) * gv + (bottom & 0xFFFF) * fv + 32768) >> 16;
                    const uint64_t hi = ((top >> 16) * gv + (bottom >> 16) * fv + 32768) >> 16;
                    return static_cast<uint32_t>(lo | hi << 16);
                };
                t = lerp2(t00, t10, t01, t11) | lerp2(t00 >> 8, t10 >> 8, t01 >> 8, t11 >> 8) << 8;
            }
        }
        std::memcpy(out + 4 * i, &t, 4);
        u.Step();
        v.Step();
    }
}

using SampleRowFn = void (*)(const GfxMipLevel&, uint32_t, PlaneWalk, PlaneWalk, uint8_t*, size_t);

template <bool Linear> SampleRowFn PickRow(GfxAddress u, GfxAddress v) {
    if (u == GfxAddress::Clamp)
        return v == GfxAddress::Clamp ? SampleRowFast<Linear, GfxAddress::Clamp, GfxAddress::Clamp>
                                      : SampleRowFast<Linear, GfxAddress::Clamp, GfxAddress::Wrap>;
    return v == GfxAddress::Clamp ? SampleRowFast<Linear, GfxAddress::Wrap, GfxAddress::Clamp>
                                  : SampleRowFast<Linear, GfxAddress::Wrap, GfxAddress::Wrap>;
}

// The inlined row sampler for a level, or null where the general one is needed.
SampleRowFn FastSampler(const GfxSamplerSetup& s, const GfxMipLevel& level) {
    auto fast = [](GfxAddress mode, uint32_t size) {
        return mode == GfxAddress::Clamp || (mode == GfxAddress::Wrap && (size & (size - 1)) == 0);
    };
    if (!fast(s.addressU, level.width) || !fast(s.addressV, level.height)) return nullptr;
    return s.linear ? PickRow<true>(s.addressU, s.addressV) : PickRow<false>(s.addressU, s.addressV);
}

// A byte attribute (a colour channel or the fog factor) as a 16.16 plane.
uint32_t ByteOf(int64_t fixed) {
    const int64_t b = (fixed + 32768) >> 16;
    return static_cast<uint32_t>(std::clamp<int64_t>(b, 0, 255));
}

struct TriangleShading {
    bool textured = false;
    uint32_t mip = 0;
    Plane u, v;
    bool gradient = false; // colour differs between vertices
    Plane colour[4];       // in source byte order, 16.16
    uint32_t flatColour = 0xFFFFFFFFu;
    Plane fog;
    SampleRowFn fastRow = nullptr;
    bool flatDepth = true;
    float z[3];
};

// The walks of the attributes only some draws have, kept per triangle so
// that rows do not clear them again.
struct ExtraWalks {
    PlaneWalk colour[4];
    PlaneWalk fog;
};

void ShadeTriangleRow(const GfxPixelPipe& p, const GfxTriangleSetup& t, const TriangleShading& s, Scratch& sc,
                      ExtraWalks& extra, int64_t y, int64_t x0, size_t n, const int64_t w0[3]) {
    PlaneWalk u{}, v{};
    PlaneWalk* colour = extra.colour;
    PlaneWalk& fog = extra.fog;
    const bool affine = t.affine;
    if (affine) {
        if (s.textured) {
            u.Start(s.u, w0, t.area);
            v.Start(s.v, w0, t.area);
        }
        if (s.gradient)
            for (int c = 0; c < 4; ++c)
                colour[c].Start(s.colour[c], w0, t.area);
        if (p.fog) fog.Start(s.fog, w0, t.area);
    }
    int64_t w[3] = {w0[0], w0[1], w0[2]};
    const float invArea = 1.0f / static_cast<float>(t.area);
    const GfxMipLevel* level = s.textured ? &p.sampler.texture->Level(0) : nullptr;
    bool anyDead = false;
    // The alpha test and fog need the modulated colour of each pixel; else
    // a flat colour multiplies the whole row at once.
    const bool perPixelColour = s.gradient || p.fog || p.alphaTest;
    if (affine && s.textured && !perPixelColour && s.fastRow) {
        s.fastRow(p.sampler.texture->Level(s.mip), s.mip, u, v, sc.src, n);
    } else {
        // Flat triangles sample the row at once with the inlined sampler
        // here too. With one colour the row is modulated at once (white
        // changes nothing) and fogged at once; else colour, fog and the
        // alpha test go pixel by pixel.
        const bool sampled = affine && s.textured && s.fastRow;
        const bool modulated = sampled && !s.gradient;
        if (sampled) s.fastRow(p.sampler.texture->Level(s.mip), s.mip, u, v, sc.src, n);
        if (modulated && s.flatColour != 0xFFFFFFFFu) Gfx_ModulateRow(p.isa, sc.src, n, s.flatColour);
        if (modulated && p.fog && s.fog.constant) {
            // One factor for the whole triangle (a silhouette fogged all
            // over): the row is fogged as a rectangle's is.
            FogRowConstant(sc.src, n, p.fogColour, ByteOf(s.fog.a[0]));
        } else if (modulated && p.fog) {
            for (size_t i = 0; i < n; ++i, fog.Step())
                sc.factor[i] = static_cast<uint8_t>(ByteOf(fog.q));
            FogRow(sc.src, sc.factor, n, p.fogColour);
        }
        if (modulated && p.alphaTest)
            for (size_t i = 0; i < n; ++i) {
                sc.alive[i] = sc.src[4 * i + 3] >= p.alphaMin;
                anyDead |= !sc.alive[i];
            }
        for (size_t i = 0; i < (modulated ? 0 : n); ++i) {
            int64_t pu = u.q, pv = v.q;
            uint32_t vertexColour = s.flatColour, f = 0;
            if (!affine) {
                // Perspective: barycentric weights over w, in single precision.
                float q[3], sum = 0.0f;
                for (int k = 0; k < 3; ++k)
                    sum += (q[k] = static_cast<float>(w[k]) * invArea * t.v[k]->invW);
                for (float& qk : q)
                    qk /= sum;
                auto at = [&](int k) { return q[0] * t.v[0]->v[k] + q[1] * t.v[1]->v[k] + q[2] * t.v[2]->v[k]; };
                if (s.textured) {
                    pu = Gfx_TexelFixed(at(4), level->width);
                    pv = Gfx_TexelFixed(at(5), level->height);
                }
                if (s.gradient) {
                    const float c[4] = {at(0), at(1), at(2), at(3)};
                    vertexColour = PackBytes(c, p.sourceBgra);
                }
                if (p.fog) f = Gfx_UnitToByte(at(6));
                for (int k = 0; k < 3; ++k)
                    w[k] += t.stepX[k];
            } else {
                if (s.gradient)
                    vertexColour = ByteOf(colour[0].q) | ByteOf(colour[1].q) << 8 | ByteOf(colour[2].q) << 16 |
                                   ByteOf(colour[3].q) << 24;
                if (p.fog) f = ByteOf(fog.q);
            }
            uint32_t pixel = vertexColour;
            if (s.textured) {
                if (sampled)
                    std::memcpy(&pixel, sc.src + 4 * i, 4);
                else
                    pixel = Gfx_SampleTexel(p.sampler, s.mip, pu, pv);
                if (perPixelColour) pixel = Modulate(pixel, vertexColour);
            }
            if (p.fog) pixel = Fog(pixel, p.fogColour, f);
            std::memcpy(sc.src + 4 * i, &pixel, 4);
            if (p.alphaTest) {
                sc.alive[i] = (pixel >> 24) >= p.alphaMin;
                anyDead |= !sc.alive[i];
            }
            if (affine) {
                u.Step(), v.Step();
                if (s.gradient)
                    for (int c = 0; c < 4; ++c)
                        colour[c].Step();
                if (p.fog) fog.Step();
            }
        }
    }
    const uint32_t rowColour = s.textured && !perPixelColour ? s.flatColour : 0xFFFFFFFFu;
    if (!s.flatDepth && p.depth) {
        int64_t wz[3] = {w0[0], w0[1], w0[2]};
        for (size_t i = 0; i < n; ++i) {
            const double z = (static_cast<double>(wz[0]) * s.z[0] + static_cast<double>(wz[1]) * s.z[1] +
                              static_cast<double>(wz[2]) * s.z[2]) /
                             static_cast<double>(t.area);
            sc.depth[i] = DepthBits(p, static_cast<float>(z));
            for (int k = 0; k < 3; ++k)
                wz[k] += t.stepX[k];
        }
    }
    const uint8_t* alive = anyDead ? sc.alive : nullptr;
    const uint8_t* row = FinishRow(p, sc, sc.src, n, rowColour);
    EmitRow(p, sc, y, x0, n, row, alive, s.flatDepth ? nullptr : sc.depth, DepthBits(p, s.z[0]));
}

} // namespace

bool Gfx_ResolvePixelPipe(const GfxFragmentPath& path, const GfxRasterState& raster, GfxPixelPipe& k) {
    if (!path.pipe || !path.constants) return false;
    const bool textured = path.pixel == Gfx_BuiltinPixelProgram(GfxBuiltinShader::TexturedD);
    if (!textured && path.pixel != Gfx_BuiltinPixelProgram(GfxBuiltinShader::ColourC)) return false;
    const GfxOutputState& o = path.output;
    const GfxFormat format = o.target.format;
    if (!o.target.level || (format != GfxFormat::R8G8B8A8_UNorm && format != GfxFormat::B8G8R8A8_UNorm))
        return false;
    if (o.target.level->width > kMaxRow || o.target.level->height > kMaxRow) return false;
    k = GfxPixelPipe();
    k.isa = Gfx_ActiveKernelIsa();
    k.textured = textured;
    k.targetBgra = format == GfxFormat::B8G8R8A8_UNorm;
    if (textured) {
        if (path.units[0].resolved)
            k.sampler = path.units[0].setup;
        else
            Gfx_SetupSampler(path.units[0], k.sampler);
    }
    k.sourceBgra = textured && k.sampler.texture ? k.sampler.bgra : k.targetBgra;
    // The pixel material: fog switch and colour, alpha-test switch and reference.
    const uint8_t* material = path.constants->ps0;
    int32_t fog, alphaTest;
    float fogColour[4] = {0, 0, 0, 0}, alphaRef;
    std::memcpy(&fog, material, 4);
    std::memcpy(fogColour, material + 4, 12);
    std::memcpy(&alphaTest, material + 16, 4);
    std::memcpy(&alphaRef, material + 20, 4);
    k.fog = fog != 0;
    k.fogColour = PackBytes(fogColour, k.sourceBgra) & 0x00FFFFFFu;
    k.alphaTest = alphaTest != 0;
    k.alphaMin = 256;
    for (uint32_t a = 0; a < 256; ++a)
        if (static_cast<float>(a) / 255.0f > alphaRef) {
            k.alphaMin = a;
            break;
        }
    k.target = o.target.level->texels.data();
    k.targetPitch = o.target.level->rowPitch;
    k.blend = Gfx_ChooseBlendKernel(o.blend, o.blendFactor, k.targetBgra, k.isa);
    if (o.depth && o.depthEnable) {
        k.depth = o.depth->texels.data();
        k.depthPitch = o.depth->rowPitch;
        k.depthWrite = o.depthWrite;
        k.depthFunc = o.depthFunc;
        k.stencil = o.stencil;
    }
    k.depthClip = raster.depthClip;
    k.depthLo = std::min(raster.viewport.minDepth, raster.viewport.maxDepth);
    k.depthHi = std::max(raster.viewport.minDepth, raster.viewport.maxDepth);
    return true;
}

void Gfx_SpanTriangle(const GfxPixelPipe& p, const GfxTriangleSetup& t) {
    if (t.area <= 0 || t.right - t.left >= static_cast<int64_t>(kMaxRow) || t.left > t.right) return;
    for (int k = 0; k < 3; ++k)
        if (!WithinSpanLimit(t.stepX[k], kSpanStepLimit) || !WithinSpanLimit(t.stepY[k], kSpanStepLimit) ||
            !WithinSpanLimit(t.row[k], kSpanEdgeLimit) || !WithinSpanLimit(t.bias[k], kSpanStepLimit))
            return;
    Scratch& sc = GetScratch();
    TriangleShading s;
    const GfxSpanVertex* const* v = t.v;
    s.textured = p.textured && p.sampler.texture;
    if (s.textured) {
        const GfxMipLevel& level = p.sampler.texture->Level(0);
        int64_t a[3];
        for (int k = 0; k < 3; ++k)
            a[k] = Gfx_TexelFixed(v[k]->v[4], level.width);
        MakePlane(t, a, s.u);
        for (int k = 0; k < 3; ++k)
            a[k] = Gfx_TexelFixed(v[k]->v[5], level.height);
        MakePlane(t, a, s.v);
        s.mip = Gfx_SelectMip(p.sampler, s.u.perPixelX / 65536.0, s.v.perPixelX / 65536.0,
                              s.u.perPixelY / 65536.0, s.v.perPixelY / 65536.0);
        s.fastRow = FastSampler(p.sampler, p.sampler.texture->Level(s.mip));
    }
    uint32_t c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = PackBytes(v[k]->v, p.sourceBgra);
    // A textured draw without a readable texture samples transparent black,
    // whatever the colour multiplies it by.
    if (p.textured && !s.textured) c[0] = c[1] = c[2] = 0;
    s.flatColour = c[0];
    s.gradient = c[0] != c[1] || c[1] != c[2];
    if (s.gradient)
        for (int ch = 0; ch < 4; ++ch) {
            const int64_t a[3] = {static_cast<int64_t>((c[0] >> (8 * ch)) & 0xFFu) << 16,
                                  static_cast<int64_t>((c[1] >> (8 * ch)) & 0xFFu) << 16,
                                  static_cast<int64_t>((c[2] >> (8 * ch)) & 0xFFu) << 16};
            MakePlane(t, a, s.colour[ch]);
        }
    if (p.fog) {
        const int64_t a[3] = {static_cast<int64_t>(Gfx_UnitToByte(v[0]->v[6])) << 16,
                              static_cast<int64_t>(Gfx_UnitToByte(v[1]->v[6])) << 16,
                              static_cast<int64_t>(Gfx_UnitToByte(v[2]->v[6])) << 16};
        MakePlane(t, a, s.fog);
    }
    for (int k = 0; k < 3; ++k)
        s.z[k] = v[k]->z;
    s.flatDepth = std::memcmp(&s.z[0], &s.z[1], sizeof(float)) == 0 &&
                  std::memcmp(&s.z[1], &s.z[2], sizeof(float)) == 0;

    EdgeWalk edges[3];
    for (int k = 0; k < 3; ++k)
        edges[k].Start(t.row[k], t.bias[k], t.stepX[k], t.stepY[k]);
    ExtraWalks extra{};
    int64_t row[3] = {t.row[0], t.row[1], t.row[2]};
    const int64_t width = t.right - t.left + 1;
    for (int64_t y = t.top; y <= t.bottom; ++y) {
        int64_t lo = 0, hi = width - 1;
        bool empty = false;
        for (const EdgeWalk& e : edges) {
            if (e.kind > 0)
                lo = std::max(lo, e.q);
            else if (e.kind < 0)
                hi = std::min(hi, e.q);
            else if (e.c < 0)
                empty = true;
        }
        if (!empty && lo <= hi) {
            const int64_t w[3] = {row[0] + t.stepX[0] * lo, row[1] + t.stepX[1] * lo, row[2] + t.stepX[2] * lo};
            ShadeTriangleRow(p, t, s, sc, extra, y, t.left + lo, static_cast<size_t>(hi - lo + 1), w);
        }
        for (int k = 0; k < 3; ++k) {
            edges[k].Step();
            row[k] += t.stepY[k];
        }
    }
}

// ---- sprite rectangles ----

namespace {

// The pixel columns (or rows) whose centres lie in [a, b) (1/256 units),
// inside [lo, hi).
inline void CoveredRange(int64_t a, int64_t b, int64_t lo, int64_t hi, int64_t& first, int64_t& end) {
    first = std::max(SpanFloorDiv(a - kSpanSub / 2 + kSpanSub - 1, kSpanSub), lo);
    end = std::min(SpanFloorDiv(b - kSpanSub / 2 + kSpanSub - 1, kSpanSub), hi);
}

// The 16.16 positions at the centres of pixels first..end-1 of an axis
// running from a (value p0) to b (value p1): the exact floor of the
// interpolation, one division and then steps.
void PositionTable(int64_t a, int64_t b, int64_t p0, int64_t p1, int64_t first, int64_t end, int64_t* out) {
    const int64_t span = b - a;
    int64_t q, r, qx, rx;
    const int64_t centre = first * kSpanSub + kSpanSub / 2;
    DivMod(static_cast<i128>(p0) * (b - centre) + static_cast<i128>(p1) * (centre - a), span, q, r);
    DivMod(static_cast<i128>(p1 - p0) * kSpanSub, span, qx, rx);
    // Whole steps (a sprite drawn at its size) never carry; other carries
    // are taken without a branch, as their pattern follows the rectangle's
    // sub-pixel position, which no predictor learns.
    if (rx == 0) {
        for (int64_t i = first; i < end; ++i, q += qx)
            out[i - first] = q;
        return;
    }
    for (int64_t i = first; i < end; ++i) {
        out[i - first] = q;
        q += qx;
        r += rx;
        const int64_t carry = -static_cast<int64_t>(r >= span); // all ones or zero
        q -= carry;
        r -= span & carry;
    }
}

// A small nearest-sampled rectangle tinted on its way with no depth or fog
// (a particle's), whose columns (in sc.col0) and rows read texels inside
// the level: its texels gathered row after row, tinted at once and blended
// over the target's pixels under it put side by side: the bytes
// Gfx_SpanRectangle's rows made one by one give. False, with nothing
// drawn, for any other rectangle.
bool SmallTintedBlock(const GfxPixelPipe& p, Scratch& sc, const GfxSpriteRect& rc, const GfxMipLevel& level,
                      uint32_t colour, int64_t x0, int64_t x1, int64_t y0, int64_t y1, int64_t v0, int64_t v1) {
    const size_t n = static_cast<size_t>(x1 - x0), rows = static_cast<size_t>(y1 - y0);
    if (colour == 0xFFFFFFFFu || p.depth || p.fog || p.blend.kind == GfxBlendKind::Keep || rows < 2 ||
        n * rows > kSmallBlock || p.target == level.texels.data())
        return false;
    int64_t* rowPos = sc.rowPos;
    PositionTable(rc.y0, rc.y1, v0, v1, y0, y1, rowPos);
    const int64_t firstRow = std::min(rowPos[0], rowPos[rows - 1]) >> 16;
    const int64_t lastRow = std::max(rowPos[0], rowPos[rows - 1]) >> 16;
    if (firstRow < 0 || lastRow >= static_cast<int64_t>(level.height)) return false;
    const int64_t* columns = sc.col0;
    uint8_t* made = sc.src;
    for (size_t j = 0; j < rows; ++j, made += 4 * n) {
        const uint8_t* from = &level.texels[static_cast<size_t>(rowPos[j] >> 16) * level.rowPitch];
        for (size_t i = 0; i < n; ++i)
            std::memcpy(made + 4 * i, from + 4 * static_cast<size_t>(columns[i]), 4);
    }
    BlendBlockUnder(p, sc, FinishRow(p, sc, sc.src, n * rows, colour), x0, y0, n, rows);
    return true;
}

} // namespace

bool Gfx_SpriteRectCovers(const GfxSpriteRect& rc, const GfxRect& clip) {
    for (const int64_t corner : {rc.x0, rc.y0, rc.x1, rc.y1})
        if (!WithinSpanLimit(corner, kSpanCoordLimit)) return false;
    if (clip.left >= clip.right || clip.top >= clip.bottom) return false;
    int64_t x0, x1, y0, y1;
    CoveredRange(rc.x0, rc.x1, clip.left, clip.right, x0, x1);
    CoveredRange(rc.y0, rc.y1, clip.top, clip.bottom, y0, y1);
    return x0 == clip.left && x1 == clip.right && y0 == clip.top && y1 == clip.bottom;
}

GfxRect Gfx_SpriteRectPixels(const GfxSpriteRect& rc, const GfxRect& clip) {
    for (const int64_t corner : {rc.x0, rc.y0, rc.x1, rc.y1})
        if (!WithinSpanLimit(corner, kSpanCoordLimit)) return GfxRect{};
    int64_t x0, x1, y0, y1;
    CoveredRange(rc.x0, rc.x1, clip.left, clip.right, x0, x1);
    CoveredRange(rc.y0, rc.y1, clip.top, clip.bottom, y0, y1);
    if (x0 >= x1 || y0 >= y1) return GfxRect{};
    return GfxRect{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                   static_cast<int32_t>(y1)};
}

namespace {

// The texel each pixel of [first, end) takes on an axis of a nearest
// rectangle, as its rows and columns are made: whether they are texels
// start, start + 1, ... inside [0, size), each `scale` pixels in turn.
bool WholeTexelsScaled(int64_t a, int64_t b, float t0, float t1, uint32_t size, int64_t first, int64_t end,
                       int64_t* table, int64_t& start, uint32_t& scale) {
    PositionTable(a, b, Gfx_TexelFixed(t0, size), Gfx_TexelFixed(t1, size), first, end, table);
    const size_t n = static_cast<size_t>(end - first);
    start = table[0] >> 16;
    size_t k = 1;
    while (k < n && table[k] >> 16 == start)
        ++k;
    if (start < 0 || (table[n - 1] >> 16) >= static_cast<int64_t>(size)) return false;
    for (size_t i = 0; i < n; ++i)
        if (table[i] >> 16 != start + static_cast<int64_t>(i / k)) return false;
    scale = static_cast<uint32_t>(k);
    return true;
}

} // namespace

bool Gfx_DeferredRectScaledCopy(const GfxDeferredRect& d, GfxScaledCopy& out) {
    const GfxPixelPipe& p = d.pipe;
    const GfxSpriteRect& rc = d.rect;
    const CGfxTexture2D* texture = p.textured ? p.sampler.texture : nullptr;
    if (!texture || p.sampler.linear || texture->LevelCount() != 1 || p.fog || p.depth || p.alphaTest ||
        p.blend.kind != GfxBlendKind::Replace || PackBytes(rc.colour, p.sourceBgra) != 0xFFFFFFFFu ||
        !Gfx_SpriteRectCovers(rc, d.clip))
        return false;
    const GfxTexture2DDesc& desc = texture->GetDesc();
    if (desc.format != (p.sourceBgra ? GfxFormat::B8G8R8A8_UNorm : GfxFormat::R8G8B8A8_UNorm)) return false;
    Scratch& sc = GetScratch();
    int64_t column = 0, row = 0;
    uint32_t across = 0, down = 0;
    if (!WholeTexelsScaled(rc.x0, rc.x1, rc.u0, rc.u1, desc.width, d.clip.left, d.clip.right, sc.col0, column,
                           across) ||
        !WholeTexelsScaled(rc.y0, rc.y1, rc.v0, rc.v1, desc.height, d.clip.top, d.clip.bottom, sc.rowPos, row,
                           down) ||
        across != down)
        return false;
    const uint32_t width = static_cast<uint32_t>(d.clip.right - d.clip.left);
    const uint32_t height = static_cast<uint32_t>(d.clip.bottom - d.clip.top);
    out.source = texture;
    out.sourceBgra = p.sourceBgra;
    out.scale = across;
    out.target = d.clip;
    out.texels = GfxRect{static_cast<int32_t>(column), static_cast<int32_t>(row),
                         static_cast<int32_t>(column + (width + across - 1) / across),
                         static_cast<int32_t>(row + (height + across - 1) / across)};
    return true;
}

void Gfx_SpanRectangle(const GfxPixelPipe& p, const GfxSpriteRect& rc, const GfxRect& clip) {
    for (const int64_t corner : {rc.x0, rc.y0, rc.x1, rc.y1})
        if (!WithinSpanLimit(corner, kSpanCoordLimit)) return;
    int64_t x0, x1, y0, y1;
    CoveredRange(rc.x0, rc.x1, clip.left, clip.right, x0, x1);
    CoveredRange(rc.y0, rc.y1, clip.top, clip.bottom, y0, y1);
    if (x0 >= x1 || y0 >= y1) return;
    Scratch& sc = GetScratch();
    const size_t n = static_cast<size_t>(x1 - x0);
    const bool textured = p.textured && p.sampler.texture;
    const uint32_t colour = p.textured && !textured ? 0 : PackBytes(rc.colour, p.sourceBgra);
    const uint32_t depth = DepthBits(p, rc.z);
    if (!textured) {
        for (size_t i = 0; i < n; ++i)
            std::memcpy(sc.src + 4 * i, &colour, 4);
        if (p.fog) FogRowConstant(sc.src, n, p.fogColour, rc.fog);
        const uint8_t* row = FinishRow(p, sc, sc.src, n, 0xFFFFFFFFu);
        uint32_t pixel;
        std::memcpy(&pixel, row, 4);
        const bool uniformNormal = p.blend.kind == GfxBlendKind::Normal && !p.depth;
        for (int64_t y = y0; y < y1; ++y) {
            if (uniformNormal)
                Gfx_NormalUniformRow(
                    p.isa, pixel,
                    p.target + static_cast<size_t>(y) * p.targetPitch + static_cast<size_t>(x0) * 4, n);
            else
                EmitRow(p, sc, y, x0, n, row, nullptr, nullptr, depth);
        }
        return;
    }
    const GfxSamplerSetup& s = p.sampler;
    const GfxMipLevel& base = s.texture->Level(0);
    const int64_t u0 = Gfx_TexelFixed(rc.u0, base.width), u1 = Gfx_TexelFixed(rc.u1, base.width);
    const int64_t v0 = Gfx_TexelFixed(rc.v0, base.height), v1 = Gfx_TexelFixed(rc.v1, base.height);
    uint32_t mip = 0;
    if (s.texture->LevelCount() > 1) { // the footprint matters only where there are levels to choose
        const double dudx =
            static_cast<double>(static_cast<i128>(u1 - u0) * kSpanSub) / static_cast<double>(rc.x1 - rc.x0);
        const double dvdy =
            static_cast<double>(static_cast<i128>(v1 - v0) * kSpanSub) / static_cast<double>(rc.y1 - rc.y0);
        mip = Gfx_SelectMip(s, dudx / 65536.0, 0.0, 0.0, dvdy / 65536.0);
    }
    const GfxMipLevel& level = s.texture->Level(mip);

    // Column table: the texel (and for linear filtering the next one and the
    // weight) of every covered column.
    PositionTable(rc.x0, rc.x1, u0, u1, x0, x1, sc.col0);
    bool weighted = false;
    if (s.linear) {
        for (size_t i = 0; i < n; ++i) {
            const int64_t pos = (sc.col0[i] >> mip) - 32768;
            sc.colWeight[i] = static_cast<uint8_t>((pos >> 8) & 0xFF);
            weighted |= sc.colWeight[i] != 0;
            sc.col0[i] = pos >> 16;
        }
    } else {
        for (size_t i = 0; i < n; ++i)
            sc.col0[i] = (sc.col0[i] >> mip) >> 16;
    }
    // The table runs one way, so its ends say whether any column (or the
    // next column of a linear pair) lies off the texture and needs addressing.
    const int64_t width = level.width;
    const int64_t lo = std::min(sc.col0[0], sc.col0[n - 1]);
    const int64_t hi = std::max(sc.col0[0], sc.col0[n - 1]) + (weighted ? 1 : 0);
    const bool inside = lo >= 0 && hi < width;
    if (inside && !s.linear && mip == 0 && SmallTintedBlock(p, sc, rc, level, colour, x0, x1, y0, y1, v0, v1))
        return;
    // Whether any column reads the border (addressing gives -1 for it).
    bool border = false;
    if (!inside) {
        for (size_t i = 0; i < n; ++i) {
            const int64_t raw = sc.col0[i];
            sc.col0[i] = Gfx_AddressTexel(raw, level.width, s.addressU);
            // Columns of weight 0 never take their second texel's bytes.
            sc.col1[i] = weighted ? Gfx_AddressTexel(raw + 1, level.width, s.addressU) : sc.col0[i];
            border |= sc.col0[i] < 0 || sc.col1[i] < 0;
        }
    } else {
        for (size_t i = 0; i < n; ++i)
            sc.col1[i] = sc.col0[i] + (weighted ? 1 : 0);
    }
    bool straight = !weighted && !border;
    for (size_t i = 1; i < n && straight; ++i)
        straight = sc.col0[i] == sc.col0[0] + static_cast<int64_t>(i);
    // Whole texels repeated or out of order (a nearest stretch) are
    // gathered by their columns, and taken straight from the texel row
    // when each comes twice in order (the stretch to twice the size).
    bool doubled = false;
    if (!weighted && !border && !straight) {
        doubled = true;
        for (size_t i = 0; i < n; ++i) {
            sc.columns[i] = static_cast<uint32_t>(sc.col0[i]);
            doubled &= sc.col0[i] == sc.col0[0] + static_cast<int64_t>(i / 2);
        }
    }
    // Filtered rows take two passes (GfxKernels.h) when no column reads the
    // border and the texels they span are not many more than the pixels
    // (a stretch, not a shrink): the columns' texel pairs and weights once,
    // then per row the two texel rows mixed and the columns weighed.
    int64_t spanFirst = 0;
    size_t span = 0;
    bool twoPass = false;
    if (s.linear && !border) {
        int64_t spanLast = sc.col0[0];
        spanFirst = sc.col0[0];
        for (size_t i = 0; i < n; ++i) {
            spanFirst = std::min({spanFirst, sc.col0[i], sc.col1[i]});
            spanLast = std::max({spanLast, sc.col0[i], sc.col1[i]});
        }
        span = static_cast<size_t>(spanLast - spanFirst + 1);
        twoPass = span <= 2 * n + 2;
    }
    GfxDoubledRun doubledRun;
    if (twoPass) {
        for (size_t i = 0; i < n; ++i) {
            sc.first[i] = static_cast<uint32_t>(sc.col0[i] - spanFirst);
            sc.second[i] = static_cast<uint32_t>(sc.col1[i] - spanFirst);
            sc.pairs[i] = (256u - sc.colWeight[i]) | static_cast<uint32_t>(sc.colWeight[i]) << 16;
        }
        doubledRun = Gfx_FindDoubledRun(sc.first, sc.second, sc.pairs, n);
    }

    const size_t rows = static_cast<size_t>(y1 - y0);
    int64_t* rowPos = sc.rowPos;
    PositionTable(rc.y0, rc.y1, v0, v1, y0, y1, rowPos);
    auto texel = [&](int64_t x, int64_t y) {
        if (x < 0 || y < 0) return s.border;
        uint32_t t;
        std::memcpy(&t, &level.texels[static_cast<size_t>(y) * level.rowPitch + static_cast<size_t>(x) * 4], 4);
        return t;
    };
    const bool direct = !p.depth && !p.fog && colour == 0xFFFFFFFFu && p.sourceBgra == p.targetBgra &&
                        p.blend.kind != GfxBlendKind::Keep;
    // Drawing from another texture, a finished row can be reused by the
    // rows below that read the same texels (a stretched sprite's, a fill
    // from a one-texel texture), and the usual sprite's replacing rows are
    // made where they belong instead of being copied there.
    const bool reuse = p.target != level.texels.data();
    const bool inPlace = direct && reuse && p.blend.kind == GfxBlendKind::Replace;
    // Replacing rows that only change byte order on their way (a frame
    // made into a window's buffer) are made where they belong and swapped
    // there.
    const bool swapInPlace = !p.depth && !p.fog && colour == 0xFFFFFFFFu && p.sourceBgra != p.targetBgra && reuse &&
                             p.blend.kind == GfxBlendKind::Replace;
    // As for columns: rows inside the texture need no addressing.
    const int64_t height = level.height;
    const int64_t half = s.linear ? 32768 : 0;
    const int64_t firstRow = ((std::min(rowPos[0], rowPos[rows - 1]) >> mip) - half) >> 16;
    const int64_t lastRow = (((std::max(rowPos[0], rowPos[rows - 1]) >> mip) - half) >> 16) + (s.linear ? 1 : 0);
    const bool rowsInside = firstRow >= 0 && lastRow < height;
    // A small rectangle whose rows are tinted or reordered on their way
    // (a particle's) makes all its rows one after another first and tints
    // them in one pass: the same bytes, one kernel call instead of one a row
    // (not when it draws into the texels it reads, where each row must see
    // the rows written before it).
    // So does a narrow blended one drawn straight from its texels (a strip
    // of a sprite two pixels wide, many of them side by side): its rows are
    // shorter than one vector, and each would pay a kernel call and a
    // padded tail for a few pixels.
    const bool narrow = direct && n < kNarrowRow && rows > 1 && n * rows <= kSmallBlock &&
                        p.blend.kind != GfxBlendKind::Replace;
    const bool block = (!direct || narrow) && !swapInPlace && !p.fog && n * rows <= kMaxRow &&
                       p.target != level.texels.data();
    // Where the row last made came from: a row reading the same texel rows
    // with the same weight comes out the same.
    int64_t lastTy0 = 0, lastTy1 = 0;
    uint32_t lastFv = 0;
    const uint8_t* last = nullptr;
    // Rows reused under the usual blend are blended as one colour when
    // every pixel of them is the same (a fill from a one-colour texture).
    // Whether the last row is one colour is looked at only when a row
    // reuses it (rows read in order from a sprite never do).
    const bool uniformRows = reuse && p.blend.kind == GfxBlendKind::Normal && !p.depth;
    bool lastUniform = false, lastUniformKnown = false;
    uint32_t lastPixel = 0;
    // Texels all alike, read without a border, make every row the same
    // whatever texels and weights it reads.
    const bool sameEveryRow =
        reuse && s.addressU != GfxAddress::Border && s.addressV != GfxAddress::Border && UniformLevel(level);
    // A block of whole texels in order from rows inside the level (a strip
    // of a sprite drawn at its size) is its texel rows put one after
    // another: the loop below would make each row so, one at a time.
    const bool gathered = block && !s.linear && straight && rowsInside;
    if (gathered) {
        const uint8_t* from = &level.texels[static_cast<size_t>(sc.col0[0]) * 4];
        for (size_t j = 0; j < rows; ++j)
            CopyPixels(sc.src + 4 * n * j, from + static_cast<size_t>((rowPos[j] >> mip) >> 16) * level.rowPitch, n);
    }
    for (size_t j = 0; j < (gathered ? 0 : rows); ++j) {
        int64_t pos = rowPos[j] >> mip;
        if (s.linear) pos -= 32768;
        const uint32_t fv = s.linear ? static_cast<uint32_t>((pos >> 8) & 0xFF) : 0;
        const int64_t ty0 = rowsInside ? pos >> 16 : Gfx_AddressTexel(pos >> 16, level.height, s.addressV);
        const int64_t ty1 = !s.linear ? -1
                            : rowsInside ? (pos >> 16) + 1
                                         : Gfx_AddressTexel((pos >> 16) + 1, level.height, s.addressV);
        const int64_t y = y0 + static_cast<int64_t>(j);
        uint8_t* to = p.target + static_cast<size_t>(y) * p.targetPitch + static_cast<size_t>(x0) * 4;
        if (reuse && last && (sameEveryRow || (ty0 == lastTy0 && ty1 == lastTy1 && fv == lastFv))) {
            if (!lastUniformKnown) {
                lastUniform = uniformRows && Uniform(last, n, lastPixel);
                lastUniformKnown = true;
            }
            if (lastUniform)
                Gfx_NormalUniformRow(p.isa, lastPixel, to, n);
            else if (swapInPlace && p.targetStreamed && doubled && !weighted && fv == 0 && !border && ty0 >= 0)
                // The row streamed past the cache is made again from its
                // texels rather than read back from there.
                Gfx_DoubleTexelsSwappedStreamed(
                    p.isa, &level.texels[static_cast<size_t>(ty0) * level.rowPitch + 4 * static_cast<size_t>(sc.col0[0])],
                    to, n);
            else if (direct || swapInPlace)
                p.blend.Run(last, to, n);
            else
                EmitRow(p, sc, y, x0, n, last, nullptr, nullptr, depth);
            continue;
        }
        // Rows made in place are written into the target at once.
        uint8_t* made = inPlace || swapInPlace ? to : block ? sc.src + 4 * n * j : sc.src;
        const uint8_t* row;
        // A doubled row made in place is swapped as it is doubled.
        bool swapped = false;
        if (!weighted && fv == 0) {
            if (straight && ty0 >= 0) {
                // Whole texels in order: read the texture row in place.
                row = &level.texels[static_cast<size_t>(ty0) * level.rowPitch + static_cast<size_t>(sc.col0[0]) * 4];
            } else if (!border && ty0 >= 0) {
                const uint8_t* from = &level.texels[static_cast<size_t>(ty0) * level.rowPitch];
                if (doubled && swapInPlace && p.targetStreamed) {
                    Gfx_DoubleTexelsSwappedStreamed(p.isa, from + 4 * static_cast<size_t>(sc.col0[0]), made, n);
                    swapped = true;
                } else if (doubled && swapInPlace) {
                    Gfx_DoubleTexelsSwapped(p.isa, from + 4 * static_cast<size_t>(sc.col0[0]), made, n);
                    swapped = true;
                } else if (doubled)
                    Gfx_DoubleTexels(p.isa, from + 4 * static_cast<size_t>(sc.col0[0]), made, n);
                else
                    Gfx_GatherTexels(p.isa, from, sc.columns, made, n);
                row = made;
            } else {
                for (size_t i = 0; i < n; ++i) {
                    const uint32_t t = texel(sc.col0[i], ty0);
                    std::memcpy(made + 4 * i, &t, 4);
                }
                row = made;
            }
        } else if (twoPass && ty0 >= 0 && ty1 >= 0) {
            const size_t at = static_cast<size_t>(spanFirst) * 4;
            Gfx_MixTexelRows(p.isa, &level.texels[static_cast<size_t>(ty0) * level.rowPitch + at],
                             &level.texels[static_cast<size_t>(ty1) * level.rowPitch + at], fv, sc.mixed, span);
            Gfx_StretchMixedRowPlanned(p.isa, sc.mixed, sc.first, sc.second, sc.pairs, doubledRun, made, n);
            row = made;
        } else {
            for (size_t i = 0; i < n; ++i) {
                const uint32_t fu = sc.colWeight[i];
                const uint32_t t00 = texel(sc.col0[i], ty0), t10 = texel(sc.col1[i], ty0);
                const uint32_t t01 = texel(sc.col0[i], ty1), t11 = texel(sc.col1[i], ty1);
                uint32_t out = 0;
                for (int c = 0; c < 32; c += 8) {
                    const uint32_t top = ((t00 >> c) & 0xFFu) * (256 - fu) + ((t10 >> c) & 0xFFu) * fu;
                    const uint32_t bottom = ((t01 >> c) & 0xFFu) * (256 - fu) + ((t11 >> c) & 0xFFu) * fu;
                    out |= ((top * (256 - fv) + bottom * fv + 32768) >> 16) << c;
                }
                std::memcpy(made + 4 * i, &out, 4);
            }
            row = made;
        }
        if (block) {
            if (row != made) CopyPixels(made, row, n);
            continue;
        }
        if (swapInPlace) {
            if (!swapped) Gfx_SwapRedBlueRow(p.isa, row, to, n);
            last = to;
            lastTy0 = ty0, lastTy1 = ty1, lastFv = fv;
            lastUniformKnown = false;
            continue;
        }
        if (direct) {
            // The usual sprite: nothing between the texels and the blend.
            if (row != to) p.blend.Run(row, to, n);
            last = row;
            lastTy0 = ty0, lastTy1 = ty1, lastFv = fv;
            lastUniformKnown = false;
            continue;
        }
        if (p.fog) {
            // As the triangles do it: modulated, then fogged, then brought
            // into the target's order.
            if (row != sc.src) std::memcpy(sc.src, row, n * 4);
            if (colour != 0xFFFFFFFFu) Gfx_ModulateRow(p.isa, sc.src, n, colour);
            FogRowConstant(sc.src, n, p.fogColour, rc.fog);
            row = FinishRow(p, sc, sc.src, n, 0xFFFFFFFFu);
        } else {
            row = FinishRow(p, sc, row, n, colour);
        }
        EmitRow(p, sc, y, x0, n, row, nullptr, nullptr, depth);
        // The finished row stays where it is (the scratch row, or texels
        // of the source) until a row reading other texels is made.
        last = row;
        lastTy0 = ty0, lastTy1 = ty1, lastFv = fv;
        lastUniformKnown = false;
    }
    if (block) {
        const uint8_t* all = FinishRow(p, sc, sc.src, n * rows, colour);
        if (!p.depth && p.blend.kind != GfxBlendKind::Keep && rows > 1 && n * rows <= kSmallBlock) {
            BlendBlockUnder(p, sc, all, x0, y0, n, rows);
            return;
        }
        for (size_t j = 0; j < rows; ++j)
            EmitRow(p, sc, y0 + static_cast<int64_t>(j), x0, n, all + 4 * n * j, nullptr, nullptr, depth);
    }
}
