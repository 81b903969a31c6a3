// Sprite collision masks: packed masks of the data file unpacked (a row
// wider than one byte), masks built from the frames' alpha, the masks
// sprite_collision_mask asks for (precise with its tolerance, rectangle,
// ellipse, diamond; combined or separate; the automatic box and the page
// entries it trims), run-length masks; and the pixel tests against a point,
// a rectangle, an ellipse, a line and another sprite, mirrored and rotated.
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/BackEndTestKit.h"
#include "support/ChunkWalk.h"
#include "support/CollisionTestSupport.h"
#include "tools/fixture/FixtureBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

std::string MaskRows(const std::vector<uint8_t>* mask, int32_t width) {
    if (mask == nullptr) return "none";
    std::string out;
    for (size_t i = 0; i < mask->size(); ++i) {
        out += (*mask)[i] != 0 ? '#' : '.';
        if ((i + 1) % static_cast<size_t>(width) == 0 && i + 1 < mask->size()) out += '/';
    }
    return out;
}

ImagePlacement At(float x, float y, InstanceBox box, float xscale = 1.0f, float yscale = 1.0f, float angle = 0.0f,
                  float frame = 0.0f) {
    return ImagePlacement{frame, box, x, y, xscale, yscale, angle};
}

// A run-time sprite of `frames` frames side by side, from pixel words.
std::unique_ptr<CSprite> Strip(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, int32_t frames,
                               bool precise = true) {
    auto s = std::make_unique<CSprite>();
    s->LoadFromPixels(pixels.data(), width, height, frames, precise, true, false, 0, 0, true);
    return s;
}

struct SpriteMasks : BackEndFrame {
    std::vector<uint8_t> file;

    void TearDown() override {
        Sprite_FreeAll();
        Textures_FreeDataFile();
        GameData_ClearError();
        g_GameData.version2Runtime = true;
        BackEndFrame::TearDown();
    }

    // Sprites of one frame each (no page entries needed for masks).
    bool Load(std::vector<kkfixture::Sprite> sprites) {
        kkfixture::Description d;
        d.header.runtimeMajor = 2;
        g_GameData.version2Runtime = true;
        d.sprites = std::move(sprites);
        file = kkfixture::Build(d);
        GameData_ClearError();
        return ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
            return chunk.tag == ChunkTag("SPRT") ? SPRT_Load(chunk) : true;
        });
    }

    static kkfixture::Sprite Masked(const char* name, int32_t w, int32_t h, std::vector<std::vector<uint8_t>> masks,
                                    int32_t frames = 1) {
        kkfixture::Sprite s;
        s.name = name;
        s.width = w, s.height = h;
        s.bboxRight = w - 1, s.bboxBottom = h - 1;
        s.collisionKind = 1;
        s.frames.assign(static_cast<size_t>(frames), -1);
        s.masks = std::move(masks);
        return s;
    }
};

TEST_F(SpriteMasks, PackedRowsWiderThanAByteAndUnpackingOnce) {
    ASSERT_TRUE(Load({Masked("spr_nine", 9, 2, {{0x00, 0x80, 0x80, 0x7F}}),
                      Masked("spr_plain", 4, 4, {})}))
        << GameData_Error();
    CSprite* nine = Sprite_Get(0);
    EXPECT_FALSE(nine->MasksBuilt());
    // The ninth pixel is bit 7 of each row's second byte; the rest of that
    // byte lies past the row and is ignored.
    EXPECT_EQ(MaskRows(nine->ByteMask(0), 9), "........#/#........");
    EXPECT_TRUE(nine->MasksBuilt());
    EXPECT_EQ(nine->MaskCount(), 1);
    // A sprite without masks: every test finds its frame solid.
    CSprite* plain = Sprite_Get(1);
    const ImagePlacement at = At(0, 0, {0, 0, 3, 3});
    EXPECT_EQ(plain->ByteMask(0), nullptr);
    EXPECT_TRUE(plain->PrecisePoint(at, 2, 2));
    EXPECT_TRUE(plain->PreciseRectangle(at, 0, 0, 1, 1));
    EXPECT_TRUE(plain->PreciseEllipse(at, 0, 0, 3, 3));
    EXPECT_TRUE(plain->PreciseLine(at, 0, 0, 3, 2));
    // Without frames nothing collides.
    CSprite empty;
    EXPECT_FALSE(empty.PrecisePoint(at, 0, 0));
    EXPECT_FALSE(empty.CollisionSprite(at, plain, at));
}

