// The profiler's marker tree, frame accounting, per-frame records, pausing
// and the dump file.
#include "engine/Base/Console.h"
#include "engine/Debug/Profiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Packs a node key with the kind in the top four bits and the id below it: Key(6, 4) is 0x60000004
// and Key(1, 5) is 0x10000005. An id must stay under 1 << 28, or it would run into the kind.
uint32_t Key(int kind, int id) {
    return (uint32_t(kind) << 28) | uint32_t(id);
}

// Knows one index only; any other gives nullptr, which is how a test gets an entry without a name.
const char* CodeName(int index) {
    return index == 5 ? "vsl_Object_oPlayer_Step_0" : nullptr;
}
const char* BuiltinName(int index) {
    return index == 3 ? "instance_create_depth" : nullptr;
}

// The profiler's state is static and outlives a test, so the fixture sets its inputs before each
// test and shuts it down after.
class ProfilerTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from sharing one dump file.
        std::string base = testing::TempDir() + "profile_" + std::to_string(getpid());
        m_dump = base + ".txt";
        // A dump left by an earlier run would make the check that no file was written fail.
        std::remove(m_dump.c_str());
        Profiler::SetNameSources({BuiltinName, CodeName});
        Profiler::SetGameFilePath("/games/demo/data.win");
        // TearDown does not reset the save folder, so the folder one test sets is cleared here for
        // the next.
        Profiler::SetSaveFolder(nullptr);
    }
    void TearDown() override {
        Profiler::Shutdown();
        Profiler::SetNameSources({});
        std::remove(m_dump.c_str());
    }
    static bool Exists(const std::string& path) { return std::ifstream(path).good(); }
    // Blank lines are kept, so an index here is the line's place in the dump. A file that can't be
    // opened gives an empty vector, hence the size checks before indexing.
    static std::vector<std::string> Lines(const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Profiling attached to the debugger in the version-1 runtime: records kept.
    static void StartForDebugger() {
        // With no dump file, Start alone leaves the profiler inactive; SetEnabled is what lets the
        // next BeginFrame activate it.
        Profiler::Start(nullptr, 0);
        Profiler::SetEnabled(true);
    }
    std::string m_dump;
};

TEST_F(ProfilerTest, SameMarkerTwiceInsideAnotherIsOneNode) {
    StartForDebugger();
    Profiler::BeginFrame();
    ASSERT_TRUE(Profiler::IsActive());
    Profiler::Push(Profiler::kRunner, Profiler::HandleStep);
    for (int i = 0; i < 2; ++i) {
        Profiler::Push(Profiler::kCodeEntry, 5);
        Profiler::Pop();
    }
    Profiler::Pop();
    Profiler::EndFrame();

    // Three pushes and the root would make four nodes if the repeated marker were not folded into
    // one with two calls.
    ASSERT_EQ(Profiler::NodeCount(), 3);
    Profiler::Node root = Profiler::GetNode(0), outer = Profiler::GetNode(1), inner = Profiler::GetNode(2);
    EXPECT_EQ(root.key, 0u);
    EXPECT_EQ(root.firstChild, 1);
    EXPECT_EQ(outer.key, Key(6, 4));
    EXPECT_EQ(outer.calls, 1);
    EXPECT_EQ(outer.firstChild, 2);
    EXPECT_EQ(inner.key, Key(1, 5));
    EXPECT_EQ(inner.calls, 2);
    EXPECT_EQ(inner.nextSibling, -1);
    // Less or equal, because the clock may be too coarse to tell the two spans apart.
    EXPECT_LE(inner.totalTime, outer.totalTime);
    EXPECT_EQ(Profiler::FrameCount(), 1);
    EXPECT_EQ(Profiler::MarkerDepth(), 0);
}

