// Particle drawing on the head-less device: the draw order, additive
// blending switched on for its particles and off after the system, turned
// and upright quads, the built-in shape quads in the batch and the
// particles that end a system's drawing, a busy system drawn alike by the
// fast paths and the reference ones, and the built-in shape images.
#include <gtest/gtest.h>

#include "engine/IO/LoadGame.h"

#include <set>

#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/Base/Common.h"
#include "engine/Particle/Particle_Shapes.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Particle/Particle_Type.h"
#include "engine/Run/Run_Deferred.h"
#include "platform/Graphics/GfxDevice.h"
#include "platform/Graphics/GfxKernels.h"
#include "platform/Graphics/GfxPipeline.h"
#include "support/BackEndTestKit.h"

namespace {

class ParticleDraw : public BackEndFrame {
protected:
    void SetUp() override {
        // Systems without a room: no layer elements.
        savedVersion2 = g_GameData.version2Runtime;
        g_GameData.version2Runtime = false;
        BackEndFrame::SetUp();
        Particles_Reset();
        ParticleShapes_CreateBuiltinTextures();
    }
    void TearDown() override {
        VertexBuilder_Flush();
        Particles_Reset();
        g_GameData.version2Runtime = savedVersion2;
        ParticleShapes_FreeBuiltinTextures();
        BackEndFrame::TearDown();
    }
    // A type drawing a 6 x 6 square of its particles' colour.
    static int32_t SquareType() {
        const int32_t t = ParticleType_Create();
        ParticleType_SetShape(t, 2);
        ParticleType_SetSize(t, 0.1f, 0.1f, 0.0f, 0.0f);
        return t;
    }
    static uint32_t Red(uint32_t pixel) { return pixel & 0xFFu; }
    bool savedVersion2 = false;
};

} // namespace

