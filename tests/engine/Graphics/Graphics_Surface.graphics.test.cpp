// Surfaces: ids and the table, the target stack and its limits, an
// unbalanced reset, what a target keeps from being freed, resizing the
// application surface, read-back outside the surface, loss of every surface
// and the ids after it, and text drawn into a surface, drawn to the screen
// and saved as PNG, as golden pictures, and what surfaces of one channel keep.
#include "engine/Graphics/Graphics_Surface.h"
#include "engine/Graphics/Graphics_Text.h"
#include "engine/Graphics_API/Image_Codecs.h"
#include "engine/Graphics_API/WinMetro/Graphics_BackEndLinks.h"
#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/IO/GameData_Header.h"
#include "support/CaptureConsole.h"
#include "support/ConversionTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "support/TextTestSupport.h"

#include <gtest/gtest.h>

namespace {

using graphicstest::Call;
using graphicstest::CallCatching;
using graphicstest::CallReal;
using valuetest::Real;
using valuetest::Str;

struct Surfaces : texttest::TextFrame {
    // The game's runtime: a surface target views its pixels one to one.
    void SetUp() override {
        TextFrame::SetUp();
        Graphics_SetVersion2Runtime(true);
    }
    kktest::ReleaseConsoleCapture console;
    static int32_t Make(int w, int h) {
        return static_cast<int32_t>(CallReal("surface_create", {Real(w), Real(h)}));
    }
};

TEST_F(Surfaces, IdsGrowAndAreNotReusedAfterAllAreDropped) {
    const int32_t a = Make(4, 3), b = Make(2, 2);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(CallReal("surface_get_width", {Real(a)}), 4.0);
    EXPECT_EQ(CallReal("surface_get_height", {Real(a)}), 3.0);
    EXPECT_EQ(CallReal("surface_get_width", {Real(9)}), -1.0);
    Call("surface_free", {Real(a)});
    EXPECT_EQ(CallReal("surface_exists", {Real(a)}), 0.0);
    EXPECT_EQ(Make(1, 1), 2);
    // A display change or a lost device drops every surface.
    Surface_DropAll();
    EXPECT_EQ(CallReal("surface_exists", {Real(b)}), 0.0);
    EXPECT_EQ(Surface_Application().id, kApplicationSurfaceNone);
    EXPECT_EQ(Make(1, 1), 3);
    // A zero size is a fatal error; a game that goes on after it still
    // asks for the surface, which takes an id and gives -1.
    graphicstest::Outcome zero = CallCatching("surface_create", {Real(0), Real(5)});
    EXPECT_EQ(zero.error, "Can't create a surface with either a width or height of 0");
    ASSERT_EQ(zero.result.Kind(), VALUE_REAL);
    EXPECT_EQ(zero.result.real, -1.0);
    graphicstest::Outcome special = CallCatching("surface_create_special", {Real(5), Real(0), Real(0)});
    EXPECT_EQ(special.error, zero.error);
    EXPECT_EQ(special.result.real, -1.0);
    EXPECT_EQ(Make(1, 1), 6);
    graphicstest::Outcome draw = CallCatching("draw_surface", {Real(b), Real(0), Real(0)});
    EXPECT_EQ(draw.error, "Trying to use non-existing surface.");
}

TEST_F(Surfaces, TheSameSurfaceTwicePushesTwoEntriesAndRestoresTheViewport) {
    const int32_t s = Make(8, 6);
    int before[4];
    GR_GetViewportStored(&before[0], &before[1], &before[2], &before[3]);
    EXPECT_EQ(CallReal("surface_set_target", {Real(s)}), 1.0);
    EXPECT_EQ(CallReal("surface_set_target", {Real(s)}), 1.0);
    EXPECT_EQ(Surface_StackDepth(), 2);
    EXPECT_EQ(CallReal("surface_get_target", {}), s);
    int inside[4];
    GR_GetViewportStored(&inside[0], &inside[1], &inside[2], &inside[3]);
    EXPECT_EQ(inside[2], 8);
    EXPECT_EQ(inside[3], 6);
    EXPECT_EQ(CallReal("surface_reset_target", {}), 1.0);
    EXPECT_EQ(CallReal("surface_get_target", {}), s);
    EXPECT_EQ(CallReal("surface_reset_target", {}), 1.0);
    EXPECT_EQ(CallReal("surface_get_target", {}), -1.0);
    int after[4];
    GR_GetViewportStored(&after[0], &after[1], &after[2], &after[3]);
    EXPECT_EQ(std::vector<int>(after, after + 4), std::vector<int>(before, before + 4));
}

TEST_F(Surfaces, TheStackHoldsSeventeenEntriesAndEightGPULevels) {
    const int32_t s = Make(2, 2);
    for (int i = 0; i < 17; ++i)
        ASSERT_EQ(CallReal("surface_set_target", {Real(s)}), 1.0) << i;
    graphicstest::Outcome full = CallCatching("surface_set_target", {Real(s)});
    EXPECT_EQ(full.error, "Surface stack is full - ensure surface_reset_target() is called for each "
                          "surface_set_target().");
    // A full stack refuses the other slots too.
    const int32_t other = Make(2, 2);
    graphicstest::Outcome slot1 = CallCatching("surface_set_target_ext", {Real(1), Real(other)});
    EXPECT_EQ(slot1.error, full.error);
    EXPECT_EQ(CallReal("surface_get_target_ext", {Real(1)}), -1.0);
    for (int i = 0; i < 17; ++i)
        ASSERT_EQ(CallReal("surface_reset_target", {}), 1.0) << i;
    // Nine different surfaces need nine GPU levels; there are eight.
    std::vector<int32_t> ids;
    for (int i = 0; i < 9; ++i)
        ids.push_back(Make(2, 2));
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(CallReal("surface_set_target", {Real(ids[static_cast<size_t>(i)])}), 1.0) << i;
    graphicstest::Outcome gpu = CallCatching("surface_set_target", {Real(ids[8])});
    EXPECT_EQ(gpu.error, "surface stack is full - ensure surface_reset_target() is called for each "
                         "surface_set_target().");
    while (Surface_StackDepth() > 0)
        Surface_ResetTarget();
}

TEST_F(Surfaces, AnUnbalancedResetIsAnError) {
    graphicstest::Outcome o = CallCatching("surface_reset_target", {});
    EXPECT_EQ(o.error, "Unbalanced surface stack. you are trying to pop a surface that has not been set.");
    EXPECT_EQ(o.result.real, 0.0);
    graphicstest::Outcome missing = CallCatching("surface_set_target", {Real(42)});
    EXPECT_EQ(missing.error, "Trying to set a surface target that does not exist.");
    EXPECT_EQ(Surface_StackDepth(), 0);
}

TEST_F(Surfaces, ATargetCannotBeFreedOrResized) {
    const int32_t s = Make(2, 2);
    Call("surface_set_target", {Real(s)});
    graphicstest::Outcome freed = CallCatching("surface_free", {Real(s)});
    EXPECT_EQ(freed.error, "Surface in use via surface_set_target(). It can not be freed until it has been removed "
                           "from the surface stack.");
    EXPECT_EQ(CallReal("surface_exists", {Real(s)}), 1.0);
    graphicstest::Outcome resized = CallCatching("surface_resize", {Real(s), Real(4), Real(4)});
    EXPECT_EQ(resized.error, "Surface in use via surface_set_target(). It can not be resized until it has been "
                             "removed from the surface stack.");
    Call("surface_reset_target", {});
    EXPECT_EQ(CallReal("surface_resize", {Real(s), Real(4), Real(3)}), 1.0);
    EXPECT_EQ(CallReal("surface_get_width", {Real(s)}), 4.0);
}

TEST_F(Surfaces, ResizingTheApplicationSurfaceOnlyRecordsTheRequest) {
    // The room renderer takes an id and makes its texture under it.
    const int32_t app = Make(1, 1);
    Surface_Application().id = app;
    ASSERT_EQ(Surface_Create(64, 48, app), app);
    graphicstest::Outcome bad = CallCatching("surface_resize", {Real(app), Real(8193), Real(10)});
    EXPECT_EQ(bad.error, "Invalid surface dimensions");
    EXPECT_EQ(CallReal("surface_resize", {Real(app), Real(640), Real(360)}), 1.0);
    EXPECT_TRUE(Surface_Application().resizePending);
    EXPECT_EQ(Surface_Application().requestedWidth, 640);
    EXPECT_EQ(CallReal("surface_get_width", {Real(app)}), 64.0);
    // The application surface is not freed unless forced.
    Call("surface_free", {Real(app)});
    EXPECT_EQ(CallReal("surface_exists", {Real(app)}), 1.0);
}

TEST_F(Surfaces, ReadBackOutsideGivesZerosThereAndPixelValuesPackAlpha) {
    const int32_t s = Make(2, 2);
    Call("surface_set_target", {Real(s)});
    Clear(0xFF0000FFu); // opaque red
    Call("surface_reset_target", {});
    const std::vector<uint8_t> row = Surface_ReadPixels(s, -2, 0, 4, 1);
    EXPECT_EQ(row, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255}));
    // The message is the runner console's.
    EXPECT_TRUE(console.Has("Trying to grab data from outside surface bounds: x = -2, y = 0, w = 4, h = 1\n"))
        << console.text;
    EXPECT_EQ(Printed().find("outside surface bounds"), std::string::npos);
    EXPECT_EQ(CallReal("surface_getpixel", {Real(s), Real(1), Real(1)}), 255.0);
    EXPECT_EQ(CallReal("surface_getpixel_ext", {Real(s), Real(1), Real(1)}), 4278190335.0);
    // A single pixel off the surface reads as 0 without the grab's message.
    console.text.clear();
    EXPECT_EQ(CallReal("surface_getpixel_ext", {Real(s), Real(5), Real(0)}), 0.0);
    EXPECT_FALSE(console.Has("outside surface bounds"));
    // So does a pixel, or a block, at the lowest corner an int holds.
    EXPECT_EQ(CallReal("surface_getpixel", {Real(s), Real(0), Real(-2147483648.0)}), 0.0);
    EXPECT_EQ(Surface_ReadPixels(s, INT32_MIN, 0, 4, 1), std::vector<uint8_t>(16, 0));
}

