// One whole archery game in the stage-2 room, played with the keys as a
// player holds them (each press 7 frames at the least): she walks left up
// to the booth, chooses start on its menu, taps the bow button again and
// again through the whole schedule (her own shots, one arrow each, flying
// left from her bow), confirms the results and the menu returns with her
// still held at the booth's edge. The score must be the points the pop-ups
// brought, 25 for every combo step and the bonuses, and the rank letter the
// table's for it; the creation and destruction log of the booth's objects
// is kept as a baseline.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../frontend/FrontRoad.h"
#include "ArcheryFixture.h"
#include "engine/Graphics/Graphics_Surface.h"
#include "support/BaselineFile.h"
#include "support/ScreenPieces.h"

namespace {

using namespace archerytest;
using fronttest::RoadKey;

constexpr int32_t kLeftKey = 37, kRightKey = 39, kBowKey = 'S';

// The game's keys, frames counted from the first frame after the booth was
// made with her standing right of it: the menu opens in frame 14, the play
// starts in 81 and ends in 3500, the results take the confirm key from 3760.
constexpr int32_t kResultsConfirm = 3780, kGameFrames = kResultsConfirm + 100;
constexpr RoadKey kArcheryKeys[] = {
    {kLeftKey, 0, 15},                               // up to the booth's edge: the menu opens
    {kRightKey, 40, 46},                             // onto start
    {kConfirm, 60, 66},                              // start
    {kBowKey, 250, 3150, 16, 7},                     // a shot every press
    {kConfirm, kResultsConfirm, kResultsConfirm + 6} // the results closed
};

class ArcheryGame : public ArcheryTest {
protected:
    bool LiveHeroine() const override { return true; }
    void SetUp() override {
        ArcheryTest::SetUp();
        if (HasFatalFailure()) return;
        // A later visit: the bow is hers, and so are her magic points.
        game.SetGlobal("extra_equip_C", vsl::Real(0));
        game.SetGlobal("mp", vsl::Real(50));
        game.SetGlobal("hp", vsl::Real(100));
        // What her Step and her arrows read of the inert status display.
        for (const char* v : {"atk_plus", "dice_D", "dice_E"})
            SetOf(One("gauge"), v, 0);
        game.SetGlobal("slow_speed", vsl::Real(1));
    }
    // The live surfaces but those of her picture's trail: every 15 steps
    // it leaves an after-image holding two for its short life.
    size_t PlaySurfaces() { return Surface_Ids().size() - 2 * game.InstancesOf("after_effect_ob").size(); }
};

TEST_F(ArcheryGame, AWholeGameScoresItsPopUpsCombosAndBonusesAndEndsInTheMenu) {
    size_t surfaces = 0;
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
    // The frames at which the menu opened, the play started and ended, and
    // the results were closed (-1: never).
    int32_t menu = -1, started = -1, over = -1, closed = -1, shots = 0;
    double score = 0, hits = 0, lastShotCount = 0, overStep = 0;
    bool letter = false;
    char rank = 0;
    const int32_t t0 = game.FrameCount();
    for (const RoadKey& k : kArcheryKeys)
        for (int32_t f = k.from; f <= k.to; f += k.every > 0 ? k.every : k.to + 1)
            game.HoldKey(k.key, t0 + f, t0 + (k.every > 0 ? std::min(f + k.length - 1, k.to) : k.to));
    for (int32_t f = 0; f < kGameFrames; ++f) {
        if (f == kResultsConfirm) {
            // The results as they stand before the confirm key.
            score = Of(Front(), "total_score");
            hits = Of(Front(), "target_max");
            // The rank letter the table gives for the score.
            static const double kFloors[] = {6500, 5700, 5200, 5000, 4800, 4600, 4400, 4200};
            int32_t k = 8;
            for (int32_t i = 7; i >= 0; --i)
                if (score >= kFloors[i]) k = i;
            rank = "sabcdefgh"[k];
            const double glyph = std::string("0123456789abcdefghijklmnopqrstuvwxyz'-+ ").find(rank);
            for (const GameHarness::BuiltinCall& call : CallsOf("draw_sprite_ext"))
                letter = letter || (Num(call.args[0]) == 295 && Num(call.args[1]) == glyph);
        }
        game.calls.clear();
        follow();
        game.Frame();
        if (menu < 0 && Of(Booth(), "ui_on") == 1) {
            menu = f;
            surfaces = PlaySurfaces();
        }
        if (started < 0 && Of(Booth(), "game_start") == 1) started = f;
        if (over < 0 && Of(Booth(), "game_over") == 1) {
            over = f;
            overStep = Of(Booth(), "test_count");
        }
        if (closed < 0 && Of(Booth(), "game_over_end") == 1) closed = f;
        const double bowShot = Of(Heroine(), "arrow_shot");
        if (bowShot == 1 && lastShotCount == 0) ++shots;
        lastShotCount = bowShot;
    }
    follow();
    EXPECT_TRUE(game.RuntimeErrors().empty());
    EXPECT_EQ(X(Heroine()), kBoothX + 424) << "held at the booth's edge";
    ASSERT_GE(menu, 0) << "she never reached the booth";
    ASSERT_GE(started, 0) << "start never chosen";
    ASSERT_GE(over, 0) << "the play never ended";
    EXPECT_GE(overStep, 2850) << "the play ran through the schedule";
    EXPECT_EQ(closed, kResultsConfirm) << "the results closed by the confirm key";
    EXPECT_GT(shots, 100) << "her bow shot through the schedule";
    EXPECT_GT(hits, 0) << "the arrows hit";
    EXPECT_EQ(score, popups + 25 * comboSteps + bonuses)
        << popups << " from the pop-ups, " << comboSteps << " combo steps, " << bonuses << " in bonuses";
    EXPECT_TRUE(letter) << "rank " << rank << " for " << score;
    EXPECT_EQ(Of(Booth(), "ui_on"), 1) << "the menu is back";
    EXPECT_EQ(game.InstancesOf("arc_test_front_vision").size(), 1u);
    EXPECT_EQ(PlaySurfaces(), surfaces) << "every pop-up's surface freed";
    trace << "score " << score << " hits " << hits << "\n";
    ExpectBaselineFile(StagesBaseline("../minigames/archery_game.txt"), trace.str(),
                       "frame, create or destroy, object, x, y");
}

// The results as the player sees them, drawn: the backdrop, the row
// backings with their texts, the rank and its letter, the hit board and
// the two-row strip, in a coarse picture of 16 x 12 cells; no figure or
// word lies where another text is.
class ArcheryResultsFrame : public ArcheryTest {
protected:
    void Prepare() override {
        ArcheryTest::Prepare();
        game.DrawPixels();
        game.LogCalls(screentest::DrawCalls());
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
    game.Frames(29);
    // Its figures and words stand clear of each other.
    game.calls.clear();
    game.Frame();
    EXPECT_EQ(screentest::Overlaps(screentest::PiecesOf(game)), "");
    ExpectBaselineFile(StagesBaseline("../minigames/archery_results_frame.txt"), CellPicture(game.CaptureFrame()),
                       "16 x 12 pixel cells, one letter a colour");
}

} // namespace