TEST_F(SpriteMasks, SinglePixelSpritesMeetOnlyWhenBothPixelsAreSolid) {
    ASSERT_TRUE(Load({Masked("spr_on", 1, 1, {{0x80}}), Masked("spr_on2", 1, 1, {{0x80}}),
                      Masked("spr_off", 1, 1, {{0x00}})}))
        << GameData_Error();
    const ImagePlacement here = At(5, 5, {5, 5, 5, 5});
    EXPECT_TRUE(Sprite_Get(0)->CollisionSprite(here, Sprite_Get(1), here));
    EXPECT_FALSE(Sprite_Get(0)->CollisionSprite(here, Sprite_Get(2), here));
    EXPECT_FALSE(Sprite_Get(2)->CollisionSprite(here, Sprite_Get(0), here));
    // A zero scale never collides.
    EXPECT_FALSE(Sprite_Get(0)->CollisionSprite(At(5, 5, {5, 5, 5, 5}, 0.0f), Sprite_Get(1), here));
}

TEST_F(SpriteMasks, PointsMapThroughOriginScaleAndMirror) {
    // 4 x 4, origin 1, 1; solid only at pixel (2, 1).
    kkfixture::Sprite dot = Masked("spr_dot", 4, 4, {{0x00, 0x20, 0x00, 0x00}});
    dot.xorigin = dot.yorigin = 1;
    // 4 x 1, solid only in column 0.
    kkfixture::Sprite left = Masked("spr_left", 4, 1, {{0x80}});
    ASSERT_TRUE(Load({dot, left, Masked("spr_one", 1, 1, {{0x80}})})) << GameData_Error();

    // With scale 1 and angle 0, (x + 1, y) reads pixel (xorigin + 1, yorigin).
    CSprite* d = Sprite_Get(0);
    const ImagePlacement at = At(10, 10, {9, 9, 12, 12});
    EXPECT_TRUE(d->PrecisePoint(at, 11, 10));
    EXPECT_FALSE(d->PrecisePoint(at, 10, 10));
    EXPECT_FALSE(d->PrecisePoint(at, 11, 11));
    // Outside the frame rectangle nothing is solid.
    EXPECT_FALSE(d->PrecisePoint(at, 40, 10));

    // Mirrored (xscale -1): column 0 is met at room x = x - 1.
    CSprite* l = Sprite_Get(1);
    const ImagePlacement mirrored = At(10, 0, {6, 0, 9, 0}, -1.0f);
    EXPECT_TRUE(l->PrecisePoint(mirrored, 9, 0));
    EXPECT_FALSE(l->PrecisePoint(mirrored, 10, 0));
    EXPECT_FALSE(l->PrecisePoint(mirrored, 8, 0));
    CSprite* one = Sprite_Get(2);
    EXPECT_TRUE(l->CollisionSprite(mirrored, one, At(9, 0, {9, 0, 9, 0})));
    EXPECT_FALSE(l->CollisionSprite(mirrored, one, At(8, 0, {8, 0, 8, 0})));
    // Twice the size: column 0 covers two room pixels.
    const ImagePlacement doubled = At(10, 0, {10, 0, 17, 1}, 2.0f, 2.0f);
    EXPECT_TRUE(l->PrecisePoint(doubled, 11, 1));
    EXPECT_FALSE(l->PrecisePoint(doubled, 12, 1));
    EXPECT_TRUE(l->CollisionSprite(doubled, one, At(11, 0, {11, 0, 11, 0})));
    EXPECT_FALSE(l->CollisionSprite(doubled, one, At(12, 0, {12, 0, 12, 0})));
}

