// The front end end to end on the generated game, as a player takes it
// (the key script of FrontRoad.h): boot screen, both logos, the title,
// an empty slot and the opening into the first stage room. Kept as
// baselines beside the test: the room at each change with its frame, a hash
// per frame of the room, the scene counters and the run's globals
// (FrontRoad.baseline), and the golden frames of the title menu at rest
// (TitleMenu.golden) and of the save-slot screen with one saved run and
// two empty slots (SaveSlots.golden, which the real program's window is
// checked against too).
#include <cstdio>
#include <string>

#include "FrontEndFixture.h"
#include "FrontGolden.h"

namespace {

using namespace fronttest;

// Frames at which the golden frames are taken: the title at its step 125
// (the flash gone, the glyph half lit, before the confirm at 130), and the
// save-slot screen 60 steps into its rest.
constexpr int32_t kTitleGoldenFrame = 842 + 125;
constexpr int32_t kSlotsGoldenFrame = 1101;
// The screen still rests just before the confirm.
constexpr int32_t kSlotsLastRestFrame = 1341;

class FrontRoad : public FrontEndTest {
protected:
    void Prepare() override {
        G().DrawPixels(); // the golden frames read the frame back
        WriteConfig(RoadConfig());
        WriteSlot(kRoadSavedSlot, RoadSavedRun());
    }

    // The value as the trace writes it.
    std::string Value(const ScriptValue& v) {
        char text[64];
        if (v.Kind() == VALUE_REAL) {
            std::snprintf(text, sizeof text, "%.6f", v.real);
            return text;
        }
        if (v.Kind() == VALUE_STRING) return "\"" + gametest::TextOf(v) + "\"";
        return "-";
    }
    // FNV-1a over the room, the scene counters of every front-end object
    // there is and the run's globals.
    uint32_t StateHash() {
        std::string state = "room=" + std::to_string(Room_Current()) + ";";
        const struct {
            const char* object;
            std::vector<const char*> variables;
        } scenes[] = {
            {"logo_system", {"count", "black_alpha", "black_fade", "loco_count", "logo1_count", "logo2_count"}},
            {"title_c", {"count", "blackcount", "varcount", "v_space", "done", "onetimebool2"}},
            {"title_logo", {"anim_count00", "anim_count02", "anim_count03", "effect_count00", "effect_count01"}},
            {"data_select_c", {"blackcount", "verticalpoint", "gotonext", "goto", "goto_interval", "y"}},
            {"data_select_cursor_ob", {"y", "image_index", "image_alpha"}},
            {"openig_anim_ob", {"count", "green_alpha"}},
        };
        for (const auto& scene : scenes)
            for (CInstance* i : G().InstancesOf(scene.object))
                for (const char* v : scene.variables)
                    state += std::string(scene.object) + "." + v + "=" + Value(G().Get(i, v)) + ";";
        state += "textbox=" + std::to_string(G().InstancesOf("textbox").size()) + ";";
        for (const char* g : {"savenumber", "ex_mode", "hp", "mp", "gold", "experience", "isload", "mapchange_pos",
                              "attribute", "music_play", "notsave", "config"})
            state += std::string(g) + "=" + Value(G().GetGlobal(g)) + ";";
        uint64_t h = 1469598103934665603ull;
        for (char c : state)
            h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
};

TEST_F(FrontRoad, TheRoadFromTheBootScreenToTheFirstStageRoomKeepsItsBaselines) {
    Load();
    GameHarness& game = G();
    for (const RoadKey& k : kRoadKeys)
        game.HoldKey(k.key, k.from, k.to);
    std::string rooms = "-1 room " + std::to_string(Room_Current()) + "\n";
    std::string hashes;
    double logoSteps = -1;
    GameHarness::Capture restingSlots;
    int32_t frame = 0;
    for (; frame < kRoadFrames && Room_Current() != kFirstStageRoom; ++frame) {
        const int32_t before = Room_Current();
        if (before == kBootRoom && !game.InstancesOf("logo_system").empty())
            logoSteps = Of(game.InstancesOf("logo_system")[0], "count") + 1;
        ASSERT_TRUE(game.Frame());
        if (Room_Current() != before) rooms += std::to_string(frame) + " room " + std::to_string(Room_Current()) + "\n";
        char text[16];
        std::snprintf(text, sizeof text, "%08x%c", StateHash(), frame % 10 == 9 ? '\n' : ' ');
        hashes += text;
        if (frame == kTitleGoldenFrame) {
            ASSERT_EQ(Room_Current(), kTitleRoom);
            ExpectBaseline(GoldenText(game.CaptureFrame()), "TitleMenu.golden", testing::TempDir());
        }
        if (frame == kSlotsGoldenFrame) {
            ASSERT_EQ(Room_Current(), kSlotRoom);
            restingSlots = game.CaptureFrame();
            ExpectBaseline(GoldenText(restingSlots), "SaveSlots.golden", testing::TempDir());
        }
        if (frame == kSlotsLastRestFrame) {
            // The real program's window is read while the screen rests: it
            // shows the golden frame all that time.
            EXPECT_EQ(game.CaptureFrame().rgba, restingSlots.rgba) << "the save-slot screen moved while at rest";
        }
    }
    ASSERT_EQ(Room_Current(), kFirstStageRoom);
    // The title follows the logos' 837th step; the run is a new one in slot 0.
    EXPECT_EQ(logoSteps, 837);
    EXPECT_EQ(Global("savenumber"), 0);
    EXPECT_EQ(Global("hp"), 300);
    EXPECT_EQ(Global("ex_mode"), 0);
    ExpectBaseline(rooms + "--\n" + hashes + "\n", "FrontRoad.baseline", testing::TempDir());

    // The stage room as the real program's window shows it once its fade-in
    // is over: the samples its window check waits for.
    game.Frames(kRoadStageSettle);
    ASSERT_EQ(Room_Current(), kFirstStageRoom);
    const GameHarness::Capture c = game.CaptureFrame();
    const int32_t w = c.width, h = c.height;
    const int32_t points[5][2] = {{w / 2, h / 2}, {1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}};
    std::string samples = std::to_string(w) + "x" + std::to_string(h);
    for (const auto& p : points) {
        const uint8_t* px = &c.rgba[(static_cast<size_t>(p[1]) * static_cast<size_t>(w) + static_cast<size_t>(p[0])) * 4];
        char text[8];
        std::snprintf(text, sizeof text, " %02X%02X%02X", px[0], px[1], px[2]);
        samples += text;
    }
    EXPECT_EQ(samples, kRoadStageSamples);
}

} // namespace
