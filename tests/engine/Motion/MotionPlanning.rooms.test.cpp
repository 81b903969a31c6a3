// Motion planning: grid routes (straight and diagonal), the grid table and
// its refusals, and the linear and potential planners in a running room.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/Code/Code_Function.h"
#include "engine/Motion/MotionPlanning.h"
#include "engine/Object/Instance_Lifecycle.h"
#include "engine/Object/Object_Class.h"
#include "engine/Room/Room_Class.h"
#include "engine/Run/Run_Deferred.h"
#include "engine/Path/Path_Main.h"
#include "support/BuiltinCallSupport.h"
#include "support/CollisionTestSupport.h"

namespace {

// Runs the mp_ built-ins by name in a room with box instances and checks the number each returns,
// the cells left in the grid and the points written to a path. SetUp makes one empty path whose id
// the tests hand to the planners, and Route reads its points back for comparison. Grids, potential
// settings, built-ins and paths are global state that outlives a fixture, so TearDown clears them
// before the base class ends the room.
class Planning : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        MotionPlanning_RegisterBuiltins();
        path = Path_Add();
    }
    void TearDown() override {
        // Several tests expect the first grid made to get id 0 or the count to be 0, which holds
        // only if the test before left no grid behind.
        Grid_DestroyAll();
        MP_PotentialSettings() = PotentialSettings{};
        Builtin_Clear();
        Paths_Free();
        CollisionTest::TearDown();
    }
    // Copies the points, so a route taken before a call can be compared with the one after it.
    std::vector<std::pair<float, float>> Route() const {
        std::vector<std::pair<float, float>> out;
        const CPathData* p = Path_Get(path);
        for (int32_t i = 0; i < p->GetNumber(); ++i)
            out.emplace_back(p->GetPointPtr(i).x, p->GetPointPtr(i).y);
        return out;
    }
    // Gives 1 when a route was written to the path and 0 when there is none. The casts are needed
    // because an int32_t variable in a braced list of doubles is a narrowing conversion.
    double GridPath(double grid, double x1, double y1, double x2, double y2, bool diagonal) {
        return call.Real("mp_grid_path", {grid, static_cast<double>(path), x1, y1, x2, y2, diagonal ? 1.0 : 0.0});
    }

    BuiltinCaller call;
    int32_t path = -1;
};

using Points = std::vector<std::pair<float, float>>;

TEST_F(Planning, RouteInsideOneCellIsStartAndGoal) {
    const double g = call.Real("mp_grid_create", {0, 0, 10, 10, 16, 16});
    EXPECT_EQ(g, 0.0);
    // Both points lie in cell (0, 0), which spans 0 to 16. The path gets the two exact points, not
    // the cell's centre (8, 8).
    EXPECT_EQ(GridPath(g, 5, 5, 10, 12, false), 1.0);
    EXPECT_EQ(Route(), (Points{{5, 5}, {10, 12}}));
    EXPECT_FALSE(Path_Get(path)->GetClosed());
}

TEST_F(Planning, ForbiddenGoalOrStartOutsideLeavesThePath) {
    const double g = call.Real("mp_grid_create", {0, 0, 4, 4, 10, 10});
    // A route that succeeds first gives the path contents, so the refusals below have something to
    // leave unchanged.
    ASSERT_EQ(GridPath(g, 5, 5, 35, 35, false), 1.0);
    const auto before = Route();
    // Cell (3, 3) spans 30 to 40 on both axes and so holds the goal (35, 35).
    call.Run("mp_grid_add_cell", {g, 3, 3});
    EXPECT_EQ(GridPath(g, 5, 5, 35, 35, false), 0.0);
    EXPECT_EQ(GridPath(g, -1, 5, 15, 15, false), 0.0);
    // Four columns of 10 end at 40, and 40 / 10 = 4 is one past the last column, 3.
    EXPECT_EQ(GridPath(g, 5, 5, 40, 5, false), 0.0); // right edge is outside
    EXPECT_EQ(Route(), before);
}

