// gif_add_surface on a real surface: the pixels read back from the device
// become the frame, offset into the surface, with a missing surface or GIF
// answering -1.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Buffer/Buffer_Manager.h"
#include "engine/Code/Code_Function.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/Support/Support_GIF.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/TextTestSupport.h"

namespace {

using graphicstest::Call;
using graphicstest::CallReal;
using valuetest::Real;

struct GifSurfaces : texttest::TextFrame {
    void SetUp() override {
        TextFrame::SetUp();
        Graphics_SetVersion2Runtime(true);
        if (Builtin_FindByName("gif_open") < 0) Gif_RegisterBuiltins();
    }
    void TearDown() override {
        Gif_CloseAll();
        TextFrame::TearDown();
    }
};

struct Memory {
    const uint8_t* bytes;
    size_t size, at;
};

int ReadMemory(GifFileType* file, GifByteType* out, int count) {
    auto* m = static_cast<Memory*>(file->UserData);
    const size_t n = std::min(static_cast<size_t>(count), m->size - m->at);
    std::memcpy(out, m->bytes + m->at, n);
    m->at += n;
    return static_cast<int>(n);
}

} // namespace

TEST_F(GifSurfaces, TheSurfacePixelsBecomeTheFrame) {
    const double s = CallReal("surface_create", {Real(8), Real(4)});
    Call("surface_set_target", {Real(s)});
    Call("draw_clear", {Real(0x0000FF)}); // red in the low byte
    Call("surface_reset_target", {});
    const double gif = CallReal("gif_open", {Real(10), Real(2), Real(0xFF0000)});
    EXPECT_EQ(CallReal("gif_add_surface", {Real(gif), Real(s), Real(5), Real(4), Real(0), Real(0)}), 0);
    EXPECT_EQ(CallReal("gif_add_surface", {Real(gif), Real(s + 1), Real(5)}), -1);
    EXPECT_EQ(CallReal("gif_add_surface", {Real(gif + 1), Real(s), Real(5)}), -1);
    const int32_t buffer = static_cast<int32_t>(CallReal("gif_save_buffer", {Real(gif)}));
    Buffer_Standard* b = Buffer_Get(buffer);
    ASSERT_NE(b, nullptr);
    Memory m{b->Data(), static_cast<size_t>(b->Size()), 0};
    int error = 0;
    GifFileType* file = DGifOpen(&m, ReadMemory, &error);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(DGifSlurp(file), GIF_OK);
    ASSERT_EQ(file->ImageCount, 1);
    const GifByteType* raster = file->SavedImages[0].RasterBits;
    // Columns 0..3 come from surface columns 4..7 (red); from column 4 on
    // the frame lies beyond the surface and keeps the background (blue, 3).
    EXPECT_EQ(raster[0], Gif_FixedIndex(255, 0, 0));
    EXPECT_EQ(raster[3], Gif_FixedIndex(255, 0, 0));
    EXPECT_EQ(raster[4], 3);
    EXPECT_EQ(raster[10 + 9], 3);
    DGifCloseFile(file, &error);
    Buffer_Delete(buffer);
}

// A frame of more pixels than a GIF image can count is dropped with -1
// before anything is allocated for it, quantised or not; the GIF stays
// open. (A frame the heap cannot give memory for takes the same way, but the
// sanitizer build stops on a failed allocation, so only this case is run.)
TEST_F(GifSurfaces, AFrameTooLargeToHoldIsDroppedWithMinusOne) {
    const double s = CallReal("surface_create", {Real(8), Real(4)});
    const double side = 1 << 21; // side * side pixels: beyond any heap
    const double gif = CallReal("gif_open", {Real(side), Real(side)});
    for (const double quality : {0, 10})
        EXPECT_EQ(CallReal("gif_add_surface", {Real(gif), Real(s), Real(5), Real(0), Real(0), Real(quality)}), -1)
            << quality;
    EXPECT_TRUE(Gif_IsOpen(static_cast<int32_t>(gif)));
    std::vector<uint32_t> pixel(1, 0);
    NeuQuant quant(10);
    EXPECT_FALSE(quant.Init(pixel.data(), 1 << 16, 1 << 16)) << "the quantiser counts in an int as well";
}
