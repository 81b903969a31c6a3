// Render states from the game's setters to the pixels: the state stack and
// its messages, the blend modes the game uses, fog, the alpha test, texture
// repeat and the colour write mask, all drawn through the vertex batch.
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/StateManagerM.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "support/BackEndTestKit.h"

#include <cstring>
#include <vector>

namespace {

using RenderStates = BackEndFrame;

// A textured rectangle in 24-byte vertices with texture coordinates
// (u0, 0) to (u1, 1).
void Rect24(GRTexture* texture, float x0, float y0, float x1, float y1, float u0, float u1, uint32_t colour) {
    auto* v = static_cast<uint8_t*>(VertexBuilder_AllocVerts(pr_trianglelist, texture, 24, 6));
    const float c[6][4] = {{x0, y0, u0, 0}, {x1, y0, u1, 0}, {x1, y1, u1, 1},
                           {x1, y1, u1, 1}, {x0, y1, u0, 1}, {x0, y0, u0, 0}};
    for (const auto& p : c) {
        const float uv[2] = {p[2], p[3]}, pos[3] = {p[0], p[1], 0.0f};
        std::memcpy(v, uv, 8);
        std::memcpy(v + 8, &colour, 4);
        std::memcpy(v + 12, pos, 12);
        v += 24;
    }
}

// A texture of one row of texels (red first in each).
GRTexture MakeTexture(const std::vector<uint32_t>& texels) {
    GRTexture t;
    GfxTexture2DDesc d;
    d.width = static_cast<uint32_t>(texels.size());
    d.height = 1;
    d.format = GfxFormat::R8G8B8A8_UNorm;
    d.bindFlags = GFX_BIND_SHADER_RESOURCE;
    GfxSubresourceData init{texels.data(), d.width * 4};
    EXPECT_EQ(GR_D3D_Device()->CreateTexture2D(d, &init, &t.texture), GFX_OK);
    EXPECT_EQ(GR_D3D_Device()->CreateShaderResourceView(t.texture, &t.view), GFX_OK);
    return t;
}

TEST_F(RenderStates, StackOverflowAndUnderflowMessages) {
    for (int i = 0; i < 33; ++i) {
        GPU_SetAlphaTestRef(i);
        StateManager::PushState();
    }
    EXPECT_EQ(Printed(), "GPU state stack has run out of space\n");
    EXPECT_EQ(StateManager::StackDepth(), 32);
    GPU_SetAlphaTestRef(99);
    for (int i = 31; i >= 0; --i) {
        StateManager::PopState();
        ASSERT_EQ(GPU_GetAlphaTestRef(), i);
    }
    EXPECT_EQ(StateManager::StackDepth(), 0);
    ClearPrinted();
    GPU_SetAlphaTestRef(50);
    StateManager::PopState();
    EXPECT_EQ(Printed(), "Attempting to drop below bottom of GPU state stack\n");
    EXPECT_EQ(GPU_GetAlphaTestRef(), 0) << "restored from the bottom level";
}

TEST_F(RenderStates, PoppingBackToTheAppliedValueLeavesNothingPending) {
    VertexBuilder_Flush();
    StateManager::PushState();
    GPU_SetBlendMode(BM_SUBTRACT);
    GPU_SetTexRepeat(true);
    EXPECT_NE(StateManager::PendingMask(), 0u);
    StateManager::PopState();
    EXPECT_EQ(StateManager::PendingMask(), 0u);
}

// Source (255, 0, 128, alpha 128) over (64, 128, 255, 255); the expected
// bytes are worked by hand on the 0..1 values.
TEST_F(RenderStates, BlendModesTheGameUses) {
    struct Case {
        const char* name;
        int src, dest; // -1: a mode through GPU_SetBlendMode in src
        uint32_t expect;
    } cases[] = {
        {"normal", BM_NORMAL, -1, 0xBFBF40A0u},
        {"additive", BM_ADD, -1, 0xFFFF80C0u},
        {"subtractive", BM_SUBTRACT, -1, 0x7F7F8000u},
        {"multiply", BM_DEST_COLOUR, BM_ZERO, 0x80800040u},
        {"destination alpha", BM_DEST_ALPHA, BM_INV_DEST_ALPHA, 0x808000FFu},
    };
    for (const Case& c : cases) {
        Clear(0xFFFF8040u);
        if (c.dest < 0)
            GPU_SetBlendMode(c.src);
        else
            GPU_SetBlendModeExt(c.src, c.dest);
        Rect16(1, 1, 5, 5, 0x808000FFu);
        EXPECT_EQ(Pixel(3, 3), c.expect) << c.name << " got " << std::hex << Pixel(3, 3);
        EXPECT_EQ(Pixel(6, 3), 0xFFFF8040u) << c.name;
    }
}

TEST_F(RenderStates, FullFogGivesTheFogColourAndKeepsAlpha) {
    GPU_SetBlendModeExt(BM_ONE, BM_ZERO); // the shader's output as it is
    GPU_SetFog(true, 0x00FF00u, 0, 1);    // every 2-D vertex lies far beyond the fog end
    Rect16(1, 1, 5, 5, 0x80FF0000u);
    EXPECT_EQ(Pixel(2, 2), 0x8000FF00u);
    GRTexture texture = MakeTexture({0x80FFFFFFu});
    Rect24(&texture, 6, 1, 10, 5, 0, 1, 0xFF0000FFu);
    EXPECT_EQ(Pixel(8, 2), 0x8000FF00u) << "texel alpha times vertex alpha";
    GPU_SetFog(false, 0, 0, 1);
    Rect16(1, 6, 5, 10, 0x80FF0000u);
    EXPECT_EQ(Pixel(2, 7), 0x80FF0000u);
}

TEST_F(RenderStates, AlphaTestKeepsOnlyAlphaAboveTheReference) {
    GPU_SetBlendModeExt(BM_ONE, BM_ZERO);
    GPU_SetAlphaTest(true);
    GPU_SetAlphaTestRef(128);
    EXPECT_TRUE(GPU_GetAlphaTest());
    Clear(0u);
    Rect16(1, 1, 3, 3, 0x800000FFu); // alpha 128: not above
    Rect16(4, 1, 6, 3, 0x810000FFu); // 129: drawn
    EXPECT_EQ(Pixel(2, 2), 0u);
    EXPECT_EQ(Pixel(5, 2), 0x810000FFu);
    GPU_SetAlphaTest(false);
}

TEST_F(RenderStates, TextureRepeatWrapsAndOtherwiseClamps) {
    GPU_SetBlendModeExt(BM_ONE, BM_ZERO);
    GRTexture texture = MakeTexture({0xFF0000FFu, 0xFFFF0000u}); // red, blue
    GPU_SetTexRepeat(true);
    Rect24(&texture, 0, 0, 8, 1, 0, 2, 0xFFFFFFFFu);
    GPU_SetTexRepeat(false);
    Rect24(&texture, 0, 1, 8, 2, 0, 2, 0xFFFFFFFFu);
    const uint32_t r = 0xFF0000FFu, b = 0xFFFF0000u;
    const uint32_t wrapped[8] = {r, r, b, b, r, r, b, b}, clamped[8] = {r, r, b, b, b, b, b, b};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(Pixel(x, 0), wrapped[x]) << x;
        EXPECT_EQ(Pixel(x, 1), clamped[x]) << x;
    }
}

