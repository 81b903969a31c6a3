// Every boss arena of stages 1 to 3 as a player comes to it, in the game as
// its own start-up runs it: the front end's road into the first stage, the
// room change of an exit into the arena's stage, her start at the save point
// nearest the arena on the road (ArenaWays.h) and the road walked into it
// with her own keys. The fight starts with her between the arena's walls;
// the harness ends it (the bosses' hit points gone, in the order they come)
// and the release follows: the walls slide away and her input comes back,
// or, after the sword fighter, the room changes to room 5. Every creation
// and destruction from her first step on is a baseline
// (tests/game/frontend/arena_<name>.txt).
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../stages/ReachLevel.h"
#include "ArenaWays.h"
#include "StageWalk.h"
#include "support/BaselineFile.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

using namespace fronttest;

// The bosses felled by the harness, in the order they come: one name, or
// several fought at once joined by '|'.
struct ArenaFight {
    const char* name;
    std::vector<std::string> bosses;
    bool toRoomFive; // the release is the room change of the boss's defeat
};

const ArenaFight kFights[] = {
    {"dragon", {"NSenemy_0_070"}, false},
    {"twins", {"NSenemy_0_050|NSenemy_0_060"}, false},
    {"lower arena", {"NSenemy_0_110", "NSenemy_0_120"}, false},
    {"upper arena", {"NSenemy_0_110", "NSenemy_0_100"}, false},
    {"beast", {"NSenemy_0_130a"}, false},
    {"sword fighter", {"NSenemy_0_140"}, true},
};

std::vector<std::string> Split(const std::string& names) {
    std::vector<std::string> out;
    std::stringstream in(names);
    for (std::string name; std::getline(in, name, '|');)
        out.push_back(name);
    return out;
}

class ArenaRoads : public StageWalkTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void Prepare() override {
        StageWalkTest::Prepare();
        G().LogInstances();
        // The defeat sequences' vacuum reads the frame back.
        G().DrawPixels();
    }
    // Kept from harm while the harness, not her sword, ends the fights.
    void BeforeFrame() override {
        G().SetGlobal("hp", vsl::Real(100));
        CInstance* heroine = One("player");
        SetOf(heroine, "skill_invincible", 1);
        SetOf(heroine, "invincible", 1);
    }
    int32_t Walls() { return static_cast<int32_t>(G().InstancesOf("boss_brock_ob").size()); }
};

