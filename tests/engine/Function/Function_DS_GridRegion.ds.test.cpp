// The grid built-ins over rectangles, disks and grid regions: clipping, the
// disk membership tables, scan order, sums and means over mixed values, the
// mixed-kind warnings with the checking switch on and off, and regions
// moved inside one grid and between grids.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Function/DsTestSupport.h"

using namespace dstest;

namespace {

using Cells = std::set<std::pair<int, int>>;

// The tests fill small grids through the built-ins and compare the outcome with cells listed by
// hand. For shapes, a region is set to 1 in a grid of zeros and Ones() collects the covered cells
// as a set, so the order in which they were written does not matter.
class DsGridRegionTest : public DsTest {
protected:
    // One test turns the checking accessors off; the switch is global and must not carry over to
    // the next test.
    void TearDown() override {
        DS_SelectGridAccessors(true);
        DsTest::TearDown();
    }
    static double NewGrid(double w, double h) { return Real("ds_grid_create", {R(w), R(h)}); }
    static void Set(double g, double x, double y, ScriptValue v) { Call("ds_grid_set", {R(g), R(x), R(y), v}); }
    static ScriptValue Get(double g, double x, double y) { return Call("ds_grid_get", {R(g), R(x), R(y)}); }
    // The cells of a w x h grid that hold 1.
    static Cells Ones(double g, int w, int h) {
        Cells ones;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (Get(g, x, y).real == 1.0) ones.insert({x, y});
        return ones;
    }
    // Both corners are included, so Box(1, 2, 3, 4) is a 3 by 3 block of nine cells.
    static Cells Box(int x1, int y1, int x2, int y2) {
        Cells cells;
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y)
                cells.insert({x, y});
        return cells;
    }
};

TEST_F(DsGridRegionTest, RectanglesTakeCornersInAnyOrderAndClip) {
    struct Case {
        int x1, y1, x2, y2;
        Cells covered;
    };
    // The corners are put in order first and then clipped to 0 to 5. In the last case x runs from
    // 4 to 9 and y from 9 to 4, which leaves 4 to 5 on both axes. The third lies wholly left of
    // the grid and must cover nothing; clamping both its corners to 0 would wrongly fill column 0.
    const Case cases[] = {
        {3, 4, 1, 2, Box(1, 2, 3, 4)},
        {-5, -5, 1, 1, Box(0, 0, 1, 1)},
        {-5, 0, -1, 3, {}},
        {4, 9, 9, 4, Box(4, 4, 5, 5)},
    };
    for (const Case& c : cases) {
        // A fresh grid for each case, so that no 1 is left over from the one before.
        const double g = NewGrid(6, 6);
        Call("ds_grid_set_region", {R(g), R(c.x1), R(c.y1), R(c.x2), R(c.y2), R(1)});
        EXPECT_EQ(Ones(g, 6, 6), c.covered) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        Call("ds_grid_destroy", {R(g)});
    }
}

