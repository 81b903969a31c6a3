// An end-to-end trace of the stage camera in room 5 of the generated game:
// the heroine (placed, inert) walks right along the room's lower row of
// cells, from grid cell (12, 12) through (13, 12) into (14, 12), with a
// shake on the way; every frame's letter, map point, view corner and a hash
// of the visited record are compared with the baseline beside this file
// (scroll_trace.txt), and the room's end frees the three pause surfaces.
// KK_RECORD_BASELINE=1 writes the baseline anew instead; a re-recorded
// baseline goes with a sentence in the commit saying why it changed.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <sstream>

#include "ScrollFixture.h"

namespace {

std::string BaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/ui/scroll_trace.txt";
}

class ScrollTrace : public ScrollTest {
protected:
    // FNV-1a over the indices of the visited entries (300 on) of save_temp.
    std::string VisitedHash() {
        const int32_t n = static_cast<int32_t>(Num(B("array_length_1d", {game.GetGlobal("save_temp")})));
        uint32_t hash = 2166136261u;
        int32_t visited = 0;
        for (int32_t i = 300; i < n && i <= 1353; ++i) {
            if (Str(game.GetGlobal("save_temp", i)) != "1") continue;
            ++visited;
            for (int32_t shift = 0; shift < 32; shift += 8) {
                hash ^= static_cast<uint32_t>(i >> shift) & 0xFFu;
                hash *= 16777619u;
            }
        }
        char text[32];
        std::snprintf(text, sizeof text, "%d:%08x", visited, hash);
        return text;
    }
    std::string Line(int32_t frame) {
        std::ostringstream out;
        out << frame << " " << CamText("map_string") << " " << Cam("map_point_x") << "," << Cam("map_point_y")
            << " view " << ViewX() << "," << ViewY() << " visited " << VisitedHash();
        return out.str();
    }
};

TEST_F(ScrollTrace, AWalkAcrossThreeCellsKeepsItsBaseline) {
    std::ostringstream trace;
    for (int32_t frame = 0; frame < 130; ++frame) {
        HeroineAt(400 + 10 * frame, 572);
        if (frame == 90) SetCam("vertical_shake", 6);
        game.Frame();
        trace << Line(frame) << "\n";
    }
    // The surfaces by name: their numbers go on from earlier games.
    std::vector<std::pair<std::string, std::string>> names;
    for (const char* name : {"map_surf", "scroll_surf", "scroll_surf2"}) {
        char call[64];
        std::snprintf(call, sizeof call, "surface_free(%g)", Cam(name));
        names.emplace_back(call, std::string("surface_free(") + name + ")");
    }
    game.TakeCalls();
    B("room_goto", {N(2)});
    game.Frame();
    for (std::string call : game.TakeCalls("surface_free")) {
        for (const auto& [number, name] : names)
            if (call == number) call = name;
        trace << "room end " << call << "\n";
    }

    if (const char* record = std::getenv("KK_RECORD_BASELINE"); record != nullptr && record[0] == '1') {
        std::ofstream(BaselinePath()) << trace.str();
        GTEST_SKIP() << "baseline written to " << BaselinePath();
    }
    std::ifstream file(BaselinePath());
    ASSERT_TRUE(file.good()) << "no baseline at " << BaselinePath();
    std::istringstream actual(trace.str());
    std::string want, got;
    int32_t line = 0;
    while (std::getline(file, want)) {
        ++line;
        ASSERT_TRUE(std::getline(actual, got)) << "the trace ends before line " << line;
        ASSERT_EQ(got, want) << "line " << line;
    }
    EXPECT_FALSE(std::getline(actual, got)) << "the trace runs past the baseline";
}

} // namespace
