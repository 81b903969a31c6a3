// The integer sampler: texture coordinates as 16.16 texel-space positions,
// wrap, mirror, clamp and border addressing, point sampling and linear
// filtering with 8-bit weights, and the choice of mip level.
// What must stay true: a position names its texel exactly (the floor of
// the position), so a sprite drawn at 1:1 with linear filtering reads
// whole texels with zero weights and takes the same bytes as point
// sampling; the general path and the integer path sample through the same
// functions.
#include "platform/Graphics/GfxDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

namespace {

// In 16.16 this is 2^24 whole texels. Gfx_TexelFixed saturates here, which keeps its conversion to
// int64 in range and leaves room for the half-texel steps and texel offsets applied later.
constexpr int64_t kTexelLimit = int64_t{1} << 40;

// Does no bounds check: x and y must already be addressed into the level. With a rowPitch of 256,
// texel (3, 2) starts at byte 2 * 256 + 3 * 4 = 524. The memcpy avoids any demand on the alignment
// of the byte storage.
uint32_t ReadTexel(const GfxMipLevel& level, int64_t x, int64_t y) {
    uint32_t t;
    std::memcpy(&t, &level.texels[static_cast<size_t>(y) * level.rowPitch + static_cast<size_t>(x) * 4], 4);
    return t;
}

// Addresses the axes independently, so U may use Border while V wraps. A negative index comes back
// from Gfx_AddressTexel only in Border mode, and one such axis is enough to give the border
// colour.
uint32_t Fetch(const GfxSamplerSetup& s, const GfxMipLevel& level, int64_t iu, int64_t iv) {
    const int64_t x = Gfx_AddressTexel(iu, level.width, s.addressU);
    const int64_t y = Gfx_AddressTexel(iv, level.height, s.addressV);
    if (x < 0 || y < 0) return s.border;
    return ReadTexel(level, x, y);
}

// The float texel index of the general addressing, for coordinates whose
// product with the size lies beyond the range of int.
int WideAddress(float product, uint32_t size, GfxAddress mode) {
    const float scaled = std::floor(product);
    // An infinite or NaN product has no texel, so it takes index 0 in every mode, Border included,
    // before the conversions below could see it.
    if (!std::isfinite(scaled)) return 0;
    const double d = static_cast<double>(scaled), dn = static_cast<double>(size);
    switch (mode) {
    case GfxAddress::Wrap:
        // Dividing and flooring in double keeps the remainder in 0..size-1 for negative positions
        // too, where a truncated quotient would leave it negative.
        return static_cast<int>(d - std::floor(d / dn) * dn);
    case GfxAddress::Mirror: {
        const double m = d - std::floor(d / (2.0 * dn)) * 2.0 * dn;
        return static_cast<int>(m < dn ? m : 2.0 * dn - 1.0 - m);
    }
    case GfxAddress::Border:
        // Gfx_TexelIndex sends finite products here only from 2^30 texels outwards, so the
        // position counts as outside without a look at the size.
        return -1;
    case GfxAddress::Clamp:
        break;
    }
    return d < 0.0 ? 0 : static_cast<int>(size) - 1;
}

} // namespace

