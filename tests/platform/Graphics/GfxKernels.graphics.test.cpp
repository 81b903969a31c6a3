// The pixel kernels: the rounding the vector forms use against the exact
// nearest byte, and the scalar, SSE2 and AVX2 forms against each other on
// random rows for the blend modes the game sets and for any blend state.
#include "platform/Graphics/GfxKernels.h"

#include "platform/Graphics/GfxDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

TEST(Kernels, ShiftRoundingIsTheNearestByteForEveryBlend) {
    // s*a + d*(255-a) over all 2^24 bytes s, a, d, and every sum up to
    // 255*255 besides.
    for (uint32_t x = 0; x <= 65025; ++x)
        ASSERT_EQ(Gfx_Div255Shift(x), (2 * x + 255) / 510) << x;
    for (uint32_t s = 0; s < 256; ++s)
        for (uint32_t a = 0; a < 256; ++a)
            for (uint32_t d = 0; d < 256; ++d) {
                const uint32_t x = s * a + d * (255 - a);
                const double exact = x / 255.0;
                const uint32_t nearest = static_cast<uint32_t>(exact + 0.5);
                if (Gfx_Div255Shift(x) != nearest) FAIL() << s << " " << a << " " << d;
            }
}

std::vector<GfxKernelIsa> Forms() {
    std::vector<GfxKernelIsa> forms = {GfxKernelIsa::Scalar, GfxKernelIsa::Sse2};
    if (Gfx_CpuHasAvx2()) forms.push_back(GfxKernelIsa::Avx2);
    return forms;
}

struct Rows {
    std::mt19937 rng;
    explicit Rows(uint32_t seed) : rng(seed) {}
    uint32_t Int(uint32_t n) { return static_cast<uint32_t>(rng() % n); }
    // Plenty of the values that take early outs: alpha 0 and 255, and runs
    // of them long enough to fill whole vectors.
    std::vector<uint8_t> Row(size_t n, bool runs) {
        std::vector<uint8_t> row(n * 4);
        const uint32_t mode = Int(4);
        for (size_t i = 0; i < n; ++i) {
            for (int c = 0; c < 4; ++c)
                row[4 * i + c] = static_cast<uint8_t>(Int(256));
            if (runs && mode != 3) row[4 * i + 3] = mode == 0 ? 0 : mode == 1 ? 255 : row[4 * i + 3];
            else if (Int(4) == 0) row[4 * i + 3] = Int(2) ? 0 : 255;
        }
        return row;
    }
};

GfxRenderTargetBlend Mode(GfxBlend src, GfxBlend dest, GfxBlendOp op = GfxBlendOp::Add) {
    GfxRenderTargetBlend b;
    b.enable = true;
    b.src = b.srcAlpha = src;
    b.dest = b.destAlpha = dest;
    b.op = b.opAlpha = op;
    return b;
}

void ExpectFormsAgree(const GfxRenderTargetBlend& blend, const float factor[4], Rows& rows, const char* name) {
    for (int trial = 0; trial < 40; ++trial) {
        const size_t n = rows.Int(70);
        const bool bgra = rows.Int(2);
        const std::vector<uint8_t> src = rows.Row(n, trial & 1), dst = rows.Row(n, false);
        std::vector<uint8_t> first;
        for (GfxKernelIsa isa : Forms()) {
            const GfxBlendKernel k = Gfx_ChooseBlendKernel(blend, factor, bgra, isa);
            std::vector<uint8_t> out = dst;
            k.Run(src.data(), out.data(), n);
            if (isa == GfxKernelIsa::Scalar) {
                // The scalar row is the pixel reference, pixel by pixel.
                for (size_t i = 0; i < n; ++i) {
                    uint32_t s, d, o;
                    std::memcpy(&s, &src[4 * i], 4);
                    std::memcpy(&d, &dst[4 * i], 4);
                    std::memcpy(&o, &out[4 * i], 4);
                    ASSERT_EQ(o, Gfx_BlendPixel(k.setup, s, d)) << name;
                }
                first = out;
            } else {
                ASSERT_EQ(out, first) << name << " form " << static_cast<int>(isa) << " n " << n;
            }
        }
    }
}

