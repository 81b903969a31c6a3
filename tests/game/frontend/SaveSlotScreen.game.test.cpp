// The save-slot screen (data_select_c, its cursor data_select_cursor_ob and
// the start of a run) in its room, on slot files the tests write: the
// fade-in that ignores the cursor, the rows and their bars, starting a new
// or a continued run and the globals each sets, delete mode with its
// confirmation, the unlocked mode choice, the levels and stages shown, the
// way back to the title, and what becomes of damaged or vanished slots.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

#include "FrontEndFixture.h"

namespace {

using namespace fronttest;
using vsl::Real;

constexpr const char* kUnlocked = "[unlock]\nall_clear=73519\n";

class SaveSlotScreen : public FrontEndTest {
protected:
    void Prepare() override {
        G().LogCalls({"audio_play_sound", "draw_text_transformed", "draw_sprite", "draw_sprite_ext", "room_goto",
                      "room_goto_previous"});
    }
    // The console lines of the screen are caught from the room's start.
    void Enter(std::optional<filestest::ConsoleCapture>* console = nullptr) {
        Load();
        if (console != nullptr) console->emplace();
        EnterRoom(kSlotRoom);
        screen = One("data_select_c");
        cursor = One("data_select_cursor_ob");
        G().TakeCalls();
    }
    // Steps of the screen, with a key pressed in the first of them.
    void Steps(int32_t n, int32_t key = 0) {
        if (key != 0) G().PressKey(key);
        for (int32_t i = 0; i < n && Room_Current() == kSlotRoom; ++i)
            G().Frame();
    }
    // A key pressed for one step and let go for the next.
    void Tap(int32_t key) { Steps(2, key); }
    // Past the 20-step fade-in.
    void Awake() {
        Steps(20);
        ASSERT_EQ(Of(screen, "wakeup"), 0);
    }
    double Entry(int32_t slot, int32_t entry) {
        return gametest::Real(G().Get(screen, ("load_temp0" + std::to_string(slot)).c_str(), entry));
    }
    std::vector<std::string> Calls(const char* prefix) { return G().TakeCalls(prefix); }
    CInstance* screen = nullptr;
    CInstance* cursor = nullptr;
};

TEST_F(SaveSlotScreen, ANewRunInAnEmptySlotEntersTheOpeningFourStepsAfterTheFade) {
    Enter();
    G().SetGlobal("gold", Real(55));
    G().SetGlobal("isload", Real(7));
    // Presses in the fade-in move and confirm nothing.
    Steps(5, kKeyDown);
    Steps(5, kKeyConfirm);
    Steps(10);
    EXPECT_EQ(Of(screen, "verticalpoint"), 0);
    EXPECT_EQ(Of(screen, "gotonext"), 0);
    Steps(1, kKeyConfirm);
    EXPECT_EQ(Of(screen, "gotonext"), 1);
    EXPECT_EQ(Global("savenumber"), 0);
    Steps(19);
    EXPECT_EQ(Of(screen, "blackcount"), 95);
    Steps(1);
    EXPECT_EQ(Of(screen, "blackcount"), 100);
    EXPECT_EQ(Of(screen, "goto"), 1);
    // The new run's globals.
    EXPECT_EQ(Global("hp"), 300);
    EXPECT_EQ(Global("gold"), 0);
    EXPECT_EQ(Global("extra_equip_C"), -1);
    EXPECT_EQ(GlobalText("extra_array_B", 0), "=sword00");
    EXPECT_EQ(GlobalText("music_play"), "3");
    EXPECT_EQ(Global("ex_mode"), 0);
    EXPECT_EQ(Global("isload"), 7) << "a new run leaves it";
    EXPECT_EQ(Global("save_temp", 1000), 0);
    EXPECT_EQ(Global("save_temp", 1999), 0);
    EXPECT_EQ(game::ArrayLength(G().GetGlobal("save_temp")), 2000);
    Steps(3);
    EXPECT_TRUE(Calls("room_goto").empty());
    Steps(1);
    EXPECT_EQ(Calls("room_goto"), (std::vector<std::string>{"room_goto(1)"}));
    EXPECT_EQ(Room_Current(), kOpeningRoom);
}

TEST_F(SaveSlotScreen, TheCursorWrapsRoundTheFiveRowsAndTheBarFollowsIt) {
    Enter();
    Awake();
    const struct {
        int32_t key;
        double row, y, sprite;
    } moves[] = {{kKeyUp, 4, 274, 814}, {kKeyUp, 3, 254, 812}, {kKeyUp, 2, 216, 810},
                 {kKeyUp, 1, 160, 810}, {kKeyUp, 0, 104, 810}, {kKeyDown, 1, 160, 810}};
    for (const auto& m : moves) {
        Tap(m.key);
        EXPECT_EQ(Of(screen, "verticalpoint"), m.row);
        EXPECT_EQ(Of(screen, "y"), m.y);
        EXPECT_EQ(Of(screen, "sprite_index"), m.sprite);
    }
    Tap(kKeyDown);
    Tap(kKeyDown);
    Tap(kKeyDown);
    Tap(kKeyDown);
    EXPECT_EQ(Of(screen, "verticalpoint"), 0) << "down on row 4";
}

TEST_F(SaveSlotScreen, TheCursorGlidesToTheBarAndHidesBehindTheDeleteConfirmation) {
    WriteSlot(0, {{102, "5"}, {106, "0"}});
    Enter();
    Awake();
    Steps(1, kKeyUp);
    EXPECT_EQ(Of(cursor, "y"), 103 + (273 - 103) * 0.2) << "a fifth of the way";
    EXPECT_EQ(Of(cursor, "image_index"), 1);
    Steps(40);
    EXPECT_EQ(Of(cursor, "y"), 273);
    // Delete mode, then the confirmation on slot 0.
    Tap(kKeyUp);
    Tap(kKeyConfirm);
    EXPECT_EQ(Of(screen, "delete_mode"), 1);
    Tap(kKeyUp);
    Tap(kKeyUp);
    Tap(kKeyUp);
    EXPECT_EQ(Of(cursor, "image_index"), 0);
    EXPECT_EQ(Of(cursor, "image_alpha"), 1);
    Tap(kKeyConfirm);
    EXPECT_EQ(Of(screen, "delete_con"), 1);
    EXPECT_EQ(Of(cursor, "image_alpha"), 0);
    Tap(kKeyConfirm); // keep
    EXPECT_EQ(Of(cursor, "image_alpha"), 1);
}

TEST_F(SaveSlotScreen, DeletingAsksFirstAndAnswersOnlyAFreshPress) {
    WriteSlot(1, {{102, "5"}, {106, "40"}});
    WriteSlot(2, {{102, "5"}, {106, "40"}});
    Enter();
    Awake();
    Tap(kKeyUp);
    Tap(kKeyUp);
    Tap(kKeyConfirm);
    ASSERT_EQ(Of(screen, "delete_mode"), 1);
    EXPECT_EQ(Of(screen, "sprite_index"), 812);
    // The bar pulses while in delete mode.
    const double round = Of(screen, "alpha_round");
    Steps(2);
    EXPECT_EQ(Of(screen, "alpha_round"), round + 6);
    // Slot 1: the press opens the confirmation and neither answers it nor
    // starts the run.
    Tap(kKeyDown);
    Tap(kKeyDown);
    Tap(kKeyDown);
    ASSERT_EQ(Of(screen, "verticalpoint"), 1);
    EXPECT_EQ(Of(screen, "sprite_index"), 816);
    Tap(kKeyConfirm);
    EXPECT_EQ(Of(screen, "delete_con"), 1);
    EXPECT_EQ(Of(screen, "gotonext"), 0);
    EXPECT_TRUE(SlotExists(1));
    // Keep (right): nothing deleted, delete mode over.
    Tap(kKeyRight);
    Tap(kKeyConfirm);
    EXPECT_EQ(Of(screen, "delete_con"), 0);
    EXPECT_EQ(Of(screen, "delete_mode"), 0);
    EXPECT_TRUE(SlotExists(1));
    // Again on slot 2, answering delete (left).
    Tap(kKeyDown);
    Tap(kKeyDown);
    Tap(kKeyConfirm);
    Tap(kKeyUp);
    Tap(kKeyConfirm);
    ASSERT_EQ(Of(screen, "delete_con"), 1);
    Tap(kKeyLeft);
    EXPECT_EQ(Of(screen, "delete_con_select"), 1);
    Steps(1, kKeyConfirm);
    EXPECT_FALSE(SlotExists(2));
    EXPECT_TRUE(SlotExists(1));
    EXPECT_EQ(Of(screen, "reload"), 1);
    Steps(1);
    EXPECT_EQ(Entry(2, 102), 0) << "the next step shows it empty";
    EXPECT_EQ(Of(screen, "reload"), 0);
    EXPECT_EQ(Of(screen, "delete_mode"), 0);
    EXPECT_EQ(Of(screen, "gotonext"), 0);
}

TEST_F(SaveSlotScreen, LevelsStagesAndBadgesShowWhatEachSlotHolds) {
    WriteSlot(0, {{102, "5"}, {106, "7"}, {107, "01:02 03/04/2025"}, {241, "1"}});
    WriteSlot(1, {{102, "7"}, {106, "999999"}, {107, "05:06 07/08/2025"}});
    WriteSlot(2, {{102, "0"}, {106, "#"}});
    Enter();
    // A slot's level is the one the status display will count for it:
    // the second threshold (7) met is level 2, and past the 99th it is 99.
    EXPECT_EQ(Of(screen, "load_level00"), 2);
    EXPECT_EQ(Of(screen, "load_level01"), 99);
    EXPECT_EQ(Of(screen, "load_level02"), 1) << "no experience is level 1, as a new run's status display says";
    EXPECT_EQ(gametest::TextOf(G().Get(screen, "load_temp02", 106)), "0") << "\"#\" reads as no experience";
    Steps(1);
    EXPECT_EQ(Calls("draw_text_transformed"),
              (std::vector<std::string>{"draw_text_transformed(230,102,\"01:02 03/04/2025\",0.5,0.5,0)",
                                        "draw_text_transformed(360,102,\"STAGE:1  LEVEL:2\",0.5,0.5,0)",
                                        "draw_text_transformed(230,158,\"05:06 07/08/2025\",0.5,0.5,0)",
                                        "draw_text_transformed(360,158,\"STAGE:3  LEVEL:99\",0.5,0.5,0)",
                                        "draw_text_transformed(230,214,\"NEW GAME\",0.5,0.5,0)"}));
    const std::vector<std::string> sprites = Calls("draw_sprite");
    const auto drawn = [&](const std::string& call) {
        return std::find(sprites.begin(), sprites.end(), call) != sprites.end();
    };
    EXPECT_TRUE(drawn("draw_sprite(272,0,160,91)"));
    EXPECT_TRUE(drawn("draw_sprite(272,2,160,147)")) << "room 7: the stage picture's frame 2";
    EXPECT_TRUE(drawn("draw_sprite_ext(270,0,482,80,1,1,0,1.67772e+07,1)")) << "extra mode 1";
}

TEST_F(SaveSlotScreen, TheUnlockedModeChoiceGivesTheNewRunItsExtraMode) {
    const struct {
        const char* config;
        double mode;
    } cases[] = {{kUnlocked, 2}, {"[unlock]\nall_clear=1\n", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        harness.emplace();
        WriteConfig(c.config);
        Enter();
        Awake();
        Tap(kKeyLeft);
        Tap(kKeyLeft);
        Tap(kKeyLeft);
        EXPECT_EQ(Of(screen, "horizontalpoint"), -c.mode);
        EXPECT_EQ(Of(screen, "horizontal0"), c.mode != 0 ? 1 : 0);
        Steps(10);
        EXPECT_NEAR(Of(screen, "horizontal0_span"), c.mode != 0 ? 0 : 1, 1e-9) << "slid open in ten steps";
        Tap(kKeyConfirm);
        ASSERT_TRUE(RunUntilRoom(kOpeningRoom, 30));
        EXPECT_EQ(Global("ex_mode"), c.mode);
    }
}

TEST_F(SaveSlotScreen, AContinuedRunRestoresTheSlotThenFillsHealthAndTheWindElement) {
    WriteSlot(1, {{102, "5"}, {106, "1500"}, {104, "3"}, {127, "1"}, {241, "2"}});
    Enter();
    // The stage task takes the saved position and clears isload in its
    // first step; held, it leaves what the screen set to be read.
    G().Inert("stage_task");
    G().SetGlobal("mapchange_pos", Real(4));
    Awake();
    Tap(kKeyDown);
    Tap(kKeyConfirm);
    ASSERT_TRUE(RunUntilRoom(kFirstStageRoom, 30));
    EXPECT_EQ(Global("savenumber"), 1);
    EXPECT_EQ(Global("isload"), 1);
    EXPECT_EQ(Global("experience"), 1500);
    EXPECT_EQ(Global("hpup"), 3);
    EXPECT_EQ(Global("ex_mode"), 2);
    EXPECT_EQ(Global("hp"), 300);
    EXPECT_EQ(Global("mp"), 300);
    EXPECT_EQ(Global("attribute"), 0) << "whatever the file holds";
    EXPECT_EQ(Global("mapchange_pos"), 0);
    EXPECT_EQ(GlobalText("music_play"), "3");
    EXPECT_EQ(GlobalText("save_temp", 102), "5");
}

TEST_F(SaveSlotScreen, RowFourGoesBackToTheTitle) {
    Enter();
    Awake();
    Tap(kKeyUp);
    Tap(kKeyConfirm);
    EXPECT_EQ(Calls("audio_play_sound(102"), (std::vector<std::string>{"audio_play_sound(102,10,0)"}));
    Tap(kKeyConfirm);
    EXPECT_EQ(Calls("audio_play_sound(102"), (std::vector<std::string>{"audio_play_sound(102,10,0)"}))
        << "again while fading, and nothing else";
    ASSERT_TRUE(RunUntilRoom(kTitleRoom, 30));
    EXPECT_EQ(Calls("room_goto_previous"), (std::vector<std::string>{"room_goto_previous()"}));
}

// The list's way back is its last row, confirmed; X does nothing on it.
// Each press counts once, whatever holds it: a confirm held from before the
// list opened (as from the title's GAME START) starts no slot, down on the
// keyboard and on the pad together moves one row, and X, pressed again and
// again, leaves the list as it is.
TEST_F(SaveSlotScreen, EachPressCountsOnceAndXLeavesTheListAsItIs) {
    const struct {
        const char* what;
        std::function<void()> press;
        double row;
    } cases[] = {
        {"confirm held into the list",
         [this] {
             Load();
             G().HoldKey(kKeyConfirm, G().FrameCount(), G().FrameCount() + 60);
             EnterRoom(kSlotRoom);
             screen = One("data_select_c");
             Steps(70);
         },
         0},
        {"down on the keyboard and the pad together",
         [this] {
             Enter();
             Awake();
             HostXPadState pad;
             pad.buttons = HOST_XPAD_DPAD_DOWN;
             G().HoldPad(0, pad, G().FrameCount(), G().FrameCount() + 12);
             G().HoldKey(kKeyDown, G().FrameCount() + 4, G().FrameCount() + 20);
             Steps(30);
         },
         1},
        {"X pressed three times",
         [this] {
             Enter();
             Awake();
             for (int32_t i = 0; i < 3; ++i)
                 Steps(12, 'X');
             Steps(60);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness.reset();
        harness.emplace();
        c.press();
        ASSERT_EQ(Room_Current(), kSlotRoom);
        EXPECT_EQ(Of(screen, "verticalpoint"), c.row);
        EXPECT_EQ(Of(screen, "gotonext"), 0) << "a slot was started";
        EXPECT_EQ(Of(screen, "back"), 0);
        EXPECT_EQ(Of(screen, "delete_mode"), 0);
    }
}

// The rows below the slots can be seen before the cursor comes to them:
// the screen's backdrop shows the words of the delete switch and of the way
// back where their bars come, and each bar carries its row's word.
class SaveSlotPicture : public SaveSlotScreen {
protected:
    void Prepare() override {
        SaveSlotScreen::Prepare();
        G().DrawPixels();
    }
    // Pixels of the row's middle band (in the screen's 640 x 360, however
    // large the frame) unlike the screen's left edge beside it, and of them
    // the dark ones (a word on a light bar).
    static int32_t Inked(const GameHarness::Capture& c, int32_t y, bool dark) {
        const int32_t scale = std::max(1, c.width / 640);
        const auto at = [&](int32_t x, int32_t yy) {
            return &c.rgba[(static_cast<size_t>(yy * scale) * static_cast<size_t>(c.width) +
                            static_cast<size_t>(x * scale)) *
                           4];
        };
        int32_t n = 0;
        for (int32_t yy = y - 5; yy <= y + 5; ++yy)
            for (int32_t x = 250; x < 390; ++x) {
                const uint8_t* p = at(x, yy);
                const uint8_t* edge = at(4, yy);
                const bool differs = p[0] != edge[0] || p[1] != edge[1] || p[2] != edge[2];
                if (differs && (!dark || (p[0] < 0x60 && p[1] < 0x60 && p[2] < 0x80))) ++n;
            }
        return n;
    }
};

TEST_F(SaveSlotPicture, TheRowsBelowTheSlotsShowTheirWords) {
    Enter();
    Awake();
    GameHarness::Capture resting = G().CaptureFrame();
    ASSERT_EQ(resting.width * 360, resting.height * 640);
    EXPECT_GT(Inked(resting, 254, false), 40) << "the delete switch's row shows nothing";
    EXPECT_GT(Inked(resting, 274, false), 40) << "the way back's row shows nothing";
    // Up from the first slot comes to the way back, then to the switch.
    for (const int32_t y : {274, 254}) {
        Tap(kKeyUp);
        Steps(12);
        EXPECT_GT(Inked(G().CaptureFrame(), y, true), 20) << "the bar on the row at y " << y << " carries no word";
    }
}

// A hand-edited or damaged slot neither stops the screen nor starts a run
// in a room that is none: its saved room reads as empty, an experience or
// a mode that is no number as 0; the other slots still work.
TEST_F(SaveSlotScreen, DamagedSlotEntriesReadAsEmptyOrZeroAndTheOtherSlotsStillWork) {
    WriteSlot(0, {{102, "abc"}, {106, "12"}});
    WriteSlot(1, {{102, "99"}, {106, "12"}});
    WriteSlot(2, {{102, "5"}, {106, "xyz"}, {241, "??"}});
    const std::string damaged = filestest::ReadAll(Save("game0.sav"));
    // A file already kept from an earlier run is not written over, and the
    // slot's line names the file it goes to instead.
    filestest::WriteAll(Save("game0.sav.unreadable"), "kept before");
    std::optional<filestest::ConsoleCapture> console;
    Enter(&console);
    // Each slot that holds no run the screen can read is told, by its path.
    for (const auto& [name, kept] : {std::pair{"game0.sav", "game0.sav.unreadable2"},
                                     std::pair{"game1.sav", "game1.sav.unreadable"}})
        EXPECT_NE(console->Text().find(std::string("The save file ") + name +
                                      " in the save folder holds no saved run the game can read: its slot shows NEW GAME, and a new "
                                      "game there first keeps the old file beside it as " +
                                      kept + ".\n"),
                  std::string::npos)
            << console->Text();
    EXPECT_EQ(console->Text().find("game2.sav"), std::string::npos);
    EXPECT_EQ(Entry(0, 102), 0);
    EXPECT_EQ(Entry(1, 102), 0) << "room 99 is none of the game's";
    EXPECT_EQ(Of(screen, "load_level02"), 1);
    Steps(1);
    EXPECT_EQ(Calls("draw_text_transformed"),
              (std::vector<std::string>{"draw_text_transformed(230,102,\"NEW GAME\",0.5,0.5,0)",
                                        "draw_text_transformed(230,158,\"NEW GAME\",0.5,0.5,0)",
                                        "draw_text_transformed(230,214,\"0\",0.5,0.5,0)",
                                        "draw_text_transformed(360,214,\"STAGE:1  LEVEL:1\",0.5,0.5,0)"}));
    EXPECT_TRUE(Calls("draw_sprite_ext(270").empty()) << "no badge for a mode that is no number";
    Steps(19);
    Tap(kKeyConfirm);
    ASSERT_TRUE(RunUntilRoom(kOpeningRoom, 30)) << "slot 0 starts a new run";
    EXPECT_EQ(Global("isload"), 0);
    // Before the new run can save into slot 0, its damaged file is kept.
    EXPECT_FALSE(SlotExists(0));
    EXPECT_EQ(filestest::ReadAll(Save("game0.sav.unreadable")), "kept before");
    EXPECT_EQ(filestest::ReadAll(Save("game0.sav.unreadable2")), damaged);
    EXPECT_NE(console->Text().find("The unreadable save file game0.sav is kept as game0.sav.unreadable2 in the save "
                                   "folder.\n"),
              std::string::npos);
    EXPECT_TRUE(SlotExists(1)) << "the slot not started is left as it is";
}

// A slot file cut short shows and continues as far as it goes, told once;
// the first save over it keeps the cut file beside it (never over a file
// kept before) and writes the whole save with the entries it lacked blank;
// a later save keeps nothing more.
TEST_F(SaveSlotScreen, ASlotCutShortIsToldContinuesAndIsKeptBesideItBeforeTheFirstSaveOverIt) {
    WriteSlot(0, {{100, "320"}, {101, "200"}, {102, "5"}, {106, "40"}});
    const std::string cut = filestest::ReadAll(Save("game0.sav")).substr(0, 700);
    filestest::WriteAll(Save("game0.sav"), cut);
    filestest::WriteAll(Save("game0.sav.short"), "kept before");
    const auto lines = static_cast<int32_t>(std::count(cut.begin(), cut.end(), '\n') + (cut.back() != '\n'));
    std::optional<filestest::ConsoleCapture> console;
    Enter(&console);
    const std::string told = "The save file game0.sav in the save folder is shorter than a save (" +
                             std::to_string(lines) +
                             " lines of a save's 2000): its run goes on with the entries it lacks left blank, and "
                             "the first save there keeps the cut file beside it as game0.sav.short2.\n";
    EXPECT_EQ(console->Text(), told);
    G().Inert("stage_task");
    Awake();
    Tap(kKeyConfirm);
    ASSERT_TRUE(RunUntilRoom(kFirstStageRoom, 30));
    EXPECT_EQ(Global("isload"), 1);
    EXPECT_EQ(GlobalText("save_temp", 1999), "");
    const auto save = [&] {
        game::RunScript(vsl_Script_load_save_data, G().Instances().front(), nullptr, Real(1), Real(0), Real(320),
                        Real(200), Real(0));
    };
    save();
    EXPECT_EQ(filestest::ReadAll(Save("game0.sav.short2")), cut);
    EXPECT_EQ(filestest::ReadAll(Save("game0.sav.short")), "kept before");
    const std::string saved = filestest::ReadAll(Save("game0.sav"));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 2000);
    EXPECT_NE(saved.find("\r\n\r\n\r\n"), std::string::npos) << "the entries it lacked, blank";
    save();
    EXPECT_FALSE(filestest::Exists(Save("game0.sav.short3")));
    const std::string text = console->Text();
    EXPECT_EQ(text.rfind(told, 0), 0u) << text;
    const std::string kept = "The cut save file game0.sav is kept as game0.sav.short2 in the save folder.\n";
    EXPECT_NE(text.find(kept), std::string::npos) << text;
    EXPECT_EQ(text.find("The cut save file", text.find(kept) + 1), std::string::npos) << "kept once";
    EXPECT_TRUE(G().RuntimeErrors().empty());
}

TEST_F(SaveSlotScreen, ADamagedSlotBesideASavedRunLetsTheSavedRunContinue) {
    WriteSlot(0, {{102, "abc"}});
    WriteSlot(2, {{102, "5"}, {106, "xyz"}});
    Enter();
    // The stage task takes the saved position and clears isload in its
    // first step; held, it leaves what the screen set to be read.
    G().Inert("stage_task");
    Awake();
    Tap(kKeyUp);
    Tap(kKeyUp);
    Tap(kKeyUp);
    Tap(kKeyConfirm);
    ASSERT_TRUE(RunUntilRoom(kFirstStageRoom, 30));
    EXPECT_EQ(Global("savenumber"), 2);
    EXPECT_EQ(Global("isload"), 1);
}

// A saved run whose file is gone when the fade-out completes is not
// continued (it would load a run of zeros into the saved room): the screen
// reads the slots again and fades back in to the choice.
TEST_F(SaveSlotScreen, ASlotFileGoneBeforeTheRunStartsSendsTheScreenBackToTheChoice) {
    WriteSlot(0, {{102, "5"}, {106, "40"}});
    Enter();
    Awake();
    Steps(1, kKeyConfirm);
    ASSERT_EQ(Of(screen, "gotonext"), 1);
    std::remove(Save("game0.sav").c_str());
    Steps(20);
    EXPECT_EQ(Of(screen, "blackcount"), 100);
    EXPECT_EQ(Of(screen, "goto"), 0);
    EXPECT_EQ(Of(screen, "gotonext"), 0);
    EXPECT_EQ(Global("isload"), 0);
    Steps(1);
    EXPECT_EQ(Entry(0, 102), 0) << "read again: empty";
    Steps(20);
    EXPECT_EQ(Of(screen, "blackcount"), 0);
    EXPECT_EQ(Of(screen, "wakeup"), 0);
    EXPECT_EQ(Room_Current(), kSlotRoom);
    Tap(kKeyConfirm);
    ASSERT_TRUE(RunUntilRoom(kOpeningRoom, 30)) << "now a new run";
}

} // namespace
