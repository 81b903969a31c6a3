// The integer pixel kernels of the software device: blending a row of
// source pixels into a row of an 8-bit target, modulating a row by a
// colour, and swapping byte orders, each in a scalar, an SSE2 and an AVX2
// form chosen once per draw.
// What must stay true: the three forms give the same bytes for every input.
// Every 8-bit result is the nearest byte of the exact value: a blend of
// bytes s and d with byte factors fs and fd stores
// clamp(round((s*fs OP d*fd) / 255)) (no ties exist, 255 is odd). The
// vector forms compute round(x / 255) for 0 <= x <= 65025 as
// ((x+128) * 257) >> 16 (one high multiply), which a test checks for every x. Only
// the AVX2 form is built with the AVX2 target; each of its functions ends
// with _mm256_zeroupper() so SSE code after it runs at full speed.
#pragma once

#include "platform/Graphics/GfxTypes.h"

#include <cstddef>
#include <cstdint>

enum class GfxKernelIsa : uint8_t { Auto, Scalar, Sse2, Avx2 };

// Forces the kernels of every later draw (tests and benchmarks compare
// them); Auto takes the best the processor runs. A form the processor
// cannot run falls back to the next lower one.
void Gfx_ForceKernelIsa(GfxKernelIsa isa);
// The form draws use now (never Auto).
GfxKernelIsa Gfx_ActiveKernelIsa();
bool Gfx_CpuHasAvx2();

// round(x / 255) clamped to 0..255, for any x the blends produce.
inline uint32_t Gfx_Div255(int32_t x) {
    if (x <= 0) return 0;
    if (x >= 65025) return 255;
    return static_cast<uint32_t>((2 * x + 255) / 510);
}
// The multiply form the vector kernels use; equal to Gfx_Div255 on 0..65025.
inline uint32_t Gfx_Div255Shift(uint32_t x) {
    return ((x + 128) * 257) >> 16;
}

// How a blend state writes, decided once per draw.
enum class GfxBlendKind : uint8_t {
    Keep,     // nothing reaches the target (write mask 0)
    Replace,  // the source replaces the pixel
    Normal,   // s*a + d*(255-a) in every channel
    Add,      // d + s*a in every channel, saturated
    Multiply, // d*s in every channel
    Generic   // any factors, operations and write mask
};

struct GfxBlendSetup {
    GfxRenderTargetBlend blend;
    uint8_t constant[4] = {0, 0, 0, 0}; // the blend factor as bytes, in target byte order
    uint32_t keep = 0;                  // bytes of a pixel the write mask leaves alone
};

using GfxBlendRowFn = void (*)(const GfxBlendSetup& setup, const uint8_t* src, uint8_t* dst, size_t n);

struct GfxBlendKernel {
    GfxBlendKind kind = GfxBlendKind::Replace;
    GfxBlendSetup setup;
    GfxBlendRowFn run = nullptr;
    // Source alpha 0 leaves a pixel exactly as it was.
    bool zeroAlphaKeeps = false;
    void Run(const uint8_t* src, uint8_t* dst, size_t n) const { run(setup, src, dst, n); }
};

// The kernel of a blend state for a target of the given byte order; the
// source rows it blends are in the target's byte order.
GfxBlendKernel Gfx_ChooseBlendKernel(const GfxRenderTargetBlend& blend, const float factor[4], bool targetBgra,
                                     GfxKernelIsa isa);

// The Normal kind's blend of n source pixels all equal to `pixel` (in the
// row's byte order) into dst: the same bytes as its kernel gives.
void Gfx_NormalUniformRow(GfxKernelIsa isa, uint32_t pixel, uint8_t* dst, size_t n);
// row[i] = round(row[i] * colour / 255) byte by byte; colour in the row's order.
void Gfx_ModulateRow(GfxKernelIsa isa, uint8_t* row, size_t n, uint32_t colour);
// The same from `src` into `dst` (the same row, or rows that do not overlap).
void Gfx_ModulateRowInto(GfxKernelIsa isa, const uint8_t* src, uint8_t* dst, size_t n, uint32_t colour);
// Copies n pixels swapping their first and third bytes (RGBA <-> BGRA).
void Gfx_SwapRedBlueRow(GfxKernelIsa isa, const uint8_t* src, uint8_t* dst, size_t n);
// The same bytes into a destination nothing here reads again (a window's
// buffer, which the display server reads): where it is 32-byte aligned the
// AVX2 form's stores bypass the cache, so the copy does not first read the
// lines it overwrites.
void Gfx_SwapRedBlueRowStreamed(GfxKernelIsa isa, const uint8_t* src, uint8_t* dst, size_t n);
// n pixels copied unchanged, past the cache where the destination allows.
void Gfx_CopyPixelsStreamed(GfxKernelIsa isa, const uint8_t* src, uint8_t* dst, size_t n);

