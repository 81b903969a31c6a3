// Sprites from the fixture builder's SPRT (old and new entry forms, one
// mask for all frames and one per frame, the version-1 layout, a damaged
// entry), a strip cut from pixels, and sprite drawing through the built-ins
// and direct entries: draw_sprite_ext goldens (plain, rotated, scaled,
// mirrored, trimmed page entry), culling at the view's edge, frame
// selection, part/stretched/pos draws and the texture queries.
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Debug/Profiler.h"
#include "engine/Graphics/Function_Sprite.h"
#include "engine/Graphics/Background_Class.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/Graphics_TransformM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "engine/Sprite/Sprite_Class.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "engine/ScriptObjects/CInstance.h"
#include "support/BackEndTestKit.h"
#include "support/ChunkWalk.h"
#include "support/ConversionTestSupport.h"
#include "support/FilesTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "tools/fixture/FixtureBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using valuetest::Real;

constexpr uint32_t R = 0xFF0000FFu, G = 0xFF00FF00u, B = 0xFFFF0000u, W = 0xFFFFFFFFu, Y = 0xFF00FFFFu;

// Page 0: 4 x 4 quadrants R G / B W. Page 1: 4 x 4 columns R G B W.
// Page 2: four 4 x 4 blocks side by side, R, G, B, Y (the frames of a
// four-frame sprite).
std::vector<uint8_t> QuadrantPage() {
    std::vector<uint32_t> t;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            t.push_back(y < 2 ? (x < 2 ? R : G) : (x < 2 ? B : W));
    return kkfixture::RawPageImage(4, 4, t);
}
std::vector<uint8_t> ColumnPage() {
    std::vector<uint32_t> t;
    for (int y = 0; y < 4; ++y)
        for (uint32_t c : {R, G, B, W})
            t.push_back(c);
    return kkfixture::RawPageImage(4, 4, t);
}
std::vector<uint8_t> BlocksPage() {
    std::vector<uint32_t> t;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            t.push_back(std::vector<uint32_t>{R, G, B, Y}[static_cast<size_t>(x / 4)]);
    return kkfixture::RawPageImage(16, 4, t);
}

kkfixture::TexturePageEntry PageEntry(int16_t page, int16_t x, int16_t w, int16_t h, int16_t xOffset,
                                      int16_t untrimmedW) {
    kkfixture::TexturePageEntry e;
    e.page = page;
    e.x = x, e.y = 0, e.width = w, e.height = h;
    e.xOffset = xOffset;
    e.targetWidth = w, e.targetHeight = h;
    e.untrimmedWidth = untrimmedW, e.untrimmedHeight = h;
    return e;
}

kkfixture::Sprite MakeSprite(const char* name, int32_t w, int32_t h, std::vector<int32_t> frames) {
    kkfixture::Sprite s;
    s.name = name;
    s.width = w, s.height = h;
    s.bboxRight = w - 1, s.bboxBottom = h - 1;
    s.frames = std::move(frames);
    return s;
}

// Masks of a 4 x 4 sprite: rows of one byte, bit 7 the leftmost pixel.
const std::vector<uint8_t> kLeftColumn = {0x80, 0x80, 0x80, 0x80};
const std::vector<uint8_t> kTopRow = {0xF0, 0x00, 0x00, 0x00};

enum : int32_t { kQuad = 0, kTrimmed, kFour, kOneMask, kOldForm, kOldCountInBody, kNoEntry };

kkfixture::Description Art(int32_t runtimeMajor = 2) {
    kkfixture::Description d;
    d.header.runtimeMajor = runtimeMajor;
    d.texturePages = {{QuadrantPage(), 0, 0}, {ColumnPage(), 0, 0}, {BlocksPage(), 0, 0}};
    d.texturePageEntries = {PageEntry(0, 0, 4, 4, 0, 4),  PageEntry(1, 0, 4, 4, 1, 6), PageEntry(2, 0, 4, 4, 0, 4),
                            PageEntry(2, 4, 4, 4, 0, 4),  PageEntry(2, 8, 4, 4, 0, 4), PageEntry(2, 12, 4, 4, 0, 4)};
    kkfixture::Sprite quad = MakeSprite("spr_quad", 4, 4, {0});
    quad.collisionKind = 1;
    quad.speed = 15.0f;
    quad.speedType = 0;
    kkfixture::Sprite trimmed = MakeSprite("spr_trimmed", 6, 4, {1});
    kkfixture::Sprite four = MakeSprite("spr_four", 4, 4, {2, 3, 4, 5});
    four.masks = {kLeftColumn, kTopRow, kLeftColumn, kTopRow};
    kkfixture::Sprite oneMask = MakeSprite("spr_one_mask", 4, 4, {2, 3, 4});
    oneMask.masks = {kTopRow};
    kkfixture::Sprite oldForm = MakeSprite("spr_old", 4, 4, {3, 4});
    oldForm.oldForm = true;
    oldForm.collisionKind = 2;
    oldForm.masks = {kLeftColumn};
    kkfixture::Sprite oldCount = MakeSprite("spr_old_count", 4, 4, {5, 2, 3});
    oldCount.oldForm = true;
    oldCount.countInBody = true;
    kkfixture::Sprite noEntry = MakeSprite("spr_no_entry", 4, 4, {});
    d.sprites = {quad, trimmed, four, oneMask, oldForm, oldCount, noEntry};
    return d;
}

