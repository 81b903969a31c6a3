// A particle shape's image from the data file: the first embedded image
// whose name contains the shape's name, a texture-page entry or an image
// file.
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Particle/Particle_Shapes.h"
#include "support/ImageEncoders.h"
#include "tests/engine/IO/DataFileTestSupport.h"

namespace {

kkfixture::Description GameWithShapeImages() {
    kkfixture::Description d;
    d.header.runtimeMajor = 2;
    d.texturePages = {{kkfixture::RawPageImage(64, 64, std::vector<uint32_t>(64 * 64, 0xFF0000FFu)), 0, 0}};
    kkfixture::TexturePageEntry e;
    e.width = e.targetWidth = e.untrimmedWidth = 64;
    e.height = e.targetHeight = e.untrimmedHeight = 64;
    d.texturePageEntries = {e, e};
    d.embeddedImages = {
        {"my_pt_shape_square_red", {}, 0}, {"pt_shape_square", {}, 1}, {"pt_shape_disk", {}, 1}};
    return d;
}

} // namespace

TEST_F(DataFileTest, ParticleShapesTakeTheFirstEmbeddedImageNamingThem) {
    Textures_RegisterChunkReaders();
    ASSERT_TRUE(Load(GameWithShapeImages())) << GameData_Error();
    EXPECT_EQ(ParticleShape_DataFileEntry(2), TPE_FromHandle(kTPageHandleBase));
    EXPECT_EQ(ParticleShape_DataFileEntry(1), TPE_FromHandle(kTPageHandleBase + 1));
    // No image: the shape is drawn with its built-in texture.
    EXPECT_EQ(ParticleShape_DataFileEntry(13), nullptr);
}

// An embedded image file (a PNG) naming a shape is decoded once into a
// texture of its own and drawn as a page entry over the whole image.
TEST_F(DataFileTest, AnEmbeddedPngNamingAShapeBecomesTheEntryItsParticlesDrawWith) {
    Textures_RegisterChunkReaders();
    imagetest::PNGSpec png;
    png.width = png.height = 64;
    for (int i = 0; i < 64 * 64; ++i)
        png.rows.insert(png.rows.end(), {0, 200, 0, 255});
    kkfixture::Description d;
    d.header.runtimeMajor = 2;
    d.embeddedImages = {{"star_pt_shape_star.png", imagetest::EncodePNG(png), -1}};
    ASSERT_TRUE(Load(d)) << GameData_Error();
    TPageEntry* entry = ParticleShape_DataFileEntry(4);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(ParticleShape_DataFileEntry(4), entry) << "decoded once";
    EXPECT_EQ(entry->width, 64);
    EXPECT_EQ(entry->targetHeight, 64);
    std::vector<uint8_t> texels;
    int w = 0, h = 0;
    ASSERT_TRUE(Texture_CopyTexels(Texture_GetTexture(entry->texture), texels, w, h));
    ASSERT_EQ(w * h, 64 * 64);
    EXPECT_EQ((std::vector<uint8_t>(texels.begin(), texels.begin() + 4)), (std::vector<uint8_t>{0, 200, 0, 255}));
    // A file that is no image leaves the shape to its built-in texture.
    d.embeddedImages = {{"pt_shape_star", {'n', 'o', 'p', 'e', 0, 0, 0, 0}, -1}};
    ASSERT_TRUE(Load(d)) << GameData_Error();
    EXPECT_EQ(ParticleShape_DataFileEntry(4), nullptr);
}
