// Motion-planning grids: the grid table, marking cells free or forbidden,
// and the breadth-first route search. The cells themselves serve as the
// search's visited marks and distances (step number + 1), so a search
// needs no memory of its own beyond one queue shared by all grids.
#include <algorithm>
#include <climits>
#include <memory>
#include <new>

#include "engine/Code/Code_Error.h"
#include "engine/Motion/MotionPlanning.h"
#include "engine/Path/Path_Class.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

// The index is the grid's id, and a null entry is a destroyed grid whose id is free for reuse.
// Holding the grids by pointer keeps their addresses fixed when the table grows.
std::vector<std::unique_ptr<CGrid>> g_planningGrids;
MotionPlanningHooks g_planningHooks;

// The search queue: each cell is queued at most once per search, so a
// plain array read from a moving head holds a whole search; its storage is
// kept from search to search.
struct CellQueue {
    // clear keeps the vector's capacity, so later searches seldom allocate. head has to go back
    // with it, or Empty would compare against a stale position.
    void Reset() {
        cells.clear();
        head = 0;
    }
    bool Empty() const { return head == cells.size(); }
    void Push(int32_t cell) { cells.push_back(cell); }
    // Only valid while Empty is false. Popped cells stay in the vector and head just moves past
    // them.
    int32_t Pop() { return cells[head++]; }
    std::vector<int32_t> cells;
    size_t head = 0;
};
// Shared by all grids, so only one search may run at a time.
CellQueue g_queue;

constexpr uint32_t kColourForbidden = 255;  // red
constexpr uint32_t kColourFree = 32768;     // green

struct Offset {
    int32_t dh;
    int32_t dv;
};
// Search order of the neighbours, and the order the route is traced back.
constexpr Offset kOrthogonal[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr Offset kDiagonalSearch[] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
// Differs from the search order in its middle two entries. Where several neighbours carry the
// wanted mark, the first in this order is taken, so changing it can change which route is
// returned.
constexpr Offset kDiagonalTrace[] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};

// Brings 64-bit cell numbers back into range; the last cell of a range may be far below 0 and the
// first far above the grid.
int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

// Checks nothing itself: sizes must be above 0 and the cell count must fit 32 bits, which
// Grid_Create makes sure of. All cells start free.
CGrid::CGrid(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight)
    : m_left(left), m_top(top), m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_columns(columns), m_rows(rows),
      m_cells(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0) {}

void CGrid::ClearAll() {
    std::fill(m_cells.begin(), m_cells.end(), 0);
}

// Columns covering x1 .. x2 (x1 <= x2), by division towards zero, with the
// first raised to 0 and the last lowered to the last column.
void CGrid::ColumnRange(int64_t x1, int64_t x2, int32_t* first, int32_t* last) const {
    *first = ClampToInt32(std::max<int64_t>((x1 - m_left) / m_cellWidth, 0));
    *last = ClampToInt32(std::min<int64_t>((x2 - m_left) / m_cellWidth, m_columns - 1));
}

// With top 0, cell height 32 and 10 rows, y 40 to 100 gives rows 1 to 3. As division is towards
// zero, a range ending at -5 still gives row 0, while one ending at -40 gives a last row of -1 and
// so no rows.
void CGrid::RowRange(int64_t y1, int64_t y2, int32_t* first, int32_t* last) const {
    *first = ClampToInt32(std::max<int64_t>((y1 - m_top) / m_cellHeight, 0));
    *last = ClampToInt32(std::min<int64_t>((y2 - m_top) / m_cellHeight, m_rows - 1));
}

// The corners may come in any order, but the range functions need the smaller one first. Both ends
// are included, and a rectangle beyond the grid gives a first cell above the last, so the loops do
// nothing.
void CGrid::SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value) {
    int32_t h1 = 0, h2 = 0, v1 = 0, v2 = 0;
    ColumnRange(std::min(x1, x2), std::max(x1, x2), &h1, &h2);
    RowRange(std::min(y1, y2), std::max(y1, y2), &v1, &v2);
    for (int32_t h = h1; h <= h2; ++h)
        for (int32_t v = v1; v <= v2; ++v)
            Set(h, v, value);
}

