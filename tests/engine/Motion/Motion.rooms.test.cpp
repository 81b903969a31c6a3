// The motion built-ins in a running room with box-sprite instances:
// snapping, wrapping, contact and outside searches, bounces, heading for a
// point, and following a path to each of its end actions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Base/Common.h"
#include "engine/Code/Code_Function.h"
#include "engine/Motion/Motion.h"
#include "engine/Object/Object_Class.h"
#include "engine/Path/Path_Main.h"
#include "engine/Room/Room_Class.h"
#include "support/BuiltinCallSupport.h"
#include "support/CollisionTestSupport.h"

namespace {

class Motion : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        Motion_RegisterBuiltins();
        Path_RegisterBuiltins();
        box = AddSprite(16, 16);
        mover = AddObject(box);
        wall = AddObject(box, OBJECT_SOLID);
        other = AddObject(box);
    }
    void TearDown() override {
        Builtin_Clear();
        Paths_Free();
        CollisionTest::TearDown();
    }
    CInstance* Mover(float x, float y) { return Spawn(mover, x, y); }

    BuiltinCaller call;
    int32_t box = -1;
    CObjectDef* mover = nullptr;
    CObjectDef* wall = nullptr;
    CObjectDef* other = nullptr;
};

TEST_F(Motion, SnapRoundsHalvesToEvenAndLeavesAZeroAxis) {
    const struct {
        float x;
        float expected;
    } cases[] = {{24, 32}, {8, 0}, {40, 32}, {23.9f, 16}, {-8, 0}};
    for (const auto& c : cases) {
        CInstance* in = Mover(c.x, 5);
        call.Run("move_snap", {16, 0}, in);
        EXPECT_FLOAT_EQ(in->x, c.expected) << c.x;
        EXPECT_FLOAT_EQ(in->y, 5.0f);
    }
}

TEST_F(Motion, WrapComparesStrictlyWithTheMargin) {
    const struct {
        float x, y, margin;
        float ex, ey;
    } cases[] = {
        {-0.5f, 10, 0, 639.5f, 10}, // room 640 x 480
        {640, 10, 0, 640, 10},      // exactly on the edge: unchanged
        {640.5f, 10, 0, 0.5f, 10},  //
        {-10, 10, 10, -10, 10},     // at -margin: unchanged
        {-11, 10, 10, 649, 10},     //
        {10, -1, 0, 10, 479},       //
        {10, 480, 0, 10, 480},      //
    };
    for (const auto& c : cases) {
        CInstance* in = Mover(c.x, c.y);
        call.Run("move_wrap", {1, 1, c.margin}, in);
        EXPECT_FLOAT_EQ(in->x, c.ex) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(in->y, c.ey) << c.x << "," << c.y;
    }
}

TEST_F(Motion, ContactStopsTouchingAndCountsRoundedSteps) {
    Spawn(wall, 100, 0); // occupies 100 .. 115
    CInstance* in = Mover(0, 0);
    call.Run("move_contact_solid", {0, 0}, in); // unlimited: up to 1000 steps
    EXPECT_FLOAT_EQ(in->x, 84.0f);
    CInstance* short_ = Mover(0, 40);
    call.Run("move_contact_solid", {0, 2.5}, short_); // 2.5 rounds to 2
    EXPECT_FLOAT_EQ(short_->x, 2.0f);
}

// A distance past what a step count holds walks until contact, or until
// free, as an unlimited one does; one that is no number takes no step.
TEST_F(Motion, DistancesBeyondAnyCountWalkToTheEnd) {
    Spawn(wall, 100, 0);   // 100 .. 115
    Spawn(wall, 300, 200); // 300 .. 315
    Spawn(wall, 16777216.0f, 0);
    const struct {
        const char* builtin;
        float x, y, maxdist;
        float expected;
    } cases[] = {
        {"move_contact_solid", 0, 0, 2147483648.0f, 84},
        {"move_contact_solid", 0, 0, 1e30f, 84},
        {"move_contact_solid", 0, 0, std::nanf(""), 0},
        {"move_outside_solid", 300, 200, 4294967296.0f, 316},
        // Where a pixel no longer moves the position the walk ends, where
        // it tested the same place for as many steps as a count holds.
        {"move_contact_solid", 16777216.0f, 500, 1e30f, 16777216.0f},
        {"move_outside_solid", 16777216.0f, 0, 1e30f, 16777216.0f},
    };
    for (const auto& c : cases) {
        CInstance* in = Mover(c.x, c.y);
        call.Run(c.builtin, {0, c.maxdist}, in);
        EXPECT_FLOAT_EQ(in->x, c.expected) << c.builtin << " " << c.maxdist;
    }
}

