// Texture pages from the fixture builder's TXTR (a PNG page and a RAW
// page), TPAG entries remapped to the texture table and drawn through the
// ext, part and tiled quads as golden pictures; texture groups, embedded
// images, the texture table's reuse of free slots, the texture_ built-ins
// and damaged pages.
#include "engine/Code/Code_Function.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "engine/Runner/RunnerProcess.h"
#include "support/BackEndTestKit.h"
#include "support/BuiltinCallSupport.h"
#include "support/CaptureConsole.h"
#include "support/ChunkWalk.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/ImageEncoders.h"
#include "tools/fixture/FixtureBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t R = 0xFF0000FFu, G = 0xFF00FF00u, B = 0xFFFF0000u, W = 0xFFFFFFFFu;

// Page 0: an 8 x 8 PNG in four quadrants, red, green / blue, white.
std::vector<uint8_t> QuadrantPNG() {
    imagetest::PNGSpec spec;
    spec.width = spec.height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t c = y < 4 ? (x < 4 ? R : G) : (x < 4 ? B : W);
            for (int i = 0; i < 4; ++i)
                spec.rows.push_back(static_cast<uint8_t>(c >> (8 * i)));
        }
    return imagetest::EncodePNG(spec);
}

// Page 1: a 4 x 4 RAW image whose columns are red, green, blue, white.
std::vector<uint8_t> ColumnsRaw() {
    std::vector<uint32_t> texels;
    for (int y = 0; y < 4; ++y)
        for (uint32_t c : {R, G, B, W})
            texels.push_back(c);
    return kkfixture::RawPageImage(4, 4, texels);
}

kkfixture::TexturePageEntry Entry(int16_t page, int16_t x, int16_t y, int16_t w, int16_t h, int16_t xOffset,
                                  int16_t untrimmedW) {
    kkfixture::TexturePageEntry e;
    e.page = page;
    e.x = x, e.y = y, e.width = w, e.height = h;
    e.xOffset = xOffset;
    e.targetWidth = w, e.targetHeight = h;
    e.untrimmedWidth = untrimmedW, e.untrimmedHeight = h;
    return e;
}

kkfixture::Description Pages() {
    kkfixture::Description d;
    d.texturePages = {{QuadrantPNG(), 0, 0}, {ColumnsRaw(), 0, 0}};
    d.texturePageEntries = {
        Entry(0, 0, 0, 8, 8, 0, 8), // 0: the whole PNG page
        Entry(1, 0, 0, 4, 4, 1, 6), // 1: the RAW page, trimmed by one pixel on the left of six
        Entry(0, 4, 4, 4, 4, 0, 4), // 2: the PNG page's white quadrant
        Entry(1, 2, 2, 4, 4, 0, 4), // 3: runs off its page
        Entry(7, 0, 0, 4, 4, 0, 4), // 4: names a page the file does not have
    };
    d.textureGroups = {{"gMixed", {1, 0}}, {"gNone"}};
    d.embeddedImages = {{"pt_shape_pixel", QuadrantPNG()}, {"spr_entry", {}, 2}};
    return d;
}

struct Textured : BackEndFrame {
    std::vector<uint8_t> file;

    void TearDown() override {
        Textures_FreeDataFile();
        GameData_ClearError();
        BackEndFrame::TearDown();
    }

    // Hands the file's texture chunks to their readers in file order, as
    // the data-file loader does.
    bool Load(const kkfixture::Description& d) {
        file = kkfixture::Build(d);
        GameData_ClearError();
        return ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
            if (chunk.tag == ChunkTag("TPAG")) return TexturePages_LoadEntries(chunk);
            if (chunk.tag == ChunkTag("TXTR")) return TXTR_Load(chunk);
            if (chunk.tag == ChunkTag("TGIN")) return TGIN_Load(chunk);
            if (chunk.tag == ChunkTag("EMBI")) return EMBI_Load(chunk);
            return true;
        });
    }

    // The loaded file's texture-page chunk.
    CChunk PageChunk() const {
        CChunk pages;
        ChunkWalk(file, static_cast<uint32_t>(file.size()), [&](const CChunk& chunk) {
            if (chunk.tag == ChunkTag("TPAG")) pages = chunk;
            return true;
        });
        return pages;
    }

    static TPageEntry* At(size_t i) { return TPE_FromHandle(kTPageHandleBase + static_cast<int64_t>(i)); }

    // One character per pixel of the frame's rectangle.
    static std::string Picture(int x0, int y0, int width, int height) {
        std::string out;
        for (int y = y0; y < y0 + height; ++y) {
            for (int x = x0; x < x0 + width; ++x) {
                const uint32_t p = Pixel(x, y);
                out += p == R ? 'R' : p == G ? 'G' : p == B ? 'B' : p == W ? 'W' : (p & 0xFFFFFFu) == 0 ? '.' : '?';
            }
            out += '\n';
        }
        return out;
    }
};

