// The process entry's helpers: the restart command line of a chained game
// and of "-exit", the "@" file moves (which stay inside their folder), the
// game folder and the save-folder name check; and chained games run by the
// program: their save folders, the game they return to, and where their
// data file is looked for.
#include "app/WinMain.h"

#include "base/ProcessExit.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "app/CrashHandler.h"
#include "engine/Code/Code_Call.h"
#include "engine/Code/Code_CallStack.h"
#include "engine/Code/Code_Error.h"
#include "support/CaptureConsole.h"
#include "support/RunnerProgram.h"
#include "tools/fixture/Assembler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    g_Runner.gameFilePath = "/games/hub/data.win";
    Runner_RequestChainedGame("/games/second game/data.win", "/data/first/second");
    ::testing::internal::CaptureStdout();
    Runner_PrepareRestart();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), g_Runner.commandLine + "\n") << "printed as well";
    EXPECT_EQ(g_Runner.commandLine, "-game \"/games/second game/data.win\" -exit \"/games/hub/data.win\"")
        << "a chained game returns to the game that launched it";
    EXPECT_TRUE(g_Runner.restart);
    EXPECT_TRUE(g_Runner.chainedGame);
    EXPECT_TRUE(g_Runner.nextGamePath.empty());
    Runner_ResetSavePrePend();
    // The folder the launch gave stands as the prefix: it is not told as
    // one the runner worked out.
    kktest::CaptureConsole startup;
    tagIConsole* const saved = g_StartupConsole;
    g_StartupConsole = &startup;
    EXPECT_EQ(GetSavePrePend(), "/data/first/second/");
    g_StartupConsole = saved;
    EXPECT_EQ(startup.text, "");
    Runner_ResetSavePrePend();
}

// Without a way back the line is only the next pass's command line.
TEST_F(RestartTest, ChainedGameWithoutExitPath) {
    Runner_RequestChainedGame("/games/next.win", "next");
    ::testing::internal::CaptureStdout();
    Runner_PrepareRestart();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(g_Runner.commandLine, "-game \"/games/next.win\"");
}

// A launch whose game name was refused starts nothing: the game that asked
// for it ends as usual when it quits, instead of starting the first game.
TEST_F(RestartTest, ALaunchWithoutAGameLeavesTheQuitAnEnd) {
    g_Runner.gameFilePath = "/games/hub/data.win";
    g_Runner.commandLine = "prog";
    g_Runner.restart = false;
    Runner_RequestChainedGame("", "/data/first/second");
    Runner_PrepareRestart();
    EXPECT_FALSE(g_Runner.restart);
    EXPECT_EQ(g_Runner.commandLine, "prog");
}

