// The integer pixel kernels in their three forms and the choice between
// them (see GfxKernels.h for the rounding contract they share).
#include "platform/Graphics/GfxKernels.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <immintrin.h>

namespace {

// Blends, tints, copies, swaps and stretches rows of four-byte pixels. Gfx_ChooseBlendKernel sorts
// a blend state into a kind and returns a row function to run on the pixels, while the other entry
// points pick scalar, SSE2 or AVX2 code on each call. The sse2 and avx2 namespaces wrap their
// intrinsics under the same names, so that one set of lane code can be included in both. Vector
// loops defined here finish their leftover pixels with scalar code. The forced instruction set is
// shared by all threads; the memo of chosen kernels belongs to each thread.
std::atomic<GfxKernelIsa> g_forced{GfxKernelIsa::Auto};

// c counts from the low byte, so c = 3 is the alpha that Gfx_BlendPixel takes with a shift by 24.
uint32_t Channel(uint32_t p, int c) {
    return (p >> (8 * c)) & 0xFFu;
}

// ---- scalar forms: the reference ----

void ScalarRow(const GfxBlendSetup& setup, const uint8_t* src, uint8_t* dst, size_t n) {
    // Pixels go through memcpy because the rows are plain byte pointers with no promised
    // alignment.
    for (size_t i = 0; i < n; ++i) {
        uint32_t s, d;
        std::memcpy(&s, src + 4 * i, 4);
        std::memcpy(&d, dst + 4 * i, 4);
        d = Gfx_BlendPixel(setup, s, d);
        std::memcpy(dst + 4 * i, &d, 4);
    }
}

// The fixed kinds pixel by pixel, as Gfx_BlendPixel works them out for
// their factors without choosing the factors per channel.
void ScalarNormalRow(const GfxBlendSetup&, const uint8_t* src, uint8_t* dst, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const int32_t a = src[4 * i + 3];
        // With alpha 0 the formula comes to dst * 255 / 255, the byte already there, so the pixel
        // can be skipped. Otherwise source 200 at alpha 128 over 100 gives (200 * 128 + 100 * 127)
        // / 255 = 150. The alpha byte goes through the same formula as the colours.
        if (a == 0) continue;
        for (int c = 0; c < 4; ++c)
            dst[4 * i + c] =
                static_cast<uint8_t>(Gfx_Div255(src[4 * i + c] * a + dst[4 * i + c] * (255 - a)));
    }
}

// The destination is weighted by 255 so that both terms share one scale and are divided once. The
// sum can reach twice 255 * 255, and the cast would only wrap it, so the result relies on
// Gfx_Div255 to return a value within a byte.
void ScalarAddRow(const GfxBlendSetup&, const uint8_t* src, uint8_t* dst, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const int32_t a = src[4 * i + 3];
        for (int c = 0; c < 4; ++c)
            dst[4 * i + c] = static_cast<uint8_t>(Gfx_Div255(src[4 * i + c] * a + dst[4 * i + c] * 255));
    }
}

// Alpha is multiplied like the colours, so the row is handled as 4 * n independent bytes: 128
// times 128 gives 16384 / 255 = 64.
void ScalarMultiplyRow(const GfxBlendSetup&, const uint8_t* src, uint8_t* dst, size_t n) {
    for (size_t i = 0; i < 4 * n; ++i)
        dst[i] = static_cast<uint8_t>(Gfx_Div255(src[i] * dst[i]));
}

// Byte c of the colour scales byte c of each pixel, so the colour must already be in the row's
// channel order. Each byte is read before it is written, which lets src and dst be the same row.
void ScalarModulate(const uint8_t* src, uint8_t* dst, size_t n, uint32_t colour) {
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c)
            dst[4 * i + c] =
                static_cast<uint8_t>(Gfx_Div255(static_cast<int32_t>(src[4 * i + c] * Channel(colour, c))));
}

void ScalarSwap(const uint8_t* src, uint8_t* dst, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t p;
        std::memcpy(&p, src + 4 * i, 4);
        // Bytes 1 and 3 stay while bytes 0 and 2 change places: 0xAABBCCDD becomes 0xAADDCCBB.
        // Doing it twice restores the pixel.
        p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        std::memcpy(dst + 4 * i, &p, 4);
    }
}

// The columns are texel indices, not byte offsets, and are not checked against the row's length.
void ScalarGather(const uint8_t* row, const uint32_t* columns, uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i)
        std::memcpy(out + 4 * i, row + 4 * static_cast<size_t>(columns[i]), 4);
}

// n counts output pixels and may be odd: five pixels take texels 0, 0, 1, 1, 2, so the row must
// hold n / 2 texels, rounded up.
void ScalarDouble(const uint8_t* row, uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i)
        std::memcpy(out + 4 * i, row + 4 * (i / 2), 4);
}

void ScalarDoubleSwapped(const uint8_t* row, uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i)
        ScalarSwap(row + 4 * (i / 2), out + 4 * i, 1);
}

// fv is the weight of row b out of 256 and must not exceed 256. The sum is at most 255 * 256 =
// 65280, so subtracting 32768 brings it into the range of int16_t. For 100 and 200 with fv = 64
// the sum is 19200 + 12800 = 32000, stored as -768.
void ScalarMixRows(const uint8_t* a, const uint8_t* b, uint32_t fv, int16_t* out, size_t n) {
    for (size_t i = 0; i < 4 * n; ++i)
        out[i] = static_cast<int16_t>(static_cast<int32_t>(a[i] * (256 - fv) + b[i] * fv) - 32768);
}

// Finishes the filter along the row: the low half of a weight belongs to the first texel and the
// high half to the second. Adding 32768 undoes the bias of ScalarMixRows. If both texels hold -768
// and the weights are 64 and 192, the sum is 32000 * 256; the rounding half and the shift by 16
// then give 125.
void ScalarStretch(const int16_t* mixed, const uint32_t* first, const uint32_t* second, const uint32_t* weights,
                   uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const int32_t w0 = static_cast<int32_t>(weights[i] & 0xFFFFu), w1 = static_cast<int32_t>(weights[i] >> 16);
        const int16_t* a = mixed + 4 * static_cast<size_t>(first[i]);
        const int16_t* b = mixed + 4 * static_cast<size_t>(second[i]);
        for (int c = 0; c < 4; ++c)
            out[4 * i + c] = static_cast<uint8_t>(((a[c] + 32768) * w0 + (b[c] + 32768) * w1 + 32768) >> 16);
    }
}

