// The series-a hazards end to end on the generated stage-1 room with its
// real controller: cell "A" entered on a later visit fills its four fitted
// spike rows (with their hitbox copies) and two element beams, one of them
// sliding; their creation and destruction over 120 frames are compared with
// the baseline beside this file (series_a_cell_a.txt), and a coarse golden
// frame of the cell's beams and rows over the room's plain colour
// (series_a_cell_a_frame.txt). KK_RECORD_BASELINE=1 writes them anew.
#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "../stages/StagesFixture.h"
#include "EnemyPicture.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

std::string SeriesABaseline(const char* name) {
    return std::string(kkgame::DefaultAssetFolder()) + "/../../tests/game/enemies/" + name;
}

class SeriesARoom : public StageTest {
protected:
    void Prepare() override {
        // The heroine, her picture, the status display and the camera stand
        // where the test puts them; the rows and beams run.
        for (const char* held : {"scroll", "player", "player_vision", "player_under", "gauge", "story_dice_ob",
                                 "enemy_status_ob", "stage01_frex_background", "stage01_maguma"})
            game.Inert(held);
        const std::set<std::string> live = {"NSenemy_a_00", "NSenemy_a_001"};
        for (const char* kind : kStage1Still)
            if (live.count(kind) == 0) game.Inert(kind);
        game.LogInstances();
        game.DrawPixels();
    }
    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        EnterStill(kStage1Room, 222);
        CInstance* camera = One("scroll");
        game.Set(camera, "collision_temp", game.GetGlobal("collision_array"));
        game.Set(camera, "vertical_shake", Real(0));
        At(3800, 2300);
        game.Set(Heroine(), "_x", Real(3800));
        game.Set(Heroine(), "_y", Real(2300));
        game.Set(One("gauge"), "xx", Real(3360));
        game.Set(One("gauge"), "yy", Real(2060));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(3360), Real(2060)});
        B("layer_set_visible", {B("layer_get_id", {Text("tile_map1_front")}), Real(0)});
        game.instanceLog.clear();
    }
};

TEST_F(SeriesARoom, CellAFillsItsRowsAndBeamsAndKeepsItsBaselines) {
    const int32_t start = game.FrameCount();
    Cell("A");
    game.Frames(120);
    EXPECT_TRUE(game.RuntimeErrors().empty());
    EXPECT_EQ(game.InstancesOf("NSenemy_a_001").size(), 2u);
    EXPECT_GT(game.InstancesOf("NSenemy_a_00").size(), 4u) << "the fitted rows' copies";
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog) {
        if (r.object != "NSenemy_a_00" && r.object != "NSenemy_a_001") continue;
        trace << r.frame - start << (r.created ? " create " : " destroy ") << r.object << ' ' << std::lround(r.x)
              << ' ' << std::lround(r.y) << ' ' << r.depth << '\n';
    }
    ExpectBaselineFile(SeriesABaseline("series_a_cell_a.txt"), trace.str(),
                       "frame from the cell's entry, created or destroyed, object, x, y (rounded), depth");
    const std::string picture =
        EnemyCellPicture(game.CaptureFrame(), [](const uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }, '#');
    ExpectBaselineFile(SeriesABaseline("series_a_cell_a_frame.txt"), picture,
                       "cells of 16 x 12 pixels: '+' drawn, '.' nothing, '#' pure white");
}

} // namespace
