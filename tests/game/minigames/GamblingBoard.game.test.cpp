// The dice table's flow and board (GamblingFixture.h): the 50 bet buttons
// made once and gone with the table, the hit test through their masks and
// the board's two end areas, the stake's cap and its accelerating repeat,
// the refused throw, the debug keys; the menu's two presses, the walk-up
// of a later visit, the farewell asked of the host, the message window
// closed before the next line opens.
#include <set>
#include <string>
#include <vector>

#include "GamblingFixture.h"

namespace {

using namespace gamblingtest;
using vsl::Real;

class GamblingBoard : public GamblingTest {
protected:
    // The cursor put at a board position, one step run without keys.
    double SelectionAt(CInstance* table, double x, double y, double before) {
        game.Set(table, "gambling_select_C_x", Real(x));
        game.Set(table, "gambling_select_C_y", Real(y));
        game.Set(table, "gambling_select_C", Real(before));
        game.Frame();
        return Of(table, "gambling_select_C");
    }
    // The stake dialog opened on the cursor's category and faded in.
    void OpenStake(CInstance* table) {
        Key(kConfirm);
        game.Frames(10);
        ASSERT_EQ(Of(table, "gambling_select_C_cate"), 1);
        ASSERT_NEAR(Of(table, "gambling_select_C_alpha"), 1, 1e-5);
    }
};

TEST_F(GamblingBoard, FiftyButtonsAreMadeOnceAndLeaveWithTheTable) {
    CInstance* table = OnBoard();
    EXPECT_EQ(Of(table, "gambling_select_C_x"), 104);
    EXPECT_EQ(Of(table, "gambling_select_C_y"), 32);
    EXPECT_EQ(Of(table, "gambling_select_C"), 0);
    std::set<double> numbers;
    for (CInstance* button : Buttons()) {
        numbers.insert(Of(button, "serial_number"));
        EXPECT_EQ(Of(button, "image_index"), Of(button, "serial_number"));
        EXPECT_EQ(Of(button, "x"), 80);
        EXPECT_EQ(Of(button, "y"), 101);
    }
    EXPECT_EQ(Buttons().size(), 50u);
    EXPECT_EQ(numbers.size(), 50u);
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), 49);
    // Out to the menu by the exit area and back: no new buttons.
    EXPECT_EQ(SelectionAt(table, 60, 32, 0), -1);
    Key(kConfirm);
    Ready(table);
    EXPECT_EQ(Of(table, "gambling_temp"), 0);
    Key(kConfirm);
    Ready(table);
    EXPECT_EQ(Of(table, "gambling_temp"), 2);
    EXPECT_EQ(Buttons().size(), 50u);
    // Leaving destroys the buttons with the table.
    SelectionAt(table, 60, 32, 0);
    Key(kConfirm);
    Ready(table);
    const int32_t id = table->id;
    Key(kCancel);
    game.Frames(25);
    EXPECT_EQ(game.Find(id), nullptr);
    EXPECT_TRUE(Buttons().empty());
}

// The category under the cursor is the one whose button mask holds the
// point; between fields the selection stays; the ends are the exit and the
// throw areas.
TEST_F(GamblingBoard, TheMasksTheExitAndTheThrowAreaDecideTheSelection) {
    CInstance* table = OnBoard();
    const struct {
        double x, y, before, after;
    } cases[] = {{104, 32, 7, 0},   {81, 32, 7, 0},     {80, 32, 7, -1},   {559, 32, 7, 1}, {560, 32, 7, 50},
                 {320, 32, 7, 8},   {250, 50, 0, 7},    {100, 70, 0, 15},  {400, 100, 0, 39},
                 {200, 150, 0, 45}, {540, 80, 17, 17},  {540, 80, 28, 28}, {520, 80, 17, 28}};
    for (const auto& c : cases)
        EXPECT_EQ(SelectionAt(table, c.x, c.y, c.before), c.after) << c.x << ", " << c.y;
}

// With 95 gold the stake stops at 90 and so does the raise sound.
TEST_F(GamblingBoard, TheStakeIsCappedAtTheGoldLeftInTens) {
    game.SetGlobal("gold", Real(95));
    CInstance* table = OnBoard();
    OpenStake(table);
    game.HoldKey(kUp, game.FrameCount(), game.FrameCount() + 79);
    const std::vector<double> sounds = SoundsOver(80);
    EXPECT_EQ(Of(table, "gambling_select_C_kkk"), 90);
    EXPECT_EQ(sounds, std::vector<double>(8, 136)) << "20, 30 ... 90";
    game.Frame();
    Key(kConfirm);
    EXPECT_EQ(Of(table, "bet_array", 0), 90);
    EXPECT_EQ(Of(table, "gold_temp"), 5);
    EXPECT_EQ(Global("gold"), 95) << "the stake stays beside the gold";
}

// Held Up acts on its first step and every 6 after; past the 21st action
// each moves 20 more than the one before.
TEST_F(GamblingBoard, HeldUpRaisesFasterAfterTwentyRepeats) {
    CInstance* table = OnBoard();
    OpenStake(table);
    game.HoldKey(kUp, game.FrameCount(), game.FrameCount() + 140);
    std::vector<double> stake = {10};
    for (int32_t step = 1; step <= 133; ++step) {
        game.Frame();
        stake.push_back(Of(table, "gambling_select_C_kkk"));
    }
    EXPECT_EQ(stake[1], 20);
    EXPECT_EQ(stake[6], 20);
    EXPECT_EQ(stake[7], 30);
    EXPECT_EQ(stake[121], 220);
    EXPECT_EQ(stake[126], 220);
    EXPECT_EQ(stake[127], 250);
    EXPECT_EQ(stake[133], 300);
}

