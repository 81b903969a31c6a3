// Stage 0 end to end on the generated room: entered as a new run, its
// cells "a", "b", "c" and then a "d" cell visited by setting the camera's
// cell letter at fixed frames, with every creation and destruction kept as
// a baseline (tests/game/stages/stage00_cells.txt); and coarse golden
// frames of the opening's scenery cell and of the boss arena at the
// thunder (stage00_scenery_frame.txt, stage00_arena_frame.txt).
#include <sstream>
#include <string>

#include "StagesFixture.h"
#include "game/system/game_values.h"
#include "support/BaselineFile.h"

namespace {

using namespace stagetest;
using vsl::Real;
using vsl::Text;

// The kinds a cell change clears: what a cell creates only has to exist.
const char* const kCellKinds[] = {
    "NSenemy_0_001", "NSenemy_0_002", "NSenemy_0_000", "NSenemy_0_003", "NSenemy_0_004",
    "NSenemy_0_005", "NSenemy_0_006", "NSenemy_0_007", "NSenemy_0_008", "NSenemy_0_009",
    "NSenemy_0_028", "NSenemy_0_029", "NSenemy_0_030", "NSenemy_0_031", "NSenemy_0_036",
    "NSenemy_0_038", "NSenemy_0_042", "dragoon_horn",  "collision_viewout", "water_ob",
    "NSenemy_a_00",  "NSenemy_a_001", "NSenemy_a_003", "gimmick_shutter_gia_ob", "gimmick_shutter_rot_gia"};

class Stage0Road : public StageTest {
protected:
    void Prepare() override {
        // The camera holds the letter the test sets; the heroine, her picture
        // and the status display stand where the test puts them; the
        // opening's picture scene is another object's and stays inert.
        for (const char* held : {"scroll", "player", "player_vision", "gauge", "story_dice_ob", "enemy_status_ob"})
            game.Inert(held);
        for (const char* kind : kCellKinds)
            game.Inert(kind);
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        for (int32_t k = 0; k < 400; ++k)
            game.SetGlobal("save_temp", Real(0), k);
        for (const char* zero : {"attribute", "skill_total", "exaction", "notsave", "notsave2"})
            game.SetGlobal(zero, Real(0));
        game.SetGlobal("extra_array_B", game::ArrayLiteral({Text("=sword00")}));
        game.SetGlobal("extra_array_C", game::ArrayLiteral({}));
        game.SetGlobal("extra_equip_C", Real(-1));
        Enter(kStage0Room);
        // Past the stage task's fade-in.
        game.Set(One("stage_task"), "count", Real(10));
        game.Set(One("stage_task"), "blackcount", Real(0));
        CInstance* heroine = One("player");
        for (const char* v : {"velocity_A", "ground_D", "p_button00_count", "p_button01_count", "back_dash", "sw_num",
                              "player_dir", "pause", "pauseon", "resume"})
            game.Set(heroine, v, Real(0));
        for (const char* v : {"item_get", "flash_effect", "boss_mode"})
            game.Set(One("gauge"), v, Real(0));
        game.Set(One("scroll"), "collision_temp", game.GetGlobal("collision_array"));
        game.Set(One("scroll"), "vertical_shake", Real(0));
        // In the opening's cells, on their floor.
        vsl::Set(heroine, game::scripts::bv_x, Real(4640));
        vsl::Set(heroine, game::scripts::bv_y, Real(1440));
        View(4480, 1080);
        Cell("a", 19, 14);
    }
    void View(double x, double y) {
        game.Set(One("gauge"), "xx", Real(x));
        game.Set(One("gauge"), "yy", Real(y));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(x), Real(y)});
    }
    void Cell(const char* letter, double column, double row) {
        game.Set(One("scroll"), "map_string", Text(letter));
        game.Set(One("scroll"), "map_point_x", Real(column));
        game.Set(One("scroll"), "map_point_y", Real(row));
    }
};

TEST_F(Stage0Road, ANewRunThroughTheCellsABCAndDKeepsItsCreationLog) {
    game.instanceLog.clear();
    const int32_t start = game.FrameCount();
    struct Visit {
        int32_t frame;
        const char* letter;
        double column, row, viewX, viewY;
    };
    // "b", "c" and "d" cells of the stage, each entered at its frame.
    const Visit visits[] = {{20, "b", 18, 14, 3840, 1080},
                            {40, "c", 19, 15, 4480, 1440},
                            {60, "d", 12, 14, 0, 1080}};
    for (const Visit& v : visits) {
        game.Frames(start + v.frame - game.FrameCount());
        View(v.viewX, v.viewY);
        Cell(v.letter, v.column, v.row);
    }
    game.Frames(20);
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        trace << (r.frame - start) << (r.created ? " create " : " destroy ") << r.object << " " << r.x << " " << r.y
              << " " << r.depth << "\n";
    EXPECT_TRUE(game.RuntimeErrors().empty());
    ExpectBaselineFile(StagesBaseline("stage00_cells.txt"), trace.str(),
                       "frame from the stage's first step, created or destroyed, object, x, y, depth");
}

class Stage0Frames : public Stage0Road {
protected:
    void Prepare() override {
        Stage0Road::Prepare();
        game.DrawPixels();
    }
};

TEST_F(Stage0Frames, TheOpeningsSceneryCell) {
    // The opening done: no blur over the scenery.
    game.SetGlobal("save_temp", Text("1"), 210);
    game.SetGlobal("attribute", Real(1));
    Cell("a", 20, 14);
    View(5120, 1080);
    game.Frames(3);
    const std::string picture = CellPicture(game.CaptureFrame());
    ExpectBaselineFile(StagesBaseline("stage00_scenery_frame.txt"), picture, "cells of 16 x 12 pixels");
}

TEST_F(Stage0Frames, TheBossArenaAtTheThunder) {
    game.SetGlobal("save_temp", Text("1"), 210);
    game.SetGlobal("attribute", Real(1));
    CInstance* arena = One("stage00_boss_background_ob");
    Cell("r", 29, 15);
    View(11200, 1612);
    game.Set(One("scroll"), "v_scrollx", Real(11520));
    game.Set(arena, "oben_wake", Real(1));
    game.Set(arena, "oben_wake_count", Real(999));
    game.Set(arena, "oben_wake_black", Real(0)); // the pan is long over
    game.Frame();
    ASSERT_EQ(Num(game.Get(arena, "oben_wake_count")), 1000);
    const std::string picture = CellPicture(game.CaptureFrame());
    ExpectBaselineFile(StagesBaseline("stage00_arena_frame.txt"), picture, "cells of 16 x 12 pixels");
}

} // namespace