// Forbids the cells an instance covers. It only ever sets -1, so an instance that has moved since
// leaves its old cells forbidden until they are cleared.
void CGrid::AddInstance(CInstance* instance, bool precise) {
    // The cell range below comes from the bounding box, so a stale one must be recomputed first.
    if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->ComputeBoundingBox(true);
    int32_t h1 = 0, h2 = 0, v1 = 0, v2 = 0;
    ColumnRange(instance->bboxLeft, instance->bboxRight, &h1, &h2);
    RowRange(instance->bboxTop, instance->bboxBottom, &v1, &v2);
    ISprite* sprite = Instance_Services()->GetSprite(instance->spriteIndex);
    // Only an instance without a mask of its own takes this from its sprite. A rotated shape does
    // not fill its upright bounding box, so its cells are tested one by one even when precise is
    // false.
    const bool rotatedBox = instance->maskIndex < 0 && sprite != nullptr && sprite->Geometry().rotatedBox;
    const bool testEachCell = rotatedBox || precise;
    for (int32_t h = h1; h <= h2; ++h) {
        for (int32_t v = v1; v <= v2; ++v) {
            if (!testEachCell) {
                Set(h, v, -1);
                continue;
            }
            // Already forbidden, so the collision test could change nothing.
            if (Get(h, v) == -1) continue;
            const int64_t l = m_left + static_cast<int64_t>(h) * m_cellWidth;
            const int64_t t = m_top + static_cast<int64_t>(v) * m_cellHeight;
            // The cell's last unit is included, hence the -1: with left 0 and width 16, cell 2 is
            // tested as 32 to 47 and shares no edge with cell 3.
            if (instance->CollisionRectangle(static_cast<float>(l), static_cast<float>(t),
                                             static_cast<float>(l + m_cellWidth - 1),
                                             static_cast<float>(t + m_cellHeight - 1), true))
                Set(h, v, -1);
        }
    }
}

// Finds the cell holding a point; h and v are written only on success.
bool CGrid::CellOf(int32_t x, int32_t y, int32_t* h, int32_t* v) const {
    const int64_t dx = static_cast<int64_t>(x) - m_left;
    const int64_t dy = static_cast<int64_t>(y) - m_top;
    // Negative offsets must be refused before dividing, since -5 / 32 is 0 and would land in the
    // first cell. The far edge is outside: with left 0 and 10 columns of 32, x 319 is in column 9
    // and 320 is refused.
    if (dx < 0 || dy < 0 || dx >= static_cast<int64_t>(m_columns) * m_cellWidth ||
        dy >= static_cast<int64_t>(m_rows) * m_cellHeight)
        return false;
    *h = static_cast<int32_t>(dx / m_cellWidth);
    *v = static_cast<int32_t>(dy / m_cellHeight);
    return true;
}

// Search marks the cells, BuildPath reads the marks and ResetMarks removes them, in that order.
// The early returns come before any mark is made and need no reset. The path is only written when
// a route was found.
bool CGrid::FindPath(CPathData* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal,
                     bool allowdiag) {
    g_queue.Reset();
    if (path == nullptr) return false;
    int32_t hs = 0, vs = 0, hg = 0, vg = 0;
    if (!CellOf(xstart, ystart, &hs, &vs) || !CellOf(xgoal, ygoal, &hg, &vg)) return false;
    if (Get(hs, vs) == -1 || Get(hg, vg) == -1) return false;
    // From here a cell is a single index, which fits 32 bits because Grid_Create limits the cell
    // count.
    const int32_t start = static_cast<int32_t>(Index(hs, vs));
    const int32_t goal = static_cast<int32_t>(Index(hg, vg));
    bool found = false;
    Search(start, goal, allowdiag, &found);
    if (found) BuildPath(path, goal, start, xstart, ystart, xgoal, ygoal, allowdiag);
    ResetMarks();
    return found;
}

