// Room 5's way from the water serpent's arena up to the stage boss's arena,
// with single jumps only: her feet at each stop, as the room's reach walker
// finds them (tests/game/stages/StageReach.game.test.cpp).
#pragma once

#include <vector>

namespace fronttest {

// One stop of a way through a room: where her feet should come to, walking
// or with a jump that lands there.
struct WayStop {
    double x, y;
    bool jump;
};

inline const std::vector<WayStop> kRoomFiveWayUp = {
    {7960, 4384, false}, {8195, 4320, true},  {8958, 4320, false}, {9100, 4256, true},  {9142, 4192, true},
    {9175, 4128, true},  {9208, 4064, true},  {9321, 4000, true},  {9340, 4000, false}, {9479, 3936, true},
    {9637, 3936, false}, {9756, 3840, true},  {9816, 3776, true},  {9849, 3712, true},  {9915, 3648, true},
    {9865, 3648, false}, {9723, 3584, true},  {9565, 3584, false}, {9446, 3488, true},  {9387, 3424, true},
    {9354, 3360, true},  {9241, 3296, true},  {9083, 3232, true},  {7938, 3232, false}, {7803, 3232, true},
    {7644, 3232, false}, {7526, 3136, true},  {7466, 3072, true},  {7433, 3008, true},  {7321, 2944, true},
    {7163, 2880, true},  {6420, 2880, false}, {6278, 2816, true},  {6219, 2752, true},  {6186, 2688, true},
    {6153, 2624, true},  {6040, 2560, true},  {5882, 2496, true},  {5753, 2496, false}, {5638, 2400, true},
    {5578, 2336, true},  {5545, 2272, true},  {5479, 2208, true},  {5529, 2208, false}, {5671, 2144, true},
    {6453, 2144, false}, {6621, 2128, true},  {7271, 2128, false}, {7425, 2112, true},  {9637, 2112, false},
    {9756, 2048, true},  {9816, 1984, true},  {9849, 1920, true},  {9961, 1856, true},  {10307, 2144, false},
    {10416, 2048, true}, {10746, 2048, false}, {10905, 2112, true}, {11300, 2144, false},
};

} // namespace fronttest
