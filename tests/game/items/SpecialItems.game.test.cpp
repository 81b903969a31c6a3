// The rippling special items of stage 2 and the rolling event item of its
// story event.
#include <cmath>
#include <set>

#include "ItemFixture.h"

namespace {

// Each case places an item with Pickup or Make, moves the heroine, steps the world with
// game.Frame() and then reads the item's own variables or the logged draw calls. The call log
// keeps growing between frames, so a case that counts drawing clears game.calls right before the
// frame it measures. The event item cases add a villain and a text window, and follow the item
// from its arrival through its message to its end.
class SpecialItems : public ItemTest {};

TEST_F(SpecialItems, NumbersNinetyOneToNinetyFiveShowFramesZeroToFour) {
    // The picture frame is the number less 91, so 91 shows frame 0 and 95 shows frame 4.
    for (int32_t number = 91; number <= 95; ++number) {
        CInstance* item = Pickup(obj_NSitem_0_91, 300, 200, number);
        game.calls.clear();
        game.Frame();
        std::set<double> frames;
        int32_t rows = 0;
        for (const auto& call : game.calls)
            if (call.name == "draw_sprite_part_ext") {
                EXPECT_EQ(Num(call.args[0]), 394);
                frames.insert(Num(call.args[1]));
                ++rows;
            }
        EXPECT_EQ(rows, 80) << "the rippled picture, row by row";
        EXPECT_EQ(frames, (std::set<double>{number - 91.0}));
        // The item has to go before the next number is placed, or its 80 rows and its frame would
        // be counted with the next one's. The 0 skips its Destroy event.
        B("instance_destroy", {vsl::Real(item->id), vsl::Real(0)});
    }
}

// The approach test measures to the point 32 px above her origin.
TEST_F(SpecialItems, ExactlyOneHundredTwentyEightAwayDoesNotStartIt) {
    CInstance* item = Pickup(obj_NSitem_0_91, 300, 200, 92);
    // She stands at y 360, so the measured point is at 328, exactly 128 below the item at 200. The
    // limit itself is outside the range; half a pixel nearer, at 127.5, the item starts and counts
    // its first step in that same frame.
    PlayerAt(300, 200 + 32 + 128);
    game.Frames(3);
    EXPECT_EQ(Of(item, "key_on"), 0);
    EXPECT_EQ(Of(item, "count"), 0);
    PlayerAt(300, 200 + 32 + 127.5);
    game.Frame();
    EXPECT_EQ(Of(item, "key_on"), 1);
    EXPECT_EQ(Of(item, "count"), 1);
}

TEST_F(SpecialItems, TheFlightEndsThirtyTwoAboveTheStartAndItBecomesAPickUp) {
    CInstance* item = Pickup(obj_NSitem_0_91, 300, 200, 93);
    HeroineOver(310, 200);
    game.Frame();
    PlayerAt(-2000, -2000); // once started it runs to its end
    // The frame above already made count 1, so 39 more bring it to 40, the last step of the
    // flight.
    game.Frames(39);
    ASSERT_EQ(Of(item, "count"), 40);
    EXPECT_EQ(Of(item, "x"), Of(item, "start_x"));
    EXPECT_EQ(Of(item, "y"), Of(item, "start_y") - 32);
    EXPECT_EQ(Of(item, "y"), 168);
    EXPECT_EQ(Of(item, "verticalp"), 1) << "drawn as every pick-up from then on";
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(Of(item, "verticalp"), 2);
    EXPECT_TRUE(game.TakeCalls("draw_line_width").empty()) << "the trail is gone";
}

// Before nine steps are recorded, only the recorded segments are drawn.
TEST_F(SpecialItems, AnEarlyFlightDrawsOnlyTheRecordedTrail) {
    Pickup(obj_NSitem_0_91, 300, 200, 94);
    HeroineOver(300, 200);
    for (int32_t step = 1; step <= 12; ++step) {
        game.calls.clear();
        game.Frame();
        // Step 1 draws one segment and step 8 eight; from step 9 on the number stays at nine,
        // which steps 10 to 12 confirm.
        EXPECT_EQ(game.TakeCalls("draw_line_width(").size(), static_cast<size_t>(std::min(step, 9))) << step;
    }
}

TEST_F(SpecialItems, OffScreenOnlyItsFacingChanges) {
    CInstance* item = Pickup(obj_NSitem_0_91, 2000, 200, 95);
    // She is to the right of the item, which turns it to -1, while both animation values are still
    // 0 after three frames.
    PlayerAt(2100, 200);
    game.Frames(3);
    EXPECT_EQ(Of(item, "image_xscale"), -1);
    EXPECT_EQ(Of(item, "anim"), 0);
    EXPECT_EQ(Of(item, "yugami_alpha"), 0);
}

class EventItem : public ItemTest {
public:
    CInstance* Item(double x) { return Make(obj_ivent_item_00, x, 200, 0); }
    CInstance* Villain(double x) { return Make(obj_ex_villain01, x, 200, 0); }
    // Frames until the item asks for its message (or `most` frames).
    void UntilAsked(CInstance* item, int32_t most) {
        // The test comes before the frame, so an item that has already asked costs no frame.
        // Running out of frames is not reported here; the caller's next checks have to notice it.
        for (int32_t f = 0; f < most && Of(item, "text_create") == 0; ++f)
            game.Frame();
    }
};

TEST_F(EventItem, WithoutTheVillainItRollsOn) {
    CInstance* item = Item(400);
    game.Frames(300);
    EXPECT_EQ(Of(item, "end_anim"), 0);
    EXPECT_EQ(Of(item, "bool00"), 1);
    // The bound is x 250, which is 0.75 px a step for 200 of the 300 frames: it proves steady
    // rolling to the left without fixing the exact place.
    EXPECT_LT(Of(item, "x"), 400 - 0.75 * 200);
    EXPECT_EQ(Of(item, "sprite_index"), 396);
}

TEST_F(EventItem, ItAsksForItsMessageOnceAndEndsWhenTheWindowIsGone) {
    game.LogInstances({});
    // The item rolls left from 400, so a villain at 380 stands in its way.
    CInstance* villain = Villain(380);
    CInstance* item = Item(400);
    game.Frames(79);
    EXPECT_EQ(Of(item, "end_anim"), 0) << "the arrival test starts at step 80";
    game.Frame();
    EXPECT_EQ(Of(item, "end_anim"), 1);
    EXPECT_EQ(Of(villain, "sprite_index"), 546);
    EXPECT_EQ(Of(villain, "outline_true"), 1);
    // From step 80 the request takes 69 more frames, ten and sixty with one shared, so the limit
    // of 200 leaves room and wake_count ends at 149.
    UntilAsked(item, 200);
    EXPECT_EQ(Of(item, "wake_count"), 80 + 9 + 60) << "ten steps to shrink, the last the first of sixty to wait";
    const std::vector<CInstance*> windows = game.InstancesOf("textbox");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(gametest::TextOf(game.Get(windows[0], "stringserial_H")), "#s35");
    EXPECT_EQ(Of(villain, "sprite_index"), 515);
    game.Frames(30);
    EXPECT_TRUE(Alive(item)) << "it waits while the window is open";
    // Closing the window by hand stands for the player finishing the message; the item notices it
    // in the next frame.
    B("instance_destroy", {vsl::Real(windows[0]->id), vsl::Real(0)});
    game.Frame();
    EXPECT_FALSE(Alive(item));
    EXPECT_EQ(Of(villain, "exit_mode"), 1);
    // This counts windows made, not windows alive, so a second request would show even though the
    // first window is already destroyed.
    EXPECT_EQ(Created("textbox"), 1) << "asked for once";
}

// A window that keeps its place when the message is asked for: "#s35" is
// not shown, and the item ends when that window is gone.
TEST_F(EventItem, AWindowThatKeptItsPlaceCountsAsTheMessage) {
    CInstance* villain = Villain(380);
    CInstance* item = Item(400);
    CInstance* window = Make(obj_textbox, 0, 0, -900);
    // A text other than "#s35" lets the check below tell a window left alone from one that was
    // rewritten.
    game.Set(window, "stringserial_H", vsl::Text("#s10"));
    UntilAsked(item, 300);
    EXPECT_EQ(game.InstancesOf("textbox").size(), 1u);
    EXPECT_EQ(gametest::TextOf(game.Get(window, "stringserial_H")), "#s10");
    game.Frames(10);
    EXPECT_TRUE(Alive(item));
    B("instance_destroy", {vsl::Real(window->id), vsl::Real(0)});
    game.Frame();
    EXPECT_FALSE(Alive(item));
    EXPECT_EQ(Of(villain, "exit_mode"), 1);
}

} // namespace
