// The key-configuration cursor and panel over the title, opened the way the
// title opens them (`global.config`): the fourteen rows with their wrap and
// the console's skipped row, no repeat while a direction is held, change
// mode ended by a binding made with the confirm button itself, and the two
// ways out with the opener told. Also the click marker's counter.
#include "MenuFixture.h"

namespace {

using namespace menutest;

// The cursor pointer belongs to the running game, so it is dead after harness.reset(); OpenMenu
// has to run again before V() is used.
class KeyConfigMenu : public MenuTest {
protected:
    // The title runs no events here, so the global alone opens the menu. The first frame makes the
    // cursor and the panel, and the second gives them a step before a test looks at them.
    void OpenMenu(bool console = false) {
        Open(kTitleRoom, {"title_c"});
        // Set ahead of the frame below, in which the menu is made.
        if (console) SetGlobalNumber("OS", 6);
        SetGlobalNumber("config", 1);
        G().Frame();
        ASSERT_EQ(G().InstancesOf("config_c").size(), 1u);
        ASSERT_EQ(G().InstancesOf("config_system").size(), 1u);
        cursor = One("config_c");
        G().Frame();
        Calls("");
    }
    double V(const char* name) { return Of(cursor, name); }
    CInstance* cursor = nullptr;
};

TEST_F(KeyConfigMenu, FourteenRowsWrapAndTheConsoleStepsOverTheLeftKey) {
    OpenMenu();
    EXPECT_EQ(V("depth"), -2100);
    EXPECT_EQ(Of(One("config_system"), "depth"), -2000);
    std::vector<double> seen;
    // Tap lets a repeated key up for one frame, so these are fourteen separate presses over 27
    // frames and not one long hold.
    for (int32_t i = 0; i < 14; ++i) {
        Tap(kKeyDown);
        seen.push_back(V("config_V"));
    }
    EXPECT_EQ(seen, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0}));
    EXPECT_EQ(V("x"), 320);
    EXPECT_EQ(V("y"), 52);
    Tap(kKeyUp);
    EXPECT_EQ(V("config_V"), 13);
    EXPECT_EQ(V("x"), 377) << "the exit button";
    EXPECT_EQ(V("y"), 337);
    EXPECT_EQ(V("sprite_index"), 793);
    // Left from the first of the two buttons wraps to the second, further right at x 506, so left
    // and right both lead there.
    Tap(kKeyLeft);
    EXPECT_EQ(V("config_H"), 1);
    EXPECT_EQ(V("x"), 506);
    EXPECT_EQ(V("sprite_index"), 795);
    // Fourteen taps down and one up.
    EXPECT_EQ(Calls("audio_play_sound").size(), 15u) << "a sound for every row move, none on the exit row";
    // A held direction moves once.
    Hold(kKeyDown, 20);
    // One move from row 13 wraps to 0; a repeat in the other 19 frames would have left the cursor
    // on a later row.
    EXPECT_EQ(V("config_V"), 0);

    harness.reset();
    harness.emplace();
    OpenMenu(true);
    std::vector<double> console;
    for (int32_t key : {kKeyDown, kKeyDown, kKeyDown, kKeyUp, kKeyUp})
        Tap(key), console.push_back(V("config_V"));
    // Row 3 is passed over both ways: down goes from 2 to 4, up from 4 to 2.
    EXPECT_EQ(console, (std::vector<double>{1, 2, 4, 2, 1}));
}

TEST_F(KeyConfigMenu, ABindingMadeWithTheConfirmButtonEndsChangeModeWithoutRestartingIt) {
    OpenMenu();
    for (int32_t i = 0; i < 4; ++i)
        Tap(kKeyDown);
    Tap(kKeyConfirm);
    EXPECT_EQ(V("changebutton"), 1);
    EXPECT_EQ(Calls("audio_play_sound").back(), "audio_play_sound(132,10,0)");
    G().Frame(); // released: the input manager waits for a binding
    Hold(kKeyConfirm, 5);
    EXPECT_EQ(V("changebutton"), 0) << "bound, and not entered again while held";
    EXPECT_EQ(V("config_out"), 1);
    EXPECT_EQ(Of(One("input_task"), "temp_key", 4), 'Z');
    // Hold does not record its key as Tap does, so the next Tap would add no release and its press
    // would only prolong the hold. This frame is the gap between them.
    G().Frame();
    EXPECT_EQ(V("config_out"), 0) << "cleared once nothing is held";
    Tap(kKeyConfirm);
    EXPECT_EQ(V("changebutton"), 1) << "a new press starts it again";
}