// Maps any texel index to 0..size-1, or to -1 for a Border index outside the level. The size must
// not be zero, as the remainders divide by it.
int64_t Gfx_AddressTexel(int64_t i, uint32_t size, GfxAddress mode) {
    const int64_t n = size;
    switch (mode) {
    case GfxAddress::Wrap:
        // For a power of two the mask is the floored remainder, negatives included: with size 8,
        // -1 & 7 = 7.
        if ((n & (n - 1)) == 0) return i & (n - 1);
        // The % operator keeps the sign of its left side, hence the added n and second remainder:
        // with size 6, -1 gives -1, then 5, and stays 5.
        return ((i % n) + n) % n;
    case GfxAddress::Mirror: {
        // The pattern repeats every 2n texels and shows the edge texel twice. With size 4, index 5
        // gives m = 5 and texel 8 - 1 - 5 = 2; index -1 gives m = 7 and texel 0.
        const int64_t m = ((i % (2 * n)) + 2 * n) % (2 * n);
        return m < n ? m : 2 * n - 1 - m;
    }
    case GfxAddress::Border:
        return i < 0 || i >= n ? -1 : i;
    case GfxAddress::Clamp:
        break;
    }
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

int Gfx_TexelIndex(float coord, uint32_t size, GfxAddress mode) {
    const float product = coord * static_cast<float>(size);
    // Written as a negated range test so that NaN, which fails both comparisons, also goes to
    // WideAddress instead of reaching the int conversion.
    if (!(product > -1073741824.0f && product < 1073741824.0f)) return WideAddress(product, size, mode);
    int s = static_cast<int>(product); // floor, without a library call
    // The conversion truncates towards zero, so a negative fraction needs one step down: -2.5
    // becomes -2, then -3.
    if (static_cast<float>(s) > product) --s;
    return static_cast<int>(Gfx_AddressTexel(s, size, mode));
}

int64_t Gfx_TexelFixed(float coord, uint32_t size) {
    // The 0.5 is half of 1/65536 of a texel, not half a texel: it rounds to the nearest
    // fixed-point step. A position of 2.999999 gives 196607.93, then 196608.43, whose floor is
    // exactly 3 << 16, so a tiny float error does not select the texel before.
    const double d = static_cast<double>(coord) * static_cast<double>(size) * 65536.0 + 0.5;
    if (!(d == d)) return 0; // NaN
    // Beyond the limits the floor lies beyond them too; within them the
    // floor is taken by conversion, without a library call.
    if (d >= static_cast<double>(kTexelLimit)) return kTexelLimit;
    if (d <= -static_cast<double>(kTexelLimit)) return -kTexelLimit;
    const int64_t i = static_cast<int64_t>(d);
    return static_cast<double>(i) > d ? i - 1 : i;
}

// Turns a unit's texture and sampler description into the flat form the sampling functions read.
// The reset comes first because the border colour is built by OR-ing bytes into it, and because an
// unsupported or empty texture leaves out.texture as the reset made it.
void Gfx_SetupSampler(const GfxTextureUnit& unit, GfxSamplerSetup& out) {
    out = GfxSamplerSetup();
    const CGfxTexture2D* t = unit.texture;
    const GfxFormat format = t ? t->GetDesc().format : GfxFormat::Unknown;
    // Red-only texels are kept as R8G8B8A8 ones (GfxTypes.h).
    if ((format == GfxFormat::R8G8B8A8_UNorm || format == GfxFormat::B8G8R8A8_UNorm || Gfx_IsRedOnly(format)) &&
        t->LevelCount() > 0) {
        out.texture = t;
        out.bgra = format == GfxFormat::B8G8R8A8_UNorm;
    }
    const GfxSamplerDesc& d = unit.sampler;
    // This single filter flag serves Gfx_SampleTexel and Gfx_SampleQuad, which do not tell
    // minifying from magnifying. The level-of-detail functions use minLinear and magLinear below
    // instead.
    out.linear = d.filter != GfxFilter::Point;
    out.mipmaps = d.mipmaps;
    out.addressU = d.addressU;
    out.addressV = d.addressV;
    // Gives the byte that holds red, green, blue and alpha in turn; for BGRA, red sits in byte 2.
    // The border is packed in the texture's own order so that it can be blended with raw texels
    // and reordered once at the end.
    const int order[4] = {out.bgra ? 2 : 0, 1, out.bgra ? 0 : 2, 3};
    for (int c = 0; c < 4; ++c)
        out.border |= Gfx_UnitToByte(d.borderColour[c]) << (8 * order[c]);
    const bool anisotropic = d.filter == GfxFilter::Anisotropic;
    out.minLinear = anisotropic || (d.filter == GfxFilter::Linear && d.minFilter != GfxFilter::Point);
    out.magLinear = anisotropic || (d.filter == GfxFilter::Linear && d.magFilter != GfxFilter::Point);
    out.mipLinear = anisotropic || d.mipmaps;
    out.comparison = d.comparison;
    out.lodBias = d.mipLodBias;
    out.minLod = d.minLod;
    out.maxLod = d.maxLod;
    // Set when the level of detail cannot change the result: a single level, and the same filter
    // for minifying, magnifying and the plain path. A sampler with a linear magnifier and a point
    // minifier clears it even with one level, since the choice of filter still depends on the
    // level of detail.
    out.levelZero = !out.texture || (out.texture->LevelCount() == 1 && out.minLinear == out.magLinear &&
                                     out.linear == out.minLinear);
}

// The derivatives are taken as level-0 texels, since no size is applied to them here; Lambdas, by
// contrast, scales its own by the texture size.
uint32_t Gfx_SelectMip(const GfxSamplerSetup& s, double dudx, double dvdx, double dudy, double dvdy) {
    if (!s.texture || s.texture->LevelCount() <= 1) return 0;
    const double rho = std::max(std::sqrt(dudx * dudx + dvdx * dvdx), std::sqrt(dudy * dudy + dvdy * dvdy));
    // A zero, infinite or NaN footprint reads level 0, so the logarithm below gets a positive
    // finite value.
    if (!(rho > 0.0) || !std::isfinite(rho)) return 0;
    double lod = std::log2(rho) + static_cast<double>(s.lodBias);
    lod = std::min(lod, static_cast<double>(s.maxLod));
    // Applied after the upper limit, so minLod wins if the two limits cross. ClampLod applies them
    // the other way round.
    lod = std::max(lod, static_cast<double>(s.minLod));
    if (!(lod > 0.0)) return 0; // magnified
    // Rounds to the nearest level. With no bias, a footprint of 3 texels gives log2(3) = 1.585,
    // then floor(2.085), so level 2, capped at the last one.
    const double level = std::floor(lod + 0.5);
    const double last = static_cast<double>(s.texture->LevelCount() - 1);
    return static_cast<uint32_t>(std::min(level, last));
}

namespace {

// The four texels around a position weighed by its 8-bit fractions.
inline uint32_t BlendFour(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fu, uint32_t fv) {
    uint32_t out = 0;
    for (int c = 0; c < 32; c += 8) {
        // Each pair of weights sums to 256, so a row is at most 255 * 256, and the second pass
        // with its rounding term stays within 32 bits.
        const uint32_t top = ((t00 >> c) & 0xFFu) * (256 - fu) + ((t10 >> c) & 0xFFu) * fu;
        const uint32_t bottom = ((t01 >> c) & 0xFFu) * (256 - fu) + ((t11 >> c) & 0xFFu) * fu;
        // The 32768 rounds to nearest. Bytes 0 and 255 with fu = 128 and fv = 0 give top = 32640,
        // then 8355840 + 32768 = 8388608, which shifts down to 128.
        out |= ((top * (256 - fv) + bottom * fv + 32768) >> 16) << c;
    }
    return out;
}

// The texel of a level at a position in that level's 16.16 texels, point
// sampled or filtered.
[[gnu::always_inline]] inline uint32_t SampleLevel(const GfxSamplerSetup& s, const GfxMipLevel& level, bool linear, int64_t u,
                                                 int64_t v) {
    // The right shift floors negative positions as well, so -0.25 lies in texel -1 and is left for
    // the address mode to place.
    if (!linear) return Fetch(s, level, u >> 16, v >> 16);
    // Texel centres lie at +0.5: step back half a texel and weigh the four
    // texels around the position by its 8-bit fractions.
    const int64_t pu = u - 32768, pv = v - 32768;
    // Position 1.25 is 81920; half a texel back gives 49152, so iu = 0 and fu = 192. Texel 0 then
    // weighs 64/256 and texel 1 weighs 192/256.
    const int64_t iu = pu >> 16, iv = pv >> 16;
    const uint32_t fu = static_cast<uint32_t>(pu >> 8) & 0xFFu, fv = static_cast<uint32_t>(pv >> 8) & 0xFFu;
    // Each axis addressed once: the texels are the four crossings.
    const int64_t x0 = Gfx_AddressTexel(iu, level.width, s.addressU);
    const int64_t y0 = Gfx_AddressTexel(iv, level.height, s.addressV);
    auto at = [&](int64_t x, int64_t y) { return x < 0 || y < 0 ? s.border : ReadTexel(level, x, y); };
    const uint32_t t00 = at(x0, y0);
    // At zero fractions the other three texels would have weight 0, so leaving early gives the
    // same bytes and saves their reads.
    if (fu == 0 && fv == 0) return t00;
    // The neighbour is addressed in its own right instead of taken as x0 + 1, so it follows the
    // mode across an edge: wrapping at size 8, texel 7 blends with texel 0.
    const int64_t x1 = Gfx_AddressTexel(iu + 1, level.width, s.addressU);
    const int64_t y1 = Gfx_AddressTexel(iv + 1, level.height, s.addressV);
    return BlendFour(t00, at(x1, y0), at(x0, y1), at(x1, y1), fu, fv);
}

} // namespace

// Positions arrive in level-0 texels and are halved once per level: 100.0 at mip 2 becomes 25.0.
// The mip must be an existing level, as it is not limited here.
uint32_t Gfx_SampleTexel(const GfxSamplerSetup& s, uint32_t mip, int64_t u, int64_t v) {
    if (!s.texture) return 0;
    return SampleLevel(s, s.texture->Level(mip), s.linear, u >> mip, v >> mip);
}

namespace {

// byte / 255 for every byte, as the division gives it.
struct ByteUnits {
    // Filled by real divisions because multiplying by a rounded 1/255 can differ in the last bit,
    // and UnitsOfTexels, which divides, must agree with this table.
    float value[256];
    ByteUnits() {
        for (int i = 0; i < 256; ++i)
            value[i] = static_cast<float>(i) / 255.0f;
    }
};
const ByteUnits kByteUnits;

} // namespace

// Stores the setup in the unit itself. Gfx_SampleUnit then uses it without comparing it to the
// texture or sampler, so a change to either needs another call here.
void Gfx_ResolveUnit(GfxTextureUnit& unit) {
    Gfx_SetupSampler(unit, unit.setup);
    unit.resolved = true;
}

// Samples level 0 with the plain filter flag. Without a texture all four components are 0, alpha
// included.
void Gfx_SampleSetup(const GfxSamplerSetup& s, float u, float v, float out[4]) {
    if (!s.texture) {
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        return;
    }
    const GfxMipLevel& level = s.texture->Level(0);
    const uint32_t t = Gfx_SampleTexel(s, 0, Gfx_TexelFixed(u, level.width), Gfx_TexelFixed(v, level.height));
    const int order[4] = {s.bgra ? 2 : 0, 1, s.bgra ? 0 : 2, 3};
    for (int c = 0; c < 4; ++c)
        out[c] = kByteUnits.value[(t >> (8 * order[c])) & 0xFFu];
}

namespace {

// Gfx_TexelFixed of four coordinates at once, when every one of them lies
// within the range of int32 (false otherwise, and for NaN): the same exact
// double arithmetic, its floor taken by truncation and a step down.
bool TexelFixedQuad(const float coord[4], uint32_t size, __m128i& out) {
    const __m128 c = _mm_loadu_ps(coord);
    const __m128d scale = _mm_set1_pd(static_cast<double>(size)), fixed = _mm_set1_pd(65536.0);
    const __m128d half = _mm_set1_pd(0.5);
    // The products and the sum follow the order of Gfx_TexelFixed; another order could round
    // differently and break the match with the one-texel path.
    const __m128d lo = _mm_add_pd(_mm_mul_pd(_mm_mul_pd(_mm_cvtps_pd(c), scale), fixed), half);
    const __m128d hi =
        _mm_add_pd(_mm_mul_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(c, c)), scale), fixed), half);
    const __m128d top = _mm_set1_pd(2147483647.0), bottom = _mm_set1_pd(-2147483648.0);
    const int inside = _mm_movemask_pd(_mm_and_pd(_mm_cmplt_pd(lo, top), _mm_cmpge_pd(lo, bottom))) &
                       _mm_movemask_pd(_mm_and_pd(_mm_cmplt_pd(hi, top), _mm_cmpge_pd(hi, bottom)));
    // Each mask has one bit per double, so 3 means that both halves passed. NaN fails the
    // comparisons and ends here too.
    if (inside != 3) return false;
    const __m128i tlo = _mm_cvttpd_epi32(lo), thi = _mm_cvttpd_epi32(hi);
    // Truncation rounds negative values up: one less where it did.
    const __m128i downLo = _mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(tlo), lo));
    const __m128i downHi = _mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(thi), hi));
    const __m128i t = _mm_unpacklo_epi64(tlo, thi);
    // Keeps the low 32 bits of each 64-bit comparison mask, which read as 0 or -1, so adding them
    // steps down where needed: -2.5 truncates to -2, the mask is -1, and the sum is -3.
    const __m128i down = _mm_castps_si128(
        _mm_shuffle_ps(_mm_castsi128_ps(downLo), _mm_castsi128_ps(downHi), _MM_SHUFFLE(2, 0, 2, 0)));
    out = _mm_add_epi32(t, down);
    return true;
}

