// The heroine's weapons on the generated first stage, through whole frames
// of the harness with keys held as a player holds them: a three-swing
// combo on the ground, a jump with a downward swing in the air, and a tap
// of the bow (the stage's enemies are taken out first). Per frame her x,
// y, ground state, swing, bow and pose, then the creation log with the
// variables her Step sets on what she makes, are compared with the
// baseline beside this file (stage00_weapons_trace.txt);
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

constexpr int32_t kVkDown = 40, kVkJump = 'X', kVkSword = 'Z', kVkBow = 'S';
constexpr int32_t kLastFrame = 200;

std::string WeaponsBaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/player/stage00_weapons_trace.txt";
}

double WeaponsNum(const ScriptValue& v) {
    return game::scripts::Num(v);
}

TEST(PlayerWeaponsTrace, SheSwingsAThreeSwingComboADownSwingInTheAirAndShootsTheBowOnTheFirstStage) {
    GameHarness game;
    ASSERT_TRUE(playerstage::EnterStage00(game)) << "the stage places her";
    CInstance* heroine = game.InstancesOf("player")[0];
    CInstance* vision = game.InstancesOf("player_vision")[0];
    game.Set(heroine, "x", Real(300));
    playerstage::ClearEnemies(game);
    game.SetGlobal("attribute", Real(0));
    game.SetGlobal("hp", Real(100));
    game.SetGlobal("mp", Real(50));
    game.SetGlobal("extra_equip_C", Real(0));
    game.LogInstances({"dir", "image_dir", "image_angle", "set_dir", "attribute", "bow_atk"});

    const int32_t t0 = game.FrameCount();
    game.HoldKey(kVkSword, t0 + 3, t0 + 3);   // the first swing
    game.HoldKey(kVkSword, t0 + 20, t0 + 20); // past the combo window: the second
    game.HoldKey(kVkSword, t0 + 31, t0 + 31); // remembered: the third
    game.HoldKey(kVkJump, t0 + 70, t0 + 74);  // a jump
    game.HoldKey(kVkDown, t0 + 80, t0 + 90);  // down held in the air
    game.HoldKey(kVkSword, t0 + 82, t0 + 82); // the downward swing
    game.HoldKey(kVkBow, t0 + 140, t0 + 140); // a tap of the bow
    std::ostringstream trace;
    trace << "frame x y ground_D attack attack_count_E attack_dir arc_mode arc_count pose\n";
    for (int32_t f = 0; f < kLastFrame; ++f) {
        game.Frame();
        char line[200];
        std::snprintf(
            line, sizeof line, "%d %.4f %.4f %g %g %g %g %g %g %g\n", f, WeaponsNum(game.Get(heroine, "x")),
            WeaponsNum(game.Get(heroine, "y")), WeaponsNum(game.Get(heroine, "ground_D")),
            WeaponsNum(game.Get(heroine, "attack")), WeaponsNum(game.Get(heroine, "attack_count_E")),
            WeaponsNum(game.Get(heroine, "attack_dir")), WeaponsNum(game.Get(heroine, "arc_mode")),
            WeaponsNum(game.Get(heroine, "arc_count")), WeaponsNum(game.Get(vision, "sprite_anim")));
        trace << line;
    }
    ASSERT_TRUE(game.RuntimeErrors().empty());
    trace << "-- created and destroyed\n" << game.InstanceLogText();
    const std::string text = trace.str();
    EXPECT_NE(text.find(" create player_bullet "), std::string::npos) << "the swings made hit objects";
    EXPECT_NE(text.find(" create bounding_arrow "), std::string::npos) << "the bow shot";

    if (const char* record = std::getenv("KK_RECORD_BASELINE"); record != nullptr && record[0] == '1') {
        std::ofstream(WeaponsBaselinePath()) << text;
        GTEST_SKIP() << "baseline written to " << WeaponsBaselinePath();
    }
    std::ifstream file(WeaponsBaselinePath());
    ASSERT_TRUE(file.good()) << "no baseline at " << WeaponsBaselinePath();
    std::istringstream actual(text);
    std::string want, got;
    for (int32_t line = 1; std::getline(file, want); ++line) {
        ASSERT_TRUE(std::getline(actual, got)) << "the trace ends before line " << line;
        ASSERT_EQ(got, want) << "first difference at line " << line;
    }
    EXPECT_FALSE(std::getline(actual, got)) << "the trace runs past the baseline";
}

} // namespace
