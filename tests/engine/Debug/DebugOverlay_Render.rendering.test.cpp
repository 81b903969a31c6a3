// The debug overlay's picture on the headless device: nothing without its
// flags, the timing strip's tick lines over the bars, the dark banner band,
// the drawing state left as it was, and the whole overlay as a golden
// picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Debug/DebugOverlay_Render.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "engine/Graphics/Graphics_Colour.h"
#include "engine/Graphics/Graphics_TextureDraw.h"
#include "engine/Graphics_API/WinMetro/StateManager.h"
#include "engine/Graphics_API/WinMetro/TexturesM.h"
#include "engine/Graphics_API/WinMetro/VertexBuilderM.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Object/Object_Class.h"
#include "engine/Object/Object_Manager.h"
#include "engine/Option/Option_Main.h"
#include "engine/Runner/Caption.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "engine/Runner/RunnerProcess.h"
#include "engine/Runner/Timing.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Window.h"
#include "engine/Room/Room_Class.h"
#include "support/BackEndTestKit.h"
#include "support/BaselineFile.h"
#include "support/RoomsTestSupport.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

class DebugOverlayPicture : public BackEndFrame {
protected:
    void SetUp() override {
        BackEndFrame::SetUp();
        Clear(0xFFFFFFFFu);
        DebugOverlay_BeginFrame();
        DebugOverlay_BeginTiming(0xFFFF0000u, "Step");
        DebugOverlay_EndTiming();
    }
    void TearDown() override {
        // The drawing state goes back to its defaults for the next test.
        Draw_ResetState();
        BackEndFrame::TearDown();
    }
};

