// The menus drawn for real, kept as coarse golden frames beside this file:
// the game-setting panel over the title, the key-configuration screen, the
// game-over screen over a grabbed backdrop, and a manual page whose text
// shows the glyph of the bound jump key. Re-record with
// KK_RECORD_BASELINES=1 only when a picture rightly changes.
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
