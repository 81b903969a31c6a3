// The generated game data file against the game's code table: it loads with
// every object at its index and its shaders compiled; files whose code
// names, variables or objects disagree with the game are refused with what
// differs; and the harness runs its boot room.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Object/Object_Manager.h"
#include "engine/Room/Room_Class.h"
#include "engine/Room/Room_Main.h"
#include "engine/Room/Room_Runner.h"
#include "engine/Code/Code_Game.h"
#include "engine/Runner/CommandLineSwitches.h"
#include "engine/Graphics_API/WinMetro/ShaderM.h"
#include "game/system/cells.h"
#include "game/system/code_table.h"
#include "game/system/object_index.h"
#include "support/GameHarness.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

// A cell declared in test code joins the link table as every game file's
// cells do, and gets the id the game's own cells of that name get. It names
// a variable of the game: the game file the harness loads is built from the
// game library's link table, which a name only tests used would not be in.
game::Var hp("hp");
game::BuiltinVar bv_x("x");

kkfixture::Description GameDescription() {
    kkgame::GameAssets assets;
    kkfixture::Description d;
    std::string error;
    EXPECT_TRUE(kkgame::LoadGameAssets(kkgame::DefaultAssetFolder(), assets, error)) << error;
    EXPECT_TRUE(kkgame::DescribeGame(assets, game::ExportLinkTable(), d, error)) << error;
    return d;
}

// The entries without a function are counted on one line; "-debug" lists
// every one of them below it.
TEST(GameFile, LoadsWithEveryObjectAtItsIndexAndListsTheEntriesWithoutFunction) {
    GameHarness harness;
    g_CommandLine.debug = true;
    const bool loaded = harness.LoadGame(GameHarness::GameFile());
    g_CommandLine.debug = false;
    ASSERT_TRUE(loaded);
    ASSERT_EQ(Objects_Count(), kGameObjectCount);
    for (int32_t i = 0; i < kGameObjectCount; ++i)
        EXPECT_STREQ(Object_GetName(i), game::ObjectNames()[i]) << "object " << i;
    EXPECT_EQ(Rooms_Count(), 12);
    EXPECT_EQ(Room_Current(), 0) << "the boot room starts";
    // The shaders the game sets (time stop, red mode, glow) run on the device.
    ASSERT_EQ(Shader_Count(), 5);
    for (int32_t s : {1, 2, 4})
        EXPECT_GE(Shader_Get(s)->program, 0) << Shader_Get(s)->name << ": " << Shader_Get(s)->errorText;
    int32_t unbound = 0;
    for (int32_t i = 0; i < game::CodeTableSize(); ++i) {
        if (game::CodeTable()[i].function != nullptr) continue;
        ++unbound;
        const std::string line = " " + std::to_string(i) + " " + game::CodeTable()[i].name + "\n";
        const std::string& out = harness.LoadOutput();
        const size_t at = out.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        EXPECT_EQ(out.find(line, at + 1), std::string::npos) << "listed once: " << line;
    }
    EXPECT_NE(
        harness.LoadOutput().find(std::to_string(unbound) + " of 1815 code entries are empty (they do nothing)"),
        std::string::npos);
}

TEST(GameFile, CodeNamesShiftedByOneAreRefusedAtTheFirstMismatch) {
    kkfixture::Description d = GameDescription();
    std::rotate(d.code.begin(), d.code.begin() + 1, d.code.end());
    GameHarness harness;
    std::string refusal;
    EXPECT_FALSE(harness.LoadGame(kkfixture::Build(d), &refusal));
    EXPECT_NE(refusal.find("Code entry 0 is \"vsl_Script_default_language\" in the data file but "
                           "\"vsl_Script_screen_resolution\" in the game's code table"),
              std::string::npos)
        << refusal;
}

TEST(GameFile, AMissingOrExtraCodeEntryIsRefused) {
    kkfixture::Description d = GameDescription();
    const std::string extra = d.code.front();
    d.code.push_back(extra);
    GameHarness harness;
    std::string refusal;
    EXPECT_FALSE(harness.LoadGame(kkfixture::Build(d), &refusal));
    EXPECT_NE(refusal.find("The data file has 1816 code entries, the game's code table 1815"),
              std::string::npos)
        << refusal;
}