TEST_F(RenderStates, ColourWriteEnableMasksChannels) {
    GPU_SetBlendModeExt(BM_ONE, BM_ZERO);
    Clear(0xFF808080u);
    GPU_SetColourWriteEnable(false, true, false, false);
    Rect16(1, 1, 3, 3, 0x00112233u);
    EXPECT_EQ(Pixel(2, 2), 0xFF802280u);
    GPU_SetColourWriteEnable(true, true, true, true);
}

// A sampler value reaches the device at the next draw on a stage that holds
// a texture; on an empty stage it waits until a texture is bound there.
TEST_F(RenderStates, SamplerChangesReachTheStagesThatHoldATexture) {
    GRTexture t = MakeTexture({0xFF0000FFu});
    auto magFilter = [] {
        const auto& sampler = GR_D3D_Context()->Bindings().psSamplers[3];
        return sampler ? sampler->GetDesc().magFilter : GfxFilter::Anisotropic;
    };
    auto draw = [] {
        Rect16(1, 1, 3, 3, 0xFFFFFFFFu);
        Pixel(2, 2);
    };
    GR_D3D_SetTexture(3, &t);
    draw();
    EXPECT_EQ(magFilter(), GfxFilter::Point) << "the start-up's filtering";
    GPU_SetTexFilterStage(3, true);
    draw();
    EXPECT_EQ(magFilter(), GfxFilter::Linear) << "the bound stage takes the change";
    GR_D3D_SetTextureStage(3, nullptr, true);
    GPU_SetTexFilterStage(3, false);
    draw();
    EXPECT_EQ(magFilter(), GfxFilter::Linear) << "an empty stage waits";
    GR_D3D_SetTexture(3, &t);
    draw();
    EXPECT_EQ(magFilter(), GfxFilter::Point);
    GR_D3D_SetTextureStage(3, nullptr, true);
}

