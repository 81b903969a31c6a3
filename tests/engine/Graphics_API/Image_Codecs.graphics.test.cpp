// The image decoders against images the libraries themselves wrote: PNG
// colour types and depths, the texture global scale, GIF transparency and
// colour tables, grey JPEG; a PNG written and read back; the header size
// query against libpng's own header read over damaged headers; and broken
// files of each kind giving an error result instead of ending the process.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Graphics_API/Image_Codecs.h"
#include "support/CaptureConsole.h"
#include "support/ImageEncoders.h"

namespace {

using imagetest::EncodeGIF;
using imagetest::EncodeJPEG;
using imagetest::EncodePNG;
using imagetest::GIFSpec;
using imagetest::PNGSpec;

// The decoded pixels of a PNG as bytes (empty on failure).
std::vector<uint8_t> DecodePNG(const std::vector<uint8_t>& file, int32_t* w, int32_t* h, bool scaled = false) {
    // The pixels are copied out before ReadPNG_Cleanup runs, so the result does not depend on how
    // long the decoder keeps its buffer. The cleanup also follows a failed decode, so each call to
    // this helper pairs one decode with one cleanup.
    const uint8_t* p = ReadPNG_Decode(file.data(), file.size(), w, h, scaled);
    std::vector<uint8_t> out;
    // Four bytes a pixel whatever the file's colour type: a 3 x 3 image gives 36. The cast comes
    // first so that the whole product is worked out in size_t.
    if (p != nullptr) out.assign(p, p + static_cast<size_t>(*w) * *h * 4);
    ReadPNG_Cleanup();
    return out;
}

// The rows are the samples as PNG packs them, top row first and without filter bytes: two 2-bit
// grey pixels are one byte, two palette pixels are two index bytes. An empty palette or trns
// stands for a file without that table.
PNGSpec Spec(int32_t w, int32_t h, int type, int depth, std::vector<uint8_t> rows, std::vector<uint8_t> palette = {},
             std::vector<uint8_t> trns = {}, bool interlaced = false) {
    PNGSpec spec;
    spec.width = w, spec.height = h, spec.colourType = type, spec.bitDepth = depth;
    spec.rows = std::move(rows), spec.palette = std::move(palette), spec.trns = std::move(trns);
    spec.interlaced = interlaced;
    return spec;
}

// Each value is cut to its low eight bits, so callers keep to 0..255.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

// Each case is one row high and small enough to work out by hand. Whatever the file holds, the
// decoder must give red, green, blue and alpha bytes, with 255 as the alpha where the file has
// none.
TEST(ImageCodecs, PNGColourTypesBecomeEightBitRGBA) {
    struct Case {
        const char* what;
        PNGSpec spec;
        std::vector<uint8_t> expected;
    };
    // Entry 0 is red and entry 1 is blue; the row uses them in that order.
    PNGSpec palette = Spec(2, 1, PNG_COLOR_TYPE_PALETTE, 8, Bytes({0, 1}), Bytes({255, 0, 0, 0, 0, 255}), {});
    PNGSpec paletteTrns = palette;
    // tRNS holds one alpha for each palette entry, so red becomes fully transparent and blue gets
    // 128. The colour bytes stay as they were, even under alpha 0.
    paletteTrns.trns = Bytes({0, 128});
    // In the 2-bit case 0xC0 is 11 00 00 00: the first pixel is 3, the largest 2-bit value, and
    // widens to 255, the second is 0, and the last four bits are padding. The 16-bit case keeps
    // the high byte of each sample, so 0x1234 becomes 0x12 and 0x8000 becomes 0x80.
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
    PNGSpec spec = Spec(3, 3, PNG_COLOR_TYPE_GRAY, 8, Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8}), {}, {}, true);
    const std::vector<uint8_t> file = EncodePNG(spec);
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> pixels = DecodePNG(file, &w, &h);
    // This has to stop the test on a failed decode, because the loop below indexes the pixels
    // without a check.
    ASSERT_EQ(pixels.size(), 36u);
    // The grey value of pixel i is i itself, so a pixel that an interlace pass put in the wrong
    // place shows up as a wrong number. Only the red byte is compared.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(pixels[i * 4], i);
    EXPECT_TRUE(ReadPNG_GetSize(file.data(), file.size(), &w, &h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 3);
}

