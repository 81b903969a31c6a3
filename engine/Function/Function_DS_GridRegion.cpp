// The ds_grid built-ins over rectangles, disks and regions of another grid:
// thin readers of their arguments over CDS_Grid. Corners and offsets are
// read as integers, disk centres and radii as reals.
//
// What must stay true: a missing grid (either one of a grid-region
// built-in) is one non-fatal missing-structure error and nothing else
// happens; a result a built-in does not write stays undefined.
#include "engine/Code/Code_Args.h"
#include "engine/Function/Function_DS_Builtins.h"
#include "engine/Function/Function_DS_Registry.h"
#include "engine/Support/Support_DS_Grid.h"

namespace {

// The grid that a built-in works on is argument 0 throughout this file. A missing one is reported
// here, so callers only skip their work.
CDS_Grid* GridArg(int argc, ScriptValue* args) {
    return DS_StructureArg(DS_Grids(), argc, args, 0);
}

// Two corners as the script gave them. Nothing here orders them or clips them to the grid; they
// reach CDS_Grid unchanged.
struct Rect {
    int32_t x1, y1, x2, y2;
};

Rect RectArgs(ScriptValue* args) {
    // A braced list is evaluated from left to right, unlike the arguments of a call, so x1 is read
    // first and a bad argument's error names the first one. Reading these directly inside a call
    // to CDS_Grid would lose that order.
    return {Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4)};
}

// Centre and radius stay reals, so a disk may be centred between cells, for example at 2.5 with
// radius 1.5.
struct Disk {
    double x, y, r;
};

Disk DiskArgs(ScriptValue* args) {
    return {Arg_GetReal(args, 1), Arg_GetReal(args, 2), Arg_GetReal(args, 3)};
}

// One body serves set, add and multiply; the operation is a template argument, so the table gets a
// separate plain function for each. The corners fill arguments 1 to 4, which puts the value at 5.
template <GridOp Op> void F_region(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Grid* grid = GridArg(argc, args)) {
        const Rect r = RectArgs(args);
        grid->OpRegion(Op, r.x1, r.y1, r.x2, r.y2, args[5]);
    }
}

// The disk form of F_region. A disk takes three arguments where a rectangle takes four, so the
// value moves to argument 4.
template <GridOp Op> void F_disk(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Grid* grid = GridArg(argc, args)) {
        const Disk d = DiskArgs(args);
        grid->OpDisk(Op, d.x, d.y, d.r, args[4]);
    }
}

template <GridOp Op> void F_grid_region(ScriptValue&, CInstance*, CInstance*, int argc, ScriptValue* args) {
    CDS_Grid* destination = GridArg(argc, args);
    if (destination == nullptr) return;
    // Looked up only after the destination was found, so two missing grids raise a single error.
    // Naming one grid twice yields the same pointer for both, so OpGridRegion can be given its own
    // grid as the source.
    CDS_Grid* source = DS_StructureArg(DS_Grids(), argc, args, 1);
    if (source == nullptr) return;
    // One statement each: the order of a call's own arguments is the
    // compiler's, and a bad argument's error must name the first.
    int32_t v[6];
    // Arguments 0 and 1 are the two grids, so the six integers start at 2: i = 0 reads argument 2
    // and i = 5 reads argument 7, the last of the eight registered.
    for (int32_t i = 0; i < 6; ++i)
        v[i] = Arg_GetInt32(args, 2 + i);
    destination->OpGridRegion(Op, source, v[0], v[1], v[2], v[3], v[4], v[5]);
}

// The result's address goes to CDS_Grid, which does the writing. With a missing grid nothing is
// written. The mean, extreme and disk queries below follow the same pattern.
void F_ds_grid_get_sum(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Grid* grid = GridArg(argc, args)) {
        const Rect r = RectArgs(args);
        grid->GetSum(&result, r.x1, r.y1, r.x2, r.y2);
    }
}

void F_ds_grid_get_mean(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Grid* grid = GridArg(argc, args)) {
        const Rect r = RectArgs(args);
        grid->GetMean(&result, r.x1, r.y1, r.x2, r.y2);
    }
}

// Maximum and minimum share this body and differ only in Kind, which is fixed per table entry.
template <GridExtremeKind Kind> void F_extreme(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Grid* grid = GridArg(argc, args)) {
        const Rect r = RectArgs(args);
        grid->GetExtreme(&result, Kind, r.x1, r.y1, r.x2, r.y2);
    }
}

void F_ds_grid_get_disk_sum(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Grid* grid = GridArg(argc, args)) {
        const Disk d = DiskArgs(args);
        grid->GetDiskSum(&result, d.x, d.y, d.r);
    }
}

void F_ds_grid_get_disk_mean(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Grid* grid = GridArg(argc, args)) {
        const Disk d = DiskArgs(args);
        grid->GetDiskMean(&result, d.x, d.y, d.r);
    }
}