TEST_F(Motion, ContactFromInsideStaysOrMovesOut) {
    Spawn(other, 0, 0);
    CInstance* in = Mover(4, 0);
    call.Run("move_contact_all", {0, 0}, in);
    EXPECT_FLOAT_EQ(in->x, 4.0f);

    Spawn(wall, 200, 0);
    CInstance* stuck = Mover(210, 0);
    call.Run("move_contact", {0}, stuck); // inside a solid: moves out instead
    EXPECT_FLOAT_EQ(stuck->x, 216.0f);
}

TEST_F(Motion, OutsideRunsOutOfStepsWhenNeverFree) {
    Spawn(wall, 0, 0);
    CInstance* in = Mover(0, 0);
    call.Run("move_outside_solid", {270, 3}, in); // down: 3 steps, still inside
    EXPECT_FLOAT_EQ(in->y, 3.0f);
}

TEST_F(Motion, SimpleBounceReversesTheBlockedAxes) {
    // A corner: walls to the right and below.
    Spawn(wall, 100, 80);
    Spawn(wall, 80, 100);
    CInstance* corner = Mover(80, 80);
    corner->SetHSpeed(8);
    corner->SetVSpeed(8);
    call.Run("move_bounce_solid", {0}, corner);
    EXPECT_FLOAT_EQ(corner->hSpeed, -8.0f);
    EXPECT_FLOAT_EQ(corner->vSpeed, -8.0f);

    // Only the diagonal is blocked: both reverse too.
    Spawn(wall, 300, 300);
    CInstance* diagonal = Mover(280, 280);
    diagonal->SetHSpeed(8);
    diagonal->SetVSpeed(8);
    call.Run("move_bounce", {0}, diagonal);
    EXPECT_FLOAT_EQ(diagonal->hSpeed, -8.0f);
    EXPECT_FLOAT_EQ(diagonal->vSpeed, -8.0f);

    CInstance* free = Mover(400, 100);
    free->SetHSpeed(3);
    call.Run("move_bounce_all", {0}, free);
    EXPECT_FLOAT_EQ(free->hSpeed, 3.0f);
}

TEST_F(Motion, AdvancedBounceTurnsBetweenTheFirstFreeAngles) {
    Spawn(wall, 100, 0); // a wall in front, nothing above or below
    CInstance* in = Mover(84, 0);
    in->SetDirection(2); // rounds to h = 0
    in->SetSpeed(4);
    call.Run("move_bounce_solid", {1}, in);
    // The first free angles are -80 and 80: -80 + 80 + 180 - 0.
    EXPECT_FLOAT_EQ(in->direction, 180.0f);

    CInstance* open = Mover(300, 300);
    open->SetDirection(87);
    open->SetSpeed(4);
    call.Run("move_bounce_solid", {1}, open);
    EXPECT_FLOAT_EQ(open->direction, 87.0f);
}

TEST_F(Motion, TowardsOwnPositionKeepsTheOldHeading) {
    CInstance* in = Mover(50, 50);
    in->SetHSpeed(2);
    call.Run("move_towards_point", {50, 50, 3}, in);
    EXPECT_FLOAT_EQ(in->hSpeed, 3.0f);
    EXPECT_FLOAT_EQ(in->vSpeed, 0.0f);
    EXPECT_FLOAT_EQ(in->direction, 0.0f);

    call.Run("move_towards_point", {50, 150, 2}, in);
    EXPECT_FLOAT_EQ(in->direction, 270.0f);
    EXPECT_FLOAT_EQ(in->vSpeed, 2.0f);
}

TEST_F(Motion, SetAndAddKeepBothFormsOfTheVector) {
    CInstance* in = Mover(0, 0);
    call.Run("motion_set", {450, 2}, in);
    EXPECT_FLOAT_EQ(in->direction, 90.0f);
    EXPECT_FLOAT_EQ(in->vSpeed, -2.0f);
    call.Run("motion_add", {0, 2}, in);
    EXPECT_FLOAT_EQ(in->hSpeed, 2.0f);
    EXPECT_FLOAT_EQ(in->direction, 45.0f);
}

TEST_F(Motion, RandomPlacementLandsFreeOnTheSnapGrid) {
    Spawn(wall, 0, 0);
    for (int i = 0; i < 20; ++i) {
        CInstance* in = Mover(300, 300);
        call.Run("move_random", {32, 32}, in);
        EXPECT_EQ(static_cast<int32_t>(in->x) % 32, 0);
        EXPECT_EQ(static_cast<int32_t>(in->y) % 32, 0);
        EXPECT_FALSE(in->x == 0 && in->y == 0);
        EXPECT_LE(in->x, 624.0f);
    }
}

