// A particle shape's image from the data file: the first embedded image
// whose name contains the shape's name, a texture-page entry or an image
// file.
#include "engine/Graphics/Graphics_Texture.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Particle/Particle_Shapes.h"
#include "engine/Particle/Particle_System.h"
#include "engine/Particle/Particle_Type.h"
#include "support/BackEndTestKit.h"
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
// texture of its own and drawn as a page entry over the whole image, about
// its origin (32, 32).
TEST_F(DataFileTest, AnEmbeddedPngNamingAShapeBecomesTheEntryItsParticlesDrawWith) {
    Textures_RegisterChunkReaders();
    // Green on its left half, blue on its right.
    imagetest::PNGSpec png;
    png.width = png.height = 64;
    for (int i = 0; i < 64 * 64; ++i)
        png.rows.insert(png.rows.end(), {0, static_cast<uint8_t>(i % 64 < 32 ? 200 : 0),
                                         static_cast<uint8_t>(i % 64 < 32 ? 0 : 200), 255});
    kkfixture::Description d;
    d.header.runtimeMajor = 2;
    d.embeddedImages = {{"star_pt_shape_star.png", imagetest::EncodePNG(png), -1}};
    // The device starts before the data file is read, as in the program.
    ASSERT_TRUE(backendtest::StartFrame(64, 48));
    struct FrameEnds {
        ~FrameEnds() { backendtest::EndFrame(); }
    } frameEnds;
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

    // A white particle of the shape at half size about (32, 24): the image's
    // halves on its 32 x 32 square (16..48, 8..40), nothing outside.
    Particles_Reset();
    const int32_t type = ParticleType_Create();
    ParticleType_SetShape(type, 4);
    ParticleType_SetSize(type, 0.5f, 0.5f, 0.0f, 0.0f);
    const int32_t system = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticlesColour(system, 32, 24, type, 0xFFFFFF, 1);
    backendtest::ClearFrame(0xFF000000u);
    ParticleSystem_Draw(system);
    struct Spot {
        int x, y;
        uint32_t pixel;
    } spots[] = {{18, 10, 0xFF00C800u}, {30, 38, 0xFF00C800u}, {34, 10, 0xFFC80000u}, {46, 38, 0xFFC80000u},
                 {14, 24, 0xFF000000u}, {50, 24, 0xFF000000u}, {32, 6, 0xFF000000u},  {32, 41, 0xFF000000u}};
    for (const Spot& spot : spots)
        EXPECT_EQ(backendtest::FramePixel(spot.x, spot.y), spot.pixel) << spot.x << ", " << spot.y;
    Particles_Reset();

    // A file that is no image leaves the shape to its built-in texture.
    d.embeddedImages = {{"pt_shape_star", {'n', 'o', 'p', 'e', 0, 0, 0, 0}, -1}};
    ASSERT_TRUE(Load(d)) << GameData_Error();
    EXPECT_EQ(ParticleShape_DataFileEntry(4), nullptr);
}
