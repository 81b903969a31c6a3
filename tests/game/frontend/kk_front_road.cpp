// kk_front_road <save folder> <record file>: prepares the front end's road
// (FrontRoad.h) for the real program: "config.ini" and the saved run of
// slot 1 in the save folder, and the key script as an input record for
// "-playback", one record a frame as the input update leaves the keyboard.
// kk_front_road --stage-samples: prints the first stage room's samples as
// the window check reads them (kRoadStageSamples).
// Exit code 0 on success, 1 when a file cannot be written.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FrontRoad.h"
#include "Files/IO/IO_Record.h"

namespace {

using namespace fronttest;

bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

bool Down(int32_t key, int32_t frame) {
    for (const RoadKey& k : kRoadKeys)
        if (k.key == key && frame >= k.from && frame <= k.to) return true;
    return false;
}

// The keyboard after frame n's input update: what is down, what went down
// and up since the last update, and the last key that went down.
bool WriteRecord(const std::string& path, int32_t frames) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    InputRecordFrame r;
    for (int32_t n = 0; n < frames; ++n) {
        r.keyboardKey = 0;
        for (int32_t key = 0; key < 256; ++key) {
            const bool now = Down(key, n), before = n > 0 && Down(key, n - 1);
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: kk_front_road <save folder> <record file> | --stage-samples\n");
        return 1;
    }
    const std::string saves = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(saves, ec);
    if (ec || !WriteText(saves + "/config.ini", RoadConfig()) ||
        !WriteText(saves + "/game" + std::to_string(kRoadSavedSlot) + ".sav", SlotFileText(RoadSavedRun())) ||
        !WriteRecord(argv[2], kRoadFrames)) {
        std::fprintf(stderr, "kk_front_road: cannot write into %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    return 0;
}
