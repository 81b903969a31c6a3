// Debug drawing of the physics world and of one body, read back from the
// headless back end's frame (one pixel a room pixel, 0.1 metres a pixel).
#include <gtest/gtest.h>

#include <utility>

#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Physics/PhysicsJoint.h"
#include "engine/Physics/PhysicsParticles.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/Physics/PhysicsWorld_Class.h"
#include "support/BackEndTestKit.h"

namespace {

// Each test draws one thing into a black frame and probes single pixels. At 0.1 metres a pixel, a
// body at (3.2, 2.4) is centred on pixel (32, 24).
class PhysicsDebugDraw : public BackEndFrame {
protected:
    void SetUp() override {
        BackEndFrame::SetUp();
        Clear(0xFF000000u);
        Draw_SetColour(0xFFFFFF);
        Draw_SetAlpha(1.0f);
    }
    // Makes a bare body straight in the library's world, which owns it; a test that needs an
    // instance's view wraps it in a CInstancePhysics itself.
    b2Body* Body(b2Vec2 at, b2BodyType type = b2_staticBody) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        return world.world->CreateBody(&def);
    }
    // The mask drops alpha, so the opaque black of the clear counts as unlit.
    static bool Lit(int x, int y) { return (Pixel(x, y) & 0xFFFFFFu) != 0; }

    CRoomPhysicsWorld world{0.1f, 60};
};

TEST_F(PhysicsDebugDraw, ShapesAreDrawnOnlyForTheFlagsThatMapToTheLibrary) {
    b2Body* body = Body(b2Vec2(3.2f, 2.4f));
    b2PolygonShape box;
    box.SetAsBox(1.0f, 1.0f);
    body->CreateFixture(&box, 0.0f);
    // Neither bit maps to a library flag, so even the body's own centre stays dark.
    world.DrawDebug(16 | 32);
    EXPECT_FALSE(Lit(32, 24));
    EXPECT_EQ(world.debug_render->GetFlags(), 0u);
    world.DrawDebug(1);
    // The box reaches 1 metre, 10 pixels, each way: columns 22 to 42. A lit centre shows it is
    // filled, and column 50 lies outside.
    EXPECT_TRUE(Lit(32, 24)); // a filled polygon
    EXPECT_FALSE(Lit(50, 24));
    // The flags last for one call: they read 0 again although shapes were just drawn.
    EXPECT_EQ(world.debug_render->GetFlags(), 0u);
}

TEST_F(PhysicsDebugDraw, AnInstanceCircleIsDrawnAroundTheBodyPosition) {
    b2Body* body = Body(b2Vec2(3.2f, 2.4f));
    b2CircleShape circle;
    // The circle's own centre is at pixel 42 with a radius of 5 pixels. Drawn around the body it
    // crosses row 24 near 37; drawn around its own centre it would cross at 47.
    circle.m_p.Set(1.0f, 0.0f); // an offset the instance view leaves out
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 0.0f);
    CInstancePhysics record(&world, body, -1, 0.0f, 0.0f);
    record.DrawDebug(10.0f);
    EXPECT_TRUE(Lit(37, 24) || Lit(36, 24));
    EXPECT_FALSE(Lit(32, 24)); // an outline
    EXPECT_FALSE(Lit(47, 24)); // nothing around the circle's own centre
    // The world owns the body, so the record lets go of it before its destructor runs.
    record.body = nullptr;
}

TEST_F(PhysicsDebugDraw, AnEdgeOnlyInstanceDrawsOnlyItsJoints) {
    b2Body* a = Body(b2Vec2(1.0f, 2.4f));
    b2EdgeShape edge;
    // In pixels the edge runs from (10, 14) to (10, 34), so (10, 15) would be lit if it were
    // drawn. The joint's line stays on row 24, clear of that probe.
    edge.SetTwoSided(b2Vec2(0.0f, -1.0f), b2Vec2(0.0f, 1.0f));
    a->CreateFixture(&edge, 0.0f);
    b2Body* b = Body(b2Vec2(5.0f, 2.4f), b2_dynamicBody);
    b2CircleShape circle;
    circle.m_radius = 0.2f;
    b->CreateFixture(&circle, 1.0f);
    CInstancePhysics ra(&world, a, -1, 0.0f, 0.0f), rb(&world, b, -1, 0.0f, 0.0f);
    const int32_t j = PhysicsJoint_Distance(&world, &ra, &rb, a->GetPosition(), b->GetPosition(), false);
    ASSERT_GT(j, 0);
    ra.DrawDebug(10.0f);
    EXPECT_TRUE(Lit(30, 24)); // the joint's line between the anchors
    EXPECT_FALSE(Lit(10, 15)); // no edge
    // The joint goes while both records still have their bodies; only then are they detached.
    PhysicsJoint_Delete(&world, j);
    ra.body = rb.body = nullptr;
}

