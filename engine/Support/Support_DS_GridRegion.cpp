// The grid's operations over many cells (see Support_DS_Grid.h): writing,
// summing, averaging, the greatest and least cell, and value searches over
// a rectangle or a disk, and writing from a region of another grid.
//
// Rectangles and disks are clipped first and then walked straight over the
// cell array, column by column; the disk test compares squared distances.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Support/Support_DS_Grid.h"

namespace {

// An inclusive range of columns and rows, empty when lo > hi.
struct Box {
    int32_t left, top, right, bottom;
    bool Empty() const { return left > right || top > bottom; }
};

Box ClipRect(const CDS_Grid& grid, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {std::max(0, std::min(x1, x2)), std::max(0, std::min(y1, y2)),
            std::min(grid.Width() - 1, std::max(x1, x2)), std::min(grid.Height() - 1, std::max(y1, y2))};
}

// The disk's bounding box in double precision; NaN or a box outside the
// grid gives an empty box, and the bounds are inside the grid before they
// become integers.
Box ClipDisk(const CDS_Grid& grid, double x, double y, double r) {
    const double left = std::max(0.0, std::floor(x - r));
    const double right = std::min(grid.Width() - 1.0, std::ceil(x + r));
    const double top = std::max(0.0, std::floor(y - r));
    const double bottom = std::min(grid.Height() - 1.0, std::ceil(y + r));
    if (!(left <= right) || !(top <= bottom)) return {0, 0, -1, -1};
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
            static_cast<int32_t>(bottom)};
}

// Visits the cells of a box column by column; f returns true to stop.
template <typename F> void WalkBox(const CDS_Grid& grid, const Box& box, F&& f) {
    if (box.Empty()) return;
    for (int32_t i = box.left; i <= box.right; ++i)
        for (int32_t j = box.top; j <= box.bottom; ++j)
            if (f(i, j, grid.Cell(i, j))) return;
}

template <typename F> void WalkDisk(const CDS_Grid& grid, double x, double y, double r, F&& f) {
    const double r2 = r * r;
    WalkBox(grid, ClipDisk(grid, x, y, r), [&](int32_t i, int32_t j, ScriptValue* cell) {
        const double dy = j - y;
        const double dx = i - x;
        return dy * dy + dx * dx <= r2 ? f(i, j, cell) : false;
    });
}

bool RegionIsString(const ScriptValue& v) {
    return v.kind == VALUE_STRING;
}

const char* const kMixWarnings[] = {
    "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n",
    "Warning:: ds_grid_get_min called on grid with mix of strings and numerical values\n",
    // The disk maximum shares the rectangle maximum's text.
    "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n",
    "Warning:: ds_grid_get_disk_min called on grid with mix of strings and numerical values\n",
};

// Picks the greatest or least of the cells the walk offers; equal cells
// keep the earlier one.
class Extreme {
public:
    explicit Extreme(GridExtremeKind kind) : m_kind(kind) {}
    bool Offer(const ScriptValue* cell) {
        if (m_candidate == nullptr) {
            m_candidate = cell;
            return false;
        }
        if (DsGrid_Checking() && RegionIsString(*m_candidate) != RegionIsString(*cell)) m_mixed = true;
        const int32_t c = ScriptValue_Compare(m_candidate, cell, DS_Precision(), false);
        const bool greatest = m_kind == GRID_MAX || m_kind == GRID_DISK_MAX;
        if (greatest ? c < 0 : c > 0) m_candidate = cell;
        return false;
    }
    void Finish(ScriptValue* result) const {
        if (m_candidate == nullptr) return;
        if (m_mixed) g_ReleaseConsole->Output("%s", kMixWarnings[m_kind]);
        *result = *m_candidate;
    }

private:
    GridExtremeKind m_kind;
    const ScriptValue* m_candidate = nullptr;
    bool m_mixed = false;
};

// The mean of the real cells only (kind word exactly 0).
class Mean {
public:
    bool Offer(const ScriptValue* cell) {
        if (cell->kind == VALUE_REAL) {
            m_sum += cell->real;
            ++m_count;
        }
        return false;
    }
    void Finish(ScriptValue* result) const { ScriptValue_SetReal(result, m_count > 0 ? m_sum / m_count : 0.0); }

private:
    double m_sum = 0.0;
    int64_t m_count = 0;
};

} // namespace

void CDS_Grid::OpRegion(GridOp op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue& value) {
    // The value may be one of the cells about to change.
    const ScriptValue copy(value);
    WalkBox(*this, ClipRect(*this, x1, y1, x2, y2), [&](int32_t, int32_t, ScriptValue* cell) {
        GridCellOp(op, cell, copy);
        return false;
    });
}

void CDS_Grid::OpDisk(GridOp op, double x, double y, double r, const ScriptValue& value) {
    const ScriptValue copy(value);
    WalkDisk(*this, x, y, r, [&](int32_t, int32_t, ScriptValue* cell) {
        GridCellOp(op, cell, copy);
        return false;
    });
}