void ReplaceRow(const GfxBlendSetup&, const uint8_t* src, uint8_t* dst, size_t n) {
    // memmove allows the rows to overlap. The test for n keeps null pointers of an empty row away
    // from it, since it needs valid pointers even for zero bytes.
    if (n) std::memmove(dst, src, n * 4);
}

// Gives a fully masked target a function to run like any other, so k.run is set for this kind too.
void KeepRow(const GfxBlendSetup&, const uint8_t*, uint8_t*, size_t) {}

// Factors that make every channel, alpha too, the product of source and
// destination: zero for one side and the other side's colour (or, for
// alpha, its alpha, the same byte there) for the other.
bool Multiplies(const GfxRenderTargetBlend& b) {
    // The blend operations are not looked at here. The result is a product only when both
    // operations add, which ChooseBlendKernel checks before it asks.
    const bool bySource = b.src == GfxBlend::Zero && b.srcAlpha == GfxBlend::Zero &&
                          b.dest == GfxBlend::SrcColour &&
                          (b.destAlpha == GfxBlend::SrcColour || b.destAlpha == GfxBlend::SrcAlpha);
    const bool byDest = b.dest == GfxBlend::Zero && b.destAlpha == GfxBlend::Zero &&
                        b.src == GfxBlend::DestColour &&
                        (b.srcAlpha == GfxBlend::DestColour || b.srcAlpha == GfxBlend::DestAlpha);
    return bySource || byDest;
}

} // namespace

// Works out one factor for one channel as a byte, where 255 stands for 1. s, d and constant are
// that channel's own values, while sa and da are the pixel's alphas. Zero has no case of its own
// and falls to the default.
uint32_t Gfx_BlendFactorByte(GfxBlend factor, bool alphaChannel, uint32_t s, uint32_t sa, uint32_t d,
                             uint32_t da, uint32_t constant) {
    switch (factor) {
    case GfxBlend::One:
        return 255;
    case GfxBlend::SrcColour:
        return s;
    case GfxBlend::InvSrcColour:
        return 255 - s;
    case GfxBlend::SrcAlpha:
        return sa;
    case GfxBlend::InvSrcAlpha:
        return 255 - sa;
    case GfxBlend::DestAlpha:
        return da;
    case GfxBlend::InvDestAlpha:
        return 255 - da;
    case GfxBlend::DestColour:
        return d;
    case GfxBlend::InvDestColour:
        return 255 - d;
    case GfxBlend::SrcAlphaSat: // saturates to 1 in alpha
        // For colour the factor stops at the room left in the destination's alpha: with sa = 200
        // and da = 100 it is min(200, 155) = 155.
        return alphaChannel ? 255 : std::min(sa, 255 - da);
    case GfxBlend::BlendFactor:
        return constant;
    case GfxBlend::InvBlendFactor:
        return 255 - constant;
    default:
        return 0;
    }
}

uint32_t Gfx_BlendPixel(const GfxBlendSetup& setup, uint32_t src, uint32_t dst) {
    const GfxRenderTargetBlend& b = setup.blend;
    uint32_t out = src;
    if (b.enable) {
        out = 0;
        // Both alphas are taken from the whole pixels up front, because the colour channels need
        // them before the loop reaches channel 3.
        const uint32_t sa = src >> 24, da = dst >> 24;
        for (int c = 0; c < 4; ++c) {
            const bool alpha = c == 3;
            const uint32_t s = Channel(src, c), d = Channel(dst, c);
            const uint32_t fs = Gfx_BlendFactorByte(alpha ? b.srcAlpha : b.src, alpha, s, sa, d, da,
                                                    setup.constant[c]);
            const uint32_t fd = Gfx_BlendFactorByte(alpha ? b.destAlpha : b.dest, alpha, s, sa, d, da,
                                                    setup.constant[c]);
            // The products are signed because the subtracting operations can go below zero. Each
            // is at most 65025, so neither a sum nor a difference can overflow.
            const int32_t ss = static_cast<int32_t>(s * fs), dd = static_cast<int32_t>(d * fd);
            uint32_t v = 0;
            switch (alpha ? b.opAlpha : b.op) {
            case GfxBlendOp::Add:
                v = Gfx_Div255(ss + dd);
                break;
            case GfxBlendOp::Subtract:
                v = Gfx_Div255(ss - dd);
                break;
            case GfxBlendOp::RevSubtract:
                v = Gfx_Div255(dd - ss);
                break;
            case GfxBlendOp::Min: // the factors take no part in min and max
                v = std::min(s, d);
                break;
            case GfxBlendOp::Max:
                v = std::max(s, d);
                break;
            }
            out |= v << (8 * c);
        }
    }
    // The keep mask is applied after blending, so a protected channel still takes part in the
    // factors. With keep = 0xFF000000, a result of 0x11223344 over 0xAABBCCDD leaves 0xAA223344.
    return (out & ~setup.keep) | (dst & setup.keep);
}

// ---- SSE2 ----