// libpng's answer for the header, read as the decoder reads it (the same
// limits and transformations), as the reference for the size query.
struct LibpngSource {
    // The file is borrowed and must outlive the read. `at` is the next unread byte and never
    // passes the end, since LibpngRead refuses a longer request before it moves on.
    const std::vector<uint8_t>* file;
    size_t at;
};
void LibpngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<LibpngSource*>(png_get_io_ptr(png));
    // Written as a subtraction because `at` is at most the size, so it cannot wrap, whereas adding
    // a huge count to `at` could. png_error does not return, so the copy below never runs past the
    // end of the file.
    if (count > source->file->size() - source->at) png_error(png, "short");
    std::memcpy(out, source->file->data() + source->at, count);
    source->at += count;
}
// libpng requires that an error handler does not return. The jump lands in the setjmp of
// LibpngHeaderRead, which then answers false.
void LibpngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
// Replaces libpng's default handler, which would print each warning to standard error.
void LibpngWarning(png_structp, png_const_charp) {}

// The setjmp has a function to itself: the caller creates and destroys the libpng structures, so
// they are freed whether this returns normally or by a jump. Nothing here has a destructor, which
// a longjmp would skip.
bool LibpngHeaderRead(png_structp png, png_infop info, LibpngSource* source, png_uint_32* w, png_uint_32* h) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    // Set before the header is read, so that png_read_info itself refuses an IHDR with a side over
    // the limit.
    png_set_user_limits(png, kImageMaxSide, kImageMaxSide);
    png_set_read_fn(png, source, LibpngRead);
    // The caller has already checked the signature and the source starts at byte 8; without this
    // libpng would look for the signature in the chunk data.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    png_bytep trans = nullptr;
    int transCount = 0;
    png_color_16p transColour = nullptr;
    // transCount stays 0 for the other colour types and for a palette without tRNS; the choice
    // about the added alpha below relies on that.
    if (type == PNG_COLOR_TYPE_PALETTE) png_get_tRNS(png, info, &trans, &transCount, &transColour);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Grey with alpha and RGBA bring their own alpha, and a palette with tRNS gets one when it is
    // expanded to RGB. The rest need the opaque filler byte to reach four channels.
    if (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_GRAY || (type == PNG_COLOR_TYPE_PALETTE && transCount == 0))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Like the transformations above, this has to be asked for before png_read_update_info, which
    // works out the row layout from them.
    png_set_interlace_handling(png);
    *w = png_get_image_width(png, info);
    *h = png_get_image_height(png, info);
    // Two sides that each pass the limit can still make too large an area. The product is taken in
    // 64 bits so that it cannot wrap to a small number.
    if (*w > static_cast<png_uint_32>(kImageMaxSide) || *h > static_cast<png_uint_32>(kImageMaxSide) ||
        int64_t{*w} * *h > kImageMaxPixels)
        return false;
    // Still under the setjmp above, so an error raised while the transformations are set up counts
    // as a refused header too.
    png_read_update_info(png, info);
    return true;
}

// Gives -1 for both sides on every refusal, which is what the size query is compared with.
bool LibpngHeaderSize(const std::vector<uint8_t>& file, int32_t* w, int32_t* h) {
    *w = *h = -1;
    // The length is tested first because png_sig_cmp reads eight bytes.
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, LibpngError, LibpngWarning);
    png_infop info = png_create_info_struct(png);
    LibpngSource source{&file, 8};
    png_uint_32 width = 0, height = 0;
    // LibpngHeaderRead stores the sizes before it checks them against the limits, so they go to
    // locals first; a refused header then leaves the -1 in the results.
    const bool ok = LibpngHeaderRead(png, info, &source, &width, &height);
    png_destroy_read_struct(&png, &info, nullptr);
    if (ok) *w = static_cast<int32_t>(width), *h = static_cast<int32_t>(height);
    return ok;
}

// PNG lengths are big-endian: 00 00 00 0D is 13. Each byte is widened before its shift so that the
// top one does not land in the sign bit of an int. The four bytes from `at` must lie inside the
// file.
size_t ChunkLength(const std::vector<uint8_t>& file, size_t at) {
    return static_cast<size_t>(file[at]) << 24 | static_cast<size_t>(file[at + 1]) << 16 |
           static_cast<size_t>(file[at + 2]) << 8 | file[at + 3];
}

