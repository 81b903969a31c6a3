// The shop's menu over time: the fades between screens, wrapping and
// scrolling of the lists, the shopkeeper's refusal lines and the close
// through the keeper, in the shop's test room (ShopFixture.h).
#include <string>
#include <vector>

#include "ShopFixture.h"

namespace {

using namespace shoptest;
using vsl::Real;
using vsl::Text;

// Follows the shop frame by frame and checks how many steps each fade, scroll or message takes.
// Step runs one frame and packs the screen, both fades and the input flag into a short text, while
// the other tests send keys and read the shop's variables directly. A key that comes while the
// shop is fading is ignored, so the tests wait with Ready before pressing one. Counts start at the
// frame that handles the key, which makes each extra frame in a test significant.
class ShopFlow : public ShopTest {
protected:
    // One frame; answers "screen window cursor move_on" after it.
    std::string Step(CInstance* shop) {
        game.Frame();
        char line[96];
        // One decimal hides the rounding error that builds up when a fade is added in tenths.
        std::snprintf(line, sizeof line, "%g %.1f %.1f %g", Of(shop, "purchase_temp"), Of(shop, "window_alpha"),
                      Of(shop, "cursor_alpha"), Of(shop, "move_on"));
        return line;
    }
};

TEST_F(ShopFlow, AFreshShopFadesTheWindowThenTheCursorAndReadsInputFromItsTwentyFirstStep) {
    CInstance* shop = Open();
    std::vector<std::string> steps;
    for (int32_t i = 1; i <= 21; ++i)
        steps.push_back(Step(shop));
    // The list counts from 0, so steps[9] is the tenth step, where the window is full, and
    // steps[20] the twenty-first, where input opens.
    EXPECT_EQ(steps[0], "0 0.1 0.0 0");
    EXPECT_EQ(steps[9], "0 1.0 0.0 0");
    EXPECT_EQ(steps[10], "0 1.0 0.1 0");
    EXPECT_EQ(steps[19], "0 1.0 1.0 0");
    EXPECT_EQ(steps[20], "0 1.0 1.0 1");
    EXPECT_EQ(Line(), "#ra50");
    EXPECT_NEAR(Of(shop, "window_shift"), 0, 1e-9);
}

TEST_F(ShopFlow, AScreenChangeTakesTenStepsOfCursorTenOfWindowAndOneToSwitch) {
    CInstance* shop = Open();
    Ready(shop);
    game.PressKey(kConfirm);
    EXPECT_EQ(Step(shop), "0 1.0 1.0 1");
    // On the frame of the press move_on is still 1 and only window_off tells that a change has
    // begun. Ready tests both for this reason.
    EXPECT_EQ(Of(shop, "window_off"), 1);
    std::vector<std::string> steps;
    for (int32_t i = 1; i <= 42; ++i)
        steps.push_back(Step(shop));
    // Steps 1 to 10 fade the cursor out, 11 to 20 the window, and 21 switches the screen. The
    // window returns by step 31, the cursor by 41, and input opens at 42, within Ready's limit of
    // 60 frames.
    EXPECT_EQ(steps[0], "0 1.0 0.9 0");
    EXPECT_EQ(steps[9], "0 1.0 0.0 0");
    EXPECT_EQ(steps[10], "0 0.9 0.0 0");
    EXPECT_EQ(steps[19], "0 0.0 0.0 0");
    EXPECT_EQ(steps[20], "1 0.0 0.0 0");
    EXPECT_EQ(steps[30], "1 1.0 0.0 0");
    EXPECT_EQ(steps[40], "1 1.0 1.0 0");
    EXPECT_EQ(steps[41], "1 1.0 1.0 1");
}

TEST_F(ShopFlow, TheCursorTargetsAndEasesTowardsTheChoice) {
    CInstance* shop = Open();
    Ready(shop);
    EXPECT_NEAR(Of(shop, "cursor_temp_x"), -87, 1e-3);
    EXPECT_NEAR(Of(shop, "cursor_temp_y"), -1, 1e-3);
    game.PressKey(kRight);
    game.Frame();
    EXPECT_EQ(Of(shop, "purchase_select_A"), 1);
    EXPECT_EQ(Of(shop, "cursor_dis_x"), 87);
    // The cursor covers half the remaining way in a step: from -87 towards 87 the first step ends
    // at 0.
    EXPECT_NEAR(Of(shop, "cursor_temp_x"), 0, 1e-3);
    // This press follows the last one with no released frame between, so the game sees one long
    // hold.
    game.PressKey(kRight);
    game.Frames(2);
    EXPECT_EQ(Of(shop, "purchase_select_A"), 1) << "held, not pressed";
    Key(kRight);
    EXPECT_EQ(Of(shop, "purchase_select_A"), 0) << "wrapped";
}

TEST_F(ShopFlow, UpOnTheFirstRowWrapsToTheLastAndScrollsDownOnTheLastWrapsBack) {
    CInstance* shop = OnList(true, 0);
    struct Case {
        int32_t key;
        double row, span;
    };
    // Each case continues from the row the last one left. With 13 rows and 8 visible the largest
    // scroll is 5, and going up to row 11 keeps it, since rows 5 to 12 are still shown.
    for (const Case& c : {Case{kUp, 12, 5}, Case{kUp, 11, 5}, Case{kDown, 12, 5}, Case{kDown, 0, 0}}) {
        Key(c.key);
        EXPECT_EQ(Of(shop, "purchase_select_B"), c.row);
        EXPECT_EQ(Of(shop, "buy_span"), c.span);
    }
    // Eight rows are shown: the eighth needs no scroll, the ninth does.
    for (int32_t i = 0; i < 7; ++i)
        Key(kDown);
    EXPECT_EQ(Of(shop, "buy_span"), 0);
    Key(kDown);
    EXPECT_EQ(Of(shop, "buy_span"), 1);
}

// Buttons of one step act in their screen's order: on a confirmation
// right, left, up, down, cancel, confirm; on the top menu right, left,
// confirm, cancel.
TEST_F(ShopFlow, ButtonsPressedTogetherAllActInTheScreensOrder) {
    CInstance* shop = OnList(true, 0);
    Key(kConfirm);
    Ready(shop);
    Key(kLeft);
    // Discards the sounds of the way here, so that the next reading holds the combined press
    // alone.
    Sounds();
    Together({kConfirm, kCancel, kUp});
    EXPECT_EQ(Sounds(), (std::vector<double>{136, 102, 132}));
    // Up acts before confirm, so two pieces are bought and 1000 - 2 x 150 = 700 gold is left.
    EXPECT_EQ(GlobalText("save_temp", 130), "2");
    EXPECT_EQ(Global("gold"), 700);
    EXPECT_EQ(Of(shop, "purchase_cate"), 1);
    B("instance_destroy", {Real(shop->id)});
    shop = Open();
    Ready(shop);
    Together({kConfirm, kRight});
    EXPECT_EQ(Sounds(), (std::vector<double>{136, 132}));
    EXPECT_EQ(Of(shop, "purchase_cate"), 2) << "the sell list, chosen by the right press of the same step";
}

TEST_F(ShopFlow, AnEmptySellListKeepsItsRowAtZero) {
    Owns({}, 0, {}, 0);
    CInstance* shop = OnList(false, 0);
    for (int32_t key : {kUp, kDown}) {
        Key(key);
        // There is no last row to wrap to, so the row must not become -1.
        EXPECT_EQ(Of(shop, "purchase_select_C"), 0);
    }
    EXPECT_EQ(Of(shop, "purchase_price"), 0);
}

TEST_F(ShopFlow, ARefusalLineHoldsFor120StepsAndASecondRefusalRestartsTheCount) {
    game.SetGlobal("gold", Real(0));
    CInstance* shop = OnList(true, 0);
    game.LogInstances();
    game.PressKey(kConfirm);
    game.Frame();
    EXPECT_EQ(Of(shop, "message_number"), 4);
    game.Frame();
    EXPECT_EQ(Line(), "#ra50") << "the new line opens on the second step";
    game.Frame();
    EXPECT_EQ(Line(), "#ra54");
    // With the two frames above, 59 have passed since the refusal. Without a restart the count
    // would run past 120 during the 118 frames below.
    game.Frames(57);
    // The same refusal again: the count starts over, the line stays open.
    const size_t logged = game.instanceLog.size();
    game.PressKey(kConfirm);
    game.Frame();
    EXPECT_EQ(Of(shop, "message_count"), 0);
    game.Frames(118);
    EXPECT_EQ(Of(shop, "message_count"), 118);
    EXPECT_EQ(game.instanceLog.size(), logged) << "no window opened again";
    game.Frames(2);
    EXPECT_EQ(Of(shop, "message_number"), 0);
    game.Frames(2);
    EXPECT_EQ(Line(), "#ra50");
    // A different refusal opens its own line.
    game.SetGlobal("gold", Real(1000));
    // Ten pieces are the limit for this row, and the gold now suffices, so the refusal can only be
    // the one for a full stock.
    game.SetGlobal("save_temp", Text("10"), 130);
    game.PressKey(kConfirm);
    game.Frames(3);
    EXPECT_EQ(Line(), "#ra52");
}

TEST_F(ShopFlow, CancelOnTheTopMenuFadesOutAndClosesThroughTheKeeperInOneStep) {
    CInstance* shop = Open();
    Ready(shop);
    // The id is kept because the pointer must not be used once the shop is destroyed.
    const int32_t id = shop->id;
    Sounds();
    game.PressKey(kCancel);
    game.Frame();
    EXPECT_EQ(Sounds(), std::vector<double>{102});
    EXPECT_EQ(Of(shop, "purchase_cate"), -1);
    // Ten steps of cursor and ten of window; the shop has to outlive all of them and goes on the
    // next frame.
    for (int32_t i = 1; i <= 20; ++i) {
        game.Frame();
        ASSERT_NE(game.Find(id), nullptr) << i;
    }
    EXPECT_EQ(Of(keeper, "purchase_exit"), 0);
    CInstance* box = game.InstancesOf("textbox").at(0);
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr);
    EXPECT_EQ(Of(keeper, "purchase_exit"), 1);
    EXPECT_EQ(Of(box, "out_end"), 1);
}

TEST_F(ShopFlow, WithoutAKeeperInViewTheShopStaysFadedAndAsksAgain) {
    game.Set(keeper, "x", Real(2000));
    CInstance* shop = Open();
    Ready(shop);
    const int32_t id = shop->id;
    Key(kCancel);
    // Well past the 20 fading steps, so the shop has already looked for a keeper in vain.
    game.Frames(40);
    ASSERT_NE(game.Find(id), nullptr);
    EXPECT_NEAR(Of(shop, "window_alpha"), 0, 1e-9);
    EXPECT_EQ(Of(shop, "window_off"), 1);
    Key(kConfirm);
    EXPECT_EQ(Of(shop, "purchase_temp"), 0) << "no input while closing";
    // Back inside the view, though not at his first place; one frame is enough for the waiting
    // shop to find him and close.
    game.Set(keeper, "x", Real(600));
    game.Frame();
    EXPECT_EQ(game.Find(id), nullptr);
    EXPECT_EQ(Of(keeper, "purchase_exit"), 1);
}

} // namespace