TEST_F(ParticleDraw, NewestOnTopUnlessTheDrawOrderIsReversed) {
    const int32_t t = SquareType();
    const int32_t s = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticlesColour(s, 32, 24, t, 0x0000FF, 1); // red, older
    ParticleSystem_CreateParticlesColour(s, 32, 24, t, 0xFF0000, 1); // blue, newer
    Clear(0);
    ParticleSystem_Draw(s);
    EXPECT_EQ(Pixel(32, 24) & 0xFFFFFFu, 0xFF0000u);
    ParticleSystem_SetDrawOrder(s, false);
    Clear(0);
    ParticleSystem_Draw(s);
    EXPECT_EQ(Pixel(32, 24) & 0xFFFFFFu, 0x0000FFu);
    // The system's offset moves every particle.
    ParticleSystem_SetPosition(s, -20, 0);
    Clear(0);
    ParticleSystem_Draw(s);
    EXPECT_EQ(Pixel(32, 24) & 0xFFFFFFu, 0u);
    EXPECT_EQ(Pixel(12, 24) & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(ParticleDraw, AdditiveParticlesAddAndTheNextSystemDrawsNormally) {
    const int32_t glow = SquareType(), plain = SquareType();
    ParticleType_SetBlend(glow, true);
    const int32_t a = ParticleSystem_Create(-1, true), b = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticlesColour(a, 20, 20, glow, 100, 2);
    ParticleSystem_CreateParticlesColour(b, 40, 20, plain, 50, 1);
    Clear(0xFF000064u); // red 100
    ParticleSystem_Draw(a);
    ParticleSystem_Draw(b);
    EXPECT_EQ(Red(Pixel(20, 20)), 255u); // 100 + 100 + 100, saturated
    EXPECT_EQ(Red(Pixel(40, 20)), 50u);
}

// A turned particle's quad is turned; an unturned one beside it (drawn as
// a rectangle) is not. The 6.4 x 6.4 square about (32, 24) turned by 45
// degrees reaches 4.5 pixels along the axes and not into its corners.
TEST_F(ParticleDraw, TurnedQuadsTurnAndUnturnedOnesStayUpright) {
    const int32_t turned = SquareType(), upright = SquareType();
    ParticleType_SetOrientation(turned, 45.0f, 45.0f, 0.0f, 0.0f, false);
    const int32_t s = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticlesColour(s, 32, 24, turned, 0x0000FF, 1);
    ParticleSystem_CreateParticlesColour(s, 12, 24, upright, 0x0000FF, 1);
    Clear(0);
    ParticleSystem_Draw(s);
    EXPECT_EQ(Red(Pixel(35, 24)), 255u); // 3.5 along the axis
    EXPECT_EQ(Red(Pixel(34, 26)), 0u);   // 2.5 along each: the corner cut off
    EXPECT_EQ(Red(Pixel(15, 24)), 0u);
    EXPECT_EQ(Red(Pixel(14, 26)), 255u);
}

TEST_F(ParticleDraw, ShapeQuadsGoToTheBatchAndUndrawableParticlesEndTheSystem) {
    const int32_t t = SquareType();
    const int32_t s = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticles(s, 10, 10, t, 3);
    VertexBuilder_Flush();
    ParticleSystem_Draw(s);
    EXPECT_EQ(VertexBuilder_BatchCount(), 18u);
    EXPECT_EQ(VertexBuilder_BatchKind(), pr_trianglelist);

    // A particle of life 0 ends the drawing, and so does a shape outside
    // the fourteen; a missing type is only skipped.
    const int32_t dead = SquareType(), odd = SquareType(), gone = SquareType();
    ParticleType_SetLife(dead, 0, 0);
    ParticleType_SetShape(odd, 20);
    struct Case {
        int32_t second;
        uint32_t vertices;
    };
    for (const Case c : {Case{dead, 6}, Case{odd, 6}, Case{gone, 12}}) {
        ParticleSystem_ClearParticles(s);
        ParticleSystem_CreateParticles(s, 10, 10, t, 1);
        ParticleSystem_CreateParticles(s, 10, 10, c.second, 1);
        ParticleSystem_CreateParticles(s, 10, 10, t, 1);
        if (c.second == gone) ParticleType_Destroy(gone);
        VertexBuilder_Flush();
        ParticleSystem_Draw(s);
        EXPECT_EQ(VertexBuilder_BatchCount(), c.vertices) << "type " << c.second;
    }
    // Automatic drawing off: the layer's call draws nothing, the built-in's does.
    ParticleSystem_SetAutomaticDraw(s, false);
    VertexBuilder_Flush();
    ParticleSystem_DrawIfAutomatic(s);
    EXPECT_EQ(VertexBuilder_BatchCount(), 0u);
}

TEST_F(ParticleDraw, VersionOneDepthWalkVisitsAutomaticSystemsByDepth) {
    const int32_t a = ParticleSystem_Create(-1, true), b = ParticleSystem_Create(-1, true);
    const int32_t c = ParticleSystem_Create(-1, true);
    ParticleSystem_SetDepth(a, 10);
    ParticleSystem_SetDepth(b, -5);
    ParticleSystem_SetDepth(c, 50);
    ParticleSystem_SetAutomaticDraw(c, false);
    EXPECT_EQ(ParticleSystem_MaxDepth(), 10.0f);
    EXPECT_EQ(ParticleSystem_NextDepthBelow(10.0f), -5.0f);
    EXPECT_EQ(ParticleSystem_NextDepthBelow(-5.0f), -1e9f);
    Runner_ApplyDeferred(); // the depth changes leave no pending entries behind
}

namespace {

// A larger frame for a busy system whose quads also reach over its edges.
class ParticleDrawBusy : public ParticleDraw {
protected:
    void SetUp() override {
        frameWidth = 160, frameHeight = 120;
        ParticleDraw::SetUp();
    }
    void TearDown() override {
        GR_D3D_Context()->SetRectanglePath(true);
        Gfx_ForceKernelIsa(GfxKernelIsa::Auto);
        GPU_SetTexFilter(false);
        ParticleDraw::TearDown();
    }
    // Several streams into one system, so that runs of one type are short
    // and long: discs fading between colours, additive stars, turned
    // squares, big smoke puffs over the frame's edges, and tiny sparks;
    // sizes, alphas and turns vary from particle to particle.
    static int32_t BusySystem() {
        Random_SetSeed(7);
        const int32_t disc = ParticleType_Create(), star = ParticleType_Create(), square = ParticleType_Create();
        const int32_t smoke = ParticleType_Create(), spark = ParticleType_Create();
        ParticleType_SetShape(disc, 1);
        ParticleType_SetSize(disc, 0.05f, 0.4f, 0.002f, 0.03f);
        ParticleType_SetColour2(disc, 0x00FFFF, 0x0000FF);
        ParticleType_SetAlpha2(disc, 1.0f, 0.1f);
        ParticleType_SetSpeed(disc, 0.5f, 2.0f, -0.01f, 0.3f);
        ParticleType_SetDirection(disc, 0.0f, 360.0f, 0.0f, 4.0f);
        ParticleType_SetShape(star, 4);
        ParticleType_SetSize(star, 0.1f, 0.3f, 0.0f, 0.0f);
        ParticleType_SetBlend(star, true);
        ParticleType_SetColour3(star, 0xFF8040, 0x40FF80, 0x8040FF);
        ParticleType_SetAlpha3(star, 0.3f, 0.9f, 0.5f);
        ParticleType_SetSpeed(star, 0.2f, 1.0f, 0.0f, 0.0f);
        ParticleType_SetDirection(star, 0.0f, 360.0f, 0.0f, 0.0f);
        ParticleType_SetShape(square, 2);
        ParticleType_SetSize(square, 0.08f, 0.25f, 0.0f, 0.0f);
        ParticleType_SetScale(square, 1.5f, 0.7f);
        ParticleType_SetOrientation(square, 0.0f, 360.0f, 3.0f, 2.0f, false);
        ParticleType_SetColourRGB(square, 0, 255, 40, 200, 10, 250);
        ParticleType_SetAlpha1(square, 0.75f);
        ParticleType_SetSpeed(square, 0.5f, 1.5f, 0.0f, 0.0f);
        ParticleType_SetDirection(square, 0.0f, 360.0f, 0.0f, 0.0f);
        ParticleType_SetShape(smoke, 12);
        ParticleType_SetSize(smoke, 0.6f, 1.6f, 0.01f, 0.0f);
        ParticleType_SetColour1(smoke, 0x808080);
        ParticleType_SetAlpha2(smoke, 0.6f, 0.0f);
        ParticleType_SetSpeed(smoke, 0.1f, 0.6f, 0.0f, 0.0f);
        ParticleType_SetDirection(smoke, 60.0f, 120.0f, 0.0f, 0.0f);
        ParticleType_SetShape(spark, 9);
        ParticleType_SetSize(spark, 0.02f, 0.06f, 0.0f, 0.0f);
        ParticleType_SetBlend(spark, true);
        ParticleType_SetColour1(spark, 0x40E0FF);
        ParticleType_SetSpeed(spark, 1.0f, 3.0f, 0.0f, 0.0f);
        ParticleType_SetDirection(spark, 0.0f, 360.0f, 0.0f, 0.0f);
        for (int32_t t : {disc, star, square, smoke, spark})
            ParticleType_SetLife(t, 20, 40);
        const int32_t s = ParticleSystem_Create(-1, true);
        struct Stream {
            int32_t type, number;
            float x0, x1, y0, y1;
        };
        for (const Stream& k : {Stream{disc, 12, 20, 140, 20, 100}, Stream{star, 3, 0, 160, 0, 120},
                                Stream{square, 4, 40, 120, 30, 90}, Stream{smoke, 1, -20, 180, 90, 140},
                                Stream{spark, 8, 60, 100, 40, 80}}) {
            const int32_t e = ParticleEmitter_Create(s);
            ParticleEmitter_SetRegion(s, e, k.x0, k.x1, k.y0, k.y1, PS_SHAPE_RECTANGLE, PS_DISTR_LINEAR);
            ParticleEmitter_SetStream(s, e, k.type, k.number);
        }
        for (int i = 0; i < 30; ++i)
            ParticleSystem_Update(s);
        return s;
    }
    // The frame with the system drawn over a two-tone background.
    std::vector<uint32_t> DrawnFrame(int32_t s) {
        Clear(0xFF402010u);
        Rect16(0, 60, 160, 120, 0xC0108030u);
        ParticleSystem_Draw(s);
        VertexBuilder_Flush();
        return Texture_ReadScreenPixels(frameWidth, frameHeight, 0, 0, frameWidth, frameHeight);
    }
};

} // namespace

// Drawn with the rectangle path and the widest kernels, a busy system
// gives the bytes its quads give as two triangles each and with the
// scalar kernels, point-sampled and filtered.
TEST_F(ParticleDrawBusy, TheFastPathsDrawTheSamePixelsAsTheReferenceOnes) {
    const int32_t s = BusySystem();
    ASSERT_GT(ParticleSystem_CountParticles(s), 500);
    const uint64_t rectanglesBefore = Gfx_SpriteRectangleCount();
    for (const bool filtered : {false, true}) {
        GPU_SetTexFilter(filtered);
        const std::vector<uint32_t> fast = DrawnFrame(s);
        GR_D3D_Context()->SetRectanglePath(false);
        const std::vector<uint32_t> triangles = DrawnFrame(s);
        GR_D3D_Context()->SetRectanglePath(true);
        Gfx_ForceKernelIsa(GfxKernelIsa::Scalar);
        const std::vector<uint32_t> scalar = DrawnFrame(s);
        Gfx_ForceKernelIsa(GfxKernelIsa::Auto);
        ASSERT_EQ(fast.size(), static_cast<size_t>(frameWidth * frameHeight));
        for (size_t i = 0; i < fast.size(); ++i) {
            ASSERT_EQ(fast[i], triangles[i]) << "pixel " << i % frameWidth << ", " << i / frameWidth
                                             << (filtered ? " filtered" : "") << " against the triangles";
            ASSERT_EQ(fast[i], scalar[i]) << "pixel " << i % frameWidth << ", " << i / frameWidth
                                          << (filtered ? " filtered" : "") << " against the scalar kernels";
        }
        // The system shows: much of the frame has changed from its background.
        const std::vector<uint32_t> background = DrawnFrame(-1);
        int changed = 0;
        for (size_t i = 0; i < fast.size(); ++i)
            changed += fast[i] != background[i] ? 1 : 0;
        EXPECT_GT(changed, frameWidth * frameHeight / 4);
    }
    EXPECT_GT(Gfx_SpriteRectangleCount() - rectanglesBefore, 1000u); // the upright quads took the rectangle path
}

TEST(ParticleShapeImages, FourteenDistinctImagesOfWhiteTexels) {
    std::set<std::vector<uint32_t>> seen;
    for (int32_t shape = 0; shape < kParticleShapeCount; ++shape) {
        const std::vector<uint32_t> image = ParticleShape_BuiltinImage(shape);
        ASSERT_EQ(image.size(), 64u * 64u);
        int covered = 0;
        for (uint32_t texel : image) {
            EXPECT_EQ(texel & 0xFFFFFFu, 0xFFFFFFu);
            if ((texel >> 24) != 0) ++covered;
        }
        EXPECT_GT(covered, 0) << ParticleShape_Name(shape);
        EXPECT_LT(covered, shape == 0 ? 16 : 64 * 64) << ParticleShape_Name(shape);
        seen.insert(image);
    }
    EXPECT_EQ(seen.size(), 14u);
    EXPECT_STREQ(ParticleShape_Name(13), "pt_shape_snow");
    EXPECT_EQ(ParticleShape_Name(14), nullptr);
}
