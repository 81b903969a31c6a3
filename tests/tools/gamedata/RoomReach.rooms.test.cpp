// The reach walker on small levels drawn for each case: what a carrier adds
// (a cabin she rides anywhere on its travel, a lift she leaves only at its
// stops), what each start reaches on its own, where she first comes into a
// watched zone, and the line her feet may not rise above.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/gamedata/RoomReach.h"

namespace roomreachtest {

using kkgame::Carrier;
using kkgame::HerBody;
using kkgame::LevelCells;
using kkgame::RoomReach;
using kkgame::Zone;

// A jump rises about 61 pixels: two tiles are out of reach, one is not.
HerBody Body() {
    HerBody b;
    b.walk = 3;
    b.gravity = 0.4;
    b.fallCap = 10;
    b.takeOff = 7;
    b.left = 8;
    b.right = 8;
    b.height = 48;
    return b;
}

// 40 x 20 tiles: walls at both ends, the floor's top at y 576 (row 18);
// each rectangle [first column, first row, last column, last row] filled.
LevelCells Level(std::vector<std::vector<int32_t>> solids) {
    LevelCells l;
    l.columns = 40;
    l.rows = 20;
    l.cells.assign(40 * 20, 0);
    solids.push_back({0, 0, 0, 19});
    solids.push_back({39, 0, 39, 19});
    solids.push_back({0, 18, 39, 19});
    for (const auto& r : solids)
        for (int32_t row = r[1]; row <= r[3]; ++row)
            for (int32_t column = r[0]; column <= r[2]; ++column)
                l.cells[static_cast<size_t>(row) * 40 + column] = 1;
    return l;
}

// A surface 96 pixels wide at x from y0 up to y1, a place every 4 pixels,
// or only the two stops.
Carrier Rising(const char* name, double x, double y0, double y1, bool stopsOnly) {
    Carrier c;
    c.name = name;
    c.halfWidth = 48;
    for (double y = y0; y >= y1; y -= 4)
        c.places.emplace_back(x, y);
    if (stopsOnly) c.places = {c.places.front(), c.places.back()};
    return c;
}

bool RouteRides(const RoomReach& r, double x, double y) {
    for (const std::string& line : r.Route(x, y, 24, 4, 4))
        if (line.rfind("ride", 0) == 0) return true;
    return false;
}

// A ledge 256 pixels over the floor (rows 10 and 11, columns 20 to 30,
// its top at y 320) and a shelf halfway (row 14, columns 14 to 16, top at
// y 448) under a roof (row 11), with a carrier between them (x 544 to 640)
// whose surface goes from the floor to the ledge's top; a floor across its
// shaft (row 13, columns 17 to 19) stops it carrying her past.
TEST(RoomReach, ACarrierTakesHerWhereNoJumpDoesAndALiftOnlyLetsHerOffAtItsStops) {
    const std::vector<std::vector<int32_t>> solids = {{20, 10, 30, 11}, {14, 14, 16, 14}, {14, 11, 16, 11}};
    std::vector<std::vector<int32_t>> crossed = solids;
    crossed.push_back({17, 13, 19, 13});
    const struct {
        const char* what;
        bool carrier, stopsOnly, shaftCrossed;
        bool ledge, shelf;
    } cases[] = {
        {"no carrier", false, false, false, false, false},
        {"a cabin ridden anywhere on its travel", true, false, false, true, true},
        {"a lift that holds her between its stops", true, true, false, true, false},
        {"a lift whose shaft a floor crosses", true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelCells level = Level(c.shaftCrossed ? crossed : solids);
        RoomReach reach(level, Body());
        if (c.carrier) reach.AddCarrier(Rising("the cabin", 592, 576, 320, c.stopsOnly));
        reach.Walk({{100, 576}});
        EXPECT_EQ(reach.Near(800, 320, 24, 4, 4), c.ledge);
        // The shelf lies 128 over the floor: only from the cabin halfway up.
        EXPECT_EQ(reach.Near(496, 448, 40, 4, 4), c.shelf);
        if (c.ledge) {
            EXPECT_TRUE(RouteRides(reach, 800, 320));
        }
    }
}

// A shelf (row 12, columns 5 to 30, its top at y 384) sealed at its left
// end by a wall down to the floor (column 4): from its left part the way to
// the floor under it goes right off its end and back left beneath it, and
// the way says where it turns, not only where it ends.
TEST(RoomReach, AWayThatTurnsBackEndsAWalkAtItsTurn) {
    const LevelCells level = Level({{5, 12, 30, 12}, {4, 12, 4, 17}});
    RoomReach reach(level, Body());
    reach.Walk({{200, 384}});
    const std::vector<std::string> route = reach.Route(300, 576, 24, 4, 4);
    ASSERT_GE(route.size(), 3u);
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(route.back().c_str(), "walk to %lf, %lf", &x, &y), 2) << route.back();
    EXPECT_NEAR(x, 300, 24);
    EXPECT_EQ(y, 576);
    // Before it, a stop past the shelf's end (x 992), from which the walk
    // heads back left.
    const std::string& turn = route[route.size() - 2];
    const size_t to = turn.rfind(" to ");
    ASSERT_NE(to, std::string::npos) << turn;
    ASSERT_EQ(std::sscanf(turn.c_str() + to + 4, "%lf, %lf", &x, &y), 2) << turn;
    EXPECT_GT(x, 992) << turn;
}

// Two pits she cannot climb out of: each start reaches its own only, both
// together reach both; a start in the air falls to the floor below it.
TEST(RoomReach, EachStartReachesWhatItsOwnWayReaches) {
    const LevelCells level = Level({{13, 8, 13, 17}, {26, 8, 26, 17}});
    RoomReach reach(level, Body());
    reach.Walk({{200, 576}, {1000, 500}, {600, 8000}});
    EXPECT_TRUE(reach.Stood(0));
    EXPECT_TRUE(reach.Stood(1));
    EXPECT_FALSE(reach.Stood(2)); // below the room: no floor
    const RoomReach::Places left = reach.From({0}), right = reach.From({1}), both = reach.From({0, 1});
    EXPECT_TRUE(reach.Near(300, 576, 8, 1, 1, left));
    EXPECT_FALSE(reach.Near(1100, 576, 8, 1, 1, left));
    EXPECT_TRUE(reach.Near(1100, 576, 8, 1, 1, right));
    EXPECT_FALSE(reach.Near(300, 576, 8, 1, 1, right));
    EXPECT_TRUE(reach.Near(300, 576, 8, 1, 1, both) && reach.Near(1100, 576, 8, 1, 1, both));
}

// A zone from x 640 rightwards: walking in from the left she first stands
// inside just past its edge; a start inside is itself the point; a jump
// over a block into the zone is caught where her flight enters it.
TEST(RoomReach, TheFirstPointInsideAWatchedZoneIsKept) {
    const LevelCells level = Level({{19, 17, 19, 17}});
    RoomReach reach(level, Body());
    Zone zone;
    zone.name = "right half";
    zone.boxes = {{640, 0, 1280, 640}};
    reach.AddZone(zone);
    reach.Walk({{100, 576}, {1000, 576}});
    const auto fromLeft = reach.Crossings(0, {0});
    ASSERT_FALSE(fromLeft.empty());
    for (const auto& c : fromLeft) {
        EXPECT_GE(c.x, 640);
        EXPECT_LE(c.x, 640 + 3) << "a move enters at most one frame's walk past the edge";
    }
    const auto fromInside = reach.Crossings(0, {1});
    bool atStart = false;
    for (const auto& c : fromInside)
        atStart = atStart || (c.x == 1000 && c.y == 576);
    EXPECT_TRUE(atStart);
}

// A step of one tile (its top at y 544) is within a jump, but not while her
// feet may not rise above y 560.
TEST(RoomReach, HerFeetStayUnderTheHighestLineTheyMayReach) {
    const LevelCells level = Level({{20, 17, 38, 17}});
    for (const bool held : {false, true}) {
        HerBody body = Body();
        if (held) body.highestFeet = 560;
        RoomReach reach(level, body);
        reach.Walk({{100, 576}});
        EXPECT_EQ(reach.Near(900, 544, 200, 1, 1), !held) << (held ? "held" : "free");
    }
}

} // namespace roomreachtest
