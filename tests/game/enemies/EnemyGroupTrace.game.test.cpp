// The rest of the first enemy group end to end on the generated game: a
// fire-spitting walker and a hovering shooter firing at the inert heroine
// over a floor, and a freezing pouncer that encases her in ice, followed
// frame by frame; the instances created and destroyed are compared with
// the baseline beside this file (stage00_group_trace.txt),
// KK_RECORD_BASELINE=1 writes it anew instead. And a red runner summoned by
// the boss's blood wake as a coarse golden frame: drawn through the red
// shader. A baseline is re-recorded only with a sentence in the commit
// saying why it changed.
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "EnemyPicture.h"
#include "support/BaselineFile.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

using vsl::Real;

constexpr double kFloorTop = 288, kRestY = kFloorTop - 32;

std::string BaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/enemies/stage00_group_trace.txt";
}

class EnemyGroupTrace : public EnemyTest {
protected:
    // What the enemies made find the room's collision layer, as in play.
    void GiveTiles() {
        for (const char* name : {"NSenemy_0_005", "NSenemy_0_008", "NSenemy_0_009", "nivra_ice_kakera"})
            for (CInstance* made : game.InstancesOf(name))
                Put(made, "collision_Tiles", m_tiles);
    }
    void PrepareEnemies() override { game.StandInAudio(); }
    void SetUp() override {
        EnemyTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* flag : {"crouchdown", "sliding", "stop", "knock_back", "invincible", "destroy",
                                 "skill_invincible"})
            Put(n.player, flag, 0);
        game.SetGlobal("hp", Real(100));
        Put(n.input, "systembutton_left_count", 0);
        Put(n.input, "systembutton_right_count", 0);
    }
};

TEST_F(EnemyGroupTrace, AWalkerAndAShooterFireAtHerAndAPouncerFreezesHer) {
    Floor(9, 10);
    PlayerAt(320, kFloorTop);
    game.LogInstances({});
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    CInstance* walker = Spawn(obj_NSenemy_0_004, 140, kRestY);
    CInstance* shooter = Spawn(obj_NSenemy_0_007, 520, 150);
    CInstance* pouncer = Spawn(obj_NSenemy_0_003, 440, kRestY);
    // Soon ready: the walker's and the shooter's first attacks, the
    // pouncer's first attack chance.
    Put(walker, "system_count", 99 + Of(walker, "system_random"));
    Put(shooter, "attack_count", 140);
    int32_t frozen = 0, shots = 0, bullets = 0;
    for (int32_t frame = 1; frame <= 330; ++frame) {
        if (frame == 20) Put(pouncer, "system_count", 99 + Of(pouncer, "system_random"));
        game.Frame();
        GiveTiles();
        if (frozen == 0 && Of(n.player, "stop") == 1) frozen = frame;
    }
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        if (r.created && r.object == "NSenemy_0_005") ++shots;
        if (r.created && r.object == "NSenemy_0_008") ++bullets;
    }
    EXPECT_GE(shots, 1);
    EXPECT_GE(bullets, 1);
    EXPECT_GT(frozen, 0) << "the pouncer's touch froze her";
    EXPECT_FALSE(game.InstancesOf("nivra_ice_kakera").empty()) << "and the ice broke";

    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        const int32_t id = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << id << ' '
              << std::lround(r.x) << ' ' << std::lround(r.y) << '\n';
    }
    ExpectBaselineFile(BaselinePath(), trace.str(), "frame, created or destroyed, object, id, x, y");
}

// 'r' where the red shader's colour is.
std::string RedCells(const GameHarness::Capture& c) {
    return EnemyCellPicture(c, [](const uint8_t* p) { return p[0] > 2 * p[1] + 16 && p[0] > 2 * p[2] + 16; }, 'r');
}

class EnemyGroupPicture : public EnemyGroupTrace {
protected:
    void PrepareEnemies() override { game.DrawPixels(); }
};

TEST_F(EnemyGroupPicture, ARedRunnerIsDrawnThroughTheRedShaderAndAPlainOneIsNot) {
    Floor(9, 10);
    PlayerAt(320, kRestY);
    CInstance* red = Spawn(obj_NSenemy_0_002, 160, kRestY);
    Put(red, "red_mode", 1);
    Spawn(obj_NSenemy_0_002, 480, kRestY);
    game.Frames(2);
    const GameHarness::Capture frame = game.CaptureFrame();
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 360);
    const char* const expected =
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "..........r..................+..........\n"
        ".........rr..................++.........\n"
        ".........rr..................++.........\n"
        ".........rr..................++.........\n"
        ".........rr..................++.........\n"
        ".........rr..................++.........\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n"
        "++++++++++++++++++++++++++++++++++++++++\n";
    EXPECT_EQ(RedCells(frame), expected);
}

} // namespace
