// Texture objects on the headless device: size rounding, the border copy,
// CPU mip levels, clipped read-back, the render-target stack and the
// guards around textures that are also targets.
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "support/BackEndTestKit.h"
#include "support/ConversionTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Textures = BackEndFrame;

uint32_t TexelOf(const std::vector<uint8_t>& block, int width, int x, int y) {
    uint32_t v;
    std::memcpy(&v, &block[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4], 4);
    return v;
}

// A texture whose texel (x, y) is 0xFF000000 | y << 8 | x.
GRTexture* Numbered(int width, int height) {
    std::vector<uint32_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texels[static_cast<size_t>(y * width + x)] = 0xFF000000u | static_cast<uint32_t>(y) << 8 |
                                                         static_cast<uint32_t>(x);
    return Texture_CreateFromRGBA(reinterpret_cast<const uint8_t*>(texels.data()), width, height, nullptr);
}

// A 37 x 21 PNG page set up at global scales 1 and 2, sampled without and
// with mipmapping: "<width>x<height>/<levels>" of each texture made.
std::vector<std::string> PngPageTextures() {
    std::vector<uint8_t> rgba(size_t{37} * 21 * 4, 0x80), png;
    EXPECT_TRUE(PNG_Encode(rgba.data(), 37, 21, &png));
    std::vector<std::string> out;
    for (int scale : {1, 2})
        for (int kind : {0, 1}) {
            ReadPNG_SetGlobalScale(scale);
            GRTexture* t = Texture_CreateFromImage(png.data(), png.size(), nullptr, true);
            SetupD3DTexture(t, kind);
            if (t->texture)
                out.push_back(std::to_string(t->texture->GetDesc().width) + "x" +
                              std::to_string(t->texture->GetDesc().height) + "/" +
                              std::to_string(t->texture->LevelCount()));
            else
                out.push_back("none");
            Texture_Destroy(t);
        }
    ReadPNG_SetGlobalScale(1);
    return out;
}
const std::vector<std::string> kPngPageTextures = {"37x21/1", "37x21/6", "18x10/1", "18x10/5"};

struct NullTextures : BackEndFrame {
    NullTextures() { drawsTexels = false; }
};

// The null device does not decode a PNG page (it would keep no texel of
// it), yet its texture has the decoded image's size and levels.
TEST_F(NullTextures, APngPageHasTheSizeAndLevelsItHasOnTheSoftwareDevice) {
    ASSERT_TRUE(GR_D3D_Device()->IsNull());
    EXPECT_EQ(PngPageTextures(), kPngPageTextures);
}

// What reads a page's texels themselves still gets them decoded on the
// null device.
TEST_F(NullTextures, APngPagesTexelsAreStillDecodedWhenCopied) {
    ASSERT_TRUE(GR_D3D_Device()->IsNull());
    std::vector<uint8_t> rgba(size_t{37} * 21 * 4), png;
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(PNG_Encode(rgba.data(), 37, 21, &png));
    GRTexture* t = Texture_CreateFromImage(png.data(), png.size(), nullptr, true);
    SetupD3DTexture(t, 0);
    std::vector<uint8_t> texels;
    int width = 0, height = 0;
    EXPECT_TRUE(Texture_CopyTexels(t, texels, width, height));
    EXPECT_EQ(width, 37);
    EXPECT_EQ(height, 21);
    EXPECT_EQ(texels, rgba);
    Texture_Destroy(t);
}

TEST_F(Textures, APngPageIsDecodedAtItsGlobalScaleWithItsLevels) {
    ASSERT_FALSE(GR_D3D_Device()->IsNull());
    EXPECT_EQ(PngPageTextures(), kPngPageTextures);
}

TEST_F(Textures, SizesRoundUpToPowersOfTwoWithinTheMaximum) {
    const GfxFeatureLevel level = GR_D3D_Device()->GetFeatureLevel();
    for (auto [n, want] : {std::pair{0, 1}, {1, 1}, {33, 64}, {64, 64}, {16384, 16384}, {20000, 16384}})
        EXPECT_EQ(Texture_RoundSize(n), want) << n;
    Texture_SetMaxSizeForFeatureLevel(GfxFeatureLevel::Level_9_3);
    GRTexture* t = Texture_CreateEmpty(3000, 10, 0, 0, 6);
    EXPECT_EQ(t->width, 4096);
    EXPECT_EQ(t->height, 16);
    EXPECT_EQ(t->pixels.size(), size_t{4096} * 16 * 4);
    Texture_Destroy(t);
    Texture_SetMaxSizeForFeatureLevel(level);
    // Render targets keep their size.
    GRTexture* target = Texture_CreateEmpty(100, 30, 0, GRCREATE_TARGET, 6);
    EXPECT_EQ(target->width, 100);
    EXPECT_TRUE(target->pixels.empty());
    Texture_Destroy(target);
}

