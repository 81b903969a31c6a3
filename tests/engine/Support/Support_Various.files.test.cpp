// The CSV reader over a small grid of strings (line ends, quotes, short and
// long rows, rows the splitter finds no line for) and the small support
// functions.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Base/Console.h"
#include "engine/Function/Function_DS_Builtins.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Support/Support_Various.h"
#include "support/FilesTestSupport.h"

using namespace filestest;

namespace {

// A stand-in grid table: cells that no field reaches stay empty (nullopt).
struct TestGrid {
    int32_t width, height;
    // Cells are stored row by row: cell (x, y) is at y * width + x, so in a grid 3 wide, cell (1,
    // 2) is entry 7.
    std::vector<std::optional<std::string>> cells;
};
// Shared by the callbacks in kOps, which fill it, and by Load, which reads the cells back from it.
std::map<int32_t, TestGrid> g_Grids;
// Keeps rising from test to test, since TearDown empties the map but leaves this alone, so an id
// from an earlier test is not handed out again.
int32_t g_Next = 0;

// The entries are matched by position: create, exists, width, height, set cell, destroy. Swapping
// two of the same signature, such as width and height, would still compile.
const CsvGridOps kOps = {
    [](int32_t w, int32_t h) {
        g_Grids[g_Next] = TestGrid{w, h, std::vector<std::optional<std::string>>(static_cast<size_t>(w * h))};
        return g_Next++;
    },
    [](int32_t g) { return g_Grids.count(g) != 0; },
    [](int32_t g) { return g_Grids[g].width; },
    [](int32_t g) { return g_Grids[g].height; },
    [](int32_t g, int32_t x, int32_t y, const char* text) {
        // The assignment copies the text into the cell, so the reader may reuse its buffer after
        // the call.
        g_Grids[g].cells[static_cast<size_t>(y * g_Grids[g].width + x)] = text;
    },
    [](int32_t g) { g_Grids.erase(g); },
};

class CsvReader : public FilePlaces {
protected:
    void SetUp() override {
        FilePlaces::SetUp();
        CSV_SetGridOps(&kOps);
    }
    void TearDown() override {
        // The reader is detached from the table before the grids behind it are dropped.
        CSV_SetGridOps(nullptr);
        g_Grids.clear();
        FilePlaces::TearDown();
    }
    // Rows of cells, "-" for a cell no field reached.
    std::vector<std::vector<std::string>> Load(const std::string& bytes) {
        WriteAll(Game("t.csv"), bytes);
        const int32_t grid = CSV_LoadGrid("t.csv");
        std::vector<std::vector<std::string>> rows;
        // A refused load and a grid of no rows both come back as an empty list; tests that must
        // tell them apart call CSV_LoadGrid directly.
        if (grid < 0) return rows;
        const TestGrid& g = g_Grids.at(grid);
        for (int32_t y = 0; y < g.height; ++y) {
            rows.emplace_back();
            for (int32_t x = 0; x < g.width; ++x) {
                const auto& cell = g.cells[static_cast<size_t>(y * g.width + x)];
                rows.back().push_back(cell ? *cell : "-");
            }
        }
        return rows;
    }
};

using Rows = std::vector<std::vector<std::string>>;

} // namespace