TEST_F(Motion, RandomPlacementRangesFromTheBoxOfASpriteWhoseMaskNamesNoSprite) {
    // The sprite exists and the mask index names none: the box is the point
    // (10, 20), so the ranges run from round(10.6 - 10) = 1 and
    // round(20.6 - 20) = 1, each as wide as the 640 x 480 room.
    CInstance* in = Mover(10.6f, 20.6f);
    in->maskIndex = 99;
    in->instanceFlags |= INSTANCE_BBOX_STALE;
    Random_SetSeed(7);
    const uint32_t dx = Random_Below(640);
    const uint32_t dy = Random_Below(480);
    Random_SetSeed(7);
    call.Run("move_random", {0, 0}, in);
    EXPECT_FLOAT_EQ(in->x, 1.0f + static_cast<float>(dx));
    EXPECT_FLOAT_EQ(in->y, 1.0f + static_cast<float>(dy));
}

// A box wider than the range of coordinates (a mirrored scale of a
// billion) gives ranges held inside it: the instance lands at a whole
// position, where the range's ends were converted to int as they stood.
TEST_F(Motion, RandomPlacementOfABoxWiderThanTheRangeOfCoordinates) {
    CInstance* in = Mover(10, 20);
    in->xScale = -1e9f;
    in->instanceFlags |= INSTANCE_BBOX_STALE;
    call.Run("move_random", {0, 0}, in);
    EXPECT_EQ(in->x, std::trunc(in->x));
    EXPECT_LE(std::fabs(in->x), 2147483648.0f);
}

TEST_F(Motion, BuiltinsReadTheirArgumentsFirstToLast) {
    const struct {
        const char* name;
        std::vector<double> args;
    } cases[] = {
        {"motion_set", {0, 1}},         {"motion_add", {0, 1}},         {"move_towards_point", {5, 5, 1}},
        {"move_snap", {16, 16}},        {"move_wrap", {1, 1, 0}},       {"move_random", {0, 0}},
        {"move_contact_all", {0, 2}},   {"move_contact_solid", {0, 2}}, {"move_outside_all", {0, 2}},
        {"move_outside_solid", {0, 2}},
    };
    for (const auto& c : cases) {
        ExpectArgumentsReadInOrder(c.name, BuiltinCaller::Reals(c.args), Mover(300, 300));
    }
}

// Follows the straight path (0,0) - (100,0) at 60 pixels a step from the
// start: the second step reaches the end.
class PathEnds : public Motion {
protected:
    CInstance* Walk(int endAction) {
        path = Path_Add();
        CPathData* p = Path_Get(path);
        p->SetClosed(false);
        p->AddPoint(0, 0, 100);
        p->AddPoint(100, 0, 100);
        CInstance* in = Mover(500, 500);
        call.Run("path_start", {static_cast<double>(path), 60, static_cast<double>(endAction), 1}, in);
        EXPECT_FLOAT_EQ(in->x, 0.0f); // absolute: placed on the start
        EXPECT_FALSE(in->AdvancePath());
        EXPECT_FLOAT_EQ(in->x, 60.0f);
        EXPECT_TRUE(in->AdvancePath()); // the end
        return in;
    }
    int32_t path = -1;
};

TEST_F(PathEnds, StopEndsThePathAtItsEnd) {
    CInstance* in = Walk(0);
    EXPECT_FLOAT_EQ(in->x, 100.0f);
    EXPECT_EQ(in->pathTimeline->pathIndex, -1);
}

TEST_F(PathEnds, RestartJumpsBackToTheStart) {
    CInstance* in = Walk(1);
    EXPECT_FLOAT_EQ(in->x, 0.0f);
    EXPECT_EQ(in->pathTimeline->pathIndex, path);
    in->AdvancePath();
    EXPECT_FLOAT_EQ(in->x, 60.0f);
}

TEST_F(PathEnds, ContinueShiftsThePathByItsSpan) {
    CInstance* in = Walk(2);
    EXPECT_FLOAT_EQ(in->x, 100.0f);
    in->AdvancePath();
    EXPECT_FLOAT_EQ(in->x, 160.0f);
}

TEST_F(PathEnds, ReverseWalksBack) {
    CInstance* in = Walk(3);
    EXPECT_FLOAT_EQ(in->x, 100.0f);
    EXPECT_FLOAT_EQ(in->pathTimeline->pathSpeed, -60.0f);
    in->AdvancePath();
    EXPECT_FLOAT_EQ(in->x, 40.0f);
}

TEST_F(PathEnds, PathEndAndMissingPathsLeaveNoPath) {
    CInstance* in = Walk(1);
    call.Run("path_end", {}, in);
    EXPECT_EQ(in->pathTimeline->pathIndex, -1);
    call.Run("path_start", {42, 5, 0, 0}, in);
    EXPECT_EQ(in->pathTimeline->pathIndex, -1);
    const int32_t empty = Path_Add(); // length 0
    call.Run("path_start", {static_cast<double>(empty), 5, 0, 0}, in);
    EXPECT_EQ(in->pathTimeline->pathIndex, -1);
}

} // namespace
