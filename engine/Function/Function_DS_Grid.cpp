// The ds_grid built-ins over whole grids and single cells, the checking and
// fast cell accessors, and the grid entry points of other areas (the CSV
// loader, the motion-planning grids). The rectangle, disk and grid-region
// built-ins are in Function_DS_GridRegion.cpp. None takes a lock: grids
// belong to the main thread.
//
// What must stay true: a missing grid is the non-fatal missing-structure
// error and nothing else happens; a position outside the grid prints the
// out-of-bounds line and changes no cell; the fast accessors skip the
// messages but never touch memory outside a live grid.
#include "engine/Base/Console.h"
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_DS_Builtins.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Function/Function_Data_Structures.h"
#include "engine/Motion/MotionPlanning.h"
#include "engine/Support/Support_DS_Grid.h"
#include "engine/Support/Support_DS_Slots.h"
#include "engine/Support/Support_Various.h"

namespace {

// Looks up the grid that argument i names and reports a missing one itself, so callers return on
// null without a report of their own.
[[gnu::always_inline]] inline CDS_Grid* GridArg(int argc, ScriptValue* args, int32_t i) {
    return DS_StructureArg(DS_Grids(), argc, args, i);
}

// Kept out of line and marked cold so that the message code does not weigh on the accessors that
// call it. The grid's number is read again from argument 0, because the grid pointer alone does
// not give it here. For grid 3 of size 10 by 5 and position [12,2] the line reads "Grid 3, index
// out of bounds writing [12,2] - size is [10,5]". ds_grid_get reports through the same line.
[[gnu::cold, gnu::noinline]] void ReportOutOfBounds(const CDS_Grid* grid, const ScriptValue* args, int32_t x,
                                                   int32_t y) {
    g_ReleaseConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n",
                             Arg_GetInt32(args, 0), x, y, grid->Width(), grid->Height());
}

// The cell at arguments 1 and 2, or null after the out-of-bounds line.
[[gnu::always_inline]] inline ScriptValue* CellArg(CDS_Grid* grid, ScriptValue* args) {
    const int32_t x = Arg_GetInt32(args, 1);
    const int32_t y = Arg_GetInt32(args, 2);
    if (grid->Contains(x, y)) [[likely]]
        return grid->Cell(x, y);
    // The position passed on is the one already converted to integers, so the line shows the cell
    // that was actually tested.
    ReportOutOfBounds(grid, args, x, y);
    return nullptr;
}

// Returns the new grid's table index as a real. That index is the handle which the other built-ins
// take as argument 0.
void F_ds_grid_create(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    // One statement each: the order of a call's own arguments is the
    // compiler's, and a bad argument's error must name the first.
    const int32_t width = Arg_GetInt32(args, 0);
    const int32_t height = Arg_GetInt32(args, 1);
    ScriptValue_SetReal(&result, DsGrid_Create(width, height));
}

// Take removes the grid from the table before it is deleted, so a second destroy of the same index
// finds nothing and is reported as a missing structure.
void F_ds_grid_destroy(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    DS_DestroyArg(DS_Grids(), argc, args);
}

void F_ds_grid_copy(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // The source is looked up only once the destination is known to exist, so a call with two
    // missing grids raises one error, not two.
    CDS_Grid* destination = GridArg(argc, args, 0);
    if (destination == nullptr) return;
    if (CDS_Grid* source = GridArg(argc, args, 1)) destination->Assign(source);
}

void F_ds_grid_resize(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Width and height are read in separate statements, which fixes their order: a bad width is
    // reported before a bad height. They reach Resize as given, with no range test here.
    if (CDS_Grid* grid = GridArg(argc, args, 0)) {
        const int32_t width = Arg_GetInt32(args, 1);
        const int32_t height = Arg_GetInt32(args, 2);
        grid->Resize(width, height);
    }
}

void F_ds_grid_width(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // Zero is stored before the lookup, so a missing grid answers 0 after its error instead of
    // leaving the result undefined. The height built-in does the same.
    ScriptValue_SetReal(&result, 0.0);
    if (CDS_Grid* grid = GridArg(argc, args, 0)) ScriptValue_SetReal(&result, grid->Width());
}

void F_ds_grid_height(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue_SetReal(&result, 0.0);
    if (CDS_Grid* grid = GridArg(argc, args, 0)) ScriptValue_SetReal(&result, grid->Height());
}

void F_ds_grid_clear(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Grid* grid = GridArg(argc, args, 0)) grid->SetAll(args[1]);
}

void F_ds_grid_set_checked(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Grid* grid = GridArg(argc, args, 0);
    if (grid == nullptr) return;
    // The cell is written only when CellArg returns one. On null the out-of-bounds line has
    // already been printed and the call ends with the grid unchanged.
    if (ScriptValue* cell = CellArg(grid, args)) DsSlots_Assign(*cell, args[3]);
}