// Four texels' bytes as units, component-major, into the lanes of the
// mask: byte / 255 as the division gives it (correctly rounded, so the same
// as the table of the one-texel form).
void UnitsOfTexels(const GfxSamplerSetup& s, __m128i all, unsigned mask, float out[4][4]) {
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128 unit = _mm_set1_ps(255.0f);
    const int shift[4] = {s.bgra ? 16 : 0, 8, s.bgra ? 0 : 16, 24};
    for (int c = 0; c < 4; ++c) {
        const __m128i bytes = _mm_and_si128(_mm_srl_epi32(all, _mm_cvtsi32_si128(shift[c])), byteMask);
        const __m128 values = _mm_div_ps(_mm_cvtepi32_ps(bytes), unit);
        // A full mask can store the whole row at once. Otherwise the values pass through a buffer,
        // so that lanes outside the mask keep what the caller had in out.
        if (mask == 0xF) {
            _mm_storeu_ps(out[c], values);
        } else {
            alignas(16) float lanes[4];
            _mm_store_ps(lanes, values);
            for (int lane = 0; lane < 4; ++lane)
                if (mask & (1u << lane)) out[c][lane] = lanes[lane];
        }
    }
}

} // namespace

// Tries the cheapest route first: four point samples inside the level together, then single lanes
// read straight, then Gfx_SampleTexel for lanes that need addressing. The routes must give
// identical bytes, so a change to the filter in SampleLevel has to be made here as well.
void Gfx_SampleQuad(const GfxSamplerSetup& s, const float u[4], const float v[4], unsigned mask, float out[4][4]) {
    if (!s.texture) {
        for (int c = 0; c < 4; ++c)
            for (int lane = 0; lane < 4; ++lane)
                if (mask & (1u << lane)) out[c][lane] = 0.0f;
        return;
    }
    const GfxMipLevel& level = s.texture->Level(0);
    const int64_t width = level.width, height = level.height;
    const uint8_t* const texels = level.texels.data();
    const size_t pitch = level.rowPitch;
    alignas(16) int64_t fu[4], fv[4];
    __m128i qu, qv;
    // If either conversion fails, qu or qv may be unset, so both are read only when quad is true.
    const bool quad = TexelFixedQuad(u, level.width, qu) && TexelFixedQuad(v, level.height, qv);
    if (quad && !s.linear) {
        // Four point samples all inside the level: read where they land
        // (lanes outside the mask too, which lie inside as well).
        const __m128i x = _mm_srai_epi32(qu, 16), y = _mm_srai_epi32(qv, 16);
        const __m128i none = _mm_set1_epi32(-1);
        const __m128i inside = _mm_and_si128(
            _mm_and_si128(_mm_cmpgt_epi32(x, none), _mm_cmplt_epi32(x, _mm_set1_epi32(static_cast<int32_t>(width)))),
            _mm_and_si128(_mm_cmpgt_epi32(y, none), _mm_cmplt_epi32(y, _mm_set1_epi32(static_cast<int32_t>(height)))));
        // Inside the level every address mode returns the index unchanged, so addressing can be
        // skipped. One lane outside, even one not in the mask, sends the whole quad to the loop
        // below.
        if (_mm_movemask_epi8(inside) == 0xFFFF) {
            alignas(16) int32_t xs[4], ys[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(xs), x);
            _mm_store_si128(reinterpret_cast<__m128i*>(ys), y);
            uint32_t t[4];
            for (int lane = 0; lane < 4; ++lane)
                std::memcpy(&t[lane], texels + static_cast<size_t>(ys[lane]) * pitch + static_cast<size_t>(xs[lane]) * 4,
                            4);
            UnitsOfTexels(s, _mm_setr_epi32(static_cast<int32_t>(t[0]), static_cast<int32_t>(t[1]),
                                            static_cast<int32_t>(t[2]), static_cast<int32_t>(t[3])),
                          mask, out);
            return;
        }
    }
    if (quad) {
        alignas(16) int32_t a[4], b[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(a), qu);
        _mm_store_si128(reinterpret_cast<__m128i*>(b), qv);
        for (int lane = 0; lane < 4; ++lane)
            fu[lane] = a[lane], fv[lane] = b[lane];
    } else {
        for (int lane = 0; lane < 4; ++lane) {
            fu[lane] = Gfx_TexelFixed(u[lane], level.width);
            fv[lane] = Gfx_TexelFixed(v[lane], level.height);
        }
    }
    // Lanes outside the mask stay 0 here; UnitsOfTexels converts them with the rest but does not
    // store them.
    alignas(16) uint32_t texel[4] = {0, 0, 0, 0};
    for (int lane = 0; lane < 4; ++lane) {
        if (!(mask & (1u << lane))) continue;
        uint32_t& t = texel[lane];
        if (!s.linear) {
            const int64_t x = fu[lane] >> 16, y = fv[lane] >> 16;
            if (x >= 0 && x < width && y >= 0 && y < height)
                t = ReadTexel(level, x, y);
            else
                t = Gfx_SampleTexel(s, 0, fu[lane], fv[lane]);
            continue;
        }
        // As Gfx_SampleTexel: half a texel back, four texels weighed by the
        // 8-bit fractions, read straight when all four lie inside.
        const int64_t pu = fu[lane] - 32768, pv = fv[lane] - 32768;
        const int64_t x = pu >> 16, y = pv >> 16;
        // The neighbours at x + 1 and y + 1 are read directly below, so they must exist too. A
        // lane in the last column or row goes the general way, which wraps, clamps or takes the
        // border.
        if (!(x >= 0 && x + 1 < width && y >= 0 && y + 1 < height)) {
            t = Gfx_SampleTexel(s, 0, fu[lane], fv[lane]);
            continue;
        }
        const uint32_t wu = static_cast<uint32_t>(pu >> 8) & 0xFFu, wv = static_cast<uint32_t>(pv >> 8) & 0xFFu;
        const uint8_t* p = texels + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4;
        uint32_t t00, t10, t01, t11;
        std::memcpy(&t00, p, 4);
        if (wu == 0 && wv == 0) {
            t = t00;
            continue;
        }
        std::memcpy(&t10, p + 4, 4);
        std::memcpy(&t01, p + pitch, 4);
        std::memcpy(&t11, p + pitch + 4, 4);
        t = BlendFour(t00, t10, t01, t11, wu, wv);
    }
    UnitsOfTexels(s, _mm_load_si128(reinterpret_cast<const __m128i*>(texel)), mask, out);
}

