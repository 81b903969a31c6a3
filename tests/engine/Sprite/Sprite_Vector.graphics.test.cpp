// Sprite files and vector sprites: ".json" skeletons with their atlases;
// vector sprites: reading blocks of old and new formats, drawing frames on
// the software device (fills, colour transforms, vertex limits), the order
// of clip-layer stencil steps, draw_shape's remembered masks,
// collision_shape, run-length masks in precise collisions, and ".kks" files
// from the save area and the game folder.
#include "engine/Function/Function_Game.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/SkeletonAnimation_Class.h"
#include "engine/Graphics/SkeletonAnimation_Scramble.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/Sprite/Sprite_Vector.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "support/BackEndTestKit.h"
#include "support/ChunkWalk.h"
#include "support/FilesTestSupport.h"
#include "support/ImageEncoders.h"
#include "tools/fixture/FixtureBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using Block = kkfixture::VectorBlock;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

// A square of `twips` a side from (0, 0), filled with `fill`, with a
// fringe of one pixel outward.
Block::Item Square(int32_t id, Block::Fill fill, float twips = 200.0f) {
    Block::Item item;
    item.id = id;
    Block::Group g;
    g.fills.push_back(fill);
    Block::SubShape sub;
    sub.points = {0, 0, twips, 0, twips, twips, 0, twips};
    sub.triangles = {0, 1, 2, 0, 2, 3};
    sub.edges = {0, 1, 1, 2, 2, 3, 3, 0};
    sub.fringe = {-20, -20, 20, -20, 20, 20, -20, 20};
    g.shapes.push_back(sub);
    item.groups.push_back(g);
    return item;
}

Block::Fill Solid(uint32_t colour) {
    Block::Fill f;
    f.colour = colour;
    return f;
}

Block::Object Place(int32_t item, int32_t depth, int32_t clipDepth = 0) {
    Block::Object o;
    o.item = item;
    o.depth = depth;
    o.clipDepth = clipDepth;
    return o;
}

// One frame showing the objects.
Block OneFrame(std::vector<Block::Item> items, std::vector<Block::Object> objects, uint32_t version = 8) {
    Block b;
    b.version = version;
    b.items = std::move(items);
    b.right = b.bottom = 200.0f;
    b.frames.push_back(Block::Frame{{0, 200, 0, 200}, std::move(objects)});
    return b;
}

bool Load(CSprite& s, const Block& b, int32_t xorigin = 0, int32_t yorigin = 0) {
    const std::vector<uint8_t> bytes = kkfixture::VectorBlockBytes(b);
    return s.LoadVectorData(bytes.data(), bytes.size(), xorigin, yorigin);
}

class VectorSprites : public BackEndFrame {
protected:
    void SetUp() override {
        BackEndFrame::SetUp();
        Draw_Flags().vectorAntiAlias = false;
        Draw_Flags().vectorAntiAliasLevel = 1.0f;
    }
    void TearDown() override {
        Vector_SetDrawObserver(nullptr, nullptr);
        Draw_Flags().vectorAntiAlias = false;
        BackEndFrame::TearDown();
    }
    filestest::ConsoleCapture console;
};

TEST_F(VectorSprites, SolidSquareLandsWhereTheFrameTransformPutsIt) {
    CSprite s;
    ASSERT_TRUE(Load(s, OneFrame({Square(7, Solid(kGreen))}, {Place(0, 1)}), 2, 1));
    EXPECT_EQ(s.kind, SPRITE_VECTOR);
    EXPECT_EQ(s.frameCount, 1);
    EXPECT_EQ(s.width, 10);
    EXPECT_EQ(s.height, 10);
    EXPECT_FALSE(s.precise);
    ASSERT_NE(s.FindItem(7), nullptr);
    EXPECT_EQ(s.FindItem(8), nullptr);
    // The frame's own bounds (a sprite font measures them).
    EXPECT_EQ(s.GetFrameBounds(0), (std::array<int32_t, 4>{0, 0, 10, 10}));
    // A vector sprite is not copied into a bitmap one.
    CSprite bitmap;
    bitmap.CreateFromBitmap(CBitmap32::CreateFilled(3, 3, 0), true, false, false, false, 0, 0, true);
    bitmap.CopyFrom(s);
    EXPECT_EQ(bitmap.kind, SPRITE_BITMAP);
    EXPECT_EQ(bitmap.width, 3);
    EXPECT_EQ(bitmap.frameCount, 1);
    Clear(kBlack);
    // Origin (2, 1): the 10-pixel square drawn at (20, 10) spans 18..28, 9..19.
    s.DrawExt(0, 20, 10, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(18, 9), kGreen);
    EXPECT_EQ(Pixel(27, 18), kGreen);
    EXPECT_EQ(Pixel(17, 12), kBlack);
    EXPECT_EQ(Pixel(28, 12), kBlack);
    EXPECT_EQ(Pixel(20, 19), kBlack);
    // Twice the size, mirrored: 20 pixels to the left of x.
    Clear(kBlack);
    s.DrawExt(0, 40, 10, -2, 2, 0, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(25, 15), kGreen);
    EXPECT_EQ(Pixel(43, 15), kGreen);
    EXPECT_EQ(Pixel(45, 15), kBlack);
    // Stretched to 20 x 5 at (30, 30), the origin not applied.
    Clear(kBlack);
    s.DrawStretched(0, 30, 30, 20, 5, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(30, 30), kGreen);
    EXPECT_EQ(Pixel(49, 34), kGreen);
    EXPECT_EQ(Pixel(29, 32), kBlack);
    EXPECT_EQ(Pixel(50, 32), kBlack);
    EXPECT_EQ(Pixel(40, 35), kBlack);
}

