// Fonts read from FONT entries of both layouts (format 16 and 17), damaged
// entries, glyph lookup with its fallback, measuring, drawing a line as a
// golden picture, sprite fonts over a stand-in sprite store, and the font
// built-ins of the resource family.
#include "engine/Graphics/Font_Class.h"
#include "engine/Graphics/Font_Manager.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/GameData_Header.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using texttest::TextFrame;

// Two glyphs on one 8 x 6 sheet: A fills columns 0 to 2, B is a solid block in columns 4 and 5,
// and both are 5 rows high. The page entry and glyph boxes in SheetFont repeat these numbers, so a
// change here must be made there too.
const std::vector<std::string> kSheetRows = {
    "###.##..", //
    "#.#.##..", //
    "###.##..", //
    "#.#.##..", //
    "#.#.##..", //
    "........",
};

// Describes one page, one page entry and one font whose glyphs are given as code, x, y, width,
// height, advance and offset. The advances are 4 for A and 3 for B, so "AB" measures 7. The
// ascender argument only matters when the file is read as format 17.
kkfixture::Description SheetFont(int32_t ascender = 0) {
    kkfixture::Description d;
    d.texturePages = {{texttest::SheetPNG(kSheetRows), 0, 0}};
    kkfixture::TexturePageEntry e;
    e.width = e.targetWidth = e.untrimmedWidth = 8;
    e.height = e.targetHeight = e.untrimmedHeight = 6;
    d.texturePageEntries = {e};
    kkfixture::Font f;
    f.name = "fnt_sheet";
    f.face = "Sheet Sans";
    // The two sizes differ on purpose: a reader that returns 9 took the whole-number field, one
    // that returns 10.5 took the float.
    f.size = 9;
    f.sizeFloat = 10.5f;
    f.bold = true;
    f.first = 65;
    // The antialias byte is stored one higher than the value read back: the word is 0x405, and
    // GetAntialias is expected to give 3.
    f.rangeHigh = 5 | (3 + 1) << 8; // character set 5, antialias 3
    f.last = 66;
    f.pageEntry = 0;
    f.ascenderOffset = ascender;
    // Written out of order: the reader sorts by code.
    f.glyphs = {{66, 4, 0, 2, 5, 3, 0}, {65, 0, 0, 3, 5, 4, 0}};
    d.fonts = {f};
    return d;
}

struct FontFile : TextFrame {};

TEST_F(FontFile, BothLayoutsReadTheirFields) {
    struct Case {
        int32_t format;
        float size;
        int32_t ascender;
        uint32_t charset;
        int32_t antialias;
    };
    // Before 17 the size is always a whole number and there is no ascender word.
    for (const Case& c : {Case{17, 10.5f, 1, 5, 3}, Case{16, 9.0f, 0, 5, 3}}) {
        SCOPED_TRACE(c.format);
        ASSERT_TRUE(Load(SheetFont(1), c.format)) << GameData_Error();
        ASSERT_EQ(Font_Count(), 1);
        CFontBX* f = Font_Get(0);
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(Font_GetName(0), "fnt_sheet");
        EXPECT_EQ(f->GetFontName(), "Sheet Sans");
        EXPECT_EQ(f->GetSize(), c.size);
        EXPECT_TRUE(f->GetBold());
        EXPECT_FALSE(f->GetItalic());
        EXPECT_EQ(f->GetFirst(), 65u);
        EXPECT_EQ(f->GetLast(), 66);
        EXPECT_EQ(f->GetCharset(), c.charset);
        EXPECT_EQ(f->GetAntialias(), c.antialias);
        EXPECT_EQ(f->GetAscenderOffset(), c.ascender);
        ASSERT_EQ(f->GlyphCount(), 2);
        // B comes first in the file, so finding 65 at index 0 proves the sort.
        EXPECT_EQ(f->GlyphAt(0).code, 65);
        EXPECT_EQ(f->GlyphAt(1).x, 4);
        EXPECT_EQ(f->GetMaxGlyphHeight(), 5);
        ASSERT_NE(f->PageEntry(), nullptr);
        // The next pass loads into the same tables and expects exactly one font, at index 0, so
        // this pass's font and textures must go first.
        Fonts_DeleteAll();
        Textures_FreeDataFile();
    }
}

