// The ways into the boss arenas of stages 1 to 3, each from the save point
// nearest the arena on the road: her feet at each stop, as the room's reach
// walker finds them (tools/gamedata/RoomReach.h), the last stop short of the
// point where the arena's trigger holds. Walked by the arena test
// (ArenaRoads.game.test.cpp).
#pragma once

#include <vector>

#include "RoomFiveWay.h"

namespace fronttest {

struct ArenaWay {
    const char* name;
    int32_t room;
    double saveX, saveY; // the save point she starts from
    std::vector<WayStop> way;
    int32_t towards; // the key held on from the last stop until the trigger holds
};

inline const std::vector<ArenaWay>& ArenaWays() {
    static const std::vector<ArenaWay> ways = {
        // Stage 1: the dragon, from the save point at its arena's right wall; the twins, from the $ cell east
        // of theirs.
        {"dragon", 6, 1904, 4592, {{1663, 4608, false}, {1489, 4608, true}, {1449, 4608, false}}, 37},
        {"twins", 6, 7360, 3568, {{7004, 3584, false}, {6845, 3552, true}, {6500, 3552, false}}, 37},
        // Stage 2: the lower arena from the save point at its right wall, the upper arena from the $ cell east
        // of it.
        {"lower arena", 7, 2544, 3184, {{2000, 3200, false}}, 37},
        {"upper arena", 7, 4800, 688, {{4523, 704, false}, {4417, 672, true}, {3900, 672, false}}, 37},
        // Stage 3: the beast's arena up the s column from the $ cell west of it; the sword fighter's from
        // the $ cell on its left, up the step to its floor.
        {"beast",
         8,
         2240,
         2480,
         {{2596, 2496, false},
          {2715, 2400, true},
          {2775, 2336, true},
          {2808, 2272, true},
          {2798, 2272, false},
          {2874, 2208, true},
          {2824, 2208, false},
          {2682, 2144, true},
          {2603, 2144, false},
          {2524, 2080, true},
          {2250, 2080, false}},
         37},
        {"sword fighter", 8, 11840, 2864, {{11870, 2880, false}, {12008, 2816, true}, {12100, 2816, false}}, 39},
    };
    return ways;
}

} // namespace fronttest
