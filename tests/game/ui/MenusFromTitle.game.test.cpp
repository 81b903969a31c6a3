// The game-setting menu reached the way a player reaches it: from the title,
// "GAME SETTING" chosen, the volume raised and applied, the title back at
// its menu; the volume then read back from "config.ini" by a fresh start.
#include <functional>

#include "MenuFixture.h"

namespace {

using namespace menutest;

using MenusFromTitle = MenuTest;

TEST_F(MenusFromTitle, TheVolumeSetFromTheTitleIsKeptInConfigIni) {
    Open(kTitleRoom);
    CInstance* title = One("title_c");
    const double before = Global("sound");
    const auto until = [&](const std::function<bool()>& done, int32_t limit) {
        for (int32_t i = 0; i < limit && !done(); ++i)
            G().Frame();
        return done();
    };
    // The menu listens once the logo has come.
    ASSERT_TRUE(until([&] { return Of(title, "count") >= 120; }, 200));
    Tap(kKeyDown);
    G().Frames(12);
    Tap(kKeyDown);
    G().Frames(12);
    ASSERT_EQ(Of(title, "varcount"), 2) << "GAME SETTING";
    Tap(kKeyConfirm);
    ASSERT_TRUE(until([&] { return !G().InstancesOf("game_setting_system").empty(); }, 120));
    CInstance* menu = One("game_setting_system");
    G().Frames(2);
    // The volume row: edit, one step right (a tap counts two), leave the edit.
    Tap(kKeyDown);
    Tap(kKeyConfirm);
    Tap(kKeyRight);
    Tap(kKeyConfirm);
    G().Frame();
    EXPECT_EQ(Of(menu, "volume_temp"), before + 2);
    // Up twice to the button pair, right to apply.
    Tap(kKeyUp);
    Tap(kKeyUp);
    Tap(kKeyRight);
    Tap(kKeyConfirm);
    EXPECT_EQ(Global("sound"), before + 2);
    EXPECT_EQ(Of(title, "back"), 1);
    // The title closes its cover, sends the menu away and opens its menu.
    ASSERT_TRUE(until([&] { return G().InstancesOf("game_setting_system").empty(); }, 120));
    ASSERT_TRUE(until([&] { return Of(title, "blackcount") <= 0; }, 120));
    EXPECT_EQ(Of(title, "back"), 0);
    EXPECT_EQ(Of(title, "done"), 0);

    harness.reset();
    harness.emplace();
    Load();
    G().Frames(2);
    EXPECT_EQ(Global("sound"), before + 2) << "read back from \"config.ini\"";
}

} // namespace
