// Backgrounds from the fixture builder's BGND (a tile set with its
// animation, an entry without a page entry, the version-1 form, damaged
// entries), the tile-set look-up the layers use, background drawing through
// the built-ins and its version-2 redirect to sprite frame 0, the texture
// queries, backgrounds made at run time (colour, copy, the image wider than
// the largest texture, undecodable data).
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/ScriptValue.h"
#include "engine/Graphics/Background_Class.h"
#include "engine/Graphics/Background_Manager.h"
#include "engine/Graphics/Function_Background.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/IO/GameData_Image.h"
#include "engine/IO/LoadGame.h"
#include "engine/Room/Layer_Main.h"
#include "engine/Sprite/Sprite_Manager.h"
#include "platform/Graphics/GfxTypes.h"
#include "support/BackEndTestKit.h"
#include "support/CaptureConsole.h"
#include "support/ChunkWalk.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "tools/fixture/FixtureBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using valuetest::Real;

constexpr uint32_t R = 0xFF0000FFu, G = 0xFF00FF00u, B = 0xFFFF0000u, W = 0xFFFFFFFFu;

// Page 0: 4 x 4 quadrants R G / B W. Page 1: 4 x 4 columns R G B W.
std::vector<uint8_t> BackgroundQuadrants() {
    std::vector<uint32_t> t;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            t.push_back(y < 2 ? (x < 2 ? R : G) : (x < 2 ? B : W));
    return kkfixture::RawPageImage(4, 4, t);
}
std::vector<uint8_t> BackgroundColumns() {
    std::vector<uint32_t> t;
    for (int y = 0; y < 4; ++y)
        for (uint32_t c : {R, G, B, W})
            t.push_back(c);
    return kkfixture::RawPageImage(4, 4, t);
}

enum : int32_t { kTiles = 0, kColumns, kNoPage };

kkfixture::Description BackgroundArt(int32_t runtimeMajor) {
    kkfixture::Description d;
    d.header.runtimeMajor = runtimeMajor;
    d.texturePages = {{BackgroundQuadrants(), 0, 0}, {BackgroundColumns(), 0, 0}};
    kkfixture::TexturePageEntry whole;
    whole.width = whole.height = whole.targetWidth = whole.targetHeight = 4;
    whole.untrimmedWidth = whole.untrimmedHeight = 4;
    kkfixture::TexturePageEntry trimmed = whole;
    trimmed.page = 1;
    trimmed.xOffset = 1;
    trimmed.untrimmedWidth = 6;
    d.texturePageEntries = {whole, trimmed};
    kkfixture::Background tiles;
    tiles.name = "bg_tiles";
    tiles.pageEntry = 0;
    tiles.tileWidth = tiles.tileHeight = 2;
    tiles.columns = 2;
    tiles.tileCount = 4;
    tiles.framesPerTile = 2;
    tiles.frameTimeUs = 0x100000000LL + 250000; // both words of the frame time
    tiles.smooth = true;
    tiles.transparent = false;
    kkfixture::Background columns;
    columns.name = "bg_columns";
    columns.pageEntry = 1;
    kkfixture::Background none;
    none.name = "bg_none";
    d.backgrounds = {tiles, columns, none};
    // The version-2 redirect draws frame 0 of these sprites instead.
    kkfixture::Sprite quad;
    quad.name = "spr_quad";
    quad.width = quad.height = 4;
    quad.xorigin = quad.yorigin = 1;
    quad.frames = {0, 1};
    d.sprites = {quad};
    return d;
}

struct Backgrounds : BackEndFrame {
    std::vector<uint8_t> file;
    uint32_t imageSize = 0; // 0: the whole file

    void SetUp() override {
        BackEndFrame::SetUp();
        GR_SetViewBounds(0, 0, kWidth, kHeight, 0);
        Draw_ResetState();
        Draw_SetColour(0xFFFFFF);
        Draw_SetAlpha(1.0f);
    }
    void TearDown() override {
        Background_FreeAll();
        Sprite_FreeAll();
        Textures_FreeDataFile();
        GameData_ClearError();
        g_GameData.version2Runtime = true;
        BackEndFrame::TearDown();
    }

