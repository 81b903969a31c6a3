// The keys of the stage road's segment 01, as StageRoadPlayer.game.test.cpp played them
// (KK_RECORD_BASELINES=1 writes this file), on from the end of the road's
// recorded keys. Frames count from the program's first.
#pragma once

#include "FrontRoad.h"

namespace fronttest {

// The first frame these keys play, and the segment's frames.
constexpr int32_t kRoad01Play = 32822;
constexpr int32_t kRoad01Frames = 33261;

constexpr RoadKey kRoad01Keys[] = {
    {88, 32961, 32980},
    {88, 33011, 33040},
    {88, 33051, 33070},
    {88, 33081, 33100},
    {39, 32901, 33178},
};

} // namespace fronttest
