// The grid: a two-dimensional table of values addressed by a grid index from
// the registry, with its whole-grid, single-cell, rectangle, disk and
// grid-region operations.
//
// What must stay true:
//  - cell (x, y) is storage position x + y * width: rows one after another,
//    x running fastest; storage is null exactly when width or height is 0;
//  - width and height are never negative, and width * height fits a 32-bit
//    cell count;
//  - every cell owns its value; a newly made cell is the real 0, never
//    undefined;
//  - rectangles and disks are clipped to the grid before any cell is
//    touched, and always walked column by column (x outer, y inner), the
//    order that decides ties and which cell a search reports.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Code/ScriptValue.h"

struct GCObjectList;
class IGCRootVisitor;

enum GridOp : int32_t {
    GRID_OP_SET = 1,
    GRID_OP_ADD = 2,
    GRID_OP_MULTIPLY = 3,
};

// The cell operation behind every writing built-in.
void GridCellOp(GridOp op, ScriptValue* cell, const ScriptValue& value);

// The checking switch: checked grid accessors and the mixed-kind warnings
// of maximum and minimum. On at start.
bool DsGrid_Checking();
void DsGrid_SetChecking(bool on);

// Which warning a maximum or minimum prints when it meets strings and
// numbers together.
enum GridExtremeKind : int32_t {
    GRID_MAX,
    GRID_MIN,
    GRID_DISK_MAX,
    GRID_DISK_MIN,
};

class CDS_Grid {
public:
    CDS_Grid(int32_t width, int32_t height);
    ~CDS_Grid();
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    bool Contains(int32_t x, int32_t y) const {
        return static_cast<uint32_t>(x) < static_cast<uint32_t>(m_width) &&
               static_cast<uint32_t>(y) < static_cast<uint32_t>(m_height);
    }
    // The cell in place; the caller has checked the position.
    ScriptValue* Cell(int32_t x, int32_t y) const { return &m_cells[x + static_cast<int64_t>(y) * m_width]; }

    // Every cell released; the new size's cells are real 0.
    void SetSize(int32_t width, int32_t height);
    void Free() { SetSize(0, 0); }
    void Set(int32_t x, int32_t y, const ScriptValue& value);
    void Assign(const CDS_Grid* source);
    void SetAll(const ScriptValue& value);
    // Keeps the cells inside both the old and the new size at their (x, y).
    void Resize(int32_t width, int32_t height);
    // The cell operation after the bounds test of the checking accessors;
    // index names the grid in the out-of-bounds message.
    void OpCell(int32_t index, GridOp op, int32_t x, int32_t y, const ScriptValue& value);
    void Sort(int32_t column, int32_t direction);
    void Shuffle();
    std::string WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);

    // Rectangles (corners in any order, clipped) and disks (centre and
    // radius; cell (i, j) stands for the point (i, j)).
    void OpRegion(GridOp op, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue& value);
    void OpDisk(GridOp op, double x, double y, double r, const ScriptValue& value);
    void OpGridRegion(GridOp op, const CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t xpos, int32_t ypos);
    void GetSum(ScriptValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetMean(ScriptValue* result, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetExtreme(ScriptValue* result, GridExtremeKind kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void GetDiskSum(ScriptValue* result, double x, double y, double r) const;
    void GetDiskMean(ScriptValue* result, double x, double y, double r) const;
    void GetDiskExtreme(ScriptValue* result, GridExtremeKind kind, double x, double y, double r) const;
    // Where the first cell equal to value lies: false when none is.
    bool FindValue(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue& value, int32_t* fx,
                   int32_t* fy) const;
    bool FindValueDisk(double x, double y, double r, const ScriptValue& value, int32_t* fx, int32_t* fy) const;

    void GCMark(uint32_t* bitmap, int32_t bits) const;
    void GCCollect(GCObjectList* list) const;
    void VisitObjects(IGCRootVisitor& visitor) const;

private:
    int64_t CellCount() const { return static_cast<int64_t>(m_width) * m_height; }

    ScriptValue* m_cells = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