TEST_F(ProfilerTest, FrameRecordsDescribeTheTree) {
    StartForDebugger();
    Profiler::BeginFrame();
    Profiler::BeginStep();
    Profiler::Push(Profiler::kBuiltin, 3);
    Profiler::Pop();
    Profiler::Push(Profiler::kCodeEntry, 5);
    Profiler::Pop();
    Profiler::EndStep();
    Profiler::EndFrame();

    int count = 0;
    const uint32_t* r = Profiler::FrameRecords(&count);
    // Three header words, then three words for each of the four nodes: 15 in all.
    ASSERT_EQ(count, 3 + 4 * 3);
    EXPECT_EQ(r[2], 4u); // node count
    // Records write keys in decimal, unlike the packed node key: kind * 100000 + id, so code entry
    // 5 (kind 1) is 100005 and builtin 3 (kind 0) is 3.
    const uint32_t keys[] = {0, 600021, 3, 100005};
    // The low half is the first child and the high half the next sibling, with 0xFFFF for none.
    // Node 2 has no child and sibling 3, giving 0x0003FFFF.
    const uint32_t links[] = {0xFFFF0001u, 0xFFFF0002u, 0x0003FFFFu, 0xFFFFFFFFu};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(r[3 + 3 * n], keys[n]) << n;
        EXPECT_EQ(r[5 + 3 * n], links[n]) << n;
    }
    EXPECT_EQ(Profiler::GetNode(1).calls, 1);
    // Recording the frame clears its time, while the call count above keeps running.
    EXPECT_EQ(Profiler::GetNode(1).frameTime, 0u) << "reset once recorded";
}

TEST_F(ProfilerTest, PausingMidFrameStopsAtOnce) {
    StartForDebugger();
    Profiler::BeginFrame();
    Profiler::Push(Profiler::kRunner, Profiler::DrawRoom);
    // The DrawRoom marker is still open here and is never popped; the next active frame must not
    // inherit it.
    Profiler::SetDebugPaused(true);
    EXPECT_FALSE(Profiler::IsActive());
    Profiler::Push(Profiler::kCodeEntry, 9);
    Profiler::Pop();
    Profiler::EndFrame();
    // Root and DrawRoom only: the push made while paused left no node, and the interrupted frame
    // is not counted.
    EXPECT_EQ(Profiler::NodeCount(), 2);
    EXPECT_EQ(Profiler::FrameCount(), 0);

    Profiler::BeginFrame();
    EXPECT_FALSE(Profiler::IsActive()) << "still paused";
    Profiler::SetDebugPaused(false);
    Profiler::BeginFrame();
    EXPECT_TRUE(Profiler::IsActive());
    EXPECT_EQ(Profiler::MarkerDepth(), 0) << "a new frame starts with an empty marker stack";
    Profiler::EndFrame();
    EXPECT_EQ(Profiler::FrameCount(), 1);

    Profiler::SetEnabled(false);
    EXPECT_FALSE(Profiler::IsActive());
    Profiler::Pop(); // nothing open: must not disturb anything
}

TEST_F(ProfilerTest, NotEnabledMeansNotActive) {
    Profiler::Start(nullptr, 0);
    Profiler::BeginFrame();
    EXPECT_FALSE(Profiler::IsActive());
    Profiler::EndFrame();
    EXPECT_EQ(Profiler::FrameCount(), 0);
}

TEST_F(ProfilerTest, IntervalZeroNeverDumps) {
    Profiler::Start(m_dump.c_str(), 0);
    for (int i = 0; i < 3; ++i) {
        Profiler::BeginFrame();
        EXPECT_TRUE(Profiler::IsActive()) << "a dump file enables the profiler";
        Profiler::EndFrame();
    }
    Profiler::DumpIfDue();
    EXPECT_FALSE(Exists(m_dump));
    int count = 0;
    Profiler::FrameRecords(&count);
    EXPECT_EQ(count, 0) << "dump mode keeps no per-frame records";
}