// With sizeFloat at 0 the description's whole-number size counts: 12 comes back as 12.0, even in
// the format that can also hold 10.5.
TEST_F(FontFile, AWholeNumberSizeReadsAsItsValue) {
    kkfixture::Description d = SheetFont();
    d.fonts[0].sizeFloat = 0.0f;
    d.fonts[0].size = 12;
    ASSERT_TRUE(Load(d, 17)) << GameData_Error();
    EXPECT_EQ(Font_Get(0)->GetSize(), 12.0f);
}

// Finds the FONT chunk's first entry in the built file.
uint32_t FirstFontEntry(const std::vector<uint8_t>& file) {
    // The walk starts at 8, past the tag and length of the chunk that wraps the whole file. Each
    // step then adds 8 bytes of chunk header and the chunk's length.
    for (uint32_t at = 8; at + 8 <= file.size();) {
        const uint32_t tag = ReadLE32(&file[at]), length = ReadLE32(&file[at + 4]);
        // Skips the tag, the length and one more word to reach the first offset in the chunk's
        // list.
        if (tag == ChunkTag("FONT")) return ReadLE32(&file[at + 12]);
        at += 8 + length;
    }
    // No entry can lie at offset 0, where the file's own header is, so 0 tells the caller that
    // there is no FONT chunk.
    return 0;
}

