// The working bitmaps: filled and gradient images, background removal and
// smoothing, alpha from a mask, stretching, opaque bounds, and BMP streams
// and decoded images passing through TBitmap.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Graphics/Graphics_Bitmap32.h"
#include "engine/Graphics/TBitmap.h"

namespace {

uint32_t Red(uint32_t p) {
    return p & 255;
}
uint32_t Alpha(uint32_t p) {
    return p >> 24;
}

TEST(Bitmap32, FilledAndGradients) {
    CBitmap32 one = CBitmap32::CreateFilled(0, -3, 0x0000FF);
    ASSERT_TRUE(one.IsValid());
    EXPECT_EQ(one.GetWidth(), 1);
    EXPECT_EQ(one.Pixel(0, 0), 0xFF0000FFu); // bytes 255, 0, 0, 255
    CBitmap32 h = CBitmap32::CreateGradient(4, 1, 0x000000, 0xFFFFFF, GRADIENT_HORIZONTAL);
    const uint32_t columns[] = {0, 64, 128, 191};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Red(h.Pixel(x, 0)), columns[x]) << x;
    CBitmap32 r = CBitmap32::CreateGradient(5, 5, 0x000000, 0x0000FF, GRADIENT_RECTANGLE);
    EXPECT_EQ(Red(r.Pixel(0, 2)), 0u);
    EXPECT_EQ(Red(r.Pixel(1, 2)), 102u); // t = 0.4
    EXPECT_EQ(Red(r.Pixel(2, 2)), 204u); // t = 0.8
    EXPECT_EQ(Alpha(r.Pixel(2, 2)), 255u);
}

TEST(Bitmap32, BackgroundRemovalSmoothingAndMasks) {
    CBitmap32 b = CBitmap32::CreateFilled(3, 3, 0xFF00FF);
    b.Pixels()[4] = 0xFF00FF00u; // opaque green centre
    b.RemoveBackground();
    EXPECT_EQ(b.Pixel(1, 1), 0xFF00FF00u);
    // Transparent, coloured from the first opaque neighbour.
    EXPECT_EQ(b.Pixel(1, 0), 0x0000FF00u);
    EXPECT_EQ(Alpha(b.Pixel(0, 0)), 0u);

    CBitmap32 field = CBitmap32::CreateFilled(3, 3, 0x123456);
    field.Pixels()[4] &= 0xFFFFFFu;
    field.Smooth();
    for (int i = 0; i < 9; ++i)
        if (i != 4) {
            EXPECT_EQ(Alpha(field.GetData()[i]), 223u) << i;
        }

    CBitmap32 image = CBitmap32::CreateFilled(3, 1, 0x123456);
    image.SetAlphaFromBitmap(CBitmap32::CreateFilled(1, 1, 0xFFFFFF));
    EXPECT_EQ(Alpha(image.Pixel(0, 0)), 255u);
    image.SetAlphaFromBitmap(CBitmap32::CreateFilled(2, 1, 0x000000));
    EXPECT_EQ(Alpha(image.Pixel(0, 0)), 0u);
    EXPECT_EQ(Alpha(image.Pixel(1, 0)), 0u);
    EXPECT_EQ(Alpha(image.Pixel(2, 0)), 255u);
}

