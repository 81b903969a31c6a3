// Which deferred rectangles are whole-factor copies of their texels (what
// the window presenter hands the display server to stretch): every one
// taken must draw, through the device's own rectangle path, exactly the
// pixels the copy it answers describes; every other kind is refused.
#include "platform/Graphics/GfxDevice.h"
#include "platform/Graphics/GfxKernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kTexW = 40, kTexH = 24;

// Each row varies only what is horizontal: the vertical edges are fixed at 0 and height with v
// running 0 to 1, so the vertical factor is height / kTexH, for example 48 / 24 = 2.
struct Case {
    const char* what;
    int32_t width, height;         // the target's pixels, all of them the clip
    // The edges may lie outside the target, as in the rows that start at -1.
    int64_t left, right;           // the rectangle's edges across, in pixels
    float u0, u1;                  // its texture coordinates across
    bool linear, tinted, blended;
    uint32_t scale;                // 0: refused
    GfxRect texels;                // the copy's texels when taken
};

TEST(ScaledCopy, WholeFactorCopiesAreTakenAndDrawWhatTheyDescribe) {
    GfxTexture2DDesc t;
    t.width = kTexW;
    t.height = kTexH;
    t.format = GfxFormat::R8G8B8A8_UNorm;
    t.bindFlags = GFX_BIND_SHADER_RESOURCE;
    const auto texture = std::make_shared<CGfxTexture2D>(nullptr, t);
    std::vector<uint32_t> texels(kTexW * kTexH);
    for (uint32_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | (i * 2654435761u >> 8);
    // One copy of 40 * 24 * 4 = 3840 bytes fills level 0, which relies on its rows being packed
    // with no padding; texels stays behind as the reference for the pixel check.
    std::memcpy(texture->Level(0).texels.data(), texels.data(), texels.size() * 4);

    // In the middle-half row, u from 0.25 to 0.75 of 40 texels is columns 10 to 30, and 20 texels
    // over 40 pixels give 2. The cut row also has 2 pixels per texel (78 pixels for texels 1 to
    // 40), but pixel 0 falls halfway through texel 1, so it is refused.
    const Case kCases[] = {
        {"twice the size", 80, 48, 0, 80, 0.0f, 1.0f, false, false, false, 2, {0, 0, 40, 24}},
        {"three times the size", 120, 72, 0, 120, 0.0f, 1.0f, false, false, false, 3, {0, 0, 40, 24}},
        {"the middle half across, twice", 40, 48, 0, 40, 0.25f, 0.75f, false, false, false, 2, {10, 0, 30, 24}},
        {"its own size", 40, 24, 0, 40, 0.0f, 1.0f, false, false, false, 1, {0, 0, 40, 24}},
        {"two and a half times across", 100, 48, 0, 100, 0.0f, 1.0f, false, false, false, 0, {}},
        {"its first texel cut by the edge", 76, 48, -1, 77, 0.025f, 1.0f, false, false, false, 0, {}},
        {"not covering the target", 80, 48, -1, 79, 0.0f, 1.0f, false, false, false, 0, {}},
        {"turned round", 80, 48, 0, 80, 1.0f, 0.0f, false, false, false, 0, {}},
        {"filtered", 80, 48, 0, 80, 0.0f, 1.0f, true, false, false, 0, {}},
        {"tinted", 80, 48, 0, 80, 0.0f, 1.0f, false, true, false, 0, {}},
        {"blended", 80, 48, 0, 80, 0.0f, 1.0f, false, false, true, 0, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        GfxDeferredRect d;
        GfxTextureUnit unit;
        // The unit gets a raw pointer; the shared pointer outside the loop keeps the texture alive
        // for every case.
        unit.texture = texture.get();
        unit.sampler.filter = c.linear ? GfxFilter::Linear : GfxFilter::Point;
        Gfx_SetupSampler(unit, d.pipe.sampler);
        d.pipe.textured = true;
        d.pipe.sourceBgra = false;
        d.pipe.targetBgra = false;
        d.pipe.isa = GfxKernelIsa::Auto;
        GfxRenderTargetBlend blend;
        if (c.blended) {
            blend.enable = true;
            blend.src = GfxBlend::SrcAlpha;
            blend.dest = GfxBlend::InvSrcAlpha;
        }
        d.pipe.blend = Gfx_ChooseBlendKernel(blend, nullptr, false, GfxKernelIsa::Auto);
        // Rectangle edges are in 1/256 pixel, so a left edge of -1 becomes -256. A tinted row
        // differs from white only in its second colour factor, 0.5.
        d.rect = GfxSpriteRect{c.left * 256, 0, c.right * 256, int64_t{c.height} * 256,
                               c.u0, c.u1, 0.0f, 1.0f, {1.0f, c.tinted ? 0.5f : 1.0f, 1.0f, 1.0f}, 0.0f, 0};
        d.clip = GfxRect{0, 0, c.width, c.height};

        GfxScaledCopy copy;
        const bool taken = Gfx_DeferredRectScaledCopy(d, copy);
        // A mismatch here ends the whole test, so the remaining rows are not run.
        ASSERT_EQ(taken, c.scale != 0);
        if (!taken) continue;
        EXPECT_EQ(copy.source, texture.get());
        EXPECT_FALSE(copy.sourceBgra);
        EXPECT_EQ(copy.scale, c.scale);
        EXPECT_EQ(copy.texels.left, c.texels.left);
        EXPECT_EQ(copy.texels.top, c.texels.top);
        EXPECT_EQ(copy.texels.right, c.texels.right);
        EXPECT_EQ(copy.texels.bottom, c.texels.bottom);
        EXPECT_EQ(copy.target.right, c.width);
        EXPECT_EQ(copy.target.bottom, c.height);

        // What the device draws for the rectangle is the copy's picture.
        std::vector<uint32_t> drawn(static_cast<size_t>(c.width) * c.height, 0);
        // The buffer starts at zero while every texel has 0xFF in its top byte, so a pixel left
        // undrawn cannot pass as a match.
        Gfx_DrawDeferredRect(d, reinterpret_cast<uint8_t*>(drawn.data()), static_cast<uint32_t>(c.width) * 4, false);
        int wrong = 0;
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                // Integer division repeats each texel scale times: in the middle-half row, x = 39
                // gives 10 + 39 / 2 = 29, the last column before the exclusive right edge 30.
                const uint32_t tx = static_cast<uint32_t>(copy.texels.left) + static_cast<uint32_t>(x) / copy.scale;
                const uint32_t ty = static_cast<uint32_t>(copy.texels.top) + static_cast<uint32_t>(y) / copy.scale;
                // Mismatches are counted so that a bad row reports one failure instead of
                // thousands.
                if (drawn[static_cast<size_t>(y) * c.width + x] != texels[ty * kTexW + tx]) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