TEST(Kernels, FormsAgreeOnTheGameBlendModes) {
    Rows rows(7);
    const float factor[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    ExpectFormsAgree(Mode(GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha), factor, rows, "normal");
    ExpectFormsAgree(Mode(GfxBlend::SrcAlpha, GfxBlend::One), factor, rows, "add");
    ExpectFormsAgree(Mode(GfxBlend::SrcAlpha, GfxBlend::InvSrcColour), factor, rows, "max");
    ExpectFormsAgree(Mode(GfxBlend::Zero, GfxBlend::InvSrcColour), factor, rows, "subtract");
    ExpectFormsAgree(Mode(GfxBlend::Zero, GfxBlend::SrcColour), factor, rows, "multiply");
    ExpectFormsAgree(Mode(GfxBlend::DestColour, GfxBlend::Zero), factor, rows, "multiply by the target");
    GfxRenderTargetBlend off;
    ExpectFormsAgree(off, factor, rows, "no blending");
    GfxRenderTargetBlend masked = Mode(GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha);
    masked.writeMask = 0x7;
    ExpectFormsAgree(masked, factor, rows, "normal without alpha writes");
    // The kinds the game's modes are given, so each form's fast path is the one compared.
    EXPECT_EQ(Gfx_ChooseBlendKernel(Mode(GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha), factor, false,
                                    GfxKernelIsa::Sse2)
                  .kind,
              GfxBlendKind::Normal);
    EXPECT_EQ(Gfx_ChooseBlendKernel(Mode(GfxBlend::SrcAlpha, GfxBlend::One), factor, false, GfxKernelIsa::Sse2).kind,
              GfxBlendKind::Add);
    for (const GfxRenderTargetBlend& multiply :
         {Mode(GfxBlend::Zero, GfxBlend::SrcColour), Mode(GfxBlend::DestColour, GfxBlend::Zero)})
        EXPECT_EQ(Gfx_ChooseBlendKernel(multiply, factor, true, GfxKernelIsa::Sse2).kind,
                  GfxBlendKind::Multiply);
    // Alpha that does not multiply keeps the general kernel.
    GfxRenderTargetBlend mixed = Mode(GfxBlend::Zero, GfxBlend::SrcColour);
    mixed.destAlpha = GfxBlend::One;
    EXPECT_EQ(Gfx_ChooseBlendKernel(mixed, factor, true, GfxKernelIsa::Sse2).kind, GfxBlendKind::Generic);
    ExpectFormsAgree(mixed, factor, rows, "multiply keeping alpha");
}

TEST(Kernels, FormsAgreeOnAnyBlendState) {
    static const GfxBlend kFactors[] = {
        GfxBlend::Zero,         GfxBlend::One,          GfxBlend::SrcColour,     GfxBlend::InvSrcColour,
        GfxBlend::SrcAlpha,     GfxBlend::InvSrcAlpha,  GfxBlend::DestAlpha,     GfxBlend::InvDestAlpha,
        GfxBlend::DestColour,   GfxBlend::InvDestColour, GfxBlend::SrcAlphaSat,  GfxBlend::BlendFactor,
        GfxBlend::InvBlendFactor};
    Rows rows(11);
    for (int i = 0; i < 300; ++i) {
        GfxRenderTargetBlend b;
        b.enable = rows.Int(6) != 0;
        b.src = kFactors[rows.Int(13)], b.dest = kFactors[rows.Int(13)];
        b.srcAlpha = kFactors[rows.Int(13)], b.destAlpha = kFactors[rows.Int(13)];
        b.op = static_cast<GfxBlendOp>(1 + rows.Int(5));
        b.opAlpha = rows.Int(2) ? b.op : static_cast<GfxBlendOp>(1 + rows.Int(5));
        b.writeMask = rows.Int(3) ? 0xF : static_cast<uint8_t>(rows.Int(16));
        const float factor[4] = {rows.Int(256) / 255.0f, rows.Int(256) / 255.0f, rows.Int(256) / 255.0f,
                                 rows.Int(256) / 255.0f};
        ExpectFormsAgree(b, factor, rows, "random state");
    }
}

// One colour blended over a row under the usual blend gives what the
// usual blend's kernel gives for a row of that colour, in every form.
TEST(Kernels, UniformNormalRowIsTheNormalKernel) {
    Rows rows(13);
    GfxRenderTargetBlend normal = Mode(GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha);
    for (int trial = 0; trial < 200; ++trial) {
        const size_t n = rows.Int(40);
        uint32_t pixel = rows.Int(1u << 24) | rows.Int(256) << 24;
        if (trial % 5 == 0) pixel &= 0x00FFFFFFu;
        if (trial % 5 == 1) pixel |= 0xFF000000u;
        const std::vector<uint8_t> dst = rows.Row(n, false);
        std::vector<uint8_t> src(n * 4);
        for (size_t i = 0; i < n; ++i)
            std::memcpy(&src[4 * i], &pixel, 4);
        for (GfxKernelIsa isa : Forms()) {
            std::vector<uint8_t> expected = dst, out = dst;
            Gfx_ChooseBlendKernel(normal, nullptr, false, isa).Run(src.data(), expected.data(), n);
            Gfx_NormalUniformRow(isa, pixel, out.data(), n);
            ASSERT_EQ(out, expected) << "form " << static_cast<int>(isa) << " n " << n;
        }
    }
}

TEST(Kernels, ModulateSwapAndCopyFormsAgree) {
    Rows rows(3);
    for (int trial = 0; trial < 100; ++trial) {
        const size_t n = rows.Int(70);
        const std::vector<uint8_t> src = rows.Row(n, false);
        const uint32_t colour = rows.Int(4) ? static_cast<uint32_t>(rows.rng()) : 0xFF8040C0u;
        std::vector<uint8_t> modulated[3], swapped[3];
        int f = 0;
        for (GfxKernelIsa isa : Forms()) {
            modulated[f] = src;
            Gfx_ModulateRow(isa, modulated[f].data(), n, colour);
            // Into another row: the same bytes, and nothing written past it.
            std::vector<uint8_t> into(src.size() + 4, 0xA5);
            Gfx_ModulateRowInto(isa, src.data(), into.data(), n, colour);
            ASSERT_TRUE(std::equal(modulated[f].begin(), modulated[f].end(), into.begin())) << "n " << n;
            ASSERT_EQ(into[src.size()], 0xA5) << "a tinted row wrote past its end";
            swapped[f].resize(src.size());
            Gfx_SwapRedBlueRow(isa, src.data(), swapped[f].data(), n);
            // The streamed copy into an aligned row (the window's) and an
            // unaligned one: the same bytes.
            alignas(32) uint8_t streamed[4 * 72 + 4];
            for (size_t at : {size_t{0}, size_t{4}}) {
                Gfx_SwapRedBlueRowStreamed(isa, src.data(), streamed + at, n);
                ASSERT_TRUE(std::equal(swapped[f].begin(), swapped[f].end(), streamed + at));
                // So does the plain copy past the cache (a frame into the
                // memory the window's server reads), up to its last pixel.
                std::fill(std::begin(streamed), std::end(streamed), uint8_t{0xA5});
                Gfx_CopyPixelsStreamed(isa, src.data(), streamed + at, n);
                ASSERT_TRUE(std::equal(src.begin(), src.end(), streamed + at)) << "n " << n << " at " << at;
                ASSERT_EQ(streamed[at + 4 * n], 0xA5) << "a copied row wrote past its end";
            }
            ASSERT_EQ(modulated[f], modulated[0]);
            ASSERT_EQ(swapped[f], swapped[0]);
            ++f;
        }
        for (size_t i = 0; i < n; ++i) {
            ASSERT_EQ(swapped[0][4 * i], src[4 * i + 2]);
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(modulated[0][4 * i + c],
                          Gfx_Div255(static_cast<int32_t>(src[4 * i + c] * ((colour >> (8 * c)) & 0xFF))));
        }
    }
}

// The nearest stretch's row: each pixel the texel of its column, in every
// form and at every length (the vector blocks and the tail), the doubling
// form equal to the gather of columns i / 2 (with red and blue swapped too,
// also past the cache); and a clear sets its row only.
TEST(Kernels, GatherDoubleAndFillRows) {
    Rows rows(5);
    for (int trial = 0; trial < 100; ++trial) {
        const size_t n = rows.Int(70);
        const std::vector<uint8_t> texels = rows.Row(n + 1, false);
        std::vector<uint32_t> columns(n), halves(n);
        for (size_t i = 0; i < n; ++i) {
            columns[i] = static_cast<uint32_t>(rows.Int(static_cast<uint32_t>(n + 1)));
            halves[i] = static_cast<uint32_t>(i / 2);
        }
        for (GfxKernelIsa isa : Forms()) {
            std::vector<uint8_t> gathered(4 * n), doubled(4 * n), expected(4 * n);
            Gfx_GatherTexels(isa, texels.data(), columns.data(), gathered.data(), n);
            Gfx_DoubleTexels(isa, texels.data(), doubled.data(), n);
            for (size_t i = 0; i < n; ++i)
                std::memcpy(&expected[4 * i], &texels[4 * columns[i]], 4);
            ASSERT_EQ(gathered, expected) << "form " << static_cast<int>(isa) << " n " << n;
            Gfx_GatherTexels(isa, texels.data(), halves.data(), expected.data(), n);
            ASSERT_EQ(doubled, expected) << "form " << static_cast<int>(isa) << " n " << n;
            // Doubled with red and blue swapped on the way: the doubled row
            // swapped afterwards.
            std::vector<uint8_t> doubledSwapped(4 * n + 4, 0xA5);
            Gfx_DoubleTexelsSwapped(isa, texels.data(), doubledSwapped.data(), n);
            Gfx_SwapRedBlueRow(GfxKernelIsa::Scalar, expected.data(), expected.data(), n);
            ASSERT_EQ(std::vector<uint8_t>(doubledSwapped.begin(), doubledSwapped.end() - 4), expected)
                << "form " << static_cast<int>(isa) << " n " << n;
            ASSERT_EQ(doubledSwapped[4 * n], 0xA5) << "a doubled row wrote past its end";
            // The same written past the cache, into a row aligned for those
            // stores and into one that is not (which takes the usual stores).
            for (const size_t offset : {size_t{0}, size_t{4}}) {
                alignas(32) uint8_t streamed[4 * 72 + 8];
                std::memset(streamed, 0xA5, sizeof streamed);
                Gfx_DoubleTexelsSwappedStreamed(isa, texels.data(), streamed + offset, n);
                ASSERT_EQ(std::vector<uint8_t>(streamed + offset, streamed + offset + 4 * n), expected)
                    << "form " << static_cast<int>(isa) << " n " << n << " offset " << offset;
                ASSERT_EQ(streamed[offset + 4 * n], 0xA5) << "a streamed row wrote past its end";
            }
            // A clear of the row: one byte repeated, or any value.
            for (const uint32_t value : {0x7F7F7F7Fu, 0x00FFFFFFu, static_cast<uint32_t>(rows.rng())}) {
                std::vector<uint8_t> filled(4 * n + 4, 0xA5);
                Gfx_FillTexels(isa, filled.data(), n, value);
                for (size_t i = 0; i < n; ++i)
                    ASSERT_EQ(std::memcmp(&filled[4 * i], &value, 4), 0) << "form " << static_cast<int>(isa);
                ASSERT_EQ(filled[4 * n], 0xA5) << "a clear wrote past its row";
            }
        }
    }
}

// Rows mixed first and columns weighed after give the four-texel linear
// filter's bytes exactly, in every form, for every pair of fractions (the
// texels include the extremes, where a rounding off by one shows first).
TEST(Kernels, TwoPassStretchIsTheFourTexelFilter) {
    Rows rows(4);
    constexpr size_t kTexels = 9, kPixels = 13;
    for (uint32_t fv = 0; fv < 256; ++fv) {
        const std::vector<uint8_t> a = rows.Row(kTexels, false), b = rows.Row(kTexels, false);
        uint32_t first[kPixels], second[kPixels], weights[kPixels];
        for (uint32_t fu = 0; fu < 256; fu += kPixels) {
            for (size_t i = 0; i < kPixels; ++i) {
                first[i] = rows.Int(kTexels - 1);
                second[i] = rows.Int(3) ? first[i] + 1 : rows.Int(kTexels);
                const uint32_t w = (fu + static_cast<uint32_t>(i)) & 0xFF;
                weights[i] = (256 - w) | w << 16;
            }
            std::vector<uint8_t> expect(kPixels * 4);
            for (size_t i = 0; i < kPixels; ++i) {
                const uint32_t w = weights[i] >> 16;
                for (int c = 0; c < 4; ++c) {
                    const uint32_t top = a[4 * first[i] + c] * (256 - w) + a[4 * second[i] + c] * w;
                    const uint32_t bottom = b[4 * first[i] + c] * (256 - w) + b[4 * second[i] + c] * w;
                    expect[4 * i + c] = static_cast<uint8_t>((top * (256 - fv) + bottom * fv + 32768) >> 16);
                }
            }
            for (GfxKernelIsa isa : Forms()) {
                int16_t mixed[kTexels * 4];
                std::vector<uint8_t> out(kPixels * 4);
                Gfx_MixTexelRows(isa, a.data(), b.data(), fv, mixed, kTexels);
                Gfx_StretchMixedRow(isa, mixed, first, second, weights, out.data(), kPixels);
                ASSERT_EQ(out, expect) << "fv " << fv << " fu " << fu << " form " << static_cast<int>(isa);
            }
        }
    }
    // A sum one short of a half (127 + 128 * 255 = 32767) must round down,
    // in a whole vector of pixels as in a row's last few.
    const uint8_t top[8] = {127, 127, 127, 127, 128, 128, 128, 128}, bottom[8] = {};
    const uint32_t first[5] = {}, second[5] = {1, 1, 1, 1, 1};
    const uint32_t weights[5] = {1u | 255u << 16, 1u | 255u << 16, 1u | 255u << 16, 1u | 255u << 16,
                                 1u | 255u << 16};
    for (GfxKernelIsa isa : Forms()) {
        int16_t mixed[8];
        std::vector<uint8_t> out(5 * 4, 1);
        Gfx_MixTexelRows(isa, top, bottom, 255, mixed, 2);
        Gfx_StretchMixedRow(isa, mixed, first, second, weights, out.data(), 5);
        EXPECT_EQ(out, std::vector<uint8_t>(5 * 4, 0)) << static_cast<int>(isa);
    }
}

// The stretch to twice the size found in a table and weighed from
// contiguous texels gives the table's own bytes in every form: rows of
// every length around a vector's, the run starting past the row's first
// pixel (the clamped edge), texels from further along the mixed row, and
// a table whose pattern breaks in the middle (the longer run is taken).
TEST(Kernels, DoubledStretchRunGivesTheTableBytes) {
    Rows rows(21);
    // The linear table of a stretch of `texels` to twice as many pixels,
    // edges clamped, `offset` texels further along.
    auto table = [](size_t texels, uint32_t offset, std::vector<uint32_t>& first, std::vector<uint32_t>& second,
                    std::vector<uint32_t>& weights) {
        const size_t n = 2 * texels;
        first.resize(n), second.resize(n), weights.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const int64_t pos = static_cast<int64_t>((2 * i + 1) * texels * 65536 / (2 * n)) - 32768;
            const int64_t last = static_cast<int64_t>(texels) - 1;
            const uint32_t w = static_cast<uint32_t>((pos >> 8) & 0xFF);
            first[i] = offset + static_cast<uint32_t>(std::clamp<int64_t>(pos >> 16, 0, last));
            second[i] = offset + static_cast<uint32_t>(std::clamp<int64_t>((pos >> 16) + 1, 0, last));
            weights[i] = (256 - w) | w << 16;
        }
    };
    struct Case {
        size_t texels;
        uint32_t offset;
        bool broken;
        size_t leastPairs; // the run the table must show
    };
    // The run leaves out the clamped pixels at either end and the pixel
    // before the first pair.
    const Case cases[] = {{1, 0, false, 0},  {2, 0, false, 0},  {3, 0, false, 1},  {5, 0, false, 3},
                          {6, 3, false, 4},  {9, 0, false, 7},  {17, 2, false, 15}, {33, 0, false, 31},
                          {40, 1, true, 19}, {320, 0, false, 318}};
    for (const Case& c : cases) {
        std::vector<uint32_t> first, second, weights;
        table(c.texels, c.offset, first, second, weights);
        const size_t n = first.size();
        if (c.broken) weights[n / 2 + 1] = 128u | 128u << 16;
        const GfxDoubledRun run = Gfx_FindDoubledRun(first.data(), second.data(), weights.data(), n);
        EXPECT_GE(run.pairs, c.leastPairs) << c.texels;
        const size_t texels = c.texels + c.offset;
        const std::vector<uint8_t> a = rows.Row(texels, false), b = rows.Row(texels, false);
        std::vector<int16_t> mixed(texels * 4);
        Gfx_MixTexelRows(GfxKernelIsa::Scalar, a.data(), b.data(), rows.Int(256), mixed.data(), texels);
        std::vector<uint8_t> expect(n * 4);
        Gfx_StretchMixedRow(GfxKernelIsa::Scalar, mixed.data(), first.data(), second.data(), weights.data(),
                            expect.data(), n);
        for (GfxKernelIsa isa : Forms()) {
            std::vector<uint8_t> out(n * 4);
            Gfx_StretchMixedRowPlanned(isa, mixed.data(), first.data(), second.data(), weights.data(), run,
                                       out.data(), n);
            ASSERT_EQ(out, expect) << c.texels << " texels, form " << static_cast<int>(isa);
        }
    }
}