TEST_F(VectorSprites, ColourTransformAndCallColourMultiply) {
    Block::Object o = Place(0, 1);
    o.multiply[0] = 128;
    o.add[2] = -100;
    CSprite s;
    ASSERT_TRUE(Load(s, OneFrame({Square(1, Solid(0xFFFFFFFFu))}, {o})));
    Clear(kBlack);
    s.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    // red 255 * 128 >> 8, green kept, blue 255 - 100.
    EXPECT_EQ(Pixel(15, 15), 0xFF9BFF7Fu);
    // Multipliers and add terms far out of range clamp each channel.
    CSprite extreme;
    Block::Object big = Place(0, 1);
    big.multiply[0] = 0x7FFFFFFF;
    big.add[1] = -0x7FFFFFFF;
    ASSERT_TRUE(Load(extreme, OneFrame({Square(1, Solid(0xFFFFFFFFu))}, {big})));
    Clear(kBlack);
    extreme.DrawExt(0, 30, 10, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(35, 15), 0xFFFF00FFu);
    // A shape whose corners lie far past the target is clipped, not left
    // out: what falls on the target is drawn.
    for (float scale : {2e6f, 3e7f}) {
        Clear(kBlack);
        extreme.DrawExt(0, 30, 10, scale, scale, 0, 0xFFFFFF, 1);
        EXPECT_EQ(Pixel(35, 15), 0xFFFF00FFu) << scale;
    }
    // The call's colour multiplies first: red off.
    Clear(kBlack);
    s.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFF00, 1);
    EXPECT_EQ(Pixel(15, 15), 0xFF9BFF00u);
}

TEST_F(VectorSprites, OldFormatBlockHasNoFringeEvenWithAntiAliasing) {
    // Version 4: no version word, sub-shapes without fringe arrays.
    CSprite s;
    const Block b = OneFrame({Square(1, Solid(kGreen))}, {Place(0, 1)}, 4);
    const std::vector<uint8_t> bytes = kkfixture::VectorBlockBytes(b);
    ASSERT_EQ(bytes[3] & 0x80, 0);
    ASSERT_TRUE(s.LoadVectorData(bytes.data(), bytes.size(), 0, 0));
    ASSERT_NE(s.VectorData(), nullptr);
    EXPECT_EQ(s.VectorData()->version, 4u);
    EXPECT_TRUE(s.VectorData()->items[0].groups[0].shapes[0].edges.empty());
    Draw_Flags().vectorAntiAlias = true;
    Clear(kBlack);
    s.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(15, 15), kGreen);
    EXPECT_EQ(Pixel(9, 15), kBlack);

    // The same square from a version-8 block grows its fringe outward.
    CSprite n;
    ASSERT_TRUE(Load(n, OneFrame({Square(1, Solid(kGreen))}, {Place(0, 1)})));
    Clear(kBlack);
    n.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(15, 15), kGreen);
    EXPECT_NE(Pixel(9, 15), kBlack);
}

TEST_F(VectorSprites, FringeKeepsItsWidthOnScreen) {
    CSprite s;
    ASSERT_TRUE(Load(s, OneFrame({Square(1, Solid(kGreen))}, {Place(0, 1)})));
    Draw_Flags().vectorAntiAlias = true;
    // One to one: the fringe reaches 2 pixels out (offsets of 20 twips at
    // level 1 over half a pixel).
    Clear(kBlack);
    s.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_NE(Pixel(9, 15), kBlack);
    EXPECT_EQ(Pixel(7, 15), kBlack);
    // A view twice as close: the square doubles, the fringe stays 2 pixels.
    GR_SetProjectionOrtho(0, 0, static_cast<float>(kWidth) / 2, static_cast<float>(kHeight) / 2, 0);
    Clear(kBlack);
    s.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(25, 30), kGreen);
    EXPECT_NE(Pixel(19, 30), kBlack);
    EXPECT_EQ(Pixel(17, 30), kBlack);
    // Level 0: no fringe.
    Draw_Flags().vectorAntiAliasLevel = 0.0f;
    Clear(kBlack);
    s.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(19, 30), kBlack);
}

TEST_F(VectorSprites, SubShapeVertexLimits) {
    struct Case {
        size_t points, fringeOffsets;
        bool antiAlias;
        const char* message; // empty: drawn
    };
    const Case cases[] = {
        {65536, 0, false, ""},
        {65537, 0, false, "SWF subshape has too many verts!!"},
        {4, 65536, true, ""},
        {4, 65537, true, "SWF subshape has too many aa verts!!"},
        {4, 65537, false, ""}, // the fringe only counts with anti-aliasing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, " + std::to_string(c.fringeOffsets) + " offsets" +
                     (c.antiAlias ? ", anti-aliased" : ""));
        Block::Item item = Square(1, Solid(kGreen));
        Block::SubShape& sub = item.groups[0].shapes[0];
        sub.points.resize(c.points * 2, 0.0f);
        if (c.fringeOffsets == 0) {
            sub.edges.clear();
            sub.fringe.clear();
        } else {
            sub.fringe.resize(c.fringeOffsets * 2, 0.0f);
        }
        CSprite s;
        ASSERT_TRUE(Load(s, OneFrame({item}, {Place(0, 1)})));
        Draw_Flags().vectorAntiAlias = c.antiAlias;
        console.Clear();
        Clear(kBlack);
        s.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
        const bool drawn = *c.message == 0;
        EXPECT_EQ(Pixel(15, 15), drawn ? kGreen : kBlack);
        EXPECT_EQ(console.Text(), c.message);
    }
    EXPECT_EQ(kVectorMaxPoints, 65536u);
}