namespace sse2 {

using V = __m128i;
// Pixels in one register. The wrappers from here on carry the same names in the avx2 namespace, so
// a change to the meaning of one must be made in both.
constexpr size_t kPx = 4;
// SSE2 has no upper register halves to clear, so the closing step does nothing here.
#define KK_END() ((void)0)
inline V Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
inline void Store(uint8_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
inline V Load32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
inline void Store32(uint8_t* p, V v) {
    const int32_t x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}
// Loads r pixels, where r must be 1, 2 or 3, without touching memory past them; the unused lanes
// are zero. Three pixels are an 8-byte load joined with a 4-byte one.
inline V LoadPartial(const uint8_t* p, size_t r) {
    if (r == 1) return Load32(p);
    const V lo = _mm_loadl_epi64(reinterpret_cast<const V*>(p));
    return r == 2 ? lo : _mm_unpacklo_epi64(lo, Load32(p + 8));
}
// Counterpart of LoadPartial for the same r, leaving the bytes after the last pixel untouched. For
// three pixels the third is shifted down by 8 bytes so that Store32 can write it.
inline void StorePartial(uint8_t* p, V v, size_t r) {
    if (r == 1) return Store32(p, v);
    _mm_storel_epi64(reinterpret_cast<V*>(p), v);
    if (r == 3) Store32(p + 8, _mm_srli_si128(v, 8));
}
inline V Zero() { return _mm_setzero_si128(); }
inline V Set1_32(int32_t v) { return _mm_set1_epi32(v); }
inline V Set1_16(int16_t v) { return _mm_set1_epi16(v); }
inline V Set1_64(int64_t v) { return _mm_set1_epi64x(v); }
inline V Unlo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
inline V Unhi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
inline V Unlo16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
inline V Unhi16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
inline V MulLo16(V a, V b) { return _mm_mullo_epi16(a, b); }
inline V Add16(V a, V b) { return _mm_add_epi16(a, b); }
inline V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
inline V Srli16(V a, int n) { return _mm_srli_epi16(a, n); }
inline V Add32(V a, V b) { return _mm_add_epi32(a, b); }
inline V Srai32(V a, int n) { return _mm_srai_epi32(a, n); }
// Multiplies signed 16-bit lanes and adds neighbouring products into 32 bits. Inputs that can
// exceed 32767 must be biased first, as the mixed rows are.
inline V Madd16(V a, V b) { return _mm_madd_epi16(a, b); }
inline V PackS32(V a, V b) { return _mm_packs_epi32(a, b); }
inline V PackUS16(V a, V b) { return _mm_packus_epi16(a, b); }
inline V AddSU8(V a, V b) { return _mm_adds_epu8(a, b); }
inline V And(V a, V b) { return _mm_and_si128(a, b); }
inline V Or(V a, V b) { return _mm_or_si128(a, b); }
// The first operand is the one inverted: the result is ~a & b, so the arguments cannot be
// exchanged.
inline V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
inline V CmpEq32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
inline int MoveMask8(V a) { return _mm_movemask_epi8(a); }
inline V Min16(V a, V b) { return _mm_min_epi16(a, b); }
inline V Max16(V a, V b) { return _mm_max_epi16(a, b); }
// Expects two pixels widened to 16 bits a channel. Selector 0xFF picks lane 3 for all four places,
// so each pixel's alpha ends up beside each of its own channels.
inline V BcastAlpha16(V a) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0xFF), 0xFF); }
inline V AlphaLo16(V a) { return BcastAlpha16(_mm_unpacklo_epi8(a, _mm_setzero_si128())); }
inline V AlphaHi16(V a) { return BcastAlpha16(_mm_unpackhi_epi8(a, _mm_setzero_si128())); }
inline V MulHiU16(V a, V b) { return _mm_mulhi_epu16(a, b); }
// True when no bit of a is set under the mask. SSE2 has no direct test for this, so the masked
// lanes are compared with zero and all 16 byte flags must be set.
inline bool NoneUnder(V a, V mask) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(a, mask), _mm_setzero_si128())) == 0xFFFF;
}
// True when a has all the mask's bits set, for example when four pixels are opaque under a mask of
// 0xFF000000.
inline bool AllUnder(V a, V mask) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(a, mask), mask)) == 0xFFFF;
}
inline V SwapRB(V p) {
    const V ga = _mm_set1_epi32(static_cast<int32_t>(0xFF00FF00u));
    // Leaves bytes 0 and 2 of each pixel. Shifting that by 16 both ways moves each into the
    // other's place and drops the one that falls off the end.
    const V rb = _mm_andnot_si128(ga, p);
    return _mm_or_si128(_mm_and_si128(p, ga), _mm_or_si128(_mm_srli_epi32(rb, 16), _mm_slli_epi32(rb, 16)));
}
#include "platform/Graphics/GfxKernelLanes.inc"
#undef KK_END

void MixRows(const uint8_t* a, const uint8_t* b, uint32_t fv, int16_t* out, size_t n) {
    // The weights run up to 256, which does not fit a byte, so the channels are widened to 16 bits
    // before they are multiplied.
    const V wa = Set1_16(static_cast<int16_t>(256 - fv)), wb = Set1_16(static_cast<int16_t>(fv));
    // Adding -32768 in wrapping 16-bit arithmetic equals the subtraction in ScalarMixRows, so both
    // forms store the same values.
    const V bias = Set1_16(static_cast<int16_t>(-32768)), z = Zero();
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const V va = Load(a + 4 * i), vb = Load(b + 4 * i);
        // Each sum is below 65536, so the 16-bit products and sum wrap to it.
        const V lo = Add16(Add16(MulLo16(Unlo8(va, z), wa), MulLo16(Unlo8(vb, z), wb)), bias);
        const V hi = Add16(Add16(MulLo16(Unhi8(va, z), wa), MulLo16(Unhi8(vb, z), wb)), bias);
        _mm_storeu_si128(reinterpret_cast<V*>(out + 4 * i), lo);
        // out counts 16-bit values: pixels 0 and 1 fill the first eight, and pixels 2 and 3 start
        // eight further on.
        _mm_storeu_si128(reinterpret_cast<V*>(out + 4 * i + 8), hi);
    }
    ScalarMixRows(a + 4 * i, b + 4 * i, fv, out + 4 * i, n - i);
}

// The two mixed texels of a target pixel, interleaved byte by byte, times
// its weights: four 32-bit channel sums.
inline V StretchPixel(const int16_t* mixed, uint32_t first, uint32_t second, uint32_t weights) {
    const V a = _mm_loadl_epi64(reinterpret_cast<const V*>(mixed + 4 * static_cast<size_t>(first)));
    const V b = _mm_loadl_epi64(reinterpret_cast<const V*>(mixed + 4 * static_cast<size_t>(second)));
    // Interleaving puts each channel of the first texel beside the same channel of the second. A
    // weight repeated as 32 bits lies in the same order, so one multiply-add gives a * w0 + b *
    // w1. The constant added below restores 32768 * (w0 + w1) for a total of 256, so the weights
    // must add up to 256 to agree with ScalarStretch.
    const V sum = _mm_madd_epi16(_mm_unpacklo_epi16(a, b), _mm_set1_epi32(static_cast<int32_t>(weights)));
    // The bias back (32768 * 256) and the rounding half.
    return _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(8388608 + 32768)), 16);
}

