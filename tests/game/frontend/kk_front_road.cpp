// kk_front_road <save folder> <record file>: prepares the front end's road
// (FrontRoad.h) for the real program: "config.ini" and the saved run of
// slot 1 in the save folder, and the key script as an input record for
// "-playback", one record a frame as the input update leaves the keyboard.
// kk_front_road --stage-samples: prints the first stage room's samples as
// the window check reads them (kRoadStageSamples).
// kk_front_road --stage-road <save folder> <record file>: the same for the
// stage road (StageRoad.h): "config.ini" only, and its keys as the record.
// kk_front_road --stage-road-run: prints what the observer is told about
// the road, "<room> <frames after it starts> <checkpoint,checkpoint,...>".
// Exit code 0 on success, 1 when a file cannot be written.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FrontRoad.h"
#include "StageRoad.h"
#include "Files/IO/IO_Record.h"

namespace {

using namespace fronttest;

bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

template <size_t N> bool Down(const RoadKey (&keys)[N], int32_t key, int32_t frame) {
    for (const RoadKey& k : keys)
        if (k.key == key && k.Down(frame)) return true;
    return false;
}

// The keyboard after frame n's input update: what is down, what went down
// and up since the last update, and the last key that went down.
template <size_t N> bool WriteRecord(const RoadKey (&keys)[N], const std::string& path, int32_t frames) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    InputRecordFrame r;
    for (int32_t n = 0; n < frames; ++n) {
        r.keyboardKey = 0;
        for (int32_t key = 0; key < 256; ++key) {
            const bool now = Down(keys, key, n), before = n > 0 && Down(keys, key, n - 1);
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
        std::printf("\n");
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
        if (ec || !WriteText(saves + "/config.ini", RoadConfig()) ||
            !WriteRecord(kStageRoadKeys, argv[3], kStageRoadFrames)) {
            std::fprintf(stderr, "kk_front_road: cannot write into %s or %s\n", argv[2], argv[3]);
            return 1;
        }
        return 0;
    }
    if (ec || !WriteText(saves + "/config.ini", RoadConfig()) ||
        !WriteText(saves + "/game" + std::to_string(kRoadSavedSlot) + ".sav", SlotFileText(RoadSavedRun())) ||
        !WriteRecord(kRoadKeys, argv[2], kRoadFrames)) {
        std::fprintf(stderr, "kk_front_road: cannot write into %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