// Back to the game "-exit" named after a fatal error ended the chained
// one: reports are shown again, and error_last still reads the last one.
TEST_F(RestartTest, ExitGameCommandLine) {
    g_Runner.exitGamePath = "/games/menu/data.win";
    g_Runner.chainedGame = true;
    const ErrorHooks savedHooks = Error_Hooks();
    const ErrorSwitches savedSwitches = Error_Switches();
    kktest::CaptureConsole console;
    Error_Hooks() = ErrorHooks();
    Error_Hooks().console = &console;
    Error_Switches().dialogsEnabled = false;
    Error_Show("the chained game's report", true);
    ASSERT_TRUE(Error_FatalShown());
    Runner_PrepareRestart();
    EXPECT_EQ(g_Runner.commandLine, "-game \"/games/menu/data.win\"");
    EXPECT_TRUE(g_Runner.restart);
    EXPECT_FALSE(g_Runner.chainedGame);
    EXPECT_TRUE(g_Runner.exitGamePath.empty());
    EXPECT_FALSE(Error_FatalShown());
    EXPECT_STREQ(Error_Last(), "the chained game's report");
    Error_Reset();
    Error_Hooks() = savedHooks;
    Error_Switches() = savedSwitches;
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

// A launch whose save folder was refused leaves the next game its own.
TEST_F(RestartTest, WithoutASaveFolderTheNextGameKeepsItsOwn) {
    g_Runner.savePrefixOverride = "/data/earlier/";
    Runner_RequestChainedGame("/games/next.win", "");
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
    kktest::CaptureConsole startup;
    tagIConsole* const saved = g_StartupConsole;
    g_StartupConsole = &startup;
    EXPECT_EQ(GetSavePrePend(), "/data/home/Tarnwick/");
    g_StartupConsole = saved;
    EXPECT_EQ(startup.text, "SavePrePend = /data/home/Tarnwick/\n");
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

// A link moves as itself, still leading where it led; a link to a folder
// stays, as a folder does.
TEST_F(AtMoveTest, LinksToFilesMoveAndLinksToFoldersStay) {
    Touch("target.txt");
    fs::create_directories(dir / "folder");
    fs::create_symlink(dir / "target.txt", dir / "l@x.txt");
    fs::create_directory_symlink(dir / "folder", dir / "d@y");
    EXPECT_EQ(Runner_MoveAtFiles(dir.c_str()), 1);
    EXPECT_TRUE(fs::is_symlink(dir / "l" / "x.txt"));
    EXPECT_EQ(fs::read_symlink(dir / "l" / "x.txt"), dir / "target.txt");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "l@x.txt")));
    EXPECT_TRUE(fs::is_symlink(dir / "d@y"));
    EXPECT_FALSE(fs::exists(dir / "d"));
}

TEST_F(AtMoveTest, NamesThatWouldLeaveTheFolderStay) {
    const char* names[] = {"@lead.txt", "..@..@escape.txt", "up@..@..@escape.txt", "trail@"};
    for (const char* n : names)
        Touch(n);
    EXPECT_EQ(Runner_MoveAtFiles(dir.c_str()), 0);
    for (const char* n : names)
        EXPECT_TRUE(fs::is_regular_file(dir / n)) << n;
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.txt"));
}

