// Stage 3 end to end on the generated room: a later visit walked through
// the cells "a", "b", "c" and back to "a", then into the beast's arena "t"
// after the beast has been met, by putting the heroine in each with the
// camera showing it, with every creation and destruction kept as a
// baseline (tests/game/stages/stage03_cells.txt); and a coarse golden
// frame of the far backdrop in "t", with its lowered pair of shapes
// (stage03_parallax_frame.txt).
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

// What a cell creates, and the room's placed gimmicks, enemies and
// pick-ups: they only have to exist.
const char* const kStill[] = {"NSenemy_0_093",
                              "NSenemy_0_150",
                              "NSenemy_0_151",
                              "NSenemy_0_152",
                              "NSenemy_0_153",
                              "NSenemy_0_154",
                              "NSenemy_0_155",
                              "NSenemy_0_156",
                              "NSenemy_0_156a",
                              "NSenemy_0_157",
                              "NSenemy_0_158",
                              "NSenemy_0_158a",
                              "NSenemy_0_158b",
                              "NSenemy_0_159",
                              "NSenemy_0_005",
                              "stage03_dolm_ivent",
                              "collision_viewout",
                              "water_ob",
                              "gimmick_shutter_rot_gia",
                              "trap_rot_sword_ob",
                              "NSenemy_a_005",
                              "water_dummy",
                              "NSenemy_a_001",
                              "NSenemy_a_003",
                              "NSenemy_a_004",
                              "NSenemy_0_141",
                              "zeva_big_sword_gia",
                              "stage03_boss_back_ob",
                              "sword_rot_gia_ob",
                              "NSenemy_b_00",
                              "rock_door_ob",
                              "rock_switch_ob",
                              "bow_item_ob",
                              "sword_item_ob",
                              "NSitem_0_20",
                              "NSitem_0_40",
                              "NSitem_0_60",
                              "total_effect_ob"};

class Stage3Road : public StageTest {
protected:
    void Prepare() override {
        // The heroine, her picture and the status display stand where the
        // test puts them; the camera shows her cell with its letter.
        for (const char* held : {"scroll", "player", "player_vision", "player_under", "gauge",
                                 "story_dice_ob", "enemy_status_ob"})
            game.Inert(held);
        for (const char* kind : kStill)
            game.Inert(kind);
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        EnterStill(kStage3Room, 235);
        for (const char* v :
             {"vertical_shake", "scroll_mode", "wall_mode", "v_scrollx", "map_on", "pause_shift"})
            game.Set(One("scroll"), v, Real(0));
        game.Set(One("scroll"), "collision_temp", game.GetGlobal("collision_array"));
    }
    // She stands in the map cell (column, row) of the world map with the
    // letter, and the camera shows that cell as the left one of a run of
    // `wide` cells one screen high.
    void Into(const char* letter, double column, double row, double wide = 1) {
        const double left = (column - 2) * 640, top = (row - 4) * 360;
        for (CInstance* who : {One("player"), One("player_vision")}) {
            vsl::Set(who, game::scripts::bv_x, Real(left + 320));
            vsl::Set(who, game::scripts::bv_y, Real(top + 300));
        }
        CInstance* camera = One("scroll");
        game.Set(camera, "map_string", Text(letter));
        game.Set(camera, "map_point_x", Real(column));
        game.Set(camera, "map_point_y", Real(row));
        game.Set(camera, "left_room_end", Real(left + 320));
        game.Set(camera, "right_room_end", Real(left + 320 + 640 * (wide - 1)));
        game.Set(camera, "bottom_room_end", Real(top + 180));
        game.Set(One("gauge"), "xx", Real(left));
        game.Set(One("gauge"), "yy", Real(top));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(left), Real(top)});
    }
};

TEST_F(Stage3Road, ALaterVisitThroughTheCellsABCAndBackThenIntoTheArenaKeepsItsCreationLog) {
    game.SetGlobal("save_temp", Text("1"), 236); // the beast has been met
    game.instanceLog.clear();
    const int32_t start = game.FrameCount();
    struct Visit {
        int32_t frame;
        const char* letter;
        double column, row, wide;
    };
    const Visit visits[] = {{0, "a", 7, 13, 1},
                            {30, "b", 8, 13, 1},
                            {60, "c", 9, 13, 3},
                            {90, "a", 7, 14, 1},
                            {120, "t", 4, 9, 2}};
    for (const Visit& v : visits) {
        game.Frames(start + v.frame - game.FrameCount());
        Into(v.letter, v.column, v.row, v.wide);
        game.Frame();
        EXPECT_EQ(gametest::TextOf(game.Get(One("stage03_task"), "map_string_temp")), v.letter);
    }
    game.Frames(start + 150 - game.FrameCount());
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        trace << (r.frame - start) << (r.created ? " create " : " destroy ") << r.object << " " << r.x << " "
              << r.y << " " << r.depth << "\n";
    EXPECT_TRUE(game.RuntimeErrors().empty());
    EXPECT_TRUE(game.InstancesOf("NSenemy_0_130a").empty()) << "met before: no second beast";
    ExpectBaselineFile(StagesBaseline("stage03_cells.txt"), trace.str(),
                       "frame from the walk's first step, created or destroyed, object, x, y, depth");
}

class Stage3Frames : public Stage3Road {
protected:
    void Prepare() override {
        Stage3Road::Prepare();
        game.DrawPixels();
    }
};

TEST_F(Stage3Frames, TheFarBackdropOfTheBeastsArena) {
    game.SetGlobal("save_temp", Text("1"), 236);
    Into("t", 4, 9, 2);
    game.Frames(10);
    ASSERT_TRUE(vsl::Equal(game.Get(One("stage03_task"), "map_string_temp"), Text("t")));
    ASSERT_EQ(Num(game.Get(One("stage03_frex_background"), "nasu_mode")), 1);
    ExpectBaselineFile(StagesBaseline("stage03_parallax_frame.txt"), CellPicture(game.CaptureFrame()),
                       "cells of 16 x 12 pixels, each the letter of its centre pixel's colour");
}

} // namespace
