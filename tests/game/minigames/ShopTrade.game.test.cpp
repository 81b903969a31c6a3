// The shop's stock and its purchases, sales and refusals, keyed through the
// input manager in the shop's test room (ShopFixture.h).
#include <string>
#include <vector>

#include "ShopFixture.h"

namespace {

using namespace shoptest;
using vsl::Real;
using vsl::Text;

// The helpers split a trade into its key presses: ConfirmRow tries the highlighted row, Yes
// accepts an open confirmation, and RefusalLine reads the text that follows a refused row. Globals
// such as gold and the counts in save_temp carry over between the cases of one test, so a looping
// test sets what its case depends on before it opens a shop, and destroys that shop at the end of
// the case.
class ShopTrade : public ShopTest {
protected:
    // Confirm on the list; when the confirmation opens, wait for it.
    bool ConfirmRow(CInstance* shop) {
        Key(kConfirm);
        // A refused row starts no screen change, so window_off is not 1 after the key and the
        // helper returns at once. Waiting with Ready here would use up steps that RefusalLine
        // counts on.
        if (Of(shop, "window_off") != 1) return false;
        Ready(shop);
        // An accepted row must end on a confirmation screen, which shows as a purchase_temp of 3
        // or more; the buy list itself is 1.
        return Of(shop, "purchase_temp") >= 3;
    }
    // "Yes" on an open confirmation.
    void Yes(CInstance* shop) {
        // Left puts the cursor on "Yes" first, since confirm acts on the choice the cursor is on.
        // The wait afterwards lets a test press the next key on the list straight away.
        Key(kLeft);
        Key(kConfirm);
        Ready(shop);
    }
    // The refusal's line opens two steps after it.
    std::string RefusalLine() {
        game.Frames(2);
        return Line();
    }
};

// The keepers met are one text of ten digits in save_temp slot 217, and the position of a 1
// matters, not just how many there are. A 1 in the first place alone leaves the 13 basic entries,
// "11" gives 19, "1011" gives 21 and "1111" gives 23, while a fifth 1 brings the stock back to 13.
TEST_F(ShopTrade, TheStockFollowsTheKeepersMet) {
    struct Case {
        const char* visits;
        int32_t entries;
        const char* last;
    };
    for (const Case& c : {Case{"0000000000", 13, "=bow05"}, Case{"1000000000", 13, "=bow05"},
                          Case{"1100000000", 19, "=bow10"}, Case{"1011000000", 21, "=bow14"},
                          Case{"1111000000", 23, "=bow15"}, Case{"1111100000", 13, "=bow05"}}) {
        SCOPED_TRACE(c.visits);
        game.SetGlobal("save_temp", Text(c.visits), 217);
        CInstance* shop = Open();
        const ScriptValue stock = game.Get(shop, "buy_array");
        EXPECT_EQ(game::ArrayLength(stock), c.entries);
        EXPECT_EQ(TextOf(shop, "buy_array", c.entries - 1), c.last);
        // Five names of 7 characters and the four commas between them make 39 characters, so this
        // compares exactly the consumables in rows 0 to 4.
        EXPECT_EQ(List(stock).substr(0, 39), "=item00,=item01,=item02,=item03,=item04");
        // With 19 entries this pair ends the list; in the longer stocks it stands further up. The
        // 13-entry stock must not contain it.
        EXPECT_EQ(List(stock).find("=bow11,=bow10") != std::string::npos, c.entries >= 19);
        // The price array covers just the five consumables, although the stock is longer. A
        // weapon's price does not come from here: row 5 costs 130.
        EXPECT_EQ(List(game.Get(shop, "price_array")), "150,150,250,200,100");
        B("instance_destroy", {Real(shop->id)});
    }
}

// Equipped positions are kept per weapon kind, but the shop marks rows of the joined list. The
// sword's row is its own position, and the bow's row is the number of swords plus its position: 3
// swords and bow position 1 give row 4.
TEST_F(ShopTrade, TheSellListIsTheOwnedSwordsThenBowsWithTheEquippedPositions) {
    struct Case {
        std::vector<std::string> swords;
        double equipB;
        std::vector<std::string> bows;
        double equipC;
        const char* list;
        double soubi00, soubi01;
    };
    for (const Case& c : {Case{{"=sword03"}, 0, {"=bow02"}, 0, "=sword03,=bow02", 0, 1},
                          Case{{"=sword00", "=sword03", "=sword08"}, 2, {"=bow00", "=bow04"}, 1,
                               "=sword00,=sword03,=sword08,=bow00,=bow04", 2, 4}}) {
        SCOPED_TRACE(c.list);
        Owns(c.swords, c.equipB, c.bows, c.equipC);
        CInstance* shop = Open();
        EXPECT_EQ(List(game.Get(shop, "sell_array")), c.list);
        EXPECT_EQ(Of(shop, "soubi_item00"), c.soubi00);
        EXPECT_EQ(Of(shop, "soubi_item01"), c.soubi01);
        B("instance_destroy", {Real(shop->id)});
    }
}

TEST_F(ShopTrade, GoldEqualToThePriceBuysOneLessIsRefused) {
    struct Case {
        double gold;
        bool opens;
    };
    for (const Case& c : {Case{150, true}, Case{149, false}}) {
        SCOPED_TRACE(c.gold);
        // Row 0 costs 150. The first case leaves one piece in slot 130, which is far from the
        // limit of ten, so the refusal in the second case can come from the gold alone.
        game.SetGlobal("gold", Real(c.gold));
        CInstance* shop = OnList(true, 0);
        // Reading the sounds here drops those made while opening the shop and reaching the row, so
        // that the later read holds the refusal's sound and nothing else.
        Sounds();
        EXPECT_EQ(ConfirmRow(shop), c.opens);
        if (c.opens) {
            Yes(shop);
            EXPECT_EQ(Global("gold"), 0);
            EXPECT_EQ(GlobalText("save_temp", 130), "1");
        } else {
            EXPECT_EQ(Sounds(), std::vector<double>{45});
            // Message 4 with "#ra54" is the refusal for too little gold. A row at its limit
            // answers "#ra52" and an equipped weapon "#ra51".
            EXPECT_EQ(Of(shop, "message_number"), 4);
            EXPECT_EQ(RefusalLine(), "#ra54");
            EXPECT_EQ(Global("gold"), 149);
        }
        B("instance_destroy", {Real(shop->id)});
    }
}

// A row's count is kept as text in save_temp slot 130 + row. Row 1 counts pieces, so "9" still
// opens and "10" does not. Row 2 holds a reserve instead: a purchase sets it to "150", which
// blocks another, while "100" can be bought again.
TEST_F(ShopTrade, AConsumableStopsAtTenPiecesTheRestoringOneAtItsFirstPurchase) {
    struct Case {
        int32_t row;
        const char* count;
        bool opens;
    };
    for (const Case& c : {Case{1, "9", true}, Case{1, "10", false}, Case{2, "100", true}, Case{2, "150", false}}) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.count);
        game.SetGlobal("save_temp", Text(c.count), 130 + c.row);
        CInstance* shop = OnList(true, c.row);
        EXPECT_EQ(ConfirmRow(shop), c.opens);
        if (c.opens) {
            // Nine pieces leave room for one: up does not raise the quantity.
            Key(kUp);
            EXPECT_EQ(Of(shop, "purchase_select_E"), 1);
        } else {
            EXPECT_EQ(RefusalLine(), "#ra52");
        }
        B("instance_destroy", {Real(shop->id)});
    }
}

