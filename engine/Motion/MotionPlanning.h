// Motion planning: moving an instance towards a goal round other instances,
// one step at a time or by writing the whole route into a path. The linear
// planner walks straight and stops at the first obstacle; the potential
// planner tries directions near the goal direction; the grid planner
// searches a grid of free (0) and forbidden (-1) cells breadth-first for a
// shortest route of cell steps.
//
// What must stay true: between searches every cell is 0 or -1 (a search
// marks cells with their step number plus 1 and clears them again however
// it ends); a grid's id is its index in the table and is reused after the
// grid is destroyed; the path variants leave the instance's x, y and
// direction as they found them; grids of size 0 or below are never made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CInstance;
class CPathData;

// The object argument of the planners: kTargetAll (-3) with checkall, or an
// object or instance to keep clear of.
bool MP_FreeAt(CInstance* self, float x, float y, int32_t object, bool checkall);
float MP_PointDirection(float x1, float y1, float x2, float y2);
bool MP_LinearStep(CInstance* self, float xgoal, float ygoal, float stepsize, int32_t object, bool checkall);
bool MP_LinearPath(CInstance* self, CPathData* path, float xgoal, float ygoal, float stepsize, int32_t object,
                   bool checkall);
bool MP_PotentialStep(CInstance* self, float xgoal, float ygoal, float stepsize, int32_t object, bool checkall);
bool MP_PotentialPath(CInstance* self, CPathData* path, float xgoal, float ygoal, float stepsize, float factor,
                      int32_t object, bool checkall);

struct PotentialSettings {
    float maxrot = 30.0f;
    float rotstep = 10.0f;
    float ahead = 3.0f;
    bool onspot = true;
};
PotentialSettings& MP_PotentialSettings();

class CGrid {
public:
    CGrid(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight);
    virtual ~CGrid() = default;

    bool Inside(int32_t h, int32_t v) const { return h >= 0 && h < m_columns && v >= 0 && v < m_rows; }
    int32_t Get(int32_t h, int32_t v) const { return Inside(h, v) ? m_cells[Index(h, v)] : -1; }
    void Set(int32_t h, int32_t v, int32_t value) {
        if (Inside(h, v)) m_cells[Index(h, v)] = value;
    }
    void ClearAll();
    void SetRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t value);
    void AddInstance(CInstance* instance, bool precise);
    bool FindPath(CPathData* path, int32_t xstart, int32_t ystart, int32_t xgoal, int32_t ygoal, bool allowdiag);

    int32_t Left() const { return m_left; }
    int32_t Top() const { return m_top; }
    int32_t Columns() const { return m_columns; }
    int32_t Rows() const { return m_rows; }
    int32_t CellWidth() const { return m_cellWidth; }
    int32_t CellHeight() const { return m_cellHeight; }

private:
    size_t Index(int32_t h, int32_t v) const { return static_cast<size_t>(h) * m_rows + v; }
    bool CellOf(int32_t x, int32_t y, int32_t* h, int32_t* v) const;
    void ColumnRange(int64_t x1, int64_t x2, int32_t* first, int32_t* last) const;
    void RowRange(int64_t y1, int64_t y2, int32_t* first, int32_t* last) const;
    void Search(int32_t start, int32_t goal, bool allowdiag, bool* found);
    void BuildPath(CPathData* path, int32_t goal, int32_t start, int32_t xstart, int32_t ystart, int32_t xgoal,
                   int32_t ygoal, bool allowdiag);
    void ResetMarks();

    int32_t m_left;
    int32_t m_top;
    int32_t m_cellWidth;
    int32_t m_cellHeight;
    int32_t m_columns;
    int32_t m_rows;
    std::vector<int32_t> m_cells; // column-major: (h, v) is h x rows + v
};

// -1 (with a non-fatal error) when a size is 0 or below or the cells would
// not fit a 32-bit count.
int32_t Grid_Create(int32_t left, int32_t top, int32_t columns, int32_t rows, int32_t cellWidth,
                    int32_t cellHeight);
void Grid_Destroy(int32_t id);
CGrid* Grid_Get(int32_t id);
int32_t Grid_Count();
void Grid_DestroyAll();

// What the grids ask of the data structures and the drawing front end,
// installed by those areas. Unset, no ds_grid exists and drawing does
// nothing.
struct MotionPlanningHooks {
    bool (*dsGridSize)(int32_t grid, int32_t* width, int32_t* height) = nullptr;
    void (*dsGridSet)(int32_t grid, int32_t x, int32_t y, double value) = nullptr;
    // A filled rectangle with four corner colours, at the current alpha.
    void (*fillRectangle)(float x1, float y1, float x2, float y2, uint32_t colour) = nullptr;
};
MotionPlanningHooks& MotionPlanning_Hooks();
void Grid_ToDsGrid(int32_t source, int32_t destination);
void Grid_Draw(int32_t id);

void MotionPlanning_RegisterBuiltins();
