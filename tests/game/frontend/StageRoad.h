// The stage road's first segment: the front end's road on into the first
// stage room and through its first cells, kept as data so that the real
// program plays it (the segment "01" of StageRoadSegments.h, through the
// record file that kk_front_road --road-segment writes). Every key is held
// as a player holds it, 120 ms (7 frames) at the least:
//   the boot screen, the logos, "GAME START" on the title and the empty
//   slot 0 as on the front end's road (no saved run in the slots);
//   the opening's messages and help pages in room 5, closed with the
//   confirm key, the pages turned with the right key and closed with
//   cancel;
//   the walk to the right over the mound of the first cell, the bow picked
//   up behind it and shot three times, its tutorial skipped with the pause
//   key; the walk on along the bottom floor over the save point of the
//   fifth cell, which saves the run into slot 0 (its tutorial open
//   meanwhile): the file the next segment starts from; the pause screen
//   opened there, with the world map of the cells she has seen, and
//   closed again;
//   the climb up the steps at the end of the bottom floor onto the arena
//   row, jumping as she walks; the cell's pouncer met there and struck down
//   with the sword, stepping after it a little at a time; the walk on along
//   the arena row, over the pick-up whose banner holds the game until the
//   confirm key, into the water serpent's arena, where she is held while it
//   rises and speaks (its message closed with the confirm key); the fight,
//   stepping towards it and swinging the sword, until the serpent has taken
//   her hit points; the game-over screen and RETRY, which brings her back
//   at the save point of the bottom floor.
// From there on the keys are the ones a player played (StageRoad01.h, as
// StageRoadPlayer.game.test.cpp played them): back to the serpent's arena,
// the fight won (its fan of drain shots waited out under its neck), its
// reward, the way up to the stage's boss past the third warp, whose save
// point saves the run on her way, that fight won, the doorway at the end of
// its arena, where she takes the spirit (its banner and help pages closed),
// the exit beyond it into room 6 and the walk to room 6's first save point,
// which saves the run into slot 0: the file the next segment starts from.
// Frames are numbered from 0 as the record's are; a key is down in frames
// from..to, or, with a period, for its length of every period in them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "FrontRoad.h"
#include "StageRoad01.h"
#include "StageRoad02.h"
#include "StageRoad03.h"
#include "StageRoad04.h"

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
    // The climb onto the arena row.
    {kRight, 4130, 4380},
    {kX, 4130, 4380, 40, 20},
    // The pouncer: a swing every 14 frames, a step after it every 28.
    {kZ, 4395, 4700, 14, 7},
    {kRight, 4400, 4700, 28, 7},
    // On along the arena row, the pick-up's banner confirmed on the way.
    {kRight, 4701, 5400},
    {kX, 4701, 5400, 40, 20},
    {kZ, 4720, 5400, 60, 7},
    // The serpent's message.
    {kZ, 5410, 5549, 14, 7},
    // The fight: a step towards it every 21 frames, a swing every 14.
    {kRight, 5550, 8090, 21, 7},
    {kZ, 5557, 8090, 14, 7},
    // The game-over screen: RETRY.
    {kZ, 8160, 8406, 60, 7},
};
// Every press lasts 7 frames at the least, a repeated one's last included.
template <size_t N> constexpr bool PressesLast(const RoadKey (&keys)[N]) {
    for (const RoadKey& k : keys) {
        const int32_t last = k.every > 0 ? k.from + (k.to - k.from) / k.every * k.every : k.from;
        const int32_t length = k.every > 0 ? k.length : k.to - k.from + 1;
        if (std::min(length, k.to - last + 1) < 7 || (k.every > 0 && k.length >= k.every)) return false;
    }
    return true;
}
static_assert(PressesLast(kStageRoadKeys), "a key of the stage road is pressed for less than 7 frames");
static_assert(PressesLast(kRoad01Keys), "a played key of the stage road is pressed for less than 7 frames");
static_assert(PressesLast(kRoad02Keys), "a played key of the stage road is pressed for less than 7 frames");
static_assert(PressesLast(kRoad03Keys), "a played key of the stage road is pressed for less than 7 frames");
static_assert(PressesLast(kRoad04Keys), "a played key of the stage road is pressed for less than 7 frames");

// The frames of StageRoad.h's own keys; the played keys follow them.
constexpr int32_t kStageRoadFrames = 8600;
static_assert(kRoad01Play == kStageRoadFrames, "the played keys start where the road's own end");

// The keys of a run continued from slot 0 of the save-slot screen: the boot
// screen left, "GAME START" on the title, slot 0 confirmed (as on the front
// end's road); the saved room starts 24 frames later. Each segment after
// the first begins with them.
constexpr RoadKey kRoadContinueKeys[] = {
    {kZ, 5, 11},
    {kZ, 972, 978},
    {kZ, 1342, 1348},
};

} // namespace fronttest