// Row 2 costs 250, which leaves 750 of the 1000 gold. Its slot jumps to "150" rather than "1", and
// skill_total stays 0, unlike with the consumable in row 0.
TEST_F(ShopTrade, TheRestoringConsumableFillsTheHealthOnceAndIsThenRefused) {
    CInstance* shop = OnList(true, 2);
    ASSERT_TRUE(ConfirmRow(shop));
    Yes(shop);
    EXPECT_EQ(GlobalText("save_temp", 132), "150");
    EXPECT_EQ(Global("hp"), 120);
    EXPECT_EQ(Global("gold"), 750);
    EXPECT_EQ(Global("skill_total"), 0);
    // The shop is back on the buy list with the same row highlighted, so the next ConfirmRow tries
    // the same consumable again and meets the limit.
    EXPECT_EQ(Of(shop, "purchase_temp"), 1);
    EXPECT_FALSE(ConfirmRow(shop));
    EXPECT_EQ(RefusalLine(), "#ra52");
}

TEST_F(ShopTrade, ThreePiecesOfANewConsumableCountThreeAndAddItsSkillOnce) {
    CInstance* shop = OnList(true, 0);
    ASSERT_TRUE(ConfirmRow(shop));
    // The quantity starts at 1, so two presses make 3, at 3 x 150 = 450 gold.
    Key(kUp);
    Key(kUp);
    EXPECT_EQ(TextOf(shop, "txt_cosuu").substr(TextOf(shop, "txt_cosuu").size() - 3), " x3");
    Yes(shop);
    EXPECT_EQ(GlobalText("save_temp", 130), "3");
    // The skill is added once for the purchase and not once for each piece; three additions would
    // leave skill_total at 3.
    EXPECT_EQ(Global("skill_total"), 1);
    EXPECT_EQ(Global("skill", 0), 10);
    EXPECT_EQ(Global("gold"), 1000 - 450);
}

