// The GIF writer: the fixed palette, background indices, frames mapped to
// the fixed palette or quantised, offsets into the source, slot reuse, and
// every written file read back by giflib's own reader.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Function.h"
#include "engine/Support/Support_GIF.h"
#include "support/BuiltinTestSupport.h"
#include "support/ConversionTestSupport.h"
#include "support/FilesTestSupport.h"

using builtintest::CallReal;
using valuetest::Real;
using valuetest::Str;

namespace {

struct Memory {
    const std::string* bytes;
    size_t at;
};

int ReadMemory(GifFileType* file, GifByteType* out, int count) {
    auto* m = static_cast<Memory*>(file->UserData);
    const size_t n = std::min(static_cast<size_t>(count), m->bytes->size() - m->at);
    std::memcpy(out, m->bytes->data() + m->at, n);
    m->at += n;
    return static_cast<int>(n);
}

// The file as giflib reads it: each frame's raster, its local palette and
// its extension function codes.
struct ReadFrame {
    std::vector<uint8_t> raster;
    std::vector<GifColorType> palette;
    std::vector<int> extensions;
    int delay = -1;
};
struct ReadGif {
    int width = 0, height = 0, background = -1;
    std::vector<ReadFrame> frames;
};

ReadGif ReadBack(const std::string& bytes) {
    ReadGif out;
    Memory m{&bytes, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&m, ReadMemory, &error);
    EXPECT_NE(file, nullptr) << GifErrorString(error);
    if (file == nullptr) return out;
    EXPECT_EQ(DGifSlurp(file), GIF_OK) << GifErrorString(file->Error);
    out.width = file->SWidth;
    out.height = file->SHeight;
    out.background = file->SBackGroundColor;
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& image = file->SavedImages[i];
        ReadFrame f;
        const size_t count = static_cast<size_t>(image.ImageDesc.Width) * image.ImageDesc.Height;
        f.raster.assign(image.RasterBits, image.RasterBits + count);
        if (image.ImageDesc.ColorMap)
            f.palette.assign(image.ImageDesc.ColorMap->Colors,
                             image.ImageDesc.ColorMap->Colors + image.ImageDesc.ColorMap->ColorCount);
        for (int e = 0; e < image.ExtensionBlockCount; ++e)
            f.extensions.push_back(image.ExtensionBlocks[e].Function);
        GraphicsControlBlock gcb;
        if (DGifSavedExtensionToGCB(file, i, &gcb) == GIF_OK) f.delay = gcb.DelayTime;
        out.frames.push_back(f);
    }
    DGifCloseFile(file, &error);
    return out;
}

std::string BufferBytes(int32_t id) {
    Buffer_Standard* b = Buffer_Get(id);
    if (b == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(b->Data()), static_cast<size_t>(b->Size()));
}

// sw x sh pixels where pixel (col, row) has red = col, green = row, blue 200.
std::vector<uint8_t> Ramp(int32_t sw, int32_t sh) {
    std::vector<uint8_t> p(static_cast<size_t>(sw) * sh * 4);
    for (int32_t row = 0; row < sh; ++row)
        for (int32_t col = 0; col < sw; ++col) {
            uint8_t* q = &p[(static_cast<size_t>(row) * sw + col) * 4];
            q[0] = static_cast<uint8_t>(col * 8);
            q[1] = static_cast<uint8_t>(row * 8);
            q[2] = 200;
            q[3] = 255;
        }
    return p;
}

class GifWriter : public filestest::FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        if (Builtin_FindByName("gif_open") < 0) Gif_RegisterBuiltins();
        if (Builtin_FindByName("buffer_save") < 0) Buffer_RegisterBuiltins();
    }
    void TearDown() override {
        Gif_CloseAll();
        Buffer_FreeAll();
        FilePlaces::TearDown();
    }
};

} // namespace