struct Sprites : BackEndFrame {
    std::vector<uint8_t> file;
    uint32_t imageSize = 0; // 0: the whole file

    void SetUp() override {
        BackEndFrame::SetUp();
        GR_SetViewBounds(0, 0, kWidth, kHeight, 0);
        Draw_ResetState();
        Draw_SetColour(0xFFFFFF);
    }
    void TearDown() override {
        Sprite_FreeAll();
        Textures_FreeDataFile();
        GameData_ClearError();
        g_GameData.version2Runtime = true;
        BackEndFrame::TearDown();
    }

    // The file's art chunks in file order, as the data-file loader hands
    // them to their readers (SPRT comes before the TPAG it points into).
    bool Load(const kkfixture::Description& d) {
        g_GameData.version2Runtime = d.header.runtimeMajor >= 2;
        file = kkfixture::Build(d);
        GameData_ClearError();
        return ChunkWalk(file, imageSize != 0 ? imageSize : static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
            if (chunk.tag == ChunkTag("SPRT")) return SPRT_Load(chunk);
            if (chunk.tag == ChunkTag("TPAG")) return TexturePages_LoadEntries(chunk);
            if (chunk.tag == ChunkTag("TXTR")) return TXTR_Load(chunk);
            return true;
        });
    }

    static TPageEntry* Entry(size_t i) { return TPE_FromHandle(kTPageHandleBase + static_cast<int64_t>(i)); }

    static std::string Picture(int x0, int y0, int width, int height) {
        std::string out;
        for (int y = y0; y < y0 + height; ++y) {
            for (int x = x0; x < x0 + width; ++x) {
                const uint32_t p = Pixel(x, y);
                out += p == R   ? 'R'
                       : p == G ? 'G'
                       : p == B ? 'B'
                       : p == W ? 'W'
                       : p == Y ? 'Y'
                       : (p & 0xFFFFFFu) == 0 ? '.'
                                              : '?';
            }
            out += '\n';
        }
        return out;
    }

    static std::string MaskPicture(const std::vector<uint8_t>* mask) {
        if (mask == nullptr) return "none";
        std::string out;
        for (size_t i = 0; i < mask->size(); ++i)
            out += (*mask)[i] != 0 ? '#' : '.';
        return out;
    }

    static void Ext(int32_t sprite, double frame, double x, double y, double xs, double ys, double angle) {
        graphicstest::Call("draw_sprite_ext",
                           {Real(sprite), Real(frame), Real(x), Real(y), Real(xs), Real(ys), Real(angle),
                            Real(0xFFFFFF), Real(1)});
    }
};

TEST_F(Sprites, NewAndOldEntriesWithTheirMasks) {
    ASSERT_TRUE(Load(Art())) << GameData_Error();
    ASSERT_EQ(Sprite_Count(), 7);
    EXPECT_EQ(Sprite_Find("spr_four"), kFour);

    struct Case {
        int32_t sprite;
        int32_t frames;
        std::vector<size_t> entries;
        int32_t maskCount;
        bool perFrame;
    };
    const Case cases[] = {
        {kQuad, 1, {0}, 0, false},          {kFour, 4, {2, 3, 4, 5}, 4, true}, {kOneMask, 3, {2, 3, 4}, 1, false},
        {kOldForm, 2, {3, 4}, 1, false},    {kOldCountInBody, 3, {5, 2, 3}, 0, false},
        {kNoEntry, 0, {}, 0, true},
    };
    for (const Case& c : cases) {
        CSprite* s = Sprite_Get(c.sprite);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->frameCount, c.frames) << s->name;
        for (size_t i = 0; i < c.entries.size(); ++i)
            EXPECT_EQ(s->FrameEntry(static_cast<int32_t>(i)), Entry(c.entries[i])) << s->name << " frame " << i;
        EXPECT_EQ(s->PackedMaskCount(), c.maskCount) << s->name;
        EXPECT_EQ(s->MasksPerFrame(), c.perFrame) << s->name;
    }

    // The record's fields, with the new form's playback speed.
    const CSprite* quad = Sprite_Get(kQuad);
    EXPECT_EQ(quad->name, "spr_quad");
    EXPECT_EQ(quad->index, kQuad);
    EXPECT_EQ(quad->playbackSpeed, 15.0f);
    EXPECT_EQ(quad->playbackSpeedType, 0);
    EXPECT_TRUE(quad->precise);
    EXPECT_EQ(quad->boundingRadius, 6); // ceil(sqrt(4^2 + 4^2))
    const CSprite* old = Sprite_Get(kOldForm);
    EXPECT_FALSE(old->precise);
    EXPECT_TRUE(old->rotatedRectangle);
    EXPECT_EQ(old->Geometry().bboxRight, 3);
    EXPECT_TRUE(old->Geometry().rotatedBox);

    // One mask per frame: each frame its own; one mask: every frame uses it.
    CSprite* four = Sprite_Get(kFour);
    EXPECT_EQ(MaskPicture(four->ByteMask(0)), "#...#...#...#...");
    EXPECT_EQ(MaskPicture(four->ByteMask(1)), "####............");
    EXPECT_EQ(MaskPicture(four->ByteMask(-1)), "####............");
    CSprite* one = Sprite_Get(kOneMask);
    EXPECT_EQ(MaskPicture(one->ByteMask(2)), "####............");
    EXPECT_EQ(one->PackedMask(0), one->PackedMask(2));
    EXPECT_EQ(MaskPicture(Sprite_Get(kQuad)->ByteMask(0)), "none");
}

