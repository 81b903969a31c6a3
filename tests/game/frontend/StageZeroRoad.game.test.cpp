// The front end's road (FrontRoad.h) on into the first stage room as the
// player sees it (the room's view following the heroine): on every frame
// she is inside view 0; Escape opens the pause screen there, as the room
// holds warp points; and touching the room's save point saves the run
// (the room of the last save recorded), so that RETRY after a game over
// brings her back there, or, when the save cannot be written, says so.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "StageWalk.h"
#include "game/stages/stage00_cells.h"
#include "support/NamedCallSupport.h"

namespace {

using namespace fronttest;

constexpr int32_t kPauseKey = 27, kLeftKey = 37, kRightKey = 39, kJumpKey = 'X', kSwordKey = 'Z';
constexpr int32_t kGameOverRoom = 4;

class StageZeroRoad : public StageWalkTest {
protected:
    // The save point beside the first warp.
    CInstance* FirstSavePoint() {
        for (CInstance* s : G().InstancesOf("save_object"))
            if (Of(s, "x") < 4000 && Of(s, "y") < 4000) return s;
        return nullptr;
    }
    // Carried onto it from farther than 64 pixels (a save point saves only
    // then).
    void CarriedOnto(CInstance* save) {
        CInstance* heroine = One("player");
        SetOf(heroine, "x", Of(save, "x") - 96);
        SetOf(heroine, "y", Of(save, "y") + 16);
        G().Frames(10);
        SetOf(heroine, "x", Of(save, "x"));
    }
};

TEST_F(StageZeroRoad, SheIsInViewTheScreenPausesWithEscapeAndTheSavePointSaves) {
    ToTheStage();
    if (HasFatalFailure() || HasFailure()) return;
    GameHarness& game = G();
    ASSERT_GE(game.InstancesOf("warp").size(), 1u);
    ASSERT_EQ(game.InstancesOf("save_object").size(), 4u);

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
    CInstance* save = FirstSavePoint();
    ASSERT_NE(save, nullptr);
    CarriedOnto(save);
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

// A save that cannot be written (a folder stands where the slot's file
// belongs): the save point's notice says so in the words of the chosen
// language's dialogue file, where "save complete" would have flown in, and
// the slot is left as it was; the play goes on.
TEST_F(StageZeroRoad, ASaveThatCannotBeWrittenIsToldByTheSaveNotice) {
    ToTheStage();
    if (HasFatalFailure() || HasFailure()) return;
    GameHarness& game = G();
    std::filesystem::remove_all(Save("game0.sav"));
    std::filesystem::create_directories(Save("game0.sav/inner"));
    CInstance* save = FirstSavePoint();
    ASSERT_NE(save, nullptr);
    CarriedOnto(save);
    for (int32_t i = 0; i < 120 && Of(save, "save_complete") == 0; ++i)
        ASSERT_TRUE(game.Frame());
    ASSERT_NE(Of(save, "save_complete"), 0) << "the save point never saved";
    const std::vector<CInstance*> notices = game.InstancesOf("ui_sprite_font_ob2");
    ASSERT_EQ(notices.size(), 1u) << "no notice";
    // The notice holds its text as the codes of its letters by now.
    const std::string letters = "0123456789abcdefghijklmnopqrstuvwxyz'-+ ";
    std::string codes;
    for (char c : std::string("save failed")) {
        char code[4];
        std::snprintf(code, sizeof code, "%02zu", letters.find(c));
        codes += code;
    }
    EXPECT_EQ(namedcall::Text(game.Get(notices[0], "display_text")), codes);
    EXPECT_TRUE(std::filesystem::is_directory(Save("game0.sav/inner")));
    game.Frames(120);
    EXPECT_TRUE(game.RuntimeErrors().empty()) << game.RuntimeErrors().front();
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

namespace {

using namespace fronttest;

class StageZeroWay : public StageZeroRoad {};

// Past the water serpent (felled here by the harness) she picks up its
// reward and takes the way up to the stage's boss with her own keys: the
// boss rises in its arena and her sword hits it; past it (felled by the
// harness too) the exit at the end of the arena leads into room 6, where
// the stage-1 controller runs.
TEST_F(StageZeroWay, PastTheSerpentSheClimbsToTheStageBossAndWalksOnIntoRoomSix) {
    ToTheStage();
    if (HasFatalFailure() || HasFailure()) return;
    GameHarness& game = G();
    CInstance* heroine = One("player");
    // Set down past the bottom floor's save point, she has saved there as a
    // player has by then: the save point's lesson is done, and the one
    // beside the arena row's warp on her way opens none.
    game.SetGlobal("save_temp", vsl::Text("1"), game::stage00::kSaveSlot);
    SetOf(heroine, "x", 5700);
    SetOf(heroine, "y", 4320);
    ASSERT_TRUE(Walk({{5800, 4320, false}}));
    game.Frames(600);
    ASSERT_FALSE(game.InstancesOf("NSenemy_0_010").empty()) << "the serpent never rose";
    for (CInstance* part : game.InstancesOf("NSenemy_0_012"))
        SetOf(part, "enemy_hp", 0);
    for (int32_t i = 0; i < 900 && !game.InstancesOf("NSenemy_0_010").empty(); ++i)
        ASSERT_TRUE(game.Frame());
    ASSERT_TRUE(game.InstancesOf("NSenemy_0_010").empty()) << "the serpent never fell";
    // Its reward, then the way.
    for (int32_t i = 0; i < 600 && !game.InstancesOf("NSitem_0_89").empty(); ++i) {
        CInstance* reward = game.InstancesOf("NSitem_0_89")[0];
        ASSERT_TRUE(Walk({{Of(reward, "x"), 4320, false}}));
        game.Frames(1);
    }
    EXPECT_TRUE(game.InstancesOf("NSitem_0_89").empty()) << "the reward was never picked up";
    const std::vector<WayStop>& way = kRoomFiveWayUp;
    ASSERT_TRUE(Walk(way));
    // The stage's boss rises in its arena (its messages confirmed) and her
    // sword, swung as she steps up to it, takes its hit points.
    double first = -1, least = -1;
    for (int32_t i = 0; i < 2400 && (first < 0 || least >= first); ++i) {
        const int32_t now = game.FrameCount();
        game.SetGlobal("hp", vsl::Real(100));
        SetOf(heroine, "invincible", 1);
        const std::vector<CInstance*> boss = game.InstancesOf("NSenemy_0_020");
        if (!game.InstancesOf("textbox").empty()) {
            if (i % 14 < 7) game.HoldKey(kRoadConfirmKey, now, now);
        } else if (!boss.empty()) {
            const double bx = Of(boss[0], "x"), hx = Of(heroine, "x");
            if (std::fabs(bx - hx) > 40) game.HoldKey(bx > hx ? kRightKey : kLeftKey, now, now);
            if (i % 14 < 7) game.HoldKey(kSwordKey, now, now);
        } else {
            game.HoldKey(kRightKey, now, now);
        }
        ASSERT_TRUE(game.Frame());
        const std::vector<CInstance*> after = game.InstancesOf("NSenemy_0_020");
        if (!after.empty()) {
            const double hp = Of(after[0], "enemy_hp");
            if (first < 0) first = hp;
            least = least < 0 ? hp : std::min(least, hp);
        }
    }
    ASSERT_GT(first, 0) << "the stage's boss never rose; she is at (" << Of(heroine, "x") << ", " << Of(heroine, "y") << ")";
    EXPECT_LT(least, first) << "her sword never hit the stage's boss";
    // Felled here, it leaves the arena free: onto the step at its end and
    // through the doorway there, where the spirit joins her, to the exit
    // beyond it, which leads into room 6, where the stage-1 controller
    // takes over.
    for (CInstance* boss : game.InstancesOf("NSenemy_0_020"))
        SetOf(boss, "enemy_hp", 0);
    for (int32_t i = 0; i < 3000 && !game.InstancesOf("NSenemy_0_020").empty(); ++i) {
        const int32_t now = game.FrameCount();
        if (!game.InstancesOf("textbox").empty() && i % 14 < 7) game.HoldKey(kRoadConfirmKey, now, now);
        ASSERT_TRUE(game.Frame());
    }
    ASSERT_TRUE(game.InstancesOf("NSenemy_0_020").empty()) << "the stage's boss never fell";
    ASSERT_TRUE(Walk({{12031, 2144, false}, {12090, 2112, true}, {12120, 2112, false}}));
    // On right through the doorway: the spirit's banner confirmed, its help
    // pages turned with the right key and closed with cancel.
    for (int32_t i = 0; i < 1200 && Room_Current() == kFirstStageRoom; ++i) {
        const int32_t now = game.FrameCount();
        const bool pages = !game.InstancesOf("manual_ob").empty();
        if (Of(One("gauge"), "item_get") != 0 || !game.InstancesOf("textbox").empty()) {
            if (i % 14 < 7) game.HoldKey(kRoadConfirmKey, now, now);
        } else if (pages) {
            if (i % 30 == 0) game.HoldKey(i % 120 < 90 ? kRightKey : kWalkCancelKey, now, now);
        } else {
            game.HoldKey(kRightKey, now, now);
        }
        ASSERT_TRUE(game.Frame());
    }
    EXPECT_EQ(gametest::Real(game.GetGlobal("attribute")), 0) << "she left without the spirit";
    ASSERT_EQ(Room_Current(), kFirstStageRoom + 1) << "she never left room 5";
    game.Frames(120);
    EXPECT_EQ(game.InstancesOf("stage01_task").size(), 1u) << "no stage-1 controller in room 6";
    EXPECT_TRUE(game.RuntimeErrors().empty()) << game.RuntimeErrors().front();
}

} // namespace
