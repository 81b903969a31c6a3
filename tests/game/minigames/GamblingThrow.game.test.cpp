// The dice table's throw and settlement (GamblingFixture.h): the judging of
// the 50 categories, the payout with its verdict, amount and ticks, the
// host told of heavy losses and of the throw, the result closed only by a
// fresh press; the faces (forced or random, always four draws), the dice's
// landings, the total's zoom and the throw sound.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "GamblingFixture.h"

namespace {

using namespace gamblingtest;
using vsl::Real;

class GamblingThrow : public GamblingTest {
protected:
    // The verdict and amount texts keep what the table gave them (their own
    // events would turn the text into glyph codes).
    void PrepareTable() override {
        game.Inert("ui_sprite_font_ob2");
        game.Inert("ui_sprite_font_ob3");
    }
    std::map<int32_t, double> Winners(CInstance* table) {
        std::map<int32_t, double> out;
        for (int32_t i = 0; i < 50; ++i)
            if (Of(table, "result_array", i) != 0) out[i] = Of(table, "result_array", i);
        return out;
    }
    void Gone(CInstance* table) { B("instance_destroy", {Real(table->id)}); }
    // The summary's clock at r (the frames run).
    void SummaryTo(CInstance* table, double r) {
        for (int32_t guard = 0; guard < 1000 && Of(table, "result_total_count") < r; ++guard)
            game.Frame();
        ASSERT_EQ(Of(table, "result_total_count"), r);
    }
    CInstance* Newest(const char* object) {
        const std::vector<CInstance*> all = game.InstancesOf(object);
        return all.empty() ? nullptr : all.back();
    }
};

TEST_F(GamblingThrow, EachThrowWinsTheCategoriesOfItsFacesWithTheirFactors) {
    struct Case {
        std::array<double, 3> faces;
        std::map<int32_t, double> winners;
        std::vector<double> counts; // pips 1 to 6
        double total;
    } cases[] = {
        {{0, 1, 1}, {{0, 1}, {3, 10}, {16, 30}, {29, 6}, {44, 1}, {45, 2}}, {1, 2, 0, 0, 0, 0}, 5},
        {{5, 5, 5}, {{7, 10}, {8, 30}, {14, 180}, {49, 3}}, {0, 0, 0, 0, 0, 3}, 18},
        {{0, 0, 0}, {{2, 10}, {8, 30}, {9, 180}, {44, 3}}, {3, 0, 0, 0, 0, 0}, 3},
        {{2, 2, 5}, {{1, 1}, {4, 10}, {23, 6}, {40, 6}, {46, 2}, {49, 1}}, {0, 0, 2, 0, 0, 1}, 12},
    };
    for (const Case& c : cases) {
        CInstance* table = Table();
        ThrowNow(table, c.faces);
        EXPECT_EQ(Winners(table), c.winners) << c.total;
        EXPECT_EQ(Of(table, "atari_count"), static_cast<double>(c.winners.size())) << c.total;
        for (int32_t pips = 1; pips <= 6; ++pips)
            EXPECT_EQ(Of(table, ("dice_" + std::to_string(pips)).c_str()), c.counts[static_cast<size_t>(pips - 1)])
                << c.total << " pips " << pips;
        EXPECT_EQ(Of(table, "dice_total"), c.total);
        Gone(table);
    }
}

// Pips 1, 2, 2: six reveals, one every 5 steps from step 110 in category
// order, each with the sound of a category nobody staked.
TEST_F(GamblingThrow, TheWinnersAreRevealedInCategoryOrderOverSteps110To139) {
    CInstance* table = Table();
    ThrowNow(table, {0, 1, 1});
    ThrowTo(table, 109);
    EXPECT_NEAR(Of(table, "result_alpha"), 1, 1e-5);
    std::vector<std::pair<double, double>> reveals;
    Sounds();
    for (double step = 110; step <= 141; ++step) {
        game.Frame();
        for (double s : Sounds())
            reveals.push_back({step, s});
    }
    const std::vector<std::pair<double, double>> want = {{114, 225}, {119, 225}, {124, 225},
                                                         {129, 225}, {134, 225}, {139, 225}};
    EXPECT_EQ(reveals, want);
    EXPECT_EQ(List(game.Get(table, "result_array2")), "0,3,16,29,44,45");
    EXPECT_EQ(Of(table, "result_total_count"), 2) << "the summary counts from step 140";
}

// 10 on small and 20 on big with pips 1, 2, 2: small wins 10, big loses
// 20. A staked category won, so the verdict is the winner's, while the
// amount is the loss, in the loss colour, counted with the loss ticks.
TEST_F(GamblingThrow, AWinOnOneStakeAndALargerLossGiveTheWinnersVerdictAndALoss) {
    CInstance* table = Table();
    Stake(table, 0, 10);
    Stake(table, 1, 20);
    ThrowNow(table, {0, 1, 1});
    EXPECT_EQ(Of(table, "kakutokukingaku"), -10);
    SummaryTo(table, 59);
    EXPECT_EQ(Of(table, "result_total"), 1);
    game.Frame();
    CInstance* verdict = Newest("ui_sprite_font_ob2");
    ASSERT_NE(verdict, nullptr);
    EXPECT_EQ(TextOf(verdict, "display_text"), "you're the winner");
    EXPECT_EQ(Of(verdict, "color"), 255 + 219 * 256);
    EXPECT_EQ(SoundsOver(10), std::vector<double>{227}) << "r 61 to 70";
    SummaryTo(table, 179);
    game.Frame();
    CInstance* amount = Newest("ui_sprite_font_ob3");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(TextOf(amount, "display_text"), "-10");
    EXPECT_EQ(Of(amount, "color"), 179 * 256 + 227 * 65536);
    EXPECT_EQ(Of(amount, "wake_count"), 30);
    SummaryTo(table, 285);
    EXPECT_EQ(SoundsOver(25), std::vector<double>(5, 224)) << "ticks at r 290, 294 ... 306";
    EXPECT_NEAR(Of(table, "sjk_count"), 1, 1e-5);
    EXPECT_EQ(Global("gold"), 1000) << "nothing booked yet";
}

// A gain and a loss of the same size: +0 in the gain colour, rising, and
// a count without ticks; the close by cancel books nothing and returns to
// the board.
TEST_F(GamblingThrow, AnEvenThrowShowsPlusZeroCountsSilentlyAndCancelClosesIt) {
    CInstance* table = Table();
    Stake(table, 44, 10);
    Stake(table, 1, 10);
    ThrowNow(table, {0, 1, 1});
    EXPECT_EQ(Of(table, "kakutokukingaku"), 0);
    SummaryTo(table, 180);
    CInstance* amount = Newest("ui_sprite_font_ob3");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(TextOf(amount, "display_text"), "+0");
    EXPECT_EQ(Of(amount, "color"), 255 + 219 * 256);
    EXPECT_EQ(Of(amount, "up_mode"), 1);
    SummaryTo(table, 285);
    EXPECT_TRUE(SoundsOver(40).empty());
    SummaryTo(table, 330);
    Key(kCancel);
    EXPECT_EQ(Of(table, "gambling_cate"), 2);
    EXPECT_EQ(Of(table, "window_off"), 1);
    EXPECT_EQ(Of(table, "bet_reset"), 0);
    EXPECT_EQ(Global("gold"), 1000);
}

TEST_F(GamblingThrow, AWinningStakeEarnsItsFactor) {
    CInstance* table = Table();
    Stake(table, 49, 100);
    ThrowNow(table, {5, 5, 5});
    EXPECT_EQ(Of(table, "kakutokukingaku"), 300);
}

// A heavy loss is one of more than 1000 and of more than half the gold
// held before the throw.
TEST_F(GamblingThrow, OnlyAHeavyLossTellsTheHostToStartItsRecord) {
    const struct {
        double gold, lost;
        bool told;
    } cases[] = {{3000, 1600, true}, {4000, 1600, false}, {1500, 1000, false}, {2000, 1010, true}};
    for (const auto& c : cases) {
        game.SetGlobal("gold", Real(c.gold));
        game.Set(host, "ozn_write", Real(0));
        game.Set(host, "ozn", Real(0));
        CInstance* table = Table();
        Stake(table, 1, c.lost); // big loses on pips 1, 2, 2
        ThrowNow(table, {0, 1, 1});
        EXPECT_EQ(Of(table, "kakutokukingaku"), -c.lost);
        EXPECT_EQ(Of(host, "ozn_write"), c.told ? 1 : 0) << c.gold << " " << c.lost;
        EXPECT_EQ(Of(host, "ozn"), c.told ? 1 : 0) << c.gold << " " << c.lost;
        Gone(table);
    }
}

// The throw joins the host's history at its head; a full history of 24
// drops its oldest.
TEST_F(GamblingThrow, TheThrowJoinsTheHistoryWhichKeepsTwentyFour) {
    for (size_t length : {23u, 24u}) {
        std::vector<std::string> throws;
        for (size_t i = 0; i < length; ++i)
            throws.push_back(std::to_string(100 + i));
        History(throws);
        CInstance* table = Table();
        ThrowNow(table, {5, 0, 3});
        const ScriptValue history = game.Get(host, "dice_history_array");
        ASSERT_EQ(game::ArrayLength(history), 24) << length;
        EXPECT_EQ(TextOf(host, "dice_history_array", 0), "503");
        EXPECT_EQ(TextOf(host, "dice_history_array", 1), "100");
        EXPECT_EQ(TextOf(host, "dice_history_array", 23), "122") << "the 23rd of old, the 24th dropped";
        Gone(table);
    }
}

// The result closes on a fresh confirm from r 330 on: a press held from
// before does not close it; the gold is booked in the step that closes.
TEST_F(GamblingThrow, TheGoldIsBookedByAFreshPressFromR330) {
    CInstance* table = Table();
    Stake(table, 0, 10);
    Stake(table, 1, 20);
    ThrowNow(table, {0, 1, 1});
    SummaryTo(table, 320);
    game.HoldKey(kConfirm, game.FrameCount(), game.FrameCount() + 20);
    game.Frames(21);
    EXPECT_EQ(Of(table, "result_total_count"), 341);
    EXPECT_EQ(Of(table, "window_off"), 0);
    EXPECT_EQ(Global("gold"), 1000);
    game.Frame();
    Sounds();
    game.PressKey(kConfirm);
    game.Frame();
    EXPECT_EQ(Global("gold"), 990);
    EXPECT_EQ(Of(table, "sjk_count"), 0);
    EXPECT_EQ(Of(table, "gambling_cate"), 2);
    EXPECT_EQ(Of(table, "window_off"), 1);
    EXPECT_EQ(Of(table, "gambling_select_C"), 0);
    EXPECT_EQ(Of(table, "gambling_select_C_x"), 104);
    EXPECT_EQ(Of(table, "gambling_select_C_y"), 32);
    EXPECT_EQ(Sounds(), std::vector<double>{102});
    // Back on the board (after the walk-up's 60 steps): no stakes, the new
    // gold beside it.
    Ready(table, 120);
    EXPECT_EQ(Of(table, "gambling_temp"), 2);
    EXPECT_EQ(Of(table, "gold_temp"), 990);
    EXPECT_EQ(Of(table, "bet_array", 0), 0);
    EXPECT_EQ(Of(table, "kakutokukingaku"), 0);
}

// The faces take four draws however they are chosen: forced faces (all
// three, in debug mode) replace the drawn ones afterwards; two forced
// faces, or forced faces out of debug mode, leave the drawn ones.
TEST_F(GamblingThrow, FacesAreDrawnFourTimesAndForcedOnlyAllThreeInDebugMode) {
    const auto thrown = [&](std::array<double, 3> forced, double debug, double& next) {
        CInstance* table = Table();
        B("random_set_seed", {Real(77)});
        ThrowNow(table, forced, debug);
        std::array<double, 3> faces{};
        for (int32_t d = 0; d < 3; ++d)
            faces[static_cast<size_t>(d)] = Of(table, ("vision_dice_" + std::to_string(d)).c_str());
        next = Num(B("random", {Real(1)}));
        Gone(table);
        return faces;
    };
    double afterRandom = 0, after = 0;
    const std::array<double, 3> drawn = thrown({-1, -1, -1}, 1, afterRandom);
    EXPECT_EQ(thrown({4, 4, 4}, 1, after), (std::array<double, 3>{4, 4, 4}));
    EXPECT_EQ(after, afterRandom) << "the same draws as a random throw";
    EXPECT_EQ(thrown({4, 4, -1}, 1, after), drawn) << "two forced faces";
    EXPECT_EQ(thrown({4, 4, 4}, 0, after), drawn) << "out of debug mode";
    B("random_set_seed", {Real(77)});
    for (int32_t k = 0; k < 4; ++k)
        B("random_range", {Real(0), Real(1)});
    EXPECT_EQ(Num(B("random", {Real(1)})), afterRandom) << "exactly four draws";
}

// Die 0 (from 60 pixels up) lands on steps 33 and 56 still tumbling and
// stops at its landing on step 66; the total has zoomed in from step 84;
// the throw sound plays once, on step 22.
TEST_F(GamblingThrow, TheDiceLandOnTheirStepsTheTotalZoomsAndTheSoundPlaysOnce) {
    CInstance* table = Table();
    Stake(table, 0, 10);
    ThrowNow(table, {0, 1, 1});
    std::vector<double> landings, sounds;
    Sounds();
    for (double step = 2; step <= 90; ++step) {
        const bool tumbling = Of(table, "dice_rot_end_0") == 0;
        game.Frame();
        ASSERT_EQ(Of(table, "gambling_count_D"), step);
        if (tumbling && step >= 11 && Of(table, "dice_zpos_0") == 0 && Of(table, "dice_gravity_0") < 0)
            landings.push_back(step);
        if (step == 65) {
            EXPECT_EQ(Of(table, "dice_rot_end_0"), 0);
        }
        if (step == 66) {
            EXPECT_EQ(Of(table, "dice_rot_end_0"), 1);
        }
        if (step == 83) {
            EXPECT_LT(Of(table, "vision_dice_scale"), 1 - 1e-5);
        }
        if (step >= 84) {
            EXPECT_NEAR(Of(table, "vision_dice_scale"), 1, 1e-5) << step;
        }
        for (double s : Sounds())
            if (s == 229) sounds.push_back(step);
    }
    EXPECT_EQ(landings, (std::vector<double>{33, 56, 66})) << "its landings while it tumbles";
    EXPECT_EQ(sounds, std::vector<double>{22});
}

} // namespace
