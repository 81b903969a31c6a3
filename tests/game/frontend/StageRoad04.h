// The keys of the stage road's segment 04, as StageRoadPlayer.game.test.cpp played them
// (KK_RECORD_BASELINES=1 writes this file), from the program's start with
// the segment's save in slot 0. Frames count from the program's first.
#pragma once

#include "FrontRoad.h"

namespace fronttest {

// The first frame these keys play, and the segment's frames.
constexpr int32_t kRoad04Play = 1366;
constexpr int32_t kRoad04Frames = 1438;

constexpr RoadKey kRoad04Keys[] = {
    {90, 5, 11},
    {90, 972, 978},
    {90, 1342, 1348},
};

} // namespace fronttest