// The log lines of creating, resizing and freeing go to the runner console
// under the version-2 runtime, unless the runner is quiet (the header's
// debugger-off byte); the older runtime writes none.
TEST_F(Surfaces, LogLinesGoToTheRunnerConsoleUnlessQuiet) {
    const int32_t s = Make(3, 2);
    EXPECT_EQ(CallReal("surface_resize", {Real(s), Real(4), Real(5)}), 1.0);
    Call("surface_free", {Real(s)});
    EXPECT_EQ(console.text, "Create 3x2 surface (id " + std::to_string(s) + ")\nResize surface to 4x5 (id " +
                                std::to_string(s) + ")\nFree surface (id " + std::to_string(s) + ")\n");
    EXPECT_EQ(Printed().find("surface (id"), std::string::npos);
    console.text.clear();
    g_GameHeader.debuggerOff = true;
    Call("surface_free", {Real(Make(3, 2))});
    g_GameHeader.debuggerOff = false;
    Graphics_SetVersion2Runtime(false);
    Call("surface_free", {Real(Make(3, 2))});
    EXPECT_EQ(console.text, "");
}

// The creating names read their arguments first to last: of two that
// hold no number, the error names the earlier.
TEST_F(Surfaces, ArgumentsAreReadFirstToLast) {
    EXPECT_NE(CallCatching("surface_create", {Str("x"), Str("y")}).error.find("surface_create argument 1 "),
              std::string::npos);
    EXPECT_NE(CallCatching("surface_create_special", {Str("x"), Real(2), Str("y")})
                  .error.find("surface_create_special argument 1 "),
              std::string::npos);
}

