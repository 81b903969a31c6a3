// The stage road: the front end's road on into the first stage room and
// through its first cells, kept as data so that the real program plays it
// (the "stageroad" case of tests/Win32/ProgramRuns.sh, through the record
// file that kk_front_road --stage-road writes). Every key is held as a
// player holds it, 120 ms (7 frames) at the least:
//   the boot screen, the logos, "GAME START" on the title and the empty
//   slot 0 as on the front end's road (no saved run in the slots);
//   the opening's messages and help pages in room 5, closed with the
//   confirm key, the pages turned with the right key and closed with
//   cancel;
//   the walk to the right over the mound of the first cell, the bow picked
//   up behind it and shot three times, its tutorial skipped with the pause
//   key; the walk on along the bottom floor over the save point of the
//   fifth cell, which saves the run (its tutorial open meanwhile); the pause
//   screen opened there, with the world map of the cells she has seen, and
//   closed again.
// Frames are numbered from 0 as the record's are; a key is down in frames
// from..to.
#pragma once

#include <cstdint>

#include "FrontRoad.h"

namespace fronttest {

constexpr int32_t kZ = 'Z', kX = 'X', kS = 'S', kEsc = 27, kRight = 39;

constexpr RoadKey kStageRoadKeys[] = {
    {kZ, 5, 11},
    {kZ, 972, 978},
    {kZ, 1342, 1348},
    {kZ, 1530, 1536},
    {kZ, 1560, 1566},
    {kZ, 2000, 2006},
    {kZ, 2030, 2036},
    {kZ, 2060, 2066},
    {kZ, 2090, 2096},
    {kZ, 2120, 2126},
    {kZ, 2150, 2156},
    {kZ, 2180, 2186},
    {kZ, 2210, 2216},
    {kZ, 2240, 2246},
    {kZ, 2270, 2276},
    {kZ, 2300, 2306},
    {kZ, 2330, 2336},
    {kZ, 2360, 2366},
    {kZ, 2390, 2396},
    {kZ, 2420, 2426},
    {kZ, 2450, 2456},
    {kZ, 2480, 2486},
    {kZ, 2510, 2516},
    {kZ, 2540, 2546},
    {kZ, 2570, 2576},
    {kRight, 2600, 2606},
    {kX, 2630, 2636},
    {kRight, 2702, 3317},
    {kX, 3098, 3111},
    {kX, 3138, 3151},
    {kX, 3178, 3191},
    {kX, 3218, 3231},
    {kS, 3344, 3350},
    {kS, 3374, 3380},
    {kS, 3404, 3410},
    {kRight, 3466, 3889},
    {kEsc, 3929, 3935},
    {kEsc, 4089, 4095},
};
// The record's length, and the frames the road runs after room 5 starts
// (the observer ends the program there).
constexpr int32_t kStageRoadFrames = 4200;
constexpr int32_t kStageRoadRoom = 5;
constexpr int32_t kStageRoadAfterRoom = 4195 - 1668;

// The checkpoints: frames after which the window is compared coarsely with
// tests/game/frontend/StageRoad/<frame>.coarse.
constexpr int32_t kStageRoadCheckpoints[] = {3, 400, 967, 1101, 1600, 2000, 2400, 3350, 3790, 4000};

} // namespace fronttest
