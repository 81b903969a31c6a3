// The recording file on the real input: keys held and released over N
// frames with "-record" make N records, and "-playback" of them gives the
// same key and mouse states frame by frame while the live keyboard is
// ignored.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/Graphics_API/WinMetro/Graphics_DisplayM.h"
#include "engine/IO/IO_Main.h"
#include "engine/IO/IO_Record.h"
#include "engine/IO/IO_Window.h"
#include "platform/Window.h"
#include "engine/Runner/CommandLineSwitches.h"

namespace {

// Records six frames of posted input to a file, then plays it back and expects the same states in
// each frame. Both runs go through the same start, update and observe steps, and the first run's
// observations are the second's expected values. What is compared is the answers of the input
// queries, not the file's bytes.
struct FrameKeys {
    std::vector<int> down, pressed, released;
    bool mouseDown = false;
    int lastKey = 0;
};

// Keys are walked upwards, so the lists come out sorted and two frames can be compared element by
// element.
FrameKeys Observe() {
    FrameKeys k;
    for (int key = 0; key < 256; ++key) {
        if (IO_KeyDown(key)) k.down.push_back(key);
        if (IO_KeyPressed(key)) k.pressed.push_back(key);
        if (IO_KeyReleased(key)) k.released.push_back(key);
    }
    k.mouseDown = IO_MouseButtonDown(1, 0);
    k.lastKey = IO_GetLastKey();
    return k;
}

// The pointer's position takes no part, only the button's state.
bool operator==(const FrameKeys& a, const FrameKeys& b) {
    return a.down == b.down && a.pressed == b.pressed && a.released == b.released && a.mouseDown == b.mouseDown &&
           a.lastKey == b.lastKey;
}

class RecordedInput : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/kkrecin.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        HostWindow_SetNullFrame(HostWindowFrame{});
        ASSERT_TRUE(Window_Create(640, 480, "record", true));
        Display_SetChangeCountdown(0);
    }
    void TearDown() override {
        Window_Destroy();
        HostWindow_SetNullFrame(HostWindowFrame{});
        Display_SetChangeCountdown(0);
        // Switches, hooks and recorder are global and would carry over into the next test.
        g_CommandLine.record = g_CommandLine.playback = false;
        g_CommandLine.recordPath.clear();
        IO_RecordingHooks() = IORecordingHooks{};
        IO_SetRecordHooks(InputRecordHooks{});
        IO_RecordOpen(false, false, nullptr);
        std::filesystem::remove_all(m_folder);
    }
    // The calls below take no arguments, so mode and path must be in g_CommandLine before them.
    void Start(bool record, bool playback) {
        g_CommandLine.record = record;
        g_CommandLine.playback = playback;
        g_CommandLine.recordPath = m_folder + "/run.rec";
        IO_RecordInstall();
        IO_Init();
    }
    std::string m_folder;
};

} // namespace

TEST_F(RecordedInput, AFramesRecordingPlaysBackTheSameStatesAndIgnoresTheKeyboard) {
    constexpr int kFrames = 6;
    Start(true, false);
    std::vector<FrameKeys> seen;
    for (int n = 0; n < kFrames; ++n) {
        // Frame 0 stays without input. A is held in frames 1 and 2, B from 2 to 4, and the button
        // goes down in 4.
        if (n == 1) IO_PostKeyDown('A', false);
        if (n == 2) IO_PostKeyDown('B', false);
        if (n == 3) IO_PostKeyUp('A');
        if (n == 4) IO_PostMouseDown(1, 5, 6);
        if (n == 5) IO_PostKeyUp('B');
        IO_Update();
        seen.push_back(Observe());
    }
    IO_End();
    EXPECT_EQ(std::filesystem::file_size(m_folder + "/run.rec"), static_cast<uintmax_t>(kFrames * kInputRecordSize));
    // Proves that the input really arrived; otherwise six empty frames would match on playback
    // too.
    ASSERT_EQ(seen[2].down, (std::vector<int>{'A', 'B'}));
    ASSERT_EQ(seen[3].released, (std::vector<int>{'A'}));

    Start(false, true);
    for (int n = 0; n < kFrames; ++n) {
        // Z occurs in no recorded frame, so a single live key getting through would make the
        // comparison fail.
        IO_PostKeyDown('Z', false); // the live keyboard
        IO_Update();
        EXPECT_TRUE(Observe() == seen[n]) << "frame " << n;
    }
    IO_End();
}