// Each case builds a sound file, overwrites one word of the font entry and reads that entry
// directly with LoadFromChunk, so neither the font table nor the textures take part.
TEST_F(FontFile, DamagedEntriesFailTheLoadWithAMessage) {
    struct Case {
        const char* what;
        uint32_t word; // byte offset in the entry (format 17)
        uint32_t value;
        const char* message;
    };
    // The glyph count is chosen for its overflow: 0x40000000 offsets of 4 bytes are 2^32 bytes,
    // which wraps to 0 in 32 bits. A bounds check that multiplies in 32 bits would let it pass.
    const Case cases[] = {
        {"face name", 4, 0xFFFFFFF0u, "face name outside the file"},
        {"page entry", 28, 0xFFFFFFF0u, "page entry lies outside the file"},
        {"glyph count", 44, 0x40000000u, "glyphs run past the file"},
        {"glyph offset", 48, 0xFFFFFFF0u, "glyph 0 outside the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kkfixture::Description d = SheetFont();
        d.header.formatVersion = 17;
        std::vector<uint8_t> bytes = kkfixture::Build(d);
        const uint32_t entry = FirstFontEntry(bytes);
        ASSERT_NE(entry, 0u);
        // Copies the value in the machine's own byte order, which matches the file's little-endian
        // words only on a little-endian machine.
        std::memcpy(&bytes[entry + c.word], &c.value, 4);
        // An error left by the case before could otherwise satisfy the message check below.
        GameData_ClearError();
        g_GameHeader.formatVersion = 17;
        const CDataImage image{bytes.data(), static_cast<uint32_t>(bytes.size())};
        CFontBX font;
        EXPECT_FALSE(font.LoadFromChunk(image, entry, 17));
        EXPECT_NE(GameData_Error().find(c.message), std::string::npos) << GameData_Error();
    }
    // A kerning count that runs past the end of the file.
    kkfixture::Description d = SheetFont();
    std::vector<uint8_t> bytes = kkfixture::Build(d);
    const uint32_t entry = FirstFontEntry(bytes);
    // The word at 48 is the first of the glyph offsets, the same one the "glyph offset" case
    // damages.
    const uint32_t glyph = ReadLE32(&bytes[entry + 48]);
    // Seven 16-bit fields take the glyph's first 14 bytes; the kerning count follows them. Both
    // bytes at 0xFF claim 65535 pairs, far more than the file holds.
    bytes[glyph + 14] = 0xFF, bytes[glyph + 15] = 0xFF;
    GameData_ClearError();
    const CDataImage image{bytes.data(), static_cast<uint32_t>(bytes.size())};
    CFontBX font;
    EXPECT_FALSE(font.LoadFromChunk(image, entry, 17));
    EXPECT_NE(GameData_Error().find("kerning of glyph 0"), std::string::npos) << GameData_Error();
}

TEST_F(FontFile, LinesDrawFromTheSheetAboveTheAscenderOffset) {
    ASSERT_TRUE(Load(SheetFont(1), 17)) << GameData_Error();
    Text_SetFont(0);
    Clear(0);
    // The question mark is in neither the font nor its fallback glyph: it
    // draws nothing and takes no room, so A and B touch.
    Text_Draw(1, 2, "A?B", -1, -1);
    // Drawn at y 2 with an ascender offset of 1, the glyphs start on row 1. A starts at column 1
    // and its advance of 4 puts B at column 5.
    EXPECT_EQ(Picture(0, 0, 9, 7), ".........\n"
                                   ".###.##..\n"
                                   ".#.#.##..\n"
                                   ".###.##..\n"
                                   ".#.#.##..\n"
                                   ".#.#.##..\n"
                                   ".........\n");
}

TEST_F(FontFile, EveryDrawerPlacesTheGlyphsAlike) {
    ASSERT_TRUE(Load(SheetFont(1), 17)) << GameData_Error();
    Text_SetFont(0);
    const std::string expected = ".........\n"
                                 ".###.##..\n"
                                 ".#.#.##..\n"
                                 ".###.##..\n"
                                 ".#.#.##..\n"
                                 ".#.#.##..\n"
                                 ".........\n";
    const char* names[] = {"draw_text_colour", "draw_text_transformed", "draw_text_transformed_colour"};
    // Each list belongs to the name at the same index above. Scale 1, angle 0, white corners and
    // an alpha of 1 leave the plain picture unchanged.
    const std::vector<std::vector<ScriptValue>> args = {
        {valuetest::Real(1), valuetest::Real(2), valuetest::Str("AB"), valuetest::Real(0xFFFFFF),
         valuetest::Real(0xFFFFFF), valuetest::Real(0xFFFFFF), valuetest::Real(0xFFFFFF), valuetest::Real(1)},
        {valuetest::Real(1), valuetest::Real(2), valuetest::Str("AB"), valuetest::Real(1), valuetest::Real(1),
         valuetest::Real(0)},
        {valuetest::Real(1), valuetest::Real(2), valuetest::Str("AB"), valuetest::Real(1), valuetest::Real(1),
         valuetest::Real(0), valuetest::Real(0xFFFFFF), valuetest::Real(0xFFFFFF), valuetest::Real(0xFFFFFF),
         valuetest::Real(0xFFFFFF), valuetest::Real(1)},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        // Without this the picture of the drawer before would remain, and a drawer that draws
        // nothing would still pass.
        Clear(0);
        graphicstest::Call(names[i], args[i]);
        EXPECT_EQ(Picture(0, 0, 9, 7), expected) << names[i];
    }
    // A gradient from black on the left to white on the right of the line.
    Clear(0);
    // The corner colours run top left, top right, bottom right, bottom left, so the first and last
    // are the left side.
    graphicstest::Call("draw_text_colour", {valuetest::Real(1), valuetest::Real(2), valuetest::Str("AB"),
                                            valuetest::Real(0), valuetest::Real(0xFFFFFF), valuetest::Real(0xFFFFFF),
                                            valuetest::Real(0), valuetest::Real(1)});
    // All three pixels are lit ones in the glyphs' top row; column 4 is the gap. A linear blend
    // over the 7-pixel line, taken at pixel centres 0.5, 2.5 and 5.5, gives about 18, 91 and 200,
    // which fits the limits below.
    const uint32_t left = Pixel(1, 1) & 0xFFu, middle = Pixel(3, 1) & 0xFFu, right = Pixel(6, 1) & 0xFFu;
    EXPECT_LT(left, 0x40u);
    EXPECT_LT(left, middle);
    EXPECT_LT(middle, right);
    EXPECT_GT(right, 0xC0u);
    // The row below has the same shade in this column, so the blend runs sideways only.
    EXPECT_EQ(right, Pixel(6, 2) & 0xFFu);
}

TEST_F(FontFile, MeasuringTruncatesEachStep) {
    ASSERT_TRUE(Load(SheetFont(), 17)) << GameData_Error();
    CFontBX* f = Font_Get(0);
    // The measuring calls take code points ended by a 0, so this is the empty string.
    const uint32_t empty[] = {0};
    EXPECT_EQ(f->TextWidth(empty), 0);
    const uint32_t ab[] = {'A', 'B', 0};
    EXPECT_EQ(f->TextWidth(ab), 7);
    EXPECT_EQ(f->GetHeight(), 5);
    // Above U+FFFF nothing matches (glyph codes are 16 bits).
    EXPECT_EQ(f->GetGlyph(0x10041), nullptr);
    // Cut to 16 bits, 0x10041 would be 0x41, the letter A, and the advance would be 4 instead of
    // 0.
    EXPECT_EQ(f->GetAdvance(0x10041), 0);
}

TEST_F(FontFile, FontTextureAndUVsNameThePageEntry) {
    ASSERT_TRUE(Load(SheetFont(), 17)) << GameData_Error();
    ScriptValue uvs = graphicstest::Call("font_get_uvs", {valuetest::Real(0), valuetest::Real(0)});
    ASSERT_EQ(uvs.Kind(), VALUE_ARRAY);
    graphicstest::Outcome missing = graphicstest::CallCatching("font_get_texture", {valuetest::Real(7)});
    EXPECT_EQ(missing.error, "trying to get texture from non-existing font");
    EXPECT_EQ(missing.result.Kind(), VALUE_UNDEFINED);
}

// --- sprite fonts ----------------------------------------------------------------------

struct SpriteFont : TextFrame {
    void SetUp() override {
        TextFrame::SetUp();
        // Frames whose used columns are 1-5, 0-4 and 2-8 of 10.
        texttest::StandInSprite s;
        s.width = 10;
        // Each pair is the first used column and the one after the last, so the used widths are 5,
        // 5 and 7.
        s.extents = {{1, 6}, {0, 5}, {2, 9}};
        texttest::InstallSprites({s});
    }
};

TEST_F(SpriteFont, ABCGetsASpaceAsWideAsTheWidestGlyph) {
    CFontBX f;
    f.ConstructFromSprite(0, "ABC", true, 1);
    ASSERT_EQ(f.GlyphCount(), 4);
    // Glyphs are kept in code order, so the added space (32) comes before A (65) and moves the
    // letters to indices 1 to 3.
    const FontGlyph& space = f.GlyphAt(0);
    EXPECT_EQ(space.code, 32);
    EXPECT_EQ(space.advance, 8); // 1 + 9 - 2, C's
    // Separation 1 plus end 6 less start 1. The offset of -1 below cancels the empty column at the
    // frame's left.
    EXPECT_EQ(f.GlyphAt(1).advance, 6);
    EXPECT_EQ(f.GlyphAt(1).offset, -1);
    // In a sprite font the width field holds the frame number, not a size in pixels.
    EXPECT_EQ(f.GlyphAt(3).width, 2); // C is frame 2
    EXPECT_EQ(f.GetFirst(), 32u);
    // This is 32 plus the glyph count of 4, not the code of C, which is 67.
    EXPECT_EQ(f.GetLast(), 36);
    EXPECT_EQ(f.GetHeight(), 10);
    // With a space of its own nothing is added; not proportional: whole frames.
    CFontBX g;
    g.ConstructFromSprite(0, "A C", false, 0);
    ASSERT_EQ(g.GlyphCount(), 3);
    // The whole frame width of 10 plus a separation of 0; the used columns play no part.
    EXPECT_EQ(g.GlyphAt(0).advance, 10);
    EXPECT_EQ(g.GlyphAt(0).width, 1); // the space took frame 1
}

TEST_F(SpriteFont, LinesDrawFramesAndSkipSpaces) {
    CFontBX f;
    f.ConstructFromSprite(0, "ABC", true, 1);
    const uint32_t text[] = {'A', ' ', 'C', 'Z', 'B', 0};
    f.DrawLine(10, 20, text, 0xFFFFFF, 1);
    // A is drawn at 10 - 1 = 9 and moves the pen by 6 to 16; the space moves it by 8 to 24. C is
    // drawn at 24 - 2 = 22 and moves the pen to 32. Z has no glyph and takes no room, so B, with
    // offset 0, is drawn at 32.
    EXPECT_EQ(texttest::Draws(), (std::vector<std::string>{"frame 0 at 9,20 scale 1,1 angle 0",
                                                           "frame 2 at 22,20 scale 1,1 angle 0",
                                                           "frame 1 at 32,20 scale 1,1 angle 0"}));
}

TEST_F(SpriteFont, BuiltinsAddReplaceAndDelete) {
    using graphicstest::CallCatching;
    EXPECT_EQ(graphicstest::CallReal("font_add_sprite_ext",
                                     {valuetest::Real(0), valuetest::Str("ABC"), valuetest::Real(1),
                                      valuetest::Real(1)}),
              0.0);
    EXPECT_STREQ(Font_GetName(0), "__newfont0");
    // From a first character: one glyph per frame, "012", and the space.
    EXPECT_EQ(graphicstest::CallReal("font_add_sprite", {valuetest::Real(0), valuetest::Real('0'),
                                                         valuetest::Real(0), valuetest::Real(0)}),
              1.0);
    // Three frames give three glyphs, and the added space makes four. It sorts first, so '0' is at
    // index 1.
    EXPECT_EQ(Font_Get(1)->GlyphCount(), 4);
    EXPECT_EQ(Font_Get(1)->GlyphAt(1).code, '0');
    graphicstest::Outcome missing = CallCatching(
        "font_add_sprite", {valuetest::Real(99), valuetest::Real(65), valuetest::Real(0), valuetest::Real(0)});
    EXPECT_EQ(missing.error, "Trying to create font from non-existing sprite.");
    // A failed add reports its error and also returns -1, which is no font index; a failed replace
    // returns 0 instead.
    EXPECT_EQ(missing.result.real, -1.0);
    graphicstest::Outcome replace =
        CallCatching("font_replace_sprite", {valuetest::Real(9), valuetest::Real(0), valuetest::Real(65),
                                             valuetest::Real(0), valuetest::Real(0)});
    EXPECT_EQ(replace.error, "Trying to replace non-existing font.");
    EXPECT_EQ(replace.result.real, 0.0);
    EXPECT_EQ(graphicstest::CallReal("font_delete", {valuetest::Real(0)}), 1.0);
    EXPECT_EQ(graphicstest::CallReal("font_exists", {valuetest::Real(0)}), 0.0);
    // Deleting font 0 leaves its index empty although font 1 still exists, so a second delete is
    // an error.
    graphicstest::Outcome again = CallCatching("font_delete", {valuetest::Real(0)});
    EXPECT_EQ(again.error, "Trying to delete non-existing font.");
    EXPECT_EQ(graphicstest::CallReal("font_get_first", {valuetest::Real(0)}), -1.0);
}

} // namespace
