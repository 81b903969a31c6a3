// The process entry's helpers: the restart command line of a chained game
// and of "-exit", the "@" file moves (which stay inside their folder), the
// game folder and the save-folder name check.
#include "app/WinMain.h"

#include "base/ProcessExit.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "app/CrashHandler.h"
#include "engine/Code/Code_CallStack.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class RestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_Runner;
        g_Runner = RunnerProcessState();
    }
    void TearDown() override { g_Runner = saved; }
    RunnerProcessState saved;
};

TEST_F(RestartTest, ChainedGameCommandLine) {
    g_Runner.gameFilePath = "/games/first/data.win";
    Runner_RequestChainedGame("/games/second game/data.win", "second");
    Runner_PrepareRestart();
    EXPECT_EQ(g_Runner.commandLine, "-game \"/games/second game/data.win\" -exit \"/games/first/data.win\"");
    EXPECT_TRUE(g_Runner.restart);
    EXPECT_TRUE(g_Runner.chainedGame);
    EXPECT_TRUE(g_Runner.nextGamePath.empty());
    EXPECT_EQ(g_Runner.savePrefixOverride, "second");
}

TEST_F(RestartTest, ChainedGameWithoutExitPath) {
    Runner_RequestChainedGame("/games/next.win", "next");
    Runner_PrepareRestart();
    EXPECT_EQ(g_Runner.commandLine, "-game \"/games/next.win\"");
}

TEST_F(RestartTest, ExitGameCommandLine) {
    g_Runner.exitGamePath = "/games/menu/data.win";
    g_Runner.chainedGame = true;
    Runner_PrepareRestart();
    EXPECT_EQ(g_Runner.commandLine, "-game \"/games/menu/data.win\"");
    EXPECT_TRUE(g_Runner.restart);
    EXPECT_FALSE(g_Runner.chainedGame);
    EXPECT_TRUE(g_Runner.exitGamePath.empty());
}

TEST_F(RestartTest, NothingToRestart) {
    g_Runner.commandLine = "prog";
    g_Runner.restart = false;
    Runner_PrepareRestart();
    EXPECT_FALSE(g_Runner.restart);
    EXPECT_EQ(g_Runner.commandLine, "prog");
}

TEST_F(RestartTest, RestartedMarker) {
    EXPECT_FALSE(Runner_IsRestartedGame());
    g_Runner.restarted = false; // the end of the first pass
    EXPECT_TRUE(Runner_IsRestartedGame());
}

TEST(HeadlessRun, EndsAfterTheFirstRoomCreationCode) {
    bool saved = g_CommandLine.headless;
    Process_BeginCapture();
    Process_SetExitCode(0);
    g_CommandLine.headless = false;
    EXPECT_NO_THROW(Runner_AfterRoomCreationCode());
    g_CommandLine.headless = true;
    try {
        Runner_AfterRoomCreationCode();
        ADD_FAILURE() << "a head-less run must end";
    } catch (const ProcessExitRequest& request) {
        EXPECT_EQ(request.code, 0);
    }
    Process_EndCapture();
    g_CommandLine.headless = saved;
}

TEST_F(RestartTest, UnsafeSaveFolderNameIsNotUsed) {
    Runner_RequestChainedGame("/games/next.win", "../../etc");
    Runner_PrepareRestart();
    EXPECT_TRUE(g_Runner.savePrefixOverride.empty());
}

TEST_F(RestartTest, GameFolder) {
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/games/x/data.win", "/games/x/"},
        {"C:\\games\\x\\data.win", "C:\\games\\x/"},
        {"data.win", "./"},
    };
    for (const auto& c : cases) {
        g_Runner.gameFilePath = c.path;
        Runner_ClearGameFolderCache();
        EXPECT_EQ(Runner_GetGameFolder(), c.folder) << c.path;
    }
    Runner_ClearGameFolderCache();
}

TEST(SaveFolder, ProjectNamesThatLeaveTheFolderAreRefused) {
    EXPECT_TRUE(Runner_IsSafeFolderName("Tarnwick"));
    EXPECT_TRUE(Runner_IsSafeFolderName("my game 2"));
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "../x", "/abs", "x\n"}) {
        EXPECT_FALSE(Runner_IsSafeFolderName(bad)) << bad;
    }
}

TEST_F(RestartTest, SavePrefixUnderDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string keep = old ? old : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    Runner_ResetSavePrePend();
    g_Runner.projectName = "Tarnwick";
    EXPECT_EQ(GetSavePrePend(), "/data/home/Tarnwick/");
    Runner_ResetSavePrePend();
    g_Runner.projectName = "../escape";
    EXPECT_EQ(GetSavePrePend(), "");
    Runner_ResetSavePrePend();
    if (old)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

class AtMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("atmove_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Touch(const std::string& name) { std::ofstream(dir / name) << name; }
    fs::path dir;
};

TEST_F(AtMoveTest, MovesIntoNestedFoldersAndLeavesOthers) {
    Touch("a@b@c.txt");
    Touch("plain.txt");
    fs::create_directories(dir / "folder@x");
    EXPECT_EQ(Runner_MoveAtFiles(dir.c_str()), 1);
    EXPECT_TRUE(fs::is_regular_file(dir / "a" / "b" / "c.txt"));
    EXPECT_FALSE(fs::exists(dir / "a@b@c.txt"));
    EXPECT_TRUE(fs::is_regular_file(dir / "plain.txt"));
    EXPECT_TRUE(fs::is_directory(dir / "folder@x"));
}

TEST_F(AtMoveTest, NamesThatWouldLeaveTheFolderStay) {
    const char* names[] = {"@lead.txt", "..@..@escape.txt", "a@@b.txt", "a@.@b.txt", "trail@"};
    for (const char* n : names)
        Touch(n);
    EXPECT_EQ(Runner_MoveAtFiles(dir.c_str()), 0);
    for (const char* n : names)
        EXPECT_TRUE(fs::is_regular_file(dir / n)) << n;
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.txt"));
}

TEST_F(AtMoveTest, ExistingFilesAreNeverReplaced) {
    fs::create_directories(dir / "a");
    std::ofstream(dir / "a" / "b.txt") << "kept";
    Touch("a@b.txt");
    EXPECT_EQ(Runner_MoveAtFiles(dir.c_str()), 0);
    std::ifstream in(dir / "a" / "b.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(fs::is_regular_file(dir / "a@b.txt"));
}

TEST(CrashHandler, ReportListsTheScriptCallStack) {
    CCallStackEntry outer("vsl_Script_outer");
    CCallStackEntry inner("vsl_Object_player_Step_0");
    inner.SetLine(12);
    std::string report = CrashHandler_Report(11, nullptr);
    EXPECT_NE(report.find("Exception detected during headless!\nVSL stack frame is!\n"), std::string::npos);
    size_t a = report.find("vsl_Object_player_Step_0");
    size_t b = report.find("vsl_Script_outer");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_NE(report.find("Failing function is\nvsl_Object_player_Step_0\n"), std::string::npos);
    EXPECT_NE(report.find("Exception happened code=0000000b"), std::string::npos);
}

} // namespace

namespace {

TEST(CrashHandlerDeathTest, FatalSignalInAHeadlessRunExitsWithOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CrashHandler_Install();
            std::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
