// Particle drawing on the head-less device: the draw order, additive
// blending switched on for its particles and off after the system, turned
// and upright quads, the built-in shape quads in the batch and the
// particles that end a system's drawing, and the built-in shape images.
#include <gtest/gtest.h>

#include "Files/IO/LoadGame.h"

#include <set>

#include "Files/Graphics_API/WinMetro/VertexBuilderM.h"
#include "Files/Particle/Particle_Shapes.h"
#include "Files/Particle/Particle_System.h"
#include "Files/Particle/Particle_Type.h"
#include "Files/Run/Run_Deferred.h"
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
