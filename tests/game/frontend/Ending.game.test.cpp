// The ending (ending_system) in the ending room: the full and the short
// ending from the entry value, the music and the achievement of a run
// without a retry, the camera's stations and the stage layers shown during
// their pictures, and the staff roll read from the staff file, well-formed
// or not (a file written into the save folder is the one the game reads),
// and the generated game's own staff files played to their ends.
#include <filesystem>

#include "FrontEndFixture.h"
#include "engine/Support/LoadSave.h"
#include "engine/Runner/RunnerProcess.h"

namespace {

using namespace fronttest;
using vsl::Real;

class Ending : public FrontEndTest {
protected:
    void Prepare() override { G().LogCalls({"draw_text"}); }
    void Enter(double pattern, const char* staff = nullptr, bool china = false) {
        if (staff != nullptr) filestest::WriteAll(Save("data/staff.txt"), staff);
        Load();
        G().Frame();
        G().SetGlobal("mapchange_pos", Real(pattern));
        G().SetGlobal("steam_api", Real(1));
        G().SetGlobal("steam_china", Real(china ? 1 : 0));
        EnterRoom(kEndingRoom);
        ending = One("ending_system");
        G().TakeCalls();
    }
    int32_t Count() { return static_cast<int32_t>(Of(ending, "count")); }
    void RunTo(int32_t count) {
        while (Count() < count)
            G().Frame();
    }
    double CameraX() { return gametest::Real(B("camera_get_view_x", {B("view_get_camera", {Real(0)})})); }
    double CameraY() { return gametest::Real(B("camera_get_view_y", {B("view_get_camera", {Real(0)})})); }
    bool Visible(const char* layer) {
        return vsl::Truthy(B("layer_get_visible", {B("layer_get_id", {vsl::Text(layer)})}));
    }
    // How often the id stands in the achievement queue.
    int32_t Queued(const char* id) {
        int32_t n = 0;
        const ScriptValue queue = G().GetGlobal("steam_ach");
        for (int32_t i = 0; i < 8; ++i)
            n += gametest::TextOf(G().GetGlobal("steam_ach", i)) == id;
        (void)queue;
        return n;
    }
    double Width(const std::string& text) { return gametest::Real(B("string_width", {vsl::Text(text.c_str())})); }
    // The full ending on the staff file the generated game ships (the
    // Chinese edition's with `china`), played until the roll asks the music
    // to fade: the step the camera reached the last picture and the step
    // the roll's last block began to fade. Every line must fit the picture
    // right of the pan's centre, 32 pixels clear of its edge, and every
    // Latin character must be one the roll's font draws (a sign it lacks,
    // a comma or a hyphen, would vanish from a notice unseen).
    void ExpectTheRollOutlastsThePan(bool china) {
        Enter(0, nullptr, china);
        const int32_t lines = game::ArrayLength(G().Get(ending, "staff_txt"));
        ASSERT_GT(lines, 0);
        for (int32_t i = 0; i < lines; ++i) {
            const std::string line = gametest::TextOf(G().Get(ending, "staff_txt", i));
            if (line.rfind("##", 0) == 0) continue;
            EXPECT_LE(Width(line), 2 * (640 - 448 - 32)) << line;
            for (size_t at = 0; at < line.size();) {
                size_t n = 1;
                while (at + n < line.size() && (static_cast<uint8_t>(line[at + n]) & 0xC0) == 0x80)
                    ++n;
                const std::string glyph = line.substr(at, n);
                if (static_cast<uint8_t>(glyph[0]) < 0x80) {
                    EXPECT_GT(Width(glyph), 0) << "'" << glyph << "' in " << line;
                }
                at += n;
            }
        }
        int32_t lastPicture = -1, fadeBegan = -1, musicFades = -1;
        double block = -1;
        bool fading = false;
        while (musicFades < 0 && Count() < 40000) {
            G().Frame();
            G().TakeCalls();
            if (lastPicture < 0 && Of(ending, "x_count") == 8) lastPicture = Count();
            if (Of(ending, "read_line") != block) block = Of(ending, "read_line"), fading = false;
            if (!fading && Of(ending, "text_alpha") < 1) fading = true, fadeBegan = Count();
            if (Count() > 10 && GlobalText("music_play") != "end") musicFades = Count();
        }
        EXPECT_EQ(lastPicture, 4570) << "the roll ended at step " << musicFades;
        EXPECT_EQ(GlobalText("music_play"), "0") << "the roll's end fades the music, nothing before it";
        EXPECT_GT(fadeBegan, lastPicture) << "the last block fades before the last picture has come";
        EXPECT_GT(musicFades, fadeBegan);
        EXPECT_EQ(Of(ending, "text_line"), 0) << "the roll rests";
    }
    CInstance* ending = nullptr;
};

TEST_F(Ending, TheFullEndingHoldsTheCameraThenJumpsToItsFirstStationAtStep180) {
    Enter(0);
    RunTo(9);
    EXPECT_EQ(CameraX(), 0);
    EXPECT_EQ(CameraY(), 196);
    EXPECT_EQ(GlobalText("music_play"), "");
    RunTo(10);
    EXPECT_EQ(GlobalText("music_play"), "end");
    RunTo(179);
    EXPECT_EQ(CameraX(), 0);
    EXPECT_EQ(Of(ending, "text_on"), 0);
    RunTo(180);
    EXPECT_EQ(CameraX(), 256);
    EXPECT_EQ(CameraY(), 32);
    EXPECT_EQ(Of(ending, "text_on"), 1);
    EXPECT_EQ(Queued("korimo_17"), 1) << "requested once";
    // The first pause ends at its 100th step with the next picture.
    RunTo(278);
    EXPECT_EQ(Of(ending, "x_count"), 0);
    RunTo(279);
    EXPECT_EQ(Of(ending, "x_count"), 1);
    EXPECT_EQ(CameraX(), 576);
    RunTo(283);
    EXPECT_EQ(Of(ending, "set_x"), 1);
    EXPECT_EQ(CameraX(), 577);
}

// A pan ends on a step of its own at set_x 128, the camera 128 pixels on;
// the step after it starts the next pause. Each cycle is thus 100 + 512 +
// 1 steps, and the eighth pause ends at step 4570 with the last picture.
TEST_F(Ending, EachPanShowsItsLastStepBeforeTheNextPause) {
    Enter(0);
    RunTo(790);
    EXPECT_EQ(Of(ending, "set_x"), 127.75);
    EXPECT_EQ(CameraX(), 703.75);
    RunTo(791);
    EXPECT_EQ(Of(ending, "set_x"), 128);
    EXPECT_EQ(Of(ending, "x_interval"), 100);
    EXPECT_EQ(CameraX(), 704);
    RunTo(792);
    EXPECT_EQ(Of(ending, "set_x"), 0);
    EXPECT_EQ(Of(ending, "x_interval"), 0);
    EXPECT_EQ(Of(ending, "x_count"), 1);
    EXPECT_EQ(CameraX(), 576);
    RunTo(891);
    EXPECT_EQ(Of(ending, "x_count"), 1);
    RunTo(892);
    EXPECT_EQ(Of(ending, "x_count"), 2) << "the second pause ends 613 steps after the first";
    EXPECT_EQ(CameraX(), 896);
    RunTo(4569);
    EXPECT_EQ(Of(ending, "x_count"), 7);
    RunTo(4570);
    EXPECT_EQ(Of(ending, "x_count"), 8);
    EXPECT_EQ(CameraX(), 2816);
    RunTo(5200);
    EXPECT_EQ(Of(ending, "set_x"), 0) << "the last picture stands still";
    EXPECT_EQ(CameraX(), 2816);
}

TEST_F(Ending, EachStageLayerShowsOnlyDuringItsPicture) {
    Enter(0);
    RunTo(180);
    const char* layers[] = {"stage00_back2", "stage01_back2", "stage02_back2", "stage03_back2"};
    const double pictures[] = {7, 6, 5, 4};
    for (double picture : {0.0, 4.0, 5.0, 6.0, 7.0, 8.0}) {
        SCOPED_TRACE(picture);
        SetOf(ending, "x_count", picture);
        G().Frame();
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(Visible(layers[i]), pictures[i] == picture) << layers[i];
    }
}

TEST_F(Ending, TheShortEndingKeepsTheCameraStillAndDrawsNoRoll) {
    Enter(1);
    RunTo(10);
    EXPECT_EQ(GlobalText("music_play"), "end2");
    RunTo(400);
    EXPECT_EQ(CameraX(), 0);
    EXPECT_EQ(CameraY(), 196);
    EXPECT_EQ(Of(ending, "x_count"), 0);
    EXPECT_TRUE(G().TakeCalls("draw_text").empty());
    EXPECT_EQ(Of(ending, "text_end"), 0) << "the first block is never revealed";
    EXPECT_EQ(GlobalText("music_play"), "end2");
}

TEST_F(Ending, ARunThatWasRetriedGetsNoAchievement) {
    Load();
    G().SetGlobal("save_temp", vsl::Text("1"), 240);
    G().Frame();
    G().SetGlobal("steam_api", Real(1));
    EnterRoom(kEndingRoom);
    ending = One("ending_system");
    RunTo(20);
    EXPECT_EQ(Queued("korimo_17"), 0);
}

TEST_F(Ending, ABlockIsRevealedLetterByLetterStandsFadesAndTheNextFollows) {
    // Two lines of 3 and 2 characters: revealed once str_count reaches
    // 5 + 2, in the 35th step of the roll.
    Enter(0, "abc\nde\n##\nf\n## trailing words\n");
    RunTo(180);
    EXPECT_EQ(Of(ending, "text_line"), 2);
    EXPECT_EQ(Of(ending, "read_line"), 2);
    RunTo(213);
    EXPECT_EQ(Of(ending, "text_end"), 0);
    G().TakeCalls();
    RunTo(214);
    EXPECT_EQ(Of(ending, "text_end"), 1);
    // Both lines centred on x + 128, 32 apart about y + 196.
    const double wide = gametest::Real(B("string_width", {vsl::Text("abc")}));
    const double narrow = gametest::Real(B("string_width", {vsl::Text("de")}));
    char first[64], second[64];
    std::snprintf(first, sizeof first, "draw_text(%g,196,\"abc\")", 576 + 128 - wide / 2);
    std::snprintf(second, sizeof second, "draw_text(%g,228,\"de\")", 576 + 128 - narrow / 2);
    EXPECT_EQ(G().TakeCalls("draw_text"), (std::vector<std::string>{first, second}));
    // 300 steps of hold, 100 of fade, one to finish, then the next block.
    RunTo(214 + 300 + 100 + 1);
    EXPECT_EQ(Of(ending, "read_on"), 1);
    RunTo(214 + 300 + 100 + 2);
    EXPECT_EQ(Of(ending, "text_line"), 1);
    EXPECT_EQ(Of(ending, "read_line"), 4) << "\"## trailing words\" closes it";
}

TEST_F(Ending, TheGamesStaffRollLastsUntilTheLastPicture) {
    ExpectTheRollOutlastsThePan(false);
}

TEST_F(Ending, TheChineseEditionsStaffRollLastsUntilTheLastPicture) {
    ExpectTheRollOutlastsThePan(true);
}

// A missing staff file gives an empty roll: the music fades at step 180.
TEST_F(Ending, WithoutAStaffFileTheRollIsEmptyAndTheMusicFadesAtStep180) {
    Load();
    // The game folder becomes the test's own, which holds no staff file
    // (the built game's folder is shared with every other test).
    struct OwnGameFolder {
        explicit OwnGameFolder(const std::string& file) : built(g_Runner.gameFilePath) {
            g_Runner.gameFilePath = file;
            Runner_ClearGameFolderCache();
        }
        ~OwnGameFolder() {
            g_Runner.gameFilePath = built;
            Runner_ClearGameFolderCache();
        }
        std::string built;
    } own(Game("data.win"));
    std::string bundled;
    LoadSave_BundlePath(bundled, "data/staff.txt");
    ASSERT_EQ(bundled, Game("data/staff.txt"));
    ASSERT_FALSE(std::filesystem::exists(bundled));
    G().Frame();
    EnterRoom(kEndingRoom);
    ending = One("ending_system");
    EXPECT_EQ(game::ArrayLength(G().Get(ending, "staff_txt")), 0);
    RunTo(179);
    EXPECT_EQ(GlobalText("music_play"), "end");
    RunTo(180);
    EXPECT_EQ(GlobalText("music_play"), "0");
    EXPECT_EQ(Of(ending, "text_line"), 0);
}

// A last block without its "##" line ends at the end of the file: it is
// shown, and after it the music fades.
TEST_F(Ending, ALastBlockWithoutItsClosingLineIsShownAndTheRollEnds) {
    Enter(0, "gh\nij");
    RunTo(180);
    EXPECT_EQ(Of(ending, "text_line"), 2);
    EXPECT_EQ(Of(ending, "read_line"), 2);
    RunTo(180 + 30 + 300 + 100 + 2);
    EXPECT_EQ(GlobalText("music_play"), "0");
}

// A block without lines stands as an empty pause, and the roll goes on.
TEST_F(Ending, ABlockWithoutLinesIsAnEmptyPause) {
    Enter(0, "##\nk\n##\n");
    RunTo(180);
    EXPECT_EQ(Of(ending, "text_line"), 0);
    EXPECT_EQ(Of(ending, "text_end"), 1);
    RunTo(180 + 300 + 100 + 2);
    EXPECT_EQ(Of(ending, "text_line"), 1);
    EXPECT_EQ(gametest::TextOf(G().Get(ending, "staff_txt", static_cast<int32_t>(Of(ending, "read_line")) - 1)), "k");
}

} // namespace
