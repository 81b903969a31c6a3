// Saving the screen as a PNG: the image reads back pixel for pixel, the
// file appears only when complete, the snapshot covers the window's client
// area, and names that are empty or leave the save area write nothing.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Game.h"
#include "engine/Graphics_API/WinMetro/Graphics_FunctionsM.h"
#include "engine/IO/IO_Window.h"
#include "support/BackEndTestKit.h"
#include "support/CaptureConsole.h"
#include "support/TextTestSupport.h"

namespace {

namespace fs = std::filesystem;

class ScreenSave : public ::testing::Test {
protected:
    void SetUp() override {
        Error_Reset();
        Error_Switches().headless = true;
        Error_Hooks().console = &silent;
        folder =
            fs::temp_directory_path() /
            ("kk_screen_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        Error_Reset();
        Error_Hooks() = ErrorHooks{};
        Error_Switches() = ErrorSwitches{};
    }
    DummyConsole silent;
    fs::path folder;
};

// Reads an RGBA PNG back as 32-bit pixels with red in the low byte.
bool ReadPng(const fs::path& path, int& width, int& height, std::vector<uint32_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    image.format = PNG_FORMAT_RGBA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

TEST_F(ScreenSave, ThePngReadsBackPixelForPixelAndLeavesNoTemporaryFile) {
    GRScreenGrab grab;
    grab.width = 3;
    grab.height = 2;
    grab.pixels = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80123456u, 0x00000000u, 0xFFFFFFFFu};
    const fs::path target = folder / "shots" / "one.png";
    ASSERT_TRUE(Screen_WritePng(target.string(), grab));
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(ReadPng(target, width, height, pixels));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(pixels, grab.pixels);
    EXPECT_FALSE(fs::exists(folder / "shots" / "one.png.part"));
}

TEST_F(ScreenSave, AGrabWhosePixelsDoNotFillItsSizeWritesNothing) {
    GRScreenGrab grab;
    grab.width = 4;
    grab.height = 4;
    grab.pixels.assign(3, 0xFFFFFFFFu);
    const fs::path target = folder / "short.png";
    EXPECT_FALSE(Screen_WritePng(target.string(), grab));
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ScreenSave, EmptyNamesAreReportedAndNamesLeavingTheSaveAreaRefused) {
    EXPECT_FALSE(Screen_SaveToFile(""));
    EXPECT_NE(std::string(Error_Last()).find("Trying to save screen to empty image file name."),
              std::string::npos);
    EXPECT_FALSE(Screen_SaveToFile(nullptr));
    for (const char* name :
         {"../escape.png", "a/../../b.png", "/tmp/abs.png", "\\\\share\\x.png", "C:x.png"}) {
        Error_Reset();
        Error_Switches().headless = true;
        EXPECT_FALSE(Screen_SaveToFile(name)) << name;
        EXPECT_NE(std::string(Error_Last()).find("outside the save area"), std::string::npos) << name;
    }
}

// The snapshot reads the back buffer from its origin over the window's
// client size: neither a smaller view (or GUI area) that drew last nor one
// reaching past the back buffer changes the image.
TEST_F(ScreenSave, TheSnapshotIsTheClientAreaWhateverRectangleTheViewsDrewInto) {
    texttest::SavePlaces places;
    places.Open();
    kktest::ReleaseConsoleCapture windowLines;
    ASSERT_TRUE(backendtest::StartFrame(64, 48));
    ASSERT_TRUE(Window_Create(64, 48, "snapshot", true));
    backendtest::ClearFrame(0xFF102030u);
    for (const float viewWidth : {32.0f, 128.0f}) {
        SCOPED_TRACE(viewWidth);
        GR_SetViewArea(0, 0, viewWidth, viewWidth * 0.75f, 0);
        ASSERT_TRUE(Screen_SaveToFile("snap.png"));
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(ReadPng(places.SavePath("snap.png"), width, height, pixels));
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 48);
        EXPECT_EQ(pixels, std::vector<uint32_t>(64 * 48, 0xFF102030u));
    }
    Window_Destroy();
    backendtest::EndFrame();
    places.Close();
}

} // namespace
