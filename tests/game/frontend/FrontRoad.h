// The front end's road as a player takes it, kept as data so that the
// harness test (FrontRoad.game.test.cpp) and the real program's run (the
// "frontroad" case of tests/app/ProgramRuns.sh, through the record file
// that kk_front_road writes) play the same keys:
//   the boot screen is left with the confirm key, the logos run unskipped,
//   "GAME START" is confirmed on the title, the empty slot 0 is confirmed
//   on the save-slot screen (slot 1 holds a saved run, slot 2 is empty),
//   and the opening's message is read and closed; room 5 follows.
// The game runs with its window at 640 x 360 ("config.ini": windoww=0), so
// the frame a test captures is the frame the window shows.
//
// Frames are numbered from 0, the first frame after the game has started.
// A key is down in frames from..to (its press in `from`).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fronttest {

struct RoadKey {
    int32_t key, from, to;
    // A key pressed again and again: down for `length` frames of every
    // `every` from `from` on, up to `to` (0: held from..to once).
    int32_t every = 0, length = 0;

    bool Down(int32_t frame) const {
        if (frame < from || frame > to) return false;
        return every <= 0 || (frame - from) % every < length;
    }
};

constexpr int32_t kRoadConfirmKey = 'Z';

// Leaves the boot screen (the logos start in the same step), confirms
// "GAME START" at the title's step 130, confirms slot 0 after 300 steps of
// the save-slot screen at rest, and closes the opening's message.
constexpr RoadKey kRoadKeys[] = {
    {kRoadConfirmKey, 5, 5},
    {kRoadConfirmKey, 972, 972},
    {kRoadConfirmKey, 1342, 1342},
    {kRoadConfirmKey, 1530, 1530},
    {kRoadConfirmKey, 1560, 1560},
};
// The frames of the road: the change into room 5 comes before the last.
constexpr int32_t kRoadFrames = 1700;

// The first stage room five and a half seconds after the road enters it,
// once its fade-in and the story card that opens a new run are over, as the
// window check reads it (kk_xwindow_pixels): the
// size and the colours at the centre and near the four corners. The
// "frontroad" case of tests/app/ProgramRuns.sh waits for the same line
// (kk_front_road --stage-samples prints it).
constexpr const char* kRoadStageSamples = "640x360 314030 8A6446 8A6446 8A6446 8A6446";
constexpr int32_t kRoadStageSettle = 330;

// "config.ini" of the road: the window at 640 x 360.
inline const char* RoadConfig() {
    return "[sound]\nwindoww=0\n";
}

// One line of a slot file as the save writes it: the entry's text in Base64.
inline std::string Base64(const std::string& text) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int32_t count = 0;
    for (unsigned char c : text) {
        bits = bits << 8 | c;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += kAlphabet[bits >> count & 63];
        }
    }
    if (count > 0) out += kAlphabet[bits << (6 - count) & 63];
    while (out.size() % 4 != 0)
        out += '=';
    return out;
}

// A slot file: 2,000 Base64 lines, the given entries set and every other
// one "0" (as a save writes a run's untouched entries).
inline std::string SlotFileText(const std::vector<std::pair<int32_t, std::string>>& entries) {
    std::vector<std::string> lines(2000, "0");
    for (const auto& e : entries)
        lines[static_cast<size_t>(e.first)] = e.second;
    std::string text;
    for (const std::string& line : lines)
        text += Base64(line) + "\n";
    return text;
}

// The saved run of the road's slot 1: room 7 (stage 3), 1,500 experience,
// its date, extra mode 2.
inline std::vector<std::pair<int32_t, std::string>> RoadSavedRun() {
    return {{102, "7"}, {106, "1500"}, {107, "12:34 05/06/2024"}, {241, "2"}};
}
constexpr int32_t kRoadSavedSlot = 1;

} // namespace fronttest
