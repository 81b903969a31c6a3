// The front end's road (FrontRoad.h) on into the first stage room as the
// player sees it (the room's view following the heroine): on every frame
// she is inside view 0; Escape opens the pause screen there, as the room
// holds warp points; and touching the room's save point saves the run
// (the room of the last save recorded), so that RETRY after a game over
// brings her back there.
#include <string>

#include "FrontEndFixture.h"
#include "support/NamedCallSupport.h"

namespace {

using namespace fronttest;

constexpr int32_t kPauseKey = 27, kRightKey = 39, kCancelKey = 'X', kJumpKey = 'X';
constexpr int32_t kGameOverRoom = 4;

class StageZeroRoad : public FrontEndTest {
protected:
    void Prepare() override { WriteConfig(RoadConfig()); }

    // Her box (16 x 48 above her feet) inside view 0.
    void ExpectInView(const std::string& when) {
        CInstance* heroine = One("player");
        const double x = Of(heroine, "x"), y = Of(heroine, "y");
        const ScriptValue camera = G().Get(One("scroll"), "view_camera", 0);
        const double vx = gametest::Real(CallBuiltin("camera_get_view_x", camera));
        const double vy = gametest::Real(CallBuiltin("camera_get_view_y", camera));
        EXPECT_TRUE(vx <= x - 8 && x + 8 <= vx + 640 && vy <= y - 48 && y <= vy + 360)
            << when << ": her box at (" << x << ", " << y << ") outside the view at (" << vx << ", " << vy << ")";
    }
    static ScriptValue CallBuiltin(const char* name, const ScriptValue& arg) {
        const int32_t index = Builtin_FindByName(name);
        EXPECT_GE(index, 0) << name;
        ScriptValue a = arg, result;
        ScriptValue* args[] = {&a};
        if (index >= 0) Builtin_CallByIndex(nullptr, nullptr, result, 1, index, args);
        return result;
    }
    // The road's keys up to the stage room, its frames run with the views
    // following her from the room's first frame on.
    void ToTheStage() {
        Load();
        GameHarness& game = G();
        for (const RoadKey& k : kRoadKeys)
            game.HoldKey(k.key, k.from, k.to);
        ASSERT_TRUE(RunUntilRoom(kFirstStageRoom, kRoadFrames));
        game.FollowViews(true);
        for (int32_t frame = 0; frame < kRoadStageSettle; ++frame) {
            ASSERT_TRUE(game.Frame());
            ExpectInView("settling frame " + std::to_string(frame));
            if (HasFailure()) return;
        }
        // The opening's messages and help pages, each closed with the
        // confirm key, until the game has been free for a second.
        int32_t free = 0;
        for (int32_t frame = 0; frame < 1500 && free < 60; ++frame) {
            const bool busy = !game.InstancesOf("textbox").empty() || !game.InstancesOf("manual_ob").empty() ||
                              Of(One("input_task"), "ignore_A") != 0;
            free = busy ? 0 : free + 1;
            // The help pages turn with the right key and close with cancel.
            const bool pages = !game.InstancesOf("manual_ob").empty();
            const int32_t key = !pages ? kRoadConfirmKey : frame % 120 < 90 ? kRightKey : kCancelKey;
            if (busy && frame % 30 == 0) game.HoldKey(key, game.FrameCount(), game.FrameCount());
            ASSERT_TRUE(game.Frame());
            ExpectInView("opening frame " + std::to_string(frame));
            if (HasFailure()) return;
        }
        ASSERT_EQ(free, 60) << "the opening never let her go: textboxes " << game.InstancesOf("textbox").size()
                            << " manuals " << game.InstancesOf("manual_ob").size() << " ignore_A "
                            << Of(One("input_task"), "ignore_A") << " frame " << game.FrameCount();
    }
};

TEST_F(StageZeroRoad, SheIsInViewTheScreenPausesWithEscapeAndTheSavePointSaves) {
    ToTheStage();
    if (HasFatalFailure() || HasFailure()) return;
    GameHarness& game = G();
    ASSERT_GE(game.InstancesOf("warp").size(), 1u);
    ASSERT_EQ(game.InstancesOf("save_object").size(), 3u);

    // Escape: the pause screen opens over ten steps; Escape again closes it.
    const int32_t at = game.FrameCount();
    game.HoldKey(kPauseKey, at, at);
    double opened = 0;
    for (int32_t i = 0; i < 30; ++i) {
        ASSERT_TRUE(game.Frame());
        opened = std::max(opened, Of(One("scroll"), "pause_count"));
    }
    EXPECT_EQ(opened, 10) << "the pause screen did not open";
    const int32_t again = game.FrameCount();
    game.HoldKey(kPauseKey, again, again);
    game.Frames(30);
    EXPECT_EQ(Of(One("scroll"), "pause_count"), 0) << "the pause screen did not close";

    // Carried onto the save point beside the first warp: the run is saved
    // in room 5.
    CInstance* save = nullptr;
    for (CInstance* s : game.InstancesOf("save_object"))
        if (Of(s, "x") < 4000 && Of(s, "y") < 4000) save = s;
    ASSERT_NE(save, nullptr);
    // A save point saves once she has come from farther than 64 pixels.
    CInstance* heroine = One("player");
    SetOf(heroine, "x", Of(save, "x") - 96);
    SetOf(heroine, "y", Of(save, "y") + 16);
    game.Frames(10);
    SetOf(heroine, "x", Of(save, "x"));
    bool saved = false;
    for (int32_t i = 0; i < 120 && !saved; ++i) {
        ASSERT_TRUE(game.Frame());
        saved = Of(save, "save_complete") != 0;
        if (i > 2) ExpectInView("at the save point, frame " + std::to_string(i));
    }
    EXPECT_TRUE(saved) << "the save point did not save";
    EXPECT_EQ(gametest::Real(game.GetGlobal("save_temp", 102)), kFirstStageRoom) << "the room of the last save";

    // Her hit points gone: the game-over screen, RETRY, and the run goes on
    // from the save point, not from the opening.
    const double saveX = Of(save, "x");
    game.SetGlobal("hp", vsl::Real(0));
    ASSERT_TRUE(RunUntilRoom(kGameOverRoom, 900)) << "no game over";
    bool back = false;
    for (int32_t i = 0; i < 1200 && !back; ++i) {
        if (i % 60 == 59) game.HoldKey(kRoadConfirmKey, game.FrameCount(), game.FrameCount());
        ASSERT_TRUE(game.Frame());
        back = Room_Current() == kFirstStageRoom;
    }
    ASSERT_TRUE(back) << "RETRY did not go back to the stage";
    game.Frames(5);
    EXPECT_NEAR(Of(One("player"), "x"), saveX, 64) << "she did not come back at the save point";
    for (int32_t i = 0; i < 120; ++i) {
        ASSERT_TRUE(game.Frame());
        ExpectInView("after RETRY, frame " + std::to_string(i));
        if (HasFailure()) return;
    }
}

// From the bottom floor in front of the stairs, walking right and jumping
// she climbs onto the arena row, where cell E's enemy comes; carried on
// along that floor past x 5760 she is in cell "F" and the mid-boss rises.
TEST_F(StageZeroRoad, SheClimbsFromTheBottomFloorOntoTheArenaRowWhereTheMidBossRises) {
    ToTheStage();
    if (HasFatalFailure() || HasFailure()) return;
    GameHarness& game = G();
    CInstance* heroine = One("player");
    SetOf(heroine, "x", 3300);
    SetOf(heroine, "y", 4640);
    game.Frames(5);
    bool up = false, met = false;
    for (int32_t i = 0; i < 900 && !(up && met); ++i) {
        const int32_t now = game.FrameCount();
        game.HoldKey(kRightKey, now, now);
        if (i % 40 < 20) game.HoldKey(kJumpKey, now, now);
        ASSERT_TRUE(game.Frame());
        up = up || (Of(heroine, "x") >= 3840 && Of(heroine, "y") <= 4321);
        met = met || !game.InstancesOf("NSenemy_0_003").empty();
    }
    EXPECT_TRUE(up) << "she never stood on the arena row; she is at (" << Of(heroine, "x") << ", "
                    << Of(heroine, "y") << ")";
    EXPECT_TRUE(met) << "cell E's enemy never came";
    SetOf(heroine, "x", 5800);
    SetOf(heroine, "y", 4320);
    bool rose = false;
    for (int32_t i = 0; i < 60 && !rose; ++i) {
        ASSERT_TRUE(game.Frame());
        rose = !game.InstancesOf("NSenemy_0_010").empty();
    }
    EXPECT_EQ(namedcall::Text(G().Get(One("scroll"), "map_string")), "F");
    EXPECT_TRUE(rose) << "the mid-boss never rose";
}

} // namespace