TEST_F(GamblingBoard, ConfirmOnTheThrowAreaWithoutAStakeIsRefused) {
    CInstance* table = OnBoard();
    EXPECT_EQ(SelectionAt(table, 600, 32, 0), 50);
    Sounds();
    Key(kConfirm);
    EXPECT_EQ(Sounds(), std::vector<double>{45});
    EXPECT_EQ(Of(table, "window_off"), 0);
    EXPECT_EQ(Of(table, "gambling_cate"), 2);
}

// Shift with 6, 6, 6 forces three sixes once Shift is let go; four digits
// force nothing.
TEST_F(GamblingBoard, ShiftWithThreeDigitsForcesTheNextThrowInDebugMode) {
    game.SetGlobal("debugmode", Real(1));
    CInstance* table = OnBoard();
    for (const auto& [digits, forced] : std::vector<std::pair<std::string, double>>{{"666", 5}, {"1234", -1}}) {
        for (int32_t d = 0; d < 3; ++d)
            game.Set(table, ("debug_dice_" + std::to_string(d)).c_str(), Real(-1));
        const int32_t from = game.FrameCount();
        game.HoldKey(kShift, from, from + 2 * static_cast<int32_t>(digits.size()));
        for (size_t k = 0; k < digits.size(); ++k)
            game.HoldKey(digits[k], from + 1 + 2 * static_cast<int32_t>(k), from + 1 + 2 * static_cast<int32_t>(k));
        game.Frames(2 * static_cast<int32_t>(digits.size()) + 2);
        for (int32_t d = 0; d < 3; ++d)
            EXPECT_EQ(Of(table, ("debug_dice_" + std::to_string(d)).c_str()), forced) << digits;
        EXPECT_EQ(TextOf(table, "debugging_code"), "");
    }
}

TEST_F(GamblingBoard, LeftAndRightTogetherLeaveTheMenuChoiceWithTwoSounds) {
    CInstance* table = Table();
    Ready(table);
    Sounds();
    Together({kLeft, kRight});
    EXPECT_EQ(Of(table, "gambling_select_A"), 0);
    EXPECT_EQ(Sounds(), (std::vector<double>{136, 136}));
}

// A later visit: the heroine is walked to the counter, stands there 60
// steps with the window shut and no message, then the board fades in.
TEST_F(GamblingBoard, ALaterVisitWalksToTheCounterAndWaitsSixtySteps) {
    CInstance* table = Table();
    Ready(table);
    game.Set(n.player, "x", Real(kHostX + 150));
    Key(kRight);
    Key(kConfirm);
    for (int32_t guard = 0; guard < 40 && Of(table, "gambling_temp") != 2; ++guard)
        game.Frame();
    game.Frame();
    EXPECT_EQ(Of(n.input, "v_button_left"), 1) << "walked left";
    EXPECT_EQ(Of(table, "game_start_count"), 0);
    game.Set(n.player, "x", Real(kHostX + 90));
    for (int32_t step = 1; step <= 60; ++step) {
        game.Frame();
        EXPECT_NEAR(Of(table, "window_alpha"), 0, 1e-5) << step;
        EXPECT_NE(Line(), "#s25") << step;
        EXPECT_EQ(Of(table, "game_start_anim"), step == 60 ? 1 : 0) << step;
    }
    EXPECT_EQ(Of(n.player, "x"), kHostX + 94);
    EXPECT_EQ(Of(n.vision, "sprite_anim"), 208);
    game.Frame();
    EXPECT_NEAR(Of(table, "window_alpha"), 0.1, 1e-5);
}

// The host says farewell only to a player who never reached the board.
TEST_F(GamblingBoard, LeavingAsksTheHostsFarewellOnlyWhenTheBoardWasNeverReached) {
    for (bool reached : {false, true}) {
        game.Set(host, "abayo", Real(0));
        CInstance* table = reached ? OnBoard() : Table();
        if (reached) {
            SelectionAt(table, 60, 32, 0);
            Key(kConfirm);
        }
        Ready(table);
        Key(kCancel);
        game.Frames(25);
        EXPECT_TRUE(game.InstancesOf("gambling").empty()) << reached;
        EXPECT_EQ(Of(host, "abayo"), reached ? 0 : 1) << reached;
    }
}

// A new line waits for the open window to close: the table asks it to
// close and opens its own line once it is gone.
TEST_F(GamblingBoard, ANewLineOpensOnlyAfterTheOpenWindowHasClosed) {
    CInstance* table = Table();
    Ready(table);
    EXPECT_EQ(Line(), "#ra50");
    Key(kConfirm);
    Ready(table);
    EXPECT_EQ(Of(table, "message_number"), 12);
    game.Frames(2);
    const std::vector<CInstance*> boxes = game.InstancesOf("textbox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Of(boxes[0], "out_end"), 1);
    game.Frames(3);
    EXPECT_EQ(Line(), "#ra50") << "the window stands still: no new line yet";
    B("instance_destroy", {Real(boxes[0]->id)});
    game.Frame();
    EXPECT_EQ(Line(), "#ra62");
}

} // namespace
