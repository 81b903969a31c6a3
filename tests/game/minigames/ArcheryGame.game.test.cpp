// One whole archery game in the stage-2 room, played through the booth's
// menu with the keys: she walks up to the booth, chooses start, and an
// arrow flies left from her every 8 steps of the play (made by the test as
// her bow would, with its flight direction) through the whole schedule;
// she confirms the results and the menu returns. The score must be the
// points the pop-ups brought, 25 for every combo step and the bonuses, and
// the rank letter the table's for it; the creation and destruction log of
// the booth's objects is kept as a baseline.
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ArcheryFixture.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "support/BaselineFile.h"

namespace {

using namespace archerytest;

constexpr int32_t kRight = 39;

class ArcheryGame : public ArcheryTest {
protected:
    void SetUp() override {
        ArcheryTest::SetUp();
        if (HasFatalFailure()) return;
        // What a flying arrow reads of the heroine who shot it.
        for (const char* v : {"atk_plus", "atk_power", "bw_extra_attri", "collision_interval", "collision_interval2",
                              "pause_ivent_count", "time_decrease", "bw_atk", "bw_speed", "attack_dir"})
            SetOf(Heroine(), v, 0);
        game.Set(Heroine(), "knife_array", game::ArrayLiteral({}));
        for (const char* v : {"atk_plus", "dice_D", "dice_E"})
            SetOf(One("gauge"), v, 0);
        game.SetGlobal("slow_speed", vsl::Real(1));
    }
    void Key(int32_t key) {
        game.PressKey(key);
        game.Frame();
    }
    // Frames until the front screen's window takes input (at most 60).
    void Ready() {
        for (int32_t i = 0; i < 60; ++i) {
            if (Of(Front(), "move_on") == 1 && Of(Front(), "window_off") == 0) return;
            game.Frame();
        }
        ADD_FAILURE() << "the menu never takes input";
    }
    void Shoot() {
        CInstance* a = Make("bounding_arrow", X(Heroine()) - 20, 3540, 110);
        SetOf(a, "set_dir", 270);
        SetOf(a, "image_angle", 180);
    }
};

TEST_F(ArcheryGame, AWholeGameScoresItsPopUpsCombosAndBonusesAndEndsInTheMenu) {
    const size_t surfaces = Surface_Ids().size();
    HeroineAt(kBoothX + 420);
    game.Frame();
    ASSERT_EQ(Of(Booth(), "ui_on"), 1);
    Ready();
    Key(kRight);
    Key(kConfirm);
    for (int32_t i = 0; i < 40 && Of(Booth(), "game_start") == 0; ++i)
        game.Frame();
    ASSERT_EQ(Of(Booth(), "game_start"), 1) << "start chosen";
    double popups = 0, comboSteps = 0, bonuses = 0;
    double lastCombo = Of(Front(), "combo_temp");
    std::set<int32_t> captions;
    std::ostringstream trace;
    const auto follow = [&] {
        for (const GameHarness::InstanceRecord& r : game.instanceLog) {
            if (r.object.rfind("arc_test_", 0) != 0 && r.object != "bounding_arrow" && r.object != "magnet_ob" &&
                r.object != "boss_brock_ob" && r.object.rfind("ui_sprite_font", 0) != 0)
                continue;
            trace << r.frame << (r.created ? " create " : " destroy ") << r.object << " " << r.x << " " << r.y
                  << "\n";
        }
        game.instanceLog.clear();
        // The bonus captions, read once each while they show.
        for (CInstance* c : game.InstancesOf("arc_test_status_ob")) {
            if (!captions.insert(c->id).second) continue;
            const std::string text = TextOf(c, "free_string");
            if (text.rfind("hit rate bonus ", 0) == 0) bonuses += std::atof(text.c_str() + 15);
            if (text == "perfect bonus +1000") bonuses += 1000;
        }
        for (CInstance* p : game.InstancesOf("arc_test_score_ob"))
            if (Of(p, "count") == 59 && !game.InstancesOf("arc_test_front_vision").empty())
                popups += Of(p, "score_temp");
        if (!game.InstancesOf("arc_test_front_vision").empty()) {
            const double c = Of(Front(), "combo_temp");
            if (c == lastCombo + 1) comboSteps += 1;
            lastCombo = c;
        }
    };
    int32_t frame = 0;
    while (Of(Booth(), "game_over") == 0 && frame < 4000) {
        if (Of(Booth(), "game_start_count") >= 120 && frame % 8 == 0) Shoot();
        follow();
        game.Frame();
        ++frame;
    }
    ASSERT_EQ(Of(Booth(), "game_over"), 1) << "the play ended";
    EXPECT_GE(Of(Booth(), "test_count"), 2850);
    while (Of(Booth(), "game_over_count") < 259) {
        follow();
        game.Frame();
    }
    follow();
    const double score = Of(Front(), "total_score");
    EXPECT_GT(Of(Front(), "target_max"), 0) << "the arrows hit";
    EXPECT_EQ(score, popups + 25 * comboSteps + bonuses)
        << popups << " from the pop-ups, " << comboSteps << " combo steps, " << bonuses << " in bonuses";
    // The rank letter the table gives for the score.
    static const double kFloors[] = {6500, 5700, 5200, 5000, 4800, 4600, 4400, 4200};
    int32_t k = 8;
    for (int32_t i = 7; i >= 0; --i)
        if (score >= kFloors[i]) k = i;
    const double glyph = std::string("0123456789abcdefghijklmnopqrstuvwxyz'-+ ").find("sabcdefgh"[k]);
    game.calls.clear();
    game.Frame();
    bool letter = false;
    for (const GameHarness::BuiltinCall& call : CallsOf("draw_sprite_ext"))
        letter = letter || (Num(call.args[0]) == 295 && Num(call.args[1]) == glyph);
    EXPECT_TRUE(letter) << "rank " << "sabcdefgh"[k] << " for " << score;
    const double hits = Of(Front(), "target_max");
    // Confirm, and the menu comes back 65 steps later.
    Key(kConfirm);
    EXPECT_EQ(Of(Booth(), "game_over_end"), 1);
    for (int32_t i = 0; i < 70; ++i) {
        follow();
        game.Frame();
    }
    follow();
    EXPECT_EQ(Of(Booth(), "ui_on"), 1);
    EXPECT_EQ(game.InstancesOf("arc_test_front_vision").size(), 1u);
    EXPECT_EQ(Surface_Ids().size(), surfaces) << "every pop-up's surface freed";
    trace << "score " << score << " hits " << hits << "\n";
    ExpectBaselineFile(StagesBaseline("../minigames/archery_game.txt"), trace.str(),
                       "frame, create or destroy, object, x, y");
}

// The results as the player sees them, drawn: the backdrop, the row
// backings with their texts, the rank and its letter, the hit board and
// the two-row strip, in a coarse picture of 16 x 12 cells.
class ArcheryResultsFrame : public ArcheryTest {
protected:
    void Prepare() override {
        ArcheryTest::Prepare();
        game.DrawPixels();
    }
};

TEST_F(ArcheryResultsFrame, TheResultsScreenKeepsItsPicture) {
    std::vector<ScriptValue> values;
    for (int32_t i = 0; i < 20; ++i)
        for (double v : {static_cast<double>(i % 27 - 13), static_cast<double>(i % 3), static_cast<double>(i % 3),
                         static_cast<double>(i % 2), static_cast<double>(10 * i - 40), 20.0 * i, 0.0, 126.0})
            values.push_back(vsl::Real(v));
    ScriptValue list = game::ArrayLiteral({});
    for (size_t i = 0; i < values.size(); ++i)
        ScriptValue_SetIndexed(&list, &values[i], static_cast<int32_t>(i));
    game.Set(Front(), "target_array", list);
    for (const auto& [name, v] : std::vector<std::pair<const char*, double>>{{"target_max", 20},
                                                                           {"bow_count", 24},
                                                                           {"not_hit_count", 4},
                                                                           {"rank_A_count", 8},
                                                                           {"rank_B_count", 7},
                                                                           {"rank_C_count", 5},
                                                                           {"double_count", 3},
                                                                           {"quadruple_count", 1},
                                                                           {"total_score", 5320},
                                                                           {"total_alpha", 1}})
        SetOf(Front(), name, v);
    Playing(2900);
    SetOf(Booth(), "game_over", 1);
    SetOf(Booth(), "game_over_count", 250);
    game.Set(One("gauge"), "gui_yspan", vsl::Real(-96));
    game.Frames(30);
    ExpectBaselineFile(StagesBaseline("../minigames/archery_results_frame.txt"), CellPicture(game.CaptureFrame()),
                       "16 x 12 pixel cells, one letter a colour");
}

} // namespace
