// The input recording file: N recorded frames make N records of 5,086
// bytes; playing them back gives the same key states frame by frame and
// ignores the live input; the end of the file and a cut-short last record;
// playback winning over recording.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/IO/IO_Record.h"
#include "support/FilesTestSupport.h"

namespace {

// The live input state that the hooks copy in and out.
InputRecordFrame g_Live;
int g_Applied = 0;

void Capture(InputRecordFrame& frame) {
    frame = g_Live;
}

void Apply(const InputRecordFrame& frame) {
    g_Live = frame;
    ++g_Applied;
}

// Frame n holds key n down, key n + 1 pressed, a typed text and the mouse.
InputRecordFrame FrameNumber(int n) {
    InputRecordFrame f;
    f.keyDown[n] = 1;
    f.keyPressed[n + 1] = 1;
    f.lastKey = n;
    f.lastChar = 'a' + n;
    f.keyboardString[0] = static_cast<uint32_t>('a' + n);
    f.mouseDown[3 * 1 + 1] = 1;
    f.wheelUp[2] = static_cast<uint8_t>(n & 1);
    f.cursorX = 100 + n;
    f.cursorY = -n;
    f.windowMouseX = 10 * n;
    f.windowMouseY = 20 * n;
    return f;
}

bool SameKeys(const InputRecordFrame& a, const InputRecordFrame& b) {
    return std::memcmp(a.keyDown, b.keyDown, 256) == 0 && std::memcmp(a.keyPressed, b.keyPressed, 256) == 0 &&
           a.lastKey == b.lastKey && a.lastChar == b.lastChar && a.keyboardString[0] == b.keyboardString[0] &&
           std::memcmp(a.mouseDown, b.mouseDown, 30) == 0 && a.wheelUp[2] == b.wheelUp[2] &&
           a.cursorX == b.cursorX && a.cursorY == b.cursorY && a.windowMouseX == b.windowMouseX &&
           a.windowMouseY == b.windowMouseY;
}

class InputRecording : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kkrecord.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        IO_SetRecordHooks(InputRecordHooks{Capture, Apply});
        g_Applied = 0;
    }
    void TearDown() override {
        IO_RecordClose();
        IO_RecordOpen(false, false, nullptr);
        IO_SetRecordHooks(InputRecordHooks{});
        std::filesystem::remove_all(m_folder);
    }
    std::string Path() const { return m_folder + "/run.rec"; }
    std::string m_folder;
};

} // namespace

TEST_F(InputRecording, NFramesRecordedAreNRecordsAndPlayBackTheSameKeys) {
    constexpr int kFrames = 7;
    IO_RecordOpen(true, false, Path().c_str());
    ASSERT_TRUE(IO_RecordIsRecording());
    for (int n = 0; n < kFrames; ++n) {
        g_Live = FrameNumber(n);
        EXPECT_FALSE(IO_RecordBeginFrame()) << "recording reads the real devices";
        IO_RecordEndFrame();
        EXPECT_EQ(std::filesystem::file_size(Path()), static_cast<uintmax_t>((n + 1) * kInputRecordSize))
            << "every frame is on the disk when it ends";
    }
    IO_RecordClose();

    IO_RecordOpen(false, true, Path().c_str());
    for (int n = 0; n < kFrames; ++n) {
        g_Live = FrameNumber(40); // what the real keyboard would say
        EXPECT_TRUE(IO_RecordBeginFrame());
        EXPECT_TRUE(SameKeys(g_Live, FrameNumber(n))) << "frame " << n;
    }
    EXPECT_EQ(g_Applied, kFrames);
    // At the end nothing more is read, and the live input stays ignored.
    g_Live = FrameNumber(40);
    EXPECT_TRUE(IO_RecordBeginFrame());
    EXPECT_EQ(g_Applied, kFrames);
}

TEST_F(InputRecording, TheRecordLayoutAndACutShortLastRecord) {
    FILE* f = std::fopen(Path().c_str(), "w+b");
    IO_WriteRecordFrame(f, FrameNumber(3));
    std::fclose(f);
    std::FILE* in = std::fopen(Path().c_str(), "rb");
    std::vector<uint8_t> bytes(kInputRecordSize);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), in), bytes.size());
    std::fclose(in);
    auto int32At = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    };
    EXPECT_EQ(int32At(0), 'a' + 3);
    EXPECT_EQ(int32At(4), 'a' + 3);
    EXPECT_EQ(int32At(4104), 3);
    EXPECT_EQ(bytes[4112 + 3], 1);
    EXPECT_EQ(bytes[4624 + 4], 1);
    EXPECT_EQ(bytes[4960 + 4], 1);
    EXPECT_EQ(bytes[5050 + 2], 1);
    EXPECT_EQ(int32At(5070), 103);
    EXPECT_EQ(int32At(5074), -3);
    EXPECT_EQ(int32At(5078), 30);
    EXPECT_EQ(int32At(5082), 60);

    // Cut inside the key-down table: the fields before it change, the rest stay.
    std::filesystem::resize_file(Path(), 4200);
    in = std::fopen(Path().c_str(), "rb");
    InputRecordFrame frame = FrameNumber(9);
    EXPECT_FALSE(IO_ReadPlaybackFrame(in, frame));
    EXPECT_EQ(frame.lastKey, 3);
    EXPECT_EQ(frame.keyDown[9], 1);
    EXPECT_EQ(frame.keyDown[3], 0);
    EXPECT_EQ(frame.windowMouseX, 90);
    std::fclose(in);
}

TEST_F(InputRecording, PlaybackWinsOverRecordingAndAMissingFileReadsNothing) {
    IO_RecordOpen(true, true, (m_folder + "/none.rec").c_str());
    EXPECT_TRUE(IO_RecordIsPlayback());
    EXPECT_FALSE(IO_RecordIsRecording());
    g_Live = FrameNumber(5);
    EXPECT_TRUE(IO_RecordBeginFrame()) << "the real devices stay ignored";
    IO_RecordEndFrame();
    EXPECT_EQ(g_Applied, 0);
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/none.rec"));
}
