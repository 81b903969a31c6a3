// kk_front_road <save folder> <record file>: prepares the front end's road
// (FrontRoad.h) for the real program: "config.ini" and the saved run of
// slot 1 in the save folder, and the key script as an input record for
// "-playback", one record a frame as the input update leaves the keyboard.
// kk_front_road --stage-samples: prints the first stage room's samples as
// the window check reads them (kRoadStageSamples).
// kk_front_road --road-segment <name> <save folder> <record file>: the same
// for a segment of the stage road (StageRoadSegments.h): "config.ini" only
// (a segment from a save has its kept file put into slot 0 beside it by
// the caller), and its keys as the record. With "--without <from> <to>"
// after them, no key is down from frame <from> to frame <to>: the presses
// of those frames left out (a planted fault for the road's checks).
// kk_front_road --road-segment-run <name> [ci]: prints what the observer
// is told about the segment, "<last frame> <checkpoint,...|-> <from a save:
// 1|0> <first frame of play> <the next segment from a save|->", with "ci"
// the run cut short after the CI's share of its frames (kRoadCiFrames).
// kk_front_road --quit-title <save folder> <record file>: "config.ini" and
// the keys of the quit to the title and back (QuitTitleRoad.h) as the
// record (the caller puts the saved run into slot 0).
// kk_front_road --quit-title-run: prints what its checks are told, "<last
// frame> <first frame of each visit,...> <window read> <left from> <left
// to> <right from> <right to>", the last five counted from a visit's first.
// kk_front_road --retry-spirit <save folder> <record file>: "config.ini"
// and the keys of the falls in the lava and the RETRYs (RetrySpiritRoad.h)
// as the record (the caller puts the saved run into slot 0).
// kk_front_road --retry-spirit-run: prints what its checks are told, "<last
// frame> <first frame of each visit,...> <window read>", the last counted
// from a visit's first.
// kk_front_road --manual-pages <save folder> <record file>: "config.ini"
// and the keys of the manual read from the pause screen, page by page
// (ManualPagesRoad.h), as the record (the caller puts a saved run with
// every page unlocked into slot 0).
// kk_front_road --manual-pages-run: prints what its checks are told, "<last
// frame> <frame of each page's read,...> <each page's code,...>", the
// pages topic by topic.
// Exit code 0 on success, 1 when a file cannot be written.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "FrontRoad.h"
#include "ManualPagesRoad.h"
#include "QuitTitleRoad.h"
#include "RetrySpiritRoad.h"
#include "StageRoadSegments.h"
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
void Mark(Frames& frames, std::span<const RoadKey> keys) {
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

// The segment's line for the observer.
void SegmentRun(const RoadSegment& s, bool ci) {
    const int32_t last = ci ? std::min(s.frames, kRoadCiFrames) - 1 : s.frames - 1;
    std::string stops;
    for (int32_t frame : s.checkpoints)
        if (frame <= last) stops += (stops.empty() ? "" : ",") + std::to_string(frame);
    const RoadSegment* next = &s + 1 < std::end(kRoadSegments) ? &s + 1 : nullptr;
    std::printf("%d %s %d %d %s\n", last, stops.empty() ? "-" : stops.c_str(), s.fromSave ? 1 : 0, s.play,
                next != nullptr && next->fromSave ? next->name : "-");
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--stage-samples") == 0) {
        std::printf("%s\n", kRoadStageSamples);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--quit-title-run") == 0) {
        std::string visits;
        for (int32_t v = 0; v <= kQuitRounds; ++v)
            visits += (v == 0 ? "" : ",") + std::to_string(QuitVisit(v));
        std::printf("%d %s %d %d %d %d %d\n", kQuitFrames - 1, visits.c_str(), kQuitLook, kQuitLeftFrom, kQuitLeftTo,
                    kQuitRightFrom, kQuitRightTo);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--retry-spirit-run") == 0) {
        std::string visits;
        for (int32_t v = 0; v <= kRetryRounds; ++v)
            visits += (v == 0 ? "" : ",") + std::to_string(RetryVisit(v));
        std::printf("%d %s %d\n", kRetryFrames - 1, visits.c_str(), kRetryLook);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--manual-pages-run") == 0) {
        std::string looks, codes;
        for (int32_t t = 0; t < kManualTopics; ++t)
            for (int32_t p = 0; p < kManualTopicPages[t]; ++p) {
                char code[24];
                std::snprintf(code, sizeof code, "%02d%02d", t, p);
                looks += (looks.empty() ? "" : ",") + std::to_string(ManualLook(t, p));
                codes += (codes.empty() ? "" : ",") + std::string(code);
            }
        std::printf("%d %s %s\n", kManualFrames - 1, looks.c_str(), codes.c_str());
        return 0;
    }
    const bool quitTitle = argc == 4 && std::strcmp(argv[1], "--quit-title") == 0;
    const bool manualPages = argc == 4 && std::strcmp(argv[1], "--manual-pages") == 0;
    if (quitTitle || manualPages || (argc == 4 && std::strcmp(argv[1], "--retry-spirit") == 0)) {
        std::error_code ec;
        std::filesystem::create_directories(argv[2], ec);
        Frames frames(quitTitle ? kQuitFrames : manualPages ? kManualFrames : kRetryFrames);
        if (quitTitle)
            Mark(frames, kQuitTitleKeys);
        else if (manualPages)
            Mark(frames, kManualPagesKeys);
        else
            Mark(frames, kRetrySpiritKeys);
        if (ec || !WriteText(std::string(argv[2]) + "/config.ini", RoadConfig()) || !WriteRecord(frames, argv[3])) {
            std::fprintf(stderr, "kk_front_road: cannot write into %s or %s\n", argv[2], argv[3]);
            return 1;
        }
        return 0;
    }
    const RoadSegment* segment = argc >= 3 ? FindRoadSegment(argv[2]) : nullptr;
    if ((argc == 3 || (argc == 4 && std::strcmp(argv[3], "ci") == 0)) &&
        std::strcmp(argv[1], "--road-segment-run") == 0 && segment != nullptr) {
        SegmentRun(*segment, argc == 4);
        return 0;
    }
    // --without <from> <to>: two whole frame numbers, the first not after
    // the second.
    int32_t withoutFrom = 0, withoutTo = -1;
    const auto frameNumber = [](const char* text, int32_t* out) {
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (end == text || *end != '\0' || n < 0 || n > INT32_MAX) return false;
        *out = static_cast<int32_t>(n);
        return true;
    };
    const bool without = argc == 8 && std::strcmp(argv[5], "--without") == 0 && frameNumber(argv[6], &withoutFrom) &&
                         frameNumber(argv[7], &withoutTo) && withoutFrom <= withoutTo;
    const bool road =
        (argc == 5 || without) && std::strcmp(argv[1], "--road-segment") == 0 && segment != nullptr;
    // An option it does not take (a segment it does not know among them)
    // is never a save folder.
    if ((argc != 3 || argv[1][0] == '-') && !road) {
        std::fprintf(stderr, "usage: kk_front_road <save folder> <record file> | --stage-samples | "
                             "--road-segment <name> <save folder> <record file> [--without <from> <to>] | "
                             "--road-segment-run <name> [ci] | --quit-title <save folder> <record file> | "
                             "--quit-title-run | --retry-spirit <save folder> <record file> | "
                             "--retry-spirit-run | --manual-pages <save folder> <record file> | "
                             "--manual-pages-run\n");
        return 1;
    }
    const std::string saves = argv[road ? 3 : 1];
    std::error_code ec;
    std::filesystem::create_directories(saves, ec);
    if (road) {
        Frames frames(static_cast<size_t>(segment->frames));
        for (std::span<const RoadKey> part : segment->keys)
            Mark(frames, part);
        for (int32_t n = withoutFrom; n <= withoutTo && n < segment->frames; ++n)
            frames[static_cast<size_t>(n)].fill(false);
        if (ec || !WriteText(saves + "/config.ini", RoadConfig()) || !WriteRecord(frames, argv[4])) {
            std::fprintf(stderr, "kk_front_road: cannot write into %s or %s\n", argv[3], argv[4]);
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
