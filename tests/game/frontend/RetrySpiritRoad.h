// Falling in the lava and going on with RETRY, as a player does it, kept as
// data so that the real program plays it (the "retryspirit" case of
// tests/app/ProgramRuns.sh, through the record file that kk_front_road
// writes): the road's save at the second stage's first save point in slot
// 0 is continued from the save-slot screen (kRoadContinueKeys); in the
// saved room she walks left from the save point into the lava pit beside
// it, turning her spirit (Q) and pressing the skill button (A) on the way,
// and burns; on the game-over screen RETRY is confirmed, which brings the
// save back at the save point, and so on, three times, the fourth visit
// walked as the others up to its look.
//
// Every visit plays the same frames, from the same save: her fall takes
// the same time, the game-over room starts 375 frames into a visit, its
// menu takes the confirm from its 142nd step (a press at its 151st frame,
// and one more 10 frames later), and the saved room starts again 23 frames
// after the press is taken.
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

constexpr int32_t kRetryRounds = 3;
// The saved room's first frame of the first visit (24 frames after slot 0
// is confirmed), and the frames from one visit's first to the next one's.
constexpr int32_t kRetryFirstVisit = 1366;
constexpr int32_t kRetryRoundFrames = 549;
constexpr int32_t RetryVisit(int32_t visit) {
    return kRetryFirstVisit + visit * kRetryRoundFrames;
}

// Within a visit, from its first frame: left held into the lava (it also
// ends the wake-up of the restored save), the spirit's key and the skill
// key on the way, the frame after which the window is read, and the
// game-over screen's presses of confirm, from its room's start.
constexpr int32_t kRetryLeftFrom = 60, kRetryLeftTo = 200;
constexpr int32_t kRetrySpiritKey = 80, kRetrySkillKey = 100;
constexpr int32_t kRetryLook = 110;
constexpr int32_t kRetryGameOver = 375, kRetryConfirmFrom = 151, kRetryConfirmEvery = 10, kRetryConfirms = 2;
static_assert(kRetryGameOver + kRetryConfirmFrom + (kRetryConfirms - 1) * kRetryConfirmEvery + 7 <
                  kRetryRoundFrames,
              "the game-over screen's presses end before the next visit");

// The record's frames: up to the fourth visit's window read and a little.
constexpr int32_t kRetryFrames = RetryVisit(kRetryRounds) + kRetryLook + 10;

constexpr int32_t kRetryPress = 7;
constexpr int32_t kRetryLeftKey = 37, kRetryQ = 'Q', kRetryA = 'A';

constexpr size_t kRetryKeyCount = std::size(kRoadContinueKeys) + 3 * (kRetryRounds + 1) + kRetryConfirms * kRetryRounds;
constexpr std::array<RoadKey, kRetryKeyCount> RetrySpiritKeys() {
    std::array<RoadKey, kRetryKeyCount> keys{};
    size_t n = 0;
    const auto press = [&](int32_t key, int32_t at) { keys[n++] = {key, at, at + kRetryPress - 1}; };
    for (const RoadKey& k : kRoadContinueKeys)
        keys[n++] = k;
    for (int32_t visit = 0; visit <= kRetryRounds; ++visit) {
        const int32_t at = RetryVisit(visit);
        keys[n++] = {kRetryLeftKey, at + kRetryLeftFrom, at + kRetryLeftTo};
        press(kRetryQ, at + kRetrySpiritKey);
        press(kRetryA, at + kRetrySkillKey);
        if (visit == kRetryRounds) break;
        for (int32_t c = 0; c < kRetryConfirms; ++c)
            press(kRoadConfirmKey, at + kRetryGameOver + kRetryConfirmFrom + c * kRetryConfirmEvery);
    }
    return keys;
}
constexpr auto kRetrySpiritKeys = RetrySpiritKeys();

} // namespace fronttest
