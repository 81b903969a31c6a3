// The script and time line members of the resource family. script_execute
// is how game code calls a script whose index it holds in a variable.
#include <algorithm>

#include "engine/Code/Code_Args.h"
#include "engine/Code/Code_Conversions.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Function.h"
#include "engine/Function/Function_Resource.h"
#include "engine/IO/GameData_Header.h"
#include "engine/Script/Script_Main.h"
#include "engine/TimeLine/TimeLine_Class.h"
#include "engine/TimeLine/TimeLine_Main.h"

namespace {

// Null until Resource_SetMethodCaller is called. IsCallableMethod tests it, so F_ScriptExecute
// never calls through a null pointer.
MethodCaller g_methodCaller = nullptr;

// A script runs with at most this many arguments; more are dropped.
constexpr int kMaxScriptArguments = 15;

// Unlike the room macro, this one names self, other and argc, because F_ScriptExecute passes them
// on; the other handlers cast the ones they do not use to void.
#define KK_RESOURCE_BUILTIN(name) \
    void name(ScriptValue& result, CInstance* self, CInstance* other, int argc, ScriptValue* args)

// True only if the value is a non-null object, the conversion hook says it is a method, and a
// caller for methods is set. The order matters: the kind is tested before obj is read, and the
// hook is tested before it is called.
bool IsCallableMethod(const ScriptValue& value) {
    if (value.Kind() != VALUE_OBJECT || value.obj == nullptr) return false;
    const ObjectConversionHooks& hooks = Conversions_ObjectHooks();
    return hooks.isMethod != nullptr && hooks.isMethod(value.obj) && g_methodCaller != nullptr;
}

// The first argument picks what to run and the rest are handed on. A method value goes to the
// method caller with all its arguments; whatever else arrives is read as a script index. With no
// arguments at all, or an index that names no script, result is left as it came.
KK_RESOURCE_BUILTIN(F_ScriptExecute) {
    if (argc < 1) return;
    if (g_GameHeader.objectModel && IsCallableMethod(args[0])) {
        // The count and the pointer move on by one together, so the callee's argument 0 is this
        // call's argument 1.
        g_methodCaller(result, self, other, args[0], argc - 1, args + 1);
        return;
    }
    const int32_t index = Arg_GetInt32(args, 0);
    if (!Script_Exists(index)) {
        Error_Report("Trying to execute non-existing script.", false);
        return;
    }
    // Each argument is copied with a reference of its own; the script
    // consumes the copies.
    ScriptValue local[kMaxScriptArguments + 1];
    // With argc 18 there are 17 arguments to pass and n becomes 15; with argc 1 it is 0 and the
    // loop copies nothing. Local has one slot more than the limit, so the copies always fit.
    const int n = std::min(argc - 1, kMaxScriptArguments);
    for (int i = 0; i < n; ++i)
        local[i] = args[i + 1];
    // The script writes into a value of its own, and result is replaced only after the run has
    // ended and its error, if there was one, has been told. After an error result still takes
    // whatever localResult holds.
    ScriptValue localResult;
    Script_Run(index, self, other, n, localResult, local);
    if (Error_Occurred()) Error_Report(Error_Last(), false);
    result = localResult;
}

KK_RESOURCE_BUILTIN(F_ScriptExists) {
    (void)self, (void)other, (void)argc;
    ScriptValue_SetReal(&result, Script_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

KK_RESOURCE_BUILTIN(F_ScriptGetName) {
    (void)self, (void)other, (void)argc;
    ScriptValue_SetString(&result, Script_GetName(Arg_GetInt32(args, 0)));
}

// Scripts are bound to compiled functions and keep no source text; a
// missing script gives a string made from no text.
KK_RESOURCE_BUILTIN(F_ScriptGetText) {
    (void)self, (void)other, (void)argc;
    ScriptValue_SetString(&result, Script_Exists(Arg_GetInt32(args, 0)) ? "" : nullptr);
}

// --- time lines ----------------------------------------------------------------------

CTimeLine* TimeLineArgument(const ScriptValue* args) {
    const int32_t index = Arg_GetInt32(args, 0);
    return TimeLine_Exists(index) ? TimeLine_Record(index) : nullptr;
}

KK_RESOURCE_BUILTIN(F_TimeLineAdd) {
    (void)self, (void)other, (void)argc, (void)args;
    ScriptValue_SetReal(&result, TimeLine_Add());
}

// 1 means deleted and 0 means not deleted. A missing time line gives 0 as well, but with an error
// report that a failed delete does not bring.
KK_RESOURCE_BUILTIN(F_TimeLineDelete) {
    (void)self, (void)other, (void)argc;
    const int32_t index = Arg_GetInt32(args, 0);
    if (!TimeLine_Exists(index)) {
        Error_Report("Trying to delete non-existing timeline.", false);
        ScriptValue_SetReal(&result, 0.0);
        return;
    }
    ScriptValue_SetReal(&result, TimeLine_Delete(index) ? 1.0 : 0.0);
}

KK_RESOURCE_BUILTIN(F_TimeLineExists) {
    (void)self, (void)other, (void)argc;
    ScriptValue_SetReal(&result, TimeLine_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

KK_RESOURCE_BUILTIN(F_TimeLineGetName) {
    (void)self, (void)other, (void)argc;
    ScriptValue_SetString(&result, TimeLine_GetName(Arg_GetInt32(args, 0)));
}

KK_RESOURCE_BUILTIN(F_TimeLineClear) {
    (void)result, (void)self, (void)other, (void)argc;
    if (CTimeLine* line = TimeLineArgument(args)) line->Clear();
}

// An existing time line without moments gives 0, and a missing one gives -1.
KK_RESOURCE_BUILTIN(F_TimeLineSize) {
    (void)self, (void)other, (void)argc;
    CTimeLine* line = TimeLineArgument(args);
    ScriptValue_SetReal(&result, line != nullptr ? line->GetCount() : -1);
}

// Returns the time of the last moment in the list, which is the greatest time only as long as the
// list is kept in rising order. With 3 moments it reads index 2.
KK_RESOURCE_BUILTIN(F_TimeLineMaxMoment) {
    (void)self, (void)other, (void)argc;
    CTimeLine* line = TimeLineArgument(args);
    if (line == nullptr) {
        ScriptValue_SetReal(&result, -1);
        return;
    }
    // The count is tested first because an empty time line would ask for index -1; such a line
    // answers 0, which a line whose last moment is at step 0 also does.
    ScriptValue_SetReal(&result, line->GetCount() > 0 ? line->GetMomentTime(line->GetCount() - 1) : 0);
}

// Sets the script for a step whether or not the step already has a moment: an existing one gets
// the new script, so that a step is not entered twice. The script index is stored without a check
// that the script exists.
KK_RESOURCE_BUILTIN(F_TimeLineMomentAddScript) {
    (void)result, (void)self, (void)other, (void)argc;
    CTimeLine* line = TimeLineArgument(args);
    if (line == nullptr) return;
    const int32_t step = Arg_GetInt32(args, 1);
    const int32_t script = Arg_GetInt32(args, 2);
    if (line->FindMoment(step) >= 0)
        line->SetMomentScript(step, script);
    else
        line->AddMoment(step, script);
}

KK_RESOURCE_BUILTIN(F_TimeLineMomentClear) {
    (void)result, (void)self, (void)other, (void)argc;
    if (CTimeLine* line = TimeLineArgument(args)) line->DeleteMoment(Arg_GetInt32(args, 1));
}

KK_RESOURCE_BUILTIN(F_TimeLineMomentAdd) {
    (void)result, (void)self, (void)other, (void)argc, (void)args;
    g_DebugConsole->Output("timeline_moment_add :: deprecated function\n");
}

#undef KK_RESOURCE_BUILTIN

} // namespace

// Passing null switches method calls off again; script_execute then reads its first argument as an
// index in every case.
void Resource_SetMethodCaller(MethodCaller caller) {
    g_methodCaller = caller;
}

void ResourceFunctions_RegisterScripts() {
    Builtin_Register("script_exists", F_ScriptExists, 1);
    Builtin_Register("script_get_name", F_ScriptGetName, 1);
    Builtin_Register("script_get_text", F_ScriptGetText, 1);
    // Registered with -1 and not with a fixed count, since the handler works out from argc how
    // many arguments to pass on.
    Builtin_Register("script_execute", F_ScriptExecute, -1);
}

// Two names, timeline_name and timeline_get_name, share one handler, so a change to it reaches
// both.
void ResourceFunctions_RegisterTimeLines() {
    Builtin_Register("timeline_name", F_TimeLineGetName, 1);
    Builtin_Register("timeline_exists", F_TimeLineExists, 1);
    Builtin_Register("timeline_get_name", F_TimeLineGetName, 1);
    Builtin_Register("timeline_add", F_TimeLineAdd, 0);
    Builtin_Register("timeline_delete", F_TimeLineDelete, 1);
    Builtin_Register("timeline_moment_clear", F_TimeLineMomentClear, 2);
    Builtin_Register("timeline_clear", F_TimeLineClear, 1);
    Builtin_Register("timeline_moment_add", F_TimeLineMomentAdd, 3);
    Builtin_Register("timeline_moment_add_script", F_TimeLineMomentAddScript, 3);
    Builtin_Register("timeline_size", F_TimeLineSize, 1);
    Builtin_Register("timeline_max_moment", F_TimeLineMaxMoment, 1);
}
