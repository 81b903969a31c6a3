// Boss 120's leaping add (NSenemy_0_122) in the lower arena of stage 2,
// thrown as the boss throws it (the boss itself standing still): its level
// flight to the view's edge, the dive with its one rebound at the heroine,
// the leap back of always 54 steps with its debug lines and the boss's
// recoil, and its ribbon.
#include <cmath>
#include <string>
#include <vector>

#include "Stage2ArenaFixture.h"

namespace {

using vsl::Real;

// Throws the add from a boss that stands still and steps the game frame by frame, reading the
// add's own fields to follow its course. While back_mode is 0 the add is on its way out; after
// that it leaps back, and the end of the leap destroys it. Tests that follow it to its end
// therefore keep its id and ask Alive before reading the pointer again. Built-in calls are logged
// too, and game.calls is cleared before the frames whose calls are counted.
class MeleeFighterAdd : public Stage2ArenaTest {
protected:
    void PrepareArena() override { game.LogCalls({"show_debug_message", "draw_sprite_pos"}); }

    // The boss standing where boss 110 left it, facing left (1) or right.
    CInstance* StillBoss(double x, double xscale) {
        CInstance* boss = Make(obj_NSenemy_0_120, x, kHoodedY, 110);
        Put(boss, "image_xscale", xscale);
        Put(boss, "catch_back", 0);
        Put(boss, "sprite_anim", 665);
        return boss;
    }
    // State 5's throw: level towards the boss's facing.
    CInstance* Level(CInstance* boss) {
        // Facing left (1) gives a start 43 pixels to the boss's left and a set_dir of -90; facing
        // right (-1) mirrors both, to 43 pixels right and 90.
        const double xs = Of(boss, "image_xscale");
        CInstance* add = Make(obj_NSenemy_0_122, Of(boss, "x") - 43 * xs, Of(boss, "y") - 11, 109);
        Put(add, "set_dir", -90 * xs);
        return add;
    }
};

TEST_F(MeleeFighterAdd, ALevelThrowFliesToTheViewsEdgeAndLeapsBackIn54StepsToTheBoss) {
    for (double xs : {1.0, -1.0}) {
        SCOPED_TRACE(xs);
        CInstance* boss = StillBoss(kMiddle, xs);
        CInstance* add = Level(boss);
        const int32_t id = add->id;
        double x = Of(add, "x");
        int32_t out = 0;
        while (Of(add, "back_mode") == 0 && out < 60) {
            game.Frame();
            ++out;
            // The step that ends the flight counts in out but is not compared, since level flight
            // at 15 a step holds only while back_mode is still 0.
            if (Of(add, "back_mode") == 0) {
                x -= 15 * xs;
                ASSERT_NEAR(Of(add, "x"), x, 1e-3) << out;
                ASSERT_EQ(Of(add, "knockback_dir"), xs) << "against its flight";
            }
        }
        const double viewX = Of(n.gauge, "xx");
        EXPECT_TRUE(xs > 0 ? Of(add, "x") <= viewX : Of(add, "x") >= viewX + 640);
        EXPECT_EQ(Of(boss, "sprite_anim"), 681);
        // Drops what the flight logged, so that the 54 debug lines below belong to the leap alone.
        game.calls.clear();
        int32_t back = 0;
        while (Alive(id) && back < 80) {
            game.Frame();
            ++back;
            // The frame that destroys the add still counts towards the 54, but the add can no
            // longer be read in it.
            if (Alive(id)) {
                ASSERT_EQ(Of(add, "knockback_dir"), 0);
            }
        }
        EXPECT_EQ(back, 54);
        const std::vector<std::string> lines = Calls("show_debug_message");
        ASSERT_EQ(lines.size(), 54u);
        EXPECT_EQ(lines.front(), "show_debug_message(\"debug_C=1\")");
        EXPECT_EQ(lines.back(), "show_debug_message(\"debug_C=54\")");
        // The leap runs against the throw: an add thrown left (xs 1) comes back moving right, so
        // the recoil is +5.
        EXPECT_EQ(Of(boss, "catch_back"), xs > 0 ? 5 : -5) << "pushed along the leap";
        B("instance_destroy", {Real(boss->id), Real(0)});
    }
}

TEST_F(MeleeFighterAdd, ItArrivesOverTheBossAndItsRibbonGrowsToTwentySegmentsOfItsWidths) {
    CInstance* boss = StillBoss(kMiddle, 1);
    CInstance* add = Level(boss);
    const int32_t id = add->id;
    const size_t from = game.instanceLog.size();
    size_t most = 0;
    for (int32_t f = 0; f < 200 && Alive(id); ++f) {
        game.calls.clear();
        game.Frame();
        // The log is emptied before each frame, so its size is the number of segments drawn in one
        // frame, and most keeps the longest ribbon seen.
        most = std::max(most, Calls("draw_sprite_pos").size());
    }
    EXPECT_EQ(most, 20u);
    bool arrived = false;
    // The add is gone by now, so its last position comes from its destruction record. Without
    // arrived, a log lacking that record would pass unchecked.
    for (const GameHarness::InstanceRecord& r : LogSince(from))
        if (r.object == "NSenemy_0_122" && !r.created) {
            arrived = true;
            EXPECT_NEAR(r.x, Of(boss, "x"), 1e-3);
            EXPECT_NEAR(r.y, Of(boss, "y") - 6.75, 1e-3);
        }
    EXPECT_TRUE(arrived);
    // The ribbon's widths: 6 in flight, 22 in the leap back.
    CInstance* again = Level(boss);
    game.Frames(3);
    game.calls.clear();
    game.Frame();
    std::vector<std::string> flight = Calls("draw_sprite_pos");
    ASSERT_FALSE(flight.empty());
    const GameHarness::BuiltinCall* first = nullptr;
    for (const auto& c : game.calls)
        if (c.name == "draw_sprite_pos") {
            first = &c;
            break;
        }
    ASSERT_NE(first, nullptr);
    // draw_sprite_pos takes four corners from argument 2 on. The first (2, 3) and the fourth (8,
    // 9) share one end of the segment, so their distance is the ribbon's width and not its length.
    const double w =
        std::hypot(Num(first->args[2]) - Num(first->args[8]), Num(first->args[3]) - Num(first->args[9]));
    EXPECT_NEAR(w, 6, 1e-3);
    B("instance_destroy", {Real(again->id), Real(0)});
}

TEST_F(MeleeFighterAdd, ADiveReboundsOnceAtHerAndLeapsBackFromTheFloor) {
    CInstance* boss = StillBoss(kMiddle + 150, 1);
    Put(boss, "y", kFloor - 150);
    PlayerAt(kMiddle - 100, kFloor - 32);
    const double bx = Of(boss, "x"), by = Of(boss, "y");
    CInstance* add = Make(obj_NSenemy_0_122, bx - 25, by, 109);
    Put(add, "set_dir", -45);
    Put(add, "image_index", 2);
    Put(add, "image_xscale", 1);
    Put(add, "x_set_left", kLeft);
    Put(add, "x_set_right", kRight);
    Put(add, "y_set_bottom", kFloor);
    Put(add, "y_set_top", 2944);
    Put(add, "under_shot_mode", 1);
    int32_t rebounds = 0, step = 0;
    double dir = -45;
    while (Of(add, "back_mode") == 0 && step < 60) {
        game.Frame();
        ++step;
        // A rebound shows as a change of set_dir. Taking over the new value lets a second change
        // count as well, which would break the expected 1.
        if (Of(add, "set_dir") != dir) {
            ++rebounds;
            dir = Of(add, "set_dir");
            EXPECT_EQ(Of(add, "second_move"), 1);
            EXPECT_EQ(Of(add, "image_angle"), dir + 90);
        }
    }
    EXPECT_EQ(rebounds, 1);
    // Tells a true leap back from a loop that merely ran out at 60 steps.
    EXPECT_EQ(Of(add, "back_mode"), 1);
    EXPECT_EQ(Of(add, "image_index"), 1);
}

} // namespace