    bool Load(const kkfixture::Description& d) {
        g_GameData.version2Runtime = d.header.runtimeMajor >= 2;
        file = kkfixture::Build(d);
        GameData_ClearError();
        return ChunkWalk(file, imageSize != 0 ? imageSize : static_cast<uint32_t>(file.size()),
                         [](const CChunk& chunk) {
                             if (chunk.tag == ChunkTag("BGND")) return BGND_Load(chunk);
                             if (chunk.tag == ChunkTag("SPRT")) return SPRT_Load(chunk);
                             if (chunk.tag == ChunkTag("TPAG")) return TexturePages_LoadEntries(chunk);
                             if (chunk.tag == ChunkTag("TXTR")) return TXTR_Load(chunk);
                             return true;
                         });
    }

    // The version-2 art with a fourth background (index 3) drawn from a
    // third page entry: the first one, changed.
    template <typename Change> static kkfixture::Description ArtWithEntry(const char* name, Change change) {
        kkfixture::Description d = BackgroundArt(2);
        kkfixture::TexturePageEntry entry = d.texturePageEntries[0];
        change(entry);
        d.texturePageEntries.push_back(entry);
        kkfixture::Background b;
        b.name = name;
        b.pageEntry = 2;
        d.backgrounds.push_back(b);
        return d;
    }

    static std::string Picture(int x0, int y0, int width, int height) {
        std::string out;
        for (int y = y0; y < y0 + height; ++y) {
            for (int x = x0; x < x0 + width; ++x) {
                const uint32_t p = Pixel(x, y);
                out += p == R   ? 'R'
                       : p == G ? 'G'
                       : p == B ? 'B'
                       : p == W ? 'W'
                       : (p & 0xFFFFFFu) == 0 ? '.'
                                              : '?';
            }
            out += '\n';
        }
        return out;
    }

    static std::vector<double> Reals(ScriptValue& uvs) {
        std::vector<double> got;
        for (int i = 0; i < 8; ++i)
            got.push_back(ScriptValue_ToReal(ScriptArray_ElementForRead(&uvs, i)));
        ScriptValue_Free(&uvs);
        return got;
    }
    static std::vector<double> UVs(const char* name, const std::vector<ScriptValue>& args) {
        ScriptValue uvs = graphicstest::Call(name, args);
        return Reals(uvs);
    }
    // The tile-set queries belong to the layer family's registration; call
    // them as the table would.
    static ScriptValue Direct(BuiltinCallback callback, double index) {
        ScriptValue result;
        ScriptValue arg = Real(index);
        callback(result, nullptr, nullptr, 1, &arg);
        return result;
    }
};

TEST_F(Backgrounds, EntriesWithTheirTileSetsAndTheLayersLookUp) {
    ASSERT_TRUE(Load(BackgroundArt(2))) << GameData_Error();
    ASSERT_EQ(Background_Count(), 3);
    EXPECT_EQ(Background_Find("bg_none"), kNoPage);
    EXPECT_STREQ(Background_GetName(kColumns), "bg_columns");

    CBackground* tiles = Background_Get(kTiles);
    EXPECT_EQ(tiles->GetWidth(), 4);
    EXPECT_EQ(tiles->GetHeight(), 4);
    EXPECT_FALSE(tiles->GetTransparent());
    EXPECT_TRUE(tiles->GetSmooth());
    EXPECT_TRUE(tiles->GetPreload());
    EXPECT_EQ(tiles->tileSet, (std::array<int32_t, 7>{2, 2, 0, 0, 2, 2, 4}));
    EXPECT_EQ(tiles->frameTimeUs, 0x100000000LL + 250000);
    ASSERT_GE(tiles->tileFrames.size(), 2u);
    EXPECT_EQ(tiles->tileFrames[1], 1); // tile 0, frame 1
    EXPECT_EQ(TPE_Handle(tiles->PageEntry()), tiles->GetTexture());

    // Its size is the page entry's untrimmed size; none without an entry.
    EXPECT_EQ(Background_Get(kColumns)->GetWidth(), 6);
    CBackground* none = Background_Get(kNoPage);
    EXPECT_EQ(none->GetWidth(), 0);
    EXPECT_EQ(none->GetHeight(), 0);
    EXPECT_EQ(none->GetTexture(), -1);

    // The layers read tile sets through the look-up the table lends them.
    const LayerResourceHooks saved = Layer_ResourceHooks();
    Backgrounds_LendTilesetsToLayers();
    TilesetInfo info;
    ASSERT_TRUE(Layer_ResourceHooks().tileset(kTiles, &info));
    EXPECT_EQ(info.tileWidth, 2);
    EXPECT_EQ(info.tileCount, 4);
    EXPECT_EQ(info.framesPerTile, 2);
    EXPECT_EQ(info.frameTimeUs, 0x100000000LL + 250000);
    EXPECT_FALSE(Layer_ResourceHooks().tileset(7, &info));
    Layer_ResourceHooks() = saved;
}

