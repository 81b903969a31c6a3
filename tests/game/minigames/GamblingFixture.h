// The dice table's test room: the shop's (ShopFixture.h: the enemies' room
// with the input manager running, the English texts, 1000 gold, sounds
// logged, the message window standing still) with the counter's host
// standing in it, inert, with its history of throws given by the test
// (the tests read what the table tells it). The heroine stands at the
// counter, the first explanation has been read, debug mode is off.
//
//   class MyTable : public GamblingTest {};
//   TEST_F(MyTable, Throws) {
//       CInstance* table = OnBoard();
//       Stake(table, 0, 10);
//       ThrowNow(table, {0, 1, 1});
//   }
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ShopFixture.h"

namespace gamblingtest {

using shoptest::kCancel;
using shoptest::kConfirm;
using shoptest::kDown;
using shoptest::kLeft;
using shoptest::kRight;
using shoptest::kUp;
constexpr int32_t kShift = 16;

class GamblingTest : public shoptest::ShopTest {
protected:
    void PrepareShop() override {
        game.Inert("ex_mentor02");
        PrepareTable();
    }
    // Before the load: what the test wants logged or drawn.
    virtual void PrepareTable() {}

    void SetUp() override {
        ShopTest::SetUp();
        if (HasFatalFailure()) return;
        host = Make(obj_ex_mentor02, kHostX, 200);
        History(std::vector<std::string>(23, "012"));
        for (const char* flag : {"abayo", "ozn_write", "ozn"})
            game.Set(host, flag, vsl::Real(0));
        game.Set(n.player, "x", vsl::Real(kHostX + 94));
        game.SetGlobal("save_temp", vsl::Text("1"), 229);
        game.SetGlobal("debugmode", vsl::Real(0));
        game.calls.clear();
    }

public:
    static constexpr double kHostX = 300;

    // The host's history of throws, newest first.
    void History(const std::vector<std::string>& throws) { game.Set(host, "dice_history_array", Keys(throws)); }
    // The table as the host makes it, at the host's place.
    CInstance* Table() { return Make(obj_gambling, kHostX, 200); }
    // The table open on its board, the heroine at the counter as she stands
    // after her walk, the board taking input.
    CInstance* OnBoard() {
        CInstance* table = Table();
        Ready(table);
        game.Set(table, "game_start_anim", vsl::Real(1));
        Key(kRight);
        Key(kConfirm);
        Ready(table);
        return table;
    }
    // A stake on a category, put as the stake dialog puts it.
    void Stake(CInstance* table, int32_t category, double gold) {
        game.Set(table, "bet_array", vsl::Real(gold), category);
        game.Set(table, "gold_temp", vsl::Real(Of(table, "gold_temp") - gold));
    }
    // The throw's first step on the next frame, with the faces forced (pips
    // - 1, -1 none) in debug mode (or not), straight in the throw phase with
    // its window shown.
    void ThrowNow(CInstance* table, std::array<double, 3> faces, double debug = 1) {
        game.SetGlobal("debugmode", vsl::Real(debug));
        for (int32_t d = 0; d < 3; ++d)
            game.Set(table, ("debug_dice_" + std::to_string(d)).c_str(), vsl::Real(faces[static_cast<size_t>(d)]));
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"gambling_temp", 3}, {"gambling_cate", 3}, {"gambling_count_D", 0}, {"window_off", 0},
                 {"move_on", 1}, {"window_alpha", 1}, {"cursor_alpha", 1}})
            game.Set(table, name, vsl::Real(value));
        game.Frame();
    }
    // Frames until the throw's clock reads `step` (the frames run).
    void ThrowTo(CInstance* table, double step) {
        while (Of(table, "gambling_count_D") < step)
            game.Frame();
    }
    // Sounds of the frames run by `frames`, in order.
    std::vector<double> SoundsOver(int32_t frames) {
        Sounds();
        game.Frames(frames);
        return Sounds();
    }
    std::vector<CInstance*> Buttons() { return game.InstancesOf("gambling_button_ob"); }

protected:
    CInstance* host = nullptr;
};

} // namespace gamblingtest
