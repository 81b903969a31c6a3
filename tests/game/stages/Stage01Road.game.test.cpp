// Stage 1 end to end on the generated room: a later visit walked through
// the cells "a", "b", "c", "d" and back to "a" by putting the heroine in
// each with the camera showing it, with every creation
// and destruction kept as a baseline (tests/game/stages/stage01_cells.txt);
// and a coarse golden frame of the magma floor with its embers in a lava
// cell (stage01_magma_frame.txt).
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

class Stage1Road : public StageTest {
protected:
    void Prepare() override {
        // The heroine, her picture and the status display stand where the
        // test puts them; the camera shows her cell with its letter.
        for (const char* held :
             {"scroll", "player", "player_vision", "player_under", "gauge", "story_dice_ob", "enemy_status_ob"})
            game.Inert(held);
        for (const char* kind : kStage1Still)
            game.Inert(kind);
        game.LogInstances();
    }
    void SetUp() override {
        StageTest::SetUp();
        EnterStill(kStage1Room, 222);
        game.Set(One("scroll"), "collision_temp", game.GetGlobal("collision_array"));
        game.Set(One("scroll"), "vertical_shake", Real(0));
    }
    // She stands in the map cell (column, row) of the world map with the
    // letter, and the camera shows that cell, one screen high, as its own
    // area.
    void Into(const char* letter, double column, double row) {
        const double left = (column - 23) * 640, top = (row - 12) * 360;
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
        View(left, top);
    }
    void View(double x, double y) {
        game.Set(One("gauge"), "xx", Real(x));
        game.Set(One("gauge"), "yy", Real(y));
        B("camera_set_view_pos", {B("view_get_camera", {Real(0)}), Real(x), Real(y)});
    }
};

TEST_F(Stage1Road, ALaterVisitThroughTheCellsABCDAndBackKeepsItsCreationLog) {
    game.instanceLog.clear();
    const int32_t start = game.FrameCount();
    struct Visit {
        int32_t frame;
        const char* letter;
        double column, row;
    };
    const Visit visits[] = {{0, "a", 32, 17}, {30, "b", 33, 17}, {60, "c", 35, 16}, {90, "d", 34, 15},
                            {120, "a", 32, 17}};
    for (const Visit& v : visits) {
        game.Frames(start + v.frame - game.FrameCount());
        Into(v.letter, v.column, v.row);
        game.Frame();
        EXPECT_EQ(gametest::TextOf(game.Get(One("stage01_task"), "map_string_temp")), v.letter);
    }
    game.Frames(start + 150 - game.FrameCount());
    std::ostringstream trace;
    for (const GameHarness::InstanceRecord& r : game.instanceLog)
        trace << (r.frame - start) << (r.created ? " create " : " destroy ") << r.object << " " << r.x << " " << r.y
              << " " << r.depth << "\n";
    EXPECT_TRUE(game.RuntimeErrors().empty());
    ExpectBaselineFile(StagesBaseline("stage01_cells.txt"), trace.str(),
                       "frame from the walk's first step, created or destroyed, object, x, y, depth");
}

// An ember's trail: pale yellow to orange, never the placeholder art's
// white.
bool EmberPixel(const uint8_t* p) {
    return p[0] >= 0xd0 && p[1] >= 0x70 && !(p[0] == 0xff && p[1] == 0xff && p[2] == 0xff);
}

// The coarse frame with '*' on every cell an ember's trail crosses.
std::string WithEmbers(const GameHarness::Capture& c) {
    std::string picture = CellPicture(c);
    const int32_t columns = c.width / 16;
    for (int32_t y = 0; y < c.height / 12 * 12; ++y)
        for (int32_t x = 0; x < columns * 16; ++x)
            if (EmberPixel(&c.rgba[(static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)) * 4]))
                picture[static_cast<size_t>((y / 12) * (columns + 1) + x / 16)] = '*';
    return picture;
}

class Stage1Frames : public Stage1Road {
protected:
    void Prepare() override {
        Stage1Road::Prepare();
        game.DrawPixels();
    }
};

TEST_F(Stage1Frames, TheMagmaFloorWithItsEmbers) {
    // Cell "t" of the lava row; embers rise for a while.
    Into("t", 33, 20);
    game.Frames(90);
    ASSERT_EQ(Num(game.Get(One("stage01_maguma"), "maguma_on")), 1);
    ASSERT_FALSE(game.InstancesOf("hinoko_effect_ob").empty());
    const std::string picture = WithEmbers(game.CaptureFrame());
    EXPECT_NE(picture.find('*'), std::string::npos) << "embers in sight";
    ExpectBaselineFile(StagesBaseline("stage01_magma_frame.txt"), picture,
                       "cells of 16 x 12 pixels, '*' where an ember's trail crosses");
}

} // namespace