std::string StepText(const VectorDrawStep& s) {
    static const char* const kKinds[] = {"object", "mask", "unmask"};
    return std::string(kKinds[s.kind]) + " d" + std::to_string(s.depth) + " st" + std::to_string(s.stencilEnable) +
           " f" + std::to_string(s.stencilFunc) + " p" + std::to_string(s.stencilPass) + " r" +
           std::to_string(s.stencilRef) + " w" + std::to_string(s.colourWrite) + (s.antiAlias ? " aa" : "");
}

void LogStep(const VectorDrawStep& step, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(StepText(step));
}

TEST_F(VectorSprites, ClipLayerEndsBeforeTheFirstObjectPastItsDepth) {
    CSprite s;
    ASSERT_TRUE(Load(s, OneFrame({Square(1, Solid(kGreen))},
                                 {Place(0, 1, 3), Place(0, 2), Place(0, 3), Place(0, 4)})));
    std::vector<std::string> log;
    Vector_SetDrawObserver(LogStep, &log);
    Draw_Flags().vectorAntiAlias = true;
    const uint32_t writes = StateManager::GetRenderState(RS_COLOUR_WRITE);
    const std::string w = " w" + std::to_string(writes);
    s.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    const std::vector<std::string> expected = {
        "mask d1 st1 f8 p7 r0 w0",             // ALWAYS / INCR, colour writes off, no fringe
        "object d2 st1 f3 p1 r1" + w + " aa",  // EQUAL 1 / KEEP inside the mask
        "object d3 st1 f3 p1 r1" + w + " aa",
        "unmask d1 st1 f8 p8 r1 w0",           // ALWAYS / DECR before depth 4
        "object d4 st0 f3 p1 r0" + w + " aa",  // stencil off once no mask is active
    };
    EXPECT_EQ(log, expected);
    // Every stencil state is back as it was.
    EXPECT_EQ(StateManager::GetRenderState(RS_STENCIL_ENABLE), 0u);
    EXPECT_EQ(StateManager::GetRenderState(RS_STENCIL_REF), 0u);
    EXPECT_EQ(StateManager::GetRenderState(RS_COLOUR_WRITE), writes);
}

// A clipped frame drawn into a surface (its depth buffer holds the
// stencil): a red-to-blue gradient square under a triangular clip layer of
// depth 3, a green square of depth 3 outside the triangle (clipped away),
// and a green square of depth 4 over the triangle's edge (drawn whole: the
// layer has ended).
class VectorClipFrame : public VectorSprites {
protected:
    static constexpr int kSide = 24;
    int32_t surface = -1;
    void SetUp() override {
        VectorSprites::SetUp();
        surface = Surface_Create(kSide, kSide, -1);
        ASSERT_GE(surface, 0);
    }
    void TearDown() override {
        while (Surface_StackDepth() > 0)
            Surface_ResetTarget();
        if (surface >= 0) Surface_Free(surface, true);
        VectorSprites::TearDown();
    }
    // Green 'G', nothing '.', else the blue byte in tenths ('0' red .. '9' blue).
    std::string Picture() {
        const std::vector<uint8_t> p = Surface_ReadPixels(surface, 0, 0, kSide, kSide);
        std::string out;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const uint8_t* c = &p[static_cast<size_t>(y * kSide + x) * 4];
                if (c[0] == 0 && c[1] == 0 && c[2] == 0)
                    out += '.';
                else if (c[1] == 255 && c[0] == 0 && c[2] == 0)
                    out += 'G';
                else
                    out += static_cast<char>('0' + c[2] * 9 / 255);
            }
            out += '\n';
        }
        return out;
    }
    static Block ClippedGradient() {
        Block::Fill g;
        g.kind = 2;
        g.entries = {{0, 0xFF0000FFu}, {255, 0xFFFF0000u}};
        g.matrix.a = 32768.0f / 400.0f; // x 0..400 twips across the gradient
        g.matrix.tx = -16384.0f;
        Block::Item gradient = Square(1, g, 400.0f);
        Block::Item triangle = Square(2, Solid(0xFFFFFFFFu), 400.0f);
        Block::SubShape& t = triangle.groups[0].shapes[0];
        t.points = {0, 0, 400, 0, 0, 400};
        t.triangles = {0, 1, 2};
        t.edges.clear();
        t.fringe.clear();
        Block::Item green = Square(3, Solid(kGreen), 100.0f);
        Block::Object hidden = Place(2, 3), shown = Place(2, 4);
        hidden.matrix.tx = hidden.matrix.ty = 300.0f; // (15, 15): outside the triangle
        shown.matrix.tx = 300.0f;                     // (15, 0): across its edge
        Block b = OneFrame({gradient, triangle, green}, {Place(1, 1, 3), Place(0, 2), hidden, shown});
        b.right = b.bottom = 400.0f;
        return b;
    }
};