void Stretch(const int16_t* mixed, const uint32_t* first, const uint32_t* second, const uint32_t* weights,
             uint8_t* out, size_t n) {
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const V p01 = _mm_packs_epi32(StretchPixel(mixed, first[i], second[i], weights[i]),
                                      StretchPixel(mixed, first[i + 1], second[i + 1], weights[i + 1]));
        const V p23 = _mm_packs_epi32(StretchPixel(mixed, first[i + 2], second[i + 2], weights[i + 2]),
                                      StretchPixel(mixed, first[i + 3], second[i + 3], weights[i + 3]));
        // The sums are already within 0 to 255 after the shift, so neither of the two saturating
        // packs changes a value; they only narrow the lanes in order.
        Store(out + 4 * i, _mm_packus_epi16(p01, p23));
    }
    // The index and weight arrays move on by i, but mixed does not, because first and second hold
    // texel indices from the start of that row.
    ScalarStretch(mixed, first + i, second + i, weights + i, out + 4 * i, n - i);
}

// Each texel twice: four texels make eight pixels.
void DoubleRow(const uint8_t* row, uint8_t* out, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // i counts output pixels, so i / 2 texels lie 2 * i bytes into the row. i stays a multiple
        // of 8, which lets the scalar tail start on a fresh texel.
        const V t = Load(row + 2 * i);
        Store(out + 4 * i, _mm_unpacklo_epi32(t, t));
        Store(out + 4 * i + 16, _mm_unpackhi_epi32(t, t));
    }
    ScalarDouble(row + 2 * i, out + 4 * i, n - i);
}

void DoubleRowSwapped(const uint8_t* row, uint8_t* out, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        // Swapping before doubling handles each texel once instead of twice.
        const V t = SwapRB(Load(row + 2 * i));
        Store(out + 4 * i, _mm_unpacklo_epi32(t, t));
        Store(out + 4 * i + 16, _mm_unpackhi_epi32(t, t));
    }
    ScalarDoubleSwapped(row + 2 * i, out + 4 * i, n - i);
}

} // namespace sse2

// ---- AVX2 ----

// clang knows no GCC target pragmas (the fuzz build uses clang): its
// attribute pragma gives the same functions the same target.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {

using V = __m256i;
constexpr size_t kPx = 8;
// Clears the upper register halves, so that SSE code run afterwards does not pay for mixing the
// two. It must come after the last use of a 256-bit value.
#define KK_END() _mm256_zeroupper()
inline V Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
inline void Store(uint8_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
// The first r < 8 pixels, through 128-bit halves and narrower moves: the
// masked moves are microcoded on some processors, and a short row (a small
// sprite's) is nothing but this tail.
inline __m128i LoadHalf(const uint8_t* p, size_t r) { // 1 <= r <= 4
    if (r == 4) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    int32_t last;
    // The last pixel is read on its own, so nothing past p + 4 * r is touched. For r = 3 it joins
    // the two pixels loaded below; for r = 2 it is not needed.
    std::memcpy(&last, p + 4 * (r - 1), 4);
    const __m128i tail = _mm_cvtsi32_si128(last);
    if (r == 1) return tail;
    const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return r == 2 ? lo : _mm_unpacklo_epi64(lo, tail);
}
inline void StoreHalf(uint8_t* p, __m128i v, size_t r) { // 1 <= r <= 4
    if (r == 4) return _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    if (r >= 2) _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    // The last pixel still has to be written for r = 1 and r = 3. For r = 3 it sits 8 bytes up and
    // is shifted down first; for r = 2 the 8-byte store has done everything.
    if (r != 2) {
        const int32_t last = _mm_cvtsi128_si32(r == 1 ? v : _mm_srli_si128(v, 8));
        std::memcpy(p + 4 * (r - 1), &last, 4);
    }
}
// r is 1 to 7 here. The upper half is read only from the fifth pixel on and is zero otherwise: r =
// 6 loads four pixels and then two.
inline V LoadPartial(const uint8_t* p, size_t r) {
    const __m128i lo = LoadHalf(p, r < 4 ? r : 4);
    const __m128i hi = r > 4 ? LoadHalf(p + 16, r - 4) : _mm_setzero_si128();
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}
inline void StorePartial(uint8_t* p, V v, size_t r) {
    StoreHalf(p, _mm256_castsi256_si128(v), r < 4 ? r : 4);
    if (r > 4) StoreHalf(p + 16, _mm256_extracti128_si256(v, 1), r - 4);
}
inline V Zero() { return _mm256_setzero_si256(); }
inline V Set1_32(int32_t v) { return _mm256_set1_epi32(v); }
inline V Set1_16(int16_t v) { return _mm256_set1_epi16(v); }
inline V Set1_64(int64_t v) { return _mm256_set1_epi64x(v); }
// The unpacks and packs work inside each 128-bit half. Unpacking low and high and packing the two
// back restores the pixel order, but one unpack alone yields pixels 0, 1, 4 and 5, not 0 to 3.
inline V Unlo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
inline V Unhi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
inline V Unlo16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
inline V Unhi16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
inline V MulLo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
inline V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
inline V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
inline V Srli16(V a, int n) { return _mm256_srli_epi16(a, n); }
inline V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
inline V Srai32(V a, int n) { return _mm256_srai_epi32(a, n); }
inline V Madd16(V a, V b) { return _mm256_madd_epi16(a, b); }
inline V PackS32(V a, V b) { return _mm256_packs_epi32(a, b); }
inline V PackUS16(V a, V b) { return _mm256_packus_epi16(a, b); }
inline V AddSU8(V a, V b) { return _mm256_adds_epu8(a, b); }
inline V And(V a, V b) { return _mm256_and_si256(a, b); }
inline V Or(V a, V b) { return _mm256_or_si256(a, b); }
inline V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
inline V CmpEq32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
inline int MoveMask8(V a) { return _mm256_movemask_epi8(a); }
inline V Min16(V a, V b) { return _mm256_min_epi16(a, b); }
inline V Max16(V a, V b) { return _mm256_max_epi16(a, b); }
inline V BcastAlpha16(V a) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(a, 0xFF), 0xFF); }
// One byte shuffle each: byte 3 (7, 11, 15) of a lane's pixels into the
// low bytes of their four 16-bit lanes, zeros above.
inline V AlphaLo16(V a) {
    // An index of -1 has its top bit set, which makes the shuffle write a zero byte. The indices
    // repeat for the upper half because the shuffle does not cross halves.
    return _mm256_shuffle_epi8(a, _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3,
                                                   -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1));
}
inline V AlphaHi16(V a) {
    return _mm256_shuffle_epi8(a, _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                                   11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1));
}
inline V MulHiU16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
// One flag-setting test each.
inline bool NoneUnder(V a, V mask) { return _mm256_testz_si256(a, mask) != 0; }
// testc reports whether ~a & mask is zero, which means that no bit of the mask is missing from a.
inline bool AllUnder(V a, V mask) { return _mm256_testc_si256(a, mask) != 0; }
inline V SwapRB(V p) {
    const V ga = _mm256_set1_epi32(static_cast<int32_t>(0xFF00FF00u));
    const V rb = _mm256_andnot_si256(ga, p);
    return _mm256_or_si256(_mm256_and_si256(p, ga),
                           _mm256_or_si256(_mm256_srli_epi32(rb, 16), _mm256_slli_epi32(rb, 16)));
}
#include "platform/Graphics/GfxKernelLanes.inc"
#undef KK_END

