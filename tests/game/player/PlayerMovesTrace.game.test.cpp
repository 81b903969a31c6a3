// The heroine's special moves on the generated first stage, through whole
// frames of the harness with keys held as a player holds them: with the
// fire element and two extra actions a drill slide that hands over to a
// slide, a back dash, then with the wind element a jump held into a glide
// and a hover, and at last her health at 0: she dies where she stands and
// the game over runs to its change to room 4 (the stage's enemies are
// taken out first). Per frame her x, y, ground
// state, slide and back-dash flags and pose, then the creation log, are
// compared with the baseline beside this file (stage00_moves_trace.txt);
// KK_RECORD_BASELINE=1 writes it anew instead.
#include "PlayerStage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"

namespace {

using vsl::Real;

constexpr int32_t kVkDown = 40, kVkJump = 'X', kVkBackDash = 'W';
constexpr int32_t kWindFrame = 80, kDeathFrame = 170, kLastFrame = 320;

std::string MovesBaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/player/stage00_moves_trace.txt";
}

double MovesNum(const ScriptValue& v) {
    return game::scripts::Num(v);
}

TEST(PlayerMovesTrace, SheDrillSlidesSlidesBackDashesHoversAndDiesOnTheFirstStage) {
    GameHarness game;
    game.LogCalls({"room_goto"});
    ASSERT_TRUE(playerstage::EnterStage00(game)) << "the stage places her";
    CInstance* heroine = game.InstancesOf("player")[0];
    CInstance* vision = game.InstancesOf("player_vision")[0];
    game.Set(heroine, "x", Real(300));
    playerstage::ClearEnemies(game);
    game.SetGlobal("attribute", Real(1));
    game.SetGlobal("exaction", Real(2));
    game.SetGlobal("hp", Real(100));
    game.TakeCalls();
    game.LogInstances();

    const int32_t t0 = game.FrameCount();
    game.HoldKey(kVkDown, t0 + 2, t0 + 5);       // crouched
    game.HoldKey(kVkJump, t0 + 5, t0 + 5);       // jump: the drill slide, then the slide
    game.HoldKey(kVkBackDash, t0 + 56, t0 + 57); // a back dash
    game.HoldKey(kVkJump, t0 + 84, t0 + 140);    // with the wind: a jump held into a glide and a hover
    std::ostringstream trace;
    trace << "frame x y ground_D sliding back_dash pose\n";
    int32_t roomChange = -1;
    for (int32_t f = 0; f < kLastFrame && roomChange < 0; ++f) {
        if (f == kWindFrame) game.SetGlobal("attribute", Real(0));
        if (f == kDeathFrame) game.SetGlobal("hp", Real(0));
        game.Frame();
        if (!game.TakeCalls("room_goto").empty()) {
            roomChange = f;
            trace << f << " room_goto(4)\n";
            break;
        }
        char line[160];
        std::snprintf(line, sizeof line, "%d %.4f %.4f %g %g %g %g\n", f, MovesNum(game.Get(heroine, "x")),
                      MovesNum(game.Get(heroine, "y")), MovesNum(game.Get(heroine, "ground_D")),
                      MovesNum(game.Get(heroine, "sliding")), MovesNum(game.Get(heroine, "back_dash")),
                      MovesNum(game.Get(vision, "sprite_anim")));
        trace << line;
    }
    ASSERT_TRUE(game.RuntimeErrors().empty());
    EXPECT_GT(roomChange, kDeathFrame + 120) << "the game over ends in room 4";
    trace << "-- created and destroyed\n" << game.InstanceLogText();

    if (const char* record = std::getenv("KK_RECORD_BASELINE"); record != nullptr && record[0] == '1') {
        std::ofstream(MovesBaselinePath()) << trace.str();
        GTEST_SKIP() << "baseline written to " << MovesBaselinePath();
    }
    std::ifstream file(MovesBaselinePath());
    ASSERT_TRUE(file.good()) << "no baseline at " << MovesBaselinePath();
    std::istringstream actual(trace.str());
    std::string want, got;
    for (int32_t line = 1; std::getline(file, want); ++line) {
        ASSERT_TRUE(std::getline(actual, got)) << "the trace ends before line " << line;
        ASSERT_EQ(got, want) << "first difference at line " << line;
    }
    EXPECT_FALSE(std::getline(actual, got)) << "the trace runs past the baseline";
}

} // namespace
