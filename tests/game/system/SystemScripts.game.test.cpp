// The screen-size, language, achievement and rumble scripts on the
// generated game, called as game code calls them with the boot instance as
// self.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "engine/Code/Code_Conversions.h"
#include "game/system/scripts.h"
#include "game/GameTestValues.h"
#include "support/GameHarness.h"

namespace {

using namespace gametest;

using Calls = std::vector<std::string>;

// Calls single game scripts directly on a loaded game and checks what they leave behind: logged
// window calls, global variables, and variables on the boot and input instances. Each test runs
// Load first, because that fills the boot pointer which Run passes to a script as both self and
// other. Run returns the script's result, while WindowChanges turns the harness's call log into
// the list of changes to compare. Tests that touch the input manager also run a frame before they
// look it up.
class SystemScripts : public testing::Test {
protected:
    GameHarness game;
    CInstance* boot = nullptr;

    void Load() {
        game.StandInAudio();
        // The size reads are logged along with the changes, so WindowChanges has to filter them
        // out.
        game.logCalls = {"window_set_size", "window_set_fullscreen", "window_set_position", "window_get_width",
                         "window_get_height", "display_reset"};
        ASSERT_TRUE(game.LoadGame(GameHarness::GameFile()));
        boot = game.InstancesOf("on_game")[0];
    }

    // The values are taken by copy, and args points into that copy. Nothing may be added to values
    // once the pointers are gathered, since growing the vector would leave them dangling.
    ScriptValue Run(CompiledScriptFunction script, std::vector<ScriptValue> values) {
        std::vector<ScriptValue*> args;
        for (ScriptValue& v : values)
            args.push_back(&v);
        ScriptValue result;
        script(boot, boot, result, static_cast<int>(args.size()), args.data());
        return result;
    }