// One shaded colour merged into a target pixel, as the shader path merges
// it with its draw's resolved kernel, is the pixel reference's blend of its
// bytes: clear sources, which the merge skips where the blend keeps the
// pixel for them, included.
TEST(Kernels, AMergedColourIsTheBlendOfItsBytes) {
    Rows rows(13);
    const float factor[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    GfxRenderTargetBlend masked = Mode(GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha);
    masked.writeMask = 0x7;
    const GfxRenderTargetBlend blends[] = {Mode(GfxBlend::SrcAlpha, GfxBlend::InvSrcAlpha),
                                           Mode(GfxBlend::SrcAlpha, GfxBlend::One),
                                           Mode(GfxBlend::Zero, GfxBlend::InvSrcColour), masked};
    for (const GfxRenderTargetBlend& blend : blends)
        for (bool bgra : {false, true}) {
            GfxMipLevel level;
            level.width = level.height = 1;
            level.rowPitch = 4;
            level.texels.assign(4, 0);
            GfxOutputState state;
            state.target.level = &level;
            state.target.format = bgra ? GfxFormat::B8G8R8A8_UNorm : GfxFormat::R8G8B8A8_UNorm;
            state.blend = blend;
            std::memcpy(state.blendFactor, factor, sizeof factor);
            Gfx_ResolveOutput(state);
            for (int trial = 0; trial < 2000; ++trial) {
                const uint32_t bytes[4] = {rows.Int(256), rows.Int(256), rows.Int(256),
                                           trial % 3 == 0 ? 0 : rows.Int(256)};
                const float colour[4] = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
                const uint32_t src = (bytes[bgra ? 2 : 0]) | bytes[1] << 8 | bytes[bgra ? 0 : 2] << 16 | bytes[3] << 24;
                const uint32_t dst = rows.Int(256) | rows.Int(256) << 8 | rows.Int(256) << 16 | rows.Int(256) << 24;
                std::memcpy(level.texels.data(), &dst, 4);
                Gfx_MergeColour(state, 0, 0, colour);
                uint32_t out;
                std::memcpy(&out, level.texels.data(), 4);
                ASSERT_EQ(out, Gfx_BlendPixel(state.kernel.setup, src, dst)) << trial;
            }
        }
}

} // namespace