// The table lists its surfaces as a table of 128 buckets keyed by id & 127
// does: bucket by bucket, each bucket in the order its ids came.
TEST_F(Surfaces, TheTableListsSurfacesBucketByBucket) {
    for (int i = 0; i < 130; ++i)
        ASSERT_EQ(Make(1, 1), i);
    std::vector<int32_t> expected = {0, 128, 1, 129};
    for (int32_t id = 2; id < 128; ++id)
        expected.push_back(id);
    EXPECT_EQ(Surface_Ids(), expected);
}

TEST_F(Surfaces, CopyPutsTheSourcePixelsInPlace) {
    const int32_t dest = Make(4, 2), src = Make(2, 2);
    Call("surface_set_target", {Real(src)});
    Clear(0x80FF0000u); // half-transparent blue
    Call("surface_reset_target", {});
    Call("surface_copy", {Real(dest), Real(2), Real(0), Real(src)});
    EXPECT_EQ(Surface_StackDepth(), 0);
    const std::vector<uint8_t> p = Surface_ReadPixels(dest, 0, 0, 4, 1);
    EXPECT_EQ(p, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 128, 0, 0, 255, 128}));
}

// A copy into the surface that already is the target lands pixel for
// pixel, whatever view the game has set on that surface (here one that
// starts 2 pixels to the right).
TEST_F(Surfaces, ACopyIntoTheCurrentTargetIgnoresTheViewOnIt) {
    const int32_t dest = Make(4, 2), src = Make(2, 2);
    Call("surface_set_target", {Real(src)});
    Clear(0x80FF0000u); // half-transparent blue
    Call("surface_reset_target", {});
    Call("surface_set_target", {Real(dest)});
    const ScriptValue camera = Call("camera_create_view", {Real(2), Real(0), Real(4), Real(2)});
    Call("camera_apply", {camera});
    Call("surface_copy", {Real(dest), Real(2), Real(0), Real(src)});
    Call("surface_reset_target", {});
    Call("camera_destroy", {camera});
    const std::vector<uint8_t> p = Surface_ReadPixels(dest, 0, 0, 4, 1);
    EXPECT_EQ(p, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 128, 0, 0, 255, 128}));
}