// The disk queries pass GRID_DISK_MAX and GRID_DISK_MIN, not the kinds used for rectangles, so the
// two sets must not be mixed in the table.
template <GridExtremeKind Kind>
void F_disk_extreme(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Grid* grid = GridArg(argc, args)) {
        const Disk d = DiskArgs(args);
        grid->GetDiskExtreme(&result, Kind, d.x, d.y, d.r);
    }
}

// What a value search answers: exists 1 or 0, x or y of the first match
// or -1.
enum class Answer { Exists, X, Y };

// Turns one search outcome into the single number that a built-in returns. For a match at [3,0]
// the answers are 1, 3 and 0; without a match they are 0, -1 and -1. Since 0 is a real coordinate,
// a script has to test x or y against -1, not against 0.
void SetAnswer(ScriptValue& result, Answer answer, bool found, int32_t x, int32_t y) {
    switch (answer) {
    case Answer::Exists:
        ScriptValue_SetReal(&result, found ? 1.0 : 0.0);
        break;
    case Answer::X:
        ScriptValue_SetReal(&result, found ? x : -1.0);
        break;
    case Answer::Y:
        ScriptValue_SetReal(&result, found ? y : -1.0);
        break;
    }
}

template <Answer A> void F_value(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Grid* grid = GridArg(argc, args)) {
        const Rect r = RectArgs(args);
        int32_t x = -1, y = -1;
        // Whether there was a match is decided by the returned flag, not by x and y. The exists, x
        // and y built-ins each run their own search, so a script that asks for all three searches
        // three times.
        const bool found = grid->FindValue(r.x1, r.y1, r.x2, r.y2, args[5], &x, &y);
        SetAnswer(result, A, found, x, y);
    }
}

template <Answer A> void F_value_disk(ScriptValue& result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (CDS_Grid* grid = GridArg(argc, args)) {
        const Disk d = DiskArgs(args);
        int32_t x = -1, y = -1;
        // Same answers as F_value over a disk; the value sought is argument 4 here because the
        // disk takes only three arguments.
        const bool found = grid->FindValueDisk(d.x, d.y, d.r, args[4], &x, &y);
        SetAnswer(result, A, found, x, y);
    }
}

// The order of the entries is the registration order, so new ones must not be slipped in between.
// Counts include the grid index: a rectangle with a value is 1 + 4 + 1 = 6, a disk with a value 1
// + 3 + 1 = 5.
const DsBuiltinEntry kGridRegionBuiltins[] = {
    {"ds_grid_set_region", F_region<GRID_OP_SET>, 6},
    {"ds_grid_add_region", F_region<GRID_OP_ADD>, 6},
    {"ds_grid_multiply_region", F_region<GRID_OP_MULTIPLY>, 6},
    {"ds_grid_set_disk", F_disk<GRID_OP_SET>, 5},
    {"ds_grid_add_disk", F_disk<GRID_OP_ADD>, 5},
    {"ds_grid_multiply_disk", F_disk<GRID_OP_MULTIPLY>, 5},
    {"ds_grid_set_grid_region", F_grid_region<GRID_OP_SET>, 8},
    {"ds_grid_add_grid_region", F_grid_region<GRID_OP_ADD>, 8},
    {"ds_grid_multiply_grid_region", F_grid_region<GRID_OP_MULTIPLY>, 8},
    {"ds_grid_get", F_ds_grid_get_checked, 3},
    {"ds_grid_get_sum", F_ds_grid_get_sum, 5},
    {"ds_grid_get_max", F_extreme<GRID_MAX>, 5},
    {"ds_grid_get_min", F_extreme<GRID_MIN>, 5},
    {"ds_grid_get_mean", F_ds_grid_get_mean, 5},
    {"ds_grid_get_disk_sum", F_ds_grid_get_disk_sum, 4},
    {"ds_grid_get_disk_max", F_disk_extreme<GRID_DISK_MAX>, 4},
    {"ds_grid_get_disk_min", F_disk_extreme<GRID_DISK_MIN>, 4},
    {"ds_grid_get_disk_mean", F_ds_grid_get_disk_mean, 4},
    {"ds_grid_value_exists", F_value<Answer::Exists>, 6},
    {"ds_grid_value_x", F_value<Answer::X>, 6},
    {"ds_grid_value_y", F_value<Answer::Y>, 6},
    {"ds_grid_value_disk_exists", F_value_disk<Answer::Exists>, 5},
    {"ds_grid_value_disk_x", F_value_disk<Answer::X>, 5},
    {"ds_grid_value_disk_y", F_value_disk<Answer::Y>, 5},
};

} // namespace

const DsBuiltinEntry* DS_GridRegionBuiltins(int32_t* count) {
    return DS_Entries(kGridRegionBuiltins, count);
}