TEST(GameFile, AVariableTheFileLacksIsRefusedByName) {
    kkfixture::Description d = GameDescription();
    const auto probe = std::find_if(d.variables.begin(), d.variables.end(),
                                    [](const kkfixture::Variable& v) { return v.name == "hp"; });
    ASSERT_NE(probe, d.variables.end()) << "the generator writes every variable of the link table";
    d.variables.erase(probe);
    GameHarness harness;
    std::string refusal;
    EXPECT_FALSE(harness.LoadGame(kkfixture::Build(d), &refusal));
    EXPECT_NE(refusal.find("Unable to find variable hp"), std::string::npos) << refusal;
}

TEST(GameFile, AnObjectOutOfPlaceIsRefusedByIndexAndName) {
    kkfixture::Description d = GameDescription();
    std::swap(d.objects[1].name, d.objects[2].name);
    GameHarness harness;
    std::string refusal;
    EXPECT_FALSE(harness.LoadGame(kkfixture::Build(d), &refusal));
    EXPECT_NE(refusal.find("Object 1 is \"input_task\" in the data file but \"collision_load\" in the game"),
              std::string::npos)
        << refusal;
}

TEST(GameHarnessOnTheGame, RunsTheBootRoomForTwoSecondsWithoutARuntimeError) {
    GameHarness harness;
    ASSERT_TRUE(harness.LoadGame(GameHarness::GameFile()));
    harness.Frames(120);
    EXPECT_EQ(harness.FrameCount(), 120);
    EXPECT_TRUE(harness.RuntimeErrors().empty());
    EXPECT_EQ(Room_Current(), 0);
    const std::vector<CInstance*> boot = harness.InstancesOf("on_game");
    ASSERT_EQ(boot.size(), 1u);
    // The cells were resolved at load: a user variable to its slot, a
    // built-in variable to its built-in id.
    EXPECT_GE(hp.id, 100000);
    EXPECT_GE(bv_x.id, 0);
    EXPECT_LT(bv_x.id, 100000);
    // Variables by name, on an instance and on the global object; the
    // cells and the names reach the same values.
    harness.Set(boot[0], "hp", vsl::Real(7));
    EXPECT_EQ(harness.Get(boot[0], "hp").real, 7.0);
    EXPECT_EQ(vsl::Get(boot[0], hp).real, 7.0);
    harness.Set(boot[0], "x", vsl::Real(12));
    EXPECT_EQ(vsl::Get(boot[0], bv_x).real, 12.0);
    harness.SetGlobal("hp", vsl::Real(3));
    EXPECT_EQ(harness.GetGlobal("hp").real, 3.0);
}

// The program itself refuses a file that does not match its code table,
// with exit code 1 and the first mismatch in its output.
std::string ProgramPath() {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string path(self, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/'));
    path = path.substr(0, path.rfind('/')) + "/tarnwick";
    return access(path.c_str(), X_OK) == 0 ? path : "";
}

TEST(GameProgram, ExitsWithCodeOneOnAFileWhoseCodeNamesAreShifted) {
    const std::string program = ProgramPath();
    if (program.empty()) GTEST_SKIP() << "the program is not built beside the tests";
    kkfixture::Description d = GameDescription();
    std::rotate(d.code.begin(), d.code.begin() + 1, d.code.end());
    // Names of this process's own: other test programs may run this at once.
    const std::string dir = ::testing::TempDir();
    const std::string file = dir + "game_shifted_" + std::to_string(getpid()) + ".win";
    const std::string out = dir + "game_shifted_" + std::to_string(getpid()) + ".out";
    ASSERT_TRUE(kkfixture::WriteFile(file, kkfixture::Build(d)));
    const std::string command = "cd '" + dir + "' && timeout 60 '" + program + "' -headless -game '" + file +
                                "' > '" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Code entry 0 is \"vsl_Script_default_language\""), std::string::npos)
        << text.str();
    std::remove(file.c_str());
    std::remove(out.c_str());
}

} // namespace
