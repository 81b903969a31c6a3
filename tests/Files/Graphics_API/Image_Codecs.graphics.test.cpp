// The image decoders against images the libraries themselves wrote: PNG
// colour types and depths, the texture global scale, GIF transparency and
// colour tables, grey JPEG; a PNG written and read back; and broken files
// of each kind giving an error result instead of ending the process.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Files/Graphics_API/Image_Codecs.h"
#include "support/ImageEncoders.h"

namespace {

using imagetest::EncodeGIF;
using imagetest::EncodeJPEG;
using imagetest::EncodePNG;
using imagetest::GIFSpec;
using imagetest::PNGSpec;

// The decoded pixels of a PNG as bytes (empty on failure).
std::vector<uint8_t> DecodePNG(const std::vector<uint8_t>& file, int32_t* w, int32_t* h, bool scaled = false) {
    // The pixels belong to the decoder until ReadPNG_Cleanup, so they are copied out before it is
    // called. The cleanup also runs after a failed decode.
    const uint8_t* p = ReadPNG_Decode(file.data(), file.size(), w, h, scaled);
    std::vector<uint8_t> out;
    if (p != nullptr) out.assign(p, p + static_cast<size_t>(*w) * *h * 4);
    ReadPNG_Cleanup();
    return out;
}

// The rows are already packed at the given bit depth, and trns holds one alpha value per palette
// entry in the palette case. Left out, palette and trns are empty and the image is not interlaced.
PNGSpec Spec(int32_t w, int32_t h, int type, int depth, std::vector<uint8_t> rows, std::vector<uint8_t> palette = {},
             std::vector<uint8_t> trns = {}, bool interlaced = false) {
    PNGSpec spec;
    spec.width = w, spec.height = h, spec.colourType = type, spec.bitDepth = depth;
    spec.rows = std::move(rows), spec.palette = std::move(palette), spec.trns = std::move(trns);
    spec.interlaced = interlaced;
    return spec;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

TEST(ImageCodecs, PNGColourTypesBecomeEightBitRGBA) {
    struct Case {
        const char* what;
        PNGSpec spec;
        std::vector<uint8_t> expected;
    };
    // Entry 0 is red and entry 1 is blue. The copy below adds alpha 0 and 128 for them, so the two
    // cases differ in nothing but the alpha bytes.
    PNGSpec palette = Spec(2, 1, PNG_COLOR_TYPE_PALETTE, 8, Bytes({0, 1}), Bytes({255, 0, 0, 0, 0, 255}), {});
    PNGSpec paletteTrns = palette;
    paletteTrns.trns = Bytes({0, 128});
    // The 2-bit byte 0xC0 is 11 00 00 00: the first pixel has the highest value, 3, and becomes
    // 255, the second is 0. At 16 bits the high byte is kept, so 0x1234 becomes 0x12 and 0xABCD
    // becomes 0xAB. Colour types without alpha get 255.
    const Case cases[] = {
        {"palette", palette, Bytes({255, 0, 0, 255, 0, 0, 255, 255})},
        {"palette with tRNS", paletteTrns, Bytes({255, 0, 0, 0, 0, 0, 255, 128})},
        {"grey", Spec(2, 1, PNG_COLOR_TYPE_GRAY, 8, Bytes({7, 200})), Bytes({7, 7, 7, 255, 200, 200, 200, 255})},
        {"grey 2-bit", Spec(2, 1, PNG_COLOR_TYPE_GRAY, 2, Bytes({0xC0})), Bytes({255, 255, 255, 255, 0, 0, 0, 255})},
        {"grey with alpha", Spec(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, Bytes({90, 30})), Bytes({90, 90, 90, 30})},
        {"RGB", Spec(1, 1, PNG_COLOR_TYPE_RGB, 8, Bytes({1, 2, 3})), Bytes({1, 2, 3, 255})},
        {"16-bit RGBA",
         Spec(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, Bytes({0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF, 0x80, 0x00})),
         Bytes({0x12, 0xAB, 0xFF, 0x80})},
    };
    for (const Case& c : cases) {
        int32_t w = 0, h = 0;
        EXPECT_EQ(DecodePNG(EncodePNG(c.spec), &w, &h), c.expected) << c.what;
        EXPECT_EQ(w, c.spec.width) << c.what;
        EXPECT_EQ(h, 1) << c.what;
    }
}

TEST(ImageCodecs, InterlacedPNGAndHeaderSize) {
    // Each grey value equals its pixel's position, so a pixel that an interlace pass puts in the
    // wrong place shows up as a wrong number below. Nine pixels at four bytes give the 36 expected
    // bytes.
    PNGSpec spec = Spec(3, 3, PNG_COLOR_TYPE_GRAY, 8, Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8}), {}, {}, true);
    const std::vector<uint8_t> file = EncodePNG(spec);
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> pixels = DecodePNG(file, &w, &h);
    ASSERT_EQ(pixels.size(), 36u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pixels[i * 4], i);
    EXPECT_TRUE(ReadPNG_GetSize(file.data(), file.size(), &w, &h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 3);
}

TEST(ImageCodecs, GlobalScaleHalvesPNGs) {
    struct Case {
        int32_t scale, width, height, expectedWidth, expectedHeight;
    };
    // The scale divides both sides, rounding down: 256 x 64 at 4 gives 64 x 16, and 5 x 5 at 2
    // gives 2 x 2, leaving out the last row and column. 3 x 1 is expected unchanged; half of its
    // height would be 0.
    const Case cases[] = {{4, 256, 64, 64, 16}, {2, 5, 5, 2, 2}, {2, 3, 1, 3, 1}, {1, 8, 8, 8, 8}};
    for (const Case& c : cases) {
        PNGSpec spec = Spec(c.width, c.height, PNG_COLOR_TYPE_RGB_ALPHA, 8, {});
        spec.rows.assign(static_cast<size_t>(c.width) * c.height * 4, 0);
        // The values wrap at 256, but neighbouring pixels still differ, so averaging the wrong
        // ones would be noticed.
        for (size_t i = 0; i < spec.rows.size(); ++i)
            spec.rows[i] = static_cast<uint8_t>(i * 7);
        // The scale is kept between calls and is used by decodes that pass true for scaled. It is
        // set back to 1 after the loop so that later decodes are not shrunk.
        ReadPNG_SetGlobalScale(c.scale);
        int32_t w = 0, h = 0;
        const std::vector<uint8_t> pixels = DecodePNG(EncodePNG(spec), &w, &h, true);
        EXPECT_EQ(w, c.expectedWidth) << c.width;
        EXPECT_EQ(h, c.expectedHeight) << c.width;
        EXPECT_EQ(pixels.size(), static_cast<size_t>(w) * h * 4);
        if (c.width == 5) {
            // Output (1, 0) averages columns 2 and 3 of rows 0 and 1.
            const auto at = [&](int x, int y, int k) { return spec.rows[(y * 5 + x) * 4 + k]; };
            // The output is two pixels wide, so pixel (1, 0) starts at byte 4. For k = 0 the
            // sources are bytes 8, 12, 28 and 32 with values 56, 84, 196 and 224; their sum 560
            // divided by 4 is 140.
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(pixels[4 + k], (at(2, 0, k) + at(3, 0, k) + at(2, 1, k) + at(3, 1, k)) / 4);
        }
    }
    ReadPNG_SetGlobalScale(1);
}

TEST(ImageCodecs, GIFTransparencyColourTablesAndFirstFrame) {
    GIFSpec spec;
    spec.screenWidth = 3, spec.screenHeight = 1, spec.width = 3, spec.height = 1;
    spec.globalPalette = Bytes({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
    spec.indices = Bytes({0, 1, 2});
    // Index 1 becomes the transparent colour: its pixel keeps the palette colour 40, 50, 60 but
    // gets alpha 0.
    spec.transparent = 1;
    // Two frames are written, yet the expected output holds three pixels, those of the first
    // frame.
    spec.frames = 2;
    int32_t w = 0, h = 0;
    std::vector<uint8_t> file = EncodeGIF(spec);
    std::vector<uint8_t> pixels = GIF_Decode(file.data(), file.size(), &w, &h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(pixels, Bytes({10, 20, 30, 255, 40, 50, 60, 0, 70, 80, 90, 255}));

    // A local table wins; a smaller image sits at its offset.
    spec.localPalette = Bytes({1, 2, 3, 4, 5, 6});
    // Turns transparency off. Otherwise index 1, used again here, would come out with alpha 0.
    spec.transparent = -1;
    spec.frames = 1;
    // A two-pixel image at column 1 of a screen four wide: columns 0 and 3 are not covered and
    // stay all zero. Through the local table, index 1 gives 4, 5, 6 and index 0 gives 1, 2, 3.
    spec.screenWidth = 4, spec.left = 1, spec.width = 2;
    spec.indices = Bytes({1, 0});
    file = EncodeGIF(spec);
    pixels = GIF_Decode(file.data(), file.size(), &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(pixels, Bytes({0, 0, 0, 0, 4, 5, 6, 255, 1, 2, 3, 255, 0, 0, 0, 0}));
}

TEST(ImageCodecs, GreyAndColourJPEG) {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> grey(16 * 8, 77);
    std::vector<uint8_t> file = EncodeJPEG(16, 8, 1, grey);
    std::vector<uint8_t> pixels = JPEG_Decode(file.data(), file.size(), &w, &h);
    ASSERT_EQ(w, 16);
    ASSERT_EQ(h, 8);
    // An even grey area is expected back exactly, copied to all three colour channels. The colour
    // image below is allowed to be off by 2, since JPEG's colour conversion and rounding are
    // lossy.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        EXPECT_EQ(pixels[i], 77);
        EXPECT_EQ(pixels[i + 1], 77);
        EXPECT_EQ(pixels[i + 2], 77);
        EXPECT_EQ(pixels[i + 3], 255);
    }
    std::vector<uint8_t> rgb(8 * 8 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3)
        rgb[i] = 200, rgb[i + 1] = 100, rgb[i + 2] = 50;
    file = EncodeJPEG(8, 8, 3, rgb);
    // No format is passed in, so Image_Decode has to recognise the JPEG from its bytes.
    DecodedImage image = Image_Decode(file.data(), file.size());
    ASSERT_TRUE(image.Valid());
    EXPECT_NEAR(image.pixels[0], 200, 2);
    EXPECT_NEAR(image.pixels[1], 100, 2);
    EXPECT_NEAR(image.pixels[2], 50, 2);
    EXPECT_EQ(image.pixels[3], 255);
}

TEST(ImageCodecs, OnePixelPNGWrittenAndReadBack) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kk_png_" + std::to_string(::getpid()));
    // Neither folder exists yet, so the writer has to create both levels.
    const std::string path = (dir / "sub" / "one.png").string();
    const uint8_t pixel[4] = {12, 34, 56, 78};
    ASSERT_TRUE(PNG_WriteFile(path, pixel, 1, 1));
    // No partly written file under the temporary name may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int32_t w = 0, h = 0;
    EXPECT_EQ(DecodePNG(file, &w, &h), Bytes({12, 34, 56, 78}));
    EXPECT_EQ(w, 1);
    std::filesystem::remove_all(dir);
    // Names that leave the save area, and folders that cannot be made.
    EXPECT_FALSE(write_png_file("../escape.png", pixel, 1, 1));
    EXPECT_FALSE(write_png_file("/tmp/absolute.png", pixel, 1, 1));
    EXPECT_FALSE(PNG_WriteFile("/proc/no/such/place.png", pixel, 1, 1));
}

TEST(ImageCodecs, BrokenFilesGiveAnErrorResult) {
    PNGSpec spec = Spec(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, std::vector<uint8_t>(64, 9));
    const std::vector<uint8_t> png = EncodePNG(spec);
    GIFSpec gifSpec;
    gifSpec.globalPalette = Bytes({1, 2, 3, 4, 5, 6});
    gifSpec.indices = Bytes({1});
    const std::vector<uint8_t> gif = EncodeGIF(gifSpec);
    std::vector<uint8_t> samples(16 * 16 * 3, 128);
    const std::vector<uint8_t> jpeg = EncodeJPEG(16, 16, 3, samples);

    // Truncated at several places, and with bytes flipped in the middle.
    for (const std::vector<uint8_t>* file : {&png, &gif, &jpeg}) {
        // Three bytes are less than the 8-byte PNG signature, twelve end inside the first PNG
        // chunk, and half the file cuts into its later part.
        for (size_t keep : {size_t{3}, size_t{12}, file->size() / 2}) {
            std::vector<uint8_t> cut(file->begin(), file->begin() + static_cast<long>(keep));
            int32_t w = 0, h = 0;
            // The address tells which format is being cut, and so which decoder to call. Both
            // sizes start at 0, so the -1 checked below has to come from the decoder.
            if (file == &png) {
                EXPECT_EQ(ReadPNG_Decode(cut.data(), cut.size(), &w, &h, false), nullptr) << keep;
                ReadPNG_Cleanup();
            } else if (file == &gif) {
                EXPECT_TRUE(GIF_Decode(cut.data(), cut.size(), &w, &h).empty()) << keep;
            } else {
                EXPECT_TRUE(JPEG_Decode(cut.data(), cut.size(), &w, &h).empty()) << keep;
            }
            EXPECT_EQ(w, -1);
            EXPECT_EQ(h, -1);
        }
    }
    std::vector<uint8_t> flipped = png;
    // In a PNG the first 16 bytes are the signature and the length and type of the IHDR chunk.
    // Bytes 16 to 28 are its data and 29 starts its checksum, so the width 4 turns into 0x5A5A5A5E
    // and the header no longer holds together.
    for (size_t i = 16; i < 30; ++i)
        flipped[i] ^= 0x5A;
    int32_t w = 0, h = 0;
    EXPECT_EQ(ReadPNG_Decode(flipped.data(), flipped.size(), &w, &h, false), nullptr);
    ReadPNG_Cleanup();
    EXPECT_EQ(ReadPNG_Decode("abc", 3, &w, &h, false), nullptr);
    EXPECT_EQ(w, -1);
    EXPECT_FALSE(ReadPNG_GetSize("abc", 3, &w, &h));
    std::vector<uint8_t> badJpeg = jpeg;
    // The first and last two bytes, the start and end markers of a JPEG, are kept. The data is
    // recognised as a JPEG but has no usable content.
    for (size_t i = 2; i < badJpeg.size() - 2; ++i)
        badJpeg[i] = static_cast<uint8_t>(i * 31);
    EXPECT_TRUE(JPEG_Decode(badJpeg.data(), badJpeg.size(), &w, &h).empty());
    EXPECT_FALSE(Image_Decode("GIF89a", 6).Valid());
}

} // namespace