TEST_F(VectorClipFrame, GradientUnderAClipLayerAsAGoldenPicture) {
    CSprite s;
    ASSERT_TRUE(Load(s, ClippedGradient()));
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    GR_D3D_Clear(0, 1.0f, 3);
    s.DrawExt(0, 2, 2, 1, 1, 0, 0xFFFFFF, 1);
    // The frame takes its masks down again: drawn a second time over the
    // same stencil (only the colour cleared), it clips the same way.
    const std::string first = Picture();
    GR_D3D_Clear(0, 1.0f, 1);
    s.DrawExt(0, 2, 2, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(Picture(), first);
    Surface_ResetTarget();
    // Drawn at (2, 2): the gradient inside the triangle only, the depth-4
    // square whole across the triangle's edge, the depth-3 one nowhere.
    EXPECT_EQ(Picture(), "........................\n"
                         "........................\n"
                         "..001112233445566GGGGG..\n"
                         "..001112233445566GGGGG..\n"
                         "..001112233445566GGGGG..\n"
                         "..001112233445566GGGGG..\n"
                         "..001112233445566GGGGG..\n"
                         "..00111223344556........\n"
                         "..0011122334455.........\n"
                         "..001112233445..........\n"
                         "..00111223344...........\n"
                         "..0011122334............\n"
                         "..001112233.............\n"
                         "..00111223..............\n"
                         "..0011122...............\n"
                         "..001112................\n"
                         "..00111.................\n"
                         "..0011..................\n"
                         "..001...................\n"
                         "..00....................\n"
                         "..0.....................\n"
                         "........................\n"
                         "........................\n"
                         "........................\n");
}

// draw_shape's masks clip the same way until item -2 takes them down.
TEST_F(VectorClipFrame, DrawShapeMasksClipUntilUndone) {
    CSprite s;
    ASSERT_TRUE(Load(s, ClippedGradient()));
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    GR_D3D_Clear(0, 1.0f, 3);
    s.DrawShape(-1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    s.DrawShape(2, 1, 3, 2, 2, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 1); // the triangle as a mask
    s.DrawShape(1, 2, 0, 2, 2, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 1); // the gradient square inside it
    const std::string clipped = Picture();
    EXPECT_NE(clipped[3 * (kSide + 1) + 3], '.');   // (3, 3): inside
    EXPECT_EQ(clipped[20 * (kSide + 1) + 20], '.'); // (20, 20): outside
    s.DrawShape(-2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    s.DrawShape(1, 5, 0, 2, 2, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 1);
    EXPECT_NE(Picture()[20 * (kSide + 1) + 20], '.');
    Surface_ResetTarget();
}

TEST_F(VectorSprites, GradientColoursAndTextures) {
    VectorFill fill;
    fill.kind = 2;
    fill.entries = {{64, 0xFF0000FFu}, {192, 0xFFFF0000u}};
    struct Case {
        int32_t position;
        uint32_t colour;
    };
    // Halfway, both halves round down: alpha 127 + 127.
    for (const Case& c : {Case{0, 0xFF0000FFu}, Case{64, 0xFF0000FFu}, Case{128, 0xFE7F007Fu},
                          Case{255, 0xFFFF0000u}, Case{300, 0xFFFF0000u}, Case{-5, 0xFF0000FFu}})
        EXPECT_EQ(Vector_GradientColour(fill, c.position), c.colour) << c.position;
    EXPECT_EQ(Vector_GradientColour(VectorFill{}, 10), 0u);

    int32_t w = 0, h = 0;
    EXPECT_EQ(Vector_GradientTexels(fill, &w, &h).size(), 256u);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 1);
    fill.gradientKind = 1;
    fill.entries = {{0, 0xFF112233u}, {255, 0xFF445566u}};
    const std::vector<uint32_t> radial = Vector_GradientTexels(fill, &w, &h);
    ASSERT_EQ(radial.size(), 64u * 64u);
    EXPECT_EQ(radial[31 * 64 + 31], 0xFF112233u); // the centre takes ratio 0
    EXPECT_EQ(radial[31 * 64 + 0], 0xFF445566u);  // 31 texels out: ratio 255
    fill.gradientKind = 5;
    EXPECT_TRUE(Vector_GradientTexels(fill, &w, &h).empty());

    // A ratio past 255 is no damage: the block reads, and the gradient runs
    // towards that ratio.
    Block::Fill wide;
    wide.kind = 2;
    wide.entries = {{0, 0xFF000000u}, {300, 0xFF0000FFu}};
    CSprite s;
    ASSERT_TRUE(Load(s, OneFrame({Square(1, wide)}, {Place(0, 1)})));
    const VectorFill& read = s.VectorData()->items[0].groups[0].fills[0];
    EXPECT_EQ(read.entries[1].first, 300);
    EXPECT_EQ(Vector_GradientColour(read, 150), 0xFE00007Fu);
}

TEST_F(VectorSprites, LinearGradientFillRunsAcrossTheShape) {
    Block::Fill g;
    g.kind = 2;
    g.entries = {{0, 0xFF0000FFu}, {255, 0xFFFF0000u}};
    // Shape x 0..200 twips onto gradient space -16384..16384.
    g.matrix.a = 32768.0f / 200.0f;
    g.matrix.tx = -16384.0f;
    CSprite s;
    ASSERT_TRUE(Load(s, OneFrame({Square(1, g)}, {Place(0, 1)})));
    Clear(kBlack);
    s.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    const uint32_t left = Pixel(10, 15), right = Pixel(19, 15);
    EXPECT_GT(left & 0xFF, 200u);
    EXPECT_LT((left >> 16) & 0xFF, 60u);
    EXPECT_GT((right >> 16) & 0xFF, 200u);
    EXPECT_LT(right & 0xFF, 60u);
}

TEST_F(VectorSprites, EmbeddedPaletteAnd32BitBitmapFillsRepeatOrClamp) {
    constexpr uint32_t kRed = 0xFF0000FFu, kBlue = 0xFFFF0000u;
    // A palette entry and a 32-bit pixel hold blue, green, red, alpha.
    const std::vector<uint8_t> red = {0, 0, 255, 255}, blue = {255, 0, 0, 255};
    auto joined = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> out;
        for (const std::vector<uint8_t>& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    for (const auto& [type, repeat] : {std::pair{5, 0}, std::pair{5, 1}, std::pair{6, 0}, std::pair{9, 1}}) {
        SCOPED_TRACE(testing::Message() << "image type " << type << ", repeat kind " << repeat);
        Block::Item bitmap;
        bitmap.kind = 2;
        bitmap.id = 9;
        bitmap.imageType = type;
        bitmap.width = bitmap.height = 2;
        if (type == 5) {
            // Rows padded to four bytes: red blue / blue red.
            bitmap.image = {0, 1, 0, 0, 1, 0, 0, 0};
            bitmap.palette = joined({red, blue});
        } else {
            bitmap.image = joined({red, blue, blue, red});
        }
        Block::Fill fill;
        fill.kind = 3;
        fill.bitmapId = 9;
        fill.repeat = repeat;
        fill.matrix.a = fill.matrix.d = 1.0f / 20.0f; // one texel per pixel
        Block b = OneFrame({bitmap, Square(1, fill)}, {Place(1, 1)}, 7);
        CSprite s;
        ASSERT_TRUE(Load(s, b));
        ASSERT_GE(s.VectorData()->items[0].texture, 0);
        Clear(kBlack);
        s.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
        EXPECT_EQ(Pixel(10, 10), kRed);
        EXPECT_EQ(Pixel(11, 10), kBlue);
        EXPECT_EQ(Pixel(10, 11), kBlue);
        // Past the image: the pattern again, or its last texel.
        EXPECT_EQ(Pixel(12, 10), repeat == 0 ? kRed : kBlue);
        EXPECT_EQ(Pixel(14, 11), repeat == 0 ? kBlue : kRed);
    }
    // A bitmap fill whose bitmap item is missing draws nothing, the rest of
    // the sprite still draws.
    Block::Fill lost;
    lost.kind = 3;
    lost.bitmapId = 5;
    Block::Item both = Square(1, lost);
    both.groups.push_back(Square(1, Solid(kGreen)).groups[0]);
    both.groups[1].shapes[0].points = {200, 0, 400, 0, 400, 200, 200, 200};
    CSprite s;
    ASSERT_TRUE(Load(s, OneFrame({both}, {Place(0, 1)})));
    Clear(kBlack);
    s.DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(15, 15), kBlack);
    EXPECT_EQ(Pixel(25, 15), kGreen);
}

TEST_F(VectorSprites, TiledFramesCoverTheRegion) {
    Block::Item small = Square(1, Solid(kGreen), 100.0f); // 5 x 5 pixels
    Block b = OneFrame({small}, {Place(0, 1)});
    b.right = b.bottom = 200.0f;                         // 10 x 10 tiles
    CSprite s;
    ASSERT_TRUE(Load(s, b));
    Clear(kBlack);
    // Tiles of 10 starting at x = 3 (wrapped back to -7): squares at
    // 3..8, 13..18, 23..28 and so on.
    s.DrawTiled(0, 3, 3, 1, 1, true, true, 0, 0, 64, 48, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(4, 4), kGreen);
    EXPECT_EQ(Pixel(9, 4), kBlack);
    EXPECT_EQ(Pixel(54, 44), kGreen);
    EXPECT_EQ(Pixel(59, 44), kBlack);
    Clear(kBlack);
    s.DrawTiled(0, 3, 3, 0, 1, true, true, 0, 0, 64, 48, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(4, 4), kBlack);
}

TEST_F(VectorSprites, DrawShapeRemembersAtMost256Masks) {
    CSprite s;
    ASSERT_TRUE(Load(s, OneFrame({Square(5, Solid(kGreen))}, {Place(0, 1)})));
    std::vector<std::string> log;
    Vector_SetDrawObserver(LogStep, &log);
    s.DrawShape(-1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    for (int i = 0; i < 257; ++i)
        s.DrawShape(5, 1, 100, 10, 10, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 1);
    EXPECT_EQ(s.RememberedShapeMasks(), 256u);
    EXPECT_EQ(log.size(), 257u); // the 257th is still drawn
    log.clear();
    // Depth 101 is past every mask: all 256 are undone first.
    s.DrawShape(5, 101, 0, 10, 10, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 1);
    ASSERT_EQ(log.size(), 257u);
    EXPECT_EQ(log.front().substr(0, 11), "unmask d100");
    EXPECT_EQ(log.back().substr(0, 16), "object d101 st0 ");
    EXPECT_EQ(s.RememberedShapeMasks(), 0u);
    s.DrawShape(5, 1, 100, 10, 10, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 1);
    s.DrawShape(-2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    EXPECT_EQ(s.RememberedShapeMasks(), 0u);
    EXPECT_EQ(StateManager::GetRenderState(RS_STENCIL_ENABLE), 0u);
    // Unknown items draw nothing.
    log.clear();
    s.DrawShape(99, 1, 0, 10, 10, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(VectorSprites, CollisionShapeTestsTheTransformedTriangles) {
    Block::Item other;
    other.kind = 9;
    other.id = 3;
    CSprite s;
    ASSERT_TRUE(Load(s, OneFrame({Square(5, Solid(kGreen)), other}, {Place(0, 1)})));
    struct Case {
        int32_t id;
        float angle, xscale, px, py;
        bool hit;
    };
    // The square is 10 pixels a side placed at (10, 10).
    const Case cases[] = {
        {5, 0, 1, 15, 15, true},   {5, 0, 1, 25, 15, false}, {5, 0, 2, 25, 15, true},
        {5, 0, -1, 5, 15, true},   {5, 90, 1, 15, 5, true},  {5, 90, 1, 15, 15, false},
        {4, 0, 1, 15, 15, false},  {3, 0, 1, 15, 15, false}, // no item / not a shape
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.CollisionShape(c.id, 10, 10, c.angle, c.xscale, 1, c.px, c.py), c.hit)
            << c.id << " " << c.angle << " " << c.xscale << " " << c.px << "," << c.py;

    // A point where single-precision rounding decides (the third corner of
    // this triangle) is answered as point_in_triangle answers it; at scale
    // 20 a twip is a pixel.
    Block::Item triangle = Square(6, Solid(kGreen));
    Block::SubShape& sub = triangle.groups[0].shapes[0];
    sub.points = {0, 0, 11, 18, 32, 9};
    sub.triangles = {0, 1, 2};
    sub.edges.clear();
    sub.fringe.clear();
    CSprite t;
    ASSERT_TRUE(Load(t, OneFrame({triangle}, {Place(0, 1)})));
    const bool shared = Geometry_PointInTriangle(32, 9, 0, 0, 11, 18, 32, 9);
    EXPECT_TRUE(shared);
    EXPECT_EQ(t.CollisionShape(6, 0, 0, 0, 20, 20, 32, 9), shared);
}

TEST_F(VectorSprites, RunLengthMasksMakeTheSpritePrecise) {
    Block b = OneFrame({Square(1, Solid(kGreen))}, {Place(0, 1)});
    b.maskWidth = 4;
    b.maskHeight = 2;
    // Row 0 "..##", row 1 "#...": runs of two 0s, two 1s, one 1, three 0s.
    b.masks = {{0x01, 0x81, 0x80, 0x02}};
    CSprite s;
    ASSERT_TRUE(Load(s, b));
    EXPECT_TRUE(s.precise);
    EXPECT_EQ(s.width, 4);
    EXPECT_EQ(s.height, 2);
    const std::vector<uint8_t>* mask = s.ByteMask(0);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(*mask, (std::vector<uint8_t>{0, 0, 1, 1, 1, 0, 0, 0}));
    const ImagePlacement at{0.0f, {10, 10, 13, 11}, 10.0f, 10.0f, 1.0f, 1.0f, 0.0f};
    EXPECT_TRUE(s.PrecisePoint(at, 12, 10));
    EXPECT_FALSE(s.PrecisePoint(at, 11, 10));
    EXPECT_TRUE(s.PrecisePoint(at, 10, 11));
    // Against itself one row down: placed at (8, 11) its (2, 0) meets the
    // first's (0, 1); at (9, 11) the boxes still overlap but no set pixel does.
    const ImagePlacement meets{0.0f, {8, 11, 11, 12}, 8.0f, 11.0f, 1.0f, 1.0f, 0.0f};
    const ImagePlacement misses{0.0f, {9, 11, 12, 12}, 9.0f, 11.0f, 1.0f, 1.0f, 0.0f};
    EXPECT_TRUE(s.CollisionSprite(at, &s, meets));
    EXPECT_FALSE(s.CollisionSprite(at, &s, misses));
}

TEST_F(VectorSprites, DamagedBlocksAreRefusedWholeAtEveryLength) {
    Block::Fill g;
    g.kind = 2;
    g.entries = {{0, 0xFF0000FFu}, {255, 0xFFFF0000u}};
    Block b = OneFrame({Square(1, Solid(kGreen)), Square(2, g)}, {Place(0, 1, 2), Place(1, 2)});
    b.maskWidth = b.maskHeight = 2;
    b.masks = {{0x83}};
    const std::vector<uint8_t> bytes = kkfixture::VectorBlockBytes(b);
    CSprite s;
    ASSERT_TRUE(Load(s, b));
    for (size_t n = 0; n < bytes.size(); ++n) {
        CSprite cut;
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(cut.LoadVectorData(part.data(), part.size(), 0, 0)) << n;
        EXPECT_EQ(cut.VectorData(), nullptr);
        EXPECT_EQ(cut.kind, SPRITE_BITMAP);
    }
    EXPECT_NE(console.Text().find("the vector block is damaged"), std::string::npos);
    // An object naming an item that does not exist, and a triangle index
    // past the vertices, are refused too.
    Block badItem = OneFrame({Square(1, Solid(kGreen))}, {Place(4, 1)});
    EXPECT_FALSE(Load(s, badItem));
    Block badIndex = OneFrame({Square(1, Solid(kGreen))}, {Place(0, 1)});
    badIndex.items[0].groups[0].shapes[0].triangles[2] = 9;
    EXPECT_FALSE(Load(s, badIndex));
    // Values no block can mean: a vertex that is not a number, masks too
    // large to unpack.
    Block nan = OneFrame({Square(1, Solid(kGreen))}, {Place(0, 1)});
    nan.items[0].groups[0].shapes[0].points[3] = std::nanf("");
    EXPECT_FALSE(Load(s, nan));
    Block huge = OneFrame({Square(1, Solid(kGreen))}, {Place(0, 1)});
    huge.maskWidth = huge.maskHeight = 100000;
    huge.masks = {{0x7F}};
    EXPECT_FALSE(Load(s, huge));
    // A null block is refused and the sprite keeps what it had.
    EXPECT_FALSE(s.LoadVectorData(nullptr, 0, 0, 0));
    EXPECT_NE(s.FindItem(1), nullptr);
}

TEST_F(VectorSprites, VectorSpriteFromTheDataFile) {
    kkfixture::Sprite spr;
    spr.name = "spr_vector";
    spr.width = spr.height = 1;
    spr.bboxRight = 3, spr.bboxBottom = 4;
    spr.xorigin = 5, spr.yorigin = 6;
    spr.vector = kkfixture::Sprite::VectorBody{};
    spr.vector->block = OneFrame({Square(1, Solid(kGreen))}, {Place(0, 1)});
    kkfixture::Description d;
    d.header.runtimeMajor = 2;
    d.sprites = {spr};
    // Read through the SPRT loader (the sprite is not precise: the entry's
    // box and origin stay).
    const std::vector<uint8_t> file = kkfixture::Build(d);
    g_GameData.version2Runtime = true;
    GameData_ClearError();
    ASSERT_TRUE(ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
        return chunk.tag == ChunkTag("SPRT") ? SPRT_Load(chunk) : true;
    })) << GameData_Error();
    CSprite* s = Sprite_Get(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, SPRITE_VECTOR);
    EXPECT_EQ(s->frameCount, 1);
    EXPECT_EQ(s->xorigin, 5);
    EXPECT_EQ(s->bboxBottom, 4);
    Clear(kBlack);
    s->DrawExt(0, 20, 20, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(Pixel(16, 15), kGreen);
    Sprite_FreeAll();
}

TEST_F(VectorSprites, FillsFromPageEntriesSampleTheirRectangle) {
    // An 8 x 4 page: red on the left half, blue on the right; the entry is
    // the right half.
    std::vector<uint32_t> texels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            texels.push_back(x < 4 ? 0xFF0000FFu : 0xFFFF0000u);
    kkfixture::TexturePageEntry entry;
    entry.x = 4, entry.width = entry.height = 4;
    entry.targetWidth = entry.targetHeight = entry.untrimmedWidth = entry.untrimmedHeight = 4;
    Block::Item bitmap;
    bitmap.kind = 2;
    bitmap.id = 9;
    bitmap.width = bitmap.height = 4;
    bitmap.pageEntry = 0;
    Block::Fill image;
    image.kind = 3;
    image.bitmapId = 9;
    image.repeat = 1;
    image.matrix.a = image.matrix.d = 1.0f / 20.0f;
    Block::Fill gradient;
    gradient.kind = 2;
    gradient.pageEntry = 0;
    gradient.entries = {{0, kGreen}, {255, kGreen}};
    gradient.matrix.a = 32768.0f / 200.0f;
    gradient.matrix.tx = -16384.0f;
    Block::Item right = Square(2, gradient);
    right.groups[0].shapes[0].points = {200, 0, 400, 0, 400, 200, 200, 200};
    Block::Item left = Square(1, image);
    kkfixture::Sprite spr;
    spr.name = "spr_paged";
    spr.vector = kkfixture::Sprite::VectorBody{};
    spr.vector->pages = {0};
    spr.vector->block = OneFrame({bitmap, left, right}, {Place(1, 1), Place(2, 2)});
    kkfixture::Description d;
    d.header.runtimeMajor = 2;
    d.sprites = {spr};
    d.texturePages = {{kkfixture::RawPageImage(8, 4, texels), 0, 0}};
    d.texturePageEntries = {entry};
    const std::vector<uint8_t> file = kkfixture::Build(d);
    g_GameData.version2Runtime = true;
    GameData_ClearError();
    ASSERT_TRUE(ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
        if (chunk.tag == ChunkTag("SPRT")) return SPRT_Load(chunk);
        if (chunk.tag == ChunkTag("TPAG")) return TexturePages_LoadEntries(chunk);
        if (chunk.tag == ChunkTag("TXTR")) return TXTR_Load(chunk);
        return true;
    })) << GameData_Error();
    Clear(kBlack);
    Sprite_Get(0)->DrawExt(0, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    // The bitmap fill shows only the entry's blue, clamped past its edge.
    for (const int x : {10, 13, 14, 19})
        EXPECT_EQ(Pixel(x, 12), 0xFFFF0000u) << x;
    // The gradient fill names the same entry: its texture replaces the
    // gradient's own, mapped into the entry.
    for (const int x : {20, 25, 29})
        EXPECT_EQ(Pixel(x, 12), 0xFFFF0000u) << x;
    Sprite_FreeAll();
    Textures_FreeDataFile();
}

class SpriteFiles : public filestest::FilePlaces {
protected:
    void TearDown() override {
        Sprite_FreeAll();
        FilePlaces::TearDown();
    }
};

TEST_F(SpriteFiles, KksFilesFromTheSaveAreaThenTheGameFolder) {
    const std::vector<uint8_t> one = kkfixture::VectorBlockBytes(OneFrame({Square(1, Solid(kGreen))}, {Place(0, 1)}));
    Block two = OneFrame({Square(2, Solid(kGreen))}, {Place(0, 1)});
    two.frames.push_back(two.frames[0]);
    const std::vector<uint8_t> bytesTwo = kkfixture::VectorBlockBytes(two);
    filestest::WriteAll(Game("shape.kks"), std::string(one.begin(), one.end()));
    const int32_t fromGame = Sprite_Add("shape.kks", 1, false, false, false, false, 3, 4);
    ASSERT_GE(fromGame, 0);
    EXPECT_EQ(Sprite_Get(fromGame)->kind, SPRITE_VECTOR);
    EXPECT_NE(Sprite_Get(fromGame)->FindItem(1), nullptr);
    EXPECT_EQ(Sprite_Get(fromGame)->xorigin, 3);
    // The save area comes first.
    filestest::WriteAll(Save("shape.kks"), std::string(bytesTwo.begin(), bytesTwo.end()));
    const int32_t fromSave = Sprite_Add("shape.kks", 1, false, false, false, false, 0, 0);
    ASSERT_GE(fromSave, 0);
    EXPECT_EQ(Sprite_Get(fromSave)->frameCount, 2);
    EXPECT_NE(Sprite_Get(fromSave)->FindItem(2), nullptr);
    // A damaged or missing file adds nothing.
    filestest::WriteAll(Game("bad.kks"), std::string(one.begin(), one.begin() + 20));
    EXPECT_EQ(Sprite_Add("bad.kks", 1, false, false, false, false, 0, 0), -1);
    EXPECT_EQ(Sprite_Add("none.kks", 1, false, false, false, false, 0, 0), -1);
}

TEST_F(SpriteFiles, SkeletonFromJsonAndAtlasFiles) {
    imagetest::PNGSpec png;
    png.width = 4, png.height = 2;
    png.rows.assign(4 * 2 * 4, 0xFF);
    const std::vector<uint8_t> page = imagetest::EncodePNG(png);
    const std::string atlas = "page.png\nsize: 4,2\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
                              "dot\n  rotate: false\n  xy: 1, 0\n  size: 2, 2\n  orig: 2, 2\n  offset: 0, 0\n"
                              "  index: -1\n";
    const std::string json = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root",
        "attachment": "dot"}], "skins": {"default": {"s": {"dot": {"width": 2, "height": 2}}}},
        "path": [{"name": "rail", "bones": ["root"], "target": "s"}]})";
    filestest::WriteAll(Game("art/hero.json"), json);
    filestest::WriteAll(Game("art/hero.atlas"), atlas);
    filestest::WriteAll(Game("art/page.png"), std::string(page.begin(), page.end()));
    filestest::ConsoleCapture console;
    const int32_t added = Sprite_Add("art/hero.json", 1, false, false, false, false, 0, 0);
    ASSERT_GE(added, 0);
    CSprite* s = Sprite_Get(added);
    EXPECT_EQ(s->kind, SPRITE_SKELETON);
    ASSERT_NE(s->Skeleton(), nullptr);
    ASSERT_NE(s->Skeleton()->GetAtlas(), nullptr);
    EXPECT_EQ(s->Skeleton()->GetAtlas()->pages[0].width, 4);
    EXPECT_EQ(console.Text(), "First region name: dot, x: 1, y: 0\n"
                              "First page name: page.png, size: 4, 2\n"
                              "Default skin name: default\n");
    // The save area's files come first: a broken skeleton there is
    // reported and adds nothing.
    filestest::WriteAll(Save("art/hero.json"), "{\"bones\": []}");
    console.Clear();
    EXPECT_EQ(Sprite_Add("art/hero.json", 1, false, false, false, false, 0, 0), -1);
    EXPECT_NE(console.Text().find("Error: the skeleton has no bones\n"), std::string::npos);
    // Without its atlas: no sprite, and no message of the skeleton loader;
    // only the PNG decoder, tried last, says why it takes no image either.
    filestest::WriteAll(Game("lone.json"), json);
    console.Clear();
    EXPECT_EQ(Sprite_Add("lone.json", 1, false, false, false, false, 0, 0), -1);
    EXPECT_EQ(console.Text(), "Not a PNG\nReadPNG :: a PNG error occured (file lone.json)\n");
}

