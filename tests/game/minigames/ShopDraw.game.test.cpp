// The shop's window drawing and its text layer as draw-call logs, in the
// shop's test room (ShopFixture.h) with the view at the room's origin, so
// the window's centre is (320, 180) in both.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ShopFixture.h"

namespace {

using namespace shoptest;
using vsl::Real;
using vsl::Text;

// Compares the shop's drawing with exact call texts, so a change of position, order, colour or
// number format shows up as a failed comparison. The fixture opens a shop and walks it to a screen
// with keys; DrawFrame then clears the call log, runs one frame and returns the drawing calls,
// which Only and Has filter by prefix or whole text. Sprite calls and text calls are checked as
// separate lists, and the indices into them rely on drawing order. State the shop reads on
// opening, such as owned weapons or the text table, has to be set before the shop is made.
constexpr const char* kGrey = "8421504";
constexpr const char* kWhite = "16777215";

class ShopDraw : public ShopTest {
protected:
    // Only the built-ins named here reach DrawFrame, so a test on another drawing call needs its
    // name added. The fixture calls this before the game loads.
    void PrepareShop() override {
        game.LogCalls({"draw_sprite_ext", "draw_sprite", "draw_set_alpha", "draw_set_halign", "draw_set_font",
                       "draw_text_transformed"});
    }
    // Answers whether the shop reached a confirmation screen, which is purchase_temp 3 or higher.
    // A refused row leaves the shop on its list, where Ready also succeeds, so the result must be
    // checked.
    bool ConfirmRow(CInstance* shop) {
        Key(kConfirm);
        Ready(shop);
        return Of(shop, "purchase_temp") >= 3;
    }
    // Line k after the marker whose index the shop keeps in txt_num0. Expected labels thus come
    // from the loaded text table and survive a rewording.
    std::string Section(CInstance* shop, int32_t k) {
        return GlobalText("txt", static_cast<int32_t>(Of(shop, "txt_num0")) + k);
    }
};

TEST_F(ShopDraw, TheTopMenuDrawsItsTabsCursorAndArrowsAndOnlyItsTwoChoices) {
    CInstance* shop = Open();
    Ready(shop);
    const std::vector<std::string> calls = DrawFrame();
    const std::vector<std::string> sprites = Only(calls, "draw_sprite_ext(");
    // Two tabs, the cursor and two arrows. The tabs are compared in full, white for the chosen one
    // and grey for the other, while the cursor and arrows are matched by prefix alone.
    ASSERT_EQ(sprites.size(), 5u);
    EXPECT_EQ(sprites[0], std::string("draw_sprite_ext(325,0,149,161,1,1,0,") + kWhite + ",0.8)");
    EXPECT_EQ(sprites[1], std::string("draw_sprite_ext(325,0,323,161,1,1,0,") + kGrey + ",0.8)");
    EXPECT_EQ(sprites[2].substr(0, 22), "draw_sprite_ext(330,0,");
    EXPECT_EQ(sprites[3].substr(0, 20), "draw_sprite_ext(260,");
    const std::vector<std::string> texts = Only(calls, "draw_text_transformed(");
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "draw_text_transformed(234,174,\"" + Section(shop, 1) + "\",0.5,0.5,0)",
                         "draw_text_transformed(406,174,\"" + Section(shop, 2) + "\",0.5,0.5,0)"}));
    const std::vector<std::string> fonts = Only(calls, "draw_set_font(");
    // Guards the iterator arithmetic below: end() - 2 is valid only with two entries or more.
    ASSERT_GE(fonts.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(fonts.end() - 2, fonts.end()),
              (std::vector<std::string>{"draw_set_font(" + std::to_string(static_cast<int>(Global("font5x"))) + ")",
                                        "draw_set_font(" + std::to_string(static_cast<int>(Global("font0x"))) + ")"}));
    // The text layer comes last in the frame and leaves font0x set, with no logged call after it.
    EXPECT_EQ(calls.back(), "draw_set_font(" + std::to_string(static_cast<int>(Global("font0x"))) + ")");
}