// Kinds 1 and 2 make a surface of one float channel: a clear and a drawn
// shape keep their red alone, and drawn elsewhere the surface is red on
// opaque black. Any other kind is a full-colour surface.
TEST_F(Surfaces, SpecialSurfacesOfTheOneChannelKindsKeepRedAlone) {
    using Texel = std::vector<uint8_t>;
    const Texel cleared = {0x10, 0x20, 0x40, 0x80}, drawn = {0xF0, 0xA0, 0x30, 0xFF};
    const Texel clearedRed = {0x10, 0, 0, 0xFF}, drawnRed = {0xF0, 0, 0, 0xFF};
    for (const int kind : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(kind);
        const bool redOnly = kind == 1 || kind == 2;
        const int32_t s = static_cast<int32_t>(CallReal("surface_create_special", {Real(2), Real(2), Real(kind)}));
        const int32_t other = Make(2, 2);
        Call("surface_set_target", {Real(s)});
        Clear(0x80402010u);
        Call("draw_set_colour", {Real(0x30A0F0)});
        Call("draw_rectangle", {Real(0), Real(1), Real(2), Real(2), Real(0)});
        Call("surface_reset_target", {});
        EXPECT_EQ(Surface_ReadPixels(s, 0, 0, 1, 1), redOnly ? clearedRed : cleared);
        EXPECT_EQ(Surface_ReadPixels(s, 0, 1, 1, 1), redOnly ? drawnRed : drawn);
        if (redOnly) {
            Call("surface_set_target", {Real(other)});
            Clear(0);
            Call("draw_surface", {Real(s), Real(0), Real(0)});
            Call("surface_reset_target", {});
            EXPECT_EQ(Surface_ReadPixels(other, 0, 0, 1, 1), clearedRed);
            EXPECT_EQ(Surface_ReadPixels(other, 0, 1, 1, 1), drawnRed);
        }
        Call("surface_free", {Real(s)});
        Call("surface_free", {Real(other)});
    }
}

TEST_F(Surfaces, TextDrawnIntoASurfaceShowsOnScreenAndInItsPNG) {
    texttest::SavePlaces places;
    places.Open();
    const int32_t s = Make(14, 10);
    Call("surface_set_target", {Real(s)});
    Clear(0xFF000000u);
    Call("draw_text", {Real(1), Real(0), Str("Hi")});
    Call("surface_reset_target", {});
    Clear(0);
    Call("draw_surface", {Real(s), Real(3), Real(2)});
    const std::string hi = "..............\n"
                           ".#...#...#....\n"
                           ".#...#........\n"
                           ".#...#..##....\n"
                           ".#####...#....\n"
                           ".#...#...#....\n"
                           ".#...#...#....\n"
                           ".#...#..###...\n"
                           "..............\n"
                           "..............\n";
    EXPECT_EQ(Picture(3, 2, 14, 10), hi);
    EXPECT_EQ(Picture(0, 0, 3, 2), "...\n...\n");
    Call("surface_save", {Real(s), Str("text.png")});
    const std::string png = filestest::ReadAll(places.SavePath("text.png"));
    const DecodedImage image = Image_Decode(png.data(), png.size());
    ASSERT_TRUE(image.Valid());
    ASSERT_EQ(image.width, 14);
    ASSERT_EQ(image.height, 10);
    std::string saved;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 14; ++x) {
            const uint8_t* p = &image.pixels[static_cast<size_t>(y * 14 + x) * 4];
            EXPECT_EQ(p[3], 255);
            saved += p[0] == 0 ? '.' : p[0] == 255 && p[1] == 255 && p[2] == 255 ? '#' : '?';
        }
        saved += '\n';
    }
    EXPECT_EQ(saved, hi);
    // A part that lies wholly off the surface writes nothing.
    Call("surface_save_part", {Real(s), Str("none.png"), Real(20), Real(0), Real(4), Real(4)});
    EXPECT_FALSE(filestest::Exists(places.SavePath("none.png")));
    // So does a part wider or taller than any surface can be.
    Call("surface_save_part", {Real(s), Str("huge.png"), Real(0), Real(0), Real(2147483647), Real(2147483647)});
    Call("surface_save_part", {Real(s), Str("wide.png"), Real(0), Real(0), Real(16385), Real(1)});
    EXPECT_FALSE(filestest::Exists(places.SavePath("huge.png")));
    EXPECT_FALSE(filestest::Exists(places.SavePath("wide.png")));
    places.Close();
}

} // namespace
