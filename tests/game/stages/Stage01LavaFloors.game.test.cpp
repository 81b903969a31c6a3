// The lava of the stage-1 room burns where it shows, not on solid floor:
// in every lava cell, with the room running and the camera in the cell,
// the lava's burning surface (its hazard, NSenemy_a_002, as the lava keeps
// it) is read, and every floor of the room's collision tiles under the
// cell, across the whole cell, that lies above the lava's own surface
// must hold her feet clear of it; where no floor does, she stands in the
// lava, and the lava shows there.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "ReachLevel.h"
#include "StagesFixture.h"
#include "game/stages/stage01_props.h"

namespace {

using namespace stagetest;
using vsl::Real;

// The stage-1 room's top-left map cell, and its size in cells.
constexpr int32_t kFirstColumn = 23, kFirstRow = 12, kColumns = 14, kRows = 13;

class Stage1LavaFloors : public StageTest {
protected:
    CInstance* Heroine() { return One("player"); }
    // Holds her standing at (x, y) through a frame, kept from harm.
    void HoldAt(double x, double y) {
        At(x, y);
        for (const char* v : {"velocity_A", "_x", "_y"})
            game.Set(Heroine(), v, Real(0));
        game.SetGlobal("hp", Real(100));
        game.Frame();
    }
};

TEST_F(Stage1LavaFloors, EveryFloorAboveTheLavaInItsCellsKeepsHerFeetClearOfItsBurningSurface) {
    Enter(kStage1Room);
    ASSERT_FALSE(HasFatalFailure());
    const kkgame::LevelCells level = ReachLevel(game);
    // The tiles alone: the lava is one of the level's solid objects.
    kkgame::LevelCells tiles;
    tiles.columns = level.columns;
    tiles.rows = level.rows;
    tiles.cells = level.cells;
    const double height = Num(vsl::Get(Heroine(), game::scripts::bv_y)) -
                          Num(vsl::Get(Heroine(), game::scripts::bv_bbox_top));
    std::ostringstream faults;
    int32_t cells = 0;
    for (int32_t row = 0; row < kRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column) {
            if (!game::stages::stage01_maguma::LavaCell(kFirstColumn + column, kFirstRow + row)) continue;
            ++cells;
            const double left = column * 640.0, bottom = (row + 1) * 360.0;
            const std::string cell =
                "map cell (" + std::to_string(kFirstColumn + column) + ", " + std::to_string(kFirstRow + row) + ")";
            SCOPED_TRACE(cell);
            // She is held in the cell until the camera has been there, the
            // lava keeping its hazard, for half a second.
            CInstance* camera = One("scroll");
            int32_t on = 0;
            for (int32_t i = 0; i < 300 && on < 30; ++i) {
                HoldAt(left + 320, bottom - 200);
                const bool here = Of(camera, "map_point_x") == kFirstColumn + column &&
                                  Of(camera, "map_point_y") == kFirstRow + row &&
                                  game.InstancesOf("NSenemy_a_002").size() == 1;
                on = here ? on + 1 : 0;
            }
            ASSERT_EQ(on, 30) << "the lava never came on";
            CInstance* hazard = game.InstancesOf("NSenemy_a_002")[0];
            const double burnTop = Num(vsl::Get(hazard, game::scripts::bv_bbox_top));
            const double lavaTop = Y(One("stage01_maguma"));
            ASSERT_LT(burnTop, lavaTop);
            ASSERT_GT(burnTop, bottom - 80) << "the burning surface lies away from the cell's bottom";
            // The floor she stands on at each x: the top of the first solid
            // under her, falling from high enough to clear her height.
            for (double x = left + 8; x < left + 640; x += 16) {
                double feet = -1;
                for (double y = burnTop - height - 8; y <= bottom + 16 && feet < 0; y += 1)
                    if (tiles.Solid(x, y) && !tiles.Solid(x, y - 1)) feet = y;
                if (feet < 0 || feet >= lavaTop || feet <= burnTop - height) continue;
                if (feet > burnTop)
                    faults << cell << ", x " << x << ": a floor at y " << feet << ", inside the burning surface (" << burnTop
                           << " to " << lavaTop << ") above the lava\n";
            }
        }
    EXPECT_GT(cells, 0);
    EXPECT_EQ(faults.str(), "");
}

} // namespace