// An unresolved unit is set up afresh on every call and left unchanged; calling Gfx_ResolveUnit
// beforehand avoids that cost.
void Gfx_SampleUnit(const GfxTextureUnit& unit, float u, float v, float out[4]) {
    if (unit.resolved) return Gfx_SampleSetup(unit.setup, u, v, out);
    GfxSamplerSetup s;
    Gfx_SetupSampler(unit, s);
    Gfx_SampleSetup(s, u, v, out);
}

// ---- the compiled shaders' sampling: levels of detail, comparison, gather ----

namespace {

double Square(double x) {
    return x * x;
}

// Each lane's level of detail before the sampler's clamps: log2 of the
// longer side of its footprint in level-0 texels, plus the biases.
void Lambdas(const GfxSamplerSetup& s, const float u[4], const float v[4], const GfxSampleLod& lod, float out[4]) {
    // Needs a texture, which the callers check first.
    const GfxMipLevel& base = s.texture->Level(0);
    const double w = base.width, h = base.height;
    auto log2Rho = [&](double dudx, double dvdx, double dudy, double dvdy) {
        const double rho = std::max(std::sqrt(Square(dudx * w) + Square(dvdx * h)),
                                    std::sqrt(Square(dudy * w) + Square(dvdy * h)));
        // A footprint of zero becomes minus infinity, which the clamp lifts to minLod. NaN is
        // passed on as it is for ClampLod to settle.
        return rho > 0.0 ? std::log2(rho) : (rho == 0.0 ? -HUGE_VAL : rho);
    };
    const double bias = s.lodBias;
    switch (lod.kind) {
    case GfxSampleLod::Implicit: {
        // Lane 0 is the reference corner, and lanes 1 and 2 are its neighbours along the two
        // screen axes; the four lanes share the result. On a texture 256 wide, a step of 1/64 in u
        // alone is 4 texels, so the level is 2 before biases.
        const double quad = log2Rho(static_cast<double>(u[1]) - u[0], static_cast<double>(v[1]) - v[0],
                                    static_cast<double>(u[2]) - u[0], static_cast<double>(v[2]) - v[0]);
        for (int lane = 0; lane < 4; ++lane)
            out[lane] = static_cast<float>(quad + bias + std::clamp(lod.bias[lane], -16.0f, 15.99f));
        break;
    }
    case GfxSampleLod::Gradients:
        for (int lane = 0; lane < 4; ++lane)
            out[lane] = static_cast<float>(log2Rho(lod.dudx[lane], lod.dvdx[lane], lod.dudy[lane], lod.dvdy[lane]) + bias);
        break;
    case GfxSampleLod::Explicit:
        for (int lane = 0; lane < 4; ++lane)
            out[lane] = static_cast<float>(lod.lod[lane] + bias);
        break;
    case GfxSampleLod::Zero:
        // Neither bias is added for this kind, though ClampLod can still raise the value to
        // minLod.
        for (int lane = 0; lane < 4; ++lane)
            out[lane] = 0.0f;
        break;
    }
}

float ClampLod(const GfxSamplerSetup& s, float lambda) {
    // The negated test replaces NaN with minLod. As maxLod comes second, it wins if the limits
    // cross.
    if (!(lambda >= s.minLod)) lambda = s.minLod; // NaN too
    if (lambda > s.maxLod) lambda = s.maxLod;
    return lambda;
}

// The levels a clamped level of detail reads, the weight of the second
// (0..256) and the filter.
struct LevelChoice {
    // When one level is enough, first and second agree and the weight stays 0.
    uint32_t first = 0, second = 0, weight = 0;
    bool linear = false;
};

LevelChoice ChooseLevels(const GfxSamplerSetup& s, float lambda) {
    LevelChoice c;
    // At or below 0 the texture is magnified: level 0 alone, with the magnifying filter.
    if (!(lambda > 0.0f)) {
        c.linear = s.magLinear;
        return c;
    }
    c.linear = s.minLinear;
    const uint32_t last = s.texture->LevelCount() - 1;
    if (!s.mipLinear) {
        c.first = c.second = static_cast<uint32_t>(std::min<double>(std::floor(lambda + 0.5), last));
        return c;
    }
    const double whole = std::floor(lambda);
    // At the last level there is no further one to blend with, so first + 1 must not be formed.
    if (whole >= last) {
        c.first = c.second = last;
        return c;
    }
    c.first = static_cast<uint32_t>(whole);
    c.second = c.first + 1;
    // A level of detail of 2.3 gives levels 2 and 3 with weight 77. Rounding can reach 256, as for
    // 2.999, and the first level then counts for nothing.
    c.weight = static_cast<uint32_t>(std::lround((lambda - whole) * 256.0));
    return c;
}

int64_t LevelPosition(float coord, uint32_t size, int offset) {
    // The offset is in whole texels of the level being read, so the same offset spans more of the
    // texture at a smaller level.
    return Gfx_TexelFixed(coord, size) + (static_cast<int64_t>(offset) << 16);
}

uint32_t SampleChosen(const GfxSamplerSetup& s, const LevelChoice& c, float u, float v, const int offset[2]) {
    // Each level's position is worked out from the coordinate and that level's own size, not by
    // shifting the level-0 position, so it also holds for sizes that do not halve evenly.
    auto at = [&](uint32_t mip) {
        const GfxMipLevel& level = s.texture->Level(mip);
        return SampleLevel(s, level, c.linear, LevelPosition(u, level.width, offset[0]),
                           LevelPosition(v, level.height, offset[1]));
    };
    const uint32_t a = at(c.first);
    if (c.weight == 0) return a;
    const uint32_t b = at(c.second);
    uint32_t out = 0;
    // Bytes 10 and 20 with weight 77 give 1790 + 1540 + 128 = 3458, which shifts down to 13.
    for (int k = 0; k < 32; k += 8)
        out |= ((((a >> k) & 0xFFu) * (256 - c.weight) + ((b >> k) & 0xFFu) * c.weight + 128) >> 8) << k;
    return out;
}

int ByteOf(const GfxSamplerSetup& s, int component) {
    const int order[4] = {s.bgra ? 2 : 0, 1, s.bgra ? 0 : 2, 3};
    // The mask keeps the index within the table whatever component is asked for.
    return order[component & 3];
}

// The four texels of a position's bilinear footprint (t00, t10, t01, t11)
// and its fractions.
struct Footprint {
    uint32_t texel[4];
    uint32_t fu, fv;
};

Footprint FootprintAt(const GfxSamplerSetup& s, const GfxMipLevel& level, int64_t u, int64_t v) {
    // Splits the position as SampleLevel does but reads all four texels even at zero fractions,
    // because Gfx_GatherQuad returns each of them whatever its weight.
    Footprint f;
    const int64_t pu = u - 32768, pv = v - 32768;
    const int64_t iu = pu >> 16, iv = pv >> 16;
    f.fu = static_cast<uint32_t>(pu >> 8) & 0xFFu;
    f.fv = static_cast<uint32_t>(pv >> 8) & 0xFFu;
    const int64_t x0 = Gfx_AddressTexel(iu, level.width, s.addressU), x1 = Gfx_AddressTexel(iu + 1, level.width, s.addressU);
    const int64_t y0 = Gfx_AddressTexel(iv, level.height, s.addressV), y1 = Gfx_AddressTexel(iv + 1, level.height, s.addressV);
    auto at = [&](int64_t x, int64_t y) { return x < 0 || y < 0 ? s.border : ReadTexel(level, x, y); };
    f.texel[0] = at(x0, y0), f.texel[1] = at(x1, y0), f.texel[2] = at(x0, y1), f.texel[3] = at(x1, y1);
    return f;
}

bool ComparePasses(GfxComparison func, float reference, float texel) {
    switch (func) {
    case GfxComparison::Never: return false;
    case GfxComparison::Less: return reference < texel;
    case GfxComparison::Equal: return reference == texel;
    case GfxComparison::LessEqual: return reference <= texel;
    case GfxComparison::Greater: return reference > texel;
    case GfxComparison::NotEqual: return reference != texel;
    case GfxComparison::GreaterEqual: return reference >= texel;
    case GfxComparison::Always: break;
    }
    // Reached by Always and by any value not listed, so both pass.
    return true;
}

// One level's comparison: the passes of the footprint weighed as the
// colour filter weighs texels.
float CompareLevel(const GfxSamplerSetup& s, uint32_t mip, bool linear, float u, float v, const int offset[2],
                   float reference) {
    const GfxMipLevel& level = s.texture->Level(mip);
    const int64_t pu = LevelPosition(u, level.width, offset[0]), pv = LevelPosition(v, level.height, offset[1]);
    const int red = 8 * ByteOf(s, 0);
    // Compares the red component of each texel before any weighing; filtering the stored values
    // first and comparing once would give a different result at edges.
    auto pass = [&](uint32_t texel) {
        return ComparePasses(s.comparison, reference, kByteUnits.value[(texel >> red) & 0xFFu]) ? 1u : 0u;
    };
    if (!linear) return static_cast<float>(pass(Fetch(s, level, pu >> 16, pv >> 16)));
    const Footprint f = FootprintAt(s, level, pu, pv);
    const uint32_t top = pass(f.texel[0]) * (256 - f.fu) + pass(f.texel[1]) * f.fu;
    const uint32_t bottom = pass(f.texel[2]) * (256 - f.fu) + pass(f.texel[3]) * f.fu;
    // The weights of the four texels sum to 65536, so the result lies in 0..1. With fu = 64, fv =
    // 0 and only the second texel failing, top = 192 and the result is 49152 / 65536 = 0.75.
    return static_cast<float>(top * (256 - f.fv) + bottom * f.fv) / 65536.0f;
}

} // namespace

