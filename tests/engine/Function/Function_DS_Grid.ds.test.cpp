// The grid built-ins over whole grids and single cells: the cell layout and
// the text form's column order, resize, the cell operations, bounds
// messages, sort and shuffle, the checking and fast accessors, and the copy
// from a motion-planning grid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Base/Common.h"
#include "engine/Function/DsTestSupport.h"
#include "engine/Function/Tavi_Functions.h"
#include "engine/Motion/MotionPlanning.h"
#include "engine/Support/Support_DS_Grid.h"

using namespace dstest;

namespace {

// Apart from Grid(), the helpers call the built-ins by name with script values, so these tests
// exercise argument conversion and lookup as well as the grid itself. Indices and coordinates are
// doubles here because they travel as real script values.
class DsGridTest : public DsTest {
protected:
    // The choice between checking and fast accessors is global and outlives a test. It is put back
    // to checking here, because the tests that expect bounds messages would otherwise depend on
    // which test ran before them.
    void TearDown() override {
        DS_SelectGridAccessors(true);
        DsTest::TearDown();
    }
    static double NewGrid(double w, double h) { return Real("ds_grid_create", {R(w), R(h)}); }
    static void Set(double g, double x, double y, ScriptValue v) { Call("ds_grid_set", {R(g), R(x), R(y), v}); }
    static ScriptValue Get(double g, double x, double y) { return Call("ds_grid_get", {R(g), R(x), R(y)}); }
    // Reaches past the built-ins to the registry's own object, for checks on the storage layout.
    // The pointer is borrowed: the registry keeps the grid.
    static CDS_Grid* Grid(double g) { return DS_Grids().Get(static_cast<int32_t>(g)); }
};

// Each cell holds 10 * x + y, so a value names its own coordinates and a swapped axis shows at
// once. The grid is not square for the same reason: in a 3 by 2 grid, x + 3y and y + 2x give
// different positions.
TEST_F(DsGridTest, CellsLieInRowsButTheTextFormRunsColumnByColumn) {
    const double g = NewGrid(3, 2);
    CDS_Grid* grid = Grid(g);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) {
            // A new cell is a real 0, not undefined. This is checked before the line below
            // overwrites the cell.
            EXPECT_EQ(Get(g, x, y).kind, VALUE_REAL);
            EXPECT_EQ(Get(g, x, y).real, 0.0);
            Set(g, x, y, R(10 * x + y));
        }
    // Storage position x + 3y.
    EXPECT_EQ(grid->Cell(0, 0) + 4, grid->Cell(1, 1));
    // The last cell sits at 2 + 3 * 1 = 5, the end of six cells laid out without gaps.
    EXPECT_EQ(grid->Cell(0, 0) + 5, grid->Cell(2, 1));
    // Written (0,0), (0,1), (1,0), (1,1), (2,0), (2,1): each value is kind 0
    // then the double, after the version 602 (5A020000), 3 and 2.
    const std::string text = Text(Call("ds_grid_write", {R(g)}));
    // Three 32-bit numbers, low byte first, so 602, which is 0x25A, appears as 5A020000.
    std::string expected = "5A0200000300000002000000";
    // The cell values 0, 1, 10, 11, 20 and 21 as doubles, low byte first. Row order would have put
    // 10 straight after 0.
    const char* doubles[] = {"0000000000000000", "000000000000F03F", "0000000000002440",
                             "0000000000002640", "0000000000003440", "0000000000003540"};
    for (const char* d : doubles)
        expected += std::string("00000000") + d;
    EXPECT_EQ(text, expected);
    // It reads back to the same size and cells.
    const double other = NewGrid(1, 1);
    // The target starts as 1 by 1, so the read has to take its size from the text and not from the
    // grid it fills.
    Call("ds_grid_read", {R(other), S(text.c_str())});
    EXPECT_EQ(Real("ds_grid_width", {R(other)}), 3.0);
    EXPECT_EQ(Real("ds_grid_height", {R(other)}), 2.0);
    EXPECT_EQ(Get(other, 2, 1).real, 21.0);
    EXPECT_EQ(Get(other, 1, 0).real, 10.0);
}

