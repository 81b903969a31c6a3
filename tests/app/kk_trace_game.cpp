// A game of its own code table for the script-call trace: the one
// instance's Create event calls scr_first, then scr_second, and the room's
// creation code ends a head-less run. Its data file is written by
// ProgramRuns.sh (case "trace").
//
// Must stay true: the table's names agree with the data file's code list
// position by position.
#include "engine/Code/Code_Game.h"
#include "app/WinMain.h"

extern "C" void vsl_Object_oCaller_Create_0(CInstance* self, CInstance* other);
ScriptValue& vsl_Script_scr_first(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                  ScriptValue** args);
ScriptValue& vsl_Script_scr_second(CInstance* self, CInstance* other, ScriptValue& result, int argc,
                                   ScriptValue** args);
extern "C" void vsl_RoomCC_rFirst_0_Create(CInstance* self, CInstance* other);

namespace {

VarCell* g_traceVariables[] = {nullptr};
BuiltinCell* g_traceBuiltins[] = {nullptr};
const CompiledFunction kTraceCodeTable[] = {
    {"vsl_Object_oCaller_Create_0", reinterpret_cast<void*>(&vsl_Object_oCaller_Create_0)},
    {"vsl_Script_scr_first", reinterpret_cast<void*>(&vsl_Script_scr_first)},
    {"vsl_Script_scr_second", reinterpret_cast<void*>(&vsl_Script_scr_second)},
    {"vsl_RoomCC_rFirst_0_Create", reinterpret_cast<void*>(&vsl_RoomCC_rFirst_0_Create)},
};
const char* const kTraceObjectNames[] = {"oCaller"};
CallStackRecord* g_traceCallStackHead = nullptr;

} // namespace

void vsl_Object_oCaller_Create_0(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oCaller_Create_0");
    frame.Line(0);
    CallScript(vsl_Script_scr_first, self, other);
    frame.Line(1);
    CallScript(vsl_Script_scr_second, self, other, Real(2));
}

ScriptValue& vsl_Script_scr_first(CInstance*, CInstance*, ScriptValue& result, int, ScriptValue**) {
    return result;
}

ScriptValue& vsl_Script_scr_second(CInstance*, CInstance*, ScriptValue& result, int, ScriptValue**) {
    return result;
}

void vsl_RoomCC_rFirst_0_Create(CInstance*, CInstance*) {}

int main(int argc, char** argv) {
    static const CompiledCodeTables tables{.variables = g_traceVariables,
                                           .builtins = g_traceBuiltins,
                                           .functions = kTraceCodeTable,
                                           .functionCount = 4,
                                           .userVariableCount = 0,
                                           .callStackHead = &g_traceCallStackHead};
    CompiledCode_Install(&tables);
    CompiledCode_SetObjectNames(kTraceObjectNames, 1);
    return Runner_Main(argc, argv);
}