// Puts the right CRC on the chunk whose length word is at `at`.
void FixChunkCrc(std::vector<uint8_t>& file, size_t at) {
    const size_t length = ChunkLength(file, at);
    // A chunk's CRC covers its type and data but not its length word, hence the start at `at` + 4
    // and the four extra bytes.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), file.data() + at + 4, static_cast<uInt>(length + 4));
    // Stored high byte first, right after the data: the shifts are 24, 16, 8 and 0.
    for (size_t k = 0; k < 4; ++k)
        file[at + 8 + length + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
}

// The size query answers as libpng's header read does for every file it is
// given: each byte before the first IDAT's data changed (with its chunk's
// CRC left wrong, and put right), and the file cut at every length there.
TEST(ImageCodecs, PNGHeaderSizeAgreesWithTheDecoderOnDamagedHeaders) {
    PNGSpec palette = Spec(2, 1, PNG_COLOR_TYPE_PALETTE, 8, Bytes({0, 1}), Bytes({255, 0, 0, 0, 0, 255}), {});
    PNGSpec paletteTrns = palette;
    paletteTrns.trns = Bytes({0, 128});
    // Together these take different ways through the header read: own alpha, palette without and
    // with tRNS, grey below eight bits, and interlaced.
    const std::vector<std::vector<uint8_t>> files = {
        EncodePNG(Spec(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, std::vector<uint8_t>(64, 9))),
        EncodePNG(palette),
        EncodePNG(paletteTrns),
        EncodePNG(Spec(2, 1, PNG_COLOR_TYPE_GRAY, 2, Bytes({0xC0}))),
        EncodePNG(Spec(3, 3, PNG_COLOR_TYPE_GRAY, 8, Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8}), {}, {}, true)),
    };
    kktest::ReleaseConsoleCapture quiet; // a refused header tells why, thousands of times
    int checked = 0, accepted = 0;
    const auto agree = [&](const std::vector<uint8_t>& file, const std::string& what) {
        // All four start at 0, so the -1 pair of a refusal has to be written by the functions
        // themselves.
        int32_t w = 0, h = 0, rw = 0, rh = 0;
        const bool ours = ReadPNG_GetSize(file.data(), file.size(), &w, &h);
        const bool reference = LibpngHeaderSize(file, &rw, &rh);
        ++checked;
        accepted += reference;
        EXPECT_EQ(ours, reference) << what;
        EXPECT_EQ(w, rw) << what;
        EXPECT_EQ(h, rh) << what;
    };
    for (size_t f = 0; f < files.size(); ++f) {
        const std::vector<uint8_t>& file = files[f];
        // The chunks before the first IDAT.
        std::vector<size_t> chunks;
        // The first chunk follows the eight signature bytes.
        size_t idat = 8;
        // A chunk takes 12 bytes besides its data: length, type and CRC. IHDR has 13 data bytes,
        // so the chunk after it starts at 8 + 12 + 13 = 33.
        while (idat + 8 <= file.size() && std::memcmp(file.data() + idat + 4, "IDAT", 4) != 0) {
            chunks.push_back(idat);
            idat += 12 + ChunkLength(file, idat);
        }
        // Makes sure that the walk ended on an IDAT with something after its type, not at the end
        // of the file; the loops below index every byte up to there.
        ASSERT_LT(idat + 8, file.size());
        const std::string name = "file " + std::to_string(f);
        agree(file, name);
        // The cuts run from an empty file to one that lacks only the last letter of the IDAT type,
        // so none of them holds a complete header.
        for (size_t keep = 0; keep < idat + 8; ++keep)
            agree(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<long>(keep)),
                  name + " cut at " + std::to_string(keep));
        for (size_t i = 0; i < idat + 8; ++i) {
            // XOR with a nonzero value always changes the byte: here by a single low, middle or
            // high bit, or by all eight at once.
            for (uint8_t flip : {0x01, 0x02, 0x10, 0x80, 0xFF}) {
                std::vector<uint8_t> damaged = file;
                damaged[i] ^= flip;
                const std::string what = name + " byte " + std::to_string(i) + " ^ " + std::to_string(flip);
                agree(damaged, what);
                // A changed type or data byte of a chunk, its CRC right again.
                for (size_t at : chunks)
                    if (i >= at + 4 && i < at + 8 + ChunkLength(file, at)) {
                        // The damaged byte is in the chunk's type or data, so its length word is
                        // still true and the CRC lands in the right place. Without this step the
                        // CRC check would hide how the changed values themselves are judged.
                        FixChunkCrc(damaged, at);
                        agree(damaged, what + " with its CRC put right");
                    }
            }
        }
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(accepted, 50);
    // The refused files are the rest of those checked.
    EXPECT_GT(checked - accepted, 500);
}

