// The game-setting menu made over the title (room 2) and over another room:
// the cursor's rows and button pair, the volume row's hold repeat, the
// screen row with and without a large display, v-sync, the defaults, and
// leaving through apply ("config.ini" compared whole) or discard (nothing
// written, everything live put back), with the opener told.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "game/ConfigIniText.h"
#include "MenuFixture.h"

namespace {

using namespace menutest;
using gametest::IniText;

class GameSettingMenu : public MenuTest {
protected:
    // The menu over the title, or over the game-over room with a pause
    // screen and a stage task standing by.
    void OpenMenu(bool title = true, double displayWidth = 1920, std::function<void()> before = {}) {
        G().StandInOver("display_get_width",
                        [displayWidth](int, const ScriptValue*) { return vsl::Real(displayWidth); });
        if (title) {
            Open(kTitleRoom, {"title_c"});
        } else {
            Open(kGameOverRoom, {"gameover_system", "scroll", "stage_task"});
            scroll = Make(obj_scroll);
            stage = Make(obj_stage_task);
        }
        if (before) before();
        menu = Make(obj_game_setting_system, 0, 0, -2000);
        G().Frame();
        Calls("");
    }
    double V(const char* name) { return Of(menu, name); }
    // The cursor taken down to `row`.
    void ToRow(int32_t row) {
        for (int32_t i = 0; i < 7 && V("config_V") != row; ++i)
            Tap(kKeyDown);
    }
    // Edits `row`: confirm, the presses, confirm again.
    void EditRow(int32_t row, std::initializer_list<int32_t> presses) {
        ToRow(row);
        Tap(kKeyConfirm);
        for (int32_t key : presses)
            Tap(key);
        Tap(kKeyConfirm);
        G().Frame(); // a step with no button held lets a row be edited again
    }
    // Leaves through the button pair: apply (1) or discard (0).
    void Leave(int32_t button) {
        for (int32_t i = 0; i < 7 && V("config_V") != 6; ++i)
            Tap(kKeyUp);
        if (button == 1) Tap(kKeyRight);
        Calls("");
        Tap(kKeyConfirm);
    }
    CInstance* menu = nullptr;
    CInstance* scroll = nullptr;
    CInstance* stage = nullptr;
};

TEST_F(GameSettingMenu, TheCursorWrapsBetweenTheFirstRowAndTheButtonPair) {
    OpenMenu();
    EXPECT_EQ(V("depth"), -2100);
    Tap(kKeyUp);
    EXPECT_EQ(V("config_V"), 6);
    EXPECT_EQ(V("draw_sprite_i"), 793) << "the discard button";
    EXPECT_EQ(V("draw_x"), 377);
    EXPECT_EQ(V("draw_y"), 337);
    Tap(kKeyRight);
    EXPECT_EQ(V("config_H"), 1);
    EXPECT_EQ(V("draw_sprite_i"), 795);
    EXPECT_EQ(V("draw_x"), 506);
    Tap(kKeyDown);
    EXPECT_EQ(V("config_V"), 0);
    EXPECT_EQ(V("draw_y"), 129);
    Tap(kKeyUp);
    EXPECT_EQ(V("config_H"), 1) << "the pair keeps its choice";
    EXPECT_EQ(Calls("audio_play_sound"), std::vector<std::string>(3, "audio_play_sound(136,10,0)"));
    // A held direction moves once.
    Hold(kKeyDown, 20);
    EXPECT_EQ(V("config_V"), 0);
}

TEST_F(GameSettingMenu, HeldRightRaisesTheVolumeOnceThenFromTheFifteenthStepOnEveryStep) {
    OpenMenu(true, 1920, [&] { SetGlobalNumber("sound", 50); });
    ToRow(1);
    Tap(kKeyConfirm);
    ASSERT_EQ(V("changebutton"), 1);
    G().HoldKey(kKeyRight, G().FrameCount(), G().FrameCount() + 99);
    struct Case {
        int32_t step;
        double volume;
    };
    const Case cases[] = {{1, 51}, {2, 51}, {14, 51}, {15, 52}, {16, 53}, {62, 99}, {63, 100}, {100, 100}};
    int32_t step = 0;
    for (const Case& c : cases) {
        while (step < c.step) {
            G().Frame();
            ++step;
        }
        EXPECT_EQ(V("volume_temp"), c.volume) << "hold step " << c.step;
    }
    const std::vector<std::string> gains = Calls("audio_master_gain");
    ASSERT_FALSE(gains.empty());
    EXPECT_EQ(gains.back(), "audio_master_gain(1)") << "the edited volume is heard";
    EXPECT_EQ(Global("sound"), 50) << "committed only by apply";
}

TEST_F(GameSettingMenu, TheScreenRowSkipsTheLargeSizesWithoutALargeDisplay) {
    struct Case {
        const char* name;
        double display, from;
        int32_t key;
        double to;
    };
    const Case cases[] = {
        {"right from 0", 1920, 0, kKeyRight, 1},   {"right from 1", 1920, 1, kKeyRight, 2},
        {"right from 2", 1920, 2, kKeyRight, 5},   {"right from 5", 1920, 5, kKeyRight, 0},
        {"left from 0", 1920, 0, kKeyLeft, 5},     {"left from 5", 1920, 5, kKeyLeft, 2},
        {"3 right", 1920, 3, kKeyRight, 2},        {"3 left", 1920, 3, kKeyLeft, 2},
        {"4 right", 1920, 4, kKeyRight, 5},        {"4 left", 1920, 4, kKeyLeft, 5},
        {"large: 2 right", 3840, 2, kKeyRight, 3}, {"large: 3 right", 3840, 3, kKeyRight, 4},
        {"large: 5 right", 3840, 5, kKeyRight, 0}, {"large: 0 left", 3840, 0, kKeyLeft, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.reset();
        harness.emplace();
        OpenMenu(true, c.display, [&] { SetGlobalNumber("screen_num", c.from); });
        ToRow(3);
        Tap(kKeyConfirm);
        Tap(c.key);
        EXPECT_EQ(Global("screen_num"), c.to);
        EXPECT_EQ(V("space_4k"), c.display >= 3840 ? 20 : 0);
    }
}

TEST_F(GameSettingMenu, ConfirmingVsyncOffTakesTheSmallestWindowAtOnce) {
    OpenMenu(true, 1920, [&] {
        SetGlobalNumber("vsync", 1);
        SetGlobalNumber("screen_num", 2);
    });
    ToRow(4);
    Tap(kKeyConfirm);
    Tap(kKeyRight);
    EXPECT_EQ(Global("vsync"), 0);
    EXPECT_EQ(Global("screen_num"), 2) << "v-sync applies only on confirm";
    Calls("");
    Tap(kKeyConfirm);
    EXPECT_EQ(Global("screen_num"), 0);
    EXPECT_EQ(Calls("window_set_size"), (std::vector<std::string>{"window_set_size(640,360)"}));
    EXPECT_EQ(V("changebutton"), 0);
    EXPECT_EQ(V("config_out"), 1);
}

TEST_F(GameSettingMenu, ResetThenDiscardPutsBackTheWindowAndDropsTheRest) {
    OpenMenu(true, 1920, [&] {
        SetGlobalNumber("sound", 70);
        SetGlobalNumber("vibrate", 0);
        SetGlobalNumber("language", 1);
        SetGlobalNumber("screen_num", 1);
        SetGlobalNumber("vsync", 1);
    });
    EditRow(5, {kKeyRight});
    EXPECT_EQ(Global("screen_num"), 2);
    EXPECT_EQ(Global("vsync"), 0);
    EXPECT_EQ(V("volume_temp"), 50);
    EXPECT_EQ(V("vibrate_temp"), 1);
    std::remove(ConfigPath().c_str());
    Leave(0);
    EXPECT_EQ(Global("screen_num"), 1);
    EXPECT_EQ(Global("vsync"), 1);
    EXPECT_EQ(Global("sound"), 70);
    EXPECT_EQ(Global("vibrate"), 0);
    EXPECT_EQ(Global("language"), 1);
    EXPECT_EQ(V("setting_out"), 1);
    EXPECT_EQ(Calls("audio_master_gain"),
              (std::vector<std::string>{"audio_master_gain(0.5)", "audio_master_gain(0.7)"}))
        << "the committed volume back in the same step as the last preview";
    EXPECT_EQ(Calls("audio_play_sound"), (std::vector<std::string>{"audio_play_sound(102,10,0)"}));
    EXPECT_FALSE(filestest::Exists(ConfigPath())) << "discard writes nothing";
    EXPECT_EQ(Of(One("title_c"), "back"), 1);
    // Left, the menu only waits for its opener.
    G().Frames(5);
    ASSERT_EQ(G().InstancesOf("game_setting_system").size(), 1u);
    SetOf(menu, "destroy", 1);
    G().Frame();
    EXPECT_TRUE(G().InstancesOf("game_setting_system").empty());
}

TEST_F(GameSettingMenu, ApplyWritesTheChangedValuesAndTellsThePauseScreenOutsideTheTitle) {
    OpenMenu(false, 1920, [&] {
        SetGlobalNumber("sound", 50);
        SetGlobalNumber("language", 1);
    });
    // A one-step tap counts its press and, as the hold counter is only
    // cleared after the count, its release: two.
    EditRow(1, {kKeyRight});
    ASSERT_EQ(V("volume_temp"), 52);
    std::remove(ConfigPath().c_str());
    Leave(1);
    EXPECT_EQ(Global("sound"), 52);
    EXPECT_EQ(Of(scroll, "setting_back"), 1);
    EXPECT_EQ(Of(stage, "blackfade"), 1);
    EXPECT_EQ(Calls("audio_master_gain"),
              (std::vector<std::string>{"audio_master_gain(0.52)", "audio_master_gain(0.52)"}));
    // Written fresh by the text loader; the window keys belong to the
    // boot screen's save.
    EXPECT_EQ(filestest::ReadAll(ConfigPath()),
              IniText({{"[gamepad]",
                        "vibrate=\"" + std::to_string(static_cast<int>(Global("vibrate"))) + ".000000\""},
                       {"[sound]", "language=\"2.000000\"", "master_gain=\"52.000000\""}}));
    // The kept texts re-read in the language now in force.
    EXPECT_EQ(Text(scroll, "txt_rensya"), "Speed");
    EXPECT_EQ(Text(One("input_task"), "actionname", 4), "sword attack");
}

} // namespace

extern "C" void vsl_Object_game_setting_system_Draw_74(CInstance* self, CInstance* other);

namespace {

using namespace menutest;

class GameSettingText : public GameSettingMenu {
protected:
    void Prepare() override {
        GameSettingMenu::Prepare();
        G().LogCalls({"draw_text_transformed", "draw_sprite", "draw_rectangle", "draw_set_colour"});
    }
    std::vector<std::string> Drawn() {
        Calls("");
        vsl_Object_game_setting_system_Draw_74(menu, menu);
        return Calls("draw_");
    }
};

TEST_F(GameSettingText, RowsValuesAndTheHelpLineWithTheConfirmKeysGlyph) {
    OpenMenu(true, 1920, [&] {
        SetGlobalNumber("sound", 5);
        SetGlobalNumber("screen_num", 2);
    });
    const std::vector<std::string> calls = Drawn();
    const auto has = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_TRUE(has(R"(draw_text_transformed(120,141,"volume",0.5,0.5,0))"));
    EXPECT_TRUE(has(R"(draw_text_transformed(453,141,"005%",0.5,0.5,0))"))
        << "three digits and a percent sign";
    EXPECT_TRUE(has("draw_rectangle(488,143,491.4,150,0)"));
    EXPECT_TRUE(has(R"(draw_text_transformed(453,185,"1280 X 720",0.5,0.5,0))"));
    for (const std::string& c : calls)
        EXPECT_EQ(c.find("(453,229,"), std::string::npos) << c << ": the default row is blank while browsing";
    // The help line: its text, "-", then the glyph of the confirm key z
    // (frame 35 of the key sheet), no pad being active.
    std::vector<std::string> sprites;
    for (const std::string& c : calls)
        if (c.rfind("draw_sprite(", 0) == 0) sprites.push_back(c);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].rfind("draw_sprite(800,35,", 0), 0u) << sprites[0];
    EXPECT_NE(sprites[0].find(",331)"), std::string::npos) << sprites[0];
}

} // namespace

