// The grid's whole-grid and single-cell operations and its text form (see
// Support_DS_Grid.h); the rectangle, disk and grid-region operations are in
// Support_DS_GridRegion.cpp.
#include "engine/Support/Support_DS_Grid.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "engine/Base/Common.h"
#include "engine/Base/Console.h"
#include "engine/Code/Code_Compare.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Support/Support_DS_Slots.h"
#include "engine/Support/Support_DS_TextForm.h"

namespace {

bool g_checking = true;

// Two strings joined by add keep at most this many bytes of text.
constexpr size_t kJoinLimit = 1024;

bool IsString(const ScriptValue& v) {
    return v.kind == VALUE_STRING;
}

double AsNumber(const ScriptValue& v) {
    return v.kind == VALUE_REAL ? v.real : ScriptValue_ToReal(&v);
}

// Negative sizes count as 0; a size whose cells would not fit a 32-bit
// count is refused as 0 x 0.
void SaneSize(int32_t* width, int32_t* height) {
    if (*width < 0) *width = 0;
    if (*height < 0) *height = 0;
    if (static_cast<int64_t>(*width) * *height > INT32_MAX) {
        g_ReleaseConsole->Output("ds_grid: a size of %d x %d cells is too large; the grid is made empty\n", *width,
                                 *height);
        *width = 0;
        *height = 0;
    }
}

// Orders row numbers with a merge sort, which stays inside its arrays even
// when the comparison is not a consistent order (strings that do not
// convert meeting numbers).
template <typename Less> void MergeSortRows(std::vector<int32_t>& rows, Less less) {
    std::vector<int32_t> scratch(rows.size());
    const size_t n = rows.size();
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n);
            const size_t hi = std::min(lo + 2 * width, n);
            size_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi)
                scratch[out++] = less(rows[b], rows[a]) ? rows[b++] : rows[a++];
            while (a < mid)
                scratch[out++] = rows[a++];
            while (b < hi)
                scratch[out++] = rows[b++];
        }
        rows.swap(scratch);
    }
}

} // namespace

bool DsGrid_Checking() {
    return g_checking;
}

void DsGrid_SetChecking(bool on) {
    g_checking = on;
}

void GridCellOp(GridOp op, ScriptValue* cell, const ScriptValue& value) {
    switch (op) {
    case GRID_OP_SET:
        *cell = value;
        return;
    case GRID_OP_ADD:
        if (IsString(*cell) && IsString(value)) {
            char joined[kJoinLimit];
            const char* a = cell->str != nullptr && cell->str->text != nullptr ? cell->str->text : "";
            const char* b = value.str != nullptr && value.str->text != nullptr ? value.str->text : "";
            std::snprintf(joined, sizeof joined, "%s%s", a, b);
            ScriptValue_SetString(cell, joined);
        } else if (IsString(*cell) || IsString(value)) {
            *cell = value;
        } else {
            const double sum = AsNumber(*cell) + AsNumber(value);
            ScriptValue_SetReal(cell, sum);
        }
        return;
    case GRID_OP_MULTIPLY:
        if (IsString(*cell) || IsString(value)) return;
        {
            const double product = AsNumber(*cell) * AsNumber(value);
            ScriptValue_SetReal(cell, product);
        }
        return;
    }
}

CDS_Grid::CDS_Grid(int32_t width, int32_t height) {
    SetSize(width, height);
}

CDS_Grid::~CDS_Grid() {
    Free();
}

void CDS_Grid::SetSize(int32_t width, int32_t height) {
    SaneSize(&width, &height);
    if (m_cells != nullptr) {
        DsSlots_FreeValues(m_cells, CellCount());
        MemoryManager::Release(m_cells);
        m_cells = nullptr;
    }
    m_width = width;
    m_height = height;
    m_cells = DsSlots_New(CellCount());
}

void CDS_Grid::Set(int32_t x, int32_t y, const ScriptValue& value) {
    *Cell(x, y) = value;
}

void CDS_Grid::Assign(const CDS_Grid* source) {
    if (source == this || source == nullptr) return;
    SetSize(source->m_width, source->m_height);
    const int64_t n = CellCount();
    for (int64_t i = 0; i < n; ++i)
        m_cells[i] = source->m_cells[i];
}

void CDS_Grid::SetAll(const ScriptValue& value) {
    // The value may be a cell of this grid: set every cell from a copy.
    const ScriptValue copy(value);
    if (CellCount() == 0) return; // a side may be huge while the other is 0
    for (int32_t x = 0; x < m_width; ++x)
        for (int32_t y = 0; y < m_height; ++y)
            *Cell(x, y) = copy;
}

// Kept cells are copied to their new storage position, then every old cell
// is released: an array an old cell owned is owned by nobody afterwards. (A
// cell never owns a pointer's object: every store into a cell is a copy,
// which never takes that flag, so the release deletes nothing a kept cell
// still names.)
void CDS_Grid::Resize(int32_t width, int32_t height) {
    SaneSize(&width, &height);
    ScriptValue* old = m_cells;
    const int32_t oldWidth = m_width;
    const int32_t oldHeight = m_height;
    m_cells = nullptr;
    m_width = 0;
    m_height = 0;
    SetSize(width, height);
    if (old == nullptr) return;
    const int32_t keptRows = std::min(oldHeight, m_height);
    const int32_t keptColumns = std::min(oldWidth, m_width);
    for (int32_t y = 0; y < keptRows; ++y)
        for (int32_t x = 0; x < keptColumns; ++x)
            Set(x, y, old[x + static_cast<int64_t>(y) * oldWidth]);
    DsSlots_FreeValues(old, static_cast<int64_t>(oldWidth) * oldHeight);
    MemoryManager::Release(old);
}