void CGrid::Search(int32_t start, int32_t goal, bool allowdiag, bool* found) {
    // The start carries 1 rather than 0 so that it counts as visited. A cell three steps away
    // therefore ends up with 4.
    m_cells[static_cast<size_t>(start)] = 1;
    g_queue.Push(start);
    while (!g_queue.Empty()) {
        const int32_t c = g_queue.Pop();
        if (c == goal) {
            *found = true;
            return;
        }
        // Undoes the column-major index: with 10 rows, cell 23 is column 2, row 3.
        const int32_t h = c / m_rows;
        const int32_t v = c % m_rows;
        const int32_t w = m_cells[static_cast<size_t>(c)] + 1;
        // Every "holds 0" test reads the cells as they were before any
        // neighbour of c was written.
        int32_t orth[4];
        for (int i = 0; i < 4; ++i)
            orth[i] = Get(h + kOrthogonal[i].dh, v + kOrthogonal[i].dv);
        int32_t diag[4];
        for (int i = 0; i < 4; ++i)
            diag[i] = Get(h + kDiagonalSearch[i].dh, v + kDiagonalSearch[i].dv);
        for (int i = 0; i < 4; ++i) {
            if (orth[i] != 0) continue; // also -1 outside the grid
            Set(h + kOrthogonal[i].dh, v + kOrthogonal[i].dv, w);
            // The cell was marked just before being queued, not when popped later; that is what
            // keeps it from being queued twice.
            g_queue.Push(static_cast<int32_t>(Index(h + kOrthogonal[i].dh, v + kOrthogonal[i].dv)));
        }
        if (!allowdiag) continue;
        for (int i = 0; i < 4; ++i) {
            const Offset d = kDiagonalSearch[i];
            // Picks the two orthogonal cells beside the diagonal, relying on the order of
            // kOrthogonal: 0 and 1 are the columns before and after, 2 and 3 the rows above and
            // below. The diagonal is taken only if both held 0, so a side cell that is forbidden,
            // outside or already marked rules it out.
            const int32_t side = d.dh < 0 ? orth[0] : orth[1];
            const int32_t upDown = d.dv < 0 ? orth[2] : orth[3];
            if (diag[i] != 0 || side != 0 || upDown != 0) continue;
            Set(h + d.dh, v + d.dv, w);
            g_queue.Push(static_cast<int32_t>(Index(h + d.dh, v + d.dv)));
        }
    }
}

// Walks back from the goal, each time to a neighbour whose mark is one lower, until it meets the
// start. When start and goal share a cell, the route is just the two given points.
void CGrid::BuildPath(CPathData* path, int32_t goal, int32_t start, int32_t xstart, int32_t ystart, int32_t xgoal,
                      int32_t ygoal, bool allowdiag) {
    std::vector<PathPoint> points;
    points.push_back(PathPoint{static_cast<float>(xgoal), static_cast<float>(ygoal), 100.0f});
    int32_t h = goal / m_rows;
    int32_t v = goal % m_rows;
    while (static_cast<int32_t>(Index(h, v)) != start) {
        const int32_t want = Get(h, v) - 1;
        bool moved = false;
        // Moves h and v itself when the neighbour fits; moved then makes the remaining offsets of
        // this round do nothing. Orthogonal steps are offered first and so win over diagonal ones.
        auto tryStep = [&](Offset o) {
            if (moved || !Inside(h + o.dh, v + o.dv) || Get(h + o.dh, v + o.dv) != want) return;
            h += o.dh;
            v += o.dv;
            moved = true;
        };
        for (Offset o : kOrthogonal)
            tryStep(o);
        if (allowdiag)
            for (Offset o : kDiagonalTrace)
                tryStep(o);
        if (!moved) break; // cannot happen: every reached cell has a predecessor
        // The start cell's centre is left out because the exact start position is added after the
        // loop.
        if (static_cast<int32_t>(Index(h, v)) == start) break;
        // Inner points are cell centres: with left 0 and width 32, column 2 gives 64 + 16 = 80.
        const int64_t cx = m_left + static_cast<int64_t>(h) * m_cellWidth + m_cellWidth / 2;
        const int64_t cy = m_top + static_cast<int64_t>(v) * m_cellHeight + m_cellHeight / 2;
        points.push_back(PathPoint{static_cast<float>(cx), static_cast<float>(cy), 100.0f});
    }
    points.push_back(PathPoint{static_cast<float>(xstart), static_cast<float>(ystart), 100.0f});
    std::reverse(points.begin(), points.end());
    path->SetRoute(std::move(points));
}

// Returns the marks to 0 and keeps the forbidden cells at -1. It visits the whole grid, however
// short the search was.
void CGrid::ResetMarks() {
    for (int32_t& cell : m_cells)
        if (cell > 0) cell = 0;
}

// --- the grid table ------------------------------------------------------------------