// Doubled "@" signs and "." or ".." parts that stay inside the folder move
// the file as the path they make: a doubled separator is one, "." the
// folder it is in, ".." the folder above.
TEST_F(AtMoveTest, PartsThatStayInsideTheFolderMove) {
    const struct {
        const char* name;
        fs::path to;
    } cases[] = {
        {"a@@b.txt", fs::path("a") / "b.txt"},
        {"c@.@d.txt", fs::path("c") / "d.txt"},
        {"e@f@..@g.txt", fs::path("e") / "g.txt"},
    };
    for (const auto& c : cases)
        Touch(c.name);
    EXPECT_EQ(Runner_MoveAtFiles(dir.c_str()), 3);
    for (const auto& c : cases) {
        EXPECT_FALSE(fs::exists(dir / c.name)) << c.name;
        EXPECT_TRUE(fs::is_regular_file(dir / c.to)) << c.name;
    }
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

// The stack lines are the call-stack built-in's strings, one a line, from
// the innermost function outward.
TEST(CrashHandler, ReportListsTheScriptCallStack) {
    CCallStackEntry outer("vsl_Script_outer");
    CCallStackEntry inner("vsl_Object_player_Step_0");
    inner.SetLine(12);
    std::string report = CrashHandler_Report(11, nullptr);
    ScriptValue stack;
    F_DebugGetCallstack(stack, nullptr, nullptr, 0, nullptr);
    std::string lines;
    for (int32_t i = 0; i < CallStack_Depth(); ++i)
        lines += std::string(stack.arr->rows[0].elements[i].str->text) + "\n";
    EXPECT_EQ(lines, "vsl_Object_player_Step_0:13\nvsl_Script_outer:1\n");
    EXPECT_NE(report.find("Exception detected during headless!\nVSL stack frame is!\n" + lines +
                          "Failing function is\nvsl_Object_player_Step_0\n"),
              std::string::npos)
        << report;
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

namespace {

// Chained games run by the program itself: a data file whose one object's
// Create event runs `code`, assembler text calling the built-ins `calls`.
kkfixture::Description ChainingGame(const std::string& code, const std::vector<std::string>& calls) {
    kkfixture::Description d;
    d.header.windowWidth = d.header.windowHeight = 64;
    d.code = {"vsl_Object_oChain_Create_0"};
    kkfixture::Bytecode b;
    std::string error;
    EXPECT_TRUE(kkfixture::Assemble(code, b, error)) << error << "\n" << code;
    d.bytecode = {b};
    d.functions = calls;
    d.writeVariables = true;
    d.variables = {{"game_save_id", -1, -6}};
    runnerprogram::OneObjectRoom(d, "oChain", {{0, 0, 0}}, "rChain", 64, 64, 0, 0);
    return d;
}

std::string PushText(const std::string& text) {
    return "push.s \"" + text + "\"\nconv.s.v\n";
}

std::string PrintText(const std::string& text) {
    return PushText(text) + "call.i $PRINT 1\npopz.v\n";
}

// kkg_player_run(game, folder) with its two further arguments.
std::string RunGame(const std::string& game, const std::string& folder) {
    return "push.d 0\nconv.d.v\npush.d 0\nconv.d.v\n" + PushText(folder) + PushText(game) +
           "call.i kkg_player_run 4\npopz.v\n";
}

// The first game of the process runs `launch`; started again (the game a
// chained game returns to) it prints "again" and its save folder and ends.
std::string FirstOrAgain(const std::string& launch) {
    return "call.i kkg_player_restarted 0\npush.d 0\nconv.d.v\nset.v.v ne\nbt again\n" + launch +
           "b done\nagain:\n" + PrintText("again save=") +
           "push.v builtin.game_save_id\ncall.i string 1\ncall.i $PRINT 1\npopz.v\n" + PrintText("\\n") +
           "call.i game_end 0\npopz.v\ndone:\n";
}

// Every text after `key` up to its line's end, in order.
std::vector<std::string> Values(const std::string& text, const std::string& key) {
    std::vector<std::string> found;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const size_t from = at + key.size();
        found.push_back(text.substr(from, text.find('\n', from) - from));
    }
    return found;
}

const std::vector<std::string> kChainCalls = {"kkg_player_restarted", "kkg_player_run", "$PRINT", "string",
                                              "game_end"};

// The game that kkg_player_run starts saves into the folder its second
// argument names inside the launching game's save folder; a name that
// leaves the save folder is refused, and the next game saves into its own.
// Once it ends the launching game starts again, in its own save folder.
TEST(ChainedGameRun, TheNextGameSavesInsideTheLaunchingGamesSaveFolder) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const struct {
        const char* folder;
        const char* saveId; // after the run's folder
        bool refused;
    } cases[] = {
        {"child", "saves/Fixture/child/", false},
        {"slots/child", "saves/Fixture/slots/child/", false},
        {"../../escape", "saves/Fixture/", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // The chained game is the same data file: started again, it reports.
        const kkfixture::Description d =
            ChainingGame(FirstOrAgain(RunGame("data.win", c.folder)), kChainCalls);
        const runnerprogram::Outcome run = runnerprogram::Run(d, "chainsave");
        EXPECT_EQ(run.code, 0) << run.err << run.out;
        const std::vector<std::string> expected = {run.folder + c.saveId, run.folder + "saves/Fixture/"};
        EXPECT_EQ(Values(run.out, "again save="), expected) << run.out;
        const bool refused = run.log.find("Error! not allowing file operation") != std::string::npos;
        EXPECT_EQ(refused, c.refused) << run.log;
    }
}

// A chained game that starts another gets it back when that one ends: the
// game between is started again, in its own save folder (not the one its
// launch gave it), and ends without going back any further.
TEST(ChainedGameRun, AChainedGameReturnsToTheGameThatLaunchedIt) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const kkfixture::Description first = ChainingGame(FirstOrAgain(RunGame("b.win", "child")), kChainCalls);
    // Launched into the save folder "child" it starts the third game;
    // started again in its own it ends.
    const kkfixture::Description second = ChainingGame(
        PrintText("game=b\\n") + "push.v builtin.game_save_id\n" + PushText("child") +
            "call.i string_pos 2\npush.d 0\nconv.d.v\nset.v.v ne\nbf back\n" + RunGame("c.win", "") +
            "b done\nback:\ncall.i game_end 0\npopz.v\ndone:\n",
        {"$PRINT", "string_pos", "kkg_player_run", "game_end"});
    const kkfixture::Description third =
        ChainingGame(PrintText("game=c\\n") + "call.i game_end 0\npopz.v\n", {"$PRINT", "game_end"});
    const runnerprogram::Outcome run = runnerprogram::Run(
        first, "chainreturn", {{"b.win", kkfixture::Build(second)}, {"c.win", kkfixture::Build(third)}});
    EXPECT_EQ(run.code, 0) << run.err << run.out;
    EXPECT_EQ(Values(run.out, "game="), (std::vector<std::string>{"b", "c", "b"})) << run.out;
    EXPECT_EQ(Values(run.out, "again save=").size(), 0u) << run.out;
}

} // namespace