// Release mode: no lookup message and no bounds message, but still no
// write outside a live grid.
void F_ds_grid_set_fast(ScriptValue&, CInstance*, CInstance*, int, ScriptValue* args) {
    CDS_Grid* grid = DS_Grids().Get(Arg_GetInt32(args, 0));
    const int32_t x = Arg_GetInt32(args, 1);
    const int32_t y = Arg_GetInt32(args, 2);
    if (grid != nullptr && grid->Contains(x, y)) DsSlots_Assign(*grid->Cell(x, y), args[3]);
}

// The silent counterpart of F_ds_grid_get_checked. With no grid, or a position outside it, the
// result is not touched at all, whereas the checking version also prints a line and sets undefined
// for a bad position.
void F_ds_grid_get_fast(ScriptValue& result, CInstance*, CInstance*, int, ScriptValue* args) {
    CDS_Grid* grid = DS_Grids().Get(Arg_GetInt32(args, 0));
    const int32_t x = Arg_GetInt32(args, 1);
    const int32_t y = Arg_GetInt32(args, 2);
    if (grid != nullptr && grid->Contains(x, y)) DsSlots_Assign(result, *grid->Cell(x, y));
}

// Stores the value and answers with the new one. If the cell holds 5 and argument 3 is 7, the cell
// becomes 7 and the result is 7. A missing grid or a bad position leaves the result unwritten.
void F_ds_grid_set_pre(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Grid* grid = GridArg(argc, args, 0);
    if (grid == nullptr) return;
    if (ScriptValue* cell = CellArg(grid, args)) {
        *cell = args[3];
        result = args[3];
    }
}

void F_ds_grid_set_post(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Grid* grid = GridArg(argc, args, 0);
    if (grid == nullptr) return;
    if (ScriptValue* cell = CellArg(grid, args)) {
        // The old value must be saved before the next line overwrites the cell. With 5 in the cell
        // and 7 in argument 3, the result is 5 and the cell becomes 7; in the other order both
        // would be 7.
        result = *cell;
        *cell = args[3];
    }
}

// Shared body of ds_grid_add and ds_grid_multiply, which differ only in the operation they pass.
// Unlike the set built-ins it does not test the position: x and y go to CDS_Grid::OpCell as read,
// together with the grid's index.
void OpCell(int argc, ScriptValue* args, GridOp op) {
    if (CDS_Grid* grid = GridArg(argc, args, 0)) {
        const int32_t index = Arg_GetInt32(args, 0);
        const int32_t x = Arg_GetInt32(args, 1);
        const int32_t y = Arg_GetInt32(args, 2);
        grid->OpCell(index, op, x, y, args[3]);
    }
}

void F_ds_grid_add(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    OpCell(argc, args, GRID_OP_ADD);
}

void F_ds_grid_multiply(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    OpCell(argc, args, GRID_OP_MULTIPLY);
}

void F_ds_grid_shuffle(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Grid* grid = GridArg(argc, args, 0)) grid->Shuffle();
}

void F_ds_grid_write(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    // The temporary string lives until the end of the full statement, so the pointer from c_str()
    // stays valid while ScriptValue_SetString runs. It must not be kept beyond that.
    if (CDS_Grid* grid = GridArg(argc, args, 0)) ScriptValue_SetString(&result, grid->WriteToString().c_str());
}

void F_ds_grid_read(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Grid* grid = GridArg(argc, args, 0);
    // A missing grid was already reported by GridArg; a missing text argument ends the call
    // silently.
    if (grid == nullptr || argc < 2) return;
    const char* text = Arg_GetString(args, 1);
    if (text == nullptr) return;
    // The flag is true only with exactly three arguments and a third above zero: 1 gives true, 0
    // gives false. The argc test comes first so that args[2] is not read when only two arguments
    // were passed.
    grid->ReadFromString(text, argc == 3 && Arg_GetInt32(args, 2) > 0);
}

void F_ds_grid_sort(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Grid* grid = GridArg(argc, args, 0)) {
        const int32_t column = Arg_GetInt32(args, 1);
        const bool ascending = Arg_GetBool(args, 2);
        // CDS_Grid::Sort takes its direction as a sign, so true becomes 1 and false becomes -1.
        grid->Sort(column, ascending ? 1 : -1);
    }
}

// The counts include the grid index: ds_grid_set takes the index, x, y and the value, hence 4.
// ds_grid_set is registered with the checking version, and DS_SelectGridAccessors can swap it
// later by name, so the name must match there.
const DsBuiltinEntry kGridBuiltins[] = {
    {"ds_grid_create", F_ds_grid_create, 2},     {"ds_grid_destroy", F_ds_grid_destroy, 1},
    {"ds_grid_copy", F_ds_grid_copy, 2},         {"ds_grid_resize", F_ds_grid_resize, 3},
    {"ds_grid_width", F_ds_grid_width, 1},       {"ds_grid_height", F_ds_grid_height, 1},
    {"ds_grid_clear", F_ds_grid_clear, 2},       {"ds_grid_set", F_ds_grid_set_checked, 4},
    {"ds_grid_set_pre", F_ds_grid_set_pre, 4},   {"ds_grid_set_post", F_ds_grid_set_post, 4},
    {"ds_grid_add", F_ds_grid_add, 4},           {"ds_grid_multiply", F_ds_grid_multiply, 4},
};