// Sets n 4-byte texels to one value (a clear): a byte repeated as one
// memset, any other value in the widest stores the form has.
void Gfx_FillTexels(GfxKernelIsa isa, uint8_t* p, size_t n, uint32_t value);

// The nearest filter of a stretched rectangle, one row of n pixels from one
// texel row: the texel of each pixel's column (one load a texel in every
// form: the AVX2 gather is slower than the loads where the processor
// mitigates its gather leak), and the common stretch to twice the size,
// pixel i taking texel i / 2.
void Gfx_GatherTexels(GfxKernelIsa isa, const uint8_t* row, const uint32_t* columns, uint8_t* out, size_t n);
void Gfx_DoubleTexels(GfxKernelIsa isa, const uint8_t* row, uint8_t* out, size_t n);
// The same with each texel's first and third bytes swapped on the way
// (RGBA <-> BGRA): a frame doubled into a window's buffer in one pass.
void Gfx_DoubleTexelsSwapped(GfxKernelIsa isa, const uint8_t* row, uint8_t* out, size_t n);
// The same written past the cache where `out` allows it (into a buffer
// nothing here reads again): the same bytes.
void Gfx_DoubleTexelsSwappedStreamed(GfxKernelIsa isa, const uint8_t* row, uint8_t* out, size_t n);

// The linear filter of a stretched rectangle, one target row at a time in
// two passes. Weighing the four texels t00, t10, t01, t11 by column
// fraction fu and row fraction fv,
//   (top * (256 - fv) + bottom * fv + 32768) >> 16, top = t00 * (256 - fu) + t10 * fu, ...,
// is one polynomial in the texels, so the rows may be mixed first and the
// columns after with the same exact result:
// - Gfx_MixTexelRows: for n texels of two source rows, per byte
//   a * (256 - fv) + b * fv (at most 65280), stored less 32768 so that it
//   fits a signed 16-bit lane;
// - Gfx_StretchMixedRow: target pixel i weighs mixed texels first[i] and
//   second[i] by the pair weights[i] = (256 - fu) | fu << 16 and rounds.
//   As the two weights always sum to 256, the stored bias comes back as
//   32768 * 256 exactly.
void Gfx_MixTexelRows(GfxKernelIsa isa, const uint8_t* a, const uint8_t* b, uint32_t fv, int16_t* out, size_t n);
void Gfx_StretchMixedRow(GfxKernelIsa isa, const int16_t* mixed, const uint32_t* first, const uint32_t* second,
                         const uint32_t* weights, uint8_t* out, size_t n);
// The stretch to exactly twice the size is one fixed pattern: pixel 2k
// weighs mixed texels k - 1 and k by 64 and 192, pixel 2k + 1 texels k and
// k + 1 by 192 and 64. Gfx_FindDoubledRun finds the longest run of such
// pixel pairs in a table (pixels start .. start + 2 * pairs, the first
// pair's first texel `texel`; no pairs when there is none), and
// Gfx_StretchMixedRowPlanned gives Gfx_StretchMixedRow's bytes, the run's
// pixels from contiguous texels instead of a pair fetched for each.
struct GfxDoubledRun {
    size_t start = 0, pairs = 0;
    uint32_t texel = 0;
};
GfxDoubledRun Gfx_FindDoubledRun(const uint32_t* first, const uint32_t* second, const uint32_t* weights, size_t n);
void Gfx_StretchMixedRowPlanned(GfxKernelIsa isa, const int16_t* mixed, const uint32_t* first,
                                const uint32_t* second, const uint32_t* weights, const GfxDoubledRun& run,
                                uint8_t* out, size_t n);

// A float colour channel as its byte: clamped, scaled, rounded half up (NaN is 0).
inline uint32_t Gfx_UnitToByte(float v) {
    const float c = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}
// A blend factor of either side as a byte, from source and destination bytes
// (alpha in byte 3) and the constant factor; `alphaChannel` picks the alpha
// form of the factor.
uint32_t Gfx_BlendFactorByte(GfxBlend factor, bool alphaChannel, uint32_t s, uint32_t sa, uint32_t d,
                             uint32_t da, uint32_t constant);
// The scalar reference of one pixel (both in target byte order).
uint32_t Gfx_BlendPixel(const GfxBlendSetup& setup, uint32_t src, uint32_t dst);
