// Saving the screen: the whole picture and a part of it as opaque PNG files
// in the save area, the part clipped to the client area, and names that
// would leave the save area refused.
#include "engine/Graphics_API/Image_Codecs.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/TextTestSupport.h"

#include <gtest/gtest.h>

namespace {

using graphicstest::Call;
using graphicstest::CallCatching;
using valuetest::Real;
using valuetest::Str;

// Paints a known picture into the frame, lets the script built-ins save it, and checks the PNG
// files by decoding them again. SetUp brings up the frame, then the save places, then draws, and
// TearDown undoes the first two in reverse order. Each test calls a built-in by its script name;
// Saved turns the file it wrote back into pixels, and At packs one pixel so that it compares
// directly with the colours used for drawing.
struct ScreenSave : texttest::TextFrame {
    texttest::SavePlaces places;
    void SetUp() override {
        TextFrame::SetUp();
        places.Open();
        // Half-transparent grey with an opaque red block at (10, 5)-(20, 9)
        // and a green one at (60, 44)-(64, 48), the bottom right corner.
        Clear(0x40404040u);
        Rect16(10, 5, 20, 9, 0xFF0000FFu);
        Rect16(60, 44, 64, 48, 0xFF00FF00u);
    }
    void TearDown() override {
        places.Close();
        TextFrame::TearDown();
    }
    DecodedImage Saved(const char* name) {
        const std::string png = filestest::ReadAll(places.SavePath(name));
        return Image_Decode(png.data(), png.size());
    }
    // The saved pixel at (x, y) as 0xAABBGGRR.
    static uint32_t At(const DecodedImage& image, int x, int y) {
        // Four bytes a pixel, rows from the top without padding. There is no range check, so x and
        // y must lie inside the image.
        const uint8_t* p = &image.pixels[static_cast<size_t>(y * image.width + x) * 4];
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
};

TEST_F(ScreenSave, TheWholePictureIsSavedOpaqueIntoANewFolder) {
    Call("screen_save", {Str("shots/whole.png")});
    const DecodedImage image = Saved("shots/whole.png");
    ASSERT_TRUE(image.Valid());
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_EQ(At(image, 0, 0), 0xFF404040u);
    EXPECT_EQ(At(image, 10, 5), 0xFF0000FFu);
    EXPECT_EQ(At(image, 19, 8), 0xFF0000FFu);
    // The block's right edge is exclusive: column 19 is the last red one and column 20 is
    // background again.
    EXPECT_EQ(At(image, 20, 8), 0xFF404040u);
    EXPECT_EQ(At(image, 63, 47), 0xFF00FF00u);
    // Byte 3 of each group of four is alpha. The background was drawn with alpha 0x40, so 255
    // throughout shows that saving replaced it.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        ASSERT_EQ(image.pixels[i], 255) << "pixel " << i / 4;
}

TEST_F(ScreenSave, APartIsClippedToTheClientArea) {
    struct Case {
        const char* name;
        int x, y, w, h;
        int width, height; // 0: nothing written
        int redX, redY;    // where the red block's top left lands
    };
    // In "negative.png" columns -2 to 11 keep 0 to 11, so 14 becomes 12, and rows -3 to 6 keep 0
    // to 6, so 10 becomes 7. "gone.png" ends at -5 + 5 = 0 and keeps no column.
    const Case cases[] = {
        {"inside.png", 8, 4, 6, 3, 6, 3, 2, 1},       {"negative.png", -2, -3, 14, 10, 12, 7, 10, 5},
        {"corner.png", 58, 40, 10, 10, 6, 8, -1, -1}, {"outside.png", 64, 0, 4, 4, 0, 0, -1, -1},
        {"gone.png", -5, 0, 5, 4, 0, 0, -1, -1},      {"empty.png", 3, 3, 0, 4, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Call("screen_save_part", {Str(c.name), Real(c.x), Real(c.y), Real(c.w), Real(c.h)});
        if (c.width == 0) {
            EXPECT_FALSE(filestest::Exists(places.SavePath(c.name)));
            continue;
        }
        const DecodedImage image = Saved(c.name);
        ASSERT_TRUE(image.Valid());
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(At(image, 0, 0), 0xFF404040u);
        // A redX of -1 marks a part that does not reach the red block.
        if (c.redX >= 0) {
            EXPECT_EQ(At(image, c.redX, c.redY), 0xFF0000FFu);
        }
    }
    const DecodedImage corner = Saved("corner.png");
    ASSERT_TRUE(corner.Valid());
    // The part starts at (58, 40), so the green block's corner (60, 44) lands on (2, 4).
    EXPECT_EQ(At(corner, 2, 4), 0xFF00FF00u);
    EXPECT_EQ(At(corner, 5, 7), 0xFF00FF00u);
}

TEST_F(ScreenSave, ANameOutsideTheSaveAreaIsRefused) {
    for (const char* name : {"../escape.png", "/tmp/escape.png"}) {
        SCOPED_TRACE(name);
        const graphicstest::Outcome whole = CallCatching("screen_save", {Str(name)});
        EXPECT_NE(whole.error.find("outside the save area"), std::string::npos) << whole.error;
        const graphicstest::Outcome part =
            CallCatching("screen_save_part", {Str(name), Real(0), Real(0), Real(4), Real(4)});
        EXPECT_NE(part.error.find("outside the save area"), std::string::npos) << part.error;
    }
    // The error alone would not show that nothing was written before the refusal.
    EXPECT_FALSE(filestest::Exists(places.SavePath("../escape.png")));
}

} // namespace
