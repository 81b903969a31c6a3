// The dice table's drawing and its text layer as draw-call logs
// (GamblingFixture.h, the view at the room's origin, so the window's centre
// is (320, 180)): the rules pages' marks, arrows and lettering, the stake
// chips, the history strip's totals and marks, the dice total's digits and
// the result's gold read-out with its cap.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GamblingFixture.h"

namespace {

using namespace gamblingtest;
using vsl::Real;

constexpr const char* kWhite = "16777215";

class GamblingDraw : public GamblingTest {
protected:
    void PrepareTable() override {
        game.LogCalls({"draw_sprite_ext", "draw_set_alpha", "draw_set_colour", "draw_rectangle", "draw_triangle",
                       "draw_text_transformed"});
    }
    // The argument `k` of a call's text.
    static std::string Arg(const std::string& call, size_t k) {
        size_t at = call.find('(') + 1;
        for (size_t i = 0; i < k; ++i)
            at = call.find(',', at) + 1;
        return call.substr(at, call.find_first_of(",)", at) - at);
    }
    // The table shown in a phase, its window open, the step's input on.
    CInstance* InPhase(double phase) {
        CInstance* table = Table();
        Ready(table);
        game.Set(table, "gambling_temp", Real(phase));
        game.Set(table, "gambling_cate", Real(phase));
        game.Set(table, "game_start_anim", Real(1));
        return table;
    }
};

// Page 0 marks nothing and has only the right arrow, page 6 marks the one
// category 8, page 7 the six triples with only the left arrow; the page
// number is lettered from its end at x 566, two layers a letter.
TEST_F(GamblingDraw, TheRulesPagesMarkTheirCategoriesAndShowTheirArrows) {
    const struct {
        double page;
        std::vector<std::string> marks;
        bool left, right;
        const char* number;
    } cases[] = {{0, {}, false, true, "1'8"},
                 {6, {"8"}, true, true, "7'8"},
                 {7, {"9", "10", "11", "12", "13", "14"}, true, false, "8'8"}};
    CInstance* table = InPhase(1);
    const std::string font = "0123456789abcdefghijklmnopqrstuvwxyz'-+ ";
    for (const auto& c : cases) {
        game.Set(table, "gambling_select_B", Real(c.page));
        game.Set(table, "rule_x", Real(c.page * 20 + 10));
        const std::vector<std::string> calls = DrawFrame();
        std::vector<std::string> marks;
        for (const std::string& m : Only(calls, "draw_sprite_ext(338,"))
            marks.push_back(Arg(m, 1));
        EXPECT_EQ(marks, c.marks) << c.page;
        const std::vector<std::string> arrows = Only(calls, "draw_sprite_ext(260,");
        ASSERT_EQ(arrows.size(), (c.left ? 1u : 0u) + (c.right ? 1u : 0u)) << c.page;
        if (c.left) {
            EXPECT_EQ(Arg(arrows.front(), 2) + " " + Arg(arrows.front(), 4), "66 1");
        }
        if (c.right) {
            EXPECT_EQ(Arg(arrows.back(), 2) + " " + Arg(arrows.back(), 4), "574 -1");
        }
        EXPECT_EQ(Only(calls, "draw_triangle(").size(), arrows.size()) << "one ripple an arrow";
        const std::vector<std::string> letters = Only(calls, "draw_sprite_ext(351,");
        ASSERT_EQ(letters.size(), 2u * (3 + 11)) << "the page number and the title";
        const std::string number = c.number;
        for (size_t n = 0; n < 3; ++n) {
            const double k = static_cast<double>(font.find(number[2 - n]));
            EXPECT_EQ(Arg(letters[2 * n], 1), std::to_string(static_cast<int>(k) + 40)) << c.page;
            EXPECT_EQ(Arg(letters[2 * n + 1], 1), std::to_string(static_cast<int>(k))) << c.page;
            EXPECT_EQ(Arg(letters[2 * n], 2), std::to_string(566 - 10 * static_cast<int>(n)));
            EXPECT_EQ(Arg(letters[2 * n + 1], 7), "5406615") << "the tint layer";
        }
        EXPECT_EQ(Arg(letters[6], 2), "265") << "the title from cx - 55";
    }
}

// Each stake sits on its button's centre as a chip with a dark plate 4
// pixels a digit wide and its digits 4 pixels apart.
TEST_F(GamblingDraw, ChipsCarryTheirStakesOnPlatesSizedToTheDigits) {
    CInstance* table = OnBoard();
    game.Set(table, "bet_array", Real(10), 0);
    game.Set(table, "bet_array", Real(250), 8);
    game.Set(table, "bet_array", Real(1000), 49);
    const std::vector<std::string> calls = DrawFrame();
    const std::vector<std::string> plates = Only(calls, "draw_rectangle(");
    EXPECT_EQ(plates, (std::vector<std::string>{"draw_rectangle(-1,-1,641,361,0)", "draw_rectangle(100,130,108,136,0)",
                                                "draw_rectangle(314,130,326,136,0)",
                                                "draw_rectangle(512,242,528,248,0)"}));
    std::vector<std::string> digits;
    for (const std::string& d : Only(calls, "draw_sprite_ext(236,"))
        digits.push_back(Arg(d, 1) + "@" + Arg(d, 2) + "," + Arg(d, 3));
    EXPECT_EQ(digits, (std::vector<std::string>{"1@100,131", "0@104,131", "2@314,131", "5@318,131", "0@322,131",
                                                "1@512,243", "0@516,243", "0@520,243", "0@524,243"}));
    EXPECT_TRUE(Has(calls, "draw_set_colour(6513507)")) << "the plate's grey";
    EXPECT_EQ(Only(calls, "draw_sprite_ext(342,").size(), 6u) << "a shadow and a chip each";
}

// The history strip: the total in one digit up to 9, else a 1 and its
// units; a blue mark upside down up to 10, a red one from 11; only the
// newest 23 of 24 throws.
TEST_F(GamblingDraw, TheHistoryStripShowsTotalsAndHighLowMarksOfTheNewest23) {
    std::vector<std::string> throws = {"000", "034", "035", "555"};
    throws.resize(24, "012");
    History(throws);
    CInstance* table = OnBoard();
    game.Set(table, "history_wake", Real(200));
    const std::vector<std::string> calls = DrawFrame();
    EXPECT_EQ(Only(calls, "draw_sprite_ext(345,").size(), 23u);
    const std::vector<std::string> totals = Only(calls, "draw_sprite_ext(245,");
    std::vector<std::string> first;
    for (size_t i = 0; i < 7; ++i)
        first.push_back(Arg(totals[i], 1) + "@" + Arg(totals[i], 2) + "," + Arg(totals[i], 3));
    EXPECT_EQ(first, (std::vector<std::string>{"6@88,23", "3@111,23", "4@105,23", "4@132,23", "4@126,23",
                                               "11@153,23", "4@147,23"}));
    const std::vector<std::string> marks = Only(calls, "draw_sprite_ext(347,");
    const std::string blue = "11760447", red = "4147123";
    const std::string want[4][3] = {{"90", "-1", blue}, {"111", "-1", blue}, {"132", "1", red}, {"153", "1", red}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Arg(marks[i], 2) + " " + Arg(marks[i], 5) + " " + Arg(marks[i], 7),
                  want[i][0] + " " + want[i][1] + " " + want[i][2])
            << i;
}

// The total under the dice: one digit for 3 to 9 at the centre, two for
// 10 to 18 twelve pixels apart, each a white glyph and an orange layer.
TEST_F(GamblingDraw, TheDiceTotalTakesOneOrTwoDigits) {
    const struct {
        double total;
        std::vector<std::string> digits;
    } cases[] = {{3, {"43@320", "3@320"}},
                 {9, {"49@320", "9@320"}},
                 {10, {"41@314", "1@314", "40@326", "0@326"}},
                 {18, {"41@314", "1@314", "48@326", "8@326"}}};
    CInstance* table = InPhase(3);
    for (const auto& c : cases) {
        game.Set(table, "gambling_count_D", Real(200));
        game.Set(table, "result_alpha", Real(0));
        game.Set(table, "vision_dice_scale", Real(1));
        game.Set(table, "dice_total", Real(c.total));
        std::vector<std::string> digits;
        for (const std::string& d : Only(DrawFrame(), "draw_sprite_ext(295,")) {
            digits.push_back(Arg(d, 1) + "@" + Arg(d, 2));
            EXPECT_EQ(Arg(d, 3), "166");
            EXPECT_EQ(Arg(d, 7), Arg(d, 1).size() == 2 ? kWhite : "28671") << c.total;
        }
        EXPECT_EQ(digits, c.digits) << c.total;
    }
}

// The result's gold read-out counts the net result in, rounded half to
// even, and never shows more than 9999999.
TEST_F(GamblingDraw, TheResultsGoldReadOutRoundsAndStopsAt9999999) {
    const struct {
        double gold, net, count;
        const char* shown;
    } cases[] = {{1000, 250, 0.5, "1125"},    {1000, 5, 0.5, "1002"},        {1000, 7, 0.5, "1004"},
                 {9999998, 0, 0, "9999998"}, {9999990, 100, 1, "9999999"}, {9999999, 50, 0, "9999999"}};
    CInstance* table = InPhase(3);
    for (const auto& c : cases) {
        game.SetGlobal("gold", Real(c.gold));
        game.Set(table, "gambling_count_D", Real(200));
        game.Set(table, "result_alpha", Real(1));
        game.Set(table, "sjk_alpha", Real(1));
        game.Set(table, "kakutokukingaku", Real(c.net));
        game.Set(table, "sjk_count", Real(c.count));
        const std::vector<std::string> texts = Only(DrawFrame(), "draw_text_transformed(");
        EXPECT_TRUE(Has(texts, std::string("draw_text_transformed(385,312,\"") + c.shown + "\",0.5,0.5,0)"))
            << c.gold << " " << c.net;
    }
}

} // namespace