TEST_F(DsGridRegionTest, DisksIncludeTheirBoundaryAndCellsStandForPoints) {
    struct Case {
        double x, y, r;
        Cells covered;
    };
    // A cell counts when its squared distance from the centre is at most r squared. Around
    // (2.5,2.5) the nearest cells lie at 0.25 + 0.25 = 0.5, more than 0.25, so none is covered.
    // With r = 1.5 the limit is 2.25, which takes in (1,1) at 2 but not (2,0) at 4.
    const Case cases[] = {
        {2, 2, 1, {{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}}},
        {2, 2, 0, {{2, 2}}},
        {2.5, 2.5, 0.5, {}},
        {2, 2, -0.5, {{2, 2}}}, // squared in the test, yet it still bounds the box
        {2, 2, -1, {}},
        {0, 0, 1.5, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {2, 2, 0.0 / 0.0, {}},
        {-10, 2, 3, {}},
    };
    for (const Case& c : cases) {
        const double g = NewGrid(5, 5);
        Call("ds_grid_set_disk", {R(g), R(c.x), R(c.y), R(c.r), R(1)});
        EXPECT_EQ(Ones(g, 5, 5), c.covered) << c.x << "," << c.y << " r " << c.r;
        Call("ds_grid_destroy", {R(g)});
    }
}

TEST_F(DsGridRegionTest, RegionAndDiskOperationsApplyTheCellOperation) {
    const double g = NewGrid(3, 1);
    Set(g, 0, 0, S("a"));
    Set(g, 1, 0, S("b"));
    Set(g, 2, 0, R(5));
    // Joins "z" to the strings, but replaces the number 5 with it, since a number and a string
    // cannot be joined.
    Call("ds_grid_add_region", {R(g), R(0), R(0), R(2), R(0), S("z")});
    EXPECT_EQ(Text(Get(g, 0, 0)), "az");
    EXPECT_EQ(Text(Get(g, 1, 0)), "bz");
    EXPECT_EQ(Text(Get(g, 2, 0)), "z");
    const double n = NewGrid(3, 3);
    Call("ds_grid_clear", {R(n), R(2)});
    // The disk of radius 1 is a plus shape, so its five cells go from 2 to 6 while the corners
    // stay at 2.
    Call("ds_grid_multiply_disk", {R(n), R(1), R(1), R(1), R(3)});
    Call("ds_grid_add_region", {R(n), R(0), R(0), R(0), R(2), R(1)});
    // The add reaches only column x = 0: the corners there become 2 + 1 = 3 and the middle 6 + 1 =
    // 7.
    const double expected[3][3] = {{3, 7, 3}, {6, 6, 6}, {2, 6, 2}}; // [x][y]
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(Get(n, x, y).real, expected[x][y]) << x << "," << y;
}

// The rectangle and the disk below cover the same three cells, so a difference between their
// results comes from how each treats the kinds and not from the area.
TEST_F(DsGridRegionTest, SumsAndMeansOverMixedValues) {
    const double g = NewGrid(3, 1);
    Set(g, 0, 0, R(2));
    Set(g, 1, 0, S("5"));
    Set(g, 2, 0, R(4));
    auto rect = [&](const char* name) { return Real(name, {R(g), R(0), R(0), R(2), R(0)}); };
    auto disk = [&](const char* name) { return Real(name, {R(g), R(1), R(0), R(1)}); };
    EXPECT_EQ(rect("ds_grid_get_sum"), 11.0); // the digit-led string counts
    // 2 + 4: the disk sum passes over the string that the rectangle sum counted as 5.
    EXPECT_EQ(disk("ds_grid_get_disk_sum"), 6.0);
    // The mean is (2 + 4) / 2. The string is left out of the divisor as well as the total;
    // counting it there would give 2.
    EXPECT_EQ(rect("ds_grid_get_mean"), 3.0);
    EXPECT_EQ(disk("ds_grid_get_disk_mean"), 3.0);
    // Bools and integers are not real cells for the means and the disk sum.
    Set(g, 2, 0, ScriptValue());
    ScriptValue b;
    ScriptValue_SetBool(&b, true);
    Set(g, 1, 0, b);
    // The cells are now 2, true and undefined, so only the 2 is left to add or average.
    EXPECT_EQ(disk("ds_grid_get_disk_sum"), 2.0);
    EXPECT_EQ(rect("ds_grid_get_mean"), 2.0);
    // Nothing covered: sums and means are 0.
    EXPECT_EQ(Real("ds_grid_get_sum", {R(g), R(5), R(5), R(6), R(6)}), 0.0);
    EXPECT_EQ(Real("ds_grid_get_disk_mean", {R(g), R(9), R(9), R(1)}), 0.0);

    // A string not led by a digit, or an undefined cell, is a conversion
    // error of the rectangle sum only.
    Set(g, 1, 0, S("x"));
    // The rectangle stops at x = 1, short of the undefined cell, so the error comes from the
    // string "x".
    Outcome sum = CallCatching("ds_grid_get_sum", {R(g), R(0), R(0), R(1), R(0)});
    EXPECT_EQ(sum.error, "ds_grid_get_sum argument 1 incorrect type (string) expecting a Number (KKGR)");
    EXPECT_EQ(CallCatching("ds_grid_get_disk_sum", {R(g), R(1), R(0), R(1)}).error, "");
}

TEST_F(DsGridRegionTest, MaximumAndMinimumWarnAboutMixedKindsWhileChecking) {
    // One number and one string are the smallest mix. The results show that the string ranks below
    // the number: the maximum is 3 and the minimum "a".
    const double g = NewGrid(1, 2);
    Set(g, 0, 0, R(3));
    Set(g, 0, 1, S("a"));
    const std::string max = "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n";
    const std::string min = "Warning:: ds_grid_get_min called on grid with mix of strings and numerical values\n";
    const std::string diskMin =
        "Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical values\n";
    struct Case {
        const char* name;
        std::vector<ScriptValue> args;
        const char* text; // "" for the real 3
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"ds_grid_get_max", {R(g), R(0), R(0), R(0), R(1)}, "", max},
        {"ds_grid_get_min", {R(g), R(0), R(0), R(0), R(1)}, "a", min},
        {"ds_grid_get_disk_max", {R(g), R(0), R(0), R(1)}, "", max},
        {"ds_grid_get_disk_min", {R(g), R(0), R(0), R(1)}, "a", diskMin},
    };
    // The results must be the same with checking on and off; only the warnings may disappear.
    for (bool checking : {true, false}) {
        DS_SelectGridAccessors(checking);
        for (const Case& c : cases) {
            // A new scope for each call, so the comparison sees that call's output alone.
            ConsoleScope scope;
            const ScriptValue result = Call(c.name, c.args);
            if (*c.text != '\0')
                EXPECT_EQ(Text(result), c.text) << c.name;
            else
                EXPECT_EQ(result.real, 3.0) << c.name;
            EXPECT_EQ(scope.console.text, checking ? c.warning : "") << c.name << " checking " << checking;
        }
    }
    // Nothing covered leaves the result unset and prints nothing.
    ConsoleScope scope;
    EXPECT_EQ(Call("ds_grid_get_max", {R(g), R(4), R(4), R(5), R(5)}).kind, VALUE_UNDEFINED);
    EXPECT_EQ(scope.console.text, "");
}