TEST_F(SpriteMasks, RotatedFramesTurnCounterClockwise) {
    // 4 x 1, solid only at its far end, pixel (3, 0).
    ASSERT_TRUE(Load({Masked("spr_bar", 4, 1, {{0x10}}), Masked("spr_one", 1, 1, {{0x80}})})) << GameData_Error();
    CSprite* bar = Sprite_Get(0);
    // A quarter turn makes the bar point up from (10, 10).
    const ImagePlacement turned = At(10, 10, {9, 6, 11, 11}, 1.0f, 1.0f, 90.0f);
    EXPECT_TRUE(bar->PrecisePoint(turned, 10, 6));
    EXPECT_FALSE(bar->PrecisePoint(turned, 10, 7));
    EXPECT_FALSE(bar->PrecisePoint(turned, 13, 10));
    EXPECT_TRUE(bar->PreciseRectangle(turned, 9, 5, 11, 6));
    EXPECT_FALSE(bar->PreciseRectangle(turned, 9, 8, 11, 11));
    CSprite* one = Sprite_Get(1);
    EXPECT_TRUE(bar->CollisionSprite(turned, one, At(10, 7, {10, 7, 10, 7})));
    EXPECT_FALSE(bar->CollisionSprite(turned, one, At(10, 6, {10, 6, 10, 6})));
    EXPECT_FALSE(bar->CollisionSprite(turned, one, At(11, 8, {11, 8, 11, 8})));
}

TEST_F(SpriteMasks, RectangleEllipseAndLineFindTheOneSolidPixel) {
    // 4 x 4 at the room origin, solid only at (3, 3).
    ASSERT_TRUE(Load({Masked("spr_corner", 4, 4, {{0, 0, 0, 0x10}})})) << GameData_Error();
    CSprite* s = Sprite_Get(0);
    const ImagePlacement at = At(0, 0, {0, 0, 3, 3});
    EXPECT_TRUE(s->PreciseRectangle(at, 3, 3, 9, 9));
    EXPECT_FALSE(s->PreciseRectangle(at, -5, -5, 2, 9));
    EXPECT_TRUE(s->PreciseEllipse(at, 0, 0, 6, 6));    // centre (3, 3)
    EXPECT_FALSE(s->PreciseEllipse(at, -4, -4, 2, 2)); // centre (-1, -1): the pixel lies outside
    EXPECT_FALSE(s->PreciseEllipse(at, 3, 3, 9, 9));   // (3, 3) is the rectangle's corner, outside the circle
    EXPECT_TRUE(s->PreciseEllipse(at, 2, 3, 4, 3));    // a flat ellipse is the row itself
    EXPECT_TRUE(s->PreciseLine(at, 0, 0, 3, 3));       // the diagonal
    EXPECT_FALSE(s->PreciseLine(at, 0, 3, 2, 0));      // steep, misses the corner
    EXPECT_TRUE(s->PreciseLine(at, 0, 3, 3, 3));       // horizontal: a rectangle
    EXPECT_FALSE(s->PreciseLine(at, 0, 2, 3, 2));
}

TEST_F(SpriteMasks, MasksBuiltFromRunTimeFrames) {
    // Two frames of 2 x 1: the transparent pixel is empty.
    auto s = Strip({0, kOpaque | 0xFF, kOpaque, 0}, 4, 1, 2);
    ASSERT_TRUE(s->MasksBuilt());
    EXPECT_EQ(MaskRows(s->ByteMask(0), 2), ".#");
    EXPECT_EQ(MaskRows(s->ByteMask(1), 2), "#.");
    // A sprite that is not precise gets none.
    auto loose = Strip({0, kOpaque, kOpaque, 0}, 4, 1, 2, false);
    EXPECT_FALSE(loose->MasksBuilt());
    EXPECT_TRUE(loose->PrecisePoint(At(0, 0, {0, 0, 1, 0}), 0, 0));

    // Run-length masks: (b & 0x7F) + 1 pixels of value b >> 7.
    const uint8_t runs0[] = {0x81, 0x01};
    const uint8_t runs1[] = {0x00, 0x82};
    const uint8_t* runs[] = {runs0, runs1};
    const int32_t counts[] = {2, 2};
    s->LoadRLEMasks(runs, counts, 2);
    EXPECT_EQ(MaskRows(s->ByteMask(0), 2), "##");
    EXPECT_EQ(MaskRows(s->ByteMask(1), 2), ".#");
    loose->LoadRLEMasks(runs, counts, 2);
    EXPECT_FALSE(loose->MasksBuilt());
}

