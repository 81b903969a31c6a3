// The warp point in the gimmicks' test room (GimmickFixture.h): the up
// press, the fast-travel menu over the found points, the departure and
// the particles. The pause screen and the stage flow stand still; the
// test sets the found flags the pause screen would.
#include <map>
#include <string>
#include <vector>

#include "GimmickFixture.h"

namespace {

using vsl::Real;

// A warp is placed by map cell, given its found points, opened with OpenMenu() and steered with
// Press(), which feeds one step of input at a time. What the warp decides is read from its own
// fields, from the input manager's block and pause request, and from the stage task's goto_room,
// where -1 stands for no change of room. Tests that loop over cases reuse the same room, so they
// put these shared fields back by hand after each pass.
class GimmickWarp : public GimmickTest {
protected:
    void PrepareGimmicks() override { game.LogCalls({"draw_set_alpha", "show_debug_message"}); }
    void SetUp() override {
        GimmickTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* zero : {"pause_count", "surf_true", "map_on", "warp_ob"})
            Put(n.scroll, zero, 0);
        Put(n.vision, "player_surface", -1); // the tint finds no picture of her to draw
        stage = Spawn(obj_stage_task, 0, 0);
        Put(stage, "goto_room", -1);
        game.SetGlobal("mapchange_pos", Real(0));
        game.SetGlobal("music_play", vsl::Text("bgm00"));
    }
    // A warp in the camera's map cell (column, row).
    CInstance* Warp(double column, double row) {
        // The cell decides which entry of the table this warp is: column 22, row 12 is entry 7,
        // and column 12, row 10 is entry 3.
        Put(n.scroll, "map_point_x", column);
        Put(n.scroll, "map_point_y", row);
        CInstance* w = Spawn(obj_warp, 320, 180);
        // She stands at the warp's own x, so the menu opens in the step of the press, with no walk
        // before it.
        HeroineAt(320, 230);
        return w;
    }
    void Found(CInstance* w, std::initializer_list<int32_t> entries) {
        for (int32_t e : entries)
            game.Set(w, "warp_array", Real(1), e);
    }
    // One step with an input count at 1.
    void Press(const char* count) {
        // A count of 1 is a fresh press. It goes back to 0 after the step so that the following
        // steps do not take it for another one.
        Put(n.input, count, 1);
        game.Frame();
        Put(n.input, count, 0);
    }
    // Up on the warp; the menu takes input in the tenth step after the one
    // that opened it.
    void OpenMenu(CInstance* w) {
        game.Frame();
        Press("button_up_count");
        ASSERT_DOUBLE_EQ(Of(w, "map_on"), 1);
        // pause_count is still 0 after the opening step, so ten more steps bring it to 10. A
        // caller that opens the menu a second time must reset it first. A failed ASSERT here ends
        // this helper but not the test that called it.
        game.Frames(10);
        ASSERT_DOUBLE_EQ(Of(n.scroll, "pause_count"), 10);
    }
    std::string Hint() {
        const std::vector<CInstance*> boxes = game.InstancesOf("textbox");
        return boxes.size() == 1 ? gametest::TextOf(game.Get(boxes[0], "stringserial_H")) : "";
    }
    CInstance* stage = nullptr;
};