TEST_F(Textured, PagesAreRemappedToTheirTableIndices) {
    const int before = Texture_TableLength(); // graphics start-up made the white texture
    ASSERT_TRUE(Load(Pages())) << GameData_Error();
    ASSERT_EQ(Texture_RemapTable(), (std::vector<int>{before, before + 1}));
    EXPECT_EQ(At(0)->texture, before);
    EXPECT_EQ(At(1)->texture, before + 1);
    EXPECT_EQ(At(2)->texture, before);
    const TextureEntry* png = Texture_GetEntry(before);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 8);
    EXPECT_EQ(Texture_GetEntry(before + 1)->width, 4);
    // File offsets lead to the same entries sprites will find.
    EXPECT_EQ(TPE_FromFileOffset(At(2)->fileOffset), At(2));
    // An entry that runs off its page keeps its page; one whose page the
    // file does not have draws nothing.
    EXPECT_EQ(At(3)->texture, before + 1);
    EXPECT_EQ(At(4)->texture, -1);
    EXPECT_NE(Printed().find("what!!!!\n"), std::string::npos);
    EXPECT_FALSE(TPE_DrawExt(At(4), 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_EQ(Picture(0, 0, 4, 4), "....\n....\n....\n....\n");
    EXPECT_TRUE(TPE_DrawExt(At(3), 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_EQ(Picture(0, 0, 2, 1), "BW\n") << "its texels on the page";
}

TEST_F(Textured, ExtDrawsTheTrimmedImageScaledAboutItsOrigin) {
    ASSERT_TRUE(Load(Pages())) << GameData_Error();
    Clear(0);
    EXPECT_TRUE(TPE_DrawExt(At(0), 0, 0, 2, 1, 1, 1, 0, 0xFFFFFF, 1));
    // The trimmed entry: one untrimmed pixel on the left, twice the size.
    EXPECT_TRUE(TPE_DrawExt(At(1), 0, 0, 12, 1, 2, 2, 0, 0xFFFFFF, 1));
    // An origin moves the image up and left by origin x scale.
    EXPECT_TRUE(TPE_DrawExt(At(2), 2, 2, 24, 3, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_EQ(Picture(0, 0, 26, 10), "..........................\n"
                                     "..RRRRGGGG....RRGGBBWWWWWW\n"
                                     "..RRRRGGGG....RRGGBBWWWWWW\n"
                                     "..RRRRGGGG....RRGGBBWWWWWW\n"
                                     "..RRRRGGGG....RRGGBBWWWWWW\n"
                                     "..BBBBWWWW....RRGGBBWW....\n"
                                     "..BBBBWWWW....RRGGBBWW....\n"
                                     "..BBBBWWWW....RRGGBBWW....\n"
                                     "..BBBBWWWW....RRGGBBWW....\n"
                                     "..........................\n");
}

TEST_F(Textured, PartClipsToTheTrimmedImage) {
    ASSERT_TRUE(Load(Pages())) << GameData_Error();
    Clear(0);
    // Untrimmed columns 0-2 of rows 1-2: column 0 lies in the trimmed
    // margin, so the quad starts one pixel right with columns R, G.
    EXPECT_TRUE(TPE_DrawPart(At(1), 0, 1, 3, 2, 2, 2, 1, 1, 0, 0xFFFFFF, 1));
    // The same clipped at scale 2 moves by two pixels.
    EXPECT_TRUE(TPE_DrawPart(At(1), 0, 0, 2, 1, 8, 2, 2, 2, 0, 0xFFFFFF, 1));
    // A rectangle wholly in the margin draws nothing, and is no error.
    EXPECT_TRUE(TPE_DrawPart(At(1), 0, 0, 1, 4, 20, 2, 1, 1, 0, 0xFFFFFF, 1));
    // Rows and columns past the trimmed image are cut.
    EXPECT_TRUE(TPE_DrawPart(At(0), 6, 6, 5, 5, 14, 2, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_EQ(Picture(0, 1, 22, 5), "......................\n"
                                    "...RG.....RR..WW......\n"
                                    "...RG.....RR..WW......\n"
                                    "......................\n"
                                    "......................\n");
}

// An angle too small to turn the quad (below 0.001 radians, 0.0001 for
// the general draw) clips as angle 0 does: clipping one pixel on the left
// at x scale 2 moves the quad right by 2, not by trunc(2 cos a) = 1, and a
// y scale of 30000 does not lift it by trunc(30000 sin a).
TEST_F(Textured, AnAngleTooSmallToTurnTheQuadClipsAsAngleZero) {
    ASSERT_TRUE(Load(Pages())) << GameData_Error();
    const struct {
        bool general;
        float angle;
    } cases[] = {{false, 0.0005f}, {true, 0.00009f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.general ? "general" : "part");
        Clear(0);
        EXPECT_TRUE(c.general ? TPE_DrawGeneral(At(1), 0, 0, 2, 1, 2, 10, 2, 30000, c.angle, 0xFFFFFF, 0xFFFFFF,
                                                0xFFFFFF, 0xFFFFFF, 1)
                              : TPE_DrawPart(At(1), 0, 0, 2, 1, 2, 10, 2, 30000, c.angle, 0xFFFFFF, 1));
        EXPECT_EQ(Picture(2, 8, 5, 3), ".....\n.....\n..RR.\n");
    }
}

TEST_F(Textured, TiledRepeatsTheUntrimmedStepOverTheView) {
    ASSERT_TRUE(Load(Pages())) << GameData_Error();
    GR_SetViewBounds(0, 0, 64, 48, 0);
    Clear(0);
    EXPECT_TRUE(TPE_DrawTiled(At(1), 0, 0, 0, 0, 1, 1, true, false, 0xFFFFFF, 1));
    EXPECT_EQ(Picture(0, 0, 20, 5), ".RGBW..RGBW..RGBW..R\n"
                                    ".RGBW..RGBW..RGBW..R\n"
                                    ".RGBW..RGBW..RGBW..R\n"
                                    ".RGBW..RGBW..RGBW..R\n"
                                    "....................\n");
    EXPECT_EQ(Picture(56, 0, 8, 1), "GBW..RGB\n");
    // Down as well: rows every four pixels from the top of the view.
    Clear(0);
    EXPECT_TRUE(TPE_DrawTiled(At(2), 0, 0, 2, 1, 1, 1, false, true, 0xFFFFFF, 1));
    std::string column;
    for (int i = 0; i < 8; ++i)
        column += "..WWWW..\n";
    EXPECT_EQ(Picture(0, 40, 8, 8), column);
    // Scales below 0.0001 draw nothing.
    EXPECT_FALSE(TPE_DrawTiled(At(2), 0, 0, 0, 0, 0.00001f, 1, true, true, 0xFFFFFF, 1));
}

TEST_F(Textured, TiledCountsColumnsOverTheViewAndWholeTexturesTileInTheirColour) {
    ASSERT_TRUE(Load(Pages())) << GameData_Error();
    TPageEntry wide = *At(2);
    wide.untrimmedWidth = 100;
    TPageEntry* entry = TPE_Add(wide);
    GR_SetViewBounds(0, 0, 640, 48, 0);
    VertexBuilder_Flush();
    ASSERT_TRUE(TPE_DrawTiled(entry, 0, 0, 0, 0, 1, 1, true, false, 0xFFFFFF, 1));
    EXPECT_EQ(VertexBuilder_BatchCount(), 9u * 6u); // trunc(739 / 100 + 2) columns, one row
    GR_SetViewBounds(0, 0, 64, 48, 0);
    Clear(0);
    const uint32_t white[4] = {W, W, W, W};
    const int index = Texture_CreateFromPixels(white, 2, 2, 16);
    EXPECT_TRUE(Texture_DrawTiled(index, 0, 0, 0, 0, 1, 1, true, false, 0, 0, 8, 8, 0x0000FF, 1));
    EXPECT_EQ(Picture(0, 0, 10, 3), "RRRRRRRR..\nRRRRRRRR..\n..........\n");
    // Scales and places a script puts past the range of pixels are held at
    // the range's end: a place that far is past the area and a NaN scale
    // draws nothing, a tiling from that far place starts at its remainder
    // (2^31 - 1 is 1 past a tile of 2: tiles from -1 to 7, the last reaching
    // column 8), and a tile that wide is drawn once.
    Clear(0);
    EXPECT_TRUE(Texture_DrawTiled(index, 0, 0, 1e20f, -1e20f, 1, 1, false, false, 0, 0, 8, 8, 0x0000FF, 1));
    EXPECT_TRUE(Texture_DrawTiled(index, 0, 0, 0, 0, std::nanf(""), 1, true, true, 0, 0, 8, 8, 0x0000FF, 1));
    EXPECT_EQ(Picture(0, 0, 10, 3), "..........\n..........\n..........\n");
    EXPECT_TRUE(Texture_DrawTiled(index, 0, 0, 1e20f, 0, 1, 1, true, true, 0, 0, 8, 8, 0x0000FF, 1));
    EXPECT_EQ(Picture(0, 0, 10, 3), "RRRRRRRRR.\nRRRRRRRRR.\nRRRRRRRRR.\n");
    EXPECT_TRUE(Texture_DrawTiled(index, 0, 0, 0, 0, 1e20f, 1, true, false, 0, 0, 8, 8, 0x0000FF, 1));
    Texture_Free(index);
}

TEST_F(Textured, WholeTexturesDrawExtendedAndInPart) {
    const uint32_t texels[4] = {R, G, B, W};
    const int index = Texture_CreateFromPixels(texels, 2, 2, 16);
    const int empty = Texture_CreateFromPixels(texels, 2, 2, 16);
    Texture_GetEntry(empty)->width = Texture_GetEntry(empty)->height = 0;
    Clear(0);
    EXPECT_TRUE(Texture_DrawExt(index, 1, 1, 4, 4, 2, 2, 0, 0xFFFFFF, 1));
    EXPECT_TRUE(Texture_DrawPart(index, 1, 0, 1, 2, 8, 2, 1, 1, 0, 0xFFFFFF, 1));
    // An entry of size 0 is drawn as 8 x 8 and keeps that size.
    EXPECT_TRUE(Texture_DrawExt(empty, 0, 0, 12, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_EQ(Texture_GetEntry(empty)->width, 8);
    EXPECT_EQ(Picture(0, 0, 20, 8), "............RRRRGGGG\n"
                                    "............RRRRGGGG\n"
                                    "..RRGG..G...RRRRGGGG\n"
                                    "..RRGG..W...RRRRGGGG\n"
                                    "..BBWW......BBBBWWWW\n"
                                    "..BBWW......BBBBWWWW\n"
                                    "............BBBBWWWW\n"
                                    "............BBBBWWWW\n");
    Texture_Free(index);
    Texture_Free(empty);
}

// With corner ids on, a whole texture drawn simply carries the corner
// numbers in its colours as every other quad does: the top-left corner
// has bits 0 and 16 (red's and blue's lowest) cleared.
TEST_F(Textured, ASimpleWholeTextureCarriesTheCornerIds) {
    const std::vector<uint32_t> white(64, W);
    const int index = Texture_CreateFromPixels(white.data(), 8, 8, 256);
    Clear(0);
    Draw_Flags().cornerId = true;
    EXPECT_TRUE(Texture_DrawSimple(index, 0, 0));
    const uint32_t topLeft = Pixel(0, 0);
    Draw_Flags().cornerId = false;
    EXPECT_EQ(topLeft, 0xFFFEFFFEu);
    Texture_Free(index);
}

TEST_F(Textured, GroupsAreRemappedAndEmbeddedImagesFound) {
    const int before = Texture_TableLength();
    ASSERT_TRUE(Load(Pages())) << GameData_Error();
    const TextureGroup* mixed = TextureGroup_Find("gMixed");
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->textures, (std::vector<int>{before + 1, before}));
    EXPECT_EQ(TextureGroup_FindByTexture(before + 1), mixed);
    EXPECT_STREQ(TextureGroup_NameOf(before), "gMixed");
    ASSERT_TRUE(TextureGroup_Find("gNone"));
    EXPECT_TRUE(TextureGroup_Find("gNone")->textures.empty());
    EXPECT_EQ(TextureGroup_Find("gmixed"), nullptr);

    const EmbeddedImage* shape = Texture_FindEmbeddedImage("shape_pixel", true);
    ASSERT_TRUE(shape);
    EXPECT_STREQ(shape->name, "pt_shape_pixel");
    ASSERT_TRUE(shape->data);
    EXPECT_EQ(std::memcmp(shape->data, "\x89PNG", 4), 0);
    EXPECT_EQ(Texture_FindEmbeddedImage("shape_pixel", false), nullptr);
    const EmbeddedImage* entry = Texture_FindEmbeddedImage("spr_entry", false);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->entry, At(2));
    EXPECT_EQ(entry->data, nullptr);
}

TEST_F(Textured, GroupsOfANewerVersionAndBrokenEmbeddedListsFailTheLoad) {
    kkfixture::Description d = Pages();
    std::vector<uint8_t> bytes = kkfixture::Build(d);
    // The TGIN version word follows its chunk header.
    auto versionAt = [&](const char* tag) {
        for (size_t at = 8; at + 8 <= bytes.size(); at += 8 + ReadLE32(&bytes[at + 4]))
            if (std::memcmp(&bytes[at], tag, 4) == 0) return at + 8;
        return size_t{0};
    };
    for (const char* tag : {"TGIN", "EMBI"}) {
        SCOPED_TRACE(tag);
        file = bytes;
        file[versionAt(tag)] = 2;
        CChunk chunk;
        chunk.image = {file.data(), static_cast<uint32_t>(file.size())};
        chunk.tag = ReadLE32(&file[versionAt(tag) - 8]);
        chunk.length = ReadLE32(&file[versionAt(tag) - 4]);
        chunk.payload = static_cast<uint32_t>(versionAt(tag));
        GameData_ClearError();
        EXPECT_FALSE(std::strcmp(tag, "TGIN") == 0 ? TGIN_Load(chunk) : EMBI_Load(chunk));
        EXPECT_NE(GameData_Error().find("version 2"), std::string::npos) << GameData_Error();
    }
}

// A damaged page still loads and says so: one whose image cannot be drawn
// draws as the white texture, one whose data makes no texture at all is a
// page without a texture and draws nothing.
TEST_F(Textured, DamagedPagesLoadAndDrawWhiteOrNothing) {
    std::vector<uint8_t> badHeader = QuadrantPNG();
    badHeader.resize(12); // the signature and nothing of its header
    std::vector<uint8_t> shortRaw = kkfixture::RawPageImage(100, 100, {R, G});
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        const char* message;
        bool draws;
        const char* picture;
    } cases[] = {
        {"PNG without a header", badHeader, "an error occured", true, ".WWWW.\n"},
        {"RAW larger than its data", shortRaw, "texture page 1: its RAW image of 100 x 100 runs past the file", true,
         ".WWWW.\n"},
        {"neither format", {'J', 'U', 'N', 'K', 0, 0, 0, 0},
         "texture page 1 is neither a PNG nor a RAW image: it draws nothing", false, "......\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kkfixture::Description d = Pages();
        d.texturePages[1].image = c.image;
        ClearPrinted();
        ASSERT_TRUE(Load(d)) << GameData_Error();
        EXPECT_NE(Printed().find(c.message), std::string::npos) << Printed();
        Clear(0);
        EXPECT_EQ(TPE_DrawExt(At(1), 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1), c.draws);
        EXPECT_EQ(Picture(0, 0, 6, 1), c.picture);
        Textures_FreeDataFile();
    }
}

// A page's image is read wherever the file holds it, here the bytes of an
// embedded image file in another chunk.
TEST_F(Textured, APageImageOutsideItsChunkIsReadFromTheFile) {
    file = kkfixture::Build(Pages());
    uint32_t embedded = 0, entryAt = 0;
    ChunkWalk(file, static_cast<uint32_t>(file.size()), [&](const CChunk& chunk) {
        if (chunk.tag == ChunkTag("EMBI")) embedded = ReadLE32(&file[chunk.payload + 12]);
        if (chunk.tag == ChunkTag("TXTR")) entryAt = ReadLE32(&file[chunk.payload + 4]);
        return true;
    });
    ASSERT_NE(embedded, 0u);
    ASSERT_NE(entryAt, 0u);
    const uint32_t dataAt = entryAt + (g_GameData.version2Runtime ? 8 : 4);
    ASSERT_NE(ReadLE32(&file[dataAt]), embedded);
    for (int i = 0; i < 4; ++i)
        file[dataAt + i] = static_cast<uint8_t>(embedded >> (8 * i));
    GameData_ClearError();
    ASSERT_TRUE(ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
        if (chunk.tag == ChunkTag("TPAG")) return TexturePages_LoadEntries(chunk);
        if (chunk.tag == ChunkTag("TXTR")) return TXTR_Load(chunk);
        return true;
    })) << GameData_Error();
    Clear(0);
    EXPECT_TRUE(TPE_DrawExt(At(0), 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_EQ(Picture(0, 0, 8, 1), "RRRRGGGG\n");
}

TEST_F(Textured, APageThatCannotBeDecodedDrawsWhite) {
    kkfixture::Description d = Pages();
    std::vector<uint8_t> png = QuadrantPNG();
    // Damage the compressed pixels after the header chunk: the page has no
    // device texture, and its stage samples the white texture instead.
    for (size_t i = 48; i < png.size() - 12; ++i)
        png[i] ^= 0x5A;
    d.texturePages[0].image = png;
    const std::string kept = g_Runner.gameFilePath;
    g_Runner.gameFilePath = "/games/Spiele \xc3\xa9t\xc3\xa9/pages.win";
    ASSERT_TRUE(Load(d)) << GameData_Error();
    g_Runner.gameFilePath = kept;
    kktest::ReleaseConsoleCapture console;
    // Drawn frame after frame, it is decoded once: one line, the decoder's,
    // names the page and the file it is in.
    for (int frame = 0; frame < 3; ++frame) {
        Clear(0);
        TPE_DrawExt(At(0), 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
        EXPECT_EQ(Picture(0, 0, 8, 2), "WWWWWWWW\nWWWWWWWW\n");
    }
    // The line is ended: the console's next line starts on a line of its
    // own.
    console.Output("Resizing swap chain...\n");
    EXPECT_EQ(console.text, "ReadPNG :: a PNG error occured (texture page 0, file /games/Spiele \xc3\xa9t\xc3\xa9/pages.win)\n"
                            "Resizing swap chain...\n");
    // The RAW page still draws.
    Clear(0);
    EXPECT_TRUE(TPE_DrawExt(At(1), 0, 0, 0, 4, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_EQ(Picture(0, 4, 6, 1), ".RGBW.\n");
}

// A page whose header the load's size read refuses is named by that line
// too.
TEST_F(Textured, APageWithADamagedHeaderIsNamedAtLoad) {
    kkfixture::Description d = Pages();
    std::vector<uint8_t> png = QuadrantPNG();
    png[20] ^= 0x5A; // the header's width, under its checksum
    d.texturePages[0].image = png;
    const std::string kept = g_Runner.gameFilePath;
    g_Runner.gameFilePath = "/games/pages.win";
    kktest::ReleaseConsoleCapture console;
    Load(d);
    g_Runner.gameFilePath = kept;
    EXPECT_TRUE(console.Has("ReadPNG :: a PNG error occured (texture page 0, file /games/pages.win)\n")) << console.text;
}

TEST_F(Textured, FreeSlotsAreReusedBeforeTheTableGrows) {
    const uint32_t white = 0xFFFFFFFFu;
    const int first = Texture_TableLength();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Texture_CreateFromPixels(&white, 1, 1, 4), first + i);
    Texture_Free(first + 3);
    EXPECT_FALSE(Texture_Exists(first + 3));
    EXPECT_EQ(Texture_CreateFromPixels(&white, 1, 1, 4), first + 3);
    EXPECT_EQ(Texture_TableLength(), first + 5);
    // Freeing what is not there is ignored.
    Texture_Free(-1);
    Texture_Free(first + 99);
    for (int i = 0; i < 5; ++i)
        Texture_Free(first + i);
}

TEST_F(Textured, NumbersThatNameNothingAreRefused) {
    ASSERT_TRUE(Load(Pages())) << GameData_Error();
    for (int64_t bad : {int64_t{-1}, int64_t{9999}, kTPageHandleBase - 1, int64_t{1} << 40}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Texture_GetEntry(bad), nullptr);
        EXPECT_EQ(Texture_GetTexture(bad), nullptr);
        EXPECT_EQ(Texture_GetWidthUV(bad), 1.0f);
    }
    EXPECT_EQ(TPE_FromHandle(kTPageHandleBase + 5), nullptr);
    EXPECT_EQ(TPE_FromHandle(-1), nullptr);
    EXPECT_EQ(TPE_FromFileOffset(12345), nullptr);
    EXPECT_FALSE(Texture_DrawExt(9999, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_FALSE(TPE_DrawExt(nullptr, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_EQ(VertexBuilder_BatchCount(), 0u);

    graphicstest::EnsureRegistered();
    auto real = [](double x) {
        ScriptValue v;
        ScriptValue_SetReal(&v, x);
        return v;
    };
    auto uvs = [&](double x, std::string* error) {
        graphicstest::Outcome o = graphicstest::CallCatching("texture_get_uvs", {real(x)});
        *error = o.error;
        std::vector<double> out;
        for (int i = 0; i < 8; ++i) {
            ScriptValue* cell = ScriptArray_ElementForRead(&o.result, i);
            out.push_back(cell ? cell->real : -1.0);
        }
        ScriptValue_Release(&o.result);
        return out;
    };
    std::string error;
    const std::vector<double> none{0, 0, 1, 1, 0, 0, 1, 1};
    EXPECT_EQ(uvs(-1, &error), none);
    EXPECT_EQ(error, "");
    EXPECT_EQ(uvs(static_cast<double>(kTPageHandleBase + 77), &error), none);
    EXPECT_NE(error.find("texture_get_uvs"), std::string::npos) << error;
    EXPECT_EQ(uvs(static_cast<double>(TPE_Handle(At(2))), &error),
              (std::vector<double>{0.5, 0.5, 1.0, 1.0, 0, 0, 1, 1}));
    EXPECT_EQ(error, "");
    // A page entry of no untrimmed size divides by it all the same.
    TPageEntry flat = *At(2);
    flat.untrimmedWidth = 0;
    const std::vector<double> divided = uvs(static_cast<double>(TPE_Handle(TPE_Add(flat))), &error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(std::isinf(divided[6])) << divided[6];
    EXPECT_EQ(divided[7], 1.0);
    EXPECT_EQ(graphicstest::CallReal("texture_exists", {real(At(2)->texture)}), 1.0);
    EXPECT_EQ(graphicstest::CallReal("texture_exists", {real(9999)}), 0.0);
    EXPECT_EQ(graphicstest::CallReal("texture_get_width", {real(9999)}), 1.0);
}

TEST_F(Textured, GlobalScaleMustBeAPositivePowerOfTwo) {
    graphicstest::EnsureRegistered();
    for (double scale : {3.0, 0.0, -2.0, 4.0}) {
        ScriptValue v;
        ScriptValue_SetReal(&v, scale);
        ScriptValue result, *argument = &v;
        const std::string report = valuetest::ErrorReportOf([&] {
            Builtin_CallByIndex(nullptr, nullptr, result, 1, Builtin_FindByName("texture_global_scale"), &argument);
        });
        if (scale == 4.0) {
            EXPECT_EQ(report, "");
        } else {
            // the runtime error that ends the game, reported with the event it came from
            EXPECT_NE(report.find("FATAL ERROR in\naction number 1\n"), std::string::npos) << report;
            EXPECT_NE(report.find("texture global scale needs to be a positive power of 2 integer"),
                      std::string::npos)
                << scale;
        }
        // Where the game goes on after the error (a chained game ends its
        // game instead), the value is stored all the same.
        if (scale == 3.0) {
            EXPECT_EQ(ReadPNG_GetGlobalScale(), 3);
        }
    }
    graphicstest::CallCatching("texture_global_scale", {[] {
                                   ScriptValue v;
                                   ScriptValue_SetReal(&v, 1);
                                   return v;
                               }()});
}

// The two-argument texture built-ins read their arguments first to last.
TEST_F(Textured, BuiltinsReadTheirArgumentsFirstToLast) {
    graphicstest::EnsureRegistered();
    for (const char* name : {"texture_set_priority", "texture_set_interpolation_ext", "texture_set_repeat_ext"})
        ExpectArgumentsReadInOrder(name, BuiltinCaller::Reals({0, 1}), nullptr);
}

TEST_F(Textured, EntriesListedOutOfOrderAreKeptInFileOrderAndStayPut) {
    ASSERT_TRUE(Load(Pages())) << GameData_Error();
    // The same entries again, their list reversed.
    CChunk pages = PageChunk();
    uint32_t count = 0;
    ASSERT_TRUE(pages.ListCount(count));
    ASSERT_EQ(count, 5u);
    std::vector<uint32_t> offsets;
    for (uint32_t i = 0; i < count; ++i)
        offsets.push_back(pages.ListOffset(i));
    for (uint32_t i = 0; i < count; ++i)
        std::memcpy(file.data() + pages.payload + 4 + 4 * i, &offsets[count - 1 - i], 4);
    ASSERT_TRUE(TexturePages_LoadEntries(pages));
    ASSERT_EQ(TPE_Count(), 5u);
    for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(At(i)->fileOffset, offsets[i]);
        EXPECT_EQ(TPE_FromFileOffset(offsets[i]), At(i));
    }
    EXPECT_EQ(At(4)->page, 7);
    // Entries made at run time follow them; none of them moves meanwhile.
    TPageEntry* fileEntry = At(2);
    TPageEntry* first = TPE_Add(*fileEntry);
    for (int i = 0; i < 100; ++i)
        TPE_Add(*fileEntry);
    EXPECT_EQ(At(2), fileEntry);
    EXPECT_EQ(At(5), first);
    EXPECT_EQ(TPE_Handle(first), kTPageHandleBase + 5);
    EXPECT_EQ(first->fileOffset, 0u);
    EXPECT_EQ(TPE_FromFileOffset(offsets[2]), fileEntry);
}

TEST_F(Textured, ZeroTargetSizesDrawAsOnePixelAndKeepTheOne) {
    ASSERT_TRUE(Load(Pages())) << GameData_Error();
    TPageEntry e = *At(2);
    e.targetWidth = 0;
    TPageEntry* added = TPE_Add(e);
    Clear(0);
    EXPECT_TRUE(TPE_DrawExt(added, 0, 0, 3, 3, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_EQ(added->targetWidth, 1);
    EXPECT_EQ(Picture(2, 3, 3, 1), ".W.\n");
}

std::string g_textureLines;
void KeepTextureLine(const char* text) { g_textureLines += text; }

// The debug lines of texture_debug_messages: level 1 prints them for
// grouped textures, level 2 for every texture; each once at the first
// upload (not again while resident) and once at the release.
TEST_F(Textured, DebugLinesFollowTheLevelAndTheGroup) {
    const int before = Texture_TableLength();
    kkfixture::Description d = Pages();
    d.textureGroups = {{"gOne", {0}}};
    ASSERT_TRUE(Load(d)) << GameData_Error();
    GRTexture* grouped = Texture_GetEntry(before)->object;
    GRTexture* loose = Texture_GetEntry(before + 1)->object;
    ASSERT_TRUE(grouped && loose);
    Graphics_SetOutput(KeepTextureLine, nullptr);
    auto line = [](const char* what, const char* group, int id, const GRTexture* t) {
        char text[160];
        std::snprintf(text, sizeof text, "Texture %s - Group: %s, Texture ID: %d, Width: %d, Height %d\n", what, group,
                      id, t->width, t->height);
        return std::string(text);
    };
    for (int level : {0, 1, 2}) {
        g_textureLines.clear();
        Texture_SetDebugLevel(level);
        for (GRTexture* t : {grouped, loose}) {
            Texture_Prefetch(t);
            Texture_Prefetch(t);
        }
        for (GRTexture* t : {grouped, loose}) {
            Texture_Flush(t);
            Texture_Flush(t);
        }
        std::string want;
        if (level >= 1) want += line("unpacked", "\"gOne\"", before, grouped);
        if (level >= 2) want += line("unpacked", "None", before + 1, loose);
        if (level >= 1) want += line("flushed", "\"gOne\"", before, grouped);
        if (level >= 2) want += line("flushed", "None", before + 1, loose);
        EXPECT_EQ(g_textureLines, want) << "level " << level;
    }
    Texture_SetDebugLevel(0);
    Graphics_SetOutput(nullptr, nullptr);
}

} // namespace

// A list that runs past its chunk or an entry outside the file fails the
// read with its message and leaves the entries read before where they were.
TEST_F(Textured, BrokenEntryListLeavesTheEntriesReadBefore) {
    ASSERT_TRUE(Load(Pages())) << GameData_Error();
    CChunk pages = PageChunk();
    ASSERT_EQ(TPE_Count(), 5u);
    TPageEntry* kept = At(3);
    const uint32_t outside = static_cast<uint32_t>(file.size()) - 10;
    const uint32_t tooMany = 0x10000;
    struct Case {
        uint32_t at; // payload-relative word replaced
        uint32_t value;
        const char* message;
    };
    for (const Case& c : {Case{4 + 4 * 2, outside, "texture-page entry 2 lies outside the file"},
                          Case{0, tooMany, "the texture-page list runs past the chunk"}}) {
        std::vector<uint8_t> saved(file.begin() + pages.payload + c.at, file.begin() + pages.payload + c.at + 4);
        std::memcpy(file.data() + pages.payload + c.at, &c.value, 4);
        GameData_ClearError();
        EXPECT_FALSE(TexturePages_LoadEntries(pages));
        EXPECT_NE(GameData_Error().find(c.message), std::string::npos) << GameData_Error();
        EXPECT_EQ(TPE_Count(), 5u) << c.message;
        EXPECT_EQ(At(3), kept) << c.message;
        std::memcpy(file.data() + pages.payload + c.at, saved.data(), 4);
    }
    GameData_ClearError();
}