TEST_F(Backgrounds, VersionOneEntriesCarryNoTileSet) {
    kkfixture::Description d = BackgroundArt(1);
    // The version-1 form ends after its format word; a version-1 runtime
    // ignores the tile-set fields of a longer entry.
    d.backgrounds[kColumns].tileSetFormat = 1;
    ASSERT_TRUE(Load(d)) << GameData_Error();
    for (int32_t i : {kTiles, kColumns}) {
        const CBackground* b = Background_Get(i);
        EXPECT_EQ(b->tileSet, (std::array<int32_t, 7>{})) << i;
        EXPECT_TRUE(b->tileFrames.empty()) << i;
    }
    EXPECT_EQ(Background_Get(kTiles)->GetWidth(), 4);
}

TEST_F(Backgrounds, DamagedEntriesFailTheLoadAndKeepNoBackground) {
    kkfixture::Description d = BackgroundArt(2);
    d.sprites.clear();
    d.backgrounds = {d.backgrounds[kTiles]};
    const std::vector<uint8_t> whole = kkfixture::Build(d);
    uint32_t bgnd = 0;
    for (uint32_t at = 8; at + 8 <= whole.size(); at += 8 + ReadLE32(&whole[at + 4]))
        if (ReadLE32(&whole[at]) == ChunkTag("BGND")) bgnd = at;
    ASSERT_NE(bgnd, 0u);
    const uint32_t entry = ReadLE32(&whole[bgnd + 12]);
    // A page entry outside the file, and animation tables (tile count times
    // frames per tile) that run past its end.
    const std::pair<uint32_t, uint32_t> damage[] = {{16, 0xFFFFFF00u}, {48, 0x7FFFFFFFu}, {44, 0x40000000u}};
    for (const auto& [field, value] : damage) {
        file = whole;
        for (int i = 0; i < 4; ++i)
            file[entry + field + i] = static_cast<uint8_t>(value >> (8 * i));
        GameData_ClearError();
        const bool ok = ChunkWalk(file, static_cast<uint32_t>(file.size()), [](const CChunk& chunk) {
            return chunk.tag == ChunkTag("BGND") ? BGND_Load(chunk) : true;
        });
        EXPECT_FALSE(ok) << field;
        EXPECT_NE(GameData_Error().find("background entry"), std::string::npos) << GameData_Error();
        EXPECT_EQ(Background_Count(), 0) << field;
    }
}

TEST_F(Backgrounds, DrawBuiltinsGoldens) {
    ASSERT_TRUE(Load(BackgroundArt(1))) << GameData_Error();
    Clear(0);
    graphicstest::Call("draw_background", {Real(kTiles), Real(1), Real(1)});
    graphicstest::Call("draw_background_ext",
                       {Real(kTiles), Real(6), Real(1), Real(2), Real(1), Real(0), Real(0xFFFFFF), Real(1)});
    graphicstest::Call("draw_background", {Real(kColumns), Real(15), Real(1)}); // one trimmed column
    graphicstest::Call("draw_background_part", {Real(kTiles), Real(2), Real(0), Real(2), Real(4), Real(22), Real(1)});
    graphicstest::Call("draw_background_stretched", {Real(kTiles), Real(25), Real(1), Real(2), Real(2)});
    // Nothing for a width of 0 or a background without an image.
    graphicstest::Call("draw_background_stretched", {Real(kTiles), Real(28), Real(1), Real(0), Real(4)});
    graphicstest::Call("draw_background", {Real(kNoPage), Real(28), Real(1)});
    EXPECT_EQ(Picture(0, 0, 30, 6), "..............................\n"
                                    ".RRGG.RRRRGGGG..RGBW..GG.RG...\n"
                                    ".RRGG.RRRRGGGG..RGBW..GG.BW...\n"
                                    ".BBWW.BBBBWWWW..RGBW..WW......\n"
                                    ".BBWW.BBBBWWWW..RGBW..WW......\n"
                                    "..............................\n");
}

