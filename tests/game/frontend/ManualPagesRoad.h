// Every page of the manual read from the pause screen, as a player reads
// it, kept as data so that the real program plays it (the "manualpages"
// case of tests/app/ProgramRuns.sh, through the record file that
// kk_front_road writes): a saved run in slot 0 that has every page
// unlocked is continued from the save-slot screen (kRoadContinueKeys); in
// the saved room the pause key, right to the menu, up twice to "MANUAL",
// confirm; in the topic list each topic is confirmed in turn, its pages
// turned with the right key one after the other and the window closed with
// cancel, then down to the next topic. The window is read once on every
// page, at rest.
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

// The pages of each topic, topics in the list's order.
constexpr int32_t kManualTopicPages[] = {5, 3, 5, 3, 4, 2};
constexpr int32_t kManualTopics = static_cast<int32_t>(std::size(kManualTopicPages));
constexpr int32_t kManualPageCount = 22;
constexpr int32_t ManualPagesUpTo(int32_t topic) {
    int32_t n = 0;
    for (int32_t t = 0; t < topic; ++t)
        n += kManualTopicPages[t];
    return n;
}
static_assert(ManualPagesUpTo(kManualTopics) == kManualPageCount, "every page is read once");

// The saved room's first frame (24 frames after slot 0 is confirmed); the
// pause and the way to the menu's "MANUAL" from there, and the topic
// list's first frame fully shown.
constexpr int32_t kManualVisit = 1366;
constexpr int32_t kManualPause = 100, kManualToMenu = 130, kManualUp = 150, kManualOpen = 190;
// Within a topic, from its confirm: the window's fade-in is over by its
// 11th step and a page turn slides for 10, so each page is read 20 frames
// after it comes to the front and the next turned 5 frames later; after
// the last page's read, cancel, and down to the next topic once the window
// has faded out (11 steps) and the list has come back (10 more).
constexpr int32_t kManualFirstLook = 25, kManualPageFrames = 30, kManualTurnAfterLook = 5;
constexpr int32_t kManualCancelAfterLook = 5, kManualDownAfterCancel = 35, kManualConfirmAfterDown = 20;

constexpr int32_t kManualPress = 7;
constexpr int32_t kManualEscape = 27, kManualRightKey = 39, kManualUpKey = 38, kManualDownKey = 40;
constexpr int32_t kManualCancelKey = 'X';

constexpr int32_t ManualTopicFrames(int32_t topic) {
    return kManualFirstLook + (kManualTopicPages[topic] - 1) * kManualPageFrames + kManualCancelAfterLook +
           kManualDownAfterCancel + kManualConfirmAfterDown;
}
// The frame of topic t's confirm.
constexpr int32_t ManualTopicStart(int32_t topic) {
    int32_t at = kManualVisit + kManualOpen + 30;
    for (int32_t t = 0; t < topic; ++t)
        at += ManualTopicFrames(t);
    return at;
}
// The frame after which page p of topic t is read.
constexpr int32_t ManualLook(int32_t topic, int32_t page) {
    return ManualTopicStart(topic) + kManualFirstLook + page * kManualPageFrames;
}

// The record's frames: up to the last page's read and a little.
constexpr int32_t kManualFrames = ManualLook(kManualTopics - 1, kManualTopicPages[kManualTopics - 1] - 1) + 10;

// The continuing keys, the way to the topic list, and per topic its
// confirm, its turns and (but for the last) cancel and down.
constexpr size_t kManualKeyCount = std::size(kRoadContinueKeys) + 5 + kManualPageCount + 2 * (kManualTopics - 1);
constexpr std::array<RoadKey, kManualKeyCount> ManualPagesKeys() {
    std::array<RoadKey, kManualKeyCount> keys{};
    size_t n = 0;
    const auto press = [&](int32_t key, int32_t at) { keys[n++] = {key, at, at + kManualPress - 1}; };
    for (const RoadKey& k : kRoadContinueKeys)
        keys[n++] = k;
    press(kManualEscape, kManualVisit + kManualPause);
    press(kManualRightKey, kManualVisit + kManualToMenu);
    press(kManualUpKey, kManualVisit + kManualUp);
    press(kManualUpKey, kManualVisit + kManualUp + 20);
    press(kRoadConfirmKey, kManualVisit + kManualOpen);
    for (int32_t t = 0; t < kManualTopics; ++t) {
        press(kRoadConfirmKey, ManualTopicStart(t));
        const int32_t pages = kManualTopicPages[t];
        for (int32_t p = 0; p + 1 < pages; ++p)
            press(kManualRightKey, ManualLook(t, p) + kManualTurnAfterLook);
        if (t + 1 == kManualTopics) break;
        const int32_t cancel = ManualLook(t, pages - 1) + kManualCancelAfterLook;
        press(kManualCancelKey, cancel);
        press(kManualDownKey, cancel + kManualDownAfterCancel);
    }
    return keys;
}
constexpr auto kManualPagesKeys = ManualPagesKeys();

} // namespace fronttest