TEST_P(ArenaRoads, SheWalksInFromTheSavePointTheWallsCloseWithHerInsideAndOpenAfterTheFight) {
    const ArenaWay& road = ArenaWays()[static_cast<size_t>(GetParam())];
    const ArenaFight& fight = kFights[GetParam()];
    SCOPED_TRACE(road.name);
    ToTheStage();
    if (HasFatalFailure() || HasFailure()) return;
    Travel(road.room);
    if (HasFatalFailure()) return;
    GameHarness& game = G();
    CInstance* heroine = One("player");
    // She stands at the room's save point.
    bool saveThere = false;
    for (CInstance* save : game.InstancesOf("save_object"))
        saveThere = saveThere || (std::fabs(Of(save, "x") - road.saveX) < 1 && std::fabs(Of(save, "y") - road.saveY) < 1);
    ASSERT_TRUE(saveThere) << "no save point at (" << road.saveX << ", " << road.saveY << ")";
    SetOf(heroine, "x", road.saveX);
    SetOf(heroine, "y", road.saveY + 16);
    game.Frames(30);
    const int32_t start = game.FrameCount();
    game.instanceLog.clear();
    ASSERT_TRUE(Walk(road.way));
    // On until the arena's trigger holds and takes her keys.
    for (int32_t i = 0; i < 600 && Of(One("input_task"), "ignore_A") == 0; ++i) {
        const int32_t now = game.FrameCount();
        game.HoldKey(road.towards, now, now);
        ASSERT_TRUE(Frame(i));
    }
    ASSERT_NE(Of(One("input_task"), "ignore_A"), 0) << "the arena never took her: she is at (" << Of(heroine, "x")
                                                      << ", " << Of(heroine, "y") << ")";
    // The walls close, with her between them.
    const kkgame::LevelCells open = stagetest::ReachLevel(game);
    for (int32_t i = 0; i < 3000 && Walls() < 2; ++i)
        ASSERT_TRUE(Frame(i));
    ASSERT_EQ(Walls(), 2) << "the arena's walls never closed";
    double left = 1e9, right = -1e9;
    for (CInstance* wall : game.InstancesOf("boss_brock_ob")) {
        left = std::min(left, Of(wall, "x"));
        right = std::max(right, Of(wall, "x"));
    }
    // The left wall is drawn mirrored, its box left of its x; the right one's right of it.
    EXPECT_LT(left, Of(heroine, "x") - 8) << "she is left of the arena";
    EXPECT_LT(Of(heroine, "x") + 7, right) << "she is right of the arena";
    // No way out under a wall: where the floor beside a wall, inside the
    // arena, lies below the wall's foot, the floor under the wall reaches
    // up to the foot (else she slides out through the gap between them).
    // Read from the room as it stood before the walls came.
    for (CInstance* wall : game.InstancesOf("boss_brock_ob")) {
        const bool leftWall = Of(wall, "x") == left;
        const double inside = leftWall ? Of(wall, "bbox_right") + 16 : Of(wall, "bbox_left") - 16;
        const double middle = (Of(wall, "bbox_left") + Of(wall, "bbox_right")) / 2;
        const double foot = Of(wall, "bbox_bottom");
        double floor = Of(wall, "bbox_top");
        while (floor < foot + 256 && !open.Solid(inside, floor))
            ++floor;
        EXPECT_TRUE(floor <= foot + 1 || open.Solid(middle, foot + 1))
            << "the " << (leftWall ? "left" : "right") << " wall's foot stands at " << foot
            << ", above the floor beside it inside (" << floor << ") and nothing under it";
    }
    // The fights, ended by the harness in the order the bosses come.
    for (const std::string& names : fight.bosses) {
        const std::vector<std::string> group = Split(names);
        const auto alive = [&] {
            size_t n = 0;
            for (const std::string& name : group)
                n += game.InstancesOf(name.c_str()).size();
            return n;
        };
        for (int32_t i = 0; i < 3000 && alive() < group.size(); ++i)
            ASSERT_TRUE(Frame(i));
        ASSERT_EQ(alive(), group.size()) << names << " never came";
        for (int32_t i = 0; i < 60; ++i)
            ASSERT_TRUE(Frame(i));
        for (const std::string& name : group)
            for (CInstance* boss : game.InstancesOf(name.c_str()))
                SetOf(boss, "enemy_hp", 0);
        for (int32_t i = 0; i < 3000 && alive() > 0; ++i)
            ASSERT_TRUE(Frame(i));
        ASSERT_EQ(alive(), 0u) << names << " never fell";
    }
    // The release.
    if (fight.toRoomFive) {
        for (int32_t i = 0; i < 6000 && Room_Current() == road.room; ++i)
            ASSERT_TRUE(Frame(i));
        EXPECT_EQ(Room_Current(), kFirstStageRoom) << "the defeat never sent her back to room 5";
        game.Frames(5);
        EXPECT_EQ(Global("mapchange_pos"), 0) << "the arrival at entry 9 is done";
    } else {
        bool released = false;
        for (int32_t i = 0; i < 3000 && !released; ++i) {
            ASSERT_TRUE(Frame(i));
            released = Walls() == 0 && Of(One("input_task"), "ignore_A") == 0 &&
                       Of(One("scroll"), "wall_mode") == 0;
        }
        EXPECT_TRUE(released) << "walls " << Walls() << ", ignore_A " << Of(One("input_task"), "ignore_A")
                              << ", wall_mode " << Of(One("scroll"), "wall_mode");
    }
    EXPECT_TRUE(game.RuntimeErrors().empty()) << game.RuntimeErrors().front();
    std::ostringstream log;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        log << (r.frame - start) << (r.created ? " create " : " destroy ") << r.object << " " << r.x << " " << r.y
            << "\n";
    std::string file = road.name;
    std::replace(file.begin(), file.end(), ' ', '_');
    ExpectBaselineFile(std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/frontend/arena_" + file + ".txt",
                       log.str(), "frame from her first step, created or destroyed, object, x, y");
}

INSTANTIATE_TEST_SUITE_P(EveryArena, ArenaRoads, ::testing::Range(0, 6));

} // namespace