// A quantity press in the step of the confirm buys the new quantity at its
// own price, not at the price drawn for the old one.
TEST_F(ShopTrade, AQuantityPressTogetherWithConfirmIsChargedForWhatItBuys) {
    struct Case {
        int32_t key;
        const char* count;
        double gold;
    };
    for (const Case& c : {Case{kUp, "3", 1000 - 450}, Case{kDown, "1", 1000 - 150}}) {
        SCOPED_TRACE(c.count);
        // The purchase in the case before has spent gold and written a count to slot 130, so both
        // are put back before the shop opens.
        game.SetGlobal("gold", Real(1000));
        game.SetGlobal("save_temp", Text("#"), 130);
        CInstance* shop = OnList(true, 0);
        ASSERT_TRUE(ConfirmRow(shop));
        // Up makes the quantity 2 and the price 300, and left moves to "Yes", so that the quantity
        // key and the confirm can then fall in one step. Up with confirm must buy 3 for 450, and
        // down with confirm 1 for 150.
        Key(kUp);
        Key(kLeft);
        EXPECT_EQ(Of(shop, "purchase_price"), 300);
        Together({c.key, kConfirm});
        EXPECT_EQ(GlobalText("save_temp", 130), c.count);
        EXPECT_EQ(Global("gold"), c.gold);
        Ready(shop);
        B("instance_destroy", {Real(shop->id)});
    }
    // The gold test at the confirmation uses that price too.
    game.SetGlobal("gold", Real(300));
    game.SetGlobal("save_temp", Text("#"), 130);
    CInstance* shop = OnList(true, 0);
    ASSERT_TRUE(ConfirmRow(shop));
    Key(kUp);
    Key(kLeft);
    // The 300 gold would pay for the two pieces shown, but the up press in the same step makes
    // them three at 450. The purchase is refused with the message for too little gold, and neither
    // the gold nor the slot changes.
    Together({kUp, kConfirm});
    EXPECT_EQ(Of(shop, "message_number"), 4);
    EXPECT_EQ(GlobalText("save_temp", 130), "#");
    EXPECT_EQ(Global("gold"), 300);
}

TEST_F(ShopTrade, AWeaponBoughtJoinsItsListAndCannotBeBoughtAgain) {
    Owns({"=sword00"}, 0, {"=bow00"}, 0);
    CInstance* shop = OnList(true, 5); // "=sword03", 130 gold
    ASSERT_TRUE(ConfirmRow(shop));
    Yes(shop);
    EXPECT_EQ(List(game.GetGlobal("extra_array_B")), "=sword00,=sword03");
    EXPECT_EQ(Global("gold"), 870);
    // The sell list is rebuilt while the shop stays open. The new sword goes in before the bow, so
    // the equipped bow's row moves from 1 to 2.
    EXPECT_EQ(List(game.Get(shop, "sell_array")), "=sword00,=sword03,=bow00");
    EXPECT_EQ(Of(shop, "soubi_item01"), 2);
    EXPECT_FALSE(ConfirmRow(shop));
    EXPECT_EQ(RefusalLine(), "#ra52");
}

// Positions are indexes into the owned list, so removing an earlier entry must lower the equipped
// one. With position 2 of three swords equipped, selling row 0 gives position 1, which is still
// "=sword02"; left at 2 it would point past the end of the list.
TEST_F(ShopTrade, SellingAnEarlierSwordMovesTheEquippedPositionDown) {
    Owns({"=sword00", "=sword01", "=sword02"}, 2, {"=bow00"}, 0);
    CInstance* shop = OnList(false, 0);
    ASSERT_TRUE(ConfirmRow(shop));
    Sounds();
    Yes(shop);
    EXPECT_EQ(Sounds(), (std::vector<double>{136, 132}));
    EXPECT_EQ(List(game.GetGlobal("extra_array_B")), "=sword01,=sword02");
    EXPECT_EQ(Global("extra_equip_B"), 1);
    EXPECT_EQ(Global("gold"), 1000 + 25);
    EXPECT_EQ(List(game.Get(shop, "sell_array")), "=sword01,=sword02,=bow00");
    EXPECT_EQ(Of(shop, "soubi_item00"), 1);
    // Two swords remain, so the bow at position 0 of its own list is now row 2.
    EXPECT_EQ(Of(shop, "soubi_item01"), 2);
    // A bow: its own list and position.
    Owns({"=sword01"}, 0, {"=bow00", "=bow01"}, 1);
    // The open shop still has the sell list of the first sale. A new one is opened after Owns so
    // that its list starts from the new weapons: row 0 is the sword and row 1 the first bow.
    B("instance_destroy", {Real(shop->id)});
    shop = OnList(false, 1);
    ASSERT_TRUE(ConfirmRow(shop));
    Yes(shop);
    EXPECT_EQ(List(game.GetGlobal("extra_array_C")), "=bow01");
    EXPECT_EQ(Global("extra_equip_C"), 0);
    // The gold is not reset between the two sales, so the bow's 20 is added to the 1025 left by
    // the sword.
    EXPECT_EQ(Global("gold"), 1025 + 20);
}

TEST_F(ShopTrade, TheEquippedWeaponsAreRefused) {
    Owns({"=sword00", "=sword01"}, 1, {"=bow00"}, 0);
    // Row 1 is the sword at equipped position 1, and row 2 is the bow, at 2 swords + position 0.
    for (int32_t row : {1, 2}) {
        SCOPED_TRACE(row);
        CInstance* shop = OnList(false, row);
        Sounds();
        EXPECT_FALSE(ConfirmRow(shop));
        EXPECT_EQ(Sounds(), std::vector<double>{45});
        EXPECT_EQ(RefusalLine(), "#ra51");
        B("instance_destroy", {Real(shop->id)});
    }
}

} // namespace
