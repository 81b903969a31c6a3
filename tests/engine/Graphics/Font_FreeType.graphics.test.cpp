// Fonts added at run time from a real font file (DejaVu Sans from the
// Debian font package): the glyph cache's texture sizing, glyphs placed on
// first use, least-recently-used eviction with its batch flush, and the
// logged failures of a missing or damaged file.
#include "engine/Graphics/Font_Class.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "support/CaptureConsole.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/TextTestSupport.h"

#include <gtest/gtest.h>

namespace {

using valuetest::Real;
using valuetest::Str;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FreeTypeFont : texttest::TextFrame {
    texttest::SavePlaces places;
    void SetUp() override {
        TextFrame::SetUp();
        places.Open();
        filestest::WriteAll(places.SavePath("DejaVuSans.ttf"), filestest::ReadAll(kDejaVu));
        Font_SetDynamicTextureSize(1024);
        Font_SetAddAntialias(true);
    }
    void TearDown() override {
        Font_SetDynamicTextureSize(1024);
        places.Close();
        TextFrame::TearDown();
    }
    static int32_t Add(const char* file, int32_t first, int32_t last) {
        return static_cast<int32_t>(graphicstest::CallReal(
            "font_add", {Str(file), Real(12), Real(0), Real(0), Real(first), Real(last)}));
    }
    // The frame's pixels over a rectangle.
    static std::vector<uint32_t> Pixels(int x0, int y0, int w, int h) {
        std::vector<uint32_t> out;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                out.push_back(Pixel(x, y));
        return out;
    }
};

TEST(FontCacheSize, HalvesWhileTheTextureHoldsMoreThanFourTimesTheCellsWanted) {
    // 10 characters and the hand-made space; first 0, last 255 wants 11.
    EXPECT_EQ(Font_CacheTextureSize(1024, 20 * 28, 0, 255, 11), 128);
    // Without a range the glyph count is wanted.
    EXPECT_EQ(Font_CacheTextureSize(1024, 20 * 28, 10, 10, 300), 512);
    EXPECT_EQ(Font_CacheTextureSize(256, 20 * 28, 32, 127, 3000), 256);
}

TEST_F(FreeTypeFont, TheCacheIsSizedForTheRangeAndFilledOnFirstUse) {
    const int32_t index = Add("DejaVuSans.ttf", 32, 127);
    CFontBX* f = Font_Get(index);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->IsFreeType()) << Printed();
    EXPECT_STREQ(Font_GetName(index), "__newfont0");
    EXPECT_GT(f->GlyphCount(), 1000); // every character of the face, whatever the range says
    EXPECT_EQ(f->GlyphAt(0).code, 32);
    const GlyphCache& c = f->Cache();
    const int32_t cellArea = (c.cellWidth + 4) * (c.cellHeight + 4);
    EXPECT_EQ(c.width, Font_CacheTextureSize(1024, cellArea, 32, 127, f->GlyphCount()));
    EXPECT_LE(c.width * c.width / cellArea, 4 * 96);
    EXPECT_EQ(static_cast<int32_t>(c.slots.size()), 96);
    EXPECT_EQ(f->GetHeight(), c.cellHeight);
    // Nothing is rasterised at load; measuring places the glyph.
    const FontGlyph* a = nullptr;
    for (int32_t i = 0; i < f->GlyphCount(); ++i)
        if (f->GlyphAt(i).code == 'A') a = &f->GlyphAt(i);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, -1);
    const uint32_t text[] = {'A', 0};
    EXPECT_EQ(f->TextWidth(text), a->advance);
    // The least recently used slot of a new cache is the last cell made.
    EXPECT_EQ(a->x, c.slots.back().x);
    EXPECT_EQ(a->y, c.slots.back().y);
    EXPECT_EQ(c.slots.front().x, 2);
    EXPECT_EQ(c.slots.front().y, 2);
}

