// A particle shape's image from the data file: the first embedded image
// whose name contains the shape's name, when it is a texture-page entry.
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Particle/Particle_Shapes.h"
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
