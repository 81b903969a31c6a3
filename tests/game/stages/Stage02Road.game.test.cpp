// Stage 2 end to end on the generated room: a later visit walked from the
// start cell through "x", "p", "x" (the elevators and their layers), "J"
// and into the clock tower's area by putting the heroine in each with the
// camera showing it, with every creation and destruction kept as a
// baseline (tests/game/stages/stage02_cells.txt); and a coarse golden frame
// of the clock tower with its lift at a set time (stage02_tower_frame.txt).
#include <cstdint>
#include <sstream>
#include <string>

#include "StagesFixture.h"
#include "game/GameTestValues.h"
#include "game/system/game_values.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

// What a cell creates, and the room's placed enemies and pick-ups: they
// only have to exist. The gears and elevators run.
const char* const kStill[] = {
    "NSenemy_0_036",  "NSenemy_0_080", "NSenemy_0_081", "NSenemy_0_082", "NSenemy_0_083", "NSenemy_0_084",
    "NSenemy_0_085",  "NSenemy_0_086", "NSenemy_0_087", "NSenemy_0_088", "NSenemy_0_089", "NSenemy_0_090",
    "NSenemy_0_091",  "NSenemy_0_092", "NSenemy_0_093", "NSenemy_0_094", "NSenemy_0_005", "collision_viewout",
    "NSenemy_a_001",  "NSenemy_a_00",  "NSenemy_a_003", "arc_test_ob",   "NSenemy_b_00",  "rock_door_ob",
    "rock_switch_ob", "NSitem_0_91",   "NSitem_0_20",   "NSitem_0_40",   "NSitem_0_70",   "total_effect_ob"};

class Stage2Road : public StageTest {
protected:
    void Prepare() override {
        for (const char* held : {"scroll", "player", "player_vision", "player_under", "gauge",
                                 "story_dice_ob", "enemy_status_ob", "stage02_frex_background"})
            game.Inert(held);
        for (const char* kind : kStill)
            game.Inert(kind);
        // Half past three on the tower's clock.
        game.StandInOver("date_current_datetime",
                         [](int, const ScriptValue*) { return Real(46375.645833333336); });
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        EnterStill(kStage2Room, 231);
        game.Set(One("scroll"), "collision_temp", game.GetGlobal("collision_array"));
        game.Set(One("scroll"), "vertical_shake", Real(0));
    }
    // She stands in the map cell (column, row) of the world map with the
    // letter, and the camera shows that cell as its own area.
    void Into(const char* letter, double column, double row) {
        const double left = (column - 3) * 640, top = (row - 13) * 360;
        for (CInstance* who : {One("player"), One("player_vision")}) {
            vsl::Set(who, game::scripts::bv_x, Real(left + 320));
            vsl::Set(who, game::scripts::bv_y, Real(top + 300));
        }
        CInstance* camera = One("scroll");
        game.Set(camera, "map_string", Text(letter));
        game.Set(camera, "map_point_x", Real(column));
        game.Set(camera, "map_point_y", Real(row));
        game.Set(camera, "left_room_end", Real(left + 320));
        game.Set(camera, "right_room_end", Real(left + 320));
        game.Set(camera, "bottom_room_end", Real(top + 180));
        game.Set(One("gauge"), "xx", Real(left));
        game.Set(One("gauge"), "yy", Real(top));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(left), Real(top)});
    }
};

TEST_F(Stage2Road, ALaterVisitFromTheStartThroughXPXAndJToTheTowerKeepsItsCreationLog) {
    game.instanceLog.clear();
    const int32_t start = game.FrameCount();
    struct Visit {
        int32_t frame;
        const char* letter;
        double column, row;
    };
    const Visit visits[] = {{0, "z", 7, 23},   {30, "x", 12, 23}, {60, "p", 13, 22},
                            {90, "x", 12, 23}, {120, "J", 9, 18}, {150, "S", 7, 17}};
    for (const Visit& v : visits) {
        game.Frames(start + v.frame - game.FrameCount());
        Into(v.letter, v.column, v.row);
        game.Frame();
        EXPECT_EQ(gametest::TextOf(game.Get(One("stage02_task"), "map_string_temp")), v.letter);
    }
    game.Frames(start + 180 - game.FrameCount());
    EXPECT_EQ(game.InstancesOf("gimmick_elevator_front").size(), 0u) << "the tower's area has no elevator";
    EXPECT_EQ(game.InstancesOf("stage02_fifthkey_back").size(), 1u);
    EXPECT_EQ(game.InstancesOf("stage02_fifthkey_move_platform").size(), 1u);
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        trace << (r.frame - start) << (r.created ? " create " : " destroy ") << r.object << " " << r.x << " "
              << r.y << " " << r.depth << "\n";
    EXPECT_TRUE(game.RuntimeErrors().empty());
    ExpectBaselineFile(StagesBaseline("stage02_cells.txt"), trace.str(),
                       "frame from the walk's first step, created or destroyed, object, x, y, depth");
}

class Stage2Frames : public Stage2Road {
protected:
    void Prepare() override {
        Stage2Road::Prepare();
        game.DrawPixels();
    }
};

TEST_F(Stage2Frames, TheClockTowerAndItsLift) {
    Into("S", 7, 17);
    game.Frames(30);
    ASSERT_EQ(game.InstancesOf("stage02_fifthkey_back").size(), 1u);
    ExpectBaselineFile(StagesBaseline("stage02_tower_frame.txt"), CellPicture(game.CaptureFrame()),
                       "cells of 16 x 12 pixels");
}

} // namespace