namespace {

// The data file a chained game names is looked for in the game folder, then
// in the save area, both by the rules every name of game code follows: the
// game the first one starts (kkg_player_run) prints "game=next" and ends,
// and the first game starts again. `at` is where the next game's file lies
// below the run's folder; `from` the folder the program is started in.
TEST(ChainedGameRun, TheNextGameIsLookedForInTheGameFolderThenInTheSaveArea) {
    if (runnerprogram::RunnerPath().empty()) GTEST_SKIP() << "the runner is not built beside the tests";
    const std::vector<uint8_t> next = kkfixture::Build(
        ChainingGame(PrintText("game=next\\n") + "call.i game_end 0\npopz.v\n", {"$PRINT", "game_end"}));
    struct Case {
        const char* what;
        const char* name; // as the first game names it
        const char* at;   // "" for nowhere
        const char* from;
        bool link = false; // `at` is a link to a next game outside the save area
    } cases[] = {
        {"in the launching game's save area", "games/next.win", "saves/Fixture/games/next.win", ""},
        {"in the game folder", "games/next.win", "games/next.win", ""},
        // Found in neither place when the first game names it, its path is
        // the launching game's save area's; the next game's own save area
        // (the folder the launch gives it) holds it. Started from a folder
        // that does not hold the save area, as from the game's own.
        {"in the next game's own save area", "next.win", "saves/Fixture/child/next.win", "play"},
        {"nowhere", "next.win", "", "play"},
        // A link in the save area that leads out of it is not followed.
        {"behind a link out of the save area", "next.win", "saves/Fixture/child/next.win", "play", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kkfixture::Description first =
            ChainingGame(FirstOrAgain(RunGame(c.name, "child")), kChainCalls);
        std::vector<runnerprogram::SideFile> files;
        runnerprogram::Start start;
        start.workingFolder = c.from;
        if (c.link) {
            files.push_back({"outside/next.win", next});
            start.links.push_back({c.at, "../../../outside/next.win"});
        } else if (*c.at != '\0') {
            files.push_back({c.at, next});
        }
        const runnerprogram::Outcome run = runnerprogram::Run(first, "chainlookup", files, "", {}, start);
        EXPECT_EQ(run.code, 0) << run.err << run.out;
        const bool found = *c.at != '\0' && !c.link;
        EXPECT_EQ(Values(run.out, "game="),
                  found ? std::vector<std::string>{"next"} : std::vector<std::string>{})
            << run.out << run.err;
        EXPECT_EQ(Values(run.out, "again save=").size(), 1u) << run.out;
        if (!found) {
            EXPECT_NE(run.err.find("Unable to find game!!: " + run.folder + "saves/Fixture/next.win\n"),
                      std::string::npos)
                << run.err;
        }
    }
}

} // namespace