TEST_F(GifWriter, FixedPaletteEndsAndBackgroundIndices) {
    uint8_t r, g, b;
    Gif_FixedPaletteEntry(0, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{15, 15, 31}));
    Gif_FixedPaletteEntry(255, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{239, 239, 223}));
    const double blue = CallReal("gif_open", {Real(64), Real(64), Real(16711680)});
    const double red = CallReal("gif_open", {Real(64), Real(64), Real(255)});
    EXPECT_EQ(blue, 0);
    EXPECT_EQ(red, 1);
    // giflib's reader wants at least one frame.
    const std::vector<uint8_t> pixel = {0, 0, 0, 255};
    Gif_AddFrame(static_cast<int32_t>(blue), pixel.data(), 1, 1, 0, 0, 0, 0);
    Gif_AddFrame(static_cast<int32_t>(red), pixel.data(), 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(ReadBack(BufferBytes(static_cast<int32_t>(CallReal("gif_save_buffer", {Real(blue)})))).background, 3);
    EXPECT_EQ(ReadBack(BufferBytes(static_cast<int32_t>(CallReal("gif_save_buffer", {Real(red)})))).background, 224);
    // Fewer than two arguments: a non-fatal error and -1.
    const auto outcome = builtintest::CallCatching("gif_open", {Real(64)});
    EXPECT_EQ(outcome.result.real, -1);
    EXPECT_EQ(outcome.error, "gif_open: must specify dimensions for gif");
}

// Width, height and background are read first to last: when none holds a
// number, the error names the first.
TEST_F(GifWriter, OpenReadsItsArgumentsFirstToLast) {
    const std::string error = builtintest::CallCatching("gif_open", {Str("x"), Str("x"), Str("x")}).error;
    EXPECT_NE(error.find("gif_open argument 1 "), std::string::npos) << error;
}

TEST_F(GifWriter, FixedPaletteFramesWithAnOffsetAndTheBackgroundBeyond) {
    const int32_t id = Gif_Open(24, 2, true, 255);
    const std::vector<uint8_t> src = Ramp(30, 2);
    ASSERT_EQ(Gif_AddFrame(id, src.data(), 30, 2, 7, 10, 0, 0), 0);
    ASSERT_EQ(Gif_AddFrame(id, src.data(), 30, 2, 9, 0, 0, 0), 0);
    EXPECT_EQ(Gif_AddFrame(id + 5, src.data(), 30, 2, 9, 0, 0, 0), -1);
    const std::string bytes = BufferBytes(Gif_Finish(id));
    ASSERT_EQ(bytes.substr(0, 6), "GIF89a");
    const ReadGif gif = ReadBack(bytes);
    ASSERT_EQ(gif.frames.size(), 2u);
    EXPECT_EQ(gif.width, 24);
    const ReadFrame& f = gif.frames[0];
    // Frame column 0 is source column 10; columns from 20 on lie beyond the
    // 30-pixel source and keep the background index.
    EXPECT_EQ(f.raster[0], Gif_FixedIndex(80, 0, 200));
    EXPECT_EQ(f.raster[24 + 5], Gif_FixedIndex(15 * 8, 8, 200));
    EXPECT_EQ(f.raster[20], 224);
    EXPECT_EQ(f.raster[24 + 23], 224);
    EXPECT_EQ(gif.frames[1].raster[3], Gif_FixedIndex(24, 0, 200));
    EXPECT_EQ(f.delay, 7);
    EXPECT_EQ(gif.frames[1].delay, 9);
    // The looping block (application and its continuation) and the
    // graphics control block, in that order, before every frame.
    for (const ReadFrame& frame : gif.frames)
        EXPECT_EQ(frame.extensions, (std::vector<int>{APPLICATION_EXT_FUNC_CODE, CONTINUE_EXT_FUNC_CODE,
                                                      GRAPHICS_EXT_FUNC_CODE}));
}