void Gfx_SampleQuadLod(const GfxSamplerSetup& s, const float u[4], const float v[4], const GfxSampleLod& lod,
                       unsigned mask, float out[4][4]) {
    // Gfx_SampleQuad knows nothing of texel offsets, so a non-zero one takes the long way even
    // when the level is settled. The missing texture is handled there, with zeros.
    if (!s.texture || (s.levelZero && !lod.offset[0] && !lod.offset[1])) {
        Gfx_SampleQuad(s, u, v, mask, out);
        return;
    }
    float lambda[4];
    Lambdas(s, u, v, lod, lambda);
    for (int lane = 0; lane < 4; ++lane) {
        if (!(mask & (1u << lane))) continue;
        const uint32_t t = SampleChosen(s, ChooseLevels(s, ClampLod(s, lambda[lane])), u[lane], v[lane], lod.offset);
        for (int c = 0; c < 4; ++c)
            out[c][lane] = kByteUnits.value[(t >> (8 * ByteOf(s, c))) & 0xFFu];
    }
}

void Gfx_SampleLevelOfDetail(const GfxSamplerSetup& s, const float u[4], const float v[4], const GfxSampleLod& lod,
                             float clamped[4], float raw[4]) {
    if (!s.texture) {
        std::fill(clamped, clamped + 4, 0.0f);
        std::fill(raw, raw + 4, 0.0f);
        return;
    }
    Lambdas(s, u, v, lod, raw);
    const float last = static_cast<float>(s.texture->LevelCount() - 1);
    // After the sampler's limits the value is also held to the levels that exist, while raw keeps
    // the unclamped result and may be infinite or NaN.
    for (int lane = 0; lane < 4; ++lane)
        clamped[lane] = std::clamp(ClampLod(s, raw[lane]), 0.0f, last);
}