TEST_F(Backgrounds, VersionTwoDrawsFrameZeroOfTheSpriteInstead) {
    ASSERT_TRUE(Load(BackgroundArt(2))) << GameData_Error();
    Clear(0);
    // Sprite 0 (origin 1, 1; frame 1 is the columns) drawn at 2, 2: its
    // frame 0 lands at 1, 1.
    graphicstest::Call("draw_background", {Real(0), Real(2), Real(2)});
    graphicstest::Call("draw_background_ext",
                       {Real(0), Real(8), Real(2), Real(1), Real(1), Real(0), Real(0xFFFFFF), Real(1)});
    EXPECT_EQ(Picture(0, 0, 12, 6), "............\n"
                                    ".RRGG..RRGG.\n"
                                    ".RRGG..RRGG.\n"
                                    ".BBWW..BBWW.\n"
                                    ".BBWW..BBWW.\n"
                                    "............\n");
    // A sprite index that names nothing is a missing background.
    graphicstest::Outcome o = graphicstest::CallCatching("draw_background", {Real(5), Real(0), Real(0)});
    EXPECT_EQ(o.error, "Trying to draw non-existing background.");
    g_GameData.version2Runtime = false;
    o = graphicstest::CallCatching("draw_background_tiled", {Real(9), Real(0), Real(0)});
    EXPECT_EQ(o.error, "Trying to draw non-existing background.");
}

// The draw built-ins read their arguments first to last: with every
// argument from the n-th on holding no number, the n-th is the one told.
TEST_F(Backgrounds, DrawBuiltinsReadTheirArgumentsFirstToLast) {
    ASSERT_TRUE(Load(BackgroundArt(1))) << GameData_Error();
    const std::pair<const char*, int> builtins[] = {
        {"draw_background", 3},          {"draw_background_ext", 8},      {"draw_background_stretched", 5},
        {"draw_background_stretched_ext", 7}, {"draw_background_part", 7}, {"draw_background_part_ext", 11},
        {"draw_background_general", 15}, {"draw_background_tiled", 3},   {"draw_background_tiled_ext", 7},
    };
    for (const auto& [name, count] : builtins) {
        for (int first = 0; first < count; ++first) {
            std::vector<ScriptValue> args;
            for (int i = 0; i < count; ++i)
                args.push_back(i < first ? Real(i == 0 ? kTiles : 1) : valuetest::Undefined());
            const std::string error = graphicstest::CallCatching(name, args).error;
            EXPECT_NE(error.find(std::string(name) + " argument " + std::to_string(first + 1) + " "),
                      std::string::npos)
                << error;
        }
    }
}