TEST_F(GifWriter, QuantisedFramesMapToTheirOwnPalette) {
    // Quality 3 (sampling 1) and the default: four flat colours map close.
    const int32_t w = 40, h = 40;
    std::vector<uint8_t> src(static_cast<size_t>(w) * h * 4);
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 128, 0}, {10, 20, 250}, {200, 200, 40}};
    for (int32_t i = 0; i < w * h; ++i) {
        const uint8_t* c = colours[(i % w) / 10];
        std::memcpy(&src[static_cast<size_t>(i) * 4], c, 3);
        src[static_cast<size_t>(i) * 4 + 3] = 255;
    }
    for (int32_t quality : {3, 10, 1}) {
        const int32_t id = Gif_Open(w, h, false, 0);
        // With an offset past the source the last columns come from black.
        ASSERT_EQ(Gif_AddFrame(id, src.data(), w, h, 1, 5, 0, quality), 0);
        const ReadGif gif = ReadBack(BufferBytes(Gif_Finish(id)));
        ASSERT_EQ(gif.frames.size(), 1u) << quality;
        const ReadFrame& f = gif.frames[0];
        ASSERT_EQ(f.palette.size(), 256u);
        for (int32_t col : {0, 7, 12, 27, 34}) {
            const uint8_t* want = colours[(col + 5) / 10];
            const GifColorType got = f.palette[f.raster[static_cast<size_t>(col)]];
            EXPECT_NEAR(got.Red, want[0], 12) << quality << " " << col;
            EXPECT_NEAR(got.Green, want[1], 12) << quality << " " << col;
            EXPECT_NEAR(got.Blue, want[2], 12) << quality << " " << col;
        }
        const GifColorType black = f.palette[f.raster[39]];
        EXPECT_LE(black.Red + black.Green + black.Blue, 12) << quality;
    }
}

// 20 x 20 = 400 pixels is below what the quantiser samples: quantising it
// raises "Gif too small", and caught, the frame is quantised all the same;
// 25 x 40 samples only 33 pixels at factor 30 (a schedule of less than one
// cycle) and is quantised without an error.
TEST_F(GifWriter, QuantisingASmallFrameRaisesGifTooSmall) {
    for (auto [width, height, level, error] : {std::tuple{20, 20, 3, "Gif too small"}, std::tuple{25, 40, 1, ""}}) {
        const int32_t w = width, h = height, quality = level;
        const int32_t id = Gif_Open(w, h, false, 0);
        const std::vector<uint8_t> src = Ramp(w, h);
        int32_t added = -1;
        EXPECT_EQ(valuetest::ErrorMessageOf([&] { added = Gif_AddFrame(id, src.data(), w, h, 1, 0, 0, quality); }),
                  error);
        ASSERT_EQ(added, 0);
        const ReadGif gif = ReadBack(BufferBytes(Gif_Finish(id)));
        ASSERT_EQ(gif.frames.size(), 1u);
        const GifColorType c = gif.frames[0].palette[gif.frames[0].raster[static_cast<size_t>(w) + 2]];
        EXPECT_NEAR(c.Red, 16, 20) << w;
        EXPECT_NEAR(c.Green, 8, 20) << w;
        EXPECT_NEAR(c.Blue, 200, 40) << w;
    }
}

TEST_F(GifWriter, IdsAreReusedAfterASaveAndTheFileReadsBack) {
    EXPECT_EQ(CallReal("gif_open", {Real(8), Real(8)}), 0);
    EXPECT_EQ(CallReal("gif_open", {Real(8), Real(8)}), 1);
    const std::vector<uint8_t> src = Ramp(8, 8);
    ASSERT_EQ(Gif_AddFrame(0, src.data(), 8, 8, 4, 0, 0, 0), 0);
    EXPECT_EQ(CallReal("gif_save", {Real(0), Str("clip.gif")}), 0);
    EXPECT_EQ(CallReal("gif_save", {Real(0), Str("clip.gif")}), -1);
    EXPECT_EQ(CallReal("gif_save_buffer", {Real(7)}), -1);
    EXPECT_EQ(CallReal("gif_open", {Real(8), Real(8)}), 0);
    const std::string bytes = filestest::ReadAll(Save("clip.gif"));
    ASSERT_EQ(bytes.substr(0, 6), "GIF89a");
    const ReadGif gif = ReadBack(bytes);
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.frames[0].raster[9], Gif_FixedIndex(8, 8, 200));
    // The missing surface answers -1.
    EXPECT_EQ(CallReal("gif_add_surface", {Real(0), Real(999), Real(1)}), -1);
}