TEST_F(FreeTypeFont, EvictingACellUsedThisFrameFlushesFirstAndThePictureHolds) {
    const int32_t roomy = Add("DejaVuSans.ttf", 32, 127);
    // A texture with room for only a few cells.
    Font_SetDynamicTextureSize(64);
    const int32_t tight = Add("DejaVuSans.ttf", 32, 35);
    CFontBX* small = Font_Get(tight);
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(small->Cache().width, 64);
    const size_t slots = small->Cache().slots.size();
    ASSERT_GE(slots, 1u);
    ASSERT_LT(slots, 10u);
    const char* text = "HAMBURGEFONTSIV";

    Clear(0);
    Text_SetFont(roomy);
    Text_Draw(1, 1, text, -1, -1);
    const std::vector<uint32_t> expected = Pixels(0, 0, 64, 20);
    EXPECT_EQ(Font_Get(roomy)->Cache().evictionFlushes, 0u);

    Clear(0);
    Text_SetFont(tight);
    const uint64_t drawsBefore = VertexBuilder_Stats().drawCalls;
    Text_Draw(1, 1, text, -1, -1);
    const std::vector<uint32_t> got = Pixels(0, 0, 64, 20);
    // Fifteen distinct letters through the few slots: every eviction after
    // the first round overwrote a cell already queued this frame.
    EXPECT_EQ(small->Cache().evictionFlushes, 15u - slots);
    EXPECT_GE(VertexBuilder_Stats().drawCalls - drawsBefore, 15u - slots);
    EXPECT_EQ(got, expected);
    size_t lit = 0;
    for (uint32_t p : got)
        lit += (p & 0xFFFFFFu) != 0;
    EXPECT_GT(lit, 60u);
}

// The failures are logged on the runner console.
TEST_F(FreeTypeFont, AMissingOrDamagedFileLogsAndDrawsNothing) {
    kktest::ReleaseConsoleCapture console;
    const int32_t missing = Add("nope.ttf", 32, 127);
    EXPECT_TRUE(console.Has("FreeType :: unable to find font file nope.ttf\n")) << console.text;
    filestest::WriteAll(places.SavePath("junk.ttf"), "this is not a font");
    const int32_t junk = Add("junk.ttf", 32, 127);
    EXPECT_TRUE(console.Has(":: Unable to open font file junk.ttf\n")) << console.text;
    EXPECT_EQ(Printed().find("FreeType ::"), std::string::npos);
    for (int32_t index : {missing, junk}) {
        CFontBX* f = Font_Get(index);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GlyphCount(), 0);
        EXPECT_EQ(f->GetTexture(), -1);
        Clear(0);
        Text_SetFont(index);
        Text_Draw(1, 1, "AB", -1, -1);
        for (uint32_t p : Pixels(0, 0, 16, 16))
            EXPECT_EQ(p & 0xFFFFFFu, 0u);
    }
}

// A size below one point is FreeType's smallest, one point; a size that
// has no 26.6 value is refused with the pixel-size message.
TEST_F(FreeTypeFont, SizesBelowOnePointTakeTheSmallest) {
    kktest::ReleaseConsoleCapture console;
    for (double size : {0.0, -12.0}) {
        const int32_t index = static_cast<int32_t>(graphicstest::CallReal(
            "font_add", {Str("DejaVuSans.ttf"), Real(size), Real(0), Real(0), Real(32), Real(127)}));
        CFontBX* f = Font_Get(index);
        ASSERT_NE(f, nullptr);
        EXPECT_GT(f->GlyphCount(), 1000) << size;
        EXPECT_GT(f->GetHeight(), 0) << size;
    }
    EXPECT_EQ(console.text, "");
    graphicstest::CallReal("font_add", {Str("DejaVuSans.ttf"), Real(1e30), Real(0), Real(0), Real(32), Real(127)});
    EXPECT_TRUE(console.Has(":: Unable to set font pixel size\n")) << console.text;
}

} // namespace