// Sixteen channels a step, widened as they are loaded.
void MixRows(const uint8_t* a, const uint8_t* b, uint32_t fv, int16_t* out, size_t n) {
    const V wa = Set1_16(static_cast<int16_t>(256 - fv)), wb = Set1_16(static_cast<int16_t>(fv));
    const V bias = Set1_16(static_cast<int16_t>(-32768));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // Widening sixteen bytes at once keeps them in order across the whole register, so one
        // store writes four pixels without the low and high split of the SSE2 form.
        const V va = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * i)));
        const V vb = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * i)));
        _mm256_storeu_si256(reinterpret_cast<V*>(out + 4 * i), Add16(Add16(MulLo16(va, wa), MulLo16(vb, wb)), bias));
    }
    ScalarMixRows(a + 4 * i, b + 4 * i, fv, out + 4 * i, n - i);
    _mm256_zeroupper();
}

// Thirty-two bytes to a store.
void FillRow(uint8_t* p, size_t n, uint32_t value) {
    const V v = _mm256_set1_epi32(static_cast<int32_t>(value));
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        Store(p + 4 * i, v);
    // Up to seven pixels remain; they are written one by one so that nothing past n is
    // overwritten.
    for (; i < n; ++i)
        std::memcpy(p + 4 * i, &value, 4);
    _mm256_zeroupper();
}

// SwapRow() with stores that bypass the cache, for a destination aligned
// to 32 bytes.
void SwapRowStreamed(const uint8_t* src, uint8_t* dst, size_t n) {
    size_t i = 0;
    // Each step moves the destination by 32 bytes, so a start aligned to 32 keeps every streaming
    // store aligned; such a store faults on an unaligned address. The caller checks the address
    // first.
    for (; i + 8 <= n; i += 8)
        _mm256_stream_si256(reinterpret_cast<V*>(dst + 4 * i), SwapRB(Load(src + 4 * i)));
    // Streaming stores are weakly ordered. The fence puts them before any later store, such as one
    // that tells another thread the pixels are ready.
    _mm_sfence();
    ScalarSwap(src + 4 * i, dst + 4 * i, n - i);
    _mm256_zeroupper();
}

// n pixels copied with stores that bypass the cache, for a destination
// aligned to 32 bytes.
void CopyRowStreamed(const uint8_t* src, uint8_t* dst, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_stream_si256(reinterpret_cast<V*>(dst + 4 * i), Load(src + 4 * i));
    _mm_sfence();
    // The tail goes through memcpy, so the two rows must not overlap.
    std::memcpy(dst + 4 * i, src + 4 * i, 4 * (n - i));
    _mm256_zeroupper();
}

// Each texel twice: eight texels make sixteen pixels.
void DoubleRow(const uint8_t* row, uint8_t* out, size_t n) {
    size_t i = 0;
    // These orders repeat texels across the whole register. An unpack, as in the SSE2 form, would
    // give 0, 0, 1, 1, 4, 4, 5, 5, because it stays inside each half.
    const V lo = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3), hi = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    for (; i + 16 <= n; i += 16) {
        const V t = Load(row + 2 * i);
        Store(out + 4 * i, _mm256_permutevar8x32_epi32(t, lo));
        Store(out + 4 * i + 32, _mm256_permutevar8x32_epi32(t, hi));
    }
    ScalarDouble(row + 2 * i, out + 4 * i, n - i);
    _mm256_zeroupper();
}

void DoubleRowSwapped(const uint8_t* row, uint8_t* out, size_t n) {
    size_t i = 0;
    const V lo = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3), hi = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    for (; i + 16 <= n; i += 16) {
        const V t = SwapRB(Load(row + 2 * i));
        Store(out + 4 * i, _mm256_permutevar8x32_epi32(t, lo));
        Store(out + 4 * i + 32, _mm256_permutevar8x32_epi32(t, hi));
    }
    ScalarDoubleSwapped(row + 2 * i, out + 4 * i, n - i);
    _mm256_zeroupper();
}

// DoubleRowSwapped() with stores that bypass the cache, for an output
// aligned to 32 bytes.
void DoubleRowSwappedStreamed(const uint8_t* row, uint8_t* out, size_t n) {
    size_t i = 0;
    const V lo = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3), hi = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    // Each step writes two registers, 64 bytes, so the output stays aligned to 32 throughout.
    for (; i + 16 <= n; i += 16) {
        const V t = SwapRB(Load(row + 2 * i));
        _mm256_stream_si256(reinterpret_cast<V*>(out + 4 * i), _mm256_permutevar8x32_epi32(t, lo));
        _mm256_stream_si256(reinterpret_cast<V*>(out + 4 * i + 32), _mm256_permutevar8x32_epi32(t, hi));
    }
    _mm_sfence();
    ScalarDoubleSwapped(row + 2 * i, out + 4 * i, n - i);
    _mm256_zeroupper();
}

} // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool Gfx_CpuHasAvx2() {
    // The processor is asked once; initialising a local static is thread-safe, so any thread may
    // make the first call.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

void Gfx_ForceKernelIsa(GfxKernelIsa isa) {
    // Relaxed order is enough because the value guards no other data. Kernels already handed out
    // keep the form they were chosen with.
    g_forced.store(isa, std::memory_order_relaxed);
}

GfxKernelIsa Gfx_ActiveKernelIsa() {
    const GfxKernelIsa forced = g_forced.load(std::memory_order_relaxed);
    // Only Scalar and Sse2 are taken at their word. A forced Avx2 still depends on the processor
    // and falls back to Sse2 without it. The result is never Auto. An entry point given Avx2
    // directly skips this check, so its caller must know that the processor has it.
    if (forced == GfxKernelIsa::Scalar || forced == GfxKernelIsa::Sse2) return forced;
    return Gfx_CpuHasAvx2() ? GfxKernelIsa::Avx2 : GfxKernelIsa::Sse2;
}