// The two fives are placed so that the scan orders disagree: going row by row would meet (3,0)
// first, going column by column meets (1,4) first.
TEST_F(DsGridRegionTest, TiesAndSearchesFollowTheColumnByColumnScan) {
    const double g = NewGrid(5, 5);
    Set(g, 3, 0, R(5));
    Set(g, 1, 4, R(5));
    auto search = [&](const char* name) { return Real(name, {R(g), R(0), R(0), R(4), R(4), R(5)}); };
    EXPECT_EQ(search("ds_grid_value_exists"), 1.0);
    EXPECT_EQ(search("ds_grid_value_x"), 1.0);
    EXPECT_EQ(search("ds_grid_value_y"), 4.0);
    // This disk reaches (3,0) from its centre (3,1) but not (1,4), so the answer differs from the
    // rectangle search.
    EXPECT_EQ(Real("ds_grid_value_disk_x", {R(g), R(3), R(1), R(1), R(5)}), 3.0);
    EXPECT_EQ(Real("ds_grid_value_disk_y", {R(g), R(3), R(1), R(1), R(5)}), 0.0);
    // (1,4) lies at squared distance 4 + 1 = 5 from (3,3) and (3,0) at 9, both beyond 1.
    EXPECT_EQ(Real("ds_grid_value_disk_exists", {R(g), R(3), R(3), R(1), R(5)}), 0.0);
    // A search that finds nothing returns -1 for a coordinate, which no cell can have, while the
    // exists form returns 0.
    EXPECT_EQ(Real("ds_grid_value_x", {R(g), R(0), R(0), R(0), R(3), R(5)}), -1.0);
    EXPECT_EQ(Real("ds_grid_value_disk_y", {R(g), R(0), R(0), R(1), R(5)}), -1.0);

    // Equal within the precision: the first in scan order wins.
    const double t = NewGrid(2, 1);
    // The two values differ by one part in a thousand million, so the comparison treats them as
    // equal. The larger comes first, which makes the minimum below return it although 1 is
    // smaller.
    Set(t, 0, 0, R(1.000000001));
    Set(t, 1, 0, R(1));
    EXPECT_EQ(Real("ds_grid_get_max", {R(t), R(0), R(0), R(1), R(0)}), 1.000000001);
    EXPECT_EQ(Real("ds_grid_get_min", {R(t), R(0), R(0), R(1), R(0)}), 1.000000001);
}