TEST_F(PhysicsDebugDraw, ParticlesAreDrawnByFlagsAndCategory) {
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const int32_t sprite = Sprite_AddFromPixels(white, 2, 2, 1, 1, 1);
    ASSERT_GE(sprite, 0);
    const uint8_t colour[4] = {255, 255, 255, 255};
    CPhysicsParticles& ps = world.Particles();
    ps.Create(0, b2Vec2(1.0f, 1.0f), b2Vec2(0.0f, 0.0f), colour, 0);
    ps.Create(2, b2Vec2(2.0f, 1.0f), b2Vec2(0.0f, 0.0f), colour, 0);
    ps.Create(4, b2Vec2(3.0f, 1.0f), b2Vec2(0.0f, 0.0f), colour, 5);
    // A particle is drawn when its category matches and its flags lie within those asked for.
    // Flags 2 therefore still admit the particle of flags 0, while category 5 leaves it out.
    struct Case {
        uint32_t flags;
        int32_t category;
        bool extended;
        bool drawn[3];
    } cases[] = {
        {0, 0, false, {true, false, false}}, // flags 0 and category 0: only particles of flags 0
        {2, 0, false, {true, true, false}},
        {4, 5, true, {false, false, true}},
    };
    for (const Case& c : cases) {
        // Without this, particles lit by the case before would still be there.
        Clear(0xFF000000u);
        if (c.extended)
            world.DrawParticlesExt(c.flags, c.category, sprite, 0, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
        else
            world.DrawParticles(c.flags, c.category, sprite, 0);
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Lit(10 * (i + 1), 10), c.drawn[i]) << c.flags << " particle " << i;
    }
    Sprite_FreeAll();
}

// A frame stored at half its size on its page (a 4 x 4 rectangle drawn 8 x
// 8): the particles take the frame's drawn size, as draw_sprite does.
TEST_F(PhysicsDebugDraw, ParticlesOfAFrameStoredScaledAreDrawnAtItsDrawnSize) {
    const uint32_t white[16] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const int32_t sprite = Sprite_AddFromPixels(white, 4, 4, 1, 0, 0);
    ASSERT_GE(sprite, 0);
    SpriteFrameInfo info;
    ASSERT_TRUE(Sprite_GetFrameInfo(sprite, 0, &info));
    ASSERT_EQ(info.entry->width, 4);
    // Only the drawn size changes; the stored rectangle stays 4 x 4, so a draw that used it would
    // measure 4.
    info.entry->targetWidth = info.entry->targetHeight = 8;
    const uint8_t colour[4] = {255, 255, 255, 255};
    world.Particles().Create(0, b2Vec2(2.0f, 1.0f), b2Vec2(0.0f, 0.0f), colour, 0); // at (20, 10)
    // The lit columns and rows from (20, 10) along the frame's top and left.
    auto extent = [] {
        // The limit of 40 ends the scan even if the draw fills far too much.
        int32_t w = 0, h = 0;
        while (w < 40 && Lit(20 + w, 10)) ++w;
        while (h < 40 && Lit(20, 10 + h)) ++h;
        return std::pair{w, h};
    };
    // The plain sprite draw sets the reference size that both particle draws are held to.
    Sprite_Get(sprite)->DrawSimple(0, 20, 10);
    EXPECT_EQ(extent(), (std::pair{8, 8})) << "draw_sprite";
    Clear(0xFF000000u);
    world.DrawParticles(0, 0, sprite, 0);
    EXPECT_EQ(extent(), (std::pair{8, 8}));
    Clear(0xFF000000u);
    // The scales apply to the drawn size: 8 x 2 = 16 wide and 8 x 0.5 = 4 high. From the stored
    // size it would be 8 by 2.
    world.DrawParticlesExt(0, 0, sprite, 0, 2.0f, 0.5f, 0.0f, 0xFFFFFF, 1.0f);
    EXPECT_EQ(extent(), (std::pair{16, 4}));
    Sprite_FreeAll();
}

} // namespace