namespace {

GfxBlendKernel ChooseBlendKernel(const GfxRenderTargetBlend& blend, const float factor[4], bool targetBgra,
                                 GfxKernelIsa isa);

// The last kernels chosen on this thread: every draw chooses its kernel
// (some more than once), almost always one of the last few.
struct BlendKernelMemo {
    // Keeps a slot that was never filled from matching a state equal to the default values.
    bool used = false;
    GfxRenderTargetBlend blend;
    uint32_t factor[4] = {}; // the factor's bits; all zero for none
    bool bgra = false;
    GfxKernelIsa isa = GfxKernelIsa::Auto;
    GfxBlendKernel kernel;
};
constexpr int kBlendKernelMemos = 4;
// One memo per thread needs no lock. Slots are replaced in turn, whichever was used last.
thread_local BlendKernelMemo t_blendKernels[kBlendKernelMemos];
thread_local int t_nextBlendKernel = 0;

// Compares field by field, so padding bytes cannot matter. A new blend field that affects the
// choice of kernel must be added here, or the memo returns a kernel made for another state.
bool SameBlend(const GfxRenderTargetBlend& a, const GfxRenderTargetBlend& b) {
    return a.enable == b.enable && a.src == b.src && a.dest == b.dest && a.op == b.op && a.srcAlpha == b.srcAlpha &&
           a.destAlpha == b.destAlpha && a.opAlpha == b.opAlpha && a.writeMask == b.writeMask;
}

} // namespace

GfxBlendKernel Gfx_ChooseBlendKernel(const GfxRenderTargetBlend& blend, const float factor[4], bool targetBgra,
                                     GfxKernelIsa isa) {
    // Auto is resolved before the lookup, so a newly forced instruction set misses the old entries
    // instead of getting their kernels.
    if (isa == GfxKernelIsa::Auto) isa = Gfx_ActiveKernelIsa();
    // Factors are compared by their bits; no factor reads as zeros.
    uint32_t bits[4] = {};
    // Comparing bits lets a NaN factor match itself, while 0.0 and -0.0 merely take separate
    // slots. A null factor may share a slot with four zeros because ChooseBlendKernel reads null
    // as zeros too.
    if (factor) std::memcpy(bits, factor, sizeof bits);
    for (BlendKernelMemo& m : t_blendKernels)
        if (m.used && m.bgra == targetBgra && m.isa == isa && SameBlend(m.blend, blend) &&
            std::memcmp(m.factor, bits, sizeof bits) == 0)
            return m.kernel;
    BlendKernelMemo& m = t_blendKernels[t_nextBlendKernel];
    t_nextBlendKernel = (t_nextBlendKernel + 1) % kBlendKernelMemos;
    m.kernel = ChooseBlendKernel(blend, factor, targetBgra, isa);
    m.used = true;
    m.blend = blend;
    std::memcpy(m.factor, bits, sizeof bits);
    m.bgra = targetBgra;
    m.isa = isa;
    return m.kernel;
}

namespace {

GfxBlendKernel ChooseBlendKernel(const GfxRenderTargetBlend& blend, const float factor[4], bool targetBgra,
                                 GfxKernelIsa isa) {
    GfxBlendKernel k;
    k.setup.blend = blend;
    // The write mask and the factor are given as red, green, blue, alpha, whereas the kernels work
    // by byte position. For a BGRA target red is byte 2, so factor[0] goes to constant[2].
    const int order[4] = {targetBgra ? 2 : 0, 1, targetBgra ? 0 : 2, 3}; // byte of red, green, blue, alpha
    for (int c = 0; c < 4; ++c)
        k.setup.constant[order[c]] = static_cast<uint8_t>(Gfx_UnitToByte(factor ? factor[c] : 0.0f));
    // Each channel the mask leaves out sets its whole byte in keep. Without red, a BGRA target
    // gets 0x00FF0000 and an RGBA one 0x000000FF.
    for (int c = 0; c < 4; ++c)
        if (!(blend.writeMask & (1u << c))) k.setup.keep |= 0xFFu << (8 * order[c]);
    const GfxRenderTargetBlend& b = blend;
    const bool adds = b.op == GfxBlendOp::Add && b.opAlpha == GfxBlendOp::Add;
    // In the alpha channel the source's colour is its alpha, so both spellings give the same
    // factor and may use the same fast kernel.
    const bool srcAlpha = b.src == GfxBlend::SrcAlpha &&
                          (b.srcAlpha == GfxBlend::SrcAlpha || b.srcAlpha == GfxBlend::SrcColour);
    // The fixed kinds below write all four bytes and ignore the keep mask, so a partly masked
    // target has to go to the generic kernel.
    const bool full = k.setup.keep == 0;
    // Tested first because with no channel writable the blend state has no effect.
    if ((blend.writeMask & 0xF) == 0)
        k.kind = GfxBlendKind::Keep;
    else if (full && (!b.enable || (adds && b.src == GfxBlend::One && b.srcAlpha == GfxBlend::One &&
                                    b.dest == GfxBlend::Zero && b.destAlpha == GfxBlend::Zero)))
        k.kind = GfxBlendKind::Replace;
    else if (full && b.enable && adds && srcAlpha && b.dest == GfxBlend::InvSrcAlpha &&
             (b.destAlpha == GfxBlend::InvSrcAlpha || b.destAlpha == GfxBlend::InvSrcColour))
        k.kind = GfxBlendKind::Normal;
    else if (full && b.enable && adds && srcAlpha && b.dest == GfxBlend::One && b.destAlpha == GfxBlend::One)
        k.kind = GfxBlendKind::Add;
    else if (full && b.enable && adds && Multiplies(b))
        k.kind = GfxBlendKind::Multiply;
    else
        k.kind = GfxBlendKind::Generic;
    // Says that a source pixel with alpha 0 leaves the target unchanged. Replace and multiply do
    // change it, and a generic blend may, so they do not claim it.
    k.zeroAlphaKeeps = k.kind == GfxBlendKind::Keep || k.kind == GfxBlendKind::Normal || k.kind == GfxBlendKind::Add;
    // Keep and replace have one form for every instruction set. For the rest, anything but Avx2 or
    // Sse2 picks scalar code, which is why Auto must be resolved before this point.
    switch (k.kind) {
    case GfxBlendKind::Keep:
        k.run = KeepRow;
        break;
    case GfxBlendKind::Replace:
        k.run = ReplaceRow;
        break;
    case GfxBlendKind::Normal:
        k.run = isa == GfxKernelIsa::Avx2   ? avx2::NormalRow
                : isa == GfxKernelIsa::Sse2 ? sse2::NormalRow
                                            : ScalarNormalRow;
        break;
    case GfxBlendKind::Add:
        k.run = isa == GfxKernelIsa::Avx2   ? avx2::AddRow
                : isa == GfxKernelIsa::Sse2 ? sse2::AddRow
                                            : ScalarAddRow;
        break;
    case GfxBlendKind::Multiply:
        k.run = isa == GfxKernelIsa::Avx2   ? avx2::MultiplyRow
                : isa == GfxKernelIsa::Sse2 ? sse2::MultiplyRow
                                            : ScalarMultiplyRow;
        break;
    case GfxBlendKind::Generic:
        k.run = isa == GfxKernelIsa::Avx2 ? avx2::GenericRow
                : isa == GfxKernelIsa::Sse2 ? sse2::GenericRow
                                            : ScalarRow;
        break;
    }
    return k;
}

} // namespace