void CDS_Grid::OpCell(int32_t index, GridOp op, int32_t x, int32_t y, const ScriptValue& value) {
    if (!Contains(x, y)) {
        g_ReleaseConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", index, x, y,
                                 m_width, m_height);
        return;
    }
    GridCellOp(op, Cell(x, y), value);
}

void CDS_Grid::Sort(int32_t column, int32_t direction) {
    if (column < 0 || column >= m_width || m_height == 0) return;
    const double epsilon = DS_Precision();
    std::vector<int32_t> rows(static_cast<size_t>(m_height));
    for (int32_t i = 0; i < m_height; ++i)
        rows[static_cast<size_t>(i)] = i;
    MergeSortRows(rows, [&](int32_t a, int32_t b) {
        return ScriptValue_Compare(Cell(column, a), Cell(column, b), epsilon, false) * direction < 0;
    });
    // Rows move as raw slots through one copy of the storage: no reference
    // changes hands, and each array goes with the cell that owned it.
    const int64_t n = CellCount();
    std::vector<ScriptValue> copy(static_cast<size_t>(n));
    for (int64_t k = 0; k < n; ++k)
        ScriptValue_Relocate(&copy[static_cast<size_t>(k)], &m_cells[k]);
    for (int32_t i = 0; i < m_height; ++i) {
        const int64_t r = rows[static_cast<size_t>(i)];
        for (int32_t x = 0; x < m_width; ++x)
            ScriptValue_Relocate(Cell(x, i), &copy[static_cast<size_t>(r * m_width + x)]);
    }
    // The copy's slots were only borrowed.
    std::memset(static_cast<void*>(copy.data()), 0, sizeof(ScriptValue) * static_cast<size_t>(n));
}

// The draws come in the order x1, x2, y1, y2 so a seed reproduces the
// shuffle. Two cells swap through a kept copy, as values are stored into
// cells: an array a cell owned is owned by nobody once its cell lets it go.
void CDS_Grid::Shuffle() {
    const int64_t rounds = CellCount() * 8;
    for (int64_t n = 0; n < rounds; ++n) {
        const int32_t x1 = static_cast<int32_t>(Random_Below(m_width));
        const int32_t x2 = static_cast<int32_t>(Random_Below(m_width));
        const int32_t y1 = static_cast<int32_t>(Random_Below(m_height));
        const int32_t y2 = static_cast<int32_t>(Random_Below(m_height));
        if (x1 == x2 && y1 == y2) continue;
        const ScriptValue kept(*Cell(x1, y1));
        Set(x1, y1, *Cell(x2, y2));
        Set(x2, y2, kept);
    }
}

std::string CDS_Grid::WriteToString() const {
    CMemoryStream stream(0);
    stream.WriteInt32(kDsGridVersions.written);
    stream.WriteInt32(m_width);
    stream.WriteInt32(m_height);
    const int32_t columns = CellCount() > 0 ? m_width : 0;
    for (int32_t x = 0; x < columns; ++x)
        for (int32_t y = 0; y < m_height; ++y)
            DS_WriteValue(stream, *Cell(x, y));
    return DS_StreamText(stream);
}

bool CDS_Grid::ReadFromString(const char* text, bool legacy) {
    DsTextReader reader(text);
    if (!reader.ReadVersion(kDsGridVersions, legacy)) return false;
    const int32_t width = reader.Stream().ReadInt32();
    const int32_t height = reader.Stream().ReadInt32();
    // Read aside, column by column as written: a damaged text leaves the
    // grid as it was.
    std::vector<ScriptValue> cells;
    if (width >= 0 && height >= 0 && reader.TakeSlots(static_cast<int64_t>(width) * height)) {
        cells.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (size_t i = 0; i < cells.size() && !reader.Damaged(); ++i)
            reader.ReadValue(&cells[i]);
    } else {
        reader.TakeSlots(-1);
    }
    if (reader.Damaged()) {
        g_DebugConsole->Output("ds_grid_read: the text's size does not fit its length; grid unchanged\n");
        return false;
    }
    SetSize(width, height);
    size_t i = 0;
    const int32_t columns = CellCount() > 0 ? m_width : 0;
    // The cells take the values as they were read, with the arrays they own.
    for (int32_t x = 0; x < columns; ++x)
        for (int32_t y = 0; y < m_height; ++y)
            ScriptValue_Relocate(Cell(x, y), &cells[i++]);
    for (ScriptValue& v : cells)
        DsSlots_MakeZero(&v);
    return true;
}

void CDS_Grid::GCMark(uint32_t* bitmap, int32_t bits) const {
    DsSlots_GCMark(m_cells, CellCount(), bitmap, bits);
}

void CDS_Grid::GCCollect(GCObjectList* list) const {
    DsSlots_GCCollect(m_cells, CellCount(), list);
}

void CDS_Grid::VisitObjects(IGCRootVisitor& visitor) const {
    DsSlots_Visit(m_cells, CellCount(), visitor);
}
