// The built-ins that start and end an instance's walk along a path; the
// walk itself advances in the motion phase (CInstance::AdvancePath).
#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Function.h"
#include "engine/Path/Path_Main.h"
#include "engine/ScriptObjects/CInstance.h"

namespace {

void F_PathStart(ScriptValue&, CInstance* self, CInstance*, int, ScriptValue* args) {
    const int32_t path = Arg_GetInt32(args, 0);
    const float speed = Arg_GetFloat(args, 1);
    const int32_t endAction = Arg_GetInt32(args, 2);
    const bool absolute = Arg_GetBool(args, 3);
    if (Instance_IsInstance(self)) self->StartPath(path, speed, 1.0f, 0.0f, !absolute, endAction);
}

void F_PathEnd(ScriptValue&, CInstance* self, CInstance*, int, ScriptValue*) {
    if (Instance_IsInstance(self)) self->StartPath(-1, 0.0f, 1.0f, 0.0f, false, 0);
}

} // namespace

void Path_RegisterBuiltins() {
    Builtin_Register("path_start", F_PathStart, 4);
    Builtin_Register("path_end", F_PathEnd, 0);
}