TEST_F(Planning, StraightRouteGoesRoundAWallByRowsAndColumns) {
    // 3 x 3 cells of 10; column 1 forbidden in rows 0 and 1.
    const double g = call.Real("mp_grid_create", {0, 0, 3, 3, 10, 10});
    // The far corner 19 still lies in column 1 and row 1; 20 would lie in column 2 and row 2.
    call.Run("mp_grid_add_rectangle", {g, 10, 0, 19, 19});
    ASSERT_EQ(GridPath(g, 5, 5, 25, 5, false), 1.0);
    // Row 2 is the only way past the wall: down column 0, along the bottom, up column 2. Each
    // point between the ends is a cell centre, such as 1 * 10 + 5 = 15.
    EXPECT_EQ(Route(), (Points{{5, 5}, {5, 15}, {5, 25}, {15, 25}, {25, 25}, {25, 15}, {25, 5}}));
    // The search's marks are gone afterwards.
    for (double h : {0.0, 1.0, 2.0})
        EXPECT_EQ(call.Real("mp_grid_get_cell", {g, h, 2}), 0.0);
    // Clearing the search's marks must not free the forbidden cells: -1 stays, while the crossed
    // cells of row 2 read 0 again.
    EXPECT_EQ(call.Real("mp_grid_get_cell", {g, 1, 0}), -1.0);
}

TEST_F(Planning, DiagonalNeverCutsPastAForbiddenNeighbour) {
    const double g = call.Real("mp_grid_create", {0, 0, 2, 2, 10, 10});
    ASSERT_EQ(GridPath(g, 5, 5, 15, 15, true), 1.0);
    EXPECT_EQ(Route(), (Points{{5, 5}, {15, 15}}));
    // Cell (1, 0) shares an edge with both the start cell and the goal cell. The diagonal would
    // brush its corner, so the route goes down through (0, 1) and then right.
    call.Run("mp_grid_add_cell", {g, 1, 0});
    ASSERT_EQ(GridPath(g, 5, 5, 15, 15, true), 1.0);
    EXPECT_EQ(Route(), (Points{{5, 5}, {5, 15}, {15, 15}}));
}

TEST_F(Planning, RectanglesMarkTheSameCellsWhicheverCornersComeFirst) {
    const double a = call.Real("mp_grid_create", {8, 8, 6, 6, 10, 10});
    const double b = call.Real("mp_grid_create", {8, 8, 6, 6, 10, 10});
    // The origin 8 is taken off first: x 20 to 45 gives columns 1 (12 / 10) to 3 (37 / 10), and y
    // 19 to 50 gives rows 1 to 4. Each call has one axis running backwards, so both axes are tried
    // in reverse.
    call.Run("mp_grid_add_rectangle", {a, 20, 50, 45, 19});
    call.Run("mp_grid_add_rectangle", {b, 45, 19, 20, 50});
    for (int h = 0; h < 6; ++h)
        for (int v = 0; v < 6; ++v)
            EXPECT_EQ(call.Real("mp_grid_get_cell", {a, double(h), double(v)}),
                      call.Real("mp_grid_get_cell", {b, double(h), double(v)}));
    EXPECT_EQ(call.Real("mp_grid_get_cell", {a, 1, 1}), -1.0);
    EXPECT_EQ(call.Real("mp_grid_get_cell", {a, 3, 4}), -1.0);
    EXPECT_EQ(call.Real("mp_grid_get_cell", {a, 4, 4}), 0.0);
    // The corners lie outside the grid, which spans 8 to 68, so the rectangle has to be cut to the
    // cells that exist.
    call.Run("mp_grid_clear_rectangle", {a, 0, 0, 1000, 1000});
    EXPECT_EQ(call.Real("mp_grid_get_cell", {a, 1, 1}), 0.0);
}