TEST_F(ShopDraw, AnEmptyListDrawsItsBarAndNoRowAndPricesNothing) {
    Owns({}, 0, {}, 0);
    CInstance* shop = OnList(false, 0);
    const std::vector<std::string> calls = DrawFrame();
    EXPECT_TRUE(Has(calls, std::string("draw_sprite_ext(328,0,149,98,1,1,0,") + kWhite + ",1)"));
    EXPECT_TRUE(Only(calls, "draw_sprite(").empty());
    EXPECT_EQ(Of(shop, "purchase_price"), 0);
    EXPECT_EQ(TextOf(shop, "txt_setsumei"), "");
    // Seven commas separate eight entries, so each of the eight visible rows is empty.
    EXPECT_EQ(List(game.Get(shop, "txt_array")), ",,,,,,,");
    // The gold and the price still show.
    EXPECT_TRUE(Has(calls, "draw_text_transformed(486,58,1000,0.5,0.5,0)"));
    EXPECT_TRUE(Has(calls, "draw_text_transformed(486,79,0,0.5,0.5,0)"));
}

// Rows are 15 px apart, so position 3.6 is 54 px below the centre and the row base is 234. The
// mark is drawn 78 px above the base, at 156, and the icon 74 px above, at 160.
TEST_F(ShopDraw, AConfirmationDrawsTheChosenRowAloneAtRowPosition3Point6) {
    CInstance* shop = OnList(true, 1);
    ASSERT_TRUE(ConfirmRow(shop));
    const std::vector<std::string> calls = DrawFrame();
    // Row base 180 + 54: the item's category mark and icon.
    EXPECT_EQ(Only(calls, "draw_sprite("),
              (std::vector<std::string>{"draw_sprite(331,0,130,156)", "draw_sprite(389,1,175,160)"}));
    // The quantity box 42 px lower, its two arrows, and the panel above.
    EXPECT_TRUE(Has(calls, std::string("draw_sprite_ext(284,0,149,119,1,1,0,") + kGrey + ",0.8)"));
    EXPECT_TRUE(Has(calls, std::string("draw_sprite_ext(329,0,149,140,1,1,0,") + kGrey + ",0.8)"));
    EXPECT_EQ(TextOf(shop, "txt_array", 1), GlobalText("txt", static_cast<int32_t>(Of(shop, "txt_num1")) + 3));
    // The rows not chosen are blanked rather than skipped, which keeps the number of text calls
    // constant and the indices below valid.
    EXPECT_EQ(TextOf(shop, "txt_array", 0), "");
    // The text layer: yes and no, every row at y 154, the quantity, the gold
    // and the price 42 px lower.
    const std::vector<std::string> texts = Only(calls, "draw_text_transformed(");
    // Two answers, then eight rows of three texts each, then the quantity, labels, gold and price.
    // The second row therefore starts at 2 + 3, and the first text after the rows is 26.
    ASSERT_GE(texts.size(), 2u + 24u + 5u);
    EXPECT_EQ(texts[0], "draw_text_transformed(234,196,\"" + Section(shop, 1) + "\",0.5,0.5,0)");
    EXPECT_EQ(texts[1], "draw_text_transformed(406,196,\"" + Section(shop, 3) + "\",0.5,0.5,0)");
    EXPECT_EQ(texts[2 + 3], "draw_text_transformed(187,154,\"" + TextOf(shop, "txt_array", 1) + "\",0.5,0.5,0)");
    EXPECT_EQ(texts[26], "draw_text_transformed(156,121,\"" + TextOf(shop, "txt_cosuu") + "\",0.5,0.5,0)");
    EXPECT_EQ(texts[29], "draw_text_transformed(486,100,1000,0.5,0.5,0)");
    EXPECT_EQ(texts[30], "draw_text_transformed(486,121,150,0.5,0.5,0)");
}

TEST_F(ShopDraw, ASaleConfirmationAnswersWithSellAndNoAndShowsNoQuantity) {
    Owns({"=sword00", "=sword01"}, 0, {"=bow00"}, 0);
    CInstance* shop = OnList(false, 1);
    ASSERT_TRUE(ConfirmRow(shop));
    const std::vector<std::string> texts = Only(DrawFrame(), "draw_text_transformed(");
    // One text fewer than when buying, since no quantity is drawn. What follows the rows moves up
    // by one, so the price is at 29 and not 30.
    ASSERT_EQ(texts.size(), 2u + 24u + 4u);
    EXPECT_EQ(texts[0], "draw_text_transformed(234,196,\"" + Section(shop, 2) + "\",0.5,0.5,0)");
    EXPECT_EQ(texts[1], "draw_text_transformed(406,196,\"" + Section(shop, 3) + "\",0.5,0.5,0)");
    EXPECT_EQ(texts[26], "draw_text_transformed(356,121,\"" + Section(shop, 7) + "\",0.5,0.5,0)");
    // Sword 1 costs 110, and a quarter of that is 27.5, paid as 27.
    EXPECT_EQ(texts[29], "draw_text_transformed(486,121,27,0.5,0.5,0)");
}