TEST_F(GimmickWarp, UpStartsTheWarpOnlyAsAFreshPressOnTheGroundUnpaused) {
    struct Case {
        double up, ground, pause, starts;
    };
    // The first case is the one that starts; each of the others changes a single value: a button
    // held for its second step, ground_D at 1 (not on the ground), and the pause.
    for (const Case& c : {Case{1, 0, 0, 1}, Case{2, 0, 0, 0}, Case{1, 1, 0, 0}, Case{1, 0, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.up << c.ground << c.pause);
        CInstance* w = Warp(22, 12);
        // Cleared so that the 1 checked below comes from this warp and not from the pass before.
        Put(n.player, "up_vision_on", 0);
        game.Frame();
        EXPECT_DOUBLE_EQ(Heroine("up_vision_on"), 1) << "the prompt while idle";
        Put(n.player, "ground_D", c.ground);
        Put(n.input, "pause", c.pause);
        Put(n.input, "button_up_count", c.up);
        game.Frame();
        EXPECT_DOUBLE_EQ(Of(w, "kidou_on"), c.starts);
        EXPECT_DOUBLE_EQ(Of(n.input, "ignore_A"), c.starts);
        for (const char* zero : {"ground_D"})
            Put(n.player, zero, 0);
        // ignore_A and outpause are what a started warp leaves set; the next pass expects ignore_A
        // at 0.
        for (const char* zero : {"pause", "button_up_count", "ignore_A", "outpause"})
            Put(n.input, zero, 0);
        B("instance_destroy", {Real(w->id)});
    }
}

TEST_F(GimmickWarp, SheIsWalkedToTheCentreBeforeTheMapOpens) {
    CInstance* w = Warp(22, 12);
    // 20 to the left of the centre at 320, so the right button is pressed for her and the map
    // waits. At 325 the walk counts as done, so she need not stand exactly on 320.
    HeroineAt(300, 230);
    game.Frame();
    Press("button_up_count");
    EXPECT_DOUBLE_EQ(Of(n.input, "v_button_right"), 1);
    EXPECT_DOUBLE_EQ(Of(w, "map_on"), 0);
    HeroineAt(325, 230);
    game.Frame();
    EXPECT_DOUBLE_EQ(Of(w, "map_on"), 1);
    EXPECT_DOUBLE_EQ(Of(n.input, "v_button_right"), 0);
    EXPECT_DOUBLE_EQ(Of(n.input, "outpause"), 1);
    EXPECT_DOUBLE_EQ(Of(n.scroll, "surf_true"), 0);
}

TEST_F(GimmickWarp, WithOnePointFoundTheHintIsRa1AndConfirmClosesLikeCancel) {
    CInstance* w = Warp(22, 12);
    // The one found point is the warp's own entry, so there is nowhere to go and the cursor starts
    // and stays on 7.
    Found(w, {7});
    OpenMenu(w);
    EXPECT_EQ(Hint(), "#ra1");
    EXPECT_DOUBLE_EQ(Of(w, "select"), 7);
    Sounds();
    Press("systembutton05_count");
    EXPECT_EQ(Sounds(), (std::vector<double>{102}));
    EXPECT_DOUBLE_EQ(Of(w, "transport"), 0);
    // The pause request is withdrawn in the step of the press, while kidou_on and map_on are
    // checked after nine more steps.
    EXPECT_DOUBLE_EQ(Of(n.input, "outpause"), 0);
    game.Frames(9);
    EXPECT_DOUBLE_EQ(Of(w, "kidou_on"), 0);
    EXPECT_DOUBLE_EQ(Of(w, "map_on"), 0);
    EXPECT_DOUBLE_EQ(Of(n.input, "ignore_A"), 0);
}

TEST_F(GimmickWarp, TheCursorSkipsUnfoundPointsAndWrapsRound) {
    CInstance* w = Warp(22, 12);
    Found(w, {2, 7, 15});
    OpenMenu(w);
    EXPECT_EQ(Hint(), "#ra0");
    std::vector<double> at;
    for (const char* press : {"systembutton_left_count", "systembutton_left_count",
                              "systembutton_right_count", "systembutton_right_count"}) {
        Press(press);
        at.push_back(Of(w, "select"));
    }
    // From 7, left goes to 2, left again wraps to 15, right wraps back to 2, and right reaches 7.
    // The unfound entries between are passed in a single press.
    EXPECT_EQ(at, (std::vector<double>{2, 15, 2, 7}));
    EXPECT_EQ(Sounds(), (std::vector<double>{136, 136, 136, 136}));
}

TEST_F(GimmickWarp, ConfirmOnAnotherPointFadesToWhiteAndChangesRoom) {
    struct Case {
        double column, row;
        int32_t from, to;
        double room, arrival;
    };
    // One trip goes up the table and one goes down to entry 0, the lowest index, which must count
    // as a real destination.
    for (const Case& c : {Case{12, 10, 3, 7, 5, 11}, Case{22, 12, 7, 0, 8, 10}}) {
        SCOPED_TRACE(c.to);
        CInstance* w = Warp(c.column, c.row);
        Found(w, {c.from, c.to});
        OpenMenu(w);
        // With two points found, a single press reaches the other one.
        Press(c.to < c.from ? "systembutton_left_count" : "systembutton_right_count");
        ASSERT_DOUBLE_EQ(Of(w, "select"), c.to);
        // Drops the cursor's sound, so that the check below sees just those of the confirm.
        Sounds();
        game.calls.clear();
        Press("systembutton05_count");
        EXPECT_EQ(Sounds(), (std::vector<double>{145, 132}));
        EXPECT_DOUBLE_EQ(Of(n.vision, "hidden"), 1);
        ASSERT_EQ(game.InstancesOf("warp_solid_effect").size(), 1u);
        CInstance* tint = game.InstancesOf("warp_solid_effect")[0];
        for (int32_t step = 1; step <= 210; ++step) {
            // The confirm press has already run step 1 of the departure.
            if (step > 1) game.Frame();
            // The count reaches 100 at step 200 and stays there for ten more steps before the room
            // changes. The tint is faster: it loses 0.01 a step and is at 0 by step 100.
            EXPECT_NEAR(Of(w, "trans_count"), std::min(0.5 * step, 100.0), 1e-9) << step;
            if (step <= 100) {
                EXPECT_NEAR(Of(tint, "warp_alpha"), 1 - 0.01 * step, 1e-9) << step;
            }
            const bool changed = Of(stage, "goto_room") != -1;
            // Checked in every step, so a change that comes early fails as well as one that comes
            // late.
            EXPECT_EQ(changed, step == 210) << step;
            if (changed) break;
        }
        EXPECT_NEAR(Of(tint, "warp_alpha"), 0, 1e-9);
        EXPECT_DOUBLE_EQ(Of(stage, "goto_room"), c.room);
        EXPECT_DOUBLE_EQ(Num(game.GetGlobal("mapchange_pos")), c.arrival);
        EXPECT_TRUE(vsl::Equal(game.GetGlobal("music_play"), vsl::Text("1")));
        EXPECT_DOUBLE_EQ(Of(n.input, "ignore_A"), 1);
        std::vector<std::string> gotos, alphas;
        for (const auto& call : game.calls) {
            if (call.name == "room_goto") gotos.push_back(call.Text());
            if (call.name == "draw_set_alpha") alphas.push_back(call.Text());
        }
        EXPECT_EQ(gotos,
                  (std::vector<std::string>{"room_goto(" + std::to_string(static_cast<int>(c.room)) + ")"}));
        // The overlay: 0.005 more each step, back to 1 after the rectangle.
        ASSERT_GE(alphas.size(), 4u);
        // Each step adds two entries, the overlay's value and the return to 1, so index 2 is the
        // second step: 2 x 0.005 = 0.01.
        EXPECT_EQ(alphas[0], "draw_set_alpha(0.005)");
        EXPECT_EQ(alphas[1], "draw_set_alpha(1)");
        EXPECT_EQ(alphas[2], "draw_set_alpha(0.01)");
        B("instance_destroy", {Real(w->id)});
        B("instance_destroy", {Real(tint->id)});
        // Left at the room number, this would make the next pass see a change in its first step;
        // pause_count below must be 0 for OpenMenu().
        Put(stage, "goto_room", -1);
        Put(n.vision, "hidden", 0);
        Put(n.input, "ignore_A", 0);
        Put(n.scroll, "pause_count", 0);
    }
}

TEST_F(GimmickWarp, AWarpWithNoFoundPointDepartsNowhere) {
    // A cell the table does not list: nothing is set, the cursor may stray.
    CInstance* w = Warp(0, 0);
    OpenMenu(w);
    EXPECT_EQ(Hint(), "#ra1");
    // The cursor is moved once each way before the confirm, since it may stray to a different
    // place on either side.
    for (const char* press : {"systembutton_left_count", "systembutton_right_count"}) {
        SCOPED_TRACE(press);
        Press(press);
        Sounds();
        Press("systembutton05_count");
        EXPECT_EQ(Sounds(), (std::vector<double>{102}));
        EXPECT_DOUBLE_EQ(Of(w, "transport"), 0);
        game.Frames(12);
        EXPECT_DOUBLE_EQ(Of(w, "kidou_on"), 0);
        Put(n.scroll, "pause_count", 0);
        // Opening it again shows that the cancelled warp can still be started, and gives the next
        // press its menu.
        OpenMenu(w);
    }
    EXPECT_DOUBLE_EQ(Of(stage, "goto_room"), -1);
}

TEST_F(GimmickWarp, FortyFiveParticlesOnTheFirstStepInViewThenOneEveryFifth) {
    // The view is moved away from the warp at x 320 for three steps. The log is already running,
    // so a particle made then would show up under a step below 1 and fail the comparison.
    View(1000, 0);
    CInstance* w = Warp(22, 12);
    game.LogInstances();
    game.Frames(3);
    View(0, 0);
    std::map<int32_t, int32_t> made;
    // This is the number of the next frame to run, hence the + 1 below that makes it step 1.
    const int32_t first = game.FrameCount();
    game.Frames(13);
    for (const auto& r : game.instanceLog)
        if (r.created && r.object == "warp_effect") ++made[r.frame - first + 1];
    // After the burst, single particles come at 2, 7 and 12; the next would be due at 17, beyond
    // the 13 steps run.
    EXPECT_EQ(made, (std::map<int32_t, int32_t>{{1, 45}, {2, 1}, {7, 1}, {12, 1}}));
    (void)w;
}

} // namespace