TEST_F(DsGridRegionTest, GridRegionsMoveInsideOneGridAndBetweenGrids) {
    const double row = NewGrid(4, 1);
    const char* letters[] = {"a", "b", "c", "d"};
    for (int x = 0; x < 4; ++x)
        Set(row, x, 0, S(letters[x]));
    // Moves x 0 to 2 one place right within one row. Copying from the left would write "a" over
    // "b" before "b" was read and end in "aaaa".
    Call("ds_grid_set_grid_region", {R(row), R(row), R(0), R(0), R(2), R(0), R(1), R(0)});
    std::string moved;
    for (int x = 0; x < 4; ++x)
        moved += Text(Get(row, x, 0));
    EXPECT_EQ(moved, "aabc");
    // And the other way: read each cell before it is overwritten.
    Call("ds_grid_set_grid_region", {R(row), R(row), R(1), R(0), R(3), R(0), R(0), R(0)});
    moved.clear();
    for (int x = 0; x < 4; ++x)
        moved += Text(Get(row, x, 0));
    // The row was "aabc". Its last three cells move one place left, and the final "c" stays
    // because nothing is written over it.
    EXPECT_EQ(moved, "abcc");

    const double src = NewGrid(10, 10);
    const double dst = NewGrid(10, 10);
    Call("ds_grid_clear", {R(src), R(1)});
    // The 3 by 3 block starts at x = 8, so its third column would fall on x = 10 and is cut off.
    Call("ds_grid_set_grid_region", {R(dst), R(src), R(0), R(0), R(2), R(2), R(8), R(0)});
    EXPECT_EQ(Ones(dst, 10, 10), Box(8, 0, 9, 2));

    // A negative offset cuts the source: column left + 1 lands at x 0.
    const double a = NewGrid(3, 1);
    const double b = NewGrid(3, 1);
    for (int x = 0; x < 3; ++x)
        Set(a, x, 0, R(10 + x));
    // The source columns 10, 11 and 12 aim at x = -1, 0 and 1. The first is dropped, and x = 2
    // receives nothing and stays 0.
    Call("ds_grid_add_grid_region", {R(b), R(a), R(0), R(0), R(2), R(0), R(-1), R(0)});
    EXPECT_EQ(Get(b, 0, 0).real, 11.0);
    EXPECT_EQ(Get(b, 1, 0).real, 12.0);
    EXPECT_EQ(Get(b, 2, 0).real, 0.0);
    Call("ds_grid_multiply_grid_region", {R(b), R(a), R(0), R(0), R(2), R(0), R(0), R(0)});
    // 11 from the add, times 10 from the same position in the source.
    EXPECT_EQ(Get(b, 0, 0).real, 110.0);
    // Either grid missing is one error.
    EXPECT_EQ(CallCatching("ds_grid_set_grid_region", {R(b), R(50), R(0), R(0), R(1), R(1), R(0), R(0)}).error,
              kDsMissingStructure);
    // Here the target is the missing grid; in the call before it was the source.
    EXPECT_EQ(CallCatching("ds_grid_set_grid_region", {R(50), R(b), R(0), R(0), R(1), R(1), R(0), R(0)}).error,
              kDsMissingStructure);
}

} // namespace