// A marker at the text's end: the lines it announces and the text lacks are
// empty; without the marker the labels are read from the text's first lines.
TEST_F(ShopDraw, LinesAMarkerAnnouncesButTheTextLacksAreEmpty) {
    const ScriptValue table = game.GetGlobal("txt");
    const int32_t length = game::ArrayLength(table);
    int32_t at = 0;
    while (at < length && GlobalText("txt", at) != "+purchase00")
        ++at;
    ASSERT_LT(at, length);
    game.SetGlobal("txt", Text("-"), at);
    CInstance* plain = Open();
    // No frame runs between Open and these reads, so the labels are looked up while the shop is
    // being created. With -1 as the marker's index, the fourth line after it is text 3 and the
    // fifth is text 4.
    EXPECT_EQ(Of(plain, "txt_num0"), -1);
    EXPECT_EQ(TextOf(plain, "txt_rensya"), GlobalText("txt", 3));
    EXPECT_EQ(TextOf(plain, "txt_kougeki"), GlobalText("txt", 4));
    B("instance_destroy", {Real(plain->id)});
    // Two lines are left after the marker at length - 3. The quantity and attack labels lie beyond
    // them, so only the count " x1" remains of the quantity text.
    game.SetGlobal("txt", Text("+purchase00"), length - 3);
    CInstance* shop = OnList(true, 0);
    EXPECT_EQ(Of(shop, "txt_num0"), length - 3);
    ASSERT_TRUE(ConfirmRow(shop));
    EXPECT_EQ(TextOf(shop, "txt_cosuu"), " x1");
    EXPECT_EQ(TextOf(shop, "txt_kougeki"), "");
}

// Category marks go on the first visible row of each kind; the restoring
// consumable is full from one piece on, the others from ten.
TEST_F(ShopDraw, CategoryAndFullMarksFollowTheVisibleRowsAndTheCounts) {
    // Slots 130 to 132 hold the counts of the first three rows. Nine pieces are not full, ten are,
    // and the third row is already full with one, which gives the full marks (frame 3) at y 117
    // and 132.
    game.SetGlobal("save_temp", Text("9"), 130);
    game.SetGlobal("save_temp", Text("10"), 131);
    game.SetGlobal("save_temp", Text("1"), 132);
    CInstance* shop = OnList(true, 0);
    std::vector<std::string> marks = Only(DrawFrame(), "draw_sprite(331,");
    EXPECT_EQ(marks, (std::vector<std::string>{"draw_sprite(331,0,130,102)", "draw_sprite(331,3,459,117)",
                                               "draw_sprite(331,3,459,132)", "draw_sprite(331,1,130,177)"}));
    EXPECT_EQ(TextOf(shop, "txt_array_kakaku", 0), "150");
    // A full row shows no price.
    EXPECT_EQ(TextOf(shop, "txt_array_kakaku", 1), "");
    Key(kUp); // the last row: the list shows rows 5 to 12
    marks = Only(DrawFrame(), "draw_sprite(331,");
    // With row 5 on top at y 102, the mark at y 162 is four rows lower, so the bows begin at row
    // 9.
    EXPECT_EQ(marks, (std::vector<std::string>{"draw_sprite(331,1,130,102)", "draw_sprite(331,2,130,162)"}));
}

TEST_F(ShopDraw, ConsumablePricesAreMultipliedByTheQuantityWeaponPricesAreNot) {
    struct Case {
        int32_t row;
        const char* price;
    };
    for (const Case& c : {Case{0, "450"}, Case{5, "130"}}) {
        SCOPED_TRACE(c.row);
        CInstance* shop = OnList(true, c.row);
        ASSERT_TRUE(ConfirmRow(shop));
        // Two presses raise the quantity from 1 to 3, so row 0 costs 3 x 150 = 450. Row 5 is sword
        // 3 and stays at 130.
        Key(kUp);
        Key(kUp);
        EXPECT_EQ(TextOf(shop, "txt_array_kakaku", c.row), c.price);
        EXPECT_EQ(Of(shop, "purchase_price"), std::stod(c.price));
        EXPECT_EQ(TextOf(shop, "txt_cosuu").empty(), c.row != 0) << "a weapon has no quantity";
        B("instance_destroy", {Real(shop->id)});
    }
}

