// The texture chunks through the data-file loader: TPAG read by the loader
// itself, TXTR, TGIN and EMBI by the readers the texture area registers,
// with the page entry layouts of both runtime versions.
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "tests/engine/IO/DataFileTestSupport.h"

#include <cstring>

namespace {

kkfixture::Description TexturedGame(int32_t runtimeMajor) {
    kkfixture::Description d;
    d.header.runtimeMajor = runtimeMajor;
    std::vector<uint32_t> texels(4 * 2, 0xFF00FF00u);
    d.texturePages = {{kkfixture::RawPageImage(4, 2, texels), 1, 3},
                      {kkfixture::RawPageImage(2, 2, {1, 2, 3, 4}), 0, 0}};
    kkfixture::TexturePageEntry e;
    e.width = e.targetWidth = e.untrimmedWidth = 2;
    e.height = e.targetHeight = e.untrimmedHeight = 2;
    e.page = 1;
    d.texturePageEntries = {e};
    e.page = 0;
    e.x = 2;
    d.texturePageEntries.push_back(e);
    d.textureGroups = {{"gAll", {0, 1}}};
    d.embeddedImages = {{"first", {}, 0}};
    return d;
}

void ExpectLoaded(bool version2) {
    ASSERT_EQ(TPE_Count(), 2u);
    const std::vector<int>& remap = Texture_RemapTable();
    ASSERT_EQ(remap.size(), 2u);
    TPageEntry* first = TPE_FromHandle(kTPageHandleBase);
    TPageEntry* second = TPE_FromHandle(kTPageHandleBase + 1);
    EXPECT_EQ(first->texture, remap[1]);
    EXPECT_EQ(second->texture, remap[0]);
    EXPECT_EQ(Texture_GetEntry(remap[0])->width, 4);
    EXPECT_EQ(Texture_GetEntry(remap[1])->width, 2);
    // The version-2 entry's scale value marks its texture for mip levels.
    const GRTexture* page0 = Texture_GetTexture(remap[0]);
    EXPECT_EQ((page0->flags & GRTEX_MIP_MARKED) != 0, version2);
    EXPECT_EQ(TextureGroup_Find("gAll")->textures, (std::vector<int>{remap[0], remap[1]}));
    EXPECT_EQ(Texture_FindEmbeddedImage("first", false)->entry, first);
}

TEST_F(DataFileTest, TexturePagesOfTheVersion2Runtime) {
    Textures_RegisterChunkReaders();
    ASSERT_TRUE(Load(TexturedGame(2))) << GameData_Error();
    ExpectLoaded(true);
}

TEST_F(DataFileTest, TexturePagesOfTheVersion1Runtime) {
    Textures_RegisterChunkReaders();
    ASSERT_TRUE(Load(TexturedGame(1))) << GameData_Error();
    ExpectLoaded(false);
}

// Texels that run past the file are never read: the page loads, with its
// line, and the rest of the file with it.
TEST_F(DataFileTest, ATexturePageWhoseTexelsRunPastTheFileStillLoads) {
    Textures_RegisterChunkReaders();
    kkfixture::Description d = TexturedGame(2);
    d.texturePages[1].image = kkfixture::RawPageImage(64, 64, {1});
    ASSERT_TRUE(Load(d)) << GameData_Error();
    EXPECT_EQ(Texture_RemapTable().size(), 2u);
    EXPECT_NE(TextureGroup_Find("gAll"), nullptr);
}

// A page with no image of its own (a missing entry or a data offset of 0:
// an offset of 0 names nothing) or with data of neither format is a page
// without a texture: the file loads, the page's entries and its texture
// group's slot name no texture and draw nothing, and the other page is
// there as before.
TEST_F(DataFileTest, ATexturePageWithoutAnImageLoadsAndDrawsNothing) {
    Textures_RegisterChunkReaders();
    enum Cleared { Nothing, EntryOffset, DataOffset };
    struct Case {
        const char* name;
        Cleared cleared;
    };
    for (const Case c : {Case{"data of neither format", Nothing}, Case{"entry offset 0", EntryOffset},
                         Case{"data offset 0", DataOffset}}) {
        SCOPED_TRACE(c.name);
        kkfixture::Description d = TexturedGame(2);
        d.texturePages[1].image = {'J', 'U', 'N', 'K'};
        std::vector<uint8_t> bytes = kkfixture::Build(d);
        // The second TXTR entry's offset in the list, or its data word
        // (version 2: flags, scale, data), is cleared.
        for (uint64_t at = 8; c.cleared != Nothing && at + 8 <= bytes.size();) {
            uint32_t length = 0, entry = 0;
            std::memcpy(&length, &bytes[at + 4], 4);
            if (std::memcmp(&bytes[at], "TXTR", 4) == 0) {
                const uint64_t slot = at + 8 + 4 + 4;
                std::memcpy(&entry, &bytes[slot], 4);
                std::memset(&bytes[c.cleared == EntryOffset ? slot : entry + 8], 0, 4);
            }
            at += 8 + uint64_t{length};
        }
        ASSERT_TRUE(LoadBytes(bytes)) << GameData_Error();
        const std::vector<int>& remap = Texture_RemapTable();
        ASSERT_EQ(remap.size(), 2u);
        EXPECT_EQ(remap[1], -1);
        EXPECT_EQ(Texture_GetEntry(remap[0])->width, 4);
        EXPECT_EQ(TPE_FromHandle(kTPageHandleBase)->texture, -1);
        EXPECT_EQ(TPE_FromHandle(kTPageHandleBase + 1)->texture, remap[0]);
        EXPECT_EQ(TextureGroup_Find("gAll")->textures, (std::vector<int>{remap[0], -1}));
        GameData_Free();
    }
}

} // namespace