TEST_F(Backgrounds, TextureQueries) {
    // An entry that claims no untrimmed width: its uvs divide by it as it is.
    ASSERT_TRUE(Load(ArtWithEntry("bg_flat", [](kkfixture::TexturePageEntry& e) { e.untrimmedWidth = 0; })))
        << GameData_Error();
    const std::vector<double> trimmed = {0, 0, 1, 1, 1, 0, 4.0 / 6.0, 1};
    EXPECT_EQ(UVs("background_get_uvs", {Real(kColumns), Real(0)}), trimmed);
    // The second argument is never read; the tile-set form has none.
    EXPECT_EQ(UVs("background_get_uvs", {Real(kColumns)}), trimmed);
    ScriptValue tileUVs = Direct(F_TilesetGetUVs, kColumns);
    EXPECT_EQ(Reals(tileUVs), trimmed);
    EXPECT_EQ(UVs("background_get_uvs", {Real(kNoPage), Real(0)}), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
    // Its textures made as the start-up makes them, a background without a
    // page entry still has no texture.
    Backgrounds_InitTextures();
    ScriptValue none = graphicstest::Call("background_get_texture", {Real(kNoPage)});
    EXPECT_EQ(ScriptValue_ToInt64(&none), -1);
    EXPECT_EQ(UVs("background_get_uvs", {Real(kNoPage), Real(0)}), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
    const std::vector<double> flatUVs = UVs("background_get_uvs", {Real(3), Real(0)});
    EXPECT_TRUE(std::isinf(flatUVs[6]) && flatUVs[6] > 0) << flatUVs[6];
    EXPECT_EQ(flatUVs[7], 1.0);

    ScriptValue tex = graphicstest::Call("background_get_texture", {Real(kTiles)});
    EXPECT_EQ(TPE_FromHandle(ScriptValue_ToInt64(&tex)), Background_Get(kTiles)->PageEntry());
    ScriptValue tileTex = Direct(F_TilesetGetTexture, kTiles);
    EXPECT_EQ(ScriptValue_ToInt64(&tileTex), ScriptValue_ToInt64(&tex));
    ScriptValue name = Direct(F_TilesetGetName, kColumns);
    ASSERT_EQ(name.Kind(), VALUE_STRING);
    EXPECT_STREQ(name.str->text, "bg_columns");
    ScriptValue_Free(&name);
    graphicstest::Outcome o = graphicstest::CallCatching("background_get_uvs", {Real(42), Real(0)});
    EXPECT_EQ(o.error, "Trying to get texture from non-existing background.");
    o = graphicstest::CallCatching("background_get_texture", {Real(-1)});
    EXPECT_EQ(o.error, "Trying to get texture from non-existing background.");
}

TEST_F(Backgrounds, RunTimeBackgroundsOwnTheirTextureAndPageEntry) {
    kktest::ReleaseConsoleCapture console;
    CBackground made;
    made.CreateFromColour(3, 2, 0xFF0000, false); // blue
    EXPECT_EQ(made.GetWidth(), 3);
    ASSERT_NE(made.PageEntry(), nullptr);
    EXPECT_TRUE(made.OwnsPageEntry());
    EXPECT_EQ(made.PageEntry()->texture, made.TextureIndex());
    EXPECT_EQ(made.PageEntry()->targetWidth, 3);
    EXPECT_EQ(made.GetUVs(), (std::array<double, 8>{0, 0, 1, 1, 0, 0, 1, 1}));

    // A copy makes its own texture and entry.
    CBackground copy;
    copy.Assign(made);
    EXPECT_NE(copy.TextureIndex(), made.TextureIndex());
    EXPECT_NE(copy.PageEntry(), made.PageEntry());
    Clear(0);
    copy.DrawStretched(1, 1, 6, 2, 0xFFFFFF, 1.0f);
    EXPECT_EQ(Picture(0, 0, 8, 4), "........\n"
                                   ".BBBBBB.\n"
                                   ".BBBBBB.\n"
                                   "........\n");

    // A copy of a data-file background shares the file's page entry.
    ASSERT_TRUE(Load(BackgroundArt(2))) << GameData_Error();
    CBackground shared;
    shared.Assign(*Background_Get(kColumns));
    EXPECT_EQ(shared.PageEntry(), Background_Get(kColumns)->PageEntry());
    EXPECT_FALSE(shared.OwnsPageEntry());
    EXPECT_EQ(shared.GetWidth(), 6);

    // Alpha from another background needs both bitmaps.
    EXPECT_FALSE(shared.SetAlphaFromBackground(made));
    EXPECT_EQ(console.text, "Both bitmaps need to be duplicated first\n");
}

// A script may keep a background's texture handle past the background: the
// entry it names stays, and draws nothing once the background let go of the
// texture whose index the next texture takes.
TEST_F(Backgrounds, AKeptTextureHandleDrawsNothingOnceItsBackgroundLetsGo) {
    CBackground first;
    first.CreateFromColour(2, 2, 0xFF, false);
    TPageEntry* kept = first.PageEntry();
    const int32_t index = first.TextureIndex();
    first.Delete();
    CBackground second;
    second.CreateFromColour(2, 2, 0xFF0000, false);
    ASSERT_EQ(second.TextureIndex(), index); // the freed index is handed on
    EXPECT_EQ(kept->texture, -1);
    Clear(0);
    EXPECT_FALSE(TPE_DrawSimple(kept, 0, 0));
    EXPECT_EQ(Picture(0, 0, 2, 1), "..\n");

    // Made again over itself, the entry before goes the same way.
    TPageEntry* before = second.PageEntry();
    second.CreateFromColour(2, 2, 0x00FF00, false);
    EXPECT_EQ(before->texture, -1);
    EXPECT_EQ(second.PageEntry()->texture, second.TextureIndex());
}

TEST_F(Backgrounds, ACopyOfADataFileBackgroundReadsItsImageBack) {
    ASSERT_TRUE(Load(BackgroundArt(2))) << GameData_Error();
    const int32_t copy = Background_Duplicate(kColumns);
    ASSERT_EQ(copy, 3);
    CBackground* b = Background_Get(copy);
    ASSERT_NE(b->Bitmap(), nullptr);
    // The untrimmed size, the trimmed column left empty.
    EXPECT_EQ(b->Bitmap()->GetWidth(), 6);
    EXPECT_EQ(b->Bitmap()->Pixel(0, 0), 0u);
    EXPECT_EQ(b->Bitmap()->Pixel(1, 0), R);
    EXPECT_EQ(b->Bitmap()->Pixel(4, 3), W);
    EXPECT_TRUE(b->OwnsPageEntry());
    EXPECT_EQ(b->GetWidth(), 6);
    Clear(0);
    b->DrawSimple(1, 1);
    Background_Get(kColumns)->DrawSimple(1, 6);
    EXPECT_EQ(Picture(0, 1, 8, 6), "..RGBW..\n"
                                   "..RGBW..\n"
                                   "..RGBW..\n"
                                   "..RGBW..\n"
                                   "........\n"
                                   "..RGBW..\n");
    // Only once: it has a bitmap now. Assigning copies the image as well.
    EXPECT_FALSE(b->MakeBitmapFromPage());
    EXPECT_TRUE(Background_Assign(kNoPage, kTiles));
    ASSERT_NE(Background_Get(kNoPage)->Bitmap(), nullptr);
    EXPECT_EQ(Background_Get(kNoPage)->Bitmap()->Pixel(3, 3), W);
    EXPECT_FALSE(Background_Assign(kNoPage, 42));
}

// A page that holds the image at a fractional scale (2 x 2 texels drawn
// 3 x 3) reads back at that scale: 3 / 1.5 = 2 pixels a side, all texels,
// drawn again at the whole part of the scale.
TEST_F(Backgrounds, ACopyReadsAPageAtItsFractionalScale) {
    ASSERT_TRUE(Load(ArtWithEntry("bg_scaled", [](kkfixture::TexturePageEntry& e) {
        e.width = e.height = 2;
        e.targetWidth = e.targetHeight = 3;
        e.untrimmedWidth = e.untrimmedHeight = 3;
    }))) << GameData_Error();
    CBackground copy;
    copy.Assign(*Background_Get(3));
    ASSERT_TRUE(copy.MakeBitmapFromPage());
    ASSERT_NE(copy.Bitmap(), nullptr);
    EXPECT_EQ(copy.Bitmap()->GetWidth(), 2);
    EXPECT_EQ(copy.Bitmap()->GetHeight(), 2);
    EXPECT_EQ(copy.Bitmap()->Pixel(1, 1), R);
    EXPECT_EQ(copy.PageEntry()->targetWidth, 2);
    EXPECT_EQ(copy.PageEntry()->untrimmedHeight, 2);
}

TEST_F(Backgrounds, AnImageWiderThanTheLargestTextureBecomesRed) {
    Texture_SetMaxSizeForFeatureLevel(GfxFeatureLevel::Level_9_3);
    ASSERT_EQ(Texture_GetMaxSize(), 4096);
    kktest::ReleaseConsoleCapture console;
    CBitmap32 wide = CBitmap32::CreateFilled(5000, 2, 0x00FF00);
    CBackground b;
    b.CreateFromBitmap(wide, false, false, false, true);
    EXPECT_EQ(b.GetWidth(), 4096);
    EXPECT_EQ(b.GetHeight(), 2);
    ASSERT_NE(b.Bitmap(), nullptr);
    EXPECT_EQ(b.Bitmap()->GetWidth(), 4096);
    EXPECT_EQ(b.Bitmap()->Pixel(4095, 1), R);
    EXPECT_EQ(b.PageEntry()->untrimmedWidth, 4096);
    EXPECT_EQ(console.text, "Error creating background: image width or height exceeds maximum texture size of 4096\n");

    // At the limit the image is kept.
    CBackground fits;
    fits.CreateFromBitmap(CBitmap32::CreateFilled(4096, 1, 0x00FF00), false, false, false, true);
    EXPECT_EQ(fits.Bitmap()->Pixel(0, 0), G);
}

TEST_F(Backgrounds, UndecodableDataKeepsTheImageAndDropsTheTexture) {
    CBackground b;
    b.CreateFromColour(2, 2, 0xFF, true);
    const TPageEntry* entry = b.PageEntry();
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    kktest::ReleaseConsoleCapture console;
    EXPECT_FALSE(b.LoadFromData(junk, sizeof junk, "bg.png", false, false, true, false));
    EXPECT_TRUE(console.Has("Failed to decode background data in bg.png\n")) << console.text;
    EXPECT_EQ(b.TextureIndex(), -1);
    EXPECT_EQ(b.PageEntry(), entry);
    EXPECT_NE(b.Bitmap(), nullptr);
}

} // namespace