void Gfx_NormalUniformRow(GfxKernelIsa isa, uint32_t pixel, uint8_t* dst, size_t n) {
    if (isa == GfxKernelIsa::Auto) isa = Gfx_ActiveKernelIsa();
    // Transparent and opaque pixels need no blending: alpha 0 leaves the row as it is, and at
    // alpha 255 the destination's weight is 0.
    if ((pixel >> 24) == 0) return;
    if ((pixel >> 24) == 255) { // an opaque source replaces the pixels
        const __m128i v = _mm_set1_epi32(static_cast<int32_t>(pixel));
        size_t i = 0;
        for (; i + 4 <= n; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), v);
        for (; i < n; ++i)
            std::memcpy(dst + 4 * i, &pixel, 4);
        return;
    }
    if (isa == GfxKernelIsa::Avx2) {
        avx2::NormalUniformRow(pixel, dst, n);
    } else if (isa == GfxKernelIsa::Sse2) {
        sse2::NormalUniformRow(pixel, dst, n);
    } else {
        // The scalar form blends the one source pixel over each target pixel as a row of length 1.
        // ScalarNormalRow does not read its setup, so a default one will do.
        uint8_t src[4];
        std::memcpy(src, &pixel, 4);
        for (size_t i = 0; i < n; ++i)
            ScalarNormalRow(GfxBlendSetup(), src, dst + 4 * i, 1);
    }
}

void Gfx_ModulateRow(GfxKernelIsa isa, uint8_t* row, size_t n, uint32_t colour) {
    // White multiplies each channel by 255 / 255, so a row tinted in place is already finished.
    // Gfx_ModulateRowInto cannot take this shortcut, since its destination still needs the pixels.
    if (colour == 0xFFFFFFFFu) return;
    Gfx_ModulateRowInto(isa, row, row, n, colour);
}

void Gfx_ModulateRowInto(GfxKernelIsa isa, const uint8_t* src, uint8_t* dst, size_t n, uint32_t colour) {
    if (isa == GfxKernelIsa::Auto) isa = Gfx_ActiveKernelIsa();
    if (isa == GfxKernelIsa::Avx2)
        avx2::ModulateRow(src, dst, n, colour);
    else if (isa == GfxKernelIsa::Sse2)
        sse2::ModulateRow(src, dst, n, colour);
    else
        ScalarModulate(src, dst, n, colour);
}

// First half of a two-way filter: mixes two texel rows by fv / 256 into biased 16-bit values, four
// for each texel. Gfx_StretchMixedRow reads them in that form, so one mixed row can serve any
// stretch along it.
void Gfx_MixTexelRows(GfxKernelIsa isa, const uint8_t* a, const uint8_t* b, uint32_t fv, int16_t* out, size_t n) {
    if (isa == GfxKernelIsa::Auto) isa = Gfx_ActiveKernelIsa();
    if (isa == GfxKernelIsa::Avx2)
        avx2::MixRows(a, b, fv, out, n);
    else if (isa == GfxKernelIsa::Sse2)
        sse2::MixRows(a, b, fv, out, n);
    else
        ScalarMixRows(a, b, fv, out, n);
}

// Both vector forms of the general stretch run the SSE2 code: it is bound by
// gathering its texel pairs, which wider lanes do not speed up.

void Gfx_StretchMixedRow(GfxKernelIsa isa, const int16_t* mixed, const uint32_t* first, const uint32_t* second,
                         const uint32_t* weights, uint8_t* out, size_t n) {
    if (isa == GfxKernelIsa::Auto) isa = Gfx_ActiveKernelIsa();
    if (isa == GfxKernelIsa::Scalar)
        ScalarStretch(mixed, first, second, weights, out, n);
    else
        sse2::Stretch(mixed, first, second, weights, out, n);
}

// Finds the longest stretch of pixels that doubles the texels with a linear filter, so that it can
// run without looking up each pixel's indices. Firsts 4, 5, 5, 6 and seconds 5, 6, 6, 7 with
// alternating even and odd weights give start 0, two pairs and texel 4.
GfxDoubledRun Gfx_FindDoubledRun(const uint32_t* first, const uint32_t* second, const uint32_t* weights, size_t n) {
    // Packed like the weights array, first texel in the low half: an even pixel takes 64 and 192
    // of 256, an odd one 192 and 64.
    constexpr uint32_t kEven = 64u | 192u << 16, kOdd = 192u | 64u << 16;
    // Pixel pair i, i + 1 from the texels t, t + 1 and t + 2.
    auto pairAt = [&](size_t i, uint32_t t) {
        return weights[i] == kEven && first[i] == t && second[i] == t + 1 && weights[i + 1] == kOdd &&
               first[i + 1] == t + 1 && second[i + 1] == t + 2;
    };
    GfxDoubledRun best;
    size_t i = 0;
    while (i + 1 < n) {
        if (!pairAt(i, first[i])) {
            ++i;
            continue;
        }
        GfxDoubledRun run{i, 0, first[i]};
        // The pair just tested passes again here, so a run has at least one pair and i moves on.
        // Each further pair must begin one texel after the one before it.
        while (i + 1 < n && pairAt(i, run.texel + static_cast<uint32_t>(run.pairs))) {
            ++run.pairs;
            i += 2;
        }
        // The strict comparison keeps the earliest of runs with equal length. With no run at all,
        // best is returned as it was constructed.
        if (run.pairs > best.pairs) best = run;
    }
    return best;
}

