// The built-in image table: its layout, the containment test over the sum
// of the image sizes, textures made from its images (and from indices it
// does not have), and the particle shape textures made from it.
#include "engine/Graphics/Graphics_EmbeddedImages.h"
#include "engine/Graphics/Graphics_TextDefaultFont.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Particle/Particle_Shapes.h"
#include "support/BackEndTestKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using EmbeddedImages = BackEndFrame;

uint32_t WordAt(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

TEST_F(EmbeddedImages, TheTableHoldsItsImagesAfterItsEntries) {
    const uint8_t* table = EmbeddedImages_Table();
    EmbeddedImages_Init(table);
    ASSERT_EQ(WordAt(table), 18u);
    uint32_t expectedOffset = 4 + 18 * 8;
    size_t sum = 0;
    for (int i = 0; i < 18; ++i) {
        const uint32_t size = WordAt(table + 4 + 8 * i), offset = WordAt(table + 8 + 8 * i);
        EXPECT_EQ(offset, expectedOffset) << i;
        expectedOffset += size;
        sum += size;
        const uint8_t* image = table + offset;
        if (i <= 15) {
            EXPECT_EQ(std::memcmp(image, "RAW ", 4), 0) << i;
            EXPECT_EQ(WordAt(image + 4), i == 15 ? 256u : 64u) << i;
            EXPECT_EQ(WordAt(image + 8), i == 15 ? 128u : 64u) << i;
            EXPECT_EQ(WordAt(image + 12), 0u) << "32-bit texels";
            EXPECT_EQ(size, i == 15 ? 131088u : 16400u) << i;
        } else {
            EXPECT_EQ(std::memcmp(image, "\x89PNG", 4), 0) << i;
            EXPECT_EQ(WordAt(image + 16), __builtin_bswap32(i == 16 ? 1024u : 1920u)) << "PNG width";
            EXPECT_EQ(WordAt(image + 20), __builtin_bswap32(i == 16 ? 1024u : 1080u)) << "PNG height";
        }
        EXPECT_TRUE(EmbeddedImages_Contains(image)) << "the first byte of image " << i;
    }
    EXPECT_EQ(EmbeddedImages_TotalSize(), sum);
    // The test spans the sum of the sizes from the table's start, not the
    // table's whole extent.
    EXPECT_TRUE(EmbeddedImages_Contains(table));
    EXPECT_TRUE(EmbeddedImages_Contains(table + sum - 1));
    EXPECT_FALSE(EmbeddedImages_Contains(table + sum));
    EXPECT_FALSE(EmbeddedImages_Contains(table - 1));
    // The font sheet is the default font's face.
    const std::vector<uint32_t> sheet = Text_DefaultFontSheet();
    EXPECT_EQ(std::memcmp(table + WordAt(table + 8 + 8 * 15) + 16, sheet.data(), sheet.size() * 4), 0);
}

TEST_F(EmbeddedImages, TexturesComeFromTheImagesAndIndicesOutsideTheTableGiveNone) {
    EmbeddedImages_Init(EmbeddedImages_Table());
    GRTexture* font = Texture_CreateFromEmbeddedImage(15);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->width, 256);
    EXPECT_EQ(font->height, 128);
    EXPECT_TRUE(EmbeddedImages_Contains(font->image));
    Texture_Destroy(font);
    // No data and size 0 past the count, and before the first entry.
    EXPECT_EQ(Texture_CreateFromEmbeddedImage(18), nullptr);
    EXPECT_EQ(Texture_CreateFromEmbeddedImage(-1), nullptr);

    // Destroying a texture made from an image leaves the table whole (the
    // sanitizer build would report a free of its bytes).
    const std::vector<uint8_t> before(EmbeddedImages_Table(), EmbeddedImages_Table() + EmbeddedImages_TotalSize());
    GRTexture* shape = Texture_CreateFromEmbeddedImage(3);
    ASSERT_NE(shape, nullptr);
    Texture_Prefetch(shape);
    EXPECT_TRUE(Texture_Destroy(shape));
    EXPECT_EQ(std::memcmp(before.data(), EmbeddedImages_Table(), before.size()), 0);
    GRTexture* again = Texture_CreateFromEmbeddedImage(3);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width, 64);
    Texture_Destroy(again);
}

TEST_F(EmbeddedImages, ParticleShapeTexturesHaveTheShapesPixels) {
    ParticleShapes_FreeBuiltinTextures();
    ParticleShapes_CreateBuiltinTextures();
    for (int32_t shape = 0; shape < 14; ++shape) {
        GRTexture* t = ParticleShape_BuiltinTexture(shape);
        ASSERT_NE(t, nullptr) << shape;
        EXPECT_TRUE(EmbeddedImages_Contains(t->image)) << shape;
        Texture_Prefetch(t);
        const std::vector<uint8_t> texels = GR_D3D_ReadTexturePixels(t, 0, 0, 64, 64);
        const std::vector<uint32_t> want = ParticleShape_BuiltinImage(shape);
        ASSERT_EQ(texels.size(), want.size() * 4) << shape;
        EXPECT_EQ(std::memcmp(texels.data(), want.data(), texels.size()), 0) << "shape " << shape;
    }
    ParticleShapes_FreeBuiltinTextures();
}

} // namespace
