// The program itself, head-less, on a data file whose first room has
// creation code: it starts the room, runs the code and ends with exit code
// 0, with no error line in its "-output" log.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "game/system/code_table.h"
#include "tools/fixture/FixtureBuilder.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

// The program is built beside the test folder.
std::string ProgramPath() {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string path(self, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/'));
    path = path.substr(0, path.rfind('/')) + "/tarnwick";
    return access(path.c_str(), X_OK) == 0 ? path : "";
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

TEST(HeadlessProgram, FirstRoomCreationCodeRunsAndTheProgramExitsZero) {
    const std::string program = ProgramPath();
    if (program.empty()) GTEST_SKIP() << "the program is not built beside the tests";
    // The program holds the game's code table, so it runs the game's own
    // data file; its first room is given a creation code here.
    kkgame::GameAssets assets;
    kkfixture::Description d;
    std::string error;
    ASSERT_TRUE(kkgame::LoadGameAssets(kkgame::DefaultAssetFolder(), assets, error)) << error;
    ASSERT_TRUE(kkgame::DescribeGame(assets, game::ExportLinkTable(), d, error)) << error;
    ASSERT_FALSE(d.rooms.empty());
    d.rooms[d.header.roomOrder.front()].creationCode = game::kFirstRoomCode;

    // Names of this process's own: other test programs may run this at once.
    const std::string dir = ::testing::TempDir();
    const std::string game = dir + "headless_room_" + std::to_string(getpid()) + ".win";
    const std::string log = dir + "headless_room_" + std::to_string(getpid()) + ".log";
    std::remove(log.c_str());
    ASSERT_TRUE(kkfixture::WriteFile(game, kkfixture::Build(d)));
    const std::string command = "cd " + Quoted(dir) + " && timeout 30 " + Quoted(program) +
                                " -headless -game " + Quoted(game) + " -output " + Quoted(log) +
                                " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Collision Event time"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("ERROR"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("Entering main loop"), std::string::npos)
        << "the run must end at the room's creation code, before the main loop";
    std::remove(game.c_str());
    std::remove(log.c_str());
}

} // namespace
