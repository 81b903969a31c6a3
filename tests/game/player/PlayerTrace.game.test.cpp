// The heroine on the generated first stage, through whole frames of the
// harness with keys held as a player holds them: she walks, runs, jumps,
// lands and runs into the room's left wall. Her per-frame x, y, ground
// state and horizontal speed are compared with the baseline beside this
// file (stage00_trace.txt); KK_RECORD_BASELINE=1 writes it anew instead.
// What her neighbours would hold and do not yet is set by name when the
// stage starts (PlayerStage.h).
#include "PlayerStage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "engine/ScriptObjects/CInstance.h"
#include "game/scripts/script_cells.h"
#include "support/BaselineFile.h"

namespace {

using vsl::Real;

constexpr int32_t kVkLeft = 37, kVkRight = 39, kVkJump = 'X';

std::string BaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/player/stage00_trace.txt";
}

double Num(const ScriptValue& v) {
    return game::scripts::Num(v);
}

TEST(PlayerTrace, SheWalksRunsJumpsLandsAndRunsIntoTheLeftWallOfTheFirstStage) {
    GameHarness game;
    ASSERT_TRUE(playerstage::EnterStage00(game)) << "the stage places her";
    CInstance* heroine = game.InstancesOf("player")[0];
    game.Set(heroine, "x", Real(100));

    // Frame numbers from here on.
    const int32_t t0 = game.FrameCount();
    game.HoldKey(kVkRight, t0 + 2, t0 + 3);   // a step or two
    game.HoldKey(kVkRight, t0 + 8, t0 + 32);  // a run
    game.HoldKey(kVkJump, t0 + 16, t0 + 24);  // a jump while running
    game.HoldKey(kVkJump, t0 + 58, t0 + 59);  // a short hop standing
    game.HoldKey(kVkLeft, t0 + 66, t0 + 125); // back left, into the wall
    std::ostringstream trace;
    trace << "frame x y ground_D velocity_A\n";
    for (int32_t f = 0; f < 130; ++f) {
        game.Frame();
        char line[128];
        std::snprintf(line, sizeof line, "%d %.4f %.4f %g %.4f\n", f, Num(game.Get(heroine, "x")),
                      Num(game.Get(heroine, "y")), Num(game.Get(heroine, "ground_D")),
                      Num(game.Get(heroine, "velocity_A")));
        trace << line;
    }
    ASSERT_TRUE(game.RuntimeErrors().empty());
    EXPECT_EQ(Num(game.Get(heroine, "bbox_left")), 32) << "stopped by the wall";

    ExpectBaselineFile(BaselinePath(), trace.str(), "frame, x, y, ground_D, velocity_A");
}

} // namespace