TEST_F(SpriteMasks, CollisionMaskKinds) {
    // 7 x 5, every pixel opaque: the shape comes from the box alone.
    auto s = Strip(std::vector<uint32_t>(35, kOpaque | 0x00FF00), 7, 5, 1);
    struct Case {
        int32_t kind;
        std::array<int32_t, 4> rect;
        const char* rows;
    };
    const Case cases[] = {
        {1, {1, 1, 5, 3}, "......./.#####./.#####./.#####./......."},
        {2, {0, 0, 6, 4}, ".#####./#######/#######/#######/.#####."},
        {3, {0, 0, 6, 4}, "...#.../.#####./#######/.#####./...#..."},
        // Box sides are clamped to the frame.
        {1, {-3, 3, 99, 9}, "......./......./......./#######/#######"},
    };
    for (const Case& c : cases) {
        s->SetCollisionMask(true, 2, c.rect, c.kind, 0);
        EXPECT_EQ(MaskRows(s->ByteMask(0), 7), c.rows) << c.kind;
    }
    EXPECT_EQ(s->bboxLeft, 0);
    EXPECT_EQ(s->bboxRight, 6);
    EXPECT_EQ(s->bboxTop, 3);
    EXPECT_EQ(s->bboxBottom, 4);
    // The mask decides the precise tests: the diamond's corner is empty.
    s->SetCollisionMask(true, 1, {}, 3, 0);
    EXPECT_EQ(s->bboxBottom, 4);
    EXPECT_FALSE(s->PrecisePoint(At(0, 0, {0, 0, 6, 4}), 0, 0));
    EXPECT_TRUE(s->PrecisePoint(At(0, 0, {0, 0, 6, 4}), 3, 0));

    // Precise: alpha above the tolerance (in the top byte).
    auto half = Strip({0x80000000u | 0xFF, 0x7F000000u | 0xFF, 0xFF0000FFu}, 3, 1, 1);
    half->SetCollisionMask(true, 1, {}, 0, 0x7Fu << 24);
    EXPECT_EQ(MaskRows(half->ByteMask(0), 3), "#.#");
    half->SetCollisionMask(true, 1, {}, 0, 0x80u << 24);
    EXPECT_EQ(MaskRows(half->ByteMask(0), 3), "..#");
}

TEST_F(SpriteMasks, CombinedMasksAndTheAutomaticBox) {
    // Three frames of 3 x 2, frame i solid only at (i, 1).
    std::vector<uint32_t> px(18, 0);
    for (int i = 0; i < 3; ++i)
        px[static_cast<size_t>(9 + i * 3 + i)] = kOpaque;
    auto s = Strip(px, 9, 2, 3);
    // Without separate masks each mask also holds frame 0's pixels.
    s->SetCollisionMask(false, 0, {}, 0, 0);
    EXPECT_EQ(MaskRows(s->ByteMask(0), 3), ".../#..");
    EXPECT_EQ(MaskRows(s->ByteMask(1), 3), ".../##.");
    EXPECT_EQ(MaskRows(s->ByteMask(2), 3), ".../#.#");
    s->SetCollisionMask(true, 0, {}, 0, 0);
    EXPECT_EQ(MaskRows(s->ByteMask(2), 3), ".../..#");
    // The automatic box holds every frame's pixels; each own page entry is
    // cut to its frame's pixels.
    EXPECT_EQ((std::array<int32_t, 4>{s->bboxLeft, s->bboxTop, s->bboxRight, s->bboxBottom}),
              (std::array<int32_t, 4>{0, 1, 2, 1}));
    const TPageEntry* e = s->FrameEntry(2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->x, 2);
    EXPECT_EQ(e->y, 1);
    EXPECT_EQ(e->xOffset, 2);
    EXPECT_EQ(e->targetWidth, 1);
    EXPECT_EQ(e->targetHeight, 1);

    // Fully transparent frames: box 0, 0, 0, 0 and 1 x 1 targets.
    auto clear = Strip(std::vector<uint32_t>(8, 0), 4, 2, 2);
    clear->SetCollisionMask(true, 0, {}, 0, 0);
    EXPECT_EQ((std::array<int32_t, 4>{clear->bboxLeft, clear->bboxTop, clear->bboxRight, clear->bboxBottom}),
              (std::array<int32_t, 4>{0, 0, 0, 0}));
    for (int32_t f = 0; f < 2; ++f) {
        EXPECT_EQ(clear->FrameEntry(f)->targetWidth, 1);
        EXPECT_EQ(clear->FrameEntry(f)->targetHeight, 1);
        EXPECT_EQ(clear->FrameEntry(f)->xOffset, 0);
    }
}