// A refused text must leave the grid as it was, both size and contents. The marker string sits in
// the far corner, where a partial resize or an early clear would lose it.
TEST_F(DsGridTest, ReadRefusesOtherVersionsAndDamagedSizes) {
    const double g = NewGrid(2, 2);
    Set(g, 1, 1, S("kept"));
    ConsoleScope scope;
    const char* refused[] = {
        "580200000100000001000000",         // version 600
        "5A020000FFFFFFFF01000000",         // negative width
        "5A020000FFFFFF7FFFFFFF7F00000000", // more cells than the text could hold
        "zz",
    };
    // The same grid takes every refused text in turn, so damage done by one would also show in the
    // checks after the next.
    for (const char* text : refused) {
        Call("ds_grid_read", {R(g), S(text)});
        EXPECT_EQ(Real("ds_grid_width", {R(g)}), 2.0) << text;
        EXPECT_EQ(Text(Get(g, 1, 1)), "kept") << text;
    }
    // A huge side with no cells is a size like any other, and costs nothing.
    Call("ds_grid_read", {R(g), S("5A0200000001000F00000000")});
    // The width bytes 0001000F are 0x0F000100, which is 251658496. Multiplied by height 0 that
    // makes no cells, so the size check has nothing to refuse.
    EXPECT_EQ(Real("ds_grid_width", {R(g)}), 251658496.0);
    EXPECT_EQ(Text(Call("ds_grid_write", {R(g)})), "5A0200000001000F00000000");
    // Clearing touches existing cells only, and there are none. The 1 must therefore not turn up
    // in the cell that the resize creates, which starts as a real 0.
    Call("ds_grid_clear", {R(g), R(1)});
    Call("ds_grid_resize", {R(g), R(1), R(1)});
    EXPECT_EQ(Get(g, 0, 0).real, 0.0);
    // Version 601 reads its values in the older mode: kind 13 has no payload.
    Call("ds_grid_read", {R(g), S("590200000100000001000000" "0D000000")});
    // The cell's kind is the last thing in the text, so reading a payload after it would run past
    // the end.
    EXPECT_EQ(Get(g, 0, 0).kind, VALUE_BOOL);
}

// Changing the width changes where each row starts: cell (0,1) moves from position 3 to position
// 2. A resize that only cut or extended the storage would leave values under the wrong
// coordinates.
TEST_F(DsGridTest, ResizeKeepsCellsAtTheirCoordinates) {
    const double g = NewGrid(3, 2);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            Set(g, x, y, S(std::to_string(10 * x + y).c_str()));
    // This copy keeps the string alive after the resize drops column 2, so its reference count can
    // still be read. The count taken next includes both this holder and the grid's cell.
    ScriptValue column2 = Get(g, 2, 0);
    const int32_t before = column2.str->refCount;
    // One axis shrinks while the other grows, so a single call both releases cells and creates new
    // ones.
    Call("ds_grid_resize", {R(g), R(2), R(4)});
    EXPECT_EQ(Real("ds_grid_width", {R(g)}), 2.0);
    EXPECT_EQ(Real("ds_grid_height", {R(g)}), 4.0);
    EXPECT_EQ(Text(Get(g, 0, 0)), "0");
    EXPECT_EQ(Text(Get(g, 1, 0)), "10");
    EXPECT_EQ(Text(Get(g, 0, 1)), "1");
    EXPECT_EQ(Text(Get(g, 1, 1)), "11");
    for (int x = 0; x < 2; ++x)
        for (int y = 2; y < 4; ++y) {
            EXPECT_EQ(Get(g, x, y).kind, VALUE_REAL);
            EXPECT_EQ(Get(g, x, y).real, 0.0);
        }
    // The released column no longer holds its string.
    EXPECT_EQ(column2.str->refCount, before - 1);

    // Width 0 leaves no storage: every access is out of bounds, and shuffle
    // and sort do nothing.
    Call("ds_grid_resize", {R(g), R(0), R(5)});
    EXPECT_EQ(Real("ds_grid_width", {R(g)}), 0.0);
    EXPECT_EQ(Real("ds_grid_height", {R(g)}), 5.0);
    ConsoleScope scope;
    EXPECT_EQ(Get(g, 0, 0).kind, VALUE_UNDEFINED);
    Call("ds_grid_shuffle", {R(g)});
    Call("ds_grid_sort", {R(g), R(0), R(1)});
    // One line only, from the read. The shuffle and the sort ran under the same scope and added
    // nothing.
    EXPECT_EQ(scope.console.text, "Grid 0, index out of bounds writing [0,0] - size is [0,5]\n");
}

