// A boss's great explosion set off on the generated first stage, as the
// defeat sequences set it off (a big bomb_maker, the white flash and the
// defeat ring), followed frame by frame until the last blast, spark, ring
// and flash are gone: the instances created and destroyed in every frame
// are compared with the baseline beside this file
// (stage00_big_explosion.txt); KK_RECORD_BASELINE=1 writes it anew instead.
// What the stage's neighbours would hold and do not yet is set by name
// (PlayerStage.h, ExplosionStage.h).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "ExplosionStage.h"
#include "support/BaselineFile.h"

namespace {

std::string BaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/effects/stage00_big_explosion.txt";
}

bool AnyLeft(GameHarness& game) {
    for (const char* name : {"bomb_maker", "big_bomb", "particle", "boss_destroy_ring", "hyper_bomb"})
        if (!game.InstancesOf(name).empty()) return true;
    return false;
}

TEST(ExplosionTrace, ABigExplosionOnTheFirstStageKeepsItsBaseline) {
    GameHarness game;
    ASSERT_TRUE(explosionstage::Enter(game)) << "the stage places her";
    game.Frames(2);
    game.LogInstances({});
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    explosionstage::SetOff(game, 400, 560);
    int32_t frames = 0;
    while (AnyLeft(game) && frames < 400) {
        game.Frame();
        ++frames;
    }
    ASSERT_TRUE(game.RuntimeErrors().empty());
    EXPECT_EQ(frames, 126) << "the flash is the last to go, in its 126th step";

    // Frames from the explosion on; ids numbered from the first one logged.
    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    int32_t blasts = 0, sparks = 0;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << id << '\n';
        if (r.created && r.object == "big_bomb") ++blasts;
        if (r.created && r.object == "particle") ++sparks;
    }
    EXPECT_EQ(blasts, 21);
    EXPECT_EQ(sparks, 9) << "three at its making, six in its first step";

    ExpectBaselineFile(BaselinePath(), trace.str(), "frame, created or destroyed, object, id");
}

} // namespace
