// Quitting to the title and going on, as a player does it, kept as data so
// that the harness test (QuitToTitle.game.test.cpp) and the real program's
// run (the "quittitle" case of tests/app/ProgramRuns.sh, through the record
// file that kk_front_road writes) play the same keys: a saved run in slot 0
// is continued from the save-slot screen (kRoadContinueKeys); in the saved
// room she walks left and back right; the pause key, right to the menu's
// "EXIT", confirm, left to "YES", confirm; on the title "GAME START" and
// slot 0 are confirmed again, and so on, three times, the fourth visit
// walked as the others.
//
// Frames are numbered from 0, the first frame after the game has started;
// every press lasts 7 frames.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "FrontRoad.h"
#include "StageRoad.h"

namespace fronttest {

constexpr int32_t kQuitRounds = 3;
// The saved room's first frame of the first visit (24 frames after slot 0
// is confirmed), and the frames from one visit's first to the next one's.
constexpr int32_t kQuitFirstVisit = 1366;
constexpr int32_t kQuitRoundFrames = 586;
constexpr int32_t QuitVisit(int32_t visit) {
    return kQuitFirstVisit + visit * kQuitRoundFrames;
}

// Within a visit, from its first frame: left held, then right held, the
// frame after which the window is read, then the pause and the menu.
constexpr int32_t kQuitLeftFrom = 60, kQuitLeftTo = 89, kQuitRightFrom = 100, kQuitRightTo = 129;
constexpr int32_t kQuitLook = 140;
constexpr int32_t kQuitPause = 160, kQuitToMenu = 190, kQuitExit = 210, kQuitToYes = 230, kQuitYes = 250;
// The title room starts some 28 frames after the yes (the veil's fade and
// its ten black steps); "GAME START" is confirmed at its step 130 or so,
// and slot 0 a hundred steps into the save-slot screen.
constexpr int32_t kQuitGameStart = 412, kQuitSlot = 562;
static_assert(kQuitSlot + 24 == kQuitRoundFrames, "the next visit starts 24 frames after slot 0 is confirmed");

// The record's frames: up to the fourth visit's window read and a little.
constexpr int32_t kQuitFrames = QuitVisit(kQuitRounds) + kQuitLook + 10;

constexpr int32_t kQuitPress = 7;
constexpr int32_t kQuitEscape = 27, kQuitLeftKey = 37, kQuitRightKey = 39;

constexpr size_t kQuitKeyCount = std::size(kRoadContinueKeys) + 2 * (kQuitRounds + 1) + 7 * kQuitRounds;
constexpr std::array<RoadKey, kQuitKeyCount> QuitTitleKeys() {
    std::array<RoadKey, kQuitKeyCount> keys{};
    size_t n = 0;
    const auto press = [&](int32_t key, int32_t at) { keys[n++] = {key, at, at + kQuitPress - 1}; };
    for (const RoadKey& k : kRoadContinueKeys)
        keys[n++] = k;
    for (int32_t visit = 0; visit <= kQuitRounds; ++visit) {
        const int32_t at = QuitVisit(visit);
        keys[n++] = {kQuitLeftKey, at + kQuitLeftFrom, at + kQuitLeftTo};
        keys[n++] = {kQuitRightKey, at + kQuitRightFrom, at + kQuitRightTo};
        if (visit == kQuitRounds) break;
        press(kQuitEscape, at + kQuitPause);
        press(kQuitRightKey, at + kQuitToMenu);
        press(kRoadConfirmKey, at + kQuitExit);
        press(kQuitLeftKey, at + kQuitToYes);
        press(kRoadConfirmKey, at + kQuitYes);
        press(kRoadConfirmKey, at + kQuitGameStart);
        press(kRoadConfirmKey, at + kQuitSlot);
    }
    return keys;
}
constexpr auto kQuitTitleKeys = QuitTitleKeys();

} // namespace fronttest
