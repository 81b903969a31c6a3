// Test program: the runner with a code table of three events: a Create that
// shows a message box and then prints a line on the debug console, so a test
// can answer the box through the X server and see the game go on; a Step that
// stops the game with a fatal error, whose dialog stays up until answered; and
// a Create that asks to break on errors and then raises a runtime error, so a
// test can see a native debugger stop the program before the error dialog.
//
// Must stay true: the table's names and object names agree with the data
// file the test builds (tests/platform/DialogProgram.sh).
#include "engine/Code/Code_Game.h"
#include "app/WinMain.h"

extern "C" void vsl_Object_oAsk_Create_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_oFail_Step_0(CInstance* self, CInstance* other);
extern "C" void vsl_Object_oBreak_Create_0(CInstance* self, CInstance* other);

namespace {

BuiltinCell g_showMessage{"show_message", -1};
BuiltinCell g_showDebugMessage{"show_debug_message", -1};
BuiltinCell g_showError{"show_error", -1};
BuiltinCell g_debugEvent{"debug_event", -1};
BuiltinCell g_arrayEquals{"array_equals", -1};

VarCell* g_variables[] = {nullptr};
BuiltinCell* g_builtins[] = {&g_showMessage, &g_showDebugMessage, &g_showError, &g_debugEvent, &g_arrayEquals, nullptr};
const CompiledFunction kCodeTable[] = {
    {"vsl_Object_oAsk_Create_0", reinterpret_cast<void*>(&vsl_Object_oAsk_Create_0)},
    {"vsl_Object_oFail_Step_0", reinterpret_cast<void*>(&vsl_Object_oFail_Step_0)},
    {"vsl_Object_oBreak_Create_0", reinterpret_cast<void*>(&vsl_Object_oBreak_Create_0)},
};
const char* const kObjectNames[] = {"oAsk", "oFail", "oBreak"};
CallStackRecord* g_callStackHead = nullptr;

} // namespace

void vsl_Object_oAsk_Create_0(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oAsk_Create_0");
    frame.Line(0);
    Call(self, other, g_showMessage, Text("Hello from the game"));
    frame.Line(1);
    Call(self, other, g_showDebugMessage, Text("the message box was answered"));
}

void vsl_Object_oFail_Step_0(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oFail_Step_0");
    frame.Line(0);
    Call(self, other, g_showError, Text("the game cannot go on"), Real(1));
}

void vsl_Object_oBreak_Create_0(CInstance* self, CInstance* other) {
    using namespace vsl;
    CFrame frame("vsl_Object_oBreak_Create_0");
    frame.Line(0);
    Call(self, other, g_debugEvent, Text("BreakOnError"));
    frame.Line(1);
    // One argument where two are needed: a runtime error.
    Call(self, other, g_arrayEquals, Real(1));
}

int main(int argc, char** argv) {
    static const CompiledCodeTables tables{.variables = g_variables,
                                           .builtins = g_builtins,
                                           .functions = kCodeTable,
                                           .functionCount = 3,
                                           .userVariableCount = 0,
                                           .callStackHead = &g_callStackHead};
    CompiledCode_Install(&tables);
    CompiledCode_SetObjectNames(kObjectNames, 3);
    return Runner_Main(argc, argv);
}