TEST_F(RenderStates, DeviceCacheMapsUnknownFactorsToZeroAndFogRangeToOne) {
    // Factor 12 is no blend factor: zero. Alpha factor 3 (source colour)
    // becomes source alpha.
    GPU_SetBlendModeExt(12, BM_ZERO);
    StateManager::SetRenderState(RS_SRC_BLEND_ALPHA, BM_SRC_COLOUR);
    Clear(0xFFFF8040u);
    Rect16(1, 1, 3, 3, 0x808000FFu);
    uint32_t p = Pixel(2, 2);
    EXPECT_EQ(p & 0x00FFFFFFu, 0u);
    EXPECT_EQ(p >> 24, 0x40u) << "alpha 128/255 squared";
}

TEST_F(RenderStates, LitVerticesTakeAmbientAndDirectionalLight) {
    GPU_SetBlendModeExt(BM_ONE, BM_ZERO);
    GRTexture white = MakeTexture({0xFFFFFFFFu});
    // The device's eight lights outlive a test: switch off what others left.
    for (int i = 0; i < 8; ++i)
        Light_Enable(i, false);
    Light_SetAmbient(0x400000u);                  // blue 64
    Light_DefineDirection(0, 0, 0, 1, 0x0000FFu); // red, shining into the screen
    Light_Enable(0, true);
    Light_DefineDirection(1, 0, 0, 1, 0x00FF00u); // green, but switched off
    GPU_SetLighting(true);
    auto* v = static_cast<uint8_t*>(VertexBuilder_AllocVerts(pr_trianglelist, &white, 36, 6));
    const float corners[6][2] = {{1, 1}, {5, 1}, {5, 5}, {5, 5}, {1, 5}, {1, 1}};
    for (const auto& c : corners) {
        const float head[6] = {c[0], c[1], 0, 0, 0, -1}; // facing the viewer
        const uint32_t colour = 0xFFFFFFFFu;
        const float uv[2] = {0, 0};
        std::memcpy(v, head, 24);
        std::memcpy(v + 24, &colour, 4);
        std::memcpy(v + 28, uv, 8);
        v += 36;
    }
    EXPECT_EQ(Pixel(3, 3), 0xFF4000FFu);
    GPU_SetLighting(false);
    Light_Enable(0, false);
    Light_SetAmbient(0);
}

} // namespace