// Instances whose sprites are real sprites with masks: the instance code
// compares boxes, then asks the masks.
struct SpriteMaskServices : CCollisionServices {
    std::vector<CSprite*> sprites;
    ISprite* GetSprite(int32_t index) override {
        return index >= 0 && static_cast<size_t>(index) < sprites.size() ? sprites[static_cast<size_t>(index)]
                                                                          : nullptr;
    }
};

class InstanceMasks : public CollisionTest {
protected:
    void SetUp() override {
        // Data-file tests of this program leave their object table behind;
        // the collision room makes a fresh one.
        Objects_Free();
        CollisionTest::SetUp();
        // 4 x 4 solid in its bottom-right 2 x 2 block, and a single solid
        // pixel.
        std::vector<uint32_t> corner(16, 0);
        for (size_t i : {10u, 11u, 14u, 15u})
            corner[i] = kOpaque;
        cornerSprite = Strip(corner, 4, 4, 1);
        dotSprite = Strip({kOpaque}, 1, 1, 1);
        maskServices.sprites = {cornerSprite.get(), dotSprite.get()};
        Instance_SetServices(&maskServices);
    }
    static void Place(CInstance* in, float x, float y, float angle = 0.0f) {
        in->x = x;
        in->y = y;
        in->angle = angle;
        in->ComputeBoundingBox(true);
    }
    SpriteMaskServices maskServices;
    std::unique_ptr<CSprite> cornerSprite, dotSprite;
};

TEST_F(InstanceMasks, BoxesMeetButOnlySolidPixelsCollide) {
    CInstance* corner = Spawn(AddObject(0), 0, 0);
    CInstance* dot = Spawn(AddObject(1), 3, 3);
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(dot, nullptr);
    // A mask sprite with a box of its own: the whole frame.
    cornerSprite->bboxLeft = cornerSprite->bboxTop = 0;
    Place(corner, 0, 0);
    Place(dot, 3, 3);
    EXPECT_TRUE(corner->CollisionInstance(dot, true));
    Place(dot, 1, 2);
    EXPECT_FALSE(corner->CollisionInstance(dot, true));
    EXPECT_TRUE(corner->CollisionInstance(dot, false)); // the boxes alone
    EXPECT_FALSE(corner->CollisionPoint(1, 2, true));
    EXPECT_TRUE(corner->CollisionPoint(2, 2, true));

    // A quarter turn carries the block up and to the right of the
    // instance's position.
    Place(corner, 10, 10, 90.0f);
    Place(dot, 13, 7);
    EXPECT_TRUE(corner->CollisionInstance(dot, true));
    EXPECT_TRUE(dot->CollisionInstance(corner, true));
    EXPECT_TRUE(corner->CollisionPoint(12, 7, true));
    Place(dot, 13, 13);
    EXPECT_FALSE(corner->CollisionInstance(dot, true));
    EXPECT_FALSE(corner->CollisionPoint(12, 12, true));
}

// Turning precise collision on builds the masks from the frames, so a
// point meets only solid pixels; off, the box alone counts again.
TEST_F(InstanceMasks, SettingPreciseRebuildsTheMasks) {
    std::vector<uint32_t> corner(16, 0);
    for (size_t i : {10u, 11u, 14u, 15u})
        corner[i] = kOpaque;
    auto plain = Strip(corner, 4, 4, 1, false);
    plain->bboxLeft = plain->bboxTop = 0;
    maskServices.sprites[0] = plain.get();
    CInstance* in = Spawn(AddObject(0), 0, 0);
    ASSERT_NE(in, nullptr);
    Place(in, 0, 0);
    EXPECT_EQ(plain->ByteMask(0), nullptr);
    EXPECT_TRUE(in->CollisionPoint(1, 1, true)) << "no masks: the box";
    plain->SetPrecise(true);
    EXPECT_EQ(MaskRows(plain->ByteMask(0), 4), "..../..../..##/..##");
    EXPECT_FALSE(in->CollisionPoint(1, 1, true));
    EXPECT_TRUE(in->CollisionPoint(3, 3, true));
    plain->SetPrecise(false);
    EXPECT_TRUE(in->CollisionPoint(1, 1, true));
}

} // namespace
