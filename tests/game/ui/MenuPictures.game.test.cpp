// The menus drawn for real, kept as coarse golden frames beside this file:
// the game-setting panel over the title, the key-configuration screen, the
// game-over screen over a grabbed backdrop, and a manual page whose text
// shows the glyph of the bound jump key. Re-record with
// KK_RECORD_BASELINES=1 only when a picture rightly changes.
#include <algorithm>

#include "MenuFixture.h"
#include "game/frontend/FrontGolden.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

using namespace menutest;

class MenuPictures : public MenuTest {
protected:
    void Prepare() override { G().DrawPixels(); }
    void ExpectPicture(const char* file) {
        ExpectBaseline(GoldenText(G().CaptureFrame()), file, Save(),
                       std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/ui/");
    }
};

TEST_F(MenuPictures, TheGameSettingPanel) {
    Open(kTitleRoom, {"title_c"});
    Make(obj_game_setting_system, 0, 0, -2000);
    G().Frames(3);
    Tap(kKeyDown);
    ExpectPicture("GameSettingPanel.golden");
}

TEST_F(MenuPictures, TheKeyConfigurationScreen) {
    Open(kTitleRoom, {"title_c"});
    SetGlobalNumber("config", 1);
    G().Frames(3);
    Tap(kKeyDown);
    ExpectPicture("KeyConfigScreen.golden");
}

TEST_F(MenuPictures, TheGameOverScreenOverItsBackdrop) {
    // The title with its logo is the picture grabbed.
    Open(kTitleRoom);
    G().Frames(40);
    CInstance* backdrop = Make(obj_capture_screen);
    SetOf(backdrop, "draw_on", 1);
    G().Frames(3);
    Room_Goto(kGameOverRoom);
    G().Frames(2);
    // The screen as it stands once its menu has faded in, without drawing
    // the 140 steps before.
    CInstance* screen = One("gameover_system");
    for (const char* name : {"total_font_alpha", "gameover_alpha", "gameover_alpha3"})
        SetOf(screen, name, 1);
    SetOf(screen, "on_count", 145);
    SetOf(One("capture_screen"), "gameover_alpha", 0.5);
    G().Frames(2);
    ExpectPicture("GameOverScreen.golden");
}

// The screen played from its start, no backdrop grabbed: once its picture
// has played (step 140) the gold of its words and of the band under them
// stands on the menu's centre line and above its rows, and nothing is drawn
// in the screen's top-left corner, where the screen itself stands.
TEST_F(MenuPictures, TheGameOverPictureStandsOverTheMenuAndNotInTheCorner) {
    Open(kGameOverRoom);
    CInstance* screen = One("gameover_system");
    ASSERT_NE(screen, nullptr);
    while (Of(screen, "on_count") < 139 && G().Frame()) {
    }
    const GameHarness::Capture c = G().CaptureFrame();
    ASSERT_EQ(c.width, 1280);
    const auto at = [&](int32_t x, int32_t y) {
        const uint8_t* p = &c.rgba[(static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)) * 4];
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    };
    int32_t lit = 0;
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x)
            lit += at(x, y) != 0;
    EXPECT_EQ(lit, 0) << "pixels drawn in the top-left corner";
    // The screen's pixels are twice the GUI's; the menu's rows start at
    // GUI y 286, centred on x 320.
    int32_t left = c.width, right = -1, bottom = -1;
    for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x)
            if (at(x, y) == 0xF2C040) left = std::min(left, x), right = std::max(right, x), bottom = std::max(bottom, y);
    ASSERT_GE(right, 0) << "no gold of the picture";
    EXPECT_NEAR((left + right + 1) / 2.0, 640, 4) << "from " << left << " to " << right;
    EXPECT_GT(right - left, 400) << "the words are too narrow to read";
    EXPECT_LT(bottom, 2 * 286) << "the picture reaches the menu";
}

TEST_F(MenuPictures, AManualPageWithTheJumpKeysGlyph) {
    Open(kTitleRoom, {"title_c", "gauge"});
    CInstance* gauge = Make(obj_gauge);
    for (const char* name : {"xx", "yy", "item_get_count"})
        SetOf(gauge, name, 0);
    Make(obj_manual_ob, 0, 0, -2500);
    G().Frames(12);
    ExpectPicture("ManualPage.golden");
}

} // namespace
