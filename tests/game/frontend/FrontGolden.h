// Kept baselines of the front end's tests: golden frames and text traces
// beside the tests in tests/game/frontend/. A golden frame is the text form
// that the real program's window check reads too (kk_xwindow_pixels
// --expect): "<width>x<height>", then "x0 y0 x1 y1 RRGGBB" rectangles (x1,
// y1 exclusive) that paint the frame.
//
// A baseline is re-recorded only on purpose, with a sentence in the commit
// saying why it changed: run the test with KK_RECORD_BASELINES=1 and it
// writes what it saw into the source folder instead of comparing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/FilesTestSupport.h"
#include "support/GameHarness.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace fronttest {

// The folder of this file in the source tree.
inline std::string BaselineFolder() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/frontend/";
}

inline bool RecordingBaselines() {
    const char* v = std::getenv("KK_RECORD_BASELINES");
    return v != nullptr && v[0] == '1';
}

// The frame as rectangles: each row cut into runs of one colour, and rows
// whose runs repeat the row above merged into taller rectangles.
inline std::string GoldenText(const GameHarness::Capture& c) {
    struct Run {
        int32_t x0, x1;
        uint32_t colour;
        bool operator==(const Run& o) const { return x0 == o.x0 && x1 == o.x1 && colour == o.colour; }
    };
    const auto rgb = [&](int32_t x, int32_t y) {
        const uint8_t* p = &c.rgba[(static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)) * 4];
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    };
    std::string out = std::to_string(c.width) + "x" + std::to_string(c.height) + "\n";
    std::vector<Run> open;
    int32_t openFrom = 0;
    const auto flush = [&](int32_t toY) {
        char line[64];
        for (const Run& r : open) {
            std::snprintf(line, sizeof line, "%d %d %d %d %06X\n", r.x0, openFrom, r.x1, toY, r.colour);
            out += line;
        }
    };
    for (int32_t y = 0; y < c.height; ++y) {
        std::vector<Run> row;
        for (int32_t x = 0; x < c.width;) {
            const uint32_t colour = rgb(x, y);
            int32_t end = x + 1;
            while (end < c.width && rgb(end, y) == colour)
                ++end;
            row.push_back({x, end, colour});
            x = end;
        }
        if (row == open) continue;
        flush(y);
        open = row;
        openFrom = y;
    }
    flush(c.height);
    return out;
}

// Compares the text with the kept file of `folder` (or records it). On a
// difference the frame seen is left beside the test's files for a look.
inline void ExpectBaseline(const std::string& seen, const std::string& fileName, const std::string& scratch,
                           const std::string& folder = BaselineFolder()) {
    const std::string path = folder + fileName;
    if (RecordingBaselines()) {
        filestest::WriteAll(path, seen);
        return;
    }
    ASSERT_TRUE(filestest::Exists(path)) << path << " is missing (record it with KK_RECORD_BASELINES=1)";
    const std::string kept = filestest::ReadAll(path);
    if (kept == seen) return;
    filestest::WriteAll(scratch + "/" + fileName, seen);
    ADD_FAILURE() << fileName << " differs from what the game shows now; what it shows is in " << scratch << "/"
                  << fileName;
}

} // namespace fronttest
