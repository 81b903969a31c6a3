// The game-over screen in the game-over room: when its menu starts to
// answer, the ten-step roll to QUIT GAME, RETRY from a save, RETRY as a new
// run and QUIT GAME with what each leaves behind, the retry of a slot that
// no longer holds a room to continue in, and the backdrop grabbed from the
// frame after `draw_on`, carried across the change of room and freed when
// the screen leaves.
#include <functional>

#include "MenuFixture.h"

namespace {

using namespace menutest;

// The tests time input by the screen's own step counter rather than by frames since the room
// opened. OpenScreen has to run first, because Steps, RunToStep and PressAt all read through the
// screen pointer it sets.
class GameOverScreen : public MenuTest {
protected:
    void OpenScreen() {
        Open(kGameOverRoom);
        screen = One("gameover_system");
        ASSERT_NE(screen, nullptr);
    }
    // Steps the screen has run (its first Step is step 1).
    int32_t Steps() {
        // on_count is 0 after the first step, hence the +1. Until this_on is 1 the screen counts
        // as not having run, so the result is 0.
        return Of(screen, "this_on") == 1 ? static_cast<int32_t>(Of(screen, "on_count")) + 1 : 0;
    }
    // Stops early if Frame reports false. A step that has already been reached runs no frame at
    // all.
    void RunToStep(int32_t step) {
        while (Steps() < step && G().Frame()) {
        }
    }
    // The key pressed in the screen's step `step`.
    void PressAt(int32_t key, int32_t step) {
        // Stops one step short because Tap itself runs the frame that sees the key. Successive
        // calls therefore need rising step numbers: with the counter already past step - 1, the
        // key would land late.
        RunToStep(step - 1);
        Tap(key);
    }
    CInstance* screen = nullptr;
};

TEST_F(GameOverScreen, ConfirmIsTakenFromStep142AndTheRoomIsLeft24StepsLater) {
    OpenScreen();
    EXPECT_EQ(Global("hp"), 300);
    // Step 141 is the last one in which the key is ignored; the Down at 142 below is the first
    // press that counts.
    PressAt(kKeyConfirm, 141);
    EXPECT_EQ(Of(screen, "done"), 0) << "the menu is still fading in";
    EXPECT_TRUE(Calls("audio_play_sound(132").empty());
    EXPECT_EQ(G().InstancesOf("raster_effect").size(), 1u) << "made at step 25";
    PressAt(kKeyDown, 142);
    RunToStep(152);
    EXPECT_EQ(Of(screen, "select_v"), 1);
    // The roll begun at 142 is over by 152, so this confirm lands on QUIT GAME and leads to room
    // 2.
    PressAt(kKeyConfirm, 153);
    EXPECT_EQ(Of(screen, "done"), 1);
    EXPECT_EQ(Calls("audio_play_sound(132"), (std::vector<std::string>{"audio_play_sound(132,10,0)"}));
    EXPECT_EQ(Of(screen, "black_fade"), 5);
    // The fade stands at 5 after the press and fits 5 a step: 18 frames give 95, still short, and
    // the 19th gives 100 and raises goto.
    G().Frames(18);
    EXPECT_EQ(Of(screen, "goto"), 0);
    G().Frame();
    EXPECT_EQ(Of(screen, "black_fade"), 100);
    EXPECT_EQ(Of(screen, "goto"), 1);
    // Empties the call log. The room change comes on the fourth frame from here, 19 + 4 = 23
    // frames after the press, or the 24th step counting the press itself.
    Calls("");
    G().Frames(3);
    EXPECT_TRUE(Calls("room_goto").empty());
    G().Frame();
    EXPECT_EQ(Calls("room_goto"), (std::vector<std::string>{"room_goto(2)"}));
}

TEST_F(GameOverScreen, UpFromRetryReachesQuitGameAfterTenSteps) {
    OpenScreen();
    PressAt(kKeyUp, 142);
    EXPECT_EQ(Of(screen, "v_up"), 1);
    std::vector<double> chosen;
    for (int32_t i = 0; i < 10; ++i) {
        // Sampled before each frame, so entry 0 is the state right after the press. The 1 at index
        // 9 is the tenth step of the roll, counting the step of the press.
        chosen.push_back(Of(screen, "select_v"));
        G().Frame();
    }
    EXPECT_EQ(chosen, (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Of(screen, "v_up"), 0);
    EXPECT_EQ(Calls("audio_play_sound(136"), (std::vector<std::string>{"audio_play_sound(136,10,0)"}));
}

TEST_F(GameOverScreen, EachChoiceLeavesForItsRoomWithItsValues) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool quit;
        int32_t room;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"retry from a save",
         [this] {
             WriteSlot(1, {{102, "9"}, {106, "1234"}});
             SetGlobalText("save_temp", "9", 102);
         },
         false, 9,
         [this] {
             // isload was set to 0 before the press, so 1 here shows that the slot was read; 1234
             // is the file's entry 106.
             EXPECT_EQ(Global("isload"), 1);
             EXPECT_EQ(Global("hp"), 300);
             EXPECT_EQ(Global("mp"), 300);
             EXPECT_EQ(Global("experience"), 1234);
             EXPECT_EQ(GlobalText("save_temp", 240), "1");
             EXPECT_EQ(GlobalText("music_play"), "1");
         }},
        {"retry without a save", [this] { SetGlobalNumber("save_temp", 0, 102); }, false, kFirstStageRoom,
         [this] {
             EXPECT_EQ(Global("gold"), 0);
             EXPECT_EQ(Global("extra_equip_C"), -1);
             EXPECT_EQ(Texts(G().GetGlobal("extra_array_B")), (std::vector<std::string>{"=sword00"}));
             EXPECT_EQ(Global("save_temp", 240), 0);
             EXPECT_EQ(Global("isload"), 0);
             EXPECT_EQ(GlobalText("music_play"), "1");
         }},
        {"quit game", [this] { SetGlobalText("save_temp", "9", 102); }, true, kTitleRoom,
         [this] {
             // Gold keeps the 500 set before the press, which tells quitting apart from a new run,
             // where it drops to 0.
             EXPECT_EQ(Global("gold"), 500);
             EXPECT_EQ(GlobalText("music_play"), "gameover");
         }},
        // A slot whose file is gone, or whose room is no room of the game:
        // a new run, never loaded progress in the first stage.
        {"retry of a vanished slot", [this] { SetGlobalText("save_temp", "9", 102); }, false, kFirstStageRoom,
         [this] {
             EXPECT_EQ(Global("gold"), 0);
             EXPECT_EQ(Global("isload"), 0);
             EXPECT_EQ(Global("save_temp", 102), 0);
         }},
        {"retry of a slot naming no room",
         [this] {
             WriteSlot(1, {{102, "777"}, {106, "1234"}, {118, "900"}});
             SetGlobalText("save_temp", "9", 102);
         },
         false, kFirstStageRoom,
         [this] {
             EXPECT_EQ(Global("gold"), 0);
             EXPECT_EQ(Global("experience"), 0);
             EXPECT_EQ(Global("isload"), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh game, so globals and the room left by the previous one cannot
        // leak in. OpenScreen then has to fetch screen again, as the old pointer belonged to the
        // discarded game.
        harness.reset();
        harness.emplace();
        OpenScreen();
        // Set once the screen is open, so that opening the room cannot overwrite them. The 500
        // gold is a marker that survives only if no new run is started.
        SetGlobalNumber("savenumber", 1);
        SetGlobalNumber("gold", 500);
        SetGlobalNumber("isload", 0);
        c.setUp();
        if (c.quit) PressAt(kKeyDown, 142);
        // Step 160 leaves 18 steps after a Down at 142, more than the ten-step roll needs. The
        // limit of 40 frames below covers the 24 steps of leaving.
        PressAt(kKeyConfirm, 160);
        ASSERT_TRUE(RunUntilRoom(c.room, 40));
        c.check();
        // A slot left on disk would turn the later cases without a file into successful loads.
        std::remove(Save("game1.sav").c_str());
    }
}

TEST_F(GameOverScreen, TheBackdropIsTheFrameAfterDrawOnAndLeavesWithTheScreen) {
    Open(kTitleRoom, {"title_c"});
    CInstance* backdrop = Make(obj_capture_screen);
    G().Frame();
    EXPECT_TRUE(Calls("surface_create").empty()) << "nothing until asked";
    SetOf(backdrop, "draw_on", 1);
    G().Frame();
    EXPECT_EQ(Calls("surface_create"), (std::vector<std::string>{"surface_create(640,360)"}));
    const double surface = Of(backdrop, "capture_s");
    EXPECT_EQ(Of(backdrop, "view_surface_id", 0), surface) << "view 0 drawn into it in the next frame";
    G().Frame();
    EXPECT_EQ(Of(backdrop, "view_surface_id", 0), -1) << "for that one frame only";
    // Clears the first surface_create from the log, so the next frame shows that the picture is
    // reused and not grabbed again.
    Calls("");
    G().Frame();
    EXPECT_EQ(Of(backdrop, "view_surface_id", 0), -1);
    EXPECT_TRUE(Calls("surface_create").empty());
    EXPECT_EQ(Calls("shader_set"), (std::vector<std::string>{"shader_set(1)"}));
    std::vector<std::string> plain = Calls("draw_surface_ext");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NE(plain[0].find(",1)"), std::string::npos)
        << plain[0] << ": the plain picture covers all in play";

    const double id = Of(backdrop, "id");
    Room_Goto(kGameOverRoom);
    G().Frame();
    ASSERT_EQ(G().InstancesOf("capture_screen").size(), 1u);
    // Looked up again after the room change rather than trusting the old pointer; the id and
    // surface compared below prove it is the same instance.
    backdrop = G().InstancesOf("capture_screen")[0];
    EXPECT_EQ(Of(backdrop, "id"), id) << "the same instance crosses the change";
    EXPECT_EQ(Of(backdrop, "capture_s"), surface);
    std::vector<double> fade;
    // Frame runs in the loop's increment, so each sample is one Draw after the last. Only the
    // three differences are checked, not the starting value.
    for (int32_t i = 0; i < 4; ++i, G().Frame())
        fade.push_back(Of(backdrop, "gameover_alpha"));
    for (size_t i = 1; i < fade.size(); ++i)
        EXPECT_NEAR(fade[i] - fade[i - 1], 0.02, 1e-9) << "0.02 a Draw in the game-over room";
    // Fetched directly because OpenScreen would open the room anew and lose the backdrop that was
    // carried over.
    screen = One("gameover_system");
    PressAt(kKeyDown, 142);
    PressAt(kKeyConfirm, 160);
    Calls("");
    ASSERT_TRUE(RunUntilRoom(kTitleRoom, 40));
    EXPECT_TRUE(G().InstancesOf("capture_screen").empty());
    // Exactly one call with the surface's own number: neither leaked nor freed twice. The cast
    // drops the decimals to_string would add to a double.
    EXPECT_EQ(Calls("surface_free"),
              (std::vector<std::string>{"surface_free(" + std::to_string(static_cast<int>(surface)) + ")"}));
}

} // namespace

// Declared outside the unnamed namespace, which would give the name internal linkage and keep it
// from matching the generated function.
extern "C" void vsl_Object_gameover_system_Draw_64(CInstance* self, CInstance* other);

namespace {

using namespace menutest;

// Calls the Draw event directly, so the rows can be read between steps without a frame moving the
// roll on.
TEST_F(GameOverScreen, TheMenuRowsRollFifteenPixelsApartWithoutAJump) {
    OpenScreen();
    RunToStep(145);
    // Clears the log first so only this Draw's rows come back, in drawing order. The open bracket
    // in the prefix keeps out longer names such as draw_text_transformed.
    const auto rows = [&] {
        Calls("");
        vsl_Object_gameover_system_Draw_64(screen, screen);
        return Calls("draw_text(");
    };
    // At rest: the chosen entry in the middle, the other above and below.
    EXPECT_EQ(rows(),
              (std::vector<std::string>{R"(draw_text(320,301,"RETRY"))", R"(draw_text(320,286,"QUIT GAME"))",
                                        R"(draw_text(320,316,"QUIT GAME"))"}));
    // Ten steps of 1.5 make the 15 pixels between rows, so QUIT GAME climbs from 316 to the middle
    // at 301. The extra RETRY at 329.5 (301 + 30 - 1.5) comes in from below to fill the row that
    // opens up.
    Tap(kKeyDown);
    // One step into the roll down: everything 1.5 pixels up, the entry
    // below drawn last in the chosen colour.
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          R"(draw_text(320,284.5,"QUIT GAME"))", R"(draw_text(320,299.5,"RETRY"))",
                          R"(draw_text(320,329.5,"RETRY"))", R"(draw_text(320,314.5,"QUIT GAME"))"}));
}

} // namespace