const DsBuiltinEntry kGridTailBuiltins[] = {
    {"ds_grid_shuffle", F_ds_grid_shuffle, 1},
    {"ds_grid_write", F_ds_grid_write, 1},
    {"ds_grid_read", F_ds_grid_read, 2},
    {"ds_grid_sort", F_ds_grid_sort, 3},
};

// What the motion-planning grids need to copy themselves into a grid.
bool GridSizeForPlanning(int32_t index, int32_t* width, int32_t* height) {
    CDS_Grid* grid = DS_Grids().Get(index);
    // The planner gets false and no error is raised; width and height are left unwritten, so they
    // may be used only after a true return.
    if (grid == nullptr) return false;
    *width = grid->Width();
    *height = grid->Height();
    return true;
}

// Writes one number into a cell for the planner. A missing grid or an outside position is skipped
// silently, so a planning grid larger than the target is cut to fit.
void GridSetForPlanning(int32_t index, int32_t x, int32_t y, double value) {
    CDS_Grid* grid = DS_Grids().Get(index);
    if (grid == nullptr || !grid->Contains(x, y)) return;
    ScriptValue v;
    ScriptValue_SetReal(&v, value);
    grid->Set(x, y, v);
}

} // namespace

// Has external linkage because the region file's table registers it, which keeps ds_grid_get at
// its place in the registration order.
void F_ds_grid_get_checked(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Grid* grid = GridArg(argc, args, 0);
    if (grid == nullptr) return;
    const int32_t x = Arg_GetInt32(args, 1);
    const int32_t y = Arg_GetInt32(args, 2);
    if (!grid->Contains(x, y)) [[unlikely]] {
        ReportOutOfBounds(grid, args, x, y);
        // Undefined is stored explicitly, so a script cannot mistake a leftover result for the
        // content of a cell.
        ScriptValue_SetUndefined(&result);
        return;
    }
    DsSlots_Assign(result, *grid->Cell(x, y));
}

const DsBuiltinEntry* DS_GridBuiltins(int32_t* count) {
    return DS_Entries(kGridBuiltins, count);
}

const DsBuiltinEntry* DS_GridTailBuiltins(int32_t* count) {
    return DS_Entries(kGridTailBuiltins, count);
}

void DS_InstallGridHooks() {
    // The hooks are reached by reference, so these assignments change the planner's own table and
    // not a copy.
    MotionPlanningHooks& hooks = MotionPlanning_Hooks();
    hooks.dsGridSize = GridSizeForPlanning;
    hooks.dsGridSet = GridSetForPlanning;
    // load_csv reads its fields into a new grid.
    static const CsvGridOps csv = {DsGrid_Create, DsGrid_Exists,    DsGrid_Width,
                                   DsGrid_Height, DsGrid_SetString, DsGrid_Destroy};
    // The table's address is handed over, which is why csv is static: it must outlive this call.
    // Its entries are positional and have to follow the member order of CsvGridOps.
    CSV_SetGridOps(&csv);
}

// Switches both single-cell accessors and the checking flag together, so that reads and writes
// follow the same mode. Either mode keeps the bounds test; only the reporting differs.
void DS_SelectGridAccessors(bool checking) {
    DsGrid_SetChecking(checking);
    Builtin_ReplaceCallback("ds_grid_set", checking ? F_ds_grid_set_checked : F_ds_grid_set_fast);
    Builtin_ReplaceCallback("ds_grid_get", checking ? F_ds_grid_get_checked : F_ds_grid_get_fast);
}

// The table takes over the new grid and returns its index. The grid lives until Take removes it
// for deletion.
int32_t DsGrid_Create(int32_t width, int32_t height) {
    return DS_Grids().Store(new CDS_Grid(width, height));
}

bool DsGrid_Exists(int32_t grid) {
    return DS_Grids().Get(grid) != nullptr;
}

// Answers 0 for a missing grid without raising the error, unlike the script built-in.
// DsGrid_Height does likewise.
int32_t DsGrid_Width(int32_t grid) {
    const CDS_Grid* g = DS_Grids().Get(grid);
    return g != nullptr ? g->Width() : 0;
}

int32_t DsGrid_Height(int32_t grid) {
    const CDS_Grid* g = DS_Grids().Get(grid);
    return g != nullptr ? g->Height() : 0;
}

// Stores text as a string value, skipping a missing grid or an outside position silently.
void DsGrid_SetString(int32_t grid, int32_t x, int32_t y, const char* text) {
    CDS_Grid* g = DS_Grids().Get(grid);
    if (g == nullptr || !g->Contains(x, y)) return;
    ScriptValue v;
    ScriptValue_SetString(&v, text);
    g->Set(x, y, v);
}

// Take gives null for an index without a grid and deleting null does nothing, so a repeated
// destroy is harmless and, unlike ds_grid_destroy, silent.
void DsGrid_Destroy(int32_t grid) {
    delete DS_Grids().Take(grid);
}