// A data file's skeleton payload that holds no page records takes its
// pages from the files its atlas names, with the size of their images.
TEST_F(SpriteFiles, APayloadWithoutPageRecordsReadsItsPagesFromFiles) {
    imagetest::PNGSpec png;
    png.width = 4, png.height = 2;
    png.rows.assign(4 * 2 * 4, 0xFF);
    const std::vector<uint8_t> page = imagetest::EncodePNG(png);
    filestest::WriteAll(Game("page.png"), std::string(page.begin(), page.end()));
    std::string atlas = "page.png\nsize: 8,8\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
                        "dot\n  rotate: false\n  xy: 1, 0\n  size: 2, 2\n  orig: 2, 2\n  offset: 0, 0\n"
                        "  index: -1\n";
    std::string json = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root",
        "attachment": "dot"}], "skins": {"default": {"s": {"dot": {"width": 2, "height": 2}}}}})";
    SkeletonText_Scramble(json.data(), json.size());
    SkeletonText_Scramble(atlas.data(), atlas.size());
    std::vector<uint8_t> payload;
    for (uint32_t word : {2u, static_cast<uint32_t>(json.size()), static_cast<uint32_t>(atlas.size()), 0u})
        for (int i = 0; i < 4; ++i)
            payload.push_back(static_cast<uint8_t>(word >> (8 * i)));
    payload.insert(payload.end(), json.begin(), json.end());
    payload.insert(payload.end(), atlas.begin(), atlas.end());
    CSkeletonSprite skeleton;
    ASSERT_TRUE(skeleton.LoadFromPayload(payload.data(), payload.size())) << skeleton.LastError();
    ASSERT_EQ(skeleton.GetAtlasPageCount(), 1);
    const int32_t texture = skeleton.GetAtlasPageTexture(0);
    ASSERT_GE(texture, 0);
    EXPECT_EQ(skeleton.GetAtlas()->pages[0].width, 4);
    EXPECT_EQ(skeleton.GetAtlas()->pages[0].height, 2);
    skeleton.Free();
}

} // namespace