// Reads and writes share one message text. It names the grid by index, so the expected lines rely
// on this test's first grid getting index 0.
TEST_F(DsGridTest, OutOfBoundsCellsPrintAndChangeNothing) {
    const double g = NewGrid(3, 2);
    ConsoleScope scope;
    // The last valid cell comes first: (2,1) must be readable without a message, so the limit is
    // not set one too low.
    EXPECT_EQ(Get(g, 2, 1).real, 0.0);
    EXPECT_EQ(scope.console.text, "");
    EXPECT_EQ(Get(g, 3, 0).kind, VALUE_UNDEFINED);
    const std::string line = "Grid 0, index out of bounds writing [3,0] - size is [3,2]\n";
    EXPECT_EQ(scope.console.text, line);
    scope.console.text.clear();
    // Negative positions are outside too, on either axis.
    EXPECT_EQ(Get(g, -1, 0).kind, VALUE_UNDEFINED);
    EXPECT_EQ(Get(g, 0, -1).kind, VALUE_UNDEFINED);
    EXPECT_EQ(scope.console.text, "Grid 0, index out of bounds writing [-1,0] - size is [3,2]\n"
                                  "Grid 0, index out of bounds writing [0,-1] - size is [3,2]\n");
    scope.console.text.clear();
    // Each writer is tried at x = 3, one past the last column. It must return undefined and print
    // the line exactly once.
    for (const char* name : {"ds_grid_set", "ds_grid_set_pre", "ds_grid_set_post", "ds_grid_add", "ds_grid_multiply"}) {
        EXPECT_EQ(Call(name, {R(g), R(3), R(0), R(1)}).kind, VALUE_UNDEFINED) << name;
        EXPECT_EQ(scope.console.text, line) << name;
        // The console text accumulates, so it is emptied before the next name is compared against
        // a single line.
        scope.console.text.clear();
    }
    // A missing grid is the registry's error; width and height stay 0.
    Outcome width = CallCatching("ds_grid_width", {R(9)});
    EXPECT_EQ(width.error, kDsMissingStructure);
    EXPECT_EQ(width.result.real, 0.0);
    Call("ds_grid_destroy", {R(g)});
    // A destroyed grid's index counts as missing, so destroying it twice is an error and not a
    // silent success.
    EXPECT_EQ(CallCatching("ds_grid_destroy", {R(g)}).error, kDsMissingStructure);
}

// The result depends on the kinds of the cell and of the operand together, so the steps build on
// one another in cell (0,0): join two strings, multiply a string, then add a number to a string.
TEST_F(DsGridTest, CellOperationsFollowTheKindsOfBothSides) {
    const double g = NewGrid(2, 2);
    Set(g, 0, 0, S("ab"));
    Call("ds_grid_add", {R(g), R(0), R(0), S("cd")});
    EXPECT_EQ(Text(Get(g, 0, 0)), "abcd");
    // Multiplying a string by a number leaves the string alone; it is neither repeated nor
    // converted.
    Call("ds_grid_multiply", {R(g), R(0), R(0), R(3)});
    EXPECT_EQ(Text(Get(g, 0, 0)), "abcd");
    // Adding a number to a string cell replaces the string. The result is the real 3, not "abcd3".
    Call("ds_grid_add", {R(g), R(0), R(0), R(3)});
    EXPECT_EQ(Get(g, 0, 0).real, 3.0);
    Set(g, 1, 0, R(1.5));
    Call("ds_grid_add", {R(g), R(1), R(0), R(2)});
    EXPECT_EQ(Get(g, 1, 0).real, 3.5);
    Call("ds_grid_multiply", {R(g), R(1), R(0), R(2)});
    EXPECT_EQ(Get(g, 1, 0).real, 7.0);
    // Joined strings keep at most 1,023 bytes.
    const std::string long1(800, 'x');
    Set(g, 0, 1, S(long1.c_str()));
    // 800 + 800 would be 1,600 bytes, so the join has to cut the second string short.
    Call("ds_grid_add", {R(g), R(0), R(1), S(long1.c_str())});
    EXPECT_EQ(Text(Get(g, 0, 1)).size(), 1023u);
    // An undefined cell cannot be added to.
    Set(g, 1, 1, ScriptValue());
    // Only the presence of an error is checked, not its wording.
    EXPECT_NE(CallCatching("ds_grid_add", {R(g), R(1), R(1), R(1)}).error, "");

    Set(g, 0, 0, R(7));
    // The post form returns what the cell held before the write, 7, while the pre form below
    // returns the value just written, 9.
    EXPECT_EQ(Real("ds_grid_set_post", {R(g), R(0), R(0), R(8)}), 7.0);
    EXPECT_EQ(Get(g, 0, 0).real, 8.0);
    EXPECT_EQ(Real("ds_grid_set_pre", {R(g), R(0), R(0), R(9)}), 9.0);
    // A clear may use a value of any kind, and it also replaces the undefined cell left at (1,1).
    Call("ds_grid_clear", {R(g), S("c")});
    EXPECT_EQ(Text(Get(g, 1, 1)), "c");
}