namespace {

using namespace menutest;

// The texts of the row labels and of the help line (drawn a character at a
// time) in the calls of one Draw GUI Begin.
std::vector<std::string> LabelsAndHelp(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    std::string help;
    for (const std::string& c : calls) {
        const size_t open = c.find(",\""), close = c.rfind("\",");
        if (c.rfind("draw_text_transformed(", 0) != 0 || open == std::string::npos) continue;
        const std::string text = c.substr(open + 2, close - open - 2);
        if (c.rfind("draw_text_transformed(120,", 0) == 0) out.push_back(text);
        if (c.find(",334,\"") != std::string::npos) help += text;
    }
    out.push_back(help);
    return out;
}

// Applied with another language, the menu goes on drawing until its opener
// ends it: in the language just applied, as the menu beneath it does, and
// with its help line, not a marker of the table it was made with.
TEST_F(GameSettingText, AppliedLanguageRedrawsTheMenuInIt) {
    OpenMenu(true, 1920, [&] { SetGlobalNumber("language", 1); });
    const std::vector<std::string> english = LabelsAndHelp(Drawn());
    ASSERT_EQ(english, (std::vector<std::string>{"language", "volume", "vibrate", "screen", "v-sync", "default",
                                                 "Confirm-  "}));
    EditRow(0, {kKeyRight});
    ASSERT_EQ(V("language_temp"), 2);
    Leave(1);
    ASSERT_EQ(Global("language"), 2);
    EXPECT_EQ(LabelsAndHelp(Drawn()), (std::vector<std::string>{"語言", "音量", "震動", "畫面", "垂直同步",
                                                                  "預設值", "決定-  "}));
}

} // namespace