TEST(Bitmap32, StretchPartsAndBounds) {
    CBitmap32 b = CBitmap32::CreateFilled(2, 2, 0);
    b.Pixels() = {1, 2, 3, 4};
    b.Stretch(4, 4);
    EXPECT_EQ(b.GetData(), (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
    CBitmap32 part = CBitmap32::CreatePart(b, 1, 2, 2, 2);
    ASSERT_TRUE(part.IsValid());
    EXPECT_EQ(part.GetData(), (std::vector<uint32_t>{3, 4, 3, 4}));
    EXPECT_FALSE(CBitmap32::CreatePart(b, 3, 0, 2, 1).IsValid());
    // A strip narrower than a pixel is a valid bitmap without pixels, and
    // stretched it stays empty of colour.
    CBitmap32 narrow = CBitmap32::CreatePart(b, 4, 0, 0, 3);
    ASSERT_TRUE(narrow.IsValid());
    EXPECT_EQ(narrow.GetHeight(), 3);
    EXPECT_TRUE(narrow.GetData().empty());
    narrow.Stretch(2, 1);
    EXPECT_EQ(narrow.GetData(), (std::vector<uint32_t>{0, 0}));

    CBitmap32 clear = CBitmap32::CreateFilled(8, 4, 0);
    for (uint32_t& p : clear.Pixels())
        p = 0;
    EXPECT_EQ(clear.GetOpaqueBounds(), (std::array<int32_t, 4>{7, 3, 0, 0}));
    clear.Pixels()[1 * 8 + 2] = 0x01000000u;
    clear.Pixels()[2 * 8 + 5] = 0xFF000000u;
    EXPECT_EQ(clear.GetOpaqueBounds(), (std::array<int32_t, 4>{2, 1, 5, 2}));
}

TEST(TBitmapStreams, DecodedImagesAndBMPsBecomeBitmaps) {
    const uint8_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    BitmapLoader loader(pixels, 2, 1);
    EXPECT_EQ(loader.CreateBitmap(1), nullptr);
    std::unique_ptr<TBitmap> t = loader.CreateBitmap(0);
    ASSERT_NE(t, nullptr);
    CBitmap32 kept = CBitmap32::FromTBitmapAlpha(*t, false, false);
    EXPECT_EQ(kept.Pixel(1, 0), 0x08070605u);
    CBitmap32 opaque = CBitmap32::FromTBitmap(*t, false, false);
    EXPECT_EQ(opaque.Pixel(0, 0), 0xFF030201u);
    std::unique_ptr<TBitmap> back = kept.ToTBitmap();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(CBitmap32::FromTBitmapAlpha(*back, false, false).GetData(), kept.GetData());
    // A bitmap whose rows were never written reads as zeros.
    TBitmap blank;
    blank.SetFormat(7), blank.SetWidth(2), blank.SetHeight(1);
    EXPECT_EQ(CBitmap32::FromTBitmap(blank, false, false).GetData(), (std::vector<uint32_t>{0xFF000000u, 0xFF000000u}));
    EXPECT_EQ(CBitmap32::FromTBitmapAlpha(blank, false, false).GetData(), (std::vector<uint32_t>{0, 0}));

    // An 8-bit BMP of 2 x 2, rows bottom-up, with a 2-entry colour table.
    std::vector<uint8_t> bmp(54 + 8 + 4, 0);
    bmp[0] = 'B', bmp[1] = 'M';
    bmp[10] = 62;  // pixel offset from the file start
    bmp[14] = 40;  // header size
    bmp[18] = 2;   // width
    bmp[22] = 2;   // height
    bmp[26] = 1;   // planes
    bmp[28] = 8;   // bits
    const uint8_t table[8] = {255, 0, 0, 0, 0, 0, 255, 0}; // blue, then red
    std::memcpy(bmp.data() + 54, table, 8);
    const uint8_t rows[4] = {0, 0, 1, 1}; // bottom row blue, top row red
    std::memcpy(bmp.data() + 62, rows, 4);
    TBitmap loaded;
    loaded.LoadFromStream(bmp.data(), bmp.size());
    ASSERT_TRUE(loaded.HasData());
    EXPECT_EQ(loaded.GetFormat(), 7);
    CBitmap32 fromBmp = CBitmap32::FromTBitmapAlpha(loaded, false, false);
    EXPECT_EQ(fromBmp.Pixel(0, 0), 0xFF0000FFu); // red on top
    EXPECT_EQ(fromBmp.Pixel(1, 1), 0xFFFF0000u); // blue below

    // A wide 24-bit row loads whatever its width, as long as the stream holds it.
    std::vector<uint8_t> wide(54 + 70000 * 3, 7);
    std::memcpy(wide.data(), bmp.data(), 54);
    wide[10] = 54, wide[18] = 0x70, wide[19] = 0x11, wide[20] = 0x01, wide[22] = 1, wide[28] = 24; // 70000 x 1
    loaded.LoadFromStream(wide.data(), wide.size());
    ASSERT_TRUE(loaded.HasData());
    EXPECT_EQ(loaded.GetWidth(), 70000);
    EXPECT_EQ(CBitmap32::FromTBitmap(loaded, false, false).Pixel(69999, 0), 0xFF070707u);

    // A header that claims more rows than the stream holds loads nothing.
    bmp[22] = 200;
    loaded.LoadFromStream(bmp.data(), bmp.size());
    EXPECT_FALSE(loaded.HasData());
    loaded.LoadFromStream(reinterpret_cast<const uint8_t*>("XX"), 2);
    EXPECT_FALSE(loaded.HasData());
}

} // namespace
