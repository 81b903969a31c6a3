// Quitting to the title from the pause screen and going on, three times,
// in the game as its own start-up runs it, with the keys of QuitTitleRoad.h
// (which the real program plays too): a road save in slot 0 continued from
// the save-slot screen, "EXIT" and "YES" on the pause menu, "GAME START" and
// slot 0 again. On every visit she stands where the file saved her, the
// veil lifts and she walks with her keys; on every stay on the title the
// game is not paused and each sparkle it makes plays out and goes.
#include <cmath>
#include <map>
#include <string>

#include "FrontEndFixture.h"
#include "FrontGolden.h"
#include "QuitTitleRoad.h"
#include "engine/Base/Base64.h"
#include "support/FilesTestSupport.h"

namespace {

using namespace fronttest;

// A sparkle's animation is 8 frames long.
constexpr int32_t kSparkleLife = 20;

class QuitToTitle : public FrontEndTest {
protected:
    const std::string saved = filestest::ReadAll(BaselineFolder() + "StageRoad/02.sav");
    void Prepare() override {
        WriteConfig(RoadConfig());
        filestest::WriteAll(Save("game0.sav"), saved);
    }
    // An entry of the slot file (its line entry + 1, Base64).
    double SavedEntry(int32_t entry) {
        size_t at = 0;
        for (int32_t line = 0; line < entry; ++line)
            at = saved.find('\n', at) + 1;
        const std::string line = saved.substr(at, saved.find_first_of("\r\n", at) - at);
        std::string text(Base64_DecodedLength(line.c_str()) + 1, '\0');
        Base64_Decode(line.c_str(), text.data(), text.size(), true);
        return std::stod(text);
    }
};

TEST_F(QuitToTitle, ThreeTimesTheSavedRunGoesOnWithHerPictureAndHerKeys) {
    Load();
    GameHarness& game = G();
    for (const RoadKey& k : kQuitTitleKeys)
        game.HoldKey(k.key, k.from, k.to);
    const int32_t room = static_cast<int32_t>(SavedEntry(102));
    const double savedX = SavedEntry(100), savedY = SavedEntry(101);
    // The sparkles of the title by id, with the frame each was first seen.
    std::map<int32_t, int32_t> sparkles;
    double walkFrom = 0;
    for (int32_t frame = 0; frame < kQuitFrames; ++frame) {
        // The title's steps: a frame that starts in the title room.
        const bool title = Room_Current() == kTitleRoom;
        ASSERT_TRUE(game.Frame());
        const int32_t visit = frame < kQuitFirstVisit ? -1 : (frame - kQuitFirstVisit) / kQuitRoundFrames;
        const int32_t at = visit < 0 ? 0 : frame - QuitVisit(visit);
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (visit >= 0 && at == 0) {
            ASSERT_EQ(Room_Current(), room) << "visit " << visit << ": the saved run did not go on";
            CInstance* her = One("player");
            EXPECT_EQ(Of(her, "x"), savedX) << "visit " << visit;
            EXPECT_EQ(Of(her, "y"), savedY) << "visit " << visit;
        }
        if (visit >= 0 && (at == kQuitLeftFrom || at == kQuitRightFrom)) walkFrom = Of(One("player"), "x");
        if (visit >= 0 && at == kQuitLeftTo + 1) {
            EXPECT_LT(Of(One("player"), "x"), walkFrom - 20) << "visit " << visit << ": left does not move her";
        }
        if (visit >= 0 && at == kQuitRightTo + 1) {
            EXPECT_GT(Of(One("player"), "x"), walkFrom + 20) << "visit " << visit << ": right does not move her";
        }
        if (visit >= 0 && at == kQuitLook) {
            EXPECT_EQ(Of(One("stage_task"), "blackcount"), 0) << "visit " << visit << ": the veil stays";
            EXPECT_EQ(Of(One("player_vision"), "hidden"), 0) << "visit " << visit;
            EXPECT_EQ(Of(One("input_task"), "pause"), 0) << "visit " << visit;
        }
        if (!title) continue;
        EXPECT_EQ(Of(One("input_task"), "pause"), 0) << "the title is paused";
        for (CInstance* s : game.InstancesOf("total_effect_ob"))
            sparkles.emplace(s->id, frame);
        for (const auto& [id, since] : sparkles) {
            bool standing = false;
            for (CInstance* s : game.InstancesOf("total_effect_ob"))
                standing = standing || s->id == id;
            if (standing) {
                EXPECT_LT(frame - since, kSparkleLife) << "a sparkle of the title stands still";
            }
        }
        if (HasFailure()) return;
    }
    EXPECT_FALSE(sparkles.empty()) << "the title made no sparkle";
    EXPECT_TRUE(game.RuntimeErrors().empty()) << game.RuntimeErrors().front();
}

} // namespace