// A raw image wider than 16384 texels is told in a message box and stays
// without a device texture, as a decoded one does.
TEST_F(Textures, ARawImageLargerThanTheDeviceTakesIsTold) {
    const uint32_t header[4] = {0x20574152u, 16385, 1, 0};
    std::vector<uint8_t> image(16 + size_t{16385} * 4, 0xFF);
    std::memcpy(image.data(), header, 16);
    GRTexture* t = Texture_CreateFromImage(image.data(), image.size(), nullptr, true);
    ASSERT_NE(t, nullptr);
    ClearPrinted();
    SetupD3DTexture(t, 0);
    EXPECT_EQ(t->texture, nullptr);
    EXPECT_EQ(Printed(), "Attempting to create a texture of size 16385 x 1 in SetupD3DTexture, this is bigger than "
                         "the maximum allowable dimension (16384)\n");
    Texture_Destroy(t);
}

// A device call the device refuses goes to the HRESULT report with its
// call and line: making a texture, and making the read-back's copy.
TEST_F(Textures, RefusedDeviceCallsGoToTheHResultReport) {
    GRTexture* made = Numbered(8, 8);
    SetupD3DTexture(made, 0);
    ASSERT_NE(made->texture, nullptr);
    GRTexture* fresh = Numbered(8, 8);
    ClearPrinted();
    GR_D3D_Device()->Remove(GFX_E_FAIL);
    SetupD3DTexture(fresh, 0);
    EXPECT_EQ(GR_D3D_ReadTexturePixels(made, 0, 0, 2, 2).size(), 0u);
    GR_D3D_Device()->Remove(GFX_OK);
    EXPECT_EQ(Printed(), "Win32 function failed: HRESULT: 0x80004005\n\nCall: GR_D3D_Device->CreateTexture2D at line 453 "
                         "in file TexturesM.cpp"
                         "Win32 function failed: HRESULT: 0x80004005\n\nCall: GR_D3D_Device->CreateTexture2D at line 260 "
                         "in file Graphics_FunctionsM.cpp");
    Texture_Destroy(fresh);
    Texture_Destroy(made);
}

// Binding what a stage already holds, a texture or none, is no bind: the
// frame's count of binds stays.
TEST_F(Textures, BindingWhatAStageHoldsIsNoBind) {
    GRTexture* t = Numbered(4, 4);
    GR_D3D_ResetTextureStages();
    Texture_ResetBindCount();
    GR_D3D_SetTexture(3, nullptr);
    EXPECT_EQ(Texture_BindCount(), 0);
    GR_D3D_SetTexture(3, t);
    GR_D3D_SetTexture(3, t);
    EXPECT_EQ(Texture_BindCount(), 1);
    GR_D3D_SetTexture(3, nullptr);
    GR_D3D_SetTexture(3, nullptr);
    EXPECT_EQ(Texture_BindCount(), 2);
    Texture_Destroy(t);
}

