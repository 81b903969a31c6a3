// A whole visit to the shop, keyed through the input manager and traced
// frame by frame as a baseline (shop_visit.txt), and a coarse golden frame
// of the buy list (shop_buy_list.golden), in the shop's test room
// (ShopFixture.h).
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../enemies/EnemyPicture.h"
#include "ShopFixture.h"
#include "support/BaselineFile.h"
#include "support/ScreenPieces.h"
#include "tools/gamedata/GameDataGenerator.h"

namespace {

using namespace shoptest;
using vsl::Real;
using vsl::Text;

std::string Beside(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/minigames/" + name;
}

class ShopVisit : public ShopTest {};

// Open, buy two of the first consumable, sell the second sword, leave. Each
// key falls on the first step the shop reads input after the screen before
// (42 steps after a screen change, 21 after opening).
TEST_F(ShopVisit, BuyTwoSellASwordAndLeave) {
    Owns({"=sword00", "=sword01"}, 0, {"=bow00"}, 0);
    const std::vector<std::pair<int32_t, int32_t>> keys = {
        {22, kConfirm},  {64, kConfirm}, {106, kUp},     {108, kLeft},    {110, kConfirm}, {152, kCancel},
        {194, kRight},   {196, kConfirm}, {238, kDown},  {240, kConfirm}, {282, kLeft},    {284, kConfirm},
        {326, kCancel},  {368, kCancel}};
    const int32_t base = game.FrameCount();
    for (const auto& [step, key] : keys)
        game.HoldKey(key, base + step - 1, base + step - 1);
    CInstance* shop = Open();
    const int32_t id = shop->id;
    std::string trace;
    for (int32_t step = 1; step <= 392; ++step) {
        game.Frame();
        std::string counts;
        for (int32_t slot = 130; slot <= 134; ++slot)
            counts += (slot > 130 ? "," : "") + GlobalText("save_temp", slot);
        char line[512];
        if (game.Find(id) == nullptr) {
            std::snprintf(line, sizeof line, "%d gone gold=%g swords[%s] bows[%s] counts=%s exit=%g\n", step,
                          Global("gold"), List(game.GetGlobal("extra_array_B")).c_str(),
                          List(game.GetGlobal("extra_array_C")).c_str(), counts.c_str(), Of(keeper, "purchase_exit"));
        } else {
            std::snprintf(line, sizeof line,
                          "%d gold=%g swords[%s] bows[%s] counts=%s screen=%g next=%g off=%g move=%g window=%.1f "
                          "cursor=%.1f B=%g C=%g D=%g E=%g\n",
                          step, Global("gold"), List(game.GetGlobal("extra_array_B")).c_str(),
                          List(game.GetGlobal("extra_array_C")).c_str(), counts.c_str(), Of(shop, "purchase_temp"),
                          Of(shop, "purchase_cate"), Of(shop, "window_off"), Of(shop, "move_on"),
                          Of(shop, "window_alpha"), Of(shop, "cursor_alpha"), Of(shop, "purchase_select_B"),
                          Of(shop, "purchase_select_C"), Of(shop, "purchase_select_D"), Of(shop, "purchase_select_E"));
        }
        trace += line;
    }
    EXPECT_EQ(game.Find(id), nullptr);
    EXPECT_EQ(Of(keeper, "purchase_exit"), 1);
    EXPECT_EQ(Global("gold"), 1000 - 300 + 27);
    EXPECT_EQ(GlobalText("save_temp", 130), "2");
    EXPECT_EQ(List(game.GetGlobal("extra_array_B")), "=sword00");
    ExpectBaselineFile(Beside("shop_visit.txt"), trace,
                       "step, gold, owned lists, counts 130-134, screen state of the shop or gone and the keeper told");
}

class ShopPicture : public ShopTest {
protected:
    void PrepareShop() override {
        game.DrawPixels();
        game.LogCalls(screentest::DrawCalls());
    }
};

// The buy list with placeholder art: the panels, the highlighted row, the
// row icons and marks, the arrows, and the texts of the rows and the gold,
// none of which lies where another text is.
TEST_F(ShopPicture, TheBuyList) {
    game.SetGlobal("save_temp", Text("10"), 131);
    Owns({"=sword03"}, 0, {"=bow00"}, 0);
    OnList(true, 2);
    game.Frames(29);
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(screentest::Overlaps(screentest::PiecesOf(game)), "");
    const GameHarness::Capture frame = game.CaptureFrame();
    ASSERT_EQ(frame.width, 640);
    const std::string picture =
        EnemyCellPicture(frame, [](const uint8_t* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }, '#');
    ExpectBaselineFile(Beside("shop_buy_list.golden"), picture, "cells of 16 x 12: # white, + anything else drawn");
}

} // namespace
