// The second enemy group end to end on the generated game: a reviving
// walker killed over a floor until its horn brings it back, and a shell
// turret beside the inert heroine through one open cycle; the instances
// created and destroyed are compared with the baseline beside this file
// (stage00_revival_trace.txt), KK_RECORD_BASELINE=1 writes it anew instead.
// A baseline is re-recorded only with a sentence in the commit saying why
// it changed.
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "EnemyFixture.h"
#include "support/BaselineFile.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

constexpr double kFloorTop = 288, kRestY = kFloorTop - 32;

std::string BaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/enemies/stage00_revival_trace.txt";
}

class RevivalAndTurretTrace : public EnemyTest {
protected:
    void PrepareEnemies() override { game.StandInAudio(); }
    // What the horn and the walker it makes find the room's collision
    // layer, as in play.
    void GiveTiles() {
        for (const char* name : {"NSenemy_0_028", "dragoon_horn"})
            for (CInstance* made : game.InstancesOf(name))
                Put(made, "collision_Tiles", m_tiles);
    }
};

TEST_F(RevivalAndTurretTrace, AWalkerComesBackFromItsHornWhileATurretSprays) {
    Floor(9, 10);
    PlayerAt(100, kRestY);
    game.LogInstances({});
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    CInstance* walker = Spawn(obj_NSenemy_0_028, 320, kRestY);
    Spawn(obj_NSenemy_0_030, 150, 200);
    int32_t horns = 0, revived = 0, shots = 0, shotsGone = 0;
    for (int32_t frame = 1; frame <= 440; ++frame) {
        if (frame == 10) Hit(walker, 60, 0);
        if (frame == 300) PlayerAt(100, 600); // out of the turret's reach
        game.Frame();
        GiveTiles();
    }
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        horns += r.created && r.object == "dragoon_horn";
        revived += r.created && r.object == "NSenemy_0_028";
        shots += r.created && r.object == "NSenemy_0_031";
        shotsGone += !r.created && r.object == "NSenemy_0_031";
    }
    EXPECT_EQ(horns, 1);
    EXPECT_EQ(revived, 2) << "the first and the one its horn brought back";
    EXPECT_EQ(shots, 179);
    EXPECT_EQ(shotsGone, 179);

    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << id << ' '
              << std::lround(r.x) << ' ' << std::lround(r.y) << '\n';
    }
    ExpectBaselineFile(BaselinePath(), trace.str(), "frame, created or destroyed, object, id, x, y");
}

} // namespace