TEST_F(Textures, CopiedPixelsGetABorderOfTheirLastColumnAndRow) {
    std::vector<uint32_t> block(100 * 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            block[static_cast<size_t>(y * 100 + x)] = 0xFF000000u | static_cast<uint32_t>(y) << 8 |
                                                      static_cast<uint32_t>(x);
    GRTexture* t = Texture_CreateEmpty(100, 50, 0, 0, 6);
    ASSERT_EQ(t->width, 128);
    ASSERT_EQ(t->height, 64);
    ASSERT_TRUE(Texture_CopyPixels(t, 100, 50, reinterpret_cast<const uint8_t*>(block.data())));
    auto at = [&](int x, int y) { return TexelOf(t->pixels, 128, x, y); };
    EXPECT_EQ(at(0, 0), 0xFF000000u);
    EXPECT_EQ(at(99, 49), 0xFF003163u);
    EXPECT_EQ(at(100, 7), at(99, 7));   // column 100 repeats each row's last texel
    EXPECT_EQ(at(42, 50), at(42, 49));  // row 50 repeats the last row
    EXPECT_EQ(at(100, 50), at(99, 49)); // and the corner the last texel
    EXPECT_EQ(at(101, 7), 0u);
    EXPECT_EQ(at(42, 51), 0u);
    EXPECT_EQ(at(127, 63), 0u);
    Texture_Destroy(t);
}

TEST_F(Textures, MipLevelsFollowTheSamplingKindAndTheCap) {
    GRTexture* t = Numbered(256, 64);
    SetupD3DTexture(t, 1);
    ASSERT_TRUE(t->texture);
    EXPECT_EQ(t->texture->LevelCount(), 9u);
    EXPECT_EQ(t->texture->Level(8).width, 1u);
    // Bound later without mipmapping: re-made with one level.
    Texture_EnsureResident(t, true, 0);
    EXPECT_EQ(t->texture->LevelCount(), 1u);
    // Kind 2 makes levels only for textures marked for them.
    Texture_EnsureResident(t, true, 2);
    EXPECT_EQ(t->texture->LevelCount(), 1u);
    t->flags |= GRTEX_MIP_MARKED;
    Texture_EnsureResident(t, true, 2);
    EXPECT_EQ(t->texture->LevelCount(), 9u);
    // A sampling kind other than 0, 1 and 2 keeps the texture as it is.
    Texture_EnsureResident(t, true, 5);
    EXPECT_EQ(t->texture->LevelCount(), 9u);
    t->mipCap = 1;
    SetupD3DTexture(t, 1);
    EXPECT_EQ(t->texture->LevelCount(), 2u);
    Texture_EnsureResident(t, true, 0);
    Texture_EnsureResident(t, true, 3);
    EXPECT_EQ(t->texture->LevelCount(), 1u);
    Texture_Destroy(t);
    // A row: each level averages pairs (channel sums shifted right).
    const uint32_t row[4] = {0xFF000010u, 0xFF000021u, 0x80402000u, 0x00000000u};
    GRTexture* r = Texture_CreateFromRGBA(reinterpret_cast<const uint8_t*>(row), 4, 1, nullptr);
    SetupD3DTexture(r, 1);
    ASSERT_EQ(r->texture->LevelCount(), 3u);
    const GfxMipLevel& one = r->texture->Level(1);
    ASSERT_EQ(one.width, 2u);
    uint32_t texels[2];
    std::memcpy(texels, one.texels.data(), 8);
    EXPECT_EQ(texels[0], 0xFF000018u);
    EXPECT_EQ(texels[1], 0x40201000u);
    uint32_t last;
    std::memcpy(&last, r->texture->Level(2).texels.data(), 4);
    EXPECT_EQ(last, 0x9F10080Cu);
    Texture_Destroy(r);
}

// A 16-bit raw image is held widened to 4 bytes a texel, yet, its own
// texels being of 2 bytes, it gets no mip levels; a 32-bit one does.
TEST_F(Textures, ASixteenBitRawImageGetsNoMipLevels) {
    for (const uint32_t depth : {1u, 0u}) {
        const uint32_t header[4] = {0x20574152u, 8, 4, depth};
        std::vector<uint8_t> image(16 + size_t{8} * 4 * (depth == 1 ? 2 : 4), 0x5A);
        std::memcpy(image.data(), header, 16);
        GRTexture* t = Texture_CreateFromImage(image.data(), image.size(), nullptr, true);
        ASSERT_NE(t, nullptr);
        SetupD3DTexture(t, 1);
        ASSERT_TRUE(t->texture) << depth;
        EXPECT_EQ(t->texture->LevelCount(), depth == 1 ? 1u : 4u) << "depth " << depth;
        Texture_EnsureResident(t, true, 1);
        EXPECT_EQ(t->texture->LevelCount(), depth == 1 ? 1u : 4u) << "depth " << depth << ", bound again";
        Texture_Destroy(t);
    }
}

// A texture re-made for another sampling kind says so as a flush and a
// first upload do, at debug level 2 for a texture of no group.
TEST_F(Textures, ARemadeTextureTellsItsFlushAndItsUpload) {
    GRTexture* t = Numbered(8, 4);
    t->index = 7;
    SetupD3DTexture(t, 1);
    Texture_SetDebugLevel(2);
    ClearPrinted();
    Texture_EnsureResident(t, true, 0);
    Texture_EnsureResident(t, true, 0);
    Texture_SetDebugLevel(0);
    EXPECT_EQ(Printed(), "Texture flushed - Group: None, Texture ID: 7, Width: 8, Height 4\n"
                               "Texture unpacked - Group: None, Texture ID: 7, Width: 8, Height 4\n");
    EXPECT_EQ(t->texture->LevelCount(), 1u);
    t->index = -1;
    Texture_Destroy(t);
}

TEST_F(Textures, ReadBackClipsToTheTextureAndLeavesTheRestZero) {
    GRTexture* t = Numbered(64, 64);
    std::vector<uint8_t> block = GR_D3D_ReadTexturePixels(t, -5, -5, 10, 10);
    ASSERT_EQ(block.size(), size_t{10 * 10 * 4});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const uint32_t want = x >= 5 && y >= 5 ? 0xFF000000u | static_cast<uint32_t>(y - 5) << 8 |
                                                         static_cast<uint32_t>(x - 5)
                                                   : 0u;
            EXPECT_EQ(TexelOf(block, 10, x, y), want) << x << "," << y;
        }
    // The far edge, and rectangles wholly outside.
    block = GR_D3D_ReadTexturePixels(t, 62, 63, 4, 2);
    ASSERT_EQ(block.size(), size_t{4 * 2 * 4});
    EXPECT_EQ(TexelOf(block, 4, 1, 0), 0xFF003F3Fu);
    EXPECT_EQ(TexelOf(block, 4, 2, 0), 0u);
    EXPECT_EQ(TexelOf(block, 4, 0, 1), 0u);
    EXPECT_TRUE(GR_D3D_ReadTexturePixels(t, 64, 0, 4, 4).empty());
    EXPECT_TRUE(GR_D3D_ReadTexturePixels(t, -10, 0, 10, 4).empty());
    // Writing in is clipped the same way.
    const uint32_t ones[4] = {1, 2, 3, 4};
    GR_D3D_WriteTexturePixels(reinterpret_cast<const uint8_t*>(ones), t, -1, 63, 2, 2);
    block = GR_D3D_ReadTexturePixels(t, 0, 62, 1, 2);
    EXPECT_EQ(TexelOf(block, 1, 0, 0), 0xFF003E00u);
    EXPECT_EQ(TexelOf(block, 1, 0, 1), 2u);
    Texture_Destroy(t);
}

