// The path members of the resource family: thin readers over the path
// manager and CPathData. Getters of a missing path answer their fallback
// (-1, or 0 for the closed flag); editors do nothing.
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Resource.h"
#include "engine/Path/Path_Main.h"

namespace {

// Lets scripts read and edit paths by index. Each built-in turns argument 0 into a CPathData or
// checks it with Path_Exists, then passes the remaining arguments to the path or the path manager,
// which do the actual work. Only duplicate, assign, append and delete report an error for a
// missing path. The callbacks index args directly and never look at argc, so they depend on the
// argument counts in the table that ResourceFunctions_RegisterPaths registers.
#define KK_PATH_BUILTIN(name) \
    void name(ScriptValue& result, CInstance* /*self*/, CInstance* /*other*/, int /*argc*/, ScriptValue* args)

CPathData* PathArg(const ScriptValue* args) {
    return Path_Get(Arg_GetInt32(args, 0));
}

// Arguments are read one statement each, first to last: inside one call's
// argument list the compiler would choose the order, and with two bad
// arguments that order decides which error is told.
struct PathPointArgs {
    // The point's position in the path, used for inserting and changing.
    int32_t n;
    float x, y, speed;
};
// Fits the five-argument calls only: argument 0 is the path and has been resolved by the caller,
// so reading starts at 1.
PathPointArgs PathReadPointArgs(const ScriptValue* args) {
    PathPointArgs a{};
    a.n = Arg_GetInt32(args, 1);
    a.x = Arg_GetFloat(args, 2);
    a.y = Arg_GetFloat(args, 3);
    a.speed = Arg_GetFloat(args, 4);
    return a;
}

KK_PATH_BUILTIN(F_PathAdd) {
    (void)args;
    ScriptValue_SetReal(&result, Path_Add());
}
KK_PATH_BUILTIN(F_PathDuplicate) {
    const int32_t index = Arg_GetInt32(args, 0);
    if (!Path_Exists(index)) {
        Error_Report("Trying to duplicate non-existing path.", false);
        // The failure answer is 0 here, while background_duplicate answers -1.
        ScriptValue_SetReal(&result, 0);
        return;
    }
    ScriptValue_SetReal(&result, Path_Duplicate(index));
}
KK_PATH_BUILTIN(F_PathAssign) {
    (void)result;
    const int32_t target = Arg_GetInt32(args, 0);
    const int32_t source = Arg_GetInt32(args, 1);
    // Both indices go to the manager unchecked, and one message covers whatever made it refuse.
    if (!Path_Assign(target, source)) Error_Report("Error assigning a path.", false);
}
KK_PATH_BUILTIN(F_PathAppend) {
    (void)result;
    CPathData* target = PathArg(args);
    // The target is settled before the source is even read, so with both missing only the first
    // message appears. Target and source may be the same path, in which case Append receives its
    // own object.
    if (target == nullptr) {
        Error_Report("Appending to non-existing path.", false);
        return;
    }
    CPathData* source = Path_Get(Arg_GetInt32(args, 1));
    if (source == nullptr) {
        Error_Report("Appending a non-existing path.", false);
        return;
    }
    target->Append(source);
}
KK_PATH_BUILTIN(F_PathDelete) {
    const int32_t index = Arg_GetInt32(args, 0);
    if (!Path_Exists(index)) {
        Error_Report("Trying to delete non-existing path.", false);
        ScriptValue_SetReal(&result, 0);
        return;
    }
    // 0 means either a missing path or a deletion the manager refused; only the first reports an
    // error.
    ScriptValue_SetReal(&result, Path_Delete(index) ? 1 : 0);
}
KK_PATH_BUILTIN(F_PathExists) {
    ScriptValue_SetReal(&result, Path_Exists(Arg_GetInt32(args, 0)) ? 1 : 0);
}
KK_PATH_BUILTIN(F_PathGetName) {
    ScriptValue_SetString(&result, Path_GetName(Arg_GetInt32(args, 0)));
}
KK_PATH_BUILTIN(F_PathGetLength) {
    const CPathData* p = PathArg(args);
    ScriptValue_SetReal(&result, p != nullptr ? p->GetLength() : -1.0);
}
KK_PATH_BUILTIN(F_PathGetTime) {
    const CPathData* p = PathArg(args);
    // The path's own time is scaled by argument 1: a GetTime of 0.5 and an argument of 4 give 2.
    // For a missing path the argument is not read.
    ScriptValue_SetReal(&result, p != nullptr ? p->GetTime() * Arg_GetFloat(args, 1) : -1.0f);
}
KK_PATH_BUILTIN(F_PathGetKind) {
    const CPathData* p = PathArg(args);
    ScriptValue_SetReal(&result, p != nullptr ? p->GetKind() : -1);
}
KK_PATH_BUILTIN(F_PathGetClosed) {
    const CPathData* p = PathArg(args);
    // 0 answers both for an open path and for a missing one; path_exists tells them apart.
    ScriptValue_SetReal(&result, p != nullptr && p->GetClosed() ? 1 : 0);
}
KK_PATH_BUILTIN(F_PathGetPrecision) {
    const CPathData* p = PathArg(args);
    ScriptValue_SetReal(&result, p != nullptr ? p->GetPrecision() : -1);
}
KK_PATH_BUILTIN(F_PathGetNumber) {
    const CPathData* p = PathArg(args);
    ScriptValue_SetReal(&result, p != nullptr ? p->GetNumber() : -1);
}
KK_PATH_BUILTIN(F_PathGetPointX) {
    const CPathData* p = PathArg(args);
    // Argument 1 is a whole point number and goes to GetPointPtr without a range check here. For a
    // missing path it is not read, so a bad value there goes unnoticed. The answer -1 can also be
    // a real coordinate.
    ScriptValue_SetReal(&result, p != nullptr ? p->GetPointPtr(Arg_GetInt32(args, 1)).x : -1.0f);
}
KK_PATH_BUILTIN(F_PathGetPointY) {
    const CPathData* p = PathArg(args);
    ScriptValue_SetReal(&result, p != nullptr ? p->GetPointPtr(Arg_GetInt32(args, 1)).y : -1.0f);
}
KK_PATH_BUILTIN(F_PathGetPointSpeed) {
    const CPathData* p = PathArg(args);
    ScriptValue_SetReal(&result, p != nullptr ? p->GetPointPtr(Arg_GetInt32(args, 1)).speed : -1.0f);
}
KK_PATH_BUILTIN(F_PathGetX) {
    const CPathData* p = PathArg(args);
    // Takes a fractional position along the path, unlike path_get_point_x, which takes a point
    // number.
    ScriptValue_SetReal(&result, p != nullptr ? p->GetX(Arg_GetFloat(args, 1)) : -1.0f);
}
KK_PATH_BUILTIN(F_PathGetY) {
    const CPathData* p = PathArg(args);
    ScriptValue_SetReal(&result, p != nullptr ? p->GetY(Arg_GetFloat(args, 1)) : -1.0f);
}
KK_PATH_BUILTIN(F_PathGetSpeed) {
    const CPathData* p = PathArg(args);
    ScriptValue_SetReal(&result, p != nullptr ? p->GetSpeed(Arg_GetFloat(args, 1)) : -1.0f);
}
KK_PATH_BUILTIN(F_PathSetKind) {
    (void)result;
    // The cast turns a negative kind into a large unsigned value before SetKind sees it: -1
    // arrives as 4294967295.
    if (CPathData* p = PathArg(args)) p->SetKind(static_cast<uint32_t>(Arg_GetInt32(args, 1)));
}
KK_PATH_BUILTIN(F_PathSetClosed) {
    (void)result;
    if (CPathData* p = PathArg(args)) p->SetClosed(Arg_GetBool(args, 1));
}
KK_PATH_BUILTIN(F_PathSetPrecision) {
    (void)result;
    // The number is passed on as given; no range is enforced at this level.
    if (CPathData* p = PathArg(args)) p->SetPrecision(Arg_GetInt32(args, 1));
}
KK_PATH_BUILTIN(F_PathAddPoint) {
    (void)result;
    CPathData* p = PathArg(args);
    // Leaves before the other arguments are read, so a missing path hides errors in them.
    if (p == nullptr) return;
    // Read one per statement to keep the error order. PathReadPointArgs does not fit, because this
    // call has no point number and its x is already at position 1.
    const float x = Arg_GetFloat(args, 1);
    const float y = Arg_GetFloat(args, 2);
    const float speed = Arg_GetFloat(args, 3);
    p->AddPoint(x, y, speed);
}
KK_PATH_BUILTIN(F_PathInsertPoint) {
    (void)result;
    if (CPathData* p = PathArg(args)) {
        // Read only once the path is known to exist; argument 1 says where the point goes.
        const PathPointArgs a = PathReadPointArgs(args);
        p->InsertPoint(a.n, a.x, a.y, a.speed);
    }
}
KK_PATH_BUILTIN(F_PathChangePoint) {
    (void)result;
    if (CPathData* p = PathArg(args)) {
        const PathPointArgs a = PathReadPointArgs(args);
        // Passes x, y and speed together, so a script that wants to alter one of them must supply
        // the other two as well.
        p->ChangePoint(a.n, a.x, a.y, a.speed);
    }
}
KK_PATH_BUILTIN(F_PathDeletePoint) {
    (void)result;
    if (CPathData* p = PathArg(args)) p->DeletePoint(Arg_GetInt32(args, 1));
}
KK_PATH_BUILTIN(F_PathClearPoints) {
    (void)result;
    if (CPathData* p = PathArg(args)) p->Clear();
}
KK_PATH_BUILTIN(F_PathReverse) {
    (void)result;
    if (CPathData* p = PathArg(args)) p->Reverse();
}
KK_PATH_BUILTIN(F_PathMirror) {
    (void)result;
    if (CPathData* p = PathArg(args)) p->Mirror();
}
KK_PATH_BUILTIN(F_PathFlip) {
    (void)result;
    if (CPathData* p = PathArg(args)) p->Flip();
}
KK_PATH_BUILTIN(F_PathRotate) {
    (void)result;
    // A single argument has no reading order to protect, so it can stand inside the call; the
    // two-value edits below use locals.
    if (CPathData* p = PathArg(args)) p->Rotate(Arg_GetFloat(args, 1));
}
KK_PATH_BUILTIN(F_PathRescale) {
    (void)result;
    if (CPathData* p = PathArg(args)) {
        // Separate statements keep the x scale read before the y scale, whatever order the
        // compiler picks for call arguments.
        const float xscale = Arg_GetFloat(args, 1);
        const float yscale = Arg_GetFloat(args, 2);
        p->Rescale(xscale, yscale);
    }
}
KK_PATH_BUILTIN(F_PathShift) {
    (void)result;
    if (CPathData* p = PathArg(args)) {
        // The same reading order is kept here, x offset first.
        const float dx = Arg_GetFloat(args, 1);
        const float dy = Arg_GetFloat(args, 2);
        p->Shift(dx, dy);
    }
}

#undef KK_PATH_BUILTIN

struct PathBuiltin {
    const char* name;
    BuiltinCallback callback;
    // Counts the path index too: path_insert_point has 5 for path, point number, x, y and speed.
    // It must cover the highest position the callback reads.
    int32_t argumentCount;
};

// path_name and path_get_name share one callback. A new entry needs a count that matches the args
// positions its callback uses, since the callback cannot notice a short call.
const PathBuiltin kPathBuiltins[] = {
    {"path_name", F_PathGetName, 1},
    {"path_exists", F_PathExists, 1},
    {"path_get_name", F_PathGetName, 1},
    {"path_get_length", F_PathGetLength, 1},
    {"path_get_time", F_PathGetTime, 2},
    {"path_get_kind", F_PathGetKind, 1},
    {"path_get_closed", F_PathGetClosed, 1},
    {"path_get_precision", F_PathGetPrecision, 1},
    {"path_get_number", F_PathGetNumber, 1},
    {"path_get_point_x", F_PathGetPointX, 2},
    {"path_get_point_y", F_PathGetPointY, 2},
    {"path_get_point_speed", F_PathGetPointSpeed, 2},
    {"path_get_x", F_PathGetX, 2},
    {"path_get_y", F_PathGetY, 2},
    {"path_get_speed", F_PathGetSpeed, 2},
    {"path_set_kind", F_PathSetKind, 2},
    {"path_set_closed", F_PathSetClosed, 2},
    {"path_set_precision", F_PathSetPrecision, 2},
    {"path_add", F_PathAdd, 0},
    {"path_duplicate", F_PathDuplicate, 1},
    {"path_assign", F_PathAssign, 2},
    {"path_append", F_PathAppend, 2},
    {"path_delete", F_PathDelete, 1},
    {"path_add_point", F_PathAddPoint, 4},
    {"path_insert_point", F_PathInsertPoint, 5},
    {"path_change_point", F_PathChangePoint, 5},
    {"path_delete_point", F_PathDeletePoint, 2},
    {"path_clear_points", F_PathClearPoints, 1},
    {"path_reverse", F_PathReverse, 1},
    {"path_mirror", F_PathMirror, 1},
    {"path_flip", F_PathFlip, 1},
    {"path_rotate", F_PathRotate, 2},
    {"path_rescale", F_PathRescale, 3},
    {"path_shift", F_PathShift, 3},
};

} // namespace

// Registers the names in table order; unlike the object functions, none of them depends on the
// runtime version.
void ResourceFunctions_RegisterPaths() {
    for (const PathBuiltin& b : kPathBuiltins)
        Builtin_Register(b.name, b.callback, b.argumentCount);
}