TEST_F(Sprites, VersionOneNewFormHasNoFramesAndReadsItsMaskCountFirst) {
    kkfixture::Description d = Art(1);
    // With the version-1 layout the new form carries masks only.
    kkfixture::Sprite masked = MakeSprite("spr_v1", 4, 4, {});
    masked.masks = {kTopRow, kLeftColumn};
    d.sprites = {masked};
    ASSERT_TRUE(Load(d)) << GameData_Error();
    CSprite* s = Sprite_Get(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frameCount, 0);
    EXPECT_EQ(s->PackedMaskCount(), 2);
    EXPECT_EQ(s->playbackSpeed, 30.0f); // not in the version-1 entry
    EXPECT_EQ(s->GetFrameTexture(0), -1);
}

TEST_F(Sprites, AnEntryCutShortFailsTheLoadAndKeepsNoSprite) {
    kkfixture::Description d = Art();
    d.sprites = {MakeSprite("spr_quad", 4, 4, {0})};
    std::vector<uint8_t> whole = kkfixture::Build(d);
    // The image ends in the middle of the entry's fixed fields.
    uint32_t sprt = 0;
    for (uint32_t at = 8; at + 8 <= whole.size(); at += 8 + ReadLE32(&whole[at + 4]))
        if (ReadLE32(&whole[at]) == ChunkTag("SPRT")) sprt = at;
    ASSERT_NE(sprt, 0u);
    const uint32_t entry = ReadLE32(&whole[sprt + 12]);
    imageSize = entry + 40;
    EXPECT_FALSE(Load(d));
    EXPECT_NE(GameData_Error().find("SPRT"), std::string::npos) << GameData_Error();
    EXPECT_EQ(Sprite_Count(), 0);
}

TEST_F(Sprites, AStripOfOneHundredCutIntoThreeDropsTheLastColumn) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 100; ++x)
            pixels.push_back(0xFF000000u | x);
    const int32_t index = Sprite_AddFromPixels(pixels.data(), 100, 2, 3, 0, 0);
    CSprite* s = Sprite_Get(index);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->frameCount, 3);
    EXPECT_EQ(s->width, 33);
    EXPECT_EQ(s->height, 2);
    // Frame 2 holds source columns 66..98; column 99 belongs to no frame.
    Clear(0);
    s->DrawSimple(2, 0, 0);
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u | 66u);
    EXPECT_EQ(Pixel(32, 1), 0xFF000000u | 98u);
    EXPECT_EQ(Pixel(33, 0) & 0xFFFFFFu, 0u);
    // Its own page entries serve the frame queries and the font builder.
    SpriteFrameInfo info;
    ASSERT_TRUE(Sprite_GetFrameInfo(index, 5, &info));
    ASSERT_NE(info.entry, nullptr);
    EXPECT_EQ(info.entry->width, 33);
    EXPECT_EQ(info.texture, info.entry->texture);
    EXPECT_EQ(info.frameCount, 3);
    EXPECT_EQ(info.right, 33);
    EXPECT_FALSE(Sprite_GetFrameInfo(index + 1, 0, &info));

    // No image at all: no frames, and the console says so.
    filestest::ConsoleCapture console;
    CSprite none;
    EXPECT_TRUE(none.LoadFromPixels(nullptr, 0, 0, 3, false, false, false, 0, 0, true));
    EXPECT_EQ(none.frameCount, 0);
    EXPECT_EQ(console.Text(), "CSprite::LoadStrip :: Unable to load sprite data\n");
}