void Gfx_StretchMixedRowPlanned(GfxKernelIsa isa, const int16_t* mixed, const uint32_t* first,
                                const uint32_t* second, const uint32_t* weights, const GfxDoubledRun& run,
                                uint8_t* out, size_t n) {
    if (isa == GfxKernelIsa::Auto) isa = Gfx_ActiveKernelIsa();
    if (run.pairs == 0 || isa == GfxKernelIsa::Scalar) {
        Gfx_StretchMixedRow(isa, mixed, first, second, weights, out, n);
        return;
    }
    // The row is done in three parts. For start 3, five pairs and n = 15, they are pixels 0 to 2,
    // 3 to 12 and 13 to 14. The run must have been found in these same index and weight arrays,
    // since it is not checked again.
    const size_t end = run.start + 2 * run.pairs;
    Gfx_StretchMixedRow(isa, mixed, first, second, weights, out, run.start);
    if (isa == GfxKernelIsa::Avx2)
        avx2::StretchDoubledRow(mixed + 4 * static_cast<size_t>(run.texel), out + 4 * run.start, run.pairs);
    else
        sse2::StretchDoubledRow(mixed + 4 * static_cast<size_t>(run.texel), out + 4 * run.start, run.pairs);
    // The arrays skip the finished pixels, but mixed stays at its start because the indices count
    // from there.
    Gfx_StretchMixedRow(isa, mixed, first + end, second + end, weights + end, out + 4 * end, n - end);
}

void Gfx_FillTexels(GfxKernelIsa isa, uint8_t* p, size_t n, uint32_t value) {
    if (isa == GfxKernelIsa::Auto) isa = Gfx_ActiveKernelIsa();
    // When all four bytes are equal, as in 0x80808080, the fill has no pixel pattern to keep and
    // memset can do it.
    if ((value & 0xFFu) * 0x01010101u == value) {
        std::memset(p, static_cast<int>(value & 0xFFu), n * 4);
        return;
    }
    if (isa == GfxKernelIsa::Avx2) {
        avx2::FillRow(p, n, value);
        return;
    }
    // i is shared by both loops: the last one finishes what the SSE2 loop left over, or does the
    // whole fill for the scalar form.
    size_t i = 0;
    if (isa == GfxKernelIsa::Sse2) {
        const __m128i v = _mm_set1_epi32(static_cast<int32_t>(value));
        for (; i + 4 <= n; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4 * i), v);
    }
    for (; i < n; ++i)
        std::memcpy(p + 4 * i, &value, 4);
}

// The instruction set is accepted but not used, so each choice gives the same scalar copy.
void Gfx_GatherTexels(GfxKernelIsa, const uint8_t* row, const uint32_t* columns, uint8_t* out, size_t n) {
    ScalarGather(row, columns, out, n);
}

void Gfx_DoubleTexels(GfxKernelIsa isa, const uint8_t* row, uint8_t* out, size_t n) {
    if (isa == GfxKernelIsa::Auto) isa = Gfx_ActiveKernelIsa();
    if (isa == GfxKernelIsa::Avx2)
        avx2::DoubleRow(row, out, n);
    else if (isa == GfxKernelIsa::Sse2)
        sse2::DoubleRow(row, out, n);
    else
        ScalarDouble(row, out, n);
}

void Gfx_DoubleTexelsSwapped(GfxKernelIsa isa, const uint8_t* row, uint8_t* out, size_t n) {
    if (isa == GfxKernelIsa::Auto) isa = Gfx_ActiveKernelIsa();
    if (isa == GfxKernelIsa::Avx2)
        avx2::DoubleRowSwapped(row, out, n);
    else if (isa == GfxKernelIsa::Sse2)
        sse2::DoubleRowSwapped(row, out, n);
    else
        ScalarDoubleSwapped(row, out, n);
}

void Gfx_DoubleTexelsSwappedStreamed(GfxKernelIsa isa, const uint8_t* row, uint8_t* out, size_t n) {
    if (isa == GfxKernelIsa::Auto) isa = Gfx_ActiveKernelIsa();
    // Only the output needs the alignment, because the source is read with unaligned loads. An
    // output that is not aligned to 32 bytes takes the ordinary stores and gets the same pixels.
    if (isa == GfxKernelIsa::Avx2 && (reinterpret_cast<uintptr_t>(out) & 31) == 0)
        avx2::DoubleRowSwappedStreamed(row, out, n);
    else
        Gfx_DoubleTexelsSwapped(isa, row, out, n);
}

void Gfx_SwapRedBlueRowStreamed(GfxKernelIsa isa, const uint8_t* src, uint8_t* dst, size_t n) {
    if (isa == GfxKernelIsa::Auto) isa = Gfx_ActiveKernelIsa();
    // The test looks at the row's first byte, so a target whose pitch is not a multiple of 32 may
    // stream some rows and not others.
    if (isa == GfxKernelIsa::Avx2 && (reinterpret_cast<uintptr_t>(dst) & 31) == 0)
        avx2::SwapRowStreamed(src, dst, n);
    else
        Gfx_SwapRedBlueRow(isa, src, dst, n);
}

void Gfx_CopyPixelsStreamed(GfxKernelIsa isa, const uint8_t* src, uint8_t* dst, size_t n) {
    // Leaves before the pointers are used, so an empty row may pass null ones; memcpy needs valid
    // pointers even for zero bytes.
    if (n == 0) return;
    if (isa == GfxKernelIsa::Auto) isa = Gfx_ActiveKernelIsa();
    if (isa == GfxKernelIsa::Avx2 && (reinterpret_cast<uintptr_t>(dst) & 31) == 0)
        avx2::CopyRowStreamed(src, dst, n);
    else
        std::memcpy(dst, src, 4 * n);
}

// The exchange is its own inverse, so the same call turns RGBA into BGRA and back.
void Gfx_SwapRedBlueRow(GfxKernelIsa isa, const uint8_t* src, uint8_t* dst, size_t n) {
    if (isa == GfxKernelIsa::Auto) isa = Gfx_ActiveKernelIsa();
    if (isa == GfxKernelIsa::Avx2)
        avx2::SwapRow(src, dst, n);
    else if (isa == GfxKernelIsa::Sse2)
        sse2::SwapRow(src, dst, n);
    else
        ScalarSwap(src, dst, n);
}