TEST_F(Textures, TheStackTakesEightPushesAndRefusesTheNinth) {
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(GR_D3D_PushRenderTargets()) << i;
    EXPECT_FALSE(GR_D3D_PushRenderTargets());
    EXPECT_EQ(GR_D3D_RenderTargetLevel(), 8);
    for (int i = 0; i < 9; ++i)
        GR_D3D_PopRenderTargets();
    EXPECT_EQ(GR_D3D_RenderTargetLevel(), 0);
}

TEST_F(Textures, ATargetOfAPushedLevelIsNeitherBoundNorFreed) {
    GRTexture* surface = Texture_CreateEmpty(16, 16, 0, GRCREATE_TARGET, 6);
    ASSERT_TRUE(GR_D3D_PushRenderTargets());
    ASSERT_TRUE(GR_D3D_SetRenderTarget(0, surface));
    ASSERT_TRUE(surface->targetView);
    ClearPrinted();
    GR_D3D_SetTextureStage(1, surface, false);
    EXPECT_EQ(GR_D3D_GetTextureStage(1), nullptr);
    EXPECT_NE(Printed().find("Trying to set texture that is also bound as surface - bailing...\n"),
              std::string::npos);
    // Freeing it is a runtime error of the script that tried.
    bool destroyed = true;
    const std::string report = valuetest::ErrorMessageOf([&] { destroyed = Texture_Destroy(surface); });
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(report, "Cannot free this surface - call surface_reset_target before calling surface_free");
    GR_D3D_PopRenderTargets();
    // At the base level the same bind goes through.
    GR_D3D_SetTextureStage(1, surface, false);
    EXPECT_EQ(GR_D3D_GetTextureStage(1), surface);
    GR_D3D_SetTextureStage(1, nullptr, true);
    EXPECT_TRUE(Texture_Destroy(surface));
}

TEST_F(Textures, DrawingIntoARenderTargetAndReadingItBack) {
    GRTexture* surface = Texture_CreateEmpty(8, 8, 0, GRCREATE_TARGET | GRCREATE_DEPTH, 6);
    ASSERT_TRUE(GR_D3D_PushRenderTargets());
    ASSERT_TRUE(GR_D3D_SetRenderTarget(0, surface));
    EXPECT_TRUE(surface->depthView);
    Clear(0xFF0000FFu);
    GR_D3D_PopRenderTargets();
    std::vector<uint8_t> block = GR_D3D_ReadTexturePixels(surface, 0, 0, 8, 8);
    ASSERT_EQ(block.size(), size_t{8 * 8 * 4});
    const uint32_t cleared = TexelOf(block, 8, 7, 7);
    EXPECT_NE(cleared, 0u);
    EXPECT_EQ(TexelOf(block, 8, 0, 0), cleared);
    // The frame itself was not touched.
    EXPECT_NE(Pixel(0, 0), cleared);
    EXPECT_TRUE(Texture_Destroy(surface));
}

} // namespace