// Column 0 holds the keys and column 1 the original row number as text, so the second column shows
// whether whole rows travelled with their keys.
TEST_F(DsGridTest, SortMovesWholeRowsByOneColumn) {
    const double g = NewGrid(2, 4);
    const double keys[] = {2, 9, 5, 1};
    for (int y = 0; y < 4; ++y) {
        Set(g, 0, y, R(keys[y]));
        Set(g, 1, y, S(std::to_string(y).c_str()));
    }
    // The last argument is the direction: 0 sorts descending, 1 ascending.
    Call("ds_grid_sort", {R(g), R(0), R(0)});
    const double descending[] = {9, 5, 2, 1};
    // The original rows in descending key order: 9 came from row 1, 5 from row 2, 2 from row 0 and
    // 1 from row 3.
    const char* rows[] = {"1", "2", "0", "3"};
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(Get(g, 0, y).real, descending[y]);
        EXPECT_EQ(Text(Get(g, 1, y)), rows[y]);
    }
    Call("ds_grid_sort", {R(g), R(0), R(1)});
    EXPECT_EQ(Get(g, 0, 0).real, 1.0);
    EXPECT_EQ(Text(Get(g, 1, 0)), "3");
    // Columns outside the grid change nothing.
    const std::string before = Text(Call("ds_grid_write", {R(g)}));
    // With width 2 the columns are 0 and 1, so 2 is the first one outside. The next line tries the
    // negative side.
    Call("ds_grid_sort", {R(g), R(2), R(0)});
    Call("ds_grid_sort", {R(g), R(-1), R(0)});
    EXPECT_EQ(Text(Call("ds_grid_write", {R(g)})), before);
    // Keys that cannot be ordered (numbers among text) sort safely.
    Set(g, 0, 1, S("a"));
    Set(g, 0, 2, S("b"));
    Call("ds_grid_sort", {R(g), R(0), R(1)});
    // No order is expected of mixed keys. The check is that the sort returns and the grid keeps
    // its rows.
    EXPECT_EQ(Real("ds_grid_height", {R(g)}), 4.0);
}

TEST_F(DsGridTest, ShuffleKeepsTheCellsAndFollowsTheSeed) {
    // Each run builds and fills its own grid, so both start from the same cells and differ only if
    // the shuffle does not follow the seed.
    auto shuffled = [&] {
        const double g = NewGrid(4, 3);
        for (int i = 0; i < 12; ++i)
            Set(g, i % 4, i / 4, R(i));
        // Seeded right before the shuffle, so that no other draw can come between them.
        Random_SetSeed(1234);
        Call("ds_grid_shuffle", {R(g)});
        std::vector<double> cells;
        for (int i = 0; i < 12; ++i)
            cells.push_back(Get(g, i % 4, i / 4).real);
        Call("ds_grid_destroy", {R(g)});
        return cells;
    };
    const std::vector<double> a = shuffled();
    EXPECT_EQ(a, shuffled());
    std::vector<double> sorted = a;
    // After sorting, the cells must be exactly 0 to 11, which rules out a lost or doubled cell.
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
    std::vector<double> identity(12);
    for (int i = 0; i < 12; ++i)
        identity[static_cast<size_t>(i)] = i;
    // A shuffle that did nothing would pass the checks above. The fixed seed makes this one
    // repeatable, though a random order could in principle be the identity.
    EXPECT_NE(a, identity);
}