// Frames made, added or merged at run time get masks from their alpha; a
// copy takes the source's frames but not its playback speed, and alpha
// taken from another sprite leaves the box as it was.
TEST_F(Sprites, RunTimeFramesBuildTheirMasksAndCopiesKeepTheirOwnSpeed) {
    // Two rows: the frame's row over a row of the key colour (the
    // bottom-left pixel), which the background removal clears.
    const auto frame = [](int solid) {
        CBitmap32 b = CBitmap32::CreateFilled(2, 2, 0xFF0000);
        b.Pixels()[static_cast<size_t>(solid)] = 0xFF0000FFu;
        b.Pixels()[static_cast<size_t>(1 - solid)] = 0x00000000u;
        return b;
    };
    CSprite s;
    s.CreateFromBitmap(frame(0), true, true, false, false, 0, 0, true);
    ASSERT_TRUE(s.MasksBuilt());
    EXPECT_EQ(*s.ByteMask(0), (std::vector<uint8_t>{1, 0, 0, 0}));
    s.AddFrameFromBitmap(frame(1), true, false, true);
    ASSERT_EQ(s.MaskCount(), 2);
    EXPECT_EQ(*s.ByteMask(1), (std::vector<uint8_t>{0, 1, 0, 0}));

    s.playbackSpeed = 12.0f;
    CSprite copy;
    copy.CopyFrom(s);
    EXPECT_EQ(copy.frameCount, 2);
    EXPECT_EQ(copy.playbackSpeed, 30.0f);
    EXPECT_EQ(*copy.ByteMask(1), (std::vector<uint8_t>{0, 1, 0, 0}));

    // Black takes the alpha away; the box stays the one of the frames.
    CSprite black;
    black.CreateFromBitmap(CBitmap32::CreateFilled(2, 2, 0x000000), true, false, false, false, 0, 0, true);
    const std::array<int32_t, 4> box = {copy.bboxLeft, copy.bboxTop, copy.bboxRight, copy.bboxBottom};
    copy.SetAlphaFromSprite(black);
    EXPECT_EQ(copy.GetFrameBitmap(0)->Pixel(0, 0) >> 24, 0u);
    EXPECT_EQ((std::array<int32_t, 4>{copy.bboxLeft, copy.bboxTop, copy.bboxRight, copy.bboxBottom}), box);
}