TEST_F(CsvReader, LinesFieldsAndQuotes) {
    EXPECT_EQ(Load("a,b\r\nc,d\r\n"), (Rows{{"a", "b"}, {"c", "d"}}));
    // A bare \n at the end counts as the start of one more line, which \r\n does not: the third
    // row gets one empty field and its second cell is never reached.
    EXPECT_EQ(Load("a,b\nc,d\n"), (Rows{{"a", "b"}, {"c", "d"}, {"", "-"}}));
    EXPECT_EQ(Load("\"x,y\",z"), (Rows{{"x,y", "z"}}));
    EXPECT_EQ(Load("a\"\"b,c"), (Rows{{"a\"b", "c"}}));
    EXPECT_EQ(Load("\"say \"\"hi\"\"\",2"), (Rows{{"say \"hi\"", "2"}}));
    // The first row fixes the width at 2, so the 3 is dropped and the row holding only 4 leaves
    // its second cell unfilled.
    EXPECT_EQ(Load("a,b\r\n1,2,3\r\n4"), (Rows{{"a", "b"}, {"1", "2"}, {"4", "-"}}));
    // Three lines are counted but the blank one is passed over, so b moves up to row 1 and row 2
    // stays unfilled.
    EXPECT_EQ(Load("a\n\nb"), (Rows{{"a"}, {"b"}, {"-"}}));
    EXPECT_EQ(Load("a\r\r\rb"), (Rows{{"a"}, {"b"}}));
    EXPECT_EQ(Load(""), Rows{});
    EXPECT_EQ(CSV_LoadGrid("missing.csv"), -1);
    CSV_SetGridOps(nullptr);
    WriteAll(Game("t.csv"), "a");
    EXPECT_EQ(CSV_LoadGrid("t.csv"), -1) << "no grids to fill";
}

TEST_F(CsvReader, CountingAndSplitting) {
    EXPECT_EQ(CSV_CountLines("a\r\nb"), 2);
    EXPECT_EQ(CSV_CountLines("a\r\n"), 1);
    EXPECT_EQ(CSV_CountLines("a\nb\n"), 3);
    EXPECT_EQ(CSV_CountLines(""), 0);
    // The comma inside quotes does not separate and the empty field counts: a,b then c, then
    // nothing, then d.
    EXPECT_EQ(CSV_CountFields("\"a,b\",c,,d"), 4);
    EXPECT_EQ(CSV_CountFields(""), 1);
    char text[] = "\n\nx";
    // The result has one entry per counted line, 3 here, but only x has text. It takes the first
    // place and a null follows, so users of the list must check each entry.
    const std::vector<char*> starts = CSV_SplitLines(text, CSV_CountLines(text));
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_STREQ(starts[0], "x");
    EXPECT_EQ(starts[1], nullptr);
}

TEST(SupportVarious, HashToNewlinePowersOfTwoAndFindNames) {
    char text[] = "one#two\\#three";
    ASSERT_FALSE(Console_Version2Runtime());
    // The result is the new length: 14 characters lose the backslash of the escaped #, which
    // leaves 13.
    EXPECT_EQ(Support_HashToNewline(text), 13);
    EXPECT_STREQ(text, "one\ntwo#three");
    // The last byte opens a three-byte UTF-8 character that the text does not finish; the
    // conversion has to keep it and stop at the terminator.
    char cut[] = "a#\xE2";
    EXPECT_EQ(Support_HashToNewline(cut), 3);
    EXPECT_STREQ(cut, "a\n\xE2");
    EXPECT_EQ(Support_NextPowerOfTwo(5), 8u);
    EXPECT_EQ(Support_NextPowerOfTwo(8), 8u);
    EXPECT_EQ(Support_NextPowerOfTwo(0), 0u);
    EXPECT_FALSE(Platform_IsBigEndian());
    std::vector<std::string> names;
    for (const char* n : {".", "a", "..", "b", "a"})
        FileFind_AddName(names, n);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

// With the data structures in place the reader fills a real ds_grid.
TEST_F(FilePlaces, LoadCsvFillsADataStructureGrid) {
    DS_InstallGridHooks();
    WriteAll(Game("t.csv"), "a,b,c\r\nd,e\r\n");
    const int32_t grid = CSV_LoadGrid("t.csv");
    ASSERT_GE(grid, 0);
    EXPECT_TRUE(DsGrid_Exists(grid));
    EXPECT_EQ(DsGrid_Width(grid), 3);
    EXPECT_EQ(DsGrid_Height(grid), 2);
    DsGrid_Destroy(grid);
    EXPECT_FALSE(DsGrid_Exists(grid));
    CSV_SetGridOps(nullptr);
    DS_FreeAll();
}