// Rows that a sort moves take their arrays' ownership along; cells that a
// resize or a shuffle copies to another place are let go where they were;
// a grid read from its text owns the arrays it makes. So once the grid lets
// go of an array, the value that next shares it writes into it in place.
TEST_F(DsGridTest, ArraysMovedAboutAGridAreOwnedByNoPlaceThatLetThemGo) {
    // Each case moves the arrays in a different way and returns the grid that holds them
    // afterwards. Plain function pointers are enough, since the lambdas capture nothing.
    const struct {
        const char* name;
        double (*move)(double grid); // the grid to look in afterwards
    } cases[] = {
        {"resize",
         [](double g) {
             // Going from width 2 to 3 moves (1,1) from position 3 to position 4, so its array
             // really changes place.
             Call("ds_grid_resize", {R(g), R(3), R(3)});
             return g;
         }},
        {"sort",
         [](double g) {
             Call("ds_grid_sort", {R(g), R(0), R(1)});
             return g;
         }},
        {"shuffle",
         [](double g) {
             Random_SetSeed(1);
             Call("ds_grid_shuffle", {R(g)});
             return g;
         }},
        {"read",
         [](double g) {
             // The arrays in this grid are new ones made from the text. The source grid keeps its
             // own, which are not looked at.
             const double read = NewGrid(1, 1);
             Call("ds_grid_read", {R(read), Call("ds_grid_write", {R(g)})});
             return read;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double g = NewGrid(2, 2);
        Set(g, 0, 0, ArrayOf(0));
        Set(g, 1, 0, ArrayOf(1));
        Set(g, 0, 1, R(5));
        Set(g, 1, 1, ArrayOf(2));
        // Reads each array once while it is still in its first cell, so it has already been handed
        // out before the move. The results are dropped at once.
        for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}})
            Get(g, x, y);
        const double look = c.move(g);
        int arrays = 0;
        for (int y = 0; y < Real("ds_grid_height", {R(look)}); ++y)
            for (int x = 0; x < Real("ds_grid_width", {R(look)}); ++x) {
                // This copy keeps the array alive when the cell is overwritten below.
                ScriptValue a = Get(look, x, y);
                if (a.Kind() != VALUE_ARRAY) continue;
                ++arrays;
                // Makes the grid let go of the array. It has to come before the write check, which
                // is about what happens after the last place in the grid has released it.
                Set(look, x, y, R(0));
                ExpectWritesInPlaceForEveryHolder(a);
            }
        // Without this count the case would pass even if the move had lost the arrays, because the
        // loop would simply find nothing to check.
        EXPECT_EQ(arrays, 3);
    }
}

TEST_F(DsGridTest, CopyTakesSizeAndCellsAndOntoItselfChangesNothing) {
    const double a = NewGrid(2, 3);
    Set(a, 1, 2, S("x"));
    // The target is larger than the source on both axes, so it must shrink to 2 by 3 and not
    // merely receive cells.
    const double b = NewGrid(5, 5);
    Call("ds_grid_copy", {R(b), R(a)});
    EXPECT_EQ(Real("ds_grid_width", {R(b)}), 2.0);
    EXPECT_EQ(Text(Get(b, 1, 2)), "x");
    // A copy that released the target's cells before reading the source would empty the grid here.
    Call("ds_grid_copy", {R(a), R(a)});
    EXPECT_EQ(Text(Get(a, 1, 2)), "x");
    EXPECT_EQ(CallCatching("ds_grid_copy", {R(a), R(7)}).error, kDsMissingStructure);
}

