// The stage task in the generated stage rooms: the black veil and the room
// change it times, the entry points and the restore of a saved game, the
// fast-travel arrival and its white flash, the boss-arena wake-up, and the
// step counter that runs on while the game is paused.
#include <algorithm>
#include <cmath>

#include "StagesFixture.h"
#include "engine/Debug/Debug_NetworkInterface.h"
#include "support/FilesTestSupport.h"
#include "tests/engine/Debug/DebugLinkClient.h"

namespace {

using namespace stagetest;
using vsl::Real;

class StageTaskTest : public StageTest {
protected:
    void Prepare() override { game.LogCalls({"draw_set_alpha", "draw_rectangle"}); }

    CInstance* Task() { return One("stage_task"); }
    // The veil or flash alphas the stage task drew in the frames since the
    // last call: each full-screen box with the alpha set before it.
    std::vector<double> Veils() {
        std::vector<double> out;
        double alpha = 1;
        for (const GameHarness::BuiltinCall& call : game.calls) {
            if (call.name == "draw_set_alpha") alpha = Num(call.args[0]);
            if (call.name == "draw_rectangle" && call.args.size() == 5 && Num(call.args[0]) == -1 &&
                Num(call.args[1]) == -1 && Num(call.args[2]) == 642 && Num(call.args[3]) == 362)
                out.push_back(alpha);
        }
        game.calls.clear();
        return out;
    }
    // Steps until the room-start veil is gone.
    void FadedIn() {
        game.Frames(20);
        ASSERT_EQ(Of(Task(), "blackcount"), 0);
        game.calls.clear();
    }
    // A sprite with a box mask for an instance that needs one in the test.
    void Boxed(CInstance* who, int32_t w, int32_t h) {
        constexpr int32_t kBoxSprite = 963;
        game.BoxSprite(kBoxSprite, w, h, w / 2, h / 2);
        vsl::Set(who, game::scripts::bv_sprite_index, Real(kBoxSprite));
    }
    CInstance* Make(int32_t object, double x, double y) {
        const ScriptValue id = B("instance_create_depth", {Real(x), Real(y), Real(0), Real(object)});
        return game.Find(game::scripts::IdOf(id));
    }
};

TEST_F(StageTaskTest, ARoomChangeFadesOutInTwentyStepsChangesInTheTwentyNinthAndTheNextRoomFadesIn) {
    Enter(kStage0Room);
    EXPECT_EQ(Veils(), std::vector<double>{}) << "nothing drawn before the room's first frame";
    FadedIn();
    CInstance* task = Task();
    game.Set(task, "blackfade", Real(1));
    game.Set(task, "goto_room", Real(kStage1Room));
    std::vector<double> black, inval;
    for (int32_t step = 1; step <= 28; ++step) {
        game.Frame();
        ASSERT_EQ(CurrentRoom(), kStage0Room) << "step " << step;
        black.push_back(Of(task, "blackcount"));
        inval.push_back(Of(task, "black_inval"));
    }
    EXPECT_EQ(black[0], 5);
    EXPECT_EQ(black[18], 95);
    EXPECT_EQ(black[19], 100) << "full in step 20";
    EXPECT_EQ(inval[18], 0);
    EXPECT_EQ(inval[19], 1) << "the wait starts in the step that fills the veil";
    EXPECT_EQ(inval[27], 9);
    game.calls.clear();
    game.Frame(); // step 29
    EXPECT_EQ(CurrentRoom(), kStage1Room);
    Neighbours();

    // The new room's task starts black and fades in over 20 steps.
    CInstance* next = Task();
    EXPECT_EQ(Of(next, "blackcount"), 100);
    std::vector<double> alphas;
    for (int32_t step = 1; step <= 21; ++step) {
        game.Frame();
        const std::vector<double> v = Veils();
        alphas.insert(alphas.end(), v.begin(), v.end());
    }
    ASSERT_EQ(alphas.size(), 19u) << "drawn in the first 19 frames, none from the 20th";
    EXPECT_DOUBLE_EQ(alphas.front(), 0.95);
    EXPECT_NEAR(alphas.back(), 0.05, 1e-9);
}

TEST_F(StageTaskTest, AVeilHeldBlackThenAChangeWaitsTenStepsAndNothingWithdrawsIt) {
    Enter(kStage0Room);
    FadedIn();
    CInstance* task = Task();
    game.Set(task, "blackfade", Real(1));
    game.Frames(40);
    EXPECT_EQ(Of(task, "blackcount"), 100);
    EXPECT_EQ(Of(task, "black_inval"), 0) << "no change asked";
    game.Set(task, "goto_room", Real(kStage2Room));
    game.Frame();
    EXPECT_EQ(Of(task, "black_inval"), 1);
    game.Frames(8);
    EXPECT_EQ(CurrentRoom(), kStage0Room);
    // Clearing the veil request half-way does not cancel the change: the
    // count waits where it is and goes on once the screen is black again.
    game.Set(task, "blackfade", Real(0));
    game.Frame();
    EXPECT_EQ(Of(task, "black_inval"), 9);
    game.Set(task, "blackfade", Real(1));
    game.Frame();
    EXPECT_EQ(CurrentRoom(), kStage2Room) << "black again, the tenth waiting step";
}

// A tip that holds the game, opened in the step she touches an exit, goes
// with its room as the veil falls; the pause it asked for goes with it,
// and the next room plays.
TEST_F(StageTaskTest, AMessageLeftOpenAsTheRoomChangesDoesNotHoldTheNextRoom) {
    // The dialogue texts, as the boot screen reads them.
    game.SetGlobal("language", Real(1));
    game::RunScript(vsl_Script_load_text, One("on_game"), nullptr);
    Enter(kStage0Room);
    FadedIn();
    CInstance* task = Task();
    game.Set(task, "blackfade", Real(1));
    game.Set(task, "goto_room", Real(kStage1Room));
    game::RunScript(vsl_Script_message_create, Task(), nullptr, vsl::Text("#t10"));
    ASSERT_EQ(game.InstancesOf("textbox").size(), 1u);
    game.Frames(3);
    ASSERT_EQ(Of(One("input_task"), "pause"), 1) << "the tip holds the game";
    for (int32_t i = 0; i < 40 && CurrentRoom() != kStage1Room; ++i)
        game.Frame();
    ASSERT_EQ(CurrentRoom(), kStage1Room);
    EXPECT_TRUE(game.InstancesOf("textbox").empty());
    game.Frames(30);
    EXPECT_EQ(Of(One("input_task"), "pause"), 0) << "the next room stands still";
    // Its controller counts only the steps that are not paused.
    EXPECT_GE(Of(One("stage01_task"), "room_count"), 25);
}

TEST_F(StageTaskTest, AChangeAskedWithoutTheVeilWaitsForIt) {
    Enter(kStage0Room);
    FadedIn();
    game.Set(Task(), "goto_room", Real(kStage1Room));
    game.Frames(40);
    EXPECT_EQ(CurrentRoom(), kStage0Room);
    EXPECT_EQ(Of(Task(), "black_inval"), 0);
}

TEST_F(StageTaskTest, TheVeilAndTheCountMoveWhileTheGameIsPaused) {
    Enter(kStage0Room);
    CInstance* input = One("input_task");
    ASSERT_NE(input, nullptr);
    // Her picture takes its pose in its first step; the pause comes after.
    game.Frame();
    const double count = Of(Task(), "count"), black = Of(Task(), "blackcount");
    game.Set(input, "pause", Real(1));
    game.Frames(3);
    EXPECT_EQ(Of(input, "pause"), 1) << "still paused";
    EXPECT_EQ(Of(Task(), "count"), count + 3);
    EXPECT_EQ(Of(Task(), "blackcount"), black - 15);
    EXPECT_EQ(black, 95);
    EXPECT_EQ(Of(Task(), "depth"), -2000);
}

struct Entry {
    int32_t room;
    double entry;
    double x, y;
    double dir;
};

TEST_F(StageTaskTest, EveryEntryPointPlacesHerFacingItsWayAndIsUsedOnce) {
    const Entry entries[] = {
        {5, 1, 12144, 2112, -1}, {5, 2, 7680, 4640, 1}, {5, 3, 656, 1696, 1},   {5, 4, 11504, 832, -1},
        {6, 1, 656, 4608, 1},    {6, 2, 4496, 512, 1},  {7, 1, 13424, 3872, -1}, {7, 2, 6384, 960, -1},
        {7, 3, 3216, 672, 1},
    };
    // Every entry runs the noise transition, which holds the game paused
    // from the room's first step: her picture draws before its first Step.
    for (const Entry& e : entries) {
        SCOPED_TRACE("room " + std::to_string(e.room) + " entry " + std::to_string(static_cast<int>(e.entry)));
        game.SetGlobal("music_volume", Real(50));
        Enter(e.room, e.entry);
        CInstance* heroine = One("player");
        ASSERT_NE(heroine, nullptr);
        EXPECT_EQ(X(heroine), e.x);
        EXPECT_EQ(Y(heroine), e.y);
        EXPECT_EQ(Num(game.GetGlobal("mapchange_pos")), 0) << "used once";
        EXPECT_EQ(Of(One("input_task"), "ignore_A"), 0) << "input free at once";
        EXPECT_EQ(Num(game.GetGlobal("music_volume")), 50);
        game.Frame();
        EXPECT_EQ(Of(heroine, "player_dir"), e.dir) << "from the first step";
    }
}

TEST_F(StageTaskTest, TheReturnFromTheLastBossWakesTheArenaAndBringsTheMusicBack) {
    game.SetGlobal("music_volume", Real(0));
    Enter(kStage0Room, 9);
    CInstance* heroine = One("player");
    EXPECT_EQ(X(heroine), 10896);
    EXPECT_EQ(Y(heroine), 2112);
    EXPECT_EQ(Num(game.GetGlobal("music_volume")), 100);
    EXPECT_EQ(Of(Task(), "oben_demo"), 1);
    CInstance* arena = One("stage00_boss_background_ob");
    ASSERT_NE(arena, nullptr) << "the room places the arena's background";
    game.Set(arena, "oben_wake", Real(0));
    filestest::ConsoleCapture debug;
    game.Frame();
    EXPECT_EQ(Of(Task(), "oben_demo"), 0);
    EXPECT_EQ(Of(arena, "oben_wake"), 1);
    EXPECT_NE(debug.Text().find("oben_wake_on"), std::string::npos);
    EXPECT_EQ(Of(heroine, "player_dir"), 1) << "faces right";
}

TEST_F(StageTaskTest, WithNoArenaTheWakeRequestIsDroppedAfterTheFirstStep) {
    Enter(kStage0Room, 9);
    for (CInstance* arena : game.InstancesOf("stage00_boss_background_ob"))
        B("instance_destroy", {Real(arena->id)});
    game.Frame();
    EXPECT_EQ(Of(Task(), "oben_demo"), 0);
}

TEST_F(StageTaskTest, StageTwoAndThreeEnteredWithoutAnEntryPointFaceLeftWhereTheRoomPlacedHer) {
    for (int32_t room : {kStage2Room, kStage3Room, kStage0Room}) {
        SCOPED_TRACE(room);
        Enter(room, 0);
        CInstance* heroine = One("player");
        const double x = X(heroine), y = Y(heroine);
        const RoomInstanceEntry* placed = nullptr;
        const std::vector<RoomInstanceEntry> records = PlacedRecords();
        for (const RoomInstanceEntry& r : records)
            if (r.object == obj_player) placed = &r;
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(x, placed->x);
        EXPECT_EQ(y, placed->y);
        game.Frame();
        EXPECT_EQ(Of(heroine, "player_dir"), room == kStage0Room ? 1 : -1);
    }
}

TEST_F(StageTaskTest, ARestoredSavePutsHerAndTheCameraAtTheSavedPlaceAndKeepsTheEntryPoint) {
    game.SetGlobal("save_temp", vsl::Text("1234"), 100);
    game.SetGlobal("save_temp", vsl::Text("567.8"), 101);
    Enter(kStage1Room, 2, true);
    CInstance* heroine = One("player");
    EXPECT_EQ(X(heroine), 1234);
    EXPECT_EQ(Y(heroine), 567) << "read as a whole number";
    CInstance* camera = One("scroll");
    EXPECT_EQ(X(camera), 1234);
    EXPECT_EQ(Y(camera), 567);
    EXPECT_EQ(Of(Task(), "load_mode"), 1);
    EXPECT_EQ(Num(game.GetGlobal("isload")), 0);
    EXPECT_EQ(Num(game.GetGlobal("mapchange_pos")), 2) << "the restore leaves the entry point alone";
    EXPECT_EQ(Of(One("input_task"), "ignore_A"), 1);
    game.Frame();
    EXPECT_EQ(Of(heroine, "player_dir"), 1);
}

class FastTravel : public StageTaskTest {
protected:
    // Two warp points, in the cells of the list's entries (16, 17, 10) and
    // (31, 17, 20) of stage 0 (whose top-left cell is column 12, row 11).
    void Arrive(double digit) {
        Enter(kStage0Room, 10 + digit);
        near = Make(obj_warp, 2600, 2300);
        far = Make(obj_warp, 12200, 2300);
        for (CInstance* w : {near, far})
            Boxed(w, 32, 32);
        ScriptValue list = B("array_create", {Real(0)});
        const double triples[] = {4,  10, 40, 6,  15, 32, 9,  19, 31, 12, 10, 41, 15, 24, 30, 16, 17,
                                  10, 20, 10, 42, 22, 12, 11, 25, 22, 12, 29, 20, 21, 31, 17, 20};
        int32_t i = 0;
        for (double v : triples) {
            const ScriptValue value = Real(v);
            ScriptValue_SetIndexed(&list, &value, i++);
        }
        for (CInstance* w : {near, far})
            game.Set(w, "warp_list_array", list);
    }
    CInstance* near = nullptr;
    CInstance* far = nullptr;
};

TEST_F(FastTravel, TheLastMatchingWarpHoldsHerThroughTheHundredFrameFlashThenInputReturns) {
    Arrive(0);
    EXPECT_EQ(Num(game.GetGlobal("mapchange_pos")), 10) << "kept until the flash ends";
    EXPECT_EQ(Of(Task(), "warp_start"), 1);
    CInstance* heroine = One("player");
    filestest::ConsoleCapture debug;
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(X(heroine), X(far));
    EXPECT_EQ(Y(heroine), Y(far) + 31);
    EXPECT_NE(debug.Text().find("x=2560y=2160"), std::string::npos) << debug.Text();
    EXPECT_NE(debug.Text().find("x=12160y=2160"), std::string::npos);
    EXPECT_NE(debug.Text().find("x=-5120y=-360"), std::string::npos) << "every entry with the digit is tried";
    EXPECT_EQ(debug.Text().find("x=1280y=2880"), std::string::npos) << "not those of other digits";
    std::vector<double> flash = Veils();
    ASSERT_EQ(flash.size(), 2u) << "the black veil under the white flash";
    EXPECT_DOUBLE_EQ(flash[1], 0.99);
    for (int32_t frame = 2; frame <= 99; ++frame) {
        vsl::Set(heroine, game::scripts::bv_x, Real(100));
        game.Frame();
        ASSERT_EQ(X(heroine), X(far)) << "held on the warp in frame " << frame;
        ASSERT_EQ(Of(One("input_task"), "ignore_A"), 1);
        ASSERT_EQ(Of(One("player_vision"), "hidden"), 1);
    }
    game.Frame(); // the 100th: the flash is gone
    EXPECT_EQ(Num(game.GetGlobal("mapchange_pos")), 0);
    EXPECT_EQ(Of(One("input_task"), "ignore_A"), 0);
    EXPECT_EQ(Of(One("player_vision"), "hidden"), 0);
    vsl::Set(heroine, game::scripts::bv_x, Real(100));
    game.Frame();
    EXPECT_NE(X(heroine), X(far)) << "no longer held";
}

TEST_F(FastTravel, WithoutAWarpInAnyMatchingCellSheIsNotMovedAndTheFlashRunsAllTheSame) {
    Arrive(3);
    CInstance* heroine = One("player");
    const double x = X(heroine);
    game.Frame();
    EXPECT_EQ(X(heroine), x);
    EXPECT_EQ(Of(Task(), "warp_white"), 99);
}

TEST_F(FastTravel, ARoomWithoutItsStageControllerDoesNotMoveHer) {
    Arrive(0);
    // The camera reads the controller's grid corner in every step, the rock
    // doors in their first: they wait.
    game.Inert("scroll");
    game.Inert("rock_door_ob");
    // The fireflies look for the controller's cell when they are drawn.
    game.Inert("stage00_hotaru_ob");
    for (CInstance* controller : game.InstancesOf("stage00_task"))
        B("instance_destroy", {Real(controller->id)});
    CInstance* heroine = One("player");
    const double x = X(heroine), y = Y(heroine);
    filestest::ConsoleCapture debug;
    game.Frame();
    EXPECT_EQ(X(heroine), x);
    EXPECT_EQ(Y(heroine), y);
    EXPECT_EQ(debug.Text().find("x="), std::string::npos);
    EXPECT_TRUE(game.RuntimeErrors().empty());
}

} // namespace

// Every stage start gives the textures back, and a debugger attached over
// the link is told so in the messages of its next status, once per start,
// as a graphics message.
TEST_F(StageTaskTest, EachStageStartTellsTheDebuggerTheTexturesWereFlushed) {
    const int32_t port = nettest::FreePort();
    ASSERT_TRUE(Debug_OpenLink(port));
    nettest::Peer debugger;
    debugwire::ConnectClient(debugger, port);
    debugwire::RequestStatus(debugger); // what the game said before
    for (int32_t room : {kStage0Room, kStage1Room}) {
        SCOPED_TRACE(room);
        Enter(room);
        std::vector<int32_t> kinds;
        for (const DebugMessage& m : debugwire::RequestStatus(debugger))
            if (m.text == "Flushed all textures") kinds.push_back(m.kind);
        EXPECT_EQ(kinds, std::vector<int32_t>{4});
    }
    Debug_CloseLink();
}