TEST_F(DebugOverlayPicture, DrawsNothingWithoutItsFlags) {
    DebugOverlay_Render(0, 60.0f);
    for (int y : {0, 15, 47})
        for (int x : {0, 32, 63})
            EXPECT_EQ(Pixel(x, y) & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
}

TEST_F(DebugOverlayPicture, TimingStripHasItsTicksAndTheBannerDarkensTheTop) {
    const uint32_t blendBefore = StateManager::GetRenderState(12);
    DebugOverlay_Render(2, 60.0f);
    // Five white ticks from y 8 to 20 at quarters of the width, over the bars.
    for (int x : {0, 16, 32, 48})
        EXPECT_EQ(Pixel(x, 19) & 0xFFFFFFu, 0xFFFFFFu) << x;
    // Below the strip nothing changed.
    EXPECT_EQ(Pixel(40, 30) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(StateManager::GetRenderState(12), blendBefore);

    DebugOverlay_Render(1, 60.0f);
    // The band is 75% black over the top 100 rows (the whole 48 here).
    const uint32_t dark = Pixel(40, 30) & 0xFFu;
    EXPECT_GE(dark, 0x38u);
    EXPECT_LE(dark, 0x42u);
}

// A bar across the first half of the strip: red at (8, 15), a white tick
// at x 16. While the debugger holds the game paused neither the bars nor
// their ticks are drawn; the frame-rate line still is.
TEST_F(DebugOverlayPicture, TheBarsAndTicksWaitWhileTheDebuggerHoldsTheGame) {
    DebugOverlay_Init();
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        Clear(0xFF000000u);
        Timing_SetVirtualClock(true, 0);
        DebugOverlay_BeginFrame();
        DebugOverlay_BeginTiming(0xFFFF0000u, "Step");
        Timing_AdvanceVirtualClock(33333);
        DebugOverlay_EndTiming();
        Timing_SetVirtualClock(false);
        Debug_Link().paused = paused;
        DebugOverlay_Render(2, 60.0f);
        Debug_Link().paused = false;
        EXPECT_EQ(Pixel(8, 15) & 0xFFFFFFu, paused ? 0u : 0x0000FFu) << "the bar, red";
        EXPECT_EQ(Pixel(16, 19) & 0xFFFFFFu, paused ? 0u : 0xFFFFFFu) << "the tick at a quarter";
        bool text = false;
        for (int y = 0; y < 9 && !text; ++y)
            for (int x = 0; x < kWidth && !text; ++x)
                text = (Pixel(x, y) & 0xFFFFFFu) != 0;
        EXPECT_TRUE(text) << "the frame-rate line";
    }
}

TEST_F(DebugOverlayPicture, GlyphRules) {
    DebugOverlay_Init();
    EXPECT_EQ(DebugOverlay_LineHeight(), 12) << "the '@' glyph's height + 2";
    struct Case {
        float x;
        const char* text;
        std::vector<float> quads; // x of each quad drawn
        float end;
    };
    const Case cases[] = {
        {10, "\tA", {64}, 70},          // a tab from x 10 goes to 64
        {70, "\tA", {128}, 134},        // and from 70 to 128
        {0, "A B", {0, 12}, 18},         // a space only advances
        {0, "A\x89" "B", {0, 6}, 12},    // so does code 137 (no glyph: by 0)
        {0, "\x88", {0}, 0},             // 136 is still drawn
    };
    for (const Case& c : cases) {
        float end = -1;
        std::vector<float> xs;
        for (const DebugOverlayQuad& q : DebugOverlay_Layout(c.x, c.text, &end))
            xs.push_back(q.x);
        EXPECT_EQ(xs, c.quads) << c.x << " " << c.text;
        EXPECT_EQ(end, c.end) << c.x << " " << c.text;
    }
}

// The frame-rate line's texture-bind count: the texture layer counts every
// bind and starts again with each frame.
TEST_F(DebugOverlayPicture, TheTextureBindCountFollowsTheTexturesDrawn) {
    std::vector<uint32_t> pixels(4 * 4, 0xFF0000FFu);
    std::vector<GRTexture*> textures;
    for (int i = 0; i < 3; ++i)
        textures.push_back(Texture_CreateFromRGBA(reinterpret_cast<const uint8_t*>(pixels.data()), 4, 4, nullptr));
    auto bindsFor = [&](int n) {
        GR_D3D_ResetTextureStages();
        const int start = Texture_BindCount();
        for (int i = 0; i < n; ++i) {
            const float tl[2] = {0, 0}, tr[2] = {4, 0}, br[2] = {4, 4}, bl[2] = {0, 4};
            Texture_WriteQuad(textures[static_cast<size_t>(i)], tl, tr, br, bl, 0, 0, 1, 1, ~0u, ~0u, ~0u, ~0u);
        }
        VertexBuilder_Flush();
        return Texture_BindCount() - start;
    };
    const int one = bindsFor(1), three = bindsFor(3);
    EXPECT_GE(one, 1);
    EXPECT_EQ(three - one, 2) << "one more bind for each more texture";
    GR_D3D_ResetTextureStages();
    EXPECT_EQ(Texture_BindCount(), 8) << "a frame starts from the eight stages' own binds";
    for (GRTexture* t : textures)
        Texture_Destroy(t);
}

TEST(DebugOverlayClicks, CloseHidesTheBannerAndTheMenuSwitchesToggleTheirBits) {
    DebugOverlay_ResetClicks();
    uint32_t flags = 1 | 2 | 8;
    DebugOverlay_Click(&flags, 20, 15, 640, 360); // "FPS" switch
    EXPECT_EQ(flags, 1u | 8u);
    DebugOverlay_Click(&flags, 20, 35, 640, 360); // "AUDIO" switch
    EXPECT_EQ(flags, 1u | 8u | 16u);
    DebugOverlay_Click(&flags, 640 - 50, 90, 640, 360); // "CLOSE"
    EXPECT_EQ(flags, 16u);
}

TEST(DebugOverlayClicks, TheHiddenSequencesOpenTheMenuAndTheBannerAndAMissStartsOver) {
    DebugOverlay_ResetClicks();
    const int w = 100, h = 100; // one grid cell is 10 x 10 pixels
    auto at = [&](uint32_t* flags, int column, int row) { DebugOverlay_Click(flags, column * 10 + 5, row * 10 + 5, w, h); };
    uint32_t flags = 0;
    const int show[7][2] = {{0, 0}, {9, 0}, {0, 0}, {9, 0}, {0, 9}, {9, 9}, {4, 4}};
    for (int i = 0; i < 6; ++i)
        at(&flags, show[i][0], show[i][1]);
    at(&flags, 2, 7); // a miss
    EXPECT_EQ(flags, 0u);
    for (const auto& c : show)
        at(&flags, c[0], c[1]);
    EXPECT_EQ(flags, 1u);

    DebugOverlay_ResetClicks();
    const int menu[8][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {4, 4}, {0, 0}, {9, 9}, {4, 4}};
    for (const auto& c : menu)
        at(&flags, c[0], c[1]);
    EXPECT_EQ(flags, 1u | 8u);
}

// The release that closes the banner is read on as one of the hidden
// sequences: here it misses the menu's second cell and starts it over.
TEST(DebugOverlayClicks, TheReleaseOnCloseIsAlsoAStepOfTheHiddenSequences) {
    DebugOverlay_ResetClicks();
    auto at = [](uint32_t* flags, int column, int row) { DebugOverlay_Click(flags, column * 10 + 5, row * 10 + 5, 100, 100); };
    uint32_t flags = 1;
    at(&flags, 0, 0);
    DebugOverlay_Click(&flags, 80, 90, 100, 100); // "CLOSE", in cell (8, 9)
    EXPECT_EQ(flags, 0u);
    const int rest[7][2] = {{9, 0}, {9, 9}, {0, 9}, {4, 4}, {0, 0}, {9, 9}, {4, 4}};
    for (const auto& c : rest)
        at(&flags, c[0], c[1]);
    EXPECT_EQ(flags, 0u) << "the menu opened on a sequence that the release on CLOSE broke";
}

// A release is read in the room's size (view 0's port when the room shows
// its views): with a window twice that size the release over the room's
// "CLOSE" (x 240 to 304, y 81 to 95 of a 320 x 180 room) closes the banner
// and the menu, and one over the menu's "FPS" switch (x 11 to 73, y 11 to
// 25 of the port) toggles the strip, not the audio switch under it in
// window pixels.
class DebugOverlayReleases : public BackEndFrame {
protected:
    void SetUp() override {
        frameWidth = 640, frameHeight = 360;
        BackEndFrame::SetUp();
        saved = g_CommandLine.debugOverlayFlags;
        DebugOverlay_ResetClicks();
        room.width = 320;
        room.height = 180;
        Run_SetRoom(&room);
        // The input's first update takes what it finds as its start.
        IO_Update();
    }
    void TearDown() override {
        Run_SetRoom(nullptr);
        IO_Clear();
        g_CommandLine.debugOverlayFlags = saved;
        Draw_ResetState();
        BackEndFrame::TearDown();
    }
    uint32_t ReleaseAt(int x, int y, uint32_t flags) {
        g_CommandLine.debugOverlayFlags = flags;
        IO_PostMouseMove(x, y);
        IO_PostMouseDown(1, x, y);
        IO_PostMouseUp(1, x, y);
        IO_Update();
        DebugOverlay_Draw();
        return g_CommandLine.debugOverlayFlags;
    }
    CRoomData room;
    uint32_t saved = 0;
};

TEST_F(DebugOverlayReleases, AreReadInTheRoomsSizeOrInViewZerosPort) {
    EXPECT_EQ(ReleaseAt(600, 176, 1u | 8u), 0u) << "CLOSE at (300, 88) of the room";
    room.width = room.height = 1000;
    room.views_enabled = true;
    room.views[0].visible = true;
    room.views[0].port_width = 320;
    room.views[0].port_height = 180;
    EXPECT_EQ(ReleaseAt(40, 30, 1u | 8u), 1u | 8u | 2u) << "FPS at (20, 15) of the port";
}

// The whole overlay as a player sees it with the banner, the timing strip
// and the menu on (bits 0, 1 and 3), over a game with a known name and
// version (its option constants') and one object carrying the sprite marker: kept as a golden
// picture beside this file (one letter per colour, the palette first),
// re-recorded only on purpose with KK_RECORD_BASELINE=1.
class DebugOverlayGolden : public BackEndFrame {
protected:
    void SetUp() override {
        frameWidth = 320, frameHeight = 112;
        BackEndFrame::SetUp();
        saved = g_GameHeader;
        g_GameHeader.headerRead = true;
        g_GameHeader.displayName = "Overlay Fixture";
        savedOptions = g_Options;
        g_Options.versionMajor = 2;
        g_Options.versionMinor = 3;
        Object_ResetSpriteMarker();
        roomstest::ObjectSpec marked{.name = "marked", .sprite = static_cast<int32_t>(0x80000000u)};
        const roomstest::ChunkSpan span = roomstest::WriteObjectChunk(writer, {&marked}, 17);
        std::string error;
        ASSERT_TRUE(Objects_LoadChunk(span.payload, span.length, writer.Image(), 17, &error)) << error;
        ASSERT_NE(Object_SpriteMarker(), 0u);
        // No timing bars: their widths would follow the test machine's clock.
        DebugOverlay_BeginFrame();
        DebugOverlay_Init();
        Clear(0xFF000000u);
        // The frame-rate line's counts as at the start of a frame, whatever
        // ran before in this process.
        GR_D3D_ResetTextureStages();
        VertexBuilder_ResetStats();
    }
    void TearDown() override {
        Objects_Free();
        Object_ResetSpriteMarker();
        g_GameHeader = saved;
        g_Options = savedOptions;
        Draw_ResetState();
        BackEndFrame::TearDown();
    }
    // One character per pixel: letters in order of the colours' first
    // appearance, the palette listed above the picture.
    std::string Picture() {
        std::vector<uint32_t> palette;
        std::string rows;
        for (int y = 0; y < frameHeight; ++y) {
            for (int x = 0; x < frameWidth; ++x) {
                const uint32_t p = Pixel(x, y) & 0xFFFFFFu;
                size_t i = 0;
                while (i < palette.size() && palette[i] != p)
                    ++i;
                if (i == palette.size()) palette.push_back(p);
                rows += static_cast<char>(i < 26 ? 'a' + i : '?');
            }
            rows += '\n';
        }
        std::string out = std::to_string(frameWidth) + "x" + std::to_string(frameHeight) + "\n";
        for (size_t i = 0; i < palette.size(); ++i) {
            char line[32];
            // Stored red first: written as RRGGBB.
            const uint32_t p = palette[i];
            std::snprintf(line, sizeof line, "%c %02X%02X%02X\n", static_cast<char>(i < 26 ? 'a' + i : '?'),
                          p & 0xFFu, (p >> 8) & 0xFFu, (p >> 16) & 0xFFu);
            out += line;
        }
        return out + rows;
    }
    GameHeader saved;
    GameOptions savedOptions;
    roomstest::ImageWriter writer;
};

TEST_F(DebugOverlayGolden, BannerStripAndMenuKeepTheirGoldenPicture) {
    DebugOverlay_Render(1u | 2u | 8u, 60.0f);
    ExpectBaselineFile(kkgame::DefaultAssetFolder() + std::string("/../../tests/engine/Debug/overlay_golden.txt"),
                       Picture(), "the frame as letters, one per colour");
}

} // namespace