    // The window calls that change something.
    Calls WindowChanges() {
        // Taking the calls also empties the log, so each result covers only what ran since the
        // last take. The rfind at position 0 is a prefix test.
        Calls out;
        for (const std::string& call : game.TakeCalls())
            if (call.rfind("window_set", 0) == 0 || call.rfind("display_reset", 0) == 0) out.push_back(call);
        return out;
    }
};

TEST_F(SystemScripts, ScreenResolutionAppliesAChoiceOnlyWhenAChangeIsMarked) {
    Load();
    game.Frame();
    // Throws away the calls logged during loading and the first frame, which would otherwise count
    // towards the first case.
    game.TakeCalls();
    struct Case {
        double choice, space4k;
        Calls expected;
    };
    // Choice 5 goes fullscreen and sets no size. The others leave fullscreen first, then reset the
    // display, then set the size. A space_4k of 20 turns choice 4 from 1280x720 into 2560x1440.
    const Case cases[] = {
        {5, 0, {"window_set_fullscreen(1)", "display_reset(0,0)"}},
        {1, 0, {"window_set_fullscreen(0)", "display_reset(0,0)", "window_set_size(960,540)"}},
        {4, 20, {"window_set_fullscreen(0)", "display_reset(0,0)", "window_set_size(2560,1440)"}},
        // A hand-written fraction is taken to the nearest offered choice.
        {0.6, 0, {"window_set_fullscreen(0)", "display_reset(0,0)", "window_set_size(960,540)"}},
        {4, 0, {"window_set_fullscreen(0)", "display_reset(0,0)", "window_set_size(1280,720)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        game.SetGlobal("screen_num", Number(c.choice));
        game.Set(boot, "space_4k", Number(c.space4k));
        // Marked again for each case because the script clears the mark when it has applied the
        // choice.
        game.Set(boot, "window_change", Number(1));
        EXPECT_EQ(Real(Run(vsl_Script_screen_resolution, {})), 0);
        Calls changes = WindowChanges();
        // The re-centring depends on the window's current size.
        if (!changes.empty() && changes.back().rfind("window_set_position", 0) == 0) changes.pop_back();
        EXPECT_EQ(changes, c.expected);
        EXPECT_EQ(Real(game.Get(boot, "window_change")), 0);
    }
    // No change marked: nothing but the size reads.
    game.Set(boot, "window_change", Number(0));
    Run(vsl_Script_screen_resolution, {});
    EXPECT_TRUE(WindowChanges().empty());
    // The size the window has: set again, not moved.
    const double width = Real(game.Get(boot, "window_x_temp"));
    const double height = Real(game.Get(boot, "window_y_temp"));
    // Choice 1 asks for 960x540, so only a window already at that size can show the case. The
    // position call is not stripped here, so a move would fail the comparison.
    if (width == 960 && height == 540) {
        game.SetGlobal("screen_num", Number(1));
        game.Set(boot, "window_change", Number(1));
        Run(vsl_Script_screen_resolution, {});
        EXPECT_EQ(WindowChanges(),
                  (Calls{"window_set_fullscreen(0)", "display_reset(0,0)", "window_set_size(960,540)"}));
    }
}

TEST_F(SystemScripts, DefaultLanguageTakesTheStoredChoiceOrTheSystemLanguage) {
    Load();
    // A stored 0 defers to the system: ja gives 0, zh gives 2, anything else here gives 1. A
    // stored 1 to 3 gives one less, and 9 gives 2. Those rows pair the choice with a system
    // language that would give a different answer.
    struct Case {
        double stored;
        const char* system;
        double language;
    } cases[] = {{0, "ja", 0}, {0, "zh", 2}, {0, "en", 1}, {0, "fr", 1}, {1, "zh", 0},
                 {2, "ja", 1}, {3, "ja", 2}, {9, "ja", 2}};
    // LC_ALL overrides the other locale variables, so the machine's own settings don't affect the
    // result.
    for (const Case& c : cases) {
        // The system language comes from the locale environment.
        setenv("LC_ALL", (std::string(c.system) + "_XX.UTF-8").c_str(), 1);
        EXPECT_EQ(Real(Run(vsl_Script_default_language, {Number(c.stored)})), c.language)
            << c.stored << " " << c.system;
    }
    unsetenv("LC_ALL");
}

TEST_F(SystemScripts, AchievementsAreQueuedOnlyWithTheStoreClient) {
    Load();
    game.Frame(); // the input manager exists from here
    CInstance* input = game.InstancesOf("input_task")[0];
    game.Set(input, "ach_len", Number(0));
    Run(vsl_Script_ach_send, {TextValue("korimo_16")});
    EXPECT_EQ(std::string(game.GetGlobal("steam_ach", 0).str->text), "");
    EXPECT_EQ(Real(game.Get(input, "ach_len")), 0);

    // The checks above have already run at this point, though the test is then reported as
    // skipped.
    if (vsl_Script_array_shift == nullptr) GTEST_SKIP() << "needs the shared game script array_shift";
    game.SetGlobal("steam_api", Number(1));
    // Four sends leave three entries, newest first: 16, 12, 16. The second korimo_16 repeats the
    // newest entry and is dropped, while the last one is kept because korimo_12 came between.
    for (const char* id : {"korimo_16", "korimo_16", "korimo_12", "korimo_16"})
        Run(vsl_Script_ach_send, {TextValue(id)});
    EXPECT_EQ(Real(game.Get(input, "ach_len")), 3);
    EXPECT_EQ(std::string(game.GetGlobal("steam_ach", 0).str->text), "korimo_16");
    EXPECT_EQ(std::string(game.GetGlobal("steam_ach", 1).str->text), "korimo_12");
    // Five new ids go in at the front and push the earlier three from indexes 0 to 2 up to 5 to 7.
    for (const char* id : {"korimo_01", "korimo_02", "korimo_03", "korimo_04", "korimo_05"})
        Run(vsl_Script_ach_send, {TextValue(id)});
    // Nothing waiting is dropped: the oldest waiting id stays at ach_len - 1.
    EXPECT_EQ(Real(game.Get(input, "ach_len")), 8);
    EXPECT_EQ(std::string(game.GetGlobal("steam_ach", 5).str->text), "korimo_16");
    EXPECT_EQ(std::string(game.GetGlobal("steam_ach", 6).str->text), "korimo_12");
    EXPECT_EQ(std::string(game.GetGlobal("steam_ach", 7).str->text), "korimo_16");
}

TEST_F(SystemScripts, RumbleRequestsReachTheInputManagerOnceItExists) {
    Load();
    Run(vsl_Script_xinput_pad_shake, {Number(20), Number(0.5), Number(1)}); // no input manager yet: lost
    game.Frame();
    CInstance* input = game.InstancesOf("input_task")[0];
    // Cleared so that the 1 expected below can only come from the next call.
    game.Set(input, "gpd_shake", Number(0));
    Run(vsl_Script_xinput_pad_shake, {Number(20), Number(0.5), Number(1)});
    EXPECT_EQ(Real(game.Get(input, "gpd_shake")), 1);
    EXPECT_EQ(Real(game.Get(input, "gpd_shake_count")), 20);
    EXPECT_EQ(Real(game.Get(input, "gpd_shake_l_size")), 0.5);
    EXPECT_EQ(Real(game.Get(input, "gpd_shake_r_size")), 1);
    // All four arguments differ, so a swapped pair would show up in the fields below.
    Run(vsl_Script_swc_pad_shake, {Number(30), Number(2), Number(0.1), Number(0.9)});
    EXPECT_EQ(Real(game.Get(input, "swc_shake")), 1);
    EXPECT_EQ(Real(game.Get(input, "swc_shake_count")), 30);
    EXPECT_EQ(Real(game.Get(input, "swc_shake_size")), 2);
    EXPECT_EQ(Real(game.Get(input, "swc_shake_min")), 0.1);
    EXPECT_EQ(Real(game.Get(input, "swc_shake_max")), 0.9);
}

} // namespace
