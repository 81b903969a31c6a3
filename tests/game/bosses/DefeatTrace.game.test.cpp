// The defeat sequences end to end on the generated game. Boss 020 beaten in
// its arena leaves NSdestroy_0_020, which runs to its hand-back, the
// heroine closing each message window 20 frames after it opens; the
// creation and destruction of the sequence, its explosions, smoke, blast,
// ring and windows, and a hash of the sequence's x, y and count with the
// input block and the music key in every frame, are compared with the
// baseline beside this file (defeat_020_trace.txt; KK_RECORD_BASELINE=1
// writes it anew). And a coarse golden frame of boss 140's sequence under
// its black fade at half strength.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "../enemies/EnemyPicture.h"
#include "DefeatFixture.h"
#include "FighterFixture.h"
#include "support/BaselineFile.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

std::string DefeatBaselinePath() {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/bosses/defeat_020_trace.txt";
}

class DefeatTrace : public FighterTest {
public:
    DefeatTrace() { m_defeatInert = false; }

protected:
    uint32_t Hash(CInstance* s) {
        char text[160];
        std::snprintf(text, sizeof text, "x=%.3f;y=%.3f;count=%.0f;ignore_A=%.0f;music=%s;", Of(s, "x"), Of(s, "y"),
                      Of(s, "count"), Of(n.input, "ignore_A"), gametest::TextOf(game.GetGlobal("music_play")).c_str());
        uint64_t h = 1469598103934665603ull;
        for (const char* c = text; *c != '\0'; ++c)
            h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
};

TEST_F(DefeatTrace, Boss020sSequenceFromItsHandOverToItsHandBackKeepsItsBaseline) {
    game.LogInstances({"image_xscale", "bosslash_mode", "x_set_left", "x_set_right", "y_set_bottom", "is_big"});
    CInstance* boss = Fighter();
    Put(n.gauge, "boss_mode", 1);
    game.Frames(60);
    game.instanceLog.clear();
    const int32_t t0 = game.FrameCount();
    Hit(boss, 5000, 0);
    game.Frame();
    const std::vector<CInstance*> made = game.InstancesOf("NSdestroy_0_020");
    ASSERT_EQ(made.size(), 1u) << "the boss hands over in the step it falls";
    CInstance* s = made.front();
    const int32_t id = s->id;
    EXPECT_EQ(Of(s, "x_set_left"), kLeft);
    EXPECT_EQ(Of(s, "y_set_bottom"), kGround);
    std::ostringstream hashes;
    int32_t open = 0, frames = 0;
    for (; frames < 1500 && Alive(id); ++frames) {
        if (!game.InstancesOf("textbox").empty() && ++open > 20) {
            for (CInstance* box : game.InstancesOf("textbox"))
                B("instance_destroy", {vsl::Real(box->id)});
            open = 0;
        }
        game.Frame();
        if (!Alive(id)) break;
        char text[16];
        std::snprintf(text, sizeof text, "%08x%c", Hash(s), frames % 10 == 9 ? '\n' : ' ');
        hashes << text;
    }
    ASSERT_FALSE(Alive(id)) << "the sequence ends in its hand-back";
    EXPECT_EQ(Of(n.input, "ignore_A"), 0);
    EXPECT_EQ(gametest::TextOf(game.GetGlobal("music_play")), "bgm00");
    const std::set<std::string> shown = {"NSdestroy_0_020", "bomb_maker", "smoke", "hyper_bomb", "boss_destroy_ring",
                                         "textbox"};
    std::map<int32_t, int32_t> number;
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        if (shown.count(r.object) == 0) continue;
        const int32_t n = number.emplace(r.id, static_cast<int32_t>(number.size()) + 1).first->second;
        char pos[64];
        std::snprintf(pos, sizeof pos, " %.1f %.1f %g", r.x, r.y, r.depth);
        trace << r.frame - t0 << ' ' << (r.created ? "create " : "destroy ") << r.object << ' ' << n << pos;
        for (const std::string& v : r.values) {
            const bool handed = r.object == "NSdestroy_0_020" || v.rfind("image_xscale=", 0) != 0;
            if (handed && v.find("=unset") == std::string::npos) trace << ' ' << v;
        }
        trace << '\n';
    }
    trace << "hashes\n" << hashes.str() << '\n';
    ExpectBaselineFile(DefeatBaselinePath(), trace.str(),
                       "frame, created or destroyed, object, id, x, y, depth, values; then hashes");
}

// Boss 140's sequence drawn through the software device, held by a pause so
// that only the fade changes between two frames.
class DefeatPicture : public DefeatTest {
protected:
    void PrepareDefeat() override { game.DrawPixels(); }
};

TEST_F(DefeatPicture, TheEndFadeAtHalfStrengthHalvesTheWholeFrame) {
    View(12480, 2424);
    PlayerAt(12500, k140Arena.floor);
    CInstance* s = Sequence(obj_NSdestroy_0_140, 12600, 2700, k140Arena);
    Hold(n.input, 1, 1, 0);
    game.Frame();
    const GameHarness::Capture clear = game.CaptureFrame();
    Put(s, "demo_end_count", 0.5);
    game.Frame();
    const GameHarness::Capture faded = game.CaptureFrame();
    Hold(n.input, 0, 0, 0);
    ASSERT_EQ(faded.width, 640);
    ASSERT_EQ(faded.height, 360);
    ASSERT_EQ(clear.rgba.size(), faded.rgba.size());
    EXPECT_NE(clear.rgba, faded.rgba);
    int32_t off = 0;
    for (size_t i = 0; i < faded.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(static_cast<int>(faded.rgba[i + c]) - static_cast<int>(clear.rgba[i + c]) / 2) > 1) ++off;
    EXPECT_EQ(off, 0) << "every channel of every pixel at half";
    // The body (64 x 64 about (120, 276) on the screen) still shows, darker.
    const char* const expected =
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        ".....++.++..............................\n"
        ".....+++++..............................\n"
        ".....+++++..............................\n"
        ".....+++++..............................\n"
        ".....+++++..............................\n"
        "......+++...............................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n"
        "........................................\n";
    EXPECT_EQ(EnemyCellPicture(faded, [](const uint8_t*) { return false; }, '#'), expected);
}

} // namespace