TEST(ImageCodecs, GlobalScaleHalvesPNGs) {
    struct Case {
        int32_t scale, width, height, expectedWidth, expectedHeight;
    };
    // An odd side rounds down, 5 / 2 = 2. The 3 x 1 image is expected back at its own size
    // although the scale is 2, and a scale of 1 changes nothing.
    const Case cases[] = {{4, 256, 64, 64, 16}, {2, 5, 5, 2, 2}, {2, 3, 1, 3, 1}, {1, 8, 8, 8, 8}};
    for (const Case& c : cases) {
        PNGSpec spec = Spec(c.width, c.height, PNG_COLOR_TYPE_RGB_ALPHA, 8, {});
        spec.rows.assign(static_cast<size_t>(c.width) * c.height * 4, 0);
        // The values wrap at 256 and differ from byte to byte, so an average taken over the wrong
        // pixels does not pass as the right one.
        for (size_t i = 0; i < spec.rows.size(); ++i)
            spec.rows[i] = static_cast<uint8_t>(i * 7);
        // The scale is shared state that outlasts the call, so each case sets its own and the test
        // puts 1 back at the end.
        ReadPNG_SetGlobalScale(c.scale);
        int32_t w = 0, h = 0;
        const std::vector<uint8_t> pixels = DecodePNG(EncodePNG(spec), &w, &h, true);
        EXPECT_EQ(w, c.expectedWidth) << c.width;
        EXPECT_EQ(h, c.expectedHeight) << c.width;
        EXPECT_EQ(pixels.size(), static_cast<size_t>(w) * h * 4);
        // With scale 2, output column 1 covers input columns 2 and 3, and its bytes start at 4.
        // For red the four samples are 56, 84, 196 and 224; their sum is 560, taken in int, and a
        // quarter of it is 140. Alpha is averaged like the colours.
        if (c.width == 5) {
            // Output (1, 0) averages columns 2 and 3 of rows 0 and 1.
            const auto at = [&](int x, int y, int k) { return spec.rows[(y * 5 + x) * 4 + k]; };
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
    spec.transparent = 1;
    spec.frames = 2;
    int32_t w = 0, h = 0;
    std::vector<uint8_t> file = EncodeGIF(spec);
    std::vector<uint8_t> pixels = GIF_Decode(file.data(), file.size(), &w, &h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 1);
    // Index 1 is the transparent one: it keeps its colour 40, 50, 60 and gets alpha 0. Two frames
    // were written, but three pixels come back, those of the first.
    EXPECT_EQ(pixels, Bytes({10, 20, 30, 255, 40, 50, 60, 0, 70, 80, 90, 255}));
    // The whole file is read: without its trailer, or cut inside the second
    // frame, it fails though the first frame is whole.
    for (size_t cut : {size_t{1}, size_t{5}}) {
        const std::vector<uint8_t> shorter(file.begin(), file.end() - static_cast<long>(cut));
        EXPECT_TRUE(GIF_Decode(shorter.data(), shorter.size(), &w, &h).empty()) << cut;
        EXPECT_EQ(w, -1) << cut;
    }

    // A local table wins; a smaller image sits at its offset.
    spec.localPalette = Bytes({1, 2, 3, 4, 5, 6});
    spec.transparent = -1;
    spec.frames = 1;
    // The image is two pixels wide and sits at column 1 of a screen four wide.
    spec.screenWidth = 4, spec.left = 1, spec.width = 2;
    spec.indices = Bytes({1, 0});
    file = EncodeGIF(spec);
    pixels = GIF_Decode(file.data(), file.size(), &w, &h);
    EXPECT_EQ(w, 4);
    // Columns 0 and 3 are outside the image and stay all zero. Index 1 gives 4, 5, 6 from the
    // local table; the global table is still in the file and would have given 40, 50, 60.
    EXPECT_EQ(pixels, Bytes({0, 0, 0, 0, 4, 5, 6, 255, 1, 2, 3, 255, 0, 0, 0, 0}));
}

TEST(ImageCodecs, GreyAndColourJPEG) {
    int32_t w = 0, h = 0;
    // A flat image, so that the lossy coding is expected to give the value back exactly.
    std::vector<uint8_t> grey(16 * 8, 77);
    std::vector<uint8_t> file = EncodeJPEG(16, 8, 1, grey);
    std::vector<uint8_t> pixels = JPEG_Decode(file.data(), file.size(), &w, &h);
    ASSERT_EQ(w, 16);
    ASSERT_EQ(h, 8);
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
    // Image_Decode is not told the format, so it has to find it from the bytes.
    DecodedImage image = Image_Decode(file.data(), file.size());
    ASSERT_TRUE(image.Valid());
    // Colour goes through JPEG's own colour space and is rounded on the way, so it may be off by
    // 2. The alpha is not in the file and must be exactly 255.
    EXPECT_NEAR(image.pixels[0], 200, 2);
    EXPECT_NEAR(image.pixels[1], 100, 2);
    EXPECT_NEAR(image.pixels[2], 50, 2);
    EXPECT_EQ(image.pixels[3], 255);
}

TEST(ImageCodecs, OnePixelPNGWrittenAndReadBack) {
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kk_png_" + std::to_string(::getpid()));
    // Neither folder exists yet, so the write has to make both.
    const std::string path = (dir / "sub" / "one.png").string();
    const uint8_t pixel[4] = {12, 34, 56, 78};
    ASSERT_TRUE(PNG_WriteFile(path, pixel, 1, 1));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int32_t w = 0, h = 0;
    EXPECT_EQ(DecodePNG(file, &w, &h), Bytes({12, 34, 56, 78}));
    EXPECT_EQ(w, 1);
    // Removed here so that the check after the refused write below cannot find this first file.
    std::filesystem::remove_all(dir);
    // Names that leave the save area, and folders that cannot be made.
    EXPECT_FALSE(write_png_file("../escape.png", pixel, 1, 1));
    EXPECT_FALSE(write_png_file("/tmp/absolute.png", pixel, 1, 1));
    EXPECT_FALSE(PNG_WriteFile("/proc/no/such/place.png", pixel, 1, 1));
    // An image of no width is refused by its header, which says so.
    kktest::ReleaseConsoleCapture console;
    // The null pixel pointer is acceptable only because the header is refused before any row is
    // read.
    EXPECT_FALSE(PNG_WriteFile(path, nullptr, 0, 1));
    EXPECT_EQ(console.text, "[write_png_file] Error during writing header\n");
    EXPECT_FALSE(std::filesystem::exists(path));
    // The refused write may have made the folders again; remove_all does not mind if there are
    // none.
    std::filesystem::remove_all(dir);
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
        // Three bytes end inside the signature of a PNG, and twelve end right after its first
        // length word.
        for (size_t keep : {size_t{3}, size_t{12}, file->size() / 2}) {
            std::vector<uint8_t> cut(file->begin(), file->begin() + static_cast<long>(keep));
            int32_t w = 0, h = 0;
            // Compares addresses, not contents, to pick the decoder for the file.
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
    // What is not a PNG, or is a damaged one, is told on the runner console
    // by the decode and the size query alike, in the decoder's words, each
    // a line of its own; the libraries' own messages go to standard error.
    kktest::ReleaseConsoleCapture console;
    std::vector<uint8_t> flipped = png;
    // Bytes 16 to 28 are the whole data of IHDR, from the width to the interlace method, and 29 is
    // the first byte of its CRC. The signature and chunk type stay whole, so the file still passes
    // as a PNG.
    for (size_t i = 16; i < 30; ++i)
        flipped[i] ^= 0x5A;
    int32_t w = 0, h = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadPNG_Decode(flipped.data(), flipped.size(), &w, &h, false), nullptr);
    ReadPNG_Cleanup();
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // the prefix.
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("libpng error: ", 0), 0u);
    EXPECT_EQ(console.text, "ReadPNG :: a PNG error occured\n");
    // The capture keeps adding to the same text, so it is emptied before each new check.
    console.text.clear();
    EXPECT_EQ(ReadPNG_Decode("abc", 3, &w, &h, false), nullptr);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(console.text, "Not a PNG\nReadPNG :: a PNG error occured\n");
    console.text.clear();
    EXPECT_FALSE(ReadPNG_GetSize("abc", 3, &w, &h));
    EXPECT_EQ(console.text, "Not a PNG\nReadPNG :: a PNG error occured\n");
    console.text.clear();
    // Twenty bytes end after the width. The signature is good, so only the general line is
    // expected, without "Not a PNG".
    const std::vector<uint8_t> header(png.begin(), png.begin() + 20);
    EXPECT_FALSE(ReadPNG_GetSize(header.data(), header.size(), &w, &h));
    EXPECT_EQ(console.text, "ReadPNG :: a PNG error occured\n");
    console.text.clear();
    // A fatal JPEG error tells the library's message on standard error, as
    // its standard error manager does, and the decode fails.
    std::vector<uint8_t> badJpeg = jpeg;
    // The first two and last two bytes, the start and end markers, are kept; everything between
    // them is overwritten.
    for (size_t i = 2; i < badJpeg.size() - 2; ++i)
        badJpeg[i] = static_cast<uint8_t>(i * 31);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(JPEG_Decode(badJpeg.data(), badJpeg.size(), &w, &h).empty());
    const std::string jpegMessage = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(!jpegMessage.empty() && jpegMessage.back() == '\n') << jpegMessage;
    EXPECT_EQ(console.text, "");
    // The signature alone names the format but has no screen size after it, so the result must be
    // invalid.
    EXPECT_FALSE(Image_Decode("GIF89a", 6).Valid());
}

} // namespace
