// The keys of the stage road's segment 02, as StageRoadPlayer.game.test.cpp played them
// (KK_RECORD_BASELINES=1 writes this file), from the program's start with
// the segment's save in slot 0. Frames count from the program's first.
#pragma once

#include "FrontRoad.h"

namespace fronttest {

// The first frame these keys play, and the segment's frames.
constexpr int32_t kRoad02Play = 1366;
constexpr int32_t kRoad02Frames = 2190;

constexpr RoadKey kRoad02Keys[] = {
    {90, 5, 11},
    {90, 972, 978},
    {90, 1342, 1348},
    {90, 1378, 1384},
    {90, 1390, 1396},
    {90, 1402, 1408},
    {90, 1974, 1980},
    {90, 1988, 1994},
    {88, 1389, 1396},
    {88, 1408, 1427},
    {88, 1448, 1487},
    {88, 1523, 1547},
    {88, 1558, 1577},
    {88, 1608, 1637},
    {88, 1662, 1677},
    {88, 1708, 1725},
    {88, 1798, 1817},
    {37, 1389, 1497},
    {37, 1523, 1677},
    {37, 1682, 1688},
    {37, 1695, 1702},
    {37, 1707, 1717},
    {37, 1756, 1827},
    {39, 1689, 1695},
    {39, 1703, 1712},
};

} // namespace fronttest