// The walk order makes a region moved over an overlapping part of the same
// grid read each cell before it is overwritten.
void CDS_Grid::OpGridRegion(GridOp op, const CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            int32_t xpos, int32_t ypos) {
    int64_t left = std::max(0, std::min(x1, x2));
    int64_t right = std::min(source->Width() - 1, std::max(x1, x2));
    int64_t top = std::max(0, std::min(y1, y2));
    int64_t bottom = std::min(source->Height() - 1, std::max(y1, y2));
    int64_t dx0 = xpos;
    int64_t dy0 = ypos;
    if (dx0 < 0) {
        left -= dx0;
        dx0 = 0;
    }
    if (dy0 < 0) {
        top -= dy0;
        dy0 = 0;
    }
    if (right - left + dx0 > m_width - 1) right = left + m_width - dx0 - 1;
    if (bottom - top + dy0 > m_height - 1) bottom = top + m_height - dy0 - 1;
    if (left > right || top > bottom) return;
    const bool leftward = left < dx0;
    const bool upward = top < dy0;
    for (int64_t c = 0; c <= right - left; ++c) {
        const int64_t sx = leftward ? right - c : left + c;
        for (int64_t r = 0; r <= bottom - top; ++r) {
            const int64_t sy = upward ? bottom - r : top + r;
            const int64_t dx = dx0 + sx - left;
            const int64_t dy = dy0 + sy - top;
            if (dx < 0 || dx >= m_width || dy < 0 || dy >= m_height) continue;
            if (sx < 0 || sx >= source->Width() || sy < 0 || sy >= source->Height()) continue;
            GridCellOp(op, Cell(static_cast<int32_t>(dx), static_cast<int32_t>(dy)),
                       *source->Cell(static_cast<int32_t>(sx), static_cast<int32_t>(sy)));
        }
    }
}

// Every cell counts as a number the way an argument would, so a cell that
// is no number raises the argument conversion's error.
void CDS_Grid::GetSum(ScriptValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    double sum = 0.0;
    WalkBox(*this, ClipRect(*this, x1, y1, x2, y2), [&](int32_t, int32_t, ScriptValue* cell) {
        sum += Arg_GetRealAt(cell, 0);
        return false;
    });
    ScriptValue_SetReal(result, sum);
}

void CDS_Grid::GetDiskSum(ScriptValue* result, double x, double y, double r) const {
    double sum = 0.0;
    WalkDisk(*this, x, y, r, [&](int32_t, int32_t, ScriptValue* cell) {
        if (cell->kind == VALUE_REAL) sum += cell->real;
        return false;
    });
    ScriptValue_SetReal(result, sum);
}

void CDS_Grid::GetMean(ScriptValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    Mean mean;
    WalkBox(*this, ClipRect(*this, x1, y1, x2, y2), [&](int32_t, int32_t, ScriptValue* cell) { return mean.Offer(cell); });
    mean.Finish(result);
}

void CDS_Grid::GetDiskMean(ScriptValue* result, double x, double y, double r) const {
    Mean mean;
    WalkDisk(*this, x, y, r, [&](int32_t, int32_t, ScriptValue* cell) { return mean.Offer(cell); });
    mean.Finish(result);
}

void CDS_Grid::GetExtreme(ScriptValue* result, GridExtremeKind kind, int32_t x1, int32_t y1, int32_t x2,
                          int32_t y2) const {
    Extreme extreme(kind);
    WalkBox(*this, ClipRect(*this, x1, y1, x2, y2),
            [&](int32_t, int32_t, ScriptValue* cell) { return extreme.Offer(cell); });
    extreme.Finish(result);
}

void CDS_Grid::GetDiskExtreme(ScriptValue* result, GridExtremeKind kind, double x, double y, double r) const {
    Extreme extreme(kind);
    WalkDisk(*this, x, y, r, [&](int32_t, int32_t, ScriptValue* cell) { return extreme.Offer(cell); });
    extreme.Finish(result);
}

bool CDS_Grid::FindValue(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue& value, int32_t* fx,
                         int32_t* fy) const {
    bool found = false;
    WalkBox(*this, ClipRect(*this, x1, y1, x2, y2), [&](int32_t i, int32_t j, ScriptValue* cell) {
        if (ScriptValue_Compare(cell, &value, DS_Precision(), false) != 0) return false;
        *fx = i;
        *fy = j;
        found = true;
        return true;
    });
    return found;
}

bool CDS_Grid::FindValueDisk(double x, double y, double r, const ScriptValue& value, int32_t* fx,
                             int32_t* fy) const {
    bool found = false;
    WalkDisk(*this, x, y, r, [&](int32_t i, int32_t j, ScriptValue* cell) {
        if (ScriptValue_Compare(cell, &value, DS_Precision(), false) != 0) return false;
        *fx = i;
        *fy = j;
        found = true;
        return true;
    });
    return found;
}
