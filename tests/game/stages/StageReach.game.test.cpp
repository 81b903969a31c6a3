// Where the heroine can go in stages 0 and 1: her walk and her jumps (her
// own speeds, gravity and box, read from her after the room starts; the
// second jump only once she has it, which a new game does not)
// searched over the room's collision tiles and its standing solid objects
// (closed doors, hanging shutters) from her start and from every
// entry point she arrives at, and every placement (each creation-code
// instance, warp and save point, entry point, exit and boss arena) within
// her reach; room 5's road from the water serpent's arena through the
// stage boss's arena to its exit into room 6 (the other three exits stand
// in pockets that only their own arrivals reach), room 6's from each arrival
// to its exit into room 7 and back up, and the exits into room 7 played
// through. A floor moved out of her reach is found and named.
#include <sstream>

#include "ReachLevel.h"
#include "StagesFixture.h"
#include "game/system/scripts.h"

namespace {

using namespace stagetest;

struct ReachTarget {
    double x, y; // feet, or the placed instance's own point
    const char* what;
};

// The points of each room her road is built around: where she arrives
// (feet), where she leaves (feet under the exit's circle) and where the
// bosses fight.
struct ReachRoom {
    int32_t room;
    std::vector<ReachTarget> arrivals;
    std::vector<ReachTarget> fixed;
};

const ReachRoom kReachRooms[] = {
    {5,
     {{12144, 2112, "entry 1"}, {7680, 4640, "entry 2"}, {656, 1696, "entry 3"}, {11504, 832, "entry 4"},
      {10896, 2112, "entry 9"}},
     {{12224, 2112, "exit 1 (to room 6)"},
      {7616, 4640, "exit 2 (to room 7)"},
      {576, 1696, "exit 3 (to room 7)"},
      {11584, 832, "exit 4 (to room 6)"},
      {6288, 4320, "the water serpent's arena"},
      {11600, 2112, "the stage boss's arena"}}},
    {6,
     {{656, 4608, "entry 1"}, {4496, 512, "entry 2"}},
     {{5056, 1760, "exit 1"}, {576, 4608, "exit 2 (to room 7)"}, {4416, 512, "exit 3"}}},
};

class StageReach : public StageTest {
protected:
    kkgame::LevelCells Level() { return ReachLevel(game); }
    kkgame::HerBody Body() { return ReachBody(game, One("player")); }
    // Every placement of the running room, then the room's fixed points.
    std::vector<ReachTarget> Targets(const ReachRoom& r, std::vector<std::string>& names) {
        std::vector<ReachTarget> out;
        names.clear();
        for (const RoomInstanceEntry& p : PlacedRecords()) {
            const char* name = Object_GetName(p.object);
            const std::string object = name != nullptr ? name : "";
            if (CodeTable_Get(p.creationCode) == nullptr && object != "warp" && object != "save_object") continue;
            // A moving platform is ridden, not reached: where it carries her
            // is its own motion's, not the level's.
            if (object == "move_platform") continue;
            names.push_back(object + " " + std::to_string(p.id) + " at " + std::to_string(p.x) + ", " +
                            std::to_string(p.y));
            out.push_back({double(p.x), double(p.y), nullptr});
        }
        for (const ReachTarget& t : r.arrivals) {
            names.push_back(t.what);
            out.push_back(t);
        }
        for (const ReachTarget& t : r.fixed) {
            names.push_back(t.what);
            out.push_back(t);
        }
        return out;
    }
    // What of the room lies out of her reach from her start and from every
    // arrival, one line each.
    std::string Unreached(const ReachRoom& r, const kkgame::LevelCells& level) {
        const kkgame::HerBody body = Body();
        kkgame::RoomReach reach(level, body);
        std::vector<std::pair<double, double>> starts = {{X(One("player")), Y(One("player"))}};
        for (const ReachTarget& a : r.arrivals)
            starts.emplace_back(a.x, a.y);
        reach.Walk(starts);
        std::vector<std::string> names;
        const std::vector<ReachTarget> targets = Targets(r, names);
        std::ostringstream out;
        for (size_t i = 0; i < targets.size(); ++i)
            // Standing beside it, or under it within a jump.
            if (!reach.Near(targets[i].x, targets[i].y, 48, 48, 112))
                out << "room " << r.room << ": " << names[i] << "\n";
        return out.str();
    }
};

TEST_F(StageReach, EveryPlacementOfStagesZeroAndOneIsWithinHerReach) {
    for (const ReachRoom& r : kReachRooms) {
        Enter(r.room);
        EXPECT_EQ(Unreached(r, Level()), "");
    }
}

// Room 5's road as the story leads it: from her start to the water
// serpent's arena, and from that arena (no arrival counted) to the stage
// boss's arena and exit 1 into room 6. Exit 4 (into room 6) and exits 2 and
// 3 (into room 7) stand in pockets: neither her start nor the serpent's
// arena leads there, or room 6 and room 7 would be entered before the
// bosses that come first.
TEST_F(StageReach, RoomFivesRoadLeadsFromTheSerpentThroughTheBossArenaToRoomSix) {
    Enter(kStage0Room);
    const kkgame::LevelCells level = Level();
    kkgame::RoomReach start(level, Body());
    start.Walk({{X(One("player")), Y(One("player"))}});
    EXPECT_TRUE(start.Near(6288, 4320, 48, 48, 112)) << "the serpent's arena from her start";
    kkgame::RoomReach reach(level, Body());
    reach.Walk({{6288, 4320}});
    for (const ReachTarget& t : kReachRooms[0].fixed) {
        const std::string what = t.what;
        const bool pocket = what.rfind("exit ", 0) == 0 && what.rfind("exit 1 ", 0) != 0;
        EXPECT_EQ(reach.Route(t.x, t.y, 48, 48, 112).empty(), pocket) << what;
        if (pocket) {
            EXPECT_FALSE(start.Near(t.x, t.y, 48, 48, 112)) << what << " from her start";
        }
    }
}

// Room 6 from each place she arrives at from room 5 (her start, where exit
// 1 of room 5 brings her, and entry 2, where exit 4 does) on to its way
// into room 7 (its save points and warps are among the placements above),
// and from the middle rows back up to its exits into room 5.
TEST_F(StageReach, RoomSixLeadsFromEachArrivalFromRoomFiveToItsWayIntoRoomSeven) {
    Enter(kStage1Room);
    const kkgame::LevelCells level = Level();
    const std::pair<double, double> arrivals[] = {{X(One("player")), Y(One("player"))}, {4496, 512}};
    for (const auto& [x, y] : arrivals) {
        kkgame::RoomReach reach(level, Body());
        reach.Walk({{x, y}});
        EXPECT_TRUE(reach.Near(576, 4608, 48, 48, 112)) << "exit 2 from " << x << ", " << y;
    }
    // And back up from the lower warp to both exits into room 5.
    kkgame::RoomReach reach(level, Body());
    reach.Walk({{4192, 3168}});
    EXPECT_TRUE(reach.Near(5056, 1760, 48, 48, 112)) << "exit 1 from the lower warp";
    EXPECT_TRUE(reach.Near(4416, 512, 48, 48, 112)) << "exit 3 from the lower warp";
}

// A floor moved out of reach is found: the boss arena's floor lowered
// under a solid fill leaves the arena and the exit beside it unreached.
TEST_F(StageReach, AFloorMovedOutOfReachIsNamed) {
    Enter(kStage0Room);
    kkgame::LevelCells level = Level();
    ASSERT_GT(level.columns, 0);
    // Cells of the arena's row (tiles 57 to 67) from column 330 to 399
    // filled: the arena is shut inside solid ground.
    for (int32_t row = 57; row <= 67; ++row)
        for (int32_t column = 330; column < level.columns; ++column)
            level.cells[static_cast<size_t>(row) * level.columns + column] = 1;
    const std::string unreached = Unreached(kReachRooms[0], level);
    EXPECT_NE(unreached.find("the stage boss's arena"), std::string::npos) << unreached;
    EXPECT_NE(unreached.find("exit 1 (to room 6)"), std::string::npos) << unreached;
}

} // namespace

namespace {

using namespace stagetest;

// The road's ways into stage 2: standing in each exit into room 7 (rooms 5
// and 6), she is sent there, arrives and plays on without a runtime error.
class StageReachExits : public StageTest {};

TEST_F(StageReachExits, EveryExitIntoRoomSevenArrivesThereWithoutAnError) {
    const struct {
        int32_t room;
        double x, y;
        const char* what;
    } exits[] = {{5, 7616, 4640, "room 5 exit 2"}, {5, 576, 1696, "room 5 exit 3"}, {6, 576, 4608, "room 6 exit 2"}};
    for (const auto& exit : exits) {
        SCOPED_TRACE(exit.what);
        Enter(exit.room);
        game.Frames(5);
        for (int32_t frame = 0; frame < 600 && CurrentRoom() == exit.room; ++frame) {
            At(exit.x, exit.y);
            game.Frame();
        }
        ASSERT_EQ(CurrentRoom(), kStage2Room);
        Neighbours();
        game.Frames(300);
        EXPECT_EQ(CurrentRoom(), kStage2Room);
        EXPECT_EQ(game.InstancesOf("player").size(), 1u);
        EXPECT_TRUE(game.RuntimeErrors().empty()) << game.RuntimeErrors().front();
    }
}

} // namespace