TEST_F(Planning, GridsOfSizeZeroOrBelowAreRefused) {
    // In turn: no cell width, a negative cell height, no columns, negative rows, and
    // 10,000,000,000 cells, a count that does not fit in 32 bits.
    const struct {
        double columns, rows, w, h;
    } cases[] = {{10, 10, 0, 16}, {10, 10, 16, -1}, {0, 10, 16, 16}, {10, -3, 16, 16}, {100000, 100000, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(call.Real("mp_grid_create", {0, 0, c.columns, c.rows, c.w, c.h}), -1.0);
        EXPECT_TRUE(call.Reported("mp_grid_create")) << call.Report();
    }
    EXPECT_EQ(Grid_Count(), 0);
    // An unknown grid reads as -1, the same value as a forbidden cell. Unlike a refused create,
    // using such an id reports nothing.
    EXPECT_EQ(call.Real("mp_grid_get_cell", {-1, 0, 0}), -1.0);
    call.Run("mp_grid_path", {-1, static_cast<double>(path), 0, 0, 1, 1, 0});
    EXPECT_EQ(call.Report(), "");
}

TEST_F(Planning, DestroyedIdsAreReused) {
    EXPECT_EQ(call.Real("mp_grid_create", {0, 0, 2, 2, 8, 8}), 0.0);
    EXPECT_EQ(call.Real("mp_grid_create", {0, 0, 2, 2, 8, 8}), 1.0);
    // Grid 1 is still alive, so the count drops to 1 and the next create fills the gap at 0
    // instead of taking 2.
    call.Run("mp_grid_destroy", {0});
    EXPECT_EQ(Grid_Count(), 1);
    EXPECT_EQ(call.Real("mp_grid_create", {0, 0, 2, 2, 8, 8}), 0.0);
}

TEST_F(Planning, MissingPathIsReportedAndDsGridNeedsTheDataStructures) {
    const double g = call.Real("mp_grid_create", {0, 0, 2, 2, 8, 8});
    // Call is used here since the result itself is checked: a missing path gives undefined, not
    // the 0 of a route that was not found.
    const ScriptValue r = call.Call("mp_grid_path", BuiltinCaller::Reals({g, 99, 0, 0, 1, 1, 0}));
    EXPECT_TRUE(call.Reported("Trying to assign to a non-existing path."));
    EXPECT_EQ(r.Kind(), VALUE_UNDEFINED);
    call.Run("mp_grid_to_ds_grid", {g, 0});
    EXPECT_TRUE(call.Reported("Invalid source or destination grid"));
}

TEST_F(Planning, AddInstancesForbidsTheCellsUnderTheirBoxes) {
    const int32_t box = AddSprite(16, 16);
    CObjectDef* block = AddObject(box);
    Spawn(block, 20, 20); // 20 .. 35
    const double g = call.Real("mp_grid_create", {0, 0, 5, 5, 10, 10});
    call.Run("mp_grid_add_instances", {g, static_cast<double>(block->index), 0});
    // The box covers 20 to 35 on both axes, so it reaches cells 2 (20 / 10) to 3 (35 / 10). Cell 1
    // ends before 20 and cell 4 starts at 40.
    EXPECT_EQ(call.Real("mp_grid_get_cell", {g, 2, 2}), -1.0);
    EXPECT_EQ(call.Real("mp_grid_get_cell", {g, 3, 3}), -1.0);
    EXPECT_EQ(call.Real("mp_grid_get_cell", {g, 1, 1}), 0.0);
    EXPECT_EQ(call.Real("mp_grid_get_cell", {g, 4, 4}), 0.0);
}

// The instances the target names are those of the target rules: one
// activated this step counts, though it still waits in the room's inactive
// list.
TEST_F(Planning, AddInstancesTakesAnInstanceActivatedThisStep) {
    CObjectDef* block = AddObject(AddSprite(16, 16));
    CInstance* in = Spawn(block, 20, 20);
    Instance_SetDeactivated(in, true);
    // Syncing here puts the instance in the inactive list. No sync follows the activation below
    // until the grid has been filled, which is the state under test.
    room->SyncActivation();
    Deferred_ClearActivations();
    Instance_Activate(nullptr, nullptr, in->id);
    const double g = call.Real("mp_grid_create", {0, 0, 5, 5, 10, 10});
    call.Run("mp_grid_add_instances", {g, static_cast<double>(block->index), 0});
    EXPECT_EQ(call.Real("mp_grid_get_cell", {g, 2, 2}), -1.0);
    // Carries out the pending activation, so the room's lists are settled before TearDown.
    room->SyncActivation();
    Deferred_ClearActivations();
}

TEST_F(Planning, LinearStepToABlockedGoalReportsReachedWithoutMoving) {
    const int32_t box = AddSprite(16, 16);
    CObjectDef* mover = AddObject(box);
    CObjectDef* wall = AddObject(box, OBJECT_SOLID);
    Spawn(wall, 100, 0);
    CInstance* in = Spawn(mover, 80, 0);
    // The goal is 15 away, within one step of 20, but a box at 95 would cover 95 to 110 and
    // overlap the wall at 100.
    EXPECT_EQ(call.Real("mp_linear_step", {95, 0, 20, 0}, in), 1.0);
    EXPECT_FLOAT_EQ(in->x, 80.0f);
    // This goal is 80 away, so one step of 20 moves left to 60 and the result is 0: not there yet.
    EXPECT_EQ(call.Real("mp_linear_step", {0, 0, 20, 0}, in), 0.0);
    EXPECT_FLOAT_EQ(in->x, 60.0f);
    EXPECT_FLOAT_EQ(in->direction, 180.0f);
}

TEST_F(Planning, LinearPathStopsAtTheObstacleAndRestoresTheInstance) {
    const int32_t box = AddSprite(16, 16);
    CObjectDef* mover = AddObject(box);
    CObjectDef* wall = AddObject(box, OBJECT_SOLID);
    Spawn(wall, 100, 0);
    CInstance* in = Spawn(mover, 0, 0);
    // At 60 the box covers 60 to 75 and is free; at 90 it would cover 90 to 105 and hit the wall
    // at 100. The path keeps the points up to 60 and the result is 0.
    EXPECT_EQ(call.Real("mp_linear_path", {static_cast<double>(path), 200, 0, 30, 0}, in), 0.0);
    EXPECT_EQ(Route(), (Points{{0, 0}, {30, 0}, {60, 0}}));
    EXPECT_FLOAT_EQ(in->x, 0.0f);
    // The second plan replaces the first one's points. Two steps of 30 leave 10, so the last step
    // is shortened to land on 70 exactly.
    EXPECT_EQ(call.Real("mp_linear_path", {static_cast<double>(path), 0, 70, 30, 0}, in), 1.0);
    EXPECT_EQ(Route(), (Points{{0, 0}, {0, 30}, {0, 60}, {0, 70}}));
    EXPECT_FLOAT_EQ(in->y, 0.0f);
}

TEST_F(Planning, PotentialSettingsAndPathLimits) {
    // The three numbers are held at 1 or more, so zeros become 1; the fourth is a flag and 0 turns
    // it off.
    call.Run("mp_potential_settings", {0, 0, 0, 0});
    EXPECT_FLOAT_EQ(MP_PotentialSettings().maxrot, 1.0f);
    EXPECT_FLOAT_EQ(MP_PotentialSettings().rotstep, 1.0f);
    EXPECT_FLOAT_EQ(MP_PotentialSettings().ahead, 1.0f);
    EXPECT_FALSE(MP_PotentialSettings().onspot);
    // The plans below rely on the default settings, not on the minimum ones just set.
    MP_PotentialSettings() = PotentialSettings{};

    const int32_t box = AddSprite(16, 16);
    CObjectDef* mover = AddObject(box);
    CObjectDef* wall = AddObject(box, OBJECT_SOLID);
    CInstance* in = Spawn(mover, 0, 100);
    // The way is still clear here, yet the plan fails: a factor of 0.5 allows less than the
    // straight distance of 300.
    EXPECT_EQ(call.Real("mp_potential_path", {static_cast<double>(path), 300, 100, 4, 0.5, 0}, in), 0.0);

    // Steering round a wall in the way reaches the goal.
    Spawn(wall, 100, 100);
    EXPECT_EQ(call.Real("mp_potential_path", {static_cast<double>(path), 300, 100, 4, 4, 0}, in), 1.0);
    const CPathData* p = Path_Get(path);
    // The route ends on the goal itself, and the instance that was walked along it is back at (0,
    // 100).
    EXPECT_FLOAT_EQ(p->GetPointPtr(p->GetNumber() - 1).x, 300.0f);
    EXPECT_FLOAT_EQ(in->x, 0.0f);
    EXPECT_FLOAT_EQ(in->y, 100.0f);

    // A step, a factor or a goal that is no number plans no route, where the
    // walk went on for ever, and leaves the instance where it stood.
    const double nan = std::nan("");
    // Each row has one argument that is no number: the step, the factor, then the goal's x.
    const std::vector<std::vector<double>> noNumber = {
        {static_cast<double>(path), 300, 100, nan, 4, 0},
        {static_cast<double>(path), 300, 100, 4, nan, 0},
        {static_cast<double>(path), nan, 100, 4, 4, 0},
    };
    for (const auto& args : noNumber) {
        EXPECT_EQ(call.Real("mp_potential_path", {args[0], args[1], args[2], args[3], args[4], args[5]}, in), 0.0);
        EXPECT_FLOAT_EQ(in->x, 0.0f);
        EXPECT_FLOAT_EQ(in->y, 100.0f);
    }
}

TEST_F(Planning, BuiltinsReadTheirArgumentsFirstToLast) {
    CInstance* in = Spawn(AddObject(AddSprite(16, 16)), 0, 0);
    const double g = call.Real("mp_grid_create", {0, 0, 10, 10, 16, 16});
    // A double copy of the id, since the braced lists below would refuse the int32_t as a
    // narrowing conversion.
    const double p = path;
    const struct {
        const char* name;
        std::vector<double> args;
        std::vector<int> keep;
    } cases[] = {
        {"mp_linear_step", {5, 5, 1, 1}, {}},
        {"mp_linear_step_object", {5, 5, 1, -4}, {}},
        {"mp_linear_path", {p, 5, 5, 1, 1}, {}},
        {"mp_linear_path_object", {p, 5, 5, 1, -4}, {}},
        {"mp_potential_step", {5, 5, 1, 1}, {}},
        {"mp_potential_step_object", {5, 5, 1, -4}, {}},
        {"mp_potential_path", {p, 5, 5, 1, 2, 1}, {}},
        {"mp_potential_path_object", {p, 5, 5, 1, 2, -4}, {}},
        {"mp_grid_create", {0, 0, 2, 2, 16, 16}, {}},
        {"mp_grid_clear_cell", {g, 1, 1}, {}},
        {"mp_grid_add_cell", {g, 1, 1}, {}},
        {"mp_grid_get_cell", {g, 1, 1}, {}},
        {"mp_grid_clear_rectangle", {g, 0, 0, 20, 20}, {}},
        {"mp_grid_add_rectangle", {g, 0, 0, 20, 20}, {}},
        {"mp_grid_add_instances", {g, -3, 1}, {}},
        {"mp_grid_path", {g, p, 5, 5, 100, 100, 1}, {1}}, // the path is checked first
        {"mp_grid_to_ds_grid", {g, 0}, {}},
    };
    for (const auto& c : cases) {
        ExpectArgumentsReadInOrder(c.name, BuiltinCaller::Reals(c.args), in, c.keep);
        // The step built-ins move the instance, so it is put back for the next row to start from
        // the same place.
        in->SetPosition(0, 0);
    }
}

} // namespace
