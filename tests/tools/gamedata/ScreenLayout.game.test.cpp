// The screens a new player reads first, drawn for real on the generated
// game along the front end's road (FrontRoad.h) and on into the first stage
// room: the boot screen's settings, the title menu, the save slots, the
// opening's lines, a help page that shows a key's glyph, the status display
// of a hurt heroine, and the pause screen with its status page and world
// map. In each frame no text, key glyph or picture beside a text may lie
// where another text's box is (support/ScreenPieces.h), so no number runs
// into its label and no glyph covers a word.
//
// KK_SCREEN_SHOTS=<folder> keeps each checked frame there as a PNG.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/frontend/FrontEndFixture.h"
#include "support/ScreenPieces.h"
#include "tools/gamedata/PlaceholderArt.h"

namespace {

using namespace fronttest;
using screentest::Piece;

constexpr int32_t kPauseKey = 27, kRightKey = 39, kCancelKey = 'X';
// The message window's frames, stretched round their texts in nine pieces.
const std::set<int32_t> kMessageFrames = {462, 464, 465, 467};

class ScreenLayout : public FrontEndTest {
protected:
    void Prepare() override {
        G().DrawPixels();
        WriteConfig(RoadConfig());
        WriteSlot(kRoadSavedSlot, RoadSavedRun());
        G().LogCalls(screentest::DrawCalls());
    }

    // The road's keys from the boot screen on.
    void StartTheRoad() {
        Load();
        for (const RoadKey& k : kRoadKeys)
            G().HoldKey(k.key, k.from, k.to);
    }
    // Runs frames up to (not including) `frame`.
    void RunTo(int32_t frame) {
        while (G().FrameCount() < frame)
            ASSERT_TRUE(G().Frame());
    }
    // The texts and sprites of the next frame, where the window shows them.
    std::vector<Piece> DrawOneFrame() {
        std::vector<Piece> pieces;
        EXPECT_TRUE(screentest::NextFrame(G(), pieces));
        return pieces;
    }

    // The frame as the player saw it, kept when asked for.
    void KeepShot(const std::string& name) { screentest::KeepShot(G(), name); }

    void ExpectClear(const std::string& screen, const std::vector<Piece>& pieces,
                     const std::set<int32_t>& backdrops = {}) {
        KeepShot(screen);
        EXPECT_EQ(screentest::Overlaps(pieces, backdrops), "") << screen;
    }
};

TEST_F(ScreenLayout, TheFrontEndsTextsStandClearOfEachOther) {
    StartTheRoad();
    RunTo(3);
    ExpectClear("boot_settings", DrawOneFrame());
    // The title with its confirm glyph lit, just before the road confirms.
    RunTo(842 + 129);
    ExpectClear("title_menu", DrawOneFrame());
    RunTo(1101);
    ExpectClear("save_slots", DrawOneFrame());
    // The opening's message shown whole (the confirm at 1530 revealed it).
    RunTo(1559);
    ExpectClear("opening_lines", DrawOneFrame(), kMessageFrames);
}

TEST_F(ScreenLayout, TheFirstStagesTextsStandClearOfEachOther) {
    StartTheRoad();
    ASSERT_TRUE(RunUntilRoom(kFirstStageRoom, kRoadFrames));
    G().FollowViews(true);
    RunTo(G().FrameCount() + kRoadStageSettle);
    // The stage's opening: its messages read and its help pages turned, as
    // the player does, until the game has been free for a second; a page
    // that shows a key's glyph is checked.
    bool helpChecked = false;
    int32_t free = 0;
    for (int32_t frame = 0; frame < 1500 && free < 60; ++frame) {
        const bool pages = !G().InstancesOf("manual_ob").empty();
        const bool busy = pages || !G().InstancesOf("textbox").empty() || Of(One("input_task"), "ignore_A") != 0;
        free = busy ? 0 : free + 1;
        const int32_t key = !pages ? kRoadConfirmKey : frame % 120 < 90 ? kRightKey : kCancelKey;
        if (busy && frame % 30 == 0) G().HoldKey(key, G().FrameCount(), G().FrameCount());
        const std::vector<Piece> drawn = DrawOneFrame();
        const bool glyph =
            std::any_of(drawn.begin(), drawn.end(), [](const Piece& p) { return screentest::IsGlyph(p.sprite); });
        if (pages && glyph && !helpChecked && frame % 30 == 20) {
            ExpectClear("help_page", drawn);
            helpChecked = true;
        }
    }
    ASSERT_EQ(free, 60) << "the opening never let her go";
    EXPECT_TRUE(helpChecked) << "no help page showed a key's glyph";

    // Hurt: her hit points fall and the status display shows the loss.
    G().SetGlobal("hp", vsl::Real(82));
    RunTo(G().FrameCount() + 2);
    ExpectClear("hud_hurt", DrawOneFrame());

    // The pause screen, fully open: its status page and the world map.
    G().HoldKey(kPauseKey, G().FrameCount(), G().FrameCount());
    RunTo(G().FrameCount() + 30);
    ExpectClear("pause_status", DrawOneFrame());
}

} // namespace
