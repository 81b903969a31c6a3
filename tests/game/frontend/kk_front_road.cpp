// kk_front_road <save folder> <record file>: prepares the front end's road
// (FrontRoad.h) for the real program: "config.ini" and the saved run of
// slot 1 in the save folder, and the key script as an input record for
// "-playback", one record a frame as the input update leaves the keyboard.
// kk_front_road --stage-samples: prints the first stage room's samples as
// the window check reads them (kRoadStageSamples).
// kk_front_road --stage-road <save folder> <record file>: the same for the
// stage road (StageRoad.h): "config.ini" only, and its keys as the record.
// kk_front_road --stage-road-run: prints what the observer is told about
// the road, "<room> <frames after it starts> <checkpoint,checkpoint,...>
// <frames of the record>".
// Exit code 0 on success, 1 when a file cannot be written.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrontRoad.h"
#include "StageRoad.h"
#include "engine/IO/IO_Record.h"

namespace {

using namespace fronttest;

bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

// Which keys are down in each frame of the record: every key's presses
// marked once.
using Frames = std::vector<std::array<bool, 256>>;
template <size_t N> void Mark(Frames& frames, const RoadKey (&keys)[N]) {
    for (const RoadKey& k : keys)
        for (int32_t n = std::max(k.from, 0); n <= k.to && n < static_cast<int32_t>(frames.size()); ++n)
            if (k.key >= 0 && k.key < 256 && k.Down(n)) frames[static_cast<size_t>(n)][static_cast<size_t>(k.key)] = true;
}

// The keyboard after frame n's input update: what is down, what went down
// and up since the last update, and the last key that went down.
bool WriteRecord(const Frames& frames, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    InputRecordFrame r;
    for (size_t n = 0; n < frames.size(); ++n) {
        r.keyboardKey = 0;
        for (int32_t key = 0; key < 256; ++key) {
            const bool now = frames[n][static_cast<size_t>(key)];
            const bool before = n > 0 && frames[n - 1][static_cast<size_t>(key)];
            r.keyDown[key] = now;
            r.keyPressed[key] = now && !before;
            r.keyReleased[key] = !now && before;
            if (now && !before) r.lastKey = key;
            if (now) r.keyboardKey = key;
        }
        IO_WriteRecordFrame(f, r);
    }
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--stage-samples") == 0) {
        std::printf("%s\n", kRoadStageSamples);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--stage-road-run") == 0) {
        std::printf("%d %d ", kStageRoadRoom, kStageRoadAfterRoom);
        const char* comma = "";
        for (int32_t frame : kStageRoadCheckpoints) {
            std::printf("%s%d", comma, frame);
            comma = ",";
        }
        std::printf(" %d\n", kStageRoadFrames);
        return 0;
    }
    const bool stageRoad = argc == 4 && std::strcmp(argv[1], "--stage-road") == 0;
    if (argc != 3 && !stageRoad) {
        std::fprintf(stderr, "usage: kk_front_road <save folder> <record file> | --stage-samples | "
                             "--stage-road <save folder> <record file> | --stage-road-run\n");
        return 1;
    }
    const std::string saves = argv[stageRoad ? 2 : 1];
    std::error_code ec;
    std::filesystem::create_directories(saves, ec);
    if (stageRoad) {
        Frames frames(kStageRoadFrames);
        Mark(frames, kStageRoadKeys);
        Mark(frames, kStageRoadPlayed);
        if (ec || !WriteText(saves + "/config.ini", RoadConfig()) || !WriteRecord(frames, argv[3])) {
            std::fprintf(stderr, "kk_front_road: cannot write into %s or %s\n", argv[2], argv[3]);
            return 1;
        }
        return 0;
    }
    Frames frames(kRoadFrames);
    Mark(frames, kRoadKeys);
    if (ec || !WriteText(saves + "/config.ini", RoadConfig()) ||
        !WriteText(saves + "/game" + std::to_string(kRoadSavedSlot) + ".sav", SlotFileText(RoadSavedRun())) ||
        !WriteRecord(frames, argv[2])) {
        std::fprintf(stderr, "kk_front_road: cannot write into %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