TEST_F(KeyConfigMenu, ExitLeavesTheBindingsAloneAndSaveAndExitAsksForTheSave) {
    struct Case {
        const char* name;
        bool save;
        double saveLayout;
        const char* sound;
    };
    const Case cases[] = {{"exit", false, 0, "audio_play_sound(102,10,0)"},
                          {"save and exit", true, 1, "audio_play_sound(132,10,0)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.reset();
        harness.emplace();
        OpenMenu();
        // Up from row 0 wraps straight to the exit row, with the exit button chosen.
        Tap(kKeyUp);
        if (c.save) Tap(kKeyRight);
        // Drops the sounds of the cursor's moves, so that only the confirm's own sound is
        // compared.
        Calls("");
        Tap(kKeyConfirm);
        EXPECT_TRUE(G().InstancesOf("config_c").empty()) << "the cursor ends with the close";
        EXPECT_EQ(G().InstancesOf("config_system").size(), 1u) << "the panel waits for its opener";
        EXPECT_EQ(Of(One("input_task"), "save_layout"), c.saveLayout);
        EXPECT_EQ(Calls("audio_play_sound"), (std::vector<std::string>{c.sound}));
        // The title is inert, so nothing takes the flag back before it is read.
        EXPECT_EQ(Of(One("title_c"), "back"), 1);
        // The test plays the opener's part: the panel goes in the step after destroy is set.
        SetOf(One("config_system"), "destroy", 1);
        G().Frame();
        EXPECT_TRUE(G().InstancesOf("config_system").empty());
    }
}

TEST_F(KeyConfigMenu, ClosedOutsideTheTitleThePauseScreenAndTheStageTaskAreTold) {
    // OpenMenu would enter the title room, so the menu is opened by hand here. The pause screen
    // and the stage task run no events and keep the flags written to them.
    Open(kGameOverRoom, {"gameover_system", "scroll", "stage_task"});
    CInstance* scroll = Make(obj_scroll);
    CInstance* stage = Make(obj_stage_task);
    SetGlobalNumber("config", 1);
    G().Frame();
    cursor = One("config_c");
    ASSERT_NE(cursor, nullptr);
    Tap(kKeyUp);
    Tap(kKeyConfirm);
    EXPECT_EQ(Of(scroll, "config_back"), 1);
    EXPECT_EQ(Of(stage, "blackfade"), 1);
    // A new room never keeps the panel.
    Room_Goto(kTitleRoom);
    G().Frame();
    // Nobody set destroy this time, so the room change alone has removed the panel.
    EXPECT_TRUE(G().InstancesOf("config_system").empty());
}

using ClickMarker = MenuTest;

TEST_F(ClickMarker, CountsTheStepsTheLeftButtonIsHeld) {
    Open(kTitleRoom, {"title_c"});
    CInstance* tap = Make(obj_tap);
    // Holds are given in absolute frame numbers with both ends included: f to f is one step, f + 3
    // to f + 7 is five. The loop's step i runs frame f + i.
    const int32_t f = G().FrameCount();
    G().MouseAt(100, 50, f, f + 20);
    G().HoldMouse(1, f, f);         // a one-step click
    G().HoldMouse(1, f + 3, f + 7); // held five steps
    G().HoldMouse(1, f + 10, f + 13);
    std::vector<double> counts;
    for (int32_t i = 0; i < 15; ++i) {
        G().Frame();
        counts.push_back(Of(tap, "tap_count"));
        // A reader takes the third click in its first step.
        if (i == 10) SetOf(tap, "tap_count", 2);
    }
    // The count starts at 1 in the first held step and is 0 in a released one. The 2 written after
    // step 10 is counted on from, so step 11 gives 3 where an untouched count would give 2.
    EXPECT_EQ(counts, (std::vector<double>{1, 0, 0, 1, 2, 3, 4, 5, 0, 0, 1, 3, 4, 5, 0}));
    EXPECT_EQ(Of(tap, "image_alpha"), 0);
    // Compared with the instance's own mouse_x, a room position, which need not equal the 100
    // given to MouseAt.
    EXPECT_EQ(Of(tap, "x"), gametest::Real(G().Get(tap, "mouse_x")));
    EXPECT_EQ(Of(tap, "y"), gametest::Real(G().Get(tap, "mouse_y")));
}

} // namespace