void Gfx_SampleCompareQuad(const GfxSamplerSetup& s, const float u[4], const float v[4], const float reference[4],
                           const GfxSampleLod& lod, unsigned mask, float out[4]) {
    float lambda[4] = {};
    if (s.texture) Lambdas(s, u, v, lod, lambda);
    for (int lane = 0; lane < 4; ++lane) {
        if (!(mask & (1u << lane))) continue;
        if (!s.texture) {
            out[lane] = 0.0f;
            continue;
        }
        // Comparisons take the reference within the texels' range.
        const float ref = std::clamp(reference[lane], 0.0f, 1.0f);
        const LevelChoice c = ChooseLevels(s, ClampLod(s, lambda[lane]));
        float value = CompareLevel(s, c.first, c.linear, u[lane], v[lane], lod.offset, ref);
        // With weight 0 the second level equals the first or does not count, so its comparison is
        // skipped.
        if (c.weight) {
            const float second = CompareLevel(s, c.second, c.linear, u[lane], v[lane], lod.offset, ref);
            value += (second - value) * (static_cast<float>(c.weight) / 256.0f);
        }
        out[lane] = value;
    }
}

// Reads level 0 whatever the sampler's limits and filters say, and gives each lane its own offset.
// The results are unweighted texels, one per row of out.
void Gfx_GatherQuad(const GfxSamplerSetup& s, const float u[4], const float v[4], const int offset[4][2], int channel,
                    const float* reference, unsigned mask, float out[4][4]) {
    for (int lane = 0; lane < 4; ++lane) {
        if (!(mask & (1u << lane))) continue;
        if (!s.texture) {
            for (int k = 0; k < 4; ++k)
                out[k][lane] = 0.0f;
            continue;
        }
        const GfxMipLevel& level = s.texture->Level(0);
        const Footprint f = FootprintAt(s, level, LevelPosition(u[lane], level.width, offset[lane][0]),
                                        LevelPosition(v[lane], level.height, offset[lane][1]));
        // Lower left, lower right, upper right, upper left.
        const uint32_t order[4] = {f.texel[2], f.texel[3], f.texel[1], f.texel[0]};
        const int shift = 8 * ByteOf(s, channel);
        for (int k = 0; k < 4; ++k) {
            const float value = kByteUnits.value[(order[k] >> shift) & 0xFFu];
            // With a reference the comparison result, 1 or 0, replaces the component's value; a
            // null pointer asks for the value itself.
            out[k][lane] = reference ? (ComparePasses(s.comparison, std::clamp(reference[lane], 0.0f, 1.0f), value) ? 1.0f : 0.0f)
                                     : value;
        }
    }
}