TEST_F(ShopDraw, ASellRowPaysAQuarterOfThePriceRoundedDown) {
    ScriptValue table = game.Get(n.player, "sword_array");
    const ScriptValue price = Real(150);
    // The sword table has five values per sword, and index 3 is the price of sword 0. Its usual
    // 100 divides evenly by four; 150 gives 37.5 and so shows the rounding.
    ScriptValue_SetIndexed(&table, &price, 3);
    game.Set(n.player, "sword_array", table);
    Owns({"=sword00", "=sword01"}, 1, {"=bow00"}, 0);
    CInstance* shop = OnList(false, 0);
    game.Frame();
    EXPECT_EQ(TextOf(shop, "txt_array_kakaku", 0), "37");
    EXPECT_EQ(Of(shop, "purchase_price"), 37);
    // The bows follow the two swords in the sell list, so row 2 is bow 0: 80 / 4 = 20.
    EXPECT_EQ(TextOf(shop, "txt_array_kakaku", 2), "20");
}

TEST_F(ShopDraw, TheComparisonMarksShowEqualHigherAndLowerWithTheirDigits) {
    struct Case {
        double swSpeed, swAtk;
        std::vector<std::string> marks;
    };
    // Row 5 of the buy list, sword 3 (speed 3, attack 13), has its row base
    // at 180 + 75: marks at y 173, digits at y 177.
    const std::string white = std::string(",1,1,0,") + kWhite + ",1)";
    // The marks show the row's sword minus the equipped one. Against speed 1 and attack 20 that is
    // +2 and -7; against attack 1 it is +12, whose two digits start 6 px further left, at 429.
    // Frame 0 means higher, 1 equal and 2 lower. The order matters too: speed draws its mark
    // before the digit, attack its digits first.
    for (const Case& c :
         {Case{3, 13, {"draw_sprite_ext(289,1,414,173" + white, "draw_sprite_ext(289,1,436,173" + white}},
          Case{1, 20,
               {"draw_sprite_ext(289,0,414,173,1,1,0,10340184,1)", "draw_sprite_ext(290,2,414,177,1,1,0,10340184,1)",
                "draw_sprite_ext(290,7,435,177,1,1,0,12275078,1)", "draw_sprite_ext(289,2,435,173,1,1,0,12275078,1)"}},
          Case{3, 1,
               {"draw_sprite_ext(289,1,414,173" + white, "draw_sprite_ext(290,1,429,177,1,1,0,6015726,1)",
                "draw_sprite_ext(290,2,435,177,1,1,0,6015726,1)", "draw_sprite_ext(289,0,429,173,1,1,0,6015726,1)"}}}) {
        SCOPED_TRACE(c.swAtk);
        Equipped(c.swSpeed, c.swAtk, 0, 5);
        CInstance* shop = OnList(true, 5);
        std::vector<std::string> row;
        // Other weapon rows draw the same sprites, so the calls are narrowed to row 5 by its two y
        // values.
        for (const std::string& call : DrawFrame())
            if ((call.rfind("draw_sprite_ext(289,", 0) == 0 || call.rfind("draw_sprite_ext(290,", 0) == 0) &&
                (call.find(",173,") != std::string::npos || call.find(",177,") != std::string::npos))
                row.push_back(call);
        EXPECT_EQ(row, c.marks);
        B("instance_destroy", {Real(shop->id)});
    }
}

TEST_F(ShopDraw, AWeaponKeyTheTextTableLacksHasNoNameAndNoDescription) {
    const ScriptValue table = game.GetGlobal("txt");
    int32_t at = 0;
    while (at < game::ArrayLength(table) && GlobalText("txt", at) != "=sword03")
        ++at;
    ASSERT_LT(at, game::ArrayLength(table));
    game.SetGlobal("txt", Text("-"), at);
    CInstance* shop = OnList(true, 5);
    game.Frames(20);
    EXPECT_EQ(TextOf(shop, "txt_array", 5), "");
    EXPECT_EQ(TextOf(shop, "txt_setsumei"), "");
    EXPECT_NE(TextOf(shop, "txt_array", 6), "");
    // The price comes from the heroine's weapon table and not from the text, so it stays when the
    // name is gone.
    EXPECT_EQ(TextOf(shop, "txt_array_kakaku", 5), "130");
}

} // namespace