// Alpha from another sprite: a source without frames gives none and says
// nothing; a sprite drawn from the file's texture pages, on either side,
// is refused even when its frames were read back from the page.
TEST_F(Sprites, AlphaFromASpriteNeedsFramesOfTheirOwnOnBothSides) {
    ASSERT_TRUE(Load(Art())) << GameData_Error();
    const auto made = [](uint32_t colour) {
        auto s = std::make_unique<CSprite>();
        s->CreateFromBitmap(CBitmap32::CreateFilled(2, 2, colour), false, false, false, false, 0, 0, true);
        return s;
    };
    const auto report = [](CSprite& to, const CSprite& from) {
        return valuetest::ErrorMessageOf([&] { to.SetAlphaFromSprite(from); });
    };
    std::unique_ptr<CSprite> red = made(0xFF0000FFu), black = made(0xFF000000u);
    CSprite empty;
    EXPECT_EQ(report(*red, empty), "");
    EXPECT_EQ(red->GetFrameBitmap(0)->Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(report(empty, *red), "");
    EXPECT_EQ(empty.frameCount, 0);

    CSprite* quad = Sprite_Get(kQuad);
    quad->SetBBoxMode(1);
    quad->SetBBoxMode(0); // the automatic box reads the frames back
    ASSERT_TRUE(quad->HasOwnBitmaps());
    EXPECT_EQ(report(*quad, *black), "sprite_set_alpha_from_sprite() requires the destination sprite to have been "
                                     "duplicated");
    EXPECT_EQ(report(*red, *quad), "sprite_set_alpha_from_sprite() requires the source sprite to have been "
                                   "duplicated");
    EXPECT_EQ(red->GetFrameBitmap(0)->Pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(report(*red, *black), "");
    EXPECT_EQ(red->GetFrameBitmap(0)->Pixel(0, 0) >> 24, 0u);
}

// A frame whose page entry cannot be read ends the read-back; the frames
// read before it still widen the automatic box.
TEST_F(Sprites, AnAutomaticBoxKeepsTheFramesReadBeforeAnUnreadableOne) {
    kkfixture::Description d = Art();
    // Frame 0 is the trimmed entry (columns 1 to 4 of 6); frame 1 has none.
    d.sprites = {MakeSprite("spr_half_read", 6, 4, {1, -1})};
    ASSERT_TRUE(Load(d)) << GameData_Error();
    CSprite* s = Sprite_Get(0);
    ASSERT_NE(s, nullptr);
    s->SetBBoxMode(1);
    s->SetBBoxMode(0);
    const SpriteGeometry& g = s->Geometry();
    EXPECT_EQ((std::vector<int32_t>{g.bboxLeft, g.bboxTop, g.bboxRight, g.bboxBottom}),
              (std::vector<int32_t>{1, 0, 4, 3}));
}

TEST_F(Sprites, DrawSpriteExtGoldens) {
    ASSERT_TRUE(Load(Art())) << GameData_Error();
    Clear(0);
    Ext(kQuad, 0, 1, 1, 1, 1, 0);     // as it is
    Ext(kQuad, 0, 6, 1, 2, 2, 0);     // twice the size
    Ext(kQuad, 0, 19, 1, -1, 1, 0);   // mirrored: extends left of x
    Ext(kTrimmed, 0, 20, 1, 1, 1, 0); // one untrimmed column on the left
    Ext(kQuad, 0, 27, 5, 1, 1, 90);   // a quarter turn counter-clockwise about its origin
    EXPECT_EQ(Picture(0, 0, 32, 10), "................................\n"
                                     ".RRGG.RRRRGGGG.GGRR..RGBW..GGWW.\n"
                                     ".RRGG.RRRRGGGG.GGRR..RGBW..GGWW.\n"
                                     ".BBWW.RRRRGGGG.WWBB..RGBW..RRBB.\n"
                                     ".BBWW.RRRRGGGG.WWBB..RGBW..RRBB.\n"
                                     "......BBBBWWWW..................\n"
                                     "......BBBBWWWW..................\n"
                                     "......BBBBWWWW..................\n"
                                     "......BBBBWWWW..................\n"
                                     "................................\n");
}

TEST_F(Sprites, CullingKeepsACircleThatTouchesTheViewAndDropsOneOutside) {
    ASSERT_TRUE(Load(Art())) << GameData_Error();
    // The kit's orthographic projection (the script's
    // d3d_set_projection_ortho) turns culling off; another projection
    // turns it on again, and the room's view area sets the cull bounds.
    EXPECT_TRUE(GR_GetSpriteNoCull());
    GR_SetProjectionPerspective(0, 0, kWidth, kHeight, 0);
    ASSERT_FALSE(GR_GetSpriteNoCull());
    GR_SetViewArea(0, 0, kWidth, kHeight, 0);
    CSprite* quad = Sprite_Get(kQuad);
    ASSERT_EQ(quad->boundingRadius, 6);
    struct Case {
        float x, y, scale;
        bool drawn;
    };
    const Case cases[] = {
        {-6, 10, 1, true},   {-7, 10, 1, false}, {kWidth + 6, 10, 1, true}, {kWidth + 7, 10, 1, false},
        {10, -7, 1, false},  {10, kHeight + 7, 1, false},
        {-13, 10, -2, false}, {-12, 10, -2, true}, // mirrored scales cull by their size
    };
    for (const Case& c : cases) {
        VertexBuilder_Flush();
        const uint64_t before = VertexBuilder_Stats().allocations;
        quad->DrawExt(0, c.x, c.y, c.scale, c.scale, 0, 0xFFFFFF, 1);
        EXPECT_EQ(VertexBuilder_Stats().allocations - before, c.drawn ? 1u : 0u) << c.x << "," << c.y;
    }
    // The plain draw culls with the unscaled radius, also in 3-D mode,
    // where the transformed draw does not cull.
    GR_Set3DMode(true);
    uint64_t before = VertexBuilder_Stats().allocations;
    quad->DrawSimple(0, -7, 10);
    EXPECT_EQ(VertexBuilder_Stats().allocations, before);
    quad->DrawExt(0, -7, 10, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(VertexBuilder_Stats().allocations, before + 1);
    GR_Set3DMode(false);
}

TEST_F(Sprites, FrameSelectionWrapsAndFloors) {
    ASSERT_TRUE(Load(Art())) << GameData_Error();
    CSprite* four = Sprite_Get(kFour);
    Clear(0);
    four->DrawExt(7.9f, 0, 0, 1, 1, 0, 0xFFFFFF, 1);  // floor 7, wrapped: frame 3
    four->DrawExt(-0.5f, 5, 0, 1, 1, 0, 0xFFFFFF, 1); // floor -1: the last frame
    four->DrawSimple(-3, 10, 0);                      // frame 1
    draw_sprite_ext_direct(nullptr, kFour, 6, 15, 0, 1, 1, 0, 0x12FFFFFF, 1); // colour masked to 24 bits
    EXPECT_EQ(Picture(0, 0, 19, 1), "YYYY.YYYY.GGGG.BBBB\n");
    EXPECT_EQ(Sprite_FrameFromReal(-4.0f, 4), 0);
    EXPECT_EQ(Sprite_WrapTime(7.5f, 3.0f), 1.5f);
    EXPECT_EQ(Sprite_WrapTime(7.5f, 0.0f), 7.5f);
}

TEST_F(Sprites, InstancePathsTruncateAndTheTransformedDrawFloors) {
    ASSERT_TRUE(Load(Art())) << GameData_Error();
    CInstance self(2, 0, 100001, -100, false);
    self.spriteIndex = kFour;
    self.imageIndex = -0.5f;
    Clear(0);
    Sprite_Get(kFour)->DrawInstance(&self); // toward zero: frame 0
    self.x = 7;
    draw_self_direct(&self); // through the transformed draw: floor, the last frame
    self.imageIndex = 2.7f;
    graphicstest::Call("draw_sprite", {Real(kFour), Real(-1), Real(12), Real(0)}, &self); // floor: frame 2
    self.x = 17;
    Sprite_Get(kFour)->DrawInstanceSimple(&self); // frame 2
    EXPECT_EQ(Picture(0, 0, 22, 1), "..RRRR.YYYY.BBBB.BBBB.\n");
}

TEST_F(Sprites, PartStretchedAndFourPointDraws) {
    ASSERT_TRUE(Load(Art())) << GameData_Error();
    Clear(0);
    graphicstest::Call("draw_sprite_part", {Real(kQuad), Real(0), Real(2), Real(0), Real(2), Real(4), Real(1), Real(1)});
    graphicstest::Call("draw_sprite_stretched", {Real(kQuad), Real(0), Real(4), Real(1), Real(8), Real(2)});
    graphicstest::Call("draw_sprite_pos", {Real(kQuad), Real(-1), Real(13), Real(1), Real(17), Real(1), Real(17),
                                           Real(5), Real(13), Real(5), Real(1)});
    EXPECT_EQ(Picture(0, 0, 18, 6), "..................\n"
                                    ".GG.RRRRGGGG.RRGG.\n"
                                    ".GG.BBBBWWWW.RRGG.\n"
                                    ".WW..........BBWW.\n"
                                    ".WW..........BBWW.\n"
                                    "..................\n");
}

TEST_F(Sprites, GeneralTintsItsCornersAndTiledFillsTheView) {
    ASSERT_TRUE(Load(Art())) << GameData_Error();
    Clear(0);
    // Red corners keep red and white red, and make green and blue black.
    graphicstest::Call("draw_sprite_general",
                       {Real(kQuad), Real(0), Real(0), Real(0), Real(4), Real(4), Real(1), Real(1), Real(1), Real(1),
                        Real(0), Real(0x0000FF), Real(0x0000FF), Real(0x0000FF), Real(0x0000FF), Real(1)});
    EXPECT_EQ(Picture(0, 0, 6, 6), "......\n.RR...\n.RR...\n...RR.\n...RR.\n......\n");
    Clear(0);
    graphicstest::Call("draw_sprite_tiled", {Real(kQuad), Real(0), Real(1), Real(0)});
    EXPECT_EQ(Picture(0, 0, 8, 4), "GRRGGRRG\nGRRGGRRG\nWBBWWBBW\nWBBWWBBW\n");
    EXPECT_EQ(Picture(kWidth - 4, kHeight - 4, 4, 4), "GRRG\nGRRG\nWBBW\nWBBW\n");
    // A stretched draw of a sprite of no size draws nothing.
    CSprite* quad = Sprite_Get(kQuad);
    quad->width = 0;
    VertexBuilder_Flush();
    const uint64_t before = VertexBuilder_Stats().allocations;
    quad->DrawStretched(0, 0, 0, 8, 8, 0xFFFFFF, 1);
    EXPECT_EQ(VertexBuilder_Stats().allocations, before);
}

TEST_F(Sprites, BuiltinsReportWhatTheyCannotDraw) {
    ASSERT_TRUE(Load(Art())) << GameData_Error();
    graphicstest::Outcome o = graphicstest::CallCatching("draw_sprite", {Real(99), Real(0), Real(0), Real(0)});
    EXPECT_EQ(o.error, "Trying to draw non-existing sprite.");
    o = graphicstest::CallCatching("sprite_get_uvs", {Real(99), Real(0)});
    EXPECT_EQ(o.error, "Trying to get texture from non-existing sprite.");
    // A direct entry cannot go on without its sprite.
    const std::string fatal =
        valuetest::ErrorMessageOf([] { draw_sprite_ext_direct(nullptr, 99, 0, 0, 0, 1, 1, 0, 0, 1); });
    EXPECT_NE(fatal.find("Unable to render sprite 99"), std::string::npos) << fatal;
}

// With the profiler on, every transformed draw is one call of the sprite
// drawing marker (6, 15) and every plain draw one of (6, 16).
TEST_F(Sprites, DrawsAreTimedByTheirProfilerMarkers) {
    ASSERT_TRUE(Load(Art())) << GameData_Error();
    Profiler::Start(nullptr, 0);
    Profiler::SetEnabled(true);
    Profiler::BeginFrame();
    ASSERT_TRUE(Profiler::IsActive());
    Ext(kQuad, 0, 1, 1, 1, 1, 0);
    Sprite_Get(kFour)->DrawExt(2, 5, 1, 1, 1, 0, 0xFFFFFF, 1);
    graphicstest::Call("draw_sprite", {Real(kQuad), Real(0), Real(10), Real(1)});
    EXPECT_EQ(Profiler::MarkerDepth(), 0);
    Profiler::EndFrame();
    std::map<uint32_t, int64_t> calls;
    for (int i = 1; i < Profiler::NodeCount(); ++i)
        calls[Profiler::GetNode(i).key] += Profiler::GetNode(i).calls;
    Profiler::Shutdown();
    EXPECT_EQ(calls[6u << 28 | 15u], 2);
    EXPECT_EQ(calls[6u << 28 | 16u], 1);
}

// Past the sprite and the frame, a draw built-in converts its arguments
// first to last: of several that are not numbers, the first is reported.
TEST_F(Sprites, DrawBuiltinsConvertTheirArgumentsFirstToLast) {
    ASSERT_TRUE(Load(Art())) << GameData_Error();
    struct Case {
        const char* name;
        int count; // arguments in all
        const char* first; // what the first non-number reports
    };
    const Case cases[] = {
        {"draw_sprite", 4, "argument 3 incorrect type (string) expecting a Number (KKGF)"},
        {"draw_sprite_ext", 9, "argument 3 incorrect type (string) expecting a Number (KKGF)"},
        {"draw_sprite_stretched", 6, "argument 3 incorrect type (string) expecting a Number (KKGF)"},
        {"draw_sprite_stretched_ext", 8, "argument 3 incorrect type (string) expecting a Number (KKGF)"},
        {"draw_sprite_part", 8, "argument 3 incorrect type (string) expecting a Number (KKGF)"},
        {"draw_sprite_part_ext", 12, "argument 3 incorrect type (string) expecting a Number (KKGF)"},
        {"draw_sprite_general", 16, "argument 3 incorrect type (string) expecting a Number (KKGF)"},
        {"draw_sprite_pos", 11, "argument 3 incorrect type (string) expecting a Number (KKGF)"},
        {"draw_sprite_tiled", 4, "argument 3 incorrect type (string) expecting a Number (KKGF)"},
        {"draw_sprite_tiled_ext", 8, "argument 3 incorrect type (string) expecting a Number (KKGF)"},
        {"draw_shape", 12, "argument 2 incorrect type (string) expecting a Number (KKGI32)"},
        {"collision_shape", 9, "argument 2 incorrect type (string) expecting a Number (KKGI32)"},
    };
    for (const Case& c : cases) {
        const bool shape = c.first[9] == '2';
        std::vector<ScriptValue> args = {Real(kQuad)};
        if (!shape) args.push_back(Real(0));
        while (static_cast<int>(args.size()) < c.count)
            args.push_back(valuetest::Str("n"));
        graphicstest::Outcome o = graphicstest::CallCatching(c.name, args);
        EXPECT_EQ(o.error, std::string(c.name) + " " + c.first);
        for (ScriptValue& v : args)
            ScriptValue_Free(&v);
        ScriptValue_Free(&o.result);
    }
}

// The page-entry lists of data-file sprites share blocks: with more frames
// than one block holds (and one list longer than a block), every frame still
// finds its own entry, and so it does after the chunk is read again over the
// sprites of the first read.
TEST_F(Sprites, FrameListsOfManySpritesFindTheirOwnEntries) {
    kkfixture::Description d = Art();
    d.sprites.clear();
    const auto frameEntry = [](size_t sprite, size_t frame) { return static_cast<int32_t>((sprite + frame) % 6); };
    for (size_t i = 0; i < 300; ++i) {
        std::vector<int32_t> frames;
        for (size_t f = 0; f < (i == 150 ? 2000 : 5); ++f)
            frames.push_back(frameEntry(i, f));
        d.sprites.push_back(MakeSprite(("spr_" + std::to_string(i)).c_str(), 4, 4, frames));
    }
    for (int read = 0; read < 2; ++read) {
        ASSERT_TRUE(Load(d)) << GameData_Error();
        ASSERT_EQ(Sprite_Count(), 300);
        for (size_t i = 0; i < 300; ++i) {
            CSprite* sprite = Sprite_Get(static_cast<int32_t>(i));
            ASSERT_NE(sprite, nullptr);
            ASSERT_EQ(sprite->frameCount, i == 150 ? 2000 : 5);
            for (int32_t f = 0; f < sprite->frameCount; ++f)
                ASSERT_EQ(sprite->FrameEntry(f), Entry(static_cast<size_t>(frameEntry(i, static_cast<size_t>(f)))))
                    << "read " << read << " sprite " << i << " frame " << f;
        }
    }
}

// The graphics start makes the textures again of every sprite and
// background the managers hold: one made at run time whose textures were
// lost draws again; one of the data file keeps drawing from its page.
TEST_F(Sprites, TheGraphicsStartGivesRunTimeArtItsTexturesAgain) {
    ASSERT_TRUE(Load(Art())) << GameData_Error();
    const uint32_t pixels[] = {R, G};
    CSprite* made = Sprite_Get(Sprite_AddFromPixels(pixels, 2, 1, 1, 0, 0));
    const int32_t background = Background_AddEmpty();
    Background_Get(background)->CreateFromColour(2, 1, 0xFF0000, false); // blue
    const auto drawn = [&] {
        Clear(0);
        made->DrawSimple(0, 1, 1);
        Background_Get(background)->DrawSimple(4, 1);
        Sprite_Get(kQuad)->DrawSimple(0, 7, 1);
        return Picture(0, 1, 12, 1);
    };
    EXPECT_EQ(drawn(), ".RG.BB.RRGG.\n");
    made->FreeTextures();
    Background_Get(background)->FreeTexture();
    EXPECT_EQ(drawn(), ".......RRGG.\n");
    Backgrounds_InitTextures();
    Sprites_InitTextures();
    EXPECT_EQ(drawn(), ".RG.BB.RRGG.\n");
    Background_FreeAll();
}

TEST_F(Sprites, TextureQueries) {
    kkfixture::Description d = Art();
    // An entry that claims no untrimmed size: its uvs divide by it as it is.
    kkfixture::TexturePageEntry flat = d.texturePageEntries[1];
    flat.untrimmedWidth = 0;
    d.texturePageEntries.push_back(flat);
    d.sprites.push_back(MakeSprite("spr_flat", 6, 4, {6}));
    ASSERT_TRUE(Load(d)) << GameData_Error();
    ScriptValue flatUVs = graphicstest::Call("sprite_get_uvs", {Real(kNoEntry + 1), Real(0)});
    const double flatScale = ScriptValue_ToReal(ScriptArray_ElementForRead(&flatUVs, 6));
    EXPECT_TRUE(std::isinf(flatScale) && flatScale > 0) << flatScale;
    ScriptValue_Free(&flatUVs);
    ScriptValue uvs = graphicstest::Call("sprite_get_uvs", {Real(kTrimmed), Real(0)});
    std::vector<double> got;
    for (int i = 0; i < 8; ++i)
        got.push_back(ScriptValue_ToReal(ScriptArray_ElementForRead(&uvs, i)));
    EXPECT_EQ(got, (std::vector<double>{0, 0, 1, 1, 1, 0, 4.0 / 6.0, 1}));
    ScriptValue_Free(&uvs);
    // A frame whose entry is missing gives the whole texture.
    ScriptValue none = graphicstest::Call("sprite_get_uvs", {Real(kNoEntry), Real(0)});
    got.clear();
    for (int i = 0; i < 8; ++i)
        got.push_back(ScriptValue_ToReal(ScriptArray_ElementForRead(&none, i)));
    EXPECT_EQ(got, (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
    ScriptValue_Free(&none);
    ScriptValue tex = graphicstest::Call("sprite_get_texture", {Real(kFour), Real(5)});
    EXPECT_EQ(TPE_FromHandle(ScriptValue_ToInt64(&tex)), Entry(3));
    // The texture value goes back into the built-ins that take a texture:
    // frame 5 of the four-frame sprite (its frame 1) starts at x 4 of its
    // 16-wide page.
    graphicstest::Outcome uv = graphicstest::CallCatching("texture_get_uvs", {tex});
    EXPECT_EQ(uv.error, "");
    EXPECT_EQ(ScriptValue_ToReal(ScriptArray_ElementForRead(&uv.result, 0)), 0.25);
    ScriptValue_Free(&uv.result);
    graphicstest::Outcome begin = graphicstest::CallCatching("draw_primitive_begin_texture", {Real(4), tex});
    EXPECT_EQ(begin.error, "");
    ScriptValue_Free(&tex);
    graphicstest::Outcome text = graphicstest::CallCatching("texture_exists", {valuetest::Str("page")});
    EXPECT_EQ(text.error, "texture_exists argument 1 incorrect type (string) expecting a Number or Pointer");
}

} // namespace