TEST_F(ProfilerTest, DumpMergesAndNamesEntries) {
    Profiler::Start(m_dump.c_str(), 60);
    for (int frame = 0; frame < 2; ++frame) {
        Profiler::BeginFrame();
        Profiler::BeginStep();
        Profiler::Push(Profiler::kCodeEntry, 5); // under the step
        Profiler::Pop();
        Profiler::EndStep();
        // In the tree this is a separate node from the one under the step; the dump adds them up
        // by entry.
        Profiler::Push(Profiler::kCodeEntry, 5); // and again at the top: merged with the one above
        Profiler::Pop();
        Profiler::Push(Profiler::kBuiltin, 3);
        Profiler::Pop();
        Profiler::Push(Profiler::kBuiltin, 77); // no name known
        Profiler::Pop();
        Profiler::EndFrame();
    }
    testing::internal::CaptureStdout();
    // The first call writes at once, after just two frames, although the interval is 60.
    Profiler::DumpIfDue();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Dumping profile data to " + m_dump + "\n");

    std::vector<std::string> lines = Lines(m_dump);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "/games/demo/data.win (Win32)");
    EXPECT_EQ(lines[1], "");
    // The label is padded to 31 columns, so the value starts at index 31.
    EXPECT_EQ(lines[2].substr(0, 31), "Frame Count:                   ");
    EXPECT_EQ(lines[2].substr(31), "2");
    // Times differ from run to run, so only the start of these lines is compared.
    EXPECT_EQ(lines[3].rfind("Frame total ms:", 0), 0u);
    EXPECT_EQ(lines[4].rfind("Average frame time(ms):", 0), 0u);
    EXPECT_EQ(lines[5].rfind("Average step time(ms):", 0), 0u);
    EXPECT_EQ(lines[6], "");
    char header[128];
    std::snprintf(header, sizeof header, "%-50s %-12s %-12s %s", "CALL", "MS/FRAME", "MS/CALL",
                  "CALLS/FRAME");
    EXPECT_EQ(lines[7], header);

    std::vector<std::string> names;
    for (size_t i = 8; i < lines.size(); ++i) {
        std::istringstream row(lines[i]);
        std::string name;
        double perFrame, perCall, callsPerFrame;
        // Splitting on blanks works because none of the expected names contains one.
        row >> name >> perFrame >> perCall >> callsPerFrame;
        names.push_back(name);
        if (name == "vsl_Object_oPlayer_Step_0") {
            // Two calls in each of two frames: 4 / 2 = 2.0. The other entries have 2 / 2 = 1.0.
            EXPECT_DOUBLE_EQ(callsPerFrame, 2.0);
        } else {
            EXPECT_DOUBLE_EQ(callsPerFrame, 1.0) << name;
        }
    }
    // Sorted so that the test fixes which rows appear, not their order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"<?>", "[DoAStep]", "instance_create_depth",
                                               "vsl_Object_oPlayer_Step_0"}));
}

// A dump before any frame was counted gives averages that are no numbers.
TEST_F(ProfilerTest, ADumpWithoutFramesHasNoAverages) {
    Profiler::Start(m_dump.c_str(), 60);
    testing::internal::CaptureStdout();
    Profiler::DumpIfDue();
    // The text is not needed, but the capture has to be ended before another can start.
    testing::internal::GetCapturedStdout();
    const std::vector<std::string> lines = Lines(m_dump);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[2].substr(31), "0");
    // Zero time over zero frames is a floating-point 0 / 0, which prints as nan.
    EXPECT_NE(lines[4].find("nan"), std::string::npos) << lines[4];
    EXPECT_NE(lines[5].find("nan"), std::string::npos) << lines[5];
}

TEST_F(ProfilerTest, DumpFileWithoutFolderGoesToTheSaveFolder) {
    Profiler::SetSaveFolder("/saves/demo/");
    Profiler::Start("profile.txt", 5);
    EXPECT_STREQ(Profiler::DumpFileName(), "/saves/demo/profile.txt");
    // A backslash counts as a folder separator too, so this name is kept as given. Starting again
    // replaces the earlier name without a Shutdown.
    Profiler::Start("logs\\profile.txt", 5);
    EXPECT_STREQ(Profiler::DumpFileName(), "logs\\profile.txt");
}

TEST_F(ProfilerTest, UnwritableDumpIsReportedAndSkipped) {
    // The folder is never created, so opening the file fails; the announcement is still printed
    // before the failure.
    std::string missing = testing::TempDir() + "no_such_folder_" + std::to_string(getpid()) + "/p.txt";
    Profiler::Start(missing.c_str(), 1);
    testing::internal::CaptureStdout();
    Profiler::DumpIfDue();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Dumping profile data to " + missing + "\n...FAILED to open file\n");
    EXPECT_FALSE(Exists(missing));
}

TEST_F(ProfilerTest, MarkerNamesAreUniqueAndComplete) {
    std::vector<std::string> names;
    for (int id = 0; id < Profiler::RunnerMarkerCount; ++id) {
        // Asserted, not expected, since building a std::string from a null pointer is undefined.
        ASSERT_NE(Profiler::RunnerMarkerName(id), nullptr) << id;
        names.push_back(Profiler::RunnerMarkerName(id));
    }
    EXPECT_STREQ(Profiler::RunnerMarkerName(Profiler::RoomSpeedSync), "RoomSpeedSync");
    EXPECT_STREQ(Profiler::RunnerMarkerName(Profiler::End_Frame), "End_Frame");
    // The count is one past the last valid id and has no name.
    EXPECT_EQ(Profiler::RunnerMarkerName(Profiler::RunnerMarkerCount), nullptr);
    std::sort(names.begin(), names.end());
    // std::unique only finds neighbours that are equal, so the names are sorted first.
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

} // namespace