TEST_F(DsGridTest, FastAccessorsSkipTheMessagesButStaySafe) {
    const double g = NewGrid(2, 2);
    // The built-in names stay the same; the switch changes what they do from here on.
    DS_SelectGridAccessors(false);
    ConsoleScope scope;
    Set(g, 1, 1, R(4));
    EXPECT_EQ(Get(g, 1, 1).real, 4.0);
    EXPECT_EQ(Get(g, 5, 5).kind, VALUE_UNDEFINED);
    // A write outside the grid is dropped without a message.
    Set(g, -1, 0, R(1));
    // Index 42 names no grid, and the fast read does not report that either.
    EXPECT_EQ(CallCatching("ds_grid_get", {R(42), R(0), R(0)}).error, "");
    EXPECT_EQ(scope.console.text, "");
    DS_SelectGridAccessors(true);
    // The same read as before the switch back: it still gives undefined, but now it prints.
    EXPECT_EQ(Get(g, 5, 5).kind, VALUE_UNDEFINED);
    EXPECT_NE(scope.console.text, "");
}

// vsl_release_mode turns checking on for a flag below 0.5 and off for
// anything else, NaN among them.
TEST_F(DsGridTest, ReleaseModeTurnsCheckingOnOnlyForAFlagBelowOneHalf) {
    // Registration is skipped when the name is already known. Whatever it prints goes to a scope
    // of its own, which ends with this block.
    if (Builtin_FindByName("vsl_release_mode") < 0) {
        ConsoleScope quiet;
        Platform_RegisterBuiltins();
    }
    const double g = NewGrid(2, 2);
    const struct {
        double flag;
        bool checking;
    } cases[] = {{1, false}, {0.5, false}, {0.49, true}, {std::nan(""), false}, {0, true}};
    // NaN compares false with everything, so "below 0.5" fails for it and checking goes off. The
    // flags alternate enough that a call which ignored its argument would be caught.
    for (const auto& c : cases) {
        Call("vsl_release_mode", {R(c.flag)});
        ConsoleScope scope;
        // An out-of-range read serves as the probe: it prints only while checking is on.
        Get(g, 5, 5);
        EXPECT_EQ(scope.console.text != "", c.checking) << c.flag;
    }
}

// These are plain functions taking an integer index, not built-ins called by name. They share the
// registry with the built-ins, so Get() can read what they write.
TEST_F(DsGridTest, TheCsvLoadersEntryPointsNeverReachOutsideAGrid) {
    const int32_t g = DsGrid_Create(2, 1);
    EXPECT_TRUE(DsGrid_Exists(g));
    EXPECT_EQ(DsGrid_Width(g), 2);
    EXPECT_EQ(DsGrid_Height(g), 1);
    DsGrid_SetString(g, 1, 0, "field");
    // x = 2 is one past the last column and must be ignored.
    DsGrid_SetString(g, 2, 0, "outside");
    EXPECT_EQ(Text(Get(g, 1, 0)), "field");
    DsGrid_Destroy(g);
    EXPECT_FALSE(DsGrid_Exists(g));
    EXPECT_EQ(DsGrid_Width(g), 0);
    // Writing to and destroying a grid that is gone must simply return, so these two calls need no
    // expectation after them.
    DsGrid_SetString(g, 0, 0, "gone");
    DsGrid_Destroy(g);
}

TEST_F(DsGridTest, MotionPlanningGridsCopyIntoAGridOfTheSameSize) {
    const int32_t mp = Grid_Create(0, 0, 3, 2, 16, 16);
    // One marked cell off the diagonal: with the axes swapped it would land at (0,1).
    Grid_Get(mp)->Set(1, 0, -1);
    const double g = NewGrid(3, 2);
    Set(g, 2, 1, S("old"));
    EXPECT_EQ(valuetest::ErrorMessageOf([&] { Grid_ToDsGrid(mp, static_cast<int32_t>(g)); }), "");
    EXPECT_EQ(Get(g, 1, 0).real, -1.0);
    // Every cell is overwritten, so the old string gives way to the source's 0.
    EXPECT_EQ(Get(g, 2, 1).real, 0.0);
    // The height matches and only the width differs, which is enough to refuse the copy.
    const double small = NewGrid(2, 2);
    EXPECT_EQ(valuetest::ErrorMessageOf([&] { Grid_ToDsGrid(mp, static_cast<int32_t>(small)); }),
              "Error, grid sizes do not match (mp_grid_to_ds_grid) ");
    // An index that names no grid gets its own message, apart from the one about sizes.
    EXPECT_EQ(valuetest::ErrorMessageOf([&] { Grid_ToDsGrid(mp, 99); }), "Invalid source or destination grid");
    Grid_Destroy(mp);
}

} // namespace