int32_t Grid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth,
                    int32_t cellHeight) {
    // The cell arithmetic divides by the cell sizes and the cell count is a
    // 32-bit number: such grids are refused rather than made.
    if (columns <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0) {
        Error_Report("mp_grid_create: the cell size and the number of cells must be above 0", false);
        return -1;
    }
    // Multiplied in 64 bits, since 65536 x 65536 would already overflow a 32-bit product.
    if (static_cast<int64_t>(columns) * rows > INT32_MAX) {
        Error_Report("mp_grid_create: the grid has too many cells", false);
        return -1;
    }
    std::unique_ptr<CGrid> grid;
    try {
        grid = std::make_unique<CGrid>(left, top, columns, rows, cellWidth, cellHeight);
    } catch (const std::bad_alloc&) {
        Error_Report("mp_grid_create: out of memory for the grid's cells", false);
        return -1;
    }
    // The lowest empty slot is used first: with grids 0, 1 and 2, destroying 1 makes the next grid
    // 1. An id kept from the old grid then refers to the new one.
    for (size_t i = 0; i < g_planningGrids.size(); ++i) {
        if (!g_planningGrids[i]) {
            g_planningGrids[i] = std::move(grid);
            return static_cast<int32_t>(i);
        }
    }
    g_planningGrids.push_back(std::move(grid));
    return static_cast<int32_t>(g_planningGrids.size()) - 1;
}

// Null for an id out of range and for a destroyed grid. The table keeps ownership, so the pointer
// is good only until that grid is destroyed.
CGrid* Grid_Get(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= g_planningGrids.size()) return nullptr;
    return g_planningGrids[static_cast<size_t>(id)].get();
}

// Empties the slot but keeps it, so the other ids do not shift. Destroying an unknown or already
// destroyed id does nothing.
void Grid_Destroy(int32_t id) {
    if (Grid_Get(id) != nullptr) g_planningGrids[static_cast<size_t>(id)].reset();
}

// Counts living grids, which can be fewer than the slots in the table.
int32_t Grid_Count() {
    return static_cast<int32_t>(std::count_if(g_planningGrids.begin(), g_planningGrids.end(),
                                              [](const auto& g) { return g != nullptr; }));
}

// Drops the slots as well, so ids start again from 0.
void Grid_DestroyAll() {
    g_planningGrids.clear();
    g_planningGrids.shrink_to_fit();
}

MotionPlanningHooks& MotionPlanning_Hooks() {
    return g_planningHooks;
}

void Grid_Draw(int32_t id) {
    CGrid* grid = Grid_Get(id);
    if (grid == nullptr || g_planningHooks.fillRectangle == nullptr) return;
    for (int32_t h = 0; h < grid->Columns(); ++h) {
        for (int32_t v = 0; v < grid->Rows(); ++v) {
            const float x1 = static_cast<float>(grid->Left() + static_cast<int64_t>(h) * grid->CellWidth());
            const float y1 = static_cast<float>(grid->Top() + static_cast<int64_t>(v) * grid->CellHeight());
            // The far edges are the near edges of the next cell, so the rectangles join without
            // gaps.
            const float x2 = static_cast<float>(grid->Left() + static_cast<int64_t>(h + 1) * grid->CellWidth());
            const float y2 = static_cast<float>(grid->Top() + static_cast<int64_t>(v + 1) * grid->CellHeight());
            g_planningHooks.fillRectangle(x1, y1, x2, y2,
                                          grid->Get(h, v) == -1 ? kColourForbidden : kColourFree);
        }
    }
}

void Grid_ToDsGrid(int32_t source, int32_t destination) {
    CGrid* grid = Grid_Get(source);
    int32_t width = 0, height = 0;
    // The hooks are tested before dsGridSize is called through, and width and height count only
    // once it returns true. All of these failures give the same report.
    if (grid == nullptr || g_planningHooks.dsGridSize == nullptr || g_planningHooks.dsGridSet == nullptr ||
        !g_planningHooks.dsGridSize(destination, &width, &height)) {
        Error_Report("Invalid source or destination grid", false);
        return;
    }
    if (width != grid->Columns() || height != grid->Rows()) {
        Error_Report("Error, grid sizes do not match (mp_grid_to_ds_grid) ", false);
        return;
    }
    // Columns become x and rows become y, and the copied values are the grid's own 0 and -1.
    for (int32_t h = 0; h < width; ++h)
        for (int32_t v = 0; v < height; ++v)
            g_planningHooks.dsGridSet(destination, h, v, grid->Get(h, v));
}
